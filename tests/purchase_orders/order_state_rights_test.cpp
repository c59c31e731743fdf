// An order's state and a day's slaughter forecast change only through their
// routines, tried with the real logins: operators are refused the direct
// write, the routines still take the step for an operator allowed to and
// refuse one who is not, and the editor's record writes only what
// operators may write.
#include "ordemcomprasql.h"

#include "platform/db/dberror.h"
#include "platform/db/session.h"

#include "testdatabase.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using platform::db::DbError;
using platform::db::Session;

namespace {

// SetUp deletes orders from 880000 up, so an id made up by a test must stay in that range to be
// cleared before the next one. Several statements below spell 880001 out as text instead of
// binding this constant, so changing the value here means changing them too.
constexpr int kOrdem = 880001;
// A day of line 1 (company 1) with no demo order on it.
const char *const kDia = "2031-05-20";

// What the state routines keep and the record never writes.
const char *const kColunasDeEstado[] = {
    "situacao", "usuario_fechamento", "data_fechamento", "usuario_aprovacao", "data_aprovacao",
    "justificativa_acima_tabela", "justificativa_cancelamento", "id_modifica_oc", "id_ordem_recebimento",
};

// Two kinds of session work together here. m_admin, opened without a role name, prepares the rows
// and reads the results; a session from operador() runs the statement under test. They are
// separate connections, so m_admin sees an operator's work only once it is committed. That is why
// passo() commits, while tenta() can try a write and leave nothing behind.
class OrderStateRights : public testing::Test {
protected:
    // The database is made once for the suite. What one test commits is therefore still there for
    // the next, unless SetUp clears or resets it.
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("order_state_rights"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        m_admin = Session::open(s_db->dsn());
        // The UPDATEs have no WHERE, so they put every company's parameters and every employee's
        // right back to 0, whatever the previous test left. The modification test turns
        // alterar_valor_negociado on again for the cases that need it.
        m_admin->execScript(
            "DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado >= 880000;"
            " DELETE FROM xarvo_pec.modifica_oc_item WHERE id_ordem_compra_gado >= 880000;"
            " DELETE FROM xarvo_pec.modifica_oc_prazo WHERE id_ordem_compra_gado >= 880000;"
            " DELETE FROM xarvo_pec.modifica_oc WHERE id_ordem_compra_gado >= 880000;"
            " DELETE FROM xarvo_pec.escala_previsao WHERE data_abate = '2031-05-20';"
            " UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 0, aprovacao_preco_acima_wf = 0;"
            " UPDATE xarvo_rh.funcionario SET alterar_valor_negociado = 0;");
        // Each test starts from a pending order of company 1. A test that needs another state
        // either updates this row or deletes it and calls novaOrdem again.
        novaOrdem(kOrdem, 1, "PE");
    }

    // An order of a company, line and state, slaughtered on kDia.
    void novaOrdem(int ordem, int empresa, const char *situacao)
    {
        m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                      " situacao, data_emissao, data_abate, observacao)"
                      " VALUES ($1, $2, CASE WHEN $2 = 1 THEN 1 ELSE 3 END, $3, $4::date, $4::date, 'antes')",
                      {ordem, empresa, QString::fromLatin1(situacao), QString::fromLatin1(kDia)});
    }

    // An operator's session as the library opens it.
    static std::unique_ptr<Session> operador(const char *role)
    {
        // The connection logs in as the role itself and then switches to xarvo_user. SET ROLE
        // changes the role whose privileges are checked but leaves the session's login as it was,
        // so the grants tried are the application's while the person stays known. RESET ROLE later
        // goes back to the login's own role.
        auto s = Session::open(s_db->dsn(role));
        s->exec("SET ROLE xarvo_user");
        s->exec("SELECT xarvo.set_nls_parameters()");
        return s;
    }

