/*
 * Lists the recorded accounting inconsistencies in a grid and prints the same rows as an A4
 * report. The constructor prepares the query without opening it, hooks the column set-up to its
 * opening, fills the company and period texts and builds the report's fixed bands once. Each print
 * then copies those texts into the header, wraps the query in a new data source, lays out the
 * pages and paints them. Query, grid and report therefore depend on the same field names.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "database.h"
#include "globalroutines.h"
#include "print/querydatasource.h"

#include "platform/db/query.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

using platform::report::BandKind;
using platform::report::ReportElement;

namespace entry {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : framework::TF_Single_Form5(parent)
    , m_relatorio(QStringLiteral("Relatorio"))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(900, 480);

    m_imprime = addToolButton("B_Imprime", "TF_ProcessarContabilizacaoInconsistencia", "&Imprime",
                              "Imprimir o relatório");

    m_inconsistencia = std::make_unique<platform::db::Query>(framework::DataBase());
    m_inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    // The shortened descricao is for the grid, while i.* still brings the full descricao_erro that
    // the report prints. A text of 400 characters shows its first 250 on screen.
    m_inconsistencia->setSql({QStringLiteral("SELECT i.*, substr(i.descricao_erro, 1, 250) AS descricao"),
                              QStringLiteral("  FROM xarvo_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral(" ORDER BY i.data, i.especie")});

    m_grid = new platform::ui::QueryGrid(m_inconsistencia.get(), clientArea());
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    // Captions and visible columns of the grid, set each time the rows come.
    m_inconsistencia->events().afterOpen = [this](platform::db::Query &q) {
        static const std::pair<const char *, const char *> colunas[] = {
            {"codigo_empresa", "Empresa"}, {"data", "Data"}, {"chave", "Chave"},
            {"especie", "Espécie"}, {"documento", "Documento"}, {"descricao", "Descrição"}};
        // Since i.* returns every column of the table, all are hidden first and the six listed
        // below are shown again. A column added to the table later stays hidden until it is
        // listed.
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).setVisible(false);
        for (const auto &[campo, titulo] : colunas) {
            const auto field = q.fieldByName(QString::fromUtf8(campo));
            field.setVisible(true);
            field.setDisplayLabel(QString::fromUtf8(titulo));
        }
        q.fieldByName(QStringLiteral("data")).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
    };
    // This counts rows and does not add up company codes: 12 rows give 12, whatever their codes.
    m_grid->setSummary(QStringLiteral("codigo_empresa"),
                       {platform::ui::QueryGrid::SummaryKind::Count, QStringLiteral("0"), QStringLiteral("Total:")});

    sEmpresaContabil = framework::RetornaNomeEmpresa(framework::RetornaEmpresa());
    // The date comes from the database server, so a wrong workstation clock does not change it.
    // First and last day are equal: on 5 March 2024 the text is "05/03/2024 a 05/03/2024".
    const QString hoje = framework::DataHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;

    // Called once only, because another call would add the three bands to the same report again.
    montaRelatorio();
    platform::ui::connectGuarded(m_imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
}

// Defined here because the header only forward-declares Query and QueryDataSource, and unique_ptr
// needs their full types to delete them. m_dados is declared after m_inconsistencia, so it is
// destroyed first, before the query it was built on.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio()
{
    m_relatorio.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    m_relatorio.setPageSize(QPageSize(QPageSize::A4));

    auto &cabecalho = m_relatorio.addBand(BandKind::PageHeader, 86, QStringLiteral("ppHeaderBand1"));
    cabecalho.add(ReportElement::label(QStringLiteral("ppLabelTitulo"), {0, 0, 700, 22},
                                       QStringLiteral("Relação Inconsistências Contabilização")));
    cabecalho.add(ReportElement::label(QStringLiteral("ppLabelEmpresa"), {0, 26, 60, 16}, QStringLiteral("Empresa:")));
    // Left empty like pplbPeriodo below; RelatorioBeforePrint finds both by name and fills them
    // before each print.
    cabecalho.add(ReportElement::label(QStringLiteral("pplbEmpresa"), {62, 26, 500, 16}, QString()));
    cabecalho.add(ReportElement::label(QStringLiteral("ppLabelPeriodo"), {0, 44, 60, 16}, QStringLiteral("Período:")));
    cabecalho.add(ReportElement::label(QStringLiteral("pplbPeriodo"), {62, 44, 300, 16}, QString()));
    // Each offset must equal the x of the matching field in the detail band, or the titles no
    // longer stand above their columns: "Chave" is at 210 here and in ppDBText4.
    static const std::pair<const char *, double> titulos[] = {
        {"Empresa", 0}, {"Espécie", 60}, {"Data", 130}, {"Chave", 210}, {"Documento", 300}, {"Descrição", 400}};
    for (const auto &[texto, x] : titulos)
        cabecalho.add(ReportElement::label(QStringLiteral("ppTitulo") + QString::fromUtf8(texto), {x, 66, 90, 16},
                                           QString::fromUtf8(texto)));
    cabecalho.add(ReportElement::line(QStringLiteral("ppLine1"), {0, 84}, {700, 84}));

    auto &detalhe = m_relatorio.addBand(BandKind::Detail, 18, QStringLiteral("ppDetailBand1"));
    // Widths leave a gap of 5 before the next column: 0 + 55 ends at 55 and especie starts at 60.
    // The last column, 400 + 300, ends at 700 like the ruled lines.
    detalhe.add(ReportElement::field(QStringLiteral("ppDBText1"), {0, 0, 55, 16}, QStringLiteral("codigo_empresa")));
    detalhe.add(ReportElement::field(QStringLiteral("ppDBText2"), {60, 0, 65, 16}, QStringLiteral("especie")));
    detalhe.add(ReportElement::field(QStringLiteral("ppDBText3"), {130, 0, 75, 16}, QStringLiteral("data"),
                                     QStringLiteral("DD/MM/YYYY")));
    detalhe.add(ReportElement::field(QStringLiteral("ppDBText4"), {210, 0, 85, 16}, QStringLiteral("chave")));
    detalhe.add(ReportElement::field(QStringLiteral("ppDBText5"), {300, 0, 95, 16}, QStringLiteral("documento")));
    detalhe.add(ReportElement::memoField(QStringLiteral("ppDBMemo1"), {400, 0, 300, 16},
                                         QStringLiteral("descricao_erro")));

    auto &rodape = m_relatorio.addBand(BandKind::PageFooter, 22, QStringLiteral("ppFooterBand1"));
    rodape.add(ReportElement::line(QStringLiteral("ppLine2"), {0, 0}, {700, 0}));
    rodape.add(ReportElement::label(QStringLiteral("ppLabelProduto"), {0, 4, 300, 16}, QStringLiteral("Corvanta ERP")));
    rodape.add(ReportElement::label(QStringLiteral("ppLabelEmissao"), {380, 4, 60, 16}, QStringLiteral("Emissão:")));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable1"), {440, 4, 90, 16},
                                     platform::report::SystemData::PrintDate));
    rodape.add(ReportElement::label(QStringLiteral("ppLabelPagina"), {560, 4, 40, 16}, QStringLiteral("Pag.:")));
    rodape.add(ReportElement::system(QStringLiteral("ppSystemVariable2"), {600, 4, 60, 16},
                                     platform::report::SystemData::PageNumber));
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // The result of element() is used unchecked, so these names must stay the same as in
    // montaRelatorio.
    m_relatorio.element(QStringLiteral("pplbEmpresa"))->setText(sEmpresaContabil);
    m_relatorio.element(QStringLiteral("pplbPeriodo"))->setText(sPeriodoContabil);
    // The report gets a plain pointer and m_dados keeps ownership. On a second print this
    // assignment destroys the earlier source, so setDataSource must follow before the report is
    // used again. The list has to name every field the detail band shows.
    m_dados = std::make_unique<framework::QueryDataSource>(
        m_inconsistencia.get(), QStringList{QStringLiteral("codigo_empresa"), QStringLiteral("especie"),
                                            QStringLiteral("data"), QStringLiteral("chave"),
                                            QStringLiteral("documento"), QStringLiteral("descricao_erro")});
    m_relatorio.setDataSource(m_dados.get());
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // Must come before the layout, which works from the header texts and data source set here.
    RelatorioBeforePrint();
    QPrinter printer(QPrinter::HighResolution);
    platform::report::ReportPainter::print(platform::report::ReportLayouter::layout(m_relatorio), printer);
}

} // namespace entry
