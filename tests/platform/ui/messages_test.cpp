/*
 * Checks the message box in two ways. A scripted runner takes the place of the user in front of
 * the real box, reading its texts and clicking its buttons, while a scripted backend replaces the
 * box and records what would have been shown. In both cases the script must be in place before the
 * message is requested, because that call returns only with the answer.
 */
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace platform::ui;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

namespace {

// Sorted because QMessageBox arranges its buttons by the conventions of the platform. The
// comparison is about which buttons there are, not their order.
QStringList buttonTexts(QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// The real box, driven by a scripted runner: clicking the button with text
// `click` (or closing the box when empty) must answer `expected`.
struct BoxCase {
    MessageButtons buttons;
    QStringList texts;
    QString click;
    int expected;
};

class MessagesBox : public ::testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override { uitest::ensureApplication(); }
};

TEST_P(MessagesBox, offers_portuguese_buttons_and_maps_the_choice)
{
    const BoxCase c = GetParam();
    ScriptedModalRunner runner;
    QStringList seen;
    runner.then([&](QDialog &dialog) {
        // A reference cast throws if the dialog is not a message box, so a wrong dialog fails the
        // test instead of being read through a null pointer.
        auto &box = dynamic_cast<QMessageBox &>(dialog);
        seen = buttonTexts(box);
        if (c.click.isEmpty()) {
            // Rejecting the dialog is what closing it without a button amounts to. The answer is
            // then the most cautious one the set offers: Cancel if present, otherwise No, and OK
            // when that is the sole button.
            box.reject();
            return;
        }
        for (QAbstractButton *button : box.buttons())
            if (button->text() == c.click)
                button->click();
    });
    const int result = Messages::show(MessageType::Confirmation, "Deseja excluir registro?", c.buttons);
    QStringList expectedTexts = c.texts;
    expectedTexts.sort();
    EXPECT_EQ(seen, expectedTexts);
    EXPECT_EQ(result, c.expected);
    // Without this, a box that was never opened could go unnoticed wherever the default answer
    // happens to match.
    EXPECT_TRUE(runner.allRun());
}

INSTANTIATE_TEST_SUITE_P(
    AllButtonSets, MessagesBox,
    ::testing::Values(
        BoxCase{MessageButtons::Ok, {"OK"}, "OK", mrOk},
        BoxCase{MessageButtons::Ok, {"OK"}, "", mrOk},
        BoxCase{MessageButtons::YesNo, {"&Sim", "&Não"}, "&Sim", mrYes},
        BoxCase{MessageButtons::YesNo, {"&Sim", "&Não"}, "&Não", mrNo},
        BoxCase{MessageButtons::YesNo, {"&Sim", "&Não"}, "", mrNo},
        BoxCase{MessageButtons::YesNoCancel, {"&Sim", "&Não", "Cancelar"}, "&Sim", mrYes},
        BoxCase{MessageButtons::YesNoCancel, {"&Sim", "&Não", "Cancelar"}, "&Não", mrNo},
        BoxCase{MessageButtons::YesNoCancel, {"&Sim", "&Não", "Cancelar"}, "Cancelar", mrCancel},
        BoxCase{MessageButtons::YesNoCancel, {"&Sim", "&Não", "Cancelar"}, "", mrCancel}));

TEST(Messages, box_shows_the_text_with_the_icon_of_its_type)
{
    uitest::ensureApplication();
    struct { MessageType type; QMessageBox::Icon icon; } cases[] = {
        {MessageType::Warning, QMessageBox::Warning},
        {MessageType::Error, QMessageBox::Critical},
        {MessageType::Information, QMessageBox::Information},
        {MessageType::Confirmation, QMessageBox::Question},
    };
    for (const auto &c : cases) {
        ScriptedModalRunner runner;
        QString text;
        // Starts with an icon that none of the cases expects, so a script that did not run cannot
        // pass.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        runner.then([&](QDialog &dialog) {
            auto &box = dynamic_cast<QMessageBox &>(dialog);
            text = box.text();
            icon = box.icon();
        });
        Messages::show(c.type, "Erro no filtro!", MessageButtons::Ok);
        EXPECT_EQ(text, "Erro no filtro!");
        EXPECT_EQ(icon, c.icon);
    }
}

TEST(Messages, scripted_backend_replaces_the_box_and_is_removed_afterwards)
{
    uitest::ensureApplication();
    {
        // The inner block limits the life of the scripted backend; its destruction is what brings
        // the real box back for the second half.
        ScriptedMessages messages;
        messages.answer(mrNo);
        EXPECT_EQ(Messages::confirmation("Dados alterados. Deseja gravar o registro?",
                                         MessageButtons::YesNoCancel),
                  mrNo);
        // Must stop the test on failure, since the next lines index the first entry.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].type, MessageType::Confirmation);
        EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNoCancel);
    }
    // With the scripted backend gone the real box runs again (through the runner).
    ScriptedModalRunner runner;
    runner.then([](QDialog &dialog) { dialog.reject(); });
    Messages::information("Pronto");
    EXPECT_TRUE(runner.allRun());
}

} // namespace
