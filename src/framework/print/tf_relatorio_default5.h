#pragma once

#include "platform/report/report.h"
#include "platform/report/reportdocument.h"

#include <QImage>
#include <QObject>

#include <functional>

namespace framework {

// The library's standard report page, A4 portrait: a page header
// (QRBand2) with the company logo QRImage1 at the left, the title QRLabel1
// right-aligned to the band and a rule under them; a page footer (QRBand4)
// with a rule, the product line QRLabel4 and, at the right, "Emissão:"
// (QRLabel5) with the print date and time (QRSysData1) and "Página:"
// (QRLabel6) with the page number (QRSysData2). Descendants add their own
// bands to report().
//
// The logo is read once per report, the first time it is prepared, and a
// logo that cannot be read never stops the report: it prints without one.
class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject *parent = nullptr);

    platform::report::Report &report() { return m_report; }
    const platform::report::Report &report() const { return m_report; }

    platform::report::ReportBand *QRBand2 = nullptr;
    platform::report::ReportBand *QRBand4 = nullptr;
    platform::report::ReportElement *QRLabel1 = nullptr;
    platform::report::ReportElement *QRImage1 = nullptr;
    platform::report::ReportElement *QRLabel4 = nullptr;
    platform::report::ReportElement *QRLabel5 = nullptr;
    platform::report::ReportElement *QRSysData1 = nullptr;
    platform::report::ReportElement *QRLabel6 = nullptr;
    platform::report::ReportElement *QRSysData2 = nullptr;

    bool isLandscape() const;
    // Turns the page to landscape: the title and the rules widen to the new
    // band and the print date and page number move with the right edge.
    void setLandscape();
    // Width of the bands (inside the margins) in the current orientation,
    // and in the other one.
    double bandWidth() const;
    double landscapeBandWidth() const;

    // Loads the logo (once) and lays the report out.
    platform::report::ReportDocument prepare();
    void QuickRepBeforePrint();
    void QRBand2BeforePrint() { QuickRepBeforePrint(); }

    // Where logos come from: the current company's logo by default. Tests
    // and windows without a database put their own; nullptr restores it.
    using LogoProvider = std::function<QImage()>;
    static void setLogoProvider(LogoProvider provider);

private:
    platform::report::Report m_report;
    platform::report::ReportElement *m_headerRule = nullptr;
    platform::report::ReportElement *m_footerRule = nullptr;
    int m_logoTag = 0;
};

} // namespace framework
