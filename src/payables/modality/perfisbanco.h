#pragma once

// The paying banks of the modality editor, one profile each: the tab, its
// kind sheets and the names of the controls the bank's rules refer to.
// The editor builds every bank tab from this table; a rule that differs
// by bank reads it here.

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
};

struct PerfilFolha {
    TipoFolha tipo;
    QString nome;    // object name of the sheet
    QString titulo;  // its caption
    QStringList modalidades; // payment kinds shown on it
};

// Names of the controls of a bill sheet.
struct NomesContaCodigoBarras {
    QString codigoBarra, bloco[4], vencimento, valor, leiaute;
};
// Names of the controls of a PIX sheet or panel.
struct NomesPix {
    QString tipoChave, chave, qrCode, tipoConta;
};

struct PerfilBanco {
    QString aba;            // object name of the bank tab
    QString titulo;         // its caption
    int banco = 0;          // clearing code of the paying bank
    bool cnab240 = false;   // bank 237: the tab of the "CNAB 240" layout
    QString sufixo;         // suffix of the names of the tab's own controls
    QString paginas;        // the page control of the kind sheets
    QString formaLancamento;// the kind chooser
    QString painelFavorecido;
    QString codBarBoleto;   // the slip sheet's bar-code edit (unbound)
    QString leiauteBoleto;  // its layout radio group
    NomesContaCodigoBarras conta; // empty codigoBarra: no bill sheet
    NomesPix pix;           // empty chave: no PIX
    QString camaraCompensacao; // a clearing group offering "009" PIX inside the credit sheet (bank 41)
    // Controls bound to the open title rather than to the modality row:
    QString observacaoTitulo;   // the title's payment-file observation, on the bank tab
    QString folhaDoc;           // the DOC sheet carrying the title's DOC purpose
    QString finalidadeDocTitulo;// its purpose group (FINALIDADE_DOC of the title)
    std::vector<PerfilFolha> folhas;

    const PerfilFolha *folhaDaModalidade(const QString &modalidade) const;
    const PerfilFolha *folha(TipoFolha tipo) const;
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
