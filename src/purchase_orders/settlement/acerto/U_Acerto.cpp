/*
 * Shows the settlements of one purchase order and lets the user maintain how each is paid. Three
 * windows work on two shared queries: the list owns the settlement query, the detail shows that
 * query's current row and owns the payment lines, and the item form edits the current line
 * directly in the detail's query. An edit goes from the item form's fields to that query, through
 * the check before posting, and the lines are then read again. The settlement's own figures are
 * read-only here. The item form also takes the net value, the company and the company's parameters
 * from the list, so the list must be open with a current row.
 */
#include "U_Acerto.h"

#include "acertoregras.h"

#include "dbtext.h"

#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace purchase_orders::settlement {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::Messages;
using platform::ui::connectGuarded;

namespace {

// Amount columns that get the two-decimal format after each open. Each name must stay in the
// list's SELECT, since it is looked up there by name; "Valor Total" is a second alias of
// VALOR_LIQUIDO.
const char *const ColunasValor[] = {"VALOR_BRUTO", "ICMS_ORIGEM", "VALOR_ADIANTAMENTO", "VALOR_FUNRURAL",
                                    "VALOR_LIQUIDO", "VALOR_DESPESAS", "Valor Total", "VALOR_IRRF", "VALOR_CSLL"};

// True for a changed line and for a new one. Callers use it to call edit() only when needed, which
// keeps a line being inserted in its insert state.
bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

// An edit bound to a field; a read-only one shows the field's display format.
QLineEdit *texto(Query *q, const char *nome, const char *coluna, bool somenteLeitura = true)
{
    QLineEdit *e = nullptr;
    // The read-only variant is a display control that Tab passes over; the editable one writes to
    // the field through the data link. Neither gets a parent here: the layout it is added to hands
    // it to the window.
    if (somenteLeitura) {
        e = new payables::DBText(q, QString::fromUtf8(coluna));
        e->setFocusPolicy(Qt::NoFocus);
    } else {
        e = new QLineEdit;
        DataLink::bind(e, q, QString::fromUtf8(coluna));
    }
    e->setObjectName(QLatin1String(nome));
    return e;
}

QToolButton *botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// The company comes from the purchase order, and the list holds settlements of a single order, so
// it is the same whichever row is current.
QVariant empresaDoAcerto(const TF_Acerto &lista)
{
    return lista.MainTable->fieldByName(QStringLiteral("Empresa")).value();
}

} // namespace

// ---------------------------------------------------------------- list

TF_Acerto::TF_Acerto(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_Acerto"));
    setCaption("TF_Acerto", "Acerto");
    setToolButtonShown(B_Novo, false);
    setToolButtonShown(B_Exclui, false);
    // One row per settlement of the order, limited to situation 'C'. The invoice numbers and the
    // two tax amounts come from subqueries, so several of them do not multiply the row, and the
    // left joins keep a settlement that has no entry invoice or property. NFP is cut at 70
    // characters. DEVOLUCAO is 1 when no lot is tied to the settlement and 0 otherwise.
    MainTable->setSql({
        QStringLiteral("SELECT /*PRG# 7345*/ DISTINCT A.ID_ACERTO, A.ID_ORDEM_COMPRA_GADO, E.CODIGO_ENTIDADE,"),
        QStringLiteral("       E.NOME AS PROPRIETARIO, CAST(A.DATA AS date) AS DATA, A.USUARIO, A.ID_PROPRIEDADE_RURAL,"),
        QStringLiteral("       P.INSCRICAO_ESTADUAL AS INSCRICAO_PRODUTOR, P.DESCRICAO,"),
        QStringLiteral("       A.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA AS NOTA_ENTRADA,"),
        QStringLiteral("       A.VALOR_BRUTO, A.ICMS_ORIGEM, A.ALIQUOTA_FUNRURAL, A.VALOR_ADIANTAMENTO, A.VALOR_FUNRURAL,"),
        QStringLiteral("       A.VALOR_LIQUIDO, A.VALOR_DESPESAS, A.ENCERRADO, O.COMPRA_TRANSFERENCIA,"),
        QStringLiteral("       O.CODIGO_EMPRESA AS \"Empresa\","),
        QStringLiteral("       LEFT((SELECT string_agg(NF.NUMERO_NOTA, ', ' ORDER BY NF.NUMERO_NOTA)"),
        QStringLiteral("               FROM XARVO_PEC.NOTA_FISCAL_PRODUTOR NF"),
        QStringLiteral("              WHERE NF.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO), 70) AS \"NFP\","),
        QStringLiteral("       A.VALOR_LIQUIDO AS \"Valor Total\", A.SITUACAO_ACERTO, A.CANCELADO,"),
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM XARVO_PEC.ACERTO_LOTE AL WHERE AL.ID_ACERTO = A.ID_ACERTO)"),
        QStringLiteral("            THEN 0 ELSE 1 END AS DEVOLUCAO,"),
        QStringLiteral("       CAST(A.DATA_ICMS AS date) AS DATA_ICMS, A.CIDADE_ICMS, A.ESPECIE_ICMS, LEFT(A.DOCUMENTO_ICMS, 400) AS DOCUMENTO_ICMS,"),
        QStringLiteral("       A.SERIE_ICMS, N.SITUACAO, CI.UF,"),
        QStringLiteral("       COALESCE((SELECT SUM(T.IMPOSTO_CREDITADO) FROM XARVO_MAT.TRIBUTACAO_ENTRADA T"),
        QStringLiteral("                  WHERE T.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("                    AND T.CODIGO_TIPO_TRIBUTACAO = 1 AND T.CODIGO_TIPO_IMPOSTO = 5), 0) AS VALOR_IRRF,"),
        QStringLiteral("       COALESCE((SELECT SUM(T.IMPOSTO_CREDITADO) FROM XARVO_MAT.TRIBUTACAO_ENTRADA T"),
        QStringLiteral("                  WHERE T.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("                    AND T.CODIGO_TIPO_TRIBUTACAO = 1 AND T.CODIGO_TIPO_IMPOSTO = 11), 0) AS VALOR_CSLL"),
        QStringLiteral("  FROM XARVO_PEC.ACERTO A"),
        QStringLiteral("  JOIN XARVO_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral("  LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = A.ID_PROPRIEDADE_RURAL"),
        QStringLiteral("  LEFT JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.CEP CP ON CP.CEP = P.CEP"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE"),
        QStringLiteral("  LEFT JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral(" WHERE A.ID_ORDEM_COMPRA_GADO = CAST(:id_ordem_compra_gado AS integer)"),
        QStringLiteral("   AND A.SITUACAO_ACERTO = 'C'"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral(" ORDER BY DATA, ID_ACERTO"),
        QStringLiteral("/* Clausula ORDER BY */")});
    // The settlement row is the database's: its update object stores nothing.
    MainTable->setUpdateSql({{QStringLiteral("/* acerto calculado pelo banco */")},
                             {QStringLiteral("/* acerto calculado pelo banco */")},
                             {QStringLiteral("/* acerto calculado pelo banco */")}});
    // The order is read from the member at each open, so FIdOrdemCompraGado must be set before the
    // list is opened or refreshed.
    MainTable->events().beforeOpen = [this](Query &q) {
        q.setParam(QStringLiteral("id_ordem_compra_gado"), FIdOrdemCompraGado);
    };
    DBGrid1 = new platform::ui::QueryGrid(MainTable, clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->queryModel()->setColumns({QStringLiteral("DATA"), QStringLiteral("CODIGO_ENTIDADE"),
                                       QStringLiteral("PROPRIETARIO"), QStringLiteral("ID_PROPRIEDADE_RURAL"),
                                       QStringLiteral("DESCRICAO")});
    Grid = DBGrid1;
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(DBGrid1);

    // The company's parameters; the query is opened in FormShow, once the company is known.
    m_parametros = std::make_unique<Query>(framework::DataBase());
    m_parametros->setObjectName(QStringLiteral("Q_Parametros"));
    m_parametros->setSql({QStringLiteral("SELECT /*PRG# 7345*/ * FROM XARVO_PEC.PARAMETROS"),
                          QStringLiteral(" WHERE CODIGO_EMPRESA = CAST(:codigo_empresa AS integer)")});
    // A plain pointer to the same query, through which the item form reads EMPENHO_TRANSFERENCIA;
    // m_parametros keeps the ownership.
    Q_Parametros = m_parametros.get();

    // Made once and reused for each settlement opened. It binds its controls to MainTable, so it
    // has to come after that query is set up.
    F_AcertoDetalhe = new TF_AcertoDetalhe(*this, this);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_AlteraClick(); });
    resize(680, 420);
}

