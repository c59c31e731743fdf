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

// The byte of each ASCII character, upper-cased.
struct AsciiTable
{
    char bytes[128];
    constexpr AsciiTable() : bytes()
    {
        for (char16_t c = 0; c < 128; ++c)
            bytes[c] = asciiFor(c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c);
    }
};
constexpr AsciiTable kAscii;

} // namespace

qsizetype cnabTextInto(QStringView text, char *out)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text.at(i).unicode();
        out[i - begin] = c < 128 ? kAscii.bytes[c] : asciiFor(upper(c));
    }
    return end - begin;
}

QString cnabText(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(cnabTextInto(text, bytes.data()));
    return QString::fromLatin1(bytes);
}

} // namespace bank_slips::cnab
