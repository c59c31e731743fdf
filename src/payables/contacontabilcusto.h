#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class Session;
}

namespace payables {

// The ledger account a cost line books on under the unified chart: the
// account whose number is the line's commitment code, of the title's
// company or of a company the title's company is a branch of.
struct ContaDoEmpenho {
    bool encontrada = false;
    QString contaContabil;     // the account's key
    int possuiCentroCusto = 0; // 0: the line carries no cost object
    int possuiObjetoCusto = 0; // cost objects configured for the account
    QVariant objetoUnico;      // that cost object when there is exactly one
    QString descricaoObjetoUnico;
};
ContaDoEmpenho leContaDoEmpenho(platform::db::Session &db, const QVariant &empenho, const QVariant &empresa);

// What the account makes of the line's cost-object field.
enum class CampoObjeto {
    Fixado, // the account's single cost object, read-only
    Livre,  // the user chooses (lines written by the database stay locked)
    Limpo,  // no cost object, read-only
};
CampoObjeto campoObjetoDaConta(const ContaDoEmpenho &conta);

// The ledger-account check of a line before it is posted (empty when it
// passes; the message goes in an error box). `objetoCusto` is cleared when
// the account takes no cost centre, and set to the account's single cost
// object when it is fixed.
QString recusaContaContabil(platform::db::Session &db, const ContaDoEmpenho &conta, const QVariant &empenho,
                            QVariant &objetoCusto, const QVariant &empresa);

// Searches of the line editor under the unified chart (parameters
// :CODIGO_EMPRESA; and :CONTA_CONTABIL for the restricted cost objects).
QString sqlContasDoFinanceiro();
QString sqlObjetosDaConta(bool soDaConta);

} // namespace payables
