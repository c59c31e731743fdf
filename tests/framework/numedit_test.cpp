/*
 * Drives two TNumEdit widgets and a plain QLineEdit in a real, active window, using simulated keys
 * and focus changes, then checks what the edits hold, paint and signal. Moving the focus away from
 * an edit is what completes its text and checks its range. Tests move the focus through the
 * fixture's helper, which drains the event loop before anything is compared.
 */
#include "framework/NumEdit.h"

#include "qtestapp.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using framework::TNumEdit;

namespace {

class NumEditForm : public ::testing::Test {
protected:
    // The window has to be active before a test starts, since Qt gives hasFocus() and the focus
    // events only to widgets of the active window.
    void SetUp() override
    {
        uitest::ensureApplication();
        owner = std::make_unique<QWidget>();
        QWidget &form = *owner;
        auto *layout = new QVBoxLayout(&form);
        first = new TNumEdit(&form);
        first->setObjectName("E_Valor");
        second = new TNumEdit(&form);
        second->setObjectName("E_Peso");
        other = new QLineEdit(&form);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(other);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void settle()
    {
        // Several rounds, because handling one event can post another.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        settle();
    }

    // Owns the form and, as Qt parent, the three edits; the raw pointers below are valid only as
    // long as it is.
    std::unique_ptr<QWidget> owner;
    TNumEdit *first = nullptr;
    TNumEdit *second = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(NumEditForm, typed_value_shows_plain_while_focused_and_grouped_after)
{
    focus(first);
    QTest::keyClicks(first, "1234,5");
    EXPECT_EQ(first->text(), "1234,5");
    focus(other);
    EXPECT_EQ(first->paintedText(), "1.234,50");
    EXPECT_DOUBLE_EQ(first->Value(), 1234.5);
    // Switches the painted form at once, with no focus change or new value.
    first->setShowSeparator(false);
    EXPECT_EQ(first->paintedText(), "1234,50");
    // Coming back shows the plain value, all selected, ready to be replaced.
    focus(first);
    EXPECT_EQ(first->text(), "1234,50");
    EXPECT_EQ(first->selectedText(), "1234,50");
}

TEST_F(NumEditForm, typing_rules_reach_the_widget)
{
    focus(first);
    QTest::keyClicks(first, "12.345");
    EXPECT_EQ(first->text(), "12,34"); // dot is the separator, decimals stop at two
    QTest::keyClick(first, Qt::Key_Minus);
    EXPECT_EQ(first->text(), "-12,34");
    // In front of the minus a digit is refused, so the 9 changes nothing.
    QTest::keyClick(first, Qt::Key_Home);
    QTest::keyClicks(first, "9");
    EXPECT_EQ(first->text(), "-12,34");
    QTest::keyClick(first, Qt::Key_End);
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(first->text(), "-12,3");
    EXPECT_DOUBLE_EQ(first->Value(), -12.3);
}

TEST_F(NumEditForm, decimals_rewrite_the_value_and_the_name_reads_as_zero)
{
    first->setValue(2.5);
    first->setDecimals(3);
    EXPECT_EQ(first->text(), "2,500");
    first->setText("E_Valor");
    EXPECT_DOUBLE_EQ(first->Value(), 0.0);
}

TEST_F(NumEditForm, out_of_range_keeps_the_focus)
{
    first->setMinValue(1);
    first->setMaxValue(10);
    QSignalSpy outOfRange(first, &TNumEdit::outOfRange);
    focus(first);
    // 11 lies above the maximum of 10, so leaving signals once and the focus returns with the
    // completed text selected.
    QTest::keyClicks(first, "11");
    focus(other);
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), "11,00");
    // Corrected, it lets the focus go.
    QTest::keyClicks(first, "7");
    focus(other);
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumEditForm, without_a_range_any_value_leaves)
{
    QSignalSpy outOfRange(first, &TNumEdit::outOfRange);
    focus(first);
    QTest::keyClicks(first, "99999");
    focus(other);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(outOfRange.count(), 0);
}

TEST_F(NumEditForm, two_edits_out_of_range_do_not_pass_the_focus_back_and_forth)
{
    // 50 is outside 1 to 10 in both edits, so each would have a reason to hold the focus.
    for (TNumEdit *edit : {first, second}) {
        edit->setMinValue(1);
        edit->setMaxValue(10);
        edit->setValue(50);
    }
    QSignalSpy firstOut(first, &TNumEdit::outOfRange);
    QSignalSpy secondOut(second, &TNumEdit::outOfRange);
    focus(first);
    focus(second); // leaving the first, entering the second (also out of range)
    settle();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(firstOut.count(), 1);
    // The second edit loses the focus only because the first takes it back. If that counted as
    // leaving, both would pull at the focus in turn.
    EXPECT_EQ(secondOut.count(), 0);
    settle();
    EXPECT_EQ(firstOut.count(), 1);
    EXPECT_TRUE(first->hasFocus());
}

} // namespace
