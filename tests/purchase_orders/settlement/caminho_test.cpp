// The settlement half of an order's road, on the real database, offscreen:
// a lot of an approved demo order gets its carcass weighings generated, its
// weighing closed and priced, is released for billing, is settled (the
// settlement row stands in for the ERP's billing, which computes it), gets
// its payment line, and its statement is printed to PDF and queued by
// e-mail. Each step's rows are read back from the database.
#include "purchase_orders/settlement/acerto/U_Acerto.h"
#include "purchase_orders/settlement/relatorio/U_OrdemCompraDetalheRelAdiantamento.h"
#include "purchase_orders/settlement/relatorio/listalotes.h"
#include "purchase_orders/weighing/geracaopesagem.h"
#include "purchase_orders/weighing/liberacaofaturamento.h"
#include "purchase_orders/weighing/reclassificacao.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "suitedatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders;
using platform::db::Session;

namespace {

// Walks one lot through the settlement half of its life in a single test, where each stage builds
// on the rows of the stage before it. The session op acts as the buyer and is the one the windows
// and rule functions work on; admin is a second connection that prepares rows and reads results
// back, so it sees only what was committed. The order, lot and settlement ids and the gross value
// tie the stages together, which is why their order cannot change.
class Caminho : public uitest::SuiteDatabaseTest<Caminho> {
public:
    static constexpr const char *DatabaseName = "settlement_road";
};

TEST_F(Caminho, a_lot_goes_from_its_weighings_to_the_queued_settlement_statement)
{
    uitest::ensureApplication();
    auto admin = Session::open(s_db->dsn());
    auto op = Session::open(s_db->dsn("comprador"));
    op->exec(QStringLiteral("SET ROLE xarvo_user"));
    framework::setDataBase(op.get());
    QStringList erros;
    // Errors that reach the platform's handler are collected here, and the list must still be
    // empty at the end of the road. The earlier handler is kept so that it can be put back.
    const auto anterior = platform::ui::setErrorHandler([&](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });

    // An approved order of the first plant with one species: a new lot for its heads.
    const auto ordem = admin->exec(QStringLiteral(
        "SELECT o.id_ordem_compra_gado, i.id_especie_gado, i.quantidade, o.data_abate"
        "  FROM xarvo_pec.ordem_compra_gado o JOIN xarvo_pec.item_ordem_compra_gado i ON i.id_ordem_compra_gado = o.id_ordem_compra_gado"
        " WHERE o.situacao = 'AP' AND o.codigo_empresa = 1 AND o.peso_morto = 1"
        "   AND NOT EXISTS (SELECT 1 FROM xarvo_pec.lote_abate l WHERE l.id_ordem_compra_gado = o.id_ordem_compra_gado)"
        " ORDER BY o.id_ordem_compra_gado, i.id_item_ordem_compra_gado LIMIT 1"));
    // The query takes an order that has no lot yet, so the lot inserted below is its only one.
    // Without such an order there is nothing to walk through.
    ASSERT_EQ(ordem.rowCount(), 1);
    const int idOrdem = ordem.value(0, 0).toInt(), especie = ordem.value(0, 1).toInt(), cabecas = ordem.value(0, 2).toInt();
    const int idLote = admin->scalar(QStringLiteral(
        "INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data, data_abate, quantidade)"
        " VALUES (nextval('xarvo_pec.sq_lote_abate'), $1, $1, 1, current_date, current_date, $2) RETURNING id_lote_abate"),
        {idOrdem, cabecas}).toInt();

    // 1. The carcass weighings, generated in one run.
    weighing::PedidoGeracao pedido;
    pedido.idLote = idLote;
    pedido.especie = especie;
    pedido.cabecas = cabecas;
    pedido.media = 270;
    pedido.quantidadePrevista = cabecas;
    pedido.dataInicio = QDateTime(QDate::currentDate(), QTime(7, 0));
    int giro = 0;
    // The lambda serves as the picker and makes the run repeatable: with n = 5 it gives 0, 2, 4,
    // 1, 3, which stays within 0 to n - 1.
    const auto execucao = weighing::executaGeracao(*op, pedido, [&giro](int n) { return (giro++ * 7) % n; });
    EXPECT_EQ(static_cast<int>(execucao.inseridas.size()), cabecas);
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT count(*) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1 AND origem = 'M'"),
                            {idLote}).toInt(), cabecas);

    // 2. The weighing closed: the lot's carcass prices come from its weighings.
    weighing::encerraPesagem(*op, idLote, 1);
    EXPECT_FALSE(admin->scalar(QStringLiteral("SELECT data_encerramento FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1"),
                               {idLote}).isNull());
    const double pesado = admin->scalar(QStringLiteral("SELECT sum(peso1 + peso2) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"),
                                        {idLote}).toDouble();
    // The carcass price rows must hold the same kilos as the weighings they come from, with both
    // bands of a carcass added.
    EXPECT_NEAR(admin->scalar(QStringLiteral("SELECT sum(peso_liquido) FROM xarvo_pec.lote_abate_preco"
                                             " WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {idLote}).toDouble(), pesado, 0.005);

    // 3. Released for billing.
    {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes);
        weighing::ContextoLiberacao c;
        c.idLote = idLote;
        c.idOrdem = idOrdem;
        c.empresaLinha = 1;
        c.dataAbate = ordem.value(0, 3).toDate();
        // The three callbacks are fixed to let the release through: the quota check raises
        // nothing, no pen is left unallocated and the lot counts as closed.
        c.validaCota = [] {};
        c.verificaCurralNaoAlocado = [] { return false; };
        c.validaLoteEncerrado = [] { return true; };
        EXPECT_EQ(weighing::liberaFaturamento(c), weighing::ResultadoLiberacao::Liberado);
    }
    ASSERT_FALSE(admin->scalar(QStringLiteral("SELECT data_liberacao_fat FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1"),
                               {idLote}).isNull());

    // 4. The ERP's billing settles the released lot (gross value, Funrural, net).
    const double bruto = admin->scalar(QStringLiteral("SELECT round(sum(peso_liquido * valor_unitario / 15), 2)"
                                                      "  FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'"),
                                       {idLote}).toDouble();
    // Unit values are per arroba of 15 kg, so 270 kg at 300 gives 270 × 300 / 15 = 5400.00. With a
    // gross of zero the payment checks below would prove nothing.
    ASSERT_GT(bruto, 0);
    // The deduction is rounded to cents before it is subtracted: for 5400.00 it is 81.00, which
    // leaves a net of 5319.00. The advance is 0, so the payment line must later come to exactly
    // that net.
    const int idAcerto = admin->scalar(QStringLiteral(
        "INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, data, usuario, id_propriedade_rural, valor_bruto,"
        " aliquota_funrural, valor_funrural, valor_adiantamento, valor_liquido, situacao_acerto, cancelado, encerrado)"
        " SELECT nextval('xarvo_pec.sq_acerto'), o.id_ordem_compra_gado, current_date, 'COMPRADOR', o.id_propriedade_rural,"
        "        $2, 1.5, round($2 * 0.015, 2), 0, $2 - round($2 * 0.015, 2), 'C', 0, 0"
        "   FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = $1 RETURNING id_acerto"),
        {idOrdem, bruto}).toInt();
    admin->exec(QStringLiteral("INSERT INTO xarvo_pec.acerto_lote (id_acerto, id_lote_abate) VALUES ($1, $2)"), {idAcerto, idLote});

    // 5. The settlement's payment: all of it at sight.
    {
        settlement::TF_Acerto lista;
        lista.FIdOrdemCompraGado = idOrdem;
        lista.show();
        uitest::ScriptedModalRunner janelas;
        // Both steps are queued before B_Altera is clicked, because a modal window holds the click
        // until it closes. The first step acts on the window B_Altera opens, and its button opens
        // the item window that the second step fills in.
        janelas.then([&](QDialog &) { lista.F_AcertoDetalhe->SpeedButton1->click(); });
        janelas.then([&](QDialog &d) {
            auto &item = static_cast<settlement::TF_AcertoDetalheItem &>(d);
            // setText does not count as editing by the user, so the link is committed by hand to
            // carry the text into the field. The exit handlers are called directly because the
            // test does not move the focus.
            auto escreve = [](QLineEdit *e, const QString &t) {
                e->setText(t);
                platform::ui::DataLink::of(e)->commit();
            };
            escreve(item.DBEdit1, QStringLiteral("1"));
            item.DBEdit1Exit();
            item.DBLookupComboBox1->setCurrentIndex(item.DBLookupComboBox1->findText(QStringLiteral("DUP")));
            platform::ui::DataLink::of(item.DBLookupComboBox1)->commit();
            // 100 is the percentage. No value is typed, so the handler for leaving the field has
            // to run before the save.
            escreve(item.DBEdit3, QStringLiteral("100"));
            item.DBEdit3Exit();
            item.B_Grava->click();
        });
        lista.B_Altera->click();
        EXPECT_TRUE(janelas.allRun());
    }
    // The row is compared as one text: form 1, the net, state C and commitment 10. qRound64(bruto
    // * 1.5) / 100 is 1.5 % in whole cents: 5400 × 1.5 = 8100, or 81.00.
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT codigo_forma_pagamento || '/' || valor || '/' || situacao_pagamento || '/' || codigo_empenho"
                                           "  FROM xarvo_pec.acerto_forma_pagamento WHERE id_acerto = $1"), {idAcerto}).toString(),
              QStringLiteral("1/%1/C/10").arg(QString::number(bruto - qRound64(bruto * 1.5) / 100.0, 'f', 2)));

    // 6. The statement printed to PDF and queued by e-mail to the producer.
    settlement::gravaListaLotes(settlement::lotesDoAcerto(*op, {idLote}));
    // The lot list is written before the window opens, and on the session the window uses, because
    // other sessions do not see it.
    settlement::TF_OrdemCompraDetalheRelAdiantamento relatorio;
    relatorio.vORDEM_COMPRA = idOrdem;
    relatorio.vIMPRIME_RECIBO_UNICO = 1;
    relatorio.show();
    {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes);
        relatorio.B_Envia->click();
        EXPECT_EQ(caixas.shown().size(), 1u);
    }
    const auto saida = admin->exec(QStringLiteral(
        "SELECT n.enviado, n.destinatario, a.nome_arquivo, a.anexo FROM xarvo.notificacao n"
        "  JOIN xarvo.notificacao_anexo a ON a.id_notificacao = n.id_notificacao"
        " WHERE n.id_notificacao = (SELECT max(id_notificacao) FROM xarvo.notificacao)"));
    ASSERT_EQ(saida.rowCount(), 1);
    EXPECT_EQ(saida.value(0, 0).toInt(), 0);
    EXPECT_FALSE(saida.value(0, 1).toString().isEmpty());
    EXPECT_EQ(saida.value(0, 2).toString(), QStringLiteral("ACERTO_OC%1.PDF").arg(idOrdem));
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("acerto.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // The bytes come from the database and not from the window, so the check covers the attachment
    // as stored. Closing the file flushes it before pdftotext reads it.
    pdf.write(saida.value(0, 3).toByteArray());
    pdf.close();
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    const double liquido = bruto - qRound64(bruto * 1.5) / 100.0;
    // Amounts print in the Brazilian format, so a net of 5319 is sought as 5.319,00.
    EXPECT_TRUE(lido.contains(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(liquido, 'f', 2))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("Ordem Compra:")));

    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Both globals are put back before op and erros go out of scope, since the handler refers to
    // erros and the framework was given a pointer to op.
    platform::ui::setErrorHandler(anterior);
    framework::setDataBase(nullptr);
}

} // namespace
