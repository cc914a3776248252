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

namespace {

const char16_t *const kUnits[] = {u"", u"Bir", u"İki", u"Üç", u"Dört", u"Beş", u"Altı", u"Yedi", u"Sekiz", u"Dokuz"};
const char16_t *const kTens[] = {u"", u"On", u"Yirmi", u"Otuz", u"Kırk", u"Elli", u"Altmış", u"Yetmiş", u"Seksen", u"Doksan"};

QString group(int g)
{
    QString s;
    const int h = g / 100, t = (g / 10) % 10, u = g % 10;
    if (h == 1)
        s += QStringLiteral("Yüz");
    else if (h > 1)
        s += QString::fromUtf16(kUnits[h]) + QStringLiteral("Yüz");
    s += QString::fromUtf16(kTens[t]);
    s += QString::fromUtf16(kUnits[u]);
    return s;
}

} // namespace

QString numberInWords(qint64 n)
{
    if (n <= 0)
        return {};
    // Five groups of three digits: trillions, billions, millions, thousands, units.
    // Larger numbers keep only their lowest fifteen digits, as a 15-digit field would.
    n %= 1000000000000000LL;
    const int groups[5] = {int(n / 1000000000000LL % 1000), int(n / 1000000000LL % 1000),
                           int(n / 1000000LL % 1000), int(n / 1000LL % 1000), int(n % 1000)};
    static const char *const names[4] = {"Trilyon", "Milyar", "Milyon", "Bin"};
    QString s;
    for (int i = 0; i < 5; ++i) {
        if (groups[i] == 0)
            continue;
        if (i == 3 && groups[i] == 1) {
            s += QStringLiteral("Bin");
            continue;
        }
        s += group(groups[i]);
        if (i < 4)
            s += QString::fromLatin1(names[i]);
    }
    return s;
}

QString amountInWords(double amount)
{
    const long double a = amount;
    qint64 lira = qint64(std::trunc(a));
    const int old = std::fegetround();
    if (old != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    qint64 kurus = qint64(std::nearbyintl((a - (long double)lira) * 100.0L));
    if (old != FE_TONEAREST)
        std::fesetround(old);
    if (kurus == 100) {
        lira += 1;
        kurus = 0;
    }
    return numberInWords(lira) + QStringLiteral("TL") + QStringLiteral("-") + numberInWords(kurus)
        + QStringLiteral("KR");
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
