#pragma once

#include "framework/tf_global_form5.h"

#include <QPrinter>

class QPrintDialog;

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
class ReportDocument;
}

namespace framework {

// Base of the print windows: View, Print, Export and Send (both hidden
// until a descendant shows them and connects their clicks) and Exit; Enter
// moves to the next field. A descendant produces its report in
// B_VisualizaClick / B_ImprimeClick; a click on either while one of them is
// still running is ignored, so a double click prints once.
//
// It also holds the exports: a data set to a spreadsheet (every cell typed
// by its column) and a report to PDF, each asking before it replaces an
// existing file.
class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);

    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exportar = nullptr;
    QToolButton *B_Envia = nullptr;
    QToolButton *B_Sair = nullptr;
    QPrintDialog *PrintDialog1 = nullptr;

    platform::db::Query *MainTable = nullptr;
    const platform::report::Report *ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // Shows report in a preview window.
    void Preview(QObject *Sender, const platform::report::Report &Report);
    void Preview(QObject *Sender, const platform::report::ReportDocument &document);

    // The first NumeroTotalColunas fields of Q_Registro (0: all) to a
    // spreadsheet at caminho, column widths fitted; an empty data set gives
    // an empty sheet, without a header row. "Relatório exportado com
    // sucesso" at the end; a file that cannot be written throws.
    void exportar_excel(platform::db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas);
    // Every field of Q_Registro to a sheet "Relatório", header row always;
    // offers to open the file. An empty caminho writes to a new file in the
    // temporary folder. Errors are reported, not thrown. Returns the file
    // written ("" when nothing was).
    QString exportar_excel2(platform::db::Query &Q_Registro, const QString &caminho);
    // The report as PDF at caminho. Returns true when written.
    bool exportar_pdf(const platform::report::Report &ppRelatorio, const QString &caminho);
    // The export dialog over these three.
    void exportar_relatorio(platform::db::Query *Q_Registro, const platform::report::Report *ppRelatorio,
                            int NumeroTotalColunas);
    // Opens path in the spreadsheet program; a warning when none starts.
    void AbrePlanilha(const QString &path);

    void B_ConfiguraClick();
    void ToolButton6Click() { close(); }

protected:
    // The descendant's own View and Print.
    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    virtual void FormShow() {}
    void B_SairClick() { close(); }

    void showEvent(QShowEvent *event) override;

private:
    void clickOnce(void (TF_Print_Form5::*handler)());

    QPrinter m_printer;
    bool m_botaoClicado = false;
};

} // namespace framework
