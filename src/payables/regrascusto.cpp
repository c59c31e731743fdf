/*
 * Decides whether the cost distribution of a payable title may be changed, and starts the database
 * routines that rebuild it. The refusal functions return an empty result for "allowed" and
 * otherwise the message for the user. recusaLinhaCusto is the central path: it picks the
 * commitment-link or the unified-chart checks, then tests commitment group, due time, ledger
 * account and entry-note regime, and stops at the first refusal. Regeneration from the note and
 * the apportionment table are handed to database functions, each call in its own transaction.
 * Permissions and cost objects are looked up for the database session's user.
 */
#include "regrascusto.h"

#include "platform/db/displayformat.h"
#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace payables {

using platform::db::Session;
using platform::db::Transaction;

// The text holds accented letters in a plain char array, so it has to be turned into a QString as
// UTF-8, as recusaLinhaCusto does; reading it as Latin-1 would garble it.
const char *const MensagemCustoDaNota =
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, "
    "é necessário ajustar a Distribuição Financeira da Nota!";

// Gives the infinitive that fills the "%1" of the permission messages. Excluir leaves the switch
// for the final return, so there is a result on every path.
QString nomeAcao(AcaoDistribuicao acao)
{
    switch (acao) {
    case AcaoDistribuicao::Adicionar:
        return QStringLiteral("adicionar");
    case AcaoDistribuicao::Alterar:
        return QStringLiteral("alterar");
    case AcaoDistribuicao::Excluir:
        break;
    }
    return QStringLiteral("excluir");
}

// Works in two stages: a general flag of the employee row, which governs adding and changing as
// well as deleting, and then a second flag for titles already approved or endorsed.
QString recusaPermissaoDistribuicao(Session &db, AcaoDistribuicao acao, const QString &situacaoAprovacao,
                                    const QString &origem)
{
    const QVariant permite = db.scalar(QStringLiteral("SELECT /*PRG #4050*/ PERMITE_EXCLUIR_DISTRIB_FIN"
                                                      "  FROM XARVO_RH.FUNCIONARIO WHERE USERNAME = upper(session_user)"));
    // Here a missing flag refuses; the second stage treats a missing flag the other way round.
    if (permite.isNull() || permite.toInt() == 0)
        return QStringLiteral("Usuário não possui permissão para %1 a Distribuição Financeira !").arg(nomeAcao(acao));
    // MAX with COALESCE gives one number even when the configuration table is empty, which then
    // counts as approval switched off.
    const bool aprovacao =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(APROVACAO_PAGAMENTO), 0) FROM XARVO.CONFIG_XARVO")).toInt() == 1;
    // The second stage applies only while payment approval is in use, to situations "A" and "V",
    // and not to titles of origin "P".
    if (aprovacao && (situacaoAprovacao == QLatin1String("A") || situacaoAprovacao == QLatin1String("V"))
        && origem != QLatin1String("P")) {
        const auto linha = db.exec(QStringLiteral("SELECT /*PRG #4044*/ ALTERAR_DISTRIBUICAO FROM XARVO_RH.FUNCIONARIO"
                                                  " WHERE USERNAME = upper(session_user)"));
        // Only a stored 0 refuses. toInt() turns null into 0 as well, so the null test is needed
        // to let an unset flag pass; a user without an employee row passes this stage too.
        if (linha.rowCount() > 0 && linha.value(0, 0).toInt() == 0 && !linha.value(0, 0).isNull())
            return QStringLiteral("Usuário não possui permissão para %1 a Distribuição Financeira de Títulos Aprovados "
                                  "ou Vistados !")
                .arg(nomeAcao(acao));
    }
    return {};
}

