/*
 * Holds the shared title query, turns a search or a key into its parameters and SQL blocks, and
 * opens the editor on the row found. Both B_PesquisaClick and carregaTitulo put the designed
 * statement back, set parameters and open; the beforeOpen hook then switches criteria blocks on
 * and the afterOpen hook sets number formats. Row events are forwarded to the titulo rule
 * functions. The company query has to be open before a search, because its current row supplies
 * EMPRESA. The editor works on the same query object, so both forms share one current row and one
 * edit state.
 */
#include "U_Titulo_Pagar.h"

#include "U_Titulo_Pagar_Detalhe.h"
#include "titulopagarregras.h"
#include "titulopagarsql.h"

#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;

TF_Titulo_Pagar *F_Titulo_Pagar = nullptr;

namespace {

// Amounts shown with two decimals. The names are looked up one by one after the open, and a name
// the result does not have is skipped, so the list may be wider than the statement.
const char *const kMoney[] = {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO",
                              "DESCONTO", "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO",
                              "VALOR_JUROS", "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO",
                              "VALOR_ATUALIZADO_DOLAR", "VALOR_TOTAL", "VALOR_LIQUIDO_DOLAR"};
// Exchange rates keep four decimals, since rounding the display to two would hide digits that
// count once a rate multiplies a large amount.
const char *const kRates[] = {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"};

} // namespace

TF_Titulo_Pagar::TF_Titulo_Pagar(QWidget *parent) : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar"));
    setCaption("TF_Titulo_Pagar", "Título a Pagar");
    framework::FormularioListaCriado = true;

    auto &db = framework::DataBase();
    m_titulos = std::make_unique<Query>(db);
    m_titulos->setObjectName(QStringLiteral("Q_TituloPagar"));
    m_titulos->setSql(sqlTituloPagar());
    // With cached updates a post stays in memory until applyUpdates. The editor's Gravar relies on
    // this to send the row inside its own transaction and to drop the cache after the commit.
    m_titulos->setCachedUpdates(true);
    m_titulos->setUpdateSql(updateSqlTituloPagar());
    // The parameters start cleared. CHAVE, EMPRESA and RETORNO_PAGFOR then get 0, while the three
    // status flags and the number wait for a search or a key load to fill them.
    for (const char *p : {"CHAVE", "EMPRESA", "ABERTO", "LIQUIDADO", "VENCIDO", "NUMERO_TITULO", "RETORNO_PAGFOR"})
        m_titulos->paramByName(QLatin1String(p)).clear();
    m_titulos->setParam(QStringLiteral("CHAVE"), 0);
    m_titulos->setParam(QStringLiteral("EMPRESA"), 0);
    m_titulos->setParam(QStringLiteral("RETORNO_PAGFOR"), 0);

    m_empresas = std::make_unique<Query>(db);
    m_empresas->setObjectName(QStringLiteral("Q_Empresa"));
    // Code 0 stands for "<Todas>" and is what empresaEscolhida returns for that row. Codes are
    // padded to two digits in the text, so company 7 is listed as "(07) " followed by its name.
    m_empresas->setSql({QStringLiteral("SELECT /*PRG #4043*/ E.CODIGO_EMPRESA,"),
                        QStringLiteral("       '(' || LPAD(CAST(E.CODIGO_EMPRESA AS text), 2, '0') || ') ' || E.RAZAO_SOCIAL AS RAZAO_SOCIAL"),
                        QStringLiteral("  FROM XARVO_FIS.EMPRESA E WHERE XARVO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"),
                        QStringLiteral("UNION ALL SELECT 0, '<Todas>'"),
                        QStringLiteral(" ORDER BY 2")});

    m_bloqueio = std::make_unique<Query>(db);
    m_bloqueio->setObjectName(QStringLiteral("Q_BloqueiaAlteracaoTitulo"));
    m_bloqueio->setSql({QStringLiteral("SELECT /*PRG #4043*/ ALTERA_TITULO_PAGAR FROM XARVO_FIN.PARAMETROS"),
                        QStringLiteral(" WHERE CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)")});

