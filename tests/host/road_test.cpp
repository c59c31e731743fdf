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
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <iostream>
#include <memory>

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
    explicit Leitor(PGconn *c) : m_c(c) {}
    QString valor(const QString &sql, const QStringList &params = {}) const
    {
        std::vector<QByteArray> bytes;
        std::vector<const char *> ponteiros;
        for (const QString &p : params)
            bytes.push_back(p.toUtf8());
        for (const QByteArray &b : bytes)
            ponteiros.push_back(b.constData());
        PGresult *r = PQexecParams(m_c, sql.toUtf8().constData(), int(ponteiros.size()), nullptr, ponteiros.data(),
                                   nullptr, nullptr, 0);
        QString v;
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
                v = QString::fromUtf8(PQgetvalue(r, 0, 0));
        } else if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << PQresultErrorMessage(r);
        }
        PQclear(r);
        return v;
    }
    int inteiro(const QString &sql, const QStringList &params = {}) const { return valor(sql, params).toInt(); }

private:
    PGconn *m_c;
};

// A demo role's password, from the password file of the private cluster.
QString senhaDe(const QString &role)
{
    QFile file(QString::fromLocal8Bit(qgetenv("PGPASSFILE")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(':');
        if (fields.size() >= 5 && fields.at(3) == role)
            return fields.mid(4).join(':');
    }
    return {};
}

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
        m_admin = s_db->connect();
        m_leitor = std::make_unique<Leitor>(m_admin);
        // The approval webhook answers on 127.0.0.1.
        m_webhook = std::make_unique<itest::HttpPeer>(
            nlohmann::json::array({{{"body", R"({"status":"OK","message":"Recebido"})"}}}));
        m_leitor->valor(QStringLiteral("UPDATE xarvo_mat.integracao_api SET url = $1 WHERE nome = 'CorvantaWebhooks'"),
                        {m_webhook->baseUrl()});
        // The host's side: its own login, the hand-over rows, the library.
        m_operador = s_db->connect("comprador");
        QString erro;
        ASSERT_TRUE(host::writeHandOverRows(m_operador, host::sessionParameters(m_operador, 1, 0), erro))
            << erro.toStdString();
        ASSERT_TRUE(m_plugin.load(QStringLiteral(PLUGIN_LIBRARY), erro)) << erro.toStdString();
        m_plugin.dbSync(m_operador);
        m_plugin.openPlanner(false);
        m_planner = janelaAberta(QStringLiteral("F_OrdemCompra"));
        ASSERT_NE(m_planner, nullptr);
        m_planner->resize(1400, 800);
    }
    void TearDown() override
    {
        m_plugin.unload();
        m_webhook.reset();
        if (m_operador)
            PQfinish(m_operador);
        m_leitor.reset();
        PQfinish(m_admin);
    }

    // Runs the script of the windows `disparo` opens; fails the test when it breaks.
    void roteiro(Roteiro &r, const std::function<void()> &disparo)
    {
        if (!r.executa(disparo))
            ADD_FAILURE() << r.falhas().join(QLatin1Char('\n')).toStdString();
    }

    static xarvo::test::TestDatabase *s_db;
    PGconn *m_admin = nullptr;
    PGconn *m_operador = nullptr;
    std::unique_ptr<Leitor> m_leitor;
    std::unique_ptr<itest::HttpPeer> m_webhook;
    host::PluginLibrary m_plugin;
    QWidget *m_planner = nullptr;
};

xarvo::test::TestDatabase *Estrada::s_db = nullptr;

