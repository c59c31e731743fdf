#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform::ui {

// Exceptions must never cross Qt's event loop: every slot and every event
// handler override that may throw runs through guarded(). It swallows Abort
// (the user has already been told) and hands any other exception to the
// error handler, which the application's error window installs. Without an
// installed handler the message text is shown with Messages::error.
using ErrorHandler = std::function<void(std::exception_ptr)>;

// Installs the handler of unexpected exceptions; returns the previous one.
// An empty handler restores the default.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Runs fn. Returns true when it ran to its end, false when it threw (Abort
// or an error that went to the handler). Never throws itself, not even when
// the handler throws.
bool guarded(const std::function<void()> &fn) noexcept;

// The text of an exception as a user would read it (what() as UTF-8).
QString exceptionMessage(std::exception_ptr error);

// A callable that runs f under guarded(), accepting whatever arguments a
// signal passes that f can take.
template<typename F>
auto guard(F f)
{
    return [f = std::move(f)](auto &&...args) -> void {
        guarded([&] {
            if constexpr (std::is_invocable_v<F &, decltype(args)...>)
                std::invoke(f, std::forward<decltype(args)>(args)...);
            else
                std::invoke(f);
        });
    };
}

// QObject::connect through guard(): a lambda or a function object.
template<typename Sender, typename Signal, typename F>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal,
                                       const QObject *context, F f)
{
    return QObject::connect(sender, signal, context, guard(std::move(f)));
}

namespace Internal {

// Calls (receiver->*method) with the first sizeof...(A) of the signal's arguments.
template<typename Receiver, typename Method, typename Tuple, std::size_t... I>
void callWithPrefix(Receiver *receiver, Method method, Tuple &&args, std::index_sequence<I...>)
{
    (receiver->*method)(std::get<I>(std::forward<Tuple>(args))...);
}

} // namespace Internal

// QObject::connect through guard(): a member function of receiver, called
// with as many of the signal's leading arguments as it takes.
template<typename Sender, typename Signal, typename Receiver, typename R, typename... A>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal,
                                       Receiver *receiver, R (Receiver::*method)(A...))
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, method](auto &&...args) -> void {
                                guarded([&] {
                                    Internal::callWithPrefix(
                                        receiver, method,
                                        std::forward_as_tuple(std::forward<decltype(args)>(args)...),
                                        std::index_sequence_for<A...>{});
                                });
                            });
}

} // namespace platform::ui
