#include "qtestapp.h"

#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace uitest {

namespace {

// Every test program that links this support runs modal windows through a
// runner that never blocks: a dialog no ScriptedModalRunner expects fails
// the test and ends at once with mrCancel, instead of waiting in exec().
class RefusingRunner : public platform::ui::ModalRunner {
public:
    int exec(QDialog &dialog) override
    {
        ADD_FAILURE() << "modal dialog shown without a scripted runner: "
                      << dialog.objectName().toStdString();
        return platform::ui::mrCancel;
    }
};

const bool installed = [] {
    static RefusingRunner runner;
    platform::ui::ModalRunner::install(&runner);
    return true;
}();

} // namespace

void ensureApplication()
{
    (void)installed;
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "xarvo-tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: widgets of static test data may outlive main().
    new QApplication(argc, argv);
}

} // namespace uitest
