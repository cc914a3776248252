#pragma once

// The seven payment columns of a check header and the arithmetic the payment dialog
// does on them: full-amount and rest buttons, the field limits, the sum check and the
// shares a close hands to the postings. Pure functions on the header record.

#include "check/record.h"

#include <QList>
#include <QString>

namespace zadu {

enum class PayColumn { Nakit, KrediKarti, Ticket1, Ticket2, Ticket3, Puan, Acik };

// "ONAKIT", "OKK", "OTICKET", "OTICKET2", "OTICKET3", "OTICKET4", "OACIK".
QString payColumnName(PayColumn c);
const QList<PayColumn> &allPayColumns();

// Sum of the seven columns.
double paidSum(const Record &header);
// The close may go on: |TOPLAM - paid| <= 0.004.
bool paymentSumMatches(const Record &header);
constexpr double kPaymentTolerance = 0.004;

// A full-amount button: every column 0, then column = TOPLAM.
void putFullAmount(Record &header, PayColumn column);
// A "Kalan" button: column = TOPLAM minus the six others. False (column 0) when that
// would be negative; the caller shows "Adisyon Toplamı Geçilemez".
bool putRest(Record &header, PayColumn column);
// Leaving a field: the column is reset to 0 when it exceeds TOPLAM. The card, ticket
// and points fields all test and reset OKK, as the dialog always did.
void checkFieldLimit(Record &header, PayColumn column);
// "&Ticket I" with the fixed ticket value: OTICKET = value when 0 < value < OTICKET,
// the rest goes to cash as "Kalan" does.
void applyFixedTicketValue(Record &header, double fixedValue);
// "Puan Kullan" with a known balance: OTICKET4 = balance when 0 <= balance <= TOPLAM,
// else TOPLAM; the other columns 0.
void putPointsInto(Record &header, double balance);

// Shares of the close (0 when TOPLAM is 0) and the amounts themselves.
struct PaymentShares
{
    double cash = 0;    // ONAKIT / TOPLAM
    double card = 0;    // OKK / TOPLAM
    double account = 0; // OACIK / TOPLAM
    double cashAmount = 0;
    double cardAmount = 0;
};
PaymentShares paymentShares(const Record &header);

} // namespace zadu
