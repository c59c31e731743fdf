/*
 * Reads a bank 104 return in two stages. ler first checks the headers, the two trailers and every
 * line between them, reading each T and U segment in full only to meet its faults, and keeps the
 * lines as views in a Segmentos. The batch receives a list backed by that object, which builds a
 * title from its kept lines when asked for one. Both stages go through lerSegmentoT and
 * lerSegmentoU, so a line that passed the check is parsed the same way later. The batch is changed
 * only after the last line has been accepted.
 */
#include "retorno240banco104.h"

#include "cnaberror.h"
#include "cnabvalues.h"
#include "recordreader.h"

#include <memory>

namespace bank_slips::cnab {

namespace {

// These identifiers tie each row of the layout to the reads in ler. The order here carries no
// meaning for the file; the columns are set by the table.
enum FileHeader {
    FBanco, FTipoRegistro, FInscricao, FCpfCnpj, FCodigoCedente, FAgencia, FDigitoAgencia,
    FConta, FDigitoConta, FNome, FCodigoRetorno
};

const RecordLayout &fileHeader()
{
    // Coverage is Partial because only the columns the reader uses are named: after the bank code
    // at 1 to 3 the next one is the record type at 8. FCodigoRetorno, FBanco and FTipoRegistro
    // serve to recognise the file, and the others fill the assignor.
    static const RecordLayout layout("header de arquivo", 240, RecordLayout::Coverage::Partial, {
        {FBanco, "Banco", 1, 3, FieldKind::Text},
        {FTipoRegistro, "TipoRegistro", 8, 1, FieldKind::Text},
        {FInscricao, "Cedente.TipoInscricao", 18, 1, FieldKind::Text},
        {FCpfCnpj, "Cedente.NumeroCPFCGC", 19, 14, FieldKind::Text},
        {FCodigoCedente, "Cedente.CodigoCedente", 33, 16, FieldKind::Text},
        {FAgencia, "Cedente.ContaBancaria.CodigoAgencia", 53, 5, FieldKind::Text},
        {FDigitoAgencia, "Cedente.ContaBancaria.DigitoAgencia", 58, 1, FieldKind::Text},
        {FConta, "Cedente.ContaBancaria.NumeroConta", 59, 12, FieldKind::Text},
        {FDigitoConta, "Cedente.ContaBancaria.DigitoConta", 71, 1, FieldKind::Text},
        {FNome, "Cedente.Nome", 73, 30, FieldKind::Text},
        {FCodigoRetorno, "CodigoRetorno", 143, 1, FieldKind::Text},
    });
    return layout;
}

enum LotHeader { LOperacao, LNumero, LData };

const RecordLayout &lotHeader()
{
    // LOperacao tells a lot of this kind by the text T01 in columns 9 to 11. The file's number and
    // date are taken from this lot header, not from the file header.
    static const RecordLayout layout("header de lote", 240, RecordLayout::Coverage::Partial, {
        {LOperacao, "OperacaoServico", 9, 3, FieldKind::Text},
        {LNumero, "NumeroArquivo", 184, 8, FieldKind::Numeric, {}, LooseBlanks},
        {LData, "DataArquivo", 192, 8, FieldKind::Date8},
    });
    return layout;
}

enum SegmentT {
    TMovimento, TNossoNumero, TSeuNumero, TVencimento, TValor, TInscricaoSacado, TCpfCnpjSacado,
    TNomeSacado, TDespesa, TMotivo
};

const RecordLayout &segmentT()
{
    // The record type at 8 and the segment letter at 14 have no row, since ler tests them with at
    // before this layout is used.
    static const RecordLayout layout("segmento T", 240, RecordLayout::Coverage::Partial, {
        {TMovimento, "TipoOcorrencia", 16, 2, FieldKind::Numeric},
        {TNossoNumero, "NossoNumero", 47, 10, FieldKind::Text},
        {TSeuNumero, "SeuNumero", 59, 11, FieldKind::Text},
        {TVencimento, "DataVencimento", 74, 8, FieldKind::Date8},
        {TValor, "ValorDocumento", 82, 15, FieldKind::Money},
        {TInscricaoSacado, "Sacado.TipoInscricao", 133, 1, FieldKind::Text},
        {TCpfCnpjSacado, "Sacado.NumeroCPFCGC", 134, 15, FieldKind::Text},
        {TNomeSacado, "Sacado.Nome", 149, 40, FieldKind::Text},
        {TDespesa, "ValorDespesaCobranca", 199, 15, FieldKind::Money},
        {TMotivo, "MotivoRejeicaoComando", 214, 10, FieldKind::Text},
    });
    return layout;
}

enum SegmentU { UJuros, UDesconto, UAbatimento, UIof, UOutrasDespesas, UOutrosCreditos, UDataCredito };

const RecordLayout &segmentU()
{
    // Nothing is named between the IOF, which ends at column 77, and the other expenses at 108, so
    // those columns do not reach the title.
    static const RecordLayout layout("segmento U", 240, RecordLayout::Coverage::Partial, {
        {UJuros, "ValorMoraJuros", 18, 15, FieldKind::Money},
        {UDesconto, "ValorDesconto", 33, 15, FieldKind::Money},
        {UAbatimento, "ValorAbatimento", 48, 15, FieldKind::Money},
        {UIof, "ValorIOF", 63, 15, FieldKind::Money},
        {UOutrasDespesas, "ValorOutrasDespesas", 108, 15, FieldKind::Money, {}, LooseBlanks},
        {UOutrosCreditos, "ValorOutrosCreditos", 123, 15, FieldKind::Money, {}, LooseBlanks},
        {UDataCredito, "DataCredito", 146, 8, FieldKind::Date8},
    });
    return layout;
}

// Maps the bank's movement number to the program's own. Some pairs merge: 3 and 30 are both a
// refused registration, 6 and 17 both a payment. The title still tells them apart, because
// lerSegmentoT keeps the file's own text in OcorrenciaOriginal.
TTipoOcorrencia ocorrencia(qint64 codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: case 30: return toRetornoRegistroRecusado;
    case 6: case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    // An unlisted number is not an error, so a movement the bank adds does not stop the reading of
    // the file.
    default: return toRetornoOutrasOcorrencias;
    }
}

// Record type (position 8) and segment (position 14) of a line of the lot.
char at(QLatin1StringView line, int position)
{
    // Positions count from 1, as in the layouts. A line too short gives a null character, which
    // matches no type or segment, so callers can test a line before knowing its length.
    return line.size() >= position ? line.data()[position - 1] : '\0';
}

// A title's segment T, and its segment U when one follows.
void lerSegmentoT(const TbsCedente &cedente, QLatin1StringView linha, int numeroLinha, TbsTitulo &novo)
{
    const RecordReader t(segmentT(), linha, numeroLinha);
    // The assignor is stated once, in the file header, so each title gets it from there and not
    // from its own line.
    novo.Cedente = cedente;
    // The text is kept beside the mapped value, so the original number is still known when
    // ocorrencia falls back to the general case.
    novo.OcorrenciaOriginal = t.text(TMovimento);
    novo.TipoOcorrencia = ocorrencia(t.number(TMovimento));
    novo.NossoNumero = t.trimmedText(TNossoNumero);
    novo.SeuNumero = t.trimmedText(TSeuNumero);
    novo.DataVencimento = t.date(TVencimento);
    novo.ValorDocumento = valorDeCentavos(t.money(TValor));
    novo.Sacado.TipoInscricao = inscricao240(t.view(TInscricaoSacado));
    novo.Sacado.NumeroCPFCGC = t.trimmedText(TCpfCnpjSacado);
    novo.Sacado.Nome = t.trimmedText(TNomeSacado);
    novo.ValorDespesaCobranca = valorDeCentavos(t.money(TDespesa));
    novo.MotivoRejeicaoComando = t.trimmedText(TMotivo);
}

// Sets only the amounts and the credit date, and leaves alone what segment T gave. A title without
// a U keeps the values it was constructed with.
void lerSegmentoU(QLatin1StringView linha, int numeroLinha, TbsTitulo &atual)
{
    const RecordReader u(segmentU(), linha, numeroLinha);
    atual.ValorMoraJuros = valorDeCentavos(u.money(UJuros));
    atual.ValorDesconto = valorDeCentavos(u.money(UDesconto));
    atual.ValorAbatimento = valorDeCentavos(u.money(UAbatimento));
    atual.ValorIOF = valorDeCentavos(u.money(UIof));
    atual.ValorOutrasDespesas = valorDeCentavos(u.money(UOutrasDespesas));
    atual.ValorOutrosCreditos = valorDeCentavos(u.money(UOutrosCreditos));
    atual.DataCredito = u.date(UDataCredito);
}

// The titles' segments, already read once without fault, kept until each
// title is reached; they are views of the file's own bytes, which this
// keeps, and every title of the file shares the assignor.
class Segmentos : public TbsFonteTitulos
{
public:
    // Holding the keeper is what makes the stored views valid after the caller's FileLines is
    // gone; without it, a title asked for later would be read from freed memory.
    Segmentos(const FileLines &linhas, TbsCedente cedente)
        : m_bytes(linhas.keeper())
        , m_cedente(std::move(cedente))
    {
    }