TF_Acerto::~TF_Acerto() = default;

// The base class goes first: the company below is taken from the current settlement row.
void TF_Acerto::FormShow()
{
    TF_EntryGrid5::FormShow();
    DBGrid1->resizeColumnsToContents();
    // Closed before the parameter changes, so that showing the list for an order of another
    // company reads that company's row.
    m_parametros->close();
    m_parametros->setParam(QStringLiteral("codigo_empresa"), empresaDoAcerto(*this));
    m_parametros->open();
}

// Headings and formats are put on again after each open. Two columns are headed "Nome", the
// owner's and the property's; in the grid each stands right after its code.
void TF_Acerto::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    const std::pair<const char *, const char *> rotulos[] = {{"DATA", "Data"}, {"CODIGO_ENTIDADE", "Pecuarista"},
                                                             {"PROPRIETARIO", "Nome"},
                                                             {"ID_PROPRIEDADE_RURAL", "Propriedade Rural"},
                                                             {"DESCRICAO", "Nome"}};
    for (const auto &[c, r] : rotulos)
        MainTable->fieldByName(QLatin1String(c)).setDisplayLabel(QString::fromUtf8(r));
    for (const char *c : ColunasValor)
        MainTable->fieldByName(QString::fromUtf8(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    // The rate keeps four decimals, where the amounts above are shown with two.
    MainTable->fieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).setDisplayFormat(QStringLiteral("##,###,##0.0000"));
    for (const char *c : {"DATA", "DATA_ICMS"})
        MainTable->fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
}

// Opens the detail on the current row. The test is needed because a double click or the toolbar
// may come while the list is closed or empty.
void TF_Acerto::B_AlteraClick()
{
    if (MainTable->isActive() && !MainTable->isEmpty())
        F_AcertoDetalhe->AlteraRegistro(*MainTable);
}

// ---------------------------------------------------------------- settlement detail

