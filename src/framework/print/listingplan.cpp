/*
 * Walks the widths once, left to right, carrying the band width in force and the right edge of the
 * last kept column.
 */
#include "framework/print/listingplan.h"

#include <algorithm>

namespace framework {

ListingPlan planListing(const QVector<double> &widths, double portraitBandWidth, double landscapeBandWidth)
{
    ListingPlan plan;
    double bandWidth = portraitBandWidth;
    double rightmost = -1;  // right edge of the rightmost column kept; -1 for none
    for (int i = 0; i < widths.size(); ++i) {
        const double width = std::max(0.0, widths.at(i));
        const double left = rightmost < 0 ? kListingFirstLeft : rightmost + kListingColumnGap;
        const double right = left + width;
        // Bands 100 and 150, widths 60, 50, 80, 15: right edges 61, 121 (turns the page, fits),
        // 211 (dropped), then 146 (placed at 131).
        if (right > bandWidth && !plan.landscape) {
            plan.landscape = true;
            bandWidth = landscapeBandWidth;
        }
        if (right > bandWidth) {
            plan.dropped.append(i);
            continue;
        }
        plan.placed.append({i, left, width});
        rightmost = std::max(rightmost, right);
    }
    return plan;
}

} // namespace framework
