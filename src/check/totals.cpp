#include "totals.h"

#include "money.h"

#include <QLocale>
#include <cmath>

namespace zadu {

namespace {
// A rate or amount recomputed from the other one settles within this distance.
constexpr long double kTolerance = 0.001L;
// Guards against a validator chain that would not settle (it always does within
// two levels; more means a value that is not a number).
constexpr int kMaxDepth = 8;
} // namespace

double lineAmount(const Record &l)
{
    return double((long double)l.num(ln::ADET) * l.num(ln::BIRIMFIYAT));
}

double lineDiscount(const Record &l)
{
    return double((long double)l.num(ln::ADET) * l.num(ln::BIRIMFIYAT) * l.num(ln::INDORAN));
}

QString lineDiscountText(const Record &l)
{
    return QStringLiteral("% ") + QString::number(l.num(ln::INDORAN) * 100, 'g', 15);
}

double topInd(const Record &h)
{
    return h.num(hdr::INDTUTAR) + h.num(hdr::INDTOPLAM);
}

double currencyTotal(const Record &h, long double rate)
{
    if (rate == 0)
        rate = 1;
    return double((long double)h.num(hdr::TOPLAM) / rate);
}

QString currencyTotalText(double v)
{
    QString t = QLocale(QLocale::Turkish, QLocale::Turkey).toString(std::fabs(v), 'f', 2);
    while (t.endsWith(QLatin1Char('0')) && t.contains(QLatin1Char(',')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    // Tested before the sign is added, so -0.001 goes from "0,00" to "0" and then to an empty
    // text, never to "-0".
    if (t == QLatin1String("0"))
        return QString();
    if (t.startsWith(QLatin1String("0,")))
        t.remove(0, 1);
    return v < 0 ? QLatin1Char('-') + t : t;
}

void TotalsEngine::AdisyonToplamHesapla()
{
    if (++depth_ > kMaxDepth) {
        --depth_;
        return;
    }
    long double gross = 0, lineDisc = 0;
    for (const Record &l : lines_) {
        if (l.integer(ln::STOKID) == -1)
            continue; // notes carry no amount
        const long double a = (long double)l.num(ln::ADET) * l.num(ln::BIRIMFIYAT);
        gross += a;
        lineDisc += a * l.num(ln::INDORAN);
    }
    h_.set(QStringLiteral("STOPLAM"), double(gross));
    h_.set(QStringLiteral("INDTOPLAM"), double(lineDisc));
    // The stored values are doubles; the rest of the run works from what was stored,
    // as a re-read of the header would.
    const long double net = (long double)double(gross) - (long double)double(lineDisc);

    const long double indOran = h_.num(hdr::INDORAN);
    if (std::fabs((long double)h_.num(hdr::INDTUTAR) - indOran * net / 100) > kTolerance)
        setIndTutar(round2(indOran * net / 100));

    const long double indTutar = h_.num(hdr::INDTUTAR);
    const long double servisOran = h_.num(hdr::SERVISORAN);
    if (std::fabs((long double)h_.num(hdr::SERVISTUTAR) - servisOran * (net - indTutar) / 100)
        > kTolerance)
        setServisTutar(round2(servisOran * (net - indTutar) / 100));

    const long double servisTutar = h_.num(hdr::SERVISTUTAR);
    h_.set(QStringLiteral("TOPLAM"),
           double(servisTutar + (net - (long double)h_.num(hdr::INDTUTAR))));
    if (env_.now)
        h_.set(QStringLiteral("KSAATI"), env_.now());
    --depth_;
}

bool TotalsEngine::setIndOran(double percent)
{
    const double max = env_.maxDiscountRate ? env_.maxDiscountRate() : 100.0;
    if (percent > max) {
        // The field ends at the maximum (its own validation recomputes the totals),
        // and the change to the higher value is refused.
        setIndOran(max);
        if (env_.refuse)
            env_.refuse(QStringLiteral("Maximum İndirim Oranı Aşıldı!.."));
        return false;
    }
    h_.set(QStringLiteral("INDORAN"), percent);
    AdisyonToplamHesapla();
    return true;
}

void TotalsEngine::setIndTutar(double amount)
{
    h_.set(QStringLiteral("INDTUTAR"), amount);
    const long double base = (long double)h_.num(hdr::STOPLAM) - h_.num(hdr::INDTOPLAM);
    // No base: the division fails and the rate becomes 0.
    const double rate = base != 0 ? double((long double)amount / base * 100) : 0.0;
    if (!std::isfinite(rate))
        return;
    if (rate != h_.num(hdr::INDORAN) && depth_ < kMaxDepth)
        setIndOran(rate);
}

void TotalsEngine::setServisOran(double percent)
{
    h_.set(QStringLiteral("SERVISORAN"), percent);
    AdisyonToplamHesapla();
}

void TotalsEngine::setServisTutar(double amount)
{
    h_.set(QStringLiteral("SERVISTUTAR"), amount);
    const long double base
        = (long double)h_.num(hdr::STOPLAM) - h_.num(hdr::INDTOPLAM) - h_.num(hdr::INDTUTAR);
    if (base == 0)
        return;
    const double rate = double((long double)amount * 100 / base);
    if (std::isfinite(rate) && rate != h_.num(hdr::SERVISORAN) && depth_ < kMaxDepth)
        setServisOran(rate);
}

QString foreignRemainingText(const QString &amountText, double rate, double cashPaid)
{
    QString t = amountText;
    // Dots count as thousands separators here: "1.234,50" becomes "1234,50", and a typed "12.5" is
    // read as 125.
    t.remove(QLatin1Char('.'));
    if (t.trimmed().isEmpty())
        return {};
    bool ok = false;
    double amount = QLocale().toDouble(t, &ok);
    if (!ok)
        amount = t.toDouble(&ok);
    if (!ok)
        return {};
    QLocale loc;
    loc.setNumberOptions(QLocale::DefaultNumberOptions);
    return loc.toString(amount * rate - cashPaid, 'f', 2);
}

} // namespace zadu
