/*
 * Holds the item side of a purchase order: the statements that load and store items, the defaults
 * of a new one, the checks before it is posted and the totals carried up to the order. The checks
 * in BeforePost run against the item row, the order row and the database, filling derived fields
 * on the way; any refusal leaves by aborting, so nothing after it runs. The price situation is
 * judged there from a daily quota, a price table or negotiated prices, as the context selects.
 * CalculaTotais works from the stored items instead, so an item still being edited counts only
 * once it is stored.
 */
#include "itensordem.h"

#include "comissao.h"
#include "situacaopreco.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/numeric.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"

using platform::db::Query;

namespace purchase_orders {

namespace {

// Never returns, so callers go on after it without an else: whatever follows a call may rely on
// the check having passed. The abort is silent because the message has already been shown.
[[noreturn]] void recusa(const QString &mensagem)
{
    platform::ui::Messages::warning(mensagem);
    platform::ui::abortSilently();
}

QVariant campo(const Query &q, const char *nome)
{
    // Field names such as "Código" carry accents, so the literals are read as UTF-8.
    return q.fieldByName(QString::fromUtf8(nome)).value();
}

// Text made only of spaces counts as empty, but a zero does not: it reads as "0" and passes.
bool textoVazio(const QVariant &valor)
{
    return valor.isNull() || valor.toString().trimmed().isEmpty();
}

// The day whose quota counts for the order.
QVariant diaDaCota(const Query &ordem, int cotaAbateDataDigitacao)
{
    return cotaAbateDataDigitacao != 0 ? campo(ordem, "Data") : campo(ordem, "Data Abate");
}

// Collects the quota prices and the released prices of one species for the order's company and
// day. Both payment forms are returned together, which is why forma plays no part here; the choice
// between them is left to situacaoPorCota.
CotaDoDia cotaDoDia(const Query &ordem, const ContextoItem &c, const QVariant &especie, const QString &forma)
{
    Q_UNUSED(forma);
    auto &db = framework::DataBase();
    const QVariant dia = diaDaCota(ordem, c.cotaAbateDataDigitacao);
    CotaDoDia cota;
    // Several quotas may match the same day, company, species and state; the descending id with
    // LIMIT 1 takes the newest. Without a match cota.existe is not set here.
    const auto precos = db.exec(
        QStringLiteral("SELECT /*PRG# 3362*/ IT.PRECO_AVISTA, IT.PRECO_APRAZO"
                       "  FROM XARVO_PEC.COTA_COMPRA_GADO C"
                       "  JOIN XARVO_PEC.ITEM_COTA_COMPRA_GADO IT ON IT.ID_COTA_COMPRA_GADO = C.ID_COTA_COMPRA_GADO"
                       " WHERE C.DATA = CAST($1 AS date) AND C.CODIGO_EMPRESA = $2"
                       "   AND IT.ID_ESPECIE_GADO = $3 AND IT.UF = $4"
                       " ORDER BY C.ID_COTA_COMPRA_GADO DESC LIMIT 1"),
        {dia, campo(ordem, "Empresa"), especie, campo(ordem, "UF")});
    if (precos.rowCount() > 0) {
        cota.existe = true;
        cota.precoAvista = precos.value(0, 0).toDouble();
        cota.precoAprazo = precos.value(0, 1).toDouble();
    }
    const auto liberacoes = db.exec(
        QStringLiteral("SELECT /*PRG# 3362*/ L.FORMA_PAGAMENTO, L.VALOR_ARROBA_LIBERADO"
                       "  FROM XARVO_PEC.LIBERACAO_COTA L"
                       " WHERE L.CODIGO_EMPRESA = $1 AND L.ID_ORDEM_COMPRA_GADO = $2 AND L.ID_ESPECIE_GADO = $3"
                       "   AND L.DATA_VENCIMENTO = CAST($4 AS date)"
                       " ORDER BY L.ID_LIBERACAO_COTA DESC"),
        {campo(ordem, "Empresa"), campo(ordem, "Número Ordem Compra"), especie, dia});
    // Rows come newest first, so the first one seen for each form wins and later ones are skipped.
    // For example, VI 300, another form 310, VI 290 gives 300 for liberadoAvista and 310 for
    // liberadoAprazo. A form other than "VI" counts as aprazo.
    for (int i = 0; i < liberacoes.rowCount(); ++i) {
        const bool aVista = liberacoes.value(i, 0).toString() == QLatin1String("VI");
        auto &alvo = aVista ? cota.liberadoAvista : cota.liberadoAprazo;
        if (!alvo)   // the newest release of each form
            alvo = liberacoes.value(i, 1).toDouble();
    }
    return cota;
}

// Sets SITUACAO and its description on the item, or refuses it. Mode 2 compares the price with a
// base value and a margin, mode 1 with the day's quota; in other modes the stored situation stays
// and only its description is refreshed. It reads the species and price from the item, so both
// must have been checked before.
void situacaoDoPreco(Query &item, const ContextoItem &c)
{
    const Query &ordem = *c.ordem;
    const QVariant especie = campo(item, "Código");
    const double preco = campo(item, "Valor Arroba").toDouble();
    auto &db = framework::DataBase();

    if (c.validarCotaOc == 2) {
        SituacaoPreco situacao;
        // The base value and margin come from the order's price table when informarPrecoTabelaOc
        // is 0, otherwise from the prices negotiated for this order. In both cases a species
        // without an entry is refused, as there is nothing to compare with.
        if (c.informarPrecoTabelaOc == 0) {
            const auto tabela = db.exec(
                QStringLiteral("SELECT /*PRG# 3362*/ I.VALOR_BASE, I.VALOR_MARGEM_NEGOCIACAO"
                               "  FROM XARVO_PEC.PRECO_ORIGINACAO_ITEM I"
                               " WHERE I.ID_PRECO_ORIGINACAO = $1 AND I.ID_ESPECIE_GADO = $2"),
                {campo(ordem, "ID_PRECO_ORIGINACAO"), especie});
            if (tabela.rowCount() == 0) {
                // Looked up only for the text of the refusal.
                const QVariant descricao = framework::BuscaValor(
                    QStringLiteral("XARVO_PEC.PRECO_ORIGINACAO"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("ID_PRECO_ORIGINACAO"), QString(), campo(ordem, "ID_PRECO_ORIGINACAO"));
                recusa(QStringLiteral("Atenção! Espécie %1-%2 não localizada na Tabela de Preço Originação %3 - %4")
                           .arg(especie.toString(), campo(item, "Espécie do Gado").toString(),
                                campo(ordem, "ID_PRECO_ORIGINACAO").toString(), descricao.toString()));
            }
            situacao = situacaoPorTabela(preco, tabela.value(0, 0).toDouble(), tabela.value(0, 1).toDouble());
        } else {
            Query *neg = c.negociacao;
            // A missing or closed dataset counts as "not found". A successful locate moves the
            // dataset to the species' row, and the two reads below depend on that position.
            const bool achou = neg && neg->isActive()
                               && neg->locate(QStringLiteral("ID_ESPECIE_GADO"), especie);
            if (!achou)
                recusa(QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""));
            situacao = situacaoPorTabela(preco, neg->fieldByName(QStringLiteral("VALOR_TABELA")).asDouble(),
                                         neg->fieldByName(QStringLiteral("VALOR_MARGEM_NEGOCIACAO")).asDouble());
        }
        item.fieldByName(QStringLiteral("SITUACAO")).setValue(situacao.situacao);
        item.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).setValue(situacao.descricao);
        return;
    }
    if (c.validarCotaOc == 1) {
        const QString forma = campo(item, "FORMA_PAGAMENTO").toString();
        const SituacaoPreco situacao = situacaoPorCota(cotaDoDia(ordem, c, especie, forma), c.metodoCota, forma, preco);
        // When the quota rules give a refusal text, the call does not return and SITUACAO keeps
        // its earlier value.
        if (situacao.recusa)
            recusa(*situacao.recusa);
        item.fieldByName(QStringLiteral("SITUACAO")).setValue(situacao.situacao);
    }
    // Derived from SITUACAO as it stands now, so it must come after the quota branch has written
    // it.
    item.fieldByName(QStringLiteral("DESCRICAO_SITUACAO"))
        .setValue(descricaoSituacaoItem(campo(item, "SITUACAO").toString()));
}

} // namespace

