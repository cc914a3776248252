// Delivery orders on the demo terminal, driven offscreen through the real start-up: the
// test plays the caller-ID modem on a pseudo-terminal pair. A known caller opens the
// delivery screen on a PAKET table with the customer set, a second call meanwhile is
// logged and announced, the order goes to the kitchen, is closed and handed to a
// courier; an unknown caller's address is saved and found on the next call; a call
// during a dine-in check leaves that check alone.

#include "TFGelenAramalar.h"
#include "TFMain.h"
#include "TFMusteriCari.h"
#include "TFPaketSiparis.h"
#include "TFRestRNot.h"
#include "TFSiparisDagitim.h"
#include "TFTAdisyonL.h"
#include "support/ptypair.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// The fixture starts a fresh demo terminal in a temporary home for each test. The test holds one
// end of a serial line and the terminal the other, so a test acts only through calls, touches and
// menu items, and checks widgets and database rows. Nothing carries over between tests: the first
// PAKET table is free again each time.
class TerminalDelivery : public ::testing::Test
{
protected:
    // The order is fixed: the port setting has to be in the home before the terminal starts,
    // because start-up opens the modem. The test opens its own end only afterwards and then picks
    // up what the terminal has already sent.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(pty->ok()) << "socat did not start";
        // The terminal gets the program end of the pair as its modem port, while the test later
        // opens the device end. Swapping them would leave both sides on the wrong end of the line.
        makeDemoHome(home.path(), ui, {{QStringLiteral("KASA1-CallerID|Port"), pty->programEnd()}});
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"));
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(
            ui.texts(QStringLiteral("status")).contains(QStringLiteral("CallerID Cihazı Hazır.")))
            << ui.texts().join('|').toStdString();
        EXPECT_EQ(pictureState(), QStringLiteral("ready"));
        EXPECT_TRUE(w->callerIdPicture()->isVisible());
        EXPECT_EQ(w->callerIdPicture()->toolTip(), QStringLiteral("CallerID Cihazı Hazır."));
        modem.setPortName(pty->deviceEnd());
        ASSERT_TRUE(modem.open(QIODevice::ReadWrite)) << modem.errorString().toStdString();
        // The bytes may arrive in pieces, so they are collected until the carriage return. The
        // exact comparison afterwards also fails if the terminal sent anything besides this one
        // command.
        QByteArray init;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                init += modem.readAll();
                return init.contains('\r');
            },
            5000));
        EXPECT_EQ(init, QByteArray("AT+VCID=1\r"));
        modem.write("OK\r\n");
        // Start-up messages are dropped here, so a test can take the first "pos" text, or an empty
        // list, as the result of its own steps.
        ui.clear();
    }
    // This also runs when SetUp stopped at an assertion, so it must cope with a terminal that was
    // never made. The screen is closed while the terminal still exists, and the list of unexpected
    // dialogs is read last so that one opened during shutdown counts too.
    void TearDown() override
    {
        if (TFPaketSiparis *s = screen())
            s->close();
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    Gateway &g() { return t->gateway(); }
    // The picture publishes its state as a dynamic property. The tests meet "ready", "ringing",
    // "lost" and "noDevice" there; an unset property would read as an empty string and fail the
    // comparisons.
    QString pictureState() const
    {
        return w->callerIdPicture()->property("callerIdState").toString();
    }
    TFDM &dm() { return w->dm(); }
    // Returns the first value of the query as a number. A NULL or a missing row reads as 0, so a
    // test that uses it to fetch an id must check that the result is above 0.
    qint64 count(const QString &sql, const QVariantList &p = {})
    {
        return g().value(sql, p).toLongLong();
    }
    // The modem sends a call, one byte at a time.
    void ring(const QByteArray &number)
    {
        // A complete caller-ID message: the ring, then date, time and number lines, closed by an
        // empty line. Date and time are the same for every call, so they cannot tell two calls
        // apart.
        const QByteArray text
            = "RING\r\n\r\nDATE = 0102\r\nTIME = 1430\r\nNMBR = " + number + "\r\n\r\n";
        // Each byte is flushed on its own, so the terminal may see half a line at any moment and
        // has to put the message together. The method returns without waiting for a reaction; the
        // test must then wait with waitForScreen or qWaitFor.
        for (const char c : text) {
            modem.write(QByteArray(1, c));
            modem.flush();
        }
    }
    // Looks through the application's top-level windows, so it needs no pointer from the main
    // window. The visibility check matters because a closed screen may still exist as a hidden
    // widget. The result is good only while that screen is open; after each new call the tests
    // fetch it again.
    TFPaketSiparis *screen()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TFPaketSiparis *>(top); s && s->isVisible())
                return s;
        return nullptr;
    }
    // The outcome of the wait is ignored on purpose: after five seconds without a screen the
    // method returns null, which the tests catch with ASSERT_NE before they use the pointer.
    TFPaketSiparis *waitForScreen()
    {
        (void)QTest::qWaitFor([&] { return screen() != nullptr; }, 5000);
        return screen();
    }
    // Both captions are compared exactly, and a menu entry without a submenu is skipped. Null
    // means that the menu or the item is absent, so each test asserts the result before triggering
    // it.
    QAction *deliveryItem(const QString &caption)
    {
        for (QAction *a : w->menuBar()->actions())
            if (a->text() == QStringLiteral("Paket İşlemleri") && a->menu())
                for (QAction *i : a->menu()->actions())
                    if (i->text() == caption)
                        return i;
        return nullptr;
    }

    // Members are destroyed in reverse order. The home is declared first and so is removed last,
    // and the terminal goes before the ui and modals objects it was started with.
    QTemporaryDir home;
    // Held by pointer so that a test can destroy the pair in the middle of a run and so cut the
    // modem's line.
    std::unique_ptr<PtyPair> pty = std::make_unique<PtyPair>();
    QSerialPort modem;
    ScriptedUi ui;
    // A handler must be queued with then before the step that opens its dialog, because the step
    // returns only when the dialog is finished. Each handler therefore ends its dialog itself, by
    // accept or by a button, and allDone afterwards proves that every queued dialog did appear.
    Modals modals;
    std::unique_ptr<Terminal> t;
    // Borrowed from the terminal, which owns the window; it must not be used after t.reset().
    TFMain *w = nullptr;
};

