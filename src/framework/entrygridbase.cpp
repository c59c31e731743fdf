/*
 * Builds the window frame of a list form: a tool bar, a pop-up menu whose items click the tool
 * buttons, and the call to FormShow when the window appears. The buttons hold the enabled state
 * and the behaviour; menu items borrow both, the state only when menusFollowButtons is called.
 * Editing, deleting and leaving are connected here, and the other commands wait for a descendant
 * to connect them.
 */
#include "framework/entrygridbase.h"

#include "framework/globalroutines.h"

#include "platform/ui/slotguard.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

namespace framework {

using platform::ui::connectGuarded;

// Buttons are appended in the order of these calls, so that order is the layout the user sees.
EntryGridBase::EntryGridBase(const char *context, const char *sairHint, bool withLocaliza,
                             QWidget *parent)
    : FormBase(parent)
{
    B_Novo = addToolButton("B_Novo", context, "&Novo", "Cria um novo registro");
    B_Altera = addToolButton("B_Altera", context, "&Altera", "Altera o registro corrente");
    B_Exclui = addToolButton("B_Exclui", context, "&Exclui", "Exclui o registro corrente");
    ToolBar1->addSeparator();
    // Without withLocaliza both members stay null, so code that uses them has to test them first.
    if (withLocaliza) {
        m_localiza = addToolButton("B_Localiza", context, "&Localiza", "Localiza um registro");
        m_pesquisaPrincipal = addToolButton("B_Pesquisa_Principal", context, "&Pesquisa", nullptr);
        setToolButtonShown(m_pesquisaPrincipal, false);
    }
    B_Filtro = addToolButton("B_Filtro", context, "&Filtro", "Filtra os dados");
    B_Print = addToolButton("B_Print", context, "&Imprime", "Imprime relatório de conferência");
    ToolBar1->addSeparator();
    B_Sair = addToolButton("B_Sair", context, "&Sair", sairHint);
    ToolBar1->addSeparator();

    PopupMenu1 = addPopupMenu("PopupMenu1");
    Novo1 = addMenuAction(PopupMenu1, "Novo1", context, "&Novo", QKeySequence(Qt::Key_Insert));
    Altera1 = addMenuAction(PopupMenu1, "Altera1", context, "&Altera",
                            QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = addMenuAction(PopupMenu1, "Exclui1", context, "&Exclui",
                            QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Filtro1 = addMenuAction(PopupMenu1, "Filtro1", context, "&Filtro",
                            QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = addMenuAction(PopupMenu1, "Imprime1", context, "&Imprime",
                             QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Sair1 = addMenuAction(PopupMenu1, "Sair1", context, "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4));

    // B_Novo, B_Filtro, B_Print and B_Localiza get no handler here; until one is connected, their
    // clicks have no effect.
    connectGuarded(B_Altera, &QToolButton::clicked, this, [this] { B_AlteraClick(); });
    connectGuarded(B_Exclui, &QToolButton::clicked, this, [this] { B_ExcluiClick(); });
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    const std::pair<QAction *, QToolButton *> items[] = {
        {Novo1, B_Novo}, {Altera1, B_Altera}, {Exclui1, B_Exclui},
        {Filtro1, B_Filtro}, {Imprime1, B_Print}, {Sair1, B_Sair},
    };
    // The button pointer is captured by value because the table is local to the constructor. Going
    // through click() means a disabled button also blocks its menu item and shortcut.
    for (const auto &[action, button] : items)
        connectGuarded(action, &QAction::triggered, this, [button] { button->click(); });

    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setResizable(true);
    // From now on the audit log is written.
    FormularioListaCriado = true;
}

// Copies the states once; nothing keeps them in step afterwards, so it has to be called again
// after the buttons change. Filtro1 and Sair1 are not touched.
void EntryGridBase::menusFollowButtons()
{
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void EntryGridBase::B_SairClick()
{
    close();
}

// FormShow runs on every showing requested by the program, not just the first, but not when the
// window system merely restores the window. It goes through guarded because Qt does not support
// exceptions leaving an event handler.
void EntryGridBase::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    if (!event->spontaneous())
        platform::ui::guarded([this] { FormShow(); });
}

} // namespace framework
