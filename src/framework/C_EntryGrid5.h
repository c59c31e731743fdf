#pragma once

#include "framework/entrygridbase.h"

#include <memory>

namespace framework {

class TF_FiltroGlobal2;

// The newer list-form base. It owns its list query MainTable (on the
// library's connection, cached updates on; descendants give it its SQL and
// update statements) and keeps the buttons in step with it, and the saved
// filter criteria Q_Criterio_Filtro2 while it is shown.
class TF_EntryGrid5 : public EntryGridBase {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    platform::db::Query *MainTable = nullptr;
    // The last filter's criteria (conector, campo, operador, valor1,
    // valor2), in memory only.
    platform::db::Query *Q_Criterio_Filtro2 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Pesquisa_Principal = nullptr;
    // The filter dialog while it is open.
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;

    // Buttons and menu items by the restrictions and the current row.
    void Ativa_Desativa_Botoes();
    // Re-sorts grid's query by field through the SQL markers.
    void CliqueTitulo(platform::ui::QueryGrid *grid, const QString &field);

protected:
    void FormShow() override;
    // The criteria filter, starting from the last criteria.
    virtual void B_FiltroClick();
    // A plain listing of Grid's columns in the preview, titled "Listagem "
    // and the caption; nothing without a grid.
    virtual void B_PrintClick();
    virtual void B_LocalizaClick();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();
    void closeEvent(QCloseEvent *event) override;
};

} // namespace framework