// Follows one order through its whole life. The check's number, taken before the kitchen step, is
// the thread that holds the steps together, since the table name changes at the close.
TEST_F(TerminalDelivery, AKnownCallerIsOrderedCookedClosedAndDelivered)
{
    ring("05321234567");
    TFPaketSiparis *s = waitForScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Paket Sipariş Alma"));
    EXPECT_EQ(s->statusPanel()->text(), QStringLiteral("1 : 05321234567 AHMET YILMAZ"));
    // The main screen's caller-ID picture rings while the call's screen is open.
    EXPECT_EQ(pictureState(), QStringLiteral("ringing"));
    EXPECT_EQ(w->callerIdPicture()->toolTip(), QStringLiteral("Gelen Arama : 1 : 05321234567"));
    // Lets pending paint and layout events run, so that the picture saved next shows the ringing
    // state.
    QApplication::processEvents();
    saveShot(w, QStringLiteral("delivery_main_screen_ringing"));
    // The check exists as soon as the screen opens, before the operator touches anything: its row
    // is already in ADISYON, it carries the caller's account and the session has moved to
    // department 05.
    ASSERT_TRUE(dm().hasCheck());
    EXPECT_EQ(dm().tableNo(), QStringLiteral("PAKET01"));
    EXPECT_EQ(dm().header().str("DEPKODU"), QStringLiteral("05"));
    EXPECT_EQ(dm().header().integer("MUSTERIID"), 7001);
    EXPECT_EQ(t->session().department, QStringLiteral("05"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE MASANO = 'PAKET01'"), 1);
    touchButton(s, QStringLiteral("&Oku"));
    EXPECT_EQ(s->field("FUNVANI")->text(), QStringLiteral("AHMET YILMAZ"));
    EXPECT_EQ(s->field("FADRESI1")->text(), QStringLiteral("Atatürk Cad. No: 12 D: 4"));
    // The note is only set here; that it reaches the stored check is tested after the screen is
    // closed, through ACIKLAMA.
    s->notes()->setCurrentText(QStringLiteral("Zili çalmayın"));

    // A second call while the screen is open: logged and announced, the check stays.
    ring("02163334455");
    // The start-up texts were cleared, so the first "pos" text has to be this announcement. The
    // number has no account, so no customer name follows it, unlike the message in the dine-in
    // test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.texts(QStringLiteral("pos")).isEmpty(); }, 5000));
    EXPECT_EQ(
        ui.texts(QStringLiteral("pos")).first(),
        QStringLiteral(
            "Açık Masa üzerinde işlem yapıldığından masa açılamadı! Gelen Arama : 02163334455"));
    // Both calls are in the log, the one that opened the screen and the one that was turned away.
    // The check still belongs to account 7001, not to the second caller.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPARAMALOG"), 2);
    EXPECT_EQ(dm().header().integer("MUSTERIID"), 7001);
    saveShot(s, QStringLiteral("delivery_order_screen"));

    touchButton(s, QStringLiteral("&Siparişe Devam"));
    // The screen goes away through the event loop, so its absence has to be waited for before the
    // state of the picture and the stored check are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() == nullptr; }, 3000));
    EXPECT_EQ(pictureState(), QStringLiteral("ready"));
    EXPECT_EQ(w->callerIdPicture()->toolTip(), QStringLiteral("CallerID Cihazı Hazır."));
    EXPECT_EQ(g().value("SELECT ACIKLAMA FROM ADISYON WHERE MASANO = 'PAKET01'").toString(),
              QStringLiteral("Zili çalmayın"));
    EXPECT_EQ(g().value("SELECT FUNVANI FROM ADISYON WHERE MASANO = 'PAKET01'").toString(),
              QStringLiteral("AHMET YILMAZ"));

    // The operator goes on at the main screen: products, the kitchen, the close.
    touchProductByCode(w, g(), QStringLiteral("4001"));
    // Touching the same product twice raises the quantity of the one line and does not add a
    // second: two touches, lineCount 1. The kitchen count below relies on this too, expecting a
    // single row with SIP = 1.
    touchProductByCode(w, g(), QStringLiteral("4001"));
    ASSERT_EQ(dm().lineCount(), 1);
    // Read while the check is surely open. After the kitchen step the terminal may hold no check,
    // and after the close the row is no longer found under PAKET01.
    const qint64 fis = dm().fisCounter();
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND SIP = 1", {fis}), 1);
    EXPECT_TRUE(printedBytes(g(), QStringLiteral("mutfak.txt"), 5000).contains("ADANA KEBAP"));
    // Sending the order may leave the main screen without an open check. It is then opened again
    // from its table icon, and the comparison of the numbers makes sure that it is the same check
    // and not a new one.
    if (!dm().hasCheck())
        touchTableIcon(w, QStringLiteral("PAKET01"));
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().fisCounter(), fis);
    saveShot(w, QStringLiteral("delivery_main_screen"));
    payCashOnClose(w, modals);
    // Closing renames the table from PAKET01 to ZPAKET01. This keeps the closed check apart from
    // the open ones and frees PAKET01, which the caller's next order receives again further down.
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(),
              QStringLiteral("ZPAKET01"));
    // Kept to be compared with the trip's total later: handing over the packet must carry exactly
    // this amount to SIPDAGITIM.
    const double total
        = g().value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble();
    EXPECT_GT(total, 0);

    // The courier's trip: out with the packet, back without and then with kilometres.
    QAction *distribution = deliveryItem(QStringLiteral("Paket Dağıtımları Yap"));
    ASSERT_NE(distribution, nullptr);
    // The handler runs inside distribution->trigger() below, so everything in it happens before
    // the lines that follow that call. It captures by reference, which is fine because the local
    // variables outlive the dialog.
    modals.then<TFSiparisDagitim>([&](TFSiparisDagitim *d) {
        d->courier()->setCurrentIndex(d->courier()->findData(QStringLiteral("05")));
        QTest::keyClicks(d->vehicle(), QStringLiteral("34 PK 05"));
        touchButton(d, QStringLiteral("&Yeni Dağıtım"));
        touchButton(d, QStringLiteral("Gönderilmemiş Sipariş Listesini Aç"));
        // The closed check counts as unsent until a courier has it. Its entry is built from table,
        // name and the two address fields, the last two joined by a space.
        ASSERT_EQ(d->unsentList()->count(), 1);
        EXPECT_EQ(
            d->unsentList()->item(0)->text(),
            QStringLiteral("ZPAKET01/AHMET YILMAZ/Atatürk Cad. No: 12 D: 4 Kadıköy / İstanbul"));
        d->unsentList()->setCurrentRow(0);
        touchButton(d, QStringLiteral("Seçili Paketi Dağıtımcının Listesine Aktar"));
        EXPECT_EQ(d->tripChecks()->count(), 1);
        // The same courier cannot go out twice.
        touchButton(d, QStringLiteral("&Yeni Dağıtım"));
        // The first return has no kilometres, so saving is refused with a message and the trip
        // stays open. The second, with 12 typed in, is accepted. Without the refusal the courier's
        // trip would be closed with no reading.
        touchButton(d, QStringLiteral("Döndüm !"));
        touchButton(d, QStringLiteral("&Kaydet"));
        touchButton(d, QStringLiteral("Döndüm !"));
        QTest::keyClicks(d->returnKm(), QStringLiteral("12"));
        touchButton(d, QStringLiteral("&Kaydet"));
        saveShot(d, QStringLiteral("delivery_trips"));
        // A dialog opened from within a dialog needs its own handler, queued just before the
        // button that opens it.
        modals.then<QDialog>([](QDialog *r) {
            auto *text = r->findChild<QPlainTextEdit *>(QStringLiteral("report"));
            ASSERT_NE(text, nullptr);
            // One trip from 0 to 12 is 12 km, and the amount is that of the check with two of
            // product 4001, 900,00. Only the end is compared because the lines above depend on the
            // day.
            EXPECT_TRUE(
                text->toPlainText().endsWith(QStringLiteral("Toplam : 1 sefer 12 km 900,00")))
                << text->toPlainText().toStdString();
            saveShot(r, QStringLiteral("delivery_trip_report"));
            r->accept();
        });
        touchButton(d, QStringLiteral("Günlük Dağıtım Raporu"));
        d->accept();
    });
    distribution->trigger();
    ASSERT_TRUE(modals.allDone());
    // The first "pos" text is the announcement of the second call, already checked, so mid(1)
    // leaves it out. The two that remain are the refused second trip and the refused return, in
    // the order of the touches.
    EXPECT_EQ(
        ui.texts(QStringLiteral("pos")).mid(1),
        QStringList({QStringLiteral(
                         "Bu Dağıtıcı İçin Daha Dönüşü Açık Olan Siparişler Var Yenisi Eklenemez"),
                     QStringLiteral("Lütfen Dönüş Km. sini Yazınız")}));
    // Yeni Dağıtım was touched twice, but the refused one must leave no row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPDAGITIM"), 1);
    EXPECT_EQ(g().value("SELECT GKODU FROM SIPDAGITIM").toString(), QStringLiteral("05"));
    EXPECT_DOUBLE_EQ(g().value("SELECT TOPLAM FROM SIPDAGITIM").toDouble(), total);
    EXPECT_DOUBLE_EQ(g().value("SELECT BITISKM FROM SIPDAGITIM").toDouble(), 12);
    EXPECT_FALSE(g().value("SELECT BITISSAAT FROM SIPDAGITIM").isNull());

    // He calls again: his last order is at hand and is ordered again, twice as one line.
    ring("05321234567");
    s = waitForScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dm().tableNo(), QStringLiteral("PAKET01"));
    touchButton(s, QStringLiteral("&Son Siparişler"));
    // The two portions were stored as one line, so the history has one row, while the label counts
    // checks and not rows.
    ASSERT_EQ(s->history()->rowCount(), 1);
    EXPECT_EQ(s->history()->item(0, 5)->text(), QStringLiteral("ADANA KEBAP"));
    EXPECT_EQ(s->resultLabel()->text(), QStringLiteral("1 Adisyon")); // the stored ones
    touchButton(s, QStringLiteral("&En Çok İstenenler"));
    ASSERT_EQ(s->history()->rowCount(), 1);
    // The list of the most wanted products adds up quantities: one order line with two portions
    // gives 2, not 1.
    EXPECT_EQ(s->history()->item(0, 3)->text(), QStringLiteral("2"));
    // The add button works on the current row, so a row has to be chosen first. The two touches
    // then end in one line with ADET 2, the same merging as on the main screen.
    s->history()->setCurrentCell(0, 0);
    touchButton(s, QStringLiteral("Seçili Kalemi Siparişe Ekle"));
    touchButton(s, QStringLiteral("Seçili Kalemi Siparişe Ekle"));
    ASSERT_EQ(dm().lineCount(), 1);
    EXPECT_DOUBLE_EQ(dm().line(0).num("ADET"), 2);
    saveShot(s, QStringLiteral("delivery_history"));
}

