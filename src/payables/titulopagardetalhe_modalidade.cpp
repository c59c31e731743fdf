// The modality list of the title editor: what its opening recomputes (the
// title's wallet value, the add button, the payee lock).
#include "U_Titulo_Pagar_Detalhe.h"

#include "framework/globalroutines.h"

#include "platform/db/query.h"

#include <QLineEdit>
#include <QToolButton>

namespace payables {

using platform::db::Query;

void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen()
{
    Query &t = titulo();
    if (!t.isActive() || t.isEmpty())
        return;
    // What is open of the title, less payments tied to no modality.
    const Decimal r0 = ValorLiquidoCalculado() - ValorBaixadoSemModalidade();
    // The payment history gets its whole statement back.
    m_baixa->close();
    m_baixa->setSqlText(sql_baixa.isEmpty() ? m_baixa->sqlText() : sql_baixa);
    m_baixa->setParam(QStringLiteral("SEQUENCIAL"), t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    m_baixa->setParam(QStringLiteral("HOJE"), framework::DataHoraServidor().date());
    m_baixa->open();
    // What the modalities leave uncovered (rejected electronic payments
    // cover nothing).
    reabreTotalModalidade();
    const Decimal f = r0 - Decimal::fromVariant(m_totalModalidade->fieldByName(QStringLiteral("VALOR_TOTAL")).value());
    SpeedButton1->setEnabled(f > Decimal());
    const bool vazia = m_modalidade->isEmpty();
    edtFavorecido->setEnabled(vazia);
    btnFavorecido->setEnabled(vazia);
    // The wallet value is kept while the title is unpaid and being edited;
    // a view leaves the row as stored.
    if (!t.fieldByName(QStringLiteral("DATA_BAIXA")).isNull() || !editando())
        return;
    if (!vazia && r0 <= Decimal())
        return;
    Decimal carteira = vazia ? r0 : f;
    if (carteira < Decimal())
        carteira = Decimal();
    const platform::db::Field campo = t.fieldByName(QStringLiteral("VALOR_CARTEIRA"));
    if (!campo.isNull() && Decimal::fromVariant(campo.value()) == carteira)
        return;
    campo.setValue(carteira.toVariant());
    Calcula_Valor_Liquido();
    if (t.state() == Query::State::Edit) {
        Grava();
        t.edit();
    }
}

} // namespace payables
