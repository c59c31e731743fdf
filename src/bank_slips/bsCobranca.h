#pragma once

// The bank-slip model: the objects that describe a bank slip (boleto) and a
// batch of slips exchanged with a bank.
//
// Plain values are public members named as the bank-slip vocabulary names
// them; the three values whose assignment normalises the input (the bank
// code, the state and the postcode) are reached through accessors.
// Sub-objects are held by value, so a title owns its assignor, payer and
// guarantor with their addresses, accounts and banks, and copying a title
// copies every value it holds and shares nothing.

#include "bsCobCodBar.h"
#include "currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <typeinfo>
#include <vector>

namespace bank_slips {

enum TTipoInscricao : int { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento : int { adSim, adNao };
enum TImprimeComprovanteEntrega : int { aSim, aNao };
enum TImprimeFichaRegistro : int { tSim, tNao };
enum TEmissaoBoleto : int { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TLayoutArquivo : int { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento : int { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

enum TEspecieDocumento : int {
    edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa, edCosseguros,
    edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao, edDuplicataMercantil,
    edDuplicataMercantialIndicacao, edDuplicataRural, edDuplicataServico, edDuplicataServicoIndicacao,
    edFatura, edLetraCambio, edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao,
    edNotaCreditoIndustrial, edNotaCreditoRural, edNotaDebito, edNotaPromissoria, edNotaPromissoriaRural,
    edNotaSeguro, edOutros, edParcelaConsorcio, edRecibo, edTriplicataMercantil, edTriplicataServico,
    edWarrant
};

enum TTipoOcorrencia : int {
    // remittance requests
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto,
    toRemessaAlterarVencimento, toRemessaProtestar, toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    // return events
    toRetornoRegistroConfirmado, toRetornoRegistroRecusado, toRetornoComandoRecusado, toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente, toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro, toRetornoLiquidadoPorConta, toRetornoBaixaSolicitada, toRetornoBaixado,
    toRetornoBaixadoPorDevolucao, toRetornoBaixadoFrancoPagamento, toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar, toRetornoBaixaOuLiquidacaoEstornada, toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada, toRetornoAlteracaoDadosBaixa, toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado, toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio, toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados, toRetornoManutencaoTituloVencido,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca, toRetornoTipoCobrancaAlterado,
    toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto, toRetornoDebitoCustasAntecipadas,
    toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital, toRetornoProtestoOuSustacaoEstornado,
    toRetornoDebitoTarifas, toRetornoAcertoDepositaria, toRetornoOutrasOcorrencias
};

// An address.
class TbsEndereco
{
public:
    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString EMail;

    // The state's two-letter abbreviation. A longer value is refused with
    // BankSlipError (it would otherwise be cut to something meaningless).
    const QString &Estado() const { return m_Estado; }
    void setEstado(const QString &value);

    // The postcode's digits without separator: "12345-678" is kept as
    // "12345678". More than eight digits is refused with BankSlipError.
    const QString &CEP() const { return m_CEP; }
    void setCEP(const QString &value);

    void Assign(const TbsEndereco &source) { *this = source; }

private:
    QString m_Estado;
    QString m_CEP;
};

// The bank of an account.
class TbsBanco
{
public:
    // The bank's three-digit code, empty when none is set.
    const QString &Codigo() const { return m_Codigo; }
    // Stores the value as a three-character numeric field ("1" gives "001",
    // "áb1" gives "AB1"); 0, 00 and 000 clear the code. A code that does not
    // fit in three positions ("1234") is refused with BankSlipError.
    void setCodigo(const QString &value);
    // Modulo11Base9 of the code, empty when the code is empty.
    QString Digito() const;
    // The display name the bank's rule gives; raises when there is no rule.
    QString Nome() const;

    void Assign(const TbsBanco &source) { setCodigo(source.Codigo()); }

private:
    QString m_Codigo;
};

// A bank account.
class TbsContaBancaria
{
public:
    TbsBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    // Code of a correspondent bank whose rules change the slip ("320", "229", "707", "637"...).
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString NomeCliente;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    // 1 = the our-number is printed and reported with "-" and its check digit.
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
    // "S" = the instructions heading of the slip names the guarantor as responsible.
    QString BoletoResponsabilidade;

    // Copies every value, correspondent bank, CIP and print flags included.
    void Assign(const TbsContaBancaria &source) { *this = source; }
};

// A person: payer or guarantor, and the base of the assignor.
class TbsPessoa
{
public:
    virtual ~TbsPessoa() = default;

    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString RazaoSocial;
    TbsEndereco Endereco;
    TbsContaBancaria ContaBancaria;
    QString EnderecoCedente;

    void Assign(const TbsPessoa &source)
    {
        TipoInscricao = source.TipoInscricao;
        NumeroCPFCGC = source.NumeroCPFCGC;
        Nome = source.Nome;
        RazaoSocial = source.RazaoSocial;
        Endereco = source.Endereco;
        ContaBancaria = source.ContaBancaria;
        EnderecoCedente = source.EnderecoCedente;
    }
};

// The assignor (beneficiary) who issues the slip. Its account's bank decides
// which bank's rules apply to a title.
class TbsCedente : public TbsPessoa
{
public:
    QString CodigoConvenio;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;

