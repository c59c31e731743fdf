/*
 * Reads the CNAB 400 return of the banks that share this layout by giving the shared reader their
 * columns, code tables and a finishing step. The file as a whole is checked first, then each
 * detail line is cut up by the detail layout, its occurrence and document codes are translated by
 * the two switch functions, and completar() fills in what the columns don't give. No state is kept
 * here besides the two layouts, which are built once and then reused.
 */
#include "retorno400banco341.h"

#include "retorno400.h"

namespace bank_slips::cnab {

namespace {

// Starting at Retorno400HeaderFim keeps these identifiers clear of the shared ones: RHNomeCedente
// to RHNumero take 0 to 2, so these are 3 and 4. A field added to the shared enum moves them
// along.
enum Header { HIdentificacao = Retorno400HeaderFim, HBanco };

const RecordLayout &header()
{
    static const RecordLayout layout("header do retorno", 400, RecordLayout::Coverage::Partial, {
        {HIdentificacao, "Identificacao", 1, 19, FieldKind::Text},
        {RHNomeCedente, "Cedente.Nome", 47, 30, FieldKind::Text},
        {HBanco, "Banco.Codigo", 77, 3, FieldKind::Numeric},
        {RHData, "DataArquivo", 95, 6, FieldKind::Date6},
        {RHNumero, "NumeroArquivo", 109, 5, FieldKind::Numeric, {}, LooseBlanks},
    });
    return layout;
}

// The fields leave gaps, as Partial coverage allows: the branch ends at column 21 and the account
// starts at 24, so columns 22 and 23 go unread. A wrong start or width would still cut out text,
// just from a neighbouring field.
const RecordLayout &detail()
{
    static const RecordLayout layout("detalhe do retorno", 400, RecordLayout::Coverage::Partial, {
        {RInscricao, "Cedente.TipoInscricao", 2, 2, FieldKind::Text},
        {RCpfCnpj, "Cedente.NumeroCPFCGC", 4, 14, FieldKind::Text},
        {RAgencia, "Cedente.ContaBancaria.CodigoAgencia", 18, 4, FieldKind::Text},
        {RConta, "Cedente.ContaBancaria.NumeroConta", 24, 5, FieldKind::Text},
        {RDigitoConta, "Cedente.ContaBancaria.DigitoConta", 29, 1, FieldKind::Text},
        {RSeuNumero, "SeuNumero", 38, 25, FieldKind::Text},
        {RNossoNumero, "NossoNumero", 63, 8, FieldKind::Text},
        {RCarteira, "Carteira", 83, 3, FieldKind::Text},
        {ROcorrencia, "TipoOcorrencia", 109, 2, FieldKind::Numeric},
        {RValor, "ValorDocumento", 153, 13, FieldKind::Money},
        {REspecie, "EspecieDocumento", 174, 2, FieldKind::Numeric},
        {RDespesa, "ValorDespesaCobranca", 176, 13, FieldKind::Money},
        {RIof, "ValorIOF", 215, 13, FieldKind::Money},
        {RAbatimento, "ValorAbatimento", 228, 13, FieldKind::Money},
        {RDesconto, "ValorDesconto", 241, 13, FieldKind::Money},
        {RJuros, "ValorMoraJuros", 267, 13, FieldKind::Money},
        {ROutrosCreditos, "ValorOutrosCreditos", 280, 13, FieldKind::Money, {}, LooseBlanks},
        {RDataCredito, "DataCredito", 296, 6, FieldKind::Date6},
        {RNomeSacado, "Sacado.Nome", 325, 30, FieldKind::Text},
    });
    return layout;
}

// The numbers are this layout's own and can't be exchanged with another bank's table: 2 confirms a
// registration here but is a write-off for bank 104. Codes not listed, such as 4, fall to
// toRetornoOutrasOcorrencias and the title is still read.
TTipoOcorrencia ocorrencia(qint64 codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16: case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 32: return toRetornoProtestado;
    case 34: case 45: return toRetornoDespesasProtesto;
    case 35: case 46: return toRetornoDespesasSustacaoProtesto;
    case 26: case 27: case 28: case 29: case 30: case 33: case 36: case 37: case 38: case 39:
    case 40: case 41: case 42: case 43: case 44: case 48: case 51: case 52: case 53: case 54:
    case 55: case 56:
        return toRetornoDebitoTarifas;
    default: return toRetornoOutrasOcorrencias;
    }
}

// Applied to REspecie, columns 174 and 175 of the detail line. The listed codes jump from 9 to 13,
// so 10, 11 and 12 give edOutros like every other unlisted value.
TEspecieDocumento especie(qint64 codigo)
{
    switch (codigo) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: return edOutros;
    }
}

// The account doubles as the assignor code; the return says nothing of the
// payer's inscription.
void completar(const RecordReader &, TbsTitulo &t)
{
    // Relies on the account fields having been read already, which holds because the shared reader
    // calls this after the title's fields are filled.
    atribuir(t.Cedente.CodigoCedente, t.Cedente.ContaBancaria.NumeroConta);
    atribuir(t.Cedente.DigitoCodigoCedente, t.Cedente.ContaBancaria.DigitoConta);
    t.Sacado.TipoInscricao = tiOutro;
}

} // namespace

void Retorno400Banco341::ler(const BankRule &banco, TbsCobranca &cobranca, const FileLines &retorno)
{
    conferirRetorno400(banco, cobranca, retorno);
    // The code comes from the rule passed in, not from a constant, so that titles carry the right
    // bank whichever of the sharing banks the file belongs to.
    lerRetorno400({header(), detail(), ocorrencia, especie, completar}, banco.CodigoBanco(), cobranca,
                  retorno);
}

} // namespace bank_slips::cnab
