/*
 * Turns a grid or a query into a GridListing and fills m_body with it; both CriaRelatorio
 * overloads end in montaColunas and do nothing for a null source. ImprimeListagemGrid runs the
 * whole path: fill, title, prepare, modal preview.
 */
#include "framework/print/tf_listagem5.h"

#include "framework/print/tf_preview.h"

#include "platform/report/reportband.h"

#include <QCoreApplication>
#include <QTableView>

namespace framework {

using namespace platform::report;

TF_Listagem5::TF_Listagem5(QObject *parent)
    : TF_Relatorio_Default5(parent)
    , m_body(*this)
{
    setObjectName(QStringLiteral("F_Listagem5"));
    ColumnHeaderBand1 = &m_body.header();
    DetailBand1 = &m_body.detail();
}

void TF_Listagem5::CriaRelatorio(const QTableView *Grid)
{
    if (Grid)
        montaColunas(gridListing(*Grid, ListingStyle::NumericRight));
}

void TF_Listagem5::CriaRelatorio(platform::db::Query *query)
{
    if (query)
        montaColunas(queryListing(query));
}

void TF_Listagem5::montaColunas(GridListing listing)
{
    m_body.fill(std::move(listing));
}

void ImprimeListagemGrid(const QTableView *grid, const QString &caption, QWidget *parent)
{
    if (!grid)
        return;
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(grid);
    // The Spanish and English prefixes come without the trailing blank.
    QString prefix = QCoreApplication::translate("TF_EntryGrid5", "Listagem ");
    // With caption "Clientes", the prefixes "Listagem" and "Listagem " both give "Listagem
    // Clientes"; an empty prefix stays empty.
    if (!prefix.isEmpty() && !prefix.back().isSpace())
        prefix += QLatin1Char(' ');
    listagem.QRLabel1->setText(prefix + caption);
    // The title must be set by now, since the preview shows this prepared document.
    const ReportDocument document = listagem.prepare();
    TF_Preview preview(parent);
    preview.Execute(document);
}

} // namespace framework
