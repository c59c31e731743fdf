/*
 * Fills a workbook through libxlsxwriter and swaps it into place. write() sets up the column
 * formats, then writes the header and the cells while collecting column widths, and applies the
 * widths at the end. Errors from writing cells become exceptions, and the cleanup closes the
 * workbook before deleting the temporary file. On success the workbook is closed explicitly, since
 * the closing result tells whether the file was written.
 */
#include "framework/print/spreadsheetwriter.h"

#include "framework/print/exportfiles.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace framework {

namespace {

lxw_datetime toLxw(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Seconds carry the milliseconds as a fraction: 5 s and 250 ms give 5.25.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(),
                        t.second() + t.msec() / 1000.0};
}

QString textOf(const QVariant &value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as 0.3.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

// Closes the workbook when an exception unwinds write(); the result is lost here, so the normal
// path closes it itself.
struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

} // namespace

void SpreadsheetWriter::write(const QString &path, const QVector<SpreadsheetColumn> &columns, int rowCount,
                              const ValueFunction &value, const Options &options)
{
    const QString temporary = temporarySibling(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(temporaryName.constData()));
    if (!workbook)
        throw std::runtime_error("não foi possível criar a planilha " + temporary.toStdString());

    try {
        // Excel limits sheet names to 31 characters.
        const QByteArray sheetName = options.sheetName.left(31).toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), sheetName.constData());
        if (!sheet)
            throw std::runtime_error("nome de planilha inválido: " + options.sheetName.toStdString());

        // One entry per column, null where it has no format; the workbook owns the formats.
        std::vector<lxw_format *> formats;
        for (const SpreadsheetColumn &column : columns) {
            lxw_format *format = nullptr;
            if (!column.numberFormat.isEmpty()) {
                format = workbook_add_format(workbook.get());
                format_set_num_format(format, column.numberFormat.toUtf8().constData());
            }
            formats.push_back(format);
        }

        std::vector<int> widths(columns.size(), 0);
        const bool header = rowCount > 0 || options.headerWhenEmpty;
        // The header can be missing only when there are no rows, so data starts at row 1 whenever
        // there is some.
        const int firstDataRow = header ? 1 : 0;
        if (header) {
            for (int c = 0; c < columns.size(); ++c) {
                check(worksheet_write_string(sheet, 0, lxw_col_t(c), columns.at(c).header.toUtf8().constData(), nullptr),
                      "cabeçalho");
                widths[c] = std::max(widths[c], int(columns.at(c).header.size()) + 3);
            }
        }

        for (int r = 0; r < rowCount; ++r) {
            const auto row = lxw_row_t(r + firstDataRow);
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant v = value(r, c);
                if (!v.isValid() || v.isNull())
                    continue;
                const auto col = lxw_col_t(c);
                lxw_format *format = formats[c];
                lxw_error error = LXW_NO_ERROR;
                bool written = true;
                switch (columns.at(c).kind) {
                case CellKind::Integer:
                case CellKind::Number: {
                    bool ok = false;
                    const double number = v.toDouble(&ok);
                    // A string stays text even if it reads as a number.
                    if (ok && v.typeId() != QMetaType::QString)
                        error = worksheet_write_number(sheet, row, col, number, format);
                    else
                        written = false;
                    break;
                }
                case CellKind::Date:
                case CellKind::DateTime: {
                    // A QDate has no time part, so it is taken at the start of its day.
                    const QDateTime when = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                    if (when.isValid()) {
                        lxw_datetime datetime = toLxw(when);
                        error = worksheet_write_datetime(sheet, row, col, &datetime, format);
                    } else {
                        written = false;
                    }
                    break;
                }
                case CellKind::Boolean:
                    error = worksheet_write_boolean(sheet, row, col, v.toBool() ? 1 : 0, nullptr);
                    break;
                case CellKind::Text:
                    written = false;
                    break;
                }
                // A value in a date column counts as ten characters, asking for a width of 10 + 5
                // = 15; other kinds are measured on their unformatted text.
                const QString text = columns.at(c).kind == CellKind::Date
                    ? QStringLiteral("00/00/0000")
                    : textOf(v);
                if (!written)
                    error = worksheet_write_string(sheet, row, col, textOf(v).toUtf8().constData(), nullptr);
                // One failed cell, such as one in a row past the sheet's limit, ends the whole
                // export.
                check(error, "célula");
                widths[c] = std::max(widths[c], int(text.size()) + 5);
            }
        }
        // A width of 0 means nothing was written; long texts are capped at 80.
        for (int c = 0; c < columns.size(); ++c)
            if (widths[c] > 0)
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], 80), nullptr);

    } catch (...) {
        // Nothing half-written stays behind.
        workbook.reset();
        // Closing writes the file, so the removal has to come after the reset.
        QFile::remove(temporary);
        throw;
    }
    // release() comes first because workbook_close frees the workbook even when it fails; the
    // deleter must not close it again.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temporary);
        throw std::runtime_error(std::string("não foi possível gravar a planilha: ") + lxw_strerror(closed));
    }
    replaceFile(temporary, path);
}

} // namespace framework
