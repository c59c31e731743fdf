#pragma once

#include "recordlayout.h"

#include <QChar>
#include <QDate>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace bank_slips::cnab {

// The text without the white space at its ends, as QStringView::trimmed()
// has it for the same characters (a byte is the character of its code, so
// 0x85 and 0xA0 are white space too).
inline QLatin1StringView aparado(QLatin1StringView text)
{
    auto space = [](uchar c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xa0; };
    const uchar *chars = reinterpret_cast<const uchar *>(text.data());
    qsizetype begin = 0, end = text.size();
    while (begin < end && space(chars[begin]))
        ++begin;
    while (end > begin && space(chars[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Reads the fields of one line of a file by a layout. Every failure is a
// CnabError that gives the line number, the column of the offending
// character and the field, e.g. a letter in an amount or a line shorter
// than its record.
class RecordReader
{
public:
    // Refuses a line whose length is not the layout's.
    RecordReader(const RecordLayout &layout, QLatin1StringView line, int lineNumber);

    int lineNumber() const { return m_lineNumber; }

    // The field's characters as they stand.
    QString text(int id) const { return QString(view(id)); }
    QString trimmedText(int id) const { return QString(trimmedView(id)); }
    QLatin1StringView view(int id) const { return slice(m_layout.field(id)); }
    // Without the white space at its ends.
    QLatin1StringView trimmedView(int id) const { return aparado(view(id)); }
    // Numeric fields: digits only (blanks around them too when the field is
    // marked LooseBlanks; a blank field reads 0).
    qint64 number(int id) const;
    // Money fields, in hundredths.
    qint64 money(int id) const { return number(id); }
    // Date6 (years 70..99 are 19xx, 00..69 20xx) and Date8 fields. A field of
    // zeros or blanks is a date not set (a null QDate).
    QDate date(int id) const;

private:
    [[noreturn]] void refuse(const FieldDef &f, int column, const QString &why) const;
    QLatin1StringView slice(const FieldDef &f) const { return m_line.mid(f.start - 1, f.width); }

    const RecordLayout &m_layout;
    QLatin1StringView m_line;
    int m_lineNumber;
};

// Sets target to the text, in target's own buffer when it is not shared and
// has room: reading a file line after line into one title then costs no
// heap work.
void atribuir(QString &target, QLatin1StringView text);
void atribuir(QString &target, QStringView text);

} // namespace bank_slips::cnab
