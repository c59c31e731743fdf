/*
 * Builds the 240-column remittance of bank 104 in memory, appending each record to the caller's
 * FileRecords. Every record kind has a function returning a fixed RecordLayout, whose entries give
 * a field id, a name, a start column, a width and a kind; a RecordWriter made from that layout
 * fills one record at a time by id. The small code functions translate the title's enums into the
 * bank's numbers, and two of them throw on values they can't translate. Control runs top to bottom
 * in gerar: headers from the first title, a P and Q pair per title, then trailers whose counts
 * depend on the records already added.
 */
#include "remessa240banco104.h"

#include "cnaberror.h"
#include "cnabvalues.h"
#include "recordwriter.h"
#include "routines.h"

namespace bank_slips::cnab {

namespace {

// Compared with the bank code of each title. The layouts carry their own "104" literals, so
// changing this constant alone would not change the records.
const QString kBanco = QStringLiteral("104");
// Goes into the error message only; the file header holds its own constant, filled with blanks to
// 30 columns.
const QString kNomeBanco = QStringLiteral("Caixa Econ. Federal");

// Fields of the assignor's account that the file header, the lot header and
// segment P repeat.
enum Conta { CAgencia, CDigitoAgencia, CConta, CDigitoConta, CDac, ContaFim };

// Fields of the assignor that the file header and the lot header repeat.
enum Cedente { EInscricao = ContaFim, ECpfCnpj, ECodigoCedente, ENome, CedenteFim };

// Numbering continues from CedenteFim so that these ids stay clear of the ones setConta and
// setCedente use: the account takes 0 to 4, the assignor 5 to 8, and FData starts at 9.
enum FileHeader { FData = CedenteFim, FHora, FNumero, FTeste };

// Each entry must begin where the previous one ends: RemessaTeste starts at 192 with width 20, so
// the next blanks start at 212, and their 29 columns end at 240. Widening a field means moving all
// those after it.
const RecordLayout &fileHeader()
{
    // A function-local static, built on the first call and shared by every later one, so writers
    // can be created without building the table again.
    static const RecordLayout layout("header de arquivo", 240, RecordLayout::Coverage::Full, {
        {NoField, "Banco", 1, 3, FieldKind::Constant, "104"},
        {NoField, "Lote", 4, 4, FieldKind::Constant, "0000"},
        {NoField, "TipoRegistro", 8, 1, FieldKind::Constant, "0"},
        {NoField, "Brancos", 9, 9, FieldKind::Blanks},
        {EInscricao, "Cedente.TipoInscricao", 18, 1, FieldKind::Numeric},
        {ECpfCnpj, "Cedente.NumeroCPFCGC", 19, 14, FieldKind::Numeric},
        {ECodigoCedente, "Cedente.CodigoCedente", 33, 16, FieldKind::Numeric},
        {NoField, "Brancos", 49, 4, FieldKind::Blanks},
        {CAgencia, "Cedente.ContaBancaria.CodigoAgencia", 53, 5, FieldKind::Numeric},
        {CDigitoAgencia, "Cedente.ContaBancaria.DigitoAgencia", 58, 1, FieldKind::Numeric},
        {CConta, "Cedente.ContaBancaria.NumeroConta", 59, 12, FieldKind::Numeric},
        {CDigitoConta, "Cedente.ContaBancaria.DigitoConta", 71, 1, FieldKind::Numeric},
        {CDac, "DigitoAgenciaConta", 72, 1, FieldKind::Numeric},
        {ENome, "Cedente.Nome", 73, 30, FieldKind::Text},
        {NoField, "NomeBanco", 103, 30, FieldKind::Constant, "CAIXA ECONOMICA FEDERAL       "},
        {NoField, "Brancos", 133, 10, FieldKind::Blanks},
        {NoField, "CodigoRemessa", 143, 1, FieldKind::Constant, "1"},
        {FData, "DataArquivo", 144, 8, FieldKind::Date8},
        {FHora, "HoraArquivo", 152, 6, FieldKind::Time6},
        {FNumero, "NumeroArquivo", 158, 6, FieldKind::Numeric},
        {NoField, "VersaoLayout", 164, 3, FieldKind::Constant, "030"},
        {NoField, "Densidade", 167, 5, FieldKind::Zeros},
        {NoField, "Brancos", 172, 20, FieldKind::Blanks},
        {FTeste, "RemessaTeste", 192, 20, FieldKind::Text},
        {NoField, "Brancos", 212, 29, FieldKind::Blanks},
    });
    return layout;
}

// LNumero has the same value as FData in the file header. An id has meaning only within its own
// layout, so it must not be used with a writer of another record.
enum LotHeader { LNumero = CedenteFim, LData };

// Close to the file header but not aligned with it: NumeroCPFCGC takes 15 columns here against 14
// there, so the assignor fields after it sit one column further right. NumeroArquivo has 8 columns
// here and 6 in the file header, which makes the file header the tighter limit.
const RecordLayout &lotHeader()
{
    static const RecordLayout layout("header de lote", 240, RecordLayout::Coverage::Full, {
        {NoField, "Banco", 1, 3, FieldKind::Constant, "104"},
        {NoField, "Lote", 4, 4, FieldKind::Constant, "0001"},
        {NoField, "TipoRegistro", 8, 1, FieldKind::Constant, "1"},
        {NoField, "Operacao", 9, 1, FieldKind::Constant, "R"},
        {NoField, "Servico", 10, 2, FieldKind::Constant, "01"},
        {NoField, "Zeros", 12, 2, FieldKind::Zeros},
        {NoField, "VersaoLayout", 14, 3, FieldKind::Constant, "020"},
        {NoField, "Brancos", 17, 1, FieldKind::Blanks},
        {EInscricao, "Cedente.TipoInscricao", 18, 1, FieldKind::Numeric},
        {ECpfCnpj, "Cedente.NumeroCPFCGC", 19, 15, FieldKind::Numeric},
        {ECodigoCedente, "Cedente.CodigoCedente", 34, 16, FieldKind::Numeric},
        {NoField, "Brancos", 50, 4, FieldKind::Blanks},
        {CAgencia, "Cedente.ContaBancaria.CodigoAgencia", 54, 5, FieldKind::Numeric},
        {CDigitoAgencia, "Cedente.ContaBancaria.DigitoAgencia", 59, 1, FieldKind::Numeric},
        {CConta, "Cedente.ContaBancaria.NumeroConta", 60, 12, FieldKind::Numeric},
        {CDigitoConta, "Cedente.ContaBancaria.DigitoConta", 72, 1, FieldKind::Numeric},
        {CDac, "DigitoAgenciaConta", 73, 1, FieldKind::Numeric},
        {ENome, "Cedente.Nome", 74, 30, FieldKind::Text},
        {NoField, "Mensagem1", 104, 40, FieldKind::Blanks},
        {NoField, "Mensagem2", 144, 40, FieldKind::Blanks},
        {LNumero, "NumeroArquivo", 184, 8, FieldKind::Numeric},
        {LData, "DataArquivo", 192, 8, FieldKind::Date8},
        {NoField, "Brancos", 200, 41, FieldKind::Blanks},
    });
    return layout;
}

// Starts at ContaFim, not CedenteFim, because this record repeats the account but none of the
// other assignor fields. The ids 0 to 4 must stay reserved for setConta.
enum SegmentP {
    PNumeroRegistro = ContaFim, PMovimento, PNossoNumero, PEmissao, PSeuNumero, PVencimento, PValor,
    PEspecie, PAceite, PDataDocumento, PJurosCodigo, PJurosData, PJurosValor, PDescontoCodigo,
    PDescontoData, PDescontoValor, PIof, PAbatimento, PSeuNumeroEmpresa, PProtestoCodigo,
    PProtestoDias, PBaixaCodigo, PBaixaDias
};

// SeuNumero appears twice, in 11 columns at 63 and in 25 columns at 196, under two separate ids;
// both are filled from the same title value. Portfolio, registration form, document type and
// currency are constants, so no title can change them.
const RecordLayout &segmentP()
{
    static const RecordLayout layout("segmento P", 240, RecordLayout::Coverage::Full, {
        {NoField, "Banco", 1, 3, FieldKind::Constant, "104"},
        {NoField, "Lote", 4, 4, FieldKind::Constant, "0001"},
        {NoField, "TipoRegistro", 8, 1, FieldKind::Constant, "3"},
        {PNumeroRegistro, "NumeroRegistro", 9, 5, FieldKind::Numeric},
        {NoField, "Segmento", 14, 1, FieldKind::Constant, "P"},
        {NoField, "Brancos", 15, 1, FieldKind::Blanks},
        {PMovimento, "TipoOcorrencia", 16, 2, FieldKind::Numeric},
        {CAgencia, "Cedente.ContaBancaria.CodigoAgencia", 18, 5, FieldKind::Numeric},
        {CDigitoAgencia, "Cedente.ContaBancaria.DigitoAgencia", 23, 1, FieldKind::Numeric},
        {CConta, "Cedente.ContaBancaria.NumeroConta", 24, 12, FieldKind::Numeric},
        {CDigitoConta, "Cedente.ContaBancaria.DigitoConta", 36, 1, FieldKind::Numeric},
        {CDac, "DigitoAgenciaConta", 37, 1, FieldKind::Numeric},
        {NoField, "Brancos", 38, 9, FieldKind::Blanks},
        {PNossoNumero, "NossoNumero", 47, 11, FieldKind::Numeric},
        {NoField, "Carteira", 58, 1, FieldKind::Constant, "1"},
        {NoField, "FormaCadastro", 59, 1, FieldKind::Constant, "1"},
        {NoField, "TipoDocumento", 60, 1, FieldKind::Constant, "1"},
        {PEmissao, "EmissaoBoleto", 61, 2, FieldKind::Numeric},
        {PSeuNumero, "SeuNumero", 63, 11, FieldKind::ZerosText},
        {NoField, "Brancos", 74, 4, FieldKind::Blanks},
        {PVencimento, "DataVencimento", 78, 8, FieldKind::Date8},
        {PValor, "ValorDocumento", 86, 15, FieldKind::Money},
        {NoField, "AgenciaCobradora", 101, 5, FieldKind::Zeros},
        {NoField, "Brancos", 106, 1, FieldKind::Blanks},
        {PEspecie, "EspecieDocumento", 107, 2, FieldKind::Numeric},
        {PAceite, "AceiteDocumento", 109, 1, FieldKind::Text},
        {PDataDocumento, "DataDocumento", 110, 8, FieldKind::Date8},
        {PJurosCodigo, "CodigoJuros", 118, 1, FieldKind::Numeric},
        {PJurosData, "DataMoraJuros", 119, 8, FieldKind::Date8},
        {PJurosValor, "ValorMoraJuros", 127, 15, FieldKind::Money},
        {PDescontoCodigo, "CodigoDesconto", 142, 1, FieldKind::Numeric},
        {PDescontoData, "DataDesconto", 143, 8, FieldKind::Date8},
        {PDescontoValor, "ValorDesconto", 151, 15, FieldKind::Money},
        {PIof, "ValorIOF", 166, 15, FieldKind::Money},
        {PAbatimento, "ValorAbatimento", 181, 15, FieldKind::Money},
        {PSeuNumeroEmpresa, "SeuNumero", 196, 25, FieldKind::Text},
        {PProtestoCodigo, "CodigoProtesto", 221, 1, FieldKind::Numeric},
        {PProtestoDias, "DiasProtesto", 222, 2, FieldKind::Numeric},
        {PBaixaCodigo, "CodigoBaixa", 224, 1, FieldKind::Numeric},
        {PBaixaDias, "DiasBaixa", 225, 3, FieldKind::Numeric},
        {NoField, "Moeda", 228, 2, FieldKind::Constant, "09"},
        {NoField, "Brancos", 230, 11, FieldKind::Blanks},
    });
    return layout;
}

// Starts at 0 because this record has no account fields. Calling setConta on its writer would
// overwrite the record number and the payer's fields.
enum SegmentQ {
    QNumeroRegistro, QMovimento, QInscricao, QCpfCnpj, QNome, QEndereco, QBairro, QCep, QCidade,
    QEstado
};

// Bank, lot and record type match segment P, and the letter at column 14 tells the two apart. The
// guarantor fields are constant, since gerar supplies no guarantor.
const RecordLayout &segmentQ()
{
    static const RecordLayout layout("segmento Q", 240, RecordLayout::Coverage::Full, {
        {NoField, "Banco", 1, 3, FieldKind::Constant, "104"},
        {NoField, "Lote", 4, 4, FieldKind::Constant, "0001"},
        {NoField, "TipoRegistro", 8, 1, FieldKind::Constant, "3"},
        {QNumeroRegistro, "NumeroRegistro", 9, 5, FieldKind::Numeric},
        {NoField, "Segmento", 14, 1, FieldKind::Constant, "Q"},
        {NoField, "Brancos", 15, 1, FieldKind::Blanks},
        {QMovimento, "TipoOcorrencia", 16, 2, FieldKind::Numeric},
        {QInscricao, "Sacado.TipoInscricao", 18, 1, FieldKind::Numeric},
        {QCpfCnpj, "Sacado.NumeroCPFCGC", 19, 15, FieldKind::Numeric},
        {QNome, "Sacado.Nome", 34, 40, FieldKind::Text},
        {QEndereco, "Sacado.Endereco", 74, 40, FieldKind::Text},
        {QBairro, "Sacado.Endereco.Bairro", 114, 15, FieldKind::Text},
        {QCep, "Sacado.Endereco.CEP", 129, 8, FieldKind::TextZeros},
        {QCidade, "Sacado.Endereco.Cidade", 137, 15, FieldKind::Text},
        {QEstado, "Sacado.Endereco.Estado", 152, 2, FieldKind::TextRight},
        {NoField, "TipoInscricaoAvalista", 154, 1, FieldKind::Constant, "0"},
        {NoField, "InscricaoAvalista", 155, 15, FieldKind::Zeros},
        {NoField, "Brancos", 170, 71, FieldKind::Blanks},
    });
    return layout;
}

enum LotTrailer { TQuantidade };

// The only variable field is the record count; the remaining columns are fixed zeros and blanks up
// to column 240.
const RecordLayout &lotTrailer()
{
    static const RecordLayout layout("trailer de lote", 240, RecordLayout::Coverage::Full, {
        {NoField, "Banco", 1, 3, FieldKind::Constant, "104"},
        {NoField, "Lote", 4, 4, FieldKind::Constant, "0001"},
        {NoField, "TipoRegistro", 8, 1, FieldKind::Constant, "5"},
        {NoField, "Brancos", 9, 9, FieldKind::Blanks},
        {TQuantidade, "QuantidadeRegistros", 18, 6, FieldKind::Numeric},
        {NoField, "Zeros", 24, 23, FieldKind::Zeros},
        {NoField, "Brancos", 47, 23, FieldKind::Blanks},
        {NoField, "Zeros", 70, 23, FieldKind::Zeros},
        {NoField, "Brancos", 93, 148, FieldKind::Blanks},
    });
    return layout;
}

enum FileTrailer { AQuantidade };

// The lot count is the constant 000001 because gerar writes a single lot. Writing more lots would
// need a variable field here and lot numbers other than 0001 in the other layouts.
const RecordLayout &fileTrailer()
{
    static const RecordLayout layout("trailer de arquivo", 240, RecordLayout::Coverage::Full, {
        {NoField, "Banco", 1, 3, FieldKind::Constant, "104"},
        {NoField, "Lote", 4, 4, FieldKind::Constant, "9999"},
        {NoField, "TipoRegistro", 8, 1, FieldKind::Constant, "9"},
        {NoField, "Brancos", 9, 9, FieldKind::Blanks},
        {NoField, "QuantidadeLotes", 18, 6, FieldKind::Constant, "000001"},
        {AQuantidade, "QuantidadeRegistros", 24, 6, FieldKind::Numeric},
        {NoField, "Brancos", 30, 211, FieldKind::Blanks},
    });
    return layout;
}

// Any type other than a natural or legal person becomes 3. The payer's function below gives 9 in
// that case, so the two are not interchangeable.
int inscricaoCedente(TTipoInscricao tipo)
{
    return tipo == tiPessoaFisica ? 1 : tipo == tiPessoaJuridica ? 2 : 3;
}

int inscricaoSacado(TTipoInscricao tipo)
{
    return tipo == tiPessoaFisica ? 1 : tipo == tiPessoaJuridica ? 2 : 9;
}

// Gives the movement code that both segments of a title carry. Waiving interest and changing the
// payer's name or address share code 31. Occurrences outside this list have no code here and stop
// the batch with the title's numbers in the message.
int codigoMovimento(const TbsTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return 1;
    case toRemessaBaixar: return 2;
    case toRemessaConcederAbatimento: return 4;
    case toRemessaCancelarAbatimento: return 5;
    case toRemessaAlterarVencimento: return 6;
    case toRemessaConcederDesconto: return 7;
    case toRemessaCancelarDesconto: return 8;
    case toRemessaProtestar: return 9;
    case toRemessaCancelarInstrucaoProtesto: return 10;
    case toRemessaDispensarJuros: case toRemessaAlterarNomeEnderecoSacado: return 31;
    default:
        throw CnabError(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
                            .arg(titulo.NossoNumero, titulo.SeuNumero));
    }
}

// There is no default branch, so a compiler can warn when an enumerator is added without a code. A
// value that matches no case falls through to the throw.
int codigoEmissao(const TbsTitulo &titulo)
{
    switch (titulo.EmissaoBoleto) {
    case ebBancoEmite: return 11;
    case ebClienteEmite: return 22;
    case ebBancoReemite: return 41;
    case ebBancoNaoReemite: return 52;
    }
    throw CnabError(QStringLiteral("Identificação inválida de emissão de boleto em remessa - "
                                   "Nosso número: %1 / Seu número: %2")
                        .arg(titulo.NossoNumero, titulo.SeuNumero));
}

// Unlike the movement and issue codes, an unlisted kind does not stop the batch: it goes out as
// 99.
int codigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edCheque: return 1;
    case edDuplicataMercantil: return 2;
    case edDuplicataMercantialIndicacao: return 3;
    case edDuplicataServico: return 4;
    case edDuplicataServicoIndicacao: return 5;
    case edDuplicataRural: return 6;
    case edLetraCambio: return 7;
    case edNotaCreditoComercial: return 8;
    case edNotaCreditoExportacao: return 9;
    case edNotaCreditoIndustrial: return 10;
    case edNotaCreditoRural: return 11;
    case edNotaPromissoria: return 12;
    case edNotaPromissoriaRural: return 13;
    case edTriplicataMercantil: return 14;
    case edTriplicataServico: return 15;
    case edNotaSeguro: return 16;
    case edRecibo: return 17;
    case edFatura: return 18;
    case edNotaDebito: return 19;
    case edApoliceSeguro: return 20;
    case edMensalidadeEscolar: return 21;
    case edParcelaConsorcio: return 22;
    default: return 99;
    }
}

