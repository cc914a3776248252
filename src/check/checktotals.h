#pragma once

// The amounts of the current check: the totals recomputed from the working copy, the
// header validators that couple a rate with its amount, the exchange rates and the
// print-time totals. The arithmetic itself is TotalsEngine's (totals.h); this class
// applies it to the working copy and tells the screen.
//
// State: the two rates of the check screen (USD, Euro), 1 until KuruAl read them and
// never 0 afterwards. Everything else lives in the working copy.
//
// Rules:
// - Every call is a no-op (false) without a check (hasHeader); none saves.
// - A computation writes only the header's amount columns (STOPLAM ... TOPLAM, KSAATI;
//   YTOPLAM ... FYAZIYLA, FISNO for PrintTimeTotals) and then tells hooks.checkChanged.
//
// Caller guarantees: used from the user-interface thread; the shared state outlives it.

#include "totals.h"
#include "workingcheck.h"

#include <QDate>

namespace zadu {

class CheckTotals : private CheckPart
{
public:
    explicit CheckTotals(CheckShared &s)
        : CheckPart(s)
    {
    }

    // Recomputes the totals of the current check.
    void AdisyonToplamHesapla();
    // Header columns set as the user or code would, with their validators.
    bool setIndOran(double percent);
    void setIndTutar(double amount);
    void setServisOran(double percent);
    void setServisTutar(double amount);

    void KuruAl();
    long double usdRate() const { return usdRate_; }
    long double eurRate() const { return eurRate_; }
    double usdTotal() const { return currencyTotal(check_.header, usdRate_); }
    double eurTotal() const { return currencyTotal(check_.header, eurRate_); }
    // DOVIZISL rate of code on date in column; 1 when missing.
    double ExchangeRate(const QString &code, const QString &column, const QDate &date);
    // YTOPLAM, ITOPLAM, DTOPLAM, MATRAH, KDV, FYAZIYLA (and FISNO when printing with
    // "&Adisyon" gives it). The check must be saved first.
    void PrintTimeTotals(bool fromAdisyonButton);

    // ("Adisyon", "Max Indirim Orani", "100") as a number, 100 when unreadable.
    double maxDiscountRate();

private:
    TotalsEngine engine();

    long double usdRate_ = 1, eurRate_ = 1;
};

} // namespace zadu
