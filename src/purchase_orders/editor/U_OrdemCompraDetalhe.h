#pragma once

#include "comissao.h"
#include "formapagamento.h"
#include "itensordem.h"
#include "validacota.h"

#include "C_DetailGrid5.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {
namespace settlement {
class GuiasIcms;
}

class AbaAdiantamentos;
class AbaContasBancarias;
class AbaTabelaDesconto;
class BotoesAcerto;
class ContratosVenda;
class GrupoRadio;
class MonitoramentoOrdem;
class PropriedadeRecebimento;
class RecebimentoOrdem;
enum class TipoOperacao;
class TF_OrdemCompra;
namespace lotes {
class AbaLotes;
class NegociacaoPesoVivo;
}
struct ContextoChecagem;

// The purchase-order detail editor ("Detalhe das Ordens de Compra de
// Matéria Prima"): the modal window in which one order of the planner is
// negotiated. It edits the planner's own MainTable row through the
// record-editor protocol and shows the order's detail tables in tabs.
class TF_OrdemCompraDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDetalhe(TF_OrdemCompra *planner, QWidget *parent = nullptr);
    ~TF_OrdemCompraDetalhe() override;

    TF_OrdemCompra &planejador() const { return *m_planner; }
    // The order the editor last showed or saved.
    QVariant ultimaOrdem() const { return m_ultimaOrdem; }

    // --- state the other parts of the editor share --------------------------
    double v_id_modifica_oc = 0;
    int digita_funrural_ordem_compra = 0;
    bool digita_comissao = false;
    int gera_faturamento_ordem_compra = 0;
    double v_aliquota_funrural = 0;
    // Whether the header determined the order's Funrural rate (the company's
    // by person type, or the producer's own); without one the lot prices use 2.3 %.
    bool v_aliquota_funrural_determinada = false;
    bool v_atualizando_situacao = false;
    bool v_modifica = false;
    int quantidade_inicial = 0;
    bool forma_pagamento = true;

    // --- data sets ---------------------------------------------------------
    platform::db::Query &Q_Parametros() const { return *m_parametros; }
    platform::db::Query &Q_Funcionario() const { return *m_funcionario; }
    platform::db::Query &Q_Tipo_Entidade() const { return *m_tipoEntidade; }
    platform::db::Query &Q_Item_Ordem_Compra_Gado() const { return *m_itens; }
    platform::db::Query &Q_Forma_Pagamento() const { return *m_formaPagamento; }
    platform::db::Query &Q_LoteAbate() const { return *m_loteAbate; }
    // The page "Lotes Abate": lot prices, totals and the lot buttons.
    lotes::AbaLotes &abaLotes() const { return *m_lotes; }
    // The live-weight negotiation pages and the future-market answer.
    lotes::NegociacaoPesoVivo &negociacaoPesoVivo() const { return *m_pesoVivo; }
    platform::db::Query &Q_Recebimento() const;
    platform::db::Query &Q_PropriedadeRural() const { return *m_propriedadeRural; }
    platform::db::Query &QPrecoOriginacao() const { return *m_precoOriginacao; }
    platform::db::Query &QNegociacaoEspecie() const { return *m_negociacaoEspecie; }

    // --- operations other parts call --------------------------------------
    void AtivaBotoes(platform::db::Query &M_Table);
    void AtivaQuery();
    bool AgruparPorIdade() const;
    bool habilitaBotaoInclui() const;
    void CalculaTotais();
    void AtualizaParcelasFormaPagamento();
    void BloqueiaEdicaoAlcada();
    void AtivaBotoesCancelamentoLote();
    void AtualizaComissaoItens();
    void DigitaValorComissao();
    void HabilitaValorComissao(bool habilita);
    void atualizaAliquotaFunrural();
    void VerificaCartaoAssinatura();
    void AtualizaResponsavelAbate(const QString &TipoAbate);
    bool ValidaAlteracaoNegociacao();

    // The receiving page with the receiving-order link, the receiving
    // property's page, the order's traceability monitoring and its sale
    // contracts (kept for the order shown; no control lists them).
    RecebimentoOrdem &recebimento() const { return *m_abaRecebimento; }
    PropriedadeRecebimento &propriedadeRecebimento() const { return *m_propriedadeRecebimento; }
    MonitoramentoOrdem &monitoramento() const { return *m_monitoramento; }
    ContratosVenda &contratosVenda() const { return *m_contratosVenda; }
    bool AtualizaVinculoRecebimento(bool Avisa);
    // False (after its warning) when the order must have a monitoring number and has none.
    bool ValidaNumeroMonitoramento();
    void HabilitaEdicaoPartes(bool Habilita);
    void AtivaEntidade(double codigo_entidade);
    // Saves the order (a new one gets its number) and puts it back into edit,
    // so a tab can store rows that belong to it.
    void gravaParaFilho();
    // The negotiation lock that follows a lot's billing release.
    void liberaDadosNegociacao(bool libera);
    // False (after its warning) when the company checks the negotiated
    // species and a lot of the order was closed.
    bool validarLoteEncerradoComNegociacaoOC();

    // The item and instalment rules as this order and company set them.
    ContextoItem contextoItem(bool exigeJustificativa) const;
    ContextoPagamento contextoPagamento() const;
    // What the quota check of the current lot's prices (ValidaCotaOrdemCompra,
    // called by the billing release) reads of this order and company.
    ContextoCota contextoCota() const;
    // VALIDAR_COTA_OC and INFORMAR_PRECO_TABELA_OC of the planner's company.
    int validarCotaOc() const;
    int informarPrecoTabelaOc() const;
    // Whether the item dialog shows its justification memo.
    bool justificativaVisivel = false;

    // --- handlers (wired to the controls; public so tests can drive them) --
    void SpeedButton6Click();    // add an item
    void SpeedButton11Click();   // change the current item
    void SpeedButton13Click();   // delete the current item
    void SpeedButton15Click();   // add an instalment
    void SpeedButton16Click();   // delete the current instalment
    // The searches of the instalment grid's "Código" and "Espécie" cells.
    void pesquisaFormaPagamentoParcela();
    void pesquisaEspecieTituloParcela();
    void btnDisponibilidadeCaixaClick();
    void btnModificarClick();
    // "&Fechar", "&Cancelar", "A&provar" (estadoseditor.cpp).
    void operacaoEstadoEditor(TipoOperacao tipo);
    void bVisualizarCartaoAssinaturaClick();
    // The lots page's billing button: releases the focused lot or undoes
    // its release (liberafaturamentodetalhe.cpp).
    void b_LiberaFaturamentoClick();

    void DBEdit7Exit();            // buyer
    void DBEdit1Exit();            // adviser
    void DBEdit2Exit();            // producer
    // What showing the editor checks of the stored producer: the relationship
    // and the name, and whether its Funrural may be waived; no other producer
    // rule runs, and nothing is refused. False when the producer is no
    // valid producer (the message was shown).
    bool ConferePecuaristaAoMostrar();
    void DBEdit3Exit();            // property
    void DBEdit4Exit();            // currency
    void DBEdit6Exit();            // carrier
    void DBEdt_ProcedenciaExit();  // origin
    void DBEDT_ResponsavelAbateExit();

