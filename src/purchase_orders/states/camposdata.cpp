/*
 * Builds the dialogs' date fields and converts between their text and a date, with one shared
 * format for reading and writing.
 */
#include "camposdata.h"

#include <QLineEdit>

namespace purchase_orders {

namespace {
const QString kFormato = QStringLiteral("dd/MM/yyyy");
}

QLineEdit *novoCampoData(QWidget *parent, const char *objectName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(objectName));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

std::optional<QDate> dataDoCampo(const QLineEdit *campo)
{
    // A field left blank still yields its separators, "//", which do not parse as a date.
    const QDate d = QDate::fromString(campo->text(), kFormato);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void poeData(QLineEdit *campo, const QDate &data)
{
    campo->setText(data.isValid() ? data.toString(kFormato) : QString());
}

} // namespace purchase_orders
