/*
 * Holds the arithmetic of generated weighings, without any database access. sorteiaPesagem draws
 * around the average using faixaPeso, rounds each band with PesoBanda and takes its random numbers
 * from the caller, so a fixed source gives repeatable results.
 */
#include "regrasgeracao.h"

#include "platform/db/numeric.h"

#include <cmath>

namespace purchase_orders::weighing {

double PesoBanda(double valor)
{
    const double inteiro = std::trunc(valor);
    // The fraction as its shortest decimal text says it, so 101.5 read from
    // a binary artefact 101.4999... still counts as one half.
    const double fracao = platform::db::roundHalfEven(valor - inteiro, 6);
    if (fracao == 0)
        return valor;
    if (fracao > 0.5)
        return platform::db::roundHalfEven(valor, 0);
    return inteiro + 0.5;
}

FaixaPeso faixaPeso(double media)
{
    const double percentual = media * 20 / 100;
    return {media - percentual, media + percentual};
}

PesagemSorteada sorteiaPesagem(double media, int cabecasDoProcesso, const Sorteio &sorteio)
{
    if (cabecasDoProcesso == 1)
        return {media, media, media + media};
    const FaixaPeso faixa = faixaPeso(media);
    // Steps of 0.1 from the minimum: an average of 100 gives the range 80 to 120, draws 0 to 359,
    // and so 80.0 to 115.9.
    double calculado = sorteio(static_cast<int>(std::trunc(faixa.maximo * 3))) / 10.0 + faixa.minimo;
    PesagemSorteada p;
    p.peso1 = PesoBanda(calculado);
    // Band B starts from band A's unrounded value and adds less than one percent: from 100.3 it
    // adds 0.00 to 0.99.
    calculado = sorteio(static_cast<int>(std::trunc(calculado))) / 100.0 + calculado;
    p.peso2 = PesoBanda(calculado);
    const double fracaoB = platform::db::roundHalfEven(calculado - std::trunc(calculado), 6);
    // With 100.7, band B is stored as 101 but adds 100.7 to the total.
    p.totalClassificacao = p.peso1 + (fracaoB > 0.5 ? calculado : p.peso2);
    return p;
}

bool excedeCabecas(ModoGeracao modo, int cabecas, int existentes, int previstas)
{
    switch (modo) {
    case ModoGeracao::Nova:
        return cabecas > previstas;
    case ModoGeracao::Adiciona:
        return cabecas + existentes > previstas;
    case ModoGeracao::Sobrepoe:
        // Writing 10 heads over 4 existing ones counts as 10 + 6 = 16.
        return cabecas + (cabecas - existentes) > previstas;
    }
    return true;
}

int quantidadeComQualidade(int cabecas)
{
    return cabecas * 30 / 100;
}

} // namespace purchase_orders::weighing
