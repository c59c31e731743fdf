#pragma once

// The four slip layouts: bands, boxes, fixed captions, bank marks and the
// empty data fields that the filling writes. Geometry is in report units
// (1/96 inch): the bands are 718 units wide, 38 from the paper's left edge,
// the first 19 from its top.

#include "slippage.h"

#include <QList>
#include <QString>

namespace bank_slips {

// Builds the layout's bands and elements into an empty report.
void montarLayout(platform::report::Report &report, SlipLayout layout);

// A bank mark of the general layout: its picture in each band (empty where
// the band has none), whether it is brought in front of the others, and
// whether the bank-name label stays beside it.
struct MarcaBanco
{
    QString codigo;
    QString entrega, recibo, ficha, compensacao;
    bool frenteEntrega = false;
    bool frente = false; // the three full sections
    bool nomeMantido = false;
};

// The marks of the general layout, one per bank that has one.
const QList<MarcaBanco> &marcasBoleto();

// The sections of a page: the delivery receipt (only in some layouts), the
// payer's receipt, the registration card and the compensation slip.
enum class Secao { Entrega, Recibo, Ficha, Compensacao };

// What the names of a section's elements end with: "Entrega", nothing, "2"
// and "3". The layout names its elements so and the filling finds them so.
QString sufixoSecao(Secao secao);

// The general pictures (shown for bank 399 and in the layout of bank 104)
// and the marks of bank 021, by section: delivery, receipt, card, slip.
struct NomesSecoes
{
    QString entrega, recibo, ficha, compensacao;

    // The name given for the section.
    QString de(Secao secao) const;
};
NomesSecoes imagensGerais(SlipLayout layout);
NomesSecoes imagensBanco021();

} // namespace bank_slips
