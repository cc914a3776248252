#include "money.h"

#include <cfenv>
#include <cmath>

namespace zadu {

double round2(long double x)
{
    // nearbyintl follows the current rounding mode, which is round-to-nearest-even
    // unless somebody changed it; make that explicit for the duration of the call.
    const int old = std::fegetround();
    if (old != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(x * 100.0L) / 100.0L;
    if (old != FE_TONEAREST)
        std::fesetround(old);
    return double(r);
}

bool parseLocaleNumber(const QString &text, QChar decimalSep, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only digits, one leading minus and the locale's separator are a number; the
    // other separator is a typing mistake ("1.5" under a "," locale), not a decimal.
    QString norm;
    norm.reserve(t.size());
    bool seenSep = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128)
            norm += c;
        else if (c == u'-' && i == 0)
            norm += c;
        else if (c == decimalSep && !seenSep) {
            norm += u'.';
            seenSep = true;
        } else
            return false;
    }
    bool ok = false;
    const double v = norm.toDouble(&ok);
    if (!ok)
        return false;
    *out = v;
    return true;
}

double parseQuantity(const QString &text, QChar decimalSep)
{
    QString t = text.trimmed();
    if (t == QLatin1String("-"))
        return -1;
    // The keypad writes its decimal mark from a setting ("Kusurat Tusu Degeri", "." by
    // default) and its fixed keys with a comma ("1,50", "0,50"): whichever of the two
    // marks the field holds, it is the decimal the waiter meant. Two marks are unreadable.
    const QChar other = decimalSep == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (t.count(decimalSep) + t.count(other) == 1)
        t.replace(other, decimalSep);
    double v = 0;
    if (!parseLocaleNumber(t, decimalSep, &v))
        return 1;
    return v;
}

} // namespace zadu
