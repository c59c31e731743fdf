#pragma once

#include "filerecords.h"
#include "recordlayout.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>

namespace bank_slips::cnab {

// Formats one record of a layout from values set field by field. The record
// starts from the layout's pattern (constants, blanks, zeros); every field
// with an identifier must be set before the record is finished, so a writer
// that forgets a field fails loudly instead of leaving blanks the bank
// rejects.
//
// Text fields are cut to their width as the layouts write them: a Text or
// TextZeros field keeps its leftmost characters (names, addresses,
// instruction lines), a TextRight field its rightmost. A number that does not
// fit its field (Numeric, Money, dates, and the zero-filled ZerosText) is
// refused with a CnabError naming the field and its positions: a cut number
// would be another number. Zeros in front of a number never count.
class RecordWriter
{
public:
    explicit RecordWriter(const RecordLayout &layout);

    // Prefixed to every error message, e.g. the title being written. The
    // function form builds the text only when an error needs it.
    void setContext(const QString &context);
    void setContext(std::function<QString()> context) { m_context = std::move(context); }

    // The line of the file the record is written to (from 1), named with
    // the positions in an error; 0 (the default) names none.
    void setLinha(int linha) { m_linha = linha; }

    // Starts a record at the end of the file's records: the pattern is
    // appended, every field unset and the line is the record's own. The
    // fields are then written straight into the file's bytes, so nothing
    // else may be appended to the records until finish().
    void start(FileRecords &records);
    // Throws std::logic_error when a field of the record is unset.
    void finish() const;

    // Back to the pattern in the writer's own record, every field unset;
    // keeps the context and line.
    void reset();
    // The formatted record; throws std::logic_error when a field is unset.
    QByteArray record() const;

    // Text, TextRight, TextZeros, ZerosText and Numeric fields; text goes
    // through cnabText() first. A Numeric field takes digits only; its
    // leading zeros, and those of a ZerosText field, do not count towards
    // the width.
    void setText(int id, QStringView value);
    void setNumber(int id, qint64 value);
    // Money fields: the amount in hundredths.
    void setMoney(int id, qint64 hundredths);
    // Date6 and Date8 fields; a null date writes zeros.
    void setDate(int id, const QDate &date);
    void setTime(int id, const QTime &time);

private:
    static constexpr int kMaxIds = 256;
    static constexpr unsigned kind(FieldKind k) { return 1u << unsigned(k); }

    // The field, once its kind is one of Kinds (a mask of kind()), marked set.
    template<unsigned Kinds>
    const FieldDef &take(int id)
    {
        const FieldDef *f = m_layout.find(id);
        if (!f || !(Kinds & kind(f->kind))) [[unlikely]]
            wrongField(id);
        m_set[unsigned(id) >> 6] |= std::uint64_t(1) << (unsigned(id) & 63);
        return *f;
    }
    [[noreturn]] void wrongField(int id) const;
    [[noreturn]] void refuse(const FieldDef &f, const QString &why) const;
    // Writes value (0 or more) zero-filled into the field; false when it
    // has more digits than the field, which then holds no defined value.
    bool putDigits(const FieldDef &f, qint64 value);
    void clearSet();

    const RecordLayout &m_layout;
    QByteArray m_record;  // the record when it is not written into a file's records
    char *m_out;          // where the record is
    std::uint64_t m_set[kMaxIds / 64] = {};
    std::uint64_t m_required[kMaxIds / 64] = {};
    std::function<QString()> m_context;
    int m_linha = 0;
};

} // namespace bank_slips::cnab
