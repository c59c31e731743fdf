#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "atualizafornecedor.h"
#include "chavepix.h"
#include "U_Banco.h"
#include "modalidadesql.h"
#include "regrasmodalidade.h"

#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "dbradiogroup.h"
#include "dbtext.h"

#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace modalidade {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::Messages;

namespace {

QString texto(const Query &q, const char *campo)
{
    const platform::db::Field f = q.findField(QLatin1String(campo));
    return f.isValid() ? f.asString().trimmed() : QString();
}

bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

QVariant nomeDoBanco(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return {};
    return framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("NOME"),
                                 QStringLiteral("CODIGO_BANCO"), QString(), codigo);
}

} // namespace

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(payables::TF_Titulo_Pagar &lista,
                                                                       QWidget *parent)
    : TF_DetailGrid2(parent), m_lista(lista)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"));
    setCaption("TF_Titulo_Pagar_Detalhe_Modalidade", "Modalidade de Pagamento");
    MainTable = &linha();
    m_contexto.linha = &linha();
    m_contexto.titulo = &titulo();
    m_contexto.emissaoTitulo = [this] { return titulo().fieldByName(QStringLiteral("DATA_EMISSAO")).asDate(); };

    B_AtualizaCadForn = addToolButton("B_AtualizaCadForn", "TF_Titulo_Pagar_Detalhe_Modalidade",
                                      "&Atualizar Fornecedor",
                                      "Atualizar dados de conta corrente no cadastro do fornecedor");
    B_Leitor = addToolButton("B_Leitor", "TF_Titulo_Pagar_Detalhe_Modalidade", "&Leitor",
                             "Configurar o leitor de código de barras");
    B_Leitor->setEnabled(false);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *cab = new QHBoxLayout(Panel1);
    cab->addWidget(new QLabel(QStringLiteral("Banco"), Panel1));
    DBEdit2 = new QLineEdit(Panel1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaximumWidth(70);
    DataLink::bind(DBEdit2, &linha(), QStringLiteral("CODIGO_BANCO_MODALIDADE"));
    cab->addWidget(DBEdit2);
    SpeedButton6 = new QToolButton(Panel1);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setText(QStringLiteral("..."));
    SpeedButton6->setToolTip(QStringLiteral("Pesquisa Banco"));
    cab->addWidget(SpeedButton6);
    SpeedButton7 = new QToolButton(Panel1);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setText(QStringLiteral("+"));
    SpeedButton7->setToolTip(QStringLiteral("Cadastrar Bancos"));
    cab->addWidget(SpeedButton7);
    DBText2 = new payables::DBText(&linha(), QStringLiteral("BANCO_MODALIDADE"), Panel1);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    cab->addWidget(DBText2, 1);
    layout->addWidget(Panel1);

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    for (const PerfilBanco &p : perfisBanco())
        montaAba(p);
    resize(760, 560);

    FirstTabField = DBEdit2;
    platform::ui::ExitHandler::set(DBEdit2, [this] { DBEdit2Exit(); });
    DBEdit2->installEventFilter(this);
    connect(SpeedButton6, &QToolButton::clicked, this, platform::ui::guard([this] { SpeedButton6Click(); }));
    connect(SpeedButton7, &QToolButton::clicked, this, platform::ui::guard([this] {
                // The bank registry, shown modally and released afterwards.
                TF_Banco registro(this);
                platform::ui::ModalRunner::run(registro);
            }));
    connect(B_AtualizaCadForn, &QToolButton::clicked, this, platform::ui::guard([this] { B_AtualizaCadFornClick(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { platform::ui::guarded([this] { MostraFormaLancamento(); }); });
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() = default;

Query &TF_Titulo_Pagar_Detalhe_Modalidade::linha() const
{
    return m_lista.editor().Q_Titulo_Modalidade();
}

Query &TF_Titulo_Pagar_Detalhe_Modalidade::titulo() const
{
    return m_lista.Q_TituloPagar();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::montaAba(const PerfilBanco &perfil)
{
    Aba aba;
    aba.aba = new QWidget(PageControl1);
    aba.aba->setObjectName(perfil.aba);
    auto *v = new QVBoxLayout(aba.aba);

    auto *topo = new QFormLayout;
    auto *forma = new QComboBox(aba.aba);
    forma->setObjectName(perfil.formaLancamento);
    DataLink::bind(forma, &linha(), QStringLiteral("MODALIDADE_PAGAMENTO"));
    topo->addRow(QStringLiteral("Forma de Lançamento"), forma);
    // The kinds the bank offers.
    Query kinds(framework::DataBase());
    kinds.setSql({QStringLiteral("SELECT /*PRG #6018 */ MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE"),
                  QStringLiteral("  FROM XARVO_FIN.V_DESCRICAO_MODALIDADE_PAGTO"),
                  QStringLiteral(" WHERE CODIGO_BANCO = CAST(:CODIGO_BANCO AS integer)"),
                  QStringLiteral(" ORDER BY DESCRICAO_MODALIDADE")});
    kinds.setParam(QStringLiteral("CODIGO_BANCO"), perfil.banco);
    kinds.open();
    QStringList textos;
    QVariantList valores;
    for (kinds.first(); !kinds.eof(); kinds.next()) {
        textos << kinds.fieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).asString();
        valores << kinds.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString();
    }
    DataLink::of(forma)->setChoices(textos, valores);
    connect(forma, qOverload<int>(&QComboBox::activated), this, [this, forma](int i) {
        platform::ui::guarded([&] {
            if (emEdicao(linha()) && i >= 0)
                linha().fieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).setValue(forma->itemText(i));
            MostraFormaLancamento();
        });
    });
    auto *valor = new QLineEdit(aba.aba);
    valor->setObjectName("dbeValor" + perfil.sufixo);
    valor->setMaximumWidth(150);
    DataLink::bind(valor, &linha(), QStringLiteral("VALOR"));
    topo->addRow(QStringLiteral("Valor"), valor);
    v->addLayout(topo);

    auto *favorecido = new QFrame(aba.aba);
    favorecido->setObjectName(perfil.painelFavorecido);
    auto *ff = new QFormLayout(favorecido);
    auto *nome = new QLineEdit(favorecido);
    nome->setObjectName("dbeRazaoFavorecido" + perfil.sufixo);
    DataLink::bind(nome, &linha(), QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
    ff->addRow(QStringLiteral("Favorecido"), nome);
    auto *cnpj = new QLineEdit(favorecido);
    cnpj->setObjectName("dbeCnpjFavorecido" + perfil.sufixo);
    cnpj->setMaxLength(14);
    DataLink::bind(cnpj, &linha(), QStringLiteral("CNPJ_CPF_FAVORECIDO"));
    ff->addRow(QStringLiteral("CNPJ/CPF"), cnpj);
    auto *pessoa = new payables::DBRadioGroup(QStringLiteral(" Tipo Pessoa "), favorecido);
    pessoa->setObjectName("rgTipoPessoa" + perfil.sufixo);
    pessoa->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")}, {"F", "J"});
    pessoa->bind(&linha(), QStringLiteral("TIPO_PESSOA_FAVORECIDO"));
    ff->addRow(pessoa);
    v->addWidget(favorecido);

    if (!perfil.observacaoTitulo.isEmpty()) {
        // The observation sent in the payment file belongs to the title.
        auto *obs = new QLineEdit(aba.aba);
        obs->setObjectName(perfil.observacaoTitulo);
        DataLink::bind(obs, &titulo(), QStringLiteral("OBSERVACAO_PAGFOR"));
        auto *fo = new QFormLayout;
        fo->addRow(QStringLiteral("Observação Pagamento"), obs);
        v->addLayout(fo);
    }

    aba.paginas = new QTabWidget(aba.aba);
    aba.paginas->setObjectName(perfil.paginas);
    for (const PerfilFolha &f : perfil.folhas) {
        QWidget *w = criaFolha(perfil, f, m_contexto, aba.paginas);
        aba.paginas->addTab(w, f.titulo);
        aba.folhas[f.nome] = w;
    }
    v->addWidget(aba.paginas, 1);
    PageControl1->addTab(aba.aba, perfil.titulo);
    m_abas[&perfil] = aba;
}

QWidget *TF_Titulo_Pagar_Detalhe_Modalidade::abaDoBanco(const PerfilBanco &perfil) const
{
    auto it = m_abas.find(&perfil);
    return it == m_abas.end() ? nullptr : it->second.aba;
}

QTabWidget *TF_Titulo_Pagar_Detalhe_Modalidade::paginasDoBanco(const PerfilBanco &perfil) const
{
    auto it = m_abas.find(&perfil);
    return it == m_abas.end() ? nullptr : it->second.paginas;
}

const PerfilBanco *TF_Titulo_Pagar_Detalhe_Modalidade::perfilAtual() const
{
    const Query &q = linha();
    if (!q.isActive() || q.currentRow() < 0)
        return nullptr;
    return perfilDoBanco(q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).asInteger(), leiaute_pagfor);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    const PerfilBanco *atual = perfilAtual();
    for (int i = 0; i < PageControl1->count(); ++i) {
        const bool mostra = atual && PageControl1->widget(i) == abaDoBanco(*atual);
        PageControl1->setTabVisible(i, mostra);
        if (mostra)
            PageControl1->setCurrentIndex(i);
    }
    V_ModalidadePagamento.clear();
    MostraFormaLancamento();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraFormaLancamento()
{
    const PerfilBanco *atual = perfilAtual();
    if (!atual)
        return;
    QTabWidget *paginas = paginasDoBanco(*atual);
    const PerfilFolha *folha = atual->folhaDaModalidade(texto(linha(), "MODALIDADE_PAGAMENTO"));
    for (int i = 0; i < paginas->count(); ++i) {
        const bool mostra = folha && paginas->widget(i)->objectName() == folha->nome;
        paginas->setTabVisible(i, mostra);
        if (mostra)
            paginas->setCurrentIndex(i);
    }
    if (folha && folha->tipo == TipoFolha::Boleto)
        if (auto *boleto = qobject_cast<FolhaBoleto *>(m_abas[atual].folhas[folha->nome]))
            boleto->MostraCamposBoleto();
    if (folha && folha->tipo == TipoFolha::ContaCodigoBarras)
        if (auto *conta = qobject_cast<FolhaContaCodigoBarras *>(m_abas[atual].folhas[folha->nome]))
            conta->AjustaLayoutContasTributos(conta->leiaute->itemIndex() == 1 ? QStringLiteral("L")
                                                                                 : QStringLiteral("B"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Novo()
{
    TF_DetailGrid2::Novo();
    Query &q = linha();
    // Defaults of a new modality the title editor did not give.
    if (q.fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).isNull()) {
        const QVariant valor = q.fieldByName(QStringLiteral("VALOR")).value();
        valoresNovaModalidade(q, titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
        if (!valor.isNull())
            q.fieldByName(QStringLiteral("VALOR")).setValue(valor);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow()
{
    Query &q = linha();
    FirstTabField = DBEdit2;
    MainTable = &q;
    B_Novo->setEnabled(true);
    if (q.state() == Query::State::Edit)
        leiaute_pagfor = texto(q, "LEIAUTE_PAGFOR");
    MostraTabBanco();
    TF_DetailGrid2::FormShow();
    // Unbound code edits start empty, on the bar-code layout.
    for (auto &[perfil, aba] : m_abas)
        for (auto &[nome, folha] : aba.folhas)
            if (auto *boleto = qobject_cast<FolhaBoleto *>(folha)) {
                boleto->codigoBarra->clear();
                boleto->leiaute->setItemIndex(0);
            } else if (auto *conta = qobject_cast<FolhaContaCodigoBarras *>(folha)) {
                conta->leiaute->setItemIndex(0);
            }
    abrePadroesDaAbertura();
    MostraFormaLancamento();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::abrePadroesDaAbertura()
{
    Query &q = linha();
    const QVariant fornecedor = titulo().fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
    if (q.state() == Query::State::Insert) {
        static const std::pair<const char *, const char *> dados[] = {
            {"CODIGO_BANCO_FORNECEDOR", "codigo_banco"},
            {"CONTA_CORRENTE_FORNECEDOR", "conta_corrente"},
            {"DIGITO_CONTA_FORNECEDOR", "digito_conta_corrente"},
            {"CODIGO_AGENCIA_FORNECEDOR", "codigo_agencia"},
            {"DIGITO_AGENCIA_FORNECEDOR", "digito_agencia"}};
        for (const auto &[campo, coluna] : dados) {
            const platform::db::Field f = q.fieldByName(QLatin1String(campo));
            if (!f.isNull() && !f.asString().trimmed().isEmpty())
                continue;
            platform::ui::guarded([&] {
                f.setValue(framework::BuscaValor(QStringLiteral("XARVO_MAT.FORNECEDOR"), QLatin1String(coluna),
                                                 QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor));
            });
        }
        q.fieldByName(QStringLiteral("BANCO_CREDITO"))
            .setValue(nomeDoBanco(q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value()));
    }
    // PIX kinds carry no supplier account (a Banrisul key of type "05" is
    // the account itself and keeps it).
    const QString kind = texto(q, "MODALIDADE_PAGAMENTO");
    const bool banrisulDadosBancarios = q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).asInteger() == 41
        && texto(q, "TIPO_CHAVE") == u"05";
    if ((kind == u"45" || (kind == u"47" && q.state() == Query::State::Edit)) && !banrisulDadosBancarios) {
        for (const char *c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                              "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            q.fieldByName(QLatin1String(c)).setValue(QVariant());
        if (kind == u"45")
            q.fieldByName(QStringLiteral("PIX_QRCODE")).setValue(QVariant());
        else
            for (const char *c : {"TIPO_CHAVE", "CHAVE_PIX"})
                q.fieldByName(QLatin1String(c)).setValue(QVariant());
    }
    const int favorecido = titulo().fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).asInteger();
    B_AtualizaCadForn->setEnabled(favorecido == 0);
    travaFavorecido(favorecido > 0);
    NovoCodBanco = q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).asInteger();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::travaFavorecido(bool trava)
{
    static const QStringList campos = {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                                       "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                                       "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO", "CNPJ_CPF_FAVORECIDO"};
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        const DataLink *l = DataLink::of(e);
        if (l && campos.contains(l->fieldName(), Qt::CaseInsensitive))
            e->setReadOnly(trava);
    }
    for (auto *g : findChildren<payables::DBRadioGroup *>())
        if (g->objectName().startsWith(QLatin1String("rgTipoPessoa")))
            g->setReadOnly(trava);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit()
{
    Query &q = linha();
    const QVariant banco = q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).value();
    if (banco.isNull() || banco.toInt() == 0) {
        MostraTabBanco();
        return;
    }
    if (emEdicao(q)) {
        Query proposta(framework::DataBase());
        proposta.setSql(
            {QStringLiteral("SELECT /*PRG #6018 */ COALESCE(M.CODIGO_BANCO_FORNECEDOR, F.CODIGO_BANCO, CC.CODIGO_BANCO)"),
             QStringLiteral("       AS CODIGO_BANCO_FORNECEDOR"),
             QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR T"),
             QStringLiteral("  JOIN XARVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"),
             QStringLiteral("  LEFT JOIN XARVO_FIN.TITULO_PAGAR_MODALIDADE M"),
             QStringLiteral("    ON M.ID_TITULO_PAGAR_MODALIDADE = CAST(:titulo_modalidade AS integer)"),
             QStringLiteral("  LEFT JOIN LATERAL (SELECT C.CODIGO_BANCO FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE C"),
             QStringLiteral("                      WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ATIVA = 1"),
             QStringLiteral("                      ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE LIMIT 1) CC ON TRUE"),
             QStringLiteral(" WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:titulo AS integer)")});
        proposta.setParam(QStringLiteral("titulo"), q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
        proposta.setParam(QStringLiteral("titulo_modalidade"),
                          q.fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value());
        proposta.open();
        if (!proposta.isEmpty()) {
            const platform::db::Field fornecedor = q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
            const QVariant proposto = proposta.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value();
            const bool somenteLeitura = titulo().fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).asInteger() > 0;
            if (!somenteLeitura && !proposto.isNull()) {
                if (fornecedor.isNull()) {
                    fornecedor.setValue(proposto);
                } else if (fornecedor.asInteger() != proposto.toInt() && q.state() == Query::State::Edit) {
                    // The user changed the supplier's bank: replaced only on request.
                    if (Messages::confirmation(
                            QStringLiteral("O banco do favorecido (%1) é diferente do banco cadastrado para o "
                                           "fornecedor (%2).\rDeseja substituí-lo pelo banco do cadastro?")
                                .arg(fornecedor.asString(), proposto.toString()),
                            platform::ui::MessageButtons::YesNo, this)
                        == platform::ui::mrYes)
                        fornecedor.setValue(proposto);
                }
            }
            q.fieldByName(QStringLiteral("BANCO_CREDITO")).setValue(nomeDoBanco(fornecedor.value()));
        }
    }
    const QString condicao = QStringLiteral(" REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL ");
    const QVariant nome = framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("NOME"),
                                                QStringLiteral("CODIGO_BANCO"), condicao, banco);
    leiaute_pagfor = framework::BuscaValor(QStringLiteral("XARVO_FIN.BANCO"), QStringLiteral("LEIAUTE_PAGFOR"),
                                           QStringLiteral("CODIGO_BANCO"), condicao, banco)
                         .toString();
    if (emEdicao(q)) {
        q.fieldByName(QStringLiteral("BANCO_MODALIDADE")).setValue(nome);
        q.fieldByName(QStringLiteral("LEIAUTE_PAGFOR")).setValue(leiaute_pagfor.isEmpty() ? QVariant() : leiaute_pagfor);
    }
    if (leiaute_pagfor.trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Banco não Localizado! Por favor, verifique!"), this);
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, false);
        platform::ui::abortSilently();
    }
    MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click()
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal5)
        return;
    const QVariant escolha = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG #6018 */ NOME AS \"Nome\", CODIGO_BANCO AS \"Código\" FROM XARVO_FIN.BANCO"
                       " WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL"),
        2, 1, 0, framework::pgWordSearch);
    if (escolha.isNull())
        return;
    if (!emEdicao(linha()))
        linha().edit();
    linha().fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).setValue(escolha);
    DBEdit2Exit();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::confereChavesPix()
{
    // The key of the sheet shown is checked as if it were left.
    const PerfilBanco *atual = perfilAtual();
    if (!atual)
        return;
    for (FolhaPix *pix : abaDoBanco(*atual)->findChildren<FolhaPix *>())
        if (pix->isVisibleTo(abaDoBanco(*atual)) || atual->banco == 41)
            pix->chaveExit();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    Query &q = linha();
    const int banco = q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).asInteger();
    const QString kind = texto(q, "MODALIDADE_PAGAMENTO");
    if (banco == 41) {
        const QString titulo = QStringLiteral(".:: Opção Não Disponível ::.");
        if (texto(q, "CODIGO_COMPENSACAO") == u"009" && kind != u"45") {
            Messages::information(QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = "
                                                 "\"Transferências via PIX\""),
                                  this, titulo);
            platform::ui::abortSilently();
        }
        if (kind == u"45") {
            const QString tipo = texto(q, "TIPO_CHAVE");
            if (tipo.isEmpty()) {
                Messages::information(QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" "
                                                     "é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique"),
                                      this, titulo);
                platform::ui::abortSilently();
            }
            if (tipo != u"05" && texto(q, "CHAVE_PIX").isEmpty()) {
                Messages::information(QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" "
                                                     "é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique"),
                                      this, titulo);
                platform::ui::abortSilently();
            }
        }
    }
    if (kind == u"45")
        confereChavesPix();
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick()
{
    if (Messages::confirmation(QStringLiteral("Confirma a atualização dos dados referente \r a banco, agência e "
                                              "conta-corrente no cadastro do fornecedor?"),
                               platform::ui::MessageButtons::YesNo, this)
        != platform::ui::mrYes)
        return;
    ExecutaOnExit();
    Query &q = linha();
    const QString falha = QStringLiteral("Não foi possível atualizar os dados no cad. do forncedor!");
    const QVariant fornecedor = titulo().fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
    const int banco = q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).asInteger();
    int linhas = 0;
    try {
        if (atualizaPixNoFornecedor(banco) && modalidadePix(texto(q, "MODALIDADE_PAGAMENTO"))) {
            const ConferenciaChavePix chave = ConfereChavePix(texto(q, "TIPO_CHAVE"), texto(q, "CHAVE_PIX"));
            if (!chave.mensagem.isEmpty()) {
                Messages::error(chave.mensagem, this);
                Messages::warning(falha, this);
                platform::ui::abortSilently();
            }
            linhas = AtualizaPixFornecedor(framework::DataBase(), {fornecedor, texto(q, "TIPO_CHAVE"), chave.chave});
            if (linhas == 0) {
                Messages::warning(falha, this);
                platform::ui::abortSilently();
            }
            return;
        }
        const ContaFornecedor conta{fornecedor, texto(q, "CODIGO_BANCO_FORNECEDOR"), texto(q, "CODIGO_AGENCIA_FORNECEDOR"),
                                    texto(q, "DIGITO_AGENCIA_FORNECEDOR"), texto(q, "CONTA_CORRENTE_FORNECEDOR"),
                                    texto(q, "DIGITO_CONTA_FORNECEDOR")};
        if (const QString erro = ConfereContaFornecedor(conta); !erro.isEmpty()) {
            Messages::warning(erro + QStringLiteral("\r") + falha, this);
            platform::ui::abortSilently();
        }
        linhas = AtualizaContaFornecedor(framework::DataBase(), conta);
    } catch (const platform::ui::Abort &) {
        throw;
    } catch (const std::exception &) {
        Messages::warning(falha, this);
        platform::ui::abortSilently();
    }
    if (linhas == 0) {
        Messages::warning(falha, this);
        platform::ui::abortSilently();
    }
    Messages::warning(QStringLiteral("Dados atualizados!"), this);
}