TF_AcertoDetalhe::TF_AcertoDetalhe(TF_Acerto &lista, QWidget *parent) : TF_DetailGrid5(parent), m_lista(lista)
{
    setObjectName(QStringLiteral("F_AcertoDetalhe"));
    setCaption("TF_AcertoDetalhe", "Detalhe Acerto");
    // Settlements come from the database's billing: none is started here.
    setToolButtonShown(B_Novo, false);
    Novo1->setVisible(false);
    // The detail has no settlement query of its own: its controls follow the list's current row,
    // so moving or reopening the list changes what is shown here.
    Query *acerto = lista.MainTable;
    auto *v = new QVBoxLayout(clientArea());

    auto *cabecalho = new QGridLayout;
    DBEdit1 = texto(acerto, "DBEdit1", "DATA");
    DBEdit2 = texto(acerto, "DBEdit2", "CODIGO_ENTIDADE");
    DBEdit3 = texto(acerto, "DBEdit3", "PROPRIETARIO");
    DBEdit4 = texto(acerto, "DBEdit4", "ID_PROPRIEDADE_RURAL");
    DBEdit5 = texto(acerto, "DBEdit5", "DESCRICAO");
    cabecalho->addWidget(new QLabel(QStringLiteral("Data")), 0, 0);
    cabecalho->addWidget(DBEdit1, 0, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Pecuarista")), 1, 0);
    cabecalho->addWidget(DBEdit2, 1, 1);
    cabecalho->addWidget(DBEdit3, 1, 2);
    cabecalho->addWidget(new QLabel(QStringLiteral("Propriedade Rural")), 2, 0);
    cabecalho->addWidget(DBEdit4, 2, 1);
    cabecalho->addWidget(DBEdit5, 2, 2);
    cabecalho->setColumnStretch(2, 1);
    v->addLayout(cabecalho);

    GroupBox1 = new QGroupBox(QStringLiteral("Faturamento"), clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *fat = new QGridLayout(GroupBox1);
    // Describes one caption and amount of the billing box: the caption goes to column coluna0 and
    // the value to the next. "Líquido" with 1 and 4 has its caption in column 4 of the second row
    // and its value in column 5.
    struct Valor {
        const char *nome, *rotulo, *coluna;
        int linha, coluna0;
    };
    const Valor valores[] = {{"DBText1", "Valor Bruto", "VALOR_BRUTO", 0, 0},
                             {"DBText2", "ICMS Origem", "ICMS_ORIGEM", 0, 2},
                             {"DBText3", "NFP", "NFP", 0, 4},
                             {"DBText4", "Desconto", "VALOR_FUNRURAL", 1, 0},
                             {"DBText5", "Adiantamentos", "VALOR_ADIANTAMENTO", 1, 2},
                             {"DBText6", "Líquido", "VALOR_LIQUIDO", 1, 4},
                             {"DBText7", "IRRF", "VALOR_IRRF", 2, 0},
                             {"DBText8", "CSLL", "VALOR_CSLL", 2, 2}};
    for (const Valor &c : valores) {
        fat->addWidget(new QLabel(QString::fromUtf8(c.rotulo)), c.linha, c.coluna0);
        QLineEdit *e = texto(acerto, c.nome, c.coluna);
        e->setAlignment(Qt::AlignRight);
        // Compared as a string_view, since == on two char pointers would compare addresses. The
        // discount's cell takes a small row of its own, with the percentage captions in front of
        // the amount.
        if (std::string_view(c.coluna) == "VALOR_FUNRURAL") {
            auto *h = new QHBoxLayout;
            h->addWidget(new QLabel(QStringLiteral("2.3")));
            h->addWidget(new QLabel(QStringLiteral("%")));
            h->addWidget(e, 1);
            fat->addLayout(h, c.linha, c.coluna0 + 1);
        } else {
            fat->addWidget(e, c.linha, c.coluna0 + 1);
        }
    }
    v->addWidget(GroupBox1);

    // The payment lines of the settlement, limited to situation 'C'. Payment form, title species
    // and commitment are inner joins, so a line without a match in one of them would not come back
    // when the lines are read again.
    m_formaPagamento = std::make_unique<Query>(framework::DataBase());
    Query &fp = *m_formaPagamento;
    fp.setObjectName(QStringLiteral("Q_FormaPagamento"));
    fp.setSql({QStringLiteral("SELECT /*PRG# 7346*/ AF.ID_ACERTO_FORMA_PAGAMENTO, AF.ID_ACERTO, AF.CODIGO_FORMA_PAGAMENTO,"),
               QStringLiteral("       FP.DESCRICAO AS \"Forma Pagamento\", AF.SEQUENCIAL_ESPECIE_TITULO,"),
               QStringLiteral("       ET.CODIGO_ESPECIE AS \"Especie Titulo\", ET.DESCRICAO AS \"Descrição Espécie Titulo\","),
               QStringLiteral("       CAST(AF.DATA AS date) AS DATA, AF.PERCENTAGEM, AF.VALOR, AF.SEQUENCIAL_TITULO_PAGAR,"),
               QStringLiteral("       AF.CODIGO_EMPENHO, EM.DESCRICAO AS \"Empenho\", AF.SITUACAO_PAGAMENTO, FP.DIAS"),
               QStringLiteral("  FROM XARVO_PEC.ACERTO_FORMA_PAGAMENTO AF"),
               QStringLiteral("  JOIN XARVO_MAT.FORMA_PAGAMENTO FP ON FP.CODIGO_FORMA_PAGAMENTO = AF.CODIGO_FORMA_PAGAMENTO"),
               QStringLiteral("  JOIN XARVO_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = AF.SEQUENCIAL_ESPECIE_TITULO"),
               QStringLiteral("  JOIN XARVO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = AF.CODIGO_EMPENHO"),
               QStringLiteral(" WHERE AF.ID_ACERTO = CAST(:id_acerto AS integer)"),
               QStringLiteral("   AND AF.SITUACAO_PAGAMENTO = 'C'"),
               QStringLiteral(" ORDER BY AF.DATA, AF.ID_ACERTO_FORMA_PAGAMENTO")});
    // Changes are cached in the query and sent with the statements below. Those name the table's
    // own columns only; the descriptions from the joins are for display and are not written.
    fp.setCachedUpdates(true);
    platform::db::UpdateSql upd;
    // The settlement and the situation are not updated: a line stays with the settlement it was
    // created for. The row is found by the key as it was read, through the OLD_ parameter.
    upd.modifySql << QStringLiteral("UPDATE /*PRG# 7346*/ XARVO_PEC.ACERTO_FORMA_PAGAMENTO SET")
                  << QStringLiteral("  CODIGO_FORMA_PAGAMENTO = :CODIGO_FORMA_PAGAMENTO,")
                  << QStringLiteral("  SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,")
                  << QStringLiteral("  DATA = :DATA, PERCENTAGEM = :PERCENTAGEM, VALOR = :VALOR,")
                  << QStringLiteral("  CODIGO_EMPENHO = :CODIGO_EMPENHO")
                  << QStringLiteral(" WHERE ID_ACERTO_FORMA_PAGAMENTO = :OLD_ID_ACERTO_FORMA_PAGAMENTO");
    upd.insertSql << QStringLiteral("INSERT /*PRG# 7346*/ INTO XARVO_PEC.ACERTO_FORMA_PAGAMENTO")
                  << QStringLiteral("  (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO,")
                  << QStringLiteral("   DATA, PERCENTAGEM, VALOR, CODIGO_EMPENHO, SITUACAO_PAGAMENTO)")
                  << QStringLiteral("VALUES (:ID_ACERTO_FORMA_PAGAMENTO, :ID_ACERTO, :CODIGO_FORMA_PAGAMENTO,")
                  << QStringLiteral("  :SEQUENCIAL_ESPECIE_TITULO, :DATA, :PERCENTAGEM, :VALOR, :CODIGO_EMPENHO, :SITUACAO_PAGAMENTO)");
    upd.deleteSql << QStringLiteral("DELETE /*PRG# 7346*/ FROM XARVO_PEC.ACERTO_FORMA_PAGAMENTO")
                  << QStringLiteral(" WHERE ID_ACERTO_FORMA_PAGAMENTO = :OLD_ID_ACERTO_FORMA_PAGAMENTO");
    fp.setUpdateSql(upd);
    // Widths, formats and headings depend on fields that exist once the query is open, and the
    // lines are reopened after each action, so this runs each time.
    fp.events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("PERCENTAGEM")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        q.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
        q.fieldByName(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
        const std::pair<const char *, const char *> rotulos[] = {{"Forma Pagamento", "Forma"},
                                                                 {"Descrição Espécie Titulo", "Espécie"},
                                                                 {"PERCENTAGEM", "Porcentagem"},
                                                                 {"DATA", "Vencimento"}, {"VALOR", "Valor"}};
        for (const auto &[c, r] : rotulos)
            q.fieldByName(QString::fromUtf8(c)).setDisplayLabel(QString::fromUtf8(r));
    };
    // A new line: its key from the sequence, its settlement, in force.
    fp.events().afterInsert = [this](Query &q) {
        // The key is fetched at insert time because the INSERT statement passes it explicitly.
        q.fieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"))
            .setValue(framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_ACERTO_FORMA_PAGAMENTO")));
        q.fieldByName(QStringLiteral("ID_ACERTO")).setValue(m_lista.MainTable->fieldByName(QStringLiteral("ID_ACERTO")).value());
        // The SELECT shows situation 'C' only, so without this value a new line would disappear on
        // the next read.
        q.fieldByName(QStringLiteral("SITUACAO_PAGAMENTO")).setValue(QStringLiteral("C"));
    };
    // The check hangs on the query itself, so it covers a post from wherever it is called, not
    // just from the item form.
    fp.events().beforePost = [this](Query &q) { Q_FormaPagamentoBeforePost(q); };

    GroupBox2 = new QGroupBox(QStringLiteral("Pagamento"), clientArea());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *pag = new QHBoxLayout(GroupBox2);
    auto *botoes = new QVBoxLayout;
    SpeedButton1 = botao(GroupBox2, "SpeedButton1", QStringLiteral("+"), QStringLiteral("Inclui Forma Pagamento"));
    SpeedButton5 = botao(GroupBox2, "SpeedButton5", QStringLiteral("~"), QStringLiteral("Altera Forma Pagamento"));
    SpeedButton2 = botao(GroupBox2, "SpeedButton2", QStringLiteral("-"), QStringLiteral("Exclui Forma Pagamento"));
    for (QToolButton *b : {SpeedButton1, SpeedButton5, SpeedButton2})
        botoes->addWidget(b);
    botoes->addStretch();
    pag->addLayout(botoes);
    DBGrid2 = new platform::ui::QueryGrid(&fp, GroupBox2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->queryModel()->setColumns({QStringLiteral("Forma Pagamento"), QStringLiteral("Descrição Espécie Titulo"),
                                       QStringLiteral("PERCENTAGEM"), QStringLiteral("DATA"), QStringLiteral("VALOR")});
    // The grid is for choosing a line. Changes go through the item form, where the fields that
    // depend on each other are filled in together.
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    pag->addWidget(DBGrid2, 1);
    v->addWidget(GroupBox2, 1);

    GroupBox3 = new QGroupBox(QStringLiteral("Demonstrativo de ICMS"), clientArea());
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto *icms = new QFormLayout(GroupBox3);
    DBEdit_DataIcms = texto(acerto, "DBEdit_DataIcms", "DATA_ICMS");
    DBEdit_CidadeIcms = texto(acerto, "DBEdit_CidadeIcms", "CIDADE_ICMS");
    DBEdit_EspecieIcms = texto(acerto, "DBEdit_EspecieIcms", "ESPECIE_ICMS");
    DBEdit_SerieIcms = texto(acerto, "DBEdit_SerieIcms", "SERIE_ICMS");
    DBMemo1 = new QPlainTextEdit;
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Bound to the settlement like the fields above, but read-only, so the document text can be
    // scrolled and copied without being changed.
    DataLink::bind(DBMemo1, acerto, QStringLiteral("DOCUMENTO_ICMS"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(60);
    icms->addRow(QStringLiteral("Data"), DBEdit_DataIcms);
    icms->addRow(QStringLiteral("Cidade"), DBEdit_CidadeIcms);
    icms->addRow(QStringLiteral("Espécie"), DBEdit_EspecieIcms);
    icms->addRow(QStringLiteral("Série"), DBEdit_SerieIcms);
    icms->addRow(QStringLiteral("Documentos"), DBMemo1);
    v->addWidget(GroupBox3);

    // Buttons, double click and the popup menu all end in SpeedButton1Click with the action as
    // argument, so the saving, the cleanup and the re-reading around an action are written once.
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(Acao::Inclui); });
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton1Click(Acao::Altera); });
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton1Click(Acao::Exclui); });
    connectGuarded(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton1Click(Acao::Altera); });
    connectGuarded(Adiciona1, &QAction::triggered, this, [this] { SpeedButton1Click(Acao::Inclui); });
    connectGuarded(Modifica1, &QAction::triggered, this, [this] { SpeedButton1Click(Acao::Altera); });
    connectGuarded(Exclui1, &QAction::triggered, this, [this] { SpeedButton1Click(Acao::Exclui); });
    // A scroll area reports the menu position relative to its viewport, so the viewport and not
    // the grid does the mapping to screen coordinates.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(p)); });
    resize(720, 560);
}