    // Runs a statement inside a transaction it then rolls back; the
    // SQLSTATE and message it failed with, or empty when it ran.
    static std::pair<std::string, QString> tenta(Session &s, const QString &sql, const QVariantList &params = {})
    {
        // After an error PostgreSQL refuses further statements until the transaction ends, so the
        // ROLLBACK is needed on the failing path as much as on the successful one. It lets a
        // caller try dozens of statements in a row on one session, each from the same data. COMMIT
        // is never reached, so a constraint deferred to commit is not tried here.
        s.exec("BEGIN");
        std::pair<std::string, QString> falha;
        try {
            s.exec(sql, params);
        } catch (const DbError &e) {
            falha = {e.sqlState(), e.message()};
        }
        s.exec("ROLLBACK");
        return falha;
    }

    // Runs a routine as one committed step, as the client does; the error's
    // text, or empty.
    static QString passo(Session &s, const QString &sql, const QVariantList &params)
    {
        // COMMIT is inside the try, so an error raised only at commit is also returned as a
        // refusal. The ROLLBACK leaves the session usable for another step. The null string
        // returned on success compares equal to "" in the callers' checks.
        try {
            s.exec("BEGIN");
            s.exec(sql, params);
            s.exec("COMMIT");
            return {};
        } catch (const DbError &e) {
            s.exec("ROLLBACK");
            return e.message();
        }
    }

    // The whole order row with its approval history and modification requests.
    QString foto(int ordem = kOrdem)
    {
        // Two photos compared as text show at once whether a refused step touched anything. The
        // COALESCEs matter: joining a NULL with || gives NULL, so an order without history would
        // lose its whole photo, and two lost photos would compare equal. An order approved and
        // then undone has "AP,CA" after its row.
        return m_admin->scalar("SELECT row_to_json(o)::text"
                               " || COALESCE((SELECT string_agg(tipo, ',' ORDER BY id_historico_aprovacao_compra)"
                               "      FROM xarvo_pec.historico_aprovacao_compra h"
                               "     WHERE h.id_ordem_compra_gado = o.id_ordem_compra_gado), '')"
                               " || COALESCE((SELECT string_agg(situacao, ',' ORDER BY id_modifica_oc)"
                               "      FROM xarvo_pec.modifica_oc m WHERE m.id_ordem_compra_gado = o.id_ordem_compra_gado), '')"
                               " FROM xarvo_pec.ordem_compra_gado o WHERE id_ordem_compra_gado = $1",
                               {ordem})
            .toString();
    }
    QString coluna(const char *nome, int ordem = kOrdem)
    {
        // A column name cannot be a bound parameter, so it is put into the text, and callers pass
        // literals only. arg() replaces %1 and leaves $1 for the order's id. A NULL column comes
        // back as an empty string, which the approval test uses to see that the approver was
        // cleared.
        return m_admin->scalar(QStringLiteral("SELECT %1::text FROM xarvo_pec.ordem_compra_gado"
                                              " WHERE id_ordem_compra_gado = $1").arg(QString::fromLatin1(nome)),
                               {ordem})
            .toString();
    }
    QString previsao()
    {
        // The COALESCE wraps the whole subquery, so a day with no forecast row gives '-' instead
        // of NULL. A refused first closing can then be told from one that stored a state.
        return m_admin->scalar("SELECT COALESCE((SELECT situacao FROM xarvo_pec.escala_previsao"
                               " WHERE id_linha_producao = 1 AND data_abate = $1::date), '-')",
                               {QString::fromLatin1(kDia)})
            .toString();
    }

    static inline xarvo::test::TestDatabase *s_db = nullptr;
    std::unique_ptr<Session> m_admin;
};

