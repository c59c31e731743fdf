#pragma once

#include "decimal.h"
#include "distribuicaocusto.h"
#include "anexos.h"
#include "regrascusto.h"
#include "resumopagamento.h"
#include "titulopagarregras.h"

#include "framework/C_DetailGrid2.h"

#include <QStringList>

#include <functional>
#include <memory>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}
namespace framework {
class TNumEdit;
}

namespace payables {

class DBRadioGroup;
class DBText;
class TF_Titulo_Pagar;
class TF_Titulo_Pagar_Detalhe_Custo;
class TF_GerarParcelasContasPagar;
class TF_Titulo_Pagar_Detalhe_Anexos;
class TF_Titulo_Pagar_Detalhe_Ocorrencia;
class AbasDocumentos;

// The record editor of one payable title ("Título Pagar Detalhe"). It has
// no title query of its own: it edits the current row of its host form's
// title data set (MainTable), whose rules run on every post. The header
// (company, species, number, supplier, billing place, origin) stands above
// the tabs; the "Documento" tab holds dates, value, currency, fine,
// interest, discounts, bank and observations; the other tabs show the
// title's children.
//
// Saving: the final save (Grava) and the intermediate save before a child
// editor opens (Gravar) are each one transaction opened and committed
// here, joining one the caller already holds. OnCommit(0) runs inside
// both, after the title row was written and before the commit: a caller
// that must write something together with the title (the order's advance
// writing back the title's key) does it there.
class TF_Titulo_Pagar_Detalhe : public framework::TF_DetailGrid2, public EditorTituloPagar {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe(TF_Titulo_Pagar &lista, QWidget *parent = nullptr);
    ~TF_Titulo_Pagar_Detalhe() override;

    // Set by the caller before each opening: 1 the title may be changed, 0 a view.
    int AtivaOuDesativa = 0;
    // 1 once instalments were generated during this opening.
    int gerou_parcela = 0;
    // Search word given to the list after instalments were generated.
    QString numero;
    // The user may change the cost distribution of an approved or vistoed title.
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    // Run at the end of each show, after the editor set its controls: a
    // caller that opens a title for its own purpose (an order's advance)
    // locks what it must there.
    std::function<void()> AposMostrar;

    // Header.
    QFrame *Panel1 = nullptr;
    QLineEdit *DBEdit20 = nullptr;  // company
    QToolButton *b_Empresa = nullptr;
    QLineEdit *DBEdit13 = nullptr;  // billing place
    QToolButton *B_Local = nullptr;
    QLineEdit *DBEdit15 = nullptr;  // species
    QToolButton *B_Especie = nullptr;
    QLineEdit *DBEdit1 = nullptr;   // number
    QLineEdit *DBEdit2 = nullptr;   // supplier
    QToolButton *b_Fornecedor = nullptr;
    QLabel *Label40 = nullptr;
    QLineEdit *DBEdit18 = nullptr;  // contract
    QToolButton *B_Contrato = nullptr;
    QLabel *lblDocumento = nullptr;
    QLineEdit *dbdtDocumento = nullptr;  // enrolment
    QToolButton *b_Matricula = nullptr;
    QLabel *Label32 = nullptr;
    QLabel *Label45 = nullptr;
    QLineEdit *DBText28 = nullptr;  // rate of the day
    DBRadioGroup *RG_Origem = nullptr;

    // Tabs.
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *tbFavorecido = nullptr, *TabSheet4 = nullptr,
            *TabSheet3 = nullptr, *TabSheet5 = nullptr, *tabAnexos = nullptr, *TabSheet6 = nullptr,
            *TabSheet7 = nullptr, *tbs_Conversao = nullptr, *tabTitulosAdiantamento = nullptr,
            *tbHistoricoCancelamentoBaixa = nullptr, *tbsHistoricoAprovacao = nullptr;

