/*
 * Checks that guarded() and connectGuarded() keep exceptions inside the wrapped callable. An abort
 * is dropped without a trace, while another exception goes to the installed error handler, and
 * guarded() returns false in both cases. The fixture's handler turns what it gets into text in
 * m_errors, which the tests compare. Two tests swap that handler for their own, and TearDown puts
 * back the one found in SetUp.
 */
#include "platform/ui/abort.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmessages.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::ui;

namespace {

class SlotGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::ensureApplication();
        // The handler captures this, so it must be replaced before the fixture is destroyed;
        // TearDown does that.
        m_previous = setErrorHandler([this](std::exception_ptr e) { m_errors << exceptionMessage(e); });
    }
    void TearDown() override { setErrorHandler(m_previous); }

    QStringList m_errors;
    ErrorHandler m_previous;
};

TEST_F(SlotGuard, abort_is_swallowed_silently)
{
    EXPECT_FALSE(guarded([] { abortSilently(); }));
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(SlotGuard, other_errors_reach_the_handler_with_their_text)
{
    EXPECT_FALSE(guarded([] { throw std::runtime_error("duplicate key value violates unique constraint"); }));
    EXPECT_EQ(m_errors, QStringList{"duplicate key value violates unique constraint"});
    EXPECT_TRUE(guarded([] {}));
    EXPECT_EQ(m_errors.size(), 1);
}

TEST_F(SlotGuard, an_exception_in_a_clicked_slot_stays_inside_the_guard)
{
    QPushButton button;
    int after = 0;
    // The throwing slot is connected first and so runs first; after can reach 1 only if its
    // exception did not leave the emitting click.
    connectGuarded(&button, &QPushButton::clicked, &button, [] { throw std::logic_error("falhou"); });
    connectGuarded(&button, &QPushButton::clicked, &button, [&](bool) { ++after; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(m_errors, QStringList{"falhou"});
    // The next slot of the same signal still ran.
    EXPECT_EQ(after, 1);
}

class Receiver : public QObject {
public:
    void refuse() { abortSilently(); }
    void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }
    int calls = 0;
    void count() { ++calls; }
};

TEST_F(SlotGuard, member_slots_are_guarded_with_or_without_arguments)
{
    QPushButton button;
    Receiver receiver;
    connectGuarded(&button, &QPushButton::clicked, &receiver, &Receiver::refuse);
    connectGuarded(&button, &QPushButton::clicked, &receiver, &Receiver::count);
    // This signal carries the new name, which becomes the exception text; refuse and count take
    // nothing from clicked's bool.
    connectGuarded(&button, &QPushButton::objectNameChanged, &receiver, &Receiver::fail);
    button.click();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_TRUE(m_errors.isEmpty());
    button.setObjectName("B_Grava");
    EXPECT_EQ(m_errors, QStringList{"B_Grava"});
}

TEST_F(SlotGuard, a_failing_handler_does_not_escape)
{
    setErrorHandler([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
    EXPECT_NO_THROW(EXPECT_FALSE(guarded([] { throw std::runtime_error("x"); })));
}

TEST_F(SlotGuard, without_a_handler_the_error_text_is_shown_in_an_error_box)
{
    // With an empty handler the text goes to the message backend instead, so one box has to be
    // scripted.
    setErrorHandler({});
    uitest::ScriptedMessages messages;
    messages.answer(1);
    guarded([] { throw std::runtime_error("Sequence X não existe!"); });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, MessageType::Error);
    EXPECT_EQ(messages.shown()[0].text, "Sequence X não existe!");
}

} // namespace
