// Kitchen order dispatch: tickets per preparation place arriving at real socket and
// file printers, routing, the marking of sent lines, and the ticket queue that keeps
// a ticket until its printer has taken it.
#include "dispatchfixture.h"

#include "printing/codepage.h"
#include "printing/printserver.h"
#include "printing/textprint.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace zadu::test {
namespace {

// The suite adds nothing to its fixture. What the tests have in common is the pattern of setting
// up printers and switches, building a check and sending it. Kitchen delivery goes on after the
// send returns, so a test waits for the jobs or the queue before it looks at a printer, and pauses
// with settle() before it claims that nothing more was printed.
class Dispatch : public DispatchTest
{
};

// The four lines cover three places: products 1 and 3 share place 2, product 2 goes to place 5 and
// product 4 to place 7.
TEST_P(Dispatch, OneTicketPerPlaceAndPlacesWithoutPrinterAreMarkedSent)
{
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    placePrinter(5, filePrinter(QStringLiteral("bar.txt")));
    // CAY is prepared at place 7, which has no printer.
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 2}, {2}, {3}, {4}});

    const OrderDispatch::Outcome out = dispatch->SendOrders(fis);
    EXPECT_EQ(out.tickets, 2);
    // All four lines count as marked although only three of them are on a ticket. If CAY stayed
    // unsent for want of a printer at its place, every later send would pick it up again.
    EXPECT_EQ(out.linesMarked, 4);
    EXPECT_EQ(unsent(fis), 0);
    // Waiting for the job count and for allPrinted() covers both the socket and the file printer.
    // It is an assertion because the next lines index jobs[0] and read the bar file.
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));

    const QString kitchen = QString::fromLatin1(grill.jobs[0]);
    EXPECT_TRUE(kitchen.contains(QStringLiteral("SIPARIS MASA 5")));
    EXPECT_TRUE(kitchen.contains(QStringLiteral("KOFTE")));
    EXPECT_TRUE(kitchen.contains(QStringLiteral("SALATA")));
    EXPECT_FALSE(kitchen.contains(QStringLiteral("AYRAN")));
    EXPECT_FALSE(kitchen.contains(QStringLiteral("CAY")));
    const QString bar = fileText(filePath(QStringLiteral("bar.txt")));
    EXPECT_TRUE(bar.contains(QStringLiteral("AYRAN")));
    EXPECT_FALSE(bar.contains(QStringLiteral("KOFTE")));
    EXPECT_EQ(count(QStringLiteral("SELECT STATU FROM MASALAR WHERE MASANO = '5'")), 1);
    // The waiter is told of each ticket by a notice, never by a box to tap away.
    EXPECT_TRUE(ui.texts(QStringLiteral("notice"))
                    .contains(QStringLiteral("2 Nolu Gruba ait 2 Adet Ürün ") + grill.name()
                              + QStringLiteral(" Adlı Yazıcıya Gönderildi.")));
    EXPECT_TRUE(ui.texts(QStringLiteral("info")).isEmpty());
    EXPECT_TRUE(ui.texts(QStringLiteral("warning")).isEmpty());

    // A second send without new lines prints nothing.
    const OrderDispatch::Outcome again = dispatch->SendOrders(fis);
    EXPECT_EQ(again.tickets, 0);
    // An absence can only be checked after giving a stray job time to arrive. Without the pause
    // the job count would be read before a wrong second ticket could reach the printer.
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 1);
    // One row is stored per ticket, for places 2 and 5. The place without a printer leaves no row,
    // and the empty second send adds none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 2);

    // A new line goes out alone.
    addLine(fis, {3});
    EXPECT_EQ(dispatch->SendOrders(fis).tickets, 1);
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 2; }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[1]).contains(QStringLiteral("SALATA")));
    EXPECT_FALSE(QString::fromLatin1(grill.jobs[1]).contains(QStringLiteral("KOFTE")));
}

TEST_P(Dispatch, PlaceSelectionRules)
{
    const QString K = QStringLiteral("KOFTE"), B = QStringLiteral("BAKLAVA");
    struct Case
    {
        const char *name;
        QString setting; // the switch turned on (empty: none)
        // Place p is found at index p - 1. Names stand in the order of the check's lines, KOFTE
        // before BAKLAVA, because the rows of the ticket are compared as an ordered list.
        QList<QStringList> places; // products expected on places 1, 2, 3
    };
    // KOFTE is made at place 2; BAKLAVA at place 1 and listed for places 1 and 3.
    const QList<Case> cases = {
        {"by HYERI", QString(), {{B}, {K}, {}}},
        {"by SIPYAZICI", QStringLiteral("SIPYAZICI Alanini Kullan"), {{B}, {}, {B}}},
        {"every printer every line",
         QStringLiteral("Siparisler Tum Yazıcılarda Ciksin"),
         {{K, B}, {K, B}, {K, B}}},
        {"everything to place 1",
         QStringLiteral("1 Nolu Dept Tum Siparisler 1. Yazicidan Ciksin"),
         {{K, B}, {}, {}}},
    };
    // The counter gives every case its own files, such as p3-2.txt for place 3 in the second case.
    // File printers append their jobs, so a reused name would mix in tickets from the case before.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All three switches are written in every round, not just the one under test. Otherwise
        // the switch of the previous case would stay on and decide the routing of the next.
        for (const QString &k : {QStringLiteral("SIPYAZICI Alanini Kullan"),
                                 QStringLiteral("Siparisler Tum Yazıcılarda Ciksin"),
                                 QStringLiteral("1 Nolu Dept Tum Siparisler 1. Yazicidan Ciksin")})
            setting(QStringLiteral("Siparis"), k,
                    k == c.setting ? QStringLiteral("1") : QStringLiteral("0"));
        ++n;
        for (int place = 1; place <= 3; ++place)
            placePrinter(place, filePrinter(QStringLiteral("p%1-%2.txt").arg(place).arg(n)));
        const qint64 fis = makeCheck(QStringLiteral("6"), {{1}, {5}});
        dispatch->SendOrders(fis);
        ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
        // No line may stay unsent, even where a rule finds no place for it: under SIPYAZICI, KOFTE
        // is on no ticket and is still marked.
        EXPECT_EQ(unsent(fis), 0);
        for (int place = 1; place <= 3; ++place) {
            const QString text = fileText(filePath(QStringLiteral("p%1-%2.txt").arg(place).arg(n)));
            const QStringList want = c.places[place - 1];
            if (want.isEmpty()) {
                EXPECT_TRUE(text.isEmpty()) << "place " << place << " got " << text.toStdString();
                continue;
            }
            // Only the rows that name a product are kept, so headings and other text of the ticket
            // layout do not affect the comparison.
            const QStringList rows
                = text.split(QStringLiteral("\r\n"))
                      .filter(QRegularExpression(QStringLiteral("KOFTE|BAKLAVA")));
            QStringList got;
            // The first word of a row is the product name. Skipping empty sections ignores leading
            // blanks, so a row like "  KOFTE   1" gives KOFTE.
            for (const QString &r : rows)
                got << r.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            // Comparing whole lists also catches a product printed twice or in the wrong order,
            // which a plain contains() would let through.
            EXPECT_EQ(got, want) << "place " << place;
        }
    }
}

