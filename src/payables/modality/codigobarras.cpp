/*
 * Checks bar codes and typed lines and converts between them, for collection bills (44-digit code,
 * 48-digit line in four blocks) and bank slips (44-digit code, 47-digit line). The functions that
 * fill a record or a string clear it first and fill it only when the input has passed its checks,
 * so a failure leaves it empty. An empty returned message means success. Digits and length are
 * tested before the text is indexed, and the internal helpers rely on that.
 */
#include "codigobarras.h"

#include "textroutines.h"

#include <algorithm>
#include <cstdlib>

namespace modalidade {

namespace {

bool soDigitos(QStringView s)
{
    // The unsigned subtraction wraps for characters below '0' ('/' is 47, so 47 - 48 becomes a
    // huge number), and one comparison covers both ends. Empty text counts as digits, which is why
    // callers also check the length.
    for (QChar c : s)
        if (unsigned(c.unicode()) - u'0' > 9)
            return false;
    return true;
}

int digito(QChar c)
{
    return c.unicode() - u'0';
}

// A view as a QString without copying (the framework's digit routines take
// QString); valid while the viewed text lives.
QString semCopia(QStringView s)
{
    return QString::fromRawData(s.data(), s.size());
}

// Digits from..from+count-1 (0-based) as a number.
qint64 numero(QStringView s, qsizetype from, qsizetype count)
{
    // The result is 64-bit because a bill's value has 11 digits, more than an int holds. The range
    // must lie inside the text and hold digits only; nothing is checked here.
    qint64 n = 0;
    for (qsizetype i = from; i < from + count; ++i)
        n = n * 10 + digito(s[i]);
    return n;
}

// The collection code's general digit: digits 1-3 and 5-44.
int digitoGeralFEBRABAN(QStringView codigo, int modulo)
{
    // Index 3 is the digit being verified, so it is left out of its own calculation: 44 digits
    // minus one give 43. The QString built below only views this local array and must not outlive
    // the call.
    char16_t semDigito[43];
    for (int i = 0, j = 0; i < 44; ++i)
        if (i != 3)
            semDigito[j++] = codigo[i].unicode();
    return framework::DigitoModulo(QString::fromRawData(reinterpret_cast<const QChar *>(semDigito), 43), modulo);
}

// The due date in the collection code's free field (yyyymmdd at its start).
QDate vencimentoFEBRABAN(QStringView codigo, const QDate &emissao)
{
    // Index 1 is the segment. In segment 6 the company identifier before the date takes eight
    // digits instead of four, so the date starts at index 23 and not 19.
    const qsizetype inicio = codigo[1] == u'6' ? 23 : 19;
    const QDate data(int(numero(codigo, inicio, 4)), int(numero(codigo, inicio + 4, 2)),
                     int(numero(codigo, inicio + 6, 2)));
    // The free field need not hold a date, so an impossible date or one before the issue date
    // gives a null date, not an error. The issue date itself is accepted, and without a valid
    // issue date there is no comparison.
    if (!data.isValid() || (emissao.isValid() && emissao > data))
        return {};
    return data;
}

// Assigns keeping the destination's buffer: a record filled again and
// again (a reader, a list of codes) allocates nothing after the first code.
void atribui(QString &destino, QStringView origem)
{
    destino.resize(origem.size());
    std::copy(origem.begin(), origem.end(), destino.data());
}

void limpa(TCodBarFEBRABAN &r)
{
    for (QString *s : {&r.codigoBarra, &r.linhaDigitavelBloco1, &r.linhaDigitavelBloco2, &r.linhaDigitavelBloco3,
                       &r.linhaDigitavelBloco4})
        s->resize(0);
    r.DataVencimento = QDate();
    r.Valor = 0;
    r.segmento = QChar();
    r.identificadorValor = 0;
}

void limpa(CodigoBoleto &r)
{
    r.codigoBarra.resize(0);
    r.linhaDigitavel.resize(0);
    r.banco.resize(0);
    r.fatorVencimento = 0;
    r.vencimento = QDate();
    r.valor = 0;
}

} // namespace

QString msgCodigoNaoNumerico()
{
    return QStringLiteral("Atenção! O Código de Barra e a Linha Digitável devem conter somente números.");
}
QString msgQuantidadeCodigoBarra()
{
    return QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!\r"
                          "O Código de Barra deve conter 44 dígitos.");
}
QString msgQuantidadeLinhaDigitavel()
{
    return QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!\r"
                          "A Linha Digitável deve conter 47 dígitos (boleto) ou 48 dígitos (contas e tributos).");
}
QString msgDigitoVerificador()
{
    return QStringLiteral("Atenção! Dígito Verificador não confere!");
}
QString msgBlocoLinhaDigitavel()
{
    return QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.");
}
QString msgDigitoBloco()
{
    return QStringLiteral("Atenção! Dígito Verificardo não confere!");
}

