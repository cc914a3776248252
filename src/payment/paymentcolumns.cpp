/*
 * Spreads a check's total over its payment columns and tests whether they add up to it. The
 * functions keep no state between calls and write only to the record in memory, so saving is up to
 * the caller. The sums and the clearing loops run over the one column list, so a column missing
 * there would be neither counted nor reset.
 */
#include "paymentcolumns.h"

#include <cmath>

namespace zadu {

namespace {
const QString kToplam = QStringLiteral("TOPLAM");
}

QString payColumnName(PayColumn c)
{
    switch (c) {
    case PayColumn::Nakit: return QStringLiteral("ONAKIT");
    case PayColumn::KrediKarti: return QStringLiteral("OKK");
    case PayColumn::Ticket1: return QStringLiteral("OTICKET");
    case PayColumn::Ticket2: return QStringLiteral("OTICKET2");
    case PayColumn::Ticket3: return QStringLiteral("OTICKET3");
    case PayColumn::Puan: return QStringLiteral("OTICKET4");
    case PayColumn::Acik: return QStringLiteral("OACIK");
    }
    return {};
}

const QList<PayColumn> &allPayColumns()
{
    static const QList<PayColumn> all = {PayColumn::Nakit,   PayColumn::KrediKarti, PayColumn::Ticket1, PayColumn::Ticket2,
                                         PayColumn::Ticket3, PayColumn::Puan,       PayColumn::Acik};
    return all;
}

double paidSum(const Record &h)
{
    long double s = 0;
    for (PayColumn c : allPayColumns())
        s += h.num(payColumnName(c));
    return double(s);
}

bool paymentSumMatches(const Record &h)
{
    // Compared in long double so that 0.004 itself is not lost to the sum's rounding.
    long double s = 0;
    for (PayColumn c : allPayColumns())
        s += (long double)h.num(payColumnName(c));
    // With a total of 100, payments of 99.996 pass and 99.99 fail. The extra 1e-12 covers the
    // binary error of the stored amounts at the limit itself.
    return std::fabs((long double)h.num(kToplam) - s) <= (long double)kPaymentTolerance + 1e-12L;
}

void putFullAmount(Record &h, PayColumn column)
{
    for (PayColumn c : allPayColumns())
        h.set(payColumnName(c), 0.0);
    h.set(payColumnName(column), h.num(kToplam));
}

bool putRest(Record &h, PayColumn column)
{
    // The column's own old value is left out, so pressing the button twice gives the same result.
    // With a total of 100, card 30 and ticket 20, cash becomes 50; with the others at 120 it
    // becomes 0 and the result is false.
    long double others = 0;
    for (PayColumn c : allPayColumns())
        if (c != column)
            others += h.num(payColumnName(c));
    const double rest = double((long double)h.num(kToplam) - others);
    if (rest < 0) {
        h.set(payColumnName(column), 0.0);
        return false;
    }
    h.set(payColumnName(column), rest);
    return true;
}

void checkFieldLimit(Record &h, PayColumn column)
{
    const QString tested = column == PayColumn::Nakit ? QStringLiteral("ONAKIT") : QStringLiteral("OKK");
    if (h.num(tested) > h.num(kToplam))
        h.set(tested, 0.0);
}

void applyFixedTicketValue(Record &h, double fixedValue)
{
    // With a total of 20 on the ticket and a fixed value of 3.25, the ticket keeps 3.25 and cash
    // takes 16.75.
    if (fixedValue > 0 && fixedValue < h.num(hdr::OTICKET)) {
        h.set(QStringLiteral("OTICKET"), fixedValue);
        putRest(h, PayColumn::Nakit);
    }
}

void putPointsInto(Record &h, double balance)
{
    const double total = h.num(kToplam);
    // For a total of 100, a balance of 30 gives 30 and leaves 70 to be paid otherwise; a balance
    // of 150 or of -5 gives 100. Whether the balance covers that is for the caller to test.
    const double points = (balance >= 0 && balance <= total) ? balance : total;
    for (PayColumn c : allPayColumns())
        h.set(payColumnName(c), 0.0);
    h.set(QStringLiteral("OTICKET4"), points);
}

PaymentShares paymentShares(const Record &h)
{
    PaymentShares s;
    const double total = h.num(kToplam);
    s.cashAmount = h.num(hdr::ONAKIT);
    s.cardAmount = h.num(hdr::OKK);
    // A zero total leaves the shares at 0 instead of dividing by it, while the amounts are still
    // filled in. Cash of 50 in a total of 200 gives a share of 0.25.
    if (total != 0) {
        s.cash = s.cashAmount / total;
        s.card = s.cardAmount / total;
        s.account = h.num(hdr::OACIK) / total;
    }
    return s;
}

} // namespace zadu