TEST_F(Estrada, a_new_order_is_typed_closed_approved_and_given_its_lot_through_the_plugin)
{
    Leitor &db = *m_leitor;
    db.valor(QStringLiteral("CREATE TEMP TABLE ordens_antes AS SELECT id_ordem_compra_gado FROM xarvo_pec.ordem_compra_gado"));

    // 1. "Novo": the header, the parties, one item and one payment term, saved.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            retrato(editor, QStringLiteral("01_editor_novo"));
            digita(editor, QStringLiteral("DBEdit7"), QStringLiteral("10"));
            digita(editor, QStringLiteral("DBEdit1"), QStringLiteral("2001"));
            digita(editor, QStringLiteral("DBEdit2"), QStringLiteral("1002"));
            digita(editor, QStringLiteral("DBEdit3"), QStringLiteral("12"));
            digita(editor, QStringLiteral("DBEdt_Procedencia"), QStringLiteral("MI"));
            auto *validade = filho<QDateEdit>(editor, QStringLiteral("dtValidade"));
            validade->setDate(QDate::currentDate().addDays(5));
            emit validade->editingFinished();
            abreAba(editor, QStringLiteral("tabItens"));
            clica(editor, QStringLiteral("SpeedButton6"));   // the item dialog (saves the order first)
            abreAba(editor, QStringLiteral("tabFormaPagamento"));
            clica(editor, QStringLiteral("SpeedButton15"));
            celula(editor, QStringLiteral("grd_FormaPagamento"), 0, QStringLiteral("Código"), 1);
            celula(editor, QStringLiteral("grd_FormaPagamento"), 0, QStringLiteral("Espécie"), QStringLiteral("DUP"));
            celula(editor, QStringLiteral("grd_FormaPagamento"), 0, QStringLiteral("Percentual"), 100);
            retrato(editor, QStringLiteral("02_editor_termos"));
            clica(editor, QStringLiteral("B_Grava"));
        });
        r.janela(QStringLiteral("F_OrdemCompraItens"), [&](QWidget &item) {
            digita(item, QStringLiteral("DBEdit5"), QStringLiteral("NEL"));
            digita(item, QStringLiteral("DBEdit1"), QStringLiteral("1"));
            digita(item, QStringLiteral("DBEdit2"), QStringLiteral("12"));
            digita(item, QStringLiteral("DBEdit3"), QStringLiteral("18"));
            digita(item, QStringLiteral("DBEdit4"), QStringLiteral("310"));
            retrato(item, QStringLiteral("01_item"));
            clica(item, QStringLiteral("B_Grava"));
        });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Novo")); });
    }
    ASSERT_EQ(db.inteiro(QStringLiteral("SELECT count(*) FROM xarvo_pec.ordem_compra_gado"
                                        " WHERE id_ordem_compra_gado NOT IN (SELECT * FROM ordens_antes)")), 1);
    const int ordem = db.inteiro(QStringLiteral("SELECT id_ordem_compra_gado FROM xarvo_pec.ordem_compra_gado"
                                                " WHERE id_ordem_compra_gado NOT IN (SELECT * FROM ordens_antes)"));
    const QString id = QString::number(ordem);
    EXPECT_EQ(db.valor(QStringLiteral("SELECT situacao || '/' || id_entidade_proprietario || '/' || id_propriedade_rural"
                                      " || '/' || codigo_funcionario || '/' || id_entidade_acessor || '/' || cabeca"
                                      " || '/' || valor_total || '/' || usuario"
                                      " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("PE/102/12/10/201/12/66960.00/COMPRADOR"));
    EXPECT_EQ(db.valor(QStringLiteral("SELECT data_validade::date - current_date FROM xarvo_pec.ordem_compra_gado"
                                      " WHERE id_ordem_compra_gado = $1"), {id}), QStringLiteral("5"));
    EXPECT_EQ(db.valor(QStringLiteral("SELECT i.id_especie_gado || '/' || r.codigo_raca || '/' || i.quantidade || '/'"
                                      " || i.peso_medio || '/' || i.valor_arroba || '/' || i.situacao"
                                      " FROM xarvo_pec.item_ordem_compra_gado i JOIN xarvo_pec.raca r ON r.id_raca = i.id_raca"
                                      " WHERE i.id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("1/NEL/12/18.0000/310.0000/O"));
    EXPECT_EQ(db.valor(QStringLiteral("SELECT count(*) || '/' || sum(porcentagem) || '/' || sum(valor_parcela) || '/'"
                                      " || min(codigo_forma_pagamento)"
                                      " FROM xarvo_pec.forma_pagamento_ordem_compra f"
                                      " WHERE f.id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("1/100.0000/66960.00/1"));

    // 2. Closed and approved in the editor; the approval calls the webhook.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            clica(editor, QStringLiteral("SpeedButton25"));
            clica(editor, QStringLiteral("SpeedButton38"));
            retrato(editor, QStringLiteral("03_editor_aprovado"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.mensagem(QStringLiteral("Deseja fechar a ordem selecionada?"), QStringLiteral("Sim"));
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
    EXPECT_EQ(db.valor(QStringLiteral("SELECT string_agg(tipo, ',' ORDER BY id_historico_aprovacao_compra)"
                                      " FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1"), {id}),
              QStringLiteral("AP"));
    {
        const auto pedidos = m_webhook->requests();
        ASSERT_EQ(pedidos.size(), 1u);
        const auto corpo = nlohmann::json::parse(pedidos.back()["body"].get<std::string>());
        EXPECT_EQ(corpo["operacao"], "insert");
        EXPECT_EQ(corpo["id_integracao"], ordem);
        EXPECT_EQ(corpo["dados"]["itens"].size(), 1u);
        EXPECT_EQ(pedidos.back()["path"].get<std::string>(), "/ordem-compra-animais");
    }

    // 3. The lots page: the slaughter schedule creates the order's lot.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            clica(editor, QStringLiteral("SpeedButton39"));
            retrato(editor, QStringLiteral("04_lotes"));
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_OrdemCompraAlteraEscalaAbate"), [&](QWidget &escala) {
            clica(escala, QStringLiteral("B_Novo"));
            retrato(escala, QStringLiteral("04_escala"));
            clica(escala, QStringLiteral("B_Sair"));
        });
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    const QString lote = db.valor(QStringLiteral("SELECT id_lote_abate FROM xarvo_pec.lote_abate WHERE id_ordem_compra_gado = $1"), {id});
    ASSERT_FALSE(lote.isEmpty());
    // A new lot of the order's slaughter day, first in its sequence, open; its heads come with the receiving.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT l.situacao_lote_abate || '/' || (l.data::date = o.data_abate::date) || '/'"
                                      " || l.sequencia || '/' || l.quantidade"
                                      " FROM xarvo_pec.lote_abate l JOIN xarvo_pec.ordem_compra_gado o USING (id_ordem_compra_gado)"
                                      " WHERE l.id_lote_abate = $1"), {lote}),
              QStringLiteral("A/true/1/0"));
}

} // namespace
