/*
 * Builds the remittance for bank 104 in one pass: gerar empties the file, writes the header from
 * the batch's first title, then one detail per title and the trailer. Two static tables hold the
 * column positions; shared helpers fill the fields the banks have in common, and gerar sets the
 * rest by identifier. Each title must pass a bank check and then naoTransmitido before its detail
 * is started. A refusal is thrown as a CnabError and nothing here removes the records already
 * written, so a caller that catches it must not use the file.
 */
#include "remessa400banco104.h"

#include "cnaberror.h"
#include "cnabvalues.h"
#include "remessa400.h"

namespace bank_slips::cnab {

namespace {

const QString kBanco = QStringLiteral("104");
// Used only in the call to conferirBanco400. The name printed in the header is a separate constant
// in the layout, padded to its 15 columns, so changing one does not change the other.
const QString kNomeBanco = QStringLiteral("Caixa Econ. Federal");

// Numbering starts after the shared identifiers, so HData is 5 and HNumero is 6, and neither
// collides with HAgencia to HBanco, which are 0 to 4.
enum Header { HData = Remessa400HeaderFim, HNumero };

const RecordLayout &header()
{
    // The fields run without a gap from column 1 to 400, so widening one means moving those after
    // it: NumeroArquivo starts at 390 and takes 5 columns, which puts Sequencia at 395.
    static const RecordLayout layout("header", 400, RecordLayout::Coverage::Full, {
        {NoField, "Identificacao", 1, 11, FieldKind::Constant, "01REMESSA01"},
        {NoField, "Servico", 12, 15, FieldKind::Constant, "COBRANCA       "},
        {HAgencia, "Cedente.ContaBancaria.CodigoAgencia", 27, 4, FieldKind::Numeric},
        {HConta, "Cedente.ContaBancaria.NumeroConta", 31, 11, FieldKind::Numeric},
        {HDigitoConta, "Cedente.ContaBancaria.DigitoConta", 42, 1, FieldKind::Text},
        {NoField, "Brancos", 43, 4, FieldKind::Blanks},
        {HNomeCedente, "Cedente.Nome", 47, 30, FieldKind::Text},
        {HBanco, "Banco.Codigo", 77, 3, FieldKind::Numeric},
        {NoField, "NomeBanco", 80, 15, FieldKind::Constant, "C ECON FEDERAL "},
        {HData, "DataArquivo", 95, 6, FieldKind::Date6},
        {NoField, "Brancos", 101, 289, FieldKind::Blanks},
        {HNumero, "NumeroArquivo", 390, 5, FieldKind::Numeric},
        {NoField, "Sequencia", 395, 6, FieldKind::Constant, "000001"},
    });
    return layout;
}

// The shared detail identifiers take 0 to 15, so these start at 16. They are meaningful only with
// the layout below, since another bank's file gives the same numbers to other fields.
enum Detail {
    DDigitoNossoNumero = Remessa400DetalheFim, DInstrucoes, DCarteira, DNumeroDocumento, DVencimento,
    DValor, DBanco, DDataDocumento
};

const RecordLayout &detail()
{
    // Columns 161 to 218 are one block of 58 zeros, where a layout that transmits these amounts
    // has four of 13 columns and a date of 6. naoTransmitido must keep refusing titles with such
    // amounts for as long as the block is fixed. The occurrence at 109 is likewise the constant
    // 01.
    static const RecordLayout layout("detalhe", 400, RecordLayout::Coverage::Full, {
        {NoField, "TipoRegistro", 1, 1, FieldKind::Constant, "1"},
        {DInscricaoCedente, "Cedente.TipoInscricao", 2, 2, FieldKind::Numeric},
        {DCpfCnpjCedente, "Cedente.NumeroCPFCGC", 4, 14, FieldKind::Numeric},
        {DAgencia, "Cedente.ContaBancaria.CodigoAgencia", 18, 4, FieldKind::Numeric},
        {DConta, "Cedente.ContaBancaria.NumeroConta", 22, 11, FieldKind::Numeric},
        {DDigitoConta, "Cedente.ContaBancaria.DigitoConta", 33, 1, FieldKind::Text},
        {NoField, "Brancos", 34, 2, FieldKind::Blanks},
        {NoField, "Zeros", 36, 2, FieldKind::Zeros},
        {DSeuNumero, "SeuNumero", 38, 25, FieldKind::Text},
        {DNossoNumero, "NossoNumero", 63, 10, FieldKind::Numeric},
        {DDigitoNossoNumero, "DigitoNossoNumero", 73, 1, FieldKind::Numeric},
        {NoField, "Brancos", 74, 3, FieldKind::Blanks},
        {DInstrucoes, "Instrucoes", 77, 30, FieldKind::Text},
        {DCarteira, "Carteira", 107, 2, FieldKind::Numeric},
        {NoField, "Ocorrencia", 109, 2, FieldKind::Constant, "01"},
        {DNumeroDocumento, "SeuNumero", 111, 10, FieldKind::Text},
        {DVencimento, "DataVencimento", 121, 6, FieldKind::Date6},
        {DValor, "ValorDocumento", 127, 13, FieldKind::Money},
        {DBanco, "Banco.Codigo", 140, 3, FieldKind::Numeric},
        {NoField, "AgenciaCobradora", 143, 5, FieldKind::Zeros},
        {NoField, "Especie", 148, 2, FieldKind::Constant, "09"},
        {NoField, "Aceite", 150, 1, FieldKind::Constant, "N"},
        {DDataDocumento, "DataDocumento", 151, 6, FieldKind::Date6},
        {NoField, "Brancos", 157, 4, FieldKind::Blanks},
        {NoField, "JurosDescontoIofAbatimento", 161, 58, FieldKind::Zeros},
        {DInscricaoSacado, "Sacado.TipoInscricao", 219, 2, FieldKind::Numeric},
        {DCpfCnpjSacado, "Sacado.NumeroCPFCGC", 221, 14, FieldKind::Numeric},
        {DNomeSacado, "Sacado.Nome", 235, 40, FieldKind::Text},
        {DEndereco, "Sacado.Endereco", 275, 40, FieldKind::Text},
        {DBairro, "Sacado.Endereco.Bairro", 315, 12, FieldKind::Text},
        {DCep, "Sacado.Endereco.CEP", 327, 8, FieldKind::TextZeros},
        {DCidade, "Sacado.Endereco.Cidade", 335, 15, FieldKind::Text},
        {DEstado, "Sacado.Endereco.Estado", 350, 2, FieldKind::TextRight},
        {NoField, "Zeros", 352, 16, FieldKind::Zeros},
        {NoField, "Brancos", 368, 22, FieldKind::Blanks},
        {NoField, "Zeros", 390, 4, FieldKind::Constant, "0000"},
        {NoField, "Moeda", 394, 1, FieldKind::Constant, "1"},
        {DSequencia, "Sequencia", 395, 6, FieldKind::Numeric},
    });
    return layout;
}

// What this layout cannot say about a title, or an empty text.
QString naoTransmitido(const TbsTitulo &t)
{
    // The movement is tested first and returns alone: for a title that is not a registration, the
    // amounts are not looked at.
    if (t.TipoOcorrencia != toRemessaRegistrar)
        return QStringLiteral("o layout CNAB400 do banco 104 só registra títulos e não transmite "
                              "outras ocorrências (baixa, alterações, protesto)");
    // The amounts found are collected so that one message names them together: a title with
    // interest and IOF yields "juros, IOF".
    QStringList valores;
    if (t.ValorMoraJuros > Currency())
        valores << QStringLiteral("juros");
    if (t.ValorDesconto > Currency())
        valores << QStringLiteral("desconto");
    if (t.ValorIOF > Currency())
        valores << QStringLiteral("IOF");
    if (t.ValorAbatimento > Currency())
        valores << QStringLiteral("abatimento");
    if (!valores.isEmpty())
        return QStringLiteral("o layout CNAB400 do banco 104 não transmite %1")
            .arg(valores.join(QStringLiteral(", ")));
    // The empty text is what gerar tests for to let the title through.
    return {};
}

} // namespace

void Remessa400Banco104::gerar(const TbsCobranca &cobranca, FileRecords &remessa)
{
    iniciarRemessa400(cobranca, remessa);

    RecordWriter h(header());
    // Titulos[0] exists because iniciarRemessa400 has already refused a batch without titles. Its
    // bank is checked only when the loop reaches it, after the header is written.
    iniciarHeader400(h, remessa, cobranca.Titulos[0]);
    h.setDate(HData, cobranca.DataArquivo.date());
    h.setNumber(HNumero, cobranca.NumeroArquivo);
    h.finish();

    // One writer serves all the details: iniciarDetalhe400 starts a new record with it and
    // encerrarDetalhe400 ends that record, so the fields in between must be set again for each
    // title.
    RecordWriter d(detail());
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        anteciparTitulos(cobranca.Titulos, i);
        const TbsTitulo &t = cobranca.Titulos[i];
        conferirBanco400(t, kBanco, kNomeBanco);
        const QString recusa = naoTransmitido(t);
        // Both texts go into a single arg call, so a percent sign followed by a digit in the
        // title's own data is not taken for a placeholder.
        if (!recusa.isEmpty())
            throw CnabError(QStringLiteral("%1: %2; use o layout CNAB240 para este título")
                                .arg(contextoTitulo(t), recusa));
        iniciarDetalhe400(d, remessa, t);
        d.setText(DDigitoNossoNumero, t.CalcularDigitoNossoNumero());
        d.setText(DInstrucoes, t.Instrucoes.join(u' '));
        d.setText(DCarteira, t.Carteira);
        // This layout has no use for NumeroDocumento: the 10 columns at 111 take SeuNumero, which
        // also has the 25 columns at 38.
        d.setText(DNumeroDocumento, t.SeuNumero);
        d.setDate(DVencimento, t.DataVencimento);
        d.setMoney(DValor, centavos(t.ValorDocumento));
        d.setText(DBanco, kBanco);
        d.setDate(DDataDocumento, t.DataDocumento);
        // The header is record 1, so the title at index 0 is record 2 and the one at index 2 is
        // record 4.
        encerrarDetalhe400(d, t.Sacado, i + 2);
    }

    fecharRemessa400(cobranca, remessa);
}

} // namespace bank_slips::cnab
