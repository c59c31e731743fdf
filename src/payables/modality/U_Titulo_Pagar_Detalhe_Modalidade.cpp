/*
 * Edits one payment-modality row of a payable title, with one tab per bank profile and, inside it,
 * the sheets for the kinds of payment. The row lives in a query owned by the title editor, and the
 * form binds its controls to it. Choosing a bank or a kind sends the row through rule functions
 * that return a Decisao, which aplica turns into visible sheets, locked edits and labels. The pair
 * of bank code and leiaute_pagfor picks the profile, so both must be current before a tab is
 * shown. The free functions at the end hook the form into the title editor and open it to insert,
 * change, consult or delete.
 */
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "atualizafornecedor.h"
#include "consultas.h"
#include "leitorcodigo.h"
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
#include "framework/workstation.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"
#include "platform/serial/dialogoporta.h"
#include "platform/serial/lampada.h"
#include "platform/serial/leitorserial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace modalidade {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::Messages;

namespace {

// A column the query lacks and a blank value both come back as an empty string, so callers can
// compare with codes such as "45" without first testing that the column exists. Callers that must
// tell the two apart cannot use this helper.
QString texto(const Query &q, const char *campo)
{
    const platform::db::Field f = q.findField(QLatin1String(campo));
    return f.isValid() ? f.asString().trimmed() : QString();
}

// Insert counts as editing here. Code that treats a new row differently from a stored one tests
// q.state() itself.
bool emEdicao(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}

QVariant nomeDoBanco(const QVariant &codigo)
{
    return NomeBanco(codigo);
}

// The modality row as the kind rules see it. A rule writes only while the
// row is edited, and only values that change; `escreve` false reads alone.
class LinhaQuery : public LinhaForma {
public:
    explicit LinhaQuery(Query &q, bool escreve = true) : m_q(q), m_escreve(escreve) {}
    // Without a current row the answer is a null value, the same as for an unknown column, so the
    // rules can ask about a row that is not there yet.
    QVariant valor(const QString &campo) const override
    {
        const platform::db::Field f = m_q.findField(campo);
        return f.isValid() && m_q.currentRow() >= 0 ? f.value() : QVariant();
    }
    // Silently drops a write when the row is not being edited, when the object was built to read
    // alone, or when the column is missing. Callers that need the value stored must therefore put
    // the row in edit first, as FormaLancamentoChange does.
    void define(const QString &campo, const QVariant &v) override
    {
        if (!m_escreve || !editando())
            return;
        const platform::db::Field f = m_q.findField(campo);
        if (!f.isValid())
            return;
        const QVariant atual = f.value();
        // An empty string counts as null only if the field is null already. So "" over null
        // changes nothing, while "" over "ABC" goes on and is written as an empty text.
        const bool nulo = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty() && atual.isNull());
        if (nulo && atual.isNull())
            return;
        // Values are compared as text, so the number 20 already stored and the text "20" count as
        // equal and the field is left alone.
        if (!nulo && !atual.isNull() && atual.toString() == v.toString())
            return;
        f.setValue(v.isNull() ? QVariant() : v);
    }
    bool inserindo() const override { return m_q.state() == Query::State::Insert; }
    bool editando() const override { return emEdicao(m_q); }

private:
    Query &m_q;
    bool m_escreve;
};

// Whether a control is shown on its bank tab (its own and its parents'
// hidden flags, up to the tab).
bool mostradoNaAba(const QWidget *w, const QWidget *aba)
{
    // Reads the hidden flags instead of isVisible(), which is false for every control while the
    // window itself is not on screen. Running out of parents before meeting `aba` leaves w null,
    // so a control outside the tab counts as not shown.
    for (; w && w != aba; w = w->parentWidget())
        if (w->isHidden())
            return false;
    return w != nullptr;
}

// Opens in `proposta` the bank proposed for the payee of the modality row
// `q`: the modality's supplier bank, else the supplier's, else the first
// active account of the supplier's entity.
void abreBancoProposto(Query &proposta, const Query &q)
{
    // The title and its supplier are joined strictly, so no row comes back if either is missing. A
    // row with a null bank comes back if none of the three sources has one. Callers therefore test
    // isEmpty() and then the value. LIMIT 1 in the lateral join keeps the result to one row per
    // title even when the entity has several active accounts.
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
    // A modality not yet saved has a null id here. The left join then matches nothing and the
    // proposal falls through to the supplier's bank.
    proposta.setParam(QStringLiteral("titulo_modalidade"),
                      q.fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value());
    proposta.open();
}

} // namespace

// Fills the context first, then builds the tabs, then connects the signals. The sheets receive
// m_contexto while montaAba runs, so its pointers and callbacks must be in place by then.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(payables::TF_Titulo_Pagar &lista,
                                                                       QWidget *parent)
    : TF_DetailGrid2(parent), m_lista(lista)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"));
    setCaption("TF_Titulo_Pagar_Detalhe_Modalidade", "Modalidade de Pagamento");
    MainTable = &linha();
    m_contexto.linha = &linha();
    m_contexto.titulo = &titulo();
    // Given as a callback so that the emission date is read from the title current at the time of
    // the call, not from the one current when the form was built.
    m_contexto.emissaoTitulo = [this] { return titulo().fieldByName(QStringLiteral("DATA_EMISSAO")).asDate(); };
    m_contexto.novoCodBanco = &NovoCodBanco;
    m_contexto.mostraFormaLancamento = [this] { MostraFormaLancamento(); };
    m_contexto.cadastroBancos = [this] {
        TF_Banco registro(this);
        platform::ui::ModalRunner::run(registro);
    };

    B_AtualizaCadForn = addToolButton("B_AtualizaCadForn", "TF_Titulo_Pagar_Detalhe_Modalidade",
                                      "&Atualizar Fornecedor",
                                      "Atualizar dados de conta corrente no cadastro do fornecedor");
    B_Leitor = addToolButton("B_Leitor", "TF_Titulo_Pagar_Detalhe_Modalidade", "&Leitor",
                             "Configurar o leitor de código de barras");
    // The reader is only created and wired here. Its port is configured and opened by
    // ConectaLeitor each time the form is shown.
    ComPortLeitor = new platform::serial::LeitorSerial(this);
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    connect(ComPortLeitor, &platform::serial::LeitorSerial::pacote, this,
            [this](const QString &p) { platform::ui::guarded([&] { ComDataPacketLeitorPacket(p); }); });
    connect(ComPortLeitor, &platform::serial::LeitorSerial::conexao, this, [this](bool l) { lampadas(l); });
    connect(B_Leitor, &QToolButton::clicked, this, [this] { B_LeitorClick(); });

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
    // The address of each profile becomes the key in m_abas and is captured by signal handlers.
    // The profile list must therefore outlive the form without moving, and perfilDoBanco has to
    // hand out these same objects, or the lookups by address find no tab.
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
    // Connected after the tabs are added, because a tab widget reports a change of page when it
    // receives its first one. Connected earlier, the kind rules would run against a form still
    // being built.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { platform::ui::guarded([this] { MostraFormaLancamento(); }); });
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() = default;

