#pragma once

namespace platform::db {
class Query;
}

namespace payables {

// The cost distribution of the title being edited, as the title editor
// calls it: its lines (a query of the editor), their regeneration from the
// entry note and the check of their total on closing. The editor works
// through this interface; the distribution tab supplies the full one.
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

// What stands while the distribution tab is not built: the title's stored
// lines are shown and counted; nothing is regenerated and no total is
// checked.
class DistribuicaoCustoGuardada : public DistribuicaoCusto {
public:
    explicit DistribuicaoCustoGuardada(platform::db::Query &linhas) : m_linhas(linhas) {}
    int linhas() override;
    void GeraCustoTituloPagar() override {}
    void Verifica_Rateio() override {}

private:
    platform::db::Query &m_linhas;
};

} // namespace payables
