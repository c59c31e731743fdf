#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace bank_slips {

// A short field assembled on the stack: the bank rules build check digits
// and free fields in it so that a bar code costs no heap allocation until
// its final text is made. Holds at most Capacity characters (ASCII only,
// since everything that enters goes through the field formatter); going
// beyond that raises BankSlipError.
class FieldBuffer
{
public:
    static constexpr int Capacity = 64;

    // Appends Zn(text): text through FormatarCampo right-aligned, zero-filled.
    FieldBuffer &z(QStringView text, int width)
    {
        // Digits that fit are the field as they stand, zeros in front: no
        // call to the formatter, which does the rest.
        const qsizetype n = text.size();
        if (n <= width && m_size + width <= Capacity) {
            char *at = m_data + m_size;
            const qsizetype pad = width - n;
            const char16_t *in = text.utf16();
            // Zeros eight at a time over the padding (the buffer has room
            // past its capacity for the last eight), then the digits.
            constexpr std::uint64_t zeros = 0x3030303030303030u;
            for (qsizetype k = 0; k < pad; k += 8)
                std::memcpy(at + k, &zeros, 8);
            unsigned notDigit = 0;
            for (qsizetype i = 0; i < n; ++i) {
                const unsigned d = unsigned(in[i]) - u'0';
                notDigit |= d > 9u ? 1u : 0u;
                at[pad + i] = char('0' + d);
            }
            if (!notDigit) {
                m_size += width;
                return *this;
            }
        }
        return field(text, width, false, '0');
    }
    // Appends the rightmost width characters of Z<widest>(text): a value the
    // rule reads only in part, refused only when it does not fit widest.
    FieldBuffer &zTail(QStringView text, int width, int widest);
    // Appends text through FormatarCampo with the given alignment and fill.
    FieldBuffer &field(QStringView text, int width, bool alignLeft, char fill);
    FieldBuffer &literal(std::string_view text)
    {
        char *at = grow(int(text.size()));
        for (char c : text)
            *at++ = c;
        return *this;
    }
    FieldBuffer &ch(char c)
    {
        *grow(1) = c;
        return *this;
    }
    FieldBuffer &number(int value, int width); // zero-filled, must fit
    FieldBuffer &append(const FieldBuffer &other) { return literal(other.view()); }

    std::string_view view() const { return std::string_view(m_data, size_t(m_size)); }
    std::string_view mid(int from, int count) const { return view().substr(size_t(from), size_t(count)); }
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    char operator[](int i) const { return m_data[i]; }
    void clear() { m_size = 0; }
    QString toString() const { return QString::fromLatin1(m_data, m_size); }

private:
    char *grow(int count)
    {
        if (m_size + count > Capacity)
            overflow(count);
        char *at = m_data + m_size;
        m_size += count;
        return at;
    }
    [[noreturn]] void overflow(int count) const;
    char m_data[Capacity + 8];
    int m_size = 0;
};

// The check-digit routines on ASCII digits, for the rules' fast path.
// Same results and errors as the QString routines of routines.h.
int modulo10(std::string_view digits);
// modulo10() of count characters already known to be ASCII digits.
inline int modulo10OfDigits(const char *digits, int count)
{
    // Weights 2, 1, 2, 1... from the right: a pair of digits at a time, the
    // digit sum of twice the right one and the left one as it stands.
    static constexpr int doubled[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    int sum = 0;
    int i = count;
    for (; i >= 2; i -= 2)
        sum += doubled[digits[i - 1] - '0'] + (digits[i - 2] - '0');
    if (i == 1)
        sum += doubled[digits[0] - '0'];
    const int r = sum % 10;
    return r == 0 ? 0 : 10 - r;
}

// The modulo-11 remainder with weights 2 to 9 from the right, of count
// characters already known to be ASCII digits: eight digits a step.
inline int modulo11Base9RemainderOfDigits(const char *d, int count)
{
    int i = count;
    int sum = 0;
    for (; i >= 8; i -= 8)
        sum += 2 * d[i - 1] + 3 * d[i - 2] + 4 * d[i - 3] + 5 * d[i - 4] + 6 * d[i - 5] + 7 * d[i - 6]
            + 8 * d[i - 7] + 9 * d[i - 8] - 44 * '0';
    for (int weight = 2; i-- > 0; ++weight)
        sum += (d[i] - '0') * weight;
    return sum % 11;
}

// True when every character is an ASCII digit.
bool asciiDigits(std::string_view text);

// Copies count UTF-16 characters to ASCII; true when every one of them is
// a digit (otherwise what is copied is of no use).
bool narrowDigits(const char16_t *in, int count, char *out);
int modulo11Remainder(std::string_view digits, int base);
int modulo11Digit(std::string_view digits, int base);            // Resto false
int modulo11AlternativoDigit(std::string_view digits, int base); // Resto false
int modulo10Pesos1973(std::string_view digits);

} // namespace bank_slips
