#pragma once

#include "regrasgeracao.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <map>
#include <vector>

namespace platform::db {
class Session;
}

namespace purchase_orders::weighing {

// What a lot holds of weighings when a run starts.
struct PesagensDoLote {
    int quantidade = 0;
    int primeira = 0;          // lowest ID_CARCACA_PESAGEM
    int ultima = 0;            // highest
    int ultimaCarcaca1 = 0;    // highest CARCACA1
    int ultimaCarcaca2 = 0;    // highest CARCACA2
    int naoGeradas = 0;        // weighings whose ORIGEM is not 'M'
};
PesagensDoLote lePesagensDoLote(platform::db::Session &db, int idLote);

// One run of the generation as the user asked for it.
struct PedidoGeracao {
    int idLote = 0;
    int especie = 0;
    int cabecas = 0;
    double media = 0;
    int quantidadePrevista = 0;
    QDateTime dataInicio;      // written to the lot when it has no start yet
    ModoGeracao modo = ModoGeracao::Nova;
};

// What a run changed, so that it can be undone exactly.
struct ExecucaoGeracao {
    int idLote = 0;
    std::vector<int> inseridas;
    // Weighings written over, with their columns as they were before.
    std::map<int, QVariantList> anteriores;
    // Every weighing of the run as the run left it (a row's text), so an
    // undo never reverts what somebody changed since.
    std::map<int, QString> gravadas;
    bool definiuDataInicio = false;
    QDateTime dataInicio;
    int marcadasComQualidade = 0;
};

// The run, in one transaction of its own (the session must have none
// open): the lot's start when it has none, the weighings inserted or
// written over, and the quality marking of the run's weighings. Throws
// Recusa (and writes nothing) when the heads exceed the lot's planned
// heads, when an overwrite would touch weighings that were not generated,
// or when a total fits no active classification of the species.
ExecucaoGeracao executaGeracao(platform::db::Session &db, const PedidoGeracao &pedido, const Sorteio &sorteio);

// Undoes a run in one transaction: deletes the weighings it inserted,
// gives the overwritten ones their former columns back and clears the
// lot's start when the run set it. Throws Recusa (and changes nothing) when
// a weighing of the run was changed or removed since.
void desfazGeracao(platform::db::Session &db, const ExecucaoGeracao &execucao);

// The message of a weighing whose total fits no classification.
QString mensagemSemClassificacao(const QString &especie, double peso, const QVariant &empresa);

} // namespace purchase_orders::weighing