TEST_P(Dispatch, SipYaziciTicketsAreOrderedByCourse)
{
    setting(QStringLiteral("Siparis"), QStringLiteral("SIPYAZICI Alanini Kullan"),
            QStringLiteral("1"));
    placePrinter(3, filePrinter(QStringLiteral("p3.txt")));
    // The lines are entered in reverse: the one whose last number is 2 comes first. A ticket in
    // order of entry would therefore fail the checks below.
    const qint64 fis = makeCheck(QStringLiteral("6"), {{5, 2, 10, 0, 2}, {5, 1, 10, 0, 1}});
    dispatch->SendOrders(fis);
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    const QStringList rows = fileText(filePath(QStringLiteral("p3.txt")))
                                 .split(QStringLiteral("\r\n"))
                                 .filter(QStringLiteral("BAKLAVA"));
    // The size is asserted first because both rows are indexed next. Place 3 is the only place
    // with a printer here, so both lines must be on this one ticket.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].trimmed().endsWith(QLatin1String("1"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].trimmed().endsWith(QLatin1String("2"))) << rows[1].toStdString();
}

TEST_P(Dispatch, QuestionAndSwitchesDecideWhetherTicketsPrint)
{
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    setting(QStringLiteral("Sipariş"),
            QStringLiteral("1 Nolu Departman Siparis Ciktisi Verilsin Mi Sor"),
            QStringLiteral("1"));

    // No: the lines count as sent without a ticket.
    ui.answers << false;
    const qint64 a = makeCheck(QStringLiteral("5"), {{1}});
    EXPECT_EQ(dispatch->SendOrders(a).tickets, 0);
    EXPECT_TRUE(ui.saw(QStringLiteral("Siparişler Yazıcıya Gönderilsin mi?")));
    EXPECT_EQ(unsent(a), 0);

    // Yes: the ticket prints.
    ui.answers << true;
    const qint64 b = makeCheck(QStringLiteral("6"), {{1}});
    EXPECT_EQ(dispatch->SendOrders(b).tickets, 1);
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1; }));

    // With the kitchen screen in use, a declined send leaves the lines for the screen.
    setting(QStringLiteral("Siparis"), QStringLiteral("Mutfakta LCD ile Siparis Sistemi Kullan"),
            QStringLiteral("1"));
    ui.answers << false;
    const qint64 c = makeCheck(QStringLiteral("7"), {{1}});
    dispatch->SendOrders(c);
    // This is the opposite of the first declined send, where unsent() was 0. Here marking the line
    // as sent would take it away from the kitchen screen.
    EXPECT_EQ(unsent(c), 1);
    settle(200);
    // The single job is still the one of the accepted send for table 6.
    EXPECT_EQ(grill.jobs.size(), 1);
}

TEST_P(Dispatch, KitchenScreenModeFlagsTheScreensLinesInsteadOfSendingThem)
{
    setting(QStringLiteral("Siparis"), QStringLiteral("Mutfakta LCD ile Siparis Sistemi Kullan"),
            QStringLiteral("1"));
    // Product 2 becomes a kitchen-screen product and product 3 one that is not prepared, while
    // product 1 stays an ordinary printed product. The three lines of the check thus cover one
    // case each.
    exec("UPDATE STOK SET EK2 = 'EKRAN' WHERE STOKID = 2");
    exec("UPDATE STOK SET TURU = 'HIZMET' WHERE STOKID = 3");
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {2}, {3}});
    dispatch->SendOrders(fis);
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    // Reads the pair (SIP, GONDERILDI) for one product. A null column counts as 0, and the first
    // row is enough because each product is on the check once.
    auto flags = [&](int stok) {
        std::unique_ptr<Rows> r = db->OpenQueryOn(
            QStringLiteral("SELECT COALESCE(SIP, 0) AS SIP, COALESCE(GONDERILDI, 0) AS G FROM "
                           "ADSSATIR WHERE FISCOUNTER = ? AND STOKID = ?"),
            {fis, stok});
        r->first();
        return std::make_pair(r->value(0).toInt(), r->value(1).toInt());
    };
    EXPECT_EQ(flags(1), std::make_pair(1, 0)); // printed product: sent
    EXPECT_EQ(flags(2), std::make_pair(0, 1)); // kitchen-screen product: shown, not sent
    EXPECT_EQ(flags(3), std::make_pair(0, 1)); // not a prepared product
    // A second send does not print the flagged lines again.
    dispatch->SendOrders(fis);
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 1);
    // SALATA is on the ticket even though its line ended with GONDERILDI set and SIP at 0. The
    // flag does not mean that a line was left off the paper, and the second send must respect it
    // as it respects SIP.
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[0]).contains(QStringLiteral("SALATA")));
}

