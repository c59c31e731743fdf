/*
 * Runs a modal editor over one row of a query that the caller owns. An opening method points
 * MainTable at that query, prepares the row or the buttons, and stays in ModalRunner until the
 * window closes; gravaRecord and excluiRecord then carry changes from the query's cache to the
 * database inside one transaction. View-only opening works in two stages: AlteraRegistro only sets
 * SaveObjectsNow, and the first show or activation does the locking and records in SavedObjects
 * what giveBackLocked later restores. MainTable must be set before any of the record steps run,
 * since they use it without a test.
 */
#include "framework/detailgridbase.h"

#include "framework/database.h"
#include "framework/globalroutines.h"
#include "framework/gridsort.h"
#include "framework/sqlmarkers.h"

#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The text editors a view-only lock makes read-only: line edits (not those
// inside a combo or a spin box, which follow their owner), spin and date
// edits, memos.
bool isTextEdit(const QWidget *w)
{
    // The parent test keeps the inner line edit of a combo or spin box out, so lockForViewing
    // saves one entry for such a control and not two.
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(w->parentWidget())
            && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QTextEdit *>(w);
}

// The first matching class decides. A widget of none of these kinds, or null, counts as writable.
bool editReadOnly(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QAbstractSpinBox *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QTextEdit *>(w))
        return e->isReadOnly();
    return false;
}

// Accepts the same kinds as editReadOnly, so a state read there can be put back here; anything
// else is left untouched.
void setEditReadOnly(QWidget *w, bool readOnly)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(readOnly);
    else if (auto *e = qobject_cast<QAbstractSpinBox *>(w))
        e->setReadOnly(readOnly);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        e->setReadOnly(readOnly);
    else if (auto *e = qobject_cast<QTextEdit *>(w))
        e->setReadOnly(readOnly);
}

} // namespace

