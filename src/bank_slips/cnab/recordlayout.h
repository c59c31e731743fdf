#pragma once

#include <QByteArray>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace bank_slips::cnab {

// How a field's characters are made from a value and read back.
enum class FieldKind {
    Constant,   // the fixed text given in the table
    Blanks,     // spaces
    Zeros,      // the digit 0
    Numeric,    // digits, right-aligned, zero-filled
    Text,       // left-aligned, blank-filled, upper case without accents
    TextRight,  // right-aligned, blank-filled, upper case without accents
    TextZeros,  // left-aligned, zero-filled on the right (postcodes)
    ZerosText,  // right-aligned, zero-filled on the left, any characters
    Date6,      // ddmmyy; zeros when the date is not set
    Date8,      // ddmmyyyy; zeros when the date is not set
    Time6,      // hhmmss
    Money,      // hundredths with the decimal point implied, zero-filled
};

// Field flags.
enum FieldFlag : unsigned {
    NoFlags = 0,
    // Blanks around the digits are ignored when reading.
    LooseBlanks = 1u << 1,
};

// No identifier: constants, blanks and zeros that the code never addresses.
inline constexpr int NoField = -1;

// One field of a record. Positions count from 1 as in the banks' manuals.
struct FieldDef {
    int id;                 // index the code sets or reads the field by, or NoField
    std::string_view name;  // named in error messages
    int start;
    int width;
    FieldKind kind;
    std::string_view constant = {};
    unsigned flags = NoFlags;
};

// A record as a table of fields. A layout that is written must cover every
// position exactly once (checked when it is built, so a slip in a table stops
// the program at start-up rather than producing a shifted file); a layout
// that is only read may list just the fields it takes.
class RecordLayout
{
public:
    enum class Coverage { Full, Partial };

    RecordLayout(std::string_view name, int length, Coverage coverage,
                 std::initializer_list<FieldDef> fields);
    // Fields are addressed by pointers into the table.
    RecordLayout(const RecordLayout &) = delete;
    RecordLayout &operator=(const RecordLayout &) = delete;

    std::string_view name() const { return m_name; }
    int length() const { return m_length; }
    const std::vector<FieldDef> &fields() const { return m_fields; }

    // The field with this identifier; throws std::logic_error when absent.
    const FieldDef &field(int id) const
    {
        if (!hasField(id))
            missingField(id);
        return m_fields[size_t(m_byId[size_t(id)])];
    }
    bool hasField(int id) const { return id >= 0 && id < int(m_byId.size()) && m_byId[size_t(id)] != -1; }
    // The field with this identifier, or null.
    const FieldDef *find(int id) const
    {
        return unsigned(id) < m_byPointer.size() ? m_byPointer[size_t(id)] : nullptr;
    }
    // Number of identifiers the table uses (highest id + 1).
    int idCount() const { return int(m_byId.size()); }

    // The record with its constants, blanks and zeros in place and every
    // other field blank.
    const QByteArray &pattern() const { return m_pattern; }

private:
    [[noreturn]] void missingField(int id) const;

    std::string_view m_name;
    int m_length;
    std::vector<FieldDef> m_fields;
    std::vector<int> m_byId;
    std::vector<const FieldDef *> m_byPointer;
    QByteArray m_pattern;
};

} // namespace bank_slips::cnab
