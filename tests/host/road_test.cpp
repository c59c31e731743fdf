// One demo order down the whole road, through the plug-in as the ERP loads
// it: the test process opens the built library with dlopen, hands it the
// operator's connection with DBSync and opens the planner with
// Ex_F_OrdemCompra, then works only with the windows the library shows —
// found by their names, clicked and typed into, their modal dialogs and
// message boxes answered from timers. The approval webhook is a scripted
// HTTP peer on 127.0.0.1; no mail leaves (the settlement e-mail is only
// queued). After each step the rows it wrote are read back as the
// administrator.
#include "handover.h"
#include "httppeer.h"
#include "pluginlibrary.h"
#include "roteiro.h"
#include "testdatabase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <iostream>
#include <QApplication>
#include <QLineEdit>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QImage>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <iostream>
#include <memory>

// GoogleTest finds PrintTo by the namespace of its argument, so this one must stand where QString
// is declared, also when Qt is built inside a namespace of its own. Without it a failed comparison
// would not show the text in readable form.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace roadtest;

namespace {

// The administrator's reading of the database: one value, or "" for NULL.
class Leitor {
public:
    // The connection is borrowed: the reader never closes it, so it must not be used after the
    // fixture has finished that connection.
    explicit Leitor(PGconn *c) : m_c(c) {}
    // Runs one statement with its parameters and returns the first column of the first row. It
    // serves for writes too, which give "" unless they have a RETURNING clause. No row, a NULL and
    // a failed statement also give "", but the failed one is reported as a test failure as well.
    QString valor(const QString &sql, const QStringList &params = {}) const
    {
        // Owns the UTF-8 buffers that the pointer list below refers to, so it has to live until
        // the statement has been sent.
        std::vector<QByteArray> bytes;
        std::vector<const char *> ponteiros;
        for (const QString &p : params)
            bytes.push_back(p.toUtf8());
        for (const QByteArray &b : bytes)
            ponteiros.push_back(b.constData());
        // The parameters go as text with no types given, so the server works them out from the
        // statement; an empty QString arrives as an empty string, not as NULL. The final 0 asks
        // for the results as text too, which is why the checks compare strings such as "66960.00",
        // decimals included.
        PGresult *r = PQexecParams(m_c, sql.toUtf8().constData(), int(ponteiros.size()), nullptr, ponteiros.data(),
                                   nullptr, nullptr, 0);
        QString v;
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
                v = QString::fromUtf8(PQgetvalue(r, 0, 0));
        } else if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            // Does not stop the test: the caller goes on with "", and its own comparison may fail
            // after this message.
            ADD_FAILURE() << sql.toStdString() << ": " << PQresultErrorMessage(r);
        }
        PQclear(r);
        return v;
    }
    // An empty or non-numeric result becomes 0, so 0 can also mean that nothing was read.
    int inteiro(const QString &sql, const QStringList &params = {}) const { return valor(sql, params).toInt(); }

private:
    PGconn *m_c;
};

