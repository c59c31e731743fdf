/*
 * Builds the title editor over the list's title query and drives its saving, closing and detail
 * tabs. The constructor goes in a fixed order: table, detail queries, widgets, grid captions,
 * bindings, since later steps use pointers set by earlier ones. A save commits the focused edit
 * and checks the required fields before the base class takes over, and Gravar writes the row in
 * one transaction. Closing asks about changes, checks the cost split and minimum term, then
 * readies the controls for the next title. Detail queries are closed and reopened after an action
 * instead of following the title by themselves.
 */
#include "botoesaba.h"
#include "U_Titulo_Pagar_Detalhe.h"

#include "abasdocumentos.h"
#include "historicopagamento.h"

#include "U_Titulo_Pagar.h"
#include "dbradiogroup.h"
#include "dbtext.h"
#include "rotulo.h"

#include "framework/NumEdit.h"
#include "framework/controls.h"
#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/pgvalue.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;
using platform::ui::connectGuarded;
using platform::ui::DataLink;
using platform::ui::ExitHandler;
using platform::ui::Messages;

// Points to the editor constructed last; the destructor clears it only when it still points to
// that instance.
TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe = nullptr;

namespace {

// The button takes no focus, so clicking it leaves the cursor in the code edit beside it and Tab
// goes from field to field without stopping here.
QToolButton *botaoBusca(const char *nome, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisa (F3)"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A width of 0 means no limit, leaving the size to the layout.
QLineEdit *edit(const char *nome, QWidget *parent, int largura = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

// Two decimals suit amounts; percentages and the exchange rate pass 4.
framework::TNumEdit *novoNumero(const char *nome, QWidget *parent, int decimais = 2)
{
    auto *e = new framework::TNumEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setDecimals(decimais);
    e->setMaximumWidth(130);
    return e;
}

// The format is fixed instead of following the system locale, so 03/04 reads as 3 April on any
// workstation.
QDateEdit *novaData(const char *nome, QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setMaximumWidth(130);
    return e;
}

// A read-only text showing a field.
QLineEdit *texto(Query *q, const QString &campo, QWidget *parent, const char *nome = nullptr)
{
    auto *e = new DBText(q, campo, parent);
    if (nome)
        e->setObjectName(QLatin1String(nome));
    return e;
}

// A code edit with its search button right after it.
QHBoxLayout *comBotao(QWidget *edit, QWidget *botao)
{
    // The trailing stretch takes the spare width; without it the layout could spread it between
    // the edit and its button.
    auto *h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(edit);
    h->addWidget(botao);
    h->addStretch(1);
    return h;
}

} // namespace

// Leaves the detail queries closed. Their hooks read the title and the widgets only when a query
// opens, which is why they can be attached before the widgets exist.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(TF_Titulo_Pagar &lista, QWidget *parent)
    : TF_DetailGrid2(parent), m_lista(lista)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Detalhe"));
    setCaption("TF_Titulo_Pagar_Detalhe", "Título Pagar Detalhe");
    F_Titulo_Pagar_Detalhe = this;
    // Set before anything else is built: the widget builders bind to MainTable and titulo()
    // dereferences it.
    MainTable = &lista.Q_TituloPagar();

    auto &db = framework::DataBase();
    auto novaQuery = [&](const char *nome, const QStringList &sql) {
        auto q = std::make_unique<Query>(db);
        q->setObjectName(QLatin1String(nome));
        q->setSql(sql);
        return q;
    };
    // The left joins keep a cost line whose commitment, cost object or history is not filled in;
    // the description is then null, and the line still shows and still counts.
    m_custo = novaQuery("Q_Custo_Titulo_Pagar",
                        {QStringLiteral("SELECT /*PRG #4044*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR,"),
                         QStringLiteral("       C.CODIGO_EMPENHO, '(' || E.CODIGO_EMPENHO || ') ' || TRIM(E.DESCRICAO) AS DESCRICAO_EMPENHO,"),
                         QStringLiteral("       C.CONTA_CONTABIL, C.CODIGO_OBJETO_CUSTO,"),
                         QStringLiteral("       CASE WHEN O.CODIGO_OBJETO_CUSTO IS NULL THEN NULL"),
                         QStringLiteral("            ELSE '(' || O.CODIGO_OBJETO_CUSTO || ') ' || O.DESCRICAO END AS DESCRICAO_OBJETO_CUSTO,"),
                         QStringLiteral("       C.VALOR, C.PERCENTUAL, C.OBSERVACAO, C.ID_HISTORICO, C.ORIGEM,"),
                         QStringLiteral("       H.CODIGO_HISTORICO, H.DESCRICAO AS DESCRICAO_HISTORICO"),
                         QStringLiteral("  FROM XARVO_FIN.CUSTO_TITULO_PAGAR C"),
                         QStringLiteral("  LEFT JOIN XARVO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO"),
                         QStringLiteral("  LEFT JOIN XARVO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO"),
                         QStringLiteral("  LEFT JOIN XARVO_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO"),
                         QStringLiteral(" WHERE C.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
                         QStringLiteral(" ORDER BY C.CODIGO_OBJETO_CUSTO, C.ID_CUSTO_TITULO_PAGAR")});
    // Example: a title of 1000.00 with cost lines of 600.00 and 150.00 gives 750.00 distributed
    // and 250.00 left. The inner join returns no row at all for a title without cost lines, so a
    // reader has to handle an empty result, not a zero.
    m_totalCusto = novaQuery("Q_Total_Custo",
                             {QStringLiteral("SELECT /*PRG #4044*/ SUM(C.VALOR) AS VALOR_DISTRIBUIDO,"),
                              QStringLiteral("       T.VALOR - SUM(C.VALOR) AS A_DISTRIBUIR"),
                              QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR T"),
                              QStringLiteral("  JOIN XARVO_FIN.CUSTO_TITULO_PAGAR C ON C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
                              QStringLiteral(" WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
                              QStringLiteral(" GROUP BY T.VALOR")});
    // Ordering by the key gives the same row order at each reopening, which happens after every
    // add, change or delete.
    m_modalidade = novaQuery("Q_Titulo_Modalidade",
                             {QStringLiteral("SELECT /*PRG #4044*/ M.ID_TITULO_PAGAR_MODALIDADE, M.SEQUENCIAL_TITULO_PAGAR,"),
                              QStringLiteral("       M.CODIGO_BANCO_MODALIDADE, M.MODALIDADE_PAGAMENTO, M.DESCRICAO_MODALIDADE, M.VALOR,"),
                              QStringLiteral("       M.CODIGO_BANCO_FORNECEDOR, M.CODIGO_AGENCIA_FORNECEDOR, M.DIGITO_AGENCIA_FORNECEDOR,"),
                              QStringLiteral("       M.CONTA_CORRENTE_FORNECEDOR, M.DIGITO_CONTA_FORNECEDOR"),
                              QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE M"),
                              QStringLiteral(" WHERE M.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
                              QStringLiteral(" ORDER BY M.ID_TITULO_PAGAR_MODALIDADE")});
    // Modalities count as launched unless their electronic payment came back
    // rejected; the paid part is what already has a payment tied to it.
    m_totalModalidade = novaQuery(
        "Q_Total_Modalidade",
        {QStringLiteral("SELECT /*PRG #4044*/"),
         QStringLiteral("       COALESCE(SUM(CASE WHEN EXISTS (SELECT 1 FROM XARVO_FIN.ITEM_PAGAMENTO_ELETRONICO I"),
         QStringLiteral("                                       WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE"),
         QStringLiteral("                                         AND I.RETORNO = 'R') THEN 0 ELSE M.VALOR END), 0) AS VALOR_TOTAL,"),
         QStringLiteral("       COALESCE(SUM(CASE WHEN EXISTS (SELECT 1 FROM XARVO_FIN.PAGAMENTO_TITULO P"),
         QStringLiteral("                                       WHERE P.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE)"),
         QStringLiteral("                         THEN M.VALOR ELSE 0 END), 0) AS VALOR_MODALIDADE_BAIXADA"),
         QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE M"),
         QStringLiteral(" WHERE M.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)")});
    m_baixa = novaQuery("Q_Baixa", sqlHistoricoPagamento());
    m_resumo = novaQuery("Q_Resumo", sqlResumoPagamento());
    // With origin 'T' the exchange value is the one stored in the title; with another origin it is
    // looked up from the index. The second column is looked up in both cases. HOJE is bound to the
    // title's issue date by the hook below, so both lookups are for that day.
    m_cotacao = novaQuery("Q_Cotacao",
                          {QStringLiteral("SELECT /*PRG #4044*/ CASE WHEN CAST(:ORIGEM AS text) = 'T' THEN CAST(:VALOR AS numeric)"),
                           QStringLiteral("            ELSE XARVO_FIN.VALOR_INDICE(CAST(:CODIGO_INDICE AS numeric), CAST(:HOJE AS timestamp)) END AS VALOR_CAMBIO,"),
                           QStringLiteral("       XARVO_FIN.VALOR_INDICE(CAST(:CODIGO_INDICE AS numeric), CAST(:HOJE AS timestamp)) AS COTACAO_HOJE")});
    // The parameters are collected at open time, so after a change of origin, currency or issue
    // date it is enough to close and open the query again.
    m_cotacao->events().beforeOpen = [this](Query &q) {
        q.setParam(QStringLiteral("ORIGEM"), RG_Origem->value(RG_Origem->itemIndex()));
        q.setParam(QStringLiteral("VALOR"), titulo().fieldByName(QStringLiteral("VALOR_CAMBIO")).value());
        q.setParam(QStringLiteral("HOJE"), titulo().fieldByName(QStringLiteral("DATA_EMISSAO")).value());
        q.setParam(QStringLiteral("CODIGO_INDICE"), titulo().fieldByName(QStringLiteral("CODIGO_INDICE")).value());
    };
    m_cotacao->events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("VALOR_CAMBIO")).setDisplayFormat(QStringLiteral(",0.00"));
        q.fieldByName(QStringLiteral("COTACAO_HOJE")).setDisplayFormat(QStringLiteral(",0.00"));
    };
    // Company 0 or null matches all parameter rows, and the highest count wins: values 1, null and
    // 3 give 3. The inner COALESCE turns a null count into 1, the outer one answers 1 when no row
    // matches, so the result is not null.
    m_parametros = novaQuery("Q_Parametros",
                             {QStringLiteral("SELECT /*PRG #4044*/ COALESCE(MAX(COALESCE(P.QTDE_APROVACAO_FINANCEIRA, 1)), 1)"),
                              QStringLiteral("       AS QTDE_APROVACAO_FINANCEIRA"),
                              QStringLiteral("  FROM XARVO_FIN.PARAMETROS P"),
                              QStringLiteral(" WHERE COALESCE(CAST(:CODIGO_EMPRESA AS integer), 0) IN (0, P.CODIGO_EMPRESA)")});
    m_parametros->events().beforeOpen = [this](Query &q) {
        q.setParam(QStringLiteral("CODIGO_EMPRESA"), titulo().fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    };
    // GRUPO puts the creation line first and the approval events after it in key order; the date
    // would only break ties. A type outside V, A, R and N, null included, is shown as "Pendente".
    m_aprovacao = novaQuery("Q_HistoricoAprovacao",
                            {QStringLiteral("SELECT EVENTO, USUARIO, DATA FROM ("),
                             QStringLiteral("SELECT /*PRG #4044*/ 'Criação' AS EVENTO, T.USUARIO_CRIACAO AS USUARIO, T.DATA_CRIACAO AS DATA,"),
                             QStringLiteral("       0 AS GRUPO, 0 AS ID"),
                             QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
                             QStringLiteral("UNION ALL"),
                             QStringLiteral("SELECT CASE A.TIPO WHEN 'V' THEN 'Visto' WHEN 'A' THEN 'Aprovação' WHEN 'R' THEN 'Redirecionada'"),
                             QStringLiteral("            WHEN 'N' THEN 'Não Aprovado' ELSE 'Pendente' END, A.USUARIO, A.DATA,"),
                             QStringLiteral("       1, A.ID_TITULO_PAGAR_APROVACAO"),
                             QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR_APROVACAO A"),
                             QStringLiteral(" WHERE A.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
                             QStringLiteral(") H ORDER BY GRUPO, ID, DATA")});
    // Picks the mask by kind of entity: 'J' gives the CNPJ mask, 'F' the CPF mask, and another
    // value gives null.
    m_configuracao = novaQuery("Q_Aux", {QStringLiteral("SELECT CASE CAST(:TIPO_ENTIDADE AS text) WHEN 'J' THEN C.MASCARA_CNPJ"),
                                         QStringLiteral("       WHEN 'F' THEN C.MASCARA_CPF END AS MASCARA FROM XARVO.CONFIG_XARVO C")});

    // Needed before the first tab change or close, because GeraCustoTituloPagar and FormClose use
    // m_distribuicao without testing it for null.
    m_distribuicao = novaDistribuicaoCusto(*this);
    regrasLinhaCusto();

    // The list disables this button when it opens a title for change.
    b_parcela = addToolButton("b_parcela", "TF_Titulo_Pagar_Detalhe", "G&erar Parcelas", "Gerar parcelas do título");

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(Panel1);
    montaCabecalho(Panel1);
    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The stretch gives extra height to the tabs and leaves the header at its natural size.
    layout->addWidget(PageControl1, 1);
    montaAbas();
    // Grid captions; keys and links stay hidden.
    auto colunas = [](platform::ui::QueryGrid *grade, std::vector<std::pair<const char *, const char *>> rotulos) {
        QStringList nomes;
        for (const auto &r : rotulos)
            nomes << QLatin1String(r.first);
        grade->queryModel()->setColumns(nomes);
        colunasPelasLegendas(grade);
        // This assignment replaces an afterOpen handler already on the query. Code that needs its
        // own must run after colunas and wrap this one, as the two blocks below do. The captions
        // are captured by value because the handler is called long after the argument is gone.
        grade->query()->events().afterOpen = [rotulos](Query &aberta) {
            // Formats follow the column type, not its name, so hidden numeric columns get two
            // decimals as well, and timestamps lose their time of day.
            for (const QString &nome : aberta.fieldNames()) {
                const auto f = aberta.fieldByName(nome);
                if (f.typeOid() == platform::db::Oid::Numeric)
                    f.setDisplayFormat(QStringLiteral("##,###,##0.00"));
                else if (f.typeOid() == platform::db::Oid::Timestamp)
                    f.setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
            }
            // Captions are attached by column name, so renaming an alias in one of the statements
            // means changing it in the matching list here too.
            for (const auto &[campo, rotulo] : rotulos) {
                const auto f = aberta.fieldByName(QLatin1String(campo));
                f.setDisplayLabel(QString::fromUtf8(rotulo));
            }
        };
    };
    colunas(DBGridCusto, {{"VALOR", "Valor"}, {"DESCRICAO_OBJETO_CUSTO", "Objeto Custo"},
                       {"DESCRICAO_EMPENHO", "Empenho"}});
    {
        // Under the unified chart the commitment is a ledger account.
        Query::Handler formatos = m_custo->events().afterOpen;
        // The general handler runs first because it writes "Empenho" into the same label; in the
        // other order the ledger caption would be overwritten. The setting is read at each open,
        // so a later change of plano_contas_unificado takes effect at the next one.
        m_custo->events().afterOpen = [this, formatos](Query &q) {
            if (formatos)
                formatos(q);
            if (plano_contas_unificado == 1)
                q.fieldByName(QStringLiteral("DESCRICAO_EMPENHO")).setDisplayLabel(QStringLiteral("Conta Contábil"));
        };
    }
    colunas(DBGridModalidade, {{"CODIGO_BANCO_MODALIDADE", "Banco"}, {"MODALIDADE_PAGAMENTO", "Modalidade"},
                               {"DESCRICAO_MODALIDADE", "Descrição"}, {"VALOR", "Valor"},
                               {"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor"},
                               {"CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor"},
                               {"DIGITO_AGENCIA_FORNECEDOR", "Dígito"},
                               {"CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor"},
                               {"DIGITO_CONTA_FORNECEDOR", "Dígito"}});
    {
        // Wraps the caption handler the same way, so Q_Titulo_ModalidadeAfterOpen finds labels and
        // formats already set.
        Query::Handler formatos = m_modalidade->events().afterOpen;
        m_modalidade->events().afterOpen = [this, formatos](Query &q) {
            if (formatos)
                formatos(q);
            Q_Titulo_ModalidadeAfterOpen();
        };
    }
    colunas(DBGridBaixa, {{"CONCILIADO", "Conc."}, {"DATA", "Data"}, {"CODIGO_TIPO_BAIXA", "Tipo"}, {"CIFRA", "Moeda"},
                       {"VALOR_BRUTO", "Bruto"}, {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"},
                       {"VALOR_LIQUIDO", "Líquido"}, {"VALOR_COTACAO", "Cotação"}, {"CODIGO_BANCO", "Banco"},
                       {"CODIGO_AGENCIA", "Agência"}, {"NUMERO_CONTA", "Conta"}, {"SITUACAO", "Situação"},
                       {"DOCUMENTO", "Documento"}, {"OBSERVACAO", "Observações"}, {"USUARIO", "Usuário"},
                       {"DATA_CRIACAO", "Data Criação"}});
    colunas(DBGridAprovacao, {{"EVENTO", "Evento"}, {"USUARIO", "Usuário"}, {"DATA", "Data"}});

    // These two come after the pages, when the widget members have been assigned.
    preencheOrigens();
    ligaCampos();
    resize(1120, 740);
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe()
{
    if (F_Titulo_Pagar_Detalhe == this)
        F_Titulo_Pagar_Detalhe = nullptr;
}

// Expects a table to be set; code that may run without one tests MainTable first, as editando()
// and FormClose do.
Query &TF_Titulo_Pagar_Detalhe::titulo() const
{
    return *MainTable;
}

// True for a changed title and for a new one; without a table it answers false instead of failing.
bool TF_Titulo_Pagar_Detalhe::editando() const
{
    return MainTable && (MainTable->state() == Query::State::Edit || MainTable->state() == Query::State::Insert);
}

// Lays the header out as seven columns of labels and fields, with the origin group in an eighth.
// Read-only texts are bound to the title right here through DBText, while the edits are only
// created and placed.
void TF_Titulo_Pagar_Detalhe::montaCabecalho(QWidget *area)
{
    Query *t = MainTable;
    auto *g = new QGridLayout(area);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);

    g->addWidget(rotulo(QStringLiteral("Chave"), area), 0, 0);
    g->addWidget(texto(t, QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), area, "DBText1"), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Situação"), area), 0, 3);
    g->addWidget(texto(t, QStringLiteral("SITUACAO"), area, "DBText2"), 0, 4);
    Label45 = rotulo(QStringLiteral("Cotação do Dia"), area, "Label45");
    DBText28 = texto(t, QStringLiteral("COTACAO_DIA"), area, "DBText28");
    g->addWidget(Label45, 0, 5);
    g->addWidget(DBText28, 0, 6);

    g->addWidget(rotulo(QStringLiteral("Empresa"), area), 1, 0);
    DBEdit20 = edit("DBEdit20", area, 70);
    b_Empresa = botaoBusca("b_Empresa", area);
    // The edit and its button share one layout item across two columns, so the button's width does
    // not have to match a grid column used by other rows.
    g->addLayout(comBotao(DBEdit20, b_Empresa), 1, 1, 1, 2);
    g->addWidget(texto(t, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), area, "DBText3"), 1, 3, 1, 4);

    g->addWidget(rotulo(QStringLiteral("Local Cobrança"), area), 2, 0);
    DBEdit13 = edit("DBEdit13", area, 70);
    B_Local = botaoBusca("B_Local", area);
    g->addLayout(comBotao(DBEdit13, B_Local), 2, 1, 1, 2);
    g->addWidget(texto(t, QStringLiteral("RAZAO_SOCIAL_LOCAL"), area, "DBText4"), 2, 3, 1, 4);

    g->addWidget(rotulo(QStringLiteral("Espécie"), area), 3, 0);
    DBEdit15 = edit("DBEdit15", area, 70);
    B_Especie = botaoBusca("B_Especie", area);
    g->addLayout(comBotao(DBEdit15, B_Especie), 3, 1, 1, 2);
    g->addWidget(texto(t, QStringLiteral("DESCRICAO_ESPECIE_TITULO"), area, "DBText5"), 3, 3, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Número Título"), area), 3, 5);
    DBEdit1 = edit("DBEdit1", area, 180);
    g->addWidget(DBEdit1, 3, 6);

    g->addWidget(rotulo(QStringLiteral("Fornecedor"), area), 4, 0);
    DBEdit2 = edit("DBEdit2", area, 70);
    b_Fornecedor = botaoBusca("b_Fornecedor", area);
    g->addLayout(comBotao(DBEdit2, b_Fornecedor), 4, 1, 1, 2);
    g->addWidget(texto(t, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), area, "DBText6"), 4, 3, 1, 2);
    g->addWidget(rotulo(QStringLiteral("CNPJ/CPF"), area), 4, 5);
    g->addWidget(texto(t, QStringLiteral("CGC_FORNECEDOR"), area, "DBText7"), 4, 6);

    // Contract, registration and entry note share one horizontal row instead of grid cells. A box
    // layout gives no room to hidden widgets, so the ones left visible close up.
    auto *linha = new QHBoxLayout;
    Label40 = rotulo(QStringLiteral("Contrato"), area, "Label40");
    DBEdit18 = edit("DBEdit18", area, 70);
    B_Contrato = botaoBusca("B_Contrato", area);
    lblDocumento = rotulo(QStringLiteral("Matrícula"), area, "lblDocumento");
    dbdtDocumento = edit("dbdtDocumento", area, 90);
    b_Matricula = botaoBusca("b_Matricula", area);
    Label32 = rotulo(QStringLiteral("Nota Entrada"), area, "Label32");
    // Each label keeps apart from the field before it, whichever of them the origin shows.
    linha->setSpacing(6);
    lblDocumento->setContentsMargins(12, 0, 0, 0);
    Label32->setContentsMargins(12, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{Label40, DBEdit18, B_Contrato, lblDocumento, dbdtDocumento,
                                                      b_Matricula, Label32})
        linha->addWidget(w);
    auto *nota = texto(t, QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), area, "DBText8");
    nota->setMaximumWidth(90);
    linha->addWidget(nota);
    // The note's number shows and hides with its label.
    Label32->setBuddy(nota);
    linha->addStretch(1);
    g->addLayout(linha, 5, 0, 1, 7);

    // The group spans the six header rows. Its selected value, not its caption, is what m_cotacao
    // sends as ORIGEM, so the values have to match the codes the statement tests, such as 'T'.
    RG_Origem = new DBRadioGroup(QStringLiteral("Origem"), area);
    RG_Origem->setObjectName(QStringLiteral("RG_Origem"));
    RG_Origem->setProperty("radioGroup", true);
    g->addWidget(RG_Origem, 0, 7, 6, 1);
    // Column 4 takes the spare width because the company, supplier and other names run across it.
    g->setColumnStretch(4, 1);
}

// Fills the page from top to bottom: a grid of dates and amounts, a band with exchange closing and
// users, and the notes. In the grid, labels sit in columns 0, 2 and 4 and fields in 1, 3 and 5,
// which are the ones allowed to stretch.
void TF_Titulo_Pagar_Detalhe::montaDocumento(QWidget *tab)
{
    Query *t = MainTable;
    auto *v = new QVBoxLayout(tab);
    auto *g = new QGridLayout;
    v->addLayout(g);
    g->setHorizontalSpacing(6);

    Label6 = rotulo(QStringLiteral("Emissão"), tab, "Label6");
    DBDateEdit1 = novaData("DBDateEdit1", tab);
    // Two due dates stand side by side: this one is the original, DBDateEdit3 the one in force.
    // The minimum term check on closing reads the one in force.
    DBDateEdit2 = novaData("DBDateEdit2", tab);
    DBDateEdit3 = novaData("DBDateEdit3", tab);
    g->addWidget(Label6, 0, 0);
    g->addWidget(DBDateEdit1, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Vencimento Original"), tab), 0, 2);
    g->addWidget(DBDateEdit2, 0, 3);
    g->addWidget(rotulo(QStringLiteral("Vencimento"), tab), 0, 4);
    g->addWidget(DBDateEdit3, 0, 5);

    auto *moeda = new QHBoxLayout;
    DBEdit4 = edit("DBEdit4", tab, 50);
    b_indice = botaoBusca("b_indice", tab);
    moeda->addWidget(DBEdit4);
    moeda->addWidget(b_indice);
    moeda->addWidget(texto(t, QStringLiteral("DESCRICAO_INDICE"), tab, "DBText9"));
    g->addWidget(rotulo(QStringLiteral("Moeda"), tab), 1, 0);
    g->addLayout(moeda, 1, 1);
    DBEdit7 = novoNumero("DBEdit7", tab);
    g->addWidget(rotulo(QStringLiteral("Valor"), tab), 1, 2);
    g->addWidget(DBEdit7, 1, 3);
    // The net value is a bound read-only text, so it follows the title and cannot be typed over.
    DBEdtValorLiquido = texto(t, QStringLiteral("VALOR_LIQUIDO"), tab, "DBEdtValorLiquido");
    g->addWidget(rotulo(QStringLiteral("Valor Líquido"), tab), 1, 4);
    g->addWidget(DBEdtValorLiquido, 1, 5);

    DBEdit8 = novoNumero("DBEdit8", tab);
    dbMultaPerc = novoNumero("dbMultaPerc", tab, 4);
    DBEdit9 = novoNumero("DBEdit9", tab);
    // Four decimals matter for a daily rate: 0.0333% of 10,000.00 is 3.33 a day, while the same
    // rate cut to 0.03% would give 3.00.
    dbMoraPerc = novoNumero("dbMoraPerc", tab, 4);
    DBEdit12 = novoNumero("DBEdit12", tab);
    auto *multa = new QHBoxLayout;
    multa->addWidget(DBEdit8);
    multa->addWidget(rotulo(QStringLiteral("%"), tab));
    multa->addWidget(dbMultaPerc);
    auto *mora = new QHBoxLayout;
    mora->addWidget(DBEdit9);
    mora->addWidget(rotulo(QStringLiteral("%"), tab));
    mora->addWidget(dbMoraPerc);
    g->addWidget(rotulo(QStringLiteral("Multa"), tab), 2, 0);
    g->addLayout(multa, 2, 1);
    g->addWidget(rotulo(QStringLiteral("Mora Diária"), tab), 2, 2);
    g->addLayout(mora, 2, 3);
    g->addWidget(rotulo(QStringLiteral("Valor Juros"), tab), 2, 4);
    g->addWidget(DBEdit12, 2, 5);

    AdrockDBCalcEdit4 = novoNumero("AdrockDBCalcEdit4", tab);
    DBComboBox1 = new QComboBox(tab);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    // The sign tells how to read the number beside it: 10 with "%" is a tenth of the value, 10
    // with "$" is an amount.
    DBComboBox1->addItems({QStringLiteral("%"), QStringLiteral("$")});
    auto *desconto = new QHBoxLayout;
    desconto->addWidget(AdrockDBCalcEdit4);
    desconto->addWidget(DBComboBox1);
    // focaDataDesconto sends the cursor here when the discount needs its limit date.
    DBDateEdit4 = novaData("DBDateEdit4", tab);
    DBEdit16 = novoNumero("DBEdit16", tab);
    g->addWidget(rotulo(QStringLiteral("Desconto"), tab), 3, 0);
    g->addLayout(desconto, 3, 1);
    g->addWidget(rotulo(QStringLiteral("Data Limite Desconto"), tab), 3, 2);
    g->addWidget(DBDateEdit4, 3, 3);
    g->addWidget(rotulo(QStringLiteral("Desconto Diário"), tab), 3, 4);
    g->addWidget(DBEdit16, 3, 5);

    DBEdit14 = novoNumero("DBEdit14", tab);
    DBEdit11 = novoNumero("DBEdit11", tab);
    dbEdtTaxaBoleto = novoNumero("dbEdtTaxaBoleto", tab);
    g->addWidget(rotulo(QStringLiteral("Abatimento"), tab), 4, 0);
    g->addWidget(DBEdit14, 4, 1);
    g->addWidget(rotulo(QStringLiteral("Despesas"), tab), 4, 2);
    g->addWidget(DBEdit11, 4, 3);
    g->addWidget(rotulo(QStringLiteral("Taxa Boleto"), tab), 4, 4);
    g->addWidget(dbEdtTaxaBoleto, 4, 5);

    auto *banco = new QHBoxLayout;
    DBEdit10 = edit("DBEdit10", tab, 50);
    b_Banco = botaoBusca("b_Banco", tab);
    banco->addWidget(DBEdit10);
    banco->addWidget(b_Banco);
    banco->addWidget(texto(t, QStringLiteral("NOME_BANCO"), tab, "DBText10"));
    DBEdit5 = edit("DBEdit5", tab, 180);
    g->addWidget(rotulo(QStringLiteral("Banco"), tab), 5, 0);
    g->addLayout(banco, 5, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Número no Banco"), tab), 5, 4);
    g->addWidget(DBEdit5, 5, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    auto *faixa = new QHBoxLayout;
    v->addLayout(faixa);
    // Date and rate are children of the box, so hiding or disabling the box covers both at once.
    pnlFechamentoCambio = new QGroupBox(QStringLiteral("Fechamento de Câmbio"), tab);
    pnlFechamentoCambio->setObjectName(QStringLiteral("pnlFechamentoCambio"));
    auto *fc = new QHBoxLayout(pnlFechamentoCambio);
    DBDateEdit5 = novaData("DBDateEdit5", pnlFechamentoCambio);
    DBEdit3 = novoNumero("DBEdit3", pnlFechamentoCambio, 4);
    fc->addWidget(rotulo(QStringLiteral("Data"), pnlFechamentoCambio));
    fc->addWidget(DBDateEdit5);
    fc->addWidget(rotulo(QStringLiteral("Taxa"), pnlFechamentoCambio));
    fc->addWidget(DBEdit3);
    faixa->addWidget(pnlFechamentoCambio);

    // Display only: who created, marked and approved the title is read from the title row and has
    // no edit in this group.
    auto *usuarios = new QGroupBox(QStringLiteral("Usuários"), tab);
    usuarios->setObjectName(QStringLiteral("gbUsuarios"));
    auto *ug = new QGridLayout(usuarios);
    ug->addWidget(rotulo(QStringLiteral("Criação"), usuarios), 0, 0);
    ug->addWidget(texto(t, QStringLiteral("USUARIO_CRIACAO"), usuarios, "DBText11"), 0, 1);
    ug->addWidget(rotulo(QStringLiteral("Visto"), usuarios), 1, 0);
    ug->addWidget(texto(t, QStringLiteral("USUARIO_VISTO"), usuarios, "DBText12"), 1, 1);
    ug->addWidget(texto(t, QStringLiteral("DATA_VISTO"), usuarios, "DBText13"), 1, 2);
    ug->addWidget(rotulo(QStringLiteral("Aprovação"), usuarios), 2, 0);
    ug->addWidget(texto(t, QStringLiteral("USUARIO_APROVACAO"), usuarios, "DBText14"), 2, 1);
    ug->addWidget(texto(t, QStringLiteral("DATA_APROVACAO"), usuarios, "DBText15"), 2, 2);
    faixa->addWidget(usuarios, 1);

    // The notes take the remaining height of the page, since the rows above have a fixed need and
    // the text can be long.
    PageControlObservacao = new QTabWidget(tab);
    PageControlObservacao->setObjectName(QStringLiteral("PageControlObservacao"));
    tbsObservacaoPagar = new QWidget;
    tbsObservacaoPagar->setObjectName(QStringLiteral("tbsObservacaoPagar"));
    auto *o1 = new QVBoxLayout(tbsObservacaoPagar);
    edmObservacao = new QPlainTextEdit(tbsObservacaoPagar);
    edmObservacao->setObjectName(QStringLiteral("edmObservacao"));
    o1->addWidget(edmObservacao);
    auto *pagfor = new QWidget;
    pagfor->setObjectName(QStringLiteral("tbsObservacaoPagFor"));
    auto *o2 = new QVBoxLayout(pagfor);
    edmObservacaoPagFor = new QPlainTextEdit(pagfor);
    edmObservacaoPagFor->setObjectName(QStringLiteral("edmObservacaoPagFor"));
    o2->addWidget(edmObservacaoPagFor);
    PageControlObservacao->addTab(tbsObservacaoPagar, QStringLiteral("Observação"));
    PageControlObservacao->addTab(pagfor, QStringLiteral("Observação PagFor"));
    v->addWidget(PageControlObservacao, 1);
}

// Tabs appear in the order in which they are added here, including those added by the helper
// methods and by AbasDocumentos, so moving a call moves its tab.
void TF_Titulo_Pagar_Detalhe::montaAbas()
{
    // The page is stored in the member through the reference before it is filled.
    // PageControl1Change compares these pointers with the current page, so reordering tabs does
    // not break it. The page has no parent until addTab takes it over.
    auto aba = [&](QWidget *&w, const char *nome, const QString &legenda) {
        w = new QWidget;
        w->setObjectName(QLatin1String(nome));
        PageControl1->addTab(w, legenda);
        return w;
    };
    montaDocumento(aba(TabSheet1, "TabSheet1", QStringLiteral("Documento")));

    montaAbaCusto();
    montaAbaFavorecido();
    {
        auto *v = new QVBoxLayout(aba(TabSheet4, "TabSheet4", QStringLiteral("Modalidade Pagamento")));
        // The buttons come back in the order of this list, and the indexes below depend on it.
        const auto botoes = barraBotoes(v, TabSheet4,
                                        {{"SpeedButton1", QStringLiteral("Ad&iciona")},
                                         {"SpeedButton2", QStringLiteral("&Modifica")},
                                         {"SpeedButton3", QStringLiteral("Excl&ui")}});
        SpeedButton1 = botoes[0];
        SpeedButton2 = botoes[1];
        SpeedButton3 = botoes[2];
        // What of the open value no modality covers yet.
        auto *carteira = new QHBoxLayout;
        carteira->addWidget(new QLabel(QStringLiteral("Valor Carteira"), TabSheet4));
        // The figure comes from the title row and not from the modality query, so reopening
        // m_modalidade alone does not refresh it.
        DBTextCarteira = new DBText(MainTable, QStringLiteral("VALOR_CARTEIRA"), TabSheet4);
        DBTextCarteira->setObjectName(QStringLiteral("DBTextCarteira"));
        DBTextCarteira->setAlignment(Qt::AlignRight);
        DBTextCarteira->setMaximumWidth(140);
        carteira->addWidget(DBTextCarteira);
        carteira->addStretch(1);
        v->addLayout(carteira);
        DBGridModalidade = new platform::ui::QueryGrid(m_modalidade.get(), TabSheet4);
        DBGridModalidade->setObjectName(QStringLiteral("DBGrid3"));
        // The three actions give the grid its keys: Insert, Enter and Ctrl+Delete, in the order of
        // the buttons above.
        MenuItem1 = new QAction(DBGridModalidade);
        MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
        MenuItem1->setShortcut(QKeySequence(Qt::Key_Insert));
        // The widget context limits the key to the grid having the focus. With the default window
        // context, Insert and Enter would also be caught while the user types in another field of
        // the dialog.
        MenuItem1->setShortcutContext(Qt::WidgetShortcut);
        DBGridModalidade->addAction(MenuItem1);
        MenuItem2 = new QAction(DBGridModalidade);
        MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
        // This is the Enter of the main keyboard; Qt reports the keypad one as Key_Enter, which
        // this shortcut does not cover.
        MenuItem2->setShortcut(QKeySequence(Qt::Key_Return));
        MenuItem2->setShortcutContext(Qt::WidgetShortcut);
        DBGridModalidade->addAction(MenuItem2);
        MenuItem3 = new QAction(DBGridModalidade);
        MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
        // Deleting asks for Ctrl as well, so a stray Delete in the grid does not remove a
        // modality.
        MenuItem3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        MenuItem3->setShortcutContext(Qt::WidgetShortcut);
        DBGridModalidade->addAction(MenuItem3);
        v->addWidget(DBGridModalidade, 1);
    }
    {
        auto *v = new QVBoxLayout(aba(TabSheet3, "TabSheet3", QStringLiteral("Histórico Pagamento")));
        DBGridBaixa = new platform::ui::QueryGrid(m_baixa.get(), TabSheet3);
        DBGridBaixa->setObjectName(QStringLiteral("DBGrid1"));
        v->addWidget(DBGridBaixa, 1);
        // Called between the grid and the button because the order of the calls is the order on
        // the page: payments, summary, print.
        montaResumoPagamento(v);
        b_imprimir = botaoTexto("b_imprimir", QStringLiteral("Im&prime"), TabSheet3);
        v->addWidget(b_imprimir, 0, Qt::AlignLeft);
    }
    montaAbaOcorrencias();
    montaAbaAnexos();
    // AbasDocumentos is handed the tab control and sets up its own page members. They are copied
    // below so that code of this class can use the pages without going through it; the copies are
    // plain pointers and own nothing.
    m_documentos = new AbasDocumentos(PageControl1, this);
    TabSheet6 = m_documentos->TabSheet6;
    TabSheet7 = m_documentos->TabSheet7;
    tbs_Conversao = m_documentos->tbs_Conversao;
    tabTitulosAdiantamento = m_documentos->tabTitulosAdiantamento;
    tbHistoricoCancelamentoBaixa = m_documentos->tbHistoricoCancelamentoBaixa;
    {
        auto *v = new QVBoxLayout(aba(tbsHistoricoAprovacao, "tbsHistoricoAprovacao",
                                      QStringLiteral("Histórico Aprovação")));
        DBGridAprovacao = new platform::ui::QueryGrid(m_aprovacao.get(), tbsHistoricoAprovacao);
        DBGridAprovacao->setObjectName(QStringLiteral("DBGridAprovacao"));
        v->addWidget(DBGridAprovacao, 1);
    }
}

// Replaces the way costs are split and destroys the previous object at once, so it must not be
// called from within that object. A null argument would break the next tab change or close, which
// use the object untested.
void TF_Titulo_Pagar_Detalhe::setDistribuicaoCusto(std::unique_ptr<DistribuicaoCusto> distribuicao)
{
    m_distribuicao = std::move(distribuicao);
}

// Asks the split object itself, so the count follows whichever one was set last.
int TF_Titulo_Pagar_Detalhe::linhasDistribuicaoCusto()
{
    return m_distribuicao->linhas();
}

// Passes on to the split object; PageControl1Change calls it when the cost tab is chosen.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar()
{
    m_distribuicao->GeraCustoTituloPagar();
}

// Does nothing when the edit is disabled, as it can be for a title opened for viewing, or when its
// page is not in front; the focus then stays where it was.
void TF_Titulo_Pagar_Detalhe::focaDataDesconto()
{
    if (DBDateEdit4->isEnabled() && DBDateEdit4->isVisible())
        DBDateEdit4->setFocus(Qt::OtherFocusReason);
}

void TF_Titulo_Pagar_Detalhe::focaEspecie()
{
    if (DBEdit15->isEnabled() && DBEdit15->isVisible())
        DBEdit15->setFocus(Qt::OtherFocusReason);
}

void TF_Titulo_Pagar_Detalhe::travaDataEmissao()
{
    DBDateEdit1->setEnabled(false);
}

// Locks the edit and its search button together, because the button would remain a second way to
// pick another company.
void TF_Titulo_Pagar_Detalhe::travaEmpresa()
{
    framework::HabilitaEdicaoCampo(DBEdit20, false);
    b_Empresa->setEnabled(false);
}

// --- saving -------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::Grava()
{
    TF_DetailGrid2::Grava();
}

// Checks what the title must have and then leaves the save to the base class. A failed check shows
// its message and stops through abortSilently; there is no return after it, so the method counts
// on that call not coming back.
void TF_Titulo_Pagar_Detalhe::B_GravaClick()
{
    Query &t = titulo();
    // Clicking a tool button need not move the focus, so the edit being typed in may hold text its
    // field does not have yet. Without this commit the checks would read the old value and the
    // last entry could be missed.
    if (auto *link = DataLink::of(focusWidget()))
        link->commit();
    // Trimmed first, so a number made of blanks is refused like an empty one.
    if (t.fieldByName(QStringLiteral("NUMERO_TITULO")).asString().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Numero do Titulo Precisa Ser Preenchido !"), this);
        platform::ui::abortSilently();
    }
    if (t.fieldByName(QStringLiteral("CODIGO_ESPECIE")).asString().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"), this);
        platform::ui::abortSilently();
    }
    // A title that is only being browsed is put into edit first, so the base class finds a record
    // it can post.
    if (t.state() == Query::State::Browse)
        t.edit();
    TF_DetailGrid2::B_GravaClick();
}

// Writes the row, the pending updates and the work of OnCommit as one unit. On success the title
// is left in edit for further changes; on failure nothing stays in the database and the error goes
// on to the caller.
void TF_Titulo_Pagar_Detalhe::Gravar(Query &tabela)
{
    platform::db::Transaction transacao(tabela.session());
    try {
        // The order counts: post moves the typed values into the cache, applyUpdates sends the
        // cache to the database, and OnCommit then runs on data already written but not yet
        // committed, so an error there undoes the title as well.
        tabela.post();
        tabela.applyUpdates();
        OnCommit(0);
        transacao.commit();
    } catch (...) {
        transacao.rollback();
        // If the post had already worked, the row is back in browse although nothing was saved, so
        // it is reopened for the user to correct and retry. If the post itself failed, the row is
        // still in edit or insert and is left as it is. The row test skips an empty data set.
        if (tabela.state() == Query::State::Browse && tabela.currentRow() >= 0)
            tabela.edit();
        throw;
    }
    // The cache is released only after the database commit. Done earlier, a failing commit would
    // leave no pending changes to send again.
    tabela.commitUpdates();
    tabela.edit();
}

// A close event starts out accepted, so FormClose only has to ignore it to stay open. When
// FormClose is cut short by an abort or error, guarded reports false and the dialog stays open
// too, with the title as it was.
void TF_Titulo_Pagar_Detalhe::closeEvent(QCloseEvent *event)
{
    const bool ok = platform::ui::guarded([&] { FormClose(event); });
    if (!ok)
        event->ignore();
    if (event->isAccepted())
        QDialog::closeEvent(event);
}

// Tells whether the title falls due late enough after its issue. Example: with a general minimum
// of 5 days and commitments asking 10 and 3, the lowest, 3, replaces the 5, so a title due 4 days
// after issue passes. Without a commitment rule the 5 stands and the same title is refused.
bool TF_Titulo_Pagar_Detalhe::prazoMinimoAtendido()
{
    Query &t = titulo();
    auto &db = framework::DataBase();
    // The general minimum belongs to the billing company, while the commitment rule below is
    // looked up for the title's own company. Without a parameter row the minimum stays 0.
    const auto prazo = db.exec(
        QStringLiteral("SELECT COALESCE(P.DIAS_MINIMO_VENCIMENTO, 0),"
                       "       CAST($2 AS date) - CAST($3 AS date) AS DIAS"
                       "  FROM XARVO_FIN.PARAMETROS P WHERE P.CODIGO_EMPRESA = CAST($1 AS integer)"),
        {t.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).value(),
         t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).value(),
         t.fieldByName(QStringLiteral("DATA_EMISSAO")).value()});
    int minimo = 0;
    int dias = 0;
    if (prazo.rowCount() > 0) {
        minimo = prazo.value(0, 0).toInt();
        dias = prazo.value(0, 1).toInt();
    }
    // Here -1 means that no commitment has a rule, which leaves the general minimum in force. A 0
    // is a rule of its own: it replaces the general minimum and so lifts the requirement.
    const int porEmpenho = db.scalar(QStringLiteral("SELECT COALESCE(MIN(E.DIAS_MINIMO_VENCIMENTO), -1)"
                                                    "  FROM XARVO_FIN.CUSTO_TITULO_PAGAR C"
                                                    "  JOIN XARVO_FIN.PARAMETROS_EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO"
                                                    "  JOIN XARVO_FIN.PARAMETROS P ON P.ID_PARAMETRO = E.ID_PARAMETRO"
                                                    " WHERE C.SEQUENCIAL_TITULO_PAGAR = CAST($1 AS integer)"
                                                    "   AND P.CODIGO_EMPRESA = CAST($2 AS integer)"),
                                     {t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value(),
                                      t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()})
                                 .toInt();
    if (porEmpenho >= 0)
        minimo = porEmpenho;
    // Settles the usual cases before the conversion query is sent.
    if (minimo <= 0 || dias >= minimo)
        return true;
    // A short term is still accepted for a title that came out of a conversion, which shows as its
    // key being the destination of a conversion item, and for one whose isModified() holds.
    const QVariant conversao = db.scalar(QStringLiteral("SELECT 1 FROM XARVO_FIN.ITEM_CONVERSAO_PAGAR"
                                                        " WHERE SEQUENCIAL_TITULO_DESTINO = CAST($1 AS integer) LIMIT 1"),
                                         {t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()});
    if (!conversao.isNull() || t.isModified())
        return true;
    Messages::information(QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo), this);
    // The page is brought forward before the focus is set, because the edit sits on the document
    // tab and the user may be on another one.
    PageControl1->setCurrentWidget(TabSheet1);
    DBDateEdit2->setFocus(Qt::OtherFocusReason);
    return false;
}

// Decides whether the dialog may close and prepares it for its next use: the list keeps one editor
// for its whole life, so captions and disabled controls would otherwise carry over to the next
// title. The early returns leave the controls and the edit untouched for a user who stays.
// Cancelling the open edit comes last, once nothing can stop the close any more.
void TF_Titulo_Pagar_Detalhe::FormClose(QCloseEvent *event)
{
    if (!MainTable)
        return;
    Query &t = titulo();
    // 1. Unsaved changes.
    if (!NO_Update) {
        // The focused edit is committed before the question, so text typed but not yet left counts
        // as a change.
        if (auto *link = DataLink::of(focusWidget()))
            link->commit();
        // An ignored event means the dialog is to stay open, so none of the later steps may run.
        askToSave(event, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        if (!event->isAccepted())
            return;
    }
    // 2. Checks of an editable title.
    if (AtivaOuDesativa == 1) {
        // Comes before the list is searched again, since an abort here ends FormClose and the
        // shared query must then still be on this title.
        m_distribuicao->Verifica_Rateio();
        // After instalments were generated, the list is searched again by title number so that it
        // shows them. Key 0 makes the status flags count, and only open titles are asked for. With
        // the number 123 the search is for numbers containing "123".
        if (gerou_parcela == 1) {
            m_lista.Q_TituloPagar().close();
            m_lista.Q_TituloPagar().setParam(QStringLiteral("CHAVE"), 0);
            // Selecting code 0 also moves the company query to "<Todas>" through the combo's
            // signal, and that row is what the search reads.
            m_lista.Combo_Empresa->setCurrentIndex(m_lista.Combo_Empresa->findData(0));
            m_lista.CheckBox1->setChecked(true);
            m_lista.CheckBox2->setChecked(false);
            m_lista.CheckBox3->setChecked(false);
            m_lista.ComboBox1->setCurrentIndex(0);
            // Index 0 is "Contendo"; with "=" the search would be limited to the exact number.
            m_lista.ComboBox2->setCurrentIndex(0);
            m_lista.Word_Search->setText(numero);
            // The click runs the search before returning, so from here on the shared query holds
            // the result and no longer the single title.
            m_lista.B_Pesquisa->click();
        }
        // The term is checked only when the title was changed, so an old title merely looked at
        // can be closed even if it breaks today's minimum. The call stands last because it queries
        // the database and may show a message.
        if (t.isActive() && (t.updatesPending() || framework::RegistroAlterado(&t)) && !prazoMinimoAtendido()) {
            event->ignore();
            return;
        }
    }
    // 3. Captions the show changed.
    LbNacional->setText(QStringLiteral("Liquidado"));
    LbEstrangeira1->setText(QStringLiteral("Liquidado"));
    lbMoedaNacional->setText(QStringLiteral("Moeda Nacional"));
    // 4. What the show may have disabled is usable again.
    for (QWidget *w : std::initializer_list<QWidget *>{
             DBEdit1, DBEdit2, DBEdit13, DBEdit15, DBEdit18, DBEdit20, DBEdit4, DBEdit7, dbMultaPerc, dbMoraPerc,
             DBEdit12, DBEdit8, DBEdit9, DBEdit11, DBEdit5, DBEdit16, DBEdit10, dbEdtTaxaBoleto, dbdtDocumento,
             B_Local, b_Empresa, B_Especie, b_Fornecedor, B_Contrato, b_Matricula, b_indice, b_Banco, DBDateEdit2,
             DBDateEdit3, DBDateEdit4, edmObservacao, edmObservacaoPagFor, DBComboBox1, AdrockDBCalcEdit4,
             RG_Origem})
        w->setEnabled(true);
    // 5.
    if (editando())
        t.cancel();
}

// --- tabs ---------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::PageControl1Change(int index)
{
    // Works on the page and not on its number. Details are read when their tab is chosen, which
    // spares the queries of tabs the user does not visit.
    QWidget *aba = PageControl1->widget(index);
    if (aba == TabSheet4) {
        // Closing first forces a new read, so modalities changed since the last visit appear.
        m_modalidade->close();
        m_modalidade->open();
    } else if (aba == TabSheet2) {
        GeraCustoTituloPagar();
    } else if (aba == TabSheet3) {
        ArrumaPaineisMoeda(tituloEmMoedaEstrangeira());
        // With nothing left open there is nothing to convert, so the day's rate is set to 0. This
        // is limited to edit and insert, because the field cannot be assigned while the title is
        // only browsed.
        if (Decimal::fromVariant(titulo().fieldByName(QStringLiteral("VALOR_ABERTO")).value()).isZero() && editando())
            titulo().fieldByName(QStringLiteral("COTACAO_HOJE")).setValue(0);
    } else if (aba == tbFavorecido) {
        ajustaCnpjFavorecido();
    }
}

// Adds a modality to the title. The add itself needs an enabled button and a title in edit or
// insert; the reread at the end happens in any case, so grid and totals agree with the database.
void TF_Titulo_Pagar_Detalhe::SpeedButton1Click()
{
    Query &t = titulo();
    if (SpeedButton1->isEnabled() && editando()) {
        // The title is saved first because a modality refers to it by key, and a new title has no
        // row in the database until then. If the save fails, the error leaves the method before
        // the launch opens.
        Grava();
        t.edit();
        // The launch is a replaceable function and may be empty, in which case the title is saved
        // and the grid reread.
        if (abreNovaModalidade)
            abreNovaModalidade();
    }
    // Brings the title back to edit if the launch left it in browse, so the user can go on typing.
    if (!editando())
        t.edit();
    m_modalidade->close();
    m_modalidade->open();
    reabreTotalModalidade();
}

// Changes the current modality. Only a title still being inserted has to be saved first; one in
// edit already has the row its modalities refer to.
void TF_Titulo_Pagar_Detalhe::SpeedButton2Click()
{
    Query &t = titulo();
    if (t.state() == Query::State::Insert) {
        Grava();
        t.edit();
    }
    // The launch works on the current row, so it is skipped when the title has no modality.
    if (abreModalidadeAtual && !m_modalidade->isEmpty())
        abreModalidadeAtual();
    m_modalidade->close();
    m_modalidade->open();
    reabreTotalModalidade();
}

// The button's state is tested here as well, so a call from elsewhere cannot delete while deletion
// is disabled.
void TF_Titulo_Pagar_Detalhe::SpeedButton3Click()
{
    if (!SpeedButton3->isEnabled())
        return;
    if (excluiModalidade && !m_modalidade->isEmpty())
        excluiModalidade();
    // The rows are read again even when nothing was deleted, and the total follows them.
    m_modalidade->close();
    m_modalidade->open();
    reabreTotalModalidade();
}

void TF_Titulo_Pagar_Detalhe::reabreTotalModalidade()
{
    m_totalModalidade->close();
    m_totalModalidade->setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
                                titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    m_totalModalidade->open();
}

} // namespace payables
