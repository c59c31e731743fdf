/*
 * Lets the user narrow the planner's orders by number, people, species, period and state, and runs
 * that search on the planner's own queries. Showing the dialog loads the look-up data and clears
 * the people fields. Each code field is checked when left or filled from a look-up, and a valid
 * code leaves the matching entity id in assessor or proprietario. The search button or F9 checks
 * the focused code field, gathers the form into one PesquisaOrdens and applies it to both the
 * order query and the totals query. The ids are therefore only as current as the last field check,
 * which must come before the form is gathered.
 */
#include "U_OrdemCompraPesquisa.h"

#include "U_OrdemCompra.h"

#include "NumEdit.h"
#include "database.h"
#include "globalroutines.h"
#include "search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/planner/dayplanner.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;

namespace purchase_orders {

namespace {

// These are values of CODIGO_TIPO_ENTIDADE, not ids. FormShow translates them to ID_TIPO_ENTIDADE,
// the form that the look-up and the validation compare with.
constexpr int kCodigoTipoPecuarista = 5;
constexpr int kCodigoTipoAssessor = 6;

// Codes are whole identifiers, so the edit takes no decimals and shows no separator.
framework::TNumEdit *codigoEdit(const QString &nome, QWidget *parent)
{
    auto *edit = new framework::TNumEdit(parent);
    edit->setObjectName(nome);
    edit->setDecimals(0);
    edit->setShowSeparator(false);
    return edit;
}

// The distinct keeps an entity on one line even when it has several relationship rows of the same
// type. The type is an id from FormShow, not one of the codes above.
QString sqlEntidades(int idTipo)
{
    return QStringLiteral(" Select distinct e.codigo_entidade \"Entidade\", e.nome \"Nome\", e.CPF_CNPJ  from "
                          "xarvo_ven.entidade e, xarvo_ven.relacionamento_entidade r  where e.id_entidade = "
                          "r.id_entidade and r.id_tipo_entidade = %1")
        .arg(idTipo);
}

} // namespace

// The planner is the Qt parent, so it owns the dialog, and m_planner is the way back to its
// queries. Building the form touches no database; that waits for FormShow.
TF_OrdemCompraPesquisa::TF_OrdemCompraPesquisa(TF_OrdemCompra *planner)
    : QDialog(planner, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_planner(planner)
{
    setObjectName(QStringLiteral("F_OrdemCompraPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa Ordem de Compra"));

    auto *abas = new QTabWidget(this);
    auto *detalhes = new QWidget;
    detalhes->setObjectName(QStringLiteral("Detalhes"));
    auto *form = new QFormLayout(detalhes);
    m_numeroOc = codigoEdit(QStringLiteral("NumEdit6"), detalhes);
    form->addRow(QStringLiteral("Número OC"), m_numeroOc);

    // Builds one row of code edit, look-up button and name label. The edit, button and label
    // parameters are references to the member pointers, so the call itself fills the members. The
    // event filter on the edit is what makes F3 work there.
    auto linhaCodigo = [&](const QString &rotulo, framework::TNumEdit *&edit, const QString &nomeEdit,
                           QToolButton *&botao, const QString &nomeBotao, const QString &dica, QLabel *&nome,
                           const QString &nomeLabel) {
        auto *linha = new QHBoxLayout;
        edit = codigoEdit(nomeEdit, detalhes);
        botao = new QToolButton(detalhes);
        botao->setObjectName(nomeBotao);
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(dica);
        nome = new QLabel(detalhes);
        nome->setObjectName(nomeLabel);
        linha->addWidget(edit);
        linha->addWidget(botao);
        linha->addWidget(nome, 1);
        form->addRow(rotulo, linha);
        edit->installEventFilter(this);
    };
    linhaCodigo(QStringLiteral("Assessor"), m_assessor, QStringLiteral("NumEdit4"), m_pesquisaAssessor,
                QStringLiteral("SpeedButton2"), QStringLiteral("Pesquisa assessores"), m_nomeAssessor,
                QStringLiteral("Label6"));
    linhaCodigo(QStringLiteral("Pecuarista OC"), m_pecuarista, QStringLiteral("NumEdit5"), m_pesquisaPecuarista,
                QStringLiteral("SpeedButton3"), QStringLiteral("Pesquisa proprietários"), m_nomePecuarista,
                QStringLiteral("Label7"));
    linhaCodigo(QStringLiteral("Pecuarista Nota"), m_pecuaristaNota, QStringLiteral("NumEdit1"),
                m_pesquisaPecuaristaNota, QStringLiteral("SpeedButton4"), QStringLiteral("Pesquisa proprietários"),
                m_nomePecuaristaNota, QStringLiteral("Label8"));
    m_especie = new QComboBox(detalhes);
    m_especie->setObjectName(QStringLiteral("DBLookupComboBox1"));
    form->addRow(QStringLiteral("Espécie"), m_especie);
    abas->addTab(detalhes, QStringLiteral("Detalhes"));

    auto *periodo = new QWidget;
    auto *layoutPeriodo = new QVBoxLayout(periodo);
    m_selecionarData = new QCheckBox(QStringLiteral("Selecionar Data"), periodo);
    m_selecionarData->setObjectName(QStringLiteral("CheckBox7"));
    auto *grupo = new QGroupBox(periodo);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    grupo->setProperty("radioGroup", true);
    auto *layoutGrupo = new QHBoxLayout(grupo);
    m_tipoData = new QButtonGroup(this);
    int id = 0;
    // The button ids run from 0 to 3 in this order, and pesquisa() picks the date criterion by
    // that number. Reordering the texts means changing the comparisons there too.
    for (const char *texto : {"Ordem de Compra", "Abate", "Fechamento", "Emissão"}) {
        auto *radio = new QRadioButton(QString::fromUtf8(texto), grupo);
        m_tipoData->addButton(radio, id++);
        m_radios << radio;
        layoutGrupo->addWidget(radio);
    }
    // The slaughter date is preselected, but it has no effect until the date checkbox is ticked.
    // The group and both dates start disabled to agree with the unticked box.
    m_radios.at(1)->setChecked(true);
    grupo->setEnabled(false);
    m_dataInicial = new QDateEdit(periodo);
    m_dataInicial->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    m_dataFinal = new QDateEdit(periodo);
    m_dataFinal->setObjectName(QStringLiteral("AdrockDateTimeEdit2"));
    for (QDateEdit *data : {m_dataInicial, m_dataFinal}) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setEnabled(false);
    }
    auto *datas = new QFormLayout;
    datas->addRow(QStringLiteral("Data Inicial"), m_dataInicial);
    datas->addRow(QStringLiteral("Data Final"), m_dataFinal);
    layoutPeriodo->addWidget(m_selecionarData);
    layoutPeriodo->addWidget(grupo);
    layoutPeriodo->addLayout(datas);
    abas->addTab(periodo, QStringLiteral("Período"));

    auto *situacao = new QWidget;
    auto *layoutSituacao = new QVBoxLayout(situacao);
    int n = 1;
    // The position of each box in m_situacoes selects its state code in pesquisa(), so both lists
    // must keep the same order. The first three start ticked: n is 1 to 3 for Pendentes, Fechadas
    // and Recebidas. The names run from CheckBox1 to CheckBox6, next to the CheckBox7 of the
    // period tab.
    for (const char *texto : {"Pendentes", "Fechadas", "Recebidas", "Calculadas", "Aprovadas", "Canceladas"}) {
        auto *caixa = new QCheckBox(QString::fromUtf8(texto), situacao);
        caixa->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        caixa->setChecked(n <= 3);
        m_situacoes << caixa;
        layoutSituacao->addWidget(caixa);
        ++n;
    }
    abas->addTab(situacao, QStringLiteral("Situação"));

    m_localizar = new QToolButton(this);
    m_localizar->setObjectName(QStringLiteral("SpeedButton1"));
    m_localizar->setText(QStringLiteral("Localizar"));
    m_localizar->setToolTip(QStringLiteral("Localizar informações - Use F9"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(abas);
    layout->addWidget(m_localizar, 0, Qt::AlignRight);

    auto *sair = new QAction(QStringLiteral("&Sair"), this);
    sair->setShortcut(Qt::Key_Escape);
    addAction(sair);
    // The action belongs to the dialog, so F9 searches from whichever tab or field has the focus,
    // without the focus leaving that field.
    auto *localizar = new QAction(QStringLiteral("&Localizar"), this);
    localizar->setShortcut(Qt::Key_F9);
    addAction(localizar);

    using platform::ui::connectGuarded;
    connectGuarded(m_localizar, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connectGuarded(localizar, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connectGuarded(m_selecionarData, &QCheckBox::clicked, this, [this] { CheckBox7Click(); });
    // The lambdas capture this and read the type id at the click. The ids are not known yet while
    // the constructor runs.
    connectGuarded(m_pesquisaAssessor, &QToolButton::clicked, this,
                   [this] { pesquisaCodigo(m_assessor, m_tipoAssessor, &TF_OrdemCompraPesquisa::NumEdit4Exit); });
    connectGuarded(m_pesquisaPecuarista, &QToolButton::clicked, this,
                   [this] { pesquisaCodigo(m_pecuarista, m_tipoPecuarista, &TF_OrdemCompraPesquisa::NumEdit5Exit); });
    connectGuarded(m_pesquisaPecuaristaNota, &QToolButton::clicked, this, [this] {
        pesquisaCodigo(m_pecuaristaNota, m_tipoPecuarista, &TF_OrdemCompraPesquisa::NumEdit1Exit);
    });
    // editingFinished comes on Enter as well as on leaving the field, so either one checks the
    // code and refreshes the name.
    connectGuarded(m_assessor, &QLineEdit::editingFinished, this, [this] { NumEdit4Exit(); });
    connectGuarded(m_pecuarista, &QLineEdit::editingFinished, this, [this] { NumEdit5Exit(); });
    connectGuarded(m_pecuaristaNota, &QLineEdit::editingFinished, this, [this] { NumEdit1Exit(); });

    // The look-up opens over this dialog, which stays on top of the other
    // windows: it stays on top too, or it would open hidden under it.
    pesquisaEntidade = [this](const QString &sql) {
        framework::TF_PesquisaGlobal5 pesquisa(this);
        pesquisa.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        return pesquisa.Open(sql, 1, 2, 3, framework::pgWordSearch);
    };
}

// This runs at later showings too, so the people, species and dates start afresh. FormShow goes
// through guarded because Qt does not support exceptions that leave an event handler.
void TF_OrdemCompraPesquisa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::ui::guarded([this] { FormShow(); });
}

void TF_OrdemCompraPesquisa::FormShow()
{
    const QDate hoje = QDate::currentDate();
    m_dataInicial->setDate(hoje);
    m_dataFinal->setDate(hoje);

    auto &db = framework::DataBase();
    // The type ids are read from the database by their fixed codes. A code without a row gives a
    // null scalar, which becomes 0.
    m_tipoAssessor = db.scalar(QStringLiteral("SELECT ID_TIPO_ENTIDADE FROM XARVO_VEN.TIPO_ENTIDADE "
                                              "WHERE CODIGO_TIPO_ENTIDADE = $1"),
                               {kCodigoTipoAssessor}).toInt();
    m_tipoPecuarista = db.scalar(QStringLiteral("SELECT ID_TIPO_ENTIDADE FROM XARVO_VEN.TIPO_ENTIDADE "
                                                "WHERE CODIGO_TIPO_ENTIDADE = $1"),
                                 {kCodigoTipoPecuarista}).toInt();

    // The list is refilled at each showing, so without the clear the species would appear twice.
    // The first entry carries 0, which pesquisa() passes on as no particular species.
    m_especie->clear();
    m_especie->addItem(QStringLiteral("<Todas>"), 0);
    Query especies(db);
    especies.setSqlText(QStringLiteral("SELECT id_especie_gado, descricao FROM xarvo_pec.especie_gado ORDER BY descricao"));
    especies.open();
    for (especies.first(); !especies.eof(); especies.next())
        m_especie->addItem(especies.field(1).asString(), especies.field(0).value());
    m_especie->setCurrentIndex(0);

    // Setting the values in code does not run the exit methods, so the labels, the enabled state
    // and the stored ids are reset by hand below.
    for (framework::TNumEdit *edit : {m_assessor, m_pecuarista, m_pecuaristaNota})
        edit->setValue(0);
    for (QLabel *rotulo : {m_nomeAssessor, m_nomePecuarista, m_nomePecuaristaNota})
        rotulo->clear();
    // The codes are cleared: a field an earlier code disabled is open again.
    habilitaCampo(m_pecuarista, m_pesquisaPecuarista, true);
    habilitaCampo(m_pecuaristaNota, m_pesquisaPecuaristaNota, true);
    assessor = proprietario = 0;
}

// F3 in a code field clicks its look-up button, so the key and the mouse take the same path.
// Returning true consumes the key; other keys and widgets go on to QDialog.
bool TF_OrdemCompraPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (watched == m_assessor)
            m_pesquisaAssessor->click();
        else if (watched == m_pecuarista)
            m_pesquisaPecuarista->click();
        else if (watched == m_pecuaristaNota)
            m_pesquisaPecuaristaNota->click();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Fills a code field from the look-up window. A null result leaves the field as it was. After
// setValue the exit method is called directly, because a value set in code emits no
// editingFinished, and without the call the name and id would stay those of the earlier code.
void TF_OrdemCompraPesquisa::pesquisaCodigo(framework::TNumEdit *edit, int idTipo,
                                             void (TF_OrdemCompraPesquisa::*saida)())
{
    edit->setFocus();
    const QVariant codigo = pesquisaEntidade(sqlEntidades(idTipo));
    if (codigo.isNull())
        return;
    edit->setValue(codigo.toDouble());
    (this->*saida)();
}

// Checks that a code belongs to an entity of the given type, and sets the name label and id. A
// refusal shows a message, zeroes the field and the id, clears the label and returns the focus.
// Callers handle 0 beforehand, since 0 means no filter.
bool TF_OrdemCompraPesquisa::validaEntidade(framework::TNumEdit *edit, QLabel *rotulo, int idTipo,
                                            const QString &mensagem, double &id)
{
    // The size check comes before the queries, so a number too large for a code never reaches the
    // database.
    if (!edit->fitsCode()) {
        platform::ui::Messages::information(framework::TNumEdit::codeTooLargeMessage(), this);
        edit->setValue(0);
        rotulo->clear();
        id = 0;
        edit->setFocus();
        return false;
    }
    const QVariant codigo = edit->Value();
    rotulo->setText(framework::BuscaValor(QStringLiteral("xarvo_ven.entidade"), QStringLiteral("NOME"),
                                          QStringLiteral("CODIGO_ENTIDADE"), QString(), codigo)
                        .toString());
    Query entidade(framework::DataBase());
    entidade.setSqlText(QStringLiteral("SELECT ID_ENTIDADE, CODIGO_ENTIDADE, NOME FROM XARVO_VEN.ENTIDADE "
                                       "WHERE CODIGO_ENTIDADE = CAST(:codigo AS numeric)"));
    entidade.setParam(QStringLiteral("codigo"), codigo);
    entidade.open();
    // An unknown code gives id 0 and goes on to the relationship query, where it is normally
    // refused with the same message as an entity of the wrong type.
    id = entidade.isEmpty() ? 0 : entidade.fieldByName(QStringLiteral("ID_ENTIDADE")).asDouble();
    // The query selects the constant 1, so a null scalar can only mean that no relationship row
    // exists.
    const bool temTipo = !framework::DataBase()
                              .scalar(QStringLiteral("SELECT 1 FROM XARVO_VEN.RELACIONAMENTO_ENTIDADE "
                                                     "WHERE ID_ENTIDADE = $1 AND ID_TIPO_ENTIDADE = $2"),
                                      {id, idTipo})
                              .isNull();
    if (!temTipo) {
        platform::ui::Messages::information(mensagem, this);
        edit->setValue(0);
        rotulo->clear();
        id = 0;
        edit->setFocus();
        return false;
    }
    return true;
}

// The edit and its button change together, so a closed field cannot be filled through the look-up.
// The background takes the window colour while closed and white when open.
void TF_OrdemCompraPesquisa::habilitaCampo(framework::TNumEdit *edit, QToolButton *botao, bool habilita)
{
    edit->setEnabled(habilita);
    botao->setEnabled(habilita);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, habilita ? QColor(Qt::white) : p.color(QPalette::Window));
    edit->setPalette(p);
}

// Zero means all assessors and needs no query. The result of validaEntidade is not used here: a
// refusal already shows as a zero field and a zero id.
void TF_OrdemCompraPesquisa::NumEdit4Exit()
{
    if (m_assessor->Value() == 0) {
        m_nomeAssessor->setText(QStringLiteral("<Todos>"));
        assessor = 0;
        return;
    }
    validaEntidade(m_assessor, m_nomeAssessor, m_tipoAssessor,
                   QStringLiteral("O Código selecionado não é um assessor válido! "), assessor);
}

// The two rancher fields share proprietario, so a code in one closes the other. Zero opens the
// other field again but leaves the old id in proprietario, which is why pesquisa() looks at the
// field values before using it.
void TF_OrdemCompraPesquisa::NumEdit5Exit()
{
    if (m_pecuarista->Value() == 0) {
        m_nomePecuarista->setText(QStringLiteral("<Todos>"));
        habilitaCampo(m_pecuaristaNota, m_pesquisaPecuaristaNota, true);
        return;
    }
    habilitaCampo(m_pecuaristaNota, m_pesquisaPecuaristaNota, false);
    validaEntidade(m_pecuarista, m_nomePecuarista, m_tipoPecuarista,
                   QStringLiteral("O Código selecionado não é um pecuarista válido! "), proprietario);
}

// Mirror of NumEdit5Exit for the rancher of the invoice: it writes the same proprietario and
// closes the other field instead.
void TF_OrdemCompraPesquisa::NumEdit1Exit()
{
    if (m_pecuaristaNota->Value() == 0) {
        m_nomePecuaristaNota->setText(QStringLiteral("<Todos>"));
        habilitaCampo(m_pecuarista, m_pesquisaPecuarista, true);
        return;
    }
    habilitaCampo(m_pecuarista, m_pesquisaPecuarista, false);
    validaEntidade(m_pecuaristaNota, m_nomePecuaristaNota, m_tipoPecuarista,
                   QStringLiteral("O Código selecionado não é um pecuarista válido! "), proprietario);
}

void TF_OrdemCompraPesquisa::CheckBox7Click()
{
    const bool marcado = m_selecionarData->isChecked();
    // The parent of the first radio button is the group box, so this switches all four date
    // criteria at once.
    m_radios.first()->parentWidget()->setEnabled(marcado);
    m_dataInicial->setEnabled(marcado);
    m_dataFinal->setEnabled(marcado);
    // Ticking the box sets both dates back to today, so a range chosen before unticking it is not
    // kept.
    if (marcado) {
        m_dataInicial->setDate(QDate::currentDate());
        m_dataFinal->setDate(QDate::currentDate());
    }
}

// Gathers the form without checking it: the ids come from the last exit methods run, so
// SpeedButton1Click settles the focused field first.
PesquisaOrdens TF_OrdemCompraPesquisa::pesquisa() const
{
    PesquisaOrdens p;
    Query &empresas = m_planner->Q_Empresa();
    // Company and line come from the planner's current row. With no row, both keep the defaults of
    // PesquisaOrdens.
    if (!empresas.isEmpty()) {
        p.empresa = empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
        p.linha = empresas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger();
    }
    p.assessor = m_assessor->Value() != 0 ? assessor : 0;
    // proprietario may still hold the id of a code since erased, so it counts only while a field
    // is not zero. proprietarioNota tells which of the two fields it came from.
    if (m_pecuarista->Value() != 0) {
        p.proprietario = proprietario;
        p.proprietarioNota = false;
    }
    if (m_pecuaristaNota->Value() != 0) {
        p.proprietario = proprietario;
        p.proprietarioNota = true;
    }
    p.especie = m_especie->currentText().isEmpty() ? 0 : m_especie->currentData().toInt();
    // SpeedButton1Click has already refused a number that does not fit a code, before this cast to
    // int.
    p.ordem = static_cast<int>(m_numeroOc->Value());
    // Without a date selection both ends are today by the server's clock, and the criterion flags
    // below are all false.
    if (m_dataInicial->date().isValid() && m_dataFinal->date().isValid() && m_selecionarData->isChecked()) {
        p.dataInicio = m_dataInicial->date();
        p.dataFim = m_dataFinal->date();
    } else {
        p.dataInicio = p.dataFim = framework::DataHoraServidor().date();
    }
    // With the box unticked, -1 matches none of the four flags. With Fechamento chosen the id is
    // 2, so only porFechamento is true.
    const int tipo = m_selecionarData->isChecked() ? m_tipoData->checkedId() : -1;
    p.porCompra = tipo == 0;
    p.porAbate = tipo == 1;
    p.porFechamento = tipo == 2;
    p.porEmissao = tipo == 3;
    // Same order as the checkboxes of the state tab. An unticked box leaves a null string in its
    // own slot, so the positions do not shift: the initial ticks give PE, FE and RE in slots 0 to
    // 2.
    static const char *const codigos[] = {"PE", "FE", "RE", "AC", "AP", "CA"};
    for (int i = 0; i < 6; ++i)
        p.situacoes[i] = m_situacoes.at(i)->isChecked() ? QString::fromLatin1(codigos[i]) : QString();
    return p;
}

void TF_OrdemCompraPesquisa::SpeedButton1Click()
{
    // A code typed and not yet left (F9, or the button, which takes no
    // focus) is checked first, as leaving the field would; a refused code
    // stops the search.
    const struct {
        framework::TNumEdit *edit;
        void (TF_OrdemCompraPesquisa::*saida)();
    } campos[] = {{m_assessor, &TF_OrdemCompraPesquisa::NumEdit4Exit},
                  {m_pecuarista, &TF_OrdemCompraPesquisa::NumEdit5Exit},
                  {m_pecuaristaNota, &TF_OrdemCompraPesquisa::NumEdit1Exit}};
    for (const auto &campo : campos) {
        if (focusWidget() != campo.edit)
            continue;
        // A refusal shows only as a changed value. If 120 is refused the field becomes 0, the two
        // differ and the search stops; an accepted code, or a 0, stays equal and the search goes
        // on.
        const double digitado = campo.edit->Value();
        (this->*campo.saida)();
        if (campo.edit->Value() != digitado)
            return;
    }
    if (!m_numeroOc->fitsCode()) {
        platform::ui::Messages::information(framework::TNumEdit::codeTooLargeMessage(), this);
        m_numeroOc->setFocus();
        // The abort comes before the queries are closed, so the planner keeps the rows it is
        // showing.
        throw platform::ui::Abort();
    }
    const PesquisaOrdens p = pesquisa();
    Query &ordens = *m_planner->MainTable;
    Query &totais = m_planner->Q_TotalOrdemCompra();
    // Both queries are closed before they get new criteria, and both get the same p, so the totals
    // cover the same search as the rows.
    ordens.close();
    totais.close();
    p.aplicar(ordens);
    p.aplicar(totais);
    ordens.open();  // the planner shows the rows (its MainTableAfterOpen)
    totais.open();
}

} // namespace purchase_orders
