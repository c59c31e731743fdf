#pragma once

// The payment-kind decision table: which sheet, panels and options a
// modality shows for its paying bank and kind, and the defaults the kind
// implies. Kept apart from the window: the rules read and write the row
// through LinhaForma and describe what the window shows in a Decisao, which
// the editor applies to the controls of the bank's tab.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

namespace modalidade {

// The modality row as the rules see it.
class LinhaForma {
public:
    virtual ~LinhaForma() = default;
    virtual QVariant valor(const QString &campo) const = 0;
    virtual void define(const QString &campo, const QVariant &valor) = 0;
    virtual bool inserindo() const = 0;
    virtual bool editando() const = 0; // edit or insert

    QString texto(const QString &campo) const { return valor(campo).toString().trimmed(); }
    bool vazio(const QString &campo) const { return texto(campo).isEmpty(); }
    int inteiro(const QString &campo) const { return valor(campo).toInt(); }
    void limpa(const QString &campo) { define(campo, QVariant()); }
    void limpa(std::initializer_list<const char *> campos)
    {
        for (const char *c : campos)
            limpa(QLatin1String(c));
    }
};

// The panels and controls the table shows, hides, enables or labels. The
// editor finds each by the name the bank's profile gives it.
enum class Controle {
    PainelFavorecido,      // payee name
    PainelDadosFavorecido, // payee person type and taxpayer number
    PainelFGTS,
    PainelExercicio,
    PainelParcela,
    PainelReceita,
    PainelOutrasEntidades,
    PainelInscricaoEstadual,
    PainelDividaAtiva,
    PainelTipoServicoTributo,
    PainelReceitaBruta,
    PainelReferencia,
    PainelCodigoPagamento,
    PainelHonorario,
    PainelTipoDocumentoTributo,
    PainelPagador,
    PainelTipoConta,
    PainelCamaraCompensacao,
    PainelTipoServico,
    PainelObservacao,
    PainelParcelaIpva,
    PainelFilial,
    PainelPix,      // Banrisul's PIX panel of the account sheet
    PainelDDA,      // slip details of the older Bradesco DDA sheet
    BancoFornecedor, // supplier-bank edit and its search button
    Agencia,         // agency and its digit
    Conta,           // account and its digit
    CheckFGTS,
    GrupoCamara,     // clearing group
    GrupoTipoServico,
    GrupoTipoServicoDup,
    GrupoFinalidadePix,    // Itaú PIX purpose
    GrupoTipoPagamentoPix, // Bradesco and Sofisa PIX payment type
    TipoChave,
    Chave,
    QRCode,
    TipoContaPix,
    Referencia,      // reference number edit
    RotuloExercicio,
    Exercicio,
    PaginasFormaLancamento, // the tab's page control of kind sheets
    Valor,           // the tab's value edit
    // The older Bradesco sheets:
    TipoDocumentoCredito, // document type of the account credit, with its label
    HoraSaldoCredito,     // balance-check time of the account credit, with its label
    HoraSaldoDoc,         // balance-check time of the DOC/TED sheet, with its label
    GruposDoc,            // DOC/TED type and purpose groups
};

// What the chooser decided for the window.
struct Decisao {
    bool escolheFolha = false;  // false: the sheets stay as they are
    QStringList folhas;         // sheets shown, the first one active
    QString tituloFolha;        // caption of the active sheet ("" keeps it)
    std::map<Controle, bool> visivel;
    std::map<Controle, bool> habilitado;
    std::map<Controle, bool> somenteLeitura; // edits made read-only (true) or editable
    std::map<Controle, QString> rotulo;
    std::map<Controle, int> maximo;
    // Options of a radio group enabled one by one, by position: 1 enabled,
    // 0 disabled, -1 left as it is.
    std::map<Controle, std::vector<int>> opcoes;
    // A radio group set to an item (by position); writes its field.
    std::map<Controle, int> escolhe;
    bool camposBoleto = false;   // rebuild the slip's field grid
    QString leiauteConta;        // "B" or "L": prepare the bill sheet
    bool fechaGrade = false;     // close the slip's field grid
    bool limpaCodigoBarra = false; // empty the sheet's unbound bar-code edit
    bool limpaRotulosTipo = false; // empty the bar-code type labels
    bool consultaBanco = false;  // show the supplier bank's name
    bool filialCitibank = false; // show the Citibank branch's name
    bool cliqueTipoChave = false; // Banrisul key type's click handler
};

// What the chooser reads besides the row.
struct ContextoForma {
    int banco = 0;
    bool cnab240 = false;         // bank 237's "CNAB 240" layout
    QString textoCombo;           // the kind combo's text (Santander captions)
    int leiauteTributos = 0;      // bill sheet's layout group: 0 bar code, 1 typed line
    int codigoFavorecido = 0;     // the title's separate payee (0: none)
    QString *vModalidade = nullptr; // the kind the newer-bank rules last applied
    // The title's supplier PIX key (type, key); read only when needed.
    std::function<std::pair<QString, QString>()> pixFornecedor;
};

// The kind chooser of the row's paying bank: sheets, panels, options and
// the kind's defaults (written into the row).
Decisao MostraFormaLancamento(const ContextoForma &contexto, LinhaForma &linha);

// The title values the payee defaults read.
struct TituloFavorecido {
    int codigoFavorecido = 0;
    QString razaoFornecedor, tipoPessoaFornecedor, cgcFornecedor;
    QString razaoFavorecido, cgcFavorecido;
    QVariant bancoCce, agenciaCce, contaCce, digitoAgenciaCce, digitoContaCce;
};
// Which payee controls of the tab are visible once the sheets are shown.
struct PainelFavorecidoVisivel {
    bool nome = false;       // panels of step 1 (name taken from the supplier)
    bool numero = false;     // panels of step 3 (taxpayer number from the supplier)
    bool itau = false;       // the Itaú payee panel
    bool nomeDoBanco = true; // the bank's name control (step 6); no row: true
    bool numeroDoBanco = true;
};
// The common payee and payer defaults at the end of the chooser. `empresa`
// reads the paying company (name, person type, taxpayer number); empty name
// when there is none.
struct EmpresaPagadora {
    QString razao, tipoPessoa, cgc;
};
void PadroesFavorecido(const TituloFavorecido &titulo, const PainelFavorecidoVisivel &visivel,
                       const std::function<EmpresaPagadora()> &empresa, LinhaForma &linha);

// Kind lists of the newer-layout banks hold codes; a kind matches when it is
// one of them (the same result as looking the kind up in the listed text).
bool naLista(const QString &kind, std::initializer_list<const char *> lista);

} // namespace modalidade
