// The remittance files of larger batches, byte for byte, against files kept
// from an earlier build of the writers: titles whose texts carry accents,
// lower case, characters no record can hold, texts longer than their
// fields, blanks around values, and every occurrence and kind of document,
// so a change in how records are put together shows as a changed byte.

#include "cnabdriver.h"
#include "cnabtestdata.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace bank_slips;
using namespace bank_slips::cnab;
using namespace cnabtest;

namespace {

// Texts of every sort; each title takes a few of them in turn.
const char *const kTextos[] = {
    "João da Silva",
    "  agropecuária três irmãos s/a  ",
    "ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ç Ñ àáâãä èéêë ìíîï òóôõö ùúûü ç ñ",
    "Łódź €uro ß Œuvre ÿ µ ½ ° ª º ¿ ¡ « » ×",
    "Rua \"A\" #12 (fundos) & cia; 50% {x} [y] <z> | \\ / ~ ^ ` ' @ $ * _ - + = : , .",
    "tab\there\tand\nnewline",
    "Nome muito comprido que passa de longe a largura de qualquer campo de texto do registro",
    "",
    " ",
    "x",
};
constexpr int kTextoCount = int(std::size(kTextos));

// Wraps round the ten texts, so texto(12) is the third one. The index must not be negative, as the
// remainder would then be negative too.
QString texto(int i)
{
    return QString::fromUtf8(kTextos[i % kTextoCount]);
}

// Chosen by title number modulo the list's length, so 60 titles use each of the nine at least six
// times. Adding or reordering entries changes the expected files; the same holds for kEspecies and
// kTextos.
const TTipoOcorrencia kOcorrencias341[] = {
    toRemessaRegistrar, toRemessaBaixar, toRemessaConcederAbatimento, toRemessaCancelarAbatimento,
    toRemessaAlterarVencimento, toRemessaAlterarNumeroControle, toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros,
};

const TEspecieDocumento kEspecies[] = {
    edDuplicataMercantil, edDuplicataMercantialIndicacao, edNotaPromissoria, edNotaPromissoriaRural,
    edNotaSeguro, edMensalidadeEscolar, edRecibo, edContrato, edCosseguros, edDuplicataServico,
    edDuplicataServicoIndicacao, edLetraCambio, edNotaDebito, edOutros,
};

// The i-th variation of a sample title: its texts, amounts and dates.
// seuNumero: the width of the layout's free-text our-number field, or 0
// where it takes a number.
void variar(TbsTitulo &t, int i, int seuNumero)
{
    // The cut counts characters, blanks included. Without a width the value is a plain number from
    // 3000 up.
    t.SeuNumero = seuNumero > 0 ? texto(i).left(seuNumero) : QString::number(3000 + i);
    // Each text field starts at a different offset, so one title mixes several sorts of text, and
    // over ten titles each of these fields meets all ten.
    t.NumeroDocumento = texto(i + 3);
    t.Sacado.Nome = texto(i + 1);
    t.Sacado.Endereco.Rua = texto(i + 2);
    t.Sacado.Endereco.Numero = QString::number(i * 37 % 5000);
    t.Sacado.Endereco.Complemento = texto(i + 5);
    t.Sacado.Endereco.Bairro = texto(i + 6);
    t.Sacado.Endereco.Cidade = texto(i + 7);
    t.Sacado.Endereco.setCEP(QString::number(1000000 + i * 7919 % 98000000));
    t.Sacado.TipoInscricao = i % 3 == 0 ? tiPessoaFisica : i % 3 == 1 ? tiPessoaJuridica : tiOutro;
    // The cast comes first because 3 * 987654321 already exceeds a 32-bit int. Adding 1 keeps the
    // amount above zero: title 0 is worth 0.01 and title 1 is worth 9,876,543.22.
    t.ValorDocumento = Currency::fromCents(qint64(i) * 987654321 % 99999999999 + 1);
    // Zero in every fourth title, and the discount in every fifth, so fields with and without an
    // amount are both written.
    t.ValorMoraJuros = Currency::fromCents(i % 4 == 0 ? 0 : i * 13);
    t.ValorDesconto = Currency::fromCents(i % 5 == 0 ? 0 : i * 7);
    t.ValorIOF = Currency::fromCents(i % 2 * 3);
    t.ValorAbatimento = Currency::fromCents(i % 3 * 100);
    t.DataVencimento = QDate(2026, 1, 1).addDays(i * 11);
    t.DataDocumento = QDate(2025, 12, 1).addDays(i % 30);
    // Even titles have no discount date though most still have a discount: title 2 has 0.14 and no
    // date.
    t.DataDesconto = i % 2 ? QDate(2026, 1, 1).addDays(i) : QDate();
    t.EspecieDocumento = kEspecies[i % int(std::size(kEspecies))];
    t.AceiteDocumento = i % 2 ? adSim : adNao;
}

std::unique_ptr<TbsCobranca> lote341Variado(const QString &banco)
{
    // Two batches are built because clearing the titles of c would also lose the sample; base
    // keeps it for copying.
    const auto base = lote341(banco, 1);
    auto c = lote341(banco, 1);
    c->Titulos.Clear();
    for (int i = 0; i < 60; ++i) {
        TbsTitulo t = base->Titulos[0];
        variar(t, i, 25);
        // From 10000000 to 16179011, so the number always has eight digits.
        t.NossoNumero = QString::number(10000000 + i * 104729);
        t.TipoOcorrencia = kOcorrencias341[i % int(std::size(kOcorrencias341))];
        c->Titulos.Add(t);
    }
    return c;
}

std::unique_ptr<TbsCobranca> lote104Variado(TLayoutArquivo layout)
{
    const auto base = layout == laCNAB240 ? lote104Cnab240() : lote104Cnab400();
    auto c = layout == laCNAB240 ? lote104Cnab240() : lote104Cnab400();
    c->Titulos.Clear();
    c->NumeroArquivo = 7;
    for (int i = 0; i < 60; ++i) {
        // The CNAB240 sample has two titles, which take turns; the CNAB400 one has a single title,
        // used each time.
        TbsTitulo t = base->Titulos[i % base->Titulos.Count()];
        variar(t, i, layout == laCNAB240 ? 11 : 0);
        // Eleven digits for CNAB240 and ten for CNAB400, as in the samples. The first does not fit
        // in 32 bits, hence the LL.
        t.NossoNumero = QString::number((layout == laCNAB240 ? 12345600000LL : 1234500000LL) + i * 7);
        if (layout == laCNAB400) {
            t.Instrucoes = QStringList{texto(i), texto(i + 4)};
            // Resets what variar has just set, so this must stay after that call.
            t.ValorMoraJuros = {};
            t.ValorDesconto = {};
            t.ValorIOF = {};
            t.ValorAbatimento = {};
            t.DataDesconto = {};
        } else {
            t.DataMoraJuros = i % 2 ? t.DataVencimento.addDays(1) : QDate();
            // Titles 20 and 40 get a distance of zero days, which puts the protest on the due
            // date.
            t.DataProtesto = i % 3 ? t.DataVencimento.addDays(i % 20) : QDate();
            t.DataBaixa = i % 4 ? t.DataVencimento.addDays(30 + i) : QDate();
            t.EmissaoBoleto = i % 2 ? ebBancoEmite : ebClienteEmite;
        }
        c->Titulos.Add(t);
    }
    return c;
}

// Holds a function instead of a finished batch, so each batch is built only when its turn comes,
// under its own trace.
struct Caso {
    const char *arquivo;
    std::function<std::unique_ptr<TbsCobranca>()> lote;
};

TEST(RemessaGolden, larger_batches_are_written_byte_for_byte_as_before)
{
    const Caso casos[] = {
        {"remessa400_341_variada.rem", [] { return lote341Variado(QStringLiteral("341")); }},
        {"remessa400_653_variada.rem", [] { return lote341Variado(QStringLiteral("653")); }},
        {"remessa240_104_variada.rem", [] { return lote104Variado(laCNAB240); }},
        {"remessa400_104_variada.rem", [] { return lote104Variado(laCNAB400); }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        const auto c = caso.lote();
        c->NomeArquivo = dir.filePath(QString::fromLatin1(caso.arquivo));
        ASSERT_TRUE(CnabDriver::gerarRemessa(*c));
        const QByteArray written = readBytes(c->NomeArquivo);
        const QByteArray expected = readBytes(fixturePath(QStringLiteral("golden/") + QLatin1String(caso.arquivo)));
        // readBytes gives nothing for a missing file, so this separates an absent expected file
        // from a difference in content.
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(written.size(), expected.size());
        // The first differing line, for a readable failure.
        const QList<QByteArray> w = written.split('\n'), e = expected.split('\n');
        // Indexing w by the length of e stays in range: with equal total sizes, a file with fewer
        // line feeds must differ in one of its own lines, and ASSERT_EQ stops there.
        for (qsizetype i = 0; i < e.size(); ++i)
            ASSERT_EQ(w[i], e[i]) << "line " << i + 1;
        EXPECT_EQ(written, expected);
    }
}

} // namespace