// The printer refuses connections, then stalls, then comes back: the ticket waits,
// is shown to the staff, and prints exactly once when the printer is back.
TEST_P(Dispatch, TicketSurvivesARefusingAndStalledPrinterAndPrintsOnce)
{
    // Nothing listens on this port yet, so the first attempt is refused. The stalled and the
    // working printer later take the same port, which lets one stored printer name meet all three
    // conditions.
    const quint16 port = freePort();
    const QString name = QStringLiteral("socket://127.0.0.1:%1").arg(port);
    placePrinter(2, name);
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {3}});

    const OrderDispatch::Outcome out = dispatch->SendOrders(fis);
    // The send returns before the printer answered.
    EXPECT_EQ(out.tickets, 1);
    // value(0) gives 0 instead of reading past the end when no ticket was made. The lookup below
    // would then stop the test at its assertion.
    const qint64 id = out.ticketIds.value(0);
    // The lines are marked once their ticket is stored, not once it is printed. From here on the
    // ticket alone is responsible for reaching the kitchen.
    EXPECT_EQ(unsent(fis), 0);

    // 1. Refused: waiting, the staff were told once, the table shows it.
    ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
    std::optional<TicketInfo> info = TicketQueue::ticket(*db, id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->state, TicketState::Waiting);
    EXPECT_EQ(info->attempts, 1);
    EXPECT_TRUE(info->error.contains(QStringLiteral("OpenPrinter"))) << info->error.toStdString();
    EXPECT_EQ(ui.texts(QStringLiteral("warning")).size(), 1);
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("Yazıcıya Gönderilemedi")));
    // The count is kept per table within a department: table 5 has one waiting ticket.
    EXPECT_EQ(TicketQueue::waitingByTable(*db, QStringLiteral("1")).value(QStringLiteral("5")), 1);
    EXPECT_EQ(queue->unprinted(QStringLiteral("1")).size(), 1);

    // 2. Stalled: the retry runs into the connect time-out, still waiting.
    {
        // The inner block limits the life of the stalled printer. It has to release the port
        // before the working printer can listen on it.
        StalledPrinter stalled(port);
        ASSERT_TRUE(stalled.ok());
        // The retry is started by hand because the queue's timer is not running yet. That makes it
        // exactly one more attempt, from 1 to 2.
        queue->deliverWaiting();
        ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
        info = TicketQueue::ticket(*db, id);
        EXPECT_EQ(info->state, TicketState::Waiting);
        EXPECT_EQ(info->attempts, 2);
    }
    EXPECT_EQ(ui.texts(QStringLiteral("warning")).size(), 1); // told once, not on every retry

    // 3. Back: the retry timer prints it, once.
    KitchenPrinter back(port);
    // If the port could not be taken again, the ticket would go nowhere and the wait below would
    // run out for a misleading reason.
    ASSERT_EQ(back.port(), port);
    // The short retry interval is set before the queue starts, so that the pause of 1500 ms at the
    // end covers further ticks after the ticket has been printed.
    setting(QStringLiteral("Siparis"), QStringLiteral("Bekleyen Fiş Tekrar Deneme Sn"),
            QStringLiteral("1"));
    queue->start();
    ASSERT_TRUE(waitUntil([&] { return back.jobs.size() == 1 && allPrinted(); }));
    const QString job = QString::fromLatin1(back.jobs[0]);
    EXPECT_TRUE(job.contains(QStringLiteral("KOFTE")));
    EXPECT_TRUE(job.contains(QStringLiteral("SALATA")));
    EXPECT_EQ(TicketQueue::ticket(*db, id)->state, TicketState::Printed);
    EXPECT_TRUE(TicketQueue::waitingByTable(*db, QStringLiteral("1")).isEmpty());
    settle(1500); // more timer ticks
    // A ticket that was printed but still looked waiting would show up here as a second job.
    EXPECT_EQ(back.jobs.size(), 1);
}

TEST_P(Dispatch, ARestartedTerminalPrintsTheTicketsItLeftWaiting)
{
    const quint16 port = freePort();
    placePrinter(2, QStringLiteral("socket://127.0.0.1:%1").arg(port));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    dispatch->SendOrders(fis);
    ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));
    // Confirms that the stored ticket is really left over. Without it the restart below would have
    // nothing to print and would prove nothing.
    ASSERT_EQ(queue->unprinted().size(), 1);

    // The terminal goes down: a new process with a new gateway.
    dm.reset();
    checks.reset();
    dispatch.reset();
    queue.reset();
    // The gateway goes last because the objects released before it were built on it.
    db.reset();
    // The new gateway works on the same home folder under the host name KASA1. Only what the
    // database holds connects it to the run before.
    db = std::make_unique<Gateway>(
        home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("tester")}, clock, ui);
    db->useConfig(database->config());
    // The printer is listening before the new queue starts, so the first attempt can already
    // succeed.
    KitchenPrinter grill(port);
    queue = std::make_unique<TicketQueue>(*db);
    // Nothing is sent or delivered by hand after the restart: start() has to find the waiting
    // ticket by itself.
    queue->start();
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[0]).contains(QStringLiteral("KOFTE")));
    EXPECT_EQ(unsent(fis), 0);
}

// A ticket moved to a printer with another code page is printed in that code page.
TEST_P(Dispatch, RerouteEncodesTheTicketForItsNewPrinter)
{
    const QString dead = QStringLiteral("socket://127.0.0.1:%1").arg(freePort());
    KitchenPrinter spare;
    storePrinterCodePage(*db, dead, PrinterCodePage {QStringLiteral("CP857"), 13});
    storePrinterCodePage(*db, spare.name(), PrinterCodePage {QStringLiteral("UTF-8"), -1});
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    qint64 id = 0;
    {
        Transaction tx(*db);
        NewTicket t;
        t.fisCounter = fis;
        t.department = QStringLiteral("1");
        t.tableNo = QStringLiteral("5");
        t.place = 2;
        t.printer = dead;
        t.data = spoolBytes({QStringLiteral("ŞİŞ KÖFTE"), QStringLiteral("az pişmiş")},
                            printerCodePage(*db, dead));
        id = TicketQueue::insertTicket(*db, t);
        tx.commit();
    }
    ASSERT_TRUE(queue->reroute(id, spare.name()));
    ASSERT_TRUE(waitUntil([&] { return spare.jobs.size() == 1 && queue->inFlight() == 0; }));
    EXPECT_EQ(spare.jobs[0], QStringLiteral("ŞİŞ KÖFTE\r\naz pişmiş\r\n").toUtf8());
    EXPECT_EQ(TicketQueue::ticket(*db, id)->state, TicketState::Printed);
}

