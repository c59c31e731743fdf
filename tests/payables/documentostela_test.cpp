// The read-only tabs of a title: the advance total, the entry notes behind
// the title with their due dates and attachments, the payments made with an
// advance, conversions and cancellations, each read from the database.
#include "abasdocumentos.h"
#include "titulofixture.h"

#include "U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using payables::AbasDocumentos;
using payables::TF_Titulo_Pagar_Detalhe;
using platform::db::Query;

namespace {

// Opens the real edit window of a title and compares the rows of its document queries with
// expected texts. A test starts with entra and a user name, opens a title through abre and, inside
// that call, turns query rows into text with linhas. Rows that a test adds through its own session
// have to be written before the window that reads them opens.
class DocumentosTela : public TituloTest<DocumentosTela> {
public:
    static constexpr const char *DatabaseName = "payables_documentostela";

protected:
    // Scripts the edit window before the click, because the click returns after the modal window
    // has closed; passo runs inside it. A failed ASSERT in passo leaves just passo, so the cancel
    // and the close still run. A failed ASSERT here leaves just abre, and the calling test goes on
    // without a window.
    void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe &, AbasDocumentos &)> &passo)
    {
        lista->carregaTitulo(chave);
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            passo(editor(), editor().abasDocumentos());
            // Drops an edit that passo left pending, so that it is not still open when the window
            // closes.
            if (titulos().state() != Query::State::Browse)
                titulos().cancel();
            editor().close();
        });
        lista->B_AlteraClick();
        EXPECT_TRUE(janela.allRun());
    }
    // Every row of a query, its fields' display texts joined.
    static QStringList linhas(Query &q, const QStringList &campos)
    {
        // displayText gives amounts and dates as formatted for the user, such as 45.000,00. An
        // empty field keeps its place between the bars, so title 4020, which has no order, ends in
        // "0,00|". A query without rows gives an empty list.
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (const auto &c : campos)
                l << q.fieldByName(c).displayText();
            r << l.join(QLatin1Char('|'));
        }
        // The loop ends past the last row; this puts the query back on a record for the code that
        // runs next.
        q.first();
        return r;
    }
    // Title 4009 pays the settlement of a cattle order that includes note 88410.
    void acertoPagoPeloTitulo4009()
    {
        auto s = platform::db::Session::open(s_db->dsn());
        // Two tests call this with the same keys, so ON CONFLICT DO NOTHING keeps a repeated
        // insert from failing. The lowest order id and the date two days back are what the
        // ORDEM_COMPRA text expected for title 4009 is rebuilt from.
        s->exec(QStringLiteral(
            "INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, data_acerto, valor_adiantamento)"
            " SELECT 960, min(id_ordem_compra_gado), current_date - 2, 2000.00 FROM xarvo_pec.ordem_compra_gado"
            " ON CONFLICT DO NOTHING"));
        s->exec(QStringLiteral("INSERT INTO xarvo_pec.acerto_nota_fiscal (id_acerto, sequencial_nota_entrada) VALUES (960, 9502)"
                               " ON CONFLICT DO NOTHING"));
        // Ties settlement 960 to title 4009, which is the way from the title to the notes of the
        // settlement.
        s->exec(QStringLiteral(
            "INSERT INTO xarvo_pec.acerto_forma_pagamento (id_acerto_forma_pagamento, id_acerto, codigo_forma_pagamento,"
            " sequencial_especie_titulo, data, percentagem, valor, codigo_empenho, sequencial_titulo_pagar, situacao_pagamento)"
            " VALUES (960, 960, 1, 2, current_date - 2, 100, 9900.00, 10, 4009, 'C') ON CONFLICT DO NOTHING"));
    }
    static void foto(QWidget *w, const char *nome)
    {
        QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
        EXPECT_TRUE(w->grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/") + QLatin1String(nome)));
    }
};