    void juntarT(QLatin1StringView t, int linhaT) { m_titulos.push_back({t, {}, linhaT}); }
    // Attaches the segment to the last T added. Calling it with no T stored would be undefined,
    // since back needs a non-empty vector; ler guarantees one through comT.
    void juntarU(QLatin1StringView u) { m_titulos.back().u = u; }
    int count() const { return int(m_titulos.size()); }

    // Builds a new title at each call and stores none, so two calls with the same index give two
    // separate objects. The index must be from 0 to count() - 1, as it is not checked here.
    std::unique_ptr<TbsTitulo> Criar(int indice) const override
    {
        const Titulo &lido = m_titulos[size_t(indice)];
        auto titulo = std::make_unique<TbsTitulo>();
        lerSegmentoT(m_cedente, lido.t, lido.linhaT, *titulo);
        // A view never set is null, while one taken from a line points at its bytes, so this tells
        // a title with a U from one without.
        if (!lido.u.isNull())
            lerSegmentoU(lido.u, lido.linhaT + 1, *titulo); // a U is taken only on the line after its T
        return titulo;
    }

private:
    // One title's lines as found in the file. linhaT counts from 1 and is kept so that a fault met
    // while building the title can still name its line.
    struct Titulo
    {
        QLatin1StringView t, u;
        int linhaT;
    };
    std::shared_ptr<const void> m_bytes;
    TbsCedente m_cedente;
    std::vector<Titulo> m_titulos;
};

} // namespace

