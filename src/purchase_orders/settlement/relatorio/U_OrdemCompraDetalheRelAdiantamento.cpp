/*
 * Previews, prints and mails the settlement report of a purchase order, with the value of the
 * advance if the user wants it shown. Each action copies the controls into the v fields and calls
 * PreparaRelatorio, which reads the company's layout setting, opens the matching query and keeps
 * the built report in a member. Mailing also writes the report, and on request the slaughter
 * tickets, to a temporary folder and loads them into memory before the mail is queued. The later
 * mail steps read m_parametros, which PreparaRelatorio leaves open, so it has to run before them.
 */
#include "U_OrdemCompraDetalheRelAdiantamento.h"

#include "emailacerto.h"
#include "relatorioacertoa.h"
#include "relatorioacertob.h"
#include "relatorioacertosql.h"
#include "romaneioabateh.h"

#include "framework/NumEdit.h"
#include "framework/database.h"
#include "framework/globalroutines.h"
#include "framework/print/tf_preview.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include "purchase_orders/settlement/tickets/dbticketsource.h"
#include "purchase_orders/settlement/tickets/ticketprinting.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders::settlement {

using platform::db::Query;
using platform::ui::Messages;

namespace {

// The cast drops decimals and keeps long numbers readable: QString::number on the double 1234567
// would give "1.23457e+06", while this gives "1234567".
QString inteiro(double v)
{
    return QString::number(static_cast<qint64>(v));
}

// Returns a query that is set up but not opened, owned by the caller. Parameters are bound and the
// query is opened where it is used.
std::unique_ptr<Query> consulta(const char *nome, const QStringList &sql)
{
    auto q = std::make_unique<Query>(framework::DataBase());
    q->setObjectName(QLatin1String(nome));
    q->setSql(sql);
    return q;
}

} // namespace

