// The negotiation lock of the order editor: what a lot's billing release
// closes of the order's negotiation.
#include "U_OrdemCompraDetalhe.h"

#include "gruporadio.h"
#include "ordemcomprachecks.h"

#include "controls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

namespace purchase_orders {

// Two separate rules apply: libera governs the negotiation fields, while a few others follow only
// the slaughter schedule. With libera false and no schedule yet, those few stay editable.
void TF_OrdemCompraDetalhe::liberaDadosNegociacao(bool libera)
{
    framework::HabilitaEdicao(DBEdit1, libera);
    SpeedButton12->setEnabled(libera);
    // Asked again on each call and independent of libera: once a schedule exists, these fields and
    // their buttons close.
    const bool escala = !VerificaExisteEscalaAbate(ordem());
    for (QLineEdit *e : {DBEdit2, DBEdit3, DBEDT_ResponsavelAbate})
        framework::HabilitaEdicao(e, escala);
    for (QToolButton *b : {SpeedButton9, SpeedButton10, BTN_ResponsavelAbate})
        b->setEnabled(escala);
    framework::HabilitaEdicao(DBEdit4, libera);
    framework::HabilitaEdicao(DBEdt_Procedencia, libera);
    for (QWidget *w : std::initializer_list<QWidget *>{b_moeda, AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit2,
                                                      cxDBRadioGroup1, b_destino_abate, chkPesarBalanca,
                                                      cxDBRadioGroupNegociacao, DBCheckBox4, DBCheckBox1,
                                                      SpeedButton15, SpeedButton16})
        w->setEnabled(libera);
    // These fields are created by NegociacaoPesoVivo::montaPesoVivoOrdem and found by object name,
    // so the names must match there; a name not found is skipped silently. The calculated fields
    // of that page are left out, so they stay locked.
    for (const char *nome : {"edtPesoOrigem", "edtRendimentoNegociado", "edtLucroLote", "edtReducaoCusto"})
        if (auto *e = findChild<QLineEdit *>(QString::fromLatin1(nome)))
            framework::HabilitaEdicao(e, libera);
}

} // namespace purchase_orders
