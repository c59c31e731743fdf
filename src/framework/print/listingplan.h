#pragma once

#include <QVector>

namespace framework {

// Where the columns of a listing go across the page.
//
// Columns are placed left to right the way the report designer adds
// printables to a band: the first at 1, every next one 10 units to the right
// of the rightmost one already there. The first column that reaches past the
// portrait band turns the page to landscape (once); a column that still
// reaches past the landscape band is left out, and the next column is tried
// after the rightmost column kept, so a narrower one further on may still
// fit. Widths and positions are report units.
struct ListingPlan {
    struct Placement {
        int column = 0;  // index into the widths given
        double left = 0;
        double width = 0;
    };
    bool landscape = false;
    QVector<Placement> placed;
    QVector<int> dropped;  // columns left out, in order
};

ListingPlan planListing(const QVector<double> &widths, double portraitBandWidth, double landscapeBandWidth);

// The gap the designer leaves between neighbouring columns, and where the
// first one starts.
inline constexpr double kListingColumnGap = 10.0;
inline constexpr double kListingFirstLeft = 1.0;

} // namespace framework
