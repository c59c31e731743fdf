#include "retorno400banco341.h"

#include "cnaberror.h"
#include "cnabvalues.h"
#include "recordreader.h"

namespace bank_slips::cnab {

namespace {

enum Header { HIdentificacao, HNomeCedente, HBanco, HData, HNumero };

const RecordLayout &header()
{
    static const RecordLayout layout("header do retorno", 400, RecordLayout::Coverage::Partial, {
        {HIdentificacao, "Identificacao", 1, 19, FieldKind::Text},
        {HNomeCedente, "Cedente.Nome", 47, 30, FieldKind::Text},
        {HBanco, "Banco.Codigo", 77, 3, FieldKind::Numeric},
        {HData, "DataArquivo", 95, 6, FieldKind::Date6},
        {HNumero, "NumeroArquivo", 109, 5, FieldKind::Numeric, {}, LooseBlanks},
    });
    return layout;
}

enum Detail {
    DInscricao, DCpfCnpj, DAgencia, DConta, DDigitoConta, DSeuNumero, DNossoNumero, DCarteira,
    DOcorrencia, DValor, DEspecie, DDespesa, DIof, DAbatimento, DDesconto, DJuros, DOutrosCreditos,
    DDataCredito, DNomeSacado
};

const RecordLayout &detail()
{
    static const RecordLayout layout("detalhe do retorno", 400, RecordLayout::Coverage::Partial, {
        {DInscricao, "Cedente.TipoInscricao", 2, 2, FieldKind::Text},
        {DCpfCnpj, "Cedente.NumeroCPFCGC", 4, 14, FieldKind::Text},
        {DAgencia, "Cedente.ContaBancaria.CodigoAgencia", 18, 4, FieldKind::Text},
        {DConta, "Cedente.ContaBancaria.NumeroConta", 24, 5, FieldKind::Text},
        {DDigitoConta, "Cedente.ContaBancaria.DigitoConta", 29, 1, FieldKind::Text},
        {DSeuNumero, "SeuNumero", 38, 25, FieldKind::Text},
        {DNossoNumero, "NossoNumero", 63, 8, FieldKind::Text},
        {DCarteira, "Carteira", 83, 3, FieldKind::Text},
        {DOcorrencia, "TipoOcorrencia", 109, 2, FieldKind::Numeric},
        {DValor, "ValorDocumento", 153, 13, FieldKind::Money},
        {DEspecie, "EspecieDocumento", 174, 2, FieldKind::Numeric},
        {DDespesa, "ValorDespesaCobranca", 176, 13, FieldKind::Money},
        {DIof, "ValorIOF", 215, 13, FieldKind::Money},
        {DAbatimento, "ValorAbatimento", 228, 13, FieldKind::Money},
        {DDesconto, "ValorDesconto", 241, 13, FieldKind::Money},
        {DJuros, "ValorMoraJuros", 267, 13, FieldKind::Money},
        {DOutrosCreditos, "ValorOutrosCreditos", 280, 13, FieldKind::Money, {}, LooseBlanks},
        {DDataCredito, "DataCredito", 296, 6, FieldKind::Date6},
        {DNomeSacado, "Sacado.Nome", 325, 30, FieldKind::Text},
    });
    return layout;
}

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

} // namespace

void conferirRetorno400(const BankRule &banco, const TbsCobranca &cobranca,
                        const QStringList &retorno)
{
    if (retorno.isEmpty())
        throw CnabError(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &primeira = retorno.first();
    if (!primeira.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw CnabError(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"),
                        1, 1);
    if (primeira.size() < 79 || primeira.mid(76, 3) != banco.CodigoBanco())
        throw CnabError(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                            .arg(banco.CodigoBanco(), banco.GetNomeBanco()), 1, 77);
    // The trailer closes the file; without it the file was cut short and
    // its last title would be taken for the trailer and lost.
    const QString &ultima = retorno.last();
    if (retorno.size() < 2 || !ultima.startsWith(u'9'))
        throw CnabError(QStringLiteral("Linha %1: o arquivo está incompleto, falta o registro "
                                       "trailer (tipo 9) no fim do arquivo").arg(retorno.size()),
                        int(retorno.size()), 1);
}

void Retorno400Banco341::ler(const BankRule &banco, TbsCobranca &cobranca, const QStringList &retorno)
{
    conferirRetorno400(banco, cobranca, retorno);
    const QString codigo = banco.CodigoBanco();

    const RecordReader h(header(), retorno.first(), 1);
    const QString nomeCedente = h.trimmedText(HNomeCedente);
    const QDate data = h.date(HData);
    const int numero = int(h.number(HNumero));

    TbsTituloList titulos;
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString &linha = retorno.at(i);
        if (!linha.startsWith(u'1'))
            continue;
        const RecordReader d(detail(), linha, i + 1);
        auto novo = std::make_unique<TbsTitulo>();
        TbsTitulo &t = *novo;
        t.Cedente.ContaBancaria.Banco.setCodigo(codigo);
        t.Cedente.Nome = nomeCedente;
        t.Cedente.TipoInscricao = inscricao400(d.text(DInscricao));
        t.Cedente.NumeroCPFCGC = d.trimmedText(DCpfCnpj);
        t.Cedente.ContaBancaria.CodigoAgencia = d.trimmedText(DAgencia);
        t.Cedente.ContaBancaria.NumeroConta = d.trimmedText(DConta);
        t.Cedente.ContaBancaria.DigitoConta = d.trimmedText(DDigitoConta);
        t.Cedente.CodigoCedente = t.Cedente.ContaBancaria.NumeroConta;
        t.Cedente.DigitoCodigoCedente = t.Cedente.ContaBancaria.DigitoConta;
        t.SeuNumero = d.trimmedText(DSeuNumero);
        t.NossoNumero = d.trimmedText(DNossoNumero);
        t.Carteira = d.trimmedText(DCarteira);
        t.OcorrenciaOriginal = d.text(DOcorrencia);
        t.TipoOcorrencia = ocorrencia(d.number(DOcorrencia));
        t.ValorDocumento = valorDeCentavos(d.money(DValor));
        t.EspecieDocumento = d.trimmedText(DEspecie).isEmpty() ? edOutros : especie(d.number(DEspecie));
        t.ValorDespesaCobranca = valorDeCentavos(d.money(DDespesa));
        t.ValorIOF = valorDeCentavos(d.money(DIof));
        t.ValorAbatimento = valorDeCentavos(d.money(DAbatimento));
        t.ValorDesconto = valorDeCentavos(d.money(DDesconto));
        t.ValorMoraJuros = valorDeCentavos(d.money(DJuros));
        t.ValorOutrosCreditos = valorDeCentavos(d.money(DOutrosCreditos));
        t.DataCredito = d.date(DDataCredito);
        t.Sacado.Nome = d.trimmedText(DNomeSacado);
        t.Sacado.TipoInscricao = tiOutro;
        titulos.Insert(titulos.Count(), std::move(novo));
    }

    cobranca.Titulos = std::move(titulos);
    cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
    cobranca.NumeroArquivo = numero;
}

} // namespace bank_slips::cnab