int moduloCodBarFEBRABAN(QChar identificadorValor)
{
    // The same modulo serves the general digit and the four block digits.
    return identificadorValor == u'6' || identificadorValor == u'7' ? 10 : 11;
}

QString SemSeparadores(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c != u' ' && c != u'.' && c != u'-')
            r += c;
    return r;
}

QString ConfereCodBarFEBRABAN(QStringView codigo)
{
    if (!soDigitos(codigo))
        return msgCodigoNaoNumerico();
    if (codigo.size() != 44)
        return msgQuantidadeCodigoBarra();
    if (digitoGeralFEBRABAN(codigo, moduloCodBarFEBRABAN(codigo[2])) != digito(codigo[3]))
        return msgDigitoVerificador();
    return {};
}

QString DecompoeCodBarFEBRABAN(QStringView codigo, const QDate &emissao, TCodBarFEBRABAN &r)
{
    // Cleared before anything is read, so codigo must not be a view into r's own strings.
    limpa(r);
    if (QString erro = ConfereCodBarFEBRABAN(codigo); !erro.isEmpty())
        return erro;
    const int modulo = moduloCodBarFEBRABAN(codigo[2]);
    atribui(r.codigoBarra, codigo);
    QString *blocos[4] = {&r.linhaDigitavelBloco1, &r.linhaDigitavelBloco2, &r.linhaDigitavelBloco3,
                          &r.linhaDigitavelBloco4};
    // Blocks start at 0, 11, 22 and 33 of the code. Each takes 11 digits and gains its own check
    // digit, which makes the 12 of a typed block.
    for (int b = 0; b < 4; ++b) {
        const QStringView parte = codigo.mid(11 * b, 11);
        QString &bloco = *blocos[b];
        atribui(bloco, parte);
        bloco.append(QChar(u'0' + framework::DigitoModulo(semCopia(parte), modulo)));
    }
    // Indexes 4 to 14 hold the value in cents: 00000012345 becomes 123.45.
    r.Valor = double(numero(codigo, 4, 11)) / 100.0;
    r.segmento = codigo[1];
    r.identificadorValor = digito(codigo[2]);
    r.DataVencimento = vencimentoFEBRABAN(codigo, emissao);
    return {};
}

bool VencimentoCodBarValido(QStringView codigo, const QDate &emissao)
{
    // No check digit is tested here: true means only that a usable due date is in the free field.
    if (codigo.size() != 44 || !soDigitos(codigo))
        return false;
    return vencimentoFEBRABAN(codigo, emissao).isValid();
}

QString ConfereBlocoLinhaDigitavel(QStringView bloco, QChar identificadorValor)
{
    if (!soDigitos(bloco))
        return msgCodigoNaoNumerico();
    if (bloco.size() != 12)
        return msgBlocoLinhaDigitavel();
    // The identifier comes from the caller because only the first block contains it. The digit is
    // computed over the first 11 digits and compared with the twelfth.
    const int dv = framework::DigitoModulo(semCopia(bloco.first(11)), moduloCodBarFEBRABAN(identificadorValor));
    if (dv != digito(bloco[11]))
        return msgDigitoBloco();
    return {};
}

