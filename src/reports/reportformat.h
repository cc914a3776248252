#pragma once

// Fixed-width pieces of the receipt-width reports, in the forms of the classic
// format directives the report layout is written in: N = number with thousands
// separators, F = fixed number without them, S = text, G = general number. A width
// pads (right-aligned, or left-aligned when negative); a longer value is not cut,
// except texts given a precision (the ".14" of "%-14.14S"). Separators are the
// terminal's locale (Turkish: "." thousands, "," decimals).

#include <QString>

namespace zadu::fmt {

// %<width>.<decimals>N
QString N(double v, int width, int decimals = 2);
// %<width>.<decimals>F
QString F(double v, int width, int decimals);
// %<width>S, %<width>.<precision>S (precision < 0: none)
QString S(const QString &s, int width, int precision = -1);
// %<width>G
QString G(double v, int width);

// Percentage of part in whole, "%5.0F" followed by "%". The caller guarantees
// whole != 0 (the report replaces zero divisors by 1).
QString pct(double part, double whole);

} // namespace zadu::fmt
