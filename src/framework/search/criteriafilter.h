#pragma once

#include "framework/search/searchcolumns.h"

#include <QStringList>

namespace framework {

// One criteria row of the filter grid: connector ("E", "OU"), field,
// operator (one of criteriaOperators()) and one or two values as typed.
struct Criterio {
    QString conector;
    QString campo;
    QString operador;
    QString valor1;
    QString valor2;
};

// "CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL",
// "INICIADO", "MAIOR", "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO".
QStringList criteriaOperators();

// The criteria as WHERE lines ("<connector>  <field> <operator> <values>")
// with every value a typed parameter named Filtro_<row>_<n>: texts as
// texts, dates from dd/mm/yyyy, numbers as numbers. Fields and operators
// are matched against columns and criteriaOperators(). Throws
// SearchInputError with the message to show ("Data Inválida!..." for a
// bad date) when a row cannot be used.
struct CriteriaSql {
    QStringList lines;
    QList<BoundValue> values;
};
CriteriaSql criteriaSql(const QList<SearchColumn> &columns, const QList<Criterio> &rows);

} // namespace framework