TF_OrdemCompraDetalheRelAdiantamento::TF_OrdemCompraDetalheRelAdiantamento(QWidget *parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_OrdemCompraDetalheRelAdiantamento"));
    setWindowTitle(QStringLiteral("Relatório de Acerto"));
    setToolButtonShown(B_Visualiza, true);
    setToolButtonShown(B_Imprime, true);
    setToolButtonShown(B_Envia, true);
    B_Envia->setToolTip(QStringLiteral("Enviar E-mail"));

    auto *v = new QVBoxLayout(clientArea());
    auto *linha = new QHBoxLayout;
    ckbInformaValorAdiantamento = new QCheckBox(QStringLiteral("Valor do Adiantamento"));
    ckbInformaValorAdiantamento->setObjectName(QStringLiteral("ckbInformaValorAdiantamento"));
    edtValorAdiantamento = new framework::TNumEdit;
    edtValorAdiantamento->setObjectName(QStringLiteral("edtValorAdiantamento"));
    edtValorAdiantamento->setDecimals(2);
    edtValorAdiantamento->setShowSeparator(true);
    edtValorAdiantamento->setAlignment(Qt::AlignRight);
    edtValorAdiantamento->setToolTip(QStringLiteral("Informe o Valor do Adiantamento"));
    linha->addWidget(ckbInformaValorAdiantamento);
    linha->addWidget(edtValorAdiantamento, 1);
    v->addLayout(linha);
    chkRomaneioDoAbate = new QCheckBox(QStringLiteral("Enviar o Romaneio do Abate por e-mail"));
    chkRomaneioDoAbate->setObjectName(QStringLiteral("chkRomaneioDoAbate"));
    ckbImprimirGraxaria = new QCheckBox(QStringLiteral("Imprimir Graxaria"));
    ckbImprimirGraxaria->setObjectName(QStringLiteral("ckbImprimirGraxaria"));
    ckbImprimirContasBancarias = new QCheckBox(QStringLiteral("Imprimir Contas Bancárias do Pecuarista no Cabeçalho"));
    ckbImprimirContasBancarias->setObjectName(QStringLiteral("ckbImprimirContasBancarias"));
    for (QCheckBox *c : {chkRomaneioDoAbate, ckbImprimirGraxaria, ckbImprimirContasBancarias})
        v->addWidget(c);
    v->addStretch();

    // Keeps vVALOR_ADIANTAMENTO in step with the typed text, including the 0 written when the box
    // is unticked.
    connect(edtValorAdiantamento, &QLineEdit::textChanged, this,
            [this] { vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value(); });
    platform::ui::connectGuarded(ckbInformaValorAdiantamento, &QCheckBox::toggled, this,
                                 [this] { ckbInformaValorAdiantamentoClick(); });
    platform::ui::connectGuarded(B_Envia, &QToolButton::clicked, this, [this] { B_EnviaClick(); });

    // The company's parameters are found through the order itself, so the caller needs to supply
    // only the order number.
    m_parametros = consulta("Q_Parametros",
                            {QStringLiteral("SELECT /*PRG# 3362*/ P.* FROM XARVO_PEC.PARAMETROS P"),
                             QStringLiteral("  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
                             QStringLiteral(" WHERE O.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)")});
    m_relatorioB = consulta("Q_RelatorioB", sqlRelatorioB());
    m_relatorioA = consulta("Q_RelatorioA", sqlRelatorioA());
    // A null setting is read as 0, which PreparaRelatorio treats as switched off.
    m_parametroCompra = consulta("Q_Parametro_Compra",
                                 {QStringLiteral("SELECT /*PRG# 3362*/ COALESCE(CONTA_BANCARIA_FAVORECIDO, 0) AS CONTA_BANCARIA_FAVORECIDO"),
                                  QStringLiteral("  FROM XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO"),
                                  QStringLiteral(" WHERE CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)")});
    // Joins the distinct due-date texts of the lots with ", ", cutting each lot's text and the
    // final result to 1000 characters. FILTRA_LOTE_ABATE 0 takes all lots of the order; another
    // value keeps only those listed in CLAUSULA_IN under key 1.
    m_formaPagamento = consulta("Q_AcertoFormaPagamento",
                                {QStringLiteral("SELECT /*PRG# 3362*/ LEFT(string_agg(DISTINCT LEFT(XARVO_PEC.PKG_LOTE_ABATE_VENCIMENTO_ACERTO(L.ID_LOTE_ABATE), 1000), ', '), 1000) AS VENCIMENTO"),
                                 QStringLiteral("  FROM XARVO_PEC.LOTE_ABATE L"),
                                 QStringLiteral(" WHERE L.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)"),
                                 QStringLiteral("   AND (CAST(:FILTRA_LOTE_ABATE AS integer) = 0 OR L.ID_LOTE_ABATE IN"),
                                 QStringLiteral("        (SELECT C.NUMERO FROM XARVO.CLAUSULA_IN C WHERE C.CHAVE = 1))")});
    // A sum without GROUP BY returns one row even when nothing matches, and COALESCE turns its
    // null into 0. The value can therefore be read without testing for an empty result.
    m_adiantamento = consulta("Q_Adiantamento",
                              {QStringLiteral("SELECT /*PRG# 3362*/ COALESCE(SUM(VALOR_ADIANTAMENTO), 0) AS VALOR"),
                               QStringLiteral("  FROM XARVO_PEC.ACERTO"),
                               QStringLiteral(" WHERE ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)"),
                               QStringLiteral("   AND CANCELADO = 0")});
    // The LEFT JOIN keeps the sender and process number available even when no text is registered
    // for the process.
    m_parametrosEmail = consulta("Q_ParametrosEmail",
                                 {QStringLiteral("SELECT /*PRG# 3362*/ P.REMETENTE_DEFAULT AS EMAIL_REMETENTE,"),
                                  QStringLiteral("       P.ID_PROCESSO_NOTIFICACAO, T.ASSUNTO, T.NOME, T.MENSAGEM"),
                                  QStringLiteral("  FROM XARVO.PROCESSO_NOTIFICACAO P"),
                                  QStringLiteral("  LEFT JOIN XARVO.AUTO_TEXTO T ON T.ID_PROCESSO_NOTIFICACAO = P.ID_PROCESSO_NOTIFICACAO"),
                                  QStringLiteral(" WHERE P.ID_PROCESSO_NOTIFICACAO = 8")});
    // These are the same key 1 rows that filter the due dates; here they are only read, so they
    // must be filled in beforehand. DISTINCT prevents a lot listed twice from producing its ticket
    // file twice.
    m_lotes = consulta("QLotes", {QStringLiteral("SELECT /*PRG# 3362*/ DISTINCT CAST(NUMERO AS integer) AS ID_LOTE_ABATE"),
                                  QStringLiteral("  FROM XARVO.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY 1")});
    resize(520, 200);
}

TF_OrdemCompraDetalheRelAdiantamento::~TF_OrdemCompraDetalheRelAdiantamento() = default;

// Resets the options and proposes the advance already recorded for the order. vORDEM_COMPRA must
// be set before the window is shown, since the query binds it here.
void TF_OrdemCompraDetalheRelAdiantamento::FormShow()
{
    ckbInformaValorAdiantamento->setChecked(true);
    // toggled fires only when the state changes, so a box that was already ticked would not
    // refresh the field and vINFORMA_ADTO without this direct call.
    ckbInformaValorAdiantamentoClick();
    ckbImprimirGraxaria->setChecked(false);
    m_adiantamento->close();
    m_adiantamento->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), vORDEM_COMPRA);
    m_adiantamento->open();
    edtValorAdiantamento->setValue(m_adiantamento->fieldByName(QStringLiteral("VALOR")).value().toDouble());
    // Copied directly as well, because textChanged stays silent when the new text equals the old
    // one.
    vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value();
    nomeArquivoRomaneio.clear();
    nomeArquivoRomaneioLotes.clear();
}

