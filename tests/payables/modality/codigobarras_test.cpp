// Slip and collection codes built from the FEBRABAN check-digit rules: the
// right ones convert both ways and tell value, due date, segment and value
// identifier; wrong digits, lengths and letters get the user's message.
#include "codigobarras.h"

#include "imprimetexto.h"

#include <gtest/gtest.h>

using namespace modalidade;

namespace {

// One slip in its two forms: the 44-digit bar code and the 47-digit line typed by hand, which
// regroups the same digits and adds a check digit to each of its first three fields.
struct Boleto
{
    const char *codigo;
    const char *linha;
    const char *banco;
    // Four digits that count days; 0 stands for a slip without a due date, paired here with an
    // invalid QDate.
    int fator;
    QDate vencimento;
    double valor;
};

// In the first slip 3419 is bank and currency, 4 the general digit, 9920 the due-date factor,
// 0000123456 the value 1234.56 and the last 25 digits the free field. The line opens with 3419 and
// 10900 from the free field; modulo 10 over those nine digits sums to 32, so their check digit is
// 40 - 32 = 8.
const Boleto boletos[] = {
    {"34194992000001234561090000012345678123412340", "34191090080001234567481234123404499200000123456", "341",
     9920, QDate(2024, 12, 4), 1234.56},
    {"23798100000001500003381260000000001234500000", "23793381286000000000412345000009810000000150000", "237",
     1000, QDate(2025, 2, 22), 1500.00},
    {"00198000000000000000000002817536000000012317", "00190000090281753600200000123174800000000000000", "001",
     0, QDate(), 0.0},
    {"10497999909999999991234567890123456789012345", "10491234566789012345767890123457799990999999999", "104",
     9999, QDate(2025, 2, 21), 9999999.99},
    {"03392150000000000019123456700000123456780101", "03399123475670000012034567801013215000000000001", "033",
     1500, QDate(2026, 7, 7), 0.01},
};

// Fixed so that the cycle chosen for a factor does not depend on the day the test runs: from here
// 9920 is nearer to 2024-12-04 than to its repeat 9000 days later, and 1500 nearer to 2026-07-07
// than to its date in 2001.
const QDate referencia(2026, 1, 15);

} // namespace

TEST(Boleto, CodigoELinhaConvertemNosDoisSentidos)
{
    for (const Boleto &b : boletos) {
        SCOPED_TRACE(b.codigo);
        CodigoBoleto pelaBarra, pelaLinha;
        ASSERT_EQ(DecompoeBoleto(QString::fromLatin1(b.codigo), referencia, pelaBarra), QString());
        ASSERT_EQ(DecompoeBoleto(QString::fromLatin1(b.linha), referencia, pelaLinha), QString());
        for (const CodigoBoleto &r : {pelaBarra, pelaLinha}) {
            EXPECT_EQ(r.codigoBarra, QString::fromLatin1(b.codigo));
            EXPECT_EQ(r.linhaDigitavel, QString::fromLatin1(b.linha));
            // Compared as text, which keeps the leading zeros of 001 and 033.
            EXPECT_EQ(r.banco, QString::fromLatin1(b.banco));
            EXPECT_EQ(r.fatorVencimento, b.fator);
            EXPECT_EQ(r.vencimento, b.vencimento);
            EXPECT_DOUBLE_EQ(r.valor, b.valor);
        }
    }
}

TEST(Boleto, LinhaComSeparadoresComoOBancoImprime)
{
    CodigoBoleto r;
    EXPECT_EQ(DecompoeBoleto(u"34191.09008 00012.345674 81234.123404 4 99200000123456", referencia, r), QString());
    EXPECT_EQ(r.codigoBarra, QStringLiteral("34194992000001234561090000012345678123412340"));
}

