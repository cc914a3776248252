#pragma once

#include <QString>

namespace zadu {

// A number in the Turkish system format: "." between thousands, "," before the
// decimals, halves rounded away from zero ("1.234,50", "-12", "1.235").
QString formatNumber(double value, int decimals);

// Turkish cardinal words of a whole number, upper case, written together as on a
// cheque or an invoice ("İKİYÜZELLİ"); 0 gives "SIFIR", negatives start "EKSİ".
QString NumberInWords(qint64 n);

// The amount in words of invoices and checks: lira words, "TL", "-", kuruş words,
// "KR" ("YÜZYİRMİÜÇTL-ELLİKR" for 123.50).
QString AmountInWords(double x);

} // namespace zadu