// The dataset belongs to the title editor, not to this form. What is written here is seen at once
// by whoever else shows that query, and the form must not outlive the list.
Query &TF_Titulo_Pagar_Detalhe_Modalidade::linha() const
{
    return m_lista.editor().Q_Titulo_Modalidade();
}

Query &TF_Titulo_Pagar_Detalhe_Modalidade::titulo() const
{
    return m_lista.Q_TituloPagar();
}

// Builds the tab of one bank from its profile: the kind combo, the value, the payee, the blocks
// that just some banks have, and the sheets. The object names come from the profile or from a
// fixed prefix plus its suffix. Later code finds the controls by those names, so renaming one here
// without changing the lookups makes them miss it.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaAba(const PerfilBanco &perfil)
{
    Aba aba;
    aba.aba = new QWidget(PageControl1);
    aba.aba->setObjectName(perfil.aba);
    auto *v = new QVBoxLayout(aba.aba);

    auto *topo = new QFormLayout;
    auto *forma = new QComboBox(aba.aba);
    forma->setObjectName(perfil.formaLancamento);
    forma->setMinimumWidth(360);
    aba.forma = forma;
    topo->addRow(QStringLiteral("Forma de Lançamento"), forma);
    if (perfil.novo) {
        // The bank's kinds come from the database (read again by AbreListasBanco).
        DataLink::bind(forma, &linha(), QStringLiteral("MODALIDADE_PAGAMENTO"));
        // The signal `activated` comes from a choice of the user, not from setCurrentIndex, so
        // refreshing the combo does not run this. The link is bound to the kind code, and the
        // handler adds the matching description to the row.
        connect(forma, qOverload<int>(&QComboBox::activated), this, [this, forma](int i) {
            platform::ui::guarded([&] {
                if (emEdicao(linha()) && i >= 0)
                    linha().fieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).setValue(forma->itemText(i));
                MostraFormaLancamento();
            });
        });
    } else {
        // Here the combo is not bound to the row. Its items come from a fixed list, and the
        // handler works with the position in that list, so the order of itensForma must be the
        // same as the one EscolheItemForma and itemDaLinha use.
        for (const ItemForma &item : itensForma(perfil.banco, perfil.cnab240))
            forma->addItem(item.texto, item.kind);
        const PerfilBanco *p = &perfil;
        connect(forma, qOverload<int>(&QComboBox::activated), this,
                [this, p](int i) { platform::ui::guarded([&] { FormaLancamentoChange(*p, i); }); });
        if (perfil.banco == 237 || perfil.banco == 399)
            // The older tabs choose the kind with the mouse only.
            forma->installEventFilter(this);
    }
    auto *valor = new QLineEdit(aba.aba);
    valor->setObjectName("dbeValor" + perfil.sufixo);
    valor->setMaximumWidth(150);
    DataLink::bind(valor, &linha(), QStringLiteral("VALOR"));
    topo->addRow(QStringLiteral("Valor"), valor);
    v->addLayout(topo);

    // The payee: its name, and inside it its person type and taxpayer number.
    auto *favorecido = new QFrame(aba.aba);
    favorecido->setObjectName(perfil.painelFavorecido);
    favorecido->setFrameShape(QFrame::StyledPanel);
    auto *ff = new QFormLayout(favorecido);
    auto *nome = new QLineEdit(favorecido);
    nome->setObjectName("dbeRazaoFavorecido" + perfil.sufixo);
    DataLink::bind(nome, &linha(), QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
    ff->addRow(QStringLiteral("Favorecido"), nome);
    // The link is committed before the rule runs, so that FavorecidoSaida reads the name just
    // typed and not the one the row held before.
    platform::ui::ExitHandler::set(nome, [this, nome] {
        if (DataLink *l = DataLink::of(nome))
            l->commit();
        LinhaQuery r(linha());
        FavorecidoSaida(r);
    });
    QWidget *dados = favorecido;
    // Some profiles use one name for both panels, and then a single frame does both jobs. With two
    // names the data frame sits inside the payee frame, so hiding the outer one hides the person
    // type and taxpayer number too.
    if (perfil.painelDadosFavorecido != perfil.painelFavorecido) {
        dados = new QFrame(favorecido);
        dados->setObjectName(perfil.painelDadosFavorecido);
        ff->addRow(dados);
    }
    auto *fd = dados == favorecido ? ff : new QFormLayout(dados);
    if (dados != favorecido)
        fd->setContentsMargins(0, 0, 0, 0);
    auto *cnpj = new QLineEdit(dados);
    cnpj->setObjectName("dbeCnpjFavorecido" + perfil.sufixo);
    cnpj->setMaxLength(14);
    DataLink::bind(cnpj, &linha(), QStringLiteral("CNPJ_CPF_FAVORECIDO"));
    fd->addRow(QStringLiteral("CNPJ/CPF"), cnpj);
    auto *pessoa = new payables::DBRadioGroup(QStringLiteral(" Tipo Pessoa "), dados);
    pessoa->setObjectName("rgTipoPessoa" + perfil.sufixo);
    pessoa->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")}, {"F", "J"});
    pessoa->bind(&linha(), QStringLiteral("TIPO_PESSOA_FAVORECIDO"));
    fd->addRow(pessoa);
    if (perfil.banco == 399)
        // HSBC pays suppliers unless told otherwise.
        platform::ui::ExitHandler::set(cnpj, [this, cnpj] {
            if (DataLink *l = DataLink::of(cnpj))
                l->commit();
            Query &q = linha();
            // Fills the purpose just when it is blank, so a code chosen by the user survives
            // leaving the taxpayer number.
            if (emEdicao(q) && texto(q, "FINALIDADE_DOC").isEmpty())
                q.fieldByName(QStringLiteral("FINALIDADE_DOC")).setValue(QStringLiteral("20"));
        });
    if (perfil.banco == 341) {
        // Itaú's slips name their payer and drawer.
        auto *pagador = new QFrame(aba.aba);
        // Takes the first name without testing for one, so the profile of bank 341 must name a
        // payer panel. The same holds below for the observation panel and the FGTS check box of
        // the banks that get them.
        pagador->setObjectName(perfil.nomes(Controle::PainelPagador)[0]);
        auto *fp = new QFormLayout(pagador);
        for (const auto &[rotulo, campo] : {std::pair{"Pagador", "RAZAO_SOCIAL_PAGADOR"},
                                           std::pair{"CNPJ/CPF Pagador", "CNPJ_CPF_PAGADOR"},
                                           std::pair{"Sacador", "RAZAO_SOCIAL_SACADOR"},
                                           std::pair{"CNPJ/CPF Sacador", "CNPJ_CPF_SACADOR"}}) {
            auto *e = new QLineEdit(pagador);
            e->setObjectName(QStringLiteral("dbe") + QLatin1String(campo));
            DataLink::bind(e, &linha(), QLatin1String(campo));
            fp->addRow(QLatin1String(rotulo), e);
        }
        ff->addRow(pagador);
    }
    v->addWidget(favorecido);

    if (!perfil.observacaoTitulo.isEmpty()) {
        // The observation sent in the payment file belongs to the title.
        auto *painelObs = new QFrame(aba.aba);
        painelObs->setObjectName(perfil.nomes(Controle::PainelObservacao)[0]);
        auto *obs = new QLineEdit(painelObs);
        obs->setObjectName(perfil.observacaoTitulo);
        // Bound to the title's query and not to the modality row, so typing here changes the title
        // and is saved with it.
        DataLink::bind(obs, &titulo(), QStringLiteral("OBSERVACAO_PAGFOR"));
        auto *fo = new QFormLayout(painelObs);
        fo->setContentsMargins(0, 0, 0, 0);
        fo->addRow(QStringLiteral("Observação Pagamento"), obs);
        v->addWidget(painelObs);
    }
    if (perfil.banco == 1 || perfil.banco == 356) {
        auto *fgts = new QCheckBox(QStringLiteral("Pagamento de FGTS"), aba.aba);
        fgts->setObjectName(perfil.nomes(Controle::CheckFGTS)[0]);
        DataLink::bind(fgts, &linha(), QStringLiteral("PAGAMENTO_FGTS"));
        DataLink::of(fgts)->setCheckValues(1, 0);
        connect(fgts, &QCheckBox::clicked, this, [this](bool) {
            platform::ui::guarded([this] {
                Query &q = linha();
                if (!emEdicao(q))
                    return;
                // The contributor type is preset just for a new row. Ticking the box on a stored
                // modality keeps the type it was saved with.
                if (q.state() == Query::State::Insert && q.fieldByName(QStringLiteral("PAGAMENTO_FGTS")).asInteger() == 1)
                    q.fieldByName(QStringLiteral("TIPO_CONTRIBUINTE")).setValue(QStringLiteral("2"));
                MostraFormaLancamento();
            });
        });
        v->addWidget(fgts);
    }

    aba.paginas = new QTabWidget(aba.aba);
    aba.paginas->setObjectName(perfil.paginas);
    for (const PerfilFolha &f : perfil.folhas) {
        // The sheets keep working on the shared context, through which they reach the row, the
        // title and this form's callbacks. They are stored under their profile name so that the
        // rules can name the sheet they want.
        QWidget *w = criaFolha(perfil, f, m_contexto, aba.paginas);
        aba.paginas->addTab(w, f.titulo);
        aba.folhas[f.nome] = w;
    }
    v->addWidget(aba.paginas, 1);
    PageControl1->addTab(aba.aba, perfil.titulo);
    // Registered once the tab is complete. Until then comboForma, abaDoBanco and paginasDoBanco
    // answer null for this profile.
    m_abas[&perfil] = aba;
    if (perfil.banco == 41)
        if (auto *tipo = aba.aba->findChild<payables::DBRadioGroup *>(perfil.pix.tipoChave)) {
            // The key type decides whether the account is typed.
            const PerfilBanco *p = &perfil;
            connect(tipo, &payables::DBRadioGroup::clicked, this, [this, p](int) {
                Decisao d;
                d.cliqueTipoChave = true;
                aplica(*p, d);
            });
        }
}

