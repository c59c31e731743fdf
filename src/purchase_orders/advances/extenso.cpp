/*
 * Spells a currency amount in Portuguese words. Extenso rounds the amount to whole cents and
 * splits it into reais and centavos; inteiro cuts the reais into three-digit groups from trillions
 * down, and centena words each group. The sign is dropped, so -5 reads the same as 5.
 */
#include "extenso.h"

#include <QStringList>

#include <cmath>

namespace purchase_orders {

namespace {

const char *const kUnidades[] = {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove",
                                 "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                                 "dezoito", "dezenove"};
// Indexed by the tens digit; slots 0 and 1 stay empty because numbers below 20 come whole from
// kUnidades.
const char *const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                                "noventa"};
const char *const kCentenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                 "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
QString centena(int n)
{
    // Exactly 100 is "cem"; from 101 the table's "cento" applies, as in "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    return partes.join(QStringLiteral(" e "));
}

struct Escala {
    qint64 valor;
    const char *singular, *plural;
};
// Must stay in descending order, since inteiro passes each remainder on to the next scale. Each
// quotient goes to centena, which takes at most 999, so the whole number must be below 1000
// trillion.
const Escala kEscalas[] = {{1000000000000LL, "trilhão", "trilhões"},
                           {1000000000LL, "bilhão", "bilhões"},
                           {1000000LL, "milhão", "milhões"},
                           {1000LL, "mil", "mil"}};

// Whole number in words (n > 0).
QString inteiro(qint64 n)
{
    QStringList grupos;
    qint64 resto = n;
    for (const Escala &e : kEscalas) {
        const int q = static_cast<int>(resto / e.valor);
        resto %= e.valor;
        if (q == 0)
            continue;
        // One thousand is plain "mil", not "um mil".
        if (e.valor == 1000 && q == 1)
            grupos << QStringLiteral("mil");
        else
            grupos << centena(q) + QLatin1Char(' ') + QString::fromUtf8(q == 1 ? e.singular : e.plural);
    }
    if (resto > 0)
        grupos << centena(static_cast<int>(resto));
    // The last group joins with "e" when it is below a hundred or a round hundred.
    QString texto;
    for (int i = 0; i < grupos.size(); ++i) {
        if (i > 0) {
            const bool ultimo = i == grupos.size() - 1;
            // Here resto is what is left below a thousand. 1200 gives "mil e duzentos", 1234 gives
            // "mil duzentos e trinta e quatro"; 1100000 leaves 0 and gives "um milhão cem mil".
            const bool junta = ultimo && resto > 0 && (resto < 100 || resto % 100 == 0);
            texto += junta ? QStringLiteral(" e ") : QStringLiteral(" ");
        }
        texto += grupos[i];
    }
    return texto;
}

} // namespace

QString Extenso(double valor)
{
    // Rounding the total before splitting lets cents carry over: 1.999 becomes 200 cents, so 2
    // reais and no centavos.
    const qint64 centavosTotal = std::llround(std::fabs(valor) * 100.0);
    const qint64 reais = centavosTotal / 100;
    const int centavos = static_cast<int>(centavosTotal % 100);
    QString texto;
    if (reais > 0) {
        texto = inteiro(reais);
        // "um milhão de reais", "dois milhões de reais"
        const bool redondoMilhao = reais >= 1000000 && reais % 1000000 == 0;
        texto += redondoMilhao ? QStringLiteral(" de reais") : (reais == 1 ? QStringLiteral(" real") : QStringLiteral(" reais"));
    }
    if (centavos > 0) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" e ");
        texto += centena(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    // Reached when the amount rounds to no cents at all, such as 0.004.
    if (texto.isEmpty())
        texto = QStringLiteral("zero real");
    return texto;
}

} // namespace purchase_orders
