// "Müşteri Cari": new customers and transactions with their defaults, the balance, and
// the rules that keep the transactions and the customers that have them.

#include "deliveryfixture.h"

#include "db/errors.h"
#include "delivery/customerledger.h"

using namespace zadu;
using namespace zadu::test;

namespace {

class CustomerLedgerTest : public DbTest
{
};

// Adds a customer, books two transactions, then checks that the row with transactions stays while
// one without any can go.
TEST_P(CustomerLedgerTest, TransactionsMakeTheBalanceAndKeepTheirCustomer)
{
    // One day before the start date expected below, so the checks can tell which of the two dates
    // the ledger took.
    db->SetProgramDate(QDate(2026, 12, 14));
    CustomerLedger ledger(*db);
    const qint64 id = ledger.addCustomer(" K1 ", "KAYA AİLESİ");
    const QList<LedgerCustomer> list = ledger.customers();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].code, QStringLiteral("K1"));
    EXPECT_EQ(list[0].kind, QStringLiteral("SATIS"));
    EXPECT_EQ(list[0].from.date(), QDate(2026, 12, 15)); // today, not the program date
    EXPECT_EQ(list[0].to.date(), QDate(2027, 12, 15));
    // Codes are trimmed when stored and compared without regard to case, so "k1" collides with the
    // " K1 " added above; a code of blanks alone counts as none.
    EXPECT_THROW(ledger.addCustomer("k1", "AYNI KOD"), OperationStopped);
    EXPECT_THROW(ledger.addCustomer("  ", "KODSUZ"), OperationStopped);

    ledger.addEntry("K1", 150.5, 0);
    ledger.addEntry("K1", 0, 100);
    const QList<LedgerEntry> entries = ledger.entries("K1");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].date.date(), QDate(2026, 12, 14));
    EXPECT_EQ(entries[0].department, QStringLiteral("KASA"));
    EXPECT_EQ(entries[0].document, QStringLiteral("NAKIT"));
    // The second argument of addEntry adds and the third subtracts: 150.5 - 100 = 50.5.
    EXPECT_DOUBLE_EQ(ledger.balance("K1"), 50.5);
    EXPECT_TRUE(ledger.balanceText("K1").startsWith(QStringLiteral("Borç Bakiye : 50,50")));
    EXPECT_THROW(ledger.addEntry("YOK", 1, 0), OperationStopped);

    // A try block instead of EXPECT_THROW, because the message text is checked too.
    try {
        ledger.removeCustomer(id);
        ADD_FAILURE() << "a customer with transactions was deleted";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), QStringLiteral("İşlemleri Olan Kayıt Silinemez"));
    }
    // Neither the two refused additions nor the refused deletion changed the table.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM MUSTERI").toLongLong(), 1);
    const qint64 other = ledger.addCustomer("K2", "BOŞ");
    ledger.removeCustomer(other);
    EXPECT_EQ(ledger.customers().size(), 1);
}

ZADU_DB_TEST_SUITE(CustomerLedgerTest);

} // namespace
