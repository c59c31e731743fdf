/*
 * Feeds a read-only grid with the ICMS guides of one purchase order, each joined to its entry
 * invoice. The constructor prepares the query, its column formats and the grid but lists nothing
 * yet. abre then binds the order and opens the query, and can be called again for another order.
 */
#include "guiasicms.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"

#include <QHeaderView>

namespace purchase_orders::settlement {

using platform::db::Query;

GuiasIcms::GuiasIcms(QWidget *pai) : QObject(pai)
{
    m_guias = std::make_unique<Query>(framework::DataBase());
    m_guias->setObjectName(QStringLiteral("Qr_OrdemComprasGuia"));
    // A guide whose invoice has no matching supplier stays in the list because of the LEFT JOIN,
    // while one without an invoice row drops out. TRUNC cuts the decimals of the operation code,
    // so 1101.02 shows as 1101.
    m_guias->setSql({QStringLiteral("SELECT /*PRG# 3362*/ N.CODIGO_EMPRESA, N.NUMERO_NOTA AS \"Nota Entrada\","),
                     QStringLiteral("       E.CODIGO_ENTIDADE AS \"Pecuarista\", TRIM(E.NOME) AS \"Nome\", N.UF AS \"UF\","),
                     QStringLiteral("       TRUNC(N.CODIGO_NATUREZA_OPERACAO) AS \"CFOP\", N.VALOR_ICMS,"),
                     QStringLiteral("       G.NUMERO_GUIA AS \"Guia\", G.VALOR_PAGAMENTO, G.FRETE, G.ICMS_PAUTA, G.TAXA, G.APROVEITAMENTO"),
                     QStringLiteral("  FROM XARVO_PEC.ORDEM_COMPRA_GUIA_REC_ICMS G"),
                     QStringLiteral("  JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = G.SEQUENCIAL_NOTA_ENTRADA"),
                     QStringLiteral("  LEFT JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE_FORNECEDOR"),
                     QStringLiteral(" WHERE G.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)"),
                     QStringLiteral(" ORDER BY N.NUMERO_NOTA")});
    // Tied to the open event, so the formats and labels are set again whenever abre reopens the
    // query.
    m_guias->events().afterOpen = [](Query &q) {
        const std::pair<const char *, const char *> colunas[] = {
            {"VALOR_ICMS", "Valor ICMS"}, {"VALOR_PAGAMENTO", "Valor Pagamento"}, {"FRETE", "Frete"},
            {"ICMS_PAUTA", "ICMS Pauta"}, {"TAXA", "Taxa"}, {"APROVEITAMENTO", "Aproveitamento"}};
        for (const auto &[c, r] : colunas) {
            q.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
            q.fieldByName(QLatin1String(c)).setDisplayLabel(QString::fromUtf8(r));
        }
    };
    m_grid = new platform::ui::QueryGrid(m_guias.get(), pai);
    m_grid->setObjectName(QStringLiteral("TbS_GuiaRecolhimentoICMS"));
    // These names must match the column names and quoted aliases of the SELECT. CODIGO_EMPRESA is
    // fetched but left out of the grid.
    m_grid->queryModel()->setColumns({QStringLiteral("Nota Entrada"), QStringLiteral("Pecuarista"), QStringLiteral("Nome"),
                                      QStringLiteral("UF"), QStringLiteral("CFOP"), QStringLiteral("VALOR_ICMS"),
                                      QStringLiteral("Guia"), QStringLiteral("VALOR_PAGAMENTO"), QStringLiteral("FRETE"),
                                      QStringLiteral("ICMS_PAUTA"), QStringLiteral("TAXA"), QStringLiteral("APROVEITAMENTO")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

GuiasIcms::~GuiasIcms() = default;

void GuiasIcms::abre(const QVariant &ordem)
{
    // Closed before the parameter changes, so that the open that follows runs with the new order.
    // A null order equals no row in SQL and gives an empty list.
    m_guias->close();
    m_guias->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
    m_guias->open();
}

} // namespace purchase_orders::settlement
