#include "fieldbuffer.h"

#include "bankslipserror.h"
#include "fieldformat_p.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    if (width > 0)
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

inline int digitAt(std::string_view digits, size_t i)
{
    const char c = digits[i];
    if (c < '0' || c > '9')
        notDigits(digits);
    return c - '0';
}

// True when every character is an ASCII digit; eight at a time.
inline bool allDigits(std::string_view digits)
{
    const char *p = digits.data();
    const size_t n = digits.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        // Every byte 0x30..0x3f, and below 0x3a once 6 is added.
        constexpr std::uint64_t high = 0xf0f0f0f0f0f0f0f0u, three = 0x3030303030303030u;
        if ((v & high) != three || ((v + 0x0606060606060606u) & high) != three)
            return false;
    }
    for (; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

} // namespace

bool asciiDigits(std::string_view text)
{
    return allDigits(text);
}

int modulo10(std::string_view digits)
{
    if (!allDigits(digits))
        notDigits(digits);
    return modulo10OfDigits(digits.data(), int(digits.size()));
}

bool narrowDigits(const char16_t *in, int count, char *out)
{
    int i = 0;
    unsigned notDigit = 0;
#if defined(__SSE2__)
    // Eight characters a step: each minus '0' must be 0 to 9 as a signed
    // 16-bit number (anything else, above 0x7fff too, falls outside).
    __m128i outside = _mm_setzero_si128();
    const __m128i zero = _mm_set1_epi16('0'), nine = _mm_set1_epi16(9);
    for (; i + 8 <= count; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i d = _mm_sub_epi16(chars, zero);
        outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi16(d, nine),
                                                     _mm_cmplt_epi16(d, _mm_setzero_si128())));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(chars, chars));
    }
    notDigit = unsigned(_mm_movemask_epi8(outside));
#endif
    for (; i < count; ++i) {
        const unsigned d = unsigned(in[i]) - u'0';
        notDigit |= d > 9u ? 1u : 0u;
        out[i] = char('0' + d);
    }
    return notDigit == 0;
}

int modulo11Remainder(std::string_view digits, int base)
{
    if (!allDigits(digits))
        notDigits(digits);
    const char *d = digits.data();
    size_t i = digits.size();
    int sum = 0;
    if (base == 9)
        return modulo11Base9RemainderOfDigits(d, int(i));
    int weight = 2;
    for (; i-- > 0;) {
        sum += (d[i] - '0') * weight;
        weight = weight >= base ? 2 : weight + 1;
    }
    return sum % 11;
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
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        sum += digitAt(digits, i) * (weights[i] - '0');
    return sum % 10;
}

} // namespace bank_slips
