#pragma once

#include <QString>
#include <QStringView>

namespace bank_slips::cnab {

// Text as the banks accept it in fixed-width records: upper case, trimmed of
// blanks and control characters, accented Latin letters reduced to their base
// letter and anything outside digits, ASCII letters, the space and the usual
// punctuation turned into a space. One character stays one character, and
// the result is plain ASCII, so one character is one byte of the file.
// Nothing is cut here: fitting the width is the record writer's check.
QString cnabText(QStringView text);

// The same, written into out (room for at least text.size() bytes, which is
// always enough); returns the number of bytes written. No allocation.
qsizetype cnabTextInto(QStringView text, char *out);

// The two steps of the above, for a writer that places the bytes itself:
// the text without the blanks and control characters at its ends, and its
// characters each turned into its byte (out has room for text.size()).
inline QStringView cnabTrimmed(QStringView text)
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
void cnabBytesInto(QStringView trimmed, char *out);

// The characters of digits, each a digit 0-9, as bytes into out (room for
// digits.size()); false, with out in no defined state, when one is no digit.
bool cnabDigitsInto(QStringView digits, char *out);

} // namespace bank_slips::cnab
