/*
 * Checks the helpers that switch a form between editable and locked and that arrange a tool bar.
 * The two locking helpers walk the widget tree from a root and differ in what they leave usable:
 * one disables everything but line edits, the other keeps editors enabled and read-only. Each is
 * run with false and then true on the same form, so the way back is tested as well.
 */
#include "controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace framework;

namespace {

// The combo, memo and date edit sit inside the group box, one level deeper, so a helper that
// handled only direct children would fail. The root owns all of them through Qt's parent links.
struct Form {
    QWidget root;
    QLineEdit *edit = new QLineEdit(&root);
    QPushButton *button = new QPushButton(&root);
    QCheckBox *check = new QCheckBox(&root);
    QGroupBox *inner = new QGroupBox(&root);
    QComboBox *combo = new QComboBox(inner);
    QPlainTextEdit *memo = new QPlainTextEdit(inner);
    QDateEdit *date = new QDateEdit(inner);
};

} // namespace

TEST(HabilitaControles, line_edits_turn_read_only_and_the_rest_disabled_down_the_tree)
{
    Form f;
    HabilitaControles(&f.root, false);
    EXPECT_TRUE(f.edit->isReadOnly());
    EXPECT_TRUE(f.edit->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{f.button, f.check, f.combo, f.memo, f.date})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    HabilitaControles(&f.root, true);
    EXPECT_FALSE(f.edit->isReadOnly());
    for (QWidget *w : std::initializer_list<QWidget *>{f.button, f.check, f.combo, f.memo, f.date})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

TEST(HabilitaEdicaoControles, editors_stay_enabled_and_readable_while_read_only)
{
    Form f;
    HabilitaEdicaoControles(&f.root, false);
    EXPECT_TRUE(f.edit->isReadOnly());
    EXPECT_TRUE(f.edit->isEnabled());
    // A locked line edit also leaves the tab order, and its focus policy must return when editing
    // is allowed again.
    EXPECT_EQ(f.edit->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(f.memo->isReadOnly());
    EXPECT_EQ(f.memo->focusPolicy(), Qt::StrongFocus);   // still reachable to scroll
    EXPECT_TRUE(f.date->isReadOnly());
    // QComboBox has no read-only mode of its own, so the state is kept in a dynamic property.
    EXPECT_TRUE(f.combo->property("readOnly").toBool());
    // Buttons and check boxes have no read-only form and are disabled instead.
    EXPECT_FALSE(f.button->isEnabled());
    EXPECT_FALSE(f.check->isEnabled());
    HabilitaEdicaoControles(&f.root, true);
    EXPECT_FALSE(f.edit->isReadOnly());
    EXPECT_EQ(f.edit->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(f.edit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(f.button->isEnabled());
}

TEST(ReorganizaBarraFerramentas, lays_visible_buttons_out_by_tag_and_skips_hidden_ones)
{
    QWidget bar;
    QToolButton *buttons[4];
    // The tags differ from creation order, and the widths are 40, 50, 60 and 70, so each expected
    // position identifies the buttons placed before it.
    const int tags[] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QToolButton(&bar);
        buttons[i]->setProperty("tag", tags[i]);
        buttons[i]->resize(40 + 10 * i, 20);
        // All start at 500, away from any expected position, so a button that was not moved is
        // easy to tell.
        buttons[i]->move(500, 0);
    }
    buttons[3]->hide();   // tag 1
    // Children count as visible only once their parent is shown. The button hidden explicitly
    // stays hidden, so its 70 pixels leave no gap.
    bar.show();
    ReorganizaBarraFerramentas(&bar);
    EXPECT_EQ(buttons[1]->x(), 0);                        // tag 0, width 50
    EXPECT_EQ(buttons[0]->x(), 50);                       // tag 2 (tag 1 hidden), width 40
    EXPECT_EQ(buttons[2]->x(), 90);                       // tag 3
    EXPECT_EQ(buttons[3]->x(), 500);                      // hidden: not moved
}
