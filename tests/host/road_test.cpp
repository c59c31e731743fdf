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
#include <QAction>
#include <QApplication>
#include <QLineEdit>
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

TEST_F(Estrada, a_new_order_goes_down_the_road_through_the_plugins_windows)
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

    // The heads received into the lot's pens: the cattle receiving (another
    // road, the editor's "Recebimento" page and the yard) written as it leaves them.
    db.valor(QStringLiteral("INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_recebimento,"
                            " id_propriedade_rural, id_entidade_proprietario, pecuarista_principal)"
                            " SELECT 979001, id_ordem_compra_gado, data_abate - interval '14 hours', id_propriedade_rural,"
                            " id_entidade_proprietario, 0 FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"),
             {id});
    db.valor(QStringLiteral("INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado,"
                            " id_especie_gado, quantidade) VALUES (9790011, 979001, 1, 12)"));
    db.valor(QStringLiteral("INSERT INTO xarvo_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate,"
                            " id_item_recebimento_gado, numero_curral, quantidade) VALUES (9790011, $1, 9790011, '21', 12)"),
             {lote});

    // 4. Its carcass weighings generated, behind "Visualizar Tudo" and the billing login.
    {
        Roteiro r;
        r.janela(QStringLiteral("F_OrdemCompraDetalhe"), [&](QWidget &editor) {
            abreAba(editor, QStringLiteral("TabSheet12"));
            auto *gera = filho<QAbstractButton>(editor, QStringLiteral("SpeedButton2"));
            if (!gera->isHidden())
                throw Falha{QStringLiteral("the generation shows before the login")};
            // Its short-cut (the company's Ctrl+Shift+F12) triggers the hidden item.
            filho<QAction>(editor, QStringLiteral("Visualizar1"))->trigger();
            clica(gera);
            clica(editor, QStringLiteral("B_Sair"));
        });
        r.janela(QStringLiteral("F_LoginFaturamento"), [](QWidget &login) {
            digita(login, QStringLiteral("Edit2"), senhaDe(QStringLiteral("comprador")));
            clica(login, QStringLiteral("B_Ok"));
        });
        r.janela(QStringLiteral("F_GeraPesagemCarcaca"), [&](QWidget &g) {
            if (filho<QLineEdit>(g, QStringLiteral("NumEdit1"))->text() != QLatin1String("12"))
                throw Falha{QStringLiteral("the order's 12 heads are not offered")};
            digita(g, QStringLiteral("NumEdit3"), QStringLiteral("1"));
            digita(g, QStringLiteral("NumEdit2"), QStringLiteral("270"));
            retrato(g, QStringLiteral("05_geracao"));
            clica(g, QStringLiteral("B_Sair"));   // "&Executa"
            g.close();
        });
        r.mensagem(QStringLiteral("Deseja Gerar Pesagens para o Lote selecionado?"), QStringLiteral("Sim"));
        r.mensagem(QStringLiteral("Processamento Concluído com Sucesso!"), QStringLiteral("OK"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
    EXPECT_EQ(db.valor(QStringLiteral("SELECT count(*) || '/' || count(*) FILTER (WHERE origem = 'M') || '/'"
                                      " || count(DISTINCT id_especie_gado) || '/' || (abs(avg(peso1 + peso2) / 2 - 270) < 15)"
                                      " FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"), {lote}),
              QStringLiteral("12/12/1/true"));

    // 5. The weighing closed with "Encerrar Lote": the dead animals confirmed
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
            clica(f, QStringLiteral("btnEncerrarLote"));
        });
        r.mensagem(QStringLiteral("Deseja Encerrar o Lote?"), QStringLiteral("Sim"));
        r.janela(QStringLiteral("F_LoteAbateQuantidadeMortos"), [&](QWidget &m) {
            retrato(m, QStringLiteral("07_mortos"));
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
    const QString pesado = db.valor(QStringLiteral("SELECT sum(peso1 + peso2) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"), {lote});
    EXPECT_EQ(db.valor(QStringLiteral("SELECT sum(quantidade)::integer || '/' || sum(peso)"
                                      " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {lote}),
              QStringLiteral("12/") + pesado);

    // 6. Reclassified: the first carcass was held back by the inspection.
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
            escolhe(f, QStringLiteral("CXG_PesagensDBTV"), 0, QStringLiteral("Tipificação"), QStringLiteral("Sequestro"));
            retrato(f, QStringLiteral("08_reclassificacao"));
            clica(f, QStringLiteral("B_Confirma"));
            f.close();
        });
        r.mensagem(QStringLiteral("Carcaças Abatidas atualizadas com Sucesso!"), QStringLiteral("OK"));
        // Leaving the editor offers to bring the net weights in line with the typifications' discounts.
        r.sempre(QStringLiteral("peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada"), QStringLiteral("Sim"));
        roteiro(r, [&] { clica(*m_planner, QStringLiteral("B_Altera")); });
    }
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
}

} // namespace
