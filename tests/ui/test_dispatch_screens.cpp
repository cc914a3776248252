// Order dispatch and check printing on the real screens, offscreen, on both engines:
// a waiter opens table 5, adds products, presses "&Sipariş" while the grill printer is
// off and "&Adisyon"; the map shows the waiting ticket; the list of waiting tickets
// moves it to another printer; the reprint dialog is typed on its keypad; a page
// layout prints the bill as a PDF.

#include "printing/printing.h"
#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "login/session.h"
#include "login/touchlogin.h"
#include "login/waiters.h"
#include "orders/dispatchfixture.h"
#include "printing/printers.h"
#include "printing/socketlistener.h"
#include "support/dbtest.h"
#include "support/shots.h"
#include "ui/TFMain.h"
#include "ui/TFMasaMap.h"
#include "ui/TFSiparis.h"
#include "ui/pagelayout.h"
#include "ui/qtui.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

using namespace zadu;
using namespace zadu::test;

namespace {


// Builds a terminal ready for work: templates, printer settings, a waiter, eight tables and two
// products, then a logged-in main window showing the table map. The products belong to different
// printer groups, so one check makes two tickets. A test routes the groups with place(), stores a
// check with tableCheck(), redraws the map and touches the table to load it.
class DispatchScreens : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or failure in the base only returns here; without this test the inserts below
        // would use a database that was never set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(home.path() + QStringLiteral("/Tsr"));
        // Both templates hold little more than the table number, product name and quantity, so a
        // test can recognise a print by its first words.
        tmpl(QStringLiteral("SIPARIS.RPF"), {QStringLiteral("SIPARIS MASA [MASANO    ]"), QStringLiteral("URUN        ADET"),
                                             QStringLiteral("{[URUNADI         ][>ADET ]}")});
        tmpl(QStringLiteral("ADISYON.RPF"), {QStringLiteral("ADISYON [MASANO    ]"), QStringLiteral("URUN        ADET"),
                                             QStringLiteral("{[URUNADI         ][>ADET ]}")});
        // The zero line count and the switched-off commands keep printer control out of the text
        // the tests read. The time-out of 400 ms lets a dead printer fail quickly, and the send
        // test uses the same figure in its limit.
        for (const auto &[k, v] : QList<std::pair<QString, QString>>{{QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0")},
                                                                     {QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("0")},
                                                                     {QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("0")},
                                                                     {QStringLiteral("Yazıcı Bağlantı Zaman Aşımı (ms)"), QStringLiteral("400")}})
            db->WriteTerminalSetting(QStringLiteral("Printer"), k, v);
        db->WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"), QStringLiteral("1"));
        // Messages per ticket are off by default here; the notice test turns them on for itself.
        db->WriteSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"), QStringLiteral("0"));
        db->WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"), QStringLiteral("0"));
        db->exec("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('01', 'Restoran', 'B', 1)");
        // The password is stored in the form WaiterSecretForm makes of "1234", while the login
        // below types the plain "1234".
        db->exec("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID, DEPKODU, POS) VALUES ('G1', 'Ali', ?, '', 1, '', 1)",
                 {WaiterSecretForm(*db, "1234")});
        for (int i = 1; i <= 8; ++i)
            db->exec("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, XPOS, YPOS) VALUES ('01', ?, 4, 0, 0, 0)", {QString::number(i)});
        db->exec("INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) VALUES ('10', 'Yemekler', 'URUN', 1)");
        // HYERI is the group that place() routes: 2 for Adana Kebap and 5 for Ayran.
        db->exec("INSERT INTO STOK (STOKID, KODU, ADI, GRUP, SFIYAT1, POSTURU, TURU, HYERI, SATISKDV) VALUES "
                 "(1, 'K1', 'Adana Kebap', '10', 120, '1', 'Mamul', 2, 8), (2, 'K2', 'Ayran', '10', 15, '2', 'Mamul', 5, 8)");

        // The login comes before the main window because the window is built on the session that
        // the login fills. confirm() also ties the waiter to department 01, the one the tables and
        // printer settings use.
        TouchLogin login(*db, session);
        login.begin();
        ASSERT_TRUE(login.checkWaiter("1234"));
        ASSERT_EQ(login.confirm("1234", "01"), TouchLogin::Outcome::LoggedIn);
        w = std::make_unique<TFMain>(*db, session);
        // The wiring is attached to an existing window and before startWork(), so the dispatch
        // buttons have their actions when work begins.
        wiring = connectDispatch(*w, *db, rights, printing);
        ASSERT_TRUE(w->startWork());
        w->resize(1024, 768);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Draws the table map, which touchTable() needs to find an icon.
        w->MasaGoster();
    }
    void TearDown() override
    {
        // The wiring was made from the window, and both were made from the database, so they go in
        // that order, before the base class takes the database down. After a SetUp that stopped
        // early the pointers are null and reset() does nothing.
        wiring.reset();
        w.reset();
        DbTest::TearDown();
    }
    // Writes a template into the terminal home with CR LF line ends. A failed open is recorded as
    // a fatal failure but leaves only this helper; SetUp itself goes on.
    void tmpl(const QString &name, const QStringList &lines)
    {
        QFile f(home.path() + QStringLiteral("/Tsr/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    // Routes product group p of department 01 to a printer. The setting's name is the department
    // code followed by the tail for the group, so place(2, ...) takes the kebap ticket and
    // place(5, ...) the Ayran ticket.
    void place(int p, const QString &printer)
    {
        db->WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("01") + groupPrinterTail(p), printer);
    }
    // A check on table 5 as the line entry leaves it (saved, not sent).
    qint64 tableCheck()
    {
        // The number is fixed, so a test can store this check only once.
        const qint64 fis = 1000001;
        db->exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, GARSONKODU, TUR, TOPLAM, STOPLAM, YAZCOUNT, DIRTY, MARS) "
                 "VALUES (?, '01', '5', ?, ?, 'G1', 'SATIS', 0, 0, 0, 1, 0)",
                 {fis, clock.now(), clock.now()});
        // Two kebaps at 120 and one Ayran at 15 make 255. The header still says 0, since nothing
        // has calculated the total, and SIP is left out, so both lines count as not yet sent.
        db->exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, BIRIMFIYAT, GARSONKODU, H, SAAT) VALUES "
                 "(?, 1, '', 2, 120, 'G1', 0, ?), (?, 2, '', 1, 15, 'G1', 0, ?)",
                 {fis, clock.now(), fis, clock.now()});
        return fis;
    }
    // Clicks the table's icon at its place on the map. The map must have been drawn with that
    // table, or the point is null and the helper ends without a click; the caller then goes on,
    // which is why the callers look at hasCheck() or the result afterwards.
    void touchTable(const QString &key)
    {
        const QPoint at = w->map()->iconCentre(key);
        ASSERT_FALSE(at.isNull()) << key.toStdString();
        QTest::mouseClick(w->map(), Qt::LeftButton, {}, at);
    }
    // Reads the first value as a number. A missing or NULL value becomes 0, so a comparison with 0
    // cannot tell the two apart.
    qint64 count(const QString &sql, const QVariantList &p = {}) { return db->value(sql, p).toLongLong(); }

    Session session;
    AllowAllRights rights;
    // Members are destroyed in reverse order, so layouts stands above printing, which holds its
    // address.
    QtPageLayouts layouts {home.path()};
    Printing printing {nullptr, &layouts};
    std::unique_ptr<TFMain> w;
    std::unique_ptr<TerminalDispatch> wiring;
};

