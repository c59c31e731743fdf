/*
 * Connects the buttons and closing of a record editor to the record work in DetailGridBase. Saving
 * and starting a record go through the virtual Novo and Grava, so overrides take part, and closing
 * first deals with unsaved changes.
 */
#include "framework/C_DetailGrid2.h"

#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolButton>

namespace framework {

using platform::db::Query;

TF_DetailGrid2::TF_DetailGrid2(QWidget *parent)
    : DetailGridBase("TF_DetailGrid2", "Grava e insere um novo registro", "Grava e fecha a tela",
                     "Fechar a tela", QKeySequence(Qt::ALT | Qt::Key_Return), parent)
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
}

void TF_DetailGrid2::Novo()
{
    novoRecord();
}

void TF_DetailGrid2::Altera()
{
    alteraRecord();
}

void TF_DetailGrid2::Grava()
{
    // Runs before the save so that the focused field's exit handling is done when the record is
    // written.
    ExecutaOnExit();
    gravaRecord();
}

void TF_DetailGrid2::ExecutaOnExit()
{
    leaveAndReturn(true);
}

void TF_DetailGrid2::ExcluiRegistro(Query &MTable)
{
    using namespace platform::ui;
    if (Messages::confirmation(QStringLiteral("Deseja excluir registro?"), MessageButtons::YesNo,
                               this)
        != mrYes)
        return;
    excluiRecord(MTable);
}

void TF_DetailGrid2::afterConsulta(bool, bool)
{
    // Both arguments are ignored: saving and inserting are enabled whatever their state was
    // before.
    for (QToolButton *b : {B_Grava, B_Novo})
        b->setEnabled(true);
    for (QAction *a : {Grava1, Novo1})
        a->setEnabled(true);
}

void TF_DetailGrid2::FormShow()
{
    // Focusing the first field must never stop the form from opening.
    platform::ui::guarded([this] { DetailGridBase::FormShow(); });
}

void TF_DetailGrid2::B_NovoClick()
{
    // Saving comes first, so an exception from Grava leaves the current record in place and no new
    // one is started.
    Grava();
    Novo();
    runShowHandler();
}

void TF_DetailGrid2::B_GravaClick()
{
    Grava();
    close();
}

void TF_DetailGrid2::closeEvent(QCloseEvent *event)
{
    const bool ok = platform::ui::guarded([&] {
        if (!MainTable || NO_Update)
            return;
        // Text still being typed in the focused field counts as a change:
        // closing must not drop it without asking.
        if (auto *link = platform::ui::DataLink::of(focusWidget()))
            link->commit();
        askToSave(event, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    });
    // An error while committing the field or saving keeps the window open, so the user's input is
    // not lost with it.
    if (!ok)
        event->ignore();
    // A refused close does not reach the base class.
    if (event->isAccepted())
        DetailGridBase::closeEvent(event);
}

} // namespace framework
