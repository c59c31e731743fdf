#pragma once

#include <QDate>

#include <optional>

class QLineEdit;
class QWidget;

namespace purchase_orders {

// A date edit of the dialogs: "DD/MM/YYYY" under an input mask, empty
// allowed (no time part).
QLineEdit *novoCampoData(QWidget *parent, const char *objectName);
// The date typed, or nothing for an empty or impossible date.
std::optional<QDate> dataDoCampo(const QLineEdit *campo);
void poeData(QLineEdit *campo, const QDate &data);

} // namespace purchase_orders
