#pragma once

#include "platform/report/reportdocument.h"

#include <QDate>
#include <QImage>
#include <QString>

class QWidget;

namespace purchase_orders {

class AbaAdiantamentos;
class TF_OrdemCompraAdiantamento;

// What the advance receipt prints: the paying company, the advance's value
// and the producer as the order names them.
struct DadosRecibo {
    QString razaoSocial, filial, endereco, cidade, fax, cnpj, inscricaoEstadual;
    double valor = 0;
    QString pecuarista, rgInscricao, uf, propriedade, cidadePecuarista, cpfCnpj, emissao;
    QImage logotipo;   // none: the receipt prints without it
};

// The receipt ("Recibo"): an A4 page with the first copy ("1ª Via") and the
// second ("2ª Via", "Cópia") of the producer's declaration that the advance
// was received, with the amount in words.
platform::report::ReportDocument documentoRecibo(const DadosRecibo &dados);

// The receipt of the advance that is current on the tab, in the preview.
void mostraReciboAdiantamento(AbaAdiantamentos &aba);

// The one-page printout of the advance being edited, in the preview.
void mostraImpressaoAdiantamento(AbaAdiantamentos &aba, TF_OrdemCompraAdiantamento &editor);

} // namespace purchase_orders
