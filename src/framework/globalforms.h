#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace framework {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// The library-wide search dialogs, created when the library is loaded and
// released by LibExit (nullptr outside that time).
extern TF_PesquisaGlobal *F_PesquisaGlobal;
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

// Windows the library opened on its own (the planner, modal or not, and
// the windows it opens without an owner): LibExit releases those still open,
// however many. A window is released once, by whoever comes first: code that
// deletes one itself keeps a QPointer to it.
void RegistraJanela(QWidget *janela);
// The registered windows still open, in the order they were opened.
std::vector<QPointer<QWidget>> JanelasAbertas();

} // namespace framework
