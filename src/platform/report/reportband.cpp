/*
 * Keeps a band's elements in a linked list whose order is the painting order, and looks them up by
 * name. Lookup, removal and reordering share one linear search, which gives the first match when a
 * name occurs twice. An unknown name yields nullptr or false, or leaves the order as it was.
 */
#include "platform/report/reportband.h"

#include <algorithm>

namespace platform::report {

ReportBand::ReportBand(BandKind kind, double height, const QString& name)
    : m_kind(kind)
    , m_height(height)
    , m_name(name)
{
}

ReportElement& ReportBand::add(ReportElement element)
{
    m_elements.push_back(std::move(element));
    return m_elements.back();
}

std::list<ReportElement>::iterator ReportBand::find(const QString& name)
{
    return std::find_if(m_elements.begin(), m_elements.end(),
                        [&](const ReportElement& e) { return e.name() == name; });
}

ReportElement* ReportBand::element(const QString& name)
{
    const auto it = find(name);
    return it == m_elements.end() ? nullptr : &*it;
}

const ReportElement* ReportBand::element(const QString& name) const
{
    // The cast only reuses the search above, which changes nothing; the result is const again for
    // the caller.
    return const_cast<ReportBand*>(this)->element(name);
}

bool ReportBand::remove(const QString& name)
{
    const auto it = find(name);
    if (it == m_elements.end())
        return false;
    m_elements.erase(it);
    return true;
}

void ReportBand::bringToFront(const QString& name)
{
    const auto it = find(name);
    // splice() relinks the node instead of copying it, so references handed out by add() stay
    // valid.
    if (it != m_elements.end())
        m_elements.splice(m_elements.end(), m_elements, it);
}

void ReportBand::sendToBack(const QString& name)
{
    const auto it = find(name);
    if (it != m_elements.end())
        m_elements.splice(m_elements.begin(), m_elements, it);
}

double ReportBand::contentRight() const
{
    double right = 0.0;
    for (const ReportElement& e : m_elements)
        if (e.isVisible())
            right = std::max(right, e.rect().right());
    return right;
}

}  // namespace platform::report
