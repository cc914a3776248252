// The totals of the current check applied to the working copy (the rules are in
// checktotals.h; the arithmetic in totals.cpp). Exchange rates and print-time totals
// are in rates.cpp.

#include "checktotals.h"

#include "db/gateway.h"

namespace zadu {

double CheckTotals::maxDiscountRate()
{
    bool ok = false;
    const double m = setting(QStringLiteral("Adisyon"), QStringLiteral("Max Indirim Orani"),
                             QStringLiteral("100"))
                         .toDouble(&ok);
    return ok ? m : 100.0;
}

TotalsEngine CheckTotals::engine()
{
    return TotalsEngine(check_.header, check_.lines,
                        TotalsEnv {[this] { return db_.clock().now(); },
                                   [this] { return maxDiscountRate(); },
                                   [this](const QString &m) { refuse(m); }});
}

void CheckTotals::AdisyonToplamHesapla()
{
    if (!check_.hasHeader)
        return;
    engine().AdisyonToplamHesapla();
    afterHeaderChange();
}

bool CheckTotals::setIndOran(double p)
{
    if (!check_.hasHeader)
        return false;
    const bool ok = engine().setIndOran(p);
    afterHeaderChange();
    return ok;
}

void CheckTotals::setIndTutar(double a)
{
    if (!check_.hasHeader)
        return;
    engine().setIndTutar(a);
    afterHeaderChange();
}

void CheckTotals::setServisOran(double p)
{
    if (!check_.hasHeader)
        return;
    engine().setServisOran(p);
    afterHeaderChange();
}

void CheckTotals::setServisTutar(double a)
{
    if (!check_.hasHeader)
        return;
    engine().setServisTutar(a);
    afterHeaderChange();
}

} // namespace zadu
