/*
 * Checks a record's field definitions and derives from them a prefilled record and lookup tables
 * by field id. The constructor first walks the fields by position, then fills the pattern and the
 * tables in declared order. Any inconsistency throws std::logic_error, so a layout that exists has
 * passed every check.
 */
#include "recordlayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bank_slips::cnab {

namespace {

// Positions are 1-based and inclusive: start 395 with width 6 reads "(395-400)".
std::string describe(std::string_view layout, const FieldDef &f)
{
    return std::string(layout) + ", campo " + std::string(f.name) + " ("
        + std::to_string(f.start) + "-" + std::to_string(f.start + f.width - 1) + ")";
}

} // namespace

RecordLayout::RecordLayout(std::string_view name, int length, Coverage coverage,
                           std::initializer_list<FieldDef> fields)
    : m_name(name)
    , m_length(length)
    , m_fields(fields)
    , m_pattern(length, ' ')
{
    // Sorting a copy keeps m_fields in declared order, while overlaps and gaps need only be looked
    // for between neighbours.
    std::vector<FieldDef> sorted = m_fields;
    std::sort(sorted.begin(), sorted.end(),
              [](const FieldDef &a, const FieldDef &b) { return a.start < b.start; });
    // The first position not yet covered. Fields of widths 1, 393 and 6 take it through 2 and 395
    // to 401, which is length + 1 for a full record of 400.
    int next = 1;
    for (const FieldDef &f : sorted) {
        if (f.width <= 0 || f.start < 1 || f.start + f.width - 1 > length)
            throw std::logic_error(describe(name, f) + ": fora do registro");
        if (f.start < next)
            throw std::logic_error(describe(name, f) + ": sobrepõe o campo anterior");
        if (coverage == Coverage::Full && f.start != next)
            throw std::logic_error(describe(name, f) + ": lacuna antes do campo");
        if (f.kind == FieldKind::Constant && int(f.constant.size()) != f.width)
            throw std::logic_error(describe(name, f) + ": constante com largura errada");
        // Constants, blanks and zeros are filled from the definition alone and must carry no id;
        // every other kind must have one.
        const bool needsId = f.kind != FieldKind::Constant && f.kind != FieldKind::Blanks
            && f.kind != FieldKind::Zeros;
        if (needsId != (f.id != NoField))
            throw std::logic_error(describe(name, f) + ": identificador inconsistente");
        next = f.start + f.width;
    }
    if (coverage == Coverage::Full && next != length + 1)
        throw std::logic_error(std::string(name) + ": o registro não termina na posição "
                               + std::to_string(length));

    for (int i = 0; i < int(m_fields.size()); ++i) {
        const FieldDef &f = m_fields[i];
        char *out = m_pattern.data() + f.start - 1;
        switch (f.kind) {
        case FieldKind::Constant:
            std::copy(f.constant.begin(), f.constant.end(), out);
            break;
        case FieldKind::Zeros:
            std::fill(out, out + f.width, '0');
            break;
        // Other fields, and gaps where coverage is not full, keep the blanks the pattern began
        // with.
        default:
            break;
        }
        if (f.id != NoField) {
            if (f.id < 0)
                throw std::logic_error(describe(name, f) + ": identificador negativo");
            // Ids index the table directly; those skipped stay at -1, which also shows up a
            // repeated id.
            if (int(m_byId.size()) <= f.id)
                m_byId.resize(f.id + 1, -1);
            if (m_byId[f.id] != -1)
                throw std::logic_error(describe(name, f) + ": identificador repetido");
            m_byId[f.id] = i;
        }
    }
    // These pointers go into m_fields, which must not be resized from here on; unused ids stay
    // null.
    m_byPointer.assign(m_byId.size(), nullptr);
    for (size_t id = 0; id < m_byId.size(); ++id)
        if (m_byId[id] != -1)
            m_byPointer[id] = &m_fields[size_t(m_byId[id])];
}

void RecordLayout::missingField(int id) const
{
    throw std::logic_error(std::string(m_name) + ": campo " + std::to_string(id) + " inexistente");
}

} // namespace bank_slips::cnab