// The columns the editor's record writes, read from its own statements.
QSet<QString> colunasDoRegistro(const QStringList &sql)
{
    // This relies on the layout of the generated SQL. An indented line "  OBSERVACAO = ..." gives
    // observacao, and an indented line holding nothing but a bracketed list of upper-case names
    // gives each name in it. An indented "WHERE X = ..." does not match, because of the space
    // inside it. If the layout changed, the set could come back empty without any error, so the
    // caller checks it first. Names are lowered to compare with kColunasDeEstado.
    QSet<QString> colunas;
    static const QRegularExpression atribuicao(QStringLiteral("^\\s+([A-Z_0-9]+) = "));
    static const QRegularExpression lista(QStringLiteral("^\\s+\\(([A-Z_0-9, ]+)\\)$"));
    for (const QString &linha : sql) {
        if (const auto m = atribuicao.match(linha); m.hasMatch())
            colunas.insert(m.captured(1).toLower());
        else if (const auto l = lista.match(linha); l.hasMatch())
            for (const QString &c : l.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                colunas.insert(c.trimmed().toLower());
    }
    return colunas;
}

TEST_F(OrderStateRights, the_record_writes_what_operators_may_write_and_no_state_column)
{
    const auto update = purchase_orders::ordensCompraUpdateSql();
    const QSet<QString> modificadas = colunasDoRegistro(update.modifySql);
    const QSet<QString> incluidas = colunasDoRegistro(update.insertSql);
    // These two checks come before the loop because the loop only looks for absent names: a set
    // left empty by a failed parse would pass it.
    ASSERT_GT(modificadas.size(), 40);
    ASSERT_TRUE(incluidas.contains(QStringLiteral("id_ordem_compra_gado")));
    for (const char *estado : kColunasDeEstado) {
        EXPECT_FALSE(modificadas.contains(QString::fromLatin1(estado))) << estado;
        EXPECT_FALSE(incluidas.contains(QString::fromLatin1(estado))) << estado;
    }
    for (const char *role : {"comprador", "aprovador", "financeiro"}) {
        auto s = operador(role);
        // Setting a column to itself needs the update privilege on it but no valid value for its
        // type, so one statement form serves all the columns. Trying them one at a time lets a
        // failure name the column that lacks the grant.
        for (const QString &c : modificadas) {
            const auto falha = tenta(*s, QStringLiteral("UPDATE xarvo_pec.ordem_compra_gado SET %1 = %1"
                                                        " WHERE id_ordem_compra_gado = $1").arg(c), {kOrdem});
            EXPECT_EQ(falha.first, "") << role << ": " << c.toStdString() << ": " << falha.second.toStdString();
        }
        // The insert as the record makes it: every column it lists, the
        // state left to the table's default.
        QStringList lista = incluidas.values();
        // A QSet has no fixed order, so the values are built by walking the same list that names
        // the columns: wherever codigo_empresa falls among the names, its 1 falls among the
        // values. A column given DEFAULT still needs the insert privilege, because it is named in
        // the list.
        QStringList valores;
        for (const QString &c : lista)
            valores << (c == QLatin1String("id_ordem_compra_gado") ? QStringLiteral("880002")
                        : c == QLatin1String("codigo_empresa")     ? QStringLiteral("1")
                                                                   : QStringLiteral("DEFAULT"));
        // tenta() does not fit here, since the new row has to be read before it is rolled back.
        // The rollback also frees id 880002 for the next role in the loop. An insert that is
        // refused throws out of the test.
        s->exec("BEGIN");
        s->exec(QStringLiteral("INSERT INTO xarvo_pec.ordem_compra_gado (%1) VALUES (%2)")
                    .arg(lista.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
        EXPECT_EQ(s->scalar("SELECT situacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = 880002")
                      .toString(),
                  "PE")
            << role;
        s->exec("ROLLBACK");
        // The document keeps the future-market acceptance on the order.
        EXPECT_EQ(tenta(*s, "UPDATE xarvo_pec.ordem_compra_gado SET pdf_aceite_negociacao_m_futuro = '\\x25'::bytea"
                            " WHERE id_ordem_compra_gado = $1", {kOrdem}).first, "")
            << role;
    }
}

TEST_F(OrderStateRights, operators_cannot_write_the_state_or_the_forecast_directly)
{
    QStringList proibidos;
    // The privilege is checked even though the value would not change, so a self-assignment is
    // enough to prove that each state column is closed to operators.
    for (const char *estado : kColunasDeEstado)
        proibidos << QStringLiteral("UPDATE xarvo_pec.ordem_compra_gado SET %1 = %1 WHERE id_ordem_compra_gado = 880001")
                         .arg(QString::fromLatin1(estado));
    // The second statement pairs observacao, which operators may write, with situacao: one
    // forbidden column must refuse the statement whole. The deletes and the truncate are listed
    // separately because PostgreSQL grants them as separate privileges.
    proibidos << "UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AP', usuario_aprovacao = xarvo.usuario()"
                 " WHERE id_ordem_compra_gado = 880001"
              << "UPDATE xarvo_pec.ordem_compra_gado SET observacao = 'x', situacao = 'AP' WHERE id_ordem_compra_gado = 880001"
              // A new order born approved, closed or cancelled.
              << "INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao)"
                 " VALUES (880003, 1, 'AP')"
              << "INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, usuario_aprovacao,"
                 " data_aprovacao) VALUES (880003, 1, xarvo.usuario(), xarvo.sysdate())"
              << "INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, justificativa_cancelamento)"
                 " VALUES (880003, 1, 'x')"
              // The day's forecast, closed or reopened without its checks.
              << "INSERT INTO xarvo_pec.escala_previsao (id_linha_producao, data_abate, situacao) VALUES (1, '2031-05-20', 'F')"
              << "UPDATE xarvo_pec.escala_previsao SET situacao = 'P'"
              << "DELETE FROM xarvo_pec.escala_previsao"
              << "TRUNCATE xarvo_pec.escala_previsao";
    // With a closed forecast stored beforehand, the last check of the test can show that none of
    // the attempts reopened or removed it.
    m_admin->exec("INSERT INTO xarvo_pec.escala_previsao (id_linha_producao, data_abate, situacao)"
                  " VALUES (1, '2031-05-20', 'F')");
    const QString antes = foto();
    for (const char *role : {"comprador", "aprovador", "financeiro"}) {
        auto s = operador(role);
        // 42501 is PostgreSQL's code for insufficient privilege. Comparing the code, and not just
        // the failure, keeps a statement stopped by something else, such as a constraint, from
        // passing as a refusal.
        for (const QString &sql : proibidos)
            EXPECT_EQ(tenta(*s, sql).first, "42501") << role << ": " << sql.toStdString();
        // Not even through the login's own role.
        s->exec("RESET ROLE");
        // Back in the login's own role, a privilege granted directly to comprador, aprovador or
        // financeiro would show up here, though it stays hidden while xarvo_user is the current
        // role.
        EXPECT_EQ(tenta(*s, "UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AP' WHERE id_ordem_compra_gado = 880001")
                      .first,
                  "42501")
            << role;
    }
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(previsao(), "F");
}

// Each row is one independent try: an order of `empresa` is created in state `de`, and `rotina`
// completes the name of the function called, so "aprovar" runs pkg_ordem_compra_gado_aprovar.
struct Aprovacao {
    const char *role;
    int empresa;
    const char *de;
    const char *rotina;
    const char *para;      // the state after; `de` when refused
    const char *recusa;    // part of the refusal, or nullptr
};

// Company 1 is approved by APROVADOR and COMPRADOR, company 2 by APROVADOR
// alone; FINANCEIRO approves none.
const Aprovacao kAprovacoes[] = {
    {"aprovador", 2, "FE", "aprovar", "AP", nullptr},
    {"comprador", 1, "FE", "aprovar", "AP", nullptr},
    {"comprador", 2, "FE", "aprovar", "FE", "Usuário sem permissão para esta operação!"},
    {"financeiro", 2, "FE", "aprovar", "FE", "Usuário sem permissão para esta operação!"},
    {"financeiro", 1, "FE", "aprovar", "FE", "Usuário sem permissão para esta operação!"},
    {"aprovador", 2, "AP", "desfazer_aprovar", "FE", nullptr},
    {"comprador", 2, "AP", "desfazer_aprovar", "AP", "Usuário sem permissão para esta operação!"},
    {"financeiro", 2, "AP", "desfazer_aprovar", "AP", "Usuário sem permissão para esta operação!"},
};

TEST_F(OrderStateRights, approval_runs_for_the_approvers_of_the_company_and_is_refused_to_anyone_else)
{
    for (const auto &c : kAprovacoes) {
        SCOPED_TRACE(std::string(c.role) + " " + c.rotina + " company " + std::to_string(c.empresa));
        // The order is deleted and made again under the same id, so a case never starts from the
        // state or the approver left by the one before. The photo is taken after that and before
        // the step, so only the step can make it differ.
        m_admin->exec("DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {kOrdem});
        novaOrdem(kOrdem, c.empresa, c.de);
        const QString antes = foto();
        auto s = operador(c.role);
        const QString erro = passo(*s, QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_%1($1)")
                                           .arg(QString::fromLatin1(c.rotina)),
                                   {kOrdem});
        // This check serves both outcomes, because a refused row repeats its starting state in
        // `para`. The refused cases then also compare the photo, which covers the other columns
        // and the history.
        EXPECT_EQ(coluna("situacao"), c.para);
        if (c.recusa) {
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.recusa))) << erro.toStdString();
            EXPECT_EQ(foto(), antes);
            continue;
        }
        EXPECT_EQ(erro, "");
        // The routine runs as its owner and still records the operator.
        const QString usuario = QString::fromLatin1(c.role).toUpper();
        // The newest entry by id is the one this step added. Approving writes type AP and undoing
        // writes CA, so aprovador undoing an approval of company 2 must leave "CA|APROVADOR", with
        // the login in capitals.
        EXPECT_EQ(m_admin->scalar("SELECT tipo || '|' || usuario FROM xarvo_pec.historico_aprovacao_compra"
                                  " WHERE id_ordem_compra_gado = $1 ORDER BY id_historico_aprovacao_compra DESC LIMIT 1",
                                  {kOrdem}).toString(),
                  (QString::fromLatin1(c.para) == QLatin1String("AP") ? "AP|" : "CA|") + usuario);
        if (QString::fromLatin1(c.para) == QLatin1String("AP")) {
            EXPECT_EQ(coluna("usuario_aprovacao"), usuario);
            EXPECT_FALSE(coluna("data_aprovacao").isEmpty());
        } else {
            // novaOrdem sets no closing user, so the name found here was written by the undo
            // itself: the order goes back to closed under the operator who undid the approval, and
            // the approver is emptied.
            EXPECT_EQ(coluna("usuario_fechamento"), usuario);
            EXPECT_EQ(coluna("usuario_aprovacao"), "");
        }
    }
}

struct Modificacao {
    const char *titulo;
    const char *role;
    int direito;           // xarvo_rh.funcionario.alterar_valor_negociado of every user
    const char *de;
    bool pedido;           // a modification request opened first
    const char *arranjo;   // a statement run by the administrator first, or nullptr
    const char *recusa;    // part of the refusal, or nullptr when it reopens
};

// The first row meets every condition. Each row after it changes just one thing, such as the
// right, the user, the state or the request, so the refusal it expects can be tied to that
// condition.
const Modificacao kModificacoes[] = {
    {"approved with the right", "comprador", 1, "AP", true, nullptr, nullptr},
    {"without the right", "comprador", 0, "AP", true, nullptr, "Usuário sem permissão para alterar o Valor e Prazo"},
    {"another company's user", "financeiro", 1, "AP", true, nullptr, "Usuário sem permissão para esta operação!"},
    {"not approved", "comprador", 1, "FE", true, nullptr, "A ordem de compra não está aprovada."},
    {"without a request", "comprador", 1, "AP", false, nullptr, "não tem modificação solicitada"},
    {"request already sent for approval", "comprador", 1, "AP", true,
     "UPDATE xarvo_pec.modifica_oc SET situacao = 'A' WHERE id_ordem_compra_gado = 880001",
     "não tem modificação solicitada"},
    {"with a settlement", "comprador", 1, "AP", true,
     "INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, data_acerto) VALUES (880001, 880001, now())",
     "Já existe(m) acerto(s)"},
};

TEST_F(OrderStateRights, reopening_an_approved_order_for_a_modification_keeps_the_editors_conditions)
{
    for (const auto &c : kModificacoes) {
        SCOPED_TRACE(c.titulo);
        // The tables are cleared from the dependent ones to the order itself, so no row is left
        // pointing at an order already gone. The settlement has a fixed id and has to go as well
        // before it could be inserted again.
        for (const char *tabela : {"acerto", "modifica_oc_item", "modifica_oc_prazo", "modifica_oc", "ordem_compra_gado"})
            m_admin->exec(QStringLiteral("DELETE FROM xarvo_pec.%1 WHERE id_ordem_compra_gado = $1")
                              .arg(QString::fromLatin1(tabela)),
                          {kOrdem});
        m_admin->exec("UPDATE xarvo_rh.funcionario SET alterar_valor_negociado = $1", {c.direito});
        novaOrdem(kOrdem, 1, c.de);
        auto s = operador(c.role);
        // The operator opens the request as a committed step of its own, so the administrator's
        // session can see it. The arrangement that follows depends on this: setting the request to
        // 'A' would find no row if it ran earlier.
        if (c.pedido) {
            ASSERT_EQ(passo(*s, "SELECT xarvo_pec.pkg_ordem_compra_gado_gera_log_modificao_oc($1)", {kOrdem}), "");
        }
        if (c.arranjo)
            m_admin->exec(QString::fromUtf8(c.arranjo));
        // Taken after the request and the arrangement, so those changes are part of the photo and
        // only the reopening can alter it.
        const QString antes = foto();
        const QString erro = passo(*s, "SELECT xarvo_pec.pkg_ordem_compra_gado_reabrir_modificacao($1)", {kOrdem});
        if (c.recusa) {
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.recusa))) << erro.toStdString();
            EXPECT_EQ(foto(), antes);
            continue;
        }
        EXPECT_EQ(erro, "");
        // The closing date is expected to be today at midnight, with no time of day. Both sides
        // are turned into text by the administrator's session, so they share one date format.
        EXPECT_EQ(coluna("situacao") + '|' + coluna("usuario_fechamento") + '|' + coluna("data_fechamento"),
                  "FE|COMPRADOR|" + m_admin->scalar("SELECT current_date::timestamp::text").toString());
    }
}

