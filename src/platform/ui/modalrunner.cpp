/*
 * Keeps one process-wide runner pointer, set on first use to a default that calls exec, and hands
 * each dialog to it; installing null puts the default back, so the pointer is never null.
 */
#include "platform/ui/modalrunner.h"

#include <QDialog>

namespace platform::ui {

namespace {

class ExecRunner : public ModalRunner {
public:
    int exec(QDialog &dialog) override { return dialog.exec(); }
};

ModalRunner *defaultRunner()
{
    static ExecRunner runner;
    return &runner;
}

ModalRunner *&current()
{
    static ModalRunner *runner = defaultRunner();
    return runner;
}

} // namespace

ModalRunner::~ModalRunner() = default;

int ModalRunner::run(QDialog &dialog)
{
    return current()->exec(dialog);
}

ModalRunner *ModalRunner::install(ModalRunner *runner)
{
    ModalRunner *previous = current();
    current() = runner ? runner : defaultRunner();
    return previous;
}

} // namespace platform::ui
