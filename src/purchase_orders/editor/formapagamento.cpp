/*
 * Holds the rules for the payment instalments of a cattle order: the SQL that reads and stores
 * them, the defaults of a new row, the effect of choosing a payment form or title species, and the
 * checks before a row is posted. Choosing a form sets its days and, where needed, the due date.
 * Posting then checks the row against the order, the other instalments and the company's minimum
 * terms, and works out amount and cash status last. A refusal shows a message and leaves through a
 * silent abort, so code after a check can rely on it. Settings and the order row come in through
 * ContextoPagamento.
 */
#include "formapagamento.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/displayformat.h"
#include "platform/db/numeric.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"

#include <QDateTime>

using platform::db::Query;

namespace purchase_orders {

namespace {

// Does not return, so callers need no return or else after it. The row is not cancelled here and
// keeps what the user typed.
[[noreturn]] void recusa(const QString &mensagem)
{
    platform::ui::Messages::warning(mensagem);
    platform::ui::abortSilently();
}

[[noreturn]] void recusaErro(const QString &mensagem)
{
    platform::ui::Messages::error(mensagem);
    platform::ui::abortSilently();
}

QVariant campo(const Query &q, const char *nome)
{
    return q.fieldByName(QString::fromUtf8(nome)).value();
}

void define(Query &q, const char *nome, const QVariant &valor)
{
    q.fieldByName(QString::fromUtf8(nome)).setValue(valor);
}

bool editando(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

// A null value becomes an invalid date rather than an error.
QDate dataDe(const QVariant &valor)
{
    return valor.toDateTime().date();
}

} // namespace

// Both named parameters must be set before opening: the company selects the cash limit and the
// order selects the rows. The CAIXA_DISPONIVEL column shows the limit now on record for the
// instalment's day, while STATUS_CX compares with the amount stored in the row. With an instalment
// of 500, 600 stored and a limit since lowered to 400, the row shows 400 and OK.
QStringList formaPagamentoSql()
{
    return {
        "SELECT /*PRG# 3362*/ P.CODIGO_FORMA_PAGAMENTO AS \"Código\",",
        "       F.DESCRICAO AS \"Descrição\",",
        "       P.DATA AS \"Data\",",
        "       P.PORCENTAGEM AS \"Percentual\",",
        "       P.ID_FORMA_PAGAMEN_ORDEM_COMPRA, P.ID_ORDEM_COMPRA_GADO, P.SEQUENCIAL_ESPECIE_TITULO,",
        "       E.CODIGO_ESPECIE AS ESPECIE_TITULO,",
        "       P.FORMA_PAGAMENTO,",
        "       F.DIAS,",
        "       CASE P.FORMA_PAGAMENTO WHEN 'VI' THEN 'A Vista' WHEN 'PR' THEN 'A Prazo' END AS DESCRICAO_FORMA_PAGAMENTO,",
        "       COALESCE(P.VALOR_PARCELA, 0) AS VALOR_PARCELA,",
        "       COALESCE((SELECT COALESCE(A.CAIXA_DISPONIVEL, 0) FROM XARVO_PEC.ALCADA_COMPRA_DIARIA A",
        "                  WHERE A.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)",
        "                    AND A.DATA = CAST(P.DATA AS date)), 0) AS CAIXA_DISPONIVEL,",
        "       CASE WHEN COALESCE(P.VALOR_PARCELA, 0) <= COALESCE(P.CAIXA_DISPONIVEL, 0) THEN 'OK'",
        "            ELSE 'Excedido' END AS STATUS_CX",
        "  FROM XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA P",
        "  LEFT JOIN XARVO_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO",
        "  LEFT JOIN XARVO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_TITULO",
        " WHERE P.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS numeric)",
        " ORDER BY P.DATA, P.ID_FORMA_PAGAMEN_ORDEM_COMPRA",
    };
}

// The quoted parameter names repeat the column aliases of formaPagamentoSql, so an alias renamed
// there must be renamed here too. Columns that come from joins or are calculated, such as
// STATUS_CX and DIAS, are not written.
platform::db::UpdateSql formaPagamentoUpdateSql()
{
    platform::db::UpdateSql u;
    u.insertSql = QStringList{
        "INSERT /*PRG# 3362*/ INTO XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA",
        "  (CODIGO_FORMA_PAGAMENTO, PORCENTAGEM, ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO,",
        "   SEQUENCIAL_ESPECIE_TITULO, FORMA_PAGAMENTO, DATA, VALOR_PARCELA, CAIXA_DISPONIVEL)",
        "VALUES (:\"Código\", :\"Percentual\", :ID_FORMA_PAGAMEN_ORDEM_COMPRA, :ID_ORDEM_COMPRA_GADO,",
        "   :SEQUENCIAL_ESPECIE_TITULO, :FORMA_PAGAMENTO, :\"Data\", :VALOR_PARCELA, :CAIXA_DISPONIVEL)",
    };
    u.modifySql = QStringList{
        "UPDATE /*PRG# 3362*/ XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA SET",
        "  CODIGO_FORMA_PAGAMENTO = :\"Código\", PORCENTAGEM = :\"Percentual\",",
        "  ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO, SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,",
        "  FORMA_PAGAMENTO = :FORMA_PAGAMENTO, DATA = :\"Data\", VALOR_PARCELA = :VALOR_PARCELA,",
        "  CAIXA_DISPONIVEL = :CAIXA_DISPONIVEL",
        "WHERE ID_FORMA_PAGAMEN_ORDEM_COMPRA = :OLD_ID_FORMA_PAGAMEN_ORDEM_COMPRA",
    };
    u.deleteSql = QStringList{
        "DELETE /*PRG# 3362*/ FROM XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA",
        "WHERE ID_FORMA_PAGAMEN_ORDEM_COMPRA = :OLD_ID_FORMA_PAGAMEN_ORDEM_COMPRA",
    };
    return u;
}

// Sets how the numbers and the date are shown; the values keep their full precision. It has to run
// after opening, when the fields exist.
void Q_Forma_PagamentoAfterOpen(Query &parcelas)
{
    parcelas.fieldByName(QStringLiteral("Percentual")).setDisplayFormat(QStringLiteral("##,###,##0.00%"));
    for (const char *nome : {"VALOR_PARCELA", "CAIXA_DISPONIVEL"})
        parcelas.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    parcelas.fieldByName(QStringLiteral("Data")).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
}

// The key is taken at insertion, which lets Q_Forma_PagamentoBeforePost leave the new row out when
// it sums the other instalments. The zeros stand until CalculaParcelaFormaPagamento fills in the
// amounts.
void Q_Forma_PagamentoAfterInsert(Query &parcelas, const QVariant &ordem)
{
    define(parcelas, "ID_FORMA_PAGAMEN_ORDEM_COMPRA",
           framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_FORMA_PAGAMENTO_COMPRA")));
    define(parcelas, "ID_ORDEM_COMPRA_GADO", ordem);
    define(parcelas, "VALOR_PARCELA", 0);
    define(parcelas, "CAIXA_DISPONIVEL", 0);
}

// An instalment equal to the available cash is OK. The comparison is made in cents so that tiny
// binary remainders do not turn 500.00 against 500.00 into Excedido.
QString statusCaixa(double valorParcela, double caixaDisponivel)
{
    return platform::db::compareCents(caixaDisponivel, valorParcela) >= 0 ? QStringLiteral("OK")
                                                                          : QStringLiteral("Excedido");
}

// Exactly 100 is allowed, as a single instalment may cover the whole order.
bool percentualExcedido(double percentual)
{
    return percentual > 100;
}

// Outside an edit or insert it does nothing, since the fields could not be set. The three fields
// are written together so that the status on screen agrees with the amounts before the list is
// read again.
void CalculaParcelaFormaPagamento(Query &parcelas, const ContextoPagamento &c)
{
    if (!editando(parcelas))
        return;
    const QVariant caixa = framework::DataBase().scalar(
        QStringLiteral("SELECT COALESCE(CAIXA_DISPONIVEL, 0) FROM XARVO_PEC.ALCADA_COMPRA_DIARIA"
                       " WHERE CODIGO_EMPRESA = $1 AND DATA = CAST($2 AS date)"),
        {c.empresaLinha, campo(parcelas, "Data")});
    // A day without a limit on record counts as no cash, so an instalment of a cent or more is
    // then Excedido.
    const double disponivel = caixa.isNull() ? 0.0 : caixa.toDouble();
    // With 30 percent of an order of 2000.00 the instalment is 30 * 2000 / 100 = 600.00.
    const double valor = campo(parcelas, "Percentual").toDouble() * campo(*c.ordem, "Valor Total").toDouble() / 100;
    define(parcelas, "CAIXA_DISPONIVEL", disponivel);
    define(parcelas, "VALOR_PARCELA", valor);
    define(parcelas, "STATUS_CX", statusCaixa(valor, disponivel));
}

void AplicaFormaPagamento(Query &parcelas, const QVariant &codigo, const ContextoPagamento &c)
{
    const auto forma = framework::DataBase().exec(
        QStringLiteral("SELECT CODIGO_FORMA_PAGAMENTO, DESCRICAO, DATA, DIAS, TIPO FROM XARVO_MAT.FORMA_PAGAMENTO"
                       " WHERE CODIGO_FORMA_PAGAMENTO = $1"),
        {codigo});
    const bool achou = forma.rowCount() > 0;
    if (!editando(parcelas))
        parcelas.edit();
    // Read before DIAS is overwritten below, because the due date depends on whether the days
    // really changed.
    const QVariant diasAntes = campo(parcelas, "DIAS");
    const int dias = achou ? forma.value(0, 3).toInt() : 0;
    const QString tipo = achou ? forma.value(0, 4).toString() : QString();
    // An unknown code is stored as 0 with 0 days and empty texts, and is not refused here. As 0 is
    // not null, the percentage checks at posting still apply to it.
    define(parcelas, "Código", achou ? forma.value(0, 0) : QVariant(0));
    define(parcelas, "Descrição", achou ? forma.value(0, 1) : QVariant());
    define(parcelas, "FORMA_PAGAMENTO", achou ? QVariant(tipo) : QVariant());
    define(parcelas, "DIAS", dias);
    define(parcelas, "DESCRICAO_FORMA_PAGAMENTO",
           tipo == QLatin1String("VI") ? QVariant(QStringLiteral("A Vista"))
           : tipo == QLatin1String("PR") ? QVariant(QStringLiteral("A Prazo")) : QVariant());

    // A date already there survives when the new form has the same days, so a date typed by hand
    // is not lost. An empty date, or days that were empty or different, leads to a new one.
    const bool mantemData = !campo(parcelas, "Data").isNull() && !diasAntes.isNull() && diasAntes.toInt() == dias;
    if (mantemData)
        return;
    const QDate abate = dataDe(campo(*c.ordem, "Data Abate"));
    // The term runs from the slaughter date: 10 March with 30 days gives 9 April. With
    // ativaAlcadaCompra on, that date is passed to a database function along with the company, and
    // the date it returns is used instead.
    QDate vencimento = abate.addDays(dias);
    if (c.ativaAlcadaCompra)
        vencimento = framework::DataBase()
                         .scalar(QStringLiteral("SELECT xarvo_fin.pkg_financeiro_dia_util($1, CAST($2 AS date)) AS DATA"),
                                 {c.empresaLinha, vencimento})
                         .toDateTime()
                         .date();
    define(parcelas, "Data", QDateTime(vencimento, QTime(0, 0)));
}

void AplicaEspecieTitulo(Query &parcelas, const QString &codigo)
{
    const auto especie = framework::DataBase().exec(
        QStringLiteral("SELECT SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE FROM XARVO_FIN.ESPECIE_TITULO"
                       " WHERE CODIGO_ESPECIE = $1"),
        {codigo.trimmed().toUpper()});
    // The row is put into edit before either branch, as both set fields.
    if (!editando(parcelas))
        parcelas.edit();
    if (especie.rowCount() > 0) {
        define(parcelas, "SEQUENCIAL_ESPECIE_TITULO", especie.value(0, 0));
        define(parcelas, "ESPECIE_TITULO", especie.value(0, 1));
    } else {
        define(parcelas, "SEQUENCIAL_ESPECIE_TITULO", 0);
        define(parcelas, "ESPECIE_TITULO", QVariant());
    }
    // The fields are cleared before the refusal, so the row stays in edit without a species and
    // the old one cannot be posted by mistake.
    if (campo(parcelas, "SEQUENCIAL_ESPECIE_TITULO").toInt() == 0)
        recusa(QStringLiteral("Atenção, Espécie é um campo necessário"));
}

// The order of the steps matters: the payment code is settled before the minimum term is looked up
// by it, and the instalment is calculated after the last check. While atualizandoSituacao is set,
// both checks and calculation are skipped.
void Q_Forma_PagamentoBeforePost(Query &p, const ContextoPagamento &c)
{
    if (c.atualizandoSituacao)
        return;
    auto &db = framework::DataBase();
    const Query &ordem = *c.ordem;

    // A lot with a closed settlement that was not cancelled blocks the change. Unlike the other
    // refusals, this one cancels the edit before aborting, so the typed values are dropped.
    // Without a current lot there is nothing to look up.
    if (!c.loteAtual.isNull()
        && !db.scalar(QStringLiteral("SELECT 1 FROM XARVO_PEC.ACERTO A"
                                     "  JOIN XARVO_PEC.ACERTO_LOTE L ON L.ID_ACERTO = A.ID_ACERTO"
                                     " WHERE L.ID_LOTE_ABATE = $1 AND A.ENCERRADO = 1 AND A.CANCELADO = 0"),
                      {c.loteAtual})
                .isNull()) {
        platform::ui::Messages::warning(QStringLiteral("Operação não Permitida!\r\nOrdem de Compra Faturada!"));
        p.cancel();
        platform::ui::abortSilently();
    }

    if (!campo(p, "Código").isNull()) {
        const QVariant percentual = campo(p, "Percentual");
        if (percentual.isNull() || percentual.toDouble() <= 0)
            recusa(QStringLiteral("Atenção, Percentual é um campo necessário"));
        if (percentual.toDouble() > 100)
            recusa(QStringLiteral("Soma do Percentual não deve ultrapassar 100%"));
        // The sum comes from the stored rows and leaves this one out by its key; otherwise an
        // edited instalment would count twice. With 60 stored elsewhere, 40 passes and 40.01 is
        // refused.
        const double outras = db.scalar(QStringLiteral("SELECT COALESCE(sum(PORCENTAGEM), 0)"
                                                       "  FROM XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                                                       " WHERE ID_ORDEM_COMPRA_GADO = $1"
                                                       "   AND ID_FORMA_PAGAMEN_ORDEM_COMPRA <> $2"),
                                        {campo(ordem, "Número Ordem Compra"), campo(p, "ID_FORMA_PAGAMEN_ORDEM_COMPRA")})
                                .toDouble();
        if (platform::db::compareCents(outras + percentual.toDouble(), 100) > 0)
            recusa(QStringLiteral("Soma do Percentual não deve ultrapassar 100%"));
    }

    // The description decides the code when it is one of the two known texts; with another text
    // the code stays as it was.
    const QString descricao = campo(p, "DESCRICAO_FORMA_PAGAMENTO").toString();
    if (descricao == QLatin1String("A Vista"))
        define(p, "FORMA_PAGAMENTO", QStringLiteral("VI"));
    else if (descricao == QLatin1String("A Prazo"))
        define(p, "FORMA_PAGAMENTO", QStringLiteral("PR"));

    const QVariant data = campo(p, "Data");
    // Payment on the day of slaughter is accepted, as only the date part is compared. An empty
    // payment date passes.
    if (!data.isNull() && dataDe(campo(ordem, "Data Abate")) > dataDe(data))
        recusa(QStringLiteral("A Data do Pagamento não pode ser menor do que a Data do Abate !"));

    if (campo(p, "ESPECIE_TITULO").toString().trimmed().isEmpty())
        recusa(QStringLiteral("Informe a espécie corretamente !"));

    // The term checks below use the days of the chosen form, not the distance between slaughter
    // and the date in the row.
    const int dias = campo(p, "DIAS").toInt();
    QVariant empenho;
    if (campo(ordem, "COMPRA_TRANSFERENCIA").toInt() == 1)
        empenho = c.empenhoTransferencia;
    else
        empenho = framework::ValorConfiguracao(campo(p, "FORMA_PAGAMENTO").toString() != QLatin1String("VI")
                                                   ? QStringLiteral("EMPENHO_A_PRAZO")
                                                   : QStringLiteral("EMPENHO_A_VISTA"));
    if (!empenho.isNull() && !empenho.toString().isEmpty()) {
        // The condition on the account sits in the join, so the company's row still comes back
        // when the account has no minimum of its own. DIAS_CONTA is then null.
        const auto prazos = db.exec(QStringLiteral("SELECT P.DIAS_MINIMO_VENCIMENTO AS DIAS_PADRAO,"
                                                   "       E.DIAS_MINIMO_VENCIMENTO AS DIAS_CONTA"
                                                   "  FROM XARVO_FIN.PARAMETROS P"
                                                   "  LEFT JOIN XARVO_FIN.PARAMETROS_EMPENHO E"
                                                   "         ON E.ID_PARAMETRO = P.ID_PARAMETRO AND CAST(E.CODIGO_EMPENHO AS text) = $2"
                                                   " WHERE P.CODIGO_EMPRESA = $1"),
                                    {campo(ordem, "Empresa"), empenho.toString()});
        if (prazos.rowCount() > 0) {
            const QVariant padrao = prazos.value(0, 0);
            const QVariant conta = prazos.value(0, 1);
            // The account's minimum replaces the company's, even when it is lower. For a form of 7
            // days and a company minimum of 10, an account minimum of 5 lets it pass, while an
            // account without one has it refused.
            if (conta.isNull() && !padrao.isNull() && padrao.toInt() > dias)
                recusaErro(QStringLiteral("A forma de pagamento nao será gravada!\rA data informada deverá ser maior que "
                                          "%1 dias! Por favor, verifique a configuração nos Parametros Financeiros, "
                                          "Guia Vencimentos! ")
                               .arg(padrao.toInt()));
            if (!conta.isNull() && conta.toInt() > dias)
                recusaErro(QStringLiteral("A forma de pagamento nao será gravada!\rPara a conta contabil %1 a data "
                                          "informada deverá ser maior que %2 dias! Por favor, verifique a "
                                          "configuração nos Parametros Financeiros, Guia Vencimentos!")
                               .arg(empenho.toString())
                               .arg(conta.toInt()));
        }
    }

    const int prazoNegociado = campo(ordem, "DIAS_PRAZO_NEGOCIADO").toInt();
    // Applies only with both settings at these values and a negotiated term above 0. For 30
    // negotiated days a form of 28 is refused and one of 30 passes.
    if (c.validarCotaOc == 2 && c.informarPrecoTabelaOc == 1 && prazoNegociado > 0 && prazoNegociado > dias)
        recusa(QStringLiteral("Atenção! Forma de Pagamento não permitida. Esta forma de pagamento possui %1 dias de "
                              "prazo e o Prazo Mínimo negociado é de %2 dias")
                   .arg(dias)
                   .arg(prazoNegociado));

    // Done last so that the amount and cash limit stored belong to the percentage and date just
    // accepted.
    CalculaParcelaFormaPagamento(p, c);
}

QString formasPagamentoPesquisaSql(const ContextoPagamento &c)
{
    QString sql = QStringLiteral("SELECT codigo_forma_pagamento \"Código\", descricao \"Descrição\", data \"Data\","
                                 " dias \"Dias\", tipo \"Tipo\" FROM xarvo_mat.forma_pagamento");
    const int prazo = campo(*c.ordem, "DIAS_PRAZO_NEGOCIADO").toInt();
    // The same condition as in Q_Forma_PagamentoBeforePost, so the search does not offer forms
    // that posting would refuse for their term. The :dias_prazo parameter is in the text only in
    // this case, and the caller has to bind it only then.
    if (c.validarCotaOc == 2 && c.informarPrecoTabelaOc == 1 && prazo > 0)
        sql += QStringLiteral(" WHERE dias >= CAST(:dias_prazo AS integer)");
    return sql + QStringLiteral(" ORDER BY descricao");
}

} // namespace purchase_orders
