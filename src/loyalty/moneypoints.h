#pragma once

// Money points of customer accounts (POSPARAPUAN). One point is worth one unit of the
// main currency; an account's balance is the sum of PUAN − HARCAMA of its rows.
//
// The rows of one check are written only by book(), inside the transaction that closes
// the check, and removed only by book() (a re-close replaces them) and reverse() (the
// check is cancelled). So a check holds at most one earning and one spending row, and
// whatever happened to it, its rows are the ones of its last close.
//
// Another terminal may spend the same account at the same moment: book() locks the
// account row before it reads the balance, so of two closes spending the last points
// one waits and then loses with "Bu Kadar Birikmiş Puanınız Yok!" (OperationStopped,
// the close rolls back). The balance never goes below zero through a spending.
//
// Caller guarantees: book() and reverse() run inside the caller's transaction; the
// check's header row is already stored with its closing time.

#include <QDate>
#include <QString>

namespace zadu {

class Gateway;
class Record;

class MoneyPoints
{
public:
    explicit MoneyPoints(Gateway &db);

    // Balance of the account, without the rows of check exceptCheck (0: all rows).
    double balance(qint64 cariId, qint64 exceptCheck = 0);

    // The points of the stored check fisCounter. Nothing when it has no account, when
    // it is the cancelling twin of another check, or when the terminal does not run
    // money points (the caller decides that). Throws OperationStopped when the points
    // spent exceed the balance, SqlFailure when a statement fails.
    void book(qint64 fisCounter);

    // The points earned and spent by check fisCounter are given back (its rows go).
    void reverse(qint64 fisCounter);

    // Points the check earns, as the points view computes them: the sales lines joined
    // with the rate rows of their department and product group whose validity holds
    // the line's date (no start: today − 10 days, no end: today). Empty when no rate
    // row with a rate matched. Public for the tests of the rate window.
    struct Earning
    {
        bool any = false; // at least one matching rate row had a rate
        double points = 0; // sum of TSATIS × ORAN / 100
        double lineDiscounts = 0;
    };
    Earning earning(qint64 fisCounter, const QDate &today);

private:
    Gateway &db_;
};

} // namespace zadu
