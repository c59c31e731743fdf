// The order document: the e-mail to the producer through a real SMTP
// server on 127.0.0.1, the approval attachment and the future-market PDF a
// close keeps (read back with pdftotext), the page model of both layouts
// and the planner's "&Imprime" and "&Enviar".
#include "U_OrdemCompra.h"
#include "dadosordem.h"
#include "emailordem.h"
#include "operacoesordem.h"
#include "pdfordem.h"
#include "relatorioordem.h"

#include "framework/login/tf_autenticasenha.h"
#include "framework/print/tf_preview.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/mail/mailsecret.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/modalresult.h"

#include "operatorsession.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "smtppeer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders;
using platform::report::LayoutItem;
using platform::report::ReportDocument;

namespace {

// Writes the bytes to a temporary file and has pdftotext print its text to standard output. If the
// file cannot be opened or the tool yields nothing, the result is an empty string, so a caller's
// contains() check fails rather than passes.
QString pdfTexto(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("o.pdf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(pdf);
    // Closing flushes the buffered bytes; the tool is another process and would otherwise read a
    // short file.
    f.close();
    QProcess p;
    // "-layout" keeps the words of a printed row on one line, and the last "-" sends the text to
    // standard output instead of a file.
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An unreadable file gives an empty array, which then fails in the checks on its text.
QByteArray conteudo(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A one-pixel image that serves only as a measuring device at 96 dpi, so text widths do not depend
// on the screen of the machine. It is static, so the pointer stays valid for all callers.
const QPaintDevice *a96()
{
    static const QImage i = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // Qt keeps the resolution per metre: 96 dots per 0.0254 m is about 3779.5, rounded to
        // 3780.
        img.setDotsPerMeterX(qRound(96 / 0.0254));
        img.setDotsPerMeterY(qRound(96 / 0.0254));
        return img;
    }();
    return &i;
}

// Every text inside its box and every box inside the paper.
QStringList foraDaCaixa(const ReportDocument &doc)
{
    QStringList erros;
    const QRectF papel(0, 0, doc.paperSize.width(), doc.paperSize.height());
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const LayoutItem &item : doc.pages[p].items) {
            const QRectF r = item.rect;
            // Lines are left out because QRectF::contains answers false for a rectangle with no
            // width or no height.
            if (item.kind != LayoutItem::Kind::Line && !papel.contains(r))
                erros << QStringLiteral("%1 leaves the paper").arg(item.element);
            if (item.kind != LayoutItem::Kind::Text || item.text.isEmpty())
                continue;
            const QFontMetricsF m(item.font, a96());
            if (item.flags & Qt::TextWordWrap) {
                // Wrapped text is limited by its height. It is laid out in the box's width with
                // practically unlimited room below, and the height it takes is compared with the
                // box.
                const QRectF b = m.boundingRect(QRectF(0, 0, r.width(), 1e6), Qt::TextWordWrap, item.text);
                if (b.height() > r.height() + 0.5)
                    erros << QStringLiteral("%1 needs %2 of %3 high").arg(item.element).arg(b.height()).arg(r.height());
            } else {
                // Text that does not wrap is limited by its width, line by line. The half unit of
                // slack absorbs rounding: in a box 100 wide a line of 100.4 passes and one of
                // 100.6 is reported.
                for (const QString &linha : item.text.split(u'\n'))
                    if (m.horizontalAdvance(linha) > r.width() + 0.5)
                        erros << QStringLiteral("%1 \"%2\" is %3 wide in %4")
                                     .arg(item.element, linha).arg(m.horizontalAdvance(linha)).arg(r.width());
            }
        }
    return erros;
}

// Collects the texts page by page. Callers ask the list for a whole element, so "Adiantamentos"
// does not match a longer text that merely includes it.
QStringList textos(const ReportDocument &doc)
{
    QStringList t;
    for (const auto &p : doc.pages)
        t << p.texts();
    return t;
}

// SetUp brings one demo order to a known pending state. The tests then close it, lay it out or
// mail it through the operator session, and mostly read the result back through the admin session,
// a connection of its own that sees only what was committed.
class Documento : public OperatorSessionTest<Documento> {
public:
    static constexpr const char *DatabaseName = "order_document";

protected:
    // Must be able to run more than once within a test, because the test of the missing settings
    // calls it again to repair each one. So it deletes or overwrites before it inserts.
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        qputenv("XARVO_MAIL_KEY", QByteArray(64, 'a'));
        m_admin = platform::db::Session::open(s_db->dsn());
        // A pending order of today on the first line, fully paid by one term.
        m_ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado"
                                  " WHERE id_linha_producao = 1 AND data_abate::date = current_date").toInt();
        // With no order for today, min() gives NULL and the number becomes 0. Stopping here keeps
        // the statements below from running on an order that does not exist, and googletest then
        // skips the test body.
        ASSERT_GT(m_ordem, 0);
        m_admin->exec("DELETE FROM xarvo_pec.preco_originacao_item_oc WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("UPDATE xarvo_pec.item_ordem_compra_gado SET situacao = NULL WHERE id_ordem_compra_gado = $1",
                      {m_ordem});
        m_admin->exec("DELETE FROM xarvo_pec.forma_pagamento_ordem_compra WHERE id_ordem_compra_gado = $1", {m_ordem});
        // One term of 100 percent, due in 30 days. Its fixed key can be inserted again only
        // because the order's terms were deleted just before.
        m_admin->exec("INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra,"
                      " id_ordem_compra_gado, codigo_forma_pagamento, sequencial_especie_titulo, data, porcentagem,"
                      " valor_parcela) VALUES (880101, $1, 3, 12, current_date + 30, 100, 1000)", {m_ordem});
        // Also clears the PDF column and the closing fields, so whatever a test finds there comes
        // from its own close. The remark is looked for again in the printed order.
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'PE', data_fechamento = NULL,"
                      " usuario_fechamento = NULL, negociacao_mercado_futuro = 0, pdf_aceite_negociacao_m_futuro = NULL,"
                      " observacao = 'Embarque pela manhã, curral 3.' WHERE id_ordem_compra_gado = $1", {m_ordem});
        // Both tables are emptied whole, which lets the tests count and read rows without naming
        // the order.
        m_admin->exec("DELETE FROM xarvo_ger.workflow_anexo");
        m_admin->exec("DELETE FROM xarvo.senha_email_usuario");
        m_admin->exec("UPDATE xarvo_pec.parametros SET aprovacao_ordem_compra = 1 WHERE codigo_empresa = 1");
        m_admin->exec("UPDATE xarvo_ven.entidade SET email = 'produtor@fazenda.test' WHERE id_entidade ="
                      " (SELECT id_entidade_proprietario FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1)",
                      {m_ordem});
        // Port 1 is a placeholder where no server is expected. A test that sends mail first calls
        // servidor() with the port of its own peer.
        m_admin->exec("UPDATE xarvo_fis.empresa SET e_mail_comprador = 'compras@frigorifico.test', smtp = '127.0.0.1',"
                      " porta = 1, possui_conexao_segura_ssl = 0, utiliza_autenticacao_servidor = 0"
                      " WHERE codigo_empresa = 1");
    }

    // Closes the order as the operator and returns its new state, "FE" on success. The documents
    // are made in the callback, on the session executaOperacao hands it, so they stand or fall
    // with the close.
    QString fecha()
    {
        PedidoOperacao pedido{OperacaoOrdem::Fechar, double(m_ordem), 1, {}};
        return executaOperacao(*m_session, pedido, EnviaWebhookOrdemCompra,
                               [this](platform::db::Session &s) { documentosFechamento(s, m_ordem, QImage()); });
    }
    // Undoes the close so the same order can be closed again. It passes no callback, so nothing is
    // asked to make documents.
    void reabre() { executaOperacao(*m_session, {OperacaoOrdem::DesfazerFechar, double(m_ordem), 1, {}}); }

    // Points the company at a local peer and says whether the server wants a login, which decides
    // whether b_enviarClick asks for a password.
    void servidor(int porta, bool auth)
    {
        m_admin->exec("UPDATE xarvo_fis.empresa SET porta = $1, utiliza_autenticacao_servidor = $2"
                      " WHERE codigo_empresa = 1", {porta, auth ? 1 : 0});
    }

    uitest::ScriptedMessages m_messages;
    std::unique_ptr<platform::db::Session> m_admin;
    int m_ordem = 0;
};