protected:
    void FormShow() override;
    void B_GravaClick() override;
    void B_NovoClick() override;
    void closeEvent(QCloseEvent *event) override;
    // The save of the close question saves as "&Grava" does.
    void runGrava() override
    {
        gravaOrdem();
        m_gravouAoFechar = true;
    }

private:
    friend class lotes::AbaLotes;
    friend class lotes::NegociacaoPesoVivo;
    bool emEdicaoOrdem() const;
    // Construction of the window.
    void montaCabecalho(QWidget *area);
    void montaAbas(QWidget *area);
    QWidget *montaGeral();
    QWidget *montaItens();
    QWidget *montaFormaPagamento();
    QWidget *montaPrecosNegociados();
    QWidget *montaTransporte();
    QWidget *montaLotes();
    QWidget *montaObservacao();
    void criaConsultas();
    void ligaCampos();

    // Builders of bound controls.
    QLineEdit *edita(const char *nome, const char *campo, bool leitura = false);
    QDateEdit *data(const char *nome, const char *campo);
    QCheckBox *marca(const char *nome, const char *texto, const char *campo);
    QToolButton *pesquisa(const char *nome, QLineEdit *codigo, std::function<void()> acao);

    // The frame's steps.
    void gravaOrdem();
    void OnCommitOrdem(int acao);
    void reabreDependentes();
    void abrePagamentos();
    void abreNegociacao();
    void focaControle(const QString &nome);
    void paginaMudou(int indice);
    void itensPaginaMudou(int indice);
    void fechaPassos();
    void aplicaRegras();
    void abreItemDialogo(int modo);
    void Q_Forma_PagamentoAfterPost();
    void freteClick(const QVariant &valor);
    void tipoAbateClick(const QVariant &valor);
    void negociacaoClick(const QVariant &valor);
    QVariant ordem() const;
    QVariant valor(const char *campo) const;
    void define(const char *campo, const QVariant &valor);
    void garanteEdicao();

    // Searches of the code fields.
    void pesquisaAssessor();
    void pesquisaPecuarista();
    void pesquisaPropriedade();
    void pesquisaMoeda();
    void pesquisaTransportadora();
    void pesquisaDestino();
    void pesquisaResponsavel();
    void pesquisaComprador();

    TF_OrdemCompra *m_planner;
    ContextoChecagem *m_checagem;
    RecebimentoOrdem *m_abaRecebimento = nullptr;
    PropriedadeRecebimento *m_propriedadeRecebimento = nullptr;
    MonitoramentoOrdem *m_monitoramento = nullptr;
    ContratosVenda *m_contratosVenda = nullptr;
    lotes::AbaLotes *m_lotes = nullptr;
    lotes::NegociacaoPesoVivo *m_pesoVivo = nullptr;

    std::unique_ptr<platform::db::Query> m_parametros, m_funcionario, m_tipoEntidade, m_itens, m_formaPagamento,
        m_loteAbate, m_propriedadeRural, m_precoOriginacao, m_negociacaoEspecie;

    QString GuardaEntradaUF, GuardaSaidaUF;
    QString LogXarvo;
    bool vLiberandoFaturamento = false;
    int vAssessorAnterior = 0;
    QVariant m_ultimaOrdem;
    bool m_gravouAoFechar = false;   // "Sim" at the close question