TF_AcertoDetalhe::~TF_AcertoDetalhe() = default;

// The window is kept between uses, so the lines are loaded at each showing for the settlement that
// is current then.
void TF_AcertoDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    abreFormaPagamento();
}

// Reads the lines of the current settlement from the database again. Closing the query first also
// gives up a line still being edited and changes not yet sent, which the error path below makes
// use of.
void TF_AcertoDetalhe::abreFormaPagamento()
{
    m_formaPagamento->close();
    m_formaPagamento->setParam(QStringLiteral("id_acerto"), m_lista.MainTable->fieldByName(QStringLiteral("ID_ACERTO")).value());
    m_formaPagamento->open();
    DBGrid2->resizeColumnsToContents();
}

// Runs one action on the payment lines: saves a settlement still being inserted, opens the item
// form on the shared query, and reads the lines again whether the action worked or failed.
void TF_AcertoDetalhe::SpeedButton1Click(Acao acao)
{
    // The include button stands for the whole group: when it is disabled, the double click and the
    // menu entries are refused as well.
    if (!SpeedButton1->isEnabled())
        return;
    Query &acerto = *m_lista.MainTable;
    // Payment lines carry the settlement's key, so a settlement not yet saved is saved first and
    // then put back into edit.
    if (acerto.state() == Query::State::Insert) {
        Grava();
        acerto.edit();
    }
    TF_AcertoDetalheItem item(*this, this);
    // While the form is open the check before posting reaches it through m_item, to learn whether
    // the unified chart of accounts applies and to focus the field at fault.
    m_item = &item;
    // Clears the pointer on every way out, exceptions included. It is declared after item and so
    // destroyed before it, which means m_item does not point to a form that is already gone.
    struct Limpa {
        TF_AcertoDetalhe *d;
        ~Limpa() { d->m_item = nullptr; }
    } limpa{this};
    try {
        switch (acao) {
        case Acao::Inclui:
            // An insert works on an empty list too; changing and deleting need a current line and
            // do nothing without one.
            item.NovoRegistro(*m_formaPagamento);
            break;
        case Acao::Altera:
            if (!m_formaPagamento->isEmpty())
                item.AlteraRegistro(*m_formaPagamento);
            break;
        case Acao::Exclui:
            if (!m_formaPagamento->isEmpty())
                item.ExcluiRegistro(*m_formaPagamento, true, 0);
            break;
        }
    } catch (...) {
        // A failed action may leave a half-edited line in the query. It is dropped by reading
        // again, and the exception goes on to the guarded slot.
        abreFormaPagamento();
        throw;
    }
    abreFormaPagamento();
    // The settlement is returned to edit after the action, also when the user cancelled it.
    // Without a current row there is nothing to edit.
    if (acerto.state() == Query::State::Browse && acerto.currentRow() >= 0)
        acerto.edit();
}

