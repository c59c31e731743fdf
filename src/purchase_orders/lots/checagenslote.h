#pragma once

#include <QDateTime>
#include <QVariant>

class QWidget;

namespace purchase_orders::lotes {

// Whether a first lot may still be launched for an order: not once its
// cattle were received, nor when it already has a lot (each with its warning).
bool LancarLoteAbatePreco(const QVariant &idOrdemCompraGado, QWidget *pai = nullptr);

// True (after listing them in a warning) when received pens of the order for
// that slaughter day are allocated to no lot.
bool VerificaCurralNaoAlocado(const QVariant &idOrdemCompraGado, const QVariant &codigoEmpresa,
                              const QDateTime &dataAbate, QWidget *pai = nullptr);

// True when the lot's weighing was closed; otherwise warns and answers false.
bool ValidaLoteEncerrado(const QVariant &idLoteAbate, QWidget *pai = nullptr);

// Whether "Desconsidera Despesas Acessórias" may be changed: the order has
// no settlement that is not cancelled.
bool despesaAcessoriaHabilitada(const QVariant &idOrdemCompraGado);

// Whether the daily purchase-limit balance follows the order's lots: the
// company's limit is on and the order is neither pending nor cancelled.
bool reprocessaAlcada(int ativaAlcadaCompra, const QString &situacaoOrdem);

// Writes a lot's billing situation ('C' cancelled, 'A' active) and, when
// `reprocessa`, the order's daily purchase-limit balance, in one
// transaction; nothing is written when either fails.
void gravaSituacaoLote(const QVariant &idLoteAbate, const QString &situacao, bool reprocessa,
                       const QVariant &codigoEmpresa, const QVariant &idOrdemCompraGado);

// The order's daily purchase-limit balance, in the caller's transaction (or
// in one of its own when there is none).
void reprocessaSaldoAlcada(const QVariant &codigoEmpresa, const QVariant &idOrdemCompraGado);

} // namespace purchase_orders::lotes