TEST_F(DocumentosTela, the_advance_shows_what_compensated_refunded_and_paid_it)
{
    entra("comprador");
    // The balance is 45.000,00 - 21.000,00 - 3.000,00 = 21.000,00. The note row shows the
    // 20.000,00 part of the compensated amount and the payment row the 1.000,00 part, so the three
    // queries have to agree.
    abre(4007, [&](TF_Titulo_Pagar_Detalhe &e, AbasDocumentos &d) {
        // 20.000,00 by the note's due date and 1.000,00 paying title 4020; 3.000,00 of 5.000,00 refunded.
        EXPECT_EQ(linhas(d.Q_Total(), {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO"}),
                  QStringList{QStringLiteral("45.000,00|21.000,00|3.000,00|21.000,00")});
        EXPECT_EQ(linhas(d.Q_NotaEntrada(), {"NUMERO_NOTA", "CATEGORIA", "VALOR_TOTAL", "VALOR_PAGO", "VALOR_ADIANTAMENTO"}),
                  QStringList{QStringLiteral("88410|1 - Compra de gado|20.000,00|20.000,00|20.000,00")});
        EXPECT_EQ(linhas(d.Q_TipoBaixa(), {"CHAVE", "NUMERO_TITULO", "VALOR_PAGO"}),
                  QStringList{QStringLiteral("4020|NF77120/1|1.000,00")});
        EXPECT_TRUE(d.B_AnexosNotaEntrada->isEnabled());
        // The checks above read queries and need no visible tab; the picture does.
        e.PageControl1->setTabVisible(e.PageControl1->indexOf(e.TabSheet6), true);
        e.PageControl1->setCurrentWidget(e.TabSheet6);
        foto(&e, "nota_entrada.png");

        // The due dates of the note: the advance once, though it is also the note's own title.
        {
            // A separate session writes while the edit window is open, and the due dates dialog,
            // opened later, reads the new value. Title 4007 now belongs to note 9502 in two ways,
            // and the single expected row shows that it is not listed twice.
            auto s = platform::db::Session::open(s_db->dsn());
            s->exec(QStringLiteral("UPDATE xarvo_fin.titulo_pagar SET sequencial_nota_entrada = 9502"
                                   " WHERE sequencial_titulo_pagar = 4007"));
        }
        uitest::ScriptedModalRunner vencimentos;
        vencimentos.then([&](QDialog &dlg) {
            // A cast to a reference throws std::bad_cast when some other dialog has opened, so the
            // step cannot go on with the wrong window.
            auto &v = dynamic_cast<payables::TF_Titulo_Pagar_Vencimentos_Notas_Entrada &>(dlg);
            EXPECT_EQ(linhas(v.Q_VencimentosNotaEntrada(), {"ORIGEM", "CHAVE", "NUMERO_TITULO", "VALOR"}),
                      QStringList{QStringLiteral("Adiantamentos|4007|ADT-1042|45.000,00")});
            foto(&v, "vencimentos_nota.png");
            v.close();
        });
        d.SpeedButton6->click();
        EXPECT_TRUE(vencimentos.allRun());
        EXPECT_EQ(vencimentos.ran().size(), 1u);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DocumentosTela, what_other_titles_show)
{
    acertoPagoPeloTitulo4009();
    entra("aprovador");
    // consulta is the name handed to AbasDocumentos::consulta, campos the fields to join and
    // esperado the joined rows in order. An empty esperado demands a query without rows.
    struct Caso {
        int titulo;
        const char *consulta;
        QStringList campos;
        QStringList esperado;
    };
    // Asked of the database because the rows are dated with its current_date; around midnight the
    // clock of the test machine could give another day.
    const QDate hoje = guardado(QStringLiteral("SELECT current_date")).toDate();
    const QString ordem = guardado(QStringLiteral("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado")).toString();
    const Caso casos[] = {
        // No advance: no advance total.
        {4001, "Q_Total", {"VALOR_ADIANTAMENTO"}, {}},
        {4020, "Q_NotaEntrada", {"NUMERO_NOTA", "VALOR_PAGO", "VALOR_ADIANTAMENTO", "ORDEM_COMPRA"},
         {QStringLiteral("77120|3.000,00|0,00|")}},
        // The title paying a cattle settlement lists the settlement's notes.
        {4009, "Q_NotaEntrada", {"NUMERO_NOTA", "VALOR_ADIANTAMENTO", "ORDEM_COMPRA"},
         {QStringLiteral("88410|2.000,00|%1 - %2").arg(ordem, hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")))}},
        {4020, "Q_TitulosAdiantamento", {"CHAVE", "NUMERO_TITULO", "VALOR_TITULO", "VALOR_PAGO", "TOTAL_PAGO"},
         {QStringLiteral("4007|ADT-1042|45.000,00|1.000,00|1.000,00")}},
        // The conversion, from its origin and from its destination.
        {4001, "Q_ConversaoOrigem", {"CHAVE", "VALOR", "CONVERSAO"}, {QStringLiteral("4001|1.500,00|1")}},
        {4006, "Q_ConversaoDestino", {"CHAVE", "VALOR", "CONVERSAO", "ESP"}, {QStringLiteral("4006|3.000,00|1|TIT")}},
        {4006, "Q_ConversaoOrigem", {"CHAVE"}, {QStringLiteral("4001")}},
        {4005, "Q_HistoricoCancelamento", {"USUARIO", "DATA", "VALOR"},
         {QStringLiteral("FINANCEIRO|%1|5.400,00").arg(hoje.addDays(-4).toString(QStringLiteral("dd/MM/yyyy")))}},
        {4005, "Q_HistoricoCancelamentoPagFor", {"USUARIO", "RETORNO", "MOTIVO"},
         {QStringLiteral("FINANCEIRO|Rejeitado|Conta do favorecido encerrada")}},
        {4001, "Q_HistoricoCancelamento", {"USUARIO"}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.titulo) + " " + c.consulta);
        abre(c.titulo, [&](TF_Titulo_Pagar_Detalhe &e, AbasDocumentos &d) {
            Query *consulta = d.consulta(QLatin1String(c.consulta));
            ASSERT_NE(consulta, nullptr);
            EXPECT_EQ(linhas(*consulta, c.campos), c.esperado);
            // Titles 4020 and 4006 occur twice in the table, so the query name is needed to pick
            // one case. QLatin1String is there because == on two const char pointers compares
            // addresses, not text.
            if (c.titulo == 4020 && QLatin1String(c.consulta) == QLatin1String("Q_TitulosAdiantamento")) {
                EXPECT_EQ(d.grade(QStringLiteral("dbgTitulosAdiantamento"))->footerText(QStringLiteral("VALOR_PAGO")),
                          QStringLiteral("Total Pago: 1.000,00"));
                e.PageControl1->setTabVisible(e.PageControl1->indexOf(e.tabTitulosAdiantamento), true);
                e.PageControl1->setCurrentWidget(e.tabTitulosAdiantamento);
                foto(&e, "titulos_adiantamento.png");
            }
            if (c.titulo == 4006 && QLatin1String(c.consulta) == QLatin1String("Q_ConversaoDestino")) {
                EXPECT_TRUE(d.lblConversao->text().startsWith(QStringLiteral("Conversão: 1")));
                e.PageControl1->setTabVisible(e.PageControl1->indexOf(e.tbs_Conversao), true);
                e.PageControl1->setCurrentWidget(e.tbs_Conversao);
                foto(&e, "conversao.png");
            }
            // Without notes, "&Vencimentos" opens nothing and " &Anexos" stays off.
            if (d.Q_NotaEntrada().isEmpty()) {
                EXPECT_FALSE(d.B_AnexosNotaEntrada->isEnabled());
                // Called with no step scripted for another dialog: the one step of this window's
                // runner is the one running now.
                d.SpeedButton6Click();
            }
        });
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DocumentosTela, the_entry_note_attachments_open_byte_for_byte_or_warn_when_there_are_none)
{
    entra("aprovador");
    const QByteArray bytes = guardado(QStringLiteral("SELECT arquivo FROM xarvo_mat.nota_entrada_anexos"
                                                     " WHERE id_nota_entrada_anexos = 1")).toByteArray();
    // Two empty arrays would compare equal further down, so an attachment without content would
    // prove nothing.
    ASSERT_FALSE(bytes.isEmpty());
    QString aberto;
    abre(4020, [&](TF_Titulo_Pagar_Detalhe &, AbasDocumentos &d) {
        ASSERT_TRUE(d.B_AnexosNotaEntrada->isEnabled());
        uitest::ScriptedModalRunner visor;
        visor.then([&](QDialog &dlg) {
            auto &v = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada &>(dlg);
            EXPECT_EQ(linhas(v.Q_NotaEntradaAnexos(), {"TIPO", "ORIGEM", "DESCRICAO", "NOME_ARQUIVO"}),
                      QStringList{QStringLiteral("N|Nota Entrada|DANFE da nota 77120|danfe77120.txt")});
            // Stands in for what opens the file and reports success without starting a program. It
            // has to be set before the click handler below, which returns the path of the file.
            v.abridor = [](const QUrl &) { return true; };
            aberto = v.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();
            foto(&v, "anexos_nota_entrada.png");
            v.close();
        });
        d.B_AnexosNotaEntrada->click();
        EXPECT_EQ(visor.ran().size(), 1u);
    });
    ASSERT_FALSE(aberto.isEmpty());
    QFile f(aberto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    // The file keeps the extension of the stored name, danfe77120.txt, by which a desktop chooses
    // the program to open it.
    EXPECT_TRUE(aberto.endsWith(QLatin1String(".txt")));
    f.remove();

    // The settlement's note shows the file of the title that pays the settlement.
    acertoPagoPeloTitulo4009();
    {
        // Just the listing is checked for this title, so the row carries a description and a name.
        // The expected TIPO is T for a title's file, where the note's own file had N.
        auto s = platform::db::Session::open(s_db->dsn());
        s->exec(QStringLiteral("INSERT INTO xarvo_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar,"
                               " descricao, nome_arquivo) VALUES (50, 4009, 'Recibo do acerto', 'acerto.pdf')"));
    }
    abre(4009, [&](TF_Titulo_Pagar_Detalhe &, AbasDocumentos &d) {
        uitest::ScriptedModalRunner visor;
        visor.then([&](QDialog &dlg) {
            auto &v = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada &>(dlg);
            EXPECT_EQ(linhas(v.Q_NotaEntradaAnexos(), {"TIPO", "ORIGEM", "NOME_ARQUIVO"}),
                      QStringList{QStringLiteral("T|Título - PREV-08|acerto.pdf")});
            v.close();
        });
        d.B_AnexosNotaEntrada->click();
        EXPECT_EQ(visor.ran().size(), 1u);
    });

    // A note without attachments: the warning, no viewer.
    {
        // Empties the table for all notes, so this part has to come after the one that opens the
        // attachment of note 77120.
        auto s = platform::db::Session::open(s_db->dsn());
        s->exec(QStringLiteral("DELETE FROM xarvo_mat.nota_entrada_anexos"));
    }
    abre(4020, [&](TF_Titulo_Pagar_Detalhe &, AbasDocumentos &d) {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        // QAbstractButton::click does nothing on a disabled button, so the one box shown also
        // tells that the button stays enabled for a note without attachments.
        d.B_AnexosNotaEntrada->click();
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."));
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