// The quoted aliases become the field names used throughout this code and the parameter names in
// itensOrdemUpdateSql, so an alias must be renamed in all these places together. The left join
// keeps items without a breed in the list, and an item with a null SITUACAO reads as 'O'.
// DESCRICAO_SITUACAO is computed by the query, not a column of the item.
QStringList itensOrdemSql()
{
    return {
        "SELECT /*PRG# 3362*/ E.ID_ESPECIE_GADO AS \"Código\",",
        "       E.DESCRICAO AS \"Espécie do Gado\",",
        "       I.QUANTIDADE AS \"Quantidade\",",
        "       I.PESO_MEDIO AS \"Média de Peso\",",
        "       I.VALOR_PAUTA AS \"Valor Pauta\",",
        "       I.VALOR_ARROBA AS \"Valor Arroba\",",
        "       I.ID_ITEM_ORDEM_COMPRA_GADO, I.ID_ORDEM_COMPRA_GADO, I.OBSERVACAO, I.FORMA_PAGAMENTO, I.ID_RACA,",
        "       I.JUSTIFICATIVA, I.USUARIO_CRIACAO, I.DATA_CRIACAO,",
        "       RA.CODIGO_RACA, RA.DESCRICAO AS DESCRICAO_RACA,",
        "       COALESCE(I.SITUACAO, 'O') AS SITUACAO,",
        "       CASE COALESCE(I.SITUACAO, 'O') WHEN 'O' THEN 'Ok' WHEN 'L' THEN 'Liberado' WHEN 'A' THEN 'Ag. Liberação'",
        "            WHEN 'PO' THEN 'Preço Ok' WHEN 'DM' THEN 'Preço Dentro da Margem'",
        "            WHEN 'AM' THEN 'Preço Acima da Margem' END AS DESCRICAO_SITUACAO,",
        "       I.ALIQUOTA_COMISSAO",
        "  FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO I",
        "  JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO",
        "  LEFT JOIN XARVO_PEC.RACA RA ON RA.ID_RACA = I.ID_RACA",
        " WHERE I.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)",
        " ORDER BY I.ID_ITEM_ORDEM_COMPRA_GADO",
    };
}