void TF_OrdemCompraDetalheRelAdiantamento::ckbInformaValorAdiantamentoClick()
{
    const bool informa = ckbInformaValorAdiantamento->isChecked();
    // The cleared amount does not come back when the box is ticked again; only FormShow loads it
    // from the database.
    if (!informa)
        edtValorAdiantamento->setValue(0);
    edtValorAdiantamento->setReadOnly(!informa);
    QPalette paleta = edtValorAdiantamento->palette();
    // The colour comes from the window's palette, not the field's own, whose Base may already hold
    // the button colour from an earlier untick.
    paleta.setColor(QPalette::Base, palette().color(informa ? QPalette::Base : QPalette::Button));
    edtValorAdiantamento->setPalette(paleta);
    vINFORMA_ADTO = informa ? 1 : 0;
}

QString TF_OrdemCompraDetalheRelAdiantamento::layoutAcerto() const
{
    // An empty text stands for parameters that are not open. Trimming lets a setting padded with
    // blanks still match "A" or "C".
    return m_parametros->isActive() ? m_parametros->fieldByName(QStringLiteral("LAYOUT_ACERTO")).asString().trimmed()
                                    : QString();
}

// Builds the report for the company's layout and returns a pointer to it, or null when the layout
// is neither A nor begins with B or C. The window owns the report, and the next call destroys it,
// so callers must not keep the pointer beyond that.
const platform::report::Report *TF_OrdemCompraDetalheRelAdiantamento::PreparaRelatorio(
    double ordem, double adiantamento, double filtraLote, double informaAdto, double reciboUnico, double graxaria)
{
    m_parametros->close();
    m_parametros->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
    m_parametros->open();
    const QString layout = layoutAcerto();
    // Both earlier reports are dropped before the queries they were built on are closed and
    // reopened.
    m_relatorio.reset();
    m_relatorioAcertoA.reset();
    m_parametroCompra->close();
    // The company code comes from the row just opened, so this query has to follow m_parametros.
    m_parametroCompra->setParam(QStringLiteral("CODIGO_EMPRESA"), m_parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    m_parametroCompra->open();
    if (layout == QLatin1String("A")) {
        Query &q = *m_relatorioA;
        q.close();
        q.setParam(QStringLiteral("ADIANTAMENTO"), adiantamento);
        q.setParam(QStringLiteral("INFORMA_ADTO"), informaAdto);
        q.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
        q.setParam(QStringLiteral("FILTRA_LOTE_ABATE"), filtraLote);
        q.setParam(QStringLiteral("aliquota_funrural"), v_aliquota_funrural);
        q.setParam(QStringLiteral("GRAXARIA"), graxaria);
        q.open();
        m_formaPagamento->close();
        m_formaPagamento->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
        m_formaPagamento->setParam(QStringLiteral("FILTRA_LOTE_ABATE"), filtraLote);
        m_formaPagamento->open();
        RelatorioAcertoA::Opcoes o;
        // Gives an empty text when the query has no row, so a report without data still gets its
        // header options.
        auto texto = [&q](const char *c) { return q.isEmpty() ? QString() : q.fieldByName(QLatin1String(c)).asString(); };
        auto parametro = [this](const char *c) { return m_parametros->fieldByName(QLatin1String(c)).value(); };
        q.first();
        // The text is split by position: the first 10 characters are the date, and the next 9 hold
        // the blank and the time. A text with the date alone leaves the hour empty.
        const QString inicio = texto("DATA_INICIO");
        o.ordem = inteiro(ordem);
        o.assessor = texto("ASSESSOR");
        o.pecuarista = texto("PECUARISTA");
        o.propriedade = texto("PROPRIEDADE_RURAL");
        o.cidade = texto("CIDADE");
        o.data = inicio.left(10);
        o.uf = texto("NOMEUF");
        o.lote = texto("NUMERO_LOTE");
        o.hora = inicio.mid(10, 9).trimmed();
        const QString moeda = texto("DESCRICAO_MOEDA").toUpper();
        // Guarani totals show no decimals, dollar totals show two to four, and a currency that is
        // empty or unknown uses the plain format without a prefix.
        o.formatoTotalGeral = moeda == QLatin1String("DOLAR")     ? QStringLiteral("USD ,#0.00##")
                              : moeda == QLatin1String("GUARANI") ? QStringLiteral("GS ,#0")
                                                                  : QStringLiteral(",#0.00##");
        o.vencimentos = m_formaPagamento->fieldByName(QStringLiteral("VENCIMENTO")).asString();
        o.agruparPorIdade = AgruparPorIdade;
        o.contasNoCabecalho = ckbImprimirContasBancarias->isChecked();
        // A company without a row in the purchase parameters counts as not using the payee's
        // account.
        o.contaBancariaFavorecido =
            !m_parametroCompra->isEmpty() && m_parametroCompra->fieldByName(QStringLiteral("CONTA_BANCARIA_FAVORECIDO")).value().toInt() == 1;
        // An empty country setting converts to 0, which differs from 55, so the currency is shown
        // in that case too.
        o.mostraMoeda = framework::ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != 55;
        o.digitaFunrural = parametro("DIGITA_FUNRURAL_ORDEM_COMPRA").toInt() == 1;
        o.imprimeInss = parametro("IMPRIME_INSS").toInt() == 1;
        o.imprimeFreteComissaoGta = parametro("IMPR_FRETE_COMISS_DESPESA_GTA").toInt() == 1;
        o.descricaoFunrural = parametro("DESCRICAO_FUNRURAL").toString();
        o.descricaoFundepec = parametro("DESCRICAO_CAMPO_FUNDEPEC").toString();
        o.descricaoFundeinfra = parametro("DESCRICAO_CAMPO_FUNDEINFRA").toString();
        o.usuario = framework::RetornaUsuario();
        o.logotipo = framework::RetornaLogotipo();
        m_relatorioAcertoA = std::make_unique<RelatorioAcertoA>(framework::DataBase(), q, o);
        return &m_relatorioAcertoA->report();
    }
    // Only the first letter is compared here, so a setting such as "B1" also takes this branch,
    // while design A must match exactly.
    if (layout.startsWith(QLatin1Char('B')) || layout.startsWith(QLatin1Char('C'))) {
        Query &q = *m_relatorioB;
        q.close();
        // Design C covers every lot of the order.
        q.setParam(QStringLiteral("FILTRA_LOTE_ABATE"), layout.startsWith(QLatin1Char('C')) ? 0.0 : filtraLote);
        q.setParam(QStringLiteral("ADIANTAMENTO"), adiantamento);
        q.setParam(QStringLiteral("INFORMA_ADTO"), informaAdto);
        q.setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem);
        q.setParam(QStringLiteral("IMPRIME_RECIBO_UNICO"), reciboUnico);
        q.setParam(QStringLiteral("GRAXARIA"), graxaria);
        // Designs B and C take their rate from vALIQUOTA_FUNRURAL_B, while design A uses
        // v_aliquota_funrural. A caller that sets a rate must fill the field of the layout in use.
        q.setParam(QStringLiteral("ALIQUOTA_FUNRURAL"), vALIQUOTA_FUNRURAL_B);
        q.open();
        RelatorioAcertoB::Opcoes opcoes;
        opcoes.ordem = ordem;
        opcoes.agruparPorIdade = AgruparPorIdade;
        opcoes.layoutC = layout == QLatin1String("C");
        opcoes.logotipo = framework::RetornaLogotipo();
        m_relatorio = std::make_unique<RelatorioAcertoB>(framework::DataBase(), q, opcoes);
        return &m_relatorio->report();
    }
    // Callers handle the null themselves: preview and print stop with a message, while the mail
    // leaves the report out.
    return nullptr;
}

