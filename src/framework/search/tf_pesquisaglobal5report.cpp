/*
 * Runs a modal look-up that can return several values. Open reads the caller's settings from
 * parametrosPesquisa, opens the statement, looks for the active column and runs the dialog, which
 * starts a word search as soon as it is shown. Marks are edits of the query's SEL field: the
 * delegate paints them and Open collects them after OK. On leaving, Open closes the query and
 * resets the settings, so they must be filled in again before every call.
 */
#include "framework/search/tf_pesquisaglobal5report.h"

#include "framework/sqlmarkers.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

using platform::ui::connectGuarded;

namespace {

const QString Sel = QStringLiteral("SEL");

QToolButton *selectionButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Paints the rows as cellColours says.
class RowColours : public QStyledItemDelegate {
public:
    RowColours(const TF_PesquisaGlobal5Report *form, QObject *parent)
        : QStyledItemDelegate(parent), m_form(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option from the model, so it goes first; called later it could
        // overwrite the colours and the text set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const TF_PesquisaGlobal5Report::CellColours colours = m_form->cellColours(index.row());
        option->palette.setColor(QPalette::Text, colours.text);
        if (colours.background.isValid())
            option->backgroundBrush = colours.background;
        // The selection column is a check box.
        if (m_form->isSelectionColumn(index.column())) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = m_form->isMarked(index.row()) ? Qt::Checked : Qt::Unchecked;
            // The field's own text, such as "1", would otherwise be drawn beside the check box.
            option->text.clear();
            option->displayAlignment = Qt::AlignCenter;
        }
    }

private:
    const TF_PesquisaGlobal5Report *m_form;
};

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : PesquisaDialog(OperatorOrder::StartsFirst, "B_Localiza", "&Localizar", "Localiza um registro", parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    DBGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // setSelected posts its edits of SEL like any other change; cached updates hold them in memory
    // instead of writing them to the database.
    Query->setCachedUpdates(true);
    DBGrid1->setItemDelegate(new RowColours(this, DBGrid1));

    pnlMultiplasSelecao = new QWidget(clientArea());
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *selection = new QHBoxLayout(pnlMultiplasSelecao);
    selection->setContentsMargins(0, 0, 0, 0);
    b_SelecionarTodos = selectionButton(pnlMultiplasSelecao, "b_SelecionarTodos");
    b_DesmarcarTodos = selectionButton(pnlMultiplasSelecao, "b_DesmarcarTodos");
    b_InverterSelecao = selectionButton(pnlMultiplasSelecao, "b_InverterSelecao");
    translateText(b_SelecionarTodos, "TF_PesquisaGlobal5Report", "Selecionar Todos", "Selecionar Todos");
    translateText(b_DesmarcarTodos, "TF_PesquisaGlobal5Report", "Desmarcar Todos", "Desmarcar Todos");
    translateText(b_InverterSelecao, "TF_PesquisaGlobal5Report", "Inverter Seleção", "Inverter Seleção");
    selection->addWidget(b_SelecionarTodos);
    selection->addWidget(b_DesmarcarTodos);
    selection->addWidget(b_InverterSelecao);
    selection->addStretch(1);

    pnlAtivo = new QWidget(clientArea());
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *active = new QHBoxLayout(pnlAtivo);
    active->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    translateText(chkAtivos, "TF_PesquisaGlobal5Report", "Ativos");
    translateText(chkInativos, "TF_PesquisaGlobal5Report", "Inativos");
    chkAtivos->setChecked(true);
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    active->addStretch(1);

    auto *layout = static_cast<QVBoxLayout *>(clientArea()->layout());
    // Both panels go in at position 1, so the second insertion pushes the first down: the
    // selection buttons end up above the active/inactive boxes.
    layout->insertWidget(1, pnlAtivo);
    layout->insertWidget(1, pnlMultiplasSelecao);

    // Only the button depends on a word. The check boxes and showEvent call runWordSearch directly
    // and so also search with an empty one.
    B_Localiza()->setEnabled(false);
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza()->setEnabled(!text.isEmpty()); });
    // Ticking a box searches again.
    connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this] { runWordSearch(); });
    connectGuarded(chkInativos, &QCheckBox::clicked, this, [this] { runWordSearch(); });
    connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    // A double click marks the row and chooses (the base's double click
    // goes to OK; this one runs first).
    disconnect(DBGrid1, &QAbstractItemView::doubleClicked, this, nullptr);
    // Must follow the disconnect above, which drops every doubleClicked connection from the grid
    // to this form and would take this one with it.
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { gridDoubleClicked(); });
    connectGuarded(DBGrid1, &QAbstractItemView::clicked, this,
                   [this](const QModelIndex &index) { gridClicked(index); });
    // Space marks or unmarks the current row.
    DBGrid1->installEventFilter(this);
    // The search that runs on show (and every later one) reopens the query,
    // which would give every column its default width again.
    connect(DBGrid1->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { keepWidths(); });
    // Widths are saved while the old columns still exist and put back once the new ones are in
    // place.
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, [this] { restoreWidths(); });
}

