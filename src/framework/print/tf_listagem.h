#pragma once

#include "framework/print/tf_listagem5.h"
#include "framework/print/tf_relatorio_default.h"

namespace framework {

// The older listing: as TF_Listagem5, but titles and data take the grid's
// own alignments (a title aligned as its header, data as its cells).
class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QObject *parent = nullptr);

    platform::report::ReportBand *ColumnHeaderBand1 = nullptr;
    platform::report::ReportBand *DetailBand1 = nullptr;

    void CriaRelatorio(const QTableView *Grid);
    QStringList colunasOmitidas() const { return m_body.omitted(); }

private:
    ListingBody m_body;
};

} // namespace framework
