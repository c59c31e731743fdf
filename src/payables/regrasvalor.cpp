/*
 * Works out what a title is worth on a given day, with two small helpers for title numbers and
 * percentages. The net value builds up in order: the rebate, the due-date charges, the discounts,
 * then the bank-slip fee, and is rounded to cents once at the end. No state is kept, so the caller
 * passes the day in.
 */
#include "regrasvalor.h"

namespace payables {

Decimal valorLiquidoCalculado(const DadosValorLiquido &d, const QDate &hoje)
{
    if (d.baixado)
        return {};
    Decimal base = d.valor;
    if (d.abatimento > 0)
        base = base - d.abatimento;

    Decimal multa, juros, descontoDiario;
    if (d.vencimentoOriginal.isValid()) {
        QDate referencia = d.vencimentoOriginal;
        // Due Saturday the 1st: on Monday the 3rd the reference moves to the 3rd and nothing is
        // late, but on Tuesday the 4th it stays on the 1st and three days of interest are charged.
        if (hoje.dayOfWeek() == Qt::Monday) {
            if (referencia.dayOfWeek() == Qt::Saturday)
                referencia = referencia.addDays(2);
            else if (referencia.dayOfWeek() == Qt::Sunday)
                referencia = referencia.addDays(1);
        }
        if (hoje > referencia && d.multa > 0)
            multa = d.multa;
        if (hoje > referencia && d.moraDiaria > 0)
            juros = d.moraDiaria * Decimal(static_cast<int>(referencia.daysTo(hoje)));
        if (d.vencimentoOriginal > hoje && d.descontoDiario > 0)
            descontoDiario = d.descontoDiario * Decimal(static_cast<int>(hoje.daysTo(d.vencimentoOriginal)));
    }
    // Not tied to the due date, unlike the fine and the daily interest.
    const Decimal valorJuros = d.valorJuros > 0 ? d.valorJuros : Decimal();
    const Decimal bruto = base + multa + juros + valorJuros;

    Decimal desconto;
    // A percentage is taken of the full value, not of the value less the rebate: 2.5 on 1000 gives
    // 25 even with a rebate of 100.
    if (d.dataDesconto.isValid() && hoje <= d.dataDesconto && d.desconto > 0)
        desconto = d.descontoPercentual ? d.desconto.dividedBy(100, 6) * d.valor : d.desconto;

    Decimal liquido;
    // With a rebate the dated discount replaces the daily one; without a rebate both come off.
    if (d.abatimento > 0)
        liquido = desconto > 0 ? bruto - desconto : bruto - descontoDiario;
    else
        liquido = bruto - desconto - descontoDiario;
    return (liquido + d.taxaBoleto).rounded(2);
}

QString limpaNumeroTitulo(const QString &numero)
{
    QString out;
    out.reserve(numero.size());
    // One character in gives one out, so the length is kept; ç and ñ match no range and pass
    // unchanged.
    for (const QChar c : numero) {
        const ushort u = c.unicode();
        if (u == '$' || u == '@' || u == '^' || u == '`' || u == '~' || u == 0xAA || u == 0xBA || u == 0xB4)
            out += QLatin1Char('.');
        else if (u >= 192 && u <= 196)
            out += QLatin1Char('A');
        else if (u >= 200 && u <= 203)
            out += QLatin1Char('E');
        else if (u >= 204 && u <= 207)
            out += QLatin1Char('I');
        else if (u >= 210 && u <= 214)
            out += QLatin1Char('O');
        else if (u >= 217 && u <= 220)
            out += QLatin1Char('U');
        else if (u >= 224 && u <= 228)
            out += QLatin1Char('a');
        else if (u >= 232 && u <= 235)
            out += QLatin1Char('e');
        else if (u >= 236 && u <= 239)
            out += QLatin1Char('i');
        else if (u >= 242 && u <= 246)
            out += QLatin1Char('o');
        else if (u >= 249 && u <= 252)
            out += QLatin1Char('u');
        else
            out += c;
    }
    return out;
}

Decimal percentualDe(const Decimal &percentual, const Decimal &valor)
{
    return (percentual * valor).dividedBy(100, 2);
}

} // namespace payables