// The agency and account fields and their check digit, which the bank
// computes over the zero-filled agency and account.
void setConta(RecordWriter &w, const TbsContaBancaria &conta)
{
    // The two single digits are written but do not enter the check digit, which is taken over 5 +
    // 12 = 17 characters. Those widths repeat the ones of CAgencia and CConta in the three layouts
    // and must change together with them.
    w.setText(CAgencia, conta.CodigoAgencia);
    w.setText(CDigitoAgencia, conta.DigitoAgencia);
    w.setText(CConta, conta.NumeroConta);
    w.setText(CDigitoConta, conta.DigitoConta);
    // The fields above have refused anything that does not fit, so the
    // formatter cannot cut here.
    const QString dac = Modulo11Base9(FormatarCampo(conta.CodigoAgencia, 5, false, u'0')
                                      + FormatarCampo(conta.NumeroConta, 12, false, u'0'));
    w.setText(CDac, dac);
}

// The assignor's fields of the file and lot headers.
void setCedente(RecordWriter &w, const TbsCedente &cedente)
{
    // The same calls serve both headers because the ids are shared while the layout of the writer
    // decides the columns; the CPF/CNPJ, for one, lands in 14 columns or in 15.
    w.setNumber(EInscricao, inscricaoCedente(cedente.TipoInscricao));
    w.setText(ECpfCnpj, cedente.NumeroCPFCGC);
    w.setText(ECodigoCedente, cedente.CodigoCedente);
    setConta(w, cedente.ContaBancaria);
    w.setText(ENome, cedente.Nome);
}

