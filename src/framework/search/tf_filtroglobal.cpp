/*
 * Lets the user compose a condition in a memo and an ordering in a pair of lists, then turns both
 * into a checked SELECT. Filtro loads the lists from the caller's query and either shows the
 * dialog or, when hidden, builds at once. The operator buttons all go through operatorClicked,
 * which appends the text made by Expressao, ExpressaoLike or Periodo to the memo. buildCommand
 * reads the memo and the chosen order, and on success fills ResultCommand and ParametersValues for
 * the caller. Filtro has to run first, because buildCommand uses the query pointer and columns it
 * stores.
 */
#include "framework/search/tf_filtroglobal.h"

#include "framework/search/conditiongrammar.h"
#include "framework/search/filtercommand.h"
#include "framework/search/statementcheck.h"
#include "framework/sqlmarkers.h"

#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace framework {

using platform::ui::connectGuarded;

namespace {

QString trf(const char *text)
{
    return QCoreApplication::translate("TF_FiltroGlobal", text);
}

enum class Action { Append, Compare, Like, Period };

// What one operator button does. Fields an action does not use stay null or 0: Append needs text,
// Compare needs text and title, Like needs likeOption, and Period needs none of them.
struct OperatorButton {
    const char *caption;
    Action action;
    const char *text;  // appended text, comparison operator
    const char *title; // prompt of the value box
    int likeOption;
};

// The position in this table decides the button's object name and its place in the grid, so moving
// an entry renames buttons. Entry 9, "Período", becomes SpeedButton12 at grid row 2, column 2. The
// text member is read as Latin-1, so it has to stay plain ASCII; the captions and titles go
// through trf instead.
constexpr std::array<OperatorButton, 14> Buttons{{
    {"=", Action::Compare, "=", "Valor igual a", 0},
    {"(", Action::Append, " ( ", nullptr, 0},
    {")", Action::Append, " ) ", nullptr, 0},
    {"<>", Action::Compare, "<>", "Diferente de", 0},
    {"Iniciado por", Action::Like, nullptr, nullptr, 1},
    {"OU", Action::Append, " OR ", nullptr, 0},
    {"E", Action::Append, " AND ", nullptr, 0},
    {"Finalizado por", Action::Like, nullptr, nullptr, 3},
    {"Contendo", Action::Like, nullptr, nullptr, 2},
    {"Período", Action::Period, nullptr, nullptr, 0},
    {"<=", Action::Compare, "<=", "Menor ou igual a", 0},
    {"<", Action::Compare, "<", "Menor que", 0},
    {">=", Action::Compare, ">=", "Maior ou igual a", 0},
    {">", Action::Compare, ">", "Maior que", 0},
}};

QListWidget *list(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QToolButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setCaption("TF_FiltroGlobal", "Filtro");
    setResizable(true);
    B_OK = addToolButton("B_OK", "TF_FiltroGlobal", "&OK", nullptr);
    B_Cancela = addToolButton("B_Cancela", "TF_FiltroGlobal", "&Cancela", nullptr);

    auto *layout = new QVBoxLayout(clientArea());
    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    auto *where = new QWidget;
    where->setObjectName(QStringLiteral("TabSheet1"));
    auto *wl = new QGridLayout(where);
    wl->addWidget(new QLabel(trf("Campos disponíveis")), 0, 0);
    ListFieldWhere = list(where, "ListFieldWhere");
    wl->addWidget(ListFieldWhere, 1, 0, 2, 1);
    wl->addWidget(new QLabel(trf("Critério")), 0, 1);
    MemoWhere = new QPlainTextEdit(where);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    wl->addWidget(MemoWhere, 1, 1);
    auto *memoButtons = new QHBoxLayout;
    SpeedButton1 = button(where, "SpeedButton1", trf("&Limpar"));
    SpeedButton2 = button(where, "SpeedButton2", trf("&Restaurar"));
    memoButtons->addWidget(SpeedButton1);
    memoButtons->addWidget(SpeedButton2);
    memoButtons->addStretch(1);
    wl->addLayout(memoButtons, 2, 1);
    auto *group = new QWidget(where);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *gl = new QGridLayout(group);
    gl->addWidget(new QLabel(trf("Operadores")), 0, 0, 1, 7);
    // Names start at 3 because SpeedButton1 and SpeedButton2 are the memo's own buttons. Seven
    // buttons fit in a row, below the heading in row 0. The lambda copies i, so each button keeps
    // its own table index.
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
        const QByteArray name = "SpeedButton" + QByteArray::number(i + 3);
        QToolButton *b = button(group, name.constData(), trf(Buttons[i].caption));
        operatorButtons << b;
        gl->addWidget(b, 1 + i / 7, i % 7);
        connectGuarded(b, &QToolButton::clicked, this, [this, i] { operatorClicked(i); });
    }
    wl->addWidget(group, 3, 0, 1, 2);
    PageControl1->addTab(where, trf("Critério de Seleção"));

