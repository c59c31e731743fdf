#pragma once

#include "consultacadastro.h"
#include "consultacep.h"

#include "framework/tf_single_form5.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace integrations {

class TF_CEP;

// "Consulta Cadastro": whether a CNPJ is registered and active in a state's
// taxpayer registry. The purchase-order check calls ConsultaCNPJ without
// showing the form; ConsultaNovoCNPJ runs its interactive mode (choose the
// state, look up, compare the address with the postcode service).
class TF_SEFAZ : public framework::TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_SEFAZ(platform::db::Session &dataBase, QWidget *parent = nullptr,
                      ServicoCepConfig cepConfig = ServicoCepConfig::fromEnvironment());
    ~TF_SEFAZ() override;

    // 0 = active, 1 = not active, -1 = not verified.
    int ConsultaCNPJ(double CodigoEmpresa, const QString &CNPJ, const QString &UF);
    // Shows the form modally; its result (0, 1, 3, 9, -1...).
    int ConsultaNovoCNPJ(double CodigoEmpresa, const QString &CNPJ);
    void Inicializa(double CodigoEmpresa);

    const TXMLCadastro &XMLCadastro() const { return m_consulta.XMLCadastro(); }
    int Resultado() const { return _Resultado; }
    TConsultaCadastro &consulta() { return m_consulta; }
    TF_CEP *F_CEP() const { return _F_CEP; }

    QLabel *lblDocumento = nullptr;
    QComboBox *cmbUF = nullptr;
    QPushButton *btnProsseguir = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QLabel *LProgresso = nullptr;
    QFrame *pnlResultado = nullptr;
    QLabel *L_nome = nullptr;
    QRadioButton *R_endereco1 = nullptr;
    QRadioButton *R_endereco2 = nullptr;
    QLabel *L_cep = nullptr;

private:
    void FormShow();
    void btnProsseguirClick();
    void btnConfirmarClick();
    void mostraResultado(bool mostra);

    TConsultaCadastro m_consulta;
    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    QString _Documento;
    int _Resultado = -1;
    TF_CEP *_F_CEP = nullptr;
};

} // namespace integrations