// Null means that no tab was built for this profile. The address is the key, so a copy of a
// profile is not found either.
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

// Passed on to the page in front, and only if that page is a slip. With no bank chosen or another
// kind of sheet showing, the call does nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos)
{
    const PerfilBanco *perfil = perfilAtual();
    QTabWidget *paginas = perfil ? paginasDoBanco(*perfil) : nullptr;
    if (!paginas)
        return;
    if (auto *boleto = qobject_cast<FolhaBoleto *>(paginas->currentWidget()))
        boleto->SetaValorCampoBoleto(todosCampos);
}

// Null when the query is closed or has no current row, which callers must test. The bank number
// alone is not enough: leiaute_pagfor takes part in the choice, so whoever changes the bank must
// refresh that text before calling this.
const PerfilBanco *TF_Titulo_Pagar_Detalhe_Modalidade::perfilAtual() const
{
    const Query &q = linha();
    if (!q.isActive() || q.currentRow() < 0)
        return nullptr;
    return perfilDoBanco(q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).asInteger(), leiaute_pagfor);
}

// Leaves visible just the tab of the current profile, or none if there is no profile. It also
// reloads the database list of kinds where the profile uses one, and then lets the rules arrange
// the sheets.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    const PerfilBanco *atual = perfilAtual();
    for (int i = 0; i < PageControl1->count(); ++i) {
        const bool mostra = atual && PageControl1->widget(i) == abaDoBanco(*atual);
        PageControl1->setTabVisible(i, mostra);
        if (mostra)
            PageControl1->setCurrentIndex(i);
    }
    // The rules receive the address of this text in MostraFormaLancamento. Emptying it here keeps
    // what was remembered for one bank from reaching the next.
    V_ModalidadePagamento.clear();
    if (atual && atual->novo)
        AbreListasBanco();
    // Called outright because selecting a tab that is already in front emits no change signal, and
    // the sheets still have to follow the new bank or row.
    MostraFormaLancamento();
}

QComboBox *TF_Titulo_Pagar_Detalhe_Modalidade::comboForma(const PerfilBanco &perfil) const
{
    auto it = m_abas.find(&perfil);
    return it == m_abas.end() ? nullptr : it->second.forma;
}

