#pragma once

namespace payables {

// The cost distribution of the title being edited, as the title editor
// calls it: its lines (a query of the editor), their regeneration from the
// entry note and the check of their total on closing. The editor works
// through this interface.
class DistribuicaoCusto {
public:
    virtual ~DistribuicaoCusto() = default;
    // Lines the editor holds for the title.
    virtual int linhas() = 0;
    // Regenerates the lines of an entry-note title from its note.
    virtual void GeraCustoTituloPagar() = 0;
    // Refuses (message and Abort) when the lines do not add up to the value.
    virtual void Verifica_Rateio() = 0;
};

} // namespace payables