public:
    // Controls other parts and tests address.
    QTabWidget *PageControl2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTabWidget *pageControlItens = nullptr;
    QTabWidget *PageControlPrecosLote = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QToolButton *SpeedButton25 = nullptr, *SpeedButton28 = nullptr, *SpeedButton38 = nullptr;
    QToolButton *btnModificar = nullptr, *btnCalcularAcerto_OLD = nullptr;
    QToolButton *bVisualizarCartaoAssinatura = nullptr;
    QToolButton *SpeedButton6 = nullptr, *SpeedButton11 = nullptr, *SpeedButton13 = nullptr;
    QToolButton *SpeedButton15 = nullptr, *SpeedButton16 = nullptr, *btnDisponibilidadeCaixa = nullptr;
    QToolButton *btnAlteraPrecoNegociado = nullptr;
    QToolButton *btnIncluiDesconto = nullptr, *btnAlteraDesconto = nullptr;
    QToolButton *btnCancelaLote = nullptr, *btnRetornaLote = nullptr;
    BotoesAcerto *botoesAcerto = nullptr;   // weighing and settlement buttons of the lots page
    settlement::GuiasIcms *guiasIcms = nullptr; // "Guia Recolhimento ICMS"
    QLineEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr, *DBEdit6 = nullptr,
              *DBEdit7 = nullptr, *DBEdt_Procedencia = nullptr, *DBEDT_ResponsavelAbate = nullptr;
    QToolButton *SpeedButton9 = nullptr, *SpeedButton10 = nullptr, *SpeedButton12 = nullptr,
                *SpeedButton14 = nullptr, *b_moeda = nullptr, *b_transportadora = nullptr,
                *b_destino_abate = nullptr, *BTN_ResponsavelAbate = nullptr;
    QDateEdit *AdrockDBDateTimeEdit1 = nullptr, *AdrockDBDateTimeEdit2 = nullptr;
    GrupoRadio *cxDBRadioGroup1 = nullptr, *cxDBRadioGroupNegociacao = nullptr, *AdrockDBRadioGroup1 = nullptr;
    QCheckBox *DBCheckBox1 = nullptr, *DBCheckBox4 = nullptr, *chkPesarBalanca = nullptr,
              *chkDesconsideraDespesa = nullptr, *chkProgramaBonus = nullptr, *chkEtiquetaCouro = nullptr,
              *ckbNegociacaoMercadoFuturo = nullptr;
    QFrame *pnlCartaoAssinatura = nullptr, *pnlResponsavelAbate = nullptr, *pnlTipoAbate = nullptr,
           *Panel5 = nullptr, *pnlPrazoPagamento = nullptr;
    QLabel *lblCartaoAssinatura = nullptr, *lblValidade = nullptr;
    QDateEdit *dtValidade = nullptr;
    platform::ui::QueryGrid *DBGrid13 = nullptr;            // items
    platform::ui::QueryGrid *grd_FormaPagamento = nullptr;  // instalments
    platform::ui::QueryGrid *grdNegociacaoEspecie = nullptr;
    platform::ui::QueryGrid *grdLoteAbate = nullptr;
    platform::ui::QueryGrid *grdRecebimento = nullptr;
    QLineEdit *DBEdit5 = nullptr;   // "Prazo Pagamento"
    AbaAdiantamentos *abaAdiantamentos = nullptr;
    AbaContasBancarias *abaContasBancarias = nullptr;
    AbaTabelaDesconto *abaTabelaDesconto = nullptr;
};

// The editor the planner opened (nullptr when none is open).
extern QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;

} // namespace purchase_orders
