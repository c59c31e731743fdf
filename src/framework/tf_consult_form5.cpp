/*
 * Puts the consult buttons in front of the inherited Exit action and connects only the find
 * button; the details, print and chart buttons get no handler here. CliqueTitulo sorts by
 * rewriting the SQL of the grid's own query.
 */
#include "framework/tf_consult_form5.h"

#include "framework/sqlmarkers.h"
#include "framework/gridsort.h"

#include "platform/db/query.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QPrintDialog>
#include <QToolBar>
#include <QToolButton>

namespace framework {

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    // Exit must be picked up before the insertions below, while it is still the first action. Each
    // button then goes in front of it, which keeps Exit last.
    QAction *exit = ToolBar1->actions().value(0);
    const char *ctx = "TF_Consult_Form5";
    B_Localiza = addToolButton("B_Localiza", ctx, "&Localizar", "Localiza um registro", exit);
    b_detalhe = addToolButton("b_detalhe", ctx, "&Detalhes", "Exibir detalhes do item selecionado", exit);
    b_imprime = addToolButton("b_imprime", ctx, "&Imprime", "Imprimir os dados da consulta", exit);
    b_grafico = addToolButton("b_grafico", ctx, "&Gráfico", "Exibir o gráfico da consulta", exit);
    ToolBar1->insertSeparator(exit);
    PrintDialog1 = new QPrintDialog(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    platform::ui::connectGuarded(B_Localiza, &QToolButton::clicked, this,
                                 [this] { B_LocalizaClick(); });
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
}

void TF_Consult_Form5::B_LocalizaClick()
{
    clearActiveControl();
}

} // namespace framework

namespace framework {

void TF_Consult_Form5::CliqueTitulo(platform::ui::QueryGrid *grid, const QString &field)
{
    // The lambda turns the query's current SQL lines into the sorted ones; the grid must already
    // have a query.
    reSortQuery(*grid->query(), [&](const QStringList &sql) {
        return sortByColumn(sql, field, WhereMarkerRule::WhenNoOrderByMarker);
    });
}

} // namespace framework