namespace {

// setFocus on a hidden or disabled control would not take the user there, so such a control is
// passed over and the focus stays where it was.
void focaSePuder(QWidget *w)
{
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::focaValor()
{
    const PerfilBanco *atual = perfilAtual();
    auto it = atual ? m_abas.find(atual) : m_abas.end();
    if (it != m_abas.end())
        focaSePuder(it->second.aba->findChild<QLineEdit *>(QStringLiteral("dbeValor") + atual->sufixo));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::focaForma()
{
    if (const PerfilBanco *atual = perfilAtual())
        focaSePuder(comboForma(*atual));
}

// Applies to profiles whose kinds live in the database; for the others it returns at once. The
// choices are replaced as two parallel lists, descriptions to show and codes to store, so both
// must be filled in the same pass.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasBanco()
{
    const PerfilBanco *atual = perfilAtual();
    if (!atual || !atual->novo)
        return;
    Query kinds(framework::DataBase());
    kinds.setSql({QStringLiteral("SELECT /*PRG #6018 */ d.modalidade_pagamento, d.descricao_modalidade"),
                  QStringLiteral("  FROM xarvo_fin.v_descricao_modalidade_pagto d"),
                  QStringLiteral(" WHERE d.codigo_banco = CAST(:codigo_banco AS integer)"),
                  QStringLiteral(" ORDER BY d.descricao_modalidade")});
    kinds.setParam(QStringLiteral("codigo_banco"), atual->banco);
    kinds.open();
    QStringList textos;
    QVariantList valores;
    for (kinds.first(); !kinds.eof(); kinds.next()) {
        textos << kinds.fieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).asString();
        valores << kinds.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString();
    }
    QComboBox *forma = comboForma(*atual);
    // Keeps the combo quiet while its items are swapped, so the passing selections do not look
    // like changes made by somebody.
    const QSignalBlocker quieto(forma);
    DataLink::of(forma)->setChoices(textos, valores);
    // Has to follow setChoices: the row's kind can be matched to an item only after the new list
    // is in place.
    DataLink::of(forma)->refresh();
}

// Combos with a fixed list are not bound, so their position is worked out from the description and
// kind stored in the row. With no row it becomes -1, which shows nothing selected. Bound combos
// are skipped.
void TF_Titulo_Pagar_Detalhe_Modalidade::atualizaCombos()
{
    const Query &q = linha();
    for (auto &[perfil, aba] : m_abas) {
        if (perfil->novo || !aba.forma)
            continue;
        const QSignalBlocker quieto(aba.forma);
        aba.forma->setCurrentIndex(q.isActive() && q.currentRow() >= 0
                                       ? itemDaLinha(itensForma(perfil->banco, perfil->cnab240),
                                                     texto(q, "DESCRICAO_MODALIDADE"), texto(q, "MODALIDADE_PAGAMENTO"))
                                       : -1);
    }
}

// Gives the rules their way to ask, warn and look things up, so they need no form or database of
// their own. The callbacks run their queries when called, but observacaoPagfor is copied now. A
// new set must be made when the title's observation has changed.
AcoesForma TF_Titulo_Pagar_Detalhe_Modalidade::acoesForma()
{
    AcoesForma a;
    a.pergunta = [this](const QString &texto, const QString &) {
        return Messages::confirmation(texto, platform::ui::MessageButtons::YesNo, this) == platform::ui::mrYes;
    };
    a.avisa = [this](const QString &texto) { Messages::warning(texto, this); };
    a.nomeBanco = [](const QVariant &banco) { return NomeBanco(banco).toString(); };
    a.pixFornecedor = [this] {
        const QVariant fornecedor = titulo().fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
        const auto busca = [&](const char *coluna) {
            return framework::BuscaValor(QStringLiteral("XARVO_MAT.FORNECEDOR"), QLatin1String(coluna),
                                         QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor)
                .toString()
                .trimmed();
        };
        return std::pair<QString, QString>{busca("TIPO_CHAVE"), busca("CHAVE_PIX")};
    };
    // An empty value covers both a title without a supplier row and a supplier without a known
    // bank.
    a.bancoProposto = [this] {
        Query &q = linha();
        Query proposta(framework::DataBase());
        abreBancoProposto(proposta, q);
        return proposta.isEmpty() ? QVariant() : proposta.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value();
    };
    if (const platform::db::Field obs = titulo().findField(QStringLiteral("OBSERVACAO_PAGFOR")); obs.isValid())
        a.observacaoPagfor = obs.asString();
    return a;
}

// Handles a choice in a fixed-list combo: the row goes into edit, the rule writes the kind into
// it, and the returned decision is shown on the tab.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoChange(const PerfilBanco &perfil, int indice)
{
    Query &q = linha();
    // Must come before the rule, since LinhaQuery ignores writes to a row that is not being edited
    // and the choice would be lost.
    if (!emEdicao(q))
        q.edit();
    LinhaQuery r(q);
    const Decisao d = EscolheItemForma(perfil.banco, perfil.cnab240, indice, r, acoesForma());
    // For these banks the general rules arrange the sheets first. The decision of the chosen item
    // is applied afterwards, so where both touch the same control the chosen item wins.
    if (chamaEscolhedor(perfil.banco, perfil.cnab240))
        MostraFormaLancamento();
    aplica(perfil, d);
}

// Runs the rule for the item already selected on bank 1, for what it writes in the row. The
// returned decision is dropped, and FormShow calls MostraFormaLancamento later to arrange the
// controls.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetaModalidadeBrasil()
{
    const PerfilBanco *atual = perfilAtual();
    if (!atual || atual->banco != 1)
        return;
    LinhaQuery r(linha());
    EscolheItemForma(1, false, comboForma(*atual)->currentIndex(), r, acoesForma());
}

// Gathers what the rules need (the bank, the combo text, the tax layout, the payee code), asks
// them for a decision and applies it. It runs after a change of tab, a choice of kind, the FGTS
// box and on opening, so it must give the same result when repeated on an unchanged row.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraFormaLancamento()
{
    const PerfilBanco *atual = perfilAtual();
    if (!atual)
        return;
    Query &q = linha();
    ContextoForma c;
    c.banco = atual->banco;
    c.cnab240 = atual->cnab240;
    if (QComboBox *forma = comboForma(*atual))
        c.textoCombo = forma->currentIndex() >= 0 ? forma->currentText() : QString();
    // Just some profiles have the sheet for bills and taxes. For the others leiauteTributos keeps
    // the default of ContextoForma.
    if (const PerfilFolha *f = atual->folha(TipoFolha::ContaCodigoBarras))
        if (auto *conta = qobject_cast<FolhaContaCodigoBarras *>(m_abas[atual].folhas[f->nome]))
            c.leiauteTributos = conta->leiaute->itemIndex();
    c.codigoFavorecido = titulo().fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).asInteger();
    c.vModalidade = &V_ModalidadePagamento;
    c.pixFornecedor = acoesForma().pixFornecedor;
    LinhaQuery r(q);
    // The namespace is required: inside this method the bare name would find the member and not
    // the rule function.
    const Decisao d = modalidade::MostraFormaLancamento(c, r);
    aplica(*atual, d);
    // Comes after aplica, because the defaults of the payee depend on which panels the decision
    // has just shown or hidden.
    padroesFavorecido(*atual);
}

// Carries a decision out on the controls of one tab. Sheets are switched first, since the later
// steps ask which one is in front. A control the profile does not name gives an empty list, so a
// decision may mention controls that this bank lacks. A name shared by several widgets reaches
// them all.
void TF_Titulo_Pagar_Detalhe_Modalidade::aplica(const PerfilBanco &perfil, const Decisao &d)
{
    Aba &aba = m_abas[&perfil];
    Query &q = linha();
    const auto controles = [&](Controle c) {
        QList<QWidget *> r;
        if (c == Controle::PaginasFormaLancamento) {
            r << aba.paginas;
            return r;
        }
        // Blank names are dropped because findChildren with a null name matches every descendant,
        // and one decision would then hide or lock the whole tab.
        for (const QString &nome : perfil.nomes(c))
            if (!nome.isEmpty())
                r << aba.aba->findChildren<QWidget *>(nome);
        return r;
    };
    // The first sheet in the list is brought to the front and the others are just made visible.
    // With {A, B} both tabs show and A is current. An empty list hides the tabs and leaves `ativa`
    // at -1, so no page is selected.
    if (d.escolheFolha) {
        int ativa = -1;
        for (int i = 0; i < aba.paginas->count(); ++i) {
            const QString nome = aba.paginas->widget(i)->objectName();
            aba.paginas->setTabVisible(i, d.folhas.contains(nome));
            if (!d.folhas.isEmpty() && nome == d.folhas.first())
                ativa = i;
        }
        if (ativa >= 0) {
            aba.paginas->setCurrentIndex(ativa);
            const PerfilFolha *pf = nullptr;
            for (const PerfilFolha &f : perfil.folhas)
                if (f.nome == d.folhas.first())
                    pf = &f;
            // The title is set again on each switch, falling back to the profile's own. A heading
            // given by an earlier decision therefore does not stay on the sheet.
            aba.paginas->setTabText(ativa, !d.tituloFolha.isEmpty() ? d.tituloFolha : pf ? pf->titulo : QString());
        }
    }
    for (const auto &[c, v] : d.visivel)
        for (QWidget *w : controles(c))
            w->setVisible(v);
    for (const auto &[c, v] : d.habilitado)
        for (QWidget *w : controles(c))
            w->setEnabled(v);
    for (const auto &[c, v] : d.somenteLeitura)
        for (QWidget *w : controles(c))
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setReadOnly(v);
    for (const auto &[c, t] : d.rotulo)
        for (QWidget *w : controles(c))
            if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(t);
    for (const auto &[c, m] : d.maximo)
        for (QWidget *w : controles(c))
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setMaxLength(m);
    // One number per button: 1 enables it, 0 disables it and a negative one leaves it as it was.
    // {1, 0, -1} enables the first, disables the second and does not touch the third. If the lists
    // differ in length, the shorter one sets the limit.
    for (const auto &[c, opcoes] : d.opcoes)
        for (QWidget *w : controles(c))
            if (auto *g = qobject_cast<payables::DBRadioGroup *>(w))
                for (int i = 0; i < int(opcoes.size()) && i < g->count(); ++i)
                    if (opcoes[std::size_t(i)] >= 0)
                        g->button(i)->setEnabled(opcoes[std::size_t(i)] == 1);
    for (const auto &[c, i] : d.escolhe)
        for (QWidget *w : controles(c))
            if (auto *g = qobject_cast<payables::DBRadioGroup *>(w)) {
                // While the row is edited and the position differs, the group makes the choice
                // itself. Otherwise just the shown position is set, so opening a row to look at it
                // goes through setItemIndex alone.
                if (emEdicao(q) && g->itemIndex() != i && i < g->count())
                    g->choose(i);
                else
                    g->setItemIndex(i);
            }
    // Read after the switch of sheets above, so that the labels, slip fields and account layout
    // below are worked out for the sheet now in front.
    const QWidget *ativa = aba.paginas->currentWidget();
    for (auto &[nome, folha] : aba.folhas) {
        if (auto *boleto = qobject_cast<FolhaBoleto *>(folha)) {
            if (d.fechaGrade)
                boleto->fechaGrade();
            if (d.limpaCodigoBarra)
                boleto->codigoBarra->clear();
            if (d.limpaRotulosTipo)
                boleto->descricaoTipo->clear();
            if (folha == ativa) {
                // The names of the slip's bank and bar-code type, as the row holds them.
                const QVariant banco = q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value();
                boleto->nomeBanco->setText(NomeBanco(banco).toString());
                if (!d.limpaRotulosTipo)
                    boleto->descricaoTipo->setText(
                        DescricaoTipoCodBar(q.fieldByName(QStringLiteral("ID_TIPO_CODBAR")).value(), banco));
            }
            if (folha == ativa && d.camposBoleto)
                platform::ui::guarded([boleto] { boleto->MostraCamposBoleto(); });
        } else if (auto *conta = qobject_cast<FolhaContaCodigoBarras *>(folha)) {
            // The code of a bill is cleared just while the row is edited, unlike the slip's code
            // above, which is cleared in any state.
            if (d.limpaCodigoBarra && emEdicao(q))
                conta->codigoBarra->clear();
            if (folha == ativa && !d.leiauteConta.isEmpty())
                conta->AjustaLayoutContasTributos(d.leiauteConta);
        }
    }
    // The name is compared first and written only if it differs, so running the rules again does
    // not touch a row whose bank name is already right.
    if (d.consultaBanco && emEdicao(q)) {
        const QVariant nome = NomeBanco(q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value());
        if (q.fieldByName(QStringLiteral("BANCO_CREDITO")).value() != nome)
            q.fieldByName(QStringLiteral("BANCO_CREDITO")).setValue(nome);
    }
    if (d.filialCitibank)
        if (auto *l = aba.aba->findChild<QLabel *>(QStringLiteral("lblFilialCitiBank")))
            l->setText(FilialCitibank(texto(q, "CODIGO_FILIAL")));
    if (d.cliqueTipoChave && perfil.banco == 41) {
        // The account belongs to the key type "Dados Bancários" (or to no key).
        auto *tipo = aba.aba->findChild<payables::DBRadioGroup *>(perfil.pix.tipoChave);
        const QString t = tipo ? tipo->value(tipo->itemIndex()) : QString();
        // A title paying a separate payee keeps the payee's account locked.
        const bool travada = titulo().fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).asInteger() > 0;
        // The account can be typed if the key group is absent, disabled or without a choice, or if
        // its type is "05", and no separate payee is set. Type "05" with payee code 0 opens the
        // edits; the same type with payee code 12 keeps them locked.
        const bool conta = (!tipo || !tipo->isEnabled() || tipo->itemIndex() < 0 || t == u"05") && !travada;
        for (Controle c : {Controle::BancoFornecedor, Controle::Agencia, Controle::Conta})
            for (QWidget *w : controles(c)) {
                // Edits become read-only and not disabled, so their text can still be selected and
                // copied. Buttons and other controls have no such state and are disabled.
                if (auto *e = qobject_cast<QLineEdit *>(w))
                    e->setReadOnly(!conta);
                else
                    w->setEnabled(conta);
            }
    }
}