// Compares the sum of the stored cost lines with the title's value, so the lines have to be
// written before the call for it to see them. A zero value needs no apportionment.
QString recusaRateio(Session &db, const QVariant &sequencialTitulo, const QVariant &especie, const Decimal &valor)
{
    if (valor.isZero())
        return {};
    const QVariant obrigatorio =
        db.scalar(QStringLiteral("SELECT OBRIGATORIO_RATEIO_CUSTO_PAGAR FROM XARVO_FIN.ESPECIE_TITULO"
                                 " WHERE SEQUENCIAL_ESPECIE_TITULO = CAST($1 AS integer)"),
                  {especie});
    // An unset flag converts to 0 and means the kind does not require an apportionment.
    if (obrigatorio.toInt() != 1)
        return {};
    const Decimal total = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT /*PRG #4044*/ SUM(VALOR) TOTAL FROM XARVO_FIN.CUSTO_TITULO_PAGAR"
                                 " WHERE SEQUENCIAL_TITULO_PAGAR = CAST($1 AS integer)"),
                  {sequencialTitulo}));
    // Both sides are rounded to cents first, so 100.004 agrees with 100.00 while 99.99 is refused.
    // The conversion to double further down serves the message only and does not affect the
    // comparison.
    if (total.rounded(2) == valor.rounded(2))
        return {};
    const QString mascara = QStringLiteral("##,###,###,##0.00");
    return QStringLiteral("O total do rateio custo ( %1 ) não confere com o \r\nvalor do título ( %2 ) !")
        .arg(platform::db::formatDisplay(total.rounded(2).toFixed(2).toDouble(), mascara),
             platform::db::formatDisplay(valor.rounded(2).toFixed(2).toDouble(), mascara));
}

// True when title and note both have origin "M" and the note was entered on or after the
// configured start date. With a start of 1 March, a note of 1 March is governed and one of 28
// February is not. A title without a note finds no row in the join and gives false.
bool custoRegidoPelaNota(Session &db, const QVariant &sequencialTitulo)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM XARVO_FIN.TITULO_PAGAR T"
                               "  JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA"
                               "  CROSS JOIN XARVO.CONFIG_XARVO C"
                               " WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST($1 AS integer)"
                               "   AND T.ORIGEM = 'M' AND N.ORIGEM = 'M'"
                               "   AND C.DATA_SISTEMA_CUSTO_NE IS NOT NULL AND N.DATA_ENTRADA IS NOT NULL"
                               "   AND C.DATA_SISTEMA_CUSTO_NE <= N.DATA_ENTRADA"),
                {sequencialTitulo})
        .toInt()
        > 0;
}

// Only answers the question; regeraCustoDaNota does the work and does not ask again. Unlike
// custoRegidoPelaNota, it measures the start date against the issue date passed in, not the note's
// entry date, and looks at no origin.
bool deveRegerarCustoDaNota(Session &db, const QVariant &sequencialTitulo, const QVariant &notaEntrada,
                            const QDate &emissao, bool valorAlterado)
{
    if (notaEntrada.isNull() || notaEntrada.toString().isEmpty() || !emissao.isValid())
        return false;
    const bool semLinha = db.scalar(QStringLiteral("SELECT COUNT(*) FROM XARVO_FIN.CUSTO_TITULO_PAGAR"
                                                   " WHERE SEQUENCIAL_TITULO_PAGAR = CAST($1 AS integer)"),
                                    {sequencialTitulo})
                              .toInt()
        == 0;
    // Existing lines are left alone while the value is unchanged; a title with no lines qualifies
    // even without a change of value.
    if (!semLinha && !valorAlterado)
        return false;
    const QVariant desde = db.scalar(QStringLiteral("SELECT MAX(DATA_SISTEMA_CUSTO_NE) FROM XARVO.CONFIG_XARVO"));
    // Without a configured start date nothing is regenerated. The start day itself counts as
    // inside the regime.
    return !desde.isNull() && desde.toDate() <= emissao;
}

void regeraCustoDaNota(Session &db, const QVariant &notaEntrada, const QVariant &sequencialTitulo,
                       const QDate &vencimento)
{
    // The function is run through a SELECT for its effect on the tables, and its result is
    // ignored. The commit makes that effect permanent, so the caller should have settled
    // beforehand whether to regenerate.
    Transaction tx(db);
    db.exec(QStringLiteral("SELECT XARVO_MAT.PKG_NOTA_ENTRADA_CUSTO_GERA_CUSTO_TITULO_PAGAR("
                           "CAST($1 AS numeric), CAST($2 AS numeric), CAST($3 AS timestamp))"),
            {notaEntrada, sequencialTitulo, vencimento});
    tx.commit();
}

void aplicaTabelaRateio(Session &db, const QVariant &tabela, const QVariant &sequencialTitulo)
{
    // Same pattern as regeraCustoDaNota: the database function adds the title's cost lines from
    // the table, and the commit keeps them.
    Transaction tx(db);
    db.exec(QStringLiteral("SELECT XARVO_GER.PKG_TABELA_RATEIO_ITEM_INCLUIR_CUSTO_TITULO_PAGAR("
                           "CAST($1 AS numeric), CAST($2 AS numeric))"),
            {tabela, sequencialTitulo});
    tx.commit();
}

