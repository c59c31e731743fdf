/*
 * Shows the planned, bought, billed and available cash of one company for seven working days from
 * a base date. The constructor builds the query, the date field and the grid and fills in the
 * session's company and the server's date, but it doesn't open the query. B_LocalizaClick does
 * that, with the company and date that stand at that moment. A date picked by the user passes
 * through dataMudou, which refuses past days, while a date set by code passes through
 * defineDataBase, which raises m_definindo to skip that check.
 */
#include "U_DisponibilidadeCaixaDetalhe.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;

namespace purchase_orders {

TF_DisponibilidadeCaixaDetalhe::TF_DisponibilidadeCaixaDetalhe(QWidget *parent)
    : framework::TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_DisponibilidadeCaixaDetalhe"));
    setCaption("TF_DisponibilidadeCaixaDetalhe", "Detalhes Disponibilidade Caixa para os próximos 7 dias úteis");
    for (QToolButton *b : {b_detalhe, b_imprime, b_grafico})
        setToolButtonShown(b, false);

    // A day with a limit row also gets its zero row from the series. dense_rank gives both the
    // same DIA, and the sum by date joins them: 1000 planned plus 0 shows 1000 on one line.
    // row_number would count that day twice and leave fewer than seven days. A working day without
    // a limit row still appears, with zeros, and a null planned value sums to zero as well.
    m_alcada = std::make_unique<Query>(framework::DataBase());
    m_alcada->setObjectName(QStringLiteral("Q_AlcadaCompraDiaria"));
    // Seven working days: the limit rows of the company and a zero row per
    // day up to a month ahead, numbered by date, the first seven kept.
    m_alcada->setSql({
        "SELECT X.DATA AS \"Data\", sum(X.CAIXA_PREVISTO) AS \"Caixa Previsto\",",
        "       sum(X.VALOR_COMPRADO) AS \"Valor Comprado\", sum(X.VALOR_FATURADO) AS \"Valor Faturado\",",
        "       sum(X.VALOR_TOTAL) AS \"Total a Pagar\", sum(X.REALIZADO) AS \"Realizado \",",
        "       sum(X.CAIXA_DISPONIVEL) AS \"Caixa Disponível\"",
        "  FROM (SELECT D.DATA, D.CAIXA_PREVISTO, D.VALOR_COMPRADO, D.VALOR_FATURADO, D.VALOR_TOTAL, D.REALIZADO,",
        "               D.CAIXA_DISPONIVEL, dense_rank() OVER (ORDER BY D.DATA) AS DIA",
        "          FROM (SELECT A.DATA, A.CAIXA_PREVISTO, COALESCE(A.VALOR_COMPRADO, 0) AS VALOR_COMPRADO,",
        "                       COALESCE(A.VALOR_FATURADO, 0) AS VALOR_FATURADO,",
        "                       COALESCE(A.VALOR_COMPRADO, 0) + COALESCE(A.VALOR_FATURADO, 0) AS VALOR_TOTAL,",
        "                       COALESCE(A.REALIZADO, 0) AS REALIZADO, A.CAIXA_DISPONIVEL",
        "                  FROM XARVO_PEC.ALCADA_COMPRA_DIARIA A",
        "                 WHERE A.CODIGO_EMPRESA = CAST(:codigo_empresa AS numeric)",
        "                   AND A.DATA BETWEEN CAST(:data_base AS date)",
        "                       AND CAST(xarvo_fin.pkg_financeiro_dia_util(CAST(:codigo_empresa AS numeric),",
        "                                CAST(:data_base AS date) + 30) AS date)",
        "                   AND xarvo.dias_uteis(CAST(:codigo_empresa AS numeric), A.DATA, A.DATA) = 1",
        "                UNION",
        "                SELECT CAST(G.DIA AS date), 0, 0, 0, 0, 0, 0",
        "                  FROM generate_series(CAST(CAST(:data_base AS date) AS timestamp),",
        "                       xarvo_fin.pkg_financeiro_dia_util(CAST(:codigo_empresa AS numeric),",
        "                                                         CAST(:data_base AS date) + 30),",
        "                       interval '1 day') AS G(DIA)",
        "                 WHERE xarvo.dias_uteis(CAST(:codigo_empresa AS numeric), G.DIA, G.DIA) = 1) D) X",
        " WHERE X.DIA <= 7",
        " GROUP BY X.DATA",
        " ORDER BY X.DATA",
    });
    m_alcada->events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("Data")).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
        // These names are the quoted SQL aliases and must match them letter by letter, including
        // the space at the end of "Realizado ".
        for (const char *nome : {"Caixa Previsto", "Valor Comprado", "Valor Faturado", "Total a Pagar", "Realizado ",
                                 "Caixa Disponível"})
            q.fieldByName(QString::fromUtf8(nome)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };

    auto *layout = new QVBoxLayout(clientArea());
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data Base"), clientArea()));
    cxDatalInicioVigencia = new QDateEdit(clientArea());
    cxDatalInicioVigencia->setObjectName(QStringLiteral("cxDatalInicioVigencia"));
    cxDatalInicioVigencia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cxDatalInicioVigencia->setCalendarPopup(true);
    topo->addWidget(cxDatalInicioVigencia);
    topo->addStretch();
    layout->addLayout(topo);
    auto *banda = new QLabel(QStringLiteral("Valor a Pagar: Valor Comprado, Valor Faturado e Total a Pagar"), clientArea());
    banda->setObjectName(QStringLiteral("lblBandaValorPagar"));
    layout->addWidget(banda);
    cxGrid = new platform::ui::QueryGrid(m_alcada.get(), clientArea());
    cxGrid->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(cxGrid, 1);
    resize(900, 360);

    // A starting value: vCodigoEmpresa is public, and the query reads it when the search is
    // clicked, so an opener can put another company here before that.
    vCodigoEmpresa = framework::RetornaEmpresa();
    defineDataBase(framework::DataHoraServidor().date());
    connect(cxDatalInicioVigencia, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { platform::ui::guarded([&] { dataMudou(d); }); });
}

TF_DisponibilidadeCaixaDetalhe::~TF_DisponibilidadeCaixaDetalhe() = default;

void TF_DisponibilidadeCaixaDetalhe::defineDataBase(const QDate &data)
{
    // setDate emits dateChanged before it returns. Without the flag, a past date given by an
    // opener would bring up the warning and be replaced by today.
    m_definindo = true;
    cxDatalInicioVigencia->setDate(data);
    m_definindo = false;
}

void TF_DisponibilidadeCaixaDetalhe::dataMudou(const QDate &data)
{
    if (m_definindo)
        return;
    const QDate hoje = framework::DataHoraServidor().date();
    // Today itself is accepted. The comparison uses the server's date, so a wrong clock on the
    // workstation doesn't move the limit, and the correction goes through defineDataBase so that
    // it isn't checked again.
    if (data < hoje) {
        platform::ui::Messages::warning(QStringLiteral("A Data Base não pode ser menor que a data de hoje!"), this);
        defineDataBase(hoje);
    }
}

void TF_DisponibilidadeCaixaDetalhe::B_LocalizaClick()
{
    framework::TF_Consult_Form5::B_LocalizaClick();
    // The query is closed first so that it runs again with the new parameters. Changing the date
    // alone leaves the grid as it was until this click.
    m_alcada->close();
    m_alcada->setParam(QStringLiteral("codigo_empresa"), vCodigoEmpresa);
    m_alcada->setParam(QStringLiteral("data_base"), cxDatalInicioVigencia->date());
    m_alcada->open();
}

} // namespace purchase_orders
