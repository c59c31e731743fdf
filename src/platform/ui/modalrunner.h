#pragma once

class QDialog;

namespace platform::ui {

// Every modal window of the library is shown through ModalRunner::run, never
// through QDialog::exec directly. The default runner calls exec(); tests
// install a scripted runner that drives the dialog without a nested event
// loop, so no test can block waiting for a user.
class ModalRunner {
public:
    virtual ~ModalRunner();

    // Shows dialog modally and returns the result it ended with (a
    // ModalResult for the library's own forms).
    virtual int exec(QDialog &dialog) = 0;

    // Runs dialog through the installed runner.
    static int run(QDialog &dialog);

    // Installs runner (not owned) and returns the previous one; nullptr
    // restores the default runner.
    static ModalRunner *install(ModalRunner *runner);
};

} // namespace platform::ui
