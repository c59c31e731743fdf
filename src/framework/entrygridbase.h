#pragma once

#include "framework/formbase.h"
#include "framework/restricoes.h"

#include "platform/db/query.h"

#include <QPointer>

class QMenu;
class QToolButton;

namespace platform::ui {
class QueryGrid;
}

namespace framework {

// What the two list-form bases share: a tool bar with New, Edit, Delete,
// Filter, Print and Exit over a grid of the list's query, the user's
// restrictions read when the list is shown, and the pop-up menu whose items
// click the buttons. What New, Edit and Delete do belongs to each
// descendant: it connects B_Novo and overrides B_AlteraClick and
// B_ExcluiClick (by default they do nothing).
class EntryGridBase : public FormBase, public Restricoes {
    Q_OBJECT
public:
    // The grid that shows the list (set by the descendant).
    platform::ui::QueryGrid *Grid = nullptr;
    // Text descendants build for their audit entries.
    QString Log_Xarvo;

    QToolButton *B_Novo = nullptr;
    QToolButton *B_Altera = nullptr;
    QToolButton *B_Exclui = nullptr;
    QToolButton *B_Filtro = nullptr;
    QToolButton *B_Print = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Altera1 = nullptr;
    QAction *Exclui1 = nullptr;
    QAction *Filtro1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *Sair1 = nullptr;

protected:
    EntryGridBase(const char *context, const char *sairHint, bool withLocaliza, QWidget *parent);

    // Menu items take the enabled state of their buttons.
    void menusFollowButtons();

    virtual void FormShow() = 0;
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    void B_SairClick();

    void showEvent(QShowEvent *event) override;

    // Created only for the newer base (its B_Localiza and hidden
    // B_Pesquisa_Principal sit between Delete and Filter).
    QToolButton *m_localiza = nullptr;
    QToolButton *m_pesquisaPrincipal = nullptr;
};

} // namespace framework