// The text of a PDF file as pdftotext reads it.
QString pdfTexto(const QString &arquivo)
{
    QProcess p;
    // The last argument sends the text to standard output, where it is read back without another
    // file; -layout keeps words of one printed line together.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // A program that is not installed also ends here. The empty text then makes the caller's
    // search for a value fail.
    if (!p.waitForFinished(120000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A demo role's password, from the password file of the private cluster.
QString senhaDe(const QString &role)
{
    // Follows libpq's password file format, host:port:database:user:password, and takes the first
    // line whose fourth field is the role. With no file or no such line the result is empty, and
    // the login window gets an empty password.
    QFile file(QString::fromLocal8Bit(qgetenv("PGPASSFILE")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(':');
        // The fields from the fifth on are joined again because a password may hold colons itself:
        // a line ending in comprador:a:b gives "a:b".
        if (fields.size() >= 5 && fields.at(3) == role)
            return fields.mid(4).join(':');
    }
    return {};
}

// One database for the suite; connections, webhook peer and loaded library anew for each test.
// Rows and settings that one test stores are still there for the next, so the tests find their own
// order by comparing with the ids present at their start.
class Estrada : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new xarvo::test::TestDatabase("host_road");
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        // Connects without naming a role, unlike the operator's connection below; the checks and
        // the rows written by hand go through this one.
        m_admin = s_db->connect();
        m_leitor = std::make_unique<Leitor>(m_admin);
        // The approval webhook answers on 127.0.0.1.
        m_webhook = std::make_unique<itest::HttpPeer>(
            nlohmann::json::array({{{"body", R"({"status":"OK","message":"Recebido"})"}}}));
        // Points the stored address at this test's own peer. It is done before the library is
        // loaded, so no approval can go to the address that was there.
        m_leitor->valor(QStringLiteral("UPDATE xarvo_mat.integracao_api SET url = $1 WHERE nome = 'CorvantaWebhooks'"),
                        {m_webhook->baseUrl()});
        // The host's side: its own login, the hand-over rows, the library.
        m_operador = s_db->connect("comprador");
        QString erro;
        // The order matters: the hand-over rows are written on the operator's own connection
        // first, then the library is loaded and given that connection, and only then is the
        // planner opened. A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(host::writeHandOverRows(m_operador, host::sessionParameters(m_operador, 1, 0), erro))
            << erro.toStdString();
        ASSERT_TRUE(m_plugin.load(QStringLiteral(PLUGIN_LIBRARY), erro)) << erro.toStdString();
        m_plugin.dbSync(m_operador);
        m_plugin.openPlanner(false);
        // Looked up by name because openPlanner returns nothing that is used here. A planner that
        // did not open ends the test at the next line, before a null pointer is used.
        m_planner = janelaAberta(QStringLiteral("F_OrdemCompra"));
        ASSERT_NE(m_planner, nullptr);
        m_planner->resize(1400, 800);
    }
    void TearDown() override
    {
        // The library goes first, while the connection it was handed and the webhook peer still
        // exist. The operator's connection is closed after that, and the reader is dropped before
        // the administrator's connection it borrows.
        m_plugin.unload();
        m_webhook.reset();
        if (m_operador)
            PQfinish(m_operador);
        m_leitor.reset();
        // Ending this session also drops its temporary tables, so each test can create
        // ordens_antes under the same name.
        PQfinish(m_admin);
    }

    // Runs the script of the windows `disparo` opens; fails the test when it breaks.
    void roteiro(Roteiro &r, const std::function<void()> &disparo)
    {
        // A broken script is reported with its collected failures but does not end the test, so
        // the database checks after it still run and show how far the step got.
        if (!r.executa(disparo))
            ADD_FAILURE() << r.falhas().join(QLatin1Char('\n')).toStdString();
    }

    // Made and deleted by the suite's own set-up and tear-down; the tests just use it.
    static xarvo::test::TestDatabase *s_db;
    // The raw connections are finished by hand in TearDown, since PGconn has no destructor of its
    // own.
    PGconn *m_admin = nullptr;
    PGconn *m_operador = nullptr;
    std::unique_ptr<Leitor> m_leitor;
    std::unique_ptr<itest::HttpPeer> m_webhook;
    host::PluginLibrary m_plugin;
    // Belongs to the library; the pointer is of no use once the plug-in has been unloaded.
    QWidget *m_planner = nullptr;
};

xarvo::test::TestDatabase *Estrada::s_db = nullptr;

// The steps build on one another: each needs the state the last one stored. A step first registers
// what to do in each window or message it expects, then clicks in the planner. The dialogs are
// modal, so that click returns when they have been closed, and the rows are read after it.
TEST_F(Estrada, a_new_order_goes_down_the_road_through_the_plugins_windows)
{
    Leitor &db = *m_leitor;
    // The ids already present, so that the new order can be told from the demo's own. The table
    // exists in the administrator's session alone, so the later queries on it must go through the
    // same reader.
    db.valor(QStringLiteral("CREATE TEMP TABLE ordens_antes AS SELECT id_ordem_compra_gado FROM xarvo_pec.ordem_compra_gado"));

    // 1. "Novo": the header, the parties, one item and one payment term, saved.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            retrato(editor, QStringLiteral("01_editor_novo"));
            // These are the codes a user types, and the row need not hold the same numbers: 2001
            // and 1002 appear nowhere in the stored header checked below, while the keys 102 and
            // 201 do.
            digita(editor, QStringLiteral("DBEdit7"), QStringLiteral("10"));
            digita(editor, QStringLiteral("DBEdit1"), QStringLiteral("2001"));
            digita(editor, QStringLiteral("DBEdit2"), QStringLiteral("1002"));
            digita(editor, QStringLiteral("DBEdit3"), QStringLiteral("12"));
            digita(editor, QStringLiteral("DBEdt_Procedencia"), QStringLiteral("MI"));
            auto *validade = filho<QDateEdit>(editor, QStringLiteral("dtValidade"));
            // Counted from today, so the order is never out of date when the test runs; the check
            // below reads the difference in days, not a date.
            validade->setDate(QDate::currentDate().addDays(5));
            // setDate alone does not send this signal, which a user causes by leaving the field.
            // It is sent by hand so that the editor acts on the new date as it would then.
            emit validade->editingFinished();
            abreAba(editor, QStringLiteral("tabItens"));
            // The item handler registered further down runs inside this click, so the item is
            // saved before the next line goes on to the payment page.
            clica(editor, QStringLiteral("SpeedButton6"));   // the item dialog (saves the order first)
            abreAba(editor, QStringLiteral("tabFormaPagamento"));
            // Adds an empty row to the grid; being the first term, it is row 0 in the three lines
            // that follow.
            clica(editor, QStringLiteral("SpeedButton15"));
            celula(editor, QStringLiteral("grd_FormaPagamento"), 0, QStringLiteral("Código"), 1);
            celula(editor, QStringLiteral("grd_FormaPagamento"), 0, QStringLiteral("Espécie"), QStringLiteral("DUP"));
            celula(editor, QStringLiteral("grd_FormaPagamento"), 0, QStringLiteral("Percentual"), 100);
            retrato(editor, QStringLiteral("02_editor_termos"));
            clica(editor, QStringLiteral("B_Grava"));
        });
        // Registered after the editor's handler although it runs in the middle of it; both must be
        // in place before the planner is clicked.
        r.janela(QStringLiteral("F_OrdemCompraItens"), [&](QWidget &item) {
            digita(item, QStringLiteral("DBEdit5"), QStringLiteral("NEL"));
            // Species 1, 12 heads, 18 as average weight and 310 as price. The order's total
            // follows from them: 12 x 18 x 310 = 66960.
            digita(item, QStringLiteral("DBEdit1"), QStringLiteral("1"));
            digita(item, QStringLiteral("DBEdit2"), QStringLiteral("12"));
            digita(item, QStringLiteral("DBEdit3"), QStringLiteral("18"));
            digita(item, QStringLiteral("DBEdit4"), QStringLiteral("310"));
            retrato(item, QStringLiteral("01_item"));
            clica(item, QStringLiteral("B_Grava"));
        });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Novo")); });
    }
    // Exactly one new order is needed before its id is read: with none the id would be 0, and with
    // two it would be whichever came first, and the later steps would be checked on the wrong row.
    ASSERT_EQ(db.inteiro(QStringLiteral("SELECT count(*) FROM xarvo_pec.ordem_compra_gado"
                                        " WHERE id_ordem_compra_gado NOT IN (SELECT * FROM ordens_antes)")), 1);
    const int ordem = db.inteiro(QStringLiteral("SELECT id_ordem_compra_gado FROM xarvo_pec.ordem_compra_gado"
                                                " WHERE id_ordem_compra_gado NOT IN (SELECT * FROM ordens_antes)"));
    // The reader takes its parameters as text; the number itself is kept for the comparison with
    // the webhook's JSON.
    const QString id = QString::number(ordem);
    // Joining the columns with slashes makes one comparison of the whole header, but a single NULL
    // among them would turn the entire text into NULL, read here as "".
    EXPECT_EQ(db.valor(QStringLiteral("SELECT situacao || '/' || id_entidade_proprietario || '/' || id_propriedade_rural"
                                      " || '/' || codigo_funcionario || '/' || id_entidade_acessor || '/' || cabeca"
                                      " || '/' || valor_total || '/' || usuario"
                                      " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("PE/102/12/10/201/12/66960.00/COMPRADOR"));
    EXPECT_EQ(db.valor(QStringLiteral("SELECT data_validade::date - current_date FROM xarvo_pec.ordem_compra_gado"
                                      " WHERE id_ordem_compra_gado = $1"), {id}), QStringLiteral("5"));
    // Goes through the breed table because the item stores a key, while the user typed the code
    // NEL.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT i.id_especie_gado || '/' || r.codigo_raca || '/' || i.quantidade || '/'"
                                      " || i.peso_medio || '/' || i.valor_arroba || '/' || i.situacao"
                                      " FROM xarvo_pec.item_ordem_compra_gado i JOIN xarvo_pec.raca r ON r.id_raca = i.id_raca"
                                      " WHERE i.id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("1/NEL/12/18.0000/310.0000/O"));
    // One term of 100 percent has to carry the full 66960.00, an amount that was never typed: the
    // editor works it out from the percentage. With a count of 1, min and sum simply show that
    // row's values.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT count(*) || '/' || sum(porcentagem) || '/' || sum(valor_parcela) || '/'"
                                      " || min(codigo_forma_pagamento) || '/' || min(e.codigo_especie)"
                                      " FROM xarvo_pec.forma_pagamento_ordem_compra f"
                                      " JOIN xarvo_fin.especie_titulo e ON e.sequencial_especie_titulo = f.sequencial_especie_titulo"
                                      " WHERE f.id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("1/100.0000/66960.00/1/DUP"));

    // 2. Closed in the editor.
    {
        Roteiro r;
        // Nothing in this step picks a row in the planner. It relies on the new order being the
        // current one, and the check by id below would fail had another been opened.
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            clica(editor, QStringLiteral("SpeedButton25"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.mensagem(QStringLiteral("Deseja fechar a ordem selecionada?"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // The situation moves from PE, as first saved, to FE, and the closing records who did it and
    // on which day.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT situacao || '/' || usuario_fechamento || '/' || (data_fechamento::date = current_date)"
                                      " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("FE/COMPRADOR/true"));

    // 3. An advance paid before the slaughter, on the "Adiantamentos" page of the
    // closed order: its payable title generated and paid through a modality of the producer's bank.
    {
        Roteiro r;
        // Two chains of windows hang on this handler: first the advance is entered and saved, then
        // its title is opened, and the title's handler opens the modality in turn. The advance
        // must be saved first, since the title is generated from it.
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet5"));
            clica(editor, QStringLiteral("SpeedButton18"));
            retrato(editor, QStringLiteral("13_adiantamentos"));
            clica(editor, QStringLiteral("SpeedButton7"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_OrdemCompraAdiantamento"), [&](QWidget &a) {
            escolheCombo(a, QStringLiteral("DBLookupComboBox1"), QStringLiteral("Adiantamento"));
            escolheCombo(a, QStringLiteral("DBComboBox1"), QStringLiteral("COMPRA"));
            digita(a, QStringLiteral("DBEdit1"), QStringLiteral("5000"));
            digita(a, QStringLiteral("DBEdit3"), QStringLiteral("237"));
            // The leading zero matters: the check below expects 0456, so the branch has to be kept
            // as text.
            digita(a, QStringLiteral("DBEdit4"), QStringLiteral("0456"));
            digita(a, QStringLiteral("DBEdit5"), QStringLiteral("998877"));
            retrato(a, QStringLiteral("13_adiantamento"));
            clica(a, QStringLiteral("B_Grava"));
        });
        // The modality window opens and closes inside the SpeedButton1 click, so the title is
        // saved with its modality already in place.
        r.janela(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](QWidget &t) {
            retrato(t, QStringLiteral("14_titulo"));
            abreAba(t, QStringLiteral("TabSheet4"));
            clica(t, QStringLiteral("SpeedButton1"));
            retrato(t, QStringLiteral("15_titulo_modalidade"));
            clica(t, QStringLiteral("B_Grava"));
        });
        r.janela(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](QWidget &m) {
            // The bank comes first because it decides which layout page, and so which value field,
            // the window shows.
            digita(m, QStringLiteral("DBEdit2"), QStringLiteral("237"));
            // The value of the page the bank's layout shows.
            QString valor;
            // Several value fields exist at once, on pages that are mostly out of sight.
            // isVisibleTo asks whether a field would show within this window, which singles out
            // the one on the current page.
            for (QLineEdit *e : m.findChildren<QLineEdit *>())
                if (e->objectName().startsWith(QLatin1String("dbeValor")) && e->isVisibleTo(&m))
                    valor = e->objectName();
            // Ends the step with a clear message instead of looking for a field with an empty
            // name.
            if (valor.isEmpty())
                throw Falha{QStringLiteral("the modality shows no value to type")};
            digita(m, valor, QStringLiteral("5000"));
            retrato(m, QStringLiteral("15_modalidade"));
            clica(m, QStringLiteral("B_Grava"));
        });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    const QString titulo = db.valor(QStringLiteral("SELECT sequencial_titulo_pagar FROM xarvo_pec.adiantamento_compra_gado"
                                                   " WHERE id_ordem_compra_gado = $1"), {id});
    // The advance row exists without its title too, so an empty value here means that the title
    // was not generated or not linked.
    ASSERT_FALSE(titulo.isEmpty());
    EXPECT_EQ(db.valor(QStringLiteral("SELECT valor || '|' || tipo || '|' || codigo_banco || '|' || agencia || '|' || conta_corrente"
                                      " FROM xarvo_pec.adiantamento_compra_gado WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("5000.00|COMPRA|237|0456|998877"));
    // The title repeats the advance's 5000.00, carries the order's own number as title number, and
    // has as supplier the key 102, the owner stored in the order's header.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT origem || '|' || valor || '|' || numero_titulo || '|' || codigo_fornecedor"
                                      " FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = $1"), {titulo}),
              QStringLiteral("A|5000.00|%1|102").arg(ordem));
    // The amount given to modalities covers the title exactly, in one row, under the bank typed in
    // the window.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT count(*) || '|' || sum(valor) || '|' || min(codigo_banco_modalidade)"
                                      " FROM xarvo_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = $1"), {titulo}),
              QStringLiteral("1|5000.00|237"));

    // 4. Approved after the re-login; the approval calls the webhook.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            clica(editor, QStringLiteral("SpeedButton38"));
            retrato(editor, QStringLiteral("03_editor_aprovado"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        // Only the password is typed, and it comes from the cluster's password file, so no
        // password stands in the test.
        r.janela(QStringLiteral("F_LoginOrdemCompra"), [](QWidget &login) {
            digita(login, QStringLiteral("Edit2"), senhaDe(QStringLiteral("comprador")));
            clica(login, QStringLiteral("B_Ok"));
        });
        r.mensagem(QStringLiteral("Deseja aprovar a ordem selecionada?"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    EXPECT_EQ(db.valor(QStringLiteral("SELECT situacao || '/' || usuario_fechamento || '/' || (data_fechamento::date = current_date)"
                                      " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("AP/COMPRADOR/true"));
    // Lists the history in key order. A single AP also shows that the closing in step 2 left no
    // entry of its own here.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT string_agg(tipo, ',' ORDER BY id_historico_aprovacao_compra)"
                                      " FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("AP"));
    {
        const auto pedidos = m_webhook->requests();
        // The peer is new for this test, so one request in all means that saving, closing and
        // paying the advance sent nothing. The check also guards the use of back() on the next
        // line.
        ASSERT_EQ(pedidos.size(), 1u);
        const auto corpo = nlohmann::json::parse(pedidos.back()["body"].get<std::string>());
        EXPECT_EQ(corpo["operacao"], "insert");
        // The id sent is the order's database key, compared as a number since the JSON holds it as
        // one.
        EXPECT_EQ(corpo["id_integracao"], ordem);
        EXPECT_EQ(corpo["dados"]["itens"].size(), 1u);
        // The term's title species typed in the grid goes with it.
        EXPECT_EQ(corpo["dados"]["forma_pagamento"][0]["codigo_especie_titulo"], 1) << corpo.dump();
        EXPECT_EQ(pedidos.back()["path"].get<std::string>(), "/ordem-compra-animais");
    }

    // 5. The lots page: the slaughter schedule creates the order's lot.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            clica(editor, QStringLiteral("SpeedButton39"));
            retrato(editor, QStringLiteral("04_lotes"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        // Opened from the editor's lots page; B_Novo creates the lot, and the window is left
        // without typing anything into it.
        r.janela(QStringLiteral("F_OrdemCompraAlteraEscalaAbate"), [&](QWidget &escala) {
            clica(escala, QStringLiteral("B_Novo"));
            retrato(escala, QStringLiteral("04_escala"));
            clica(escala, QStringLiteral("B_Sair"));
        });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    const QString lote = db.valor(QStringLiteral("SELECT id_lote_abate FROM xarvo_pec.lote_abate WHERE id_ordem_compra_gado = $1"), {id});
    // All the later steps work on this lot, so there is no point in going on without it.
    ASSERT_FALSE(lote.isEmpty());
    // A new lot of the order's slaughter day, first in its sequence, open; its heads come with the receiving.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT l.situacao_lote_abate || '/' || (l.data::date = o.data_abate::date) || '/'"
                                      " || l.sequencia || '/' || l.quantidade"
                                      " FROM xarvo_pec.lote_abate l JOIN xarvo_pec.ordem_compra_gado o USING (id_ordem_compra_gado)"
                                      " WHERE l.id_lote_abate = $1"), {lote}),
              QStringLiteral("A/true/1/0"));

    // The heads received into the lot's pens: the cattle receiving (another
    // road, outside this library) written as it leaves them, the order "Recebida".
    db.valor(QStringLiteral("INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_recebimento,"
                            " id_propriedade_rural, id_entidade_proprietario, pecuarista_principal)"
                            " SELECT 979001, id_ordem_compra_gado, data_abate - interval '14 hours', id_propriedade_rural,"
                            " id_entidade_proprietario, 0 FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"),
             {id});
    // Tied to the receiving above by its fixed key, as the pen row below is tied to this one; the
    // three inserts run from parent to child, so that each key exists before it is referred to.
    db.valor(QStringLiteral("INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado,"
                            " id_especie_gado, quantidade) VALUES (9790011, 979001, 1, 12)"));
    // Twelve heads again, the order's full number. Pens, order and the weighings of step 6 then
    // agree, which is why step 7 can expect no dead animals.
    db.valor(QStringLiteral("INSERT INTO xarvo_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate,"
                            " id_item_recebimento_gado, numero_curral, quantidade) VALUES (9790011, $1, 9790011, '21', 12)"),
             {lote});
    // Set by hand because the receiving that normally leads to this situation does not run in this
    // test.
    db.valor(QStringLiteral("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'RE' WHERE id_ordem_compra_gado = $1"), {id});

    // 6. Its carcass weighings generated, behind "Visualizar Tudo" and the billing login.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            auto *gera = filho<QAbstractButton>(editor, QStringLiteral("SpeedButton2"));
            // isHidden tells whether the button itself was hidden. isVisible would also be false
            // just because a parent is not shown, and could not prove that the login is what
            // reveals it.
            if (!gera->isHidden())
                throw Falha{QStringLiteral("the generation shows before the login")};
            // Its short-cut (the company's Ctrl+Shift+F12) triggers the hidden item.
            filho<QAction>(editor, QStringLiteral("Visualizar1"))->trigger();
            // Works because the login opened by the action above is modal and has been answered by
            // now, so the button is showing.
            clica(gera);
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_LoginFaturamento"), [](QWidget &login) {
            digita(login, QStringLiteral("Edit2"), senhaDe(QStringLiteral("comprador")));
            clica(login, QStringLiteral("B_Ok"));
        });
        r.janela(QStringLiteral("F_GeraPesagemCarcaca"), [&](QWidget &g) {
            // The number of heads is proposed by the window, not typed, so it is checked before
            // the generation uses it.
            if (filho<QLineEdit>(g, QStringLiteral("NumEdit1"))->text() != QLatin1String("12"))
                throw Falha{QStringLiteral("the order's 12 heads are not offered")};
            digita(g, QStringLiteral("NumEdit3"), QStringLiteral("1"));
            digita(g, QStringLiteral("NumEdit2"), QStringLiteral("270"));
            retrato(g, QStringLiteral("05_geracao"));
            clica(g, QStringLiteral("B_Sair"));   // "&Executa"
            // Running the generation does not end this window's handler, so it is closed here to
            // let the editor's click return.
            g.close();
        });
        // Two messages are expected: the question before the run and the notice after it.
        r.mensagem(QStringLiteral("Deseja Gerar Pesagens para o Lote selecionado?"), QStringLiteral("Sim"));
        r.mensagem(QStringLiteral("Processamento Concluído com Sucesso!"), QStringLiteral("OK"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // The generated weights vary, so they are checked as a range: the average of peso1 + peso2,
    // halved, must lie less than 27, a tenth, from the 270 typed. The count has to match the
    // heads, one weighing for each.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT count(*) || '/' || count(*) FILTER (WHERE origem = 'M') || '/'"
                                      " || count(DISTINCT id_especie_gado) || '/' || (abs(avg(peso1 + peso2) / 2 - 270) < 27) || '/' || bool_and(peso1 > 0 AND peso2 > 0)"
                                      " FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"), {lote}),
              QStringLiteral("12/12/1/true/true"));

    // 7. The weighing closed with "Encerrar Lote": the dead animals confirmed
    // against the pens and the weighings, then the lot's prices generated.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            clica(editor, QStringLiteral("SpeedButton4"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_ReclassificacaoPesagens"), [&](QWidget &f) {
            retrato(f, QStringLiteral("06_pesagens"));
            // This one click leads through the question and then the window for the dead animals,
            // whose handlers are registered below.
            clica(f, QStringLiteral("btnEncerrarLote"));
        });
        r.mensagem(QStringLiteral("Deseja Encerrar o Lote?"), QStringLiteral("Sim"));
        r.janela(QStringLiteral("F_LoteAbateQuantidadeMortos"), [&](QWidget &m) {
            retrato(m, QStringLiteral("07_mortos"));
            // Each of the three fields has to show 0 before anything is typed, because the pens
            // and the weighings both count 12 heads. The failure text names the field and the
            // number it shows.
            for (const char *campo : {"DBEdit8", "DBEdit9", "DBEdit10"})
                if (filho<QLineEdit>(m, QString::fromLatin1(campo))->text() != QLatin1String("0"))
                    throw Falha{QStringLiteral("%1 shows %2 dead animals").arg(QString::fromLatin1(campo),
                                filho<QLineEdit>(m, QString::fromLatin1(campo))->text())};
            digita(m, QStringLiteral("DBEdit9"), QStringLiteral("0"));
            clica(m, QStringLiteral("B_Grava"));
        });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // Zero dead animals are kept as no count (the form reads an empty count as 0).
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COALESCE(qtde_mortos_viagem, 0) || '/' || COALESCE(qtde_mortos_sequestro, 0) || '/'"
                                      " || (data_encerramento IS NOT NULL) || '/' || usuario_encerramento"
                                      " FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1"), {lote}),
              QStringLiteral("0/0/true/COMPRADOR"))
        << db.valor(QStringLiteral("SELECT row_to_json(l)::text FROM xarvo_pec.lote_abate l WHERE id_lote_abate = $1"), {lote}).toStdString();
    // The weighings are made with varying weights, so the expected total is read from them and not
    // written as a constant.
    const QString pesado = db.valor(QStringLiteral("SELECT sum(peso1 + peso2) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"), {lote});
    // The price rows of type M must cover the same 12 heads and the same weight. The sums are
    // compared as text, so they have to agree in their number of decimals as well.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT sum(quantidade)::integer || '/' || sum(peso)"
                                      " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {lote}),
              QStringLiteral("12/") + pesado);

    // 8. Reclassified: the first carcass was held back by the inspection.
    const QString primeira = db.valor(QStringLiteral("SELECT min(id_carcaca_pesagem) FROM xarvo_pec.carcaca_pesagem"
                                                     " WHERE id_lote_abate = $1"), {lote});
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            clica(editor, QStringLiteral("SpeedButton4"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_ReclassificacaoPesagens"), [&](QWidget &f) {
            // Changes row 0 of the grid. The check below reads the weighing with the lowest key,
            // so this relies on the grid listing that one first.
            escolhe(f, QStringLiteral("CXG_PesagensDBTV"), 0, QStringLiteral("Tipificação"), QStringLiteral("Sequestro"));
            retrato(f, QStringLiteral("08_reclassificacao"));
            // Stores the change and leaves the window open, hence the explicit close on the next
            // line.
            clica(f, QStringLiteral("B_Confirma"));
            f.close();
        });
        r.mensagem(QStringLiteral("Carcaças Abatidas atualizadas com Sucesso!"), QStringLiteral("OK"));
        // Leaving the editor offers to bring the net weights in line with the typifications' discounts.
        r.sempre(QStringLiteral("peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // 61 is the key of the typification chosen by name in the grid, and the second value marks the
    // weighing as changed.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT id_tipificacao_gado || '/' || modificado FROM xarvo_pec.carcaca_pesagem"
                                      " WHERE id_carcaca_pesagem = $1"), {primeira}),
              QStringLiteral("61/1"));
    // The prices follow: one head priced apart under its new typification.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT sum(quantidade)::integer || '/' || sum(quantidade) FILTER (WHERE id_tipificacao_gado = 61)::integer"
                                      " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {lote}),
              QStringLiteral("12/1"));
    // The sequestered carcass is discounted whole: its net weight went to zero with the editor's question.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT string_agg(DISTINCT (peso_liquido = 0)::text, ',') FROM xarvo_pec.lote_abate_preco"
                                      " WHERE id_lote_abate = $1 AND tipo_peso = 'M' AND id_tipificacao_gado = 61"), {lote}),
              QStringLiteral("true"));

    // 9. Priced and released for billing: after the re-login the first price
    // row gets an adjusted unit price, stored by the release with the lot's flag.
    // The buyer is given the right to adjust lot prices (the demo gives it to the approver only).
    db.valor(QStringLiteral("UPDATE xarvo_rh.funcionario SET permite_alterar_precos_lote = 1 WHERE usuario = 'COMPRADOR'"));
    // Taken before the window is opened and compared after the release, to show that the rows
    // started at the order's price.
    const QString precoAntes = db.valor(QStringLiteral("SELECT string_agg(id_lote_abate_preco || ':' || valor_unitario, ' ' ORDER BY id_lote_abate_preco)"
                                                       " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1"), {lote});
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            clica(editor, QStringLiteral("SpeedButton1"));
            // The adjusted price is only typed here. It becomes the row's unit price when the
            // release button below is clicked, so the two steps must keep this order.
            celula(editor, QStringLiteral("cxGrid1DBBandedTableView1"), 0, QStringLiteral("Unit. Ajustado"), 315.5);
            retrato(editor, QStringLiteral("09_precos"));
            clica(editor, QStringLiteral("b_LiberaFaturamento"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_LoginOrdemCompra"), [](QWidget &login) {
            digita(login, QStringLiteral("Edit2"), senhaDe(QStringLiteral("comprador")));
            clica(login, QStringLiteral("B_Ok"));
        });
        r.mensagem(QStringLiteral("Deseja liberar a ordem de compra para o faturamento?"), QStringLiteral("Sim"));
        r.sempre(QStringLiteral("peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // Builds the list again from the rows present now, with 310.000000 put in for each price. A
    // match means that each row stood at 310 before the release, and that the release neither
    // added nor removed a row.
    EXPECT_EQ(precoAntes, db.valor(QStringLiteral("SELECT string_agg(id_lote_abate_preco || ':310.000000', ' ' ORDER BY id_lote_abate_preco)"
                                                  " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1"), {lote}));
    // Whatever number of price rows the lot has, exactly one may carry 315.5 and the others must
    // still be at 310, so the adjustment did not spread.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT count(*) FILTER (WHERE valor_unitario = 315.5) || '/' || count(*) FILTER (WHERE valor_unitario = 310)"
                                      " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1"), {lote}),
              QStringLiteral("1/%1").arg(db.inteiro(QStringLiteral("SELECT count(*) - 1 FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1"), {lote})));
    // Cast to text because a bare boolean comes back from the server as "t", not "true".
    EXPECT_EQ(db.valor(QStringLiteral("SELECT (data_liberacao_fat::date = current_date)::text FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1"), {lote}),
              QStringLiteral("true"));

    // 10. Settled. The settlement row is the ERP's billing's (which this system
    // does not have): written here as it leaves it, gross value, Funrural, net.
    const QString bruto = db.valor(QStringLiteral("SELECT round(sum(peso_liquido * valor_unitario / 15), 2)"
                                                  " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {lote});
    // The value is the base of the settlement, and a zero here would let the later comparisons
    // pass with nothing in them. The sequestered carcass adds nothing, its net weight being zero.
    ASSERT_GT(bruto.toDouble(), 0);
    // The write returns the new key through the reader. Worked for a gross value of 10000: 1.5
    // percent is 150.00, and with the 5000 advance of step 3 taken off as well the net value is
    // 4850.00.
    const QString acerto = db.valor(QStringLiteral(
        "INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, data, usuario, id_propriedade_rural, valor_bruto,"
        " aliquota_funrural, valor_funrural, valor_adiantamento, valor_liquido, situacao_acerto, cancelado, encerrado)"
        " SELECT nextval('xarvo_pec.sq_acerto'), o.id_ordem_compra_gado, current_date, 'COMPRADOR', o.id_propriedade_rural,"
        "        $2, 1.5, round($2 * 0.015, 2), 5000, $2 - round($2 * 0.015, 2) - 5000, 'C', 0, 0"
        "   FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = $1 RETURNING id_acerto"), {id, bruto});
    db.valor(QStringLiteral("INSERT INTO xarvo_pec.acerto_lote (id_acerto, id_lote_abate) VALUES ($1, $2)"), {acerto, lote});
    // Read back and not worked out again, so that it has the decimals of its column and can be
    // compared as text with the payment row.
    const QString liquido = db.valor(QStringLiteral("SELECT valor_liquido FROM xarvo_pec.acerto WHERE id_acerto = $1"), {acerto});
    // The installation bills its purchase orders, and the billing leaves the
    // order's settlement calculated (the planner's "Calcular" is never enabled).
    db.valor(QStringLiteral("UPDATE xarvo.config_xarvo SET gera_faturamento_ordem_compra = 1"));
    db.valor(QStringLiteral("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AC' WHERE id_ordem_compra_gado = $1"), {id});
    {
        Roteiro r;
        // Four windows are nested here: the editor, the list of settlements, one settlement and
        // its payment line. Each handler opens the next window and then closes its own, so they
        // end from the innermost outwards.
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            retrato(editor, QStringLiteral("10_lotes_liberado"));
            clica(editor, QStringLiteral("btnAcerto"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_Acerto"), [&](QWidget &lista) {
            clica(lista, QStringLiteral("B_Altera"));
            clica(lista, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_AcertoDetalhe"), [&](QWidget &detalhe) {
            clica(detalhe, QStringLiteral("SpeedButton1"));
            retrato(detalhe, QStringLiteral("11_acerto"));
            clica(detalhe, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_AcertoDetalheItem"), [&](QWidget &item) {
            digita(item, QStringLiteral("DBEdit1"), QStringLiteral("1"));
            escolheCombo(item, QStringLiteral("DBLookupComboBox1"), QStringLiteral("DUP"));
            // A percentage of 100, so the payment line must take the whole net value, which is not
            // typed anywhere.
            digita(item, QStringLiteral("DBEdit3"), QStringLiteral("100"));
            retrato(item, QStringLiteral("11_acerto_item"));
            clica(item, QStringLiteral("B_Grava"));
        });
        r.sempre(QStringLiteral("peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // All of the net value at sight, its key from the sequence, created as 'C'.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT count(*) || '/' || min(codigo_forma_pagamento) || '/' || min(valor) || '/'"
                                      " || min(situacao_pagamento) || '/' || min(percentagem)"
                                      " FROM xarvo_pec.acerto_forma_pagamento WHERE id_acerto = $1"), {acerto}),
              QStringLiteral("1/1/%1/C/100.0000").arg(liquido));

    // 11. The settlement statement printed to a PDF file and queued by e-mail
    // to the producer, with the statement and the lot's ticket attached.
    QTemporaryDir pasta;
    // In a temporary directory, which is removed with its files when the test ends.
    const QString impresso = pasta.filePath(QStringLiteral("acerto_impresso.pdf"));
    // As with the orders, the ids present before the step let the new message be found without
    // knowing its key.
    db.valor(QStringLiteral("CREATE TEMP TABLE notificacoes_antes AS SELECT id_notificacao FROM xarvo.notificacao"));
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            clica(editor, QStringLiteral("SpeedButton5"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        // Printing and sending are separate buttons, and each leads to its own window: the print
        // dialog for the first, the question about the e-mail for the second.
        r.janela(QStringLiteral("F_OrdemCompraDetalheRelAdiantamento"), [&](QWidget &rel) {
            retrato(rel, QStringLiteral("12_relatorio_acerto"));
            clica(rel, QStringLiteral("B_Imprime"));
            clica(rel, QStringLiteral("B_Envia"));
            clica(rel, QStringLiteral("B_Sair"));
        });
        // The dialog is Qt's own and has none of the library's window names, so it is recognised
        // by its class.
        r.quando(QStringLiteral("the print dialog"),
                 [](QWidget &w) { return w.inherits("QPrintDialog"); },
                 [&](QWidget &d) { imprimeEmPdf(d, impresso); });
        r.mensagem(QStringLiteral("Deseja enviar o acerto para o email do Pecuarista?"), QStringLiteral("Sim"));
        r.sempre(QStringLiteral("peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // The statement writes amounts in the Brazilian manner while the database gives them with a
    // point: 4850.00 has to be searched for as 4.850,00.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const QString textoImpresso = pdfTexto(impresso);
    EXPECT_TRUE(textoImpresso.contains(QStringLiteral("Ordem Compra:"))) << textoImpresso.toStdString();
    EXPECT_TRUE(textoImpresso.contains(brasil.toString(liquido.toDouble(), 'f', 2))) << textoImpresso.toStdString();
    EXPECT_TRUE(textoImpresso.contains(QStringLiteral("Maria Helena Rezende"), Qt::CaseInsensitive)) << textoImpresso.toStdString();
    // One outbox row, not sent, to the producer, with its files read back from the database.
    const QString notificacao = db.valor(QStringLiteral("SELECT id_notificacao FROM xarvo.notificacao"
                                                        " WHERE id_notificacao NOT IN (SELECT * FROM notificacoes_antes)"));
    // Without the message's key neither its state nor its attachments could be looked up.
    ASSERT_FALSE(notificacao.isEmpty());
    EXPECT_EQ(db.valor(QStringLiteral("SELECT enviado || '/' || (destinatario <> '') FROM xarvo.notificacao WHERE id_notificacao = $1"),
                       {notificacao}),
              QStringLiteral("0/true"));
    // Sorted by name, and searched for the statement's file name, so further attachments such as
    // the lot's ticket do not disturb the check.
    const QString anexos = db.valor(QStringLiteral("SELECT string_agg(nome_arquivo, ',' ORDER BY nome_arquivo)"
                                                   " FROM xarvo.notificacao_anexo WHERE id_notificacao = $1"), {notificacao});
    EXPECT_TRUE(anexos.contains(QStringLiteral("ACERTO_OC%1.PDF").arg(ordem))) << anexos.toStdString();
    const QString anexado = pasta.filePath(QStringLiteral("anexo.pdf"));
    {
        // The inner block closes the file before pdftotext opens it; otherwise part of the content
        // could still be in the buffer.
        QFile f(anexado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The reader returns text, and turning the raw bytes of a PDF into a string would damage
        // them. They travel as hexadecimal digits and are turned back into bytes here.
        f.write(QByteArray::fromHex(db.valor(QStringLiteral("SELECT encode(anexo, 'hex') FROM xarvo.notificacao_anexo"
                                                            " WHERE id_notificacao = $1 AND nome_arquivo = $2"),
                                             {notificacao, QStringLiteral("ACERTO_OC%1.PDF").arg(ordem)}).toLatin1()));
    }
    const QString textoAnexo = pdfTexto(anexado);
    // The attachment comes from the send button, not from the file printed above, so its amount is
    // checked on its own.
    EXPECT_TRUE(textoAnexo.contains(brasil.toString(liquido.toDouble(), 'f', 2))) << textoAnexo.toStdString();
}

// What the refused steps of the road leave behind, driven through the same
// windows. Other suites already refuse, one by one, an editor save
// (purchase_orders_editor_test), a weighing run over other weighings
// (purchase_orders_weighing_test), a dead-animal count or a correction
// (purchase_orders_reclassification_test), a release with an incomplete price
// (purchase_orders_billing_release_test, purchase_orders_weighing_release_test),
// a payment line (purchase_orders_settlement_acerto_test) and an e-mail
// without the producer's address (purchase_orders_settlement_relatorio_test).
// Here: the closing and the approval as the plug-in runs them. The editor's
// "Fechar" and "Aprovar" store the order as typed before their checks (by
// design), so the typed terms are kept; everything else stays as it was.
TEST_F(Estrada, refused_closings_and_approval_leave_the_order_as_it_was)
{
    Leitor &db = *m_leitor;
    // Needed again because the order saved by the other test may be in the same database.
    db.valor(QStringLiteral("CREATE TEMP TABLE ordens_antes AS SELECT id_ordem_compra_gado FROM xarvo_pec.ordem_compra_gado"));
    {
        Roteiro r;
        // Prepares an order with one item but without any payment term, the state from which the
        // first refused closing starts.
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            digita(editor, QStringLiteral("DBEdit7"), QStringLiteral("10"));
            digita(editor, QStringLiteral("DBEdit1"), QStringLiteral("2001"));
            digita(editor, QStringLiteral("DBEdit2"), QStringLiteral("1002"));
            digita(editor, QStringLiteral("DBEdit3"), QStringLiteral("12"));
            digita(editor, QStringLiteral("DBEdt_Procedencia"), QStringLiteral("MI"));
            auto *validade = filho<QDateEdit>(editor, QStringLiteral("dtValidade"));
            validade->setDate(QDate::currentDate().addDays(5));
            emit validade->editingFinished();
            abreAba(editor, QStringLiteral("tabItens"));
            clica(editor, QStringLiteral("SpeedButton6"));
            clica(editor, QStringLiteral("B_Grava"));
        });
        r.janela(QStringLiteral("F_OrdemCompraItens"), [&](QWidget &item) {
            digita(item, QStringLiteral("DBEdit5"), QStringLiteral("NEL"));
            digita(item, QStringLiteral("DBEdit1"), QStringLiteral("1"));
            digita(item, QStringLiteral("DBEdit2"), QStringLiteral("8"));
            digita(item, QStringLiteral("DBEdit3"), QStringLiteral("17"));
            digita(item, QStringLiteral("DBEdit4"), QStringLiteral("305"));
            clica(item, QStringLiteral("B_Grava"));
        });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Novo")); });
    }
    const QString id = db.valor(QStringLiteral("SELECT id_ordem_compra_gado FROM xarvo_pec.ordem_compra_gado"
                                               " WHERE id_ordem_compra_gado NOT IN (SELECT * FROM ordens_antes)"));
    ASSERT_FALSE(id.isEmpty());
    // The order's rows and everything a closing or an approval writes.
    auto estado = [&](bool comTermos) {
        // Gives one hash per table over the order's rows as JSON, so a change in a column, a row
        // added or a row lost alters the text. The rows are sorted so that their order of reading
        // cannot, and a table without rows still has a hash because NULL is replaced by an empty
        // text.
        QString t;
        for (const char *tabela : {"ordem_compra_gado", "item_ordem_compra_gado", "forma_pagamento_ordem_compra",
                                   "historico_aprovacao_compra", "lote_abate"}) {
            // The terms are left out around the refused closings, since saving them is what is
            // expected there; they are checked by their own function instead.
            if (!comTermos && QLatin1String(tabela) == QLatin1String("forma_pagamento_ordem_compra"))
                continue;
            // The table name is put into the statement with arg because a name cannot be a
            // parameter; the order's id can, and is.
            t += db.valor(QStringLiteral("SELECT md5(COALESCE(string_agg(row_to_json(x)::text, ',' ORDER BY row_to_json(x)::text), ''))"
                                         " FROM xarvo_pec.%1 x WHERE id_ordem_compra_gado = $1").arg(QLatin1String(tabela)), {id})
                 + QLatin1Char('/');
        }
        return t;
    };
    auto termos = [&] {
        // Without rows the sum is NULL, which would make the whole text NULL; replaced by 0 it
        // reads "0/0".
        return db.valor(QStringLiteral("SELECT count(*) || '/' || COALESCE(sum(porcentagem), 0)"
                                       " FROM xarvo_pec.forma_pagamento_ordem_compra WHERE id_ordem_compra_gado = $1"), {id});
    };
    // Each case: the terms typed in the editor before "Fechar", the refusal
    // shown, and the terms the save-first leaves stored.
    struct Caso {
        const char *nome;
        // Rows to be added in this case, not the complete list: what an earlier case stored is
        // still on the order.
        std::vector<std::pair<int, double>> termos;   // payment form, percentage
        const char *recusa;
        const char *termosGuardados;
    };
    // The order of the cases matters. The first stores no term, the second leaves one of 60
    // percent, and the closing after the loop adds 40 to that row to reach 100.
    const Caso casos[] = {
        {"no payment terms", {}, "Percentual informado na Ordem de Compra: 0%!", "0/0"},
        {"terms below 100%", {{1, 60.0}}, "Percentual informado na Ordem de Compra: 60%!", "1/60.0000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Taken anew for each case, because the one before may have changed the order while saving
        // it.
        const QString antes = estado(false);
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("tabFormaPagamento"));
            // Does nothing in the first case, which goes straight to the closing.
            for (const auto &[forma, percentual] : c.termos) {
                clica(editor, QStringLiteral("SpeedButton15"));
                // The button adds its row at the end, so the last row is the new one whatever was
                // there before.
                const int linha = filho<QAbstractItemView>(editor, QStringLiteral("grd_FormaPagamento"))->model()->rowCount() - 1;
                celula(editor, QStringLiteral("grd_FormaPagamento"), linha, QStringLiteral("Código"), forma);
                celula(editor, QStringLiteral("grd_FormaPagamento"), linha, QStringLiteral("Espécie"), QStringLiteral("DUP"));
                celula(editor, QStringLiteral("grd_FormaPagamento"), linha, QStringLiteral("Percentual"), percentual);
            }
            clica(editor, QStringLiteral("SpeedButton25"));
            // A refused closing leaves the editor open, so it still has to be left by its own
            // button.
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.mensagem(QString::fromUtf8(c.recusa), QStringLiteral("OK"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
        // One message in all means that the question about closing was never asked. It also guards
        // the access to the first message below.
        ASSERT_EQ(r.mensagens().size(), 1);
        // The script recognised the message by the part with the percentage; here its beginning is
        // checked, so that both the rule and the number found are shown to the user.
        EXPECT_TRUE(r.mensagens().at(0).startsWith(QStringLiteral(
            "Somente é permitido fazer o fechamento da ordem de compra caso o percentual de pagamento seja igual a 100%")))
            << r.mensagens().at(0).toStdString();
        EXPECT_EQ(estado(false), antes);
        EXPECT_EQ(termos(), QString::fromUtf8(c.termosGuardados));
    }

    // The terms completed and the order closed; the webhook then refuses the approval.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("tabFormaPagamento"));
            clica(editor, QStringLiteral("SpeedButton15"));
            // Row 1, because row 0 is the 60 percent stored by the second refused case. With these
            // 40 the terms reach 100 and the closing is allowed.
            celula(editor, QStringLiteral("grd_FormaPagamento"), 1, QStringLiteral("Código"), 3);
            celula(editor, QStringLiteral("grd_FormaPagamento"), 1, QStringLiteral("Espécie"), QStringLiteral("DUP"));
            celula(editor, QStringLiteral("grd_FormaPagamento"), 1, QStringLiteral("Percentual"), 40);
            clica(editor, QStringLiteral("SpeedButton25"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.mensagem(QStringLiteral("Deseja fechar a ordem selecionada?"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    // The approval is tried on a closed order, so that a refusal afterwards can be put down to the
    // webhook and not to a missing closing.
    ASSERT_EQ(db.valor(QStringLiteral("SELECT situacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("FE"));
    // Replaces the peer's answer from here on. The refusal is in the status field of the JSON
    // body, so the library has to read the body to notice it.
    m_webhook->setRoutes(nlohmann::json::array({{{"body", R"({"status":"Erro","message":"Pecuarista sem cadastro"})"}}}));
    // The counts before the approval, so that what it adds can be measured whatever was sent or
    // logged earlier.
    const int chamadas = int(m_webhook->requests().size());
    const int registros = db.inteiro(QStringLiteral("SELECT count(*) FROM xarvo_mat.integracao_log"));
    // Includes the payment terms this time: they are complete, and a refused approval has no
    // reason to change them.
    const QString antes = estado(true);
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            clica(editor, QStringLiteral("SpeedButton38"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_LoginOrdemCompra"), [](QWidget &login) {
            digita(login, QStringLiteral("Edit2"), senhaDe(QStringLiteral("comprador")));
            clica(login, QStringLiteral("B_Ok"));
        });
        r.mensagem(QStringLiteral("Deseja aprovar a ordem selecionada?"), QStringLiteral("Sim"));
        // The library's error window with the webhook's answer.
        r.quando(QStringLiteral("the webhook's refusal"),
                 [](QWidget &w) {
                     // Asks for both texts besides the window's name, so that another error shown
                     // in the same window is not taken for the webhook's refusal. The second text
                     // is the peer's own message, which must reach the user.
                     return w.objectName() == QLatin1String("F_Erro")
                            && descreve(&w).contains(QLatin1String("Erro ao comunicar com o WebHooks"))
                            && descreve(&w).contains(QLatin1String("Pecuarista sem cadastro"));
                 },
                 [](QWidget &w) {
                     retrato(w, QStringLiteral("20_recusa_webhook"));
                     // Closes the error window, which lets the editor's click return so that its
                     // handler can leave the editor.
                     clica(w, QStringLiteral("SpeedButton1"));   // "&OK"
                 });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    EXPECT_EQ(estado(true), antes);
    // Already covered by the hashes above, but this check says in plain words which situation the
    // order is in when something goes wrong.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT situacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("FE"));
    // Exactly one more request: the approval did reach the webhook, and the refused call was not
    // sent again.
    EXPECT_EQ(int(m_webhook->requests().size()), chamadas + 1);
    // The refused call stays in the integration log (by design).
    EXPECT_EQ(db.inteiro(QStringLiteral("SELECT count(*) FROM xarvo_mat.integracao_log")), registros + 1);
}

} // namespace
