#pragma once

#include "platform/report/datasource.h"

#include <QString>
#include <QVector>

#include <memory>

class QTableView;

namespace platform::db {
class Query;
}

namespace framework {

// One printed column of a listing: its title, the data column it shows, its
// width (report units: the grid's pixels), alignments and display mask.
struct ListingColumn {
    QString title;
    QString field;  // column name in the listing's data source
    double width = 0;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    Qt::Alignment dataAlignment = Qt::AlignLeft;
    QString mask;
};

// How the columns of a grid become listing columns.
enum class ListingStyle {
    // Title and data right-aligned for numeric columns, left otherwise.
    NumericRight,
    // Title and data take the grid's own alignments.
    GridAlignment,
};

// What a listing needs of a grid: the rows and the visible columns.
struct GridListing {
    std::unique_ptr<platform::report::DataSource> source;
    QVector<ListingColumn> columns;
};

// The visible columns of grid, in the order the user sees them. A grid over
// a data set (QueryTableModel) lists its query's fields with their display
// masks; any other model lists its columns through the model.
// An empty GridListing (no source) when the grid has no model.
GridListing gridListing(const QTableView &grid, ListingStyle style);

// The visible fields of query, without a grid: titles are the display
// labels, widths fit the label and the widest of the first rows' texts.
GridListing queryListing(platform::db::Query *query);

} // namespace framework
