#pragma once

// A slip page: one of the four A4 slip layouts as a report whose bands and
// named fields the filling writes (text, visibility, position, font, the
// painting order of the logos) before anything is painted. Tests read the
// page through the same accessors, without rendering it.

#include "platform/report/report.h"

#include <QString>
#include <QStringList>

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

    // Every instruction line of the slip, and those of them that did not
    // fit its instruction box even in the smallest type (left off the page).
    const QStringList &instrucoes() const { return m_instrucoes; }
    const QStringList &instrucoesNaoImpressas() const { return m_naoImpressas; }
    void setInstrucoes(const QStringList &todas, const QStringList &naoImpressas)
    {
        m_instrucoes = todas;
        m_naoImpressas = naoImpressas;
    }

private:
    SlipLayout m_layout;
    platform::report::Report m_report;
    QStringList m_instrucoes;
    QStringList m_naoImpressas;
};

} // namespace bank_slips
