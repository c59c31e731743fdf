#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace platform::ui {

// A control's exit handler: the check that runs when the user leaves the
// control (a code field looks its code up and fills the names, refusing with
// a message and Abort). Leaving the control runs it under the slot guard,
// after the control's data link has written its value; when it refuses, the
// control takes the focus back. A save runs it explicitly with run(), so
// that a refusal stops the save.
class ExitHandler : public QObject {
    Q_OBJECT
public:
    using Function = std::function<void()>;

    // Sets (or, with an empty function, removes) control's exit handler.
    static void set(QWidget *control, Function function);
    // The handler of control, nullptr when it has none.
    static ExitHandler *of(const QWidget *control);

    // Runs the handler; its exceptions reach the caller.
    void run() const;

    // A detached handler does not run when the control loses the focus.
    void setAttached(bool attached) { m_attached = attached; }
    bool isAttached() const { return m_attached; }

private:
    ExitHandler(QWidget *control, Function function);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_control;
    Function m_function;
    bool m_attached = true;
};

} // namespace platform::ui
