// Kitchen tickets under printer faults: a ticket is printed once, or it waits, or it
// is uncertain and waits for a person; never printed twice on its own.

#include "dispatchfixture.h"
#include "printing/printers.h"
#include "printing/printserver.h"
#include "printing/socketlistener.h"
#include "support/fakeprinting.h"

namespace zadu::test {
namespace {

class TicketFaults : public DispatchTest
{
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db->WriteSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"),
                         QStringLiteral("0"));
        db->WriteTerminalSetting(QStringLiteral("Printer"),
                                 QStringLiteral("Yazıcı İş Sonu Bekleme Zaman Aşımı (ms)"),
                                 QStringLiteral("500"));
    }
    TicketState state(qint64 id) { return TicketQueue::ticket(*db, id)->state; }
    int lines(const QString &where, qint64 fis)
    {
        return int(
            db->value(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND ")
                          + where,
                      {fis})
                .toLongLong());
    }
};

TEST_P(TicketFaults, APrinterThatTookPartOfTheTicketLeavesItUncertainNotRetried)
{
    SocketListener resets(SocketListener::Mode::ResetAfter, 20);
    SocketListener keepsOpen(SocketListener::Mode::KeepOpen);
    ASSERT_TRUE(resets.ok() && keepsOpen.ok());
    for (SocketListener *printer : {&resets, &keepsOpen}) {
        placePrinter(2, printer->url());
        const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {1}});
        const qint64 id = dispatch->SendOrders(fis).ticketIds.value(0);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
        EXPECT_EQ(state(id), TicketState::Uncertain);
        EXPECT_TRUE(TicketQueue::ticket(*db, id)->error.startsWith(QStringLiteral("Belirsiz")));
        EXPECT_EQ(lines(QStringLiteral("SIP = 1"), fis), 2); // the lines are on the stored ticket
        // The retry timer does not send it again; a person does.
        queue->deliverWaiting();
        settle(200);
        EXPECT_EQ(printer->connections(), 1);
        EXPECT_FALSE(queue->deliver(id));
        EXPECT_TRUE(ui.sawContaining(QStringLiteral("Yazdırılıp yazdırılmadığı bilinmiyor")));
        ui.clear();
    }
}

TEST_P(TicketFaults, ARefusingPrinterKeepsTheTicketWaitingAndItPrintsOnceWhenBack)
{
    const quint16 port = freePort();
    placePrinter(2, QStringLiteral("socket://127.0.0.1:%1").arg(port));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    const qint64 id = dispatch->SendOrders(fis).ticketIds.value(0);
    ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
    EXPECT_EQ(state(id), TicketState::Waiting);
    SocketListener back(SocketListener::Mode::Collect, 0, port);
    ASSERT_TRUE(back.ok());
    queue->deliverWaiting();
    ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0 && back.ended() == 1; }));
    EXPECT_EQ(state(id), TicketState::Printed);
    queue->deliverWaiting();
    settle(200);
    EXPECT_EQ(back.connections(), 1);
}

// A kitchen printer that speaks ESC/POS and is out of paper (or has its cover open)
// gets nothing: the ticket waits with the printer's word on the badge, and prints once
// when the printer is ready again.
TEST_P(TicketFaults, AnEscPosPrinterOutOfPaperKeepsTheTicketWaitingWithItsReason)
{
    using Device = SocketListener::DeviceState;
    for (const auto &[device, word] : {std::pair {Device {true, false, true}, "Kağıt Bitti"},
                                       std::pair {Device {true, true, false}, "Kapak Açık"}}) {
        SocketListener grill;
        grill.setEscPos(true);
        grill.setState(device);
        ASSERT_TRUE(grill.ok());
        placePrinter(2, grill.url());
        storePrinterEscPos(*db, grill.url(), true);
        const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {3}});
        const qint64 id = dispatch->SendOrders(fis).ticketIds.value(0);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
        const std::optional<TicketInfo> t = TicketQueue::ticket(*db, id);
        EXPECT_EQ(t->state, TicketState::Waiting);
        EXPECT_EQ(t->printerState, QString::fromUtf8(word));
        EXPECT_EQ(TicketQueue::printerReasons(*db, QStringLiteral("1")), QStringList {QString::fromUtf8(word)});
        EXPECT_TRUE(grill.jobs().isEmpty());
        EXPECT_TRUE(ui.sawContaining(QString::fromUtf8(word)));

        grill.setState(Device {});
        queue->deliverWaiting();
        ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
        EXPECT_EQ(state(id), TicketState::Printed);
        EXPECT_TRUE(TicketQueue::printerReasons(*db, QStringLiteral("1")).isEmpty());
        ASSERT_EQ(grill.jobs().size(), 1);
        EXPECT_TRUE(grill.jobs()[0].contains("KOFTE") && grill.jobs()[0].contains("SALATA"));
        queue->deliverWaiting();
        settle(200);
        EXPECT_EQ(grill.jobs().size(), 1);
        ui.clear();
    }
}

