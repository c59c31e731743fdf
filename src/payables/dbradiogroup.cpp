/*
 * Shows a text field as radio buttons and writes the chosen item's value back to it. Signals of
 * the query lead to refresh, which looks the field's text up among the values and selects that
 * item; a click leads to chosen, which writes the field and then emits the signals. Both paths
 * share m_refreshing, which stops a write from coming back as a refresh and a refresh from being
 * taken for a choice.
 */
#include "dbradiogroup.h"

#include "platform/db/query.h"
#include "platform/ui/slotguard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace payables {

DBRadioGroup::DBRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    // The grid becomes the widget's layout, which setItems relies on when it casts layout() back
    // to a grid.
    new QGridLayout(this);
    // idClicked comes from clicks, not from setChecked, so selecting an item in code does not
    // write the field.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { chosen(id); });
}

void DBRadioGroup::bind(platform::db::Query *query, const QString &fieldName)
{
    m_query = query;
    m_field = fieldName;
    connect(query, &platform::db::Query::rowChanged, this, [this] { refresh(); });
    connect(query, &platform::db::Query::currentRowChanged, this, [this] { refresh(); });
    connect(query, &platform::db::Query::reset, this, [this] { refresh(); });
    connect(query, &platform::db::Query::stateChanged, this, [this] { refresh(); });
    refresh();
}

void DBRadioGroup::setItems(const QStringList &captions, const QStringList &values)
{
    for (QRadioButton *b : std::as_const(m_buttons)) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    m_values = values;
    auto *grid = static_cast<QGridLayout *>(layout());
    // Two columns, filled downwards: 5 captions give 3 rows, with items 0 to 2 on the left and 3
    // and 4 on the right. With no captions rows is 0, but the loop that divides by it does not
    // run.
    const int rows = (captions.size() + 1) / 2;
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), this);
        b->setObjectName(QStringLiteral("RG_Item%1").arg(i));
        // The button's id is its item index, which is what idClicked hands to chosen.
        m_group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
        m_buttons << b;
    }
    // Forgetting the old index makes refresh announce the new items' choice even when it has the
    // same number as before.
    m_index = -1;
    refresh();
}

QRadioButton *DBRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

int DBRadioGroup::itemIndex() const
{
    return m_index;
}

QString DBRadioGroup::value(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values.at(index) : QString();
}

int DBRadioGroup::indexOf(const QString &value) const
{
    return m_values.indexOf(value);
}

void DBRadioGroup::setItemIndex(int index)
{
    m_refreshing = true;
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
    } else {
        // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted
        // while all are cleared.
        m_group->setExclusive(false);
        for (QRadioButton *b : std::as_const(m_buttons))
            b->setChecked(false);
        m_group->setExclusive(true);
    }
    m_refreshing = false;
    if (index != m_index) {
        m_index = index;
        emit itemIndexChanged(index);
    }
}

void DBRadioGroup::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // The buttons ignore the mouse but keep their normal look, unlike disabled ones.
    for (QRadioButton *b : std::as_const(m_buttons))
        b->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
    setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

void DBRadioGroup::refresh()
{
    if (!m_query || m_refreshing)
        return;
    // With no active query, no current row or no such field, nothing is selected; the same goes
    // for a text that is not among the values.
    const bool has = m_query->isActive() && m_query->currentRow() >= 0 && m_query->findField(m_field).isValid();
    setItemIndex(has ? indexOf(m_query->fieldByName(m_field).asString()) : -1);
}

void DBRadioGroup::chosen(int index)
{
    if (m_refreshing)
        return;
    // The mouse attribute does not stop the keyboard or choose(), so a choice can still arrive
    // here; the field's own item is then selected again.
    if (m_readOnly) {
        refresh();
        return;
    }
    platform::ui::guarded([&] {
        if (m_query && m_query->isActive()) {
            if (m_query->state() == platform::db::Query::State::Browse)
                m_query->edit();
            m_refreshing = true;
            // The destructor lowers the flag even if setValue throws; left raised, it would block
            // every later refresh and click. It also runs before the signals below are emitted.
            struct Reset {
                bool &flag;
                ~Reset() { flag = false; }
            } reset{m_refreshing};
            m_query->fieldByName(m_field).setValue(value(index));
        }
        if (index != m_index) {
            m_index = index;
            emit itemIndexChanged(index);
        }
        // Emitted even when the item was already the chosen one, unlike itemIndexChanged.
        emit clicked(index);
    });
}

} // namespace payables
