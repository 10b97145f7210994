#pragma once
// The general error report, and the guard that every handler's connection goes through: an error escaping a
// handler is reported at the handler's boundary, so it never travels through Qt's event dispatch, which does not
// support exceptions (a throw through a mouse click left the tree without auto-scroll for good).
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace kca {

// A modal box: the error's text and a full stop, a stop icon, "OK", the application's name as caption.
void showErrorReport(const QString &text);
void showErrorReport(const std::exception &error);

// Wraps a handler for connect(): what it throws is shown by the general error report and the event is abandoned.
// The handler may take the signal's arguments or none.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...arguments) mutable {
        try {
            if constexpr (std::is_invocable_v<Handler &, decltype(arguments)...>)
                handler(std::forward<decltype(arguments)>(arguments)...);
            else
                handler();
        } catch (const std::exception &error) {
            showErrorReport(error);
        }
    };
}

} // namespace kca
