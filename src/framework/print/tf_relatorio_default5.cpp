/*
 * Builds the standard page once in the constructor, with positions counted from the portrait band
 * width, and later only adjusts it. setLandscape moves or widens what depends on the right edge.
 * prepare loads the logo and then lays the report out, so changes to the report must come before
 * it. The logo source is one setting shared by all reports, while the mark that the logo was
 * already tried belongs to each report.
 */
#include "framework/print/tf_relatorio_default5.h"

#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/report/reportlayouter.h"
#include "platform/report/reportunits.h"

#include <algorithm>

namespace framework {

using namespace platform::report;

namespace {

// The static lives inside the function, so it is built on first use and does not depend on the
// order in which files are initialised.
TF_Relatorio_Default5::LogoProvider &logoProvider()
{
    static TF_Relatorio_Default5::LogoProvider provider;
    return provider;
}

QImage companyLogo()
{
    // An empty std::function tests false, so without a provider the logo comes from the database,
    // or is a null image when there is none.
    if (logoProvider())
        return logoProvider()();
    return hasDataBase() ? RetornaLogotipo() : QImage();
}

QFont arial(int points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(bold);
    return font;
}

constexpr double kMargin = fromMillimetres(10);
constexpr double kHeaderHeight = 52;
constexpr double kFooterHeight = 24;

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *parent)
    : QObject(parent)
    , m_report(QStringLiteral("QuickRep1"))
{
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    m_report.setPageSize(QPageSize(QPageSize::A4));
    m_report.setOrientation(QPageLayout::Portrait);
    m_report.setMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin));
    m_report.setDefaultFont(arial(8));
    // Read only after page size, orientation and margins are set, since the band width follows
    // from them and every right-hand position below uses it.
    const double width = bandWidth();

    QRBand2 = &m_report.addBand(BandKind::PageHeader, kHeaderHeight, QStringLiteral("QRBand2"));
    QRImage1 = &QRBand2->add(ReportElement::image(QStringLiteral("QRImage1"), {0, 0, 120, 44}));
    QRLabel1 = &QRBand2->add(ReportElement::label(QStringLiteral("QRLabel1"), {130, 10, width - 130, 24},
                                                   QStringLiteral("Título do Relatório")));
    QRLabel1->setFont(arial(12, true));
    QRLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_headerRule = &QRBand2->add(ReportElement::line(QStringLiteral("QRShape1"), {0, 48}, {width, 48}));

    QRBand4 = &m_report.addBand(BandKind::PageFooter, kFooterHeight, QStringLiteral("QRBand4"));
    m_footerRule = &QRBand4->add(ReportElement::line(QStringLiteral("QRShape2"), {0, 2}, {width, 2}));
    QRLabel4 = &QRBand4->add(ReportElement::label(QStringLiteral("QRLabel4"), {0, 6, 300, 14}, QString()));
    // The right-hand group is placed back from the band's edge: this label spans width - 330 to
    // width - 280, the date starts at width - 278, and the page number ends exactly at width.
    QRLabel5 = &QRBand4->add(ReportElement::label(QStringLiteral("QRLabel5"), {width - 330, 6, 50, 14},
                                                   QStringLiteral("Emissão:")));
    QRSysData1 = &QRBand4->add(ReportElement::system(QStringLiteral("QRSysData1"), {width - 278, 6, 120, 14},
                                                      SystemData::PrintDateTime));
    QRLabel6 = &QRBand4->add(ReportElement::label(QStringLiteral("QRLabel6"), {width - 140, 6, 45, 14},
                                                   QStringLiteral("Página:")));
    QRSysData2 = &QRBand4->add(ReportElement::system(QStringLiteral("QRSysData2"), {width - 92, 6, 92, 14},
                                                      SystemData::PageNumber));
    for (ReportElement *e : {QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        e->setFont(arial(7));
}

bool TF_Relatorio_Default5::isLandscape() const
{
    return m_report.orientation() == QPageLayout::Landscape;
}

double TF_Relatorio_Default5::bandWidth() const
{
    return m_report.bodyRect().width();
}

double TF_Relatorio_Default5::landscapeBandWidth() const
{
    // Takes the longer side whichever way the page is turned: for A4 with 10 mm margins, 297 - 20
    // = 277 mm.
    const QSizeF paper = m_report.pageSize().size(QPageSize::Millimeter);
    const double longSide = fromMillimetres(std::max(paper.width(), paper.height()));
    return longSide - m_report.margins().left() - m_report.margins().right();
}

void TF_Relatorio_Default5::setLandscape()
{
    if (isLandscape())
        return;
    // The old width must be taken before the turn. On A4 the band grows from 190 to 277 mm, so the
    // shift is 87 mm in report units.
    const double before = bandWidth();
    m_report.setOrientation(QPageLayout::Landscape);
    const double shift = bandWidth() - before;
    for (ReportElement *e : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        e->moveTo(e->rect().left() + shift, e->rect().top());
    // The title keeps its left edge beside the logo and only grows; being right-aligned, its text
    // follows the new edge.
    QRectF title = QRLabel1->rect();
    title.setWidth(title.width() + shift);
    QRLabel1->setRect(title);
    for (ReportElement *rule : {m_headerRule, m_footerRule}) {
        // The rule is rebuilt and assigned over the same element, so the stored pointers stay
        // valid.
        const QLineF segment = rule->lineSegment();
        *rule = ReportElement::line(rule->name(), segment.p1(), {segment.x2() + shift, segment.y2()});
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    // A hidden logo leaves m_logoTag at 0, so it can still be loaded if it is shown before a later
    // prepare.
    if (!QRImage1->isVisible() || m_logoTag != 0)
        return;
    // Set before the read, so a logo that fails is not tried again on the next prepare.
    m_logoTag = 1;
    try {
        QRImage1->setPicture(companyLogo());
    } catch (...) {
        // The report prints without its logo.
    }
}

ReportDocument TF_Relatorio_Default5::prepare()
{
    QuickRepBeforePrint();
    return ReportLayouter::layout(m_report);
}

void TF_Relatorio_Default5::setLogoProvider(LogoProvider provider)
{
    // Reports that have already tried their logo keep what they have; only later first reads use
    // the new provider.
    logoProvider() = std::move(provider);
}

} // namespace framework
