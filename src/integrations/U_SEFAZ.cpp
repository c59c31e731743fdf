/*
 * Looks up a company in a state's taxpayer registry and lets the user choose between the
 * registry's address and the one the postcode service gives. ConsultaNovoCNPJ resets the state,
 * prepares the labels and runs the window. The proceed button does the registry lookup and then
 * the postcode check, leaving the outcome in _Resultado. The confirm button writes the chosen
 * address into the registry data held by m_consulta, where the caller reads it through
 * XMLCadastro.
 */
#include "U_SEFAZ.h"

#include "U_CEP.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace integrations {

namespace {

// Choices of cmbUF, whose selected text is passed on as the state. The first entry, AC, is used
// unless the user picks another.
const QStringList Estados = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                             "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

} // namespace

TF_SEFAZ::TF_SEFAZ(platform::db::Session &dataBase, QWidget *parent, ServicoCepConfig cepConfig)
    : TF_Single_Form5(parent), m_consulta(dataBase)
{
    setObjectName(QStringLiteral("F_SEFAZ"));
    setWindowTitle(QStringLiteral("Consulta Cadastro"));
    // As a child of this form the postcode dialog is deleted with it. Its window is not opened
    // here; only Consulta and Dados are used.
    _F_CEP = new TF_CEP(dataBase, this, std::move(cepConfig));

    auto *layout = new QVBoxLayout(clientArea());
    auto *form = new QFormLayout;
    lblDocumento = new QLabel(clientArea());
    lblDocumento->setObjectName(QStringLiteral("lblDocumento"));
    cmbUF = new QComboBox(clientArea());
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbUF->addItems(Estados);
    cmbUF->setEditable(false);
    form->addRow(lblDocumento);
    form->addRow(QStringLiteral("UF"), cmbUF);
    layout->addLayout(form);
    btnProsseguir = new QPushButton(QStringLiteral("&Prosseguir"), clientArea());
    btnProsseguir->setObjectName(QStringLiteral("btnProsseguir"));
    layout->addWidget(btnProsseguir);
    LProgresso = new QLabel(clientArea());
    LProgresso->setObjectName(QStringLiteral("LProgresso"));
    LProgresso->setWordWrap(true);
    layout->addWidget(LProgresso);

    pnlResultado = new QFrame(clientArea());
    pnlResultado->setObjectName(QStringLiteral("pnlResultado"));
    auto *resultado = new QVBoxLayout(pnlResultado);
    L_nome = new QLabel(pnlResultado);
    L_nome->setObjectName(QStringLiteral("L_nome"));
    R_endereco1 = new QRadioButton(pnlResultado);
    R_endereco1->setObjectName(QStringLiteral("R_endereco1"));
    R_endereco1->setChecked(true);
    R_endereco2 = new QRadioButton(pnlResultado);
    R_endereco2->setObjectName(QStringLiteral("R_endereco2"));
    L_cep = new QLabel(pnlResultado);
    L_cep->setObjectName(QStringLiteral("L_cep"));
    for (QWidget *w : {static_cast<QWidget *>(L_nome), static_cast<QWidget *>(R_endereco1),
                       static_cast<QWidget *>(R_endereco2), static_cast<QWidget *>(L_cep)})
        resultado->addWidget(w);
    layout->addWidget(pnlResultado);
    btnConfirmar = new QPushButton(QStringLiteral("C&onfirmar"), clientArea());
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    layout->addWidget(btnConfirmar);
    layout->addStretch(1);

    platform::ui::connectGuarded(btnProsseguir, &QPushButton::clicked, this, [this] { btnProsseguirClick(); });
    platform::ui::connectGuarded(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    // The lookup runs inside the click handler, so events are processed here to let the label
    // repaint. While the form is hidden, as when ConsultaCNPJ is called directly, only the text is
    // set.
    m_consulta.setProgresso([this](const QString &texto) {
        LProgresso->setText(texto);
        if (isVisible())
            QApplication::processEvents();
    });
    resize(560, 360);
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::Inicializa(double CodigoEmpresa)
{
    _CodigoEmpresa = CodigoEmpresa;
    m_consulta.Inicializa(CodigoEmpresa);
    // Closing the window before any lookup therefore returns -1, not verified.
    _Resultado = -1;
}

// Leaves _Resultado alone; btnProsseguirClick stores the value returned. The labels change only
// for 0 or 1, so after any other result they still show the previous lookup.
int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const QString &CNPJ, const QString &UF)
{
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    const int resultado = m_consulta.ConsultaCNPJ(CodigoEmpresa, CNPJ, UF);
    if (resultado == 0 || resultado == 1) {
        L_nome->setText(m_consulta.LinhaNome());
        R_endereco1->setText(m_consulta.LinhaEndereco());
        L_cep->setText(XMLCadastro().CEP);
    }
    return resultado;
}

// Inicializa comes first because it clears the previous result, and FormShow needs _Documento for
// its label. The modal result is not used: the value returned is the outcome of the last lookup,
// or -1 when none was made.
int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const QString &CNPJ)
{
    Inicializa(CodigoEmpresa);
    _Documento = CNPJ;
    FormShow();
    platform::ui::ModalRunner::run(*this);
    return _Resultado;
}

