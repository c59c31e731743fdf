/*
 * Applies the PIX key rules at three moments: per typed character, before a character is inserted,
 * and on the finished key.
 */
#include "chavepix.h"

#include "consultacadastro.h"

namespace modalidade {

bool AceitaCaractereChavePix(const QString &tipoChave, QChar c)
{
    if (tipoChave != u"01" && tipoChave != u"03")
        return true;
    return c == QChar(u'\b') || (c >= u'0' && c <= u'9');
}

QString PrefixaChavePix(const QString &tipoChave, const QString &chave)
{
    // A box holding "1" becomes "+551"; the text then has four characters, so the prefix is not
    // added twice.
    if (tipoChave == u"01" && chave.size() == 1 && chave[0] >= u'0' && chave[0] <= u'9')
        return QStringLiteral("+55") + chave;
    return chave;
}

ConferenciaChavePix ConfereChavePix(const QString &tipoChave, const QString &chave)
{
    const QString limpa = chave.trimmed();
    if (limpa.isEmpty())
        return {chave, {}};
    if (tipoChave == u"02") {
        if (!limpa.contains(u'@'))
            return {chave, QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.")};
        return {limpa.toLower(), {}};
    }
    if (tipoChave == u"03") {
        // The length alone is not enough: a CPF typed as 000.000.000-00 has 14 characters, so the
        // digit test is what refuses its punctuation.
        bool digitos = true;
        for (QChar c : limpa)
            digitos = digitos && c >= u'0' && c <= u'9';
        if (!digitos || (limpa.size() != 11 && limpa.size() != 14))
            return {chave, QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.")};
        if (!integrations::DocumentoValido(limpa))
            return {chave, QStringLiteral("Tipo Chave CPF/CNPJ com dígito verificador incorreto!\r\nFavor verificar.")};
        return {limpa, {}};
    }
    return {limpa, {}};
}

} // namespace modalidade
