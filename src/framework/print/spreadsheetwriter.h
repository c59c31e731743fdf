#pragma once

#include "framework/print/spreadsheetformat.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace framework {

// One column of a spreadsheet: its header and how its cells are typed.
struct SpreadsheetColumn {
    QString header;
    CellKind kind = CellKind::Text;
    QString numberFormat;  // spreadsheet format ("#,##0.00"); "" for none
};

// Writes one sheet of an .xlsx workbook: a header row, then a row per data
// row, each cell typed by its column (text stays text, so "00123" keeps its
// zeros; numbers are numbers with the column's format; dates are dates).
// A null value leaves its cell empty; a value that does not convert to its
// column's kind is written as text rather than lost. Columns are widened to
// their header (+3) and their longest text (+5).
//
// The workbook is written to a temporary file next to path and moved over
// path only once complete, so a failure never leaves half a file where the
// old one was. Throws std::runtime_error with the reason on failure.
class SpreadsheetWriter {
public:
    using ValueFunction = std::function<QVariant(int row, int column)>;

    struct Options {
        QString sheetName = QStringLiteral("Planilha1");
        // Writes the header row even without data rows.
        bool headerWhenEmpty = true;
    };

    static void write(const QString &path, const QVector<SpreadsheetColumn> &columns, int rowCount,
                      const ValueFunction &value, const Options &options);
};

} // namespace framework
