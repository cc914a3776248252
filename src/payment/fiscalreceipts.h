#pragma once

// The fiscal receipt of each closed check, as recorded in ADISYON.YAZARKASADURUM:
//
//   NULL / 0  not needed (not a fiscal check, no cash or card share, an invoice instead,
//             or closed before the state was recorded)
//   2 failed  the close needs a receipt and none reached the register yet: set inside the
//             close's transaction, so a terminal that dies before sending leaves it listed
//   3 sending one terminal has claimed the resend and is sending now
//   1 sent    every item went down the line
//
//   close ──> 0 | 2 ;  2 ──claim──> 3 ──ok──> 1 ;  3 ──error──> 2
//
// A claim is a conditional update from the state the cashier saw in the list, so two
// terminals resending the same check send it once: the loser is told. A check left in 3
// by a terminal that stopped mid-send stays listed and is claimed again only after the
// cashier confirms.
//
// The items of a receipt are the check's income groups, shared out to the cash and the
// card parts; each part's items are rounded to the cent and add up to that part's paid
// amount, the rounding difference going to the last item.

#include <QList>
#include <QString>
#include <functional>

namespace zadu {

class FiscalRegister;
class Gateway;

enum class FiscalState { NotNeeded = 0, Sent = 1, Failed = 2, Sending = 3 };

struct FiscalItem
{
    QString barcode;
    double amount = 0;
};

// One part of a receipt: the cash items, then the card items.
struct FiscalPart
{
    enum Kind { Cash, Card };
    Kind kind = Cash;
    double paid = 0;
    QList<FiscalItem> items;
};

// Shares the group amounts out to paid (rounded to the cent): each item is its group's
// share rounded, the last item takes what is left. Groups with a zero amount are left out.
QList<FiscalItem> shareItems(const QList<FiscalItem> &groups, double groupsTotal, double paid);

struct FailedReceipt
{
    qint64 fisCounter = 0;
    QString department;
    QString table;
    qint64 receiptNo = 0;
    double total = 0;
    QString closedAt; // "dd.MM.yyyy HH:mm"
    FiscalState state = FiscalState::Failed;
};

class FiscalReceipts
{
public:
    explicit FiscalReceipts(Gateway &g);

    // Whether the terminal sends receipts ("Odeme Al" / "Yazarkasaya Bilgi Gonderimi Aktif").
    bool sendingActive();
    // The state a close records for a stored header: Failed when it needs a receipt.
    static FiscalState neededState(bool sendingActive, bool fiscalCheck, double cashAndCard);
    void record(qint64 fis, FiscalState state);

    // The parts of the stored check's receipt (cash first; parts with nothing paid left out).
    QList<FiscalPart> parts(qint64 fis);
    // Sends the parts; afterPart is called after each (the cashier presses the register's
    // key). Throws OperationStopped when the register refuses or cannot be reached.
    void send(FiscalRegister &reg, qint64 fis,
              const std::function<void(const FiscalPart &)> &afterPart = {});

    // Closed checks of the open day whose receipt is missing (failed or being sent), of
    // one department or of all (empty), oldest first.
    QList<FailedReceipt> failed(const QString &department = QString());
    int failedCount(const QString &department = QString());

    // Resends one listed check. seen is the state the list showed. Returns false with
    // *why set when another terminal got there first or the cashier should be asked
    // (a check in Sending); throws OperationStopped when the send fails (state back
    // to Failed).
    enum class Resend { Sent, Taken };
    Resend resend(FiscalRegister &reg, qint64 fis, FiscalState seen, QString *why = nullptr);

private:
    Gateway &g_;
};

} // namespace zadu
