#pragma once

#include "recordlayout.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace bank_slips::cnab {

// The text without the white space at its ends, as QStringView::trimmed()
// has it.
inline QStringView aparado(QStringView text)
{
    auto space = [](char16_t c) { return c == u' ' || (c >= 9 && c <= 13) || (c >= 0x80 && QChar::isSpace(c)); };
    qsizetype begin = 0, end = text.size();
    while (begin < end && space(text[begin].unicode()))
        ++begin;
    while (end > begin && space(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin);
}

// Reads the fields of one line by a layout. Every failure is a CnabError that
// gives the line number, the column of the offending character and the field,
// e.g. a letter in an amount or a line shorter than its record.
class RecordReader
{
public:
    // Refuses a line whose length is not the layout's.
    RecordReader(const RecordLayout &layout, QStringView line, int lineNumber);

    int lineNumber() const { return m_lineNumber; }

    // The field's characters as they stand.
    QString text(int id) const;
    QString trimmedText(int id) const;
    QStringView view(int id) const { return slice(m_layout.field(id)); }
    // As QStringView::trimmed(), with a fast path for ASCII.
    QStringView trimmedView(int id) const { return aparado(view(id)); }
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
    QStringView slice(const FieldDef &f) const { return m_line.mid(f.start - 1, f.width); }

    const RecordLayout &m_layout;
    QStringView m_line;
    int m_lineNumber;
};

// Sets target to the text, in target's own buffer when it is not shared and
// has room: reading a file line after line into one title then costs no
// heap work.
void atribuir(QString &target, QStringView text);

} // namespace bank_slips::cnab