// Only columns of the item table are written; the breed's code and description and
// DESCRICAO_SITUACAO are for display. Updates and deletes find the row by the OLD_ value of its
// key.
platform::db::UpdateSql itensOrdemUpdateSql()
{
    platform::db::UpdateSql u;
    u.insertSql = QStringList{
        "INSERT /*PRG# 3362*/ INTO XARVO_PEC.ITEM_ORDEM_COMPRA_GADO",
        "  (ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,",
        "   OBSERVACAO, FORMA_PAGAMENTO, VALOR_PAUTA, ID_RACA, SITUACAO, ALIQUOTA_COMISSAO, JUSTIFICATIVA,",
        "   USUARIO_CRIACAO, DATA_CRIACAO)",
        "VALUES (:\"Código\", :\"Quantidade\", :\"Média de Peso\", :\"Valor Arroba\", :ID_ITEM_ORDEM_COMPRA_GADO,",
        "   :ID_ORDEM_COMPRA_GADO, :OBSERVACAO, :FORMA_PAGAMENTO, :\"Valor Pauta\", :ID_RACA, :SITUACAO,",
        "   :ALIQUOTA_COMISSAO, :JUSTIFICATIVA, :USUARIO_CRIACAO, :DATA_CRIACAO)",
    };
    // The creation user and date and the order id are left out, so an edit keeps what the insert
    // stored.
    u.modifySql = QStringList{
        "UPDATE /*PRG# 3362*/ XARVO_PEC.ITEM_ORDEM_COMPRA_GADO SET",
        "  ID_ESPECIE_GADO = :\"Código\", QUANTIDADE = :\"Quantidade\", PESO_MEDIO = :\"Média de Peso\",",
        "  VALOR_ARROBA = :\"Valor Arroba\", OBSERVACAO = :OBSERVACAO, FORMA_PAGAMENTO = :FORMA_PAGAMENTO,",
        "  VALOR_PAUTA = :\"Valor Pauta\", ID_RACA = :ID_RACA, SITUACAO = :SITUACAO,",
        "  ALIQUOTA_COMISSAO = :ALIQUOTA_COMISSAO, JUSTIFICATIVA = :JUSTIFICATIVA",
        "WHERE ID_ITEM_ORDEM_COMPRA_GADO = :OLD_ID_ITEM_ORDEM_COMPRA_GADO",
    };
    u.deleteSql = QStringList{
        "DELETE /*PRG# 3362*/ FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO",
        "WHERE ID_ITEM_ORDEM_COMPRA_GADO = :OLD_ID_ITEM_ORDEM_COMPRA_GADO",
    };
    return u;
}

