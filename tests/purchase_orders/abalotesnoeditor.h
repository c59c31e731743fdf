#pragma once

#include "U_OrdemCompra.h"
#include "editor/U_OrdemCompraDetalhe.h"
#include "lots/abalotes.h"

#include "scriptedmodalrunner.h"

#include <QDialog>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Opens the order in the editor from the planner, on the lots page, runs
// `passo` there and leaves the editor without saving; `seguintes` answer
// the dialogs the step opens.
inline void abreNaAbaLotes(
    purchase_orders::TF_OrdemCompra &planner, int ordem,
    const std::function<void(purchase_orders::TF_OrdemCompraDetalhe &, purchase_orders::lotes::AbaLotes &)> &passo,
    const std::vector<uitest::ScriptedModalRunner::Step> &seguintes = {})
{
    planner.B_LocalizaClick();
    ASSERT_TRUE(planner.MainTable->locate("Número Ordem Compra", ordem));
    uitest::ScriptedModalRunner runner;
    runner.then([&](QDialog &d) {
        auto &editor = dynamic_cast<purchase_orders::TF_OrdemCompraDetalhe &>(d);
        editor.PageControl2->setCurrentWidget(editor.abaLotes().pagina);
        passo(editor, editor.abaLotes());
        editor.MainTable->cancel();
    });
    for (const auto &s : seguintes)
        runner.then(s);
    planner.B_Altera->click();
    EXPECT_TRUE(runner.allRun());
}
