/*
 * Provides the dialog frame for the forms: a white tool bar panel on top, a client area below,
 * helpers that create buttons and menu actions, translation at run time, and the Enter key as a
 * way to move between fields. Texts given to translateText are remembered in m_texts, and a
 * language change runs through that list again. For the Enter key the form filters the events of
 * the whole application while a rule is set, and handleEnter decides what a key press does.
 */
#include "framework/formbase.h"

#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

using platform::ui::mrCancel;

FormBase::FormBase(QWidget *parent)
    : QDialog(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    auto *panelLayout = new QVBoxLayout(Panel_ToolBar);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(2);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    panelLayout->addWidget(Panel_TopToolBar);
    panelLayout->addWidget(ToolBar1);
    panelLayout->addWidget(Bevel_Panel);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_layout->addWidget(Panel_ToolBar);
    // The stretch of 1 gives all extra height to the client area, so the tool bar panel keeps its
    // own height.
    m_layout->addWidget(m_client, 1);

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setResizable(false);
}

// Qt calls this for Escape and when a visible dialog is closed, so both end with mrCancel and not
// with QDialog's own rejected code.
void FormBase::reject()
{
    done(mrCancel);
}

// A widget in a tool bar is shown and hidden through the action that carries it; the tool bar's
// layout controls the visibility of the button itself. A button that is not in ToolBar1 is left
// unchanged.
void FormBase::setToolButtonShown(QToolButton *button, bool shown)
{
    for (QAction *action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == button)
            action->setVisible(shown);
}

// Asks the action, so the answer is right even before the window is shown. A button outside
// ToolBar1 answers for itself.
bool FormBase::isToolButtonShown(QToolButton *button) const
{
    for (QAction *action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == button)
            return action->isVisible();
    return !button->isHidden();
}

// Taking the focus away makes the control handle it as being left, without moving the focus to
// another field.
void FormBase::clearActiveControl()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

// The filter is installed only when leaving None and removed on return to it. Going from SkipMemos
// to Always, for example, just changes the stored rule. It sits on the application because key
// presses go to the focused child, not to the form.
void FormBase::setEnterRule(EnterRule rule)
{
    if (m_enterRule == EnterRule::None && rule != EnterRule::None)
        qApp->installEventFilter(this);
    else if (rule == EnterRule::None)
        qApp->removeEventFilter(this);
    m_enterRule = rule;
}

QToolButton *FormBase::addToolButton(const char *objectName, const char *context,
                                     const char *caption, const char *hint, QAction *before)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    // Like the flat buttons of a tool bar, clicking one leaves the focus
    // (and the edit being typed) where it is.
    button->setFocusPolicy(Qt::NoFocus);
    // With no before action the button goes to the end of the bar.
    QAction *action = before ? ToolBar1->insertWidget(before, button) : ToolBar1->addWidget(button);
    action->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("_Action"));
    translateText(button, context, caption, hint);
    return button;
}

// The action belongs to the form and is added to both the form and the menu. WindowShortcut makes
// its key work wherever the focus is inside the window.
QAction *FormBase::addMenuAction(QMenu *menu, const char *objectName, const char *context,
                                 const char *caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    addAction(action); // the shortcut works while the menu is closed
    translateText(action, context, caption);
    return action;
}

// Each call connects one more menu to the form's context menu request, so a form should have one
// such menu. The position arrives in the form's coordinates and has to be mapped to the screen.
QMenu *FormBase::addPopupMenu(const char *objectName)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(objectName));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &pos) { menu->popup(mapToGlobal(pos)); });
    return menu;
}

// Only creates the controls; neither the button nor the menu item is connected, which is left to
// the caller.
FormBase::ExitControls FormBase::addExitControls(const char *context, const char *hint,
                                                 const char *itemCaption)
{
    ExitControls exit{};
    exit.B_Sair = addToolButton("B_Sair", context, "&Sair", hint);
    exit.PopupMenu3 = addPopupMenu("PopupMenu3");
    exit.Sair1 = addMenuAction(exit.PopupMenu3, "Sair1", context, itemCaption,
                               QKeySequence(Qt::Key_Escape));
    return exit;
}

// The untranslated caption and its context are kept so that retranslateUi can translate again from
// the source text.
void FormBase::setCaption(const char *context, const char *caption)
{
    m_captionContext = context;
    m_caption = caption;
    setWindowTitle(QCoreApplication::translate(context, caption));
}