// Offers the payee's name and number from the title, the supplier or the paying company. Which of
// them may be filled follows from the panels now shown, so it must run after the decision was
// applied. Outside editing it does nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::padroesFavorecido(const PerfilBanco &perfil)
{
    Query &q = linha();
    if (!emEdicao(q))
        return;
    QWidget *aba = abaDoBanco(perfil);
    const auto mostrado = [&](const QString &nome) {
        // The profile may name the tab itself as the control to look at. findChild searches just
        // below the tab and would miss it, so the tab is answered here.
        if (nome == perfil.aba)
            return true;
        const QWidget *w = aba->findChild<QWidget *>(nome);
        return w && mostradoNaAba(w, aba);
    };
    const auto padrao = [&](PadraoFavorecido p) {
        switch (p) {
        case PadraoFavorecido::Sempre: return true;
        case PadraoFavorecido::PainelNome: return mostrado(perfil.painelFavorecido);
        case PadraoFavorecido::PainelDados: return mostrado(perfil.painelDadosFavorecido);
        case PadraoFavorecido::Nunca: return false;
        }
        return false;
    };
    PainelFavorecidoVisivel v;
    v.nome = padrao(perfil.padraoNome);
    v.numero = padrao(perfil.padraoNumero);
    v.itau = perfil.banco == 341 && mostrado(perfil.painelFavorecido);
    v.nomeDoBanco = mostrado(perfil.controleNome);
    v.numeroDoBanco = mostrado(perfil.controleNumero);
    const Query &t = titulo();
    // A missing column or an empty title gives a null value, which turns into 0 or an empty text
    // in the conversions below. A payee code of 0 means that no separate payee is set.
    const auto campo = [&](const char *nome) {
        const platform::db::Field f = t.findField(QLatin1String(nome));
        return f.isValid() && t.currentRow() >= 0 ? f.value() : QVariant();
    };
    TituloFavorecido tf;
    tf.codigoFavorecido = campo("CODIGO_FAVORECIDO").toInt();
    tf.razaoFornecedor = campo("RAZAO_SOCIAL_FORNECEDOR").toString();
    tf.tipoPessoaFornecedor = campo("TIPO_PESSOA_FORNECEDOR").toString();
    tf.cgcFornecedor = campo("CGC_FORNECEDOR").toString();
    tf.razaoFavorecido = campo("RAZAO_FAVORECIDO").toString();
    tf.cgcFavorecido = campo("CGC_FAVORECIDO").toString();
    tf.bancoCce = campo("CODIGO_BANCO_FAVORECIDO_CCE");
    tf.agenciaCce = campo("AGENCIA_FAVORECIDO_CCE");
    tf.contaCce = campo("CONTA_FAVORECIDO_CCE");
    tf.digitoAgenciaCce = campo("DIGITO_AGENCIA_CCE");
    tf.digitoContaCce = campo("DIGITO_CONTA_FAVORECIDO_CCE");
    const QVariant empresa = campo("CODIGO_EMPRESA_LOCAL");
    LinhaQuery r(q);
    // The company is looked up by a callback, so the query runs only if the rules ask for it. The
    // code is captured by value, and the q inside is a query of its own that hides the modality
    // row.
    PadroesFavorecido(tf, v, [empresa] {
        EmpresaPagadora e;
        Query q(framework::DataBase());
        q.setSql({QStringLiteral("SELECT /*PRG #6018 */ razao_social, cnpj, 'J' AS tipo_pessoa FROM xarvo_fis.empresa"),
                  QStringLiteral(" WHERE codigo_empresa = CAST(:codigo_empresa AS integer)")});
        // A title without a company sends -1 in place of null. When no row comes back, the caller
        // receives an EmpresaPagadora with its default contents.
        q.setParam(QStringLiteral("codigo_empresa"), empresa.isNull() ? QVariant(-1) : empresa);
        q.open();
        if (!q.isEmpty()) {
            e.razao = q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
            e.cgc = q.fieldByName(QStringLiteral("CNPJ")).asString();
            e.tipoPessoa = q.fieldByName(QStringLiteral("TIPO_PESSOA")).asString();
        }
        return e;
    }, r);
}

