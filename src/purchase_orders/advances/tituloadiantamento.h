#pragma once

#include <QVariant>

namespace purchase_orders {

class AbaAdiantamentos;

// The payable title of the current advance line: generated through the
// payables' title list and editor when the line has none, else opened there.
// A new title, its key in the advance and the supplier advance's link are
// stored in the title editor's one save transaction; leaving the editor
// without saving stores none of them.
class TituloAdiantamento {
public:
    explicit TituloAdiantamento(AbaAdiantamentos &aba) : m_aba(aba) {}

    void executa();

private:
    void gera();
    void abre(const QVariant &titulo);

    AbaAdiantamentos &m_aba;
};

// Writes the key of a saved title into its advance and ties the title to
// the supplier advance of that title, if any. The advance must still be
// without a title (or carry this one); otherwise it throws, so the caller's
// transaction stores nothing.
void vinculaTituloAdiantamento(const QVariant &adiantamento, const QVariant &titulo);

} // namespace purchase_orders