TEST_F(OrderStateRights, the_forecast_of_a_day_is_closed_and_reopened_by_its_routines_for_the_lines_users)
{
    // SetUp leaves the order pending, and a pending order of the day makes the closing fail, as
    // the end of this test shows. It is closed first so that the cases try only who may call the
    // routines.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'FE' WHERE id_ordem_compra_gado = $1", {kOrdem});
    const QString fechar = QStringLiteral("SELECT xarvo_pec.pkg_escala_ordem_compra_fechar_previsao_escala(1, $1::timestamp)");
    const QString reabrir = QStringLiteral("SELECT xarvo_pec.pkg_escala_ordem_compra_reabrir_previsao_escala(1, $1::timestamp)");
    const QVariantList dia{QString::fromLatin1(kDia)};
    // `sql` is a reference to one of the two strings above, so they must outlive the table.
    struct Caso {
        const char *role;
        const QString &sql;
        const char *depois;
        const char *recusa;
    };
    // The rows run in sequence on one day and each starts from what the last one left: no row,
    // closed, still closed after the refusal, reopened, closed again. Reordering them would change
    // the expected states.
    const Caso casos[] = {
        // FINANCEIRO does not work for company 1.
        {"financeiro", fechar, "-", "Usuário sem permissão para esta operação!"},
        {"comprador", fechar, "F", nullptr},
        {"financeiro", reabrir, "F", "Usuário sem permissão para esta operação!"},
        {"aprovador", reabrir, "P", nullptr},
        {"comprador", fechar, "F", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.role) + ": " + c.sql.toStdString());
        auto s = operador(c.role);
        const QString erro = passo(*s, c.sql, dia);
        if (c.recusa)
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.recusa))) << erro.toStdString();
        else
            EXPECT_EQ(erro, "");
        EXPECT_EQ(previsao(), c.depois);
    }
    // A pending order of the day still keeps the day open.
    m_admin->exec("UPDATE xarvo_pec.escala_previsao SET situacao = 'P' WHERE id_linha_producao = 1 AND data_abate = $1::date",
                  dia);
    // The last case left the day closed, so it was first set back to 'P'; had it stayed 'F', the
    // final check could not show that this closing stored nothing.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'PE' WHERE id_ordem_compra_gado = $1", {kOrdem});
    auto s = operador("comprador");
    EXPECT_TRUE(passo(*s, fechar, dia).contains("fechadas, aprovadas ou recebidas"));
    EXPECT_EQ(previsao(), "P");
}