// The base puts the row in insertion first, then the defaults are added. A row that already has
// its id was prepared by the title editor and keeps its values.
void TF_Titulo_Pagar_Detalhe_Modalidade::Novo()
{
    TF_DetailGrid2::Novo();
    Query &q = linha();
    // Defaults of a new modality the title editor did not give.
    if (q.fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).isNull()) {
        // The amount is set aside because valoresNovaModalidade may write over it. If the title
        // editor had proposed 150.00, that amount is put back after the defaults; a null amount
        // leaves the default in place.
        const QVariant valor = q.fieldByName(QStringLiteral("VALOR")).value();
        valoresNovaModalidade(q, titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
        if (!valor.isNull())
            q.fieldByName(QStringLiteral("VALOR")).setValue(valor);
    }
}

// The order matters here. The layout must be known before a profile is looked up, the fixed combos
// must be placed before the rules read their text, and the opening defaults must be written before
// the final arrangement. The reader is connected last, when a target edit can already be found.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow()
{
    Query &q = linha();
    FirstTabField = DBEdit2;
    MainTable = &q;
    B_Novo->setEnabled(true);
    // A stored row brings the layout it was saved with, and perfilAtual needs that text to find
    // the right tab in the calls that follow.
    if (q.state() == Query::State::Edit)
        leiaute_pagfor = texto(q, "LEIAUTE_PAGFOR");
    atualizaCombos();
    MostraTabBanco();
    TF_DetailGrid2::FormShow();
    // Unbound code edits start empty, on the bar-code layout.
    for (auto &[perfil, aba] : m_abas)
        for (auto &[nome, folha] : aba.folhas)
            if (auto *boleto = qobject_cast<FolhaBoleto *>(folha)) {
                boleto->codigoBarra->clear();
                boleto->leiaute->setItemIndex(0);
                boleto->rotuloCodigo->setText(QStringLiteral("Código de Barra"));
                boleto->fechaGrade();
            } else if (auto *conta = qobject_cast<FolhaContaCodigoBarras *>(folha)) {
                conta->leiaute->setItemIndex(0);
            }
    // The HSBC tab shows the sheet of the stored kind without writing.
    if (const PerfilBanco *atual = perfilAtual(); atual && atual->banco == 399) {
        LinhaQuery leitura(q, false);
        aplica(*atual, FolhasHSBC(texto(q, "MODALIDADE_PAGAMENTO"), leitura, acoesForma()));
    }
    SetaModalidadeBrasil();
    abrePadroesDaAbertura();
    // Arranges the sheets again, because the two calls above may have changed the kind, the
    // account or the key that the rules look at.
    MostraFormaLancamento();
    ConectaLeitor();
}

