#include "bsCobCodBar.h"

#include "bankslipserror.h"
#include "fieldbuffer.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// True when all 44 characters are ASCII digits.
inline bool digitos44(const char16_t *code)
{
#if defined(__SSE2__)
    // Eight characters a step (the last step overlaps the one before):
    // each minus '0', less 9 with unsigned saturation, is 0 for a digit.
    const __m128i zero = _mm_set1_epi16('0'), nine = _mm_set1_epi16(9);
    __m128i above = _mm_setzero_si128();
#pragma GCC unroll 6
    for (int i : {0, 8, 16, 24, 32, 36}) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(code + i));
        above = _mm_or_si128(above, _mm_subs_epu16(_mm_sub_epi16(chars, zero), nine));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) == 0xffff;
#else
    for (int i = 0; i < 44; ++i)
        if (code[i] < u'0' || code[i] > u'9')
            return false;
    return true;
#endif
}

// The modulo-10 sum of count digits of the code: weights 1 and 2 in turn,
// 2 on the first when doubledFirst.
template<int count, bool doubledFirst>
inline unsigned somaModulo10(const char16_t *code)
{
    // The digit sum of twice each digit, by the digit's character.
    static constexpr std::array<unsigned char, '9' + 1> doubled = [] {
        std::array<unsigned char, '9' + 1> t{};
        for (int d = 0; d <= 9; ++d)
            t[size_t('0' + d)] = static_cast<unsigned char>(2 * d > 9 ? 2 * d - 9 : 2 * d);
        return t;
    }();
    unsigned sum = 0;
#pragma GCC unroll 10
    for (int i = 0; i < count; ++i)
        sum += (i % 2 == 0) == doubledFirst ? doubled[code[i]] : unsigned(code[i]) - u'0';
    return sum;
}

// Copies count (4 or 8) characters of the code to the line in one move.
template<int count>
inline void mover(const char16_t *code, char16_t *line)
{
    char bytes[2 * count];
    std::memcpy(bytes, code, sizeof bytes);
    std::memcpy(line, bytes, sizeof bytes);
}

inline char16_t digitoModulo10(unsigned sum)
{
    return char16_t(u'0' + modulo10DigitOfSum(sum));
}

[[noreturn]] void recusarCodigo(const QString &codigo)
{
    throw BankSlipError(QStringLiteral("O código de barras \"%1\" deve ter 44 dígitos").arg(codigo));
}

} // namespace

QString TbsCobCodBar::LinhaDigitavel() const
{
    // Field 1: bank, currency and the free field's first five digits;
    // fields 2 and 3: the free field's next ten digits each; each field
    // ends in its modulo-10 digit. Then the general check digit, and the
    // due-date factor and value. The code is checked whole, then moved to
    // the line in runs, and the three fields' sums taken from the code.
    if (Codigo.size() != 44)
        recusarCodigo(Codigo);
    const char16_t *code = reinterpret_cast<const char16_t *>(Codigo.constData());
    if (!digitos44(code))
        recusarCodigo(Codigo);
    QString line(54, Qt::Uninitialized);
    char16_t *l = reinterpret_cast<char16_t *>(line.data());
    // The runs of the code in the line, five characters as two moves of
    // four that overlap, fourteen as two of eight; the separators and
    // check digits go between them afterwards.
    mover<4>(code, l);
    l[4] = code[19];
    mover<4>(code + 20, l + 6);
    mover<4>(code + 24, l + 12);
    mover<4>(code + 25, l + 13);
    mover<4>(code + 29, l + 18);
    mover<4>(code + 30, l + 19);
    mover<4>(code + 34, l + 25);
    mover<4>(code + 35, l + 26);
    mover<4>(code + 39, l + 31);
    mover<4>(code + 40, l + 32);
    l[38] = code[4];
    mover<8>(code + 5, l + 40);
    mover<8>(code + 11, l + 46);
    const unsigned s1 = somaModulo10<4, true>(code) + somaModulo10<5, true>(code + 19);
    const unsigned s2 = somaModulo10<10, false>(code + 24);
    const unsigned s3 = somaModulo10<10, false>(code + 34);
    l[5] = u'.';
    l[10] = digitoModulo10(s1);
    l[11] = u' ';
    l[17] = u'.';
    l[23] = digitoModulo10(s2);
    l[24] = u' ';
    l[30] = u'.';
    l[36] = digitoModulo10(s3);
    l[37] = u' ';
    l[39] = u' ';
    return line;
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