// Every routine that writes what operators may not runs as its owner with a
// fixed search path, and only the application role may call it.
TEST_F(OrderStateRights, the_routines_run_as_their_owner_and_only_operators_call_them)
{
    // The lookup by regprocedure needs the exact argument types as well as the name. A routine
    // whose signature changes makes the query fail instead of being passed over.
    const char *const rotinas[] = {
        "xarvo_pec.pkg_ordem_compra_gado_fechar(numeric, text)",
        "xarvo_pec.pkg_ordem_compra_gado_desfazer_fechar(numeric)",
        "xarvo_pec.pkg_ordem_compra_gado_cancelar(numeric, text)",
        "xarvo_pec.pkg_ordem_compra_gado_desfazer_cancelar(numeric)",
        "xarvo_pec.pkg_ordem_compra_gado_calcular(numeric, numeric)",
        "xarvo_pec.pkg_ordem_compra_gado_desfazer_calcular(numeric)",
        "xarvo_pec.pkg_ordem_compra_gado_aprovar(numeric)",
        "xarvo_pec.pkg_ordem_compra_gado_desfazer_aprovar(numeric)",
        "xarvo_pec.pkg_ordem_compra_gado_reabrir_modificacao(numeric)",
        "xarvo_pec.pkg_ordem_compra_gado_gera_log_modificao_oc(numeric)",
        "xarvo_pec.pkg_escala_ordem_compra_fechar_previsao_escala(numeric, timestamp)",
        "xarvo_pec.pkg_escala_ordem_compra_reabrir_previsao_escala(numeric, timestamp)",
    };
    for (const char *rotina : rotinas) {
        // prosecdef says that the function runs with its owner's rights, and proconfig holds its
        // own settings, where search_path must be fixed or names would resolve through the
        // caller's path. Grantee 0 is PUBLIC. A NULL proacl means the default privileges, which
        // for a function let PUBLIC execute it; without acldefault such a routine would look as if
        // nobody had been granted anything.
        const auto r = m_admin->exec(
            "SELECT p.prosecdef, pg_get_userbyid(p.proowner),"
            "       EXISTS (SELECT 1 FROM unnest(p.proconfig) c WHERE c LIKE 'search_path=%'),"
            "       EXISTS (SELECT 1 FROM aclexplode(COALESCE(p.proacl, acldefault('f', p.proowner))) a"
            "                WHERE a.grantee = 0 AND a.privilege_type = 'EXECUTE'),"
            "       has_function_privilege('xarvo_user', p.oid, 'EXECUTE')"
            "  FROM pg_proc p WHERE p.oid = $1::regprocedure",
            {QString::fromLatin1(rotina)});
        ASSERT_EQ(r.rowCount(), 1) << rotina;
        EXPECT_TRUE(r.value(0, 0).toBool()) << rotina;
        EXPECT_EQ(r.value(0, 1).toString(), "xarvo") << rotina;
        EXPECT_TRUE(r.value(0, 2).toBool()) << rotina;
        EXPECT_FALSE(r.value(0, 3).toBool()) << rotina;
        EXPECT_TRUE(r.value(0, 4).toBool()) << rotina;
    }
}

} // namespace
