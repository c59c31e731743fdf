/*
 * Runs ConferePix over a table of banks, payment kinds and Pix fields, and compares the message,
 * the error flag and the account type it hands back. The expected messages are written out in
 * full, so a changed wording fails here. Each row of the table becomes one LinhaPix, and the trace
 * names the row when a check fails. Banks 341 and 237 are checked for kinds 45 and 47; the table's
 * other combinations expect an empty message and the account type as typed.
 */
#include "pixmodalidade.h"

#include "imprimetexto.h"

#include <gtest/gtest.h>

using namespace modalidade;

namespace {

const char *const ChaveSemTipo = "O tipo de chave está marcado, necessário informar a chave pix.";
const char *const Email = "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
const char *const Documento = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
const char *const Chave341 = "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a "
                             "modalidade 45.\r\nFavor Verificar!";
const char *const Chave237 = "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios "
                             "para a modalidade 45.\r\nFavor Verificar!";
const char *const Qr341 = "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\n"
                          "Favor Verificar!";
const char *const Qr237 = "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a "
                          "modalidade 47.\r\nFavor Verificar!";

struct Caso {
    int banco, kind;
    const char *tipoChave, *chave, *tipoConta, *finalidade, *qrcode;
    const char *mensagem; // "" when accepted
    // Compared only for rows that expect a message: a badly formed e-mail or CPF/CNPJ gives true,
    // a missing field gives false.
    bool erro;
    // The account type as returned: "1" becomes "01" for kinds 45 and 47 at 341 and 237, even when
    // the row is refused, while "02" and "" stay as they are.
    const char *tipoContaGravado;
};

} // namespace

TEST(PixModalidade, ConferenciasPorBancoETipo)
{
    // A type without a key gives ChaveSemTipo, but with both empty the list of required fields is
    // answered instead. " 12345678901 " has 13 characters and still passes as 11, so the blanks
    // around it do not count. An empty account type passes at 341 and is refused at 237.
    const Caso casos[] = {
        // kind 45 at 341
        {341, 45, "02", "a@b.com", "1", "01", "", "", false, "01"},
        {341, 45, "02", "", "1", "01", "", ChaveSemTipo, false, "01"},
        {341, 45, "02", "ab.com", "1", "01", "", Email, true, "01"},
        {341, 45, "03", "1234567890", "1", "01", "", Documento, true, "01"},
        {341, 45, "03", " 12345678901 ", "2", "01", "", "", false, "02"},
        {341, 45, "03", "12345678901234", "", "01", "", "", false, ""},
        {341, 45, "04", "abc", "1", "", "", Chave341, false, "01"},
        {341, 45, "", "", "1", "01", "", Chave341, false, "01"},
        // kind 45 at 237: the account type is needed too
        {237, 45, "04", "abc", "1", "01", "", "", false, "01"},
        {237, 45, "04", "abc", "", "01", "", Chave237, false, ""},
        {237, 45, "04", "abc", "02", "", "", Chave237, false, "02"},
        {237, 45, "02", "x", "1", "01", "", Email, true, "01"},
        // kind 47
        {341, 47, "", "", "", "01", "000201", "", false, ""},
        {341, 47, "", "", "1", "", "000201", Qr341, false, "01"},
        {341, 47, "", "", "1", "01", " ", Qr341, false, "01"},
        {237, 47, "", "", "2", "01", "000201", "", false, "02"},
        {237, 47, "", "", "", "01", "000201", Qr237, false, ""},
        // other banks and kinds pass untouched
        {1, 45, "02", "", "1", "", "", "", false, "1"},
        {756, 47, "", "", "2", "", "", "", false, "2"},
        {341, 1, "02", "", "1", "", "", "", false, "1"},
        {237, 11, "03", "1", "", "", "", "", false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.banco << '/' << c.kind << '/' << c.tipoChave << '/' << c.chave);
        LinhaPix l;
        l.banco = c.banco;
        l.kind = c.kind;
        l.tipoChave = QString::fromUtf8(c.tipoChave);
        l.chavePix = QString::fromUtf8(c.chave);
        l.tipoConta = QString::fromUtf8(c.tipoConta);
        l.finalidadeDoc = QString::fromUtf8(c.finalidade);
        l.pixQrCode = QString::fromUtf8(c.qrcode);
        const ConferenciaPix r = ConferePix(l);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        if (*c.mensagem) {
            EXPECT_EQ(r.erro, c.erro);
        }
        EXPECT_EQ(r.tipoConta, QString::fromUtf8(c.tipoContaGravado));
    }
}
