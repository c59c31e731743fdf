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
            // Zeros over the padding, sixteen unconditionally (the buffer
            // has room past its capacity for them), then the digits over
            // them: no call to memset for the usual short field.
            constexpr std::uint64_t zeros = 0x3030303030303030u;
            std::memcpy(at, &zeros, 8);
            std::memcpy(at + 8, &zeros, 8);
            for (qsizetype k = 16; k < pad; k += 8)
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
    char m_data[Capacity + 16];
    int m_size = 0;
};

// The check-digit routines on ASCII digits, for the rules' fast path.
// Same results and errors as the QString routines of routines.h. Each
// reads its digits one byte at a time while it sums them: the digits were
// mostly written a byte at a time just before, and a wider read of them
// would wait for those writes to reach the cache.
int modulo10(std::string_view digits);
// modulo10() of first followed by second, without joining them.
int modulo10(std::string_view first, std::string_view second);
int modulo11Remainder(std::string_view digits, int base);
int modulo11Digit(std::string_view digits, int base);            // Resto false
int modulo11AlternativoDigit(std::string_view digits, int base); // Resto false
int modulo10Pesos1973(std::string_view digits);
// The modulo-10 check digit of a weighted sum (or of its remainder by 10).
inline int modulo10DigitOfSum(unsigned sum)
{
    const unsigned r = sum % 10;
    return r == 0 ? 0 : int(10 - r);
}

} // namespace bank_slips
