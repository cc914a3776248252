// The fiscal receipt of a closed check: recorded at the close, listed while missing,
// resent once, and item amounts that add up to what was paid.

#include "check/money.h"
#include "db/errors.h"
#include "devices/fiscalregister.h"
#include "payment/fiscalreceipts.h"
#include "paymentfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// A register that refuses while down (as the serial line does when the port is gone)
// and records what reaches it while up.
class FlakyRegister : public FiscalRegister
{
public:
    void writeLine(const QByteArray &b) override
    {
        // The throw comes before anything is recorded, so bytes and lines hold only what the
        // register accepted, and a refused receipt leaves no trace in them.
        if (down)
            StopOperation(QStringLiteral("Yazarkasa Portu Açılamadı : test"));
        bytes += b;
        ++lines;
    }
    // Returns at once, so the tests do not wait between lines.
    void pause(int) override { }
    bool down = false;
    QByteArray bytes;
    int lines = 0;
};

// The tests steer the outcome of a send through reg.down and dialogs.receipt, then read the stored
// state back from ADISYON.
class FiscalReceiptsTest : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from the base, so it has to be
        // asked for here before db is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db->WriteTerminalSetting("Odeme Al", "Yazarkasaya Bilgi Gonderimi Aktif", "1");
        db->WriteTerminalSetting("Odeme Al", "Yazarkasa Olivetti Aktif", "1");
        // Only the address is handed over: reg stays a member of the fixture and keeps its down
        // flag and recorded bytes from one send to the next within a test.
        services.fiscal = &reg;
        newDm();
    }
    // 2 × Çorba 10 + Köfte 30 (YI) and 2 × Ayran 5 (IC): 60.00, 15 in cash, 45 by card.
    qint64 closeFiscalCheck(bool fiscal = true)
    {
        // An empty quantity stands for one piece: 2 × 10 + 1 × 30 + 2 × 5 = 60, which the 15 and
        // 45 below pay in full.
        openCheck({{1, "2"}, {2, ""}, {3, "2"}});
        // Taken while the check is still open; the callers use this key to find the row after the
        // close.
        const qint64 fis = dm->fisCounter();
        h().set("FISLI", fiscal ? 1 : 0);
        h().set("ONAKIT", 15.0);
        h().set("OKK", 45.0);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(pay->printAndClose());
        return fis;
    }
    QVariant state(qint64 fis)
    {
        return db->value("SELECT YAZARKASADURUM FROM ADISYON WHERE FISCOUNTER = ?", {fis});
    }
    FlakyRegister reg;
};

} // namespace

TEST_P(FiscalReceiptsTest, AReceiptTheRegisterRefusedIsListedThenResentOnceAndTheListEmpties)
{
    // Down before the close, so the close itself meets the refusal. printAndClose still returns
    // true: a receipt that fails does not undo a paid check, it only leaves it marked Failed.
    reg.down = true;
    dialogs.receipt = ReceiptChoice::Receipt;
    const qint64 fis = closeFiscalCheck();
    EXPECT_TRUE(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis})
                    .toString()
                    .startsWith('Z'));
    EXPECT_EQ(state(fis).toInt(), int(FiscalState::Failed));
    EXPECT_TRUE(ui.sawContaining("Yazarkasa Fişi Gönderilemedi"));
    FiscalReceipts receipts(*db);
    const QList<FailedReceipt> listed = receipts.failed();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].fisCounter, fis);
    EXPECT_DOUBLE_EQ(listed[0].total, 60.0);

    // Still down: the resend fails, the check goes back to the list.
    EXPECT_THROW(receipts.resend(reg, fis, FiscalState::Failed), OperationStopped);
    // The failed attempt must not leave the row at Sending, or the next resend from Failed would
    // be answered with Taken.
    EXPECT_EQ(state(fis).toInt(), int(FiscalState::Failed));

    reg.down = false;
    EXPECT_EQ(receipts.resend(reg, fis, FiscalState::Failed), FiscalReceipts::Resend::Sent);
    // Each payment part is spread over the income groups, here IC 10 and YI 50. Cash is 15 of 60,
    // a quarter: 2.50 and 12.50. The card is three quarters: 7.50 and 37.50. The amounts stand in
    // the lines in kuruş, as 00250, 01250, 00750 and 03750.
    EXPECT_EQ(reg.bytes,
              QByteArray("272000002002502\r"
                         "272000001012502\r"
                         "272000002007507\r"
                         "272000001037505\r"));
    EXPECT_EQ(state(fis).toInt(), int(FiscalState::Sent));
    EXPECT_TRUE(receipts.failed().isEmpty());
    EXPECT_EQ(receipts.failedCount(), 0);

    // A second terminal working from the same, now stale, list sends nothing.
    QString why;
    // The state passed in is the one the caller last saw. The row now says Sent, not Failed, so
    // the claim does not match, and the reason is put into why.
    EXPECT_EQ(receipts.resend(reg, fis, FiscalState::Failed, &why), FiscalReceipts::Resend::Taken);
    EXPECT_FALSE(why.isEmpty());
    // Still the four lines of the one successful resend.
    EXPECT_EQ(reg.lines, 4);
}

