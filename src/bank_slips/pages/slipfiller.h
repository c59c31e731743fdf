#pragma once

// Filling a slip page from a title: the bank texts, the instruction lines,
// every data field of every band, the bank's mark or name, and the typed
// line and bar code of the compensation slip. One routine serves the four
// layouts; what differs between them is told where it happens.

#include "bsCobranca.h"
#include "slippage.h"

#include <QDate>
#include <QStringList>

namespace bank_slips {

// The five texts whose form each bank decides: the defaults of the layout,
// then what the bank's rule makes of them.
struct TextosBanco
{
    QString agenciaCodigoCedente, nossoNumero, carteira, especieDocumento, usoBanco;
};

// Raises BankSlipError "Nosso Número em branco ou Inválido (...)!" for an
// empty or all-zero our-number, ConversionError for one that is not a number.
void verificarNossoNumero(const QString &nossoNumero);

// The bank texts of the title in the layout. Errors of the our-number check
// and of its check digit propagate; a bank without a rule keeps the defaults.
TextosBanco textosBanco(const TbsTitulo &titulo, SlipLayout layout);

// The lines of the instruction box, in print order.
QStringList linhasInstrucao(const TbsTitulo &titulo, SlipLayout layout);

// Fills the page (of any of the four layouts) from the title, whose
// ChaveASBACE the bar code refreshes. \a hoje is the processing date printed.
// Errors propagate: the our-number check, the check digit, the bank name
// (a bank without a rule has no slip) and the bar code.
void preencherBoleto(SlipPage &page, TbsTitulo &titulo, const QDate &hoje = QDate::currentDate());

} // namespace bank_slips