void TF_AcertoDetalhe::Q_FormaPagamentoBeforePost(Query &q)
{
    // A line lacking a field the table requires is refused in words, the
    // entries kept and the field focused.
    const bool unificado = m_item && m_item->plano_contas_unificado == 1;
    // The rule gives back the first finding as a column and a message, and an empty optional when
    // the line is complete. Without an open item form the unified flag is taken as false and the
    // message belongs to the detail window.
    if (const std::optional<CampoFaltando> falta =
            campoFaltando(q.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value(),
                          q.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).value(),
                          q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value(), unificado)) {
        Messages::warning(falta->mensagem, m_item ? static_cast<QWidget *>(m_item) : this);
        if (m_item) {
            // Maps the refused column to its control; a column that is neither the payment form
            // nor the species leads to the commitment field.
            QWidget *campo = falta->coluna == QLatin1String("CODIGO_FORMA_PAGAMENTO") ? static_cast<QWidget *>(m_item->DBEdit1)
                             : falta->coluna == QLatin1String("SEQUENCIAL_ESPECIE_TITULO")
                                 ? static_cast<QWidget *>(m_item->DBLookupComboBox1)
                                 : static_cast<QWidget *>(m_item->DBEdit2);
            campo->setFocus(Qt::OtherFocusReason);
        }
        // Leaving by abort stops the post, so the line stays in edit with what the user typed.
        platform::ui::abortSilently();
    }
    // The rest applies to the unified chart of accounts, where the commitment code is also an
    // account number.
    if (!unificado)
        return;
    const QVariant empenho = q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    // The code must be an active financial commitment and also a ledger account without child
    // accounts, held by the settlement's company or by a company that has it as a branch. If
    // company 5 is registered as a branch of company 1, accounts of 5 and of 1 are accepted. The
    // query returns 1 or nothing, so null means refused.
    const QVariant valido = framework::DataBase().scalar(
        QStringLiteral("SELECT 1 FROM XARVO_GER.EMPENHO E"
                       "  JOIN XARVO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO"
                       " WHERE E.CODIGO_EMPENHO = $1 AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
                       "   AND (C.CODIGO_EMPRESA = $2"
                       "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM XARVO_FIS.FILIAL F"
                       "                                 WHERE F.CODIGO_EMPRESA_FILIAL = $2))"
                       "   AND XARVO_FIS.PKG_CONTA_CONTABIL_POSSUI_FILHOS(C.CONTA_CONTABIL) = 0"
                       " LIMIT 1"),
        {empenho.toInt(), empresaDoAcerto(m_lista).toInt()});
    if (valido.isNull()) {
        Messages::error(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                       "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "),
                        this);
        platform::ui::abortSilently();
    }
}