// The order is closed, reopened and closed again. A single row must remain, so the second close
// replaces the attachment of the first instead of adding one.
TEST_F(Documento, a_close_keeps_one_approval_attachment_naming_the_order)
{
    EXPECT_EQ(fecha(), "FE");
    reabre();
    EXPECT_EQ(fecha(), "FE");
    const auto r = m_admin->exec("SELECT nome_anexo, anexo, usuario_criacao, chave FROM xarvo_ger.workflow_anexo"
                                 " WHERE id_tabela_base = 8");
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), "OC_MATERIA_PRIMA" + QString::number(m_ordem));
    // The row names the logged-in operator, whose session ran the close.
    EXPECT_EQ(r.value(0, 2).toString(), "COMPRADOR");
    EXPECT_EQ(r.value(0, 3).toString(), QString::number(m_ordem));
    const QByteArray pdf = r.value(0, 1).toByteArray();
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QString texto = pdfTexto(pdf);
    // The "Nº" before the number marks the attachment layout. The order layout prints "Ordem de
    // Compra" and the number without it, so this check also shows which of the two was stored.
    EXPECT_TRUE(texto.contains("Ordem de Compra Nº " + QString::number(m_ordem))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Valor Tabela"));
    EXPECT_TRUE(texto.contains("Formas de Pagamento"));
    // No temporary PDF of the order is left behind.
    EXPECT_TRUE(QDir::temp().entryList({"OC_MATERIA_PRIMA" + QString::number(m_ordem) + "*"}).isEmpty());
}

