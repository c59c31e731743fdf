#pragma once

#include "relatorioordem.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::db {
class Session;
}

namespace purchase_orders {

struct DadosOrdem;

// The PDF of an order document, written to a private temporary file of a
// unique name (the name given goes first), read back and the file removed.
// Throws std::runtime_error when it cannot be written.
QByteArray pdfOrdem(ModeloOrdem modelo, const DadosOrdem &dados, const QImage &logo, const QString &nome);

// The current company's logo, or none when it cannot be read (a report
// never stops for its logo).
QImage logoEmpresa();

// "OC_MATERIA_PRIMA" + the order number: the approval attachment's name.
QString nomeAnexoAprovacao(double ordem);

// After a close: with the approval workflow on for the order's company
// (and an order with items), prints the approval attachment and keeps it as
// the order's only attachment. True when it was kept.
bool gerarAnexoParaAprovacao(platform::db::Session &session, double ordem, const QImage &logo = logoEmpresa());

// Prints the order and keeps the PDF in the order row (a future-market
// order, for the producer's acceptance).
void gravaPDFOrdemCompra(platform::db::Session &session, double AIdOrdemCompraGado, const QImage &logo = logoEmpresa());

// What a close leaves besides the order's state, in the close's own
// transaction: the approval attachment (when the workflow is on) and, for a
// future-market order of a company that takes them, the order's PDF.
// The logo is read before the close's transaction begins.
void documentosFechamento(platform::db::Session &session, double ordem, const QImage &logo);

} // namespace purchase_orders
