#pragma once

// A slip page: one of the four A4 slip layouts as a report whose bands and
// named fields the filling writes (text, visibility, position, font, the
// painting order of the logos) before anything is painted. Tests read the
// page through the same accessors, without rendering it.

#include "platform/report/report.h"

#include <QString>

#include <memory>

namespace bank_slips {

// The four layouts: general, unregistered collection, bank 104, bank 021.
enum class SlipLayout { Boleto, BoletoSemRegistro, Boleto104, Boleto021 };

// The component names of the four bands, in print order.
namespace Bandas {
inline constexpr const char *ComprovanteEntrega = "QRBandComprovanteEntrega";
inline constexpr const char *ReciboPagador = "QRSubDetail1";
inline constexpr const char *FichaRegistro = "QRFichaRegistro";
inline constexpr const char *FichaCompensacao = "bandDetalhe";
} // namespace Bandas

class SlipPage
{
public:
    // A page of the layout with its bands, captions, logos and empty fields.
    explicit SlipPage(SlipLayout layout);

    SlipLayout layout() const { return m_layout; }
    platform::report::Report &report() { return m_report; }
    const platform::report::Report &report() const { return m_report; }

    // The element or band of that component name; std::logic_error when the
    // layout has none (a misspelt name is a programming error).
    platform::report::ReportElement &element(const QString &name);
    const platform::report::ReportElement &element(const QString &name) const;
    platform::report::ReportBand &band(const QString &name);
    const platform::report::ReportBand &band(const QString &name) const;
    bool has(const QString &name) const;

    // Shorthands for reading the page.
    QString text(const QString &name) const { return element(name).text(); }
    bool isVisible(const QString &name) const { return element(name).isVisible(); }
    bool isBandEnabled(const QString &name) const { return band(name).isEnabled(); }
    // True when the element is painted after every other element of its
    // kind (the custom-painted marks, say) in its band that overlaps it.
    bool isInFront(const QString &name) const;

private:
    SlipLayout m_layout;
    platform::report::Report m_report;
};

} // namespace bank_slips
