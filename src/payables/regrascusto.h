#pragma once

#include "contacontabilcusto.h"
#include "decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform::db {
class Session;
}

namespace payables {

// The three changes of a cost distribution, as the permission message
// names them: "adicionar", "alterar", "excluir".
enum class AcaoDistribuicao { Adicionar = 0, Alterar = 1, Excluir = 2 };
QString nomeAcao(AcaoDistribuicao acao);

// Why the database user may not change the cost distribution of a title
// (empty when allowed). A user without an employee row, or whose
// PERMITE_EXCLUIR_DISTRIB_FIN is 0, never may; when payments need approval,
// an approved or vistoed title that is not a forecast also needs
// ALTERAR_DISTRIBUICAO (a user without a row passes that step).
QString recusaPermissaoDistribuicao(platform::db::Session &db, AcaoDistribuicao acao,
                                    const QString &situacaoAprovacao, const QString &origem);

// The closing check of the distribution total (empty when it passes): for
// a title of a species that requires it, the stored lines must add up to
// the title's value to the cent. Values and sums are compared rounded to
// cents, as numbers.
QString recusaRateio(platform::db::Session &db, const QVariant &sequencialTitulo, const QVariant &especie,
                     const Decimal &valor);

// True when the title's cost lines are governed by its entry note: a title
// of origin "M" of a note of origin "M" entered on or after the configured
// "Data_Sistema_Custo_NE".
bool custoRegidoPelaNota(platform::db::Session &db, const QVariant &sequencialTitulo);
extern const char *const MensagemCustoDaNota;

// The lines of an entry-note title are regenerated from the note when the
// title has a note, either no line or a value that differs from the stored
// one, and "Data_Sistema_Custo_NE" is set and on or before its issue date.
bool deveRegerarCustoDaNota(platform::db::Session &db, const QVariant &sequencialTitulo,
                            const QVariant &notaEntrada, const QDate &emissao, bool valorAlterado);
// Replaces the title's lines by the note's distribution, in one transaction
// that this call opens and commits (or joins when the caller holds one).
void regeraCustoDaNota(platform::db::Session &db, const QVariant &notaEntrada, const QVariant &sequencialTitulo,
                       const QDate &vencimento);

// Writes the title's lines from an apportionment table, in one transaction
// that this call opens and commits (or joins the caller's).
void aplicaTabelaRateio(platform::db::Session &db, const QVariant &tabela, const QVariant &sequencialTitulo);
// The table's description (empty when there is none).
QString descricaoTabelaRateio(platform::db::Session &db, const QVariant &tabela);

// One cost line as it is about to be posted.
struct LinhaCusto {
    QVariant id;            // null for a new line
    QVariant empenho;       // CODIGO_EMPENHO
    QVariant objetoCusto;   // CODIGO_OBJETO_CUSTO, null when none
    QVariant codigoHistorico;
    // Under the unified chart, the ledger account of the line's commitment:
    // the checks of the commitment and cost object allowed to the user and
    // valid for each other ask the ledger accounts and their configured cost
    // objects instead of the commitment links, and refuse only when the
    // account has more than one cost object. Null in the commitment chart.
    const ContaDoEmpenho *contaUnificada = nullptr;
    // With an account, whether the user's checks take their unified form (the
    // title editor's reading of the chart) and whether the ledger-account
    // rules run (the line editor's own reading).
    bool checagensDaConta = true;
    bool regrasDaConta = true;
};
// The checks before a line is posted, in their order; the first refusal's
// message, or empty. `codigoEmpresa` is the title's company.
struct RecusaLinha {
    QString mensagem;
    bool erro = false;        // an error box rather than a warning
    bool informacao = false;  // an information box rather than a warning
    // The cost object the line is to be posted with when the ledger-account
    // check changed it (the account's single object, or none).
    bool objetoAjustado = false;
    QVariant objetoCusto = {};
    bool isEmpty() const { return mensagem.isEmpty(); }
};
RecusaLinha recusaLinhaCusto(platform::db::Session &db, const LinhaCusto &linha, const QVariant &sequencialTitulo,
                             const QVariant &codigoEmpresa);

} // namespace payables