// Shows that the saved address outlives the cancelled order, and that a number matches whether or
// not it arrives with spaces.
TEST_F(TerminalDelivery, AnUnknownCallersAddressIsSavedAndFoundOnTheNextCall)
{
    ring("0555 444 33 22");
    TFPaketSiparis *s = waitForScreen();
    ASSERT_NE(s, nullptr);
    // The panel shows the number as the modem sent it, spaces included, and ends in a space
    // because no name follows. The customer code beside it has the spaces taken out: "0555 444 33
    // 22" becomes 05554443322.
    EXPECT_EQ(s->statusPanel()->text(), QStringLiteral("1 : 0555 444 33 22 "));
    EXPECT_EQ(s->field("MUSTERIKODU")->text(), QStringLiteral("05554443322"));
    EXPECT_TRUE(dm().header().isNull("MUSTERIID"));
    // Typed as a touch keyboard would: the text changes as the user's.
    s->field("FUNVANI")->setText(QStringLiteral("ZEYNEP ŞAHİN"));
    s->field("FADRESI1")->setText(QStringLiteral("Lale Sok. 7"));
    touchButton(s, QStringLiteral("Bu Adresi Kaydet"));
    EXPECT_EQ(s->resultLabel()->text(), QStringLiteral("05554443322 Listeye Eklendi"));
    touchButton(s, QStringLiteral("&Vazgeç"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() == nullptr; }, 3000));
    // Vazgeç discards the check that the call had opened, down to its row in ADISYON. The address
    // saved before it has to stay, which the next call proves.
    EXPECT_FALSE(dm().hasCheck());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 0);

    ring("05554443322");
    s = waitForScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->statusPanel()->text(), QStringLiteral("1 : 05554443322 ZEYNEP ŞAHİN"));
    // The cancelled check left no trace of its table, so the second call gets PAKET01 and not
    // PAKET02.
    EXPECT_EQ(dm().tableNo(), QStringLiteral("PAKET01"));
    const qint64 id = dm().header().integer("MUSTERIID");
    EXPECT_GT(id, 0);
    EXPECT_EQ(g().value("SELECT ADRES1 FROM MVX_CARI WHERE CARIID = ?", {id}).toString(),
              QStringLiteral("Lale Sok. 7"));

    // The call list shows both calls, newest first, with the account's name.
    QAction *calls = deliveryItem(QStringLiteral("Gelen Aramalar"));
    ASSERT_NE(calls, nullptr);
    // The list keeps each number as received, so the spaces are still in the older row. The newer
    // row carries the name because the account existed by then.
    modals.then<TFGelenAramalar>([](TFGelenAramalar *d) {
        ASSERT_EQ(d->list()->rowCount(), 2);
        EXPECT_EQ(d->list()->item(0, 2)->text(), QStringLiteral("05554443322"));
        EXPECT_EQ(d->list()->item(0, 3)->text(), QStringLiteral("ZEYNEP ŞAHİN"));
        EXPECT_EQ(d->list()->item(1, 2)->text(), QStringLiteral("0555 444 33 22"));
        saveShot(d, QStringLiteral("delivery_calls"));
        d->accept();
    });
    calls->trigger();
    ASSERT_TRUE(modals.allDone());
}

