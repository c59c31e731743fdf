#pragma once

#include "framework/detailgridbase.h"

namespace framework {

// The newer record-editor base. Its Novo and Grava are not virtual: the
// base's buttons always run these. Its questions follow the active language.
class TF_DetailGrid5 : public DetailGridBase {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);

    void Novo();
    void Altera();
    void Grava();
    void ExecutaOnExit() override;

    // Deletes MTable's current row. With Pergunta the user is asked (and
    // Retorno ignored); without it Retorno decides: only mrYes deletes.
    void ExcluiRegistro(platform::db::Query &MTable, bool Pergunta, int Retorno);

protected:
    void runNovo() override { Novo(); }
    void runGrava() override { Grava(); }
    void afterConsulta(bool gravaWasEnabled, bool novoWasEnabled) override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void closeEvent(QCloseEvent *event) override;
};

} // namespace framework
