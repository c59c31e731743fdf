/*
 * Replaces the modal runner for its lifetime and plays one queued step per dialog, synchronously
 * inside exec().
 */
#include "scriptedmodalrunner.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace uitest {
using namespace platform::ui;

ScriptedModalRunner::ScriptedModalRunner()
    : m_previous(ModalRunner::install(this))
{
}

ScriptedModalRunner::~ScriptedModalRunner()
{
    ModalRunner::install(m_previous);
}

ScriptedModalRunner &ScriptedModalRunner::then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

int ScriptedModalRunner::exec(QDialog &dialog)
{
    m_ran.push_back(dialog.objectName());
    // Clears an old result, so a dialog the step leaves open returns 0.
    dialog.setResult(0);
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    if (m_steps.empty()) {
        ADD_FAILURE() << "unexpected modal dialog: " << dialog.objectName().toStdString();
    } else {
        // The step leaves the queue before it runs, because a dialog it opens re-enters exec() and
        // must take the next one.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(dialog);
    }
    if (dialog.isVisible())
        dialog.hide();
    return dialog.result();
}

} // namespace uitest
