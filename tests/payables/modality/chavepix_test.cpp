/*
 * Checks the two halves of PIX key handling: AceitaCaractereChavePix and PrefixaChavePix work
 * while a key is being typed, ConfereChavePix when the field is left. The key type, passed as a
 * two-digit code, decides the rule at both moments. ConfereChavePix is expected to return the key
 * to store together with a message, which is empty when the key passes.
 */
#include "chavepix.h"

#include "imprimetexto.h"

#include <gtest/gtest.h>

using namespace modalidade;

TEST(ChavePix, DigitacaoDeTelefoneECpfCnpj)
{
    for (const char *tipo : {"01", "03"}) {
        SCOPED_TRACE(tipo);
        EXPECT_TRUE(AceitaCaractereChavePix(QString::fromLatin1(tipo), u'7'));
        EXPECT_TRUE(AceitaCaractereChavePix(QString::fromLatin1(tipo), u'\b'));
        for (QChar c : {QChar(u'a'), QChar(u'+'), QChar(u'.'), QChar(u'-'), QChar(u' ')})
            EXPECT_FALSE(AceitaCaractereChavePix(QString::fromLatin1(tipo), c));
    }
    EXPECT_TRUE(AceitaCaractereChavePix(QStringLiteral("02"), u'@'));
    EXPECT_TRUE(AceitaCaractereChavePix(QStringLiteral("04"), u'-'));

    // typing 1, 1, 9 on a telephone key
    QString chave;
    // The first step turns the empty key into "+55" and adds "1"; the later steps must leave
    // "+551" and "+5511" unprefixed, or the country code would repeat.
    for (QChar c : {QChar(u'1'), QChar(u'1'), QChar(u'9')})
        chave = PrefixaChavePix(QStringLiteral("01"), chave) + c;
    EXPECT_EQ(chave, QStringLiteral("+55119"));
    EXPECT_EQ(PrefixaChavePix(QStringLiteral("03"), QStringLiteral("5")), QStringLiteral("5"));
}

TEST(ChavePix, ConferenciaAoSair)
{
    const QString email = QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
    const QString tamanho = QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
    const QString digito = QStringLiteral("Tipo Chave CPF/CNPJ com dígito verificador incorreto!\r\nFavor verificar.");
    // Blank keys pass untouched, even the three spaces, while an e-mail loses its outer blanks and
    // its capitals. "529.982.247-25" has 14 characters, yet its punctuation still earns the length
    // message.
    const struct
    {
        const char *tipo;
        const char *chave;
        const char *guardada; // nullptr when refused
        QString mensagem;
    } casos[] = {
        {"01", "+5511998765432", "+5511998765432", {}},
        {"02", "Compras@Frigorifico.com.BR", "compras@frigorifico.com.br", {}},
        {"02", " financeiro@exemplo.com ", "financeiro@exemplo.com", {}},
        {"02", "financeiro.exemplo.com", nullptr, email},
        {"03", "52998224725", "52998224725", {}},       // CPF
        {"03", "11222333000181", "11222333000181", {}}, // CNPJ
        {"03", "52998224724", nullptr, digito},
        {"03", "11222333000182", nullptr, digito},
        {"03", "529982247250", nullptr, tamanho},       // 12 digits
        {"03", "529.982.247-25", nullptr, tamanho},
        {"04", "3f1b2c9e-8d4a-4e6b-9c1d-7a2b5e8f0c13", "3f1b2c9e-8d4a-4e6b-9c1d-7a2b5e8f0c13", {}},
        {"02", "", "", {}},
        {"03", "   ", "   ", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.chave);
        const ConferenciaChavePix r = ConfereChavePix(QString::fromLatin1(c.tipo), QString::fromUtf8(c.chave));
        EXPECT_EQ(r.mensagem, c.mensagem);
        // A refused key comes back exactly as typed.
        EXPECT_EQ(r.chave, QString::fromUtf8(c.guardada ? c.guardada : c.chave));
    }
}
