#pragma once

// Money helpers of the check: the one rounding rule of the totals, the amount in
// Turkish words printed on invoices, and the reading of the quantity field.

#include <QString>

namespace zadu {

// Nearest cent, halves to the even cent, computed in extended precision (long double,
// round-to-nearest-even): 0.125 -> 0.12, 0.135 -> 0.14, 1.1025 -> 1.10. Callers pass
// the expression already evaluated in long double so that no double rounding sneaks in.
double round2(long double x);

// Whole number words of n ("BinİkiYüzElli"); empty for n <= 0.
QString numberInWords(qint64 n);
// "BinİkiYüzElliTL-YetmişBeşKR" for 1250.75; kuruş rounded halves to even, 100 kuruş
// carried into the lira.
QString amountInWords(double amount);

// Reads the quantity field: one decimal mark, the locale's (decimalSep) or the other of
// "," and "."; empty or unreadable counts as 1, a lone "-" as -1.
double parseQuantity(const QString &text, QChar decimalSep);
// Reads a number typed on a keypad with the locale's separator; false when unreadable.
bool parseLocaleNumber(const QString &text, QChar decimalSep, double *out);

} // namespace zadu
