/*
 * Edits selection criteria as table rows and rewrites a query's SQL with them. The cell widgets
 * are the only store of the rows: addRow creates them, criterios reads them back, and
 * loadCriterios and storeCriterios exchange them with another query. Filtro refreshes the field
 * lists, shows the dialog and, after OK, has apply check the new statement and reopen the query
 * with it. When apply fails it reports the error, and the query keeps or gets back its previous
 * SQL.
 */
#include "framework/search/tf_filtroglobal2.h"

#include "framework/search/statementcheck.h"
#include "framework/sqlmarkers.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

using platform::ui::connectGuarded;

namespace {

QString tr2(const char *text)
{
    return QCoreApplication::translate("TF_FiltroGlobal2", text);
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setCaption("TF_FiltroGlobal2", "Filtro");
    setResizable(true);
    B_OK = addToolButton("B_OK", "TF_FiltroGlobal2", "&OK", nullptr);
    B_Cancela = addToolButton("B_Cancela", "TF_FiltroGlobal2", "&Cancela", nullptr);

    QWidget *client = clientArea();
    auto *layout = new QVBoxLayout(client);
    auto *title = new QLabel(tr2("Critério de Seleção"), client);
    title->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(title);

    DBCtrlGrid1 = new QTableWidget(0, ColumnCount, client);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    // The labels have to follow the order of the Col constants that addRow uses to place the
    // widgets.
    DBCtrlGrid1->setHorizontalHeaderLabels(
        {QString(), tr2("Campo"), tr2("Operador"), tr2("Valor"), QString()});
    DBCtrlGrid1->horizontalHeader()->setStretchLastSection(true);
    DBCtrlGrid1->verticalHeader()->hide();
    layout->addWidget(DBCtrlGrid1, 1);

    DBNavigator1 = new QWidget(client);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    B_Insere = new QToolButton(DBNavigator1);
    B_Insere->setObjectName(QStringLiteral("nbInsert"));
    B_Insere->setText(QStringLiteral("+"));
    B_Remove = new QToolButton(DBNavigator1);
    B_Remove->setObjectName(QStringLiteral("nbDelete"));
    B_Remove->setText(QStringLiteral("-"));
    nav->addWidget(B_Insere);
    nav->addWidget(B_Remove);
    nav->addStretch(1);
    layout->addWidget(DBNavigator1);
    resize(620, 300);

    // OK only ends the dialog. The criteria are checked afterwards by Filtro, so an error message
    // appears once the dialog has closed.
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { done(platform::ui::mrOk); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { done(platform::ui::mrCancel); });
    connectGuarded(B_Insere, &QToolButton::clicked, this, [this] { appendCriterio(); });
    connectGuarded(B_Remove, &QToolButton::clicked, this, [this] { removeCriterio(); });
}

// Appends one row and fills it from c. The connector and operator boxes are not editable, so a
// text missing from their items leaves the first item selected: an empty connector shows as "E".
// The table takes ownership of the widgets given to setCellWidget.
void TF_FiltroGlobal2::addRow(const Criterio &c)
{
    const int row = DBCtrlGrid1->rowCount();
    DBCtrlGrid1->insertRow(row);
    auto *conector = new QComboBox;
    conector->setObjectName(QStringLiteral("DBComboBox3"));
    conector->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    conector->setCurrentText(c.conector);
    auto *campo = new QComboBox;
    campo->setObjectName(QStringLiteral("DBComboBox1"));
    campo->addItems(m_fields);
    // Has to come before setCurrentText: an editable box keeps a field name that is not in
    // m_fields, where a fixed one would ignore it.
    campo->setEditable(true);
    campo->setCurrentText(c.campo);
    auto *operador = new QComboBox;
    operador->setObjectName(QStringLiteral("DBComboBox2"));
    operador->addItems(criteriaOperators());
    operador->setCurrentText(c.operador);
    auto *valor1 = new QLineEdit(c.valor1);
    valor1->setObjectName(QStringLiteral("DBEdit1"));
    auto *valor2 = new QLineEdit(c.valor2);
    valor2->setObjectName(QStringLiteral("DBEdit2"));
    DBCtrlGrid1->setCellWidget(row, ColConector, conector);
    DBCtrlGrid1->setCellWidget(row, ColCampo, campo);
    DBCtrlGrid1->setCellWidget(row, ColOperador, operador);
    DBCtrlGrid1->setCellWidget(row, ColValor1, valor1);
    DBCtrlGrid1->setCellWidget(row, ColValor2, valor2);
    // The handler looks its row up by widget instead of capturing the number, because removing a
    // row shifts those below it. After row 0 goes, the box created in row 1 finds itself in row 0.
    connectGuarded(operador, &QComboBox::currentTextChanged, this, [this, operador] {
        for (int r = 0; r < DBCtrlGrid1->rowCount(); ++r)
            if (DBCtrlGrid1->cellWidget(r, ColOperador) == operador)
                DBComboBox2Change(r);
    });
    // The signal is connected after the operator was set, so the starting state is applied by
    // hand. It needs both value edits to be in their cells already.
    DBComboBox2Change(row);
}

// Keeps the value edits in line with the operator: NULO takes no value, ENTRE takes two, and the
// others take the first only. An edit that is not used is emptied as well as locked, so criterios
// does not return a leftover value. Going from ENTRE to IGUAL and back therefore loses the second
// value.
void TF_FiltroGlobal2::DBComboBox2Change(int row)
{
    const QString op = static_cast<QComboBox *>(DBCtrlGrid1->cellWidget(row, ColOperador))->currentText();
    auto *valor1 = static_cast<QLineEdit *>(DBCtrlGrid1->cellWidget(row, ColValor1));
    auto *valor2 = static_cast<QLineEdit *>(DBCtrlGrid1->cellWidget(row, ColValor2));
    const bool nulo = op == QLatin1String("NULO");
    const bool entre = op == QLatin1String("ENTRE");
    if (nulo)
        valor1->clear();
    if (!entre)
        valor2->clear();
    valor1->setReadOnly(nulo);
    valor2->setReadOnly(!entre);
}

void TF_FiltroGlobal2::appendCriterio()
{
    addRow({QStringLiteral("E"), CampoDefault, QStringLiteral("IGUAL"), {}, {}});
}

void TF_FiltroGlobal2::removeCriterio()
{
    // With no current row the last one is removed. An empty table gives 0 - 1 = -1, and nothing
    // happens.
    const int row = DBCtrlGrid1->currentRow() >= 0 ? DBCtrlGrid1->currentRow() : DBCtrlGrid1->rowCount() - 1;
    if (row >= 0)
        DBCtrlGrid1->removeRow(row);
}

// The casts depend on the widget types addRow puts in each column, so a change there has to be
// repeated here and in DBComboBox2Change.
QList<Criterio> TF_FiltroGlobal2::criterios() const
{
    QList<Criterio> rows;
    auto combo = [this](int r, int c) { return static_cast<QComboBox *>(DBCtrlGrid1->cellWidget(r, c))->currentText(); };
    auto edit = [this](int r, int c) { return static_cast<QLineEdit *>(DBCtrlGrid1->cellWidget(r, c))->text(); };
    for (int r = 0; r < DBCtrlGrid1->rowCount(); ++r)
        rows.append({combo(r, ColConector), combo(r, ColCampo), combo(r, ColOperador), edit(r, ColValor1),
                     edit(r, ColValor2)});
    return rows;
}

void TF_FiltroGlobal2::setCriterios(const QList<Criterio> &rows)
{
    DBCtrlGrid1->setRowCount(0);
    for (const Criterio &c : rows)
        addRow(c);
}

void TF_FiltroGlobal2::loadCriterios(platform::db::Query &source)
{
    QList<Criterio> rows;
    for (int r = 0; r < source.recordCount(); ++r) {
        auto text = [&](const char *field) {
            // A column absent from source reads as empty text instead of failing, and addRow then
            // settles what the row shows.
            const int at = source.fieldIndex(QString::fromLatin1(field));
            return at < 0 ? QString() : source.valueAt(r, at).toString();
        };
        rows.append({text("conector"), text("campo"), text("operador"), text("valor1"), text("valor2")});
    }
    setCriterios(rows);
}

void TF_FiltroGlobal2::storeCriterios(platform::db::Query &target) const
{
    target.close();
    target.open();
    for (const Criterio &c : criterios()) {
        // Each row is its own append and post, with the fields set between the two.
        target.append();
        target.fieldByName(QStringLiteral("conector")).setValue(c.conector);
        target.fieldByName(QStringLiteral("campo")).setValue(c.campo);
        target.fieldByName(QStringLiteral("operador")).setValue(c.operador);
        target.fieldByName(QStringLiteral("valor1")).setValue(c.valor1);
        target.fieldByName(QStringLiteral("valor2")).setValue(c.valor2);
        target.post();
    }
}

void TF_FiltroGlobal2::Filtro(platform::db::Query &MTable)
{
    // m_fields has to be set before setCriterios, since addRow copies it into each field box. The
    // rows are read out first and rebuilt, so criteria from an earlier run survive a change of
    // query. With no fields, value(0) gives an empty default name.
    m_fields = MTable.fieldNames();
    CampoDefault = m_fields.value(0);
    const QList<Criterio> rows = criterios();
    setCriterios(rows); // the field lists follow MTable
    // Stays false on a cancel and on a failed apply, so it tells the caller whether MTable now
    // runs with the new criteria.
    OK = false;
    if (DBCtrlGrid1->rowCount() > 0)
        DBCtrlGrid1->setCurrentCell(0, ColCampo);
    if (platform::ui::ModalRunner::run(*this) != platform::ui::mrOk)
        return;
    OK = apply(MTable);
}

// The columns are read while MTable is still open, and the statement is checked before the query
// is closed. Unusable input or a refused statement thus leaves MTable open as it was.
bool TF_FiltroGlobal2::apply(platform::db::Query &MTable)
{
    CriteriaSql criteria;
    try {
        criteria = criteriaSql(columnsOf(MTable), criterios());
    } catch (const SearchInputError &e) {
        platform::ui::Messages::error(e.message(), this);
        return false;
    }
    const CriteriaRewrite rewrite = replaceCriteria(MTable.sql(), criteria.lines);
    const QStringList statement = rewrite.statement();
    const QString failed = tr2("Erro no Critério de Seleção!");
    if (checkStatement(MTable.session(), statement.join(QLatin1Char('\n')))) {
        platform::ui::Messages::error(failed, this);
        return false;
    }
    // Kept before setSql replaces it, for the way back below. The values are bound after setSql
    // because they belong to parameters named in the new statement.
    const QStringList old = MTable.sql();
    MTable.close();
    MTable.setSql(statement);
    try {
        bindValues(MTable, criteria.values);
        MTable.open();
    } catch (const platform::db::DbError &) {
        MTable.close();
        MTable.setSql(old);
        MTable.open();
        platform::ui::Messages::error(failed, this);
        return false;
    }
    return true;
}

} // namespace framework
