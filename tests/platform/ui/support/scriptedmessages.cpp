/*
 * Stands in for the message backend from construction to destruction, then puts the previous one
 * back. Instances can therefore nest, provided they end in reverse order. Each box is recorded
 * before its answer is looked up, so unexpected ones also appear in shown().
 */
#include "scriptedmessages.h"

#include "platform/ui/modalresult.h"

#include <gtest/gtest.h>

namespace uitest {
using namespace platform::ui;

ScriptedMessages::ScriptedMessages()
    : m_previous(Messages::setBackend(this))
{
}

ScriptedMessages::~ScriptedMessages()
{
    Messages::setBackend(m_previous);
}

ScriptedMessages &ScriptedMessages::answer(int result)
{
    m_answers.push_back(result);
    return *this;
}

int ScriptedMessages::show(const MessageRequest &request)
{
    m_shown.push_back(request);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        return mrCancel;
    }
    const int result = m_answers.front();
    m_answers.pop_front();
    return result;
}

} // namespace uitest
