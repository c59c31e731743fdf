/*
 * Asks for the reason behind a changed unit price and stores it on the lot price row. The list is
 * loaded on each show rather than in the constructor, and each entry carries the reason's id as
 * its data. Confirming reads that id, gravaMotivoReclassificacao writes it in its own transaction,
 * and only then does the dialog end with OK.
 */
#include "U_OrdemCompraDetalheJustificativa.h"

#include "database.h"

#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace purchase_orders {

TF_OrdemCompraDetalheJustificativa::TF_OrdemCompraDetalheJustificativa(QWidget *parent, double idLoteAbatePreco)
    : TFilter5(parent)
    , m_loteAbatePreco(idLoteAbatePreco)
{
    setObjectName(QStringLiteral("F_OrdemCompraDetalheJustificativa"));
    setCaption("TF_OrdemCompraDetalheJustificativa", "Justificativa");
    Label1 = new QLabel(clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    translateText(Label1, "TF_OrdemCompraDetalheJustificativa",
                  "Informe a justificativa por modificar o valor unitário");
    DBLookupComboBox1 = new QComboBox(clientArea());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(Label1);
    layout->addWidget(DBLookupComboBox1);
    layout->addStretch();
    resize(420, 130);
}

void TF_OrdemCompraDetalheJustificativa::showEvent(QShowEvent *event)
{
    TFilter5::showEvent(event);
    FormShow();
}

void TF_OrdemCompraDetalheJustificativa::FormShow()
{
    DBLookupComboBox1->clear();
    const auto r = framework::DataBase().exec(
        QStringLiteral("SELECT /*PRG# 8018*/ ID_MOTIVO_RECLASSIFICACAO, DESCRICAO FROM XARVO_PEC.MOTIVO_RECLASSIFICACAO"
                       " ORDER BY DESCRICAO"));
    for (int i = 0; i < r.rowCount(); ++i)
        DBLookupComboBox1->addItem(r.value(i, 1).toString(), r.value(i, 0));
    // A combo box that receives items while empty selects the first one by itself. Clearing the
    // selection makes currentData() invalid until the user picks a reason, and the check in
    // SpeedButton2Click relies on that.
    DBLookupComboBox1->setCurrentIndex(-1);
}

void TF_OrdemCompraDetalheJustificativa::SpeedButton2Click()
{
    const QVariant motivo = DBLookupComboBox1->currentData();
    if (!motivo.isValid()) {
        platform::ui::Messages::error(QStringLiteral("É necessário informar a Justificativa! "), this);
        return;
    }
    // Written before done(), so an update that throws does not end the dialog with OK.
    gravaMotivoReclassificacao(framework::DataBase(), m_loteAbatePreco, motivo.toInt());
    done(platform::ui::mrOk);
}

void gravaMotivoReclassificacao(platform::db::Session &session, double idLoteAbatePreco, int idMotivo)
{
    // commit() comes last, so an update that throws leaves without reaching it.
    platform::db::Transaction tx(session);
    session.exec(QStringLiteral(" update /*PRG# 8018*/ xarvo_pec.lote_abate_preco "
                                "    set id_motivo_reclassificacao = $1 "
                                "  where id_lote_abate_preco = $2 "),
                 {idMotivo, idLoteAbatePreco});
    tx.commit();
}

} // namespace purchase_orders