TEST_F(Documento, without_the_approval_workflow_a_close_stores_no_attachment)
{
    m_admin->exec("UPDATE xarvo_pec.parametros SET aprovacao_ordem_compra = 0 WHERE codigo_empresa = 1");
    // An attachment of an earlier close stays, and no other is added.
    m_admin->exec("INSERT INTO xarvo_ger.workflow_anexo VALUES (nextval('xarvo_ger.sq_workflow_anexo'), 8, $1,"
                  " now(), 'OUTRO', 'antigo', '\\x25504446')", {QString::number(m_ordem)});
    // The close itself must still succeed. The aggregate then proves two things at once: "antigo"
    // alone means that the earlier row stayed and that none joined it.
    EXPECT_EQ(fecha(), "FE");
    EXPECT_EQ(m_admin->scalar("SELECT string_agg(nome_anexo, ',') FROM xarvo_ger.workflow_anexo").toString(), "antigo");
}

// fecha() stores a row on this same session, so the close must reach the table by some way other
// than the operator's own right to insert, which is refused here along with the right to delete.
TEST_F(Documento, operators_write_attachments_only_through_the_close)
{
    EXPECT_THROW(m_session->exec("INSERT INTO xarvo_ger.workflow_anexo VALUES (1, 8, '1', now(), 'X', 'x', '\\x00')"),
                 std::exception);
    EXPECT_THROW(m_session->exec("DELETE FROM xarvo_ger.workflow_anexo"), std::exception);
}