TEST_P(FiscalReceiptsTest, TheCloseRecordsWhetherTheReceiptWentOut)
{
    struct Case
    {
        const char *name;
        bool fiscal;
        ReceiptChoice choice;
        bool registerDown;
        FiscalState expected;
    };
    // Failed means a receipt is still owed, whether the register refused it or the cashier
    // cancelled. An invoice or a check that is not fiscal owes none and must stay off the list.
    const Case cases[] = {
        {"receipt sent", true, ReceiptChoice::Receipt, false, FiscalState::Sent},
        {"register down", true, ReceiptChoice::Receipt, true, FiscalState::Failed},
        {"cashier chose İptal", true, ReceiptChoice::Cancel, false, FiscalState::Failed},
        {"invoice instead", true, ReceiptChoice::Invoice, false, FiscalState::NotNeeded},
        {"not a fiscal check", false, ReceiptChoice::Receipt, false, FiscalState::NotNeeded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every round opens its check on the same default table, so the table is freed first.
        run("UPDATE MASALAR SET STATU = 0");
        reg.down = c.registerDown;
        dialogs.receipt = c.choice;
        newDm();
        openCheck({{1, "2"}, {3, "1"}});
        const qint64 fis = dm->fisCounter();
        h().set("FISLI", c.fiscal ? 1 : 0);
        // 2 × 10 + 5 = 25, all in cash.
        h().set("ONAKIT", 25.0);
        ASSERT_TRUE(pay->printAndClose());
        EXPECT_EQ(state(fis).toInt(), int(c.expected));
    }
    // The two are the "register down" and "cashier chose İptal" rounds; narrowing the count to "2"
    // leaves neither.
    EXPECT_EQ(FiscalReceipts(*db).failedCount(), 2);
    EXPECT_EQ(FiscalReceipts(*db).failedCount("2"), 0);
}

TEST_P(FiscalReceiptsTest, ATerminalThatStoppedMidSendLeavesTheCheckListedAsBeingSent)
{
    // Cancelling gives a listed check although the register is up, and nothing has been sent yet.
    dialogs.receipt = ReceiptChoice::Cancel;
    const qint64 fis = closeFiscalCheck();
    // Writes the state a terminal leaves when it stops between claiming the check and finishing
    // the send; 3 is read back below as Sending.
    run("UPDATE ADISYON SET YAZARKASADURUM = 3 WHERE FISCOUNTER = ?", {fis});
    FiscalReceipts receipts(*db);
    ASSERT_EQ(receipts.failed().size(), 1);
    EXPECT_EQ(receipts.failed()[0].state, FiscalState::Sending);
    // Claimed from what the list showed, it goes out once.
    EXPECT_EQ(receipts.resend(reg, fis, FiscalState::Failed), FiscalReceipts::Resend::Taken);
    // The claim needs the stored state exactly: Failed was turned away above because the row holds
    // Sending, and passing Sending succeeds.
    EXPECT_EQ(receipts.resend(reg, fis, FiscalState::Sending), FiscalReceipts::Resend::Sent);
    EXPECT_EQ(state(fis).toInt(), int(FiscalState::Sent));
}

ZADU_DB_TEST_SUITE(FiscalReceiptsTest);

// ---- the items add up to the paid amount ----------------------------------------------

TEST(FiscalItems, EachPartsItemsAddUpToItsPaidAmountToTheCent)
{
    struct Case
    {
        QList<double> groups;
        double paid;
    };
    const Case cases[] = {
        {{10, 10, 10}, 10.00}, // thirds: 3.33 + 3.33 + 3.34
        {{33.33, 33.33, 33.34}, 99.99},  {{0.01, 0.01, 0.01}, 0.02}, // fewer cents than items
        {{12.345, 7.655}, 13.37},        {{1, 2, 3, 4, 5, 6, 7}, 0.07},
        {{100, 0, 50}, 77.77}, // a group with nothing is left out
        {{19.99, 0.015, 45.005}, 65.01}, {{2.5, 2.5}, 0.05}, // halves of a cent
    };
    for (const Case &c : cases) {
        QList<FiscalItem> groups;
        double total = 0;
        for (double v : c.groups) {
            groups << FiscalItem {QStringLiteral("B"), v};
            total += v;
        }
        // Each group gets its share of the paid amount, v × paid / total, in whole cents.
        const QList<FiscalItem> items = shareItems(groups, total, c.paid);
        // Wider than the items, to keep the summing itself from adding noise.
        long double sum = 0;
        for (const FiscalItem &i : items) {
            EXPECT_EQ(i.amount, round2(i.amount)) << "an item of " << c.paid << " is not in cents";
            // Taking back a surplus cent must not push an item below zero. With 0.02 over three
            // equal groups each share of 0.0067 rounds to 0.01, together 0.03, so one cent has to
            // come off again.
            EXPECT_GE(i.amount, 0) << c.paid;
            sum += i.amount;
        }
        // Compared as whole cents, since sums of binary fractions such as 3.33 + 3.33 + 3.34 need
        // not equal 10 exactly.
        EXPECT_EQ(std::llround(sum * 100), std::llround(c.paid * 100)) << "paid " << c.paid;
    }
}

TEST(FiscalItems, NothingPaidSendsNoItems)
{
    EXPECT_TRUE(shareItems({{QStringLiteral("B"), 10}}, 10, 0).isEmpty());
}
