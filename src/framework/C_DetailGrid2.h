#pragma once

#include "framework/detailgridbase.h"

namespace framework {

// The older record-editor base. Novo and Grava are virtual, and every call
// of them inside the base reaches a descendant's override. Its questions are
// fixed Portuguese texts.
class TF_DetailGrid2 : public DetailGridBase {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget *parent = nullptr);

    virtual void Novo();
    virtual void Grava();
    void Altera();
    void ExecutaOnExit() override;

    // Asks "Deseja excluir registro?" and on Yes deletes MTable's current row.
    void ExcluiRegistro(platform::db::Query &MTable);

protected:
    void runNovo() override { Novo(); }
    void runGrava() override { Grava(); }
    void afterConsulta(bool gravaWasEnabled, bool novoWasEnabled) override;
    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void closeEvent(QCloseEvent *event) override;
};

} // namespace framework