// ---------------------------------------------------------------- payment line

TF_AcertoDetalheItem::TF_AcertoDetalheItem(TF_AcertoDetalhe &detalhe, QWidget *parent)
    : TF_DetailGrid5(parent), m_detalhe(detalhe)
{
    setObjectName(QStringLiteral("F_AcertoDetalheItem"));
    setCaption("TF_AcertoDetalheItem", "Itens do Acerto Forma de Pagamento");
    // The form edits the detail's own query and keeps no copy of the line; what its handlers write
    // is at once on the row that will be posted.
    Query *fp = &detalhe.Q_FormaPagamento();

    // The species offered in the combo box. FormShow reads the first two columns by position, so
    // their order in this SELECT matters.
    m_especies = std::make_unique<Query>(framework::DataBase());
    m_especies->setObjectName(QStringLiteral("Q_EspecieTitulo"));
    m_especies->setSql({QStringLiteral("SELECT /*PRG# 7346*/ SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO"),
                        QStringLiteral("  FROM XARVO_FIN.ESPECIE_TITULO ORDER BY CODIGO_ESPECIE")});

    auto *f = new QGridLayout(clientArea());
    DBEdit1 = texto(fp, "DBEdit1", "CODIGO_FORMA_PAGAMENTO", false);
    SpeedButton12 = botao(clientArea(), "SpeedButton12", QStringLiteral("..."), QStringLiteral("Pesquisa Forma de Pagamento"));
    DBText1 = texto(fp, "DBText1", "Forma Pagamento");
    f->addWidget(new QLabel(QStringLiteral("Forma Pagamento")), 0, 0);
    f->addWidget(DBEdit1, 0, 1);
    f->addWidget(SpeedButton12, 0, 2);
    f->addWidget(DBText1, 0, 3);

    DBLookupComboBox1 = new QComboBox;
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // Bound here without entries; the choices are loaded in FormShow, which therefore refreshes
    // the link afterwards.
    DataLink::bind(DBLookupComboBox1, fp, QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"));
    f->addWidget(new QLabel(QStringLiteral("Espécie Título")), 1, 0);
    f->addWidget(DBLookupComboBox1, 1, 1, 1, 3);

    DBDateEdit1 = new QDateEdit;
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DBDateEdit1->setCalendarPopup(true);
    DataLink::bind(DBDateEdit1, fp, QStringLiteral("DATA"));
    f->addWidget(new QLabel(QStringLiteral("Vencimento")), 2, 0);
    f->addWidget(DBDateEdit1, 2, 1);

    DBEdit3 = texto(fp, "DBEdit3", "PERCENTAGEM", false);
    DBEdit3->setAlignment(Qt::AlignRight);
    f->addWidget(new QLabel(QStringLiteral("Porcentagem")), 3, 0);
    f->addWidget(DBEdit3, 3, 1);
    f->addWidget(new QLabel(QStringLiteral("%")), 3, 2);
    DBEdit4 = texto(fp, "DBEdit4", "VALOR", false);
    DBEdit4->setAlignment(Qt::AlignRight);
    f->addWidget(new QLabel(QStringLiteral("Valor")), 4, 0);
    f->addWidget(DBEdit4, 4, 1);

    lblEmpenho = new QLabel(QStringLiteral("Empenho"));
    lblEmpenho->setObjectName(QStringLiteral("lblEmpenho"));
    DBEdit2 = texto(fp, "DBEdit2", "CODIGO_EMPENHO", false);
    SpeedButton1 = botao(clientArea(), "SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisa Empenho"));
    DBText2 = texto(fp, "DBText2", "Empenho");
    f->addWidget(lblEmpenho, 5, 0);
    f->addWidget(DBEdit2, 5, 1);
    f->addWidget(SpeedButton1, 5, 2);
    f->addWidget(DBText2, 5, 3);
    f->setColumnStretch(3, 1);
    f->setRowStretch(6, 1);

    FirstTabField = DBEdit1;
    // The form code fills in name, due date and commitment, the commitment code fills in its
    // description, and the percentage fills in the amount. The searches call the same handlers
    // after a choice.
    platform::ui::ExitHandler::set(DBEdit1, [this] { DBEdit1Exit(); });
    platform::ui::ExitHandler::set(DBEdit2, [this] { DBEdit2Exit(); });
    platform::ui::ExitHandler::set(DBEdit3, [this] { DBEdit3Exit(); });
    connectGuarded(SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton12Click(); });
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    resize(560, 300);
}