namespace {

// Checks a bill's typed line (48 digits, four blocks with their digits) and
// puts together the bar code it stands for, checked whole.
QString CodBarConferidoDaLinha(QStringView linha, char16_t (&c)[44])
{
    if (!soDigitos(linha))
        return msgCodigoNaoNumerico();
    if (linha.size() != 48)
        return msgQuantidadeLinhaDigitavel();
    for (int b = 0; b < 4; ++b)
        if (QString erro = ConfereBlocoLinhaDigitavel(linha.mid(12 * b, 12), linha[2]); !erro.isEmpty())
            return erro;
    // Each block's twelfth digit is skipped: with b = 2 and i = 0, line index 24 goes to code
    // index 22.
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 11; ++i)
            c[11 * b + i] = linha[12 * b + i].unicode();
    return ConfereCodBarFEBRABAN(QStringView(c, 44));
}

} // namespace

QString CodBarDaLinhaFEBRABAN(QStringView linha, QString &codigo)
{
    codigo.resize(0);
    char16_t c[44];
    if (QString erro = CodBarConferidoDaLinha(linha, c); !erro.isEmpty())
        return erro;
    atribui(codigo, QStringView(c, 44));
    return {};
}

QString DecompoeLinhaFEBRABAN(QStringView linha, const QDate &emissao, TCodBarFEBRABAN &r)
{
    limpa(r);
    char16_t c[44];
    if (QString erro = CodBarConferidoDaLinha(linha, c); !erro.isEmpty())
        return erro;
    const QStringView codigo(c, 44);
    atribui(r.codigoBarra, codigo);
    atribui(r.linhaDigitavelBloco1, linha.mid(0, 12));
    atribui(r.linhaDigitavelBloco2, linha.mid(12, 12));
    atribui(r.linhaDigitavelBloco3, linha.mid(24, 12));
    atribui(r.linhaDigitavelBloco4, linha.mid(36, 12));
    r.Valor = double(numero(codigo, 4, 11)) / 100.0;
    r.segmento = codigo[1];
    r.identificadorValor = digito(codigo[2]);
    r.DataVencimento = vencimentoFEBRABAN(codigo, emissao);
    return {};
}

QString ConfereCodigoBarraBoleto(QStringView codigo)
{
    if (!soDigitos(codigo))
        return msgCodigoNaoNumerico();
    if (codigo.size() != 44)
        return msgQuantidadeCodigoBarra();
    if (!framework::ValidaCodigoBarras(semCopia(codigo)))
        return msgDigitoVerificador();
    return {};
}

namespace {

// The typed line's digits in bar-code order: bank and currency, general
// digit, factor and value, then the free field without the field digits.
void codigoDaLinha(QStringView linha, char16_t *codigo)
{
    int n = 0;
    auto copia = [&](qsizetype de, qsizetype quantos) {
        for (qsizetype i = de; i < de + quantos; ++i)
            codigo[n++] = linha[i].unicode();
    };
    // Line indexes 9, 20 and 31 are the field digits and are not copied. Index 32 is the general
    // digit, followed by factor and value, and the pieces add up: 4 + 15 + 5 + 10 + 10 = 44.
    copia(0, 4);
    copia(32, 15);
    copia(4, 5);
    copia(10, 10);
    copia(21, 10);
}

// The bar code's digits as a typed line, with the three field digits.
void linhaDoCodigo(QStringView codigo, char16_t *linha)
{
    int n = 0;
    auto copia = [&](qsizetype de, qsizetype quantos) {
        for (qsizetype i = de; i < de + quantos; ++i)
            linha[n++] = codigo[i].unicode();
    };
    // Works on what has been written since inicio, so it must be called right after its field is
    // copied. The fields start at 0, 10 and 21 because each added digit shifts the next field.
    auto digitoDoCampo = [&](int inicio) {
        linha[n] = char16_t(u'0' + framework::DigitoModulo(
                                         QString::fromRawData(reinterpret_cast<const QChar *>(linha + inicio), n - inicio), 10));
        ++n;
    };
    copia(0, 4);
    copia(19, 5);
    digitoDoCampo(0);
    copia(24, 10);
    digitoDoCampo(10);
    copia(34, 10);
    digitoDoCampo(21);
    copia(4, 15);
}


} // namespace

