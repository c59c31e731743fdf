/*
 * Drives the report preview through its child widgets, found by object name, and checks the
 * viewer's page, zoom and drawing after each action. The cases share one kind of document, three
 * pages of numbered rows, which the preview takes by pointer; the document is therefore declared
 * before the preview and destroyed after it. Clicks, key events and emitted signals act directly,
 * so results are read on the next line without running an event loop.
 */
#include "platform/report/report.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportviewer.h"
#include "platform/report/tabledatasource.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

ReportDocument threePages()
{
    // Kept across calls and filled while still empty; adding the 150 rows again on a second call
    // would give more than three pages. At 20 units a row at most 56 rows fit the 1122.52 units of
    // an A4 page, so two pages cannot hold them.
    static TableDataSource data({"N"});
    if (data.rowCount() == 0)
        for (int i = 0; i < 150; ++i)
            data.addRow({i});
    Report report;
    report.setDataSource(&data);
    report.addBand(BandKind::Detail, 20).add(ReportElement::field("N", {0, 0, 50, 18}, "N"));
    return ReportLayouter::layout(report);
}

// A preview on screen, at a size that fits a page width, showing threePages().
struct ShownPreview {
    // The preview is sized and shown before it gets the document, so page-width zoom has a
    // laid-out viewport to work from.
    ShownPreview()
    {
        preview.resize(900, 700);
        preview.show();
        preview.setDocument(&doc);
    }

    const ReportDocument doc = threePages();
    ReportPreview preview;
};

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers at once, to this widget whatever has the focus, and does not take
    // ownership, so the event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

TEST(ReportPreview, pages_with_buttons_and_the_page_edit)
{
    const ReportDocument doc = threePages();
    ASSERT_EQ(doc.pageCount(), 3);
    ReportPreview preview;
    preview.resize(900, 700);
    preview.setDocument(&doc);
    auto* edit = preview.findChild<QSpinBox*>("NumEdit1");
    auto* status = preview.findChild<QLabel*>("L_Status");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(preview.findChild<ReportViewer*>("ppViewer1"), nullptr);
    EXPECT_EQ(preview.viewer()->currentPage(), 1);
    EXPECT_EQ(status->text(), "Página 1 de 3");

    preview.findChild<QToolButton*>("SpeedButton6")->click();
    EXPECT_EQ(preview.viewer()->currentPage(), 3);
    EXPECT_EQ(edit->value(), 3);
    preview.findChild<QToolButton*>("SpeedButton4")->click();
    EXPECT_EQ(preview.viewer()->currentPage(), 2);
    preview.findChild<QToolButton*>("SpeedButton3")->click();
    EXPECT_EQ(preview.viewer()->currentPage(), 1);

    // Return confirms the number in the edit; the same edit must also take Ctrl+Home and Ctrl+End
    // as first and last page.
    edit->setValue(3);
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(preview.viewer()->currentPage(), 3);
    EXPECT_EQ(status->text(), "Página 3 de 3");
    pressKey(edit, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.viewer()->currentPage(), 1);
    pressKey(edit, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.viewer()->currentPage(), 3);
}

TEST(ReportPreview, zoom_list_sets_the_viewer_zoom)
{
    ShownPreview shown;
    ReportPreview& preview = shown.preview;
    auto* zoom = preview.findChild<QComboBox*>("AdrockComboBox1");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->itemText(0), "Largura da Página");
    EXPECT_EQ(zoom->itemText(8), "150%");

    ReportViewer* viewer = preview.viewer();
    EXPECT_EQ(viewer->zoomMode(), ReportViewer::ZoomMode::PageWidth);
    EXPECT_NEAR(viewer->widget()->width(), viewer->viewport()->width(), 2);

    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so the
    // signal is emitted by hand. The combo's own current entry stays as it was.
    const auto choose = [&](int index) { emit zoom->activated(index); };
    choose(2);  // "Tamanho Normal"
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(), 1.0);
    choose(5);  // "50%"
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(), 0.5);
    choose(1);  // "Página Inteira"
    EXPECT_LE(viewer->widget()->height(), viewer->viewport()->height() + 2);
}

TEST(ReportPreview, the_viewer_draws_the_current_page)
{
    ShownPreview shown;
    ReportPreview& preview = shown.preview;
    emit preview.findChild<QComboBox*>("AdrockComboBox1")->activated(2);  // "Tamanho Normal"
    const QImage shot = preview.viewer()->widget()->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES"))
        shot.save("/tmp/report_viewer.png");
    // grey ground around a white page with dark text on it
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::gray));
    // The grey ground falls in neither count: Qt::gray has a grey value of about 160, between the
    // dark limit of 100 and pure white at 255.
    int white = 0;
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const int gray = qGray(shot.pixel(x, y));
            white += gray == 255;
            dark += gray < 100;
        }
    EXPECT_GT(white, shot.width() * shot.height() / 2);
    EXPECT_GT(dark, 20);
}

TEST(ReportPreview, print_and_close_buttons)
{
    const ReportDocument doc = threePages();
    ReportPreview preview;
    preview.setDocument(&doc);
    int prints = 0;
    int closes = 0;
    // Printing goes through a handler and closing through a signal; one click must trigger each
    // exactly once.
    preview.setPrintHandler([&] { ++prints; });
    QObject::connect(&preview, &ReportPreview::closeRequested, [&] { ++closes; });
    preview.findChild<QToolButton*>("B_Imprime")->click();
    preview.findChild<QToolButton*>("B_Sair")->click();
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(closes, 1);
}

}  // namespace
