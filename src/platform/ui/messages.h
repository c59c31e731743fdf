#pragma once

#include <QString>

class QWidget;

namespace platform::ui {

enum class MessageType { Warning, Error, Information, Confirmation };
enum class MessageButtons { Ok, YesNo, YesNoCancel };

// One message box as asked for.
struct MessageRequest {
    MessageType type = MessageType::Information;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    QWidget *parent = nullptr;
    // The box's title; empty: the type's own ("Aviso", "Erro"...).
    QString title = {};
};

// Shows message boxes. The default backend builds a QMessageBox with the
// Portuguese buttons "&Sim", "&Não", "Cancelar" and "OK" and runs it through
// ModalRunner; tests install a scripted backend.
class MessageBackend {
public:
    virtual ~MessageBackend();
    // Returns mrOk, mrYes, mrNo or mrCancel (ModalResult).
    virtual int show(const MessageRequest &request) = 0;
};

// The one message-box API of the library. Closing a box without choosing a
// button answers mrCancel for Yes/No/Cancel, mrNo for Yes/No and mrOk for OK.
class Messages {
public:
    static int show(MessageType type, const QString &text, MessageButtons buttons,
                    QWidget *parent = nullptr, const QString &title = {});

    // `title` empty: the type's own title.
    static void warning(const QString &text, QWidget *parent = nullptr, const QString &title = {});
    static void error(const QString &text, QWidget *parent = nullptr, const QString &title = {});
    static void information(const QString &text, QWidget *parent = nullptr, const QString &title = {});
    // A confirmation box; returns mrYes, mrNo or mrCancel.
    static int confirmation(const QString &text, MessageButtons buttons = MessageButtons::YesNo,
                            QWidget *parent = nullptr);

    // Installs backend (not owned) and returns the previous one; nullptr
    // restores the default backend.
    static MessageBackend *setBackend(MessageBackend *backend);
};

} // namespace platform::ui
