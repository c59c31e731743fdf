#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace purchase_orders::lotes {

// --- the lot buttons when the focused lot changes ---------------------------

struct LoteFocado {
    bool existe = false;              // the lot list has a row
    bool acertoEncerrado = false;     // EXISTE_ACERTO = 1
    bool encerrado = false;           // DATA_ENCERRAMENTO set
    bool pesoMorto = true;            // the order's "Peso Morto" = 1
    bool liberado = false;            // DATA_LIBERACAO_FAT set
    bool temAcerto = false;           // Q_VerificaAcerto finds a settlement not cancelled
};

// What each lot button becomes; nullopt leaves it as it is.
struct BotoesLote {
    std::optional<bool> alteraPrecos;     // SpeedButton1
    std::optional<bool> geraPesagem;      // SpeedButton2
    std::optional<bool> romaneio;         // SpeedButton3
    std::optional<bool> reclassifica;     // SpeedButton4
    std::optional<bool> imprimeAcerto;    // SpeedButton5 and cbxReciboUnico
    std::optional<bool> liberaFaturamento;// b_LiberaFaturamento
    std::optional<bool> comissao;         // the commission edit
    // The release button's face: true "advance" (release), false "return" (undo).
    std::optional<bool> liberaAvanca;
    // liberado_faturamento and the negotiation lock (liberaDadosNegociacao).
    std::optional<bool> liberadoFaturamento;
};
BotoesLote botoesDoLote(const LoteFocado &lote);

// --- lot prices ----------------------------------------------------------------

// The calculated unit price: negotiated − its discount % + the bonus, each
// term rounded to cents half to even ('V' bonus a value, else a percentage).
double unitarioCalculado(double original, double descontoPercentual, const QString &tipoBonus, double valorBonus);

// A row's value: net weight × unit price, per arroba (/ 15) when the purchase
// unit is the arroba, rounded to cents half to even.
double totalPreco(double pesoLiquido, double unitario, bool arroba);

// Net weight of a live row at its post: the gross less the applied discount %,
// at the yield %, less the kilogram discount.
double pesoLiquidoVivo(double peso, double descontoEfetuado, double aproveitamento, double descontoPeso);

// Net weight of a live row as the grid recomputes it: the gross less the
// applied discount % (else the typification's), less the kilogram discount.
double pesoLiquidoGradeVivo(double peso, double descontoEfetuado, double descontoTipificacao, double descontoPeso);

// Net weight of a carcass row from its weighed carcasses: their weight less
// the applied discount %, less the kilogram discount.
double pesoLiquidoCarcaca(double pesoCarcacas, double descontoEfetuado, double descontoPeso);

// The Funrural rate of a price row (a fraction): the rate the order's header
// determined (even 0), else 2.3 %.
double aliquotaFunruralPreco(std::optional<double> aliquotaDeterminada);

// --- which price cells may be edited --------------------------------------------

struct ContextoColunas {
    bool pesoMorto = true;               // carcass order
    bool linhaViva = false;              // the row's kind is 'Vivo'
    bool condenada = false;              // COND
    bool liberado = false;               // REL
    bool pesagemItemRecebimento = false; // PIR
    int controleDesconto = 0;            // CD
    int validarCotaOc = 0;
    int utilizaLiberacaoPreco = 0;
    bool permiteAlterarPrecos = false;   // PE (the employee's permission)
    bool permiteAlterarPrecosLote = false; // the editor's flag, for a row change
    bool segmentarAcertoVivoDestino = false;
};

struct ColunasEditaveis {
    bool especiePauta = false, especieNota = false, descontoEfetuado = false, quantidadeAcerto = false,
         funrural = false, pesoBruto = false, classificacao = false, tipificacao = false, quantidade = false,
         unitario = false;  // classificacao: "Clas." and "Qualid"
    // The carcass order's flag as the re-login sets it (nullopt: unchanged).
    std::optional<bool> permiteAlterarPrecosLote;
};
// The column rules at the re-login (relogin true) or at a row change.
ColunasEditaveis colunasEditaveis(const ContextoColunas &c, bool relogin);

// --- live-weight negotiation --------------------------------------------------

struct NegociacaoLote {
    double pesoFazendaLiquido = 0;
    double rendimento = 0;
};
// A lot's net farm weight and real yield (% to two decimals, half to even).
NegociacaoLote calculaNegociacaoLote(double pesoFazenda, double descontoQuilos, double pesoAbate);

// Whether an edit of a lot's negotiation changed it: the farm weight or the
// negotiated yield (a yield alone counts as a change).
bool negociacaoAlterada(const QVariant &pesoAntes, const QVariant &pesoDepois, const QVariant &rendimentoAntes,
                        const QVariant &rendimentoDepois);

} // namespace purchase_orders::lotes
