#pragma once

// Money helpers of the check: the one rounding rule of the totals, the amount in
// Turkish words printed on invoices (db/amountwords.h, shared with the templates), and
// the reading of the quantity field.

#include "db/amountwords.h"

#include <QString>

namespace zadu {

// Nearest cent, halves to the even cent, computed in extended precision (long double,
// round-to-nearest-even): 0.125 -> 0.12, 0.135 -> 0.14, 1.1025 -> 1.10. Callers pass
// the expression already evaluated in long double so that no double rounding sneaks in.
double round2(long double x);

// Reads the quantity field: one decimal mark, the locale's (decimalSep) or the other of
// "," and "."; empty or unreadable counts as 1, a lone "-" as -1.
double parseQuantity(const QString &text, QChar decimalSep);
// Reads a number typed on a keypad with the locale's separator; false when unreadable.
bool parseLocaleNumber(const QString &text, QChar decimalSep, double *out);

} // namespace zadu
