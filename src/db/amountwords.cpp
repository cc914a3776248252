/*
 * Spells a money amount in Turkish words by splitting it into whole lira and kuruş and spelling
 * each as an integer. An integer is cut into groups of three digits; each group that is not zero
 * is spelled and followed by its scale name. Words are joined without spaces.
 */
#include "amountwords.h"

#include <cfenv>
#include <cmath>

namespace zadu {

namespace {

const char16_t *const kUnits[]
    = {u"", u"Bir", u"İki", u"Üç", u"Dört", u"Beş", u"Altı", u"Yedi", u"Sekiz", u"Dokuz"};
const char16_t *const kTens[]
    = {u"", u"On", u"Yirmi", u"Otuz", u"Kırk", u"Elli", u"Altmış", u"Yetmiş", u"Seksen", u"Doksan"};

QString group(int g)
{
    QString s;
    const int h = g / 100, t = (g / 10) % 10, u = g % 10;
    // A hundreds digit of 1 is "Yüz" without "Bir": 150 gives "YüzElli", 250 "İkiYüzElli".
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
        // One thousand is plain "Bin", while higher scales keep their "Bir": 1001000 gives
        // "BirMilyonBin".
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
    // nearbyintl follows the current rounding mode, so halves go to even only under FE_TONEAREST;
    // the caller's mode is put back afterwards.
    if (old != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    qint64 kurus = qint64(std::nearbyintl((a - (long double)lira) * 100.0L));
    if (old != FE_TONEAREST)
        std::fesetround(old);
    // 1.999 leaves 99.9, which rounds to 100 and becomes 2 lira.
    if (kurus == 100) {
        lira += 1;
        kurus = 0;
    }
    return numberInWords(lira) + QStringLiteral("TL") + QStringLiteral("-") + numberInWords(kurus)
        + QStringLiteral("KR");
}

} // namespace zadu
