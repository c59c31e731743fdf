/*
 * Checks the bank data a modality holds for a supplier, and copies either the bank account or the
 * PIX key into the supplier's row. Both updates go through one helper that runs the statement in
 * its own transaction. Neither update runs the check itself, so ConfereContaFornecedor has to come
 * first.
 */
#include "atualizafornecedor.h"

#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace modalidade {

QString ConfereContaFornecedor(const ContaFornecedor &d)
{
    if (d.banco.trimmed().isEmpty() || d.agencia.trimmed().isEmpty() || d.conta.trimmed().isEmpty())
        return QStringLiteral("Informe o banco, a agência e a conta-corrente antes de atualizar o cadastro do "
                              "fornecedor.");
    // The SQL casts this text to integer, so text that does not parse is stopped here: "001"
    // passes, "33A" does not.
    bool ok = false;
    d.banco.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("O código do banco deve ser um número.");
    return {};
}

namespace {

// Blank optional fields become a null value, so the column is set to NULL instead of an empty
// text.
QVariant nuloSeVazio(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

int executa(platform::db::Session &sessao, const QString &sql, const QVariantList &valores)
{
    platform::db::Transaction transacao(sessao);
    // The commit is reached only when the statement returns; an exception leaves before it.
    const int linhas = int(sessao.exec(sql, valores).affectedRows());
    transacao.commit();
    return linhas;
}

} // namespace

int AtualizaContaFornecedor(platform::db::Session &sessao, const ContaFornecedor &d)
{
    return executa(sessao,
                   QStringLiteral("UPDATE /*PRG #6018 */ xarvo_mat.fornecedor"
                                  "   SET codigo_banco = CAST($1 AS integer), codigo_agencia = $2,"
                                  "       digito_agencia = $3, conta_corrente = $4, digito_conta_corrente = $5"
                                  " WHERE codigo_fornecedor = CAST($6 AS integer)"),
                   {d.banco.trimmed(), d.agencia.trimmed(), nuloSeVazio(d.digitoAgencia), d.conta.trimmed(),
                    nuloSeVazio(d.digitoConta), d.fornecedor});
}

int AtualizaPixFornecedor(platform::db::Session &sessao, const PixFornecedor &d)
{
    return executa(sessao,
                   QStringLiteral("UPDATE /*PRG #6018 */ xarvo_mat.fornecedor"
                                  "   SET tipo_chave = $1, chave_pix = $2"
                                  " WHERE codigo_fornecedor = CAST($3 AS integer)"),
                   {nuloSeVazio(d.tipoChave), nuloSeVazio(d.chave), d.fornecedor});
}

} // namespace modalidade
