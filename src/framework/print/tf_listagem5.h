#pragma once

#include "framework/print/gridlisting.h"
#include "framework/print/listingbody.h"
#include "framework/print/tf_relatorio_default5.h"

class QTableView;
class QWidget;

namespace platform::db {
class Query;
}

namespace framework {

// A listing of a grid on the standard page: one bold title label in the
// column-header band and one data field in the detail band per visible
// column, at the grid's widths, 10 units apart. A grid too wide for
// portrait turns the page to landscape; columns that do not fit even then
// are left out (listingplan.h). Numeric columns are right-aligned.
//
// The listing keeps the rows it prints (a view of the grid's data set), so
// the grid must stay alive while the listing is shown.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject *parent = nullptr);

    platform::report::ReportBand *ColumnHeaderBand1 = nullptr;
    platform::report::ReportBand *DetailBand1 = nullptr;

    // Builds the columns from the grid's visible columns; nothing more when
    // the grid has no data.
    void CriaRelatorio(const QTableView *Grid);
    // The same from a data set's visible fields, without a grid.
    void CriaRelatorio(platform::db::Query *query);

    // Model columns (or fields) left out for lack of room, by title.
    QStringList colunasOmitidas() const { return m_body.omitted(); }

protected:
    void montaColunas(GridListing listing);

private:
    ListingBody m_body;
};

// What a list window's Print button does: a listing of grid titled
// "Listagem " + caption (translated), shown in the preview. Nothing
// happens without a grid.
void ImprimeListagemGrid(const QTableView *grid, const QString &caption, QWidget *parent = nullptr);

} // namespace framework