TEST_F(TerminalDelivery, EscapeOnTheDeliveryScreenIsVazgecAndTheMenuOpensItAgain)
{
    ring("05321234567");
    TFPaketSiparis *s = waitForScreen();
    ASSERT_NE(s, nullptr);
    // The key goes to the screen itself and not to one of its fields. It must have the full effect
    // of the cancel button: no check, no row and the picture back to "ready".
    QTest::keyClick(s, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() == nullptr; }, 3000));
    EXPECT_FALSE(dm().hasCheck());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 0);
    EXPECT_EQ(pictureState(), QStringLiteral("ready"));
    // Nothing is left open: the next call opens the screen again.
    ring("05321234567");
    s = waitForScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dm().tableNo(), QStringLiteral("PAKET01"));
    // Had Escape left a check open, the second call would have been announced as a "pos" text
    // instead of opening the screen.
    EXPECT_TRUE(ui.texts(QStringLiteral("pos")).isEmpty()) << ui.texts().join('|').toStdString();
}

TEST_F(TerminalDelivery, ACallDuringADineInCheckIsAnnouncedAndLeavesTheCheck)
{
    // A cash check of the restaurant is being worked on.
    ASSERT_TRUE(dm().openCashCheck());
    const QString table = dm().tableNo();
    ring("05321234567");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.texts(QStringLiteral("pos")).isEmpty(); }, 5000));
    // The caller has an account, so the announcement gets a second line with the name. This is the
    // operator's only notice of the call, since no screen opens.
    EXPECT_EQ(ui.texts(QStringLiteral("pos")).first(),
              QStringLiteral(
                  "Açık Masa üzerinde işlem yapıldığından masa açılamadı! Gelen Arama : 05321234567"
                  "\n Müşteri Adı : AHMET YILMAZ"));
    EXPECT_EQ(screen(), nullptr);
    // Seen: nothing is waiting for the operator any more.
    EXPECT_EQ(pictureState(), QStringLiteral("ready"));
    EXPECT_EQ(dm().tableNo(), table);
    // The caller's id 7001 must not slip into the dine-in check, and the session must still be in
    // department 01 and not in 05.
    EXPECT_EQ(dm().header().integer("MUSTERIID"), 0);
    EXPECT_EQ(t->session().department, QStringLiteral("01"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPARAMALOG WHERE ARANANNO = '05321234567'"), 1);
}

TEST_F(TerminalDelivery, CustomerCardsOpenTheCustomerAccountsWhenTheSiteKeepsItsCustomersThere)
{
    // The terminal is already running when this is written, so the menu item has to follow the
    // setting as it stands when the item is used, not as it was at start-up.
    g().WriteSetting(QStringLiteral("Sistem"), QStringLiteral("MUSTERI Tablosunu Kullan"),
                     QStringLiteral("1"));
    QAction *cards = nullptr;
    for (QAction *a : w->menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("Sistem"))
            for (QAction *i : a->menu()->actions())
                if (i->text() == QStringLiteral("Cari Kartlar"))
                    cards = i;
    ASSERT_NE(cards, nullptr);
    ui.answers << true; // deleting the customer without transactions
    modals.then<TFMusteriCari>([&](TFMusteriCari *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Müşteri Cari"));
        d->codeField()->setText(QStringLiteral("M100"));
        d->nameField()->setText(QStringLiteral("DENİZ ÖZ"));
        touchButton(d, QStringLiteral("&Yeni Müşteri"));
        // Amounts are typed with the Turkish decimal comma. A debit of 120,50 less a credit of 20
        // leaves 100,50, and the debit side being larger makes it a "Borç" balance.
        d->debitField()->setText(QStringLiteral("120,50"));
        touchButton(d, QStringLiteral("İşlem &Ekle"));
        d->creditField()->setText(QStringLiteral("20"));
        touchButton(d, QStringLiteral("İşlem &Ekle"));
        ASSERT_EQ(d->entries()->rowCount(), 2);
        EXPECT_TRUE(d->balance()->text().startsWith(QStringLiteral("Borç Bakiye : 100,50")));
        d->entries()->setCurrentCell(0, 0);
        // Both deletions must be refused: the entry because transactions cannot be deleted, then
        // the customer because it has transactions. The messages checked after the dialog come in
        // this order, and both entries and the customer are still in the database.
        QTest::keyClick(d->entries(), Qt::Key_Delete);
        touchButton(d, QStringLiteral("Müşteriyi &Sil"));
        saveShot(d, QStringLiteral("delivery_customer_accounts"));
        d->accept();
    });
    cards->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(ui.texts(QStringLiteral("pos")),
              QStringList({QStringLiteral("Müşteri İşlemleri Silinemez"),
                           QStringLiteral("İşlemleri Olan Kayıt Silinemez")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MUSTISL WHERE KODU = 'M100'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MUSTERI WHERE KODU = 'M100' AND TUR = 'SATIS'"), 1);
}

TEST_F(TerminalDelivery, TheCallerIdPictureTellsWhenTheModemsLineIsLost)
{
    // The test's own port is closed first, then the pair is destroyed, so that the terminal's end
    // disappears under it as it would with an unplugged modem.
    modem.close();
    pty.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictureState() == QStringLiteral("lost"); }, 5000));
    EXPECT_TRUE(w->callerIdPicture()->isVisible());
    EXPECT_TRUE(w->callerIdPicture()->toolTip().startsWith(
        QStringLiteral("CallerID Cihazı Bağlantısı Koptu: ")))
        << w->callerIdPicture()->toolTip().toStdString();
    EXPECT_TRUE(ui.texts(QStringLiteral("status")).join('|').contains(QStringLiteral("Koptu")));
    saveShot(w, QStringLiteral("delivery_main_screen_line_lost"));
    // The delivery menu still works without the modem.
    QAction *order = deliveryItem(QStringLiteral("Paket Sipariş Al"));
    ASSERT_NE(order, nullptr);
    // The delivery screen does not block: trigger returns and the screen is then waited for, as it
    // is after a call. No caller is involved, yet the order still gets the first PAKET table.
    order->trigger();
    TFPaketSiparis *s = waitForScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dm().tableNo(), QStringLiteral("PAKET01"));
    EXPECT_EQ(pictureState(), QStringLiteral("lost"));
    touchButton(s, QStringLiteral("&Vazgeç"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() == nullptr; }, 3000));
    // Opening and closing the screen must not put the picture back to "ready", as it does after an
    // answered call: the line is still down.
    EXPECT_EQ(pictureState(), QStringLiteral("lost"));
}

