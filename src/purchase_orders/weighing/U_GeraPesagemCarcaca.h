#pragma once

#include "geracaopesagem.h"

#include "framework/tf_single_form5.h"

#include <QDate>
#include <QVariant>

#include <optional>
#include <random>

class QDateTimeEdit;
class QLabel;
class QToolButton;

namespace framework {
class TNumEdit;
}

namespace purchase_orders::weighing {

// The lot a generation works on, as the order editor's current lot shows it.
struct LoteGeracao {
    int idLote = 0;
    QVariant ordem;             // "Número Ordem Compra"
    QDate dataAbate;            // the order's "Data Abate"
    int quantidadePrevista = 0; // QUANTIDADE_PREVISTA
};

// "Gera Pesagem das Carcaças": generates, overwrites or adds carcass
// weighings of one slaughter lot from a head count, a species and an
// average weight, and undoes the last run of this showing.
class TF_GeraPesagemCarcaca : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_GeraPesagemCarcaca(const LoteGeracao &lote, QWidget *parent = nullptr);

    // Replaces the random source (tests); seeded once per showing otherwise.
    void setSorteio(Sorteio sorteio) { m_sorteio = std::move(sorteio); }
    // The last run of this showing, while it can be undone.
    const std::optional<ExecucaoGeracao> &ultimaExecucao() const { return m_execucao; }

    void NumEdit1Exit();
    void NumEdit3Exit();
    void SpeedButton12Click();
    void SpeedButton2Click();   // "&Desfazer"
    void SpeedButton1Click();   // "&Sair"

    QLabel *lblOrdemCompra = nullptr, *lblDataAbate = nullptr, *lblLote = nullptr, *lblEspecie = nullptr;
    framework::TNumEdit *NumEdit1 = nullptr;   // heads
    framework::TNumEdit *NumEdit2 = nullptr;   // average kg
    framework::TNumEdit *NumEdit3 = nullptr;   // species
    QToolButton *SpeedButton12 = nullptr;
    QDateTimeEdit *AdrockDateTimeEdit1 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;

protected:
    void B_SairClick() override;   // "&Executa"
    void showEvent(QShowEvent *event) override;

private:
    LoteGeracao m_lote;
    std::mt19937 m_gerador;
    Sorteio m_sorteio;
    std::optional<ExecucaoGeracao> m_execucao;
};

// Opens the generation for a lot (modal) and releases it.
void abreGeracaoPesagem(const LoteGeracao &lote, QWidget *parent);

} // namespace purchase_orders::weighing