TEST_P(DispatchScreens, SendWithAPrinterOffShowsTheWaitingTicketUntilItIsRerouted)
{
    // A port with nothing listening on it plays the grill printer that is off.
    const quint16 dead = freePort();
    place(2, QStringLiteral("socket://127.0.0.1:%1").arg(dead));
    KitchenPrinter bar;
    place(5, bar.name());
    const qint64 fis = tableCheck();
    w->MasaGoster();
    touchTable(QStringLiteral("5"));
    ASSERT_TRUE(w->dm().hasCheck());
    QPushButton *send = w->actionButton(TFMain::Action::Siparis);
    ASSERT_TRUE(send->isVisible());
    QElapsedTimer t;
    // Only the click is timed, so the figure is how long the waiter's screen was held up and not
    // how long delivery took.
    t.start();
    QTest::mouseClick(send, Qt::LeftButton);
    const qint64 blockedMs = t.elapsed();
    EXPECT_FALSE(w->dm().hasCheck());
    // The bar ticket prints; the grill ticket waits and the staff are told.
    ASSERT_TRUE(waitUntil([&] { return bar.jobs.size() == 1 && wiring->queue.inFlight() == 0; }));
    EXPECT_TRUE(QString::fromLatin1(bar.jobs[0]).contains(QStringLiteral("Ayran")));
    // Both lines are marked as sent although the grill ticket has not printed. From here on the
    // ticket waits in the queue, and the check no longer offers those lines for sending.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0"), {fis}), 0);
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("Yazıcıya Gönderilemedi")));
    // The click came back without waiting for the unreachable printer's time-out.
    EXPECT_LT(blockedMs, 400 + 2000); // generous: only a blocking connect would pass 400 ms every time
    // The pointer is tested first because the next lines go through it.
    ASSERT_TRUE(wiring->badge);
    EXPECT_TRUE(wiring->badge->isVisible());
    EXPECT_EQ(wiring->badge->text(), QStringLiteral("Bekleyen Fiş: 1  (Masa 5)"));
    zadu::test::saveShot(w.get(), QStringLiteral("dispatch_map_waiting"));

    WaitingTicketsDialog list(*db, wiring->queue, QStringLiteral("01"), w.get());
    list.show();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->item(0, 0)->text(), QStringLiteral("5"));
    EXPECT_EQ(list.grid()->item(0, 3)->text(), QStringLiteral("Bekliyor"));
    zadu::test::saveShot(&list, QStringLiteral("dispatch_waiting_list"));
    KitchenPrinter spare;
    // Replaces the question for a printer with a fixed reply, so the test does not need a second
    // window.
    list.askPrinter = [&](const QStringList &) { return spare.name(); };
    QTest::mouseClick(list.rerouteButton(), Qt::LeftButton);
    // Both conditions are needed: the printer may have the job before the queue has finished its
    // own record of it, and the list and badge are read straight afterwards.
    ASSERT_TRUE(waitUntil([&] { return spare.jobs.size() == 1 && wiring->queue.inFlight() == 0; }));
    EXPECT_TRUE(QString::fromLatin1(spare.jobs[0]).contains(QStringLiteral("Adana Kebap")));
    // The dialog is asked to read the tickets again; the delivered one must be gone from the list,
    // and the badge must go with it.
    list.refresh();
    EXPECT_EQ(list.grid()->rowCount(), 0);
    EXPECT_FALSE(wiring->badge->isVisible());
}

