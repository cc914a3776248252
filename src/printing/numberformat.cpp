/*
 * Turns numbers into Turkish text, as grouped digits or as words. formatNumber rounds to whole
 * units of the last decimal first and then splits them with integer arithmetic, while
 * AmountInWords separates lira from kuruş and has NumberInWords spell each part, three digits at a
 * time through below1000.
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
    // The sign is decided after rounding, so -0.001 with two decimals gives "0,00" without a
    // minus.
    const bool negative = value < 0 && scaled > 0;
    // Larger values would not fit qint64, so they are written ungrouped with 15 significant
    // digits.
    if (scaled >= 9.0e18)
        return negative ? QStringLiteral("-") + QString::number(std::fabs(value), 'g', 15)
                        : QString::number(value, 'g', 15);
    const qint64 units = qint64(scaled);
    const qint64 p = qint64(scale);
    const qint64 whole = units / p;
    const qint64 frac = units % p;

    QString digits = QString::number(whole);
    QString grouped;
    const int n = int(digits.size());
    // A dot goes in wherever the digits left are a multiple of three: 1234567 gets one with 6 and
    // one with 3 left, "1.234.567".
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    QString s = negative ? QStringLiteral("-") + grouped : grouped;
    if (decimals > 0)
        s += QLatin1Char(',') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
    return s;
}

namespace {
const char *const kOnes[] = {"", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
const char *const kTens[] = {"", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};
const char *const kScales[] = {"", "BİN", "MİLYON", "MİLYAR", "TRİLYON", "KATRİLYON", "KENTİLYON"};

QString below1000(int n)
{
    QString s;
    const int h = n / 100, t = (n / 10) % 10, o = n % 10;
    if (h > 1)
        s += QString::fromUtf8(kOnes[h]);
    if (h > 0)
        s += QStringLiteral("YÜZ");
    s += QString::fromUtf8(kTens[t]);
    s += QString::fromUtf8(kOnes[o]);
    return s;
}
} // namespace

QString NumberInWords(qint64 n)
{
    if (n == 0)
        return QStringLiteral("SIFIR");
    if (n < 0)
        return QStringLiteral("EKSİ") + NumberInWords(n == std::numeric_limits<qint64>::min() ? -(n + 1) : -n);
    QString s;
    int scale = 0;
    // Groups come off lowest first, so each is put in front: 1250 gives "İKİYÜZELLİ", then "BİN"
    // before it.
    while (n > 0) {
        const int part = int(n % 1000);
        n /= 1000;
        if (part != 0) {
            // "bin" alone, never "bir bin"; every other scale keeps its "bir".
            const QString words = (scale == 1 && part == 1) ? QString() : below1000(part);
            s = words + QString::fromUtf8(kScales[scale]) + s;
        }
        ++scale;
    }
    return s;
}

QString AmountInWords(double x)
{
    if (!std::isfinite(x) || std::fabs(x) >= 9.0e15)
        return QString();
    qint64 lira = qint64(std::trunc(x));
    qint64 kurus = qint64(std::llround((x - double(lira)) * 100));
    // Rounding can fill a whole lira: 1.999 splits into 1 and 100, which is carried to 2 and 0.
    if (kurus == 100) {
        ++lira;
        kurus = 0;
    } else if (kurus == -100) {
        --lira;
        kurus = 0;
    }
    QString s = NumberInWords(lira) + QStringLiteral("TL-") + NumberInWords(std::llabs(kurus))
        + QStringLiteral("KR");
    // A lira part of 0 has lost the sign, so -0.50 gets its "EKSİ" here.
    if (x < 0 && lira == 0)
        s.prepend(QStringLiteral("EKSİ"));
    return s;
}

} // namespace zadu
