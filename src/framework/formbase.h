#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

class QAction;
class QFrame;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace framework {

// What all the library's windows share: the white tool panel at the top
// (Panel_ToolBar with Panel_TopToolBar, ToolBar1 and Bevel_Panel), a client
// area below it for the descendant's controls, texts that follow the active
// language, Close ending a modal run with mrCancel, and the Enter key moving
// to the next field as data-entry users expect (checked before the focused
// control sees the key).
class FormBase : public QDialog {
    Q_OBJECT
public:
    explicit FormBase(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // Where descendants place their controls.
    QWidget *clientArea() const { return m_client; }

    // Closing ends the modal run with mrCancel.
    void reject() override;

    // Shows or hides a tool button of ToolBar1 (a tool bar hides its
    // buttons through their actions).
    void setToolButtonShown(QToolButton *button, bool shown);
    bool isToolButtonShown(QToolButton *button) const;

    // The focused control loses the focus, so an edit still being typed is
    // committed (its editingFinished runs), then nothing has the focus.
    void clearActiveControl();

protected:
    // How Enter is treated. It is only ever the plain Enter key.
    enum class EnterRule {
        None,
        // In a grid: next column, wrapping. In a memo: left to the memo.
        // Elsewhere: the next control in tab order.
        SkipMemos,
        // As SkipMemos, but in a memo Enter also moves on.
        IncludeMemos,
        // As IncludeMemos, and nothing happens when no control has the focus.
        WhenFocused,
        // The next control in tab order, from grids and memos too.
        Always,
    };
    void setEnterRule(EnterRule rule);

    // A tool button in ToolBar1 (before `before` when given) whose caption
    // and hint are translated in `context`.
    QToolButton *addToolButton(const char *objectName, const char *context, const char *caption,
                               const char *hint, QAction *before = nullptr);
    // A menu action with a caption translated in `context` and a shortcut
    // that works while the menu is closed.
    QAction *addMenuAction(QMenu *menu, const char *objectName, const char *context,
                           const char *caption, const QKeySequence &shortcut = {});
    // A pop-up menu shown on a right click in the form.
    QMenu *addPopupMenu(const char *objectName);
    // The single-window forms' way out: the tool button B_Sair ("&Sair",
    // with hint) and the pop-up menu PopupMenu3 with the item Sair1 (Esc,
    // itemCaption). Texts are translated in context; the form connects the
    // button to its exit handler and the item to a click of the button.
    struct ExitControls {
        QToolButton *B_Sair;
        QMenu *PopupMenu3;
        QAction *Sair1;
    };
    ExitControls addExitControls(const char *context, const char *hint, const char *itemCaption);
    // The window caption, translated in `context`.
    void setCaption(const char *context, const char *caption);
    // A translated text for a component the descendant builds itself.
    void translateText(QObject *target, const char *context, const char *text,
                       const char *hint = nullptr);

    // The window is not resizable (fixed to its contents) when false.
    void setResizable(bool resizable);

    // Re-reads every registered text in the active language.
    virtual void retranslateUi();

    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleEnter();

    struct Text {
        QPointer<QObject> target;
        const char *context;
        const char *text;
        const char *hint;
    };
    std::vector<Text> m_texts;
    const char *m_captionContext = nullptr;
    const char *m_caption = nullptr;
    EnterRule m_enterRule = EnterRule::None;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_client = nullptr;
};

} // namespace framework