// A grill printer that speaks ESC/POS and is out of paper: its ticket waits, and the
// badge over the table map says why.
TEST_P(DispatchScreens, APrinterOutOfPaperIsNamedOnTheBadge)
{
    // A listener that can report its state takes the place of the grill printer. The ESC/POS mark
    // is set on both sides, on the listener and in the stored settings for its address, so that
    // the terminal treats it as a printer that can be asked.
    zadu::test::SocketListener grill;
    grill.setEscPos(true);
    grill.setState({true, false, true});
    ASSERT_TRUE(grill.ok());
    place(2, grill.url());
    storePrinterEscPos(*db, grill.url(), true);
    KitchenPrinter bar;
    place(5, bar.name());
    tableCheck();
    w->MasaGoster();
    touchTable(QStringLiteral("5"));
    ASSERT_TRUE(w->dm().hasCheck());
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bar.jobs.size() == 1 && wiring->queue.inFlight() == 0; }));
    // The connection works here, unlike with a printer that is off, yet the ticket must not be
    // sent while the paper is out.
    EXPECT_TRUE(grill.jobs().isEmpty());
    ASSERT_TRUE(wiring->badge);
    EXPECT_TRUE(wiring->badge->isVisible());
    // The text is the ordinary waiting badge with the cause added behind the table.
    EXPECT_EQ(wiring->badge->text(), QStringLiteral("Bekleyen Fiş: 1  (Masa 5)  Kağıt Bitti"));
    zadu::test::saveShot(w.get(), QStringLiteral("dispatch_map_paper_out"));
    // Paper in: the retry prints it, and the badge goes.
    grill.setState({});
    // The test starts the retry itself, so the result does not hang on when the queue would next
    // try.
    wiring->queue.deliverWaiting();
    ASSERT_TRUE(waitUntil([&] { return grill.jobs().size() == 1 && wiring->queue.inFlight() == 0; }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs()[0]).contains(QStringLiteral("Adana Kebap")));
    EXPECT_FALSE(wiring->badge->isVisible());
}

