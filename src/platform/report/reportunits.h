#pragma once

namespace platform::report {

/// Report geometry is measured in units of 1/96 inch (the screen pixels the
/// layouts were drawn in); font sizes stay in points.
inline constexpr double kUnitsPerInch = 96.0;

/// Millimetres to report units.
constexpr double fromMillimetres(double mm) { return mm * kUnitsPerInch / 25.4; }
/// Points (1/72 inch) to report units.
constexpr double fromPoints(double pt) { return pt * kUnitsPerInch / 72.0; }
/// Report units to points.
constexpr double toPoints(double units) { return units * 72.0 / kUnitsPerInch; }

}  // namespace platform::report
