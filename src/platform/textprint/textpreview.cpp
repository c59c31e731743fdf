/*
 * Shows one page of a text report at a time and can print it from a modal window. Page buttons and
 * the number box all go through setCurrentPage(), which limits the number, stores it and has
 * refresh() redraw the text, box and status from the report. The page number is 0 exactly when
 * there is nothing to show. The report is read afresh through a borrowed pointer at each redraw.
 */
#include "platform/textprint/textpreview.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::textprint {

namespace {

QToolButton* pageButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

}  // namespace

TextPreview::TextPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TextPreview"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Texto"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    m_text->setFont(font);

    QToolButton* first = pageButton(this, "B_Primeira", QStringLiteral("|<"), tr("Primeira página"));
    QToolButton* previous = pageButton(this, "B_Anterior", QStringLiteral("<"), tr("Página anterior"));
    QToolButton* next = pageButton(this, "B_Proxima", QStringLiteral(">"), tr("Próxima página"));
    QToolButton* last = pageButton(this, "B_Ultima", QStringLiteral(">|"), tr("Última página"));
    m_pageEdit = new QSpinBox(this);
    m_pageEdit->setObjectName(QStringLiteral("NumPagina"));
    m_pageEdit->setToolTip(tr("Ir para a página ..."));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("L_Status"));

    // The handlers may pass numbers outside the report, such as 0 or one past the end, because
    // setCurrentPage() clamps them.
    connect(first, &QToolButton::clicked, this, [this] { setCurrentPage(1); });
    connect(previous, &QToolButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount()); });
    // Waiting for editingFinished keeps half-typed numbers from turning pages: typing 12 doesn't
    // visit page 1 first. It also means that setValue() in refresh() doesn't call back into
    // setCurrentPage().
    connect(m_pageEdit, &QSpinBox::editingFinished, this, [this] { setCurrentPage(m_pageEdit->value()); });

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(previous),
                       static_cast<QWidget*>(m_pageEdit), static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
        bar->addWidget(w);
    bar->addWidget(m_status, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_text, 1);
}

void TextPreview::setReport(const TextReport* report)
{
    m_report = report;
    // Starting from 0 makes the move to page 1 count as a change, so currentPageChanged is emitted
    // even if the previous report was also on page 1. With a null or empty report the page stays 0
    // and no signal goes out.
    m_page = 0;
    setCurrentPage(1);
}

int TextPreview::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

void TextPreview::setCurrentPage(int number)
{
    const int count = pageCount();
    // std::clamp needs a lower bound no higher than the upper one, so zero pages are handled
    // apart. In a 3-page report, "next" on page 3 asks for 4 and gets 3, with no signal.
    const int page = count == 0 ? 0 : std::clamp(number, 1, count);
    const bool changed = page != m_page;
    m_page = page;
    // The redraw comes before the signal, so listeners already find the new text in pageText().
    refresh();
    if (changed)
        emit currentPageChanged(m_page);
}

QString TextPreview::pageText() const
{
    return m_text->toPlainText();
}

void TextPreview::refresh()
{
    const int count = pageCount();
    // The range must be set before the value, since the spin box would clamp the new page to the
    // old report's limits.
    m_pageEdit->setRange(count == 0 ? 0 : 1, count);
    m_pageEdit->setValue(m_page);
    m_status->setText(tr("Página %1 de %2").arg(m_page).arg(count));
    QStringList lines;
    if (m_page > 0) {
        const TextPage& page = m_report->page(m_page);
        // Short pages are padded to the report's height and longer ones shown whole: with 66 rows,
        // a page of 10 lines shows 66 and one of 70 shows 70.
        const int rows = std::max(page.lineCount(), m_report->rows());
        for (int row = 1; row <= rows; ++row)
            lines << page.line(row);
    }
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
}

void TextPreview::showModal(const TextReport& report, const TextPrintChoice& choice, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TextPreviewDialog"));
    dialog.setWindowTitle(tr("Visualização"));
    auto* preview = new TextPreview(&dialog);
    preview->setReport(&report);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* print = buttons->addButton(tr("&Imprime"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("B_Imprime"));
    QPushButton* close = buttons->addButton(tr("&Sair"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("B_Sair"));
    // The lambda holds references to the locals and arguments of showModal(), so it may only run
    // while that call is still on the stack.
    QObject::connect(print, &QPushButton::clicked, &dialog, [&] {
        TextPrintChoice printChoice = choice;
        printChoice.action = TextPrintChoice::Action::Print;
        try {
            report.print(printChoice);
            dialog.accept();
        } catch (const std::exception& e) {
            platform::ui::Messages::warning(QString::fromStdString(e.what()), &dialog);
        }
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(preview, 1);
    layout->addWidget(buttons);
    dialog.resize(900, 700);
    platform::ui::ModalRunner::run(dialog);
}

}  // namespace platform::textprint
