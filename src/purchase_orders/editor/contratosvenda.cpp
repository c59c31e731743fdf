/*
 * Keeps the list of sale contracts linked to one order and stores each change as soon as it is
 * made. The list is a cached query: an added or removed link first exists in memory, then grava
 * applies it in a transaction. If that fails, the list is put back as it was and the error goes on
 * to the caller. The order row handed over in Editor supplies the order number, so it must be set
 * before the list is opened or a link added.
 */
#include "contratosvenda.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

using platform::db::Query;

namespace purchase_orders {

ContratosVenda::ContratosVenda(Editor editor, QObject *parent)
    : QObject(parent)
    , m_editor(std::move(editor))
{
    m_contratos = std::make_unique<Query>(framework::DataBase());
    m_contratos->setObjectName(QStringLiteral("Q_ContratoVenda"));
    // The inner joins leave out a link whose contract, client or trader is missing. The currency
    // is optional: without it the mask falls back to ',0.00'.
    m_contratos->setSql({
        "SELECT /*PRG# 3362*/ OC.*, C.DESCRICAO AS descricao_contrato, C.DATA_CONTRATO AS data_contrato,",
        "       C.VALOR AS valor,",
        "       CASE C.SITUACAO WHEN 1 THEN 'Ag. Liberação' WHEN 2 THEN 'Em Produção' WHEN 3 THEN 'Suspenso'",
        "                       WHEN 4 THEN 'Concluído' END AS situacao_contrato,",
        "       CASE C.TIPO_CONTRATO WHEN 'I' THEN 'Consumo Interno' WHEN 'E' THEN 'Exportação' END AS tipo_contrato,",
        "       COALESCE(M.MASCARA, ',0.00') AS mascara_moeda,",
        "       CL.RAZAO_SOCIAL AS razao_social_cliente, R.RAZAO_SOCIAL AS razao_social_representante",
        "  FROM XARVO_PEC.ORDEM_COMPRA_GADO_CONTRATO OC",
        "  JOIN XARVO_PCP.CONTRATO C ON C.ID_CONTRATO = OC.ID_CONTRATO",
        "  JOIN XARVO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
        "  JOIN XARVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = C.TRADER",
        "  LEFT JOIN XARVO_FIN.INDICE M ON M.CODIGO_INDICE = C.CODIGO_INDICE",
        " WHERE OC.ID_ORDEM_COMPRA_GADO = CAST(:id_ordem_compra_gado AS integer)",
        " ORDER BY OC.ID_CONTRATO",
    });
    m_contratos->setCachedUpdates(true);
    // The list joins several tables, so the statements name the link table explicitly and write
    // its three columns alone. The OLD_ parameters find the row by the key it had when read, even
    // if the key itself was edited.
    platform::db::UpdateSql u;
    u.insertSql = {"INSERT INTO XARVO_PEC.ORDEM_COMPRA_GADO_CONTRATO (ID_ORDEM_COMPRA_GADO_CONTRATO, ID_ORDEM_COMPRA_GADO,",
                   "       ID_CONTRATO)",
                   "VALUES (:ID_ORDEM_COMPRA_GADO_CONTRATO, :ID_ORDEM_COMPRA_GADO, :ID_CONTRATO)"};
    u.modifySql = {"UPDATE XARVO_PEC.ORDEM_COMPRA_GADO_CONTRATO SET ID_ORDEM_COMPRA_GADO_CONTRATO = :ID_ORDEM_COMPRA_GADO_CONTRATO,",
                   "       ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO, ID_CONTRATO = :ID_CONTRATO",
                   " WHERE ID_ORDEM_COMPRA_GADO_CONTRATO = :OLD_ID_ORDEM_COMPRA_GADO_CONTRATO"};
    u.deleteSql = {"DELETE FROM XARVO_PEC.ORDEM_COMPRA_GADO_CONTRATO",
                   " WHERE ID_ORDEM_COMPRA_GADO_CONTRATO = :OLD_ID_ORDEM_COMPRA_GADO_CONTRATO"};
    m_contratos->setUpdateSql(u);
    // The contract's value in its currency's mask.
    m_contratos->addCalculatedField(QStringLiteral("valor_texto"), [](const Query &q) -> QVariant {
        return platform::db::formatDisplay(q.fieldByName(QStringLiteral("valor")).value(),
                                           q.fieldByName(QStringLiteral("mascara_moeda")).asString());
    });
    // Fills the key and the order number as soon as a row is appended, so adicionaContrato has
    // just the contract left to set.
    m_contratos->events().afterInsert = [this](Query &q) {
        q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO_CONTRATO"))
            .setValue(framework::ProximoSequencial(QStringLiteral("xarvo_pec.sq_ordem_compra_gado_contrato")));
        q.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
            .setValue(m_editor.ordem->fieldByName(QStringLiteral("Número Ordem Compra")).value());
    };
}

// Defined here because the header only forward-declares Query, and unique_ptr needs the complete
// type to delete it.
ContratosVenda::~ContratosVenda() = default;

void ContratosVenda::abre()
{
    // The query is closed first so that it runs again with the number of the order now shown.
    m_contratos->close();
    m_contratos->setParam(QStringLiteral("id_ordem_compra_gado"),
                          m_editor.ordem->fieldByName(QStringLiteral("Número Ordem Compra")).value());
    m_contratos->open();
}

void ContratosVenda::grava(const std::function<void()> &desfaz)
{
    platform::db::Transaction t(m_contratos->session());
    try {
        m_contratos->applyUpdates();
        t.commit();
    } catch (...) {
        // The database is rolled back before the list is undone, and the rethrow keeps the caller
        // from going on as if the change were stored.
        t.rollback();
        desfaz();
        throw;
    }
    // The pending changes are dropped from the cache only after the commit; done earlier, desfaz
    // would have nothing left to undo.
    m_contratos->commitUpdates();
}

void ContratosVenda::adicionaContrato(const QVariant &idContrato)
{
    // An Editor without permiteAlterar sets no restriction.
    if (m_editor.permiteAlterar && !m_editor.permiteAlterar())
        return;
    if (!m_contratos->isActive())
        abre();
    m_contratos->append();
    m_contratos->fieldByName(QStringLiteral("ID_CONTRATO")).setValue(idContrato);
    m_contratos->post();
    grava([this] { m_contratos->cancelUpdates(); });
    // Reading again fills the contract, client and trader columns, which the new row lacks. It
    // also moves the cursor, hence the search for the contract just added.
    abre();
    m_contratos->locate(QStringLiteral("ID_CONTRATO"), idContrato);
}

void ContratosVenda::b_exclui_contratoClick()
{
    if (m_editor.permiteAlterar && !m_editor.permiteAlterar())
        return;
    if (!m_contratos->isActive() || m_contratos->isEmpty())
        return;
    if (platform::ui::Messages::confirmation(QStringLiteral("Deseja excluir registro?"), platform::ui::MessageButtons::YesNo,
                                             m_editor.janela)
        != platform::ui::mrYes)
        return;
    m_contratos->deleteRecord();
    // The undo brings the deleted row back into the list, where an added link is instead discarded
    // with cancelUpdates.
    grava([this] { m_contratos->revertDeletion(); });
}

} // namespace purchase_orders