// The customer of the demo's till accounts: a delivery on account (its check archived)
// and a payment against it.
TEST_F(TerminalDelivery, ACustomersTransactionShowsItsArchivedCheckAndAllChecksAreListed)
{
    g().WriteSetting(QStringLiteral("Sistem"), QStringLiteral("MUSTERI Tablosunu Kullan"),
                     QStringLiteral("1"));
    // Here count fetches a value rather than a number of rows: the check number kept with the
    // customer's sale. The condition skips the payment, which has no check, and the next line
    // rejects the 0 of a missing row.
    const qint64 fis = count("SELECT ACOUNTER FROM MUSTISL WHERE KODU = 'M1001' AND ACOUNTER > 0");
    ASSERT_GT(fis, 0);
    QAction *cards = nullptr;
    for (QAction *a : w->menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("Sistem"))
            for (QAction *i : a->menu()->actions())
                if (i->text() == QStringLiteral("Cari Kartlar"))
                    cards = i;
    ASSERT_NE(cards, nullptr);
    modals.then<TFMusteriCari>([&](TFMusteriCari *d) {
        // Starts at -1 so that a missing customer stops the test at the assertion and no wrong row
        // gets selected.
        int row = -1;
        for (int i = 0; i < d->customers()->rowCount(); ++i)
            if (d->customers()->item(i, 0)->text() == QStringLiteral("M1001"))
                row = i;
        ASSERT_GE(row, 0);
        d->customers()->setCurrentCell(row, 0);
        ASSERT_EQ(d->entries()->rowCount(), 2);
        // The archived check comes to 1.080,00, so a balance of 680,00 means that 400,00 has been
        // paid.
        EXPECT_TRUE(d->balance()->text().startsWith(QStringLiteral("Borç Bakiye : 680,00")))
            << d->balance()->text().toStdString();
        // The payment has no check: said, nothing opens.
        d->entries()->setCurrentCell(1, 0);
        // No handler is queued for this touch on purpose. If a list did open, it would count as an
        // unexpected dialog and fail the test in TearDown.
        touchButton(d, QStringLiteral("Adisyon"));
        // The sale on account: its archived check with its lines.
        d->entries()->setCurrentCell(0, 0);
        modals.then<TFTAdisyonL>([&](TFTAdisyonL *l) {
            EXPECT_EQ(l->windowTitle(), QStringLiteral("Adisyon Listesi"));
            ASSERT_EQ(l->checkGrid()->rowCount(), 1);
            // The list must open on the check of the chosen entry and in archive mode, since the
            // check is no longer among the current ones.
            EXPECT_EQ(l->currentCheck(), fis);
            EXPECT_EQ(l->mode()->currentText(), QStringLiteral("Arşiv"));
            EXPECT_EQ(l->lineGrid()->rowCount(), 2);
            EXPECT_TRUE(l->lineFooter()->text().contains(QStringLiteral("Tutar 1.080,00")))
                << l->lineFooter()->text().toStdString();
            saveShot(l, QStringLiteral("customer_account_check"));
            l->accept();
        });
        touchButton(d, QStringLiteral("Adisyon"));
        // This holds inside the outer handler as well: a handler that is already running is not
        // counted as waiting, so only the inner dialog is asked about.
        ASSERT_TRUE(modals.allDone());
        QAction *detailed = nullptr;
        // The item sits in a menu bar inside the dialog, not in that of the main window, so the
        // bars are searched for among the dialog's children.
        for (QMenuBar *bar : d->findChildren<QMenuBar *>())
            for (QAction *a : bar->actions())
                if (a->text() == QStringLiteral("Ayrıntılı Adisyon Listesi"))
                    detailed = a;
        ASSERT_NE(detailed, nullptr);
        modals.then<QDialog>([&](QDialog *r) {
            auto *text = r->findChild<QPlainTextEdit *>(QStringLiteral("report"));
            ASSERT_NE(text, nullptr);
            // Within this handler t is the report's text and hides the fixture's terminal of the
            // same name.
            const QString t = text->toPlainText();
            EXPECT_EQ(r->windowTitle(), QStringLiteral("Ayrıntılı Adisyon Listesi"));
            EXPECT_TRUE(t.contains(QStringLiteral("Çek No %1  Masa ZPAKET01").arg(fis)))
                << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("2 x ADANA KEBAP")));
            EXPECT_TRUE(t.contains(QStringLiteral("2 x PORTAKAL SUYU")));
            EXPECT_TRUE(t.contains(QStringLiteral("\n1 Adisyon\n")));
            // The balance may be the last thing in the report or be followed by a space and more
            // text. Both are accepted, but a longer figure such as 680,001 is not.
            EXPECT_TRUE(t.endsWith(QStringLiteral("Borç Bakiye : 680,00"))
                        || t.contains(QStringLiteral("Borç Bakiye : 680,00 ")))
                << t.toStdString();
            saveShot(r, QStringLiteral("customer_account_detailed_list"));
            r->accept();
        });
        detailed->trigger();
        ASSERT_TRUE(modals.allDone());
        saveShot(d, QStringLiteral("customer_account_screen"));
        d->accept();
    });
    cards->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(ui.texts(QStringLiteral("pos")),
              QStringList {QStringLiteral("Bu İşlemin Adisyonu Yok")});
}