TEST_F(Documento, a_future_market_close_keeps_the_order_pdf_in_the_row)
{
    // Has to come after SetUp, which resets this flag. With it set, the close writes a PDF into
    // the order's own row, where SetUp had left NULL.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET negociacao_mercado_futuro = 1 WHERE id_ordem_compra_gado = $1",
                  {m_ordem});
    EXPECT_EQ(fecha(), "FE");
    const QByteArray pdf = m_admin->scalar("SELECT pdf_aceite_negociacao_m_futuro FROM xarvo_pec.ordem_compra_gado"
                                           " WHERE id_ordem_compra_gado = $1", {m_ordem}).toByteArray();
    const QString texto = pdfTexto(pdf);
    // Without "Nº" this is the title of the order layout, not of the approval attachment. "Valor
    // Pauta" is likewise a column that only this layout prints.
    EXPECT_TRUE(texto.contains("Ordem de Compra " + QString::number(m_ordem))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Valor Pauta"));
}

TEST_F(Documento, a_failed_close_keeps_neither_state_nor_documents)
{
    PedidoOperacao pedido{OperacaoOrdem::Fechar, double(m_ordem), 1, {}};
    EXPECT_THROW(executaOperacao(*m_session, pedido, EnviaWebhookOrdemCompra,
                                 [this](platform::db::Session &s) {
                                     documentosFechamento(s, m_ordem, QImage());
                                     // Thrown after the documents were written, so the test shows
                                     // that they are undone and not merely that they were never
                                     // made. The exception must also reach the caller.
                                     throw std::runtime_error("falhou");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(m_admin->scalar("SELECT situacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                              {m_ordem}).toString(), "PE");
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_ger.workflow_anexo").toInt(), 0);
}

// Takes the order's real data and fills in the blocks it may lack, since an empty block cannot
// overflow. Both layouts are then measured, and each is checked for the blocks it should and
// should not print.
TEST_F(Documento, both_layouts_keep_every_text_inside_its_box)
{
    DadosOrdem dados = carregaDadosOrdem(*m_session, m_ordem);
    ASSERT_FALSE(dados.semItens());
    // Blocks that only some orders have: advances, a justification, prices.
    dados.Q_RelatorioAdiantamento = platform::report::TableDataSource(
        {"data_pagamento", "tipo", "favorecido", "codigo_banco", "nome_banco", "agencia", "conta_corrente", "valor",
         "deduzir"});
    // This advance and the freight one below add up to 15000.50 + 2400.00 = 17400.50, the total
    // expected later as "17.400,50".
    dados.Q_RelatorioAdiantamento.addRow({QDate(2026, 3, 2), "COMPRA", "José Aparecido da Silva", 1, "Banco do Brasil",
                                          "1234", "98765-4", 15000.5, "Sim"});
    dados.Q_RelatorioAdiantamento.addRow({QDate(2026, 3, 5), "FRETE", "Transportes Rápido Ltda", 237, "Bradesco",
                                          "0099", "11223-3", 2400.0, "Não"});
    dados.QNegociacaoEspecie = platform::report::TableDataSource(
        {"valor_tabela", "valor_negociado", "unidade_compra", "valor_margem_negociacao", "id_especie_gado", "descricao",
         "label_precos_negociados"});
    dados.QNegociacaoEspecie.addRow({300.0, 312.5, "A", 5.0, 1, "Boi", "Preços Negociados com Prazo Mínimo de 30 dias"});
    const int justificativa = dados.Q_Relatorio.columnIndex("justificativa_acima_tabela");
    // The report source is rebuilt row by row to change a single column. The names are copied in
    // their order first, because the values are added by position.
    platform::report::TableDataSource linhas(
        [&] { QStringList c; for (int i = 0; i < dados.Q_Relatorio.columnCount(); ++i) c << dados.Q_Relatorio.columnName(i); return c; }());
    for (int row = 0; row < dados.Q_Relatorio.rowCount(); ++row) {
        QVariantList v;
        // Only the justification is replaced, by a text long enough to need wrapping; the other
        // columns keep their loaded values.
        for (int c = 0; c < dados.Q_Relatorio.columnCount(); ++c)
            v << (c == justificativa ? QVariant("Produtor com histórico de qualidade; preço acima da tabela aprovado "
                                                "pela diretoria comercial para garantir a escala da semana.")
                                     : dados.Q_Relatorio.value(row, c));
        linhas.addRow(v);
    }
    dados.Q_Relatorio = linhas;

    for (ModeloOrdem modelo : {ModeloOrdem::Ordem, ModeloOrdem::Anexo}) {
        const bool anexo = modelo == ModeloOrdem::Anexo;
        SCOPED_TRACE(anexo ? "attachment" : "order");
        QImage logo(240, 120, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        RelatorioOrdem relatorio(modelo, dados, logo);
        const ReportDocument doc = relatorio.layout();
        ASSERT_GE(doc.pageCount(), 1);
        const QStringList erros = foraDaCaixa(doc);
        EXPECT_TRUE(erros.isEmpty()) << erros.join("\n").toStdString();
        const QStringList t = textos(doc);
        EXPECT_TRUE(t.contains("Adiantamentos"));
        EXPECT_TRUE(t.contains("Total Adiantamento"));
        EXPECT_TRUE(t.contains("17.400,50"));
        // Comparing with the flag checks both directions: the text must be present in the
        // attachment and absent from the order. For "Valor Pauta" below it is the reverse.
        EXPECT_EQ(t.contains("Justificativa Negociação Acima da Tolerância da Tabela de Preços"), anexo);
        EXPECT_EQ(t.contains("Preços Negociados com Prazo Mínimo de 30 dias"), anexo);
        EXPECT_EQ(t.contains("Formas de Pagamento"), anexo);
        EXPECT_EQ(t.contains("Valor Pauta"), !anexo);
        // The first page is also saved as a picture at 96 dpi, the resolution the texts were
        // measured at. Nothing checks the picture.
        const QString png = QDir::temp().filePath(anexo ? "order_document_anexo.png" : "order_document_ordem.png");
        platform::report::ReportPainter::renderPage(doc, 0, 96).save(png);
    }
}

TEST_F(Documento, an_order_without_items_has_no_attachment_and_its_email_stops_at_the_buyers_address)
{
    const int vazia = 990100;
    // Copies the heading of the demo order but gives it no items. ON CONFLICT lets the statement
    // run again when the row is already there.
    m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                  " situacao, data_abate, id_entidade_proprietario, id_propriedade_rural)"
                  " SELECT $2, codigo_empresa, id_linha_producao, 'PE', data_abate, id_entidade_proprietario,"
                  "        id_propriedade_rural FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1"
                  " ON CONFLICT DO NOTHING", {m_ordem, vazia});
    // With no items the function returns false and stores nothing, which the count after it
    // confirms.
    EXPECT_FALSE(gerarAnexoParaAprovacao(*m_session, vazia, QImage()));
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_ger.workflow_anexo").toInt(), 0);
    m_messages.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
    EXPECT_FALSE(b_enviarClick(nullptr, *m_session, vazia));
    // The company row does have a buyer's address, set in SetUp. The message still names it
    // because an order without items yields no data to take the address from.
    EXPECT_EQ(m_messages.shown().back().text, "É necessário configurar o mail do comprador.");
}

TEST_F(Documento, an_order_without_advances_prints_without_their_block)
{
    // Here the loaded data is used as it stands, unlike in the layout test, so the order has no
    // advances to print.
    const DadosOrdem dados = carregaDadosOrdem(*m_session, m_ordem);
    RelatorioOrdem relatorio(ModeloOrdem::Ordem, dados);
    const QStringList t = textos(relatorio.layout());
    EXPECT_FALSE(t.contains("Adiantamentos"));
    EXPECT_TRUE(t.contains("Ordem de Compra " + QString::number(m_ordem)));
    EXPECT_TRUE(t.contains("Embarque pela manhã, curral 3."));
}

TEST_F(Documento, under_starttls_the_order_email_arrives_without_a_password_prompt_when_no_login_is_asked)
{
    // The peer offers TLS and expects neither user nor password.
    mailtest::SmtpPeer peer({true, {}, {}});
    servidor(peer.port(), false);
    m_admin->exec("UPDATE xarvo_fis.empresa SET possui_conexao_segura_ssl = 1 WHERE codigo_empresa = 1");
    // Tells the mail client which authority signed the peer's certificate. It is removed right
    // after the send and before the ASSERT, so a failure cannot leave it set for the next test.
    qputenv("XARVO_MAIL_CA_FILE", peer.caFile().toLocal8Bit());
    // Only the question is answered. No modal step is scripted, since no password dialog may
    // appear.
    m_messages.answer(platform::ui::mrYes);
    const bool enviou = b_enviarClick(nullptr, *m_session, m_ordem);
    qunsetenv("XARVO_MAIL_CA_FILE");
    ASSERT_TRUE(enviou);
    const auto got = peer.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["tls"], true);
    EXPECT_EQ(got[0]["authenticated"], false);
    EXPECT_EQ(got[0]["attachments"][0]["name"], "ORDEM_COMPRA.PDF");
    // Nothing to keep without a login.
    EXPECT_EQ(m_session->scalar("SELECT gravar_senha_autenticacao FROM xarvo.senha_email_usuario").toInt(), 0);
}

// Sends twice. The first send asks for the password, delivers the mail and keeps the password
// sealed; the second shows that it is offered again and that cancelling sends nothing.
TEST_F(Documento, the_order_email_arrives_with_its_pdf_and_the_kept_password_is_sealed)
{
    mailtest::SmtpPeer peer({false, "compras@frigorifico.test", "s3nh@ do comprador"});
    servidor(peer.port(), true);
    // Serves both sends: the step for the second password dialog is added later, so allRun() at
    // the end covers the two.
    uitest::ScriptedModalRunner runner;
    runner.then([](QDialog &d) {
        auto &p = dynamic_cast<framework::TF_AutenticaSenha &>(d);
        EXPECT_EQ(p.edtEmail->text(), "compras@frigorifico.test");
        // SetUp removed any kept password, so the field starts empty.
        EXPECT_TRUE(p.edtSenha->text().isEmpty());
        p.edtSenha->setText("s3nh@ do comprador");
        p.cbGravaSenha->setChecked(true);
        p.B_Confirma->click();
    });
    m_messages.answer(platform::ui::mrYes);
    ASSERT_TRUE(b_enviarClick(nullptr, *m_session, m_ordem));
    // Just the question: a send that succeeds shows no further message.
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text, "Deseja enviar a Ordem de Compra " + QString::number(m_ordem) +
                                              " por e-mail ao Fornecedor?");
    EXPECT_EQ(m_messages.shown()[0].title, "Atenção");

    const auto got = peer.messages();
    ASSERT_EQ(got.size(), 1u);
    const auto &r = got[0];
    const std::string numero = std::to_string(m_ordem);
    EXPECT_EQ(r["mail_from"], "compras@frigorifico.test");
    EXPECT_EQ(r["rcpt_tos"], nlohmann::json::array({"produtor@fazenda.test"}));
    EXPECT_EQ(r["subject"], "Referente à Ordem de Compra " + numero);
    // Mail lines end in CRLF, so they are turned into plain line feeds before the comparison.
    EXPECT_EQ(QString::fromStdString(r["body"].get<std::string>()).replace("\r\n", "\n").toStdString(),
              "Prezado Fornecedor \n\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado referente a Ordem de Compra " +
                  numero);
    EXPECT_EQ(r["authenticated"], true);
    ASSERT_EQ(r["attachments"].size(), 1u);
    EXPECT_EQ(r["attachments"][0]["name"], "ORDEM_COMPRA.PDF");
    const QString texto = pdfTexto(conteudo(r["attachments"][0]["path"]));
    EXPECT_TRUE(texto.contains("Ordem de Compra " + QString::number(m_ordem))) << texto.toStdString();

    // Kept sealed, for this user only.
    const auto kept = m_session->exec("SELECT gravar_senha_autenticacao, senha_autenticacao FROM xarvo.senha_email_usuario");
    ASSERT_EQ(kept.rowCount(), 1);
    EXPECT_EQ(kept.value(0, 0).toInt(), 1);
    // The stored text must not show the password, while the line below requires that it can be
    // recovered, as the next send has to fill it in.
    EXPECT_FALSE(kept.value(0, 1).toString().contains("s3nh@"));
    EXPECT_EQ(platform::mail::Decrypt(kept.value(0, 1).toString()), "s3nh@ do comprador");
    // Another user under the ordinary role counts no rows at all, so access is limited row by row
    // and does not rest on a filter in the program's queries.
    auto outro = platform::db::Session::open(s_db->dsn("aprovador"));
    outro->exec("SET ROLE xarvo_user");
    EXPECT_EQ(outro->scalar("SELECT count(*) FROM xarvo.senha_email_usuario").toInt(), 0);

    // The next send opens with the kept password; cancelling sends nothing.
    runner.then([](QDialog &d) {
        auto &p = dynamic_cast<framework::TF_AutenticaSenha &>(d);
        EXPECT_EQ(p.edtSenha->text(), "s3nh@ do comprador");
        EXPECT_TRUE(p.cbGravaSenha->isChecked());
        p.B_Sair->click();
    });
    m_messages.answer(platform::ui::mrYes);
    EXPECT_FALSE(b_enviarClick(nullptr, *m_session, m_ordem));
    // Still the one message of the first send.
    EXPECT_EQ(peer.messages().size(), 1u);
    EXPECT_TRUE(runner.allRun());
}

TEST_F(Documento, each_missing_setting_stops_the_email_with_its_message)
{
    mailtest::SmtpPeer peer({});
    servidor(peer.port(), false);
    // sql breaks a single setting, and mensagem is the beginning of the text that has to report
    // it.
    struct Caso {
        const char *nome;
        const char *sql;
        QString mensagem;
    } casos[] = {
        {"no buyer address", "UPDATE xarvo_fis.empresa SET e_mail_comprador = NULL WHERE codigo_empresa = 1",
         "É necessário configurar o mail do comprador."},
        {"no producer address",
         "UPDATE xarvo_ven.entidade SET email = NULL WHERE id_entidade = (SELECT id_entidade_proprietario"
         " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1)",
         "É necessário configurar o mail do fornecedor "},
        {"server down", "UPDATE xarvo_fis.empresa SET porta = 1 WHERE codigo_empresa = 1", "Problemas no envio do e-mail..."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        m_admin->exec("BEGIN");
        // The order number is bound only where the statement has a place for it, as PostgreSQL
        // refuses a parameter the statement does not use.
        if (QString(c.sql).contains("$1"))
            m_admin->exec(c.sql, {m_ordem});
        else
            m_admin->exec(c.sql);
        m_admin->exec("COMMIT");
        // A new script for each case, so shown() starts empty and index 1 is the message that
        // follows the question. One more answer is queued than that needs, for a case that shows a
        // third box.
        uitest::ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk).answer(platform::ui::mrOk);
        EXPECT_FALSE(b_enviarClick(nullptr, *m_session, m_ordem));
        ASSERT_GE(mensagens.shown().size(), 2u);
        // Only the beginning is compared, because a message may go on with details, such as the
        // reason the server gave.
        EXPECT_TRUE(mensagens.shown()[1].text.startsWith(c.mensagem)) << mensagens.shown()[1].text.toStdString();
        EXPECT_TRUE(peer.messages().empty());
        // Repairs the broken setting for the next case. It also puts the port back to 1, so
        // servidor() has to follow, or each later case would fail for want of a server.
        SetUp();
        servidor(peer.port(), false);
    }
    // "No" to the question sends nothing either.
    uitest::ScriptedMessages mensagens;
    // Only one answer is queued: after "No" there must be no second message.
    mensagens.answer(platform::ui::mrNo);
    EXPECT_FALSE(b_enviarClick(nullptr, *m_session, m_ordem));
    EXPECT_TRUE(peer.messages().empty());
}

// Both toolbar buttons work on the planner's current row, so the order is located first and its
// number is then looked for in the preview and in the mail.
TEST_F(Documento, the_planner_prints_and_sends_the_current_order)
{
    mailtest::SmtpPeer peer({});
    servidor(peer.port(), false);
    TF_OrdemCompra planner;
    planner.resize(1400, 800);
    planner.show();
    ASSERT_TRUE(planner.MainTable->locate("Número Ordem Compra", m_ordem));

    uitest::ScriptedModalRunner runner;
    QStringList impresso;
    // Copies the texts while the preview is open, since the document belongs to the dialog.
    runner.then([&impresso](QDialog &d) {
        auto &preview = dynamic_cast<framework::TF_Preview &>(d);
        for (const auto &p : preview.document().pages)
            impresso << p.texts();
        preview.grab().save(QDir::temp().filePath("order_document_preview.png"));
    });
    planner.findChild<QToolButton *>("B_Print")->click();
    EXPECT_TRUE(impresso.contains("Ordem de Compra " + QString::number(m_ordem)));

    m_messages.answer(platform::ui::mrYes);
    // The peer asks for no login, so confirming the question is enough for the mail to go out.
    planner.findChild<QToolButton *>("b_enviar")->click();
    const auto got = peer.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["subject"], "Referente à Ordem de Compra " + std::to_string(m_ordem));
}

} // namespace

TEST_F(Documento, an_advance_whose_bank_is_not_registered_still_prints)
{
    // The demo order with advances: one of them names bank 999, which has no bank row.
    const int ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.adiantamento_compra_gado"
                                      " WHERE codigo_banco = 999").toInt();
    ASSERT_GT(ordem, 0);
    // The case depends on this gap: if the demo data ever registered bank 999, the test would pass
    // without testing anything.
    ASSERT_TRUE(m_admin->scalar("SELECT 1 FROM xarvo_fin.banco WHERE codigo_banco = 999").isNull());
    // The count and the sum come straight from the table of advances, with no join to the banks,
    // so they are independent of the query under test.
    const int advances = m_admin->scalar("SELECT count(*) FROM xarvo_pec.adiantamento_compra_gado"
                                         " WHERE id_ordem_compra_gado = $1", {ordem}).toInt();
    const double total = m_admin->scalar("SELECT sum(valor) FROM xarvo_pec.adiantamento_compra_gado"
                                         " WHERE id_ordem_compra_gado = $1", {ordem}).toDouble();
    ASSERT_GE(advances, 2);

    const DadosOrdem dados = carregaDadosOrdem(*m_session, ordem);
    // A query that joined the banks strictly would drop the advance on bank 999 and return a row
    // too few.
    EXPECT_EQ(dados.Q_RelatorioAdiantamento.rowCount(), advances);
    const QString t = pdfTexto(pdfOrdem(ModeloOrdem::Ordem, dados, QImage(), "adiantamentos.pdf"));
    EXPECT_TRUE(t.contains("AGÊNCIA DE DEFESA ANIMAL")) << t.toStdString();
    EXPECT_TRUE(t.contains("7777"));
    // Formats the sum as the report does, so 15000.5 would be looked for as "15.000,50". An
    // advance missing from the total would change this figure.
    EXPECT_TRUE(t.contains(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total, 'f', 2))) << t.toStdString();
}
