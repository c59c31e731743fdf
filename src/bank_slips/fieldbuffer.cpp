#include "fieldbuffer.h"

#include "bankslipserror.h"
#include "fieldformat_p.h"

#include <algorithm>
#include <string>

#include "digitlanes_p.h"

namespace bank_slips {

void FieldBuffer::overflow(int count) const
{
    throw BankSlipError(QStringLiteral("Campo de %1 posições excede o limite de %2").arg(m_size + count).arg(Capacity));
}

FieldBuffer &FieldBuffer::field(QStringView text, int width, bool alignLeft, char fill)
{
    if (width > 0)
        formatField(text, width, alignLeft, char16_t(fill), grow(width));
    return *this;
}

FieldBuffer &FieldBuffer::zTail(QStringView text, int width, int widest)
{
    if (width <= 0)
        return *this;
    // Digits that fit the widest place: the tail of their zero-filled
    // field is the zero-filled field of their last width digits.
    const qsizetype n = text.size();
    if (n <= qMax(widest, width)) {
        unsigned top = 0;
        for (QChar c : text) {
            const unsigned d = unsigned(c.unicode()) - u'0';
            top = d > top ? d : top;
        }
        if (top <= 9)
            return z(text.last(qMin<qsizetype>(n, width)), width);
    }
    formatFieldTail(text, width, widest, grow(width));
    return *this;
}

FieldBuffer &FieldBuffer::number(int value, int width)
{
    char digits[16];
    int n = 0;
    unsigned v = unsigned(value < 0 ? -value : value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0 || n > width)
        throw BankSlipError(QStringLiteral("O valor \"%1\" não cabe em um campo numérico de %2 posições")
                                .arg(value)
                                .arg(width));
    char *at = grow(width);
    std::fill(at, at + (width - n), '0');
    for (int i = 0; i < n; ++i)
        at[width - 1 - i] = digits[i];
    return *this;
}

namespace {

[[noreturn]] void notDigits(std::string_view digits)
{
    throwNotAnInteger(QString::fromLatin1(digits.data(), qsizetype(digits.size())));
}

// Each digit as a number, one byte at a time, for the sums below: what is
// not a digit comes out above 9, and top keeps the largest seen.
inline unsigned digitValue(char c, unsigned &top)
{
    const unsigned d = unsigned(static_cast<unsigned char>(c)) - unsigned('0');
    top = d > top ? d : top;
    return d;
}

#if defined(__SSE2__)
// Eight digits at p as 16-bit numbers; top takes the largest of them
// (above 9 when one is not a digit).
inline __m128i eightDigits(const char *p, unsigned &top)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    const __m128i digits = _mm_unpacklo_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), zero);
    // Above 9 (in any of the eight) leaves a lane of the saturated
    // difference not zero.
    const __m128i above = _mm_subs_epu16(digits, _mm_set1_epi16(9));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, zero)) != 0xffff)
        top = 10 > top ? 10 : top;
    return digits;
}
#endif

} // namespace

namespace {

// The modulo-10 sum of the digits with weights 2, 1, 2, 1... from the
// right, or 1, 2, 1... when shifted; the digit sum of twice a digit is
// taken from a table (masked, so a non-digit reads inside it).
unsigned modulo10Sum(std::string_view digits, bool shifted, unsigned &top)
{
    static constexpr unsigned doubled[16] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    const char *p = digits.data();
    unsigned sum = 0, largest = 0; // kept here, not behind the reference, while the bytes are read
    size_t i = digits.size();
    if (shifted && i > 0) {
        sum += digitValue(p[i - 1], largest);
        --i;
    }
#if defined(__SSE2__)
    if (i >= 8) {
        // Eight digits a step from the right, the odd lanes (2nd, 4th...
        // from the left) doubled: twice the digit, less 9 from 5 on.
        const __m128i doubledLanes = _mm_setr_epi16(0, -1, 0, -1, 0, -1, 0, -1);
        const __m128i ones = _mm_set1_epi16(1), four = _mm_set1_epi16(4), nine = _mm_set1_epi16(9);
        __m128i sums = _mm_setzero_si128();
        for (; i >= 8; i -= 8) {
            const __m128i d = eightDigits(p + i - 8, largest);
            const __m128i twice = _mm_sub_epi16(_mm_add_epi16(d, d), _mm_and_si128(_mm_cmpgt_epi16(d, four), nine));
            const __m128i lanes = _mm_or_si128(_mm_and_si128(doubledLanes, twice), _mm_andnot_si128(doubledLanes, d));
            sums = _mm_add_epi32(sums, _mm_madd_epi16(lanes, ones));
        }
        sum += somaFaixas(sums);
    }
#endif
    for (; i >= 2; i -= 2)
        sum += doubled[digitValue(p[i - 1], largest) & 15u] + digitValue(p[i - 2], largest);
    if (i == 1)
        sum += doubled[digitValue(p[0], largest) & 15u];
    top = largest > top ? largest : top;
    return sum;
}

} // namespace

