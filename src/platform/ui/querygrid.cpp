/*
 * Shows a query's rows in a table view and keeps two current rows in step: the view's and the
 * query's. A cell change goes from currentChanged to the query, a query move comes back through
 * followQuery, and m_syncing stops the second from setting off the first. Totals are kept in
 * m_summaries by upper-case field name; footerText works them out afresh at each footer paint, and
 * query signals only ask for a repaint. The footer widget is made with the first total and sits in
 * a bottom margin that updateGeometries reserves.
 */
#include "platform/ui/querygrid.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/ui/gridtexts.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace platform::ui {

using platform::db::Query;

// The footer line: paints each column's total inside the column's span.
class QueryGrid::Footer : public QWidget {
public:
    explicit Footer(QueryGrid *grid)
        : QWidget(grid)
        , m_grid(grid)
    {
        setObjectName(QStringLiteral("Footer"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        QHeaderView *header = m_grid->horizontalHeader();
        for (int column = 0; column < m_grid->m_model->columnCount(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QString text = m_grid->footerText(m_grid->fieldName(column));
            if (text.isEmpty())
                continue;
            // Section positions are relative to the viewport and shift with scrolling; they fit
            // here because updateGeometries gives the footer the viewport's left edge. A section
            // at 100 that is 80 wide leaves the text 75 pixels from x 102.
            const QRect cell(header->sectionViewportPosition(column), 0,
                             header->sectionSize(column), height());
            painter.drawText(cell.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    QueryGrid *m_grid;
};

QueryGrid::QueryGrid(Query *query, QWidget *parent)
    : QTableView(parent)
    , m_query(query)
    , m_model(new QueryTableModel(query, this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const QString name = fieldName(column);
        if (!name.isEmpty())
            emit titleClicked(name);
    });
    connect(query, &Query::currentRowChanged, this, &QueryGrid::followQuery);
    // Connected after setModel, so the view's own reset has already dropped its current cell when
    // followQuery puts it back.
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { followQuery(m_query->currentRow()); });
    auto refreshFooter = [this] {
        if (m_footer)
            m_footer->update();
    };
    connect(query, &Query::reset, this, refreshFooter);
    connect(query, &Query::rowChanged, this, refreshFooter);
    connect(query, &Query::rowInserted, this, refreshFooter);
    connect(query, &Query::rowRemoved, this, refreshFooter);
    followQuery(query->currentRow());
}

QString QueryGrid::fieldName(int column) const
{
    return m_model->fieldName(column);
}

void QueryGrid::setSummary(const QString &fieldName, const Summary &summary)
{
    m_summaries.insert(fieldName.toUpper(), summary);
    if (m_footer == nullptr) {
        m_footer = new Footer(this);
        m_footer->show();
        connect(horizontalHeader(), &QHeaderView::sectionResized, m_footer,
                qOverload<>(&QWidget::update));
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
                qOverload<>(&QWidget::update));
        // The bottom margin is still zero here; without this call the footer would have no place
        // until the next layout.
        updateGeometries();
    }
    m_footer->update();
}

QString QueryGrid::footerText(const QString &fieldName) const
{
    const auto it = m_summaries.constFind(fieldName.toUpper());
    if (it == m_summaries.constEnd() || !m_query->isActive())
        return {};
    const Summary &summary = it.value();
    QVariant value;
    if (summary.kind == SummaryKind::Count) {
        value = m_query->recordCount();
    } else {
        const int field = m_query->fieldIndex(fieldName);
        if (field < 0)
            return {};
        double sum = 0;
        for (int row = 0; row < m_query->recordCount(); ++row)
            sum += m_query->valueAt(row, field).toDouble();
        value = sum;
    }
    return summary.prefix + platform::db::formatDisplay(value, summary.mask);
}

QString QueryGrid::emptyText() const
{
    if (!m_query->isActive() || m_model->rowCount() > 0)
        return {};
    return gridText(gridtext::NoDataInfo, QStringLiteral("<No data to display>"));
}

void QueryGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const QString text = emptyText();
    if (text.isEmpty())
        return;
    // Opened only after the base class has ended its own painter on the viewport. With rows 22
    // pixels high the text is centred in the top 44.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect line(0, 0, viewport()->width(), verticalHeader()->defaultSectionSize() * 2);
    painter.drawText(line, Qt::AlignCenter, text);
}

void QueryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || current.row() == m_query->currentRow())
        return;
    // Moving posts a pending edit, which may be refused: then the grid goes
    // back to the query's row.
    if (!guarded([&] { m_query->setCurrentRow(current.row()); }))
        followQuery(m_query->currentRow());
}

void QueryGrid::followQuery(int row)
{
    // A row the model hasn't got leaves the cell alone: with three rows, 3 and -1 are both
    // ignored.
    if (m_syncing || row < 0 || row >= m_model->rowCount())
        return;
    m_syncing = true;
    // The column is kept, so a move of the query goes straight up or down; column 0 serves when no
    // cell is current.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, std::max(0, column)));
    m_syncing = false;
}

void QueryGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The table sets the header margins; the footer line takes room at the bottom.
    const int footerHeight = m_footer ? fontMetrics().height() + 6 : 0;
    const QMargins margins = viewportMargins();
    if (margins.bottom() != footerHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    if (m_footer) {
        const QRect area = viewport()->geometry();
        // bottom() is the last line of pixels inside: a viewport from y 24 and 200 high ends at
        // 223, so the footer starts at 224.
        m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), footerHeight);
    }
}

} // namespace platform::ui
