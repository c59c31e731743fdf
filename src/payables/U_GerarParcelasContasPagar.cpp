/*
 * Builds the dialog that generates instalments from the payable title open in the editor, and runs
 * the generation. The constructor creates the widgets once; prepara loads the title's values and
 * showEvent resets the origin choice and the last generated number. On OK, pedido gathers the
 * inputs into a PedidoParcelas, the user confirms, pending edits are saved through the editor, and
 * geraParcelas does the work. The dialog reads the title straight from the editor's MainTable, and
 * a successful run leaves its last title number in v_new_sequencial.
 */
#include "U_GerarParcelasContasPagar.h"

#include "U_Titulo_Pagar_Detalhe.h"
#include "botoesaba.h"

#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal2.h"

#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;
using platform::ui::Messages;

namespace {

QDateEdit *novaData(const char *nome, QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

// Each radio button's id is its position in itens, so the order of the texts matters: the due-date
// ids are compared with RegraVencimento, and origin id 1 means "Previsão". The button group comes
// back through botoes and is owned by the box. Nothing is checked yet at this point.
QGroupBox *grupo(const char *nome, const QString &titulo, const QStringList &itens, QButtonGroup *&botoes,
                 QWidget *parent)
{
    auto *g = new QGroupBox(titulo, parent);
    g->setObjectName(QLatin1String(nome));
    auto *l = new QVBoxLayout(g);
    botoes = new QButtonGroup(g);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens.at(i), g);
        botoes->addButton(r, i);
        l->addWidget(r);
    }
    return g;
}

} // namespace

// Only a reference to the editor is kept, so the editor must outlive this dialog.
TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(TF_Titulo_Pagar_Detalhe &editor, QWidget *parent)
    : TF_Single_Form(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("F_GerarParcelasContasPagar"));
    setCaption("TF_GerarParcelasContasPagar", "Gerar Parcelas Contas Pagar");
    B_OK = addToolButton("B_OK", "TF_GerarParcelasContasPagar", "&OK", "Gerar as parcelas");

    auto *g = new QGridLayout(clientArea());
    g->addWidget(new QLabel(QStringLiteral("Parcelas"), clientArea()), 0, 0);
    Edit1 = new QLineEdit(clientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(70);
    g->addWidget(Edit1, 0, 1);
    Label4 = new QLabel(QStringLiteral("Valor Parcela"), clientArea());
    Label4->setObjectName(QStringLiteral("Label4"));
    Label7 = new QLabel(clientArea());
    Label7->setObjectName(QStringLiteral("Label7"));
    g->addWidget(Label4, 0, 2);
    g->addWidget(Label7, 0, 3);

    AdrockRadioGroup1 = grupo("AdrockRadioGroup1", QStringLiteral("Vencimento"),
                              {QStringLiteral("Data Fixa"), QStringLiteral("Dia Fixo"), QStringLiteral("Projeção Dias")},
                              regras, clientArea());
    g->addWidget(AdrockRadioGroup1, 1, 0, 1, 2);
    // The three due-date inputs share one column and only the one for the chosen rule is shown;
    // hidden widgets take no space, and the final stretch keeps the visible one at the top.
    auto *detalhe = new QVBoxLayout;
    cxDateEdit1 = novaData("cxDateEdit1", clientArea());
    edtDiaFixo = new QSpinBox(clientArea());
    edtDiaFixo->setObjectName(QStringLiteral("edtDiaFixo"));
    edtDiaFixo->setRange(0, 31);
    // The special text replaces the minimum value, so 0 shows as blank. It has to be a space,
    // because Qt treats an empty special text as none and would display "0".
    edtDiaFixo->setSpecialValueText(QStringLiteral(" "));
    // The 30 days are set only here; prepara does not restore them, so a value the user typed
    // stays for as long as the dialog object lives.
    Edit2 = new QLineEdit(QStringLiteral("30"), clientArea());
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(70);
    detalhe->addWidget(cxDateEdit1);
    detalhe->addWidget(edtDiaFixo);
    detalhe->addWidget(Edit2);
    detalhe->addStretch(1);
    g->addLayout(detalhe, 1, 2, 1, 2);

    cxRadioGroup1 = grupo("cxRadioGroup1", QStringLiteral("Origem"),
                          {QStringLiteral("Manter  Origem"), QStringLiteral("Previsão")}, origens, clientArea());
    g->addWidget(cxRadioGroup1, 2, 0, 1, 2);
    Panel2 = new QFrame(clientArea());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *p = new QGridLayout(Panel2);
    p->addWidget(new QLabel(QStringLiteral("Local"), Panel2), 0, 0);
    EditEmpresaLocal = new QLineEdit(Panel2);
    EditEmpresaLocal->setObjectName(QStringLiteral("EditEmpresaLocal"));
    EditEmpresaLocal->setMaximumWidth(70);
    p->addWidget(EditEmpresaLocal, 0, 1);
    B_Local = new QToolButton(Panel2);
    B_Local->setObjectName(QStringLiteral("B_Local"));
    B_Local->setText(QStringLiteral("..."));
    // Without a focus policy a click on the button leaves the keyboard focus where it is;
    // B_LocalClick then moves it to the field explicitly.
    B_Local->setFocusPolicy(Qt::NoFocus);
    p->addWidget(B_Local, 0, 2);
    Label10 = new QLabel(Panel2);
    Label10->setObjectName(QStringLiteral("Label10"));
    p->addWidget(Label10, 0, 3);
    p->addWidget(new QLabel(QStringLiteral("Emissão"), Panel2), 1, 0);
    cxDateEdit2 = novaData("cxDateEdit2", Panel2);
    p->addWidget(cxDateEdit2, 1, 1, 1, 2);
    g->addWidget(Panel2, 2, 2, 1, 2);
    g->setRowStretch(3, 1);

    platform::ui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    platform::ui::connectGuarded(regras, &QButtonGroup::idClicked, this, [this](int id) { AdrockRadioGroup1Click(id); });
    platform::ui::connectGuarded(origens, &QButtonGroup::idClicked, this, [this](int id) { cxRadioGroup1Click(id); });
    platform::ui::connectGuarded(B_Local, &QToolButton::clicked, this, [this] { B_LocalClick(); });
    platform::ui::ExitHandler::set(EditEmpresaLocal, [this] { EditEmpresaLocalExit(); });
    platform::ui::ExitHandler::set(Edit1, [this] { Edit1Exit(); });
    teclaClicaBotao(EditEmpresaLocal, QKeySequence(Qt::Key_F3), B_Local);
    resize(520, 320);
}

