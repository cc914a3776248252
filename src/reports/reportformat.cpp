/*
 * Turns numbers and texts into padded report columns. N, F, S and G end in pad, and pct builds on
 * F.
 */
#include "reportformat.h"

#include "printing/numberformat.h"

#include <cmath>

namespace zadu::fmt {

namespace {
QString pad(const QString &s, int width)
{
    if (width >= 0)
        return s.rightJustified(width, QLatin1Char(' '));
    return s.leftJustified(-width, QLatin1Char(' '));
}
} // namespace

QString N(double v, int width, int decimals)
{
    return pad(formatNumber(v, decimals), width);
}

QString F(double v, int width, int decimals)
{
    QString s = formatNumber(v, decimals);
    // Takes out the thousands separators: 1.234,50 becomes 1234,50.
    s.remove(QLatin1Char('.'));
    return pad(s, width);
}

QString S(const QString &s, int width, int precision)
{
    return pad(precision >= 0 ? s.left(precision) : s, width);
}

QString G(double v, int width)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return pad(s, width);
}

QString pct(double part, double whole)
{
    // 50 of 200 gives 25, padded to five places and followed by the sign, six characters in all.
    return F(part * 100.0 / whole, 5, 0) + QLatin1Char('%');
}

} // namespace zadu::fmt