// Returning true ends the key press here, so the control does not see it. F3 in the bank edit
// opens the bank search.
bool TF_Titulo_Pagar_Detalhe_Modalidade::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (watched == DBEdit2 && tecla->key() == Qt::Key_F3) {
            platform::ui::guarded([this] { SpeedButton6Click(); });
            return true;
        }
        // Swallows the keys of the two combos so that the arrows and letters cannot change the
        // kind. The filter is installed just on the tabs of banks 237 and 399, and the names must
        // match the formaLancamento of their profiles.
        if (auto *c = qobject_cast<QComboBox *>(watched);
            c && (c->objectName() == u"DBComboBox1" || c->objectName() == u"DBComboBox2"))
            return true;
    }
    return TF_DetailGrid2::eventFilter(watched, event);
}

// Settles the account and PIX fields of the row on opening, then locks or unlocks the payee. Its
// steps build on one another: supplier data is copied in first, and the PIX kinds clear it again
// where it does not belong.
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
            // Decided field by field, so an agency given by the title editor is kept while a blank
            // account beside it is taken from the supplier's record.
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
    // Kind 45 is cleaned in a new and in a stored row, kind 47 just in a stored one. For a new row
    // of kind 45 at bank 1, the bank and account copied above are emptied again. At bank 41 with
    // key type "05" they stay.
    if ((kind == u"45" || (kind == u"47" && q.state() == Query::State::Edit)) && !banrisulDadosBancarios) {
        for (const char *c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                              "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            q.fieldByName(QLatin1String(c)).setValue(QVariant());
        // Each PIX kind drops what belongs to the other: 45 pays by key and loses the QR code,
        // while 47 loses the key type and the key.
        if (kind == u"45")
            q.fieldByName(QStringLiteral("PIX_QRCODE")).setValue(QVariant());
        else
            for (const char *c : {"TIPO_CHAVE", "CHAVE_PIX"})
                q.fieldByName(QLatin1String(c)).setValue(QVariant());
    }
    const int favorecido = titulo().fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).asInteger();
    // With a separate payee the account shown is not the supplier's, so it must not be written to
    // the supplier's record.
    B_AtualizaCadForn->setEnabled(favorecido == 0);
    travaFavorecido(favorecido > 0);
    // Taken last, after the account fields were filled or cleared. The sheets share this number
    // through m_contexto.novoCodBanco, so it has to match what the row now holds.
    NovoCodBanco = q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).asInteger();
}

// Finds the edits by the field they are bound to, not by object name, so the payee's edits on the
// tabs of all banks are reached at once. The call with false unlocks them again, which is needed
// because the form is reused for other titles.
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

// Reacts to a new bank code: settles the supplier's bank, reads the bank's name and payment-file
// layout, and shows the matching tab. It is called by hand after a search as well, since setting
// the field from code is not leaving the edit.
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
        abreBancoProposto(proposta, q);
        if (!proposta.isEmpty()) {
            const platform::db::Field fornecedor = q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
            const QVariant proposto = proposta.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).value();
            const bool somenteLeitura = titulo().fieldByName(QStringLiteral("CODIGO_FAVORECIDO")).asInteger() > 0;
            // A null bank takes the proposal without asking. With 237 in the row and 341 proposed,
            // a stored row brings the question, while a new row keeps 237 quietly. A title with a
            // separate payee skips both.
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
            // Read after the choice above, so the name belongs to the bank that was finally kept.
            q.fieldByName(QStringLiteral("BANCO_CREDITO")).setValue(nomeDoBanco(fornecedor.value()));
        }
    }
    // Limits both lookups to banks set up for electronic payment. Another bank gives no layout,
    // even if it is registered, and ends in the error below.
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
    // The layout decides whether the bank can be used, since without it no profile can be chosen.
    // The tabs are hidden before the abort, so the sheets of the former bank do not stay in view,
    // and MostraTabBanco is not reached.
    if (leiaute_pagfor.trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Banco não Localizado! Por favor, verifique!"), this);
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, false);
        platform::ui::abortSilently();
    }
    MostraTabBanco();
}

// Does nothing further when no search window exists or the user picks nothing. Otherwise the row
// is put in edit before the code is written, and DBEdit2Exit is called to do the work that typing
// the code would have started.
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
    // Asks isVisibleTo and not isVisible, so the answer depends on the flags inside the tab and
    // not on the window. Bank 41 has its key checked even when the sheet is out of view.
    for (FolhaPix *pix : abaDoBanco(*atual)->findChildren<FolhaPix *>())
        if (pix->isVisibleTo(abaDoBanco(*atual)) || atual->banco == 41)
            pix->chaveExit();
}

// The checks come before the base's save. Each refusal shows its reason and leaves by an abort, so
// the row stays open in the form for correction.
void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    Query &q = linha();
    const int banco = q.fieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).asInteger();
    const QString kind = texto(q, "MODALIDADE_PAGAMENTO");
    if (banco == 41) {
        // In this block `titulo` is the caption of the messages and hides the method of the same
        // name.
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
            // Type "05" pays by the account data and needs no key. With kind 45, type "03" and an
            // empty key the save is refused, while "05" with an empty key passes.
            if (tipo != u"05" && texto(q, "CHAVE_PIX").isEmpty()) {
                Messages::information(QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" "
                                                     "é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique"),
                                      this, titulo);
                platform::ui::abortSilently();
            }
        }
    }
    // Applies to kind 45 at whichever bank, after the checks that just bank 41 has.
    if (kind == u"45")
        confereChavesPix();
    TF_DetailGrid2::Grava();
}