    // The list's search controls (the list is never shown; the editor sets them).
    auto *busca = new QWidget(this);
    auto *grid = new QGridLayout(busca);
    Combo_Empresa = new QComboBox(busca);
    Combo_Empresa->setObjectName(QStringLiteral("Combo_Empresa"));
    CheckBox1 = new QCheckBox(QStringLiteral("Abertos"), busca);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The starting state matches the S, N, N case that Q_TituloPagarBeforeOpen tests for: open
    // titles, neither settled nor overdue ones.
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Liquidados"), busca);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Vencidos"), busca);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox4 = new QCheckBox(QStringLiteral("PagFor"), busca);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    ComboBox1 = new QComboBox(busca);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItem(QStringLiteral("Numero_Titulo"));
    ComboBox2 = new QComboBox(busca);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // "Contendo" must stay first and keep its spelling: the editor selects it by index 0 and
    // Q_TituloPagarBeforeOpen compares its text to choose between LIKE and equality.
    ComboBox2->addItems({QStringLiteral("Contendo"), QStringLiteral("=")});
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), busca);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    Word_Search = new QLineEdit(busca);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QToolButton(busca);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisa"));
    grid->addWidget(new QLabel(QStringLiteral("Empresa"), busca), 0, 0);
    grid->addWidget(Combo_Empresa, 0, 1, 1, 3);
    grid->addWidget(CheckBox1, 1, 0);
    grid->addWidget(CheckBox2, 1, 1);
    grid->addWidget(CheckBox3, 1, 2);
    grid->addWidget(CheckBox4, 1, 3);
    grid->addWidget(ComboBox1, 2, 0);
    grid->addWidget(ComboBox2, 2, 1);
    grid->addWidget(Word_Search, 2, 2);
    grid->addWidget(B_Pesquisa, 2, 3);
    grid->addWidget(RadioMaiuscula, 3, 0);
    Grid = new platform::ui::QueryGrid(m_titulos.get(), this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(busca);
    layout->addWidget(Grid);

    MainTable = m_titulos.get();
    platform::ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    // Combo entries are added in row order by abreEmpresas, so the combo index is also the row
    // number in Q_Empresa. Moving that row is what makes the choice visible to empresaEscolhida;
    // index -1, sent when nothing is selected, is ignored.
    connect(Combo_Empresa, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (m_empresas->isActive() && i >= 0)
            m_empresas->setCurrentRow(i);
    });

    // The handlers read m_editor when they run, not now. It is still null at this point, so the
    // title query must not be opened before the editor is created below.
    auto &ev = m_titulos->events();
    ev.beforeOpen = [this](Query &) { Q_TituloPagarBeforeOpen(); };
    ev.afterOpen = [this](Query &) { Q_TituloPagarAfterOpen(); };
    ev.afterInsert = [this](Query &q) { tituloAfterInsert(q, empresaEscolhida()); };
    ev.beforeEdit = [](Query &q) { tituloBeforeEdit(q); };
    ev.afterEdit = [this](Query &q) { tituloAfterEdit(q, m_editor); };
    ev.beforePost = [this](Query &q) { tituloBeforePost(q, m_editor, QDate::currentDate()); };
    ev.afterPost = [this](Query &q) { tituloAfterPost(q, m_editor); };

    // Keeps a copy of the statement before the first open, because opening toggles blocks and may
    // rewrite the number condition in the live text.
    sql_titulo_pagar = m_titulos->sql();
    F_Titulo_Pagar = this;
    // The editor's constructor takes Q_TituloPagar() and binds widgets to it, so the query has to
    // exist by now.
    m_editor = new TF_Titulo_Pagar_Detalhe(*this, this);
    m_editor->MainTable = m_titulos.get();

    // Read first for the user's own company; B_AlteraClick reads it again for the title's company
    // when that decides whether changes are allowed.
    m_bloqueio->setParam(QStringLiteral("CODIGO_EMPRESA"), framework::RetornaEmpresa());
    m_bloqueio->open();
}

// The editor is deleted by hand because its widgets point into m_titulos. Left to the parent's
// child cleanup, it would outlive the unique_ptr members, which are destroyed before the base
// class runs.
TF_Titulo_Pagar::~TF_Titulo_Pagar()
{
    m_titulos->close();
    delete m_editor;
    m_editor = nullptr;
    if (F_Titulo_Pagar == this)
        F_Titulo_Pagar = nullptr;
}

void TF_Titulo_Pagar::FormShow()
{
    titulo = false;
    TF_EntryGrid2::FormShow();
}

