#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace platform::report {

class ReportDocument;
class ReportViewer;

/// The report preview: a tool bar over a ReportViewer, with the component
/// names of the preview window:
/// - `B_Sair` ("&Sair", closes: emits closeRequested), `B_Imprime` ("&Imprime", prints);
/// - `SpeedButton3` to `SpeedButton6`: first, previous, next and last page;
/// - `NumEdit1`: the page to go to (on Enter or on leaving it); Page Up/Down
///   scroll ten steps and cross to the neighbouring page at the top or bottom,
///   Ctrl+Home/Ctrl+End go to the first/last page, Home/End to the top/bottom
///   of the page, the arrows scroll one step;
/// - `AdrockComboBox1`: "Largura da Página", "Página Inteira", "Tamanho
///   Normal" and percentages; a choice moves the focus to `NumEdit1`;
/// - `L_Status`: the viewer's status text; the viewer itself is `ppViewer1`;
/// - the context menu `PopupMenu1`: `Imprime1` (Ctrl+P), `Irparapgina1`
///   (Ctrl+G), `Zoom1` (Ctrl+Z), `Sair1` (Esc).
///
/// Printing goes through the print handler when one is set (a window that
/// owns the printing chooses the printer), else through the system print dialog.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);

    /// Shows \a document (not owned) from page 1 at page width.
    void setDocument(const ReportDocument* document);
    ReportViewer* viewer() const { return m_viewer; }
    void setPrintHandler(std::function<void()> handler) { m_printHandler = std::move(handler); }

    /// Prints the document: the print handler, or the print dialog.
    void print();

signals:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onZoomChosen(int index);
    void goToEditedPage();

    ReportViewer* m_viewer = nullptr;
    QSpinBox* m_pageEdit = nullptr;
    QComboBox* m_zoom = nullptr;
    QLabel* m_status = nullptr;
    std::function<void()> m_printHandler;
};

}  // namespace platform::report
