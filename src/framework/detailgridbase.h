#pragma once

#include "framework/formbase.h"
#include "framework/restricoes.h"

#include "platform/db/query.h"

#include <QPointer>

#include <functional>
#include <vector>

class QMenu;
class QToolButton;

namespace platform::ui {
class QueryGrid;
}

namespace framework {

// What the two record-editor bases share: a modal window that inserts,
// edits, shows or deletes one row of its owner's query (MainTable, with
// cached updates and an update object) and saves it in one transaction.
// TF_DetailGrid5 and TF_DetailGrid2 differ in a few steps, marked where
// they branch on newer().
class DetailGridBase : public FormBase, public Restricoes {
    Q_OBJECT
public:
    using Hook = std::function<void(int)>;

    platform::db::Query *MainTable = nullptr;
    // For descendants; the base does not use it.
    int ButtonResult = 0;
    // Focused when the form is shown.
    QPointer<QWidget> FirstTabField;
    // Called inside the save (0) or delete (1) transaction, after the cached
    // updates were applied.
    Hook OnCommit;
    // Kept for descendants; the base never calls it.
    Hook OnCancel;

    QToolButton *B_Novo = nullptr;
    QToolButton *B_Grava = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Grava1 = nullptr;
    QAction *Sair1 = nullptr;
    // For descendants' grids: add them to a grid (they act on the focused grid).
    QMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr;
    QAction *Modifica1 = nullptr;
    QAction *Exclui1 = nullptr;

    // Opens the editor on a new row of MTable.
    void NovoRegistro(platform::db::Query &MTable);
    // Opens the editor on MTable's current row (view-only for a user
    // without the update right).
    void AlteraRegistro(platform::db::Query &MTable);
    // Shows MTable's current row without saving.
    void ConsultaRegistro(platform::db::Query &MTable);

    // Cancels every cached change of MainTable.
    void Cancela();
    // Puts a pending edit of the focused control into its field and runs the
    // control's exit handler; a refusal (Abort or an error) reaches the caller.
    virtual void ExecutaOnExit() = 0;

    // Re-sorts grid's query by field through the SQL markers.
    void CliqueTitulo(platform::ui::QueryGrid *grid, const QString &field);

protected:
    DetailGridBase(const char *context, const char *novoHint, const char *gravaHint,
                   const char *sairHint, const QKeySequence &modificaShortcut, QWidget *parent);

    // The steps shared by both bases.
    void novoRecord();
    void alteraRecord();
    void gravaRecord();
    void excluiRecord(platform::db::Query &MTable);
    // Loses and regains the focus of the focused control, committing it;
    // runs its exit handler explicitly when it is a data-bound line edit.
    void leaveAndReturn(bool onlyBoundLineEdits);
    void giveBackLocked();
    void askToSave(QCloseEvent *event, const QString &question);

    // Novo and Grava as each base calls them (TF_DetailGrid2 through its
    // virtual methods).
    virtual void runNovo() = 0;
    virtual void runGrava() = 0;
    // Gives the new and save commands back after a read-only showing.
    virtual void afterConsulta(bool gravaWasEnabled, bool novoWasEnabled) = 0;

    virtual void FormShow();
    virtual void FormActivate();
    virtual void B_NovoClick() = 0;
    virtual void B_GravaClick() = 0;
    void B_SairClick();
    void runShowHandler();

    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

    // The view-only lock: what was taken and how it was before.
    struct SavedObject {
        QPointer<QObject> object;
        QString savedClass;
        bool enabled = true;
        bool readOnly = false;
    };
    std::vector<SavedObject> SavedObjects;
    bool SaveObjectsNow = false;
    bool m_showHandlerDetached = false;

private:
    void lockForViewing();
};

} // namespace framework
