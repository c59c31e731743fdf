#pragma once

// The kind combos of the paying banks whose kinds are a fixed list: the
// items each offers, and what choosing an item writes into the row before
// the kind chooser runs. The newer-layout banks (41, 422, 637, 756) list
// their kinds from the database instead.

#include "formalancamento.h"

#include <QString>

#include <functional>
#include <vector>

namespace modalidade {

struct ItemForma {
    QString texto; // as the combo shows it and DESCRICAO_MODALIDADE keeps it
    QString kind;  // MODALIDADE_PAGAMENTO ("" for the blank item)
};

// The items of a bank's kind combo; empty for the banks listing their
// kinds from the database.
const std::vector<ItemForma> &itensForma(int banco, bool cnab240);

// The item a row shows: the one whose text is the row's description, else
// the first with the row's kind; -1 when none.
int itemDaLinha(const std::vector<ItemForma> &itens, const QString &descricao, const QString &kind);

// What the item handlers need of the window and the database.
struct AcoesForma {
    // Yes/No question; true for Yes.
    std::function<bool(const QString &texto, const QString &titulo)> pergunta;
    std::function<void(const QString &texto)> avisa;
    std::function<QString(const QVariant &banco)> nomeBanco;
    // The title's supplier PIX key (type, key).
    std::function<std::pair<QString, QString>()> pixFornecedor;
    // The supplier bank proposed again for a Santander row (null: none).
    std::function<QVariant()> bancoProposto;
    QString observacaoPagfor; // the title's remark for the payment file
};

// Applies the chosen item (-1: none) of the bank's combo to the row. The
// HSBC combo chooses its sheets itself (returned); the others leave that to
// the kind chooser, which the caller runs when chamaEscolhedor says so.
Decisao EscolheItemForma(int banco, bool cnab240, int indice, LinhaForma &linha, const AcoesForma &acoes);
bool chamaEscolhedor(int banco, bool cnab240);

// The HSBC tab's sheets for a kind (also on opening, without writing).
Decisao FolhasHSBC(const QString &kind, LinhaForma &linha, const AcoesForma &acoes);

// A kind that credits an account at the paying bank itself: an empty
// supplier bank takes the paying bank; a different one is replaced only when
// the user says so, and then agency and account go with it.
void CreditoNoProprioBanco(int banco, LinhaForma &linha, const AcoesForma &acoes, const QString &aviso = {});

// The Citibank branch of a code ("" when it is not one of them).
QString FilialCitibank(const QString &codigo);

// The payee name was left: a filled name with no person type is a person.
void FavorecidoSaida(LinhaForma &linha);

} // namespace modalidade
