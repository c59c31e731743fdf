/*
 * Runs the look-up dialogs that search by column, operator and word. openLookup opens the caller's
 * statement, fills the choices from the columns it finds and waits for the user to choose a row.
 * Meanwhile runWordSearch and titleClick rewrite the text of the shared Query and open it again.
 * m_columns is read from the opened query and has to be filled before a search can resolve the
 * chosen column. The "tag" property carries the panel's state from setWordSearchPanel to
 * showEvent.
 */
#include "framework/search/pesquisadialog.h"


#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace framework {

using platform::ui::connectGuarded;

namespace {

// Hourglass while the statement runs, default cursor afterwards (also on error).
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; tying them to
    // the object's lifetime keeps nested uses balanced.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

PesquisaDialog::PesquisaDialog(OperatorOrder order, const char *searchButtonName,
                               const char *searchCaption, const char *searchHint, QWidget *parent)
    : PesquisaFrame(parent)
{
    Query->setObjectName(QStringLiteral("Query"));
    // The layout exists already because the base constructor gave the client area one.
    clientArea()->layout()->setContentsMargins(2, 2, 2, 2);

    QHBoxLayout *panel = panelLayout();
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operatorTexts(order));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    m_searchButton = new QToolButton(Panel1);
    m_searchButton->setObjectName(QString::fromLatin1(searchButtonName));
    translateText(m_searchButton, "TF_PesquisaGlobal", searchCaption, searchHint);
    // The three radio buttons share Panel1 as parent, which makes Qt treat them as mutually
    // exclusive.
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    translateText(RadioMaiuscula, "TF_PesquisaGlobal", "&Maiúsculas");
    translateText(RadioMinuscula, "TF_PesquisaGlobal", "Mi&núsculas");
    translateText(RadioIdentico, "TF_PesquisaGlobal", "&Idêntico");
    RadioMaiuscula->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, Word_Search, m_searchButton,
                                                       RadioMaiuscula, RadioMinuscula, RadioIdentico})
        panel->addWidget(w);
    // Index 2 is Word_Search in the list above, so the word edit takes the spare width. Reordering
    // that list means changing this index.
    panel->setStretch(2, 1);

    // Must come after Word_Search and the search button are created and before the connections
    // below, because it creates PopupMenu2 and DBGrid1.
    Localizar1 = finishFrame(m_searchButton, "Localizar1");
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, PopupMenu2,
            [this](const QPoint &pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });

    connectGuarded(m_searchButton, &QToolButton::clicked, this, [this] { runWordSearch(); });
    connectGuarded(DBGrid1, &platform::ui::QueryGrid::titleClicked, this,
                   [this](const QString &field) { titleClick(field); });
}

PesquisaDialog::~PesquisaDialog() = default;

// By default this is the query's current text, so after a search it already holds that search's
// condition, and after a title click that order.
QStringList PesquisaDialog::baseStatement() const
{
    return Query->sql();
}

// Upper is the fallback and matches the button checked in the constructor.
CaseMode PesquisaDialog::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::Identical;
    return CaseMode::Upper;
}

// The column and the case mode come from the panel, but the operator comes from the argument and
// not from ComboBox2. A SearchInputError is left to the caller.
SqlCondition PesquisaDialog::Predicado(const QString &operador, const QString &valor) const
{
    return wordCondition(m_columns, ComboBox1->currentText(), operador, valor, caseMode());
}

QVariant PesquisaDialog::openLookup(const QStringList &statement, const QVariantMap &params,
                                    int resultField, int defaultField, int defaultOperator,
                                    pgStyle style, const QString &orderField)
{
    // With an order field the columns are read first from an empty result:
    // the field is matched against them (callers knew the names in upper
    // case); one that matches none goes as given.
    const bool ordered = !orderField.trimmed().isEmpty();
    Query->close();
    // LIMIT 0 yields the columns without fetching rows. It is added as a last line, so the
    // statement must still accept one there.
    Query->setSql(ordered ? statement + QStringList{QStringLiteral("LIMIT 0")} : statement);
    // The caller's parameters are set once here; the later statements are set without repeating
    // them.
    for (auto it = params.begin(); it != params.end(); ++it)
        Query->setParam(it.key(), it.value());
    openQuery();
    // Read before the order is resolved, and needed again by fillChoices and each word search.
    m_columns = columnsOf(*Query);
    if (ordered) {
        const std::optional<SearchColumn> column = matchColumn(m_columns, orderField.trimmed());
        Query->close();
        Query->setSql(withTitleOrder(Query->sql(), column ? column->name : orderField.trimmed()));
        openQuery();
    }
    if (style == pgWordSearch) {
        setWordSearchPanel(true);
        fillChoices(defaultField, defaultOperator, {QStringLiteral("ROWID")});
    } else {
        setWordSearchPanel(false);
    }
    // Field numbers count from 1 for callers and from 0 in Query, so resultField 1 reads field(0).
    // The value is read while the query is still open.
    return runChoosing([&] { return Query->field(resultField - 1).value(); });
}