// Reads the controls right before a report is made. vINFORMA_ADTO is not read here because
// ckbInformaValorAdiantamentoClick already keeps it current.
void TF_OrdemCompraDetalheRelAdiantamento::leCampos()
{
    vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value();
    vIMPRIME_GRAXARIA = ckbImprimirGraxaria->isChecked() ? 1 : 0;
}

// Shared start of preview and print. The user has already been told when null comes back, so the
// callers simply return.
const platform::report::Report *TF_OrdemCompraDetalheRelAdiantamento::relatorioDaTela()
{
    leCampos();
    const platform::report::Report *r = PreparaRelatorio(vORDEM_COMPRA, vVALOR_ADIANTAMENTO, vFILTRA_LOTE_ABATE,
                                                         vINFORMA_ADTO, vIMPRIME_RECIBO_UNICO, vIMPRIME_GRAXARIA);
    if (!r)
        Messages::information(QStringLiteral("Layout do acerto não configurado nos parâmetros da empresa."), this);
    return r;
}

void TF_OrdemCompraDetalheRelAdiantamento::B_VisualizaClick()
{
    const platform::report::Report *r = relatorioDaTela();
    if (!r)
        return;
    framework::TF_Preview preview(this);
    preview.Execute(*r);
}

void TF_OrdemCompraDetalheRelAdiantamento::B_ImprimeClick()
{
    const platform::report::Report *r = relatorioDaTela();
    if (!r)
        return;
    // The pages are laid out from the report alone, before a printer is chosen, so the choice in
    // the dialog does not change the layout.
    const platform::report::ReportDocument documento = platform::report::ReportLayouter::layout(*r);
    QPrinter impressora;
    QPrintDialog dialogo(&impressora, this);
    if (platform::ui::ModalRunner::run(dialogo) != QDialog::Accepted)
        return;
    platform::report::ReportPainter::print(documento, impressora);
}

