#pragma once

// The amount in Turkish words, one routine for every place that writes it: the check's
// FYAZIYLA and the in-words fields ("%") of the text templates, so that a printed bill
// says what the check stores.

#include <QString>

namespace zadu {

// Whole number words of n ("BinİkiYüzElli"); empty for n <= 0.
QString numberInWords(qint64 n);
// "BinİkiYüzElliTL-YetmişBeşKR" for 1250.75; kuruş rounded halves to even, 100 kuruş
// carried into the lira. Amounts of 0 and below have empty words ("TL-KR").
QString amountInWords(double amount);

} // namespace zadu
