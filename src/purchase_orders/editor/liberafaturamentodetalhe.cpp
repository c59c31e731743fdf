// The billing release of the focused lot, wired from the order editor's
// lots page to the release of the weighing module.
#include "U_OrdemCompraDetalhe.h"
#include "itensordem.h"
#include "validacota.h"

#include "lots/abalotes.h"
#include "lots/checagenslote.h"

#include "U_OrdemCompra.h"

#include "database.h"

#include "weighing/liberacaofaturamento.h"

#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QLineEdit>

using platform::db::Query;

namespace purchase_orders {

void TF_OrdemCompraDetalhe::b_LiberaFaturamentoClick()
{
    lotes::AbaLotes &aba = abaLotes();
    Query &lote = aba.Q_LoteAbate();
    if (!lote.isActive() || lote.isEmpty())
        return;
    // A price row being typed is posted by the release without being
    // written: the release's transaction writes it.
    Query &precos = aba.Q_LoteAbatePreco();
    if (emEdicaoOrdem()) {
        gravaOrdem();
        MainTable->edit();
    }

    const QVariant ordem = MainTable->fieldByName(QStringLiteral("Número Ordem Compra")).value();
    weighing::ContextoLiberacao c;
    c.idLote = lote.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value();
    c.idOrdem = ordem;
    c.empresaLinha = contextoPagamento().empresaLinha;
    c.dataAbate = MainTable->fieldByName(QStringLiteral("Data Abate")).value().toDate();
    c.pesoMorto = MainTable->fieldByName(QStringLiteral("Peso Morto")).asInteger();
    c.comissaoVisivel = aba.DBE_Comissao && !aba.DBE_Comissao->isHidden();
    c.valorComissao = MainTable->fieldByName(QStringLiteral("VALOR_COMISSAO")).value();
    c.controleDesconto = framework::DataBase()
                             .scalar(QStringLiteral("SELECT CONTROLE_DESCONTO FROM XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO"
                                                    " WHERE CODIGO_EMPRESA = $1"),
                                     {c.empresaLinha})
                             .toInt();
    c.precosLote = precos.isActive() ? &precos : nullptr;
    c.validaCota = [this, &precos] {
        if (precos.isActive())
            ValidaCotaOrdemCompra(precos, contextoCota());
    };
    c.aposRecusaCota = [ordem] { AtualizaSituacaoItens(ordem, QStringLiteral("A")); };
    const QDateTime dataAbate = MainTable->fieldByName(QStringLiteral("Data Abate")).value().toDateTime();
    c.verificaCurralNaoAlocado = [this, ordem, empresa = c.empresaLinha, dataAbate] {
        return lotes::VerificaCurralNaoAlocado(ordem, empresa, dataAbate, this);
    };
    c.validaLoteEncerrado = [this, id = c.idLote] { return lotes::ValidaLoteEncerrado(id, this); };

    // Re-reading the lots sets the lot buttons, the release glyph and hint,
    // liberado_faturamento, the negotiation lock and the commission by the
    // lot as stored.
    weighing::EfeitosLiberacao efeitos;
    efeitos.liberado = [&aba] {
        aba.login_alteracao_LoteAbatePreco = false;
        aba.BloqueiaEdicaoGradeClassificacao();
        aba.abreLotes();
    };
    efeitos.desfeito = [&aba] { aba.abreLotes(); };
    // Released or not, the receiving link follows the lots as stored.
    efeitos.aoFinal = [this] { AtualizaVinculoRecebimento(false); };
    weighing::b_LiberaFaturamentoClick(aba.liberado_faturamento, c, efeitos, vLiberandoFaturamento, this);
}

} // namespace purchase_orders
