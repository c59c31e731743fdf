#pragma once

#include <exception>

namespace platform::ui {

// The silent exception. Code that has already told the user why it refuses
// to go on (a message box, a field put back in focus) throws Abort to unwind
// the rest of the operation; the slot guard swallows it without showing
// anything more. Any other exception reaching the guard is an error.
class Abort : public std::exception {
public:
    const char *what() const noexcept override;
};

// Throws Abort.
[[noreturn]] void abortSilently();

} // namespace platform::ui
