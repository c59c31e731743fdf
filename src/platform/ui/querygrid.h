#pragma once

#include <QMap>
#include <QTableView>

namespace platform::db {
class Query;
}

namespace platform::ui {

class QueryTableModel;

// A grid over a Query: a QTableView with a QueryTableModel whose current
// cell follows the query's current row both ways, a title click reported as
// titleClicked(fieldName) (list and editor forms re-sort the query's SQL),
// and an optional footer line with totals under chosen columns. An open
// query without rows shows the grid text "no data" in the data area.
class QueryGrid : public QTableView {
    Q_OBJECT
public:
    enum class SummaryKind { Sum, Count };
    // A footer total: prefix, then the value formatted with mask (a display
    // mask of the database layer, e.g. "##,###,##0.00"; "0" for counts).
    struct Summary {
        SummaryKind kind = SummaryKind::Sum;
        QString mask;
        QString prefix;
    };

    explicit QueryGrid(platform::db::Query *query, QWidget *parent = nullptr);

    platform::db::Query *query() const { return m_query; }
    QueryTableModel *queryModel() const { return m_model; }

    // Field shown in a column ("" when none).
    QString fieldName(int column) const;

    // Puts a total under the column of fieldName; the footer line appears
    // with the first total.
    void setSummary(const QString &fieldName, const Summary &summary);
    // The footer text under a field's column ("" without a total).
    QString footerText(const QString &fieldName) const;
    // What the data area says while the open query holds no row ("" otherwise).
    QString emptyText() const;

signals:
    void titleClicked(const QString &fieldName);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Footer;
    void followQuery(int row);

    platform::db::Query *m_query;
    QueryTableModel *m_model;
    Footer *m_footer = nullptr;
    QMap<QString, Summary> m_summaries;  // key: field name in upper case
    bool m_syncing = false;
};

} // namespace platform::ui