// Goes through queryAfterOpen on each opening, so ROWID is hidden again after a search or a title
// sort.
void PesquisaDialog::openQuery()
{
    Query->open();
    queryAfterOpen();
}

void PesquisaDialog::queryAfterOpen()
{
    if (platform::db::Field rowid = Query->findField(QStringLiteral("ROWID")); rowid.isValid())
        rowid.setVisible(false);
}

// With the fields ROWID, NOME, VALOR and ROWID skipped, defaultField 2 selects NOME under
// AllFields and VALOR under OfferedFields. In the first case the choice is made before the
// removal, and the combo box keeps the same item current when an earlier one goes.
void PesquisaDialog::fillChoices(int defaultField, int defaultOperator, const QStringList &skipped,
                                 DefaultFieldOf countedIn)
{
    ComboBox1->clear();
    for (const SearchColumn &c : m_columns)
        ComboBox1->addItem(c.name);
    if (countedIn == DefaultFieldOf::AllFields)
        ComboBox1->setCurrentIndex(defaultField - 1);
    for (const QString &name : skipped) {
        // MatchFixedString ignores case, so a column reported as "rowid" is found too.
        const int at = ComboBox1->findText(name, Qt::MatchFixedString);
        if (at >= 0)
            ComboBox1->removeItem(at);
    }
    if (countedIn == DefaultFieldOf::OfferedFields)
        ComboBox1->setCurrentIndex(defaultField - 1);
    ComboBox2->setCurrentIndex(defaultOperator - 1);
}

void PesquisaDialog::setWordSearchPanel(bool visible)
{
    m_searchButton->setVisible(visible);
    Panel1->setVisible(visible);
    // Disabling the action also turns off its F3 shortcut when there is no panel to search from.
    Pesquisar1->setEnabled(visible);
    // showEvent reads this to decide where the focus goes, so it has to be set before the dialog
    // is shown.
    setProperty("tag", visible ? 1 : 0);
}

// Builds the whole condition before touching the query, so refused input leaves the current result
// on screen. Errors from the database are not caught here and pass to the caller.
bool PesquisaDialog::runWordSearch()
{
    QStringList parts;
    QList<BoundValue> values;
    try {
        // A word of blanks counts as empty; otherwise the text is passed on untrimmed.
        if (!Word_Search->text().trimmed().isEmpty()) {
            const SqlCondition word = wordCondition(m_columns, ComboBox1->currentText(),
                                                    ComboBox2->currentText(), Word_Search->text(),
                                                    caseMode());
            parts << word.text;
            values << word.values;
        }
        // The parts are joined by AND without parentheses, so an extra condition containing an OR
        // must bring its own.
        for (const SqlCondition &extra : extraConditions()) {
            parts << extra.text;
            values << extra.values;
        }
    } catch (const SearchInputError &e) {
        platform::ui::Messages::warning(e.message(), this);
        Word_Search->setFocus();
        return false;
    }
    // An empty word restricts nothing (rows whose column is empty included).
    const QString condition = parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND "));
    // Starts after the input checks, so the warning above appears with the normal cursor.
    WaitCursor wait;
    Query->close();
    Query->setSql(withSearchCondition(baseStatement(), condition));
    bindValues(*Query, values);
    openQuery();
    afterSearch();
    return true;
}

void PesquisaDialog::titleClick(const QString &field)
{
    WaitCursor wait;
    // Works from the current text, which includes any search condition already applied. The lines
    // are computed before the query is closed, so an exception here leaves the result open.
    const QStringList lines = withTitleOrder(Query->sql(), field);
    Query->close();
    Query->setSql(lines);
    openQuery();
}

void PesquisaDialog::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    if (property("tag").toInt() == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Called from the event filter and not from a guarded connection, hence the guard here. The
// enabled test does what click() would do, while the direct call gives the result: the focus moves
// to the grid only after a successful search.
void PesquisaDialog::wordEntered()
{
    platform::ui::guarded([this] {
        if (m_searchButton->isEnabled() && runWordSearch() && isVisible())
            DBGrid1->setFocus();
    });
}

} // namespace framework
