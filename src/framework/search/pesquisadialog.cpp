#include "framework/search/pesquisadialog.h"

#include "framework/database.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QToolBar>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

using platform::ui::connectGuarded;

namespace {

// Hourglass while the statement runs, default cursor afterwards (also on error).
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

PesquisaDialog::PesquisaDialog(OperatorOrder order, const char *searchButtonName,
                               const char *searchCaption, const char *searchHint, QWidget *parent)
    : FormBase(parent)
    , Query(std::make_unique<platform::db::Query>(DataBase()))
{
    setCaption("TF_PesquisaGlobal", "Pesquisa ");
    setResizable(true);
    Query->setObjectName(QStringLiteral("Query"));

    B_OK = addToolButton("B_OK", "TF_PesquisaGlobal", "&OK", nullptr);
    B_Cancela = addToolButton("B_Cancela", "TF_PesquisaGlobal", "&Cancela", nullptr);
    B_Tabela = addToolButton("B_Tabela", "TF_PesquisaGlobal", "&Tabela", nullptr);
    ToolBar1->actions().last()->setVisible(false);

    PopupMenu1 = addPopupMenu("PopupMenu1");
    Pesquisar1 = addMenuAction(PopupMenu1, "Pesquisar1", "TF_PesquisaGlobal", "&Pesquisar",
                               QKeySequence(Qt::Key_F3));
    // Enter is handled where it is pressed (the word edit searches, the grid
    // chooses), so the menu only shows it.
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    translateText(OK1, "TF_PesquisaGlobal", "&OK");
    Cancela1 = addMenuAction(PopupMenu1, "Cancela1", "TF_PesquisaGlobal", "&Cancela",
                             QKeySequence(Qt::Key_Escape));

    QWidget *client = clientArea();
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(2, 2, 2, 2);

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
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
    panel->setStretch(2, 1);

    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    translateText(Localizar1, "TF_PesquisaGlobal", "&Localizar");
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, PopupMenu2,
            [this](const QPoint &pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });

    DBGrid1 = new platform::ui::QueryGrid(Query.get(), client);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    resize(640, 420);

    Word_Search->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { m_searchButton->click(); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] {
        m_searchButton->click();
        DBGrid1->setFocus();
    });
    connectGuarded(m_searchButton, &QToolButton::clicked, this, [this] { runWordSearch(); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OK->click(); });
    connectGuarded(DBGrid1, &platform::ui::QueryGrid::titleClicked, this,
                   [this](const QString &field) { titleClick(field); });
}

PesquisaDialog::~PesquisaDialog() = default;

void PesquisaDialog::B_OKClick()
{
    done(platform::ui::mrOk);
}

void PesquisaDialog::B_CancelaClick()
{
    done(platform::ui::mrCancel);
}

QStringList PesquisaDialog::baseStatement() const
{
    return Query->sql();
}

CaseMode PesquisaDialog::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::Identical;
    return CaseMode::Upper;
}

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
    Query->setSql(ordered ? statement + QStringList{QStringLiteral("LIMIT 0")} : statement);
    for (auto it = params.begin(); it != params.end(); ++it)
        Query->setParam(it.key(), it.value());
    openQuery();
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
    struct CloseAfter {
        platform::db::Query &query;
        ~CloseAfter() { query.close(); }
    } closeAfter{*Query};
    if (platform::ui::ModalRunner::run(*this) != platform::ui::mrOk || Query->currentRow() < 0)
        return {};
    return Query->field(resultField - 1).value();
}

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

void PesquisaDialog::fillChoices(int defaultField, int defaultOperator, const QStringList &skipped)
{
    ComboBox1->clear();
    for (const SearchColumn &c : m_columns)
        ComboBox1->addItem(c.name);
    ComboBox1->setCurrentIndex(defaultField - 1);
    for (const QString &name : skipped) {
        const int at = ComboBox1->findText(name, Qt::MatchFixedString);
        if (at >= 0)
            ComboBox1->removeItem(at);
    }
    ComboBox2->setCurrentIndex(defaultOperator - 1);
}

void PesquisaDialog::setWordSearchPanel(bool visible)
{
    m_searchButton->setVisible(visible);
    Panel1->setVisible(visible);
    Pesquisar1->setEnabled(visible);
    setProperty("tag", visible ? 1 : 0);
}

bool PesquisaDialog::runWordSearch()
{
    QStringList parts;
    QList<BoundValue> values;
    try {
        if (!Word_Search->text().trimmed().isEmpty()) {
            const SqlCondition word = wordCondition(m_columns, ComboBox1->currentText(),
                                                    ComboBox2->currentText(), Word_Search->text(),
                                                    caseMode());
            parts << word.text;
            values << word.values;
        }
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

bool PesquisaDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == Word_Search) {
            platform::ui::guarded([this] {
                if (m_searchButton->isEnabled() && runWordSearch() && isVisible())
                    DBGrid1->setFocus();
            });
            return true;
        }
        if (enter && watched == DBGrid1) {
            B_OK->click();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

} // namespace framework