// A sender that stopped renewing its claim: after the lease the ticket shows as
// uncertain everywhere, a person may retry it, and the stopped sender's late result
// no longer overwrites that decision.
TEST_P(TicketFaults, ASendingClaimRunsOutAndAPersonDecides)
{
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    const qint64 id = storeTicket(fis, grill.name());
    // Another terminal claimed it and was never heard of again.
    exec("UPDATE SIPARISFIS SET DURUM = 1, SAHIP = 'KASA9/1/x', BILGISAYAR = 'KASA9', SONDENEME = "
         "? WHERE ID = ?",
         {clock.now(), id});
    EXPECT_EQ(state(id), TicketState::Sending);
    EXPECT_FALSE(queue->retry(id)); // within the lease: its sender may still finish
    EXPECT_FALSE(queue->discard(id));
    clock.advanceSecs(121);
    const std::optional<TicketInfo> stale = TicketQueue::ticket(*db, id);
    EXPECT_EQ(stale->state, TicketState::Uncertain);
    EXPECT_TRUE(stale->error.contains(QStringLiteral("KASA9")));
    EXPECT_EQ(TicketQueue::unprintedTickets(*db).value(0).state, TicketState::Uncertain);
    EXPECT_TRUE(queue->retry(id));
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && queue->inFlight() == 0; }));
    EXPECT_EQ(state(id), TicketState::Printed);
    // The old sender's result would be written only under its own claim.
    EXPECT_EQ(
        db->exec(QStringLiteral(
                     "UPDATE SIPARISFIS SET DURUM = 0 WHERE ID = ? AND DURUM = 1 AND SAHIP = ?"),
                 {id, QStringLiteral("KASA9/1/x")}),
        0);
}

// The owner renews its claim while a job is on its way to a slow printer, so another
// terminal never sees a live send as uncertain.
TEST_P(TicketFaults, TheOwnerRenewsItsClaimWhileTheJobIsOnItsWay)
{
    SocketListener slow(SocketListener::Mode::Gated);
    ASSERT_TRUE(slow.ok());
    placePrinter(2, slow.url());
    db->WriteTerminalSetting(QStringLiteral("Printer"),
                             QStringLiteral("Yazıcı İş Sonu Bekleme Zaman Aşımı (ms)"),
                             QStringLiteral("60000"));
    queue->start();
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    const qint64 id = dispatch->SendOrders(fis).ticketIds.value(0);
    ASSERT_EQ(state(id), TicketState::Sending);
    clock.advanceSecs(100);
    db->WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Bekleyen Fiş Tekrar Deneme Sn"),
                     QStringLiteral("1"));
    queue->start(); // the timer at one second
    ASSERT_TRUE(waitUntil([&] { return TicketQueue::ticket(*db, id)->lastTry == clock.now(); }));
    clock.advanceSecs(100); // 200 s after the claim, 100 s after the renewal
    EXPECT_EQ(state(id), TicketState::Sending);
    slow.release();
    ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
    EXPECT_EQ(state(id), TicketState::Printed);
}

// A statement that fails while tickets are made stops the send: nothing is marked
// sent or fired, no ticket is stored, and the staff see the error.
TEST_P(TicketFaults, AFailedStatementMarksNothing)
{
    setting(QStringLiteral("Gorunum"), QStringLiteral("Mars Komutu Devrede"), QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    checkPrinter(filePrinter(QStringLiteral("bills.txt")));
    const qint64 fired = makeCheck(QStringLiteral("5"), {{1}});
    const qint64 scanned = makeCheck(QStringLiteral("6"), {{1, 1, 10, 0, 0, 0}});
    const qint64 closed = makeCheck(QStringLiteral("Z7"), {{2}});
    db->exec(QStringLiteral("UPDATE ADISYON SET DIRTY = 0 WHERE FISCOUNTER = ?"), {closed});
    ASSERT_TRUE(dm->LoadCheck(QString(), fired));
    // The product table loses the columns the statements read.
    db->exec(QStringLiteral("ALTER TABLE STOK RENAME COLUMN HYERI TO HYERI_X"));
    db->exec(QStringLiteral("ALTER TABLE STOK RENAME COLUMN EK1 TO EK1_X"));
    dispatch->FireOrPackage(*dm);
    EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(MARS, 0) FROM ADISYON WHERE FISCOUNTER = ?"), {fired}), 0);
    EXPECT_FALSE(ui.texts(QStringLiteral("error")).isEmpty());
    if (dm->hasCheck())
        dm->UnloadCheck();

    ui.clear();
    PrintServer server(*db, *queue, *checks);
    server.department = QStringLiteral("1");
    EXPECT_EQ(server.scanOrders(), 0);
    EXPECT_EQ(unsent(scanned), 1);
    EXPECT_FALSE(ui.texts(QStringLiteral("error")).isEmpty());

    ui.clear();
    EXPECT_EQ(checks->ScanChecks(QStringLiteral("1"), 0), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT DIRTY FROM ADISYON WHERE FISCOUNTER = ?"), {closed}), 0);
    EXPECT_FALSE(ui.texts(QStringLiteral("error")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 0);
}

// A closed check found by the scan while its department has no check printer: the
// printer chooser decides; cancelled, the check stays for the next scan.
TEST_P(TicketFaults, TheCheckScanWithoutACheckPrinterAsksForOne)
{
    const qint64 closed = makeCheck(QStringLiteral("Z7"), {{2}});
    db->exec(QStringLiteral("UPDATE ADISYON SET DIRTY = 0 WHERE FISCOUNTER = ?"), {closed});
    FakePrintScreens screens;
    Printing chooser(&screens);
    CheckPrinting scanning(*db, *queue, chooser);
    EXPECT_EQ(scanning.ScanChecks(QStringLiteral("1"), 0), 0); // cancelled
    EXPECT_EQ(count(QStringLiteral("SELECT DIRTY FROM ADISYON WHERE FISCOUNTER = ?"), {closed}), 0);
    screens.chosenPrinter = filePrinter(QStringLiteral("chosen.txt"));
    EXPECT_EQ(scanning.ScanChecks(QStringLiteral("1"), 0), 1);
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    EXPECT_TRUE(fileText(filePath(QStringLiteral("chosen.txt"))).contains(QStringLiteral("ADISYON Z7")));
    EXPECT_EQ(count(QStringLiteral("SELECT DIRTY FROM ADISYON WHERE FISCOUNTER = ?"), {closed}), 1);
}

ZADU_DB_TEST_SUITE(TicketFaults);

} // namespace
} // namespace zadu::test