TEST_P(Dispatch, EachTicketOfOneSendIsEncodedForItsOwnPrinter)
{
    // One send, three printers: two with their own code pages, one on the terminal's.
    KitchenPrinter grill, bar, tea;
    placePrinter(2, grill.name());
    placePrinter(5, bar.name());
    placePrinter(7, tea.name());
    storePrinterCodePage(*db, grill.name(), PrinterCodePage {QStringLiteral("CP857"), 13});
    storePrinterCodePage(*db, bar.name(), PrinterCodePage {QStringLiteral("CP1254"), 48});
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {2}, {4}});

    EXPECT_EQ(dispatch->SendOrders(fis).tickets, 3);
    ASSERT_TRUE(waitUntil([&] {
        return grill.jobs.size() == 1 && bar.jobs.size() == 1 && tea.jobs.size() == 1
            && allPrinted();
    }));
    EXPECT_TRUE(grill.jobs[0].contains(QByteArray("\x1bt\x0d")));
    EXPECT_FALSE(grill.jobs[0].contains(QByteArray("\x1bt\x30")));
    EXPECT_TRUE(bar.jobs[0].contains(QByteArray("\x1bt\x30")));
    EXPECT_FALSE(bar.jobs[0].contains(QByteArray("\x1bt\x0d")));
    EXPECT_FALSE(tea.jobs[0].contains(QByteArray("\x1bt")));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[0]).contains(QStringLiteral("KOFTE")));
    EXPECT_TRUE(QString::fromLatin1(bar.jobs[0]).contains(QStringLiteral("AYRAN")));
    EXPECT_TRUE(QString::fromLatin1(tea.jobs[0]).contains(QStringLiteral("CAY")));
}

TEST_P(Dispatch, PeopleRerouteDiscardAndDecideOnUncertainTickets)
{
    const quint16 dead = freePort();
    placePrinter(2, QStringLiteral("socket://127.0.0.1:%1").arg(dead));
    const qint64 a = makeCheck(QStringLiteral("5"), {{1}});
    const qint64 b = makeCheck(QStringLiteral("6"), {{3}});
    const qint64 idA = dispatch->SendOrders(a).ticketIds.value(0);
    const qint64 idB = dispatch->SendOrders(b).ticketIds.value(0);
    ASSERT_TRUE(waitUntil([&] { return queue->inFlight() == 0; }));

    KitchenPrinter spare;
    EXPECT_TRUE(queue->reroute(idA, spare.name()));
    ASSERT_TRUE(waitUntil([&] { return spare.jobs.size() == 1 && queue->inFlight() == 0; }));
    EXPECT_EQ(TicketQueue::ticket(*db, idA)->state, TicketState::Printed);
    EXPECT_TRUE(queue->discard(idB));
    EXPECT_EQ(TicketQueue::ticket(*db, idB)->state, TicketState::Discarded);
    EXPECT_FALSE(queue->discard(idA)); // printed tickets stay printed
    EXPECT_FALSE(queue->reroute(idB, spare.name()));
    EXPECT_TRUE(queue->unprinted().isEmpty());

    // A send that a crashed run left half-way is not repeated on its own.
    const qint64 c = makeCheck(QStringLiteral("7"), {{1}});
    placePrinter(2, spare.name());
    dispatch.reset();
    TicketQueue other(*db);
    CheckPrinting otherChecks(*db, other, printing);
    OrderDispatch quiet(*db, other, otherChecks, printing);
    // Store the ticket without delivering it, then fake the interrupted send.
    db->WriteSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"),
                     QStringLiteral("0"));
    const qint64 idC = quiet.SendOrders(c).ticketIds.value(0);
    ASSERT_TRUE(waitUntil([&] { return other.inFlight() == 0 && spare.jobs.size() == 2; }));
    db->exec(QStringLiteral("UPDATE SIPARISFIS SET DURUM = 1 WHERE ID = ?"), {idC});
    TicketQueue restarted(*db);
    restarted.start();
    settle(300);
    EXPECT_EQ(TicketQueue::ticket(*db, idC)->state, TicketState::Uncertain);
    EXPECT_EQ(spare.jobs.size(), 2);
    EXPECT_TRUE(restarted.retry(idC));
    ASSERT_TRUE(waitUntil([&] { return spare.jobs.size() == 3 && restarted.inFlight() == 0; }));
    EXPECT_EQ(TicketQueue::ticket(*db, idC)->state, TicketState::Printed);
}

TEST_P(Dispatch, TwoQueuesNeverSendTheSameTicket)
{
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    db->WriteSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"),
                     QStringLiteral("0"));
    // Stored but held: the ticket is claimed by one queue only.
    const qint64 id = storeTicket(fis, grill.name());
    TicketQueue second(*db);
    EXPECT_TRUE(queue->deliver(id));
    EXPECT_FALSE(second.deliver(id));
    second.deliverWaiting();
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && queue->inFlight() == 0; }));
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 1);
    EXPECT_EQ(grill.jobs[0], QByteArray("KOFTE\r\n"));
}