namespace framework {

using platform::db::Query;
using platform::ui::connectGuarded;

DetailGridBase::DetailGridBase(const char *context, const char *novoHint, const char *gravaHint,
                               const char *sairHint, const QKeySequence &modificaShortcut,
                               QWidget *parent)
    : FormBase(parent)
{
    B_Novo = addToolButton("B_Novo", context, "&Novo", novoHint);
    ToolBar1->addSeparator();
    B_Grava = addToolButton("B_Grava", context, "&Grava", gravaHint);
    ToolBar1->addSeparator();
    B_Sair = addToolButton("B_Sair", context, "&Sair", sairHint);

    PopupMenu1 = addPopupMenu("PopupMenu1");
    Novo1 = addMenuAction(PopupMenu1, "Novo1", context, "&Novo", QKeySequence(Qt::Key_Insert));
    Grava1 = addMenuAction(PopupMenu1, "Grava1", context, "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Sair1 = addMenuAction(PopupMenu1, "Sair1", context, "&Sair", QKeySequence(Qt::Key_Escape));

    // The grid menu's actions are not window shortcuts: a descendant adds
    // them to its grids, where their keys work.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The actions are children of PopupMenu2, which is how lockForViewing recognises them as menu
    // items. WidgetShortcut makes a key work only while a widget that holds the action has the
    // focus.
    auto gridAction = [&](const char *name, const char *caption, const QKeySequence &keys) {
        auto *action = new QAction(PopupMenu2);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        PopupMenu2->addAction(action);
        translateText(action, context, caption);
        return action;
    };
    Adiciona1 = gridAction("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert));
    Modifica1 = gridAction("Modifica1", "&Modifica", modificaShortcut);
    Exclui1 = gridAction("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));

    connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(); });
    connectGuarded(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(); });
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    // The menu items click the buttons instead of calling the handlers, so a disabled button also
    // stops its menu item and shortcut: click() does nothing on a disabled button.
    connectGuarded(Novo1, &QAction::triggered, this, [this] { B_Novo->click(); });
    connectGuarded(Grava1, &QAction::triggered, this, [this] { B_Grava->click(); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });

    // The hooks start as empty functions because gravaRecord and excluiRecord call OnCommit
    // without testing it, and calling a std::function that has no target throws.
    OnCommit = [](int) {};
    OnCancel = [](int) {};
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    setResizable(true);
    setEnterRule(EnterRule::SkipMemos);
}

void DetailGridBase::giveBackLocked()
{
    // Several view-only openings in a row each save what they lock, the
    // later ones the already locked states: given back last to first, the
    // state from before the first lock is the one that stays.
    for (auto it = SavedObjects.crbegin(); it != SavedObjects.crend(); ++it) {
        // For example, two view-only openings save B_Grava first as enabled and then as disabled.
        // Going backwards sets it to disabled and then to enabled, its state before the first
        // lock.
        const SavedObject &saved = *it;
        if (!saved.object)
            continue;
        // The order of the tests matters. Grids and text editors are widgets too, so they must be
        // caught before the last branch, which would restore their enabled state and leave them
        // read-only.
        if (auto *action = qobject_cast<QAction *>(saved.object))
            action->setEnabled(saved.enabled);
        else if (auto *grid = qobject_cast<platform::ui::QueryGrid *>(saved.object))
            grid->queryModel()->setEditable(!saved.readOnly);
        else if (saved.savedClass == QLatin1String("edit"))
            setEditReadOnly(qobject_cast<QWidget *>(saved.object), saved.readOnly);
        else if (auto *widget = qobject_cast<QWidget *>(saved.object))
            widget->setEnabled(saved.enabled);
    }
    // Clearing the list keeps old states from being applied a second time. Resetting the two flags
    // lets FormShow run again and cancels a lock that was requested but not yet made.
    SavedObjects.clear();
    m_showHandlerDetached = false;
    SaveObjectsNow = false;
}

// A new row needs writable controls, so locks left by earlier view-only openings are given back
// before runNovo. If the window closes with the row still in insert or edit state, that row is
// cancelled so the caller's query is not left in the middle of an edit.
void DetailGridBase::NovoRegistro(Query &MTable)
{
    MainTable = &MTable;
    readRestrictions();
    giveBackLocked();
    runNovo();
    platform::ui::ModalRunner::run(*this);
    if (MainTable->state() == Query::State::Insert || MainTable->state() == Query::State::Edit)
        MainTable->cancel();
}

// Without the update right the lock is only requested here, because the controls are locked when
// the window is shown. Resetting m_showHandlerDetached lets FormShow run for this opening even if
// an earlier one was view-only.
void DetailGridBase::AlteraRegistro(Query &MTable)
{
    MainTable = &MTable;
    readRestrictions();
    m_showHandlerDetached = false;
    SaveObjectsNow = NO_Update;
    alteraRecord();
    platform::ui::ModalRunner::run(*this);
    if (MainTable->state() == Query::State::Insert || MainTable->state() == Query::State::Edit)
        MainTable->cancel();
}

void DetailGridBase::novoRecord()
{
    MainTable->insert();
}

// A query already in insert or edit state is left as it is, so values entered there are kept.
void DetailGridBase::alteraRecord()
{
    if (MainTable->state() == Query::State::Browse)
        MainTable->edit();
}

void DetailGridBase::Cancela()
{
    MainTable->cancelUpdates();
}

// The order is what makes the save whole: post puts the row in the cache, applyUpdates writes the
// cache to the database, and OnCommit runs before the commit so that an error in it undoes the
// writes as well. An exception at any of these steps takes the rollback path and is passed on.
void DetailGridBase::gravaRecord()
{
    // A transaction the caller opened stays the caller's: the save joins it
    // and commits only one it began itself.
    platform::db::Transaction transacao(MainTable->session());
    try {
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(0);
        transacao.commit();
    } catch (...) {
        // edit() is called only if post had already returned the query to browse state and there
        // is a current row. When post itself fails and leaves the row in edit state, nothing more
        // is needed.
        transacao.rollback();
        // The row goes back to edit state so the user can correct it.
        if (MainTable->state() == Query::State::Browse && MainTable->currentRow() >= 0)
            MainTable->edit();
        throw;
    }
    // Reached only after a successful commit, so a failed save does not mark its cached changes as
    // done.
    MainTable->commitUpdates();
}

// Deletes without opening the window, but still leaves MainTable pointing at MTable. The hook gets
// 1 here and 0 from gravaRecord, so one OnCommit can tell a deletion from a save.
void DetailGridBase::excluiRecord(Query &MTable)
{
    MainTable = &MTable;
    platform::db::Transaction transacao(MainTable->session());
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        OnCommit(1);
        transacao.commit();
    } catch (...) {
        transacao.rollback();
        // Only the deletion is undone; other cached changes stay for the user.
        MainTable->revertDeletion();
        throw;
    }
    MainTable->commitUpdates();
}