void TF_SEFAZ::FormShow()
{
    lblDocumento->setText(NomeDocumento(_TipoDocumento) + QStringLiteral(": ") + _Documento);
    // Hides the result panel and disables confirming until a lookup has given something to
    // confirm.
    mostraResultado(false);
}

void TF_SEFAZ::mostraResultado(bool mostra)
{
    pnlResultado->setVisible(mostra);
    btnConfirmar->setEnabled(mostra);
}

void TF_SEFAZ::btnProsseguirClick()
{
    _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->currentText());
    // Each lookup goes back to the registry address and wipes what an earlier postcode check left
    // in the second option.
    R_endereco1->setChecked(true);
    R_endereco2->setEnabled(true);
    R_endereco2->setText({});
    // Without a postcode in the registry data there is nothing to check, and the registry result
    // stands.
    if ((_Resultado == 0 || _Resultado == 1) && !XMLCadastro().CEP.isEmpty()) {
        LProgresso->setText(QStringLiteral("Validando CEP..."));
        switch (_F_CEP->Consulta(XMLCadastro().CEP)) {
        case -1:
            R_endereco2->setText(QStringLiteral("CEP não encontrado!"));
            R_endereco2->setEnabled(false);
            // 3 means the registry answered but its postcode is unknown. The result is still
            // shown, with only the registry address open to choice.
            _Resultado = 3;
            break;
        case 0: {
            const TDadosCEP &cep = _F_CEP->Dados();
            LProgresso->setText(QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
            R_endereco2->setText(cep.Endereco + QLatin1Char(' ') + cep.Bairro + QLatin1Char(' ') + cep.Municipio
                                 + QLatin1Char('-') + cep.UF);
            _Resultado = 0;
            break;
        }
        default:
            LProgresso->setText(QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a "
                                               "Internet e tente consultar novamente."));
            R_endereco2->setEnabled(false);
            // 9 is not among the values accepted below, so the panel is hidden and a new lookup is
            // offered even though the registry had answered.
            _Resultado = 9;
            break;
        }
    }
    if (_Resultado == 0 || _Resultado == 1 || _Resultado == 3) {
        mostraResultado(true);
        return;
    }
    mostraResultado(false);
    // Yes leaves the window open at the state list for another try; no ends it, and _Resultado
    // keeps the failed value for the caller.
    if (platform::ui::Messages::confirmation(QStringLiteral("Deseja efetuar nova consulta?"), platform::ui::MessageButtons::YesNo,
                                             this)
        == platform::ui::mrYes)
        cmbUF->setFocus();
    else
        done(platform::ui::mrCancel);
}

void TF_SEFAZ::btnConfirmarClick()
{
    // The second option is disabled when the postcode was not found or the call failed, and its
    // address must not be taken then.
    if (R_endereco2->isChecked() && R_endereco2->isEnabled()) {
        const TDadosCEP &cep = _F_CEP->Dados();
        TXMLCadastro &cadastro = m_consulta.XMLCadastro();
        cadastro.Endereco = cep.Endereco;
        cadastro.Bairro = cep.Bairro;
        cadastro.Cidade = cep.Municipio;
        cadastro.UF = cep.UF;
        // The number belongs to the registry's street and the fields copied above bring none, so
        // it is emptied. CEP stays, as the lookup was made with it.
        cadastro.Numero.clear();
    }
    done(platform::ui::mrOk);
}

} // namespace integrations