QString descricaoTabelaRateio(Session &db, const QVariant &tabela)
{
    // Takes the code as typed: " 12 " is looked up as 12, while blank text or text that is no
    // integer gives an empty description without a query.
    if (tabela.toString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const int codigo = tabela.toString().trimmed().toInt(&ok);
    if (!ok)
        return {};
    return db
        .scalar(QStringLiteral("SELECT DESCRICAO FROM XARVO_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = $1"), {codigo})
        .toString();
}

namespace {

// Only the presence of a row matters, so the check queries select a constant and duplicates from
// their joins do no harm.
bool existe(Session &db, const QString &sql, const QVariantList &params)
{
    return db.exec(sql, params).rowCount() > 0;
}

// The cost objects of the database user's employee row that are active.
const char *const ObjetosDoUsuario =
    "SELECT OCF.CODIGO_OBJETO_CUSTO FROM XARVO_GER.OBJETO_CUSTO_FUNCIONARIO OCF"
    "  JOIN XARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO"
    "  JOIN XARVO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO"
    " WHERE F.USERNAME = upper(session_user) AND O.ATIVO = 1";

// Ledger accounts numbered as the commitment ($1) together with the cost
// objects configured for them (alias X), for the unified chart.
const char *const ContasDoEmpenho =
    "SELECT 1 FROM XARVO_FIS.CONTA_CONTABIL CC"
    "  JOIN XARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X ON X.CONTA_CONTABIL = CC.CONTA_CONTABIL"
    " WHERE CC.CONTA = CAST($1 AS integer)";

// Checks A to D of the commitment chart: the commitment links of
// XARVO_GER.EMPENHO_CONTA in the title's company.
RecusaLinha recusaEmpenhoConta(Session &db, const LinhaCusto &linha, const QVariant &codigoEmpresa, bool metodoC)
{
    // The subquery finds the user on the server and has no placeholders of its own, so it can be
    // spliced into the checks without shifting their $1 to $3.
    const QString objetosDoUsuario = QLatin1String(ObjetosDoUsuario);
    const bool temObjeto = !linha.objetoCusto.isNull() && !linha.objetoCusto.toString().isEmpty();
    // A line without a cost object is looked up as object 0, so check C accepts it only if the
    // commitment has a link stored under 0. B and D are skipped for such a line.
    const QVariant objeto = temObjeto ? linha.objetoCusto : QVariant(0);
    // A. The commitment is booked by one of the user's cost objects.
    if (!metodoC
        && !existe(db,
                   QStringLiteral("SELECT 1 FROM XARVO_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = CAST($1 AS integer)"
                                  "   AND EC.CODIGO_EMPRESA = CAST($2 AS integer) AND EC.CODIGO_OBJETO_CUSTO IN (")
                       + objetosDoUsuario + QLatin1Char(')'),
                   {linha.empenho, codigoEmpresa}))
        return {QStringLiteral("Empenho Inexistente ou não permitido para o usuário!")};
    // B and D. The cost object is the user's and linked to the commitment.
    const QString objetoDoUsuario =
        QStringLiteral("SELECT 1 FROM XARVO_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = CAST($1 AS integer)"
                       "   AND EC.CODIGO_EMPRESA = CAST($2 AS integer) AND EC.CODIGO_OBJETO_CUSTO = CAST($3 AS integer)"
                       "   AND EC.CODIGO_OBJETO_CUSTO IN (")
        + objetosDoUsuario + QLatin1Char(')');
    // A is satisfied by one link to some object of the user; B asks about the very object of the
    // line. If the user has objects 10 and 20 and the commitment is linked to 10 and 30, object 30
    // passes A and is refused here.
    if (!metodoC && temObjeto && !existe(db, objetoDoUsuario, {linha.empenho, codigoEmpresa, objeto}))
        return {QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!")};
    // C. The commitment, active and financial, is valid for the cost object.
    if (!existe(db,
                QStringLiteral("SELECT 1 FROM XARVO_GER.EMPENHO_CONTA EC"
                               "  JOIN XARVO_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO"
                               " WHERE EC.CODIGO_EMPENHO = CAST($1 AS integer) AND EC.CODIGO_EMPRESA = CAST($2 AS integer)"
                               "   AND EC.CODIGO_OBJETO_CUSTO = CAST($3 AS integer)"
                               "   and E.ativo                   = 1"
                               "   and E.tipo_empenho_financeiro = 1"),
                {linha.empenho, codigoEmpresa, objeto}))
        return {QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!")};
    // D repeats the query of B. Outside "METODO_C" the line has already passed it, so in practice
    // D decides under "METODO_C", where A and B are skipped: object 30 of a user who has only 10
    // and 20 can pass C and is stopped here.
    if (temObjeto && !existe(db, objetoDoUsuario, {linha.empenho, codigoEmpresa, objeto}))
        return {QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!")};
    return {};
}

// Checks A to D of the unified chart: the commitment is the number of a
// ledger account, and the account's configured cost objects take the place
// of the commitment links. Only an account of more than one cost object
// refuses (one of a single object gets it from the ledger-account rules).
RecusaLinha recusaContaUnificada(Session &db, const LinhaCusto &linha, const ContaDoEmpenho &conta, bool metodoC)
{
    if (conta.possuiObjetoCusto <= 1)
        return {};
    // The pieces are joined as text: `contas` ends in a WHERE condition and the other two begin
    // with AND. `doObjeto` brings in $2, so the parameter list needs the cost object exactly when
    // that piece is used.
    const QString contas = QLatin1String(ContasDoEmpenho);
    const QString doUsuario = QStringLiteral(" AND X.CODIGO_OBJETO_CUSTO IN (") + QLatin1String(ObjetosDoUsuario)
        + QLatin1Char(')');
    const QString doObjeto = QStringLiteral(" AND X.CODIGO_OBJETO_CUSTO = CAST($2 AS integer)");
    const bool temObjeto = !linha.objetoCusto.isNull() && !linha.objetoCusto.toString().isEmpty();
    const QVariant objeto = temObjeto ? linha.objetoCusto : QVariant(0);
    // A. The account is configured for one of the user's cost objects.
    if (!metodoC && !existe(db, contas + doUsuario, {linha.empenho}))
        return {QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!")};
    // B. The cost object is the user's and configured for the account.
    if (!metodoC && temObjeto && !existe(db, contas + doObjeto + doUsuario, {linha.empenho, objeto}))
        return {QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a "
                               "conta, verifique no Plano de Contas Unificado, aba Objeto Custo!")};
    // C. The cost object (none counting as 0) is configured for the account.
    if (!existe(db, contas + doObjeto, {linha.empenho, objeto}))
        return {QStringLiteral("Conta Contábil não cadastrada ou não permitida para o objeto de custo!")};
    // D. The condition of B, also under "METODO_C".
    if (temObjeto && !existe(db, contas + doObjeto + doUsuario, {linha.empenho, objeto}))
        return {QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!")};
    return {};
}

} // namespace

// Runs checks A to H and returns the first refusal, so their order decides which message the user
// sees. An accepted line comes back with an empty message and may carry a cost object changed by
// the ledger account, which the caller has to take over when objetoAjustado is set.
RecusaLinha recusaLinhaCusto(Session &db, const LinhaCusto &linha, const QVariant &sequencialTitulo,
                             const QVariant &codigoEmpresa)
{
    // "METODO_C" drops the user checks A and B in both variants; C and D still apply.
    const bool metodoC =
        db.scalar(QStringLiteral("SELECT MAX(CALCULO_FATURAMENTO) FROM XARVO.CONFIG_XARVO")).toString()
        == QLatin1String("METODO_C");
    {
        // The unified checks need both the account and the checagensDaConta switch. Otherwise the
        // commitment links decide, and only they depend on the title's company.
        const RecusaLinha recusa = linha.contaUnificada && linha.checagensDaConta
            ? recusaContaUnificada(db, linha, *linha.contaUnificada, metodoC)
            : recusaEmpenhoConta(db, linha, codigoEmpresa, metodoC);
        if (!recusa.isEmpty())
            return recusa;
    }
    // E. Commitment group of expenses or non-operating items.
    if (!existe(db,
                QStringLiteral("SELECT 1 FROM XARVO_GER.EMPENHO E"
                               "  JOIN XARVO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                               " WHERE E.CODIGO_EMPENHO = CAST($1 AS integer) AND G.TIPO IN ('D', 'I')"),
                {linha.empenho}))
        return {QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"),
                true};
    // F. Minimum due time: the billing place's (while unpaid), or the least of
    // the commitment's within the company's parameters; a shorter due time
    // needs a release of this due date for the user.
    const auto t = db.exec(
        QStringLiteral("SELECT CASE WHEN T.DATA_BAIXA IS NULL THEN COALESCE((SELECT MAX(P.DIAS_MINIMO_VENCIMENTO)"
                       "                 FROM XARVO_FIN.PARAMETROS P WHERE P.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL), 0)"
                       "            ELSE 0 END,"
                       "       COALESCE((SELECT MIN(E.DIAS_MINIMO_VENCIMENTO) FROM XARVO_FIN.PARAMETROS_EMPENHO E"
                       "                   JOIN XARVO_FIN.PARAMETROS P ON P.ID_PARAMETRO = E.ID_PARAMETRO"
                       "                  WHERE P.CODIGO_EMPRESA = T.CODIGO_EMPRESA"
                       "                    AND E.CODIGO_EMPENHO = CAST($2 AS integer)), -1),"
                       "       CAST(T.DATA_VENCIMENTO AS date) - CAST(T.DATA_EMISSAO AS date),"
                       "       XARVO_FIN.PKG_TITULO_PAGAR_LIBERACAOVENCIMENTOPAGAR(T.CODIGO_EMPRESA, T.CODIGO_FORNECEDOR,"
                       "           T.NUMERO_TITULO, UPPER(TRIM(xarvo.usuario())), T.DATA_VENCIMENTO)"
                       "  FROM XARVO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST($1 AS integer)"),
        {sequencialTitulo, linha.empenho});
    // Without a title row, or with the due or issue date missing, there is no due time to measure
    // and the check is skipped.
    if (t.rowCount() == 1 && !t.isNull(0, 2)) {
        int minimo = t.value(0, 0).toInt();
        // The -1 from the query means that the commitment has no minimum. A value from 0 up
        // replaces the billing place's, even a smaller one: with 10 for the place and 5 for the
        // commitment, a due time of 7 days passes, and 0 switches the check off. It holds for paid
        // titles too, as only the place's minimum depends on payment.
        if (t.value(0, 1).toInt() >= 0)
            minimo = t.value(0, 1).toInt();
        // A due time equal to the minimum passes. The release function is asked about this exact
        // due date, so a non-zero answer lets a short one through.
        if (minimo > 0 && t.value(0, 2).toInt() < minimo && t.value(0, 3).toInt() == 0) {
            RecusaLinha r{QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo)};
            r.informacao = true;
            return r;
        }
    }
    // G. Under the unified chart, the ledger account's cost object and its
    // visibility to finance; the account may fix or clear the cost object.
    RecusaLinha aceita;
    // A working copy, because the ledger-account rules may change the cost object. G has to run
    // before H, which compares the object that will be posted and not the one typed.
    QVariant objetoPostado = linha.objetoCusto;
    if (linha.contaUnificada && linha.regrasDaConta) {
        const QString recusa = recusaContaContabil(db, *linha.contaUnificada, linha.empenho, objetoPostado, codigoEmpresa);
        if (!recusa.isEmpty())
            return {recusa, true};
        // Compared as text, so a null and an empty object count as the same, as do a number and
        // its typed form.
        aceita.objetoAjustado = objetoPostado.toString() != linha.objetoCusto.toString();
        aceita.objetoCusto = objetoPostado;
    }
    // H. Under the entry note's regime only value, observation and history change.
    if (custoRegidoPelaNota(db, sequencialTitulo)) {
        // A new line has no stored destination to keep, so under the note's regime it is refused
        // outright.
        bool mudouDestino = linha.id.isNull();
        if (!mudouDestino) {
            const auto guardada = db.exec(QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO"
                                                         "  FROM XARVO_FIN.CUSTO_TITULO_PAGAR"
                                                         " WHERE ID_CUSTO_TITULO_PAGAR = CAST($1 AS integer)"),
                                          {linha.id});
            // A stored line that has disappeared counts as changed. With commitment 300 and object
            // 12 stored, a new value for 300/12 passes while 300/15 is refused, also when it was
            // the ledger account that turned 12 into 15.
            mudouDestino = guardada.rowCount() == 0 || guardada.value(0, 0).toString() != linha.empenho.toString()
                || guardada.value(0, 1).toString() != objetoPostado.toString();
        }
        if (mudouDestino)
            return {QString::fromUtf8(MensagemCustoDaNota), true};
    }
    return aceita;
}

} // namespace payables