    // "Documento".
    QLabel *Label6 = nullptr;
    QDateEdit *DBDateEdit1 = nullptr;  // issue date
    QDateEdit *DBDateEdit2 = nullptr;  // original due date
    QDateEdit *DBDateEdit3 = nullptr;  // due date
    QDateEdit *DBDateEdit4 = nullptr;  // discount date
    framework::TNumEdit *DBEdit7 = nullptr;  // value
    QLineEdit *DBEdit4 = nullptr;            // currency
    QToolButton *b_indice = nullptr;
    framework::TNumEdit *DBEdit8 = nullptr;   // fine
    framework::TNumEdit *dbMultaPerc = nullptr;
    framework::TNumEdit *DBEdit9 = nullptr;   // daily interest
    framework::TNumEdit *dbMoraPerc = nullptr;
    framework::TNumEdit *DBEdit12 = nullptr;  // interest value
    framework::TNumEdit *AdrockDBCalcEdit4 = nullptr;  // discount
    QComboBox *DBComboBox1 = nullptr;                  // discount type
    framework::TNumEdit *DBEdit16 = nullptr;  // daily discount
    framework::TNumEdit *DBEdit11 = nullptr;  // expenses
    framework::TNumEdit *DBEdit14 = nullptr;  // rebate
    framework::TNumEdit *dbEdtTaxaBoleto = nullptr;
    QLineEdit *DBEdit10 = nullptr;  // bank
    QToolButton *b_Banco = nullptr;
    QLineEdit *DBEdit5 = nullptr;   // bank title number
    QLineEdit *DBEdtValorLiquido = nullptr;
    QGroupBox *pnlFechamentoCambio = nullptr;
    QDateEdit *DBDateEdit5 = nullptr;         // exchange closing date
    framework::TNumEdit *DBEdit3 = nullptr;   // exchange closing rate
    QTabWidget *PageControlObservacao = nullptr;
    QWidget *tbsObservacaoPagar = nullptr;
    QPlainTextEdit *edmObservacao = nullptr;
    QPlainTextEdit *edmObservacaoPagFor = nullptr;

    // Child tabs.
    QToolButton *b_adiciona = nullptr, *b_modifica = nullptr, *b_exclui = nullptr;  // cost lines
    QFrame *Panel12 = nullptr;  // apportionment table
    QLineEdit *Edit2 = nullptr;
    QToolButton *SpeedButton4 = nullptr, *SpeedButton5 = nullptr;
    QLabel *Label44 = nullptr;
    QLabel *LabelValorTitulo = nullptr, *LabelDistribuido = nullptr, *DBText12 = nullptr;  // cost totals
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;  // modalities
    QAction *MenuItem1 = nullptr, *MenuItem2 = nullptr, *MenuItem3 = nullptr;
    QToolButton *b_add_ocorrencia = nullptr, *b_del_ocorrencia = nullptr;
    QToolButton *b_imprimir = nullptr;
    // Payment summary: its panels, left to right, and their captions and values.
    QGroupBox *pLegenda = nullptr, *pMoedaNacional = nullptr, *pCotacao = nullptr, *pMoedaEstrangeira = nullptr;
    QLabel *lbMoedaNacional = nullptr, *lbMoedaEstrangeira = nullptr, *LbNacional = nullptr,
           *LbEstrangeira1 = nullptr, *LbEstrangeira2 = nullptr;
    DBText *DBTextCarteira = nullptr;  // the title's wallet value, on the modality tab
    DBText *DBText11 = nullptr;  // "Em Aberto"
    // The liquidated totals of Q_Resumo: national, first and second foreign.
    DBText *DBText22 = nullptr, *DBTextLiquidado1 = nullptr, *DBTextLiquidado2 = nullptr;
    QLabel *lblCNPJ = nullptr;
    QLineEdit *DBEdtCGCFavorecido = nullptr;
    platform::ui::QueryGrid *DBGridCusto = nullptr;
    platform::ui::QueryGrid *DBGridModalidade = nullptr;
    platform::ui::QueryGrid *DBGrid4 = nullptr;  // occurrences
    platform::ui::QueryGrid *DBGridBaixa = nullptr;
    platform::ui::QueryGrid *DBGridAprovacao = nullptr;
    platform::ui::QueryGrid *cxGridAnexos = nullptr;
    QToolButton *B_AdicionaAnexos = nullptr, *B_ModificaAnexos = nullptr, *B_ExcluiAnexos = nullptr;
    QToolButton *b_parcela = nullptr;