TEST_P(Dispatch, OneClaimTakesOnlyTheWaitingTicketsOfABatch)
{
    KitchenPrinter grill, bar;
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    auto store = [&](const QString &printer, const QByteArray &data) {
        Transaction tx(*db);
        NewTicket t;
        t.fisCounter = fis;
        t.department = QStringLiteral("1");
        t.tableNo = QStringLiteral("5");
        t.place = 2;
        t.printer = printer;
        t.data = data;
        const qint64 id = TicketQueue::insertTicket(*db, t);
        tx.commit();
        return id;
    };
    const qint64 a = store(grill.name(), "FIRST\r\n");
    const qint64 b = store(bar.name(), "HELD\r\n");
    const qint64 c = store(grill.name(), "SECOND\r\n");
    // Another terminal's queue holds b already.
    TicketQueue other(*db);
    ASSERT_TRUE(other.deliver(b));
    const QList<qint64> taken = queue->deliver(
        {a, b, c}, {QStringLiteral("to a"), QStringLiteral("to b"), QStringLiteral("to c")});
    EXPECT_EQ(taken, (QList<qint64> {a, c}));
    ASSERT_TRUE(waitUntil([&] {
        return grill.jobs.size() == 2 && bar.jobs.size() == 1 && queue->inFlight() == 0
            && other.inFlight() == 0;
    }));
    // One printer's tickets keep the order they were given in.
    EXPECT_EQ(grill.jobs[0], QByteArray("FIRST\r\n"));
    EXPECT_EQ(grill.jobs[1], QByteArray("SECOND\r\n"));
    for (qint64 id : {a, b, c})
        EXPECT_EQ(TicketQueue::ticket(*db, id)->state, TicketState::Printed) << id;
    const QStringList notices = ui.texts(QStringLiteral("notice"));
    EXPECT_TRUE(notices.contains(QStringLiteral("to a")));
    EXPECT_TRUE(notices.contains(QStringLiteral("to c")));
    EXPECT_FALSE(notices.contains(QStringLiteral("to b")));
    // Nothing is left to take.
    EXPECT_TRUE(queue->deliver({a, b, c}).isEmpty());
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 2);
}

TEST_P(Dispatch, FireCommandPrintsOncePerPlaceThenMarksPackages)
{
    setting(QStringLiteral("Gorunum"), QStringLiteral("Mars Komutu Devrede"), QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    placePrinter(5, filePrinter(QStringLiteral("bar.txt")));
    // Four lines, but only places 2 and 5 have printers. The fire command makes one slip per place
    // and not one per line, which gives the two rows counted below.
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {3}, {2}, {4}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    dispatch->FireOrPackage(*dm);
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[0]).startsWith(QStringLiteral("MARS MASA 5")));
    EXPECT_TRUE(
        fileText(filePath(QStringLiteral("bar.txt"))).startsWith(QStringLiteral("MARS MASA 5")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE TUR = 'MARS'")), 2);
    // This mark on the check is what makes the next press behave differently. It is stored in the
    // database, so it survives unloading and reloading the check.
    EXPECT_EQ(count(QStringLiteral("SELECT MARS FROM ADISYON WHERE FISCOUNTER = ?"), {fis}), 1);
    // Firing unloads the check, which is why it is loaded again before the second press.
    EXPECT_FALSE(dm->hasCheck());

    // Later presses mark the current line as a package and print nothing.
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    dm->setCurrentLine(0);
    dispatch->FireOrPackage(*dm);
    EXPECT_TRUE(dm->line(0).str(QStringLiteral("ACIKLAMA")).endsWith(QStringLiteral("+ PAKET")));
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 1);
    // The total is still the two fire slips. Neither press made ordinary order tickets for the
    // lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 2);
}

TEST_P(Dispatch, WithTheFireCommandThePlacesComeFromThePrinterListsWhenTheViewIsChosen)
{
    // With the fire command on, only the places found for the check's products get a
    // ticket. BAKLAVA is made at place 1 but listed for places 1 and 3: only the view
    // over the printer lists finds place 3.
    setting(QStringLiteral("Gorunum"), QStringLiteral("Mars Komutu Devrede"), QStringLiteral("1"));
    setting(QStringLiteral("Siparis"), QStringLiteral("SIPYAZICI Alanini Kullan"),
            QStringLiteral("1"));
    // The same check is sent twice, first with the places taken from the product's own record and
    // then from the view. The tag in the file names keeps the two rounds apart.
    for (const bool view : {false, true}) {
        SCOPED_TRACE(view ? "view" : "STOK");
        setting(QStringLiteral("Siparis"), QStringLiteral("HYERI Icin QPOS_URUN_SIPYAZICI Kullan"),
                view ? QStringLiteral("1") : QStringLiteral("0"));
        const QString tag = view ? QStringLiteral("v") : QStringLiteral("s");
        for (int place = 1; place <= 3; ++place)
            placePrinter(place, filePrinter(QStringLiteral("p%1%2.txt").arg(place).arg(tag)));
        const qint64 fis = makeCheck(QStringLiteral("6"), {{5}, {1}});
        dispatch->SendOrders(fis);
        ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
        // KOFTE gets no ticket in either round but is marked as sent all the same.
        EXPECT_EQ(unsent(fis), 0);
        EXPECT_TRUE(fileText(filePath(QStringLiteral("p1%1.txt").arg(tag)))
                        .contains(QStringLiteral("BAKLAVA")));
        // Place 3 is the only difference between the rounds: empty without the view, BAKLAVA with
        // it.
        EXPECT_EQ(fileText(filePath(QStringLiteral("p3%1.txt").arg(tag)))
                      .contains(QStringLiteral("BAKLAVA")),
                  view);
        // With the printer lists in use, the place on KOFTE's own record does not count, so the
        // file of place 2 stays empty.
        EXPECT_TRUE(fileText(filePath(QStringLiteral("p2%1.txt").arg(tag))).isEmpty());
    }
}

