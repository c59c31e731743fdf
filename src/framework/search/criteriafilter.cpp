/*
 * Turns the rows of the filter grid into WHERE lines and a list of bound parameters. criteriaSql
 * resolves a row's field against the known columns and its operator against the Operators table,
 * whose Kind decides which values are read and how they are written. RowValues then checks the
 * typed values by the column's class, appends them to the shared parameter list and hands back
 * placeholders for the line. Typed values therefore travel beside the SQL and not inside it. The
 * first row that cannot be used throws, so a caller gets lines for all the rows or none.
 */
#include "framework/search/criteriafilter.h"

#include "framework/sqlmarkers.h"

#include <QCoreApplication>

#include <array>

namespace framework {

namespace {

// Decides how many typed values a row uses: IsNull none, Like and Compare valor1, Between both,
// and In a comma-separated list in valor1.
enum class Kind { Like, In, Compare, Between, IsNull };
// The side of the typed text that gets the % sign; read for Kind::Like alone.
enum class Wildcards { None, Both, Before, After };

struct OperatorEntry {
    const char *name;
    Kind kind;
    const char *sql;
    Wildcards wildcards;
};

// The order here is the order criteriaOperators() returns. The count in the type has to match the
// rows, since too few rows would leave zeroed entries at the end.
constexpr std::array<OperatorEntry, 12> Operators{{
    {"CONTENDO", Kind::Like, "LIKE", Wildcards::Both},
    {"DENTRO", Kind::In, "IN", Wildcards::None},
    {"DIFERENTE", Kind::Compare, "<>", Wildcards::None},
    {"ENTRE", Kind::Between, "BETWEEN", Wildcards::None},
    {"FINALIZADO", Kind::Like, "LIKE", Wildcards::Before},
    {"IGUAL", Kind::Compare, "=", Wildcards::None},
    {"INICIADO", Kind::Like, "LIKE", Wildcards::After},
    {"MAIOR", Kind::Compare, ">", Wildcards::None},
    {"MAIOR IGUAL", Kind::Compare, ">=", Wildcards::None},
    {"MENOR", Kind::Compare, "<", Wildcards::None},
    {"MENOR IGUAL", Kind::Compare, "<=", Wildcards::None},
    {"NULO", Kind::IsNull, "IS NULL", Wildcards::None},
}};

// Looks the text up in the translation context TF_FiltroGlobal2, so a new message needs its
// translation there.
QString tr(const char *text)
{
    return QCoreApplication::translate("TF_FiltroGlobal2", text);
}

// Compares the whole name, so "MAIOR" does not match "MAIOR IGUAL". The result points into the
// static table and is null for an unknown name.
const OperatorEntry *findOperator(const QString &name)
{
    const QString n = name.trimmed();
    for (const OperatorEntry &e : Operators)
        if (n.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// One typed value of a row, bound under a name of its own.
class RowValues {
public:
    // Keeps a reference to out, which must outlive this object; the column is copied.
    RowValues(int row, const SearchColumn &column, QList<BoundValue> &out)
        : m_row(row), m_column(column), m_out(out) {}

    // Checks one typed value by the column's class, binds it and returns its placeholder: the
    // first value of row 2 comes back as ":Filtro_2_1". Throws before anything is appended when
    // the value does not parse.
    QString add(const QString &typed)
    {
        using platform::db::ParamType;
        rejectNulCharacter(typed);
        const QString name = QStringLiteral("Filtro_%1_%2").arg(m_row).arg(++m_count);
        const QString text = typed.trimmed();
        switch (classifyColumn(m_column.typeOid)) {
        case ColumnClass::Date:
        // Both classes bind a plain date, without a time of day.
        case ColumnClass::DateTime: {
            const std::optional<QDate> date = parseUserDate(text);
            if (!date)
                throw SearchInputError(tr("Data Inválida!") + QLatin1Char('\n')
                                       + tr("Formato válido : DD/MM/AAAA"));
            m_out.append({name, *date, ParamType::Date});
            break;
        }
        case ColumnClass::Number: {
            const std::optional<double> number = parseUserNumber(text);
            if (!number)
                throw SearchInputError(tr("Número Inválido!") + QLatin1Char('\n') + m_column.name
                                       + QStringLiteral(": ") + text);
            m_out.append({name, *number, ParamType::Numeric});
            break;
        }
        case ColumnClass::Text:
        case ColumnClass::Other:
            m_out.append({name, text, ParamType::Text});
            break;
        }
        return QLatin1Char(':') + name;
    }

    // Binds a finished LIKE pattern as text whatever the column's class, so a number column does
    // not have its pattern parsed as a number. It shares the counter with add(), which keeps the
    // names within a row distinct.
    QString addPattern(const QString &pattern)
    {
        const QString name = QStringLiteral("Filtro_%1_%2").arg(m_row).arg(++m_count);
        m_out.append({name, pattern, platform::db::ParamType::Text});
        return QLatin1Char(':') + name;
    }

private:
    int m_row;
    SearchColumn m_column;
    QList<BoundValue> &m_out;
    int m_count = 0;
};

} // namespace

QStringList criteriaOperators()
{
    QStringList names;
    for (const OperatorEntry &e : Operators)
        names << QString::fromLatin1(e.name);
    return names;
}

// Example: a second row with "E", VALOR, "MAIOR IGUAL" and "10" on a number column gives AND, two
// spaces, the quoted column and ">= :Filtro_2_1", with 10 bound as a number.
CriteriaSql criteriaSql(const QList<SearchColumn> &columns, const QList<Criterio> &rows)
{
    CriteriaSql out;
    for (int i = 0; i < rows.size(); ++i) {
        const Criterio &row = rows.at(i);
        const std::optional<SearchColumn> column = matchColumn(columns, row.campo.trimmed());
        if (!column)
            throw SearchInputError(tr("Campo inválido: %1").arg(row.campo));
        const OperatorEntry *op = findOperator(row.operador);
        if (op == nullptr)
            throw SearchInputError(tr("Operador inválido: %1").arg(row.operador));

        // The first row's connector is ignored because nothing stands before it. On later rows
        // "OU" gives OR and anything else, blank included, gives AND.
        QString connector;
        if (i > 0)
            connector = row.conector.trimmed().compare(QLatin1String("OU"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("OR")
                : QStringLiteral("AND");

        RowValues values(i + 1, *column, out.values);
        QString expression = quoteIdentifier(column->name);
        QString valuePart;
        switch (op->kind) {
        case Kind::IsNull:
            break;
        case Kind::Like: {
            expression = likeExpression(*column);
            // The text is escaped before the wildcards are added; the other way round the added %
            // signs would be escaped too. "ana" becomes "%ana%" for CONTENDO, "%ana" for
            // FINALIZADO and "ana%" for INICIADO.
            const QString escaped = escapeLike(row.valor1.trimmed());
            const QString pattern = op->wildcards == Wildcards::Both ? QLatin1Char('%') + escaped + QLatin1Char('%')
                : op->wildcards == Wildcards::Before                 ? QLatin1Char('%') + escaped
                                                                     : escaped + QLatin1Char('%');
            valuePart = values.addPattern(pattern) + LikeEscape;
            break;
        }
        case Kind::In: {
            QStringList placeholders;
            // Blank elements are skipped, so "1, 2,,3" binds three values. The comma is always a
            // separator here: "1,5" is the two values 1 and 5.
            for (const QString &element : row.valor1.split(QLatin1Char(','))) {
                if (!element.trimmed().isEmpty())
                    placeholders << values.add(element);
            }
            if (placeholders.isEmpty())
                throw SearchInputError(tr("Informe os valores da lista separados por vírgula!"));
            valuePart = QLatin1Char('(') + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
            break;
        }
        case Kind::Between:
            // C++ does not fix which add() runs first, so the numbers in the names may come in
            // either order. Each placeholder is still tied to its own value. The bounds are not
            // sorted.
            valuePart = values.add(row.valor1) + QStringLiteral(" AND ") + values.add(row.valor2);
            break;
        case Kind::Compare:
            valuePart = values.add(row.valor1);
            break;
        }
        QString line = connector + QStringLiteral("  ") + expression + QLatin1Char(' ')
            + QString::fromLatin1(op->sql);
        // NULO leaves valuePart empty, so its line ends with IS NULL.
        if (!valuePart.isEmpty())
            line += QLatin1Char(' ') + valuePart;
        out.lines << line;
    }
    return out;
}

} // namespace framework
