#pragma once

#include "framework/C_DetailGrid5.h"

#include <functional>

class QLineEdit;
class QToolButton;

namespace payables {

// The editor of one attachment of a payable title ("Título Pagar Detalhe
// Anexos"): the file (chosen from disk) and its description. The chosen
// file's bytes are stored with the row, in the same transaction.
class TF_Titulo_Pagar_Detalhe_Anexos : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(QWidget *parent = nullptr);

    // Full path of the file chosen in this edit (empty when none).
    QString arquivoAnexado;
    // Asks the user for a file; returns its path or empty (a file dialog by default).
    std::function<QString(QWidget *)> escolheArquivo;

    QLineEdit *DBEdit1 = nullptr;  // file name (read-only)
    QToolButton *B_Anexo = nullptr;
    QLineEdit *DBEdit2 = nullptr;  // description

    void B_AnexoClick();
    // Binds the controls to the attachments query (done once by the title editor).
    void liga(platform::db::Query &anexos);

protected:
    void FormShow() override;
    void B_NovoClick() override;
};

} // namespace payables
