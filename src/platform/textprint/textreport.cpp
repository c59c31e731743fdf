/*
 * Holds a report's pages and turns them into text, a file or a printout. open() creates the first
 * page, writes go through m_current to the last one, and newPage() moves that pointer on. setup()
 * stores a choice that close() consumes once, by printing or by calling the preview handler. Both
 * handlers default to the module's own dialogs. Each printout ends in the QPrinter overload of
 * print(), which draws with a TextPagePainter.
 */
#include "platform/textprint/textreport.h"

#include "platform/textprint/textpagepainter.h"
#include "platform/textprint/textprintsetupdialog.h"
#include "platform/textprint/textpreview.h"

#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

#include <stdexcept>

namespace platform::textprint {

TextReport::TextReport()
{
    m_setupHandler = [](const TextReport& report, QWidget* parent) {
        return TextPrintSetupDialog::choose(report, parent);
    };
    m_previewHandler = [](const TextReport& report, const TextPrintChoice& choice, QWidget* parent) {
        TextPreview::showModal(report, choice, parent);
    };
}

TextReport::TextReport(const TextReport& other)
    : m_rows(other.m_rows)
    , m_columns(other.m_columns)
    , m_linesPerInch(other.m_linesPerInch)
    , m_charactersPerInch(other.m_charactersPerInch)
    , m_title(other.m_title)
    , m_encoding(other.m_encoding)
    , m_lineEnding(other.m_lineEnding)
    , m_open(other.m_open)
    , m_pages(other.m_pages)
    , m_current(m_pages.empty() ? nullptr : &m_pages.back())
    , m_choice(other.m_choice)
    , m_setupHandler(other.m_setupHandler)
    , m_previewHandler(other.m_previewHandler)
{
}

TextReport& TextReport::operator=(const TextReport& other)
{
    if (this != &other) {
        // Copying first and moving afterwards reuses the copy constructor's pointer handling, and
        // leaves this report untouched if the copy throws.
        TextReport copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TextReport::setRows(int rows)
{
    // The check comes before the assignment, so a refused value leaves the old one in force; the
    // other setters do the same.
    if (rows < 1)
        throw std::invalid_argument("A página de texto precisa de ao menos uma linha");
    m_rows = rows;
}

void TextReport::setColumns(int columns)
{
    if (columns < 1)
        throw std::invalid_argument("A página de texto precisa de ao menos uma coluna");
    m_columns = columns;
}

void TextReport::setLinesPerInch(int lpi)
{
    if (lpi != 6 && lpi != 8)
        throw std::invalid_argument("Linhas por polegada devem ser 6 ou 8");
    m_linesPerInch = lpi;
}

void TextReport::setCharactersPerInch(int cpi)
{
    if (cpi != 10 && cpi != 12 && cpi != 17 && cpi != 20)
        throw std::invalid_argument("Caracteres por polegada devem ser 10, 12, 17 ou 20");
    m_charactersPerInch = cpi;
}

void TextReport::open()
{
    m_pages.clear();
    // clear() has invalidated the old pointer, so it is set again at once.
    m_current = &m_pages.emplace_back();
    m_choice = {};
    m_open = true;
}

void TextReport::throwNotOpen()
{
    throw std::logic_error("O relatório de texto não está aberto");
}

void TextReport::newPage()
{
    if (!m_open)
        throw std::logic_error("O relatório de texto não está aberto");
    // emplace_back() on a deque doesn't move existing elements, so references from page() stay
    // valid as pages are added.
    m_current = &m_pages.emplace_back();
}

void TextReport::close()
{
    const bool wasOpen = m_open;
    // The report is marked closed before any printing, so after a print error a second close()
    // does nothing instead of printing again.
    m_open = false;
    if (!wasOpen)
        return;
    // The choice is taken out and reset first, so it can't be carried out twice, even if printing
    // throws.
    const TextPrintChoice choice = m_choice;
    m_choice = {};
    switch (choice.action) {
    case TextPrintChoice::Action::Abandon:
        break;
    case TextPrintChoice::Action::Print:
        print(choice);
        break;
    case TextPrintChoice::Action::Preview:
        if (m_previewHandler)
            m_previewHandler(*this, choice, nullptr);
        break;
    }
}

const TextPage& TextReport::page(int number) const
{
    // Testing for numbers below 1 first keeps a negative number from becoming a huge size_t in the
    // second comparison.
    if (number < 1 || size_t(number) > m_pages.size())
        throw std::out_of_range("Página inexistente no relatório de texto");
    return m_pages[size_t(number - 1)];
}

QString TextReport::toText() const
{
    const size_t pages = m_pages.size();
    // The last page isn't padded. With 66 rows, a first page of 40 lines and a last one of 10 give
    // 66 + 10 = 76 lines.
    auto linesOf = [&](size_t p) {
        const int written = m_pages[p].lineCount();
        return p + 1 == pages ? written : std::max(m_rows, written);
    };
    // The exact length is summed first so that the string is allocated once. Both passes must
    // agree: padding rows are counted as line endings alone, so lineView() has to be empty for
    // rows past lineCount().
    qsizetype size = 0;
    for (size_t p = 0; p < pages; ++p) {
        const TextPage& page = m_pages[p];
        size += linesOf(p) * m_lineEnding.size();
        for (int row = 1; row <= page.lineCount(); ++row)
            size += page.lineView(row).size();
    }
    QString out(size, Qt::Uninitialized);
    QChar* to = out.data();
    const QStringView ending(m_lineEnding);
    auto put = [&to](QStringView text) {
        std::copy(text.begin(), text.end(), to);
        to += text.size();
    };
    for (size_t p = 0; p < pages; ++p) {
        const TextPage& page = m_pages[p];
        const int lines = linesOf(p);
        for (int row = 1; row <= lines; ++row) {
            put(page.lineView(row));
            put(ending);
        }
    }
    return out;
}

bool TextReport::writeTextFile(const QString& path, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so each failing
    // return leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    QStringEncoder encoder(m_encoding);
    // The encoder does its work during this conversion to QByteArray, so hasError() tells
    // something only afterwards.
    const QByteArray bytes = encoder.encode(toText());
    if (encoder.hasError()) {
        if (error)
            *error = QStringLiteral("O texto do relatório tem caracteres que a codificação do arquivo %1 não representa")
                         .arg(path);
        file.cancelWriting();
        return false;
    }
    // A short write skips commit(), so a truncated file never replaces the old one.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool TextReport::setup(QWidget* parent)
{
    m_choice = m_setupHandler ? m_setupHandler(*this, parent) : TextPrintChoice{};
    return m_choice.action != TextPrintChoice::Action::Abandon;
}

void TextReport::print(QPrinter& printer, int fromPage, int toPage) const
{
    const int first = fromPage > 0 ? fromPage : 1;
    // An end beyond the report is cut back: in a 5-page report, 0 to 9 prints pages 1 to 5.
    const int last = toPage > 0 ? std::min(toPage, pageCount()) : pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error(
            QStringLiteral("Não foi possível iniciar a impressão em %1")
                .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName())
                .toStdString());
    const TextPagePainter pagePainter(m_rows, m_columns, m_linesPerInch, m_charactersPerInch);
    for (int number = first; number <= last; ++number) {
        // begin() already provides the first sheet, so a new one is started only before the later
        // pages.
        if (number > first)
            printer.newPage();
        // The painter's origin is the top left of the printable area.
        const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
        pagePainter.paint(painter, m_pages[size_t(number - 1)], area);
    }
    painter.end();
}

void TextReport::print(const TextPrintChoice& choice) const
{
    QPrinter printer(QPrinter::HighResolution);
    // The PDF name wins over a printer name; with both empty, QPrinter keeps the default printer.
    if (!choice.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfFile);
    } else if (!choice.printerName.isEmpty()) {
        printer.setPrinterName(choice.printerName);
    }
    printer.setDocName(m_title);
    printer.setCopyCount(std::max(choice.copies, 1));
    print(printer, choice.fromPage, choice.toPage);
}

}  // namespace platform::textprint
