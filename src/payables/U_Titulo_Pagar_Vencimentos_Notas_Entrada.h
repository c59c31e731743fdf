#pragma once

#include "framework/tf_single_form5.h"

#include <QVariant>

#include <memory>

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace payables {

// The titles that pay an entry note ("Vencimentos da Nota de Entrada"):
// those of its due-date rows and its own titles outside them, read-only.
class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget *parent = nullptr);
    ~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() override;

    // The note, set by the caller before showing.
    QVariant pb_Sequencial_Nota_Entrada;

    platform::db::Query &Q_VencimentosNotaEntrada() const { return *m_vencimentos; }
    platform::ui::QueryGrid *DBGrid1 = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<platform::db::Query> m_vencimentos;
};

} // namespace payables
