/*
 * Moves a layout on to a new report page once its row counter reaches the break row.
 */
#include "platform/textprint/textrowcounter.h"

#include "platform/textprint/textreport.h"

namespace platform::textprint {

TextRowCounter::TextRowCounter(TextReport& report, int breakRow)
    : m_report(report)
    , m_breakRow(breakRow)
{
}

bool TextRowCounter::checkPageBreak()
{
    if (m_row < m_breakRow)
        return false;
    m_report.newPage();
    m_row = 1;
    // This lands on the new page only because newPage() ran first.
    m_report.write(1, 1, QString());
    m_row = 2;
    if (m_onNewPage)
        m_onNewPage();
    return true;
}

}  // namespace platform::textprint
