/*
 * Builds the sample batches the tests write out as remittance files, and holds the helpers that
 * read expected files and turn records into comparable text. Every batch builder starts from one
 * shared header, fills its titles with assignor and payer data, and hands the batch to the caller,
 * who owns it. The values are fixed, dates included, because the results are compared byte for
 * byte with stored files. On the reading side, a name becomes a path, the path bytes, and the
 * bytes Latin-1 lines, so one character always stands for one byte.
 */
#include "cnabtestdata.h"

#include <QFile>

using namespace bank_slips;

namespace cnabtest {

// The bank is a parameter because banks 341 and 653 share this account; the driver test also
// passes 237 to get a batch no writer takes. The branch digit and CodigoCedente keep their
// defaults.
void cedente341(TbsTitulo &t, const QString &banco)
{
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000195");
    t.Cedente.Nome = QStringLiteral("Frigorífico Boa Vista Ltda");
    t.Cedente.ContaBancaria.Banco.setCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("7");
}

namespace {

// Unlike cedente341, this one fixes the bank and also fills CodigoCedente and the branch digit.
void cedente104(TbsTitulo &t)
{
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000195");
    t.Cedente.Nome = QStringLiteral("Frigorífico Boa Vista Ltda");
    t.Cedente.CodigoCedente = QStringLiteral("123456");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("104"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("5");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("1234");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("6");
}

// The texts are UTF-8 literals and are decoded here, so accented names reach the title as proper
// characters.
void sacado(TbsTitulo &t, TTipoInscricao tipo, const char *doc, const char *nome, const char *rua,
            const char *numero, const char *complemento, const char *bairro, const char *cep,
            const char *cidade, const char *uf)
{
    t.Sacado.TipoInscricao = tipo;
    t.Sacado.NumeroCPFCGC = QString::fromUtf8(doc);
    t.Sacado.Nome = QString::fromUtf8(nome);
    t.Sacado.Endereco.Rua = QString::fromUtf8(rua);
    t.Sacado.Endereco.Numero = QString::fromUtf8(numero);
    t.Sacado.Endereco.Complemento = QString::fromUtf8(complemento);
    t.Sacado.Endereco.Bairro = QString::fromUtf8(bairro);
    // The postcode goes through a setter, and the batches hand it over in different shapes:
    // "79002", "01430-001", "01430001" and the four-digit "7908".
    t.Sacado.Endereco.setCEP(QString::fromUtf8(cep));
    t.Sacado.Endereco.Cidade = QString::fromUtf8(cidade);
    t.Sacado.Endereco.setEstado(QString::fromUtf8(uf));
}

// The part common to the sample batches. LayoutArquivo is not set here, so a caller that needs a
// given layout must set it.
std::unique_ptr<TbsCobranca> lote(int numero)
{
    auto c = std::make_unique<TbsCobranca>();
    c->NumeroArquivo = numero;
    // A fixed moment instead of the clock: a file made on another day must still equal the stored
    // one.
    c->DataArquivo = QDateTime(QDate(2025, 12, 17), QTime(10, 30, 45));
    c->TipoMovimento = tmRemessa;
    return c;
}

} // namespace

std::unique_ptr<TbsCobranca> lote341(const QString &banco, int titulos)
{
    auto c = lote(42);

    TbsTitulo a;
    cedente341(a, banco);
    a.SeuNumero = QStringLiteral("PED-1001");
    a.NossoNumero = QStringLiteral("12345678");
    a.Carteira = QStringLiteral("109");
    a.TipoOcorrencia = toRemessaRegistrar;
    a.NumeroDocumento = QStringLiteral("NF1001");
    a.DataVencimento = QDate(2026, 1, 15);
    a.ValorDocumento = Currency::fromCents(123456);
    a.EspecieDocumento = edDuplicataMercantil;
    a.AceiteDocumento = adNao;
    a.DataDocumento = QDate(2025, 12, 10);
    a.ValorMoraJuros = Currency::fromCents(41);
    a.ValorAbatimento = Currency::fromCents(1050);
    sacado(a, tiPessoaFisica, "12345678909", "João da Silva", "Rua das Acácias", "120", "", "Centro",
           "79002", "Campo Grande", "MS");
    c->Titulos.Add(a);
    // Only the value 1 stops here; any other count, 0 and 3 included, gives both titles.
    if (titulos == 1)
        return c;

    TbsTitulo b;
    cedente341(b, banco);
    b.SeuNumero = QStringLiteral("PED-1002");
    b.NossoNumero = QStringLiteral("87654321");
    b.Carteira = QStringLiteral("109");
    b.TipoOcorrencia = toRemessaBaixar;
    b.NumeroDocumento = QStringLiteral("NF1002");
    b.DataVencimento = QDate(2026, 2, 20);
    // The raw unit is a ten-thousandth, so 105000 is 10.50, whereas fromCents(105000) would be
    // 1050.00.
    b.ValorDocumento = Currency::fromRaw(105000); // 10.5
    b.EspecieDocumento = edNotaPromissoriaRural;
    b.AceiteDocumento = adSim;
    b.DataDocumento = QDate(2025, 12, 11);
    b.DataDesconto = QDate(2026, 1, 5);
    b.ValorDesconto = Currency::fromCents(500);
    b.ValorIOF = Currency::fromCents(12);
    sacado(b, tiPessoaJuridica, "11222333000181", "Agropecuária Três Irmãos S/A", "Av. Brasil", "2000",
           "Sala 3", "Jd. América", "01430-001", "São Paulo", "SP");
    c->Titulos.Add(b);
    return c;
}

std::unique_ptr<TbsCobranca> lote104Cnab240()
{
    auto c = lote(42);
    c->LayoutArquivo = laCNAB240;
    // Replaces the tmRemessa set by lote(); the driver test checks that a test remittance keeps
    // this type.
    c->TipoMovimento = tmRemessaTeste;

    TbsTitulo a;
    cedente104(a);
    a.TipoOcorrencia = toRemessaRegistrar;
    a.NossoNumero = QStringLiteral("12345678901");
    a.EmissaoBoleto = ebClienteEmite;
    a.SeuNumero = QStringLiteral("PED-2001");
    a.DataVencimento = QDate(2026, 1, 15);
    // Whole units: 1500.00, not 15.00.
    a.ValorDocumento = Currency::fromUnits(1500);
    a.EspecieDocumento = edDuplicataMercantil;
    a.AceiteDocumento = adNao;
    a.DataDocumento = QDate(2025, 12, 10);
    a.ValorMoraJuros = Currency::fromCents(50);
    // Interest starts one day after the due date of 15 January, and protest follows ten days after
    // it.
    a.DataMoraJuros = QDate(2026, 1, 16);
    a.DataProtesto = QDate(2026, 1, 25);
    sacado(a, tiOutro, "12345678909", "Maria Conceição Prado", "Rua Bahia", "45", "Fundos", "Vila Nova",
           "79100", "Dourados", "MS");
    c->Titulos.Add(a);

    TbsTitulo b;
    cedente104(b);
    b.TipoOcorrencia = toRemessaDispensarJuros;
    b.NossoNumero = QStringLiteral("12345678902");
    b.EmissaoBoleto = ebBancoEmite;
    b.SeuNumero = QStringLiteral("2002");
    b.DataVencimento = QDate(2026, 2, 1);
    b.ValorDocumento = Currency::fromCents(9999);
    b.EspecieDocumento = edRecibo;
    b.AceiteDocumento = adSim;
    b.DataDocumento = QDate(2025, 12, 11);
    b.ValorDesconto = Currency::fromCents(200);
    b.ValorIOF = Currency::fromCents(3);
    b.ValorAbatimento = Currency::fromCents(100);
    // Protest on the due date itself, a distance of zero days; the write-off date below lies 30
    // days after it, 1 February to 3 March.
    b.DataProtesto = QDate(2026, 2, 1);
    b.DataBaixa = QDate(2026, 3, 3);
    sacado(b, tiPessoaJuridica, "11222333000181", "Agropecuária Três Irmãos S/A", "Av. Brasil", "2000",
           "Sala 3", "Jd. América", "01430001", "São Paulo", "SP");
    c->Titulos.Add(b);
    return c;
}

std::unique_ptr<TbsCobranca> lote104Cnab400()
{
    auto c = lote(42);
    c->LayoutArquivo = laCNAB400;

    TbsTitulo a;
    cedente104(a);
    a.SeuNumero = QStringLiteral("PED-3001");
    a.NossoNumero = QStringLiteral("1234567890");
    a.Instrucoes = QStringList{QStringLiteral("Protestar 10 dias"), QStringLiteral("Multa 2%")};
    a.Carteira = QStringLiteral("1");
    a.DataVencimento = QDate(2026, 3, 10);
    a.ValorDocumento = Currency::fromCents(250075);
    a.DataDocumento = QDate(2025, 12, 12);
    // Kind and acceptance are not part of this layout: it always writes 09 and N.
    a.EspecieDocumento = edDuplicataMercantil;
    // Differs from the N the layout writes, so a writer that copied the title's value would show
    // in the comparison.
    a.AceiteDocumento = adSim;
    sacado(a, tiPessoaFisica, "12345678909", "José Antônio Peçanha", "Rua Goiás", "77", "Casa 2",
           "Coophavila", "7908", "Campo Grande", "MS");
    c->Titulos.Add(a);
    return c;
}

QString fixturePath(const QString &name)
{
    // XARVO_FIXTURES_DIR must be defined by the build as a string literal, since it is joined to
    // the next literal at compile time. The name may hold a subfolder, as in "golden/x.rem".
    return QStringLiteral(XARVO_FIXTURES_DIR "/bank_slips/cnab/") + name;
}

// A file that cannot be opened gives an empty array, just as an empty file does; a test that needs
// to tell them apart must check, as the golden test does.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList fixtureLines(const QString &name)
{
    QStringList lines = QString::fromLatin1(readBytes(fixturePath(name))).split(QStringLiteral("\r\n"));
    // A closing CR LF leaves an empty piece after the split: "a", "b", "" for two lines. Just that
    // one is dropped, so a blank line before it would stay visible.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList linesOf(const FileRecords &records)
{
    QStringList lines;
    for (qsizetype i = 0; i < records.size(); ++i)
        lines.append(QString::fromLatin1(records.at(i)));
    return lines;
}

// Each QString is a copy, so the result does not depend on the buffers behind the lines.
QStringList linesOf(const FileLines &lines)
{
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append(QString(lines.at(i)));
    return out;
}

// The reverse of linesOf. Each line's bytes go into a buffer held by the result, and the appended
// view points into it. The texts must be Latin-1, as toLatin1 cannot keep other characters.
FileLines fileLines(const QStringList &lines)
{
    FileLines out;
    for (const QString &line : lines) {
        const QByteArray bytes = line.toLatin1();
        // At least one byte is asked for, so an empty line also gets a buffer; its view still has
        // length 0.
        char *buffer = out.addBuffer(std::max<qsizetype>(bytes.size(), 1));
        std::copy(bytes.begin(), bytes.end(), buffer);
        out.append(QLatin1StringView(buffer, bytes.size()));
    }
    return out;
}

} // namespace cnabtest
