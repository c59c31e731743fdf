/*
 * Runs ConfereBoleto over a table of slip lines and compares the message, the bank code to store
 * and the limpaTributo flag. Each case fills a fresh LinhaBoleto, so no value carries over from
 * one to the next.
 */
#include "boletobanco.h"

#include "imprimetexto.h"

#include <gtest/gtest.h>

using namespace modalidade;

namespace {

const char *const SemCodigo = "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.";
const char *const SemVencimento = "Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.";
const char *const SemPagamento = "Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.";

struct Caso {
    int banco, kind;
    const char *leiaute, *codigoBanco, *codigoBarra;
    bool vencimento, pagamento;
    const char *mensagem, *codigoBancoGravado;
    bool limpaTributo;
};

} // namespace

TEST(BoletoBanco, CodigoDeBarrasEDatasPorBanco)
{
    // For bank 237 with CNAB 240 and kind 11, the bar code is checked first, then the due date,
    // then the payment date; with all three missing only the bar code is reported. A single blank
    // counts as missing. An empty bank code becomes 237 but a given 341 is kept, and kind 31 gets
    // the code without the checks. Bank 756 is checked even with no layout name.
    const Caso casos[] = {
        {237, 11, "CNAB 240", "", "2379", true, true, "", "237", false},
        {237, 11, "CNAB 240", "341", "2379", true, true, "", "341", false},
        {237, 11, "CNAB 240", "", " ", true, true, SemCodigo, "237", false},
        {237, 11, "CNAB 240", "", "2379", false, true, SemVencimento, "237", false},
        {237, 11, "CNAB 240", "", "2379", true, false, SemPagamento, "237", false},
        {237, 11, "CNAB 240", "", "", false, false, SemCodigo, "237", false},
        {237, 31, "CNAB 240", "", "", false, false, "", "237", false},
        // another Bradesco layout: nothing checked, nothing defaulted
        {237, 11, "MULTIPAG", "", "", false, false, "", "", false},
        {237, 11, "", "", "", false, false, "", "", false},
        {756, 11, "", "", "7569", true, true, "", "756", true},
        {756, 11, "", "", "7569", true, false, SemPagamento, "756", true},
        {756, 16, "", "", "", false, false, "", "756", false},
        {756, 1, "", "104", "", false, false, "", "104", true},
        {341, 11, "CNAB 240", "", "", false, false, "", "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.banco << '/' << c.kind << '/' << c.leiaute << '/' << c.mensagem);
        LinhaBoleto l;
        l.banco = c.banco;
        l.kind = c.kind;
        l.leiaute = QString::fromUtf8(c.leiaute);
        l.codigoBanco = QString::fromUtf8(c.codigoBanco);
        l.codigoBarra = QString::fromUtf8(c.codigoBarra);
        // A date that is not set stays a null QDate, which is how a case leaves it missing.
        if (c.vencimento)
            l.vencimento = QDate(2026, 12, 20);
        if (c.pagamento)
            l.pagamento = QDate(2026, 12, 19);
        const ConferenciaBoleto r = ConfereBoleto(l);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.codigoBanco, QString::fromUtf8(c.codigoBancoGravado));
        EXPECT_EQ(r.limpaTributo, c.limpaTributo);
    }
}
