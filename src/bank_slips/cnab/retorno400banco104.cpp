/*
 * Reads the CNAB 400 return of bank 104 by supplying its column layouts and code table to the
 * shared reader. The entry point first rejects an empty file, a first line of the wrong length and
 * an unexpected opening text. It then calls conferirRetorno400() and lerRetorno400() in that
 * order, the second taking the layouts and callbacks bundled in a Retorno400Layout. Any failure is
 * thrown, so the batch is marked as CNAB 400 after everything else has succeeded.
 */
#include "retorno400banco104.h"

#include "cnaberror.h"
#include "retorno400.h"

namespace bank_slips::cnab {

namespace {

// Built on the first call and kept until the program ends, because Retorno400Layout holds just a
// reference to it. Each entry gives a first column, counted from 1, and a width: the file number,
// with 390 and 5, takes columns 390 to 394.
const RecordLayout &header()
{
    static const RecordLayout layout("header do retorno", 400, RecordLayout::Coverage::Partial, {
        {RHNomeCedente, "Cedente.Nome", 47, 30, FieldKind::Text},
        {RHData, "DataArquivo", 95, 6, FieldKind::Date6},
        {RHNumero, "NumeroArquivo", 390, 5, FieldKind::Numeric, {}, LooseBlanks},
    });
    return layout;
}

// With no REspecie in this list, the kind of document of a title is left as it is.
const RecordLayout &detail()
{
    static const RecordLayout layout("detalhe do retorno", 400, RecordLayout::Coverage::Partial, {
        {RInscricao, "Cedente.TipoInscricao", 2, 2, FieldKind::Text},
        {RCpfCnpj, "Cedente.NumeroCPFCGC", 4, 14, FieldKind::Text},
        {RAgencia, "Cedente.ContaBancaria.CodigoAgencia", 18, 4, FieldKind::Text},
        {RConta, "Cedente.ContaBancaria.NumeroConta", 22, 11, FieldKind::Text},
        {RDigitoConta, "Cedente.ContaBancaria.DigitoConta", 33, 1, FieldKind::Text},
        {RSeuNumero, "SeuNumero", 38, 25, FieldKind::Text},
        {RNossoNumero, "NossoNumero", 63, 10, FieldKind::Text},
        {ROcorrencia, "TipoOcorrencia", 80, 3, FieldKind::Numeric},
        {RCarteira, "Carteira", 107, 2, FieldKind::Text},
        {RValor, "ValorDocumento", 153, 13, FieldKind::Money},
        {RDespesa, "ValorDespesaCobranca", 176, 13, FieldKind::Money},
        {RIof, "ValorIOF", 215, 13, FieldKind::Money},
        {RAbatimento, "ValorAbatimento", 228, 13, FieldKind::Money},
        {RDesconto, "ValorDesconto", 241, 13, FieldKind::Money},
        {RJuros, "ValorMoraJuros", 267, 13, FieldKind::Money},
        {ROutrosCreditos, "ValorOutrosCreditos", 280, 13, FieldKind::Money, {}, LooseBlanks},
        {RDataCredito, "DataCredito", 294, 6, FieldKind::Date6},
        {RNomeSacado, "Sacado.Nome", 325, 30, FieldKind::Text},
    });
    return layout;
}

// Codes that share a type can't be told apart by it afterwards: 2, 23 and 24 all give
// toRetornoBaixado. A code outside the table, such as 50, becomes toRetornoOutrasOcorrencias
// instead of stopping the reading.
TTipoOcorrencia ocorrencia(qint64 codigo)
{
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2: case 23: case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21: case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28: case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31: case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

// The occurrence code, as it stands, is also the reason the bank gives.
void completar(const RecordReader &d, TbsTitulo &t)
{
    atribuir(t.MotivoRejeicaoComando, d.view(ROcorrencia));
}

} // namespace

void Retorno400Banco104::ler(const BankRule &banco, TbsCobranca &cobranca, const FileLines &retorno)
{
    // Must come before first(), which has no line to give when the file is empty.
    if (retorno.isEmpty())
        throw CnabError(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QLatin1StringView primeira = retorno.first();
    // The column reported is the first one missing or in excess: a line of 380 characters gives
    // 381, one of 410 gives 401.
    if (primeira.size() != 400)
        throw CnabError(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes")
                            .arg(primeira.size()), 1, int(std::min<qsizetype>(primeira.size(), 400)) + 1);
    if (!primeira.startsWith(QLatin1StringView("02RETORNO01COBRANCA")))
        throw CnabError(cobranca.NomeArquivo
                            + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"),
                        1, 1);
    conferirRetorno400(banco, cobranca, retorno);

    // The null pointer stands in the place of especie, which a layout without REspecie doesn't
    // need.
    lerRetorno400({header(), detail(), ocorrencia, nullptr, completar}, QStringLiteral("104"), cobranca,
                  retorno);
    cobranca.LayoutArquivo = laCNAB400;
}

} // namespace bank_slips::cnab