    auto *order = new QWidget;
    order->setObjectName(QStringLiteral("TabSheet2"));
    auto *ol = new QGridLayout(order);
    ol->addWidget(new QLabel(trf("Campos disponíveis")), 0, 0);
    ListFieldOrder = list(order, "ListFieldOrder");
    ol->addWidget(ListFieldOrder, 1, 0, 3, 1);
    B_adiciona = button(order, "B_adiciona", trf("&Adiciona >>"));
    B_Remove = button(order, "B_Remove", trf("<< &Remove"));
    ol->addWidget(B_adiciona, 1, 1);
    ol->addWidget(B_Remove, 2, 1);
    ol->addWidget(new QLabel(trf("Classificar por")), 0, 2);
    ListFieldOrderSelect = list(order, "ListFieldOrderSelect");
    ol->addWidget(ListFieldOrderSelect, 1, 2, 3, 1);
    ckDesc = new QCheckBox(trf("Decrescente"), order);
    ckDesc->setObjectName(QStringLiteral("ckDesc"));
    ol->addWidget(ckDesc, 4, 0);
    PageControl1->addTab(order, trf("Classificação"));
    resize(640, 420);

    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { done(platform::ui::mrCancel); });
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { MemoWhere->clear(); });
    // Puts back the condition the memo held when Filtro was last called, since StrWhere is taken
    // there and not changed while the user edits.
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { MemoWhere->setPlainText(StrWhere); });
    connectGuarded(B_adiciona, &QToolButton::clicked, this, [this] { B_adicionaClick(); });
    connectGuarded(B_Remove, &QToolButton::clicked, this, [this] { B_RemoveClick(); });
    // A double click goes through the button's click, so both ways of moving an entry run the same
    // handler.
    connectGuarded(ListFieldOrder, &QListWidget::itemDoubleClicked, this, [this] { B_adiciona->click(); });
    connectGuarded(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this, [this] { B_Remove->click(); });
}

