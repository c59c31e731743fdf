/*
 * Displays one field of a query's current row in a line edit that can't be typed in. bind connects
 * the query's signals to refresh, which rebuilds the text from scratch each time.
 */
#include "dbtext.h"

#include "platform/db/query.h"

namespace payables {

DBText::DBText(platform::db::Query *query, const QString &fieldName, QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    QPalette p = palette();
    // The window colour as background makes it look like a label rather than an input.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
    bind(query, fieldName);
}

void DBText::bind(platform::db::Query *query, const QString &fieldName)
{
    // Without this, the previous query would go on triggering refreshes after a rebind.
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    m_field = fieldName;
    for (auto signal : {&platform::db::Query::rowChanged, &platform::db::Query::currentRowChanged})
        connect(query, signal, this, [this] { refresh(); });
    connect(query, &platform::db::Query::reset, this, [this] { refresh(); });
    connect(query, &platform::db::Query::stateChanged, this, [this] { refresh(); });
    refresh();
}

void DBText::refresh()
{
    QString text;
    if (m_query && m_query->isActive() && m_query->currentRow() >= 0) {
        const auto field = m_query->findField(m_field);
        if (field.isValid())
            text = field.displayText();
    }
    // Stays empty when there is no active query, row or field.
    setText(text);
    // setText leaves the cursor at the end, which would show the tail of a long text.
    setCursorPosition(0);
}

} // namespace payables