TEST(Boleto, RecusasComMensagemClara)
{
    // With 43 or 45 digits the text is judged as a bar code, with 46 or 48 as a line, so the
    // length alone picks the message; the empty text falls on the bar-code side.
    const struct
    {
        const char *texto;
        QString mensagem;
    } casos[] = {
        // general digit (position 5) wrong
        {"34195992000001234561090000012345678123412340", msgDigitoVerificador()},
        // a free-field digit changed: the general digit no longer matches
        {"34194992000001234561090000012345678123412341", msgDigitoVerificador()},
        // first field digit of the line wrong
        {"34191090090001234567481234123404499200000123456", msgDigitoVerificador()},
        // only the line's general digit (position 33) wrong: the fields still check
        {"34191090080001234567481234123404599200000123456", msgDigitoVerificador()},
        // wrong lengths
        {"3419499200000123456109000001234567812341234", msgQuantidadeCodigoBarra()},
        {"341949920000012345610900000123456781234123400", msgQuantidadeCodigoBarra()},
        {"3419109008000123456748123412340449920000012345", msgQuantidadeLinhaDigitavel()},
        {"341910900800012345674812341234044992000001234567", msgQuantidadeLinhaDigitavel()},
        {"", msgQuantidadeCodigoBarra()},
        // letters
        {"3419499200000123456109000001234567812341234O", msgCodigoNaoNumerico()},
        {"34191090080001234567481234123404499200000123A56", msgCodigoNaoNumerico()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        CodigoBoleto r;
        EXPECT_EQ(DecompoeBoleto(QString::fromLatin1(c.texto), referencia, r), c.mensagem);
        // A refusal must not leave a bar code in the result.
        EXPECT_TRUE(r.codigoBarra.isEmpty());
    }
    // The single checks name the same faults.
    EXPECT_EQ(ConfereLinhaDigitavelBoleto(u"34191090080001234567481234123404599200000123456"), msgDigitoVerificador());
    EXPECT_EQ(ConfereCodigoBarraBoleto(u"34194992000001234561090000012345678123412340"), QString());
}

TEST(Boleto, FatorDeVencimentoEscolheOCicloMaisProximo)
{
    // Factors run from 1000 to 9999 and then restart, so factor 1000 falls on 2000-07-03 and again
    // 9000 days later on 2025-02-22. The reference date picks between them; 9999 belongs to the
    // day just before the restart.
    EXPECT_EQ(DataDoFatorVencimento(1000, QDate(2001, 1, 1)), QDate(2000, 7, 3));
    EXPECT_EQ(DataDoFatorVencimento(1000, QDate(2025, 3, 1)), QDate(2025, 2, 22));
    EXPECT_EQ(DataDoFatorVencimento(9999, QDate(2025, 3, 1)), QDate(2025, 2, 21));
    EXPECT_FALSE(DataDoFatorVencimento(0, QDate(2025, 3, 1)).isValid());
}

namespace {

// A collection code of 44 digits and its 48-digit line, cut into four blocks of 11 digits plus a
// check digit.
struct Conta
{
    const char *codigo;
    const char *linha;
    QChar segmento;
    // 6 and 7 take their check digits by modulo 10, 8 and 9 by modulo 11; 6 and 8 mark an amount
    // in money, 7 and 9 do not.
    int identificador;
    double valor;
    QDate vencimento; // with no issue-date limit
    bool valorMonetario;
};

// In the first code the value is 00001234567, the eleven digits after the general digit, and the
// free field starts at position 20 with 20270315. In the last one the weighted sum is 155, which
// is 14 times 11 plus 1; 11 - 1 = 10 does not fit one digit, so 0 is used.
const Conta contas[] = {
    // utility bill, segment 2, value identifier 6 (modulo 10), due date in the free field
    {"82620000123456700012027031512345678901234567", "826200001236456700012028703151234563789012345672", u'2', 6,
     12345.67, QDate(2027, 3, 15), true},
    // segment 6 moves the free field to 24-44
    {"86610000000500012345678202712310000000000001", "866100000003500012345673820271231004000000000018", u'6', 6,
     50.00, QDate(2027, 12, 31), true},
    // identifier 7: modulo 10, a reference quantity and no date in the free field
    {"81760000000010001799999999999999999999999999", "817600000001010001799997999999999991999999999991", u'1', 7,
     1.00, QDate(), false},
    // identifier 8: modulo 11
    {"85820000009876500012026063000000000000000001", "858200000090876500012025606300000003000000000019", u'5', 8,
     987.65, QDate(2026, 6, 30), true},
    // identifier 9 with zero value
    {"85950000000000012340000000000000000000000000", "859500000000000012340006000000000000000000000000", u'5', 9,
     0.0, QDate(), false},
    // 29 February of a common year is no date
    {"83830000000000100022026022999999999999999999", "838300000004000100022022602299999992999999999997", u'3', 8,
     0.01, QDate(), true},
    // modulo 11 whose remainder is 1: general digit 0
    {"82800000000000300012027010100000000000000000", "828000000001000300012020701010000006000000000000", u'2', 8,
     0.03, QDate(2027, 1, 1), true},
};

} // namespace

TEST(ContaTributo, CodigoELinhaConvertemNosDoisSentidos)
{
    for (const Conta &c : contas) {
        SCOPED_TRACE(c.codigo);
        TCodBarFEBRABAN r;
        // An invalid QDate as issue date means no lower limit for the due date.
        ASSERT_EQ(DecompoeCodBarFEBRABAN(QString::fromLatin1(c.codigo), QDate(), r), QString());
        EXPECT_EQ(r.codigoBarra, QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.linhaDigitavel(), QString::fromLatin1(c.linha));
        // Each block takes 12 characters with its digit, so the third starts at offset 24.
        EXPECT_EQ(r.linhaDigitavelBloco3, QString::fromLatin1(c.linha).mid(24, 12));
        EXPECT_EQ(r.segmento, c.segmento);
        EXPECT_EQ(r.identificadorValor, c.identificador);
        EXPECT_DOUBLE_EQ(r.Valor, c.valor);
        EXPECT_EQ(r.DataVencimento, c.vencimento);
        EXPECT_EQ(r.valorMonetario(), c.valorMonetario);
        EXPECT_EQ(VencimentoCodBarValido(QString::fromLatin1(c.codigo), QDate()), c.vencimento.isValid());

        QString codigo;
        EXPECT_EQ(CodBarDaLinhaFEBRABAN(QString::fromLatin1(c.linha), codigo), QString());
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        // The third digit of the line is the value identifier; it selects the modulo for the four
        // blocks.
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(ConfereBlocoLinhaDigitavel(QString::fromLatin1(c.linha).mid(12 * b, 12), QChar(c.linha[2])),
                      QString());
    }
}

TEST(ContaTributo, VencimentoAnteriorAEmissaoNaoConta)
{
    const QString codigo = QStringLiteral("86610000000500012345678202712310000000000001");
    TCodBarFEBRABAN r;
    // A due date equal to the issue date still counts. With an issue date one day later the same
    // code still decomposes without a message, but its date is dropped.
    ASSERT_EQ(DecompoeCodBarFEBRABAN(codigo, QDate(2027, 12, 31), r), QString());
    EXPECT_EQ(r.DataVencimento, QDate(2027, 12, 31));
    ASSERT_EQ(DecompoeCodBarFEBRABAN(codigo, QDate(2028, 1, 1), r), QString());
    EXPECT_FALSE(r.DataVencimento.isValid());
    EXPECT_FALSE(VencimentoCodBarValido(codigo, QDate(2028, 1, 1)));
}

TEST(ContaTributo, RecusasComMensagemClara)
{
    const struct
    {
        const char *codigo;
        QString mensagem;
    } codigos[] = {
        {"82630000123456700012027031512345678901234567", msgDigitoVerificador()},  // general digit
        {"82620000123456700012027031512345678901234568", msgDigitoVerificador()},  // free field changed
        {"8262000012345670001202703151234567890123456", msgQuantidadeCodigoBarra()}, // 43 digits
        {"826200001234567000120270315123456789012345670", msgQuantidadeCodigoBarra()},
        {"", msgQuantidadeCodigoBarra()},
        {"82620000123456700012027O31512345678901234567", msgCodigoNaoNumerico()},
    };
    for (const auto &c : codigos) {
        SCOPED_TRACE(c.codigo);
        TCodBarFEBRABAN r;
        EXPECT_EQ(DecompoeCodBarFEBRABAN(QString::fromLatin1(c.codigo), QDate(), r), c.mensagem);
        EXPECT_TRUE(r.codigoBarra.isEmpty());
        EXPECT_DOUBLE_EQ(r.Valor, 0.0);
    }

    const struct
    {
        const char *linha;
        QString mensagem;
    } linhas[] = {
        {"826200001237456700012028703151234563789012345672", msgDigitoBloco()},           // block 1 digit
        {"826200001236456700012028703151234563789012345673", msgDigitoBloco()},           // block 4 digit
        {"82620000123645670001202870315123456378901234567", msgQuantidadeLinhaDigitavel()}, // 47
        {"8262000012364567000120287031512345637890123456722", msgQuantidadeLinhaDigitavel()},
        {"82620000123645670001202870315123456378901234567X", msgCodigoNaoNumerico()},
    };
    for (const auto &l : linhas) {
        SCOPED_TRACE(l.linha);
        // A value left from an earlier read must be cleared on refusal, so the string starts
        // non-empty to show that.
        QString codigo = QStringLiteral("anterior");
        EXPECT_EQ(CodBarDaLinhaFEBRABAN(QString::fromLatin1(l.linha), codigo), l.mensagem);
        EXPECT_TRUE(codigo.isEmpty());
    }
    EXPECT_EQ(ConfereBlocoLinhaDigitavel(u"82620000123", u'6'), msgBlocoLinhaDigitavel());
    EXPECT_EQ(ConfereBlocoLinhaDigitavel(u"8262000012364", u'6'), msgBlocoLinhaDigitavel());
}

TEST(ContaTributo, BlocosComDigitosCertosMasGeralErrado)
{
    // Each block is checked on its own; the joined code's general digit is
    // checked too. Rebuild block 1 around a wrong general digit with a right block digit.
    const QString bloco1sem = QStringLiteral("82630000123");
    // The lambda repeats modulo 10: weights 2 and 1 alternate from the right and the digits of a
    // product are added, so 6 x 2 = 12 counts 3. For 82630000123 the sum is 25 and the digit 5,
    // against 6 for the true block 82620000123.
    const QChar dv = QChar(u'0' + [&] {
        int soma = 0, peso = 2;
        for (int i = bloco1sem.size() - 1; i >= 0; --i) {
            const int p = (bloco1sem[i].unicode() - u'0') * peso;
            soma += p / 10 + p % 10;
            peso = peso == 2 ? 1 : 2;
        }
        return soma % 10 == 0 ? 0 : 10 - soma % 10;
    }());
    // Blocks 2 to 4 are those of the first entry of contas, so only the general digit, 3 instead
    // of 2, is wrong.
    const QString linha = bloco1sem + dv + QStringLiteral("456700012028703151234563789012345672");
    QString codigo;
    EXPECT_EQ(CodBarDaLinhaFEBRABAN(linha, codigo), msgDigitoVerificador());
}

TEST(ContaTributo, LinhaDecompostaIgualAoCodigo)
{
    for (const Conta &c : contas) {
        SCOPED_TRACE(c.linha);
        TCodBarFEBRABAN pelaLinha, peloCodigo;
        ASSERT_EQ(DecompoeLinhaFEBRABAN(QString::fromLatin1(c.linha), QDate(), pelaLinha), QString());
        ASSERT_EQ(DecompoeCodBarFEBRABAN(QString::fromLatin1(c.codigo), QDate(), peloCodigo), QString());
        EXPECT_EQ(pelaLinha.codigoBarra, peloCodigo.codigoBarra);
        EXPECT_EQ(pelaLinha.linhaDigitavel(), peloCodigo.linhaDigitavel());
        EXPECT_EQ(pelaLinha.DataVencimento, peloCodigo.DataVencimento);
        EXPECT_DOUBLE_EQ(pelaLinha.Valor, peloCodigo.Valor);
        EXPECT_EQ(pelaLinha.identificadorValor, peloCodigo.identificadorValor);
    }
    TCodBarFEBRABAN r;
    // Only the digit of block 1 is wrong here; the 44 digits left without the block digits would
    // pass, so it is the block check that refuses the line.
    EXPECT_EQ(DecompoeLinhaFEBRABAN(u"826200001237456700012028703151234563789012345672", QDate(), r), msgDigitoBloco());
    EXPECT_TRUE(r.codigoBarra.isEmpty());
}