// The rest of the delivery screens' buttons: the account list and the note file of the
// order screen; on the distribution screen the double click, taking a packet off a
// trip, the trips on the road, the vehicle's kilometres, the two dated reports and the
// deletion of a trip.
TEST_F(TerminalDelivery, EveryButtonOfTheOrderAndDistributionScreensDoesItsWork)
{
    QAction *order = deliveryItem(QStringLiteral("Paket Sipariş Al"));
    ASSERT_NE(order, nullptr);
    order->trigger();
    TFPaketSiparis *s = waitForScreen();
    ASSERT_NE(s, nullptr);
    modals.then<QDialog>([](QDialog *d) {
        auto *list = d->findChild<QListWidget *>(QStringLiteral("accounts"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cari Kartlar"));
        // The account is picked by its name, as the order of the list is not fixed here. If the
        // name is missing and no row is current, the assertion below stops the test before the
        // button is touched.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(QStringLiteral("ELİF DEMİR")))
                list->setCurrentRow(i);
        ASSERT_GE(list->currentRow(), 0);
        touchButton(d, QStringLiteral("&Seç"));
    });
    touchButton(s, QStringLiteral("Listeden Seç"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(dm().header().integer("MUSTERIID"), 7002);
    touchButton(s, QStringLiteral("&Oku"));
    EXPECT_EQ(s->field("FADRESI1")->text(), QStringLiteral("Bağdat Cad. No: 210"));
    // "..." edits the note file; its lines are offered at once.
    modals.then<TFRestRNot>([](TFRestRNot *d) {
        d->text()->setPlainText(QStringLiteral("Kapıda ödeme\nBozuk para getirin"));
        touchButton(d, QStringLiteral("&Kaydet"));
    });
    // The button is found by its object name, as its caption of three dots says little.
    QTest::mouseClick(s->findChild<QPushButton *>(QStringLiteral("editNotes")), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    // findText gives -1 for an unknown text, so 0 or more means that the new line is offered
    // without the screen being opened again.
    EXPECT_GE(s->notes()->findText(QStringLiteral("Bozuk para getirin")), 0);
    touchButton(s, QStringLiteral("&Siparişe Devam"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen() == nullptr; }, 3000));
    touchProductByCode(w, g(), QStringLiteral("4001"));
    // The distribution screen and the query below read the database, so the check has to be stored
    // first. It is not closed: unlike in the first test, an open delivery check is handed to the
    // courier here.
    ASSERT_TRUE(dm().SaveCheck());
    const qint64 first = dm().fisCounter();
    const double firstTotal
        = g().value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {first}).toDouble();
    EXPECT_GT(firstTotal, 0);
    // Another terminal's delivery check.
    g().exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM, FUNVANI, FADRESI1, "
             "FADRESI2) VALUES (5900001, '05', 'PAKET02', 250, 'MEHMET KAYA', 'Moda Cad. No: 5', "
             "'Kadıköy')");

    QAction *distribution = deliveryItem(QStringLiteral("Paket Dağıtımları Yap"));
    ASSERT_NE(distribution, nullptr);
    // Tells which trip a check is on. COALESCE turns the NULL of a check without a trip into 0, so
    // 0 means that the packet is still to be sent.
    const auto tripOf = [&](qint64 fis) {
        return g()
            .value("SELECT COALESCE(SIPDAGITIMID, 0) FROM ADISYON WHERE FISCOUNTER = ?", {fis})
            .toLongLong();
    };
    // Filled inside the dialog's handler and read after it has ended, so it must live outside. The
    // texts are taken before the second trip is deleted and therefore still count it.
    QStringList reports;
    modals.then<TFSiparisDagitim>([&](TFSiparisDagitim *d) {
        d->courier()->setCurrentIndex(d->courier()->findData(QStringLiteral("05")));
        QTest::keyClicks(d->vehicle(), QStringLiteral("34 PK 05"));
        touchButton(d, QStringLiteral("&Yeni Dağıtım"));
        const qint64 trip = d->selectedTrip();
        ASSERT_GT(trip, 0);
        touchButton(d, QStringLiteral("Gönderilmemiş Sipariş Listesini Aç"));
        ASSERT_EQ(d->unsentList()->count(), 2);
        EXPECT_EQ(d->unsentList()->item(1)->text(),
                  QStringLiteral("PAKET02/MEHMET KAYA/Moda Cad. No: 5 Kadıköy"));
        // A double click hands the packet out, as the button does.
        QListWidgetItem *other = d->unsentList()->item(1);
        // Without this the rows have no positions yet, and the rectangle of the second entry would
        // not be valid to click on.
        QApplication::processEvents(); // the list lays its rows out
        const QRect r = d->unsentList()->visualItemRect(other);
        ASSERT_TRUE(r.isValid());
        // As a finger gives it: press, release, double.
        QTest::mouseClick(d->unsentList()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(d->unsentList()->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(d->unsentList()->count(), 1);
        d->unsentList()->setCurrentRow(0);
        touchButton(d, QStringLiteral("Seçili Paketi Dağıtımcının Listesine Aktar"));
        ASSERT_EQ(d->tripChecks()->count(), 2);
        EXPECT_EQ(tripOf(first), trip);
        EXPECT_EQ(tripOf(5900001), trip);
        // The trip's stored total is kept in step with its packets: the first check plus 250 here,
        // and the first check alone once PAKET02 is taken off.
        EXPECT_DOUBLE_EQ(
            g().value("SELECT TOPLAM FROM SIPDAGITIM WHERE SIPDAGITIMID = ?", {trip}).toDouble(),
            firstTotal + 250);
        // Taken off again: the trip's total follows.
        for (int i = 0; i < d->tripChecks()->count(); ++i)
            if (d->tripChecks()->item(i)->text().startsWith(QStringLiteral("PAKET02/")))
                d->tripChecks()->setCurrentRow(i);
        touchButton(d, QStringLiteral("Paketi Dağıtımdan Çıkar"));
        EXPECT_EQ(d->tripChecks()->count(), 1);
        EXPECT_EQ(tripOf(5900001), 0);
        EXPECT_DOUBLE_EQ(
            g().value("SELECT TOPLAM FROM SIPDAGITIM WHERE SIPDAGITIMID = ?", {trip}).toDouble(),
            firstTotal);
        // Back after 20 km; the trips on the road are none then.
        touchButton(d, QStringLiteral("Döndüm !"));
        QTest::keyClicks(d->returnKm(), QStringLiteral("20"));
        touchButton(d, QStringLiteral("&Kaydet"));
        // The filter shows trips without a return. The only trip has just been closed, so the list
        // is empty with the filter on and has one row with it off.
        d->onTheRoadOnly()->setChecked(true);
        EXPECT_EQ(d->tripList()->rowCount(), 0);
        d->onTheRoadOnly()->setChecked(false);
        EXPECT_EQ(d->tripList()->rowCount(), 1);
        // The same vehicle goes out again from its last reading, with the other packet.
        d->vehicle()->clear();
        QTest::keyClicks(d->vehicle(), QStringLiteral("34 PK 05"));
        touchButton(d, QStringLiteral("&Yeni Dağıtım"));
        const qint64 second = d->selectedTrip();
        ASSERT_GT(second, trip);
        // The kilometres typed on return are a reading and not a distance: the vehicle came back
        // at 20, so its next trip starts at 20. The link is the vehicle's plate, which is why the
        // same one is typed again.
        EXPECT_DOUBLE_EQ(
            g().value("SELECT BASKM FROM SIPDAGITIM WHERE SIPDAGITIMID = ?", {second}).toDouble(),
            20);
        d->onTheRoadOnly()->setChecked(true);
        ASSERT_EQ(d->tripList()->rowCount(), 1);
        // The filter has just been changed, so the trip is chosen explicitly. The buttons that
        // follow, up to the deletion, work on the selected trip.
        d->selectTrip(second);
        touchButton(d, QStringLiteral("Gönderilmemiş Sipariş Listesini Aç"));
        ASSERT_EQ(d->unsentList()->count(), 1);
        d->unsentList()->setCurrentRow(0);
        touchButton(d, QStringLiteral("Seçili Paketi Dağıtımcının Listesine Aktar"));
        EXPECT_EQ(tripOf(5900001), second);
        saveShot(d, QStringLiteral("delivery_trips_two"));
        // The dated reports over today.
        for (const char *caption : {"Tarihler Arası Dağıtım Raporu", "Dağıtım Toplamları"}) {
            // Each queued handler serves one dialog, so a new one is queued in every round of the
            // loop.
            modals.then<QDialog>([&](QDialog *r) {
                auto *text = r->findChild<QPlainTextEdit *>(QStringLiteral("report"));
                ASSERT_NE(text, nullptr);
                reports << text->toPlainText();
                saveShot(r, QStringLiteral("delivery_report_%1").arg(reports.size()));
                r->accept();
            });
            touchButton(d, QString::fromUtf8(caption));
            ASSERT_TRUE(modals.allDone());
        }
        // Deleting the trip on the road gives its packet back.
        ui.answers << true;
        touchButton(d, QStringLiteral("Dağıtımı Sil"));
        EXPECT_EQ(d->tripList()->rowCount(), 0);
        d->accept();
    });
    distribution->trigger();
    ASSERT_TRUE(modals.allDone());
    ASSERT_EQ(reports.size(), 2);
    const QLocale tr(QLocale::Turkish);
    // Formatted as the report does it, with a decimal comma and two digits: a first total of 450
    // would give "700,00".
    const QString sum = tr.toString(firstTotal + 250, 'f', 2);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Tarihler Arası Dağıtım Raporu")));
    // Two trips but 20 km: the first ran from 0 to 20, and the second is still on the road and
    // adds no distance, though its 250 is in the sum.
    EXPECT_TRUE(reports[0].endsWith(QStringLiteral("Toplam : 2 sefer 20 km ") + sum))
        << reports[0].toStdString();
    EXPECT_TRUE(reports[1].startsWith(QStringLiteral("Dağıtım Toplamları")));
    EXPECT_TRUE(reports[1].contains(QStringLiteral("05      2 sefer     20 km")))
        << reports[1].toStdString();
    EXPECT_EQ(ui.texts(QStringLiteral("confirm")),
              QStringList {QStringLiteral("Dağıtım Silinsin mi ?")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPDAGITIM"), 1);
    // Only the deleted trip's packet is free again; the first check keeps its trip.
    EXPECT_EQ(tripOf(5900001), 0);
    EXPECT_GT(tripOf(first), 0);
}

// Caller ID off: neither the delivery menu nor the picture, and the modem is not started
// even when its port is set.
TEST(TerminalWithoutCallerId, ShowsNeitherTheDeliveryMenuNorThePictureAndStartsNoModem)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A working line is provided on purpose. If the port were bad, the missing "ready" message
    // would not show that the setting had kept the modem from being started.
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    ScriptedUi ui;
    Modals modals;
    makeDemoHome(home.path(), ui,
                 {{QStringLiteral("KASA1-CallerID|Port"), pty.programEnd()},
                  {QStringLiteral("CallerID|Caller ID Aktif"), QStringLiteral("0")}});
    std::unique_ptr<Terminal> t
        = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(w->callerIdPicture()->isVisible());
    QStringList menus;
    for (QAction *a : w->menuBar()->actions())
        menus << a->text();
    EXPECT_FALSE(menus.contains(QStringLiteral("Paket İşlemleri")))
        << menus.join('|').toStdString();
    // Proves that the menu bar was really filled, so that the missing delivery menu means
    // something.
    EXPECT_TRUE(menus.contains(QStringLiteral("Sistem"))) << menus.join('|').toStdString();
    EXPECT_FALSE(
        ui.texts(QStringLiteral("status")).contains(QStringLiteral("CallerID Cihazı Hazır.")));
    t.reset();
    EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
}

// A modem port that cannot be opened: the start-up says so, the picture stays grey and
// the delivery menu still works.
TEST(TerminalWithoutCallerId, AModemThatCannotBeOpenedIsToldAndTheDeliveryMenuStays)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScriptedUi ui;
    Modals modals;
    makeDemoHome(
        home.path(), ui,
        {{QStringLiteral("KASA1-CallerID|Port"), home.path() + QStringLiteral("/no-modem")}});
    std::unique_ptr<Terminal> t
        = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(w, nullptr);
    // The message spans two lines and may be part of a longer text, so it is searched for in the
    // joined texts and not compared as a whole entry.
    EXPECT_TRUE(ui.texts(QStringLiteral("status"))
                    .join('|')
                    .contains(QStringLiteral(
                        "CIDnesne oluşturulamadı\nCihaz kurulumu yapılmamış olabilir.")))
        << ui.texts().join('|').toStdString();
    // "noDevice" is a modem that never opened, as against "lost", which is one that worked and
    // went away. The picture is shown in both cases, since caller ID itself is switched on.
    EXPECT_EQ(w->callerIdPicture()->property("callerIdState").toString(),
              QStringLiteral("noDevice"));
    EXPECT_TRUE(w->callerIdPicture()->isVisible());
    bool menu = false;
    for (QAction *a : w->menuBar()->actions())
        menu = menu || a->text() == QStringLiteral("Paket İşlemleri");
    EXPECT_TRUE(menu);
    // The terminal is shut down before the list is read, so that a dialog opened on the way out
    // would be noticed as well.
    t.reset();
    EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
}

} // namespace
