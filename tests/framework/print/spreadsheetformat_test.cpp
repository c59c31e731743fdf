/*
 * Checks the two translations a spreadsheet export rests on: a display mask plus a cell kind into
 * a number format, and a database column type into a cell kind. The first runs as a parameterised
 * table, the second as a loop over type and kind pairs.
 */
#include "framework/print/spreadsheetformat.h"

#include "platform/db/pgvalue.h"

#include <gtest/gtest.h>

using framework::CellKind;
using framework::cellKindForOid;
using framework::spreadsheetNumberFormat;

namespace {

struct FormatCase {
    const char *mask;
    CellKind kind;
    const char *format;
};

class SpreadsheetFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SpreadsheetFormatTest, masks_become_spreadsheet_formats)
{
    const FormatCase &c = GetParam();
    // Both sides are compared as plain strings, so a mismatch is printed in readable form.
    EXPECT_EQ(spreadsheetNumberFormat(QString::fromUtf8(c.mask), c.kind).toStdString(), c.format);
}

// Repeated digit groups shrink to one, so "##,###,##0.00" gives "#,##0.00". Literal text is put in
// quotes, in each section of a mask split by a semicolon. NN, the minutes of the mask, becomes mm.
// With an empty mask the kind alone decides: "General", "0", a date format or nothing.
INSTANTIATE_TEST_SUITE_P(
    Masks, SpreadsheetFormatTest,
    ::testing::Values(FormatCase{"##,###,##0.00", CellKind::Number, "#,##0.00"},
                      // The mask's percent sign is text: 12.5 must show "12,50%", not "1250%".
                      FormatCase{"##,###,##0.00%", CellKind::Number, "#,##0.00\"%\""},
                      FormatCase{"R$ #,##0.00", CellKind::Number, "\"R$ \"#,##0.00"},
                      FormatCase{"0.000", CellKind::Number, "0.000"},
                      FormatCase{"#,##0.00;(#,##0.00)", CellKind::Number, "#,##0.00;\"(\"#,##0.00\")\""},
                      FormatCase{"", CellKind::Number, "General"},
                      FormatCase{"", CellKind::Integer, "0"},
                      FormatCase{"DD/MM/YYYY", CellKind::Date, "dd/mm/yyyy"},
                      FormatCase{"", CellKind::Date, "dd/mm/yyyy"},
                      FormatCase{"DD/MM/YYYY HH:NN", CellKind::DateTime, "dd/mm/yyyy hh:mm"},
                      FormatCase{"", CellKind::Text, ""}));

TEST(CellKindTest, column_types_decide_how_cells_are_written)
{
    namespace Oid = platform::db::Oid;
    // The pair with 0, which is no valid type, fixes the fallback: an unknown column is written as
    // text.
    const std::pair<unsigned, CellKind> cases[] = {
        {Oid::Varchar, CellKind::Text},   {Oid::Text, CellKind::Text},         {1042 /* bpchar */, CellKind::Text},
        {Oid::Int2, CellKind::Integer},   {Oid::Int4, CellKind::Integer},      {Oid::Int8, CellKind::Integer},
        {Oid::Numeric, CellKind::Number}, {Oid::Float8, CellKind::Number},     {Oid::Date, CellKind::Date},
        {Oid::Timestamp, CellKind::DateTime}, {Oid::Bool, CellKind::Boolean},  {0, CellKind::Text},
    };
    for (const auto &[oid, kind] : cases)
        EXPECT_EQ(cellKindForOid(oid), kind) << "oid " << oid;
}

} // namespace
