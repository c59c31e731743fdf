#pragma once

#include <functional>

namespace purchase_orders::weighing {

// The fixed catalogue rows of a generated weighing.
constexpr int QualidadeGerada = 24;
constexpr int TipificacaoGerada = 54;

// A band weight as the scales would give it: a whole value stays, a
// fraction above one half rounds to the integer (half to even), anything
// else becomes the integer part plus one half. 101.3 → 101.5, 101.7 → 102.
double PesoBanda(double valor);

// The range the band weights are drawn from: the average ± 20 %.
struct FaixaPeso {
    double minimo = 0;
    double maximo = 0;
};
FaixaPeso faixaPeso(double media);

// A uniform integer in [0, n) (0 when n <= 0).
using Sorteio = std::function<int(int n)>;

// One generated weighing: the two band weights and the total its
// classification is looked up by (band A plus band B, except that a band B
// rounded up from a fraction above one half adds its unrounded value).
struct PesagemSorteada {
    double peso1 = 0;
    double peso2 = 0;
    double totalClassificacao = 0;
};

// Draws one weighing around `media`. With exactly one head to process both
// bands are the average.
PesagemSorteada sorteiaPesagem(double media, int cabecasDoProcesso, const Sorteio &sorteio);

// How a run treats the lot's existing weighings.
enum class ModoGeracao {
    Nova,       // the lot has none yet
    Adiciona,   // new weighings after the existing ones
    Sobrepoe,   // the existing generated weighings are written over
};

// True when a run of `cabecas` heads in `modo` exceeds the lot's planned
// heads, given the weighings it has: a new run by itself, an added run with
// the existing ones, an overwrite by heads + (heads − existing).
bool excedeCabecas(ModoGeracao modo, int cabecas, int existentes, int previstas);

// How many of a run's weighings get a carcass quality: 30 % of the heads,
// truncated.
int quantidadeComQualidade(int cabecas);

} // namespace purchase_orders::weighing