// Whole days between two dates when the second is after the first, else 0.
qint64 diasApos(const QDate &de, const QDate &ate)
{
    // Zero stands for "no such date" to the callers, so a null date, an equal date and an earlier
    // one all give the same result. A due date of 10/05 with a second date of 15/05 gives 5.
    if (!de.isValid() || !ate.isValid() || ate <= de)
        return 0;
    return de.daysTo(ate);
}

} // namespace

// Fills the output in file order. An exception can leave after some records were added, so the
// output is a complete batch only when the call returns normally.
void Remessa240Banco104::gerar(const TbsCobranca &cobranca, FileRecords &remessa)
{
    // Cleared ahead of the checks, so a refused batch does not leave the records of an earlier one
    // behind.
    remessa.clear();
    // Must come before the first title is read below, which needs at least one element.
    if (cobranca.Titulos.Count() == 0)
        throw CnabError(QStringLiteral("Não há títulos para gerar remessa"));
    auto conferirBanco = [](const TbsTitulo &t) {
        if (codigoBancoTitulo(t) != kBanco)
            throw CnabError(QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)")
                                .arg(t.NossoNumero, kBanco, kNomeBanco));
    };
    // Checked before the headers are written, since they take their data from this title. The loop
    // applies the same check to every title, this one included.
    const TbsTitulo &primeiro = cobranca.Titulos[0];
    conferirBanco(primeiro);
    // The headers describe the first title's assignor, while each segment P takes the account of
    // its own title.
    const TbsCedente &cedente = primeiro.Cedente;
    // Two segments per title plus two headers and two trailers: 3 titles give 2 * 3 + 4 = 10
    // records.
    remessa.reserve(2 * cobranca.Titulos.Count() + 4, 240);

    RecordWriter fh(fileHeader());
    fh.start(remessa);
    fh.setContext(QStringLiteral("Header de arquivo"));
    setCedente(fh, cedente);
    fh.setDate(FData, cobranca.DataArquivo.date());
    fh.setTime(FHora, cobranca.DataArquivo.time());
    fh.setNumber(FNumero, cobranca.NumeroArquivo);
    // For any movement type other than the test one the field receives an empty text.
    fh.setText(FTeste, cobranca.TipoMovimento == tmRemessaTeste ? QStringLiteral("REMESSA-TESTE")
                                                                : QString());
    fh.finish();

    RecordWriter lh(lotHeader());
    lh.start(remessa);
    lh.setContext(QStringLiteral("Header de lote"));
    setCedente(lh, cedente);
    lh.setNumber(LNumero, cobranca.NumeroArquivo);
    lh.setDate(LData, cobranca.DataArquivo.date());
    lh.finish();

    // Both writers are created once and restarted for each title; start must precede the set calls
    // of a record and finish must follow them.
    RecordWriter p(segmentP());
    RecordWriter q(segmentQ());
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        anteciparTitulos(cobranca.Titulos, i);
        const TbsTitulo &t = cobranca.Titulos[i];
        conferirBanco(t);
        // Computed once so that P and Q cannot differ, and before start, so an invalid occurrence
        // is refused without opening a record for the title.
        const int movimento = codigoMovimento(t);

        p.start(remessa);
        // The lambda refers to t, which lives only for this pass of the loop, so the context has
        // to be set again for each title.
        p.setContext([&t] { return contextoTitulo(t); });
        // P takes the odd numbers and Q the even ones: the first title has 1 and 2, the second 3
        // and 4. The field has 5 columns, enough for 49,999 titles, whose last segment Q is number
        // 99998.
        p.setNumber(PNumeroRegistro, 2 * i + 1);
        p.setNumber(PMovimento, movimento);
        setConta(p, t.Cedente.ContaBancaria);
        p.setText(PNossoNumero, t.NossoNumero);
        p.setNumber(PEmissao, codigoEmissao(t));
        p.setText(PSeuNumero, t.SeuNumero);
        p.setDate(PVencimento, t.DataVencimento);
        p.setMoney(PValor, centavos(t.ValorDocumento));
        p.setNumber(PEspecie, codigoEspecie(t.EspecieDocumento));
        p.setText(PAceite, t.AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"));
        p.setDate(PDataDocumento, t.DataDocumento);
        // Code, date and amount must agree. Without a positive amount the code is 4 and the
        // title's interest date is ignored, even if it is filled in.
        const bool juros = t.ValorMoraJuros > Currency();
        p.setNumber(PJurosCodigo, juros ? 1 : 4);
        p.setDate(PJurosData, juros ? t.DataMoraJuros : QDate());
        p.setMoney(PJurosValor, juros ? centavos(t.ValorMoraJuros) : 0);
        // Same pattern as the interest, but the code for "none" is 0 here instead of 4.
        const bool desconto = t.ValorDesconto > Currency();
        p.setNumber(PDescontoCodigo, desconto ? 1 : 0);
        p.setDate(PDescontoData, desconto ? t.DataDesconto : QDate());
        p.setMoney(PDescontoValor, desconto ? centavos(t.ValorDesconto) : 0);
        p.setMoney(PIof, centavos(t.ValorIOF));
        p.setMoney(PAbatimento, centavos(t.ValorAbatimento));
        p.setText(PSeuNumeroEmpresa, t.SeuNumero);
        // A protest date 5 days after the due date gives code 1 and 5 days; a missing date, or one
        // not after the due date, gives code 3 and 0 days. The field has 2 columns, so it holds at
        // most 99 days.
        const qint64 diasProtesto = diasApos(t.DataVencimento, t.DataProtesto);
        p.setNumber(PProtestoCodigo, diasProtesto > 0 ? 1 : 3);
        p.setNumber(PProtestoDias, diasProtesto);
        // Worked out like the protest, with code 2 when there is no later date and 3 columns for
        // the days, up to 999.
        const qint64 diasBaixa = diasApos(t.DataVencimento, t.DataBaixa);
        p.setNumber(PBaixaCodigo, diasBaixa > 0 ? 1 : 2);
        p.setNumber(PBaixaDias, diasBaixa);
        p.finish();

        const TbsPessoa &sacado = t.Sacado;
        q.start(remessa);
        q.setContext([&t] { return contextoTitulo(t); });
        q.setNumber(QNumeroRegistro, 2 * i + 2);
        q.setNumber(QMovimento, movimento);
        q.setNumber(QInscricao, inscricaoSacado(sacado.TipoInscricao));
        q.setText(QCpfCnpj, sacado.NumeroCPFCGC);
        q.setText(QNome, sacado.Nome);
        q.setText(QEndereco, EnderecoSacado(sacado).texto());
        q.setText(QBairro, sacado.Endereco.Bairro);
        q.setText(QCep, sacado.Endereco.CEP());
        q.setText(QCidade, sacado.Endereco.Cidade);
        q.setText(QEstado, sacado.Endereco.Estado());
        q.finish();
    }

    // The lot trailer counts the lines before it, the file trailer every line.
    RecordWriter lt(lotTrailer());
    // Read before start, which adds the trailer's own line. With 3 titles this is 8: two headers
    // and six segments. The lot itself also has 8 lines, as the file header counted here stands in
    // for the lot trailer.
    const qsizetype antes = remessa.size();
    lt.start(remessa);
    lt.setNumber(TQuantidade, antes);
    lt.finish();

    RecordWriter ft(fileTrailer());
    ft.start(remessa);
    // Read after start, so this record counts itself: 10 for 3 titles.
    ft.setNumber(AQuantidade, remessa.size());
    ft.finish();
}

} // namespace bank_slips::cnab