// The scripted Ui that also shows notices as the terminal does, on its window.
class NoticeUi : public ScriptedUi
{
public:
    // A real terminal Ui beside the scripted one: texts() can be compared word for word while the
    // notice also appears as a widget.
    QtUi terminal;
    void ShowNotice(const QString &text) override
    {
        ScriptedUi::ShowNotice(text);
        terminal.ShowNotice(text);
    }
};

TEST_P(DispatchScreens, EachTicketIsANoticeOnTheWindowNotABoxToTapAway)
{
    // Overrides the 0 written in SetUp, since this test is about those messages.
    db->WriteSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"),
                     QStringLiteral("1"));
    KitchenPrinter grill;
    KitchenPrinter bar;
    place(2, grill.name());
    place(5, bar.name());
    NoticeUi noticeUi;
    // The notices are drawn on this window, so it has to be set before the send.
    noticeUi.terminal.setMainWindow(w.get(), {});
    db->setUi(noticeUi);
    // The database outlives this test body but noticeUi does not. Restore is declared after
    // noticeUi and so is destroyed before it, giving the fixture's ui back first, also when an
    // ASSERT leaves the test early.
    struct Restore
    {
        Gateway &g;
        ScriptedUi &ui;
        ~Restore() { g.setUi(ui); }
    } restore {*db, ui};

    tableCheck();
    w->MasaGoster();
    touchTable(QStringLiteral("5"));
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return grill.jobs.size() == 1 && bar.jobs.size() == 1 && wiring->queue.inFlight() == 0;
    }));
    EXPECT_FALSE(w->dm().hasCheck());
    const QStringList notices = noticeUi.texts(QStringLiteral("notice"));
    EXPECT_EQ(notices.size(), 2);
    // The message counts check lines, not pieces: the grill line is two kebaps and still reads 1.
    const QString toGrill = QStringLiteral("2 Nolu Gruba ait 1 Adet Ürün ") + grill.name()
        + QStringLiteral(" Adlı Yazıcıya Gönderildi.");
    const QString toBar = QStringLiteral("5 Nolu Gruba ait 1 Adet Ürün ") + bar.name()
        + QStringLiteral(" Adlı Yazıcıya Gönderildi.");
    EXPECT_TRUE(notices.contains(toGrill));
    EXPECT_TRUE(notices.contains(toBar));
    // The same messages must not also appear as info boxes, which would have to be tapped away.
    EXPECT_TRUE(noticeUi.texts(QStringLiteral("info")).isEmpty());
    // Nothing waits for a tap: no modal window, and the notices stand on the main window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto *band = w->findChild<QLabel *>(QStringLiteral("noticeBand"));
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    // Both texts stand in the band together, so the second notice must not push out the first.
    EXPECT_TRUE(band->text().contains(toGrill));
    EXPECT_TRUE(band->text().contains(toBar));
    EXPECT_TRUE(w->rect().contains(band->geometry()));
    zadu::test::saveShot(w.get(), QStringLiteral("dispatch_send_notices"));
}

