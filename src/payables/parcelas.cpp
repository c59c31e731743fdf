/*
 * Splits a payable title into new instalment titles. geraParcelas validates the request, opens one
 * transaction, locks the source title and then, per instalment, works out a due date, a value and
 * a number, inserts a copy of the source row and copies its cost lines fitted to that value. Dates
 * come from vencimentoParcela, which leans on adicionaMeses; numbers come from NumeracaoParcelas,
 * parsed once from the source's number. The cost lines have to be loaded newest first, because
 * ajustaLinhas starts its correction at the front of the list.
 */
#include "parcelas.h"

#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <vector>

namespace payables {

using platform::db::Session;
using platform::db::Transaction;

QDate adicionaMeses(const QDate &data, int meses)
{
    // An invalid date yields a null date, which vencimentoParcela tests for before it asks for the
    // month's length.
    if (!data.isValid())
        return {};
    // The months are added to day 1, which exists in every month, so Qt never shortens the day
    // here; the day is chosen afterwards.
    const QDate primeiro = QDate(data.year(), data.month(), 1).addMonths(meses);
    const bool fimDoMes = data.day() == data.daysInMonth();
    // Month ends stick together: 30 April plus one month gives 31 May, not 30 May. Other days are
    // only cut down: 30 January plus one month gives 28 February in a common year, and 15 January
    // gives 15 February.
    const int dia = fimDoMes ? primeiro.daysInMonth() : std::min(data.day(), primeiro.daysInMonth());
    return QDate(primeiro.year(), primeiro.month(), dia);
}

QDate vencimentoParcela(RegraVencimento regra, const QDate &base, int i, int diaFixo, int dias)
{
    switch (regra) {
    case RegraVencimento::DataFixa:
        return base;
    case RegraVencimento::DiaFixo: {
        const QDate mes = adicionaMeses(base, i);
        if (diaFixo <= 0 || !mes.isValid())
            return mes;
        // The fixed day replaces the day that adicionaMeses chose, so only its month and year
        // count. With base 31 January, i = 1 and day 30, the month is February and the result its
        // 28th, or 29th in a leap year.
        return QDate(mes.year(), mes.month(), std::min(diaFixo, mes.daysInMonth()));
    }
    case RegraVencimento::ProjecaoDias:
        break;
    }
    // Base 10 January, i = 2 and 30 days give 11 March in a common year. The product is widened to
    // 64 bits before multiplying, so a large count times a large step does not overflow int.
    return base.addDays(qint64(i) * dias);
}

// Parses the source number once. "123/1-A" gives prefix "123", counter 1 and suffix "A", so
// proximo is 2 and numero(2) builds "123-2/A". Without a separator the whole text is read as the
// counter.
NumeracaoParcelas NumeracaoParcelas::de(const QString &numeroOrigem)
{
    NumeracaoParcelas n;
    const QString lido = QString(numeroOrigem).replace(QLatin1Char('/'), QLatin1Char('-'));
    const int primeiro = lido.indexOf(QLatin1Char('-'));
    QString parte;
    if (primeiro < 0) {
        parte = lido;
    } else {
        n.prefixo = lido.left(primeiro);
        const int segundo = lido.indexOf(QLatin1Char('-'), primeiro + 1);
        if (segundo < 0) {
            parte = lido.mid(primeiro + 1);
        } else {
            parte = lido.mid(primeiro + 1, segundo - primeiro - 1);
            // Cut from the original text, not from the normalized one, so slashes inside the
            // suffix survive: "10/1/A/B" keeps "A/B". The positions agree because the replacement
            // is one character for one. The suffix is limited to 100 characters.
            n.sufixo = numeroOrigem.mid(segundo + 1, 100);
        }
    }
    parte = parte.trimmed();
    // An empty counter counts as 1, so "77-" continues with 2, whereas text that is no integer, as
    // in "77-A", starts the counting at 1.
    if (parte.isEmpty())
        parte = QStringLiteral("1");
    bool ok = false;
    const int atual = parte.toInt(&ok);
    n.proximo = ok ? atual + 1 : 1;
    return n;
}

QString NumeracaoParcelas::numero(int contador) const
{
    QString texto = prefixo + QLatin1Char('-') + QString::number(contador);
    if (!sufixo.isEmpty())
        texto += QLatin1Char('/') + sufixo;
    return texto;
}

namespace {

// The source's cost lines moved to `valor`: an excess is taken from the
// lines newest first (none below 0), a shortfall goes to the newest line.
struct LinhaOrigem {
    QVariant objeto, empenho, origem, historico, contaContabil;
    Decimal valor;
};

// Expects the lines newest first. Lines of 30 and 70 moved to 120 become 50 and 70; moved to 50
// they become 0 and 50, since the excess of 50 takes 30 from the first and 20 from the second.
void ajustaLinhas(std::vector<LinhaOrigem> &linhas, const Decimal &valor)
{
    // A source without cost lines gives instalments without them; the check also protects the
    // front() call below.
    if (linhas.empty())
        return;
    Decimal soma;
    for (const auto &l : linhas)
        soma = soma + l.valor;
    if (soma < valor) {
        linhas.front().valor = linhas.front().valor + (valor - soma);
        return;
    }
    Decimal excesso = soma - valor;
    for (auto &l : linhas) {
        if (excesso.isZero())
            break;
        const Decimal tirado = l.valor < excesso ? l.valor : excesso;
        // Zero and negative lines are passed over. Taking a negative amount would raise the line
        // and enlarge the excess.
        if (tirado.sign() <= 0)
            continue;
        l.valor = l.valor - tirado;
        excesso = excesso - tirado;
    }
}

} // namespace

ResultadoParcelas geraParcelas(Session &db, qint64 sequencialOrigem, const PedidoParcelas &pedido)
{
    ResultadoParcelas r;
    // A quantity of zero or less is no refusal: ok() is true and ultimoSequencial stays 0, so a
    // caller has to look at the key to know whether titles were created.
    if (pedido.quantidade <= 0)
        return r;
    if (pedido.previsao) {
        if (pedido.empresaLocal.isNull() || pedido.empresaLocal.toString().trimmed().isEmpty()) {
            r.recusa = QStringLiteral("É necessário informar a Empresa Local!  ");
            r.recusaErro = true;
            return r;
        }
        if (!pedido.emissao.isValid()) {
            r.recusa = QStringLiteral("É necessário informar data de Emissão!  ");
            r.recusaErro = true;
            return r;
        }
    }

    // The FOR UPDATE lock on the source row makes a second run on the same title wait until this
    // one ends, so the two cannot work out numbers and remainders at the same time.
    Transaction tx(db);
    const auto origem = db.exec(QStringLiteral("SELECT /*PRG#6123*/ NUMERO_TITULO, ORIGEM, VALOR, CODIGO_EMPRESA,"
                                               "       SEQUENCIAL_ESPECIE_TITULO, CODIGO_FORNECEDOR"
                                               "  FROM XARVO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = $1"
                                               "   FOR UPDATE"),
                                {sequencialOrigem});
    if (origem.rowCount() == 0) {
        r.recusa = QStringLiteral("Título não encontrado!");
        return r;
    }
    // "P" wins over the source's own origin. The value also steers the steps below: it rules out
    // the note's remainder and makes the INSERT take issue date and local company from the
    // request.
    const QString origemTitulo = pedido.previsao ? QStringLiteral("P") : origem.value(0, 1).toString();
    const Decimal valorOrigem = Decimal::fromVariant(origem.value(0, 2));
    const NumeracaoParcelas numeracao = NumeracaoParcelas::de(origem.value(0, 0).toString());

    std::vector<LinhaOrigem> custos;
    const auto linhas = db.exec(QStringLiteral("SELECT /*PRG#6123*/ CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO,"
                                               "       CONTA_CONTABIL, VALOR"
                                               "  FROM XARVO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = $1"
                                               " ORDER BY ID_CUSTO_TITULO_PAGAR DESC"),
                                {sequencialOrigem});
    for (int l = 0; l < linhas.rowCount(); ++l)
        custos.push_back({linhas.value(l, 0), linhas.value(l, 1), linhas.value(l, 2), linhas.value(l, 3),
                          linhas.value(l, 4), Decimal::fromVariant(linhas.value(l, 5))});

    for (int i = 1; i <= pedido.quantidade; ++i) {
        // Dates are counted from the base, not from the previous instalment, so a short month does
        // not shift later ones: base 31 January gives 28 February and then 31 March.
        const QDate vencimento = vencimentoParcela(pedido.regra, pedido.base, i, pedido.diaFixo, pedido.dias);
        Decimal valor = valorOrigem;
        if (origemTitulo != QLatin1String("P") && i == pedido.quantidade) {
            // The sum covers the source title and the instalments already inserted by this loop,
            // as they carry the same note key. Note 1000.00, source 333.33, two instalments: the
            // first gets 333.33 and the last 1000.00 - 666.66 = 333.34. Without a note no row
            // comes back, and the source's value stands.
            const auto resto = db.exec(
                QStringLiteral("SELECT /*PRG#6123*/ COALESCE(N.VALOR_TOTAL - SUM(COALESCE(T.VALOR, 0)), 0) AS VALOR_ULTIMAPARCELA"
                               "  FROM XARVO_MAT.NOTA_ENTRADA N"
                               "  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"
                               " WHERE N.SEQUENCIAL_NOTA_ENTRADA = (SELECT S.SEQUENCIAL_NOTA_ENTRADA"
                               "          FROM XARVO_FIN.TITULO_PAGAR S WHERE S.SEQUENCIAL_TITULO_PAGAR = $1)"
                               " GROUP BY N.VALOR_TOTAL"),
                {sequencialOrigem});
            if (resto.rowCount() > 0) {
                const Decimal restante = Decimal::fromVariant(resto.value(0, 0));
                // When the titles already cover the note, the last instalment keeps the source's
                // value rather than becoming zero or negative.
                if (restante.sign() > 0) {
                    valor = restante;
                    r.restoDaNota = true;
                }
            }
        }
        const QString numero = numeracao.numero(numeracao.proximo + i - 1);
        // IS NOT DISTINCT FROM lets two missing kinds or suppliers count as equal, which a plain
        // "=" would not.
        const bool duplicado =
            db.exec(QStringLiteral("SELECT /*PRG#6123*/ 1 FROM XARVO_FIN.TITULO_PAGAR"
                                   " WHERE NUMERO_TITULO = $1 AND CODIGO_EMPRESA = CAST($2 AS integer)"
                                   "   AND SEQUENCIAL_ESPECIE_TITULO IS NOT DISTINCT FROM CAST($3 AS integer)"
                                   "   AND CODIGO_FORNECEDOR IS NOT DISTINCT FROM CAST($4 AS integer)"),
                    {numero, origem.value(0, 3), origem.value(0, 4), origem.value(0, 5)})
                .rowCount()
            > 0;
        if (duplicado) {
            // Instalments inserted earlier in the loop are discarded too, and the result is reset
            // so that it does not report the key or value of a title that no longer exists.
            tx.rollback();
            r = {};
            r.recusa = QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, "
                                      "fornecedor, espécie e empresa!");
            return r;
        }
        // The key is drawn beforehand because the title, its cost lines and the result all need
        // it. Sequence values are not given back on rollback, so gaps in the keys are normal.
        const qint64 novo =
            db.scalar(QStringLiteral("select /*PRG #6123*/ nextval('xarvo_fin.sq_titulo_pagar') sequencial")).toLongLong();
        // The server copies the source row, so the column list and the SELECT list have to stay in
        // the same order; a new column of the table is carried over only when added to both. The
        // value travels as text and is cast to numeric, avoiding binary rounding.
        db.exec(QStringLiteral(
                    "INSERT /*PRG#6123*/ INTO XARVO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, DATA_EMISSAO,"
                    "   DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, ORIGEM, CODIGO_USUARIO,"
                    "   USUARIO_CRIACAO, CODIGO_EMPRESA_LOCAL, CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA,"
                    "   DESCONTO, TIPO_DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS,"
                    "   CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO,"
                    "   DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, ID_CONTRATO, VALOR_JUROS,"
                    "   OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR,"
                    "   DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR,"
                    "   DIGITO_CONTA_FORNECEDOR, TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA,"
                    "   FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA, NOSSO_NUMERO)"
                    " SELECT $1, CASE WHEN $2 = 'P' THEN CAST($3 AS timestamp) ELSE S.DATA_EMISSAO END,"
                    "   CAST($4 AS date), CAST($4 AS date), CAST($5 AS numeric), $6, $2,"
                    "   (SELECT oid::bigint FROM pg_roles WHERE rolname = session_user), upper(session_user),"
                    "   CASE WHEN $2 = 'P' THEN CAST($7 AS integer) ELSE S.CODIGO_EMPRESA_LOCAL END,"
                    "   S.CODIGO_EMPENHO, S.CODIGO_FORNECEDOR, S.MULTA, S.MORA_DIARIA, S.DESCONTO, S.TIPO_DESCONTO,"
                    "   S.DATA_DESCONTO, S.SEQUENCIAL_ESPECIE_TITULO, S.ABATIMENTO, S.DESPESAS, S.CODIGO_EMPRESA,"
                    "   S.CODIGO_INDICE, S.NUMERO_TITULO_BANCO, S.CODIGO_OBJETO_CUSTO, S.CODIGO_BANCO, S.DESCONTO_DIARIO,"
                    "   S.SEQUENCIAL_NOTA_ENTRADA, S.JUROS_MULTA, S.JUROS_MORA, S.ID_CONTRATO, S.VALOR_JUROS,"
                    "   S.OBSERVACAO, S.MODALIDADE_PAGAMENTO, S.CAMPO_LIVRE, S.CODIGO_AGENCIA_FORNECEDOR,"
                    "   S.DIGITO_AGENCIA_FORNECEDOR, S.CODIGO_BANCO_FORNECEDOR, S.CONTA_CORRENTE_FORNECEDOR,"
                    "   S.DIGITO_CONTA_FORNECEDOR, S.TIPO_DOCUMENTO, S.FINALIDADE_DOC, S.TIPO_CONTA, S.INSTRUCAO,"
                    "   S.CARTEIRA, S.FATOR_VENCIMENTO, S.DIGITO_CODIGO_BARRA, S.NOSSO_NUMERO"
                    "  FROM XARVO_FIN.TITULO_PAGAR S WHERE S.SEQUENCIAL_TITULO_PAGAR = $8"),
                {novo, origemTitulo, pedido.emissao.isValid() ? QVariant(pedido.emissao) : QVariant(),
                 vencimento, valor.toString(), numero, pedido.empresaLocal.isValid() ? pedido.empresaLocal : QVariant(),
                 sequencialOrigem});
        // Each instalment starts from a fresh copy of the source's lines; adjusting `custos`
        // itself would carry one instalment's correction into the next.
        std::vector<LinhaOrigem> copia = custos;
        ajustaLinhas(copia, valor);
        for (const auto &l : copia)
            db.exec(QStringLiteral("INSERT /*PRG#6123*/ INTO XARVO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR,"
                                   "   SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO,"
                                   "   CONTA_CONTABIL, VALOR)"
                                   " VALUES (nextval('xarvo_fin.sq_custo_titulo_pagar'), $1, CAST($2 AS integer),"
                                   "   CAST($3 AS integer), $4, CAST($5 AS integer), $6, CAST($7 AS numeric))"),
                    {novo, l.objeto, l.empenho, l.origem, l.historico, l.contaContabil, l.valor.toString()});
        r.ultimoSequencial = novo;
        r.valorUltima = valor;
    }
    // The single commit after the loop is what makes the run all or nothing.
    tx.commit();
    return r;
}

} // namespace payables