    platform::db::Query &Q_Custo_Titulo_Pagar() const { return *m_custo; }
    platform::db::Query &Q_Titulo_Modalidade() const { return *m_modalidade; }
    platform::db::Query &Q_HistoricoOcorrencia() const { return *m_ocorrencia; }
    platform::db::Query &Q_Baixa() const { return *m_baixa; }
    platform::db::Query &Q_Resumo() const { return *m_resumo; }
    // The "Liquidado" lines of the print, as the summary tab shows them.
    ResumoImpresso resumoImpresso() const;
    platform::db::Query &Q_Cotacao() const { return *m_cotacao; }
    platform::db::Query &Q_Parametros() const { return *m_parametros; }
    platform::db::Query &Q_HistoricoAprovacao() const { return *m_aprovacao; }
    platform::db::Query &Q_Total_Custo() const { return *m_totalCusto; }
    TF_Titulo_Pagar_Detalhe_Custo &F_Titulo_Pagar_Detalhe_Custo();
    TF_GerarParcelasContasPagar &F_GerarParcelasContasPagar();

    // The cost distribution tab.
    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Edit2Exit();
    // Shows and places the summary panels of the payment history: the rates
    // and foreign values only for a title in a foreign currency.
    void ArrumaPaineisMoeda(bool estrangeira);
    // Shows its message and aborts when the user may not change the distribution.
    void VerificaPermissaoDistribuicao(AcaoDistribuicao acao);
    // Reopens the totals and shows them on the tab and in the line editor.
    void abreTotalCusto();
    // The attachments tab.
    platform::db::Query &Q_TituloPagarAnexos() const { return *m_anexos; }
    TF_Titulo_Pagar_Detalhe_Anexos &F_Titulo_Pagar_Detalhe_Anexos();
    void B_AdicionaAnexosClick();
    void B_ModificaAnexosClick();
    void B_ExcluiAnexosClick();
    // Opens the current attachment through the desktop (abridorAnexos).
    void abreAnexoAtual();
    AbridorArquivo abridorAnexos = abridorDaAreaDeTrabalho();
    // Reopens the attachment list and sets its buttons.
    void reabreAnexos();

    // The occurrences tab.
    TF_Titulo_Pagar_Detalhe_Ocorrencia &F_Titulo_Pagar_Detalhe_Ocorrencia();
    void b_add_ocorrenciaClick();
    void b_del_ocorrenciaClick();
    // A click on the description column shows the row's observation.
    void DBGrid4CellClick(int coluna);
    void reabreOcorrencias();

    // The payee tab and the contract and enrolment look-ups of the header.
    QLineEdit *edtFavorecido = nullptr;
    QToolButton *btnFavorecido = nullptr;
    void btnFavorecidoClick();
    void edtFavorecidoExit();
    void B_ContratoClick();
    void DBEdit18Exit();
    void b_MatriculaClick();
    void RG_OrigemExit();
    // The taxpayer label and mask of the payee by its account's person type.
    void ajustaCnpjFavorecido();

    // The entry-note, conversion, advance and cancellation tabs.
    AbasDocumentos &abasDocumentos() const { return *m_documentos; }

    // Prints the payment history in the preview.
    void b_imprimirClick();

    // The instalment button.
    void b_parcelaClick();
    // A refused distribution check forgets the instalment run's last key.
    void parcelasRecusadas();

    // The cost distribution the editor calls (a stand-in until replaced).
    void setDistribuicaoCusto(std::unique_ptr<DistribuicaoCusto> distribuicao);
    DistribuicaoCusto &distribuicaoCusto() const { return *m_distribuicao; }
    // Opens the payment-modality editor on a new modality (set by that editor's module).
    std::function<void()> abreNovaModalidade;
    // Opens it on the list's current modality, and deletes that modality in
    // the editor's own transaction (set by the same module).
    std::function<void()> abreModalidadeAtual;
    std::function<void()> excluiModalidade;
    // The modality list's buttons.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // The totals of the title's modalities (VALOR_TOTAL, VALOR_MODALIDADE_BAIXADA).
    platform::db::Query &Q_Total_Modalidade() const { return *m_totalModalidade; }
    void reabreTotalModalidade();
    // Run each time the modality list opens: recomputes the title's wallet
    // value (saving the title when it changed), enables "Adiciona" while the
    // modalities leave part of the title uncovered and locks the payee once
    // the title has modalities.
    void Q_Titulo_ModalidadeAfterOpen();
    // Reads the title row again from the database after the database changed
    // it: the editor drops its own pending change of the row (nothing is
    // written), shows the stored values in edit, reopens the cost lines and
    // locks the header fields such a change may touch.
    void RecarregaTitulo();