TEST_P(Dispatch, PackageMarkWithoutFireCommand)
{
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    dm->setCurrentLine(0);
    dispatch->FireOrPackage(*dm);
    // With the fire command off, the very first press marks the line. On an empty remark the text
    // is exactly "+ PAKET", with nothing in front of it.
    EXPECT_EQ(dm->line(0).str(QStringLiteral("ACIKLAMA")), QStringLiteral("+ PAKET"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 0);
}

TEST_P(Dispatch, SendButtonConsolidatesEqualLinesAndUnloads)
{
    setting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"),
            QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    // The first three lines are equal and the last differs in its fourth number. Merging must
    // therefore give two lines and not one.
    const qint64 fis = makeCheck(QStringLiteral("5"),
                                 {{1, 1, 10, 1}, {1, 1, 10, 1}, {1, 1, 10, 1}, {1, 1, 10, 2}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    EXPECT_TRUE(dispatch->SiparisButton(*dm, rights));
    EXPECT_FALSE(dm->hasCheck());
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    // The ticket shows the four lines as they were sent; the check keeps two.
    EXPECT_EQ(QString::fromLatin1(grill.jobs[0]).count(QStringLiteral("KOFTE")), 4);
    std::unique_ptr<Rows> r = db->OpenQueryOn(
        QStringLiteral(
            "SELECT H, ADET, SIP FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 1 ORDER BY H"),
        {fis});
    ASSERT_EQ(r->count(), 2);
    r->first();
    // The three equal lines of one portion each add up to 3. Sorting by H puts the merged line
    // first.
    EXPECT_EQ(r->value(QStringLiteral("ADET")).toDouble(), 3.0);
    // The merged line has to carry the sent mark of the lines it replaces. With SIP at 0 the
    // second press below would print them again.
    EXPECT_EQ(r->value(QStringLiteral("SIP")).toInt(), 1);
    // A second press with nothing new prints nothing.
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    dispatch->SiparisButton(*dm, rights);
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 1);
}

TEST_P(Dispatch, MergingDropsLinesThatCancelOutAndLeavesMergedLinesAsTheyAre)
{
    setting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"),
            QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    // A line and its return, and two lines of another product.
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 1}, {1, -1}, {3, 1}, {3, 1}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    const QString rows = QStringLiteral("SELECT COUNTER, STOKID, ADET, YAZ, SIP FROM ADSSATIR "
                                        "WHERE FISCOUNTER = ? ORDER BY COUNTER");
    Rows merged = db->query(rows, {fis});
    ASSERT_EQ(merged.count(), 1);
    EXPECT_EQ(merged.value(0, QStringLiteral("STOKID")).toInt(), 3);
    EXPECT_DOUBLE_EQ(merged.value(0, QStringLiteral("ADET")).toDouble(), 2);
    EXPECT_EQ(merged.value(0, QStringLiteral("YAZ")).toInt(), 1);
    EXPECT_EQ(merged.value(0, QStringLiteral("SIP")).toInt(), 1);

    // Nothing new to merge: the merged line stays the same row.
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    Rows again = db->query(rows, {fis});
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.value(0, QStringLiteral("COUNTER")),
              merged.value(0, QStringLiteral("COUNTER")));

    // A new line of the same product merges into it.
    addLine(fis, {3, 1});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    Rows third = db->query(rows, {fis});
    ASSERT_EQ(third.count(), 1);
    EXPECT_DOUBLE_EQ(third.value(0, QStringLiteral("ADET")).toDouble(), 3);
    EXPECT_EQ(unsent(fis), 0);
}

TEST_P(Dispatch, AFailedSendLeavesNothingHalfDoneAndKeepsTheWaitersLines)
{
    setting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"),
            QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    // The check now differs between screen and database: SALATA exists only in memory and KOFTE in
    // both. That shows whether a failure loses the one or alters the other.
    ASSERT_TRUE(dm->AddProduct(3)); // on the screen only
    // The ticket store is gone: the send fails at its last step, after the save, the
    // marking and the tickets have been written.
    db->exec(QStringLiteral("DROP TABLE SIPARISFIS"));
    EXPECT_FALSE(dispatch->SiparisButton(*dm, rights));
    EXPECT_FALSE(ui.texts(QStringLiteral("error")).isEmpty());
    // The check stays loaded and dirty, so the unsaved SALATA is still there for the next press.
    EXPECT_TRUE(dm->hasCheck());
    EXPECT_TRUE(dm->isDirty());
    // The save, the sent marks and the table status all have to be undone together. The database
    // shows one line, still unsent, and a free table, as it was before the press.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?"), {fis}),
              1);
    EXPECT_EQ(unsent(fis), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT STATU FROM MASALAR WHERE MASANO = '5'")), 0);

    // Back in order, the same press sends both lines, once.
    ensureTicketTable(*db);
    // The press is repeated without loading the check again, so it works from exactly what the
    // failed press left in memory.
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    EXPECT_FALSE(dm->hasCheck());
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    const QString ticket = QString::fromLatin1(grill.jobs[0]);
    EXPECT_EQ(ticket.count(QStringLiteral("KOFTE")), 1);
    EXPECT_EQ(ticket.count(QStringLiteral("SALATA")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?"), {fis}),
              2);
    EXPECT_EQ(unsent(fis), 0);
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 1);
}

TEST_P(Dispatch, LinesWhoseTicketCouldNotBeMadeAreNotMergedAsSent)
{
    // Merging writes SIP = 1 on the lines it makes; lines that missed their ticket
    // must stay unsent for the next press.
    setting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"),
            QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    // A ticket template that cannot be read (a folder in its place).
    const QString tmpl = home.path() + QStringLiteral("/Tsr/SIPARIS.RPF");
    ASSERT_TRUE(QFile::rename(tmpl, tmpl + QStringLiteral(".OLD")));
    // A folder under the template's name makes the path exist while reading it as a file fails.
    ASSERT_TRUE(QDir().mkpath(tmpl));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {1}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    // The press still succeeds and only the ticket is missing, unlike a failed store, which makes
    // the button return false.
    EXPECT_TRUE(dispatch->SiparisButton(*dm, rights));
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).contains(tmpl + QStringLiteral(" Form Dosyasi Bulunamadi")));
    // Both lines are still separate and unsent. Had they been merged, one line marked as sent
    // would have replaced them and the kitchen would never have heard of the order.
    EXPECT_EQ(unsent(fis), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 0);

    // The folder must go first, because QFile::rename does not overwrite an existing target.
    ASSERT_TRUE(QDir(tmpl).removeRecursively());
    ASSERT_TRUE(QFile::rename(tmpl + QStringLiteral(".OLD"), tmpl));
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    EXPECT_TRUE(dispatch->SiparisButton(*dm, rights));
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    // The ticket is made from the two original lines and the merge follows, so the paper shows
    // KOFTE twice while the check ends with one line.
    EXPECT_EQ(QString::fromLatin1(grill.jobs[0]).count(QStringLiteral("KOFTE")), 2);
    EXPECT_EQ(unsent(fis), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?"), {fis}),
              1);
}

