#pragma once

#include "framework/entrygridbase.h"

namespace framework {

// The older list-form base. Its descendant sets MainTable; the query that
// filtering and sorting rewrite is MainTableFiltro (MainTable unless set).
// It keeps the filter state of the SQL level: the statement as shown first,
// the last condition typed, order fields and extra condition.
class TF_EntryGrid2 : public EntryGridBase {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget *parent = nullptr);
    ~TF_EntryGrid2() override;

    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    platform::db::Query *MainTableFiltro = nullptr;
    platform::db::Query *MainTable = nullptr;

    void SetMaintableFiltro(platform::db::Query *Query) { MainTableFiltro = Query; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }

    // Re-reads MainTable's current row from the database by a unique key
    // column, without reopening the list; nothing is written. A key that no
    // longer matches a row leaves the row as it is.
    void AtualizaValueFields(const QString &pChaveUnica);

    // Filters the list with the condition filter's statement built
    // without showing it, Condicao added to the user's last condition.
    void AplicaFiltro(const QString &Condicao);

    // Sorts grid's query by field, ascending on the first click and
    // toggling on the next ones.
    void OnCliqueTitulo(platform::ui::QueryGrid *grid, const QString &field);

protected:
    void FormShow() override;
    void retranslateUi() override;
    // The condition filter, starting from the last condition and order.
    virtual void B_FiltroClick();

private:
    void filtra(const QString *condicaoExtra);
};

} // namespace framework
