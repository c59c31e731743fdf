#pragma once

#include "consultacep.h"

#include "framework/tfilter5.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace integrations {

// "Pesquisa CEP": looks up one postcode (Consulta) and searches postcodes by
// address in its window (Pesquisa).
class TF_CEP : public framework::TFilter5
{
    Q_OBJECT
public:
    explicit TF_CEP(platform::db::Session &dataBase, QWidget *parent = nullptr,
                    ServicoCepConfig config = ServicoCepConfig::fromEnvironment());

    // 0 = found, -1 = not found, 9 = the call failed.
    int Consulta(const QString &pCEP) { return m_consulta.Consulta(pCEP); }
    // The window: OK looks up the chosen row's postcode and returns its
    // result; anything else -2.
    int Pesquisa();
    void Inicializa() { m_consulta.Inicializa(); }
    void SincronizaTabelas() { m_consulta.SincronizaTabelas(); }
    const TDadosCEP &Dados() const { return m_consulta.Dados(); }

    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtMunicipio = nullptr;
    QLineEdit *edtUF = nullptr;
    QSpinBox *edtLimite = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QTableWidget *grdCEP = nullptr;
    QMenu *PopupMenu1 = nullptr;

private:
    void btnLocalizarClick();

    TConsultaCep m_consulta;
};

} // namespace integrations