TF_AcertoDetalheItem::~TF_AcertoDetalheItem() = default;

// Prepares the form for the line it was opened on: loads the species, decides whether the due date
// may be changed and reads the setting for the chart of accounts.
void TF_AcertoDetalheItem::FormShow()
{
    TF_DetailGrid5::FormShow();
    Query &fp = m_detalhe.Q_FormaPagamento();
    m_especies->close();
    m_especies->open();
    QStringList textos;
    QVariantList valores;
    // The combo box shows the species code, while the field stores the sequential key: textos and
    // valores must stay parallel, entry by entry.
    for (int r = 0; r < m_especies->recordCount(); ++r) {
        valores << m_especies->valueAt(r, 0);
        textos << m_especies->valueAt(r, 1).toString();
    }
    DataLink::of(DBLookupComboBox1)->setChoices(textos, valores);
    // The choices arrive after the binding, so the link is told to show the line's value again;
    // otherwise the box would not reflect it.
    DataLink::of(DBLookupComboBox1)->refresh();
    const bool editando = fp.state() == Query::State::Edit;
    const QVariant forma = fp.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value();
    // On an existing line the due date is locked unless the payment form is 99: form 30 opens
    // locked, form 99 or an empty one opens free. A new line starts unlocked, and DBEdit1Exit
    // decides once a form is chosen.
    travaVencimento(editando && !forma.isNull() && forma.toInt() != 99);
    // Kept in a member because the commitment search and the detail's check before posting both
    // read it while the form is open.
    plano_contas_unificado = framework::ValorConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    lblEmpenho->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
}

// Sets both properties together, so a locked date can neither be typed nor picked from the
// calendar and also looks locked.
void TF_AcertoDetalheItem::travaVencimento(bool travado)
{
    DBDateEdit1->setReadOnly(travado);
    DBDateEdit1->setEnabled(!travado);
}

// F3 opens the search belonging to the focused field.
void TF_AcertoDetalheItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        // The field is remembered before the search runs, because a handler moves the focus and
        // opens another window; the test after it must still know where F3 was pressed.
        QWidget *foco = focusWidget();
        // This is an event override and not a guarded slot, so an abort or error raised by a
        // search has to be caught here and not pass into Qt's event loop.
        platform::ui::guarded([&] {
            if (foco == DBEdit1)
                SpeedButton12Click();
            else if (foco == DBEdit2)
                SpeedButton1Click();
        });
        // The key is used up for these two fields; elsewhere F3 goes on to the base class.
        if (foco == DBEdit1 || foco == DBEdit2)
            return;
    }
    TF_DetailGrid5::keyPressEvent(event);
}

// Lets the user pick the payment form, then has DBEdit1Exit fill in what follows from it. Without
// the shared search window, or without a choice, the line stays as it was.
void TF_AcertoDetalheItem::SpeedButton12Click()
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG# 7347*/ CODIGO_FORMA_PAGAMENTO \"Código\",DESCRICAO \"Descrição\" FROM XARVO_MAT.FORMA_PAGAMENTO"),
        1, 1, 0, framework::pgSingle);
    if (escolha.isNull())
        return;
    Query &fp = m_detalhe.Q_FormaPagamento();
    // A line merely being browsed must enter edit before the code is written; a new line is
    // already in insert and stays there.
    if (!emEdicao(fp))
        fp.edit();
    fp.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).setValue(escolha);
    DBEdit1Exit();
}

