// The kitchen send a close makes first: lines unsent on the screen go out before the
// close, a line unsent only in the database makes the close give way to the send once,
// and a check with everything sent closes without sending anything.

#include "orders/orderdispatch.h"
#include "payment/printingbridge.h"
#include "paymentfixture.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/printing.h"
#include "printing/ticketqueue.h"

#include <QDir>
#include <QFile>

using namespace zadu;
using namespace zadu::test;

namespace {

// Connects the payment session to a working kitchen send instead of a stub: queue, printing and
// dispatch run on the test database, and the tickets are printed to a file.
class CloseSend : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before its objects are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(home.path() + "/Tsr");
        QFile f(home.path() + "/Tsr/SIPARIS.RPF");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SIPARIS MASA [MASANO    ]\r\n{[URUNADI    ][>ADET ]}\r\n");
        f.close();
        db->WriteTerminalSetting("Printer", "Sayfa Sonu Komutu Gonder", "0");
        db->WriteSetting("Siparis", "Siparis Cıktıları Verilsin", "1");
        db->WriteSetting("Yazici Ayarlari", "1" + groupPrinterTail(1),
                         "file:" + home.path() + "/kitchen.txt");
        // Puts the products into group 1, the group whose printer is set just above, so that their
        // lines have somewhere to go.
        run("UPDATE STOK SET HYERI = 1");
        // The order of construction matters: each object takes the ones before it, and the session
        // is built again last, when services.orders is set.
        queue = std::make_unique<TicketQueue>(*db);
        printing = std::make_unique<CheckPrinting>(*db, *queue, printState);
        dispatch = std::make_unique<OrderDispatch>(*db, *queue, *printing, printState);
        orders = std::make_unique<DispatchOrders>(*dispatch);
        services.orders = orders.get();
        pay = std::make_unique<PaymentSession>(*dm, rights, services);
    }
    void TearDown() override
    {
        // The ticket queue stops against a database that is still there.
        pay.reset();
        // Released in the reverse order of SetUp, users before what they use. If SetUp stopped
        // early the pointers are empty and the resets do nothing.
        orders.reset();
        dispatch.reset();
        printing.reset();
        queue.reset();
        PaymentTest::TearDown();
    }
    qint64 tickets(qint64 fis) { return count("SELECT COUNT(*) FROM SIPARISFIS WHERE FISCOUNTER = ?", {fis}); }
    // Both NULL and 0 in SIP count as unsent.
    qint64 unsent(qint64 fis)
    {
        return count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND (SIP IS NULL OR SIP = 0)", {fis});
    }
    void expectClosedWithCash(qint64 fis, double cash)
    {
        const Rows r = db->query("SELECT MASANO, FISNO, ONAKIT FROM ADISYON WHERE FISCOUNTER = ?", {fis});
        EXPECT_EQ(r.str("MASANO"), "Z5");
        EXPECT_FALSE(r.value(0, "FISNO").isNull());
        EXPECT_DOUBLE_EQ(r.num("ONAKIT"), cash);
        // Payment rows carry no income group and a negative amount, so 60 in cash must sum to -60.
        // The comparison is in whole units, so cash should be a whole amount.
        EXPECT_EQ(count("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE ADISYON = ? AND GELIRGRUBU = ''", {fis}),
                  -qint64(cash));
        EXPECT_EQ(unsent(fis), 0);
        EXPECT_FALSE(dm->hasCheck());
    }

    // printing and dispatch share this state. It is declared first so that it outlives them.
    Printing printState;
    std::unique_ptr<TicketQueue> queue;
    std::unique_ptr<CheckPrinting> printing;
    std::unique_ptr<OrderDispatch> dispatch;
    std::unique_ptr<DispatchOrders> orders;
};

} // namespace

// The three lines are new and unsent when the close starts; one call must both produce tickets and
// close the check.
TEST_P(CloseSend, LinesUnsentOnTheScreenGoToTheKitchenBeforeTheClose)
{
    openCheck({{1, "2"}, {2, ""}, {3, "2"}});
    const qint64 fis = dm->fisCounter();
    ASSERT_EQ(unsent(fis), 3);
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    EXPECT_GT(tickets(fis), 0);
    expectClosedWithCash(fis, 60);
}

TEST_P(CloseSend, ANoteSavedWithoutASendMakesTheCloseSendFirst)
{
    openCheck({{1, "2"}, {2, ""}, {3, "2"}});
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    ASSERT_EQ(unsent(fis), 0);
    ASSERT_TRUE(dm->LoadCheck("5", fis));
    // A note written straight into the check: nothing on the screen shows it unsent.
    db->WriteSetting("Gorunum", "Adisyon Ara Toplam Yaz Aktif", "1");
    // The note is added after the send and the reload, so the database holds one unsent line that
    // the loaded lines do not show. The close has to notice it there, send it and then finish with
    // the same payment.
    dm->insertCheckNote("Acele");
    ASSERT_EQ(unsent(fis), 1);
    dm->AdisyonToplamHesapla();
    pay->open();
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    // The dialog's payment survived the send and the reload that came with it.
    expectClosedWithCash(fis, 60);
}

TEST_P(CloseSend, ACheckWithEverythingSentClosesWithoutATicket)
{
    openCheck({{1, "2"}, {2, ""}, {3, "2"}});
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    // The ticket count is taken after the first send, so an equal count after the close proves
    // that nothing was sent twice.
    const qint64 before = tickets(fis);
    ASSERT_GT(before, 0);
    // Loading the check again brings in the sent marks that the dispatch stored.
    ASSERT_TRUE(dm->LoadCheck("5", fis));
    dm->AdisyonToplamHesapla();
    pay->open();
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(tickets(fis), before);
    expectClosedWithCash(fis, 60);
}

ZADU_DB_TEST_SUITE(CloseSend);
