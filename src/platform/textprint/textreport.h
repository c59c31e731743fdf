#pragma once

#include "platform/textprint/textpage.h"

#include <QString>
#include <QStringConverter>
#include <QVector>

#include <deque>
#include <functional>

class QPrinter;
class QWidget;

namespace platform::textprint {

/// What the print set-up chose for a finished text report.
struct TextPrintChoice {
    enum class Action { Abandon, Print, Preview };
    Action action = Action::Abandon;
    QString printerName;  ///< empty: the system's default printer
    QString pdfFile;      ///< non-empty: print into this PDF file instead of a printer
    int copies = 1;
    int fromPage = 0;     ///< 0: from the first page
    int toPage = 0;       ///< 0: to the last page
};

/// A fixed-width text report: pages of rows × columns of characters, the way
/// the weighing tickets are laid out for matrix printers and text files.
///
/// A report is opened, filled by writing texts at row and column positions
/// (later texts overwrite earlier ones cell by cell), broken into pages by
/// the caller, and finished either as a text file or on a printer chosen in
/// the print set-up. The calls map onto the operations that the ticket
/// layouts were designed around as follows:
///
/// | layout operation / property | here |
/// |---|---|
/// | `Abrir` | open() |
/// | `Imp(Linha, Coluna, texto)` | write(row, column, text) |
/// | `ImpF(Linha, Coluna, texto, estilos)` | write(row, column, text, styles): [`negrito`] Bold, [`expandido`] Expanded, [`comp17`] Condensed |
/// | `Novapagina` | newPage() |
/// | `Setup` | setup(): the print dialog; returns false when cancelled |
/// | `Fechar` | close(): prints or previews what setup() chose; nothing after a cancelled set-up |
/// | `gerarTXT(NomeArq)` | writeTextFile(path) |
/// | `TamanhoQteLinhas`, `TamanhoQteColunas` | setRows(), setColumns() |
/// | `TamanhoQteLPP` (`Seis`, `Oito`) | setLinesPerInch(6 or 8) |
/// | `FonteTamanhoPadrao` (`S10cpp`, `S12cpp`, `S17cpp`, `S20cpp`) | setCharactersPerInch(10, 12, 17 or 20) |
/// | `UsaGerenciadorImpr` | always on: every printout goes through the system's print queue |
///
/// The text file holds one line per page row, each text at its column with
/// spaces before it, rows kept in place by blank lines; every page but the
/// last is filled up to rows() lines, so page n starts on line
/// (n - 1) × rows() + 1. No form feed is written. Lines keep the spaces that
/// were written (a centred empty text stays a row of spaces) and end with
/// CR LF by default, since the files are mailed to people who open them in
/// plain editors on other systems; UTF-8 unless set otherwise.
///
/// Printing draws each page scaled to the printable area of the paper in
/// Liberation Mono, so a 90-column page fits a narrow sheet; Bold, Expanded
/// and Condensed change the glyphs, not the grid. Pages with rows beyond
/// rows() keep them (in the file too) rather than lose them.
class TextReport {
public:
    using SetupHandler = std::function<TextPrintChoice(const TextReport&, QWidget* parent)>;
    using PreviewHandler = std::function<void(const TextReport&, const TextPrintChoice&, QWidget* parent)>;

    TextReport();
    TextReport(const TextReport& other);
    TextReport& operator=(const TextReport& other);
    // A moved deque keeps its pages where they are, and so the current one.
    TextReport(TextReport&&) noexcept = default;
    TextReport& operator=(TextReport&&) noexcept = default;

    void setRows(int rows);
    int rows() const { return m_rows; }
    void setColumns(int columns);
    int columns() const { return m_columns; }
    void setLinesPerInch(int lpi);
    int linesPerInch() const { return m_linesPerInch; }
    void setCharactersPerInch(int cpi);
    int charactersPerInch() const { return m_charactersPerInch; }
    /// The print job's name shown in the system's queue.
    void setTitle(const QString& title) { m_title = title; }
    QString title() const { return m_title; }
    void setFileEncoding(QStringConverter::Encoding encoding) { m_encoding = encoding; }
    void setLineEnding(const QString& ending) { m_lineEnding = ending; }

    /// Starts a new, empty report on page 1, dropping any earlier pages and choice.
    void open();
    bool isOpen() const { return m_open; }
    /// Writes on the current page. Throws std::logic_error when the report is
    /// not open and std::invalid_argument for a row or column below 1.
    void write(int row, int column, const QString& text, TextStyles styles = {})
    {
        write(row, column, QStringView(text), styles);
    }
    void write(int row, int column, QStringView text, TextStyles styles = {})
    {
        if (!m_open)
            throwNotOpen();
        m_current->write(row, column, text, styles);
    }
    /// write() for a text known to hold no control characters (see TextPage::writePrintable()).
    void writePrintable(int row, int column, QStringView text, TextStyles styles = {})
    {
        if (!m_open)
            throwNotOpen();
        m_current->writePrintable(row, column, text, styles);
    }
    /// Ends the current page and starts the next one.
    void newPage();
    /// Ends the report: carries out the choice of setup() (print or preview),
    /// does nothing when setup() was cancelled or not called. The pages stay
    /// readable afterwards. A printer that cannot be opened throws std::runtime_error.
    void close();

    int pageCount() const { return int(m_pages.size()); }
    /// The page \a number, counted from 1 (the current page is the last one).
    const TextPage& page(int number) const;
    int currentPageNumber() const { return int(m_pages.size()); }

    /// The whole report as the text file holds it (without encoding).
    QString toText() const;
    /// Writes toText() into \a path, replacing it whole or not at all. Returns
    /// false with the reason in \a error when the file cannot be written.
    bool writeTextFile(const QString& path, QString* error = nullptr) const;

    /// The print dialog. Keeps the choice for close(); false when cancelled.
    bool setup(QWidget* parent = nullptr);
    TextPrintChoice choice() const { return m_choice; }
    /// Replaces the dialog of setup() (tests script it; a host may bring its own).
    void setSetupHandler(SetupHandler handler) { m_setupHandler = std::move(handler); }
    /// Replaces the preview window that close() opens for a Preview choice.
    void setPreviewHandler(PreviewHandler handler) { m_previewHandler = std::move(handler); }

    /// Prints pages \a fromPage to \a toPage (0 = first / last) on an open
    /// printer set-up. Throws std::runtime_error when painting cannot start.
    void print(QPrinter& printer, int fromPage = 0, int toPage = 0) const;
    /// Prints as a choice says (printer or PDF file, copies, range).
    void print(const TextPrintChoice& choice) const;

private:
    [[noreturn]] static void throwNotOpen();

    int m_rows = 66;
    int m_columns = 80;
    int m_linesPerInch = 6;
    int m_charactersPerInch = 10;
    QString m_title;
    QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
    QString m_lineEnding = QStringLiteral("\r\n");
    bool m_open = false;
    std::deque<TextPage> m_pages;  // pages stay in place as the report grows
    TextPage* m_current = nullptr;  // the last page while the report is open
    TextPrintChoice m_choice;
    SetupHandler m_setupHandler;
    PreviewHandler m_previewHandler;
};

}  // namespace platform::textprint
