/*
 * Creates a group with an empty header and footer band of height 0, named after it: "City" gives
 * "CityHeader" and "CityFooter".
 */
#include "platform/report/reportgroup.h"

namespace platform::report {

ReportGroup::ReportGroup(const QString& name, ComputeFunction key)
    : m_name(name)
    , m_key(std::move(key))
    , m_header(BandKind::GroupHeader, 0.0, name + QStringLiteral("Header"))
    , m_footer(BandKind::GroupFooter, 0.0, name + QStringLiteral("Footer"))
{
}

}  // namespace platform::report
