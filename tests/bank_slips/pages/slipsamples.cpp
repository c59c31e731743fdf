/*
 * Supplies filled-in titles to the slip tests and runs outside programs for them. A sample starts
 * from a bank's stored case, which brings the known bar code and typed line, and then receives
 * fixed parties, addresses and texts. Both functions report trouble as a non-fatal test failure
 * and return an empty result, so the calling test carries on with empty data.
 */
#include "slipsamples.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace bank_slips::test {

SlipSample amostra(const QString &banco)
{
    // The first matching row wins; later rows of the same bank are not reached.
    for (const BankCase &c : bankCases()) {
        if (c.banco != banco)
            continue;
        SlipSample s;
        s.codigoBarra = c.codigoBarra;
        s.linhaDigitavel = c.linhaDigitavel;
        TbsTitulo &t = s.titulo;
        // The assignments below overwrite what this call set. One that changed the bar code would
        // make the title disagree with the two strings copied from the row.
        t = tituloDe(c.banco, c.valores);
        // The slip of bank 341 prints a five-digit assignor code.
        if (banco == QLatin1String("341"))
            t.Cedente.CodigoCedente = QStringLiteral("54321");
        t.Cedente.Nome = QStringLiteral("Frigorífico Boa Vista Ltda");
        t.Cedente.RazaoSocial = QStringLiteral("Frigorífico Boa Vista Ltda");
        t.Cedente.TipoInscricao = tiPessoaJuridica;
        t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000195");
        t.Cedente.EnderecoCedente = QStringLiteral("Rodovia BR 153, km 12 - Zona Rural - Araguaína/TO");
        t.Cedente.Endereco.Rua = QStringLiteral("Rodovia BR 153");
        t.Cedente.Endereco.Numero = QStringLiteral("km 12");
        t.Cedente.Endereco.Bairro = QStringLiteral("Zona Rural");
        t.Cedente.Endereco.Cidade = QStringLiteral("Araguaína");
        t.Cedente.Endereco.setEstado(QStringLiteral("TO"));
        t.Cedente.Endereco.setCEP(QStringLiteral("77800-000"));
        t.Sacado.Nome = QStringLiteral("Açougue Central de Gurupi");
        t.Sacado.TipoInscricao = tiPessoaFisica;
        t.Sacado.NumeroCPFCGC = QStringLiteral("12345678909");
        t.Sacado.Endereco.Rua = QStringLiteral("Avenida Goiás");
        t.Sacado.Endereco.Numero = QStringLiteral("1500");
        t.Sacado.Endereco.Complemento = QStringLiteral("Sala 2");
        t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
        t.Sacado.Endereco.Cidade = QStringLiteral("Gurupi");
        t.Sacado.Endereco.setEstado(QStringLiteral("TO"));
        t.Sacado.Endereco.setCEP(QStringLiteral("77403010"));
        t.LocalPagamento = QStringLiteral("Pagável em qualquer banco até o vencimento");
        t.NumeroDocumento = QStringLiteral("NF4711");
        t.AceiteDocumento = adNao;
        t.EspecieDocumento = edDuplicataMercantil;
        // A date from the row is kept; otherwise a title due on 17/05/2024 gets 17/04/2024.
        if (!t.DataDocumento.isValid())
            t.DataDocumento = t.DataVencimento.addDays(-30);
        t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias do vencimento")};
        return s;
    }
    ADD_FAILURE() << "no bank case for " << banco.toStdString();
    return {};
}

QString executar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // Waits up to 60 seconds. A program that cannot start also ends up here, and the exit status
    // is tested before the exit code because a crash leaves the code without meaning.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " " << argumentos.join(u' ').toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace bank_slips::test
