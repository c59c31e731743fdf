#include "bsCobCodBar.h"

#include "bankslipserror.h"
#include "fieldbuffer.h"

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
    unsigned notDigit = Codigo.size() == 44 ? 0u : 1u;
    if (!notDigit) {
        const char16_t *chars = reinterpret_cast<const char16_t *>(Codigo.utf16());
        for (int i = 0; i < 44; ++i) {
            const unsigned d = unsigned(chars[i]) - u'0';
            notDigit |= d > 9u ? 1u : 0u;
            code[i] = char('0' + d);
        }
    }
    if (notDigit)
        throw BankSlipError(QStringLiteral("O código de barras \"%1\" deve ter 44 dígitos").arg(Codigo));
    const std::string_view c(code, 44);

    char a[10];
    std::copy_n(code, 4, a);
    std::copy_n(code + 19, 5, a + 4);
    a[9] = char('0' + modulo10(std::string_view(a, 9)));
    const std::string_view b = c.substr(24, 10);
    const std::string_view d = c.substr(34, 10);

    char line[54];
    int n = 0;
    auto put = [&](std::string_view s) {
        std::copy(s.begin(), s.end(), line + n);
        n += int(s.size());
    };
    put(std::string_view(a, 5));
    put(".");
    put(std::string_view(a + 5, 5));
    put(" ");
    put(b.substr(0, 5));
    put(".");
    put(b.substr(5, 5));
    line[n++] = char('0' + modulo10(b));
    put(" ");
    put(d.substr(0, 5));
    put(".");
    put(d.substr(5, 5));
    line[n++] = char('0' + modulo10(d));
    put(" ");
    line[n++] = code[4];
    put(" ");
    put(c.substr(5, 14));
    return QString::fromLatin1(line, n);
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
