#pragma once

#include "platform/ui/messages.h"

#include <deque>
#include <vector>

namespace uitest {
using namespace platform::ui;

// A message backend for tests: records every box asked for and answers with
// the scripted results in order. A box nobody scripted fails the test and
// answers mrCancel. Installed for its lifetime.
class ScriptedMessages : public MessageBackend {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Queues the answer of the next box (a ModalResult).
    ScriptedMessages &answer(int result);

    int show(const MessageRequest &request) override;

    const std::vector<MessageRequest> &shown() const { return m_shown; }
    bool allAnswered() const { return m_answers.empty(); }

private:
    MessageBackend *m_previous;
    std::deque<int> m_answers;
    std::vector<MessageRequest> m_shown;
};

} // namespace uitest