// Works in a fixed order: detach the exit handler, commit the typed text to the field, drop the
// focus, then run the handler by hand. The local guard undoes the detaching and returns the focus
// on every way out, exceptions included.
void DetailGridBase::leaveAndReturn(bool onlyBoundLineEdits)
{
    QWidget *active = focusWidget();
    if (active == nullptr)
        return;
    auto *link = platform::ui::DataLink::of(active);
    const bool boundLineEdit = link && qobject_cast<QLineEdit *>(link->editor());
    // With onlyBoundLineEdits set, any other control keeps its focus and nothing is committed.
    if (onlyBoundLineEdits && !boundLineEdit)
        return;
    platform::ui::ExitHandler *handler =
        boundLineEdit ? platform::ui::ExitHandler::of(link->editor()) : nullptr;
    // The explicit run below replaces the one leaving the control would do.
    if (handler)
        handler->setAttached(false);
    // Whatever happens, the handler is attached again and the control gets
    // the focus back (a refusal leaves the user in the refused field).
    struct Return {
        // A QPointer, because committing or the exit handler may destroy the control before the
        // destructor runs. They may also hide or disable it, hence the tests before setFocus.
        QPointer<QWidget> control;
        platform::ui::ExitHandler *handler;
        ~Return()
        {
            if (handler)
                handler->setAttached(true);
            if (control && control->isVisible() && control->isEnabled()
                && control->focusPolicy() != Qt::NoFocus)
                control->setFocus(Qt::OtherFocusReason);
        }
    } back{active, handler};
    // Committed before the handler runs, so the handler finds the new value in the field and not
    // the old one.
    if (link)
        link->commit();
    active->clearFocus();
    if (handler)
        handler->run();
}

// Decides whether a closing window may go on. The event is ignored to keep the window open and
// otherwise left as it came, so after a save or a discard the closing continues. An error from
// runGrava leaves through the caller.
void DetailGridBase::askToSave(QCloseEvent *event, const QString &question)
{
    using namespace platform::ui;
    if (!MainTable || !MainTable->cachedUpdates())
        return;
    // Either test is enough to ask: changes waiting in the cache, or a current row reported as
    // altered. Only when both say no does the window close without a question.
    if (!MainTable->updatesPending() && !RegistroAlterado(MainTable))
        return;
    switch (Messages::confirmation(question, MessageButtons::YesNoCancel, this)) {
    case mrCancel:
        event->ignore();
        break;
    case mrYes:
        runGrava();
        break;
    case mrNo:
        Cancela();
        break;
    default:
        // An answer that is none of the three counts as a cancel, so changes are never dropped
        // without a clear No.
        event->ignore();
        break;
    }
}

// Neither edits the row nor uses the view-only lock: only the new and save commands are switched
// off, and the row's state is not changed here.
void DetailGridBase::ConsultaRegistro(Query &MTable)
{
    MainTable = &MTable;
    // Read before anything is disabled, because afterConsulta needs the states from before this
    // showing. They come from the menu actions, not from the buttons.
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    for (QToolButton *b : {B_Grava, B_Novo})
        b->setEnabled(false);
    for (QAction *a : {Grava1, Novo1})
        a->setEnabled(false);
    platform::ui::ModalRunner::run(*this);
    afterConsulta(grava, novo);
}

