#include "platform/ui/exithandler.h"

#include "platform/ui/datalink.h"
#include "platform/ui/slotguard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

namespace platform::ui {

namespace {
const char HandlerProperty[] = "xarvo_exithandler";

// The control that is taking the focus back after its handler refused.
// Another control losing the focus to it does not run its own handler:
// two refusing controls would otherwise pass the focus back and forth.
const QWidget *g_reclaiming = nullptr;
}

ExitHandler::ExitHandler(QWidget *control, Function function)
    : QObject(control)
    , m_control(control)
    , m_function(std::move(function))
{
    control->installEventFilter(this);
}

void ExitHandler::set(QWidget *control, Function function)
{
    delete of(control);
    control->setProperty(HandlerProperty, QVariant());
    if (!function)
        return;
    auto *handler = new ExitHandler(control, std::move(function));
    control->setProperty(HandlerProperty, QVariant::fromValue<QObject *>(handler));
}

ExitHandler *ExitHandler::of(const QWidget *control)
{
    if (control == nullptr)
        return nullptr;
    return qobject_cast<ExitHandler *>(control->property(HandlerProperty).value<QObject *>());
}

void ExitHandler::run() const
{
    m_function();
}

bool ExitHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control && event->type() == QEvent::FocusOut && m_attached) {
        // Losing the focus to another window (a message box) is not leaving.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool leaving = reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason && g_reclaiming == nullptr;
        if (leaving) {
            // The handler checks the field's new value: the control's typed
            // text goes into the field first.
            const bool accepted = guarded([this] {
                if (DataLink *link = DataLink::of(m_control))
                    link->commit();
                run();
            });
            // A refusal keeps the user in the field, once the focus change
            // under way is over.
            if (!accepted)
                QTimer::singleShot(0, m_control, [control = m_control] {
                    if (!control->isVisible() || !control->isEnabled())
                        return;
                    g_reclaiming = control;
                    control->setFocus(Qt::OtherFocusReason);
                    g_reclaiming = nullptr;
                });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