bool abreEmConsulta(payables::TF_Titulo_Pagar &lista)
{
    return lista.editor().AtivaOuDesativa == 0;
}

void AbreModalidade(payables::TF_Titulo_Pagar &lista, bool novo)
{
    Query &q = lista.editor().Q_Titulo_Modalidade();
    if (!q.findField(QStringLiteral("CODIGO_BANCO_MODALIDADE")).isValid()) {
        const QVariant chave = lista.Q_TituloPagar().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
        configuraQueryModalidade(q);
        q.setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave);
        q.open();
    }
    auto *editor = lista.editor().findChild<TF_Titulo_Pagar_Detalhe_Modalidade *>(
        QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), Qt::FindDirectChildrenOnly);
    if (!editor)
        editor = new TF_Titulo_Pagar_Detalhe_Modalidade(lista, &lista.editor());
    if (novo)
        editor->NovoRegistro(q);
    else if (abreEmConsulta(lista))
        editor->ConsultaRegistro(q);
    else
        editor->AlteraRegistro(q);
}

void ExcluiModalidade(payables::TF_Titulo_Pagar &lista)
{
    Query &q = lista.editor().Q_Titulo_Modalidade();
    if (q.isEmpty())
        return;
    auto *editor = lista.editor().findChild<TF_Titulo_Pagar_Detalhe_Modalidade *>(
        QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), Qt::FindDirectChildrenOnly);
    if (!editor)
        editor = new TF_Titulo_Pagar_Detalhe_Modalidade(lista, &lista.editor());
    editor->ExcluiRegistro(q);
}

void InstalaEditorModalidade(payables::TF_Titulo_Pagar &lista)
{
    payables::TF_Titulo_Pagar_Detalhe &editor = lista.editor();
    Query &q = editor.Q_Titulo_Modalidade();
    // The list reads the whole modality row, so the editor edits what it shows.
    const bool aberta = q.isActive();
    configuraQueryModalidade(q);
    InstalaRegrasModalidade(lista);
    if (aberta) {
        q.setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
                   lista.Q_TituloPagar().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
        q.open();
    }
    editor.abreNovaModalidade = [&lista] { AbreModalidade(lista, true); };
    editor.abreModalidadeAtual = [&lista] { AbreModalidade(lista, false); };
    editor.excluiModalidade = [&lista] { ExcluiModalidade(lista); };
}

} // namespace modalidade