// Needs MainTable to stand on the title to be divided, since the value and the original due date
// are copied from its current row.
void TF_GerarParcelasContasPagar::prepara()
{
    const Query &t = *m_editor.MainTable;
    Edit1->setText(QStringLiteral("1"));
    Label7->setText(platform::db::formatDisplay(t.fieldByName(QStringLiteral("VALOR")).value(), QStringLiteral("##,###,##0.00")));
    cxDateEdit1->setDate(t.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).value().toDate());
    regras->button(int(RegraVencimento::ProjecaoDias))->setChecked(true);
    // setChecked does not emit idClicked, so the handler is called directly; otherwise the visible
    // input would not match the selected rule.
    AdrockRadioGroup1Click(int(RegraVencimento::ProjecaoDias));
}

// Showing the dialog again starts from "Manter  Origem" with the panel hidden and clears the
// number left by an earlier run. The panel is hidden by hand because checking the button in code
// does not run cxRadioGroup1Click.
void TF_GerarParcelasContasPagar::showEvent(QShowEvent *event)
{
    TF_Single_Form::showEvent(event);
    v_new_sequencial = 0;
    origens->button(0)->setChecked(true);
    Panel2->setVisible(false);
}

// Each click on "Data Fixa" reloads the title's original due date, discarding a date typed before.
void TF_GerarParcelasContasPagar::AdrockRadioGroup1Click(int regra)
{
    cxDateEdit1->setVisible(regra == int(RegraVencimento::DataFixa));
    edtDiaFixo->setVisible(regra == int(RegraVencimento::DiaFixo));
    Edit2->setVisible(regra == int(RegraVencimento::ProjecaoDias));
    if (regra == int(RegraVencimento::DataFixa))
        cxDateEdit1->setDate(
            m_editor.MainTable->fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).value().toDate());
}

// Choosing "Previsão" refills the panel from the title every time, so earlier changes to the
// company or issue date are lost after switching back and forth.
void TF_GerarParcelasContasPagar::cxRadioGroup1Click(int origem)
{
    Panel2->setVisible(origem == 1);
    if (origem != 1)
        return;
    const Query &t = *m_editor.MainTable;
    EditEmpresaLocal->setText(t.fieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).asString());
    Label10->setText(t.fieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL")).asString());
    cxDateEdit2->setDate(t.fieldByName(QStringLiteral("DATA_EMISSAO")).value().toDate());
}

// Refuses only an empty field; text such as "abc" passes here and is caught by pedido when OK is
// pressed.
void TF_GerarParcelasContasPagar::Edit1Exit()
{
    if (!Edit1->text().trimmed().isEmpty())
        return;
    Messages::error(QStringLiteral("Digite a quantidade de parcelas !"), this);
    Edit1->setFocus(Qt::OtherFocusReason);
    platform::ui::abortSilently();
}

// Refreshes the company name beside the code. An empty code skips the lookup, and pedido then
// leaves empresaLocal unset.
void TF_GerarParcelasContasPagar::EditEmpresaLocalExit()
{
    if (EditEmpresaLocal->text().trimmed().isEmpty())
        return;
    Label10->setText(framework::BuscaValor(QStringLiteral("XARVO_FIS.EMPRESA"), QStringLiteral("Razao_social"),
                                           QStringLiteral("Codigo_Empresa"), QString(), EditEmpresaLocal->text().trimmed())
                         .toString());
}