TEST_P(DispatchScreens, AdisyonButtonPrintsTheBill)
{
    db->WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("01") + checkPrinterTail(),
                     QStringLiteral("file:") + home.path() + QStringLiteral("/bill.txt"));
    const qint64 fis = tableCheck();
    w->MasaGoster();
    touchTable(QStringLiteral("5"));
    QPushButton *bill = w->actionButton(TFMain::Action::Adisyon);
    ASSERT_TRUE(bill->isVisible());
    QTest::mouseClick(bill, Qt::LeftButton);
    // The file is opened without any waiting, so the bill has to be written by the time the click
    // returns. The kitchen tickets differ: they go through the queue.
    QFile f(home.path() + QStringLiteral("/bill.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("ADISYON 5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Adana Kebap")));
    // Table 5 was inserted with STATU 0; printing the bill leaves it at 2 and marks each of the
    // check's lines in YAZ.
    EXPECT_EQ(count(QStringLiteral("SELECT STATU FROM MASALAR WHERE MASANO = '5'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0"), {fis}), 0);
    // The check is put away: the button waits for the next one.
    EXPECT_FALSE(w->dm().hasCheck());
    EXPECT_FALSE(bill->isEnabled());
    // The check was put away and not closed, so the table still leads to it and the button comes
    // back with it.
    touchTable(QStringLiteral("5"));
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_TRUE(bill->isEnabled());
}

// The waiter and cashier labels belong to the check on the screen: shown only while it
// names one, and gone with it.
TEST_P(DispatchScreens, WaiterAndCashierLabelsOnlyWhileTheCheckNamesThem)
{
    // The labels are looked up once and the pointers used to the end, so the same widgets are
    // expected to be shown and hidden as checks come and go.
    auto *waiter = w->findChild<QPushButton *>(QStringLiteral("waiterLabel"));
    auto *cashier = w->findChild<QLabel *>(QStringLiteral("cashierLabel"));
    ASSERT_TRUE(waiter && cashier);
    EXPECT_FALSE(waiter->isVisible()) << "no check yet";
    EXPECT_FALSE(cashier->isVisible());

    const qint64 fis = tableCheck(); // waiter G1, no cashier
    w->MasaGoster();
    touchTable(QStringLiteral("5"));
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_TRUE(waiter->isVisible());
    EXPECT_EQ(waiter->text(), QStringLiteral("Garson  Ali"));
    EXPECT_FALSE(cashier->isVisible()) << "the check has no cashier";
    zadu::test::saveShot(w.get(), QStringLiteral("dispatch_labels_waiter_only"));

    // After the send the check is put away, and its waiter with it.
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    ASSERT_FALSE(w->dm().hasCheck());
    EXPECT_FALSE(waiter->isVisible());
    EXPECT_FALSE(cashier->isVisible());

    // A check opened without a waiter ("0") but with a cashier.
    db->exec("UPDATE ADISYON SET GARSONKODU = '0', KASIYER = 'G1' WHERE FISCOUNTER = ?", {fis});
    // The row was changed in the database while no check was on the screen, so this touch loads
    // the new values.
    touchTable(QStringLiteral("5"));
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_FALSE(waiter->isVisible());
    EXPECT_TRUE(cashier->isVisible());
    // The header holds only the code G1; the label shows the name stored for it in GARSON.
    EXPECT_EQ(cashier->text(), QStringLiteral("Kasiyer Ali"));
}

// A closed check brought back: "&Sipariş", "&Adisyon" and "&Kapat" follow the header
// (open), the line operations stay off; a send on it changes nothing of the close.
TEST_P(DispatchScreens, ClosedCheckKeepsTheCheckButtonsAndSendLeavesItAsClosed)
{
    // An empty action gives "&Kapat" something to call, so its state can be tested without closing
    // anything.
    w->setActionHandler(TFMain::Action::Kapat, [] {});
    const qint64 fis = tableCheck();
    // The closing time lies an hour behind the clock, so a send that stamped the check again would
    // leave a different value.
    const QDateTime closedAt = clock.now().addSecs(-3600);
    db->exec("UPDATE ADISYON SET MASANO = 'Z5', KSAATI = ?, TOPLAM = 255 WHERE FISCOUNTER = ?",
             {closedAt, fis});
    // With both lines already sent, the send has nothing new for the kitchen, and SIPARISFIS must
    // stay empty.
    db->exec("UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ?", {fis});
    // The check now stands under Z5 and table 5 no longer leads to it, so it is loaded by its
    // number with no table name. The header is only on the screen after refreshCheck().
    ASSERT_TRUE(w->dm().LoadCheck(QString(), fis));
    w->refreshCheck();
    ASSERT_TRUE(w->dm().isClosed());
    for (TFMain::Action a :
         {TFMain::Action::Siparis, TFMain::Action::Adisyon, TFMain::Action::Kapat})
        EXPECT_TRUE(w->actionButton(a)->isEnabled()) << int(a);
    for (const char *op : {"A&rtır", "A&zalt", "Sil"})
        EXPECT_FALSE(w->button(QString::fromUtf8(op))->isEnabled()) << op;
    zadu::test::saveShot(w.get(), QStringLiteral("dispatch_closed_check_buttons"));

    // The reference is read back and not taken from closedAt, so a database that stores times less
    // finely cannot cause a difference of its own.
    const QDateTime before
        = db->value(QStringLiteral("SELECT KSAATI FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
              .toDateTime();
    clock.advanceSecs(600);
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    EXPECT_EQ(db->value(QStringLiteral("SELECT KSAATI FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
                  .toDateTime(),
              before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS")), 0);
    EXPECT_EQ(db->value(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
                  .toString(),
              QStringLiteral("Z5"));
}

// The Ui that watches the send button while the send asks its question, then answers,
// or stops the operation.
class QuestionUi : public ScriptedUi
{
public:
    // Called at the moment of the question, the only point at which a test can see the window in
    // the middle of a send.
    std::function<bool()> watch;
    QList<bool> enabledWhileAsked;
    bool stop = false;
    // Notes the watched state first, then stops or answers. The stop is thrown before ScriptedUi
    // is reached, so it uses up no queued reply.
    bool AskConfirm(const QString &m) override
    {
        if (watch)
            enabledWhileAsked << watch();
        if (stop)
            throw OperationStopped(QStringLiteral("Durduruldu"));
        return ScriptedUi::AskConfirm(m);
    }
};

TEST_P(DispatchScreens, SendButtonIsOffWhileTheSendRunsAndBackAfterwardsAlsoWhenItStops)
{
    // Makes the send ask whether the order should be printed in department 01. Without the
    // question the send would offer no point at which to look at the button or stop it.
    db->WriteSetting(QStringLiteral("Sipariş"),
                     QStringLiteral("01 Nolu Departman Siparis Ciktisi Verilsin Mi Sor"),
                     QStringLiteral("1"));
    KitchenPrinter grill;
    KitchenPrinter bar;
    place(2, grill.name());
    place(5, bar.name());
    QuestionUi asking;
    db->setUi(asking);
    // Puts the fixture's ui back before asking is destroyed, however the test ends.
    struct Restore
    {
        Gateway &g;
        ScriptedUi &ui;
        ~Restore() { g.setUi(ui); }
    } restore {*db, ui};
    QPushButton *send = w->actionButton(TFMain::Action::Siparis);
    asking.watch = [send] { return send->isEnabled(); };

    const qint64 fis = tableCheck();
    w->MasaGoster();
    touchTable(QStringLiteral("5"));
    ASSERT_TRUE(send->isEnabled());

    // Stopped in the middle: the check stays, and so does a working button.
    asking.stop = true;
    QTest::mouseClick(send, Qt::LeftButton);
    // One entry means one question, and false means the button was already off when it came. An
    // ASSERT, since the list is compared again after the second send.
    ASSERT_EQ(asking.enabledWhileAsked, QList<bool> {false});
    // The text of the exception reaches the staff as a message and does not escape from the click.
    EXPECT_TRUE(asking.sawContaining(QStringLiteral("Durduruldu")));
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_TRUE(send->isEnabled());

    // Answered: off while asked, the lines go out.
    asking.stop = false;
    // Queued only now: the stopped attempt threw before taking a reply.
    asking.answers << true;
    QTest::mouseClick(send, Qt::LeftButton);
    // The list still holds the entry from the stopped attempt, so the second send adds one more
    // false.
    EXPECT_EQ(asking.enabledWhileAsked, (QList<bool> {false, false}));
    ASSERT_TRUE(waitUntil([&] {
        return grill.jobs.size() == 1 && bar.jobs.size() == 1 && wiring->queue.inFlight() == 0;
    }));
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0"),
              {fis}),
        0);
    EXPECT_FALSE(w->dm().hasCheck());
    touchTable(QStringLiteral("5"));
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_TRUE(send->isEnabled());
}

TEST_P(DispatchScreens, ReprintDialogTypedOnItsKeypad)
{
    db->WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("01") + checkPrinterTail(),
                     QStringLiteral("file:") + home.path() + QStringLiteral("/reprint.txt"));
    // Card 4500 belongs to customer 7, and the check below is tied to that customer. The reprint
    // finds its check by this number.
    db->exec("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO) VALUES (7, 'C7', 'UYE', '4500')");
    const qint64 fis = tableCheck();
    db->exec("UPDATE ADISYON SET MASANO = 'Z5', MUSTERIID = 7, FISNO = 3 WHERE FISCOUNTER = ?", {fis});

    TFAdsYazdir dlg(wiring->checks, w->dm(), w.get());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Adisyonu Tekrar Yazdir"));
    // The keys build the number step by step: 459, then "Sil" takes off the last digit to leave
    // 45, then "00" adds two digits at once for 4500.
    for (const char *k : {"4", "5", "9", "Sil", "00"})
        QTest::mouseClick(dlg.key(QString::fromLatin1(k)), Qt::LeftButton);
    EXPECT_EQ(dlg.cardField()->text(), QStringLiteral("4500"));
    zadu::test::saveShot(&dlg, QStringLiteral("dispatch_reprint"));
    QTest::mouseClick(dlg.key(QStringLiteral("&Tekrar Yazdır")), Qt::LeftButton);
    EXPECT_EQ(dlg.lastResult(), CheckPrinting::ReprintResult::Printed);
    QFile f(home.path() + QStringLiteral("/reprint.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The reprint carries the table name the check has now, Z5, and not the 5 it was opened on.
    EXPECT_TRUE(f.readAll().startsWith("ADISYON Z5"));

    TFAdsYazdir wrong(wiring->checks, w->dm(), w.get());
    wrong.cardField()->setText(QStringLiteral("1"));
    // Return in the card field starts the reprint just as the button does. Card 1 belongs to
    // nobody, so the dialog reports the wrong card and the operator is told.
    QTest::keyClick(wrong.cardField(), Qt::Key_Return);
    EXPECT_EQ(wrong.lastResult(), CheckPrinting::ReprintResult::WrongCard);
    EXPECT_TRUE(ui.saw(QStringLiteral("Kart Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz")));
}

TEST_P(DispatchScreens, PageLayoutPrintsTheBillAsPdf)
{
    QDir().mkpath(home.path() + QStringLiteral("/Layouts"));
    // Uses the layout from the source directory and not a small copy made for the test, so a
    // broken placeholder in that file shows up here.
    QFile src(QStringLiteral(ZADU_LAYOUTS) + QStringLiteral("/Adisyon.html"));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray layout = src.readAll();
    QFile dst(home.path() + QStringLiteral("/Layouts/Adisyon.html"));
    ASSERT_TRUE(dst.open(QIODevice::WriteOnly));
    dst.write(layout);
    // Closed by hand because the print below reads this file while dst is still in scope;
    // unwritten data would be missing from it.
    dst.close();
    const QString pdf = home.path() + QStringLiteral("/bill.pdf");
    db->WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("01") + checkPrinterTail(), QStringLiteral("file:") + pdf);
    const qint64 fis = tableCheck();
    // A note whose text looks like markup stays text.
    db->exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, BIRIMFIYAT) VALUES (?, -1, '<b>acele</b>', 0, 0)", {fis});
    // tableCheck() leaves the totals at 0, and checkPrintData() is given only the check's number.
    // The total therefore has to be calculated and saved first, or the page would not show 255,00.
    // The note has no quantity and no price and adds nothing.
    ASSERT_TRUE(w->dm().LoadCheck(QString(), fis));
    w->dm().AdisyonToplamHesapla();
    w->dm().SaveCheck();

    CheckPrintData data = checkPrintData(*db, fis);
    const QString html = fillPageLayout(QString::fromUtf8(layout), data);
    EXPECT_TRUE(html.contains(QStringLiteral("Adana Kebap")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;acele&lt;/b&gt;")));
    // No opening braces may be left, which would mean a placeholder that was not filled.
    EXPECT_FALSE(html.contains(QStringLiteral("{{")));
    EXPECT_TRUE(html.contains(QStringLiteral("255,00"))); // 2 × 120 + 15

    // The same layout now goes through the real print path, which finds it in the terminal home
    // and writes to the path in the printer setting.
    wiring->checks.PrintCheck(w->dm(), CheckPrintKind::Interim);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5) == "%PDF-");

    // The page as the printer gets it, for a look.
    QTextDocument doc;
    doc.setHtml(html);
    doc.setTextWidth(380);
    // The text is 380 wide and starts 10 from the edge, which leaves 10 on each side of the 400;
    // the 20 added to the height does the same above and below.
    QImage img(QSize(400, int(doc.size().height()) + 20), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.translate(10, 10);
    doc.drawContents(&p);
    // The painter has to let go of the image before it is saved.
    p.end();
    // The picture is kept only when ZADU_SHOTS names a directory. Nothing is compared here, so the
    // test result does not depend on it.
    const QString dir = qEnvironmentVariable("ZADU_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        img.save(dir + QStringLiteral("/dispatch_layout_adisyon.png"));
    }
}

ZADU_DB_TEST_SUITE(DispatchScreens);

} // namespace