int modulo10(std::string_view digits)
{
    unsigned top = 0;
    const unsigned sum = modulo10Sum(digits, false, top);
    if (top > 9)
        notDigits(digits);
    return modulo10DigitOfSum(sum);
}

int modulo10(std::string_view first, std::string_view second)
{
    unsigned top = 0;
    const unsigned sum = modulo10Sum(second, false, top) + modulo10Sum(first, second.size() % 2 != 0, top);
    if (top > 9) {
        std::string joined(first);
        joined += second;
        notDigits(joined);
    }
    return modulo10DigitOfSum(sum);
}

int modulo11Remainder(std::string_view digits, int base)
{
    const char *d = digits.data();
    unsigned top = 0, sum = 0;
    size_t i = digits.size();
    if (base == 9) {
        // Weights 2 to 9 from the right, eight digits a step.
#if defined(__SSE2__)
        const __m128i weights = _mm_setr_epi16(9, 8, 7, 6, 5, 4, 3, 2);
        __m128i sums = _mm_setzero_si128();
        for (; i >= 8; i -= 8)
            sums = _mm_add_epi32(sums, _mm_madd_epi16(eightDigits(d + i - 8, top), weights));
        sum += somaFaixas(sums);
#endif
        for (; i >= 8; i -= 8)
            sum += 2 * digitValue(d[i - 1], top) + 3 * digitValue(d[i - 2], top)
                + 4 * digitValue(d[i - 3], top) + 5 * digitValue(d[i - 4], top)
                + 6 * digitValue(d[i - 5], top) + 7 * digitValue(d[i - 6], top)
                + 8 * digitValue(d[i - 7], top) + 9 * digitValue(d[i - 8], top);
        for (unsigned weight = 2; i-- > 0; ++weight)
            sum += digitValue(d[i], top) * weight;
    } else {
        unsigned weight = 2;
        for (; i-- > 0;) {
            sum += digitValue(d[i], top) * weight;
            weight = weight >= unsigned(base) ? 2 : weight + 1;
        }
    }
    if (top > 9)
        notDigits(digits);
    return int(sum % 11);
}

int modulo11Digit(std::string_view digits, int base)
{
    const int d = 11 - modulo11Remainder(digits, base);
    return d > 9 ? 0 : d;
}

int modulo11AlternativoDigit(std::string_view digits, int base)
{
    const int r = modulo11Remainder(digits, base);
    return r == 0 ? 1 : r == 1 ? 0 : 11 - r;
}

int modulo10Pesos1973(std::string_view digits)
{
    static constexpr std::string_view weights = "019731973197319731973";
    if (digits.size() > weights.size())
        throw BankSlipError(QStringLiteral("O número \"%1\" tem mais de %2 dígitos para o módulo 10 de pesos 1973")
                                .arg(QString::fromLatin1(digits.data(), qsizetype(digits.size())))
                                .arg(weights.size()));
    unsigned sum = 0, top = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum += digitValue(digits[i], top) * unsigned(weights[i] - '0');
    if (top > 9)
        notDigits(digits);
    return int(sum % 10);
}

} // namespace bank_slips
