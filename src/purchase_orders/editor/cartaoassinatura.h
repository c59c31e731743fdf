#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace purchase_orders {

// The name a signature card is written under in the temporary folder: the
// base name of what the database holds (no folders, of either slash), empty
// when nothing usable is left. Types the desktop would run are refused
// (empty as well).
QString nomeArquivoCartao(const QString &nomeGravado);

// The signature-card panel of an order: its text and whether the card counts
// as attached (green, with the view button).
struct SituacaoCartao {
    QString texto;
    bool anexado = false;
};

// No card; a card whose validity ended before today (expired); any other
// card (attached).
SituacaoCartao situacaoCartao(bool existe, const std::optional<QDate> &vigencia, const QDate &hoje);

} // namespace purchase_orders
