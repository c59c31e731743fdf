/*
 * Writes a remittance whose bank code and name come from the rule passed in, so the same layouts
 * serve more than one bank. gerar empties the file, writes the header from the first title, one
 * detail per title and the trailer, with shared helpers filling the common fields. Two functions
 * turn the title's movement and document kind into the numbers the detail carries; they differ on
 * an unlisted value, as the first throws and the second falls back to 99. When a CnabError leaves
 * gerar, the file may hold a header and some details, so its content is not to be used.
 */
#include "remessa400banco341.h"

#include "cnaberror.h"
#include "cnabvalues.h"
#include "remessa400.h"

namespace bank_slips::cnab {

namespace {

// These continue from the shared identifiers: HNomeBanco is 5 and HData is 6. An identifier
// belongs to its own file's layout, as bank 104 gives 5 to its date.
enum Header { HNomeBanco = Remessa400HeaderFim, HData };

const RecordLayout &header()
{
    // Agency, account and digit take columns 27 to 38, with two zeros before a 5 column account.
    // There is no file number in this header: the blanks from 101 run up to the sequence at 395.
    static const RecordLayout layout("header", 400, RecordLayout::Coverage::Full, {
        {NoField, "Identificacao", 1, 11, FieldKind::Constant, "01REMESSA01"},
        {NoField, "Servico", 12, 15, FieldKind::Constant, "COBRANCA       "},
        {HAgencia, "Cedente.ContaBancaria.CodigoAgencia", 27, 4, FieldKind::Numeric},
        {NoField, "Zeros", 31, 2, FieldKind::Zeros},
        {HConta, "Cedente.ContaBancaria.NumeroConta", 33, 5, FieldKind::Numeric},
        {HDigitoConta, "Cedente.ContaBancaria.DigitoConta", 38, 1, FieldKind::Text},
        {NoField, "Brancos", 39, 8, FieldKind::Blanks},
        {HNomeCedente, "Cedente.Nome", 47, 30, FieldKind::Text},
        {HBanco, "Banco.Codigo", 77, 3, FieldKind::Numeric},
        // The bank's display name is for people reading the file; the bank
        // goes by the code above, so a longer name is shortened.
        {HNomeBanco, "Banco.Nome", 80, 15, FieldKind::Text},
        {HData, "DataArquivo", 95, 6, FieldKind::Date6},
        {NoField, "Brancos", 101, 294, FieldKind::Blanks},
        {NoField, "Sequencia", 395, 6, FieldKind::Constant, "000001"},
    });
    return layout;
}

// The first of these is 16, right after the shared detail identifiers. A new field needs an
// identifier here, a row in the layout and a set call in gerar's loop.
enum Detail {
    DCarteira = Remessa400DetalheFim, DOcorrencia, DNumeroDocumento, DVencimento, DValor, DBanco,
    DEspecie, DAceite, DDataDocumento, DJuros, DDataDesconto, DDesconto, DIof, DAbatimento
};

const RecordLayout &detail()
{
    // The fields cover columns 1 to 400 in order, so a changed width must be made up elsewhere:
    // the payer's name takes 30 columns from 235, and 10 blanks bring the address to 275. The five
    // fields from 161 to 218 carry the interest, the discount date, the discount, the IOF and the
    // deduction.
    static const RecordLayout layout("detalhe", 400, RecordLayout::Coverage::Full, {
        {NoField, "TipoRegistro", 1, 1, FieldKind::Constant, "1"},
        {DInscricaoCedente, "Cedente.TipoInscricao", 2, 2, FieldKind::Numeric},
        {DCpfCnpjCedente, "Cedente.NumeroCPFCGC", 4, 14, FieldKind::Numeric},
        {DAgencia, "Cedente.ContaBancaria.CodigoAgencia", 18, 4, FieldKind::Numeric},
        {NoField, "Zeros", 22, 2, FieldKind::Zeros},
        {DConta, "Cedente.ContaBancaria.NumeroConta", 24, 5, FieldKind::Numeric},
        {DDigitoConta, "Cedente.ContaBancaria.DigitoConta", 29, 1, FieldKind::Text},
        {NoField, "Brancos", 30, 8, FieldKind::Blanks},
        {DSeuNumero, "SeuNumero", 38, 25, FieldKind::Text},
        {DNossoNumero, "NossoNumero", 63, 8, FieldKind::Numeric},
        {NoField, "Zeros", 71, 13, FieldKind::Zeros},
        {DCarteira, "Carteira", 84, 3, FieldKind::Numeric},
        {NoField, "Brancos", 87, 21, FieldKind::Blanks},
        {NoField, "CodigoCarteira", 108, 1, FieldKind::Constant, "I"},
        {DOcorrencia, "TipoOcorrencia", 109, 2, FieldKind::Numeric},
        {DNumeroDocumento, "NumeroDocumento", 111, 10, FieldKind::Text},
        {DVencimento, "DataVencimento", 121, 6, FieldKind::Date6},
        {DValor, "ValorDocumento", 127, 13, FieldKind::Money},
        {DBanco, "Banco.Codigo", 140, 3, FieldKind::Numeric},
        {NoField, "AgenciaCobradora", 143, 5, FieldKind::Zeros},
        {DEspecie, "EspecieDocumento", 148, 2, FieldKind::Numeric},
        {DAceite, "AceiteDocumento", 150, 1, FieldKind::Text},
        {DDataDocumento, "DataDocumento", 151, 6, FieldKind::Date6},
        {NoField, "Brancos", 157, 4, FieldKind::Blanks},
        {DJuros, "ValorMoraJuros", 161, 13, FieldKind::Money},
        {DDataDesconto, "DataDesconto", 174, 6, FieldKind::Date6},
        {DDesconto, "ValorDesconto", 180, 13, FieldKind::Money},
        {DIof, "ValorIOF", 193, 13, FieldKind::Money},
        {DAbatimento, "ValorAbatimento", 206, 13, FieldKind::Money},
        {DInscricaoSacado, "Sacado.TipoInscricao", 219, 2, FieldKind::Numeric},
        {DCpfCnpjSacado, "Sacado.NumeroCPFCGC", 221, 14, FieldKind::Numeric},
        {DNomeSacado, "Sacado.Nome", 235, 30, FieldKind::Text},
        {NoField, "Brancos", 265, 10, FieldKind::Blanks},
        {DEndereco, "Sacado.Endereco", 275, 40, FieldKind::Text},
        {DBairro, "Sacado.Endereco.Bairro", 315, 12, FieldKind::Text},
        {DCep, "Sacado.Endereco.CEP", 327, 8, FieldKind::TextZeros},
        {DCidade, "Sacado.Endereco.Cidade", 335, 15, FieldKind::Text},
        {DEstado, "Sacado.Endereco.Estado", 350, 2, FieldKind::TextRight},
        {NoField, "Brancos", 352, 43, FieldKind::Blanks},
        {DSequencia, "Sequencia", 395, 6, FieldKind::Numeric},
    });
    return layout;
}

// Gives the movement number for columns 109 and 110. Only the listed movements can be sent; a
// return movement, or any other without a case, stops the whole remittance instead of going out
// under a wrong number.
int codigoOcorrencia(const TbsTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return 1;
    case toRemessaBaixar: return 2;
    case toRemessaConcederAbatimento: return 4;
    case toRemessaCancelarAbatimento: return 5;
    case toRemessaAlterarVencimento: return 6;
    case toRemessaAlterarNumeroControle: return 8;
    case toRemessaProtestar: return 9;
    case toRemessaCancelarInstrucaoProtesto: return 18;
    case toRemessaDispensarJuros: return 47;
    default:
        // The title's two numbers go into the message so that the user can find it in the batch.
        throw CnabError(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
                            .arg(titulo.NossoNumero, titulo.SeuNumero));
    }
}

// Gives the document kind for columns 148 and 149. Several kinds share a number: a duplicata
// mercantil and its indicacao form are both 1, so the record no longer tells them apart.
int codigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: case edDuplicataMercantialIndicacao: return 1;
    case edNotaPromissoria: case edNotaPromissoriaRural: return 2;
    case edNotaSeguro: return 3;
    case edMensalidadeEscolar: return 4;
    case edRecibo: return 5;
    case edContrato: return 6;
    case edCosseguros: return 7;
    case edDuplicataServico: case edDuplicataServicoIndicacao: return 8;
    case edLetraCambio: return 9;
    case edNotaDebito: return 13;
    // A kind without a number of its own is sent as 99 and does not stop the file, so a kind newly
    // added to the enum passes silently until it gets a case.
    default: return 99;
    }
}

} // namespace