void Retorno240Banco104::ler(TbsCobranca &cobranca, const FileLines &retorno)
{
    if (retorno.isEmpty())
        throw CnabError(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QLatin1StringView primeira = retorno.first();
    // The length is settled before any field is read. The reported column is the first one missing
    // or in excess: a line of 100 bytes gives 101, and one of 300 gives 241.
    if (primeira.size() != 240)
        throw CnabError(QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes")
                            .arg(primeira.size()), 1, int(std::min<qsizetype>(primeira.size(), 240)) + 1);

    const RecordReader fh(fileHeader(), primeira, 1);
    // The return code is tested before the bank, so a file that is not a return is reported as
    // such whichever bank it names.
    if (fh.view(FCodigoRetorno) != QLatin1StringView("2"))
        throw CnabError(cobranca.NomeArquivo
                            + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"),
                        1, 143);
    if (fh.view(FBanco) != QLatin1StringView("104"))
        throw CnabError(QStringLiteral("Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"),
                        1, 1);
    if (fh.view(FTipoRegistro) != QLatin1StringView("0"))
        throw CnabError(QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno "
                                       "de cobrança com layout CNAB240"), 1, 8);
    TbsCedente cedente;
    cedente.TipoInscricao = inscricao240(fh.view(FInscricao));
    cedente.NumeroCPFCGC = fh.trimmedText(FCpfCnpj);
    cedente.CodigoCedente = fh.trimmedText(FCodigoCedente);
    cedente.ContaBancaria.CodigoAgencia = fh.trimmedText(FAgencia);
    cedente.ContaBancaria.DigitoAgencia = fh.trimmedText(FDigitoAgencia);
    cedente.ContaBancaria.NumeroConta = fh.trimmedText(FConta);
    cedente.ContaBancaria.DigitoConta = fh.trimmedText(FDigitoConta);
    // The constant can be used because the bank code in the file was compared with it above.
    cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("104"));
    cedente.Nome = fh.trimmedText(FNome);

    if (retorno.size() < 4)
        throw CnabError(QStringLiteral("Linha %1: o arquivo está incompleto; um retorno CNAB240 tem "
                                       "header de arquivo, header de lote, trailer de lote e trailer "
                                       "de arquivo").arg(retorno.size() + 1),
                        int(retorno.size()) + 1, 1);
    const RecordReader lh(lotHeader(), retorno.at(1), 2);
    // Only the second line is held to this test; the header of a later lot is skipped in the loop
    // along with its trailer.
    if (lh.view(LOperacao) != QLatin1StringView("T01"))
        throw CnabError(QStringLiteral("Este não é um lote de retorno de cobrança"), 2, 9);
    const QDate data = lh.date(LData);
    const int numero = int(lh.number(LNumero));

    // The last two lines close the lot and the file; a file cut short would
    // otherwise lose its last titles as if they were the trailers.
    const int last = int(retorno.size());
    if (at(retorno.at(last - 2), 8) != '5' || at(retorno.at(last - 1), 8) != '9')
        throw CnabError(QStringLiteral("Linha %1: o arquivo está incompleto, faltam o trailer de lote "
                                       "(tipo 5) e o trailer de arquivo (tipo 9) no fim do arquivo")
                            .arg(last), last, 8);

    // Every segment is read here, so that a fault is met before the batch
    // takes anything; the titles themselves are made again when reached.
    auto segmentos = std::make_shared<Segmentos>(retorno, cedente);
    bool comT = false; // the last line was a title's segment T
    // The index starts at 2 to pass both headers and stops before the two trailers. With just four
    // lines the loop does not run, and the batch ends up with no titles.
    for (int i = 2; i < last - 2; ++i) {
        const QLatin1StringView linha = retorno.at(i);
        const int numeroLinha = i + 1;
        // Applies to every line in between, also to those that are skipped afterwards, so a broken
        // line is not passed over as an unknown segment.
        if (linha.size() != 240)
            throw CnabError(QStringLiteral("Linha %1, coluna %2: o registro deve ter 240 caracteres, "
                                           "mas a linha tem %3")
                                .arg(numeroLinha).arg(std::min<qsizetype>(linha.size(), 240) + 1)
                                .arg(linha.size()),
                            numeroLinha, int(std::min<qsizetype>(linha.size(), 240)) + 1);
        const bool detalhe = at(linha, 8) == '3';
        const char segmento = at(linha, 14);
        if (detalhe && segmento == 'T') {
            // This title is thrown away: it is filled only so that a bad field raises here. The
            // line is stored after the read, once it is known to parse.
            TbsTitulo novo;
            lerSegmentoT(cedente, linha, numeroLinha, novo);
            segmentos->juntarT(linha, numeroLinha);
            comT = true;
        } else if (detalhe && segmento == 'U') {
            // comT is true only right after a T. A U is therefore refused also when another line
            // stands between the two, or when the title already had its U, and this keeps Criar's
            // linhaT + 1 correct.
            if (!comT)
                throw CnabError(QStringLiteral("Linha %1, coluna 14: segmento U sem o segmento T do "
                                               "título a que pertence").arg(numeroLinha),
                                numeroLinha, 14);
            // Read into a title of its own, as the T's title no longer exists at this point; the
            // two lines meet again in Segmentos.
            TbsTitulo novo;
            lerSegmentoU(linha, numeroLinha, novo);
            segmentos->juntarU(linha);
            // A second U for the same title would overwrite these amounts.
            comT = false;
        } else {
            // Another lot's header or trailer, or a segment this reader does
            // not take: not a title, and no reason to stop.
            comT = false;
        }
    }

    // From here on no check of the file remains, so the batch can be changed without being left
    // half updated by a faulty line.
    cobranca.LayoutArquivo = laCNAB240;
    TbsTituloList titulos;
    // Taken before the pointer is moved into AddRange, since it is null afterwards.
    const int count = segmentos->count();
    if (count > 0)
        titulos.AddRange(std::move(segmentos), count);
    // The list is replaced even when the file had no titles, so none from an earlier reading stay
    // in the batch.
    cobranca.Titulos = std::move(titulos);
    // A date that is not valid becomes an empty QDateTime; a valid one is set to midnight, as the
    // file gives no time here.
    cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
    cobranca.NumeroArquivo = numero;
}

} // namespace bank_slips::cnab
