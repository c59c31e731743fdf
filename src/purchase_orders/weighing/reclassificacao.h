#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace platform::db {
class Session;
}

namespace purchase_orders::weighing {

// One weighing as the reclassification grid leaves it. Band B's
// typification and quality are written as the row holds them: the stored
// values while the band-B columns are hidden.
struct PesagemReclassificada {
    QVariant id;
    QVariant especie;
    QString descricaoEspecie;
    QVariant tipificacaoA, qualidadeA;
    QVariant tipificacaoB, qualidadeB;
    double pesoTotal = 0;
};

// The confirmation, in one transaction: every weighing re-classified by its
// total weight and species and written with its corrections (and its
// slaughter record likewise), the typification bonuses recomputed, the
// weighing released for pricing and closed, and committed. A weighing whose
// total fits no active classification of the company throws Recusa and
// nothing of the run stays.
void confirmaReclassificacao(platform::db::Session &db, const QVariant &idLote, const QVariant &codigoEmpresa,
                             const std::vector<PesagemReclassificada> &pesagens);

// "Encerrar Lote": the bonuses recomputed and the lot's weighing closed, committed.
void encerraPesagem(platform::db::Session &db, const QVariant &idLote, const QVariant &codigoEmpresa);

// What the closing reads of a lot.
struct LoteReclassificacao {
    QVariant codigoEmpresa;      // the order's company
    QVariant dataEncerramento;   // null while the weighing is open
};
LoteReclassificacao leLoteReclassificacao(platform::db::Session &db, const QVariant &idLote);

} // namespace purchase_orders::weighing