TEST_P(Dispatch, LinesAnotherTerminalSentAreNotSentAgain)
{
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dm->AddProduct(3));
    // Meanwhile the cash desk sends the check as the database has it.
    ScriptedUi deskUi;
    std::unique_ptr<Gateway> desk = otherTerminal(QStringLiteral("KASA2"), deskUi);
    TicketQueue deskQueue(*desk);
    Printing deskPrinting;
    CheckPrinting deskChecks(*desk, deskQueue, deskPrinting);
    OrderDispatch deskDispatch(*desk, deskQueue, deskChecks, deskPrinting);
    EXPECT_EQ(deskDispatch.SendOrders(fis).tickets, 1);
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && deskQueue.inFlight() == 0; }));

    // The send moved the check on: this terminal's copy is stale, so its press loses,
    // is told, and keeps what it added on the check as it is now.
    EXPECT_FALSE(dispatch->SiparisButton(*dm, rights));
    EXPECT_TRUE(ui.saw(checkChangedElsewhereText()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 1);
    ASSERT_TRUE(dm->hasCheck());
    ASSERT_EQ(dm->lineCount(), 2);
    EXPECT_TRUE(dm->line(0).flag(QStringLiteral("SIP")));
    // The next press sends only what it added.
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 2 && allPrinted(); }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[0]).contains(QStringLiteral("KOFTE")));
    EXPECT_FALSE(QString::fromLatin1(grill.jobs[1]).contains(QStringLiteral("KOFTE")));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[1]).contains(QStringLiteral("SALATA")));
    EXPECT_EQ(unsent(fis), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 2);
}

TEST_P(Dispatch, EmptyCheckIsRefusedWhenConfigured)
{
    setting(QStringLiteral("Adisyon"), QStringLiteral("Bos Adisyon Kaydetme"), QStringLiteral("1"));
    const qint64 fis = makeCheck(QStringLiteral("5"), {});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    EXPECT_FALSE(dispatch->SiparisButton(*dm, rights));
    EXPECT_TRUE(ui.saw(QStringLiteral("Kaydedilecek Satır Yok")));
    // A refused check stays loaded, so the waiter can still add lines to it.
    EXPECT_TRUE(dm->hasCheck());
}

