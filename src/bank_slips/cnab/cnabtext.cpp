#include "cnabtext.h"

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

QStringView cnabTrimmed(QStringView text)
{
    const char16_t *chars = text.utf16();
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && chars[begin] <= u' ')
        ++begin;
    while (end > begin && chars[end - 1] <= u' ')
        --end;
    return text.sliced(begin, end - begin);
}

void cnabBytesInto(QStringView trimmed, char *out)
{
    static const Latin1Table latin1;
    const char16_t *chars = trimmed.utf16();
    const qsizetype size = trimmed.size();
    qsizetype i = 0;
    // Characters of code below 256 by the table, without a call.
    for (; i < size && chars[i] < 256; ++i)
        out[i] = latin1.bytes[chars[i]];
    for (; i < size; ++i) {
        const char16_t c = chars[i];
        out[i] = c < 256 ? latin1.bytes[c] : asciiFor(upper(c));
    }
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
