#pragma once

#include "framework/tf_consult_form5.h"

class QComboBox;
class QLineEdit;

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
}

namespace framework {

class TF_Print_Form5;

// The export dialog ("Exportar"): a path (typed, or chosen in the save
// dialog SaveDialog1), a format ("Excel" or "PDF") and "&Salvar", which
// writes Q_Registro as a spreadsheet or ppRelatorio as PDF through a print
// form of its own. A PDF path gets ".pdf" and a spreadsheet path ".xlsx"
// when it does not end so already.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    platform::db::Query *Q_Registro = nullptr;
    const platform::report::Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    QLineEdit *caminho = nullptr;
    QToolButton *b_arquivo = nullptr;
    QComboBox *cxComboFormaExportar = nullptr;

    TF_Print_Form5 *printForm() const { return m_print; }

protected:
    void B_LocalizaClick() override;
    void showEvent(QShowEvent *event) override;

private:
    void b_arquivoClick();

    TF_Print_Form5 *m_print = nullptr;
};

} // namespace framework
