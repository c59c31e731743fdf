#pragma once

#include <QString>

#include <cstdint>

namespace platform::db {

/// Rounds half to even at `decimals` places, deciding on the value's shortest
/// decimal text rather than on its binary value, so a binary artefact never
/// decides a cent: 2.675 -> 2.68, 2.665 -> 2.66, 0.125 -> 0.12, -2.675 -> -2.68.
/// Every rounding of money and weights goes through here.
double roundHalfEven(double value, int decimals = 2);

/// The value in whole cents after `roundHalfEven(value, 2)`.
std::int64_t toCents(double value);

/// True when both values are the same number of whole cents.
bool sameCents(double a, double b);

/// Compares in whole cents: negative, zero or positive like strcmp.
int compareCents(double a, double b);

/// The value with exactly `decimals` places in the C locale ("1234.50"),
/// rounded by `roundHalfEven`. For files and wire formats, not for display.
QString formatFixed(double value, int decimals);

} // namespace platform::db
