#pragma once

#include "anexos.h"

#include "framework/tf_single_form.h"

#include <memory>

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace payables {

// The attachments of an entry note and of the titles that pay it ("Titulo
// Pagar Detalhe Anexos Nota Entrada"); a click on a file name opens it.
class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public framework::TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget *parent = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() override;

    // The caller binds SEQUENCIAL_NOTA_ENTRADA and opens it.
    platform::db::Query &Q_NotaEntradaAnexos() const { return *m_anexos; }
    platform::ui::QueryGrid *cxGridAnexos = nullptr;
    AbridorArquivo abridor = abridorDaAreaDeTrabalho();

    // Opens the current row's file from a private temporary copy; returns its path.
    QString cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();

private:
    std::unique_ptr<platform::db::Query> m_anexos;
};

} // namespace payables
