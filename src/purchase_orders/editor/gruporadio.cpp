/*
 * Binds a row of radio buttons to one query field in both directions. Row changes and resets in
 * the query lead to atualiza, which checks the matching button without writing. A click leads to
 * aoClicar, which writes the field and then emits clicado; escolhe takes that same path from code.
 * The position of a button is its id in the group and also the index of its value in m_valores.
 */
#include "gruporadio.h"

#include "platform/db/query.h"
#include "platform/ui/slotguard.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

using platform::db::Query;

namespace purchase_orders {

GrupoRadio::GrupoRadio(const QString &titulo, const QStringList &textos, const QVariantList &valores, Query *query,
                       const QString &campo, QWidget *parent)
    : QGroupBox(titulo, parent)
    , m_grupo(new QButtonGroup(this))
    , m_valores(valores)
    , m_query(query)
    , m_campo(campo)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < textos.size(); ++i) {
        auto *botao = new QRadioButton(textos.at(i), this);
        // The id must stay equal to the index, so textos and valores need the same order and
        // length.
        m_grupo->addButton(botao, i);
        layout->addWidget(botao);
    }
    layout->addStretch();
    connect(m_grupo, &QButtonGroup::idClicked, this, [this](int indice) { aoClicar(indice); });
    connect(query, &Query::currentRowChanged, this, [this] { atualiza(); });
    connect(query, &Query::rowChanged, this, [this] { atualiza(); });
    connect(query, &Query::reset, this, [this] { atualiza(); });
}

QVariant GrupoRadio::valor() const
{
    const int id = m_grupo->checkedId();
    return id >= 0 ? m_valores.value(id) : QVariant();
}

void GrupoRadio::escolhe(const QVariant &valor)
{
    const int indice = m_valores.indexOf(valor);
    if (indice < 0)
        return;
    m_grupo->button(indice)->setChecked(true);
    // QButtonGroup emits idClicked only for user clicks, not for setChecked, so the write is
    // started by hand.
    aoClicar(indice);
}

void GrupoRadio::atualiza()
{
    if (!m_query || !m_query->isActive() || m_query->currentRow() < 0)
        return;
    // Values are compared as text, so a numeric 1 matches a button value of "1".
    const QVariant atual = m_query->fieldByName(m_campo).value();
    for (int i = 0; i < m_valores.size(); ++i)
        if (atual.isValid() && atual.toString() == m_valores.at(i).toString()) {
            QSignalBlocker bloqueio(m_grupo);
            m_grupo->button(i)->setChecked(true);
            return;
        }
}

void GrupoRadio::aoClicar(int indice)
{
    platform::ui::guarded([&] {
        if (m_query->state() == Query::State::Browse)
            m_query->edit();
        // An equal value is not written again, but clicado is still emitted.
        if (m_query->fieldByName(m_campo).value().toString() != m_valores.at(indice).toString())
            m_query->fieldByName(m_campo).setValue(m_valores.at(indice));
        emit clicado(m_valores.at(indice));
    });
}

} // namespace purchase_orders