void DetailGridBase::CliqueTitulo(platform::ui::QueryGrid *grid, const QString &field)
{
    // The lambda holds field by reference, so it is valid only during this call. It receives the
    // SQL lines and returns them with the new ordering.
    reSortQuery(*grid->query(), [&](const QStringList &sql) {
        return sortByColumn(sql, field, WhereMarkerRule::WhenNoOrderByMarker);
    });
}

// The field is optional, and a destroyed one reads as null. One that is hidden, disabled or takes
// no focus is passed over, and the focus stays where Qt put it.
void DetailGridBase::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible()
        && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void DetailGridBase::runShowHandler()
{
    if (!m_showHandlerDetached)
        FormShow();
}

// Called from both showEvent and window activation, so it must act once per request. A second lock
// would save the already locked states on top of the real ones.
void DetailGridBase::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    lockForViewing();
    SaveObjectsNow = false;
}

// Saves the state of each control and then restricts it, so that giveBackLocked can reverse the
// step. B_Sair and Sair1 are left out, or the user could not leave the window through them.
void DetailGridBase::lockForViewing()
{
    // The show handler is kept aside while locked (a new row gives it back).
    m_showHandlerDetached = true;
    // The kind matters to giveBackLocked only when it is "edit"; the other entries are told apart
    // by the object's class.
    auto take = [this](QObject *object, const char *kind, bool enabled, bool readOnly) {
        SavedObjects.push_back({object, QString::fromLatin1(kind), enabled, readOnly});
    };
    for (QToolButton *button : findChildren<QToolButton *>()) {
        // The exact class name is compared so that subclasses of QToolButton are left alone, such
        // as the extension button a tool bar creates for itself.
        if (button == B_Sair || qstrcmp(button->metaObject()->className(), "QToolButton") != 0)
            continue;
        take(button, "QToolButton", button->isEnabled(), false);
        button->setEnabled(false);
    }
    for (QAction *action : findChildren<QAction *>()) {
        // Menu items of the form's menus; not the actions inside other controls.
        const bool menuItem = action->parent() == this || qobject_cast<QMenu *>(action->parent());
        if (action == Sair1 || action->isSeparator() || !menuItem
            || qstrcmp(action->metaObject()->className(), "QAction") != 0)
            continue;
        take(action, "QAction", action->isEnabled(), false);
        action->setEnabled(false);
    }
    for (auto *grid : findChildren<platform::ui::QueryGrid *>()) {
        // For a grid only the read-only value counts: an editable model is saved as readOnly false
        // and restored with setEditable(true).
        take(grid, "QueryGrid", true, !grid->queryModel()->isEditable());
        grid->queryModel()->setEditable(false);
    }
    // The edit fields: text is shown (and can be selected and copied) but
    // not changed; choices are not made.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (isTextEdit(w)) {
            take(w, "edit", w->isEnabled(), editReadOnly(w));
            setEditReadOnly(w, true);
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)) {
            // A check box, for example, passes this test, is saved as "choice" with its enabled
            // state and gets that state back through the last branch of giveBackLocked.
            if (qobject_cast<QToolButton *>(w) || qobject_cast<QPushButton *>(w))
                continue;  // the buttons are handled above (or are the form's own commands)
            take(w, "choice", w->isEnabled(), false);
            w->setEnabled(false);
        }
    }
}

// close() sends a close event, which a descendant can answer with askToSave and so refuse.
void DetailGridBase::B_SairClick()
{
    close();
}

// Spontaneous events come from the window system, for instance when a minimised window is
// restored, and are not a new opening. FormShow must come before FormActivate: locking sets
// m_showHandlerDetached, so in the other order a view-only window would never run FormShow.
void DetailGridBase::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    if (event->spontaneous())
        return;
    platform::ui::guarded([this] {
        runShowHandler();
        FormActivate();
    });
}

// Usually finds nothing to do, since showEvent has already handled the request and cleared
// SaveObjectsNow.
bool DetailGridBase::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        platform::ui::guarded([this] { FormActivate(); });
    return FormBase::event(event);
}

} // namespace framework
