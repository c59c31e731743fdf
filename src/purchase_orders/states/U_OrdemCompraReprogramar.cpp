/*
 * Moves one purchase order to a new slaughter date and shipping date typed by the user. The click
 * runs ValidaReprogramacao, then the question, then reprogramaOrdem; stopping at one of these
 * leaves the dialog open, and it ends with OK only after the move went through. The order's id is
 * fixed at construction.
 */
#include "U_OrdemCompraReprogramar.h"

#include "camposdata.h"
#include "previsaoescala.h"

#include "database.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace purchase_orders {

using platform::ui::Messages;

TF_OrdemCompraReprogramar::TF_OrdemCompraReprogramar(QWidget *parent, double AID)
    : TF_Single_Form5(parent)
    , FIDOrdemCompraGado(AID)
{
    setObjectName(QStringLiteral("F_OrdemCompraReprogramar"));
    setCaption("TF_OrdemCompraReprogramar", "Reprogramar para Nova Data de Abate");
    btnReprogramar = addToolButton("btnReprogramar", "TF_OrdemCompraReprogramar", "&Reprogramar", "Fechar a tela",
                                   ToolBar1->actions().value(0));
    platform::ui::connectGuarded(btnReprogramar, &QToolButton::clicked, this, [this] { btnReprogramarClick(); });
    edtDataAbate = novoCampoData(clientArea(), "edtDataAbate");
    edtDataEmbarque = novoCampoData(clientArea(), "edtDataEmbarque");
    auto *layout = new QFormLayout(clientArea());
    layout->addRow(QStringLiteral("Nova Data de Abate"), edtDataAbate);
    layout->addRow(QStringLiteral("Data Embarque"), edtDataEmbarque);
    resize(380, 160);
}

bool TF_OrdemCompraReprogramar::ValidaReprogramacao()
{
    // The dates go in as optionals, possibly empty, so the check itself has to deal with a missing
    // one. Today's date is passed in from the local clock.
    const auto recusa = recusaReprogramacao(framework::DataBase(), FIDOrdemCompraGado, dataDoCampo(edtDataAbate),
                                            dataDoCampo(edtDataEmbarque), QDate::currentDate());
    if (recusa)
        Messages::error(*recusa, this);
    return !recusa;
}

void TF_OrdemCompraReprogramar::btnReprogramarClick()
{
    if (!ValidaReprogramacao())
        return;
    if (Messages::confirmation(QStringLiteral("Deseja mover a ordem de compra para nova data informada?"),
                               platform::ui::MessageButtons::YesNo, this)
        != platform::ui::mrYes)
        return;
    try {
        // Both fields are read again and dereferenced, which needs two valid dates.
        // ValidaReprogramacao is the only step before this that can stop a missing one, so it must
        // stay ahead of this call.
        reprogramaOrdem(framework::DataBase(), FIDOrdemCompraGado, *dataDoCampo(edtDataAbate),
                        *dataDoCampo(edtDataEmbarque));
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Falha ao Reprogramar a Ordem de Compra!\rErro: ") + QString::fromUtf8(e.what()),
                        this);
        return;
    }
    done(platform::ui::mrOk);
}

} // namespace purchase_orders