void TF_GerarParcelasContasPagar::B_LocalClick()
{
    EditEmpresaLocal->setFocus(Qt::OtherFocusReason);
    if (!framework::F_PesquisaGlobal2)
        return;
    // The list offers only companies found in empresas_permitidas; a null answer leaves the field
    // untouched.
    const QVariant escolha = framework::F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT /*PRG#6123*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\""
                       "  FROM xarvo_fis.empresa WHERE codigo_empresa in (select * from xarvo.empresas_permitidas)"),
        1, 2, 1, framework::pgWordSearch);
    if (escolha.isNull() || !escolha.isValid())
        return;
    EditEmpresaLocal->setText(escolha.toString());
    // Setting the text from code is not the user leaving the field, so the name lookup is run by
    // hand.
    EditEmpresaLocalExit();
}

// Reads the inputs into a request and stops at the first number that does not parse, with *ok
// false; the partly filled request must then not be used. ok must not be null. An empty count
// still gives *ok true and keeps the default quantidade, which B_OKClick deals with later.
PedidoParcelas TF_GerarParcelasContasPagar::pedido(bool *ok)
{
    PedidoParcelas p;
    *ok = true;
    const QString quantidade = Edit1->text().trimmed();
    if (!quantidade.isEmpty()) {
        p.quantidade = quantidade.toInt(ok);
        if (!*ok) {
            Messages::error(QStringLiteral("'%1' is not a valid integer value").arg(quantidade), this);
            Edit1->setFocus(Qt::OtherFocusReason);
            return p;
        }
    }
    // checkedId is -1 when no button is checked; max turns that into 0, the first option.
    p.regra = RegraVencimento(std::max(0, regras->checkedId()));
    p.base = cxDateEdit1->date();
    p.diaFixo = edtDiaFixo->value();
    // The days are parsed only for the rule that uses them, so unreadable text in the hidden Edit2
    // cannot block the other two rules.
    if (p.regra == RegraVencimento::ProjecaoDias) {
        p.dias = Edit2->text().trimmed().toInt(ok);
        if (!*ok) {
            Messages::error(QStringLiteral("'%1' is not a valid integer value").arg(Edit2->text()), this);
            Edit2->setFocus(Qt::OtherFocusReason);
            return p;
        }
    }
    p.previsao = origens->checkedId() == 1;
    if (p.previsao) {
        const QString local = EditEmpresaLocal->text().trimmed();
        if (!local.isEmpty())
            p.empresaLocal = local;
        p.emissao = cxDateEdit2->date();
    }
    return p;
}

void TF_GerarParcelasContasPagar::B_OKClick()
{
    bool ok = false;
    const PedidoParcelas p = pedido(&ok);
    if (!ok)
        return;
    if (Messages::confirmation(QStringLiteral("Confirma a criação das parcelas?"), platform::ui::MessageButtons::YesNo, this)
        != platform::ui::mrYes)
        return;
    Query &t = *m_editor.MainTable;
    // geraParcelas receives the title's number and not the dataset, so values still being edited
    // have to be saved first. Nothing is saved when DATA_BAIXA is filled or the dataset is not in
    // an edit or insert state.
    if (m_editor.AtivaOuDesativa == 1 && t.fieldByName(QStringLiteral("DATA_BAIXA")).value().isNull()
        && (t.state() == Query::State::Edit || t.state() == Query::State::Insert))
        m_editor.Grava();
    // pedido lets an empty count through, so it is refused here, after any pending edits have been
    // saved.
    if (Edit1->text().trimmed().isEmpty()) {
        Messages::error(QStringLiteral("Digite a quantidade de parcelas !"), this);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (p.quantidade > 0) {
        m_editor.distribuicaoCusto().Verifica_Rateio();
        // A failing statement wrote nothing (the run is one transaction):
        // no title of this run is left to move to.
        v_new_sequencial = 0;
        const ResultadoParcelas r =
            geraParcelas(framework::DataBase(), t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value().toLongLong(), p);
        // A refusal comes back in the result, and recusaErro chooses between error and warning.
        // v_new_sequencial stays 0 in that case, as it does when the call throws.
        if (!r.ok()) {
            if (r.recusaErro)
                Messages::error(r.recusa, this);
            else
                Messages::warning(r.recusa, this);
            return;
        }
        v_new_sequencial = r.ultimoSequencial;
        // Label7 is replaced by the last instalment's value only when restoDaNota is set;
        // otherwise it keeps what it showed before.
        if (r.restoDaNota)
            Label7->setText(platform::db::formatDisplay(r.valorUltima.toVariant(), QStringLiteral("##,###,##0.00")));
    }
    Messages::information(QStringLiteral("Parcelas geradas com sucesso !"), this);
    // Nothing here closes the dialog, so pressing OK again asks for confirmation and starts
    // another run, whose last number replaces this one.
    Edit1->setFocus(Qt::OtherFocusReason);
}

} // namespace payables
