/*
 * Turns a double into Turkish-style text by rounding it once to whole units of the last decimal
 * place and then working in integers, so the grouped part and the decimals come from the same
 * rounded value.
 */
#include "numberformat.h"

#include <cmath>

namespace zadu {

QString formatNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = std::clamp(decimals, 0, 9);
    const double scale = std::pow(10.0, decimals);
    // The tiny nudge keeps values such as 1.005 (stored just below the half) rounding
    // up as a person reading the decimal value expects.
    double scaled = std::fabs(value) * scale;
    scaled = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, scaled));
    // The sign is decided after rounding, so -0.004 at two decimals gives "0,00" and not "-0,00".
    const bool negative = value < 0 && scaled > 0;
    if (scaled >= 9.0e18)
        return negative ? QStringLiteral("-") + QString::number(std::fabs(value), 'g', 15)
                        : QString::number(value, 'g', 15);
    // With 1234.5 at two decimals, units is 123450 and p is 100, so whole is 1234 and frac is 50.
    const qint64 units = qint64(scaled);
    const qint64 p = qint64(scale);
    const qint64 whole = units / p;
    const qint64 frac = units % p;

    QString digits = QString::number(whole);
    QString grouped;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    QString s = negative ? QStringLiteral("-") + grouped : grouped;
    // The zero padding matters: frac 5 at two decimals must read ",05".
    if (decimals > 0)
        s += QLatin1Char(',') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
    return s;
}

} // namespace zadu
