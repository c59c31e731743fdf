// Instalment generation: due dates, numbering, and the titles written to the
// real database with their cost lines.
#include "parcelas.h"
#include "regrascusto.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

#include "suitedatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace payables;
using platform::db::Session;

namespace {

// `i` is the position of the instalment, counted from 1 and reckoned from the base date, not from
// the instalment before. That is why 31 Jan gives 31 Mar for i = 2 although i = 1 was cut to 28
// Feb.
TEST(VencimentoParcela, each_rule)
{
    struct Caso {
        RegraVencimento regra;
        QDate base;
        // `dia` is the typed day of the month, 0 when none was typed; `dias` is the interval used
        // by ProjecaoDias.
        int i, dia, dias;
        QDate esperado;
    };
    // DataFixa ignores the position and the interval: i = 5 with 30 days still gives the base
    // date. ProjecaoDias multiplies them: 3 x 15 = 45 days after 31 Jan 2027 is 17 Mar.
    const Caso casos[] = {
        {RegraVencimento::DataFixa, QDate(2027, 1, 31), 5, 0, 30, QDate(2027, 1, 31)},
        // Month end is kept: 31 Jan -> 28 Feb -> 31 Mar; 30 Apr (a month end) -> 31 May.
        {RegraVencimento::DiaFixo, QDate(2027, 1, 31), 1, 0, 0, QDate(2027, 2, 28)},
        {RegraVencimento::DiaFixo, QDate(2027, 1, 31), 2, 0, 0, QDate(2027, 3, 31)},
        {RegraVencimento::DiaFixo, QDate(2027, 4, 30), 1, 0, 0, QDate(2027, 5, 31)},
        {RegraVencimento::DiaFixo, QDate(2027, 1, 15), 1, 0, 0, QDate(2027, 2, 15)},
        {RegraVencimento::DiaFixo, QDate(2028, 1, 31), 1, 0, 0, QDate(2028, 2, 29)},
        // The typed day wins, cut to the month's last day.
        {RegraVencimento::DiaFixo, QDate(2027, 1, 5), 1, 10, 0, QDate(2027, 2, 10)},
        {RegraVencimento::DiaFixo, QDate(2027, 1, 5), 1, 31, 0, QDate(2027, 2, 28)},
        {RegraVencimento::DiaFixo, QDate(2027, 1, 5), 3, 31, 0, QDate(2027, 4, 30)},
        {RegraVencimento::DiaFixo, QDate(2027, 11, 20), 2, 5, 0, QDate(2028, 1, 5)},
        {RegraVencimento::ProjecaoDias, QDate(2027, 1, 31), 1, 0, 30, QDate(2027, 3, 2)},
        {RegraVencimento::ProjecaoDias, QDate(2027, 1, 31), 3, 0, 15, QDate(2027, 3, 17)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(vencimentoParcela(c.regra, c.base, c.i, c.dia, c.dias), c.esperado)
            << int(c.regra) << " " << c.base.toString().toStdString() << " i=" << c.i;
}

TEST(NumeracaoParcelas, from_the_source_number)
{
    struct Caso {
        const char *origem;
        const char *primeira, *segunda;
    };
    // The number after the first separator goes up by one and is written after a hyphen, with the
    // rest kept behind a slash: "NF100/2/5" gives "NF100-3/5". Without a separator the whole text
    // is the number and the prefix is empty, so "123" gives "-124". A part that is no number, as
    // in "AB-X", is replaced starting from 1, while an empty one, as in "DUP-", continues with 2.
    const Caso casos[] = {
        {"NF100/2/5", "NF100-3/5", "NF100-4/5"},
        {"100/3", "100-4", "100-5"},
        {"AB-X", "AB-1", "AB-2"},
        {"123", "-124", "-125"},
        {"DUP-", "DUP-2", "DUP-3"},
        {"A-1-B/C", "A-2/B/C", "A-3/B/C"},
    };
    for (const auto &c : casos) {
        const auto n = NumeracaoParcelas::de(QString::fromUtf8(c.origem));
        EXPECT_EQ(n.numero(n.proximo), QString::fromUtf8(c.primeira)) << c.origem;
        EXPECT_EQ(n.numero(n.proximo + 1), QString::fromUtf8(c.segunda)) << c.origem;
    }
}

// Uses two sessions on one database: `operador` runs the code under test with the rights of
// xarvo_user, and `admin` prepares data and reads the results.
class Parcelas : public uitest::SuiteDatabaseTest<Parcelas> {
public:
    static constexpr const char *DatabaseName = "payables_parcelas";

protected:
    void SetUp() override
    {
        operador = Session::open(s_db->dsn("aprovador"));
        operador->exec(QStringLiteral("SET ROLE xarvo_user"));
        admin = Session::open(s_db->dsn());
    }
    // Titles and cost lines of the database, as one text to compare.
    QString retrato()
    {
        // An empty cost table would make the second half null and, through ||, the whole snapshot
        // null; COALESCE prevents that.
        return admin
            ->scalar(QStringLiteral(
                "SELECT (SELECT string_agg(sequencial_titulo_pagar || ':' || numero_titulo || ':' || valor, ','"
                "                          ORDER BY sequencial_titulo_pagar) FROM xarvo_fin.titulo_pagar)"
                "    || '|' || COALESCE((SELECT string_agg(sequencial_titulo_pagar || ':' || valor, ','"
                "                          ORDER BY id_custo_titulo_pagar) FROM xarvo_fin.custo_titulo_pagar), '')"))
            .toString();
    }
    // Number, due date, value and the sum of the lines of the titles created after `depois`.
    platform::db::Result criados(qint64 depois)
    {
        // The tests read these columns by index: 0 number, 1 due date, 2 value, 3 sum of the
        // lines, 4 smallest line, 5 origin, 6 creating user, 7 original due date. A new column
        // belongs at the end.
        return admin->exec(
            QStringLiteral("SELECT t.numero_titulo, CAST(t.data_vencimento AS date), t.valor,"
                           "       (SELECT SUM(c.valor) FROM xarvo_fin.custo_titulo_pagar c"
                           "         WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar),"
                           "       (SELECT MIN(c.valor) FROM xarvo_fin.custo_titulo_pagar c"
                           "         WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar),"
                           "       t.origem, t.usuario_criacao, CAST(t.data_vencimento_original AS date)"
                           "  FROM xarvo_fin.titulo_pagar t WHERE t.sequencial_titulo_pagar > $1"
                           " ORDER BY t.sequencial_titulo_pagar"),
            {depois});
    }
    // Taken before a run, this marks the border between the titles that existed and those the run
    // creates.
    qint64 ultimo() { return admin->scalar(QStringLiteral("SELECT MAX(sequencial_titulo_pagar) FROM xarvo_fin.titulo_pagar")).toLongLong(); }

    std::unique_ptr<Session> operador, admin;
};

TEST_F(Parcelas, twelve_on_a_fixed_day_keep_value_and_distribution_to_the_cent)
{
    // The title of 1,000.00 distributed by the apportionment table in thirds.
    aplicaTabelaRateio(*operador, 10, 4021);
    // An empty text means the distribution is accepted, so the source's lines are in order before
    // they are copied.
    EXPECT_TRUE(recusaRateio(*operador, 4021, 6, Decimal(1000)).isEmpty());
    // The whole row as JSON, so that a change in any column of the source shows in the comparison
    // further down.
    const QString origemAntes = admin->scalar(QStringLiteral(
        "SELECT row_to_json(t)::text FROM xarvo_fin.titulo_pagar t WHERE sequencial_titulo_pagar = 4021")).toString();

    const qint64 antes = ultimo();
    PedidoParcelas p;
    p.quantidade = 12;
    p.regra = RegraVencimento::DiaFixo;
    p.base = QDate(2027, 1, 31);
    p.diaFixo = 31;
    const auto r = geraParcelas(*operador, 4021, p);
    ASSERT_TRUE(r.ok()) << r.recusa.toStdString();
    const auto t = criados(antes);
    ASSERT_EQ(t.rowCount(), 12);
    EXPECT_EQ(r.ultimoSequencial, ultimo());
    for (int i = 0; i < 12; ++i) {
        // Starts from the first of the month so that adding months cannot be cut short. The due
        // dates run from 28 Feb 2027 (i = 0) to 31 Jan 2028 (i = 11), each the last day of its
        // month.
        const QDate mes = QDate(2027, 1, 1).addMonths(i + 1);
        // The source counts as the first, so the twelve new titles are RAT-2 to RAT-13.
        EXPECT_EQ(t.value(i, 0).toString(), QStringLiteral("RAT-%1").arg(i + 2));
        EXPECT_EQ(t.value(i, 1).toDate(), QDate(mes.year(), mes.month(), mes.daysInMonth())) << i;
        EXPECT_EQ(t.value(i, 7).toDate(), t.value(i, 1).toDate());
        EXPECT_EQ(Decimal::fromVariant(t.value(i, 2)), Decimal(1000));
        // Thirds of 1,000.00 do not divide evenly into cents, yet the lines of each title must add
        // up to its exact value.
        EXPECT_EQ(Decimal::fromVariant(t.value(i, 3)), Decimal(1000)) << i;
        EXPECT_EQ(t.value(i, 5).toString(), QStringLiteral("D"));
        EXPECT_EQ(t.value(i, 6).toString(), QStringLiteral("APROVADOR"));
    }
    // The source is left as it was.
    EXPECT_EQ(admin->scalar(QStringLiteral(
                  "SELECT row_to_json(t)::text FROM xarvo_fin.titulo_pagar t WHERE sequencial_titulo_pagar = 4021")).toString(),
              origemAntes);

    // A second run stops at the first number taken and writes nothing.
    const QString depois = retrato();
    // The same request starts again at RAT-2, which the first run has already taken.
    const auto segunda = geraParcelas(*operador, 4021, p);
    EXPECT_EQ(segunda.recusa, QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, "
                                             "fornecedor, espécie e empresa!"));
    EXPECT_EQ(segunda.ultimoSequencial, 0);
    EXPECT_EQ(retrato(), depois);
}

TEST_F(Parcelas, the_last_of_an_entry_note_takes_its_positive_remainder)
{
    // The last instalment gets the note's total less the source and the other new titles, each
    // 1,000.00. For 3500.00 and 2 instalments that is 3500 - 1000 - 1000 = 1500; for 3000.00 and
    // 12 it would be -9000, so the source's value is kept and `resto` is false.
    struct Caso {
        const char *totalNota;
        int quantidade;
        const char *ultima;      // value of the last instalment
        const char *linhaMenor;  // its smallest cost line
        bool resto;              // it took the note's remainder
    };
    // The source title (1,000.00) has lines 666.67 (older) and 333.33 (newer).
    const Caso casos[] = {
        {"3500.00", 2, "1500", "666.67", true},   // shortfall of 500 goes to the newest line: 833.33
        {"2500.00", 2, "500", "0", true},         // excess 500 taken newest first: 0.00 and 500.00
        {"3000.00", 12, "1000", "333.33", false}, // a negative remainder keeps the source's value
        {"2000.00", 1, "1000", "333.33", true},   // a remainder equal to the source's value
    };
    for (const auto &c : casos) {
        // Removes the titles of the previous case, whose numbers would otherwise be found taken:
        // each case begins again at NF77120-2.
        admin->exec(QStringLiteral("DELETE FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar > 4999"));
        admin->exec(QStringLiteral("DELETE FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar > 4999"));
        admin->exec(QStringLiteral("UPDATE xarvo_mat.nota_entrada SET valor_total = $1 WHERE sequencial_nota_entrada = 9501"),
                    {QString::fromUtf8(c.totalNota)});
        const qint64 antes = ultimo();
        PedidoParcelas p;
        p.quantidade = c.quantidade;
        p.regra = RegraVencimento::ProjecaoDias;
        p.base = QDate(2027, 1, 31);
        p.dias = 30;
        const auto r = geraParcelas(*operador, 4020, p);
        ASSERT_TRUE(r.ok()) << r.recusa.toStdString();
        const auto t = criados(antes);
        ASSERT_EQ(t.rowCount(), c.quantidade) << c.totalNota;
        const int u = c.quantidade - 1;
        EXPECT_EQ(t.value(0, 0).toString(), QStringLiteral("NF77120-2"));
        // Both dates count from the base: with 2 instalments the last one falls 60 days after 31
        // Jan, on 1 Apr 2027.
        EXPECT_EQ(t.value(u, 1).toDate(), QDate(2027, 1, 31).addDays(30 * (u + 1)));
        EXPECT_EQ(Decimal::fromVariant(t.value(u, 2)), Decimal::fromText(QString::fromUtf8(c.ultima))) << c.totalNota;
        EXPECT_EQ(r.restoDaNota, c.resto) << c.totalNota;
        // The lines must follow the changed value, so their sum is compared with the same figure
        // as the title.
        EXPECT_EQ(Decimal::fromVariant(t.value(u, 3)), Decimal::fromText(QString::fromUtf8(c.ultima))) << c.totalNota;
        EXPECT_EQ(Decimal::fromVariant(t.value(u, 4)), Decimal::fromText(QString::fromUtf8(c.linhaMenor))) << c.totalNota;
        // Only the last instalment is adjusted; the earlier ones keep the source's 1,000.00. With
        // a single instalment there are none to check.
        for (int i = 0; i < u; ++i)
            EXPECT_EQ(Decimal::fromVariant(t.value(i, 3)), Decimal(1000)) << c.totalNota << " " << i;
    }
}

TEST_F(Parcelas, refused_runs_leave_the_database_unchanged)
{
    // REF-2 is left free between these two, so a run from REF-1 meets the taken number only at its
    // second instalment, and nothing of the first may remain.
    admin->exec(QStringLiteral("INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, origem,"
                               " numero_titulo, codigo_fornecedor, sequencial_especie_titulo, valor)"
                               " VALUES (4998, 1, 'D', 'REF-1', 9304, 1, 10), (4999, 1, 'D', 'REF-3', 9304, 1, 10)"));
    struct Caso {
        const char *nome;
        qint64 origem;
        PedidoParcelas pedido;
        const char *mensagem;
    };
    PedidoParcelas base;
    base.quantidade = 3;
    base.base = QDate(2027, 3, 1);
    // Each of the two faulty forecasts lacks a single field and has the other one filled, so the
    // message shows which check refused it.
    PedidoParcelas semLocal = base;
    semLocal.previsao = true;
    semLocal.emissao = QDate(2027, 1, 1);
    PedidoParcelas semEmissao = base;
    semEmissao.previsao = true;
    semEmissao.empresaLocal = 1;
    // The forecasts also start from 4001, whose next number is taken, yet they expect the message
    // about the missing field: that check comes before the one on the number.
    const Caso casos[] = {
        // The third instalment of REF-1, REF-3, exists already; so does 4001's first, DUP-1002.
        {"number taken midway", 4998, base,
         "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!"},
        {"number taken at once", 4001, base,
         "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!"},
        {"forecast without local company", 4001, semLocal, "É necessário informar a Empresa Local!  "},
        {"forecast without issue date", 4001, semEmissao, "É necessário informar data de Emissão!  "},
    };
    for (const auto &c : casos) {
        const QString antes = retrato();
        const auto r = geraParcelas(*operador, c.origem, c.pedido);
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(r.ultimoSequencial, 0) << c.nome;
        EXPECT_EQ(retrato(), antes) << c.nome;
    }
    // A statement failing midway (no right to insert cost lines) undoes the titles already written.
    aplicaTabelaRateio(*operador, 10, 4998);
    // Comes after the apportionment above, which has to write the source's cost lines with the
    // same role.
    admin->exec(QStringLiteral("REVOKE INSERT ON xarvo_fin.custo_titulo_pagar FROM xarvo_user"));
    const QString antes = retrato();
    // One instalment only, REF-2, whose number is free. The run is thus not refused beforehand and
    // gets as far as the cost lines.
    PedidoParcelas uma = base;
    uma.quantidade = 1;
    // A failing statement is thrown, not returned in `recusa`, so callers have to deal with both.
    EXPECT_ANY_THROW(geraParcelas(*operador, 4998, uma));
    admin->exec(QStringLiteral("GRANT INSERT ON xarvo_fin.custo_titulo_pagar TO xarvo_user"));
    EXPECT_EQ(retrato(), antes);

    // Forecasts take the dialog's local company and issue date.
    PedidoParcelas previsao = base;
    // REF-2 can be used now, which also shows that the failed run left no title with that number.
    previsao.quantidade = 1;
    previsao.previsao = true;
    previsao.empresaLocal = 2;
    previsao.emissao = QDate(2027, 2, 2);
    const auto r = geraParcelas(*operador, 4998, previsao);
    ASSERT_TRUE(r.ok());
    const auto t = admin->exec(QStringLiteral("SELECT origem, codigo_empresa_local, CAST(data_emissao AS date), numero_titulo"
                                              "  FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = $1"),
                               {r.ultimoSequencial});
    // A forecast is stored with origin "P", where the ordinary instalments of the earlier test
    // have "D".
    EXPECT_EQ(t.value(0, 0).toString(), QStringLiteral("P"));
    EXPECT_EQ(t.value(0, 1).toInt(), 2);
    EXPECT_EQ(t.value(0, 2).toDate(), QDate(2027, 2, 2));
    EXPECT_EQ(t.value(0, 3).toString(), QStringLiteral("REF-2"));
}

TEST_F(Parcelas, due_dates_are_stored_as_dates_whatever_the_sessions_date_style)
{
    // Under a month-first date style a day-first text would read 12/02 as 2 December.
    operador->exec(QStringLiteral("SET DateStyle = 'SQL, MDY'"));
    const qint64 antes = ultimo();
    PedidoParcelas p;
    p.quantidade = 2;
    p.regra = RegraVencimento::ProjecaoDias;
    // 30 days after 13 Jan is 12 Feb, a date that stays valid with day and month swapped and would
    // be stored wrongly without an error. The second, 14 Mar, has no such double, as there is no
    // month 14.
    p.base = QDate(2027, 1, 13);
    p.dias = 30;
    const auto r = geraParcelas(*operador, 4008, p);
    ASSERT_TRUE(r.ok()) << r.recusa.toStdString();
    const auto t = criados(antes);
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.value(0, 1).toDate(), QDate(2027, 2, 12));
    EXPECT_EQ(t.value(0, 7).toDate(), QDate(2027, 2, 12));
    EXPECT_EQ(t.value(1, 1).toDate(), QDate(2027, 3, 14));
    // Takes away just the rows above the mark, the cost lines before their titles.
    admin->exec(QStringLiteral("DELETE FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar > $1"), {antes});
    admin->exec(QStringLiteral("DELETE FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar > $1"), {antes});
}

} // namespace
