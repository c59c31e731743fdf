/*
 * Provides the common frame of the look-up dialogs: toolbar, menus, result grid and the modal run
 * that returns the chosen value. Construction has two steps: the constructor creates the query,
 * the actions and an empty Panel1, then a derived class creates Word_Search, fills the panel and
 * calls finishFrame, which adds the grid and makes the connections. Menu items, double clicks and
 * Enter in the grid end in a click on B_OK or B_Cancela, whose handlers close the dialog with a
 * modal result. runChoosing waits for that result and reads the value from the query's current
 * row.
 */
#include "framework/search/pesquisaframe.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

using platform::ui::connectGuarded;

PesquisaFrame::PesquisaFrame(QWidget *parent)
    : FormBase(parent)
    , Query(std::make_unique<platform::db::Query>(DataBase()))
{
    setCaption("TF_PesquisaGlobal", "Pesquisa ");
    setResizable(true);

    B_OK = addToolButton("B_OK", "TF_PesquisaGlobal", "&OK", nullptr);
    B_Cancela = addToolButton("B_Cancela", "TF_PesquisaGlobal", "&Cancela", nullptr);
    B_Tabela = addToolButton("B_Tabela", "TF_PesquisaGlobal", "&Tabela", nullptr);
    // In a Qt toolbar a widget is hidden through its action and not directly. This takes the last
    // action, so a button added between B_Tabela and this line would be hidden instead.
    ToolBar1->actions().last()->setVisible(false);

    PopupMenu1 = addPopupMenu("PopupMenu1");
    Pesquisar1 = addMenuAction(PopupMenu1, "Pesquisar1", "TF_PesquisaGlobal", "&Pesquisar",
                               QKeySequence(Qt::Key_F3));
    // Enter is handled where it is pressed (the word edit searches, the grid
    // chooses), so the menu only shows it.
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    translateText(OK1, "TF_PesquisaGlobal", "&OK");
    Cancela1 = addMenuAction(PopupMenu1, "Cancela1", "TF_PesquisaGlobal", "&Cancela",
                             QKeySequence(Qt::Key_Escape));

    QWidget *client = clientArea();
    // finishFrame casts the client's layout back to QVBoxLayout, so the type must stay the same in
    // both places.
    new QVBoxLayout(client);
    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel = new QHBoxLayout(Panel1);
    m_panel->setContentsMargins(0, 0, 0, 0);
}

// Defined here, where Query is a complete type, as unique_ptr needs in order to delete it.
PesquisaFrame::~PesquisaFrame() = default;

// Call once, from the derived constructor, after Word_Search has been created: it becomes the
// parent of PopupMenu2 and gets an event filter. search is the button that F3 and the word menu
// click; it is captured as a pointer and must live as long as the frame. Returns the word menu's
// action so that the caller can keep it.
QAction *PesquisaFrame::finishFrame(QToolButton *search, const char *wordItemName)
{
    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *wordItem = PopupMenu2->addAction(QString());
    wordItem->setObjectName(QString::fromLatin1(wordItemName));
    wordItem->setShortcut(QKeySequence(Qt::Key_Return));
    translateText(wordItem, "TF_PesquisaGlobal", "&Localizar");

    QWidget *client = clientArea();
    // The grid shows the query through a plain pointer; ownership stays with the frame.
    DBGrid1 = new platform::ui::QueryGrid(Query.get(), client);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *layout = static_cast<QVBoxLayout *>(client->layout());
    layout->addWidget(Panel1);
    // The stretch of 1 gives spare height to the grid, while the panel stays at its own height.
    layout->addWidget(DBGrid1, 1);
    resize(640, 420);

    Word_Search->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    // The actions click the buttons and do not call the handlers, so a disabled button blocks its
    // menu item as well.
    connectGuarded(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [search] { search->click(); });
    connectGuarded(wordItem, &QAction::triggered, this, [this, search] {
        search->click();
        DBGrid1->setFocus();
    });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OK->click(); });
    return wordItem;
}

void PesquisaFrame::B_OKClick()
{
    done(platform::ui::mrOk);
}

void PesquisaFrame::B_CancelaClick()
{
    done(platform::ui::mrCancel);
}

// Blocks until the dialog is closed. Returns a null QVariant on cancel or when no row is current,
// for example with an empty result, and calls chosen only otherwise.
QVariant PesquisaFrame::runChoosing(const std::function<QVariant()> &chosen)
{
    // Closes the query on each way out, exceptions included. The destructor runs after the return
    // value has been built, so chosen() still reads an open query.
    struct CloseAfter {
        platform::db::Query &query;
        ~CloseAfter() { query.close(); }
    } closeAfter{*Query};
    if (platform::ui::ModalRunner::run(*this) != platform::ui::mrOk || Query->currentRow() < 0)
        return {};
    return chosen();
}

// Returning true stops the key press here, so Enter does not also reach the edit, the grid or the
// dialog's default handling. Both the main and the keypad Enter count; other keys go on to
// FormBase.
bool PesquisaFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == Word_Search) {
            wordEntered();
            return true;
        }
        if (enter && watched == DBGrid1) {
            B_OK->click();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

} // namespace framework
