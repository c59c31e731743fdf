#include "retorno400banco104.h"

#include "cnaberror.h"
#include "cnabvalues.h"
#include "recordreader.h"
#include "retorno400banco341.h"

namespace bank_slips::cnab {

namespace {

enum Header { HNomeCedente, HData, HNumero };

const RecordLayout &header()
{
    static const RecordLayout layout("header do retorno", 400, RecordLayout::Coverage::Partial, {
        {HNomeCedente, "Cedente.Nome", 47, 30, FieldKind::Text},
        {HData, "DataArquivo", 95, 6, FieldKind::Date6},
        {HNumero, "NumeroArquivo", 390, 5, FieldKind::Numeric, {}, LooseBlanks},
    });
    return layout;
}

enum Detail {
    DInscricao, DCpfCnpj, DAgencia, DConta, DDigitoConta, DSeuNumero, DNossoNumero, DOcorrencia,
    DCarteira, DValor, DDespesa, DIof, DAbatimento, DDesconto, DJuros, DOutrosCreditos, DDataCredito,
    DNomeSacado
};

const RecordLayout &detail()
{
    static const RecordLayout layout("detalhe do retorno", 400, RecordLayout::Coverage::Partial, {
        {DInscricao, "Cedente.TipoInscricao", 2, 2, FieldKind::Text},
        {DCpfCnpj, "Cedente.NumeroCPFCGC", 4, 14, FieldKind::Text},
        {DAgencia, "Cedente.ContaBancaria.CodigoAgencia", 18, 4, FieldKind::Text},
        {DConta, "Cedente.ContaBancaria.NumeroConta", 22, 11, FieldKind::Text},
        {DDigitoConta, "Cedente.ContaBancaria.DigitoConta", 33, 1, FieldKind::Text},
        {DSeuNumero, "SeuNumero", 38, 25, FieldKind::Text},
        {DNossoNumero, "NossoNumero", 63, 10, FieldKind::Text},
        {DOcorrencia, "TipoOcorrencia", 80, 3, FieldKind::Numeric},
        {DCarteira, "Carteira", 107, 2, FieldKind::Text},
        {DValor, "ValorDocumento", 153, 13, FieldKind::Money},
        {DDespesa, "ValorDespesaCobranca", 176, 13, FieldKind::Money},
        {DIof, "ValorIOF", 215, 13, FieldKind::Money},
        {DAbatimento, "ValorAbatimento", 228, 13, FieldKind::Money},
        {DDesconto, "ValorDesconto", 241, 13, FieldKind::Money},
        {DJuros, "ValorMoraJuros", 267, 13, FieldKind::Money},
        {DOutrosCreditos, "ValorOutrosCreditos", 280, 13, FieldKind::Money, {}, LooseBlanks},
        {DDataCredito, "DataCredito", 294, 6, FieldKind::Date6},
        {DNomeSacado, "Sacado.Nome", 325, 30, FieldKind::Text},
    });
    return layout;
}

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

} // namespace

void Retorno400Banco104::ler(const BankRule &banco, TbsCobranca &cobranca, const QStringList &retorno)
{
    if (retorno.isEmpty())
        throw CnabError(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QString &primeira = retorno.first();
    if (primeira.size() != 400)
        throw CnabError(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes")
                            .arg(primeira.size()), 1, int(std::min<qsizetype>(primeira.size(), 400)) + 1);
    if (!primeira.startsWith(QLatin1String("02RETORNO01COBRANCA")))
        throw CnabError(cobranca.NomeArquivo
                            + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"),
                        1, 1);
    conferirRetorno400(banco, cobranca, retorno);

    const RecordReader h(header(), primeira, 1);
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
        t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("104"));
        t.Cedente.Nome = nomeCedente;
        t.Cedente.TipoInscricao = inscricao400(d.text(DInscricao));
        t.Cedente.NumeroCPFCGC = d.trimmedText(DCpfCnpj);
        t.Cedente.ContaBancaria.CodigoAgencia = d.trimmedText(DAgencia);
        t.Cedente.ContaBancaria.NumeroConta = d.trimmedText(DConta);
        t.Cedente.ContaBancaria.DigitoConta = d.trimmedText(DDigitoConta);
        t.SeuNumero = d.trimmedText(DSeuNumero);
        t.NossoNumero = d.trimmedText(DNossoNumero);
        t.OcorrenciaOriginal = d.text(DOcorrencia);
        t.TipoOcorrencia = ocorrencia(d.number(DOcorrencia));
        t.MotivoRejeicaoComando = d.text(DOcorrencia);
        t.Carteira = d.trimmedText(DCarteira);
        t.ValorDocumento = valorDeCentavos(d.money(DValor));
        t.ValorDespesaCobranca = valorDeCentavos(d.money(DDespesa));
        t.ValorIOF = valorDeCentavos(d.money(DIof));
        t.ValorAbatimento = valorDeCentavos(d.money(DAbatimento));
        t.ValorDesconto = valorDeCentavos(d.money(DDesconto));
        t.ValorMoraJuros = valorDeCentavos(d.money(DJuros));
        t.ValorOutrosCreditos = valorDeCentavos(d.money(DOutrosCreditos));
        t.DataCredito = d.date(DDataCredito);
        t.Sacado.Nome = d.trimmedText(DNomeSacado);
        titulos.Insert(titulos.Count(), std::move(novo));
    }

    cobranca.LayoutArquivo = laCNAB400;
    cobranca.Titulos = std::move(titulos);
    cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
    cobranca.NumeroArquivo = numero;
}

} // namespace bank_slips::cnab
