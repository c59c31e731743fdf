/*
 * Runs callables so that no exception leaves them. guarded drops Abort and passes any other
 * exception as an exception_ptr to the handler kept in a function-local static, or to
 * defaultHandler when that is empty.
 */
#include "platform/ui/slotguard.h"

#include "platform/ui/abort.h"
#include "platform/ui/messages.h"

#include <QtGlobal>

namespace platform::ui {

namespace {

ErrorHandler &installedHandler()
{
    static ErrorHandler handler;
    return handler;
}

void defaultHandler(std::exception_ptr error)
{
    Messages::error(exceptionMessage(error));
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    ErrorHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

QString exceptionMessage(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it has to be caught here.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

bool guarded(const std::function<void()> &fn) noexcept
{
    try {
        fn();
        return true;
    } catch (const Abort &) {
        return false;
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        // Handlers may throw, and an exception leaving a noexcept function would end the program.
        try {
            if (installedHandler())
                installedHandler()(error);
            else
                defaultHandler(error);
        } catch (...) {
            // The handler itself failed: there is nobody left to tell but the log.
            qWarning("Unhandled error: %s", qUtf8Printable(exceptionMessage(error)));
        }
        return false;
    }
}

} // namespace platform::ui