void Remessa400Banco341::gerar(const BankRule &banco, const TbsCobranca &cobranca,
                               FileRecords &remessa)
{
    iniciarRemessa400(cobranca, remessa);
    // Read once, as the same code and name serve the header, the check of each title and the bank
    // field of each detail.
    const QString codigo = banco.CodigoBanco();
    const QString nome = banco.GetNomeBanco();

    RecordWriter h(header());
    // The first title can be taken because an empty batch was refused just above. The assignor
    // fields come from it alone; the bank of that title is compared with the rule only in the
    // first turn of the loop.
    iniciarHeader400(h, remessa, cobranca.Titulos[0]);
    h.setText(HNomeBanco, nome);
    h.setDate(HData, cobranca.DataArquivo.date());
    h.finish();

    // The writer is reused from title to title, so each field of the layout that is not fixed has
    // to be set between iniciarDetalhe400 and encerrarDetalhe400.
    RecordWriter d(detail());
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        anteciparTitulos(cobranca.Titulos, i);
        const TbsTitulo &t = cobranca.Titulos[i];
        // Checked before the detail is started, so a title of another bank leaves no record of its
        // own behind.
        conferirBanco400(t, codigo, nome);
        iniciarDetalhe400(d, remessa, t);
        d.setText(DCarteira, t.Carteira);
        // This may throw when the detail is already started, which leaves an unfinished record in
        // the file.
        d.setNumber(DOcorrencia, codigoOcorrencia(t));
        d.setText(DNumeroDocumento, t.NumeroDocumento);
        d.setDate(DVencimento, t.DataVencimento);
        d.setMoney(DValor, centavos(t.ValorDocumento));
        d.setText(DBanco, codigo);
        d.setNumber(DEspecie, codigoEspecie(t.EspecieDocumento));
        // Only adSim gives A; any other value of AceiteDocumento is written as N.
        d.setText(DAceite, t.AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"));
        d.setDate(DDataDocumento, t.DataDocumento);
        d.setMoney(DJuros, centavos(t.ValorMoraJuros));
        // The discount date and the amounts around it are set for every title, with no test for
        // whether it has a discount, so how an absent one looks is decided by the field kinds.
        d.setDate(DDataDesconto, t.DataDesconto);
        d.setMoney(DDesconto, centavos(t.ValorDesconto));
        d.setMoney(DIof, centavos(t.ValorIOF));
        d.setMoney(DAbatimento, centavos(t.ValorAbatimento));
        // The sequence counts the header as 1: a batch of three titles has details 2, 3 and 4.
        encerrarDetalhe400(d, t.Sacado, i + 2);
    }

    fecharRemessa400(cobranca, remessa);
}

} // namespace bank_slips::cnab
