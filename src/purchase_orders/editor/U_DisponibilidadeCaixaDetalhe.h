#pragma once

#include "tf_consult_form5.h"

#include <QDate>

#include <memory>

class QDateEdit;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {

// "Detalhes Disponibilidade Caixa para os próximos 7 dias úteis": the cash a
// company planned for cattle purchases on each of the next seven working
// days from a base date, what was bought and billed against it and what is
// still available.
class TF_DisponibilidadeCaixaDetalhe : public framework::TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_DisponibilidadeCaixaDetalhe(QWidget *parent = nullptr);
    ~TF_DisponibilidadeCaixaDetalhe() override;

    double vCodigoEmpresa = 0;

    platform::db::Query &Q_AlcadaCompraDiaria() const { return *m_alcada; }
    // Sets the base date as the opener does (no check against today).
    void defineDataBase(const QDate &data);
    void B_LocalizaClick() override;

    QDateEdit *cxDatalInicioVigencia = nullptr;
    platform::ui::QueryGrid *cxGrid = nullptr;

private:
    void dataMudou(const QDate &data);

    std::unique_ptr<platform::db::Query> m_alcada;
    bool m_definindo = false;
};

} // namespace purchase_orders
