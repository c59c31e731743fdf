/*
 * Has montarLayout fill the page's empty report once, at construction, then answers lookups by
 * name in it. The const overloads forward to the non-const ones, so both throw std::logic_error
 * for an unknown name.
 */
#include "slippage.h"

#include "sliplayout.h"

#include <stdexcept>

namespace bank_slips {

using namespace platform::report;

SlipPage::SlipPage(SlipLayout layout)
    : m_layout(layout)
{
    montarLayout(m_report, layout);
}

ReportElement &SlipPage::element(const QString &name)
{
    if (ReportElement *e = m_report.element(name))
        return *e;
    throw std::logic_error("slip layout has no element " + name.toStdString());
}

const ReportElement &SlipPage::element(const QString &name) const
{
    return const_cast<SlipPage *>(this)->element(name);
}

ReportBand &SlipPage::band(const QString &name)
{
    if (ReportBand *b = m_report.band(name))
        return *b;
    throw std::logic_error("slip layout has no band " + name.toStdString());
}

const ReportBand &SlipPage::band(const QString &name) const
{
    return const_cast<SlipPage *>(this)->band(name);
}

bool SlipPage::has(const QString &name) const
{
    // Asks the report itself, because element() would throw where this must answer false.
    return const_cast<Report &>(m_report).element(name) != nullptr;
}

bool SlipPage::isInFront(const QString &name) const
{
    for (const ReportBand &b : m_report.bands()) {
        const ReportElement *target = b.element(name);
        if (!target)
            continue;
        // List position stands for painting order: with overlapping marks A, B, C of one kind, B
        // fails because C follows it.
        bool after = false;
        for (const ReportElement &e : b.elements()) {
            if (&e == target) {
                after = true;
                continue;
            }
            // Visibility is not tested, so a hidden later element counts too.
            if (after && e.kind() == target->kind() && e.rect().intersects(target->rect()))
                return false;
        }
        return true;
    }
    throw std::logic_error("slip layout has no element " + name.toStdString());
}

} // namespace bank_slips