    // Copies every value, company identification and company code included.
    void Assign(const TbsCedente &source) { *this = source; }
};

// One bank slip.
class TbsTitulo
{
public:
    TbsTitulo();
    TbsTitulo(const TbsTitulo &) = default;
    TbsTitulo &operator=(const TbsTitulo &) = default;
    virtual ~TbsTitulo();

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal;
    QString MotivoRejeicaoComando;
    QString LocalPagamento;
    TbsCedente Cedente;
    TbsPessoa Sacado;
    TbsPessoa SacadoAvalista;
    QString SeuNumero;
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    QDate DataProcessamento;
    QDate DataDocumento;
    QDate DataVencimento;
    QDate DataOcorrencia;
    QDate DataCredito;
    QDate DataAbatimento;
    QDate DataDesconto;
    QDate DataMoraJuros;
    QDate DataProtesto;
    QDate DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    QStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    Currency DescontoAbatimento;
    Currency ValorCobrado;
    QString Parcela;
    int TipoIdentificadorBoleto = 4;
    // 0 = unregistered collection, anything else registered.
    int CobrancaRegistrada = 1;
    QString DataJuliana;
    // Set by CodigoBarra(): the free field for bank 021, else empty.
    QString ChaveASBACE;
    int GeraObsevacaoPadraoVariaveis = 0;

    // Copies every value of the source, sub-objects included.
    void Assign(const TbsTitulo &source) { *this = source; }

    // The 44-digit bar code: bank, currency 9, general check digit, due-date
    // factor, amount in cents and the bank's 25-digit free field. Sets
    // ChaveASBACE (the free field for bank 021, else empty) once it is made.
    // Raises BankSlipError, leaving ChaveASBACE as it was, when the bank has
    // no rule, the due date has no factor, the amount is negative or above
    // 99999999.99, the free field is not 25 digits, or a value does not fit
    // its field; ConversionError for a non-digit a check digit reads.
    TbsCobCodBar CodigoBarra();
    // The check digit of NossoNumero under the rules of the title's bank.
    QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
    QString CalcularDigitoNossoNumero() const;
};

// What a title is made from until a caller first reaches it: a return's
// records hold a small part of the title they become, which carries its
// three people with their addresses and accounts.
class TbsFonteTitulo
{
public:
    virtual ~TbsFonteTitulo() = default;
    // The title; every call makes the same one.
    virtual std::unique_ptr<TbsTitulo> Criar() const = 0;
};

// What the titles of a whole file are made from: one object for all of
// them, each title made from its index.
class TbsFonteTitulos
{
public:
    virtual ~TbsFonteTitulos() = default;
    // The title of that index; every call makes the same one.
    virtual std::unique_ptr<TbsTitulo> Criar(int AIndice) const = 0;
};

// The titles of a batch. The list owns its titles. A title appended from
// its source is made the first time it is reached, and kept from then on.
class TbsTituloList
{
public:
    TbsTituloList() = default;
    TbsTituloList(const TbsTituloList &) = delete;
    TbsTituloList &operator=(const TbsTituloList &) = delete;
    TbsTituloList(TbsTituloList &&) = default;
    TbsTituloList &operator=(TbsTituloList &&) = default;

    // Appends a copy of the title; the caller keeps its own.
    int Add(const TbsTitulo &ATitulo);
    // Appends the title its source makes, made when first reached.
    int Add(std::unique_ptr<const TbsFonteTitulo> AFonte);
    // Appends ACount titles, the i-th made from AFonte's index i when first
    // reached; the list shares the source until it is cleared.
    void AddRange(std::shared_ptr<const TbsFonteTitulos> AFonte, int ACount);
    // Stores the given title itself; the list then owns it.
    void Insert(int Index, std::unique_ptr<TbsTitulo> ATitulo);
    void SetItem(int Index, std::unique_ptr<TbsTitulo> ATitulo);
    // Removes and frees that very title; returns the index it had or -1.
    int Remove(const TbsTitulo *ATitulo);
    int IndexOf(const TbsTitulo *ATitulo) const;
    // Index out of range raises BankSlipError.
    TbsTitulo &GetItem(int Index) const;
    TbsTitulo &operator[](int Index) const { return GetItem(Index); }
    int Count() const { return int(m_items.size()); }
    void Clear()
    {
        m_items.clear();
        m_fontes.clear();
    }

    // From AStartAt upward, the first index whose title is of the exact
    // class (AExact) or of it or a class derived from it; -1 when none.
    template<typename T>
    int FindInstanceOf(bool AExact = true, int AStartAt = 0) const
    {
        for (int i = qMax(0, AStartAt); i < Count(); ++i) {
            const TbsTitulo *t = &GetItem(i);
            if (AExact ? typeid(*t) == typeid(T) : dynamic_cast<const T *>(t) != nullptr)
                return i;
        }
        return -1;
    }

private:
    void checkIndex(int Index, int upper) const;

    // A title, or the source and index it is made from until it is reached.
    struct Item
    {
        mutable std::unique_ptr<TbsTitulo> titulo;
        mutable const TbsFonteTitulos *fonte = nullptr;
        int indice = 0;
    };
    std::vector<Item> m_items;
    // The sources the items not yet reached are made from.
    std::vector<std::shared_ptr<const TbsFonteTitulos>> m_fontes;
};

// A remittance or return batch. Writing and reading its files is the CNAB
// library's (bank_slips_cnab), which dispatches to the bank rules.
class TbsCobranca
{
public:
    TbsCobranca() = default;
    TbsCobranca(const TbsCobranca &) = delete;
    TbsCobranca &operator=(const TbsCobranca &) = delete;
    virtual ~TbsCobranca() = default;

    QString NomeArquivo;
    int NumeroArquivo = 0;
    QDateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TbsTituloList Titulos;
};

// "Digits only and not all zeros": the test a slip's our-number must pass,
// done on the characters themselves so that no length overflows a number.
bool nossoNumeroValido(QStringView NossoNumero);

} // namespace bank_slips
