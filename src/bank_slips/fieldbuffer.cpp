#include "fieldbuffer.h"

#include "bankslipserror.h"
#include "fieldformat_p.h"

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

FieldBuffer &FieldBuffer::z(QStringView text, int width)
{
    return field(text, width, false, '0');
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

} // namespace

int modulo10(std::string_view digits)
{
    // Weights 2, 1, 2, 1... from the right: a pair of digits at a time, the
    // digit sum of twice the right one and the left one as it stands.
    static constexpr int doubled[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    int sum = 0;
    size_t i = digits.size();
    for (; i >= 2; i -= 2) {
        const unsigned right = unsigned(digits[i - 1] - '0');
        const unsigned left = unsigned(digits[i - 2] - '0');
        if (right > 9 || left > 9)
            notDigits(digits);
        sum += doubled[right] + int(left);
    }
    if (i == 1)
        sum += doubled[digitAt(digits, 0)];
    const int r = sum % 10;
    return r == 0 ? 0 : 10 - r;
}

int modulo11Remainder(std::string_view digits, int base)
{
    int sum = 0;
    int weight = 2;
    for (size_t i = digits.size(); i-- > 0;) {
        sum += digitAt(digits, i) * weight;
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
