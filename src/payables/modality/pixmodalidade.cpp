/*
 * Judges one PIX row from plain values, touching neither database nor screen. ConferePix passes
 * other banks and kinds with the account type as given; for the rest it first puts the two-digit
 * type in the result, then hands that result by value to the check for the kind, which returns it
 * with the first message that applies. The account type to store therefore comes back even when
 * the row is refused.
 */
#include "pixmodalidade.h"

namespace modalidade {

namespace {

// Only the exact texts "1" and "2" are padded; "01", an empty text or another value comes back as
// it is, so a second pass changes nothing.
QString doisDigitos(const QString &tipoConta)
{
    if (tipoConta == u"1")
        return QStringLiteral("01");
    if (tipoConta == u"2")
        return QStringLiteral("02");
    return tipoConta;
}

ConferenciaPix recusa(ConferenciaPix r, const QString &mensagem, bool erro)
{
    r.mensagem = mensagem;
    r.erro = erro;
    return r;
}

ConferenciaPix porChave(const LinhaPix &l, ConferenciaPix r)
{
    const QString tipo = l.tipoChave.trimmed();
    const QString chave = l.chavePix.trimmed();
    // Comes before the format checks so that they see a non-empty key whenever a type is set. A
    // key without a type gets past all three and is refused by the required-field tests below.
    if (!tipo.isEmpty() && chave.isEmpty())
        return recusa(r, QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix."), false);
    if (tipo == u"02" && !chave.contains(QLatin1Char('@')))
        return recusa(r, QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."), true);
    if (tipo == u"03" && chave.size() != 11 && chave.size() != 14)
        return recusa(r, QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."),
                      true);
    const bool basicos = !tipo.isEmpty() && !chave.isEmpty() && !l.finalidadeDoc.trimmed().isEmpty();
    if (l.banco == 341 && !basicos)
        return recusa(r, QStringLiteral("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios "
                                        "para a modalidade 45.\r\nFavor Verificar!"),
                      false);
    // Bank 237 also needs the account type, read from r, where ConferePix has already put it.
    if (l.banco == 237 && (!basicos || r.tipoConta.trimmed().isEmpty()))
        return recusa(r, QStringLiteral("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são "
                                        "obrigatórios para a modalidade 45.\r\nFavor Verificar!"),
                      false);
    return r;
}

ConferenciaPix porQrCode(const LinhaPix &l, ConferenciaPix r)
{
    const bool basicos = !l.pixQrCode.trimmed().isEmpty() && !l.finalidadeDoc.trimmed().isEmpty();
    if (l.banco == 341 && !basicos)
        return recusa(r, QStringLiteral("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a "
                                        "modalidade 47.\r\nFavor Verificar!"),
                      false);
    if (l.banco == 237 && (!basicos || r.tipoConta.trimmed().isEmpty()))
        return recusa(r, QStringLiteral("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios "
                                        "para a modalidade 47.\r\nFavor Verificar!"),
                      false);
    return r;
}

} // namespace

ConferenciaPix ConferePix(const LinhaPix &linha)
{
    ConferenciaPix r;
    r.tipoConta = linha.tipoConta;
    if ((linha.banco != 341 && linha.banco != 237) || (linha.kind != 45 && linha.kind != 47))
        return r;
    r.tipoConta = doisDigitos(linha.tipoConta.trimmed());
    return linha.kind == 45 ? porChave(linha, r) : porQrCode(linha, r);
}

} // namespace modalidade
