/*
 * Turns a grid or a query into the rows and column descriptions that a printed listing needs.
 * gridListing keeps the user's column order and widths, while queryListing has no grid and
 * measures texts instead. In both, entry i of the columns describes column i of the data source,
 * so the two must be built in the same order. Numeric columns are recognised by database type
 * where there is a query, and otherwise by looking at the values.
 */
#include "framework/print/gridlisting.h"

#include "framework/print/modeldatasource.h"
#include "framework/print/querydatasource.h"

#include "platform/db/pgvalue.h"
#include "platform/db/query.h"
#include "platform/ui/querytablemodel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace framework {

namespace {

using platform::db::Oid::Float4;
using platform::db::Oid::Float8;
using platform::db::Oid::Int2;
using platform::db::Oid::Int4;
using platform::db::Oid::Int8;
using platform::db::Oid::Numeric;

bool numericOid(unsigned oid)
{
    return oid == Int2 || oid == Int4 || oid == Int8 || oid == Float4 || oid == Float8 || oid == Numeric;
}

// A model column is numeric when its first non-null value is a number.
bool numericModelColumn(const platform::report::DataSource &source, int column)
{
    // Leading nulls are skipped, and the first real value decides for the whole column. A column
    // without rows or with nulls alone counts as not numeric and is aligned left.
    for (int row = 0; row < source.rowCount(); ++row) {
        const QVariant value = source.value(row, column);
        if (!value.isNull() && value.isValid())
            return platform::db::isNumberType(value.typeId());
    }
    return false;
}

Qt::Alignment horizontal(const QVariant &alignment)
{
    if (!alignment.isValid())
        return Qt::AlignLeft;
    // The role's value also carries vertical flags, which are masked off here. Anything that is
    // neither right nor centred, justified text included, ends up left.
    const auto flags = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
    if (flags & Qt::AlignRight)
        return Qt::AlignRight;
    if (flags & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Model columns in the order shown, hidden ones left out.
QVector<int> visibleColumns(const QTableView &grid)
{
    const QHeaderView *header = grid.horizontalHeader();
    QVector<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        // The user may have dragged columns about: visual is the place on screen, logical the
        // model's column number, and the model calls need the latter.
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !grid.isColumnHidden(logical))
            columns.append(logical);
    }
    return columns;
}

} // namespace

GridListing gridListing(const QTableView &grid, ListingStyle style)
{
    GridListing listing;
    const QAbstractItemModel *model = grid.model();
    if (model == nullptr)
        return listing;
    const QVector<int> columns = visibleColumns(grid);
    const auto *queryModel = qobject_cast<const platform::ui::QueryTableModel *>(model);
    QueryDataSource *querySource = nullptr;
    if (queryModel && queryModel->query()) {
        QStringList fields;
        for (int c : columns)
            fields << queryModel->fieldName(c);
        auto source = std::make_unique<QueryDataSource>(queryModel->query(), fields);
        // Kept for the calls only QueryDataSource offers. Moving the unique_ptr hands over
        // ownership but leaves the object where it is, so this pointer stays valid; it is null for
        // any other model.
        querySource = source.get();
        listing.source = std::move(source);
    } else {
        listing.source = std::make_unique<ModelDataSource>(model, columns);
    }

    for (int i = 0; i < columns.size(); ++i) {
        // Two numberings meet here: c is the model's column, for the grid and the model, and i the
        // place among the visible ones, for the source. With column 0 hidden, i = 0 goes with c =
        // 1.
        const int c = columns.at(i);
        ListingColumn column;
        column.title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        column.field = listing.source->columnName(i);
        column.width = grid.columnWidth(c);
        if (querySource)
            column.mask = querySource->displayMask(i);
        if (style == ListingStyle::NumericRight) {
            const bool numeric = querySource ? numericOid(querySource->typeOid(i))
                                             : numericModelColumn(*listing.source, i);
            column.titleAlignment = column.dataAlignment = numeric ? Qt::AlignRight : Qt::AlignLeft;
        } else {
            column.titleAlignment = horizontal(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole));
            // The first row speaks for the whole column, since a listing column has one alignment
            // for its data.
            column.dataAlignment = model->rowCount() > 0
                ? horizontal(model->data(model->index(0, c), Qt::TextAlignmentRole))
                : Qt::AlignLeft;
        }
        listing.columns.append(column);
    }
    return listing;
}

GridListing queryListing(platform::db::Query *query)
{
    GridListing listing;
    auto source = std::make_unique<QueryDataSource>(query);
    const QFontMetricsF metrics(QFont(QStringLiteral("Arial"), 8));
    constexpr int kSampleRows = 50;
    constexpr double kPadding = 8;
    for (int i = 0; i < source->columnCount(); ++i) {
        ListingColumn column;
        column.title = source->displayLabel(i);
        column.field = source->columnName(i);
        column.mask = source->displayMask(i);
        double width = metrics.horizontalAdvance(column.title);
        // i counts the source's columns, but displayTextAt is asked by the field's own index in
        // the query, and the two can differ.
        const int fieldIndex = source->field(i).index();
        for (int row = 0; row < std::min(kSampleRows, source->rowCount()); ++row)
            width = std::max(width, metrics.horizontalAdvance(query->displayTextAt(row, fieldIndex)));
        // Padded and rounded up to a whole unit: a widest text of 61.3 gives 70. Texts after the
        // first 50 rows are not measured and may be wider than the column.
        column.width = std::ceil(width + kPadding);
        const bool numeric = numericOid(source->typeOid(i));
        column.titleAlignment = column.dataAlignment = numeric ? Qt::AlignRight : Qt::AlignLeft;
        listing.columns.append(column);
    }
    // Moved only now, because the loop still reads from source.
    listing.source = std::move(source);
    return listing;
}

} // namespace framework
