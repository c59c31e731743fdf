/*
 * Trims, pads and filters text, and computes or verifies modulo 10 and modulo 11 check digits. The
 * padding functions trim blanks themselves but take the fill from the untrimmed length through
 * fillCount. The checks differ in how they treat other characters: those built on digitAt throw
 * std::invalid_argument, while DigitoModulo skips them.
 */
#include "framework/textroutines.h"

#include <stdexcept>

namespace framework {

namespace {

const QChar Blank = QLatin1Char(' ');

// Accepts ASCII digits alone, unlike QChar::isDigit, which also takes the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

[[noreturn, gnu::noinline, gnu::cold]] void notADigit(const QString &text)
{
    throw std::invalid_argument("\"" + text.toStdString() + "\" não é um número válido");
}

inline int digitAt(const QString &text, int index)
{
    // The subtraction is unsigned, so a character below '0' wraps to a huge value and the single
    // test against 9 catches both sides.
    const unsigned d = unsigned(text.at(index).unicode()) - u'0';
    if (d > 9)
        notADigit(text);
    return int(d);
}

int fillCount(const QString &texto, int tamanho)
{
    return std::max(0, tamanho - int(texto.size()));
}

} // namespace

QString SoNumeros(const QString &Texto)
{
    QString result;
    for (QChar c : Texto)
        if (isDigit(c))
            result += c;
    return result;
}

QString TiraEspacosDireita(const QString &Texto)
{
    qsizetype end = Texto.size();
    while (end > 0 && Texto.at(end - 1) == Blank)
        --end;
    return Texto.left(end);
}

QString TiraEspacosEsquerda(const QString &Texto)
{
    qsizetype begin = 0;
    while (begin < Texto.size() && Texto.at(begin) == Blank)
        ++begin;
    return Texto.mid(begin);
}

QString TiraEspacos(const QString &Texto)
{
    return TiraEspacosEsquerda(TiraEspacosDireita(Texto));
}

QString Replica(QChar Caractere, int Quantidade)
{
    return Quantidade > 0 ? QString(Quantidade, Caractere) : QString();
}

// A text that is too long keeps its beginning despite the right alignment: abcdef at 4 gives abcd.
// A negative Tamanho then gives an empty string.
QString AlinhaDireita(const QString &Texto, int Tamanho)
{
    const QString t = TiraEspacos(Texto);
    if (Tamanho < t.size())
        return t.left(std::max(0, Tamanho));
    return Replica(Blank, fillCount(Texto, Tamanho)) + t;
}

QString AlinhaEsquerda(const QString &Texto, int Tamanho)
{
    const QString t = TiraEspacos(Texto);
    if (Tamanho < t.size())
        return t.left(std::max(0, Tamanho));
    return t + Replica(Blank, fillCount(Texto, Tamanho));
}

// Unlike the two aligning functions, this one does not shorten a longer text.
QString CompletaEspacos(const QString &Texto, int Tamanho)
{
    return TiraEspacos(Texto) + Replica(Blank, fillCount(Texto, Tamanho));
}

// Blanks go on the left side alone: ab at 7 gets (7 - 2) / 2 = 2 of them.
QString Centraliza(const QString &Texto, int Tamanho)
{
    // Division truncated toward zero; a negative count gives no blanks.
    return Replica(Blank, (Tamanho - int(Texto.size())) / 2) + TiraEspacos(Texto);
}

// A longer text keeps its full length, which DigitoModulo11 relies on to detect too many digits.
QString ZerosEsquerda(const QString &Texto, int Tamanho)
{
    return Replica(QLatin1Char('0'), fillCount(Texto, Tamanho)) + TiraEspacos(Texto);
}

// A wrong length answers false, but a character that is no digit throws. Weights run from 2 to 9
// and start over, from the right; index 4 is passed over without using up a weight.
bool ValidaCodigoBarras(const QString &Codigo)
{
    if (Codigo.size() != 44)
        return false;
    int sum = 0;
    int weight = 2;
    for (int pos = 43; pos >= 0; --pos) {
        const int digit = digitAt(Codigo, pos);
        if (pos == 4)
            continue; // the check digit itself
        sum += digit * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 1. A
    // remainder of 4 gives 7.
    const int expected = (r == 0 || r == 1 || r == 10) ? 1 : 11 - r;
    return expected == digitAt(Codigo, 4);
}

namespace {

// Modulo-10 digit of text[first..last] (0-based, inclusive).
int fieldDigit(const QString &text, int first, int last)
{
    int sum = 0;
    int weight = 2;
    for (int pos = last; pos >= first; --pos) {
        int product = digitAt(text, pos) * weight;
        // Adds the digits of a two-digit product: 7 * 2 = 14 counts as 5.
        if (product > 9)
            product = product / 10 + product % 10;
        sum += product;
        weight = weight == 2 ? 1 : 2;
    }
    // The outer remainder turns 10 into 0: a sum of 27 gives 3, a sum of 30 gives 0.
    return (10 - sum % 10) % 10;
}

} // namespace

bool ValidaLinhaDigitavel(const QString &Linha)
{
    if (Linha.size() != 47)
        return false;
    // Reads all positions first, because the comparisons below stop at the first mismatch and do
    // not look at the last 15 characters.
    for (int pos = 0; pos < Linha.size(); ++pos)
        digitAt(Linha, pos);
    return fieldDigit(Linha, 0, 8) == digitAt(Linha, 9)
        && fieldDigit(Linha, 10, 19) == digitAt(Linha, 20)
        && fieldDigit(Linha, 21, 30) == digitAt(Linha, 31);
}

QString DigitoModulo11(const QString &Numero)
{
    QString n = ZerosEsquerda(Numero, 7);
    if (n.size() > 7)
        throw std::invalid_argument("\"" + Numero.toStdString()
                                    + "\" tem mais de 7 dígitos");
    // Blanks around the number were trimmed after the fill was counted.
    n = QString(7 - n.size(), QLatin1Char('0')) + n;
    static const int weights[7] = {2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += digitAt(n, i) * weights[i];
    // For 1234567 the sum is 2 + 14 + 18 + 20 + 20 + 18 + 14 = 106, the remainder 7 and the digit
    // 4.
    const int r = sum % 11;
    return (r == 0 || r == 1) ? QStringLiteral("0") : QString::number(11 - r);
}

int DigitoModulo(const QString &Numero, int Modulo)
{
    // Only 10 and 11 have a rule; any other modulus answers 0. The digits
    // are read from the right; other characters are skipped and take no weight.
    if (Modulo != 10 && Modulo != 11)
        return 0;
    const QChar *inicio = Numero.constData();
    const QChar *c = inicio + Numero.size();
    int sum = 0;
    if (Modulo == 10) {
        // A digit weighted 2 adds the digits of its double.
        static constexpr int dobro[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
        // Changes only after a digit, so separators do not shift the weights. For 27 the sum is 5
        // + 2 = 7 and the answer 3.
        bool peso2 = true;
        while (c != inicio) {
            const unsigned d = unsigned((--c)->unicode()) - u'0';
            if (d > 9)
                continue;
            sum += peso2 ? dobro[d] : int(d);
            peso2 = !peso2;
        }
        const int r = sum % 10;
        return r == 0 ? 0 : 10 - r;
    }
    int weight = 2;
    while (c != inicio) {
        const unsigned d = unsigned((--c)->unicode()) - u'0';
        if (d > 9)
            continue;
        sum += int(d) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 answer 0 here, whereas ValidaCodigoBarras expects 1, so the two rules are
    // not interchangeable. For 27 the sum is 14 + 6 = 20, the remainder 9 and the answer 2.
    return r <= 1 ? 0 : 11 - r;
}

} // namespace framework
