/*
 * Routes each message request to one replaceable backend and returns the button chosen as a
 * ModalResult number. The convenience functions fill in type and buttons and go through
 * Messages::show(), which packs a MessageRequest for the current backend. By default that is a
 * QMessageBox built on the stack for each call and run modally.
 */
#include "platform/ui/messages.h"

#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

QString titleOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning:
        return QStringLiteral("Aviso");
    case MessageType::Error:
        return QStringLiteral("Erro");
    case MessageType::Information:
        return QStringLiteral("Informação");
    case MessageType::Confirmation:
        return QStringLiteral("Confirmação");
    }
    return {};
}

QMessageBox::Icon iconOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning:
        return QMessageBox::Warning;
    case MessageType::Error:
        return QMessageBox::Critical;
    case MessageType::Information:
        return QMessageBox::Information;
    case MessageType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Holds no state between calls, so one static instance can serve every request.
class BoxBackend : public MessageBackend {
public:
    int show(const MessageRequest &request) override
    {
        // Without a given parent the box attaches to the active window; activeWindow() may be
        // null, and the box then has no parent.
        QWidget *parent = request.parent ? request.parent : QApplication::activeWindow();
        QMessageBox box(iconOf(request.type), request.title.isEmpty() ? titleOf(request.type) : request.title,
                        request.text,
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("MessageBox"));
        QPushButton *ok = nullptr, *yes = nullptr, *no = nullptr, *cancel = nullptr;
        // The answer when no button was clicked. Each case below keeps it in step with its escape
        // button, so Escape and closing the window give the same result: mrNo for a Yes/No box,
        // for example.
        int closed = mrOk;
        switch (request.buttons) {
        case MessageButtons::Ok:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.setEscapeButton(ok);
            break;
        case MessageButtons::YesNo:
            yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
            box.setEscapeButton(no);
            closed = mrNo;
            break;
        case MessageButtons::YesNoCancel:
            yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            closed = mrCancel;
            break;
        }
        // Enter picks OK, or Yes where the box has no OK button.
        box.setDefaultButton(ok ? ok : yes);
        ModalRunner::run(box);
        // The result is taken from the button pointer, not from the modal run. Buttons that were
        // not added remain null, hence the null test before the comparisons.
        const auto *clicked = box.clickedButton();
        if (clicked == nullptr)
            return closed;
        if (clicked == ok)
            return mrOk;
        if (clicked == yes)
            return mrYes;
        if (clicked == no)
            return mrNo;
        if (clicked == cancel)
            return mrCancel;
        return closed;
    }
};

MessageBackend *defaultBackend()
{
    static BoxBackend backend;
    return &backend;
}

// Returns a reference to the pointer itself, so setBackend() can assign through it. The first call
// sets it to the default, which means it is never null.
MessageBackend *&current()
{
    static MessageBackend *backend = defaultBackend();
    return backend;
}

} // namespace

// Defined here, outside the header, which gives the abstract class one home for its virtual table.
MessageBackend::~MessageBackend() = default;

int Messages::show(MessageType type, const QString &text, MessageButtons buttons, QWidget *parent,
                   const QString &title)
{
    return current()->show(MessageRequest{type, text, buttons, parent, title});
}

void Messages::warning(const QString &text, QWidget *parent, const QString &title)
{
    show(MessageType::Warning, text, MessageButtons::Ok, parent, title);
}

void Messages::error(const QString &text, QWidget *parent, const QString &title)
{
    show(MessageType::Error, text, MessageButtons::Ok, parent, title);
}

void Messages::information(const QString &text, QWidget *parent, const QString &title)
{
    show(MessageType::Information, text, MessageButtons::Ok, parent, title);
}

int Messages::confirmation(const QString &text, MessageButtons buttons, QWidget *parent)
{
    return show(MessageType::Confirmation, text, buttons, parent);
}

MessageBackend *Messages::setBackend(MessageBackend *backend)
{
    // Read before the assignment, so the caller can hand it back later to undo the change. The
    // backend is not owned: it must outlive its time as the current one.
    MessageBackend *previous = current();
    current() = backend ? backend : defaultBackend();
    return previous;
}

} // namespace platform::ui
