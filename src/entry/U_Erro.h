#pragma once

#include <QDialog>

#include <exception>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace entry {

// The error window: every unexpected error of the library's handlers ends
// here. It asks the database for the user-facing text of the raw message,
// shows it, and keeps the raw text for support staff ("Copiar informações
// técnicas" in its pop-up menu).
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // The library's exception handler.
    void Translate(std::exception_ptr error);
    // The same for a raw message.
    void TranslateMessage(const QString &message);

    // The user-facing text for a raw message; the raw text itself when the
    // look-up fails.
    static QString mensagemUsuario(const QString &message);

    QString sMensagemTecnica() const { return m_mensagemTecnica; }
    QString mensagemExibida() const;
    // Both texts as they go to the clipboard.
    QString informacoesTecnicas() const;

    // An error of the on-line accounting ("CTB_ONLINE"): records the
    // session's pending inconsistencies and those the error carried
    // (`pendentes`, a JSON array, or empty), lists them, then clears them.
    // With none, or when they cannot be recorded, the error window shows
    // the message instead.
    void ProcessaInconsistencias(const QString &message, const QString &pendentes);

    void Copiarinformaestcnicas1Click();
    void SpeedButton1Click();

private:
    void mostra(const QString &message);

    QLabel *m_image1;
    QLabel *m_image2;
    QPlainTextEdit *m_memo1;
    QPushButton *m_speedButton1;
    QMenu *m_popupMenu1;
    QString m_mensagemTecnica;
};

} // namespace entry
