#pragma once

#include <QGroupBox>
#include <QPointer>
#include <QVariantList>

class QButtonGroup;

namespace platform::db {
class Query;
}

namespace purchase_orders {

// A titled group of radio buttons bound to one field of a query's current
// row: it shows the field's value and, when the user picks a button, puts
// the row into edit state, writes the button's value and reports the click.
class GrupoRadio : public QGroupBox {
    Q_OBJECT
public:
    GrupoRadio(const QString &titulo, const QStringList &textos, const QVariantList &valores,
               platform::db::Query *query, const QString &campo, QWidget *parent = nullptr);

    // The value of the checked button (invalid when none is).
    QVariant valor() const;
    // Checks the button of a value as the user would: the field is written
    // and clicked is emitted.
    void escolhe(const QVariant &valor);
    // Shows the field's value of the current row.
    void atualiza();

signals:
    // The user picked a button; the field already holds its value.
    void clicado(const QVariant &valor);

private:
    void aoClicar(int indice);

    QButtonGroup *m_grupo;
    QVariantList m_valores;
    QPointer<platform::db::Query> m_query;
    QString m_campo;
};

} // namespace purchase_orders