void TF_OrdemCompraDetalheRelAdiantamento::B_EnviaClick()
{
    leCampos();
    EnviarEmail();
}

// Writes the slaughter tickets into pasta and returns the bare file names, which the caller
// resolves against the same folder. The result is one PDF or one text file per lot, depending on
// the configured layout. m_parametros must already be open, and a PDF that cannot be written
// raises an exception that EnviarEmail turns into a message.
QStringList TF_OrdemCompraDetalheRelAdiantamento::GeraArquivosRomaneio(const QDir &pasta)
{
    using namespace purchase_orders::tickets;
    QStringList nomes;
    // Upper-cased so that the setting matches a layout whichever way it was typed.
    const QString configurado = framework::ValorConfiguracao(QStringLiteral("LAYOUT_ROMANEIO_ORDEM_COMPRA")).toString().toUpper();
    const std::optional<TicketLayout> layout = fileLayoutFor(configurado);
    if (!layout) {
        // Layout H: one PDF of the lots of the list.
        RomaneioAbateH::Pedido pedido;
        pedido.ordem = vORDEM_COMPRA;
        pedido.lote = 0;
        pedido.desclassificacaoBanda = m_parametros->fieldByName(QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA")).value().toInt() == 1;
        pedido.usuario = framework::RetornaUsuario();
        pedido.logotipo = framework::RetornaLogotipo();
        RomaneioAbateH romaneio(framework::DataBase(), pedido);
        nomeArquivoRomaneio = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + inteiro(vORDEM_COMPRA) + QStringLiteral(".PDF");
        QString erro;
        // writePdf reports failure through its result, so it is turned into an exception here;
        // otherwise the caller would go on to attach a file that was not written.
        if (!platform::report::ReportPainter::writePdf(platform::report::ReportLayouter::layout(romaneio.report()),
                                                        pasta.filePath(nomeArquivoRomaneio), &erro))
            throw std::runtime_error(erro.toStdString());
        return {nomeArquivoRomaneio};
    }
    // The tickets read the database unless the window was handed a source.
    DbTicketSource doBanco(framework::DataBase());
    TicketDataSource &fonte = fonteRomaneio ? *fonteRomaneio : doBanco;
    m_lotes->close();
    m_lotes->open();
    // With no lot listed the loop does not run and the returned list is empty, so no ticket is
    // attached.
    for (int i = 0; i < m_lotes->recordCount(); ++i) {
        const double lote = m_lotes->valueAt(i, 0).toDouble();
        // Order 1234 and lot 56 give ROMANEIO_DE_ABATE_ACERTO_OC1234LOTE_56.txt. The lot number
        // keeps the files of one order from overwriting each other in the shared folder.
        nomeArquivoRomaneioLotes = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + inteiro(vORDEM_COMPRA)
                                   + QStringLiteral("LOTE_") + inteiro(lote) + QStringLiteral(".txt");
        // The request and the text report are created anew for each lot, so nothing carries over
        // from one ticket to the next.
        TicketRequest pedido;
        pedido.lotId = lote;
        pedido.companyCode = m_parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value().toDouble();
        platform::textprint::TextReport relatorio;
        writeTicketFile(*layout, relatorio, fonte, pedido, pasta.filePath(nomeArquivoRomaneioLotes));
        nomes << nomeArquivoRomaneioLotes;
    }
    return nomes;
}

// Asks for confirmation, builds the report, composes the mail from its first row, produces the
// files and queues everything last. Because queuing comes at the end, a file that fails leaves no
// half-filled mail behind.
void TF_OrdemCompraDetalheRelAdiantamento::EnviarEmail()
{
    if (Messages::show(platform::ui::MessageType::Warning,
                       QStringLiteral("Deseja enviar o acerto para o email do Pecuarista?"),
                       platform::ui::MessageButtons::YesNo, this, QStringLiteral("Atenção"))
        != platform::ui::mrYes)
        return;
    m_parametrosEmail->close();
    m_parametrosEmail->open();
    const platform::report::Report *r = PreparaRelatorio(vORDEM_COMPRA, vVALOR_ADIANTAMENTO, vFILTRA_LOTE_ABATE,
                                                         vINFORMA_ADTO, vIMPRIME_RECIBO_UNICO, vIMPRIME_GRAXARIA);
    ValoresEmail valores;
    // Picks the query that PreparaRelatorio has just opened. When it returned null, this refers to
    // the B query, but the test of r below comes first and keeps it from being read.
    Query &q = layoutAcerto() == QLatin1String("A") ? *m_relatorioA : *m_relatorioB;
    if (r && !q.isEmpty()) {
        // The report was built over this same query, so the cursor is put on the first row before
        // the fields are read.
        q.first();
        // A null slaughter date becomes an invalid QDate, whose text is empty.
        valores.dataAbate = q.fieldByName(QStringLiteral("DATA_ABATE")).value().toDate().toString(QStringLiteral("dd/MM/yyyy"));
        valores.nomeFantasiaEmpresa = q.fieldByName(QStringLiteral("NOME_FANTASIA_EMPRESA")).asString();
        valores.cidadeEmpresa = q.fieldByName(QStringLiteral("CIDADE_EMPRESA")).asString();
        valores.ufEmpresa = q.fieldByName(QStringLiteral("UF_EMPRESA")).asString();
        valores.pecuarista = q.fieldByName(QStringLiteral("PECUARISTA")).asString();
        valores.emailComprador = q.fieldByName(QStringLiteral("E_MAIL_COMPRADOR")).asString();
        valores.emailPecuarista = q.fieldByName(QStringLiteral("E_MAIL_PECUARISTA")).asString();
    }
    ModeloEmail modelo;
    // Without a row for the process, modelo keeps its initial values and montaEmailAcerto decides
    // on those.
    if (!m_parametrosEmail->isEmpty()) {
        modelo.processo = m_parametrosEmail->fieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).value().toInt();
        modelo.remetente = m_parametrosEmail->fieldByName(QStringLiteral("EMAIL_REMETENTE")).asString();
        modelo.assunto = m_parametrosEmail->fieldByName(QStringLiteral("ASSUNTO")).asString();
        modelo.mensagem = m_parametrosEmail->fieldByName(QStringLiteral("MENSAGEM")).asString();
    }
    const auto montado = montaEmailAcerto(modelo, valores);
    // montado holds either the finished mail or an error text. abortSilently has to leave the
    // method here, because std::get below throws when the variant holds the text.
    if (const QString *erro = std::get_if<QString>(&montado)) {
        Messages::error(*erro, this);
        platform::ui::abortSilently();
    }
    const EmailAcerto &email = std::get<EmailAcerto>(montado);

    // The files go to a folder of this run only, under names no other run
    // uses, and go with it once they are stored; the outbox keeps their names.
    QList<Anexo> anexos;
    try {
        QTemporaryDir pasta;
        if (!pasta.isValid())
            throw std::runtime_error("pasta temporária indisponível");
        const QDir dir(pasta.path());
        // Loads the whole file into memory under its bare name, so the attachment outlives the
        // temporary folder. A file that cannot be opened stops the mail instead of being skipped.
        auto anexa = [&anexos, &dir](const QString &nome) {
            QFile f(dir.filePath(nome));
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(QStringLiteral("arquivo %1 não foi gerado").arg(nome).toStdString());
            anexos.append({nome, f.readAll()});
        };
        const QString acerto = QStringLiteral("ACERTO_OC") + inteiro(vORDEM_COMPRA) + QStringLiteral(".PDF");
        // r is null when no known layout is configured, and the settlement PDF is then left out.
        // For order 1234 the attachment is named ACERTO_OC1234.PDF.
        if (r) {
            QString erro;
            if (!platform::report::ReportPainter::writePdf(platform::report::ReportLayouter::layout(*r),
                                                            dir.filePath(acerto), &erro))
                throw std::runtime_error(erro.toStdString());
            anexa(acerto);
        }
        if (chkRomaneioDoAbate->isChecked()) {
            // GeraArquivosRomaneio sets this name only for the single PDF, so it is cleared to
            // keep an earlier PDF's name from remaining when tickets are made per lot.
            nomeArquivoRomaneio.clear();
            for (const QString &nome : GeraArquivosRomaneio(dir))
                anexa(nome);
        }
        // Reached only when the files asked for have been written and read back. The company is
        // that of the order, taken from the parameters PreparaRelatorio opened.
        enfileiraEmailAcerto(framework::DataBase(), email, modelo.processo,
                             m_parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value().toInt(), anexos);
    } catch (const platform::db::DbError &e) {
        // Handlers are tried in order, so DbError stands before the general one and its own
        // message() is what the user sees.
        Messages::error(QStringLiteral("Erro ao gerar Notificação. Erro: ") + e.message(), this);
    } catch (const std::exception &e) {
        // The failures thrown above for the folder, the PDFs and absent files end here.
        // toStdString and fromStdString both use UTF-8, so accents in those texts survive the trip
        // through the exception.
        Messages::error(QStringLiteral("Erro ao gerar Notificação. Erro: ") + QString::fromStdString(e.what()), this);
    }
}

} // namespace purchase_orders::settlement