// Loads the companies once; later calls return at the first test and leave the user's choice
// alone.
void TF_Titulo_Pagar::abreEmpresas()
{
    if (m_empresas->isActive())
        return;
    m_empresas->open();
    // Without the blocker, adding the first entry would signal index 0 and move the query's row.
    // Blocked, the query's own current row decides the selection made at the end.
    const QSignalBlocker block(Combo_Empresa);
    Combo_Empresa->clear();
    // The code travels as item data next to the text, which is how the editor finds "<Todas>" with
    // findData(0).
    for (int i = 0; i < m_empresas->recordCount(); ++i)
        Combo_Empresa->addItem(m_empresas->valueAt(i, 1).toString(), m_empresas->valueAt(i, 0));
    Combo_Empresa->setCurrentIndex(m_empresas->currentRow());
}

int TF_Titulo_Pagar::empresaEscolhida() const
{
    if (!m_empresas->isActive() || m_empresas->currentRow() < 0)
        return 0;
    return m_empresas->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
}

// Builds the filter anew at each open: blocks off, then on again according to user, key, status
// flags and typed number. It works on the live SQL text, so callers restore the designed statement
// first.
void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen()
{
    Query &q = *m_titulos;
    framework::AlternaBlocosSQL(q, blocosTituloPagar(), false);
    // The date comes from the server, so a wrong clock on the workstation does not shift which
    // titles count as overdue.
    q.setParam(QStringLiteral("HOJE"), framework::DataHoraServidor().date());
    const QString usuario = framework::RetornaUsuario().trimmed();
    q.setParam(QStringLiteral("USUARIO"), usuario);

    // The user's flag decides on CRITERIO-U: null or 0 switches the block on, another value leaves
    // it off. CRITERIO-U2 goes on in both cases.
    const QVariant ver = framework::DataBase().scalar(
        QStringLiteral("SELECT VISUALIZAR_TITULO_PAGAR FROM XARVO_RH.FUNCIONARIO WHERE USERNAME = $1 LIMIT 1"),
        {usuario});
    if (ver.isNull() || ver.toInt() == 0)
        framework::AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-U")}, true);
    framework::AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-U2")}, true);

    // A key outranks the status flags. CHAVE 123 turns on CRITERIO-01 alone; CHAVE 0 with S, N, N
    // turns on CRITERIO-A and CRITERIO-B; CHAVE 0 with another mix, such as S, S, N, adds none of
    // these three.
    const QVariant chave = q.paramByName(QStringLiteral("CHAVE")).value();
    if (!chave.isNull() && chave.toDouble() != 0) {
        framework::AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-01")}, true);
    } else if (q.paramByName(QStringLiteral("ABERTO")).value().toString() == QLatin1String("S")
               && q.paramByName(QStringLiteral("LIQUIDADO")).value().toString() == QLatin1String("N")
               && q.paramByName(QStringLiteral("VENCIDO")).value().toString() == QLatin1String("N")) {
        framework::AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B")}, true);
    }

    QString palavra = Word_Search->text().trimmed();
    if (!palavra.isEmpty()) {
        framework::AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-00")}, true);
        const bool contendo = ComboBox2->currentText() == QLatin1String("Contendo");
        // The replacement is one-way: once the tagged line says LIKE, the "=" text it looks for is
        // gone. Going back to equality depends on the caller having restored sql_titulo_pagar.
        for (QString &linha : q.sql()) {
            if (linha.contains(QLatin1String("/*CRITERIO-00(I)*/")))
                linha.replace(QStringLiteral("T.NUMERO_TITULO = :NUMERO_TITULO"),
                              contendo ? QStringLiteral("T.NUMERO_TITULO LIKE :NUMERO_TITULO")
                                       : QStringLiteral("T.NUMERO_TITULO = :NUMERO_TITULO"));
        }
        if (RadioMaiuscula->isChecked())
            palavra = palavra.toUpper();
        // Example: " 12a " with upper case and "Contendo" is trimmed to "12a", raised to "12A" and
        // bound as "%12A%"; with "=" it is bound as "12A".
        if (contendo)
            palavra = QLatin1Char('%') + palavra + QLatin1Char('%');
        q.setParam(QStringLiteral("NUMERO_TITULO"), palavra);
    }
    for (const QString &nome : q.paramNames()) {
        if (!q.paramByName(nome).value().isValid())
            q.paramByName(nome).clear();
    }
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen()
{
    for (const char *campo : kMoney) {
        if (auto f = m_titulos->findField(QLatin1String(campo)); f.isValid())
            f.setDisplayFormat(QStringLiteral(",0.00"));
    }
    for (const char *campo : kRates) {
        if (auto f = m_titulos->findField(QLatin1String(campo)); f.isValid())
            f.setDisplayFormat(QStringLiteral(",0.0000"));
    }
}

void TF_Titulo_Pagar::B_PesquisaClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor is restored by a destructor, so it also comes back when opening a query throws.
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // Must come before empresaEscolhida below, which answers 0 while the company query is closed
    // and would widen the search to "<Todas>".
    abreEmpresas();
    m_titulos->close();
    m_titulos->setSql(sql_titulo_pagar);
    m_titulos->setParam(QStringLiteral("EMPRESA"), empresaEscolhida());
    // A key left from carregaTitulo would win over the status flags in the beforeOpen hook, so it
    // is reset.
    m_titulos->setParam(QStringLiteral("CHAVE"), 0);
    auto sn = [](QCheckBox *b) { return b->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); };
    m_titulos->setParam(QStringLiteral("ABERTO"), sn(CheckBox1));
    m_titulos->setParam(QStringLiteral("LIQUIDADO"), sn(CheckBox2));
    m_titulos->setParam(QStringLiteral("VENCIDO"), sn(CheckBox3));
    m_titulos->setParam(QStringLiteral("RETORNO_PAGFOR"), 0);
    m_titulos->open();
}

