#pragma once

// The settlement statement window ("Relatório de Acerto"): previews or
// prints the statement of the chosen lots in the design the company sets,
// and queues it by e-mail to the producer with, on request, the weighing
// tickets of the lots.

#include "framework/print/tf_print_form5.h"

#include <QDir>

#include <memory>

class QCheckBox;

namespace framework {
class TNumEdit;
}
namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
}
namespace purchase_orders::tickets {
class TicketDataSource;
}

namespace purchase_orders::settlement {

class RelatorioAcertoA;
class RelatorioAcertoB;

class TF_OrdemCompraDetalheRelAdiantamento : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDetalheRelAdiantamento(QWidget *parent = nullptr);
    ~TF_OrdemCompraDetalheRelAdiantamento() override;

    double vORDEM_COMPRA = 0;
    double vFILTRA_LOTE_ABATE = 1;
    double vIMPRIME_RECIBO_UNICO = 0;
    double vVALOR_ADIANTAMENTO = 0;
    double vINFORMA_ADTO = 1;
    double vIMPRIME_GRAXARIA = 0;
    QString nomeArquivoRomaneio;
    QString nomeArquivoRomaneioLotes;
    // The Funrural rate the order detail shows beside its Funrural label,
    // as the number it is (design B), and the order's typed rate (design A).
    double vALIQUOTA_FUNRURAL_B = 0;
    double v_aliquota_funrural = 0;
    // The detail groups its prices by the animal's age.
    bool AgruparPorIdade = false;
    // Where the text weighing tickets read their data (not owned); the
    // database when none is given.
    tickets::TicketDataSource *fonteRomaneio = nullptr;

    framework::TNumEdit *edtValorAdiantamento = nullptr;
    QCheckBox *ckbInformaValorAdiantamento = nullptr;
    QCheckBox *chkRomaneioDoAbate = nullptr;
    QCheckBox *ckbImprimirGraxaria = nullptr;
    QCheckBox *ckbImprimirContasBancarias = nullptr;

    platform::db::Query &Q_Parametros() const { return *m_parametros; }
    platform::db::Query &Q_RelatorioB() const { return *m_relatorioB; }
    platform::db::Query &Q_RelatorioA() const { return *m_relatorioA; }

    // Opens the statement of the layout with these values; the report ready
    // to print (nullptr for a layout without a design).
    const platform::report::Report *PreparaRelatorio(double ordem, double adiantamento, double filtraLote,
                                                     double informaAdto, double reciboUnico, double graxaria);
    void EnviarEmail();
    // The ticket files of the chosen lots, written into pasta under the
    // names the e-mail attaches them by; returns those names in order.
    QStringList GeraArquivosRomaneio(const QDir &pasta);
    void B_EnviaClick();

protected:
    void FormShow() override;
    void B_VisualizaClick() override;
    void B_ImprimeClick() override;

private:
    QString layoutAcerto() const;
    void leCampos();
    // Reads the screen and prepares the settlement report; null (the user
    // told) when the company has no settlement layout.
    const platform::report::Report *relatorioDaTela();
    void ckbInformaValorAdiantamentoClick();

    std::unique_ptr<platform::db::Query> m_parametros, m_relatorioB, m_adiantamento, m_parametrosEmail, m_lotes,
        m_relatorioA, m_parametroCompra, m_formaPagamento;
    std::unique_ptr<RelatorioAcertoB> m_relatorio;
    std::unique_ptr<RelatorioAcertoA> m_relatorioAcertoA;
};

} // namespace purchase_orders::settlement
