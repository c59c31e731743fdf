/*
 * Checks the bars as pixels, where the bar code tests stop at digits and rectangles. Codes of
 * several banks are rendered, saved as PNG and read back by the external program zbarimg, so the
 * drawing is judged by an independent decoder. Two further tests sample single pixels of a scaled
 * painting and look for dark pixels where an error text is drawn.
 */
#include "barimagepainter.h"
#include "bsCobranca.h"
#include "testtitles.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bank_slips;

namespace {

// Decodes the interleaved 2 of 5 symbols of a picture with zbarimg.
QString zbarDecode(const QString &png)
{
    QProcess zbar;
    // The order matters: -Sdisable turns every symbology off, then interleaved 2 of 5 is turned on
    // again. With --raw the output is the bare digits, without the symbology's name in front.
    zbar.start("zbarimg", {"--raw", "-q", "-Sdisable", "-Si25.enable", png});
    // Also false when the program cannot be started; the text returned then can never equal a
    // code, so the comparison fails with a readable reason.
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not finish>");
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(BarImage, painted_bars_decode_with_zbarimg_to_the_same_44_digits)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty())
        << "zbarimg (Debian zbar-tools) is needed to read the bars back";
    QTemporaryDir dir;
    const QList<test::BankCase> cases = test::bankCases();
    ASSERT_FALSE(cases.isEmpty());
    // A few titles of different banks, each at two resolutions.
    int decoded = 0;
    for (int i = 0; i < cases.size(); i += 9) {
        const test::BankCase &c = cases[i];
        TbsTitulo t = test::tituloDe(c.banco, c.valores);
        const TbsCobCodBar code = t.CodigoBarra();
        for (qreal scale : {3.0, 2.0}) {
            SCOPED_TRACE(QString("%1 at %2 px per narrow bar").arg(code.Codigo).arg(scale).toStdString());
            const QImage image = renderBarImage(code.Imagem(), scale, 10);
            const QString png = dir.filePath(QString("bars-%1-%2.png").arg(i).arg(scale));
            ASSERT_TRUE(image.save(png));
            EXPECT_EQ(zbarDecode(png), code.Codigo);
            ++decoded;
        }
    }
    // Two pictures a case and a step of 9 mean that at least 28 cases are needed; a shorter list
    // fails here instead of quietly testing less.
    EXPECT_GE(decoded, 8);
}

TEST(BarImage, paints_bars_scaled_into_the_target_rectangle)
{
    const TbsCobCodBar code(QStringLiteral("34193971900001234561091234567800057123457000"));
    const BarImage bars = code.Imagem();
    QImage image(int(bars.largura) * 2, 20, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white spaces checked below depend on this fill.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintBarImage(painter, bars, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    // Start pattern: narrow bar, narrow space, narrow bar, narrow space, each 2 px.
    const int y = 10;
    EXPECT_EQ(image.pixelColor(0, y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(6, y), QColor(Qt::white));
    // Stop pattern ends with a narrow bar on the last two pixels.
    EXPECT_EQ(image.pixelColor(image.width() - 1, y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(image.width() - 3, y), QColor(Qt::white));
}

TEST(BarImage, a_code_with_a_non_digit_is_drawn_as_the_word_erro)
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // must outlast it. Drawing text needs the application for its fonts, unlike the plain
    // rectangles above.
    static int argc = 1;
    static char name[] = "bank_slips_barimage_test";
    static char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const BarImage bars = TbsCobCodBar("12X4").Imagem();
    ASSERT_TRUE(bars.erro);
    const QImage image = renderBarImage(bars, 3, 0);
    bool anyDark = false;
    // The word's shape depends on the fonts installed, so one pixel darker than mid grey is
    // enough.
    for (int y = 0; y < image.height() && !anyDark; ++y)
        for (int x = 0; x < image.width() && !anyDark; ++x)
            anyDark = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(anyDark);
}
