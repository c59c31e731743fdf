#pragma once

#include "framework/formbase.h"
#include "framework/search/criteriafilter.h"

class QTableWidget;

namespace platform::db {
class Query;
}

namespace framework {

// The criteria filter of the newer lists: rows of connector, field,
// operator and values. On OK the list query's WHERE part (between its
// markers) is rewritten from the rows, every value a typed parameter, the
// statement is checked by the server (prepared, not run) and the list is
// re-opened; a refused statement leaves the list as it was.
class TF_FiltroGlobal2 : public FormBase {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);

    // Grid columns.
    enum Column { ColConector, ColCampo, ColOperador, ColValor1, ColValor2, ColumnCount };

    QTableWidget *DBCtrlGrid1 = nullptr;
    QWidget *DBNavigator1 = nullptr;
    QToolButton *B_Insere = nullptr;
    QToolButton *B_Remove = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;

    // True when the last Filtro applied a new statement.
    bool OK = false;

    QList<Criterio> criterios() const;
    void setCriterios(const QList<Criterio> &rows);

    // The criteria rows of a data set with the fields conector, campo,
    // operador, valor1 and valor2 (the list's saved criteria), and back:
    // the target is re-opened (emptied) and gets one row per criterion.
    void loadCriterios(platform::db::Query &source);
    void storeCriterios(platform::db::Query &target) const;

    // Shows the criteria for MTable and, on OK, rewrites and re-opens it.
    void Filtro(platform::db::Query &MTable);

    // A new row: "E", the first field, "IGUAL" (Q_CriterioAfterInsert).
    void appendCriterio();
    void removeCriterio();

private:
    void addRow(const Criterio &criterio);
    void DBComboBox2Change(int row);
    bool apply(platform::db::Query &MTable);

    QStringList m_fields;
    QString CampoDefault;
};

} // namespace framework
