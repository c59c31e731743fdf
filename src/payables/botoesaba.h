#pragma once

#include <QString>
#include <QVector>

#include <initializer_list>
#include <utility>

class QKeySequence;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace payables {

// A text-only tool button named for the tests and the translations.
QToolButton *botaoTexto(const char *nome, const QString &texto, QWidget *parent);

// The row of buttons at the top of a tab (add, change, delete...), pushed
// to the left, added to the tab's layout; the buttons come back in order.
QVector<QToolButton *> barraBotoes(QVBoxLayout *layout, QWidget *aba,
                                   std::initializer_list<std::pair<const char *, QString>> botoes);

// A key of `w` (a menu item of its context menu when `texto` is given)
// that clicks `botao` while the button is enabled.
void teclaClicaBotao(QWidget *w, const QKeySequence &tecla, QToolButton *botao, const char *nome = nullptr,
                     const QString &texto = {});

// Keeps every column of the grid at least as wide as its caption, each
// time the grid's rows are read again.
void colunasPelasLegendas(QTableView *grade);

} // namespace payables