QString ConfereLinhaDigitavelBoleto(QStringView linha)
{
    if (!soDigitos(linha))
        return msgCodigoNaoNumerico();
    if (linha.size() != 47)
        return msgQuantidadeLinhaDigitavel();
    if (!framework::ValidaLinhaDigitavel(semCopia(linha)))
        return msgDigitoVerificador();
    char16_t codigo[44];
    // The general digit covers the whole code, so it is tested after the line is put back in
    // bar-code order.
    codigoDaLinha(linha, codigo);
    if (!framework::ValidaCodigoBarras(QString::fromRawData(reinterpret_cast<const QChar *>(codigo), 44))) // the general digit, position 33
        return msgDigitoVerificador();
    return {};
}

QDate DataDoFatorVencimento(int fator, const QDate &referencia)
{
    if (fator <= 0)
        return {};
    const QDate base(1997, 10, 7);
    const QDate ref = referencia.isValid() ? referencia : QDate::currentDate();
    QDate melhor = base.addDays(fator);
    // The factor repeats every 9000 days, so several dates fit; the nearest to the reference wins,
    // the earlier on a tie. Factor 1000 with a reference 10005 days after the base: 1000 is 9005
    // days off, 10000 is 5 off and is taken, 19000 is 8995 off and ends the loop.
    for (QDate d = melhor.addDays(9000); std::abs(d.daysTo(ref)) < std::abs(melhor.daysTo(ref));
         d = d.addDays(9000))
        melhor = d;
    return melhor;
}

QString DecompoeBoleto(QStringView codigoOuLinha, const QDate &referencia, CodigoBoleto &r)
{
    limpa(r);
    // Declared out here because texto may view it until the end of the function.
    QString semSeparadores;
    QStringView texto = codigoOuLinha;
    bool separador = false;
    for (QChar c : texto) {
        if (unsigned(c.unicode()) - u'0' <= 9)
            continue;
        if (c == u' ' || c == u'.' || c == u'-')
            separador = true;
        else
            return msgCodigoNaoNumerico();
    }
    if (separador) {
        semSeparadores = SemSeparadores(texto);
        texto = semSeparadores;
    }
    char16_t outro[47];
    if (texto.size() == 44) {
        if (QString erro = ConfereCodigoBarraBoleto(texto); !erro.isEmpty())
            return erro;
        linhaDoCodigo(texto, outro);
        atribui(r.codigoBarra, texto);
        atribui(r.linhaDigitavel, QStringView(outro, 47));
    } else if (texto.size() == 47) {
        if (QString erro = ConfereLinhaDigitavelBoleto(texto); !erro.isEmpty())
            return erro;
        codigoDaLinha(texto, outro);
        atribui(r.codigoBarra, QStringView(outro, 44));
        atribui(r.linhaDigitavel, texto);
    } else {
        // Lengths up to 45 are reported as a wrong bar code, 46 and above as a wrong line; a
        // 48-digit bill line ends here too.
        return texto.size() <= 45 ? msgQuantidadeCodigoBarra() : msgQuantidadeLinhaDigitavel();
    }
    // Read from r.codigoBarra, which both branches have filled, so a code and its line give the
    // same result. Indexes 5 to 8 are the factor and 9 to 18 the value in cents: 0000015000
    // becomes 150.00.
    atribui(r.banco, QStringView(r.codigoBarra).first(3));
    r.fatorVencimento = int(numero(r.codigoBarra, 5, 4));
    r.vencimento = DataDoFatorVencimento(r.fatorVencimento, referencia);
    r.valor = double(numero(r.codigoBarra, 9, 10)) / 100.0;
    return {};
}

} // namespace modalidade
