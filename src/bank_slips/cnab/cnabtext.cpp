#include "cnabtext.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace bank_slips::cnab {

namespace {

constexpr bool isAllowedPunctuation(char16_t c)
{
    switch (c) {
    case '`': case '~': case '\'': case '"': case '!': case '@': case '#':
    case '$': case '%': case '^': case '&': case '*': case '(': case ')':
    case '_': case '-': case '+': case '=': case '|': case '/': case '\\':
    case '{': case '}': case '[': case ']': case ':': case ';': case ',':
    case '.': case '<': case '>':
        return true;
    default:
        return false;
    }
}

// The byte for one character, already upper-cased.
constexpr char asciiFor(char16_t c)
{
    if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || isAllowedPunctuation(c))
        return char(c);
    if (c >= 192 && c <= 196) return 'A';
    if (c == 199) return 'C';
    if (c >= 200 && c <= 203) return 'E';
    if (c >= 204 && c <= 207) return 'I';
    if (c == 209) return 'N';
    if (c >= 210 && c <= 214) return 'O';
    if (c >= 217 && c <= 220) return 'U';
    return ' ';
}

char16_t upper(char16_t c)
{
    if (c >= 'a' && c <= 'z')
        return char16_t(c - 'a' + 'A');
    if (c < 0x80)
        return c;
    return QChar(c).toUpper().unicode();
}

// The byte of each character of code below 256 by the rules above, worked
// out once.
struct Latin1Table
{
    char bytes[256];
    Latin1Table() : bytes()
    {
        for (char16_t c = 0; c < 256; ++c)
            bytes[c] = asciiFor(upper(c));
    }
};

} // namespace

void cnabBytesInto(QStringView trimmed, char *out)
{
    static const Latin1Table latin1;
    const char16_t *chars = trimmed.utf16();
    const qsizetype size = trimmed.size();
    // Characters of code below 256 by the table, without a call.
    auto byTable = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = chars[i];
            out[i] = c < 256 ? latin1.bytes[c] : asciiFor(upper(c));
        }
    };
#ifdef __SSE2__
    // Eight characters a step; a step of printable ASCII other than '?',
    // which the rules keep as it is but for a-z, made upper case, at once,
    // any other by the table. The last step of a text of eight or more
    // overlaps the one before.
    if (size >= 8) {
        const __m128i below = _mm_set1_epi16(0x20);
        const __m128i above = _mm_set1_epi16(0x7e);
        const __m128i question = _mm_set1_epi16('?');
        const __m128i beforeA = _mm_set1_epi16('a' - 1);
        const __m128i afterZ = _mm_set1_epi16('z' + 1);
        const __m128i caseBit = _mm_set1_epi16(0x20);
        for (qsizetype i = 0; i < size;) {
            const qsizetype at = std::min(i, size - 8);
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
            // Signed compares: a code of 0x8000 or more is below 0x20 here.
            const __m128i outside = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(c, below), _mm_cmpgt_epi16(c, above)),
                                                 _mm_cmpeq_epi16(c, question));
            if (_mm_movemask_epi8(outside) != 0) {
                byTable(i, at + 8);
            } else {
                const __m128i lower = _mm_and_si128(_mm_cmpgt_epi16(c, beforeA), _mm_cmplt_epi16(c, afterZ));
                const __m128i bytes = _mm_sub_epi16(c, _mm_and_si128(lower, caseBit));
                _mm_storel_epi64(reinterpret_cast<__m128i *>(out + at), _mm_packus_epi16(bytes, bytes));
            }
            i = at + 8;
        }
        return;
    }
#endif
    byTable(0, size);
}

bool cnabDigitsInto(QStringView digits, char *out)
{
    const char16_t *chars = digits.utf16();
    const qsizetype size = digits.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight a step, the last step of eight or more overlapping the one before.
    if (size >= 8) {
        const __m128i zero = _mm_set1_epi16('0');
        const __m128i nine = _mm_set1_epi16('9');
        for (;;) {
            const qsizetype at = std::min(i, size - 8);
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
            // Signed compares: a code of 0x8000 or more is below '0' here.
            const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(c, zero), _mm_cmpgt_epi16(c, nine));
            if (_mm_movemask_epi8(outside) != 0)
                return false;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + at), _mm_packus_epi16(c, c));
            i = at + 8;
            if (i == size)
                return true;
        }
    }
#endif
    for (; i < size; ++i) {
        if (chars[i] < u'0' || chars[i] > u'9')
            return false;
        out[i] = char(chars[i]);
    }
    return true;
}

qsizetype cnabTextInto(QStringView text, char *out)
{
    const QStringView trimmed = cnabTrimmed(text);
    cnabBytesInto(trimmed, out);
    return trimmed.size();
}

QString cnabText(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(cnabTextInto(text, bytes.data()));
    return QString::fromLatin1(bytes);
}

} // namespace bank_slips::cnab
