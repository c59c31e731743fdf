/*
 * Closes or reopens the slaughter forecast of one day and production line, after a date, a
 * question and a check against the database. The caller sets vDataAbate, vIdLinhaProducao and the
 * button's caption before showing the dialog; showing it copies the day into the field, and the
 * click works with what the field then holds. A refusal returns with the dialog still open, and
 * only a finished change ends it with OK.
 */
#include "U_OrdemCompraFecharPrevisaoEscala.h"

#include "camposdata.h"
#include "previsaoescala.h"

#include "database.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QFormLayout>
#include <QToolBar>
#include <QLineEdit>
#include <QToolButton>

namespace purchase_orders {

using platform::ui::Messages;

TF_OrdemCompraFecharPrevisaoEscala::TF_OrdemCompraFecharPrevisaoEscala(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_OrdemCompraFecharPrevisaoEscala"));
    setCaption("TF_OrdemCompraFecharPrevisaoEscala", "Fechar Previsão de Abate");
    // Its caption says what it does and comes from the planner: it is not
    // one of the texts the language switch rewrites.
    btnFechar = new QToolButton(ToolBar1);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoRaise(true);
    btnFechar->setFocusPolicy(Qt::NoFocus);
    btnFechar->setText(QStringLiteral("&Fechar Escala"));
    btnFechar->setToolTip(QStringLiteral("Fechar a tela"));
    ToolBar1->insertWidget(ToolBar1->actions().value(0), btnFechar);
    platform::ui::connectGuarded(btnFechar, &QToolButton::clicked, this, [this] { btnFecharClick(); });
    edtDataAbate = novoCampoData(clientArea(), "edtDataAbate");
    auto *layout = new QFormLayout(clientArea());
    layout->addRow(QStringLiteral("Data Abate"), edtDataAbate);
    resize(360, 140);
}

void TF_OrdemCompraFecharPrevisaoEscala::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    poeData(edtDataAbate, vDataAbate);
}

void TF_OrdemCompraFecharPrevisaoEscala::btnFecharClick()
{
    const auto data = dataDoCampo(edtDataAbate);
    if (!data) {
        Messages::warning(QStringLiteral("É Necessário informar a Data do Abate!"), this);
        return;
    }
    // The caption is the only sign of the direction and is compared whole, ampersand and accents
    // included. Rewording it here or where it is set would turn a close into a reopen.
    const bool fechar = btnFechar->text() == QStringLiteral("&Fechar Previsão Abate");
    const QString pergunta = fechar ? QStringLiteral("Deseja Fechar a Previsão da Escala de Abate?")
                                    : QStringLiteral("Deseja Reabrir a Previsão da Escala de Abate?");
    if (Messages::confirmation(pergunta, platform::ui::MessageButtons::YesNo, this) != platform::ui::mrYes)
        return;
    auto &db = framework::DataBase();
    const int linha = int(vIdLinhaProducao);
    // Either check gives a text to show when the change is refused and nothing when it may go on.
    // It comes after the question, so a Yes can still end here.
    const auto recusa = fechar ? recusaFecharPrevisao(db, linha, *data) : recusaReabrirPrevisao(db, linha, *data);
    if (recusa) {
        Messages::warning(*recusa, this);
        return;
    }
    try {
        if (fechar)
            fecharPrevisaoEscala(db, linha, *data);
        else
            reabrirPrevisaoEscala(db, linha, *data);
    } catch (const std::exception &e) {
        Messages::warning(QStringLiteral("Erro ao Fechar Escala: ") + QString::fromUtf8(e.what()), this);
        return;
    }
    done(platform::ui::mrOk);
}

} // namespace purchase_orders
