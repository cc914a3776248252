#pragma once

// "Müşteri Cari": the POS's own customer accounts (MUSTERI) and their transactions
// (MUSTISL). A new customer is a sale account ("SATIS") valid for a year from today; a
// new transaction is dated with the program date, at the till ("KASA"), in cash
// ("NAKIT"). Transactions are never changed or deleted, and a customer with
// transactions is never deleted: removeCustomer takes the "MUSTERI" counter row first,
// as addTransaction does, so a transaction added meanwhile on another terminal is seen.
// Refusals throw OperationStopped; database failures SqlFailure.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

struct LedgerCustomer
{
    qint64 id = 0; // MUSTERIID
    QString code, name, kind;
    QDateTime from, to;
};

struct LedgerEntry
{
    qint64 id = 0; // COUNTER
    QString code;
    QDateTime date;
    QString department, document;
    double debit = 0, credit = 0;
    double checkCounter = 0; // ACOUNTER
};

class CustomerLedger
{
public:
    explicit CustomerLedger(Gateway &g);

    static QString changeRefused(); // "Müşteri İşlemleri Değiştirilemez"
    static QString deleteRefused(); // "Müşteri İşlemleri Silinemez"
    static QString customerInUse(); // "İşlemleri Olan Kayıt Silinemez"

    QList<LedgerCustomer> customers();
    // A new customer with the defaults; refuses an empty code.
    qint64 addCustomer(const QString &code, const QString &name);
    void renameCustomer(qint64 id, const QString &name);
    void removeCustomer(qint64 id);

    QList<LedgerEntry> entries(const QString &code);
    qint64 addEntry(const QString &code, double debit, double credit);
    // Debit minus credit of the customer.
    double balance(const QString &code);
    // "Borç Bakiye : " + the balance in currency format.
    QString balanceText(const QString &code);
    // "Ayrıntılı Adisyon Listesi": the checks of the customer's transactions (ACOUNTER,
    // looked up among the current and the archived checks) with their product lines,
    // oldest first, and the balance; as text lines, the title first. A transaction
    // whose check is not found is listed as such, not left out.
    QStringList detailedCheckList(const QString &code, const QString &name);

private:
    Gateway &g_;
};

} // namespace zadu
