// The database routines titles call, run on the demo data by an operator.
#include "platform/db/session.h"

#include "suitedatabase.h"

#include <gtest/gtest.h>

#include <memory>

using platform::db::Session;

namespace {

// Two sides work on the suite's database: s_db prepares and cleans up the data, while operador
// calls the routines with the rights of an ordinary user.
class RotinasTitulo : public uitest::SuiteDatabaseTest<RotinasTitulo> {
public:
    static constexpr const char *DatabaseName = "payables_rotinas";

protected:
    void SetUp() override
    {
        operador = Session::open(s_db->dsn("aprovador"));
        // From here on the session has the rights of xarvo_user instead of those of its login, so
        // a routine or statement the role may not use fails in these tests as well.
        operador->exec(QStringLiteral("SET ROLE xarvo_user"));
    }
    QString texto(const QString &sql) { return operador->scalar(sql).toString(); }

    std::unique_ptr<Session> operador;
};

TEST_F(RotinasTitulo, values_of_a_title_on_a_date)
{
    // Each expression is cast to text, so amounts, flags and descriptions fit one table. The
    // comparison is exact, scale included: "0" and "0.00" are different results, and a boolean
    // reads "true".
    struct Caso {
        const char *expressao;
        const char *esperado;
    };
    // Passing an earlier date moves a settlement back out of the sum. For 4013 the open value
    // today is 910.00 - 300.00 = 610.00, while five days ago, before the settlement, it is still
    // the full 910.00.
    const Caso casos[] = {
        // National currency: 1 without quotes; the dollar: its latest quote on or before the date.
        {"xarvo_fin.valor_indice(1, current_date)", "1"},
        {"xarvo_fin.valor_indice(2, current_date + 5) = xarvo_fin.valor_indice(2, current_date)", "true"},
        {"xarvo_fin.valor_indice(2, DATE '1990-01-01') IS NULL", "true"},
        // The paid payroll title: all liquidated, nothing open or updated.
        {"xarvo_fin.pkg_titulo_pagar_valor_liquidado(4005, current_date, 1)", "5400.00"},
        {"xarvo_fin.pkg_titulo_pagar_valor_liquidado(4005, current_date - 4, 1)", "0"},
        {"xarvo_fin.pkg_titulo_pagar_valor_aberto(4005, current_date)", "0"},
        {"xarvo_fin.pkg_titulo_pagar_valor_aberto(4005)", "0"},
        {"xarvo_fin.pkg_titulo_pagar_valor_atualizado(4005, current_date)", "0"},
        // 4013 (910,00): its TED was reversed; the invoice settlement of 300,00 four days ago is paid.
        {"xarvo_fin.pkg_titulo_pagar_valor_liquidado(4013, current_date, 1)", "300.00"},
        {"xarvo_fin.pkg_titulo_pagar_valor_liquidado(4013, current_date - 5, 1)", "0"},
        {"xarvo_fin.pkg_titulo_pagar_valor_aberto(4013)", "610.00"},
        {"xarvo_fin.pkg_titulo_pagar_valor_aberto(4013, current_date - 5)", "910.00"},
        {"xarvo_fin.pkg_titulo_pagar_valor_atualizado(4013, current_date)", "610.00"},
        // An open title not yet due: its value.
        {"xarvo_fin.pkg_titulo_pagar_valor_aberto(4001, current_date)", "1500.00"},
        {"xarvo_fin.pkg_titulo_pagar_valor_atualizado(4001, current_date)", "1500.00"},
        // 4003 is due in 40 days: 10 days late it carries its fine and 10 days of interest.
        {"xarvo_fin.pkg_titulo_pagar_valor_atualizado(4003, current_date + 50)", "12280.00"},
        // 4009 keeps its value discount up to its date.
        {"xarvo_fin.pkg_titulo_pagar_valor_atualizado(4009, current_date)", "9750.00"},
        {"xarvo_fin.pkg_titulo_pagar_valor_atualizado(4009, current_date + 41)", "9900.00"},
        {"xarvo_fin.descricao_titulo(4001)", "DUP DUP-1001 - Casa Agropecuária Central Ltda"},
        {"xarvo_fin.pkg_ocorrencia_pagar_permissao_usuario(1)", "1"},
        {"xarvo_mat.situacao_fornecedor(9303)", "B"},
        {"xarvo_mat.situacao_fornecedor(9302)", "I"},
        {"xarvo_mat.situacao_fornecedor(103)", "A"},
        {"xarvo_fin.procura_conta_empenho(10, 1, NULL)", "3.1.01"},
        {"xarvo_fin.procura_conta_empenho(10, 2, NULL) IS NULL", "true"},
        // The pick lists of a paying bank.
        {"(SELECT count(*) FROM xarvo_fin.v_descricao_modalidade_pagto WHERE codigo_banco = 756)", "11"},
        {"(SELECT descricao_finalidade_ted FROM xarvo_fin.v_finalidade_ted_pagto"
         " WHERE codigo_banco = 41 AND finalidade_ted = '5')",
         "PAGAMENTO A FORNECEDORES"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(texto(QStringLiteral("SELECT CAST(%1 AS text)").arg(QString::fromUtf8(c.expressao))),
                  QString::fromUtf8(c.esperado))
            << c.expressao;
}

TEST_F(RotinasTitulo, an_occurrence_kind_barred_to_the_user_is_refused)
{
    // The login is written in upper case here, although the session was opened as "aprovador".
    s_db->exec("INSERT INTO xarvo_fin.ocorrencia_pagar_bloqueio VALUES (2, 'APROVADOR')");
    EXPECT_EQ(texto(QStringLiteral("SELECT CAST(xarvo_fin.pkg_ocorrencia_pagar_permissao_usuario(2) AS text)")),
              QStringLiteral("0"));
    // The tests of the suite share the database, so the bar must go again. The check above is an
    // EXPECT, which lets this line run even when it fails.
    s_db->exec("DELETE FROM xarvo_fin.ocorrencia_pagar_bloqueio");
}

TEST_F(RotinasTitulo, cost_lines_share_the_value_to_the_cent_and_nothing_commits)
{
    // The first routine shares by percentages, which add up to exactly 100; the second by the
    // amounts on the note, here three equal ones. These rows are not part of the operator's
    // transaction, so the rollback below does not remove them.
    s_db->exec("INSERT INTO xarvo_ger.tabela_rateio VALUES (1, 'Três partes');"
               "INSERT INTO xarvo_ger.tabela_rateio_item (id_tabela_rateio, item, codigo_empenho, percentual) VALUES"
               " (1, 1, 10, 33.3333), (1, 2, 11, 33.3333), (1, 3, 20, 33.3334);"
               "INSERT INTO xarvo_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa) VALUES (900, 1);"
               "INSERT INTO xarvo_mat.nota_entrada_custo (sequencial_nota_entrada, codigo_empenho, valor) VALUES"
               " (900, 10, 1), (900, 11, 1), (900, 20, 1);");
    // The routines run inside a transaction opened here. If one of them committed, the
    // inTransaction() check or the count from the other session would show it.
    operador->begin();
    operador->exec(QStringLiteral("SELECT xarvo_ger.pkg_tabela_rateio_item_incluir_custo_titulo_pagar(1, 4001)"));
    // 33.3333% of 1500.00 is 499.9995 and 33.3334% is 500.001; both round to 500.00, and the three
    // lines add up to the title's value.
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(CAST(valor AS text), ' ' ORDER BY id_custo_titulo_pagar)"
                                   "  FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 4001")),
              QStringLiteral("500.00 500.00 500.00"));
    operador->exec(QStringLiteral("SELECT xarvo_mat.pkg_nota_entrada_custo_gera_custo_titulo_pagar(900, 4002, current_date)"));
    // A third of 28750.40 is 9583.4666..., so two lines round up to 9583.47 and the last takes
    // what is left, 9583.46. Just three lines are found, so the demo line of 4002 has been
    // replaced within this transaction.
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(CAST(valor AS text), ' ' ORDER BY id_custo_titulo_pagar)"
                                   "  FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 4002")),
              QStringLiteral("9583.47 9583.47 9583.46"));
    EXPECT_TRUE(operador->inTransaction());
    operador->rollback();
    // A new session sees committed data alone. After the rollback the demo line of 4002 is back
    // and 4001 has no cost line.
    auto outra = Session::open(s_db->dsn());
    EXPECT_EQ(outra->scalar(QStringLiteral("SELECT count(*) FROM xarvo_fin.custo_titulo_pagar"
                                           " WHERE sequencial_titulo_pagar IN (4001, 4002)"))
                  .toInt(),
              1);  // only the demo line of 4002
}

TEST_F(RotinasTitulo, operators_write_titles_but_never_delete_them)
{
    // Setting the column to its own value tests the right to update without changing the text; the
    // result is the number of rows touched.
    EXPECT_EQ(operador->command(QStringLiteral("UPDATE xarvo_fin.titulo_pagar SET observacao = observacao"
                                               " WHERE sequencial_titulo_pagar = 4001")),
              1);
    // No transaction is open here, so one refused statement does not make the next ones fail for a
    // different reason. Besides deleting titles, the operator may not change the parameters or
    // grant a species to a user.
    EXPECT_FALSE(operador->tryExec(QStringLiteral("DELETE FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4001")));
    EXPECT_FALSE(operador->tryExec(QStringLiteral("UPDATE xarvo_fin.parametros SET altera_titulo_pagar = 1")));
    EXPECT_FALSE(operador->tryExec(QStringLiteral("INSERT INTO xarvo_fin.especie_titulo_usuario VALUES (3, 'COMPRADOR')")));
}

} // namespace
