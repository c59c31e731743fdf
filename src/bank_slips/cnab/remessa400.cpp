/*
 * Holds the steps that 400-column remittances share, leaving the remaining fields to the caller.
 * The order is iniciarRemessa400, the header, one detail per title opened by iniciarDetalhe400 and
 * closed by encerrarDetalhe400, then fecharRemessa400. Between opening and closing, the caller
 * sets its own fields on the same writer.
 */
#include "remessa400.h"

#include "cnaberror.h"
#include "cnabrecords.h"
#include "cnabvalues.h"

namespace bank_slips::cnab {

void iniciarRemessa400(const TbsCobranca &cobranca, FileRecords &remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw CnabError(QStringLiteral("Não há títulos para gerar remessa"));
    // One record per title plus header and trailer.
    remessa.reserve(cobranca.Titulos.Count() + 2, 400);
}

void conferirBanco400(const TbsTitulo &titulo, const QString &codigo, const QString &nome)
{
    if (codigoBancoTitulo(titulo) != codigo)
        throw CnabError(QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(codigo, nome));
}

// Leaves the record open: the caller adds the remaining fields and calls finish itself.
void iniciarHeader400(RecordWriter &h, FileRecords &remessa, const TbsTitulo &primeiro)
{
    const TbsContaBancaria &conta = primeiro.Cedente.ContaBancaria;
    h.start(remessa);
    h.setContext(QStringLiteral("Cabeçalho da remessa"));
    h.setText(HAgencia, conta.CodigoAgencia);
    h.setText(HConta, conta.NumeroConta);
    h.setText(HDigitoConta, conta.DigitoConta);
    h.setText(HNomeCedente, primeiro.Cedente.Nome);
    h.setText(HBanco, codigoBancoTitulo(primeiro));
}

void iniciarDetalhe400(RecordWriter &d, FileRecords &remessa, const TbsTitulo &t)
{
    const TbsContaBancaria &conta = t.Cedente.ContaBancaria;
    d.start(remessa);
    // The lambda keeps a reference to the title, which must therefore outlive the writing of this
    // record.
    d.setContext([&t] { return contextoTitulo(t); });
    d.setNumber(DInscricaoCedente, codigoInscricao400(t.Cedente.TipoInscricao));
    d.setText(DCpfCnpjCedente, t.Cedente.NumeroCPFCGC);
    d.setText(DAgencia, conta.CodigoAgencia);
    d.setText(DConta, conta.NumeroConta);
    d.setText(DDigitoConta, conta.DigitoConta);
    d.setText(DSeuNumero, t.SeuNumero);
    d.setText(DNossoNumero, t.NossoNumero);
}

void encerrarDetalhe400(RecordWriter &d, const TbsPessoa &sacado, int sequencia)
{
    d.setNumber(DInscricaoSacado, codigoInscricao400(sacado.TipoInscricao));
    d.setText(DCpfCnpjSacado, sacado.NumeroCPFCGC);
    d.setText(DNomeSacado, sacado.Nome);
    d.setText(DEndereco, EnderecoSacado(sacado).texto());
    d.setText(DBairro, sacado.Endereco.Bairro);
    d.setText(DCep, sacado.Endereco.CEP());
    d.setText(DCidade, sacado.Endereco.Cidade);
    d.setText(DEstado, sacado.Endereco.Estado());
    d.setNumber(DSequencia, sequencia);
    d.finish();
}

void fecharRemessa400(const TbsCobranca &cobranca, FileRecords &remessa)
{
    RecordWriter tr(trailer400());
    tr.start(remessa);
    // Assumes a single detail per title: with 3 titles the header is 1, the details 2 to 4 and the
    // trailer 5.
    tr.setNumber(int(Trailer400::Sequencia), cobranca.Titulos.Count() + 2);
    tr.finish();
}

} // namespace bank_slips::cnab
