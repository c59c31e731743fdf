#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace platform::db {
class Session;
}

namespace purchase_orders {

// The slaughter forecast of one day and production line, and moving one
// order to a new slaughter date. The checks give the message to show, or
// nothing when the step may go on; the steps run their routine and commit.

// Closing: refused without orders on that day, or while one of them is not
// closed, approved, received or cancelled.
std::optional<QString> recusaFecharPrevisao(platform::db::Session &session, int linha, const QDate &data);
// Reopening: refused once a lot of the day's orders has its schedule
// closed, or without orders on that day.
std::optional<QString> recusaReabrirPrevisao(platform::db::Session &session, int linha, const QDate &data);
void fecharPrevisaoEscala(platform::db::Session &session, int linha, const QDate &data);
void reabrirPrevisaoEscala(platform::db::Session &session, int linha, const QDate &data);

// The checks before moving an order (ValidaReprogramacao), in order: both
// dates given and not before today, the slaughter not started, a
// future-market deal not accepted by the producer.
std::optional<QString> recusaReprogramacao(platform::db::Session &session, double ordem,
                                           const std::optional<QDate> &dataAbate,
                                           const std::optional<QDate> &dataEmbarque, const QDate &hoje);
// Moves the order (ATUALIZA_ORDEM_COMPRA_REPROC, with the company's daily
// purchase limit flag) and commits.
void reprogramaOrdem(platform::db::Session &session, double ordem, const QDate &dataAbate, const QDate &dataEmbarque);

} // namespace purchase_orders
