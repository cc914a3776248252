/*
 * Converts amounts to Turkish text with two decimals and reads typed text back into a rounded
 * number. Reading strips blanks and a leading minus, decides from the commas and dots which mark
 * is the decimal one, reduces the text to plain digits and converts it once. An empty optional
 * means unreadable text, whereas blank text counts as zero, so callers have to keep the two apart.
 */
#include "amounttext.h"

#include "check/money.h"

#include <QLocale>
#include <cmath>

namespace zadu {

namespace {

const QLocale &turkish()
{
    static const QLocale l(QLocale::Turkish, QLocale::Turkey);
    return l;
}

// Accepts ASCII digits only. An empty view fails, which is how readGrouped refuses "1..000".
bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "1.270.000" with sep '.': the first group one to three digits, every further group
// exactly three. The digits without separators go to *out.
bool readGrouped(QStringView s, QChar sep, QString *out)
{
    const QList<QStringView> groups = s.split(sep);
    if (groups.size() < 2)
        return false;
    for (int i = 0; i < groups.size(); ++i) {
        const QStringView g = groups.at(i);
        if (!allDigits(g))
            return false;
        if (i == 0 ? g.size() > 3 : g.size() != 3)
            return false;
    }
    out->clear();
    for (const QStringView g : groups)
        out->append(g);
    return true;
}

} // namespace

QString formatAmount(double amount)
{
    double v = round2(amount);
    // Negative zero compares equal to 0, so the assignment drops its sign; infinity and NaN also
    // come out as "0,00".
    if (v == 0 || !std::isfinite(v))
        v = 0; // no "-0,00"
    return turkish().toString(v, 'f', 2);
}

std::optional<double> parseAmount(const QString &text)
{
    // Blanks go wherever they stand, so "1 270,50" reads like "1270,50".
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F))
            t.append(c);
    if (t.isEmpty())
        return 0.0;
    bool negative = false;
    if (t.startsWith(u'-')) {
        negative = true;
        t.remove(0, 1);
        if (t.isEmpty())
            return std::nullopt;
    }
    const qsizetype lastComma = t.lastIndexOf(u',');
    const qsizetype lastDot = t.lastIndexOf(u'.');
    QString whole;
    QString fraction;
    if (lastComma < 0 && lastDot < 0) {
        whole = t;
    } else if (lastComma >= 0 && lastDot >= 0) {
        // Both kinds: the last one is the decimal mark, the other groups thousands.
        const bool commaDecimal = lastComma > lastDot;
        const QChar dec = commaDecimal ? u',' : u'.';
        const QChar group = commaDecimal ? u'.' : u',';
        const qsizetype at = commaDecimal ? lastComma : lastDot;
        // "1.270,50" and "1,270.50" both give whole 1270 and fraction 50; "1.27,50" fails on its
        // two-digit group.
        if (t.count(dec) != 1 || !readGrouped(QStringView(t).left(at), group, &whole))
            return std::nullopt;
        fraction = t.mid(at + 1);
    } else {
        const QChar sep = lastComma >= 0 ? u',' : u'.';
        const qsizetype at = lastComma >= 0 ? lastComma : lastDot;
        // A single mark is ambiguous: "1.270" becomes 1270, but "1,270", "0.125" and "1270.500"
        // keep theirs as the decimal mark.
        if (t.count(sep) > 1) {
            // Only thousands can repeat.
            if (!readGrouped(t, sep, &whole))
                return std::nullopt;
        } else if (sep == u'.' && QStringView(t).mid(at + 1).size() == 3 && at >= 1 && at <= 3
                   && t.at(0) != u'0') {
            // "1.270": the fields group thousands with ".".
            whole = t.left(at) + t.mid(at + 1);
        } else {
            whole = t.left(at);
            fraction = t.mid(at + 1);
        }
    }
    if (whole.isEmpty())
        whole = QStringLiteral("0"); // ",50"
    if (!allDigits(whole) || (!fraction.isEmpty() && !allDigits(fraction)))
        return std::nullopt;
    bool ok = false;
    const double v
        = (whole + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
              .toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = round2(negative ? -(long double)v : (long double)v);
    // Turns a negative zero, as from "-0,00", into plain 0.
    return r == 0 ? 0.0 : r;
}

QString amountUnreadableText(const QString &typed)
{
    return QStringLiteral("Tutar Okunamadı: ") + typed.trimmed();
}

} // namespace zadu