QString TF_FiltroGlobal::Filtro(platform::db::Query &MainTable, bool Oculto)
{
    // The query is borrowed, not owned: it has to outlive the dialog run, because buildCommand
    // takes its session and parameters through this pointer.
    m_table = &MainTable;
    m_columns = columnsOf(MainTable);
    ParametersCount = static_cast<int>(MainTable.paramNames().size());

    ListFieldWhere->clear();
    ListFieldOrder->clear();
    QStringList chosen;
    // The chosen order survives from one call to the next, while the two lists of available fields
    // are rebuilt. These entries are collected so that a column already chosen is not offered a
    // second time.
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        chosen << ListFieldOrderSelect->item(i)->text().trimmed();
    // The condition list gets bare names, which selectedColumn looks up again in m_columns. The
    // order list gets quoted names, because its entries are passed on as the text of the ordering.
    // A chosen entry may be quoted or bare, with or without " desc", so four spellings are
    // compared without regard to case.
    for (const SearchColumn &c : m_columns) {
        ListFieldWhere->addItem(c.name);
        const QString quoted = quoteIdentifier(c.name);
        const bool taken = std::any_of(chosen.begin(), chosen.end(), [&](const QString &entry) {
            return entry.compare(quoted, Qt::CaseInsensitive) == 0
                || entry.compare(c.name, Qt::CaseInsensitive) == 0
                || entry.compare(quoted + QStringLiteral(" desc"), Qt::CaseInsensitive) == 0
                || entry.compare(c.name + QStringLiteral(" desc"), Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            ListFieldOrder->addItem(quoted);
    }
    StrWhere = MemoWhere->toPlainText();

    // Hidden use takes whatever the memo and the order list already hold. A failed build leaves
    // through the abort, so the caller does not receive an older ResultCommand as if it were new.
    if (Oculto) {
        if (!buildCommand(true))
            platform::ui::abortSilently();
        return ResultCommand;
    }
    // OK closes the dialog only after buildCommand has succeeded, so ResultCommand is fresh here.
    // Any other way out gives back the query's current SQL.
    if (platform::ui::ModalRunner::run(*this) == platform::ui::mrOk)
        return ResultCommand;
    return MainTable.sqlText();
}

// Returns false for text the condition grammar refuses and for a statement the server refuses. In
// both cases the results of an earlier successful build stay as they were, because they are
// replaced only after the check has passed. With showErrors false the caller learns of the failure
// from the return value alone.
bool TF_FiltroGlobal::buildCommand(bool showErrors)
{
    const QString failed = trf("Erro no filtro!") + QLatin1Char('\n')
        + trf("Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.") + QLatin1Char('\n');
    QStringList order;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        order << ListFieldOrderSelect->item(i)->text();
    try {
        const FilterCommand command =
            buildFilterCommand(SQL_MAINTABLE, m_columns, MemoWhere->toPlainText(), CONDICAO_EXTRA, order);
        if (auto error = checkStatement(m_table->session(), command.command)) {
            if (showErrors)
                platform::ui::Messages::error(failed + error->message(), this);
            return false;
        }
        // The list is rebuilt from nothing, so repeated builds do not pile up parameters. With two
        // parameters in the query and three values in the condition, ParametersCount ends at 5,
        // replacing the 2 that Filtro had set.
        ParametersValues.clear();
        for (const QString &name : m_table->paramNames()) {
            const platform::db::Param &p = m_table->paramByName(name);
            ParametersValues.append({p.value(), name, p.type()});
        }
        for (const BoundValue &v : command.values)
            ParametersValues.append({v.value, v.name, v.type});
        ParametersCount = static_cast<int>(ParametersValues.size());
        ResultCommand = command.command;
        return true;
    } catch (const SearchInputError &e) {
        if (showErrors)
            platform::ui::Messages::error(failed + e.message(), this);
        return false;
    }
}

void TF_FiltroGlobal::B_OKClick()
{
    if (!buildCommand(true))
        return; // the dialog stays open
    done(platform::ui::mrOk);
}

// A list widget can have a current item that is not selected, so both are checked. Without the
// second test a field the user had deselected would still be used.
std::optional<SearchColumn> TF_FiltroGlobal::selectedColumn() const
{
    const QListWidgetItem *item = ListFieldWhere->currentItem();
    if (item == nullptr || !item->isSelected())
        return std::nullopt;
    return matchColumn(m_columns, item->text());
}

// Nothing means the box was cancelled, while an empty string means it was accepted with no text.
// Periodo relies on the difference: it stops only on a cancel and passes an empty bound on to
// conditionLiteral.
std::optional<QString> TF_FiltroGlobal::askValue(const QString &title)
{
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(title);
    box.setLabelText(title);
    if (platform::ui::ModalRunner::run(box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

// Empty text is how the expression builders report a cancel or an error, and it leaves the memo
// alone. Other text goes at the end, wherever the cursor is. setPlainText replaces the whole
// document, which also resets its undo history.
void TF_FiltroGlobal::appendToMemo(const QString &text)
{
    if (text.isEmpty())
        return;
    MemoWhere->setPlainText(MemoWhere->toPlainText() + text);
}

// Builds blank, quoted column, operator and literal, so the piece can follow whatever the memo
// already ends with. The column's type goes into conditionLiteral, which throws SearchInputError
// for a value it cannot use; the user then sees the message and the memo stays unchanged.
QString TF_FiltroGlobal::Expressao(const QString &titulo, const QString &operador)
{
    const std::optional<QString> value = askValue(titulo);
    const std::optional<SearchColumn> column = selectedColumn();
    if (!column) {
        platform::ui::Messages::error(trf("Selecione um campo disponível!"), this);
        return {};
    }
    if (!value || value->isEmpty())
        return {};
    try {
        return QLatin1Char(' ') + quoteIdentifier(column->name) + QLatin1Char(' ') + operador + QLatin1Char(' ')
            + conditionLiteral(*column, *value);
    } catch (const SearchInputError &e) {
        platform::ui::Messages::error(e.message(), this);
        return {};
    }
}

// opcao 1 matches the start, 2 any part, and other numbers the end. Typing "Ana" gives the pattern
// "Ana%", "%Ana%" or "%Ana". Blanks around the typed value are trimmed before the wildcards are
// added.
QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const std::optional<SearchColumn> column = selectedColumn();
    if (!column) {
        platform::ui::Messages::error(trf("Nenhum campo foi selecionado !"), this);
        return {};
    }
    const char *caption = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
    const std::optional<QString> value = askValue(trf(caption));
    if (!value || value->isEmpty())
        return {};
    const QString v = value->trimmed();
    const QString pattern = opcao == 1 ? v + QLatin1Char('%')
        : opcao == 2                   ? QLatin1Char('%') + v + QLatin1Char('%')
                                       : QLatin1Char('%') + v;
    return QLatin1Char(' ') + quoteIdentifier(column->name) + QStringLiteral(" like ") + textLiteral(pattern);
}

// The field is checked before the first box opens, so nobody types two values for nothing.
// Cancelling either box drops the whole expression. Both bounds are converted inside one try, so a
// bad second value does not leave half a BETWEEN in the memo.
QString TF_FiltroGlobal::Periodo()
{
    const std::optional<SearchColumn> column = selectedColumn();
    if (!column) {
        platform::ui::Messages::error(trf("Selecione um campo disponível!"), this);
        return {};
    }
    const std::optional<QString> first = askValue(trf("Valor Inicial"));
    if (!first)
        return {};
    const std::optional<QString> last = askValue(trf("Valor Final"));
    if (!last)
        return {};
    try {
        return QLatin1Char(' ') + quoteIdentifier(column->name) + QStringLiteral(" BETWEEN ")
            + conditionLiteral(*column, *first) + QStringLiteral(" AND ") + conditionLiteral(*column, *last);
    } catch (const SearchInputError &e) {
        platform::ui::Messages::error(e.message(), this);
        return {};
    }
}

void TF_FiltroGlobal::operatorClicked(int index)
{
    const OperatorButton &b = Buttons[index];
    switch (b.action) {
    case Action::Append:
        appendToMemo(QString::fromLatin1(b.text));
        break;
    case Action::Compare:
        appendToMemo(Expressao(trf(b.title), QString::fromLatin1(b.text)));
        break;
    case Action::Like:
        appendToMemo(ExpressaoLike(b.likeOption));
        break;
    case Action::Period:
        appendToMemo(Periodo());
        break;
    }
}

void TF_FiltroGlobal::B_adicionaClick()
{
    QListWidgetItem *item = ListFieldOrder->currentItem();
    if (item == nullptr)
        return;
    // The check box counts at the moment of adding, so changing it later does not alter entries
    // already chosen. The text is copied before the item is deleted.
    const QString text = item->text() + (ckDesc->isChecked() ? QStringLiteral(" desc") : QString());
    // takeItem only detaches the item and passes its ownership to the caller, hence the delete.
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
    ListFieldOrderSelect->addItem(text);
}

void TF_FiltroGlobal::B_RemoveClick()
{
    QListWidgetItem *item = ListFieldOrderSelect->currentItem();
    if (item == nullptr)
        return;
    QString text = item->text();
    // Drops the five characters of " desc" so that the field returns in the form Filtro listed it.
    // It goes to the end of the available list, not to its former place, until Filtro rebuilds the
    // list.
    if (text.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive))
        text.chop(5);
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
    ListFieldOrder->addItem(text);
}

} // namespace framework
