#pragma once

// The totals of the current check, computed from the working header and lines in
// memory (never from the database), and the header validators that couple a rate with
// its amount. Units: a line's INDORAN is a fraction (0.10 = 10 %); the header's
// INDORAN and SERVISORAN are percents.
//
// The validators call one another the way the header's column events do: setting
// INDTUTAR recomputes INDORAN, which recomputes the totals, which may set INDTUTAR
// again. The 0.001 tolerance of AdisyonToplamHesapla makes that settle after one pass.

#include "record.h"

#include <QDateTime>
#include <QList>
#include <functional>

namespace zadu {

struct TotalsEnv
{
    std::function<QDateTime()> now;
    // ("Adisyon", "Max Indirim Orani", "100") as a number.
    std::function<double()> maxDiscountRate;
    // Shows a refusal (the large message window, red).
    std::function<void(const QString &)> refuse;
};

class TotalsEngine
{
public:
    TotalsEngine(Record &header, const QList<Record> &lines, TotalsEnv env)
        : h_(header)
        , lines_(lines)
        , env_(std::move(env))
    {
    }

    // Recomputes STOPLAM, INDTOPLAM, INDTUTAR, SERVISTUTAR, TOPLAM and KSAATI.
    void AdisyonToplamHesapla();

    // Header validators: set the column as the user or code would, then run its rule.
    // setIndOran returns false when the rate was above the maximum (the rate then ends
    // at the maximum and "Maximum İndirim Oranı Aşıldı!.." was shown).
    bool setIndOran(double percent);
    void setIndTutar(double amount);
    void setServisOran(double percent);
    void setServisTutar(double amount);

private:
    Record &h_;
    const QList<Record> &lines_;
    TotalsEnv env_;
    int depth_ = 0;
};

// Line values computed on the working line dataset.
double lineAmount(const Record &line);   // TUTAR = ADET × BIRIMFIYAT
double lineDiscount(const Record &line); // INDTUTAR = ADET × BIRIMFIYAT × INDORAN
QString lineDiscountText(const Record &line); // IORAN, "% 10"

// Header values computed when shown.
double topInd(const Record &header); // INDTUTAR + INDTOPLAM
// TOPLAM ÷ rate; a rate of 0 counts as 1.
double currencyTotal(const Record &header, long double rate);
// A currency total as the main screen shows it, "###,###.##" in Turkish notation:
// thousands separators, at most two decimals, no trailing zeros, no leading zero
// (1234.5 -> "1.234,5", 0.25 -> ",25", 0 -> "").
QString currencyTotalText(double v);

// The remaining amount a payment dialog shows when a foreign-currency amount is typed:
// (amount text with "." removed, read as a number) × rate − cash paid, formatted with
// thousands separators and 2 decimals. Empty when the amount text is empty or unreadable.
QString foreignRemainingText(const QString &amountText, double rate, double cashPaid);

} // namespace zadu