TEST_P(Dispatch, PrintAndLeaveSendPrintsInterimBillsOfNewLinesOnly)
{
    setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyonu Yazdirip Masaya Birak"),
            QStringLiteral("1"));
    // The test sets both the switch and this flag of the login before it presses the button.
    login.printAndLeave = true;
    checkPrinter(filePrinter(QStringLiteral("bill.txt")));
    EXPECT_EQ(sendButtonCaption(*db, QStringLiteral("1")), QStringLiteral("Ara &Hesap"));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {2}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    // The bill is read without waiting, unlike the kitchen tickets: it has to be in the file by
    // the time the button returns.
    const QString first = fileText(filePath(QStringLiteral("bill.txt")));
    EXPECT_TRUE(first.startsWith(QStringLiteral("ADISYON 5"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("KOFTE")));
    EXPECT_TRUE(first.contains(QStringLiteral("AYRAN")));
    // Every line must now carry the printed mark YAZ. Null counts as not printed, so a line that
    // was never touched would be found here.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0"),
              {fis}),
        0);
    // The count is kept only for comparison. The test relies on it growing with the next bill and
    // not on an exact number.
    const qint64 yazCount
        = count(QStringLiteral("SELECT YAZCOUNT FROM ADISYON WHERE FISCOUNTER = ?"), {fis});
    EXPECT_GE(yazCount, 2);

    // A new line: the next interim bill leaves the printed lines blank.
    addLine(fis, {3});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
    // A file printer keeps every job: the second bill follows the first.
    const QString both = fileText(filePath(QStringLiteral("bill.txt")));
    // The whole first bill must stand unchanged at the start of the file. Only then does cutting
    // off first.size() characters leave exactly the second bill.
    ASSERT_TRUE(both.startsWith(first));
    const QString second = both.mid(first.size());
    EXPECT_TRUE(second.contains(QStringLiteral("ADISYON 5"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("SALATA")));
    EXPECT_FALSE(second.contains(QStringLiteral("KOFTE")));
    EXPECT_FALSE(second.contains(QStringLiteral("AYRAN")));
    EXPECT_GT(count(QStringLiteral("SELECT YAZCOUNT FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
              yazCount);
}

// A terminal holds a handheld's check while the print server sends its new lines: the
// terminal's raise of such a line would never reach the kitchen, so its write loses.
TEST_P(Dispatch, ATerminalHoldingACheckLosesItsRaiseOfLinesThePrintServerSent)
{
    setting(QStringLiteral("ROZORA"), QStringLiteral("Siparis Tara ve Yazdir"),
            QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    const qint64 fis = makeCheck(QStringLiteral("6"), {{3, 1, 10, 0, 0, 0}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    PrintServer server(*db, *queue, *checks);
    server.department = QStringLiteral("1");
    server.openCheck = [] { return qint64(0); };
    server.tick();
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    dm->setCurrentLine(0);
    ASSERT_TRUE(dm->IncreaseLine()); // the copy still shows the line unsent
    EXPECT_FALSE(dm->SaveCheck());
    EXPECT_TRUE(ui.saw(checkChangedElsewhereText()));
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(ADET) FROM ADSSATIR WHERE FISCOUNTER = ?"), {fis}),
              1);
    // The fresh copy shows the line sent: it can no longer be raised in place.
    ASSERT_EQ(dm->lineCount(), 1);
    EXPECT_TRUE(dm->line(0).flag(QStringLiteral("SIP")));
}

// The mode is the department's when the settings say so: its own key then decides
// whether the send prints the interim bill, and whether that bill leaves out the lines
// an earlier one showed.
TEST_P(Dispatch, PrintAndLeaveModeOfTheChecksDepartment)
{
    const struct
    {
        const char *global, *byDepartment, *department;
        bool leave;
    } cases[] = {
        {"0", "1", "1", true}, // only the department's key is on
        {"1", "1", "0", false}, // the department's key is off, the global one on
        {"1", "0", "0", true}, // the global key alone
        {"0", "0", "1", false}, // the department's key is not read
    };
    int n = 0;
    for (const auto &c : cases) {
        setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyonu Yazdirip Masaya Birak"),
                QString::fromLatin1(c.global));
        setting(QStringLiteral("Adisyon"),
                QStringLiteral("Adisyonu Yazdirip Masaya Birak Departmana Gore"),
                QString::fromLatin1(c.byDepartment));
        setting(QStringLiteral("Adisyon"),
                QStringLiteral("1 Nolu Dept. Adisyonu Yazdirip Masaya Birak"),
                QString::fromLatin1(c.department));
        SCOPED_TRACE(::testing::Message() << c.global << c.byDepartment << c.department);
        EXPECT_EQ(printAndLeaveMode(*db, QStringLiteral("1")), c.leave);
        EXPECT_EQ(sendButtonCaption(*db, QStringLiteral("1")) == QStringLiteral("Ara &Hesap"),
                  c.leave);
        const QString name = QStringLiteral("bill%1.txt").arg(++n);
        checkPrinter(filePrinter(name));
        const qint64 fis = makeCheck(QString::number(10 + n), {{1}, {2}});
        ASSERT_TRUE(dm->LoadCheck(QString(), fis));
        ASSERT_TRUE(dispatch->SiparisButton(*dm, rights));
        const QString first = fileText(filePath(name));
        EXPECT_EQ(first.contains(QStringLiteral("KOFTE")), c.leave) << first.toStdString();

        // An earlier bill showed the first two lines; the leave bill of the department's
        // mode shows only the new one, and outside the mode every line.
        db->exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?"), {fis});
        db->exec(QStringLiteral("UPDATE ADISYON SET YAZCOUNT = 2 WHERE FISCOUNTER = ?"), {fis});
        addLine(fis, {3});
        ASSERT_TRUE(dm->LoadCheck(QString(), fis));
        checks->PrintLeaveBill(*dm);
        ASSERT_TRUE(waitUntil([&] { return fileText(filePath(name)).size() > first.size(); }));
        const QString bill = fileText(filePath(name)).mid(first.size());
        EXPECT_TRUE(bill.contains(QStringLiteral("SALATA"))) << bill.toStdString();
        EXPECT_EQ(bill.contains(QStringLiteral("KOFTE")), !c.leave) << bill.toStdString();
        dm->UnloadCheck();
    }
}

TEST_P(Dispatch, PrintServerSkipsTheCheckOpenOnItsOwnTerminal)
{
    setting(QStringLiteral("ROZORA"), QStringLiteral("Siparis Tara ve Yazdir"),
            QStringLiteral("1"));
    setting(QStringLiteral("ROZORA"), QStringLiteral("Adisyonlari da Tara ve Yazdir"),
            QStringLiteral("1"));
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    checkPrinter(filePrinter(QStringLiteral("bills.txt")));
    // Two handheld checks with new lines; the first is open on this terminal.
    const qint64 open = makeCheck(QStringLiteral("5"), {{1, 1, 10, 0, 0, 0}});
    const qint64 other = makeCheck(QStringLiteral("6"), {{3, 1, 10, 0, 0, 0}});
    // A closed check waiting for its bill, and a closed one already printed.
    const qint64 closed = makeCheck(QStringLiteral("Z7"), {{2}});
    // DIRTY = 0 marks the closed check as waiting for its bill. The other closed check is not
    // touched and so must not be billed.
    db->exec(QStringLiteral("UPDATE ADISYON SET DIRTY = 0 WHERE FISCOUNTER = ?"), {closed});
    makeCheck(QStringLiteral("Z8"), {{4}});

    PrintServer server(*db, *queue, *checks);
    server.department = QStringLiteral("1");
    // The server asks through this callback which check is open on its terminal, so the answer can
    // change between ticks.
    server.openCheck = [&] { return open; };
    int refreshed = 0;
    server.refreshTableMap = [&] { ++refreshed; };
    server.tick();
    // Bills pass through the same ticket table as kitchen orders, so allPrinted() also covers the
    // bill that is read from the file below.
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[0]).contains(QStringLiteral("SALATA")));
    EXPECT_FALSE(QString::fromLatin1(grill.jobs[0]).contains(QStringLiteral("KOFTE")));
    // The open check is left alone completely. Its line stays unsent, so a later tick can still
    // pick it up.
    EXPECT_EQ(unsent(open), 1);
    EXPECT_EQ(unsent(other), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT STATU FROM MASALAR WHERE MASANO = '6'")), 1);
    const QString bills = fileText(filePath(QStringLiteral("bills.txt")));
    EXPECT_TRUE(bills.contains(QStringLiteral("ADISYON Z7")));
    EXPECT_FALSE(bills.contains(QStringLiteral("Z8")));
    // The mark is set once the bill is out, which keeps the following ticks from printing it
    // again.
    EXPECT_EQ(count(QStringLiteral("SELECT DIRTY FROM ADISYON WHERE FISCOUNTER = ?"), {closed}), 1);
    EXPECT_EQ(refreshed, 0); // a check is open here

    // Next tick with nothing open: the first check goes out, nothing is repeated.
    server.openCheck = [] { return qint64(0); };
    server.tick();
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 2 && allPrinted(); }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[1]).contains(QStringLiteral("KOFTE")));
    EXPECT_EQ(refreshed, 1);
    server.tick();
    settle(300);
    EXPECT_EQ(grill.jobs.size(), 2);
    // Three ticks have run and the closed check was billed once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE TUR = 'ADISYON'")), 1);
}

// Bodies written with TEST_P do not run until their suite is instantiated with parameters. That is
// left to this macro, so the suite needs it for its tests to run.
ZADU_DB_TEST_SUITE(Dispatch);

} // namespace
} // namespace zadu::test
