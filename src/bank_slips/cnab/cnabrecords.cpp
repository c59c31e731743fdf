/*
 * Builds the CNAB 400 trailer layout on the first call and shares it afterwards; its fields cover
 * positions 1, 2-394 and 395-400.
 */
#include "cnabrecords.h"

namespace bank_slips::cnab {

const RecordLayout &trailer400()
{
    static const RecordLayout layout("trailer", 400, RecordLayout::Coverage::Full, {
        {NoField, "TipoRegistro", 1, 1, FieldKind::Constant, "9"},
        {NoField, "Brancos", 2, 393, FieldKind::Blanks},
        {int(Trailer400::Sequencia), "Sequencia", 395, 6, FieldKind::Numeric},
    });
    return layout;
}

} // namespace bank_slips::cnab
