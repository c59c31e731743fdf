/*
 * Holds the library's search dialog pointers and a list of open windows, kept as QPointers so that
 * a window deleted elsewhere turns null and is dropped at the next call.
 */
#include "globalforms.h"

namespace framework {

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {
std::vector<QPointer<QWidget>> &janelas()
{
    static std::vector<QPointer<QWidget>> lista;
    return lista;
}
} // namespace

void RegistraJanela(QWidget *janela)
{
    auto &lista = janelas();
    std::erase_if(lista, [](const QPointer<QWidget> &w) { return w.isNull(); });
    lista.emplace_back(janela);
}

std::vector<QPointer<QWidget>> JanelasAbertas()
{
    auto &lista = janelas();
    std::erase_if(lista, [](const QPointer<QWidget> &w) { return w.isNull(); });
    // A copy: registrations during the caller's loop do not disturb it.
    return lista;
}

} // namespace framework
