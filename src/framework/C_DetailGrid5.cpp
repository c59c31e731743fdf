/*
 * Carries the buttons, the delete question and the close question of a record form, while the
 * record work itself goes to the base's novoRecord, alteraRecord, gravaRecord and excluiRecord.
 * The two save buttons call ExecutaOnExit first and Grava next, and then either start a new record
 * or close the form. Closing by any route reaches closeEvent, which may ask about saving before
 * the base handles the event.
 */
#include "framework/C_DetailGrid5.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QToolButton>

namespace framework {

using platform::db::Query;

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent)
    : DetailGridBase("TF_DetailGrid5", "Gravar e inserir um registro", "Gravar e fechar a tela",
                     "Fechar a janela", QKeySequence(Qt::Key_Return), parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
}

void TF_DetailGrid5::Novo()
{
    novoRecord();
}

void TF_DetailGrid5::Altera()
{
    alteraRecord();
}

void TF_DetailGrid5::Grava()
{
    gravaRecord();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    leaveAndReturn(false);
}

void TF_DetailGrid5::ExcluiRegistro(Query &MTable, bool Pergunta, int Retorno)
{
    using namespace platform::ui;
    if (Pergunta)
        Retorno = Messages::confirmation(
            QCoreApplication::translate("TF_DetailGrid5", "Deseja excluir registro?"),
            MessageButtons::YesNo, this);
    if (Retorno != mrYes)
        return;
    excluiRecord(MTable);
}

// Each button and its menu action get the same state, so the two cannot disagree after a lookup.
void TF_DetailGrid5::afterConsulta(bool gravaWasEnabled, bool novoWasEnabled)
{
    B_Grava->setEnabled(gravaWasEnabled);
    Grava1->setEnabled(gravaWasEnabled);
    B_Novo->setEnabled(novoWasEnabled);
    Novo1->setEnabled(novoWasEnabled);
}

// Grava comes before Novo: if it throws, the form stays on the record and no new one is started.
void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    runShowHandler();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::closeEvent(QCloseEvent *event)
{
    // The return inside the lambda leaves only the lambda, so a form without MainTable, or with
    // NO_Update set, skips the question and still reaches the isAccepted check below.
    const bool ok = platform::ui::guarded([&] {
        if (!MainTable || NO_Update)
            return;
        if (MainTable->state() == Query::State::Insert || MainTable->state() == Query::State::Edit)
            ExecutaOnExit();
        askToSave(event, QCoreApplication::translate(
                             "TF_DetailGrid5", "Dados alterados. Deseja gravar o registro?"));
    });
    // A save that failed keeps the form open.
    if (!ok)
        event->ignore();
    if (event->isAccepted())
        DetailGridBase::closeEvent(event);
}

} // namespace framework
