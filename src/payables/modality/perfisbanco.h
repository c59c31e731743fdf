#pragma once

// The paying banks of the modality editor, one profile each: the tab, its
// kind sheets and the names of the controls the bank's rules refer to.
// The editor builds every bank tab from this table; a rule that differs
// by bank reads it here.

#include "formalancamento.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace modalidade {

// The reusable kinds of sheet.
enum class TipoFolha {
    CreditoConta,     // payee's bank, agency and account
    Boleto,           // a bank slip entered as bar code or typed line, split by the layout
    ContaCodigoBarras,// bills and taxes with a collection bar code
    TributoSemCodigo, // taxes without bar code
    Ipva,             // vehicle tax
    Pix,              // PIX key or QR code
    Dda,              // tracking of slips issued against the company (older Bradesco)
};

struct PerfilFolha {
    TipoFolha tipo;
    QString nome;    // object name of the sheet
    QString titulo;  // its caption
};

// Names of the controls of a bill sheet.
struct NomesContaCodigoBarras {
    QString codigoBarra, bloco[4], vencimento, valor, leiaute;
};
// Names of the controls of a PIX sheet or panel.
struct NomesPix {
    QString tipoChave, chave, qrCode, tipoConta, tipoPagamento;
};

// When the common payee defaults take the supplier's name or number.
enum class PadraoFavorecido { Nunca, Sempre, PainelNome, PainelDados };

// How leaving a supplier-bank edit shows the bank's name.
enum class SaidaBanco {
    Conferida, // unknown bank refused with a message
    Quieta,    // name or nothing, errors ignored
    Espelho,   // name or nothing
    EspelhoAviso, // name or nothing; an unknown bank is told once
};

struct PerfilBanco {
    QString aba;            // object name of the bank tab
    QString titulo;         // its caption
    int banco = 0;          // clearing code of the paying bank
    bool cnab240 = false;   // bank 237: the tab of the "CNAB 240" layout
    bool novo = false;      // kinds listed from the database (41, 422, 637, 756)
    QString sufixo;         // suffix of the names of the tab's own controls
    QString paginas;        // the page control of the kind sheets
    QString formaLancamento;// the kind chooser
    QString painelFavorecido;      // payee name
    QString painelDadosFavorecido; // payee person type and number
    QString controleNome, controleNumero; // what must be visible for the row to keep them
    PadraoFavorecido padraoNome = PadraoFavorecido::PainelNome;
    PadraoFavorecido padraoNumero = PadraoFavorecido::PainelDados;
    QString codBarBoleto;   // the slip sheet's bar-code edit (unbound)
    QString leiauteBoleto;  // its layout radio group
    QStringList kindsCodBar; // kinds whose slip code is checked when it is left
    bool bancoAntesCodBar = false; // the slip sheet's bank before a code
    SaidaBanco saidaCredito = SaidaBanco::Espelho; // the account sheet's bank exit
    bool saidaBoletoAviso = false; // the slip sheet's bank exit tells an unknown bank
    NomesContaCodigoBarras conta; // empty codigoBarra: no bill sheet
    NomesPix pix;           // empty chave: no PIX
    QString camaraCompensacao; // the account sheet's clearing group
    QStringList opcoesCamara, valoresCamara;
    QStringList opcoesTipoServico, valoresTipoServico; // the account sheet's service types
    QString finalidadePix;  // Itaú's PIX purpose group
    // Controls bound to the open title rather than to the modality row:
    QString observacaoTitulo;   // the title's payment-file observation, on the bank tab
    QString folhaDoc;           // the DOC sheet carrying the title's DOC purpose
    QString finalidadeDocTitulo;// its purpose group (FINALIDADE_DOC of the title)
    std::vector<PerfilFolha> folhas;

    const PerfilFolha *folha(TipoFolha tipo) const;
    // The object names of a control the decision table refers to.
    QStringList nomes(Controle c) const;
    // The bar-code edit a code read by the serial reader goes to.
    QString codBarLeitor(const QString &kind) const;
};

// The thirteen bank tabs, in their order on the editor.
const std::vector<PerfilBanco> &perfisBanco();
// The profile of a paying bank and its layout ("CNAB 240" selects the
// newer tab of bank 237); nullptr for a bank without a tab.
const PerfilBanco *perfilDoBanco(int banco, const QString &leiautePagfor);

// The PIX kinds: "45" by key, "47" by QR code.
bool modalidadePix(const QString &modalidade);
// Banks whose supplier update copies the PIX key for the PIX kinds.
bool atualizaPixNoFornecedor(int banco);

} // namespace modalidade