    // Intermediate save before a child editor opens: the title row is
    // written and committed in a transaction of its own, then back in edit.
    void Gravar(platform::db::Query &tabela);
    void Grava() override;

    // Field rules used by other tabs.
    void Calcula_Valor_Liquido();
    Decimal ValorLiquidoCalculado() const;
    Decimal ValorBaixadoSemModalidade();
    QString CifraIndice(const QVariant &indice);
    Decimal ValorIndiceHoje(const QVariant &indice);
    void AtualizaFechamentoCambio();
    void VerificaEmpresaPermitida(const QVariant &empresa, QWidget *sender);
    void DefineLocalCobranca();
    void AtivaDesativaControle();
    void habilita_origem_previsao();
    void HabilitaDataEmissao();

    // EditorTituloPagar.
    int linhasDistribuicaoCusto() override;
    void focaDataDesconto() override;
    void focaEspecie() override;
    void travaDataEmissao() override;
    void travaEmpresa() override;
    void ajustaOrigens() override;
    void GeraCustoTituloPagar() override;

    // The show sequence (also run again by the new-record button).
    void FormShow() override;
    void B_GravaClick() override;
    void B_NovoClick() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void montaCabecalho(QWidget *area);
    void montaDocumento(QWidget *tab);
    void montaAbas();
    void ligaCampos();
    void preencheOrigens();
    void FormClose(QCloseEvent *event);
    void PageControl1Change(int index);
    bool prazoMinimoAtendido();
    void legendasDoResumo();
    void montaResumoPagamento(QBoxLayout *destino);
    bool tituloEmMoedaEstrangeira() const;
    void abreResumo();
    void montaAbaCusto();
    void montaAbaAnexos();
    void montaAbaOcorrencias();
    void montaAbaFavorecido();
    void salvaAntesDaOcorrencia();
    void regrasLinhaCusto();
    bool valorAlterado() const;

    // Field exits.
    void DBEdit20Exit();
    void DBEdit13Exit();
    void DBEdit15Exit();
    void DBEdit2Exit();
    void DBEdit10Exit();
    void DBEdit4Exit();
    void DBDateEdit2Exit();
    void DBEdit8Exit();
    void dbMultaPercExit();
    void dbMoraPercExit();
    void DBEdit12Exit();
    void AdrockDBCalcEdit4Exit();
    void DBEdit16Exit();
    void DBEdit1Exit();
    void DBEdit7Exit();
    void dbEdtTaxaBoletoExit();
    void DBComboBox1Exit();
    void DBDateEdit3Exit();
    void RG_OrigemChange();
    void RG_OrigemClick(int index);
    void RG_OrigemEnter();
    void pesquisa(QLineEdit *edit, const QString &campo, const QString &sql, int coluna, bool global5,
                  bool palavra);

    bool editando() const;
    platform::db::Query &titulo() const;
    int indiceOrigem(const QString &valor) const;

    TF_Titulo_Pagar &m_lista;
    QVariant m_moedaPagamento1, m_moedaPagamento2;  // first and second foreign currency paid in
    std::unique_ptr<platform::db::Query> m_custo, m_modalidade, m_ocorrencia, m_baixa, m_cotacao, m_parametros,
        m_aprovacao, m_resumo, m_configuracao, m_totalCusto, m_anexos, m_totalModalidade;
    TF_Titulo_Pagar_Detalhe_Anexos *m_editorAnexos = nullptr;
    TF_Titulo_Pagar_Detalhe_Ocorrencia *m_editorOcorrencia = nullptr;
    AbasDocumentos *m_documentos = nullptr;
    std::unique_ptr<DistribuicaoCusto> m_distribuicao;
    TF_Titulo_Pagar_Detalhe_Custo *m_editorCusto = nullptr;
    TF_GerarParcelasContasPagar *m_parcelas = nullptr;
    int oldOrigem = -1;
    QString sql_baixa;
};

// The cost distribution of an editor.
std::unique_ptr<DistribuicaoCusto> novaDistribuicaoCusto(TF_Titulo_Pagar_Detalhe &editor);

// The editor of the one host form alive (nullptr when none).
extern TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe;

} // namespace payables
