/*
 * Hands the grid's listing to m_body, whose header and detail bands the constructor publishes; a
 * null grid leaves the body unfilled.
 */
#include "framework/print/tf_listagem.h"

namespace framework {

TF_Listagem::TF_Listagem(QObject *parent)
    : TF_Relatorio_Default(parent)
    , m_body(*this)
{
    setObjectName(QStringLiteral("F_Listagem"));
    ColumnHeaderBand1 = &m_body.header();
    DetailBand1 = &m_body.detail();
}

void TF_Listagem::CriaRelatorio(const QTableView *Grid)
{
    if (Grid)
        m_body.fill(gridListing(*Grid, ListingStyle::GridAlignment));
}

} // namespace framework
