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

void TextReport::setRows(int rows)
{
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
    m_pages = {TextPage()};
    m_choice = {};
    m_open = true;
}

void TextReport::write(int row, int column, const QString& text, TextStyles styles)
{
    write(row, column, QStringView(text), styles);
}

void TextReport::throwNotOpen()
{
    throw std::logic_error("O relatório de texto não está aberto");
}

void TextReport::newPage()
{
    if (!m_open)
        throw std::logic_error("O relatório de texto não está aberto");
    m_pages.append(TextPage());
}

void TextReport::close()
{
    const bool wasOpen = m_open;
    m_open = false;
    if (!wasOpen)
        return;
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
    if (number < 1 || number > m_pages.size())
        throw std::out_of_range("Página inexistente no relatório de texto");
    return m_pages.at(number - 1);
}

QString TextReport::toText() const
{
    auto linesOf = [this](int p) {
        const TextPage& page = m_pages.at(p);
        return p == m_pages.size() - 1 ? page.lineCount() : std::max(m_rows, page.lineCount());
    };
    qsizetype size = 0;
    for (int p = 0; p < m_pages.size(); ++p) {
        const TextPage& page = m_pages.at(p);
        const int lines = linesOf(p);
        size += lines * m_lineEnding.size();
        for (int row = 1; row <= std::min(lines, page.lineCount()); ++row)
            size += page.lineView(row).size();
    }
    QString out;
    out.reserve(size);
    for (int p = 0; p < m_pages.size(); ++p) {
        const TextPage& page = m_pages.at(p);
        const int lines = linesOf(p);
        for (int row = 1; row <= lines; ++row) {
            out += page.lineView(row);
            out += m_lineEnding;
        }
    }
    return out;
}

bool TextReport::writeTextFile(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    QStringEncoder encoder(m_encoding);
    const QByteArray bytes = encoder.encode(toText());
    if (encoder.hasError()) {
        if (error)
            *error = QStringLiteral("O texto do relatório tem caracteres que a codificação do arquivo %1 não representa")
                         .arg(path);
        file.cancelWriting();
        return false;
    }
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
    const int last = toPage > 0 ? std::min<int>(toPage, m_pages.size()) : m_pages.size();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error(
            QStringLiteral("Não foi possível iniciar a impressão em %1")
                .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName())
                .toStdString());
    const TextPagePainter pagePainter(m_rows, m_columns, m_linesPerInch, m_charactersPerInch);
    for (int number = first; number <= last; ++number) {
        if (number > first)
            printer.newPage();
        // The painter's origin is the top left of the printable area.
        const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
        pagePainter.paint(painter, m_pages.at(number - 1), area);
    }
    painter.end();
}

void TextReport::print(const TextPrintChoice& choice) const
{
    QPrinter printer(QPrinter::HighResolution);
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