// Copies either the PIX key or the bank account from the modality to the supplier's record,
// depending on the bank and the kind. Nothing is written without a confirmation, and an update
// that touches no row is reported as a failure.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick()
{
    if (Messages::confirmation(QStringLiteral("Confirma a atualização dos dados referente \r a banco, agência e "
                                              "conta-corrente no cadastro do fornecedor?"),
                               platform::ui::MessageButtons::YesNo, this)
        != platform::ui::mrYes)
        return;
    // Must run before the fields are read, so that an edit still holding the focus has its exit
    // work done first.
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
            // Writes the key as ConfereChavePix returned it, not the raw text of the row, so the
            // record holds the form that was checked.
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
    // No exception but zero rows means that no supplier matched the code, and the user must not be
    // told that the data was updated.
    if (linhas == 0) {
        Messages::warning(falha, this);
        platform::ui::abortSilently();
    }
    Messages::warning(QStringLiteral("Dados atualizados!"), this);
}

// Opens the bar-code reader with the settings of this company and workstation. A station without a
// settings row has no reader, and the method ends without a message. An exception and a refused
// port both fall through to the error at the end, and neither keeps the form from opening.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConectaLeitor()
{
    try {
        // The port is closed first, because the form may be shown again while the earlier
        // connection is open, and the settings below are meant for a closed port.
        if (ComPortLeitor->conectado())
            ComPortLeitor->fecha();
        Query parametros(framework::DataBase());
        parametros.setSql({QStringLiteral("SELECT /*PRG #6018 */ * FROM xarvo_pcp.parametro_balanca"),
                           QStringLiteral(" WHERE codigo_empresa = CAST(:codigo_empresa AS integer)"),
                           QStringLiteral("   AND estacao = :estacao")});
        parametros.setParam(QStringLiteral("codigo_empresa"), framework::RetornaEmpresa());
        // The station name is compared in capitals, so the parameter row must hold it in capitals
        // to be found.
        parametros.setParam(QStringLiteral("estacao"), framework::RetornaNomeComputador().toUpper());
        parametros.open();
        if (parametros.isEmpty())
            return;
        const auto coluna = [&](const char *c) { return parametros.fieldByName(QLatin1String(c)).value(); };
        ComPortLeitor->setConfiguracao(ConfiguraLeitor(platform::serial::Configuracao{},
                                                       {coluna("PORTA_LEITOR"), coluna("BITS_SEGUNDOS_LEITOR"),
                                                        coluna("BITS_DADOS_LEITOR"), coluna("BITS_PARADA_LEITOR"),
                                                        coluna("PARIDADE_LEITOR"), coluna("CONTROLE_FLUXO_LEITOR")}));
        ComPortLeitor->setInicioPacote({});
        // A packet has no start mark and ends with CR LF. A reader set to send another ending
        // would not complete a packet.
        ComPortLeitor->setFimPacote(QByteArrayLiteral("\r\n"));
        if (ComPortLeitor->abre())
            return;
    } catch (const std::exception &) {
    }
    Messages::error(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações "
                                   "no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                    this);
}

// Puts a scanned code in the edit that the profile names for the current bank and kind. Nothing
// happens without a current row. Without such an edit the user is told to choose the bank first.
void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(const QString &pacote)
{
    const QString codigo = pacote.trimmed();
    const Query &q = linha();
    if (!MainTable || !q.isActive() || q.currentRow() < 0)
        return;
    const PerfilBanco *atual = perfilAtual();
    QLineEdit *alvo = nullptr;
    if (atual)
        alvo = abaDoBanco(*atual)->findChild<QLineEdit *>(atual->codBarLeitor(texto(q, "MODALIDADE_PAGAMENTO")));
    if (!alvo) {
        Messages::error(QStringLiteral("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"), this);
        return;
    }
    // The user confirms the code as if typed (Enter or leaving the edit).
    alvo->setText(codigo);
    if (alvo->isVisible())
        alvo->setFocus(Qt::OtherFocusReason);
}

// Closes the port before the dialog and opens it again afterwards, even if the dialog was
// cancelled, so the reader goes back to work with either the old or the new settings.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick()
{
    // Settings changed here last until the editor is shown again.
    if (ComPortLeitor->conectado())
        ComPortLeitor->fecha();
    platform::serial::DialogoPorta dialogo(ComPortLeitor->configuracao(), this);
    if (platform::ui::ModalRunner::run(dialogo) == QDialog::Accepted)
        ComPortLeitor->setConfiguracao(dialogo.configuracao());
    if (!ComPortLeitor->conectado())
        ComPortLeitor->abre();
}

// The lamps sit on several sheets and are switched together, so the state of the reader is right
// whichever sheet comes to the front.
void TF_Titulo_Pagar_Detalhe_Modalidade::lampadas(bool ligado)
{
    for (auto *l : findChildren<platform::serial::Lampada *>())
        l->setLigada(ligado);
}

bool abreEmConsulta(payables::TF_Titulo_Pagar &lista)
{
    return lista.editor().AtivaOuDesativa == 0;
}

// Opens the editor in one of three ways: a new row if asked, consultation if the title editor is
// not active, and change otherwise. `novo` is tested first, so it wins over consultation.
void AbreModalidade(payables::TF_Titulo_Pagar &lista, bool novo)
{
    Query &q = lista.editor().Q_Titulo_Modalidade();
    // A missing bank column shows that the query still has its shorter text. It is then given the
    // full one, and the parameter is set after that and before opening, since it belongs to the
    // new text.
    if (!q.findField(QStringLiteral("CODIGO_BANCO_MODALIDADE")).isValid()) {
        const QVariant chave = lista.Q_TituloPagar().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
        configuraQueryModalidade(q);
        q.setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave);
        q.open();
    }
    // The form is kept as a child of the title editor and found by the object name set in its
    // constructor, so it is built once and reused. Changing that name would create another form on
    // each call.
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

// Deletion goes through the editor form as well, so one is created if none exists yet. An empty
// list of modalities has nothing to delete, and the call returns.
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
    // Whether the query was open is noted before this call, because its text is replaced here. The
    // rules are installed before it is opened again, so they are in place when the rows are
    // loaded.
    configuraQueryModalidade(q);
    InstalaRegrasModalidade(lista);
    if (aberta) {
        q.setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
                   lista.Q_TituloPagar().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
        q.open();
    }
    // The callbacks hold the list by reference, so it must live as long as the title editor can
    // call them.
    editor.abreNovaModalidade = [&lista] { AbreModalidade(lista, true); };
    editor.abreModalidadeAtual = [&lista] { AbreModalidade(lista, false); };
    editor.excluiModalidade = [&lista] { ExcluiModalidade(lista); };
}

} // namespace modalidade
