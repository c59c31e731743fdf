#include "bsCobCodBar.h"

#include "bankslipserror.h"
#include "fieldbuffer.h"

#include <cstring>

namespace bank_slips {

namespace {

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Five elements per digit, 1 = wide.
constexpr const char *kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};

} // namespace

QString TbsCobCodBar::LinhaDigitavel() const
{
    char code[44];
    const bool digits = Codigo.size() == 44
        && narrowDigits(reinterpret_cast<const char16_t *>(Codigo.constData()), 44, code);
    if (!digits)
        throw BankSlipError(QStringLiteral("O código de barras \"%1\" deve ter 44 dígitos").arg(Codigo));

    // Field 1: bank, currency and the free field's first five digits;
    // fields 2 and 3: the free field's next ten digits each; each field
    // ends in its modulo-10 digit. Then the general check digit, and the
    // due-date factor and value.
    char a[9];
    std::copy_n(code, 4, a);
    std::copy_n(code + 19, 5, a + 4);
    const char d1 = char('0' + modulo10OfDigits(a, 9));
    const char d2 = char('0' + modulo10OfDigits(code + 24, 10));
    const char d3 = char('0' + modulo10OfDigits(code + 34, 10));

    char line[54];
    std::memcpy(line, a, 5);
    line[5] = '.';
    std::memcpy(line + 6, a + 5, 4);
    line[10] = d1;
    line[11] = ' ';
    std::memcpy(line + 12, code + 24, 5);
    line[17] = '.';
    std::memcpy(line + 18, code + 29, 5);
    line[23] = d2;
    line[24] = ' ';
    std::memcpy(line + 25, code + 34, 5);
    line[30] = '.';
    std::memcpy(line + 31, code + 39, 5);
    line[36] = d3;
    line[37] = ' ';
    line[38] = code[4];
    line[39] = ' ';
    std::memcpy(line + 40, code + 5, 14);
    return QString::fromLatin1(line, 54);
}

QString TbsCobCodBar::PadraoBarras() const
{
    if (!allDigits(Codigo))
        return QStringLiteral("Erro");
    QString digits = Codigo;
    if (digits.size() % 2 != 0)
        digits.prepend(u'0');
    QString result;
    result.reserve(4 + digits.size() * 5 + 3);
    result += QLatin1String("0000");
    for (qsizetype k = 0; k + 1 < digits.size(); k += 2) {
        const char *bars = kPatterns[digits[k].unicode() - u'0'];
        const char *spaces = kPatterns[digits[k + 1].unicode() - u'0'];
        for (int e = 0; e < 5; ++e) {
            result += QLatin1Char(bars[e]);
            result += QLatin1Char(spaces[e]);
        }
    }
    result += QLatin1String("100");
    return result;
}

BarImage TbsCobCodBar::Imagem(qreal narrow, qreal wide, qreal height) const
{
    BarImage image;
    image.altura = height;
    const QString pattern = PadraoBarras();
    if (pattern == QLatin1String("Erro")) {
        image.erro = true;
        return image;
    }
    qreal x = 0;
    for (qsizetype j = 0; j < pattern.size(); ++j) {
        const qreal w = pattern[j] == u'1' ? wide : narrow;
        if (j % 2 == 0)
            image.barras.append(QRectF(x, 0, w, height));
        x += w;
    }
    image.largura = x;
    return image;
}

QString codigoBarraDaLinhaDigitavel(QStringView linha)
{
    QString digits;
    digits.reserve(47);
    for (QChar c : linha) {
        if (c == u' ' || c == u'.')
            continue;
        if (c < u'0' || c > u'9')
            throw BankSlipError(QStringLiteral("A linha digitável \"%1\" contém caracteres inválidos").arg(linha));
        digits += c;
    }
    if (digits.size() != 47)
        throw BankSlipError(QStringLiteral("A linha digitável \"%1\" deve ter 47 dígitos").arg(linha));
    const QByteArray d = digits.toLatin1();
    const std::string_view v(d.constData(), 47);
    const struct { int from, count; } groups[3] = {{0, 9}, {10, 10}, {21, 10}};
    for (int g = 0; g < 3; ++g) {
        const char expected = char('0' + modulo10(v.substr(size_t(groups[g].from), size_t(groups[g].count))));
        if (v[size_t(groups[g].from + groups[g].count)] != expected)
            throw BankSlipError(QStringLiteral("O dígito verificador do campo %1 da linha digitável não confere")
                                    .arg(g + 1));
    }
    // bank+currency, check digit, factor+value, free field
    const QString code = digits.mid(0, 4) + digits.mid(32, 1) + digits.mid(33, 14) + digits.mid(4, 5)
        + digits.mid(10, 10) + digits.mid(21, 10);
    char codeDigits[43];
    for (int i = 0, j = 0; i < 44; ++i)
        if (i != 4)
            codeDigits[j++] = char(code[i].unicode());
    int dv = modulo11Digit(std::string_view(codeDigits, 43), 9);
    if (dv == 0)
        dv = 1;
    if (code[4] != QChar(u'0' + dv))
        throw BankSlipError(QStringLiteral("O dígito verificador geral da linha digitável não confere"));
    return code;
}

} // namespace bank_slips