// Unlike a search, this ignores the company choice and marks the three statuses "S", so a settled
// title is loaded too. When no title matches, the data set is open but empty and B_AlteraClick
// then does nothing.
void TF_Titulo_Pagar::carregaTitulo(qint64 chave)
{
    abreEmpresas();
    m_titulos->close();
    m_titulos->setSql(sql_titulo_pagar);
    m_titulos->setParam(QStringLiteral("CHAVE"), chave);
    m_titulos->setParam(QStringLiteral("EMPRESA"), 0);
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        m_titulos->setParam(QLatin1String(p), QStringLiteral("S"));
    m_titulos->open();
}

void TF_Titulo_Pagar::B_AlteraClick()
{
    Query &q = *m_titulos;
    if (!q.isActive() || q.isEmpty())
        return;
    auto campo = [&](const char *nome) { return q.fieldByName(QLatin1String(nome)); };
    // The log text is taken before the editor opens, so it records the values as they were before
    // a change.
    Log_Xarvo = QStringLiteral("Chave: %1; Emissao: %2; Vencimento: %3; Valor: %4; Baixa: %5; Valor Pago: %6; "
                               "Local de cobrança: %7")
                    .arg(campo("SEQUENCIAL_TITULO_PAGAR").asString(),
                         campo("DATA_EMISSAO").asDate().toString(QStringLiteral("dd/MM/yyyy")),
                         campo("DATA_VENCIMENTO").asDate().toString(QStringLiteral("dd/MM/yyyy")),
                         campo("VALOR").displayText(),
                         campo("DATA_BAIXA").asDate().toString(QStringLiteral("dd/MM/yyyy")),
                         campo("VALOR_PAGO").displayText(), campo("CODIGO_EMPRESA_LOCAL").asString());

    // A title without approval or visto can be changed. Otherwise its company decides: with
    // ALTERA_TITULO_PAGAR 1 it is still editable, with 0, or with no parameter row for the
    // company, it opens for viewing.
    bool altera = campo("EXISTE_APROVACAO").asInteger() <= 0 && campo("EXISTE_VISTO").asInteger() <= 0;
    if (!altera) {
        m_bloqueio->close();
        m_bloqueio->setParam(QStringLiteral("CODIGO_EMPRESA"), campo("CODIGO_EMPRESA").value());
        m_bloqueio->open();
        altera = !m_bloqueio->isEmpty()
            && m_bloqueio->fieldByName(QStringLiteral("ALTERA_TITULO_PAGAR")).asInteger() != 0;
    }
    if (altera) {
        // The value 1 also makes the editor's FormClose run its cost split and due term checks;
        // with 0 those are skipped.
        m_editor->AtivaOuDesativa = 1;
        m_editor->b_parcela->setEnabled(false);
        m_editor->AlteraRegistro(q);
    } else {
        // The viewing path bypasses AlteraRegistro, so the editor is given its table and run
        // directly.
        m_editor->AtivaOuDesativa = 0;
        m_editor->MainTable = &q;
        platform::ui::ModalRunner::run(*m_editor);
    }
}

} // namespace payables