// Records the text first and then sets it, so every call adds an entry to m_texts. Without a hint
// the tool tip is not touched. A target that is neither an action nor a button is recorded but
// gets no text.
void FormBase::translateText(QObject *target, const char *context, const char *text,
                             const char *hint)
{
    m_texts.push_back(Text{target, context, text, hint});
    const Text &entry = m_texts.back();
    const QString translated = QCoreApplication::translate(context, text);
    const QString tip = hint ? QCoreApplication::translate(context, hint) : QString();
    if (auto *action = qobject_cast<QAction *>(entry.target)) {
        action->setText(translated);
        if (hint)
            action->setToolTip(tip);
    } else if (auto *button = qobject_cast<QAbstractButton *>(entry.target)) {
        button->setText(translated);
        if (hint)
            button->setToolTip(tip);
    }
}

// SetFixedSize ties the dialog to its size hint, so it follows its contents and the user cannot
// resize it.
void FormBase::setResizable(bool resizable)
{
    m_layout->setSizeConstraint(resizable ? QLayout::SetDefaultConstraint
                                          : QLayout::SetFixedSize);
}

void FormBase::retranslateUi()
{
    if (m_caption)
        setWindowTitle(QCoreApplication::translate(m_captionContext, m_caption));
    std::vector<Text> texts;
    // translateText appends to m_texts, so looping over that list directly would invalidate the
    // loop. The swap empties it first, and the calls below rebuild it without the targets that no
    // longer exist.
    texts.swap(m_texts);
    for (const Text &text : texts)
        if (text.target)
            translateText(text.target, text.context, text.text, text.hint);
}

void FormBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool FormBase::eventFilter(QObject *watched, QEvent *event)
{
    // Qt also delivers key events to window objects that are not widgets; without this test the
    // cast to QWidget below would be wrong for them.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The Enter key of the numeric pad carries KeypadModifier, which is removed so that it
        // counts as plain Enter. Ctrl+Enter keeps its modifier and passes through.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        auto *widget = static_cast<QWidget *>(watched);
        if (enter && mods == Qt::NoModifier && widget->window() == this && isActiveWindow()) {
            // Stays false if handleEnter throws before giving an answer.
            bool consumed = false;
            platform::ui::guarded([&] { consumed = handleEnter(); });
            return consumed;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// Moves a grid's current cell one column to the right, or back to the first.
void nextColumn(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (model == nullptr || model->columnCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int columns = model->columnCount();
    int column = current.isValid() ? current.column() : -1;
    // Skips hidden columns and stays in the same row. With four columns, the last one hidden and
    // column 2 current, the first step reaches 3 and goes on, and the second wraps to 0 and stops.
    // The step limit ends the loop even if every column is hidden. Without a current cell, column
    // starts at -1 so that the search begins at 0.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!grid->isColumnHidden(column))
            break;
    }
    grid->setCurrentIndex(model->index(row, column));
}

} // namespace

// Returns true when the key was used up, and false to let it continue to the focused widget.
// Always is tested before grids and memos, so under that rule they are left like any other field.
bool FormBase::handleEnter()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != this) {
        if (m_enterRule == EnterRule::WhenFocused)
            return false;
        focused = nullptr;
    }
    if (m_enterRule == EnterRule::Always) {
        focusNextChild();
        return true;
    }
    // A grid is the focused view itself or the editor inside one of its cells.
    for (QWidget *w = focused; w != nullptr && w != this; w = w->parentWidget()) {
        // Reaching the grid from a child means a cell editor had the focus; it has to be left
        // before the current cell moves.
        if (auto *grid = qobject_cast<QTableView *>(w)) {
            if (w != focused)
                grid->setFocus(); // leaving the cell editor commits it
            nextColumn(grid);
            return true;
        }
    }
    // With no focused widget both casts give null, so the key moves the focus on. Only SkipMemos
    // leaves Enter to a memo, which then starts a new line.
    const bool memo = qobject_cast<QPlainTextEdit *>(focused) || qobject_cast<QTextEdit *>(focused);
    if (memo && m_enterRule == EnterRule::SkipMemos)
        return false;
    focusNextChild();
    return true;
}

} // namespace framework