// Derives the rest of the line from the payment form: its description, the due date and the
// commitment. Each run writes these again, so for a form other than 99 a date or commitment set
// earlier is replaced. An empty or zero code leaves the line untouched.
void TF_AcertoDetalheItem::DBEdit1Exit()
{
    Query &fp = m_detalhe.Q_FormaPagamento();
    const QVariant forma = fp.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value();
    if (forma.isNull() || forma.toInt() == 0)
        return;
    if (!emEdicao(fp))
        fp.edit();
    fp.fieldByName(QStringLiteral("Forma Pagamento"))
        .setValue(framework::BuscaValor(QStringLiteral("XARVO_MAT.FORMA_PAGAMENTO"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_FORMA_PAGAMENTO"), QString(), forma));
    // The days of the form are kept as a variant, so a form without days reaches the commitment
    // rule as null and not as 0.
    const QVariant dias = framework::BuscaValor(QStringLiteral("XARVO_MAT.FORMA_PAGAMENTO"), QStringLiteral("DIAS"),
                                                QStringLiteral("CODIGO_FORMA_PAGAMENTO"), QString(), forma);
    // Form 99 is the one whose due date the user sets; its date is left alone and unlocked. For
    // the others the database works the date out and the field is locked.
    if (forma.toInt() != 99) {
        // Counted from the database's date rather than the workstation's: with 30 days on 10 March
        // it gives 9 April, and a form without days falls due on the same day.
        const QVariant vencimento = framework::DataBase().scalar(
            QStringLiteral("SELECT CAST(xarvo.sysdate() AS date) + COALESCE(DIAS, 0) FROM XARVO_MAT.FORMA_PAGAMENTO"
                           " WHERE CODIGO_FORMA_PAGAMENTO = $1"),
            {forma.toInt()});
        fp.fieldByName(QStringLiteral("DATA")).setValue(vencimento);
        travaVencimento(true);
        // The date is now locked, so the focus goes to the species, the next thing to choose.
        DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
    } else {
        travaVencimento(false);
    }
    // Collects the configured commitments for empenhoDaForma, which picks one by the transfer flag
    // and the days of the form. The transfer commitment is read from the company's parameters only
    // when the order is a transfer.
    EmpenhosConfigurados empenhos;
    const bool transferencia =
        m_detalhe.lista().MainTable->fieldByName(QStringLiteral("COMPRA_TRANSFERENCIA")).value().toInt() != 0;
    if (transferencia)
        empenhos.transferencia = m_detalhe.lista().Q_Parametros->fieldByName(QStringLiteral("EMPENHO_TRANSFERENCIA")).value();
    empenhos.aPrazo = framework::ValorConfiguracao(QStringLiteral("EMPENHO_A_PRAZO"));
    empenhos.aVista = framework::ValorConfiguracao(QStringLiteral("EMPENHO_A_VISTA"));
    const QVariant empenho = empenhoDaForma(transferencia, dias, empenhos);
    // With no commitment configured, code and description are both emptied, so that neither stays
    // behind from the form chosen before.
    fp.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(empenho.isNull() ? QVariant() : QVariant(empenho.toInt()));
    fp.fieldByName(QStringLiteral("Empenho"))
        .setValue(empenho.isNull() ? QVariant()
                                   : framework::BuscaValor(QStringLiteral("XARVO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                                           QStringLiteral("CODIGO_EMPENHO"), QString(), empenho.toInt()));
}

// Offers the active financial commitments of the configured group and, with the unified chart of
// accounts, only those the check before posting would accept as accounts.
void TF_AcertoDetalheItem::SpeedButton1Click()
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    QString sql = QStringLiteral(
        "SELECT /*PRG# 7346*/ E.CODIGO_EMPENHO \"Código\", E.DESCRICAO \"Descrição\" FROM XARVO_GER.EMPENHO E"
        " WHERE E.CODIGO_GRUPO_EMPENHO = CAST(:grupo AS integer) AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1");
    QVariantMap parametros{{QStringLiteral("grupo"), framework::ValorConfiguracao(QStringLiteral("GRUPO_EMPENHO"))}};
    if (plano_contas_unificado == 1) {
        // These conditions mirror the query in Q_FormaPagamentoBeforePost; change both together,
        // or the search offers codes that the post refuses.
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM XARVO_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.CODIGO_EMPENHO"
            "   AND (C.CODIGO_EMPRESA = CAST(:empresa AS integer) OR C.CODIGO_EMPRESA IN"
            "        (SELECT F.CODIGO_EMPRESA FROM XARVO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = CAST(:empresa AS integer)))"
            "   AND XARVO_FIS.PKG_CONTA_CONTABIL_POSSUI_FILHOS(C.CONTA_CONTABIL) = 0)");
        // The company is added only along with the clause that uses it; the one value serves both
        // places where :empresa stands.
        parametros.insert(QStringLiteral("empresa"), empresaDoAcerto(m_detalhe.lista()));
    }
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(sql, 1, 1, 0, framework::pgSingle, {}, parametros);
    if (escolha.isNull())
        return;
    Query &fp = m_detalhe.Q_FormaPagamento();
    if (!emEdicao(fp))
        fp.edit();
    fp.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(escolha);
    DBEdit2Exit();
}

// Works in two parts: it fills in the description from the code on the row, then checks the code
// shown in the edit. Text that is empty or not a number ends the method without a message.
void TF_AcertoDetalheItem::DBEdit2Exit()
{
    Query &fp = m_detalhe.Q_FormaPagamento();
    const QVariant empenho = fp.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    if (!empenho.isNull() && empenho.toInt() != 0) {
        if (!emEdicao(fp))
            fp.edit();
        fp.fieldByName(QStringLiteral("Empenho"))
            .setValue(framework::BuscaValor(QStringLiteral("XARVO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                            QStringLiteral("CODIGO_EMPENHO"), QString(), empenho.toInt()));
    }
    if (DBEdit2->text().trimmed().isEmpty())
        return;
    bool numero = false;
    const int codigo = DBEdit2->text().trimmed().toInt(&numero);
    if (!numero)
        return;
    const platform::db::Result r = framework::DataBase().exec(
        QStringLiteral("SELECT ATIVO, TIPO_EMPENHO_FINANCEIRO FROM XARVO_GER.EMPENHO WHERE CODIGO_EMPENHO = $1"), {codigo});
    // A code that does not exist raises no message here; with the unified chart of accounts it is
    // refused when the line is posted.
    if (r.rowCount() == 0)
        return;
    QString erro;
    // One message at most: a commitment that is both inactive and not financial is reported as
    // inactive.
    if (r.value(0, 0).toInt() == 0)
        erro = QStringLiteral("Empenho Desativado!!");
    else if (r.value(0, 1).toInt() == 0)
        erro = QStringLiteral("Empenho não ativado para Financeiro!!");
    if (!erro.isEmpty()) {
        Messages::warning(erro, this);
        // The focus goes back before the abort, so the user lands on the code that has to be
        // changed.
        DBEdit2->setFocus(Qt::OtherFocusReason);
        platform::ui::abortSilently();
    }
}

// Works out the amount from the percentage and the settlement's net value. The rule also receives
// the amount already on the line and may give no result, in which case the line is neither changed
// nor put into edit.
void TF_AcertoDetalheItem::DBEdit3Exit()
{
    Query &fp = m_detalhe.Q_FormaPagamento();
    const double liquido = m_detalhe.lista().MainTable->fieldByName(QStringLiteral("VALOR_LIQUIDO")).value().toDouble();
    const std::optional<double> valor = valorPelaPercentagem(fp.fieldByName(QStringLiteral("VALOR")).value(),
                                                             fp.fieldByName(QStringLiteral("PERCENTAGEM")).value(), liquido);
    if (!valor)
        return;
    if (!emEdicao(fp))
        fp.edit();
    fp.fieldByName(QStringLiteral("VALOR")).setValue(*valor);
}

} // namespace purchase_orders::settlement
