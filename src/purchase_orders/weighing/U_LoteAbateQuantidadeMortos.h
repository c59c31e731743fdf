#pragma once

#include "C_DetailGrid5.h"

#include <memory>

class QLineEdit;

namespace platform::db {
class Query;
}

namespace purchase_orders::weighing {

// "Quantidade Animais Mortos Lote": the confirmation of a lot's dead animals
// in transit and in sequestration before its weighing is closed. The caller
// opens MainTable for the lot (`abreLote`), puts it in edit, writes the
// counts, weights, company and weighed heads, calls AlteraRegistro and reads
// vConfirmado: True when the last save passed the checks.
class TF_LoteAbateQuantidadeMortos : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LoteAbateQuantidadeMortos(QWidget *parent = nullptr);
    ~TF_LoteAbateQuantidadeMortos() override;

    // The lot's row in the form's own data set.
    platform::db::Query &abreLote(const QVariant &idLote);
    platform::db::Query &tabela() const { return *m_tabela; }

    void DBEdit9Exit();   // exit of both count editors
    bool vConfirmado = false;

    QLineEdit *DBEdit8 = nullptr;    // "Mortos Viagem"
    QLineEdit *DBEdit9 = nullptr;    // "Mortos Sequestro"
    QLineEdit *DBEdit10 = nullptr;   // "Total Mortos"
    QLineEdit *DBEdit11 = nullptr, *DBEdit12 = nullptr, *DBEdit13 = nullptr;   // weights

protected:
    void FormShow() override;
    void B_GravaClick() override;

private:
    void MainTableBeforePost();
    std::unique_ptr<platform::db::Query> m_tabela;
};

} // namespace purchase_orders::weighing
