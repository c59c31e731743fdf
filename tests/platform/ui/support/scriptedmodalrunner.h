#pragma once

#include "platform/ui/modalrunner.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace uitest {
using namespace platform::ui;

// A modal runner for tests. exec() shows the dialog without a nested event
// loop, runs the next scripted step on it (the step types, clicks, closes),
// hides the dialog if the step left it open and returns its result(). A
// dialog nobody scripted fails the test and is closed at once. Installed for
// its lifetime.
class ScriptedModalRunner : public ModalRunner {
public:
    using Step = std::function<void(QDialog &)>;

    ScriptedModalRunner();
    ~ScriptedModalRunner() override;

    ScriptedModalRunner &then(Step step);

    int exec(QDialog &dialog) override;

    // objectName of every dialog run, in order.
    const std::vector<QString> &ran() const { return m_ran; }
    bool allRun() const { return m_steps.empty(); }

private:
    ModalRunner *m_previous;
    std::deque<Step> m_steps;
    std::vector<QString> m_ran;
};

} // namespace uitest