bool TF_PesquisaGlobal5Report::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && parametrosPesquisa.utilizaMultiplasSelecao) {
        platform::ui::guarded([this] {
            if (Query->currentRow() >= 0)
                setSelected(Query->currentRow(), !isSelected(Query->currentRow()));
        });
        // With multiple selection on, the key is consumed even when there is no current row, so
        // the grid's own handling of Space does not run as well.
        return true;
    }
    return PesquisaDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal5Report::keepWidths()
{
    if (!m_trackWidths)
        return;
    // A hidden column reports a width of 0; saving that would leave it with no width if it were
    // shown later.
    for (int column = 0; column < DBGrid1->model()->columnCount(); ++column)
        if (!DBGrid1->isColumnHidden(column))
            m_widths[DBGrid1->fieldName(column).toUpper()] = DBGrid1->columnWidth(column);
}

void TF_PesquisaGlobal5Report::restoreWidths()
{
    if (!m_trackWidths)
        return;
    for (int column = 0; column < DBGrid1->model()->columnCount(); ++column) {
        // Widths are matched by field name, not by position, so they survive a change in column
        // order. A column without a saved width keeps the one it has.
        const auto it = m_widths.constFind(DBGrid1->fieldName(column).toUpper());
        if (it != m_widths.constEnd())
            DBGrid1->setColumnWidth(column, *it);
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // The destructor runs on every way out: cancel, a normal return, or an error while opening.
    // The returned list is built before it runs, so closing the query does not affect it. Tracking
    // goes off first, so that closing cannot record widths.
    struct Reset {
        TF_PesquisaGlobal5Report &form;
        ~Reset()
        {
            form.m_trackWidths = false;
            form.parametrosPesquisa = TParametrosPesquisa();
            form.Query->close();
        }
    } reset{*this};
    // A reference, not a copy: it sees the settings as they are until the guard resets them.
    const TParametrosPesquisa &p = parametrosPesquisa;
    // Off during this call's first open, so that widths from an earlier use are not applied to the
    // new caller's columns.
    m_trackWidths = false;
    m_widths.clear();
    pnlMultiplasSelecao->setVisible(p.utilizaMultiplasSelecao);

    Query->close();
    Query->setSql(reportStatement(p.Sql));
    for (auto it = p.params.begin(); it != p.params.end(); ++it)
        Query->setParam(it.key(), it.value());
    openQuery();
    m_columns = columnsOf(*Query);

    QString activeName = p.nomeCampoAtivo;
    // The text test is loose: a statement that mentions only INATIVO passes it too. matchColumn
    // has the last word, and when it finds no column the filter panel stays hidden.
    if (activeName.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        activeName = QStringLiteral("ATIVO");
    const std::optional<SearchColumn> activeColumn = matchColumn(m_columns, activeName);
    m_activeColumn = activeColumn ? activeColumn->name : QString();
    pnlAtivo->setVisible(activeColumn.has_value());
    // The active column is hidden by name, and that name is known only now that the open query's
    // columns have been matched.
    queryAfterOpen();

    QStringList skipped{QStringLiteral("ROWID")};
    if (!m_activeColumn.isEmpty())
        skipped << m_activeColumn;
    if (p.utilizaMultiplasSelecao)
        skipped << Sel;
    setWordSearchPanel(p.Style == pgWordSearch);
    fillChoices(p.DefaultField.toInt(), p.DefaultOperator.toInt(), skipped, DefaultFieldOf::OfferedFields);
    if (m_columns.size() > 3)
        DBGrid1->resizeColumnsToContents();
    // Switched on after the columns were sized, so the search that runs on show keeps these widths
    // and later ones keep the user's.
    m_trackWidths = true;

    const int resultField = p.ResultField.toInt();
    if (platform::ui::ModalRunner::run(*this) != platform::ui::mrOk)
        return std::nullopt;
    QStringList chosen;
    // ResultField counts from 1: with four fields, 1 to 4 are valid. 0, which is also what a
    // non-numeric value converts to, or 5 gives an empty list rather than nullopt, because the
    // user did press OK.
    if (resultField < 1 || resultField > Query->fieldCount())
        return chosen;
    // A lone row is returned through the other branch even when it is not marked. With several
    // rows only the marked ones count, so OK with no marks gives an empty list.
    if (p.utilizaMultiplasSelecao && Query->recordCount() != 1) {
        for (int row = 0; row < Query->recordCount(); ++row)
            if (isSelected(row))
                chosen << Query->valueAt(row, resultField - 1).toString();
    } else if (Query->currentRow() >= 0) {
        chosen << Query->valueAt(Query->currentRow(), resultField - 1).toString();
    }
    return chosen;
}

// Built from the current settings, so it gives the caller's statement only until Open resets them.
QStringList TF_PesquisaGlobal5Report::baseStatement() const
{
    return reportStatement(parametrosPesquisa.Sql);
}

QList<SqlCondition> TF_PesquisaGlobal5Report::extraConditions() const
{
    // isVisibleTo ignores whether the form itself is on screen yet, so the answer is also right
    // before the dialog is shown.
    if (!pnlAtivo->isVisibleTo(this) || m_activeColumn.isEmpty())
        return {};
    const bool active = chkAtivos->isChecked();
    const bool inactive = chkInativos->isChecked();
    if (!active && !inactive)
        throw SearchInputError(QCoreApplication::translate(
            "TF_PesquisaGlobal5Report", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    // Both boxes mean no condition at all, so rows whose value is neither 1 nor 0 appear too. With
    // only chkInativos ticked the condition binds "0", and such rows are left out.
    if (active && inactive)
        return {};
    // Bound untyped, the value takes the column's type (a number or a text).
    return {SqlCondition{quoteIdentifier(m_activeColumn) + QStringLiteral(" = :Ativo"),
                         {BoundValue{QStringLiteral("Ativo"), active ? QStringLiteral("1") : QStringLiteral("0"),
                                     platform::db::ParamType::Auto}}}};
}

void TF_PesquisaGlobal5Report::queryAfterOpen()
{
    PesquisaDialog::queryAfterOpen();
    if (!m_activeColumn.isEmpty())
        if (platform::db::Field f = Query->findField(m_activeColumn); f.isValid())
            f.setVisible(false);
    // A statement without SEL is accepted; there is then nothing to show or hide.
    if (platform::db::Field sel = Query->findField(Sel); sel.isValid())
        sel.setVisible(parametrosPesquisa.utilizaMultiplasSelecao);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    PesquisaDialog::showEvent(event);
    platform::ui::guarded([this] {
        Word_Search->setFocus();
        // setChecked does not emit clicked, so resetting the boxes starts no search of its own and
        // only the one below runs.
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
        runWordSearch();
    });
}

TF_PesquisaGlobal5Report::CellColours TF_PesquisaGlobal5Report::cellColours(int row) const
{
    // The mark is tested first, so a marked row that is also inactive is drawn white on blue, not
    // red.
    if (parametrosPesquisa.utilizaMultiplasSelecao && isSelected(row))
        return {Qt::white, QColor(0x0A, 0x24, 0x6A)};
    if (pnlAtivo->isVisibleTo(this) && !m_activeColumn.isEmpty()) {
        const int active = Query->fieldIndex(m_activeColumn);
        // Trimming lets a padded "1 " count as active. Anything else, including "0" and an empty
        // or null value, is drawn red.
        if (active >= 0 && Query->valueAt(row, active).toString().trimmed() != QLatin1String("1"))
            return {Qt::red, {}};
    }
    return {Qt::black, {}};
}

bool TF_PesquisaGlobal5Report::isSelectionColumn(int column) const
{
    return parametrosPesquisa.utilizaMultiplasSelecao
        && DBGrid1->fieldName(column).compare(Sel, Qt::CaseInsensitive) == 0;
}

bool TF_PesquisaGlobal5Report::isMarked(int row) const
{
    return isSelected(row);
}

bool TF_PesquisaGlobal5Report::isSelected(int row) const
{
    const int sel = Query->fieldIndex(Sel);
    // Reads the row by number without moving the query, so painting does not disturb the current
    // row. Without a SEL field no row counts as marked.
    return sel >= 0 && Query->valueAt(row, sel).toString().trimmed() == QLatin1String("1");
}

// Leaves the query positioned on the given row, so a caller that walks through the rows has to
// restore the current one itself. Without a SEL field it does nothing.
void TF_PesquisaGlobal5Report::setSelected(int row, bool selected)
{
    if (Query->fieldIndex(Sel) < 0)
        return;
    Query->setCurrentRow(row);
    Query->edit();
    Query->fieldByName(Sel).setValue(selected ? QStringLiteral("1") : QStringLiteral("0"));
    Query->post();
}

void TF_PesquisaGlobal5Report::mark(Mark how)
{
    const int current = Query->currentRow();
    // Each row's mark is read just before it is written, so inverting 1, 0, 1 gives 0, 1, 0 in a
    // single pass.
    for (int row = 0; row < Query->recordCount(); ++row)
        setSelected(row, how == Mark::All ? true : how == Mark::None ? false : !isSelected(row));
    // Puts the user back on the row they were on, since the loop ends on the last one. A negative
    // value means there was no current row to restore.
    if (current >= 0)
        Query->setCurrentRow(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    mark(Mark::All);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    mark(Mark::None);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    mark(Mark::Invert);
}

void TF_PesquisaGlobal5Report::gridClicked(const QModelIndex &index)
{
    if (!parametrosPesquisa.utilizaMultiplasSelecao || !index.isValid())
        return;
    // Only a click in the SEL column toggles the mark; clicks in other columns leave it alone.
    if (DBGrid1->fieldName(index.column()).compare(Sel, Qt::CaseInsensitive) == 0)
        setSelected(index.row(), !isSelected(index.row()));
}

void TF_PesquisaGlobal5Report::gridDoubleClicked()
{
    // Sets the mark instead of toggling it: in the SEL column the first click of the pair has
    // already flipped it, and the double-clicked row must end up marked. This comes before OK
    // because Open collects the marks once the dialog has closed.
    if (parametrosPesquisa.utilizaMultiplasSelecao && Query->currentRow() >= 0)
        setSelected(Query->currentRow(), true);
    B_OK->click();
}

} // namespace framework