void Q_Item_Ordem_Compra_GadoAfterOpen(Query &itens)
{
    for (const char *nome : {"Média de Peso", "Valor Arroba"})
        itens.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.0000"));
    for (const char *nome : {"Valor Pauta", "ALIQUOTA_COMISSAO"})
        itens.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

// The id is drawn from the sequence already at insert, so the duplicate check in BeforePost has a
// key to exclude. SITUACAO and DESCRICAO_SITUACAO are set as a matching pair, since the
// description is not computed by the server until the row is read again.
void Q_Item_Ordem_Compra_GadoAfterInsert(Query &itens, const QVariant &ordem)
{
    itens.fieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"))
        .setValue(framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_ITEM_ORDEM_COMPRA_GADO")));
    itens.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(ordem);
    itens.fieldByName(QStringLiteral("FORMA_PAGAMENTO")).setValue(QStringLiteral("VI"));
    itens.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setValue(framework::RetornaUsuario());
    itens.fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(framework::DataHoraServidor());
    itens.fieldByName(QStringLiteral("SITUACAO")).setValue(QStringLiteral("O"));
    itens.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).setValue(QStringLiteral("Ok"));
}

// Order matters: blank fields are refused first, then unknown codes, then a repeated species,
// because each lookup relies on the values checked before it. Derived fields are written into the
// row while it is still being edited, so they are stored by the same post. A later refusal may
// leave some of them already filled in the row.
void Q_Item_Ordem_Compra_GadoBeforePost(Query &item, const ContextoItem &c)
{
    // Dereferenced without a test: the context must carry an order row, although its default is
    // null.
    Query &ordem = *c.ordem;
    auto &db = framework::DataBase();

    TComissaoEspecie comissao;
    // Loaded by the order's advisor code; used only at the end, to fill the commission rate.
    ComissaoEspecie(campo(ordem, "Código Assessor").toString(), comissao);

    // The order of this table is the order of the messages: with several blanks only the first is
    // reported, since the refusal aborts.
    static const std::pair<const char *, const char *> obrigatorios[] = {
        {"CODIGO_RACA", "ATENÇÃO: Raça não informada! "},
        {"Código", "ATENÇÃO: Espécie não informada! "},
        {"Quantidade", "ATENÇÃO: Quantidade não informada! "},
        {"Média de Peso", "ATENÇÃO: Média de peso não informada! "},
        {"Valor Arroba", "ATENÇÃO: Valor unitário não informado! "},
    };
    for (const auto &[nome, mensagem] : obrigatorios)
        if (textoVazio(campo(item, nome)))
            recusa(QString::fromUtf8(mensagem));

    // The user works with the breed's code while the item stores its id, so the code is translated
    // here, without surrounding spaces. No row gives a null, which means an unknown breed.
    const QVariant idRaca = db.scalar(
        QStringLiteral("SELECT ID_RACA FROM XARVO_PEC.RACA WHERE CODIGO_RACA = $1"),
        {campo(item, "CODIGO_RACA").toString().trimmed()});
    if (idRaca.isNull())
        recusa(QStringLiteral("Atenção: Raça não cadastrada!"));
    const QVariant especie = campo(item, "Código");
    if (db.scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.ESPECIE_GADO WHERE ID_ESPECIE_GADO = $1"), {especie}).isNull())
        recusa(QStringLiteral("Atenção: Espécie não cadastrada!"));

    const bool novo = item.state() == Query::State::Insert;
    // The repeat check runs only for a new item or a changed species. Editing just the quantity of
    // species 5 skips it; changing species 3 to 5 looks for another item with 5 in the same order.
    // The item's own id is excluded, so its stored row cannot count as a repeat.
    if (novo || item.fieldByName(QStringLiteral("Código")).oldValue().toInt() != especie.toInt()) {
        const QVariant repetida = db.scalar(
            QStringLiteral("SELECT 1 FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO"
                           " WHERE ID_ORDEM_COMPRA_GADO = $1 AND ID_ESPECIE_GADO = $2"
                           "   AND ID_ITEM_ORDEM_COMPRA_GADO <> $3"),
            {campo(ordem, "Número Ordem Compra"), especie, campo(item, "ID_ITEM_ORDEM_COMPRA_GADO")});
        if (!repetida.isNull()) {
            // Shown as an error rather than a warning, so recusa is not used here; the abort is
            // the same.
            platform::ui::Messages::error(
                QStringLiteral("Atenção: A espécie informada já foi cadastrada para esta ordem de compra."));
            platform::ui::abortSilently();
        }
    }

    // ID_RACA is the stored column, so without this a changed breed code would not reach the
    // database.
    item.fieldByName(QStringLiteral("ID_RACA")).setValue(idRaca);
    const QVariant pauta = db.scalar(
        QStringLiteral("SELECT DISTINCT C.VALOR FROM XARVO_PEC.PAUTA_COMPRA_GADO C"
                       " JOIN XARVO_MAT.ESTADO E ON E.UF = C.UF"
                       " JOIN XARVO_PEC.ESPECIE_GADO G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO"
                       " WHERE C.UF = $1 AND C.ID_ESPECIE_GADO = $2"),
        {campo(ordem, "UF"), especie});
    // With no tax-table entry for the order's state and species, the value already in the row is
    // kept.
    if (!pauta.isNull())
        item.fieldByName(QStringLiteral("Valor Pauta")).setValue(pauta);

    // Needs the species and price validated above; it may itself refuse and end the post.
    situacaoDoPreco(item, c);

    if (c.exigeJustificativa && textoVazio(campo(item, "JUSTIFICATIVA")))
        recusa(QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!"));

    // Serves only as an existence test: the species must have a weighing classification in the
    // order's company.
    if (db.scalar(QStringLiteral(" select 1 from XARVO_PEC.CLASSIFICACAO_PESAGEM c"
                                 " where c.id_especie_gado = $1 and c.codigo_empresa = $2"),
                  {especie, campo(ordem, "Empresa")})
            .isNull())
        recusa(QStringLiteral("Atenção! Não existe classificação pesagem para a Espécie Informada!"));

    // Fills the rate only when it is null, so one already entered is kept, including an explicit
    // 0. Advisors whose utiliza is not 1 leave the field untouched.
    if (comissao.utiliza == 1 && campo(item, "ALIQUOTA_COMISSAO").isNull())
        item.fieldByName(QStringLiteral("ALIQUOTA_COMISSAO"))
            .setValue(aliquotaComissaoEspecie(comissao.idEspecieComissao, especie.toInt()));
}

// The server multiplies and sums, and this code adds up the groups. The state comes from the
// property, through its postal code and city, not from the order's UF. A current tax-table value
// takes precedence over the one kept in the item, which in turn falls back to 0. For example, 10
// head at a table value of 2000 give 20000, and at 12% ICMS with no DESCONTO_ICMS the tax is 2400.
// The order row is changed but not posted here.
void CalculaTotais(Query &ordem)
{
    const auto grupos = framework::DataBase().exec(
        QStringLiteral(
            "SELECT /*PRG# 3362*/ sum(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE) AS VALOR_TOTAL,"
            "       sum(I.QUANTIDADE * COALESCE(P.VALOR, COALESCE(I.VALOR_PAUTA, 0))) AS VALOR_PAUTA,"
            "       sum(I.QUANTIDADE) AS CABECAS,"
            "       COALESCE(round(sum(I.QUANTIDADE * COALESCE(P.VALOR, COALESCE(I.VALOR_PAUTA, 0)))"
            "                      * ES.ALIQUOTA_ICMS_GADO / 100"
            "                      * CASE WHEN COALESCE(P.DESCONTO_ICMS, 0) = 0 THEN 1 ELSE P.DESCONTO_ICMS / 100 END, 2), 0)"
            "           AS VALOR_ICMS,"
            "       COALESCE(round(sum(I.QUANTIDADE * COALESCE(P.VALOR, COALESCE(I.VALOR_PAUTA, 0)))"
            "                      * PR.ALIQUOTA_FUNRURAL / 100, 2), 0) AS VALOR_FUNRURAL"
            "  FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO I"
            "  LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = $2"
            "  LEFT JOIN XARVO_FIN.CEP CEP ON CEP.CEP = PR.CEP"
            "  LEFT JOIN XARVO_FIN.CIDADE CI ON CI.ID_CIDADE = CEP.CODIGO_CIDADE"
            "  LEFT JOIN XARVO_MAT.ESTADO ES ON ES.UF = CI.UF"
            "  LEFT JOIN XARVO_PEC.PAUTA_COMPRA_GADO P ON P.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO AND P.UF = CI.UF"
            " WHERE I.ID_ORDEM_COMPRA_GADO = $1"
            " GROUP BY ES.ALIQUOTA_ICMS_GADO, PR.ALIQUOTA_FUNRURAL, P.DESCONTO_ICMS"),
        {campo(ordem, "Número Ordem Compra"), campo(ordem, "ID_PROPRIEDADE_RURAL")});
    double total = 0, pauta = 0, icms = 0, funrural = 0;
    qint64 cabecas = 0;
    // Items whose species differ in DESCONTO_ICMS come back as separate groups, so one order can
    // give several rows. ICMS and Funrural are already rounded to two places per group, so the
    // totals add rounded amounts. An order without items gives no rows and its totals become zero.
    for (int i = 0; i < grupos.rowCount(); ++i) {
        total += grupos.value(i, 0).toDouble();
        pauta += grupos.value(i, 1).toDouble();
        cabecas += grupos.value(i, 2).toLongLong();
        icms += grupos.value(i, 3).toDouble();
        funrural += grupos.value(i, 4).toDouble();
    }
    using platform::db::roundHalfEven;
    // A row already in insert or edit state is left in that state, so pending changes stay with
    // it.
    if (ordem.state() == Query::State::Browse)
        ordem.edit();
    // The rate and reduction fields are written as zero; only the computed amounts carry the
    // taxes.
    const std::pair<const char *, QVariant> valores[] = {
        {"ALIQUOTA_FUNRURAL", 0}, {"VALOR_FUNRURAL", roundHalfEven(funrural)}, {"ALIQUOTA_ICMS", 0},
        {"REDUCAO_ICMS", 0}, {"VALOR_ICMS", roundHalfEven(icms)}, {"Valor Total", roundHalfEven(total)},
        {"CABECA", cabecas}, {"TOTAL_PAUTA", roundHalfEven(pauta)},
    };
    for (const auto &[nome, valor] : valores)
        ordem.fieldByName(QString::fromUtf8(nome)).setValue(valor);
}

// Writes straight to the table and touches no Query, so item rows already loaded are not changed
// by this call. Only SITUACAO needs storing, because itensOrdemSql derives the description from it
// at the next read.
void AtualizaSituacaoItens(const QVariant &ordem, const QString &situacao)
{
    framework::DataBase().command(
        QStringLiteral("UPDATE XARVO_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = $2 WHERE ID_ORDEM_COMPRA_GADO = $1"),
        {ordem, situacao});
}

} // namespace purchase_orders
