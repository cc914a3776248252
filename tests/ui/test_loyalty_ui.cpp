// Loyalty on the demo terminal through the real start-up: points of a member spent from
// the options' member dialog, money points earned and spent at the close of a check paid
// on a member card, the prepaid-credit ledger and the department rate list.

#include "TFCikti.h"
#include "TFKarttanOdemeAl.h"
#include "TFKonturTakip.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "TFOpsiyon.h"
#include "TFPOSDEPARTMANPUAN.h"
#include "TFPKart.h"
#include "TFPuanInd.h"
#include "TFYenikart.h"
#include "loyalty/moneypoints.h"
#include "support/ptypair.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QDateEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// Runs the whole terminal on a demo home made afresh for each test. A test calls start(), then
// usually openTable() and addProduct(), and scripts each modal dialog in modals before the click
// that opens it, because that click does not return until the dialog closes. Results are read
// through the gateway.
class TerminalLoyalty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The demo data is written into a temporary directory, so what one test books cannot reach
        // the next.
        makeDemoHome(home.path(), ui);
    }
    void TearDown() override
    {
        // The terminal goes first, while the clock, ui and modals it was started with still exist.
        // After this w points to a window that is gone. A dialog no test expected is reported only
        // then, so one opened during shutdown counts too.
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    void start()
    {
        // Signs in with 9999 and hands over the address of the clock, so a later clock.set() moves
        // the time the running terminal sees.
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"), &clock);
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        // Drops the messages of the start-up, so that a later ui.saw() can only be satisfied by
        // what the test itself caused.
        ui.clear();
    }
    // Usable only after start(), like dm() below: both go through pointers that start() fills.
    Gateway &g() { return t->gateway(); }
    TFDM &dm() { return w->dm(); }
    void openTable(const QString &table)
    {
        // Scripted before the click on the map, which opens this dialog and blocks until it
        // closes. Two persons and a waiter are filled in before the button that opens a new check.
        modals.then<TFMasaIslem>([](TFMasaIslem *d) {
            d->personsField()->setEditText(QStringLiteral("2"));
            d->waiterField()->setCurrentIndex(
                d->waiterField()->findText(QStringLiteral("02:OSMAN")));
            QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
        });
        w->MasaGoster();
        const QPoint at = w->map()->iconCentre(table);
        // A table that is not on the map would otherwise turn into a click at the corner, with no
        // dialog and a confusing failure later.
        ASSERT_FALSE(at.isNull());
        QTest::mouseClick(w->map(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(modals.allDone());
        ASSERT_TRUE(dm().hasCheck());
    }
    void addProduct(const QString &code)
    {
        const qint64 id
            = g().LookupInteger(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = ?"), {code});
        // Product buttons belong to a group, so the product's group is touched first to bring its
        // buttons up. Group buttons are named by GRUP and product buttons by STOKID, hence the two
        // lookups from the code.
        touchNamed(
            w,
            QStringLiteral("group_")
                + g().LookupString(QStringLiteral("SELECT GRUP FROM STOK WHERE KODU = ?"), {code}));
        // Returning straight after the click keeps the loop from walking on through buttons the
        // click may have changed, and leaves FAIL for a product that was not found.
        for (QPushButton *b : w->productButtons())
            if (b->objectName() == QStringLiteral("product_") + QString::number(id))
                return QTest::mouseClick(b, Qt::LeftButton);
        FAIL() << code.toStdString();
    }
    QAction *menuItem(const QString &text)
    {
        // Looks one level down from the menu bar, by exact text including any mnemonic mark.
        // Entries of deeper submenus are not found, and callers check for null before using the
        // result.
        for (QAction *top : w->menuBar()->actions())
            if (top->menu())
                for (QAction *a : top->menu()->actions())
                    if (a->text() == text)
                        return a;
        return nullptr;
    }

    // Starts at noon and moves only when a test sets it. It is declared ahead of t, so it outlives
    // the terminal that holds its address.
    ManualClock clock {QDateTime(QDate::currentDate(), QTime(12, 0))};
    // A hotel-lock message of 25 characters for key (ten digits), with its block check.
    static QByteArray lockMessage(const QString &key)
    {
        // K, ten digits and twelve fixed letters make 23 characters; the check character and the
        // carriage return bring it to 25. A key of another length would break the frame.
        QString m = QStringLiteral("K") + key + QStringLiteral("ABCDEFGHIJKL");
        ushort x = 0;
        // The check is the exclusive or of all 23 characters, the leading K included. They are
        // ASCII, so the result stays below 128 and survives the conversion to Latin-1.
        for (QChar c : m)
            x ^= c.unicode();
        return (m + QChar(x) + QLatin1Char('\r')).toLatin1();
    }

    // Members are destroyed in reverse order, so t goes before modals, ui and the directory its
    // data lives in. Keep it after them.
    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

} // namespace

TEST_F(TerminalLoyalty, AMembersPointsAreSpentOnTheCheckFromTheOptions)
{
    start();
    openTable(QStringLiteral("01"));
    addProduct(QStringLiteral("4001")); // 450.00
    // Kept from before the dialogs, as the key for finding this check's rows afterwards.
    const qint64 fis = dm().fisCounter();
    // Two dialogs are queued in the order they open: the options dialog, and the member dialog its
    // button brings up.
    modals.then<TFOpsiyon>(
        [](TFOpsiyon *d) { touchButton(d, QStringLiteral("Üye Puan ve İndirim")); });
    modals.then<TFPuanInd>([](TFPuanInd *d) {
        EXPECT_EQ(d->tabs()->currentIndex(), 0);
        // The keys are converted from UTF-8 because İ is not ASCII. Searching by name works
        // although the field is masked; the same field hides its text as a password.
        for (const char *k : {"E", "L", "İ", "F"})
            QTest::mouseClick(d->button(QString::fromUtf8(k)), Qt::LeftButton);
        EXPECT_EQ(d->searchField()->echoMode(), QLineEdit::Password);
        QTest::keyClick(d->searchField(), Qt::Key_Return);
        ASSERT_EQ(d->grid()->rowCount(), 1);
        EXPECT_EQ(d->grid()->item(0, 0)->text(), QStringLiteral("ELİF"));
        EXPECT_EQ(d->grid()->item(0, 6)->text(), QStringLiteral("****")); // card numbers are masked
        saveShot(d, QStringLiteral("loyalty_member_search"));
        d->tabs()->setCurrentIndex(1);
        // 20 points of the stay and 30 by hand; the check is worth more.
        EXPECT_EQ(d->balanceLabel()->text(), QStringLiteral("50,00"));
        EXPECT_EQ(d->pointsField()->text(), QStringLiteral("50"));
        ASSERT_TRUE(d->useButton()->isEnabled());
        saveShot(d, QStringLiteral("loyalty_member_points"));
        // 60 is more than the 50 available, so the dialog must refuse and stay open. 35 is within
        // the balance and closes it.
        d->pointsField()->setText(QStringLiteral("60"));
        QTest::mouseClick(d->useButton(), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()); // refused, still open
        d->pointsField()->setText(QStringLiteral("35"));
        QTest::mouseClick(d->useButton(), Qt::LeftButton);
    });
    touchButton(w, QStringLiteral("&Opsiyonlar"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw("Bu Kadar Puan Yok !"));
    const Rows h
        = g().query("SELECT INDTUTAR, MID, TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis});
    // The 35 points become a discount of 35.00 on the check, which also takes the member's number.
    EXPECT_DOUBLE_EQ(h.num("INDTUTAR"), 35.0);
    EXPECT_EQ(h.integer("MID"), 7001);
    // Spending is booked as a negative row, so the balance is a plain sum: 20 + 30 - 35 = 15.
    EXPECT_EQ(g().LookupInteger("SELECT PUAN FROM REZPUAN WHERE ADISYONID = ?", {fis}), -35);
    EXPECT_DOUBLE_EQ(g().LookupFloat("SELECT SUM(PUAN) FROM VWREZPUAN WHERE MID = 7001"), 15.0);
}

TEST_F(TerminalLoyalty, TheCloseOnAMemberCardEarnsTheRateAndBooksThePointsSpent)
{
    start();
    // A rate row without dates holds for checks of the last ten days: today is the
    // program date.
    clock.set(QDateTime(g().ProgramDate(), QTime(12, 0)));
    openTable(QStringLiteral("02"));
    addProduct(QStringLiteral("4001")); // 450.00 in product group 4: 5 %
    const qint64 fis = dm().fisCounter();
    MoneyPoints points(g());
    // A precondition of the arithmetic below: the test makes sense only if the card starts with
    // 120 points.
    ASSERT_DOUBLE_EQ(points.balance(9001), 120.0);
    modals.then<TFKarttanOdemeAl>([](TFKarttanOdemeAl *d) {
        d->cardField()->setText(QStringLiteral("100200300"));
        QTest::keyClick(d->cardField(), Qt::Key_Return);
        // The points column takes what the card has, 120.00 of the 450.00; the rest button then
        // puts the remaining 330.00 on the open account, which makes the payment complete.
        QTest::mouseClick(d->fullButton(PayColumn::Puan), Qt::LeftButton);
        QTest::mouseClick(d->restButton(PayColumn::Acik), Qt::LeftButton);
        saveShot(d, QStringLiteral("loyalty_payment_points"));
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    // A closed check is recognised by a table number starting with Z. The messages are printed on
    // failure, since a refusal would show there.
    ASSERT_TRUE(
        g().LookupString("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).startsWith('Z'))
        << ui.texts().join('|').toStdString();
    // Sorting by PUAN puts the earned row first and the spent row second, so the two can be read
    // by position.
    const Rows r = g().query(
        "SELECT PUAN, HARCAMA FROM POSPARAPUAN WHERE ADISYONFISCOUNTER = ? ORDER BY PUAN DESC",
        {fis});
    ASSERT_EQ(r.count(), 2);
    // 5 % of the full 450.00 is 22.5. The part paid with points earns too: on the remaining 330.00
    // it would be 16.5.
    EXPECT_DOUBLE_EQ(r.value(0, "PUAN").toDouble(), 22.5);
    EXPECT_DOUBLE_EQ(r.value(1, "HARCAMA").toDouble(), 120.0);
    // 120 points spent and 22.5 earned: 120 - 120 + 22.5 leaves 22.5.
    EXPECT_DOUBLE_EQ(points.balance(9001), 22.5);
}

TEST_F(TerminalLoyalty, PrepaidCreditAndTheRateListFromTheMenu)
{
    start();
    QAction *credit = menuItem(QStringLiteral("Kontür Takip"));
    ASSERT_NE(credit, nullptr);
    modals.then<TFKonturTakip>([](TFKonturTakip *d) {
        ASSERT_EQ(d->grid()->rowCount(), 1); // the demo's load for room 204
        d->roomField()->setText(QStringLiteral("204"));
        // setText() does not emit editingFinished, so the signal is raised by hand to start the
        // lookup that fills in the guest's name.
        QMetaObject::invokeMethod(d->roomField(), "editingFinished");
        EXPECT_EQ(d->nameLabel()->text(), QStringLiteral("MEHMET DEMİR"));
        d->serviceBox()->setCurrentIndex(d->serviceBox()->findText(QStringLiteral("SPA KONTÜR")));
        EXPECT_EQ(d->previousLabel()->text(), QStringLiteral("10,00"));
        // save() reports the refusal as false and leaves the dialog open; the message it gave is
        // checked after the dialog has closed.
        EXPECT_FALSE(d->save()); // no amount yet
        d->usedField()->setText(QStringLiteral("4"));
        // The remainder follows the typed amount before saving: 10 - 4 = 6.
        EXPECT_EQ(d->remainingLabel()->text(), QStringLiteral("6,00"));
        saveShot(d, QStringLiteral("loyalty_prepaid_credit"));
        EXPECT_TRUE(d->save());
        EXPECT_EQ(d->grid()->rowCount(), 2);
        // Saving does not end the dialog, so it is closed here; otherwise trigger() would never
        // return.
        d->reject();
    });
    credit->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw("Lütfen Yükleme veya Harcama Miktarını Giriniz!"));
    // The newest booking comes first, so the single-row getters below read the one just saved and
    // not the demo's load.
    const Rows k = g().query(
        "SELECT ONCEKI, KALAN, HARCANAN, YETKILI FROM KONTURTAKIP ORDER BY KONTURID DESC");
    EXPECT_DOUBLE_EQ(k.num("ONCEKI"), 10.0);
    EXPECT_DOUBLE_EQ(k.num("KALAN"), 6.0);
    EXPECT_EQ(k.str("YETKILI"), "09");

    QAction *rates = menuItem(QStringLiteral("Para Puan Uygulanacak Departman ve Ürün Grupları"));
    ASSERT_NE(rates, nullptr);
    // The expected number of rows is taken from the table, so the check still holds if the demo
    // gets more product groups.
    const qint64 groups = g().LookupInteger("SELECT COUNT(*) FROM STOKGRUP WHERE TURU = 'URUN'");
    modals.then<TFPOSDEPARTMANPUAN>([](TFPOSDEPARTMANPUAN *d) {
        d->addAllGroups();
        saveShot(d, QStringLiteral("loyalty_rate_list"));
        d->reject();
    });
    // addAllGroups() asks before it inserts, so the yes is queued before the menu entry is
    // triggered.
    ui.answers << true;
    rates->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw("Tüm Ürün Grupları Seçili Olan 01 Kodlu Departman Listesine Eklenecektir"))
        << ui.texts().join('|').toStdString();
    // The demo's two rate rows stay; every other group got an empty row, once.
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM POSDEPARTMANPUAN WHERE DEPKODU = '01'"),
              groups);
    // The two demo rows have a rate and keep it. With the total equal to the number of groups, the
    // empty rows must be that number less two.
    EXPECT_EQ(g().LookupInteger(
                  "SELECT COUNT(*) FROM POSDEPARTMANPUAN WHERE DEPKODU = '01' AND ORAN IS NULL"),
              groups - 2);
}

TEST_F(TerminalLoyalty, ANewCardTakesItsNumberFromTheMifareReaderOfTheTerminal)
{
    // A pseudo-terminal pair takes the place of the serial line: the program opens one end as its
    // port and the test writes the card's bytes into the other.
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start();
    // The key lists the reader kinds with their numbers; 2 selects Mifare. Kind and port are
    // written before the dialog opens, because it sets up its reader from them.
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "2");
    g().WriteTerminalSetting("MFReader", "Terminaldeki Seri Port Nosu", pty.programEnd());
    QAction *item = menuItem(QStringLiteral("Yeni Cari Kart"));
    ASSERT_NE(item, nullptr);
    QString shownWhileRead;
    modals.then<TFYenikart>([&](TFYenikart *d) {
        QFile device(pty.deviceEnd());
        // Unbuffered, so the bytes leave with write() and not only when the file is closed.
        ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        device.write("AB5566778899\r\n");
        // The bytes come in through the event loop, so the test has to keep it running while it
        // waits. The two leading characters and the line end are dropped: AB5566778899 gives
        // 5566778899.
        ASSERT_TRUE(QTest::qWaitFor([d] { return !d->cardField()->text().isEmpty(); }, 5000));
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("5566778899"));
        // text() is the real number and displayText() what the screen shows; the difference is
        // checked after the dialog has closed.
        shownWhileRead = d->cardField()->displayText();
        // A name another card has: the cashier declines to see it.
        d->nameField()->setText(QStringLiteral("deniz arslan"));
        // Raises the signal that starts the search for the same name. The name is in small
        // letters, so the search has to ignore case; the queued no declines to open the other
        // card.
        QMetaObject::invokeMethod(d->nameField(), "editingFinished");
        d->nameField()->setText(QStringLiteral("CAN YÜCEL"));
        d->kindBox()->setCurrentText(QStringLiteral("UYE"));
        saveShot(d, QStringLiteral("loyalty_new_card"));
        touchButton(d, QStringLiteral("&Kaydet"));
    });
    ui.answers << false;
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw("Ayni İsimli Bir Kart Daha Önce Açılmış Görmek İster misiniz ?"));
    EXPECT_NE(shownWhileRead, QStringLiteral("5566778899")); // not shown in full
    // The row is found by the full number, so masking affects only the display and not what is
    // stored.
    const Rows c
        = g().query("SELECT KARTTURU, TIP, CGRUBU FROM MVX_CARI WHERE KARTNO = '5566778899'");
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c.str("KARTTURU"), "UYE");
    EXPECT_EQ(c.str("CGRUBU"), "ALICI");
}

TEST_F(TerminalLoyalty, TheCardListWritesAHotelLockReadOnlyAfterOkuAndNeverANumberTaken)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start();
    // Value 1 selects the Hafele reader, whose port is a setting of its own. Both are in place
    // before the card list opens.
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2", "1");
    g().WriteSetting("Haefele Okuyucu", "Port", pty.programEnd());
    QAction *item = menuItem(QStringLiteral("Personel ve Üye Kart"));
    ASSERT_NE(item, nullptr);
    // Reads the number from the table on each call, so it can serve as a waiting condition while
    // the dialog is still open.
    const auto cardOf = [this](qint64 id) {
        return g().LookupString("SELECT KARTNO FROM MVX_CARI WHERE CARIID = ?", {id});
    };
    modals.then<TFPKart>([&](TFPKart *d) {
        ASSERT_TRUE(d->readButton()->isVisible());
        int row = -1;
        // The row is looked up by CARIID instead of being assumed. seek() moves the dataset's
        // current record, so the wanted row has to be selected again after the loop.
        for (int i = 0; i < d->dataset().recordCount(); ++i) {
            d->dataset().seek(i);
            if (d->dataset().value("CARIID").toLongLong() == 9002)
                row = i;
        }
        ASSERT_GE(row, 0);
        d->selectDatasetRow(row);
        QFile device(pty.deviceEnd());
        ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // A card shown without "Oku" is dropped; then "Oku" and the number DENİZ ARSLAN
        // holds: refused; then "Oku" and a free number: written.
        CardReader *reader = d->findChild<CardReader *>();
        ASSERT_NE(reader, nullptr);
        // The spy is attached before the first message is written, so the signal cannot be missed.
        QSignalSpy reads(reader, &CardReader::cardRead);
        device.write(lockMessage("0000555000"));
        // Proves that the card did arrive. Without the wait, nothing being stored could just mean
        // that the bytes were still on their way.
        ASSERT_TRUE(reads.wait(5000));
        touchButton(d, QStringLiteral("Oku"));
        // The ten digits lose their leading zeros: 0100200300 is the number 100200300, which card
        // 9001 already has.
        device.write(lockMessage("0100200300"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return ui.saw("Bu Kart No Başka Bir Kartta Kayıtlı!"); }, 5000));
        touchButton(d, QStringLiteral("Oku"));
        saveShot(d, QStringLiteral("loyalty_card_list_read"));
        device.write(lockMessage("0000777888"));
        // The write happens when the message arrives, so the table is polled until 777888 appears,
        // again without its leading zeros.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cardOf(9002) == QStringLiteral("777888"); }, 5000));
        d->reject();
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    // The refused number stays with its first holder, and the number read before Oku was pressed
    // appears on no card at all.
    EXPECT_EQ(cardOf(9001), "100200300");
    EXPECT_EQ(cardOf(9002), "777888");
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM MVX_CARI WHERE KARTNO = '555000'"), 0);
}

TEST_F(TerminalLoyalty, TheTableDialogsKartNoOpensTheNewCardDialog)
{
    start();
    modals.then<TFMasaIslem>([this](TFMasaIslem *d) {
        // Queued from inside the running script and with first, because the new-card dialog opens
        // on top of the table dialog and must be served before anything else that waits.
        modals.first<TFYenikart>([](TFYenikart *y) {
            touchButton(y, QStringLiteral("&Kaydet")); // no name yet: refused, stays open
            EXPECT_TRUE(y->isVisible());
            y->nameField()->setText(QStringLiteral("ASLI ER"));
            y->cardField()->setText(QStringLiteral("900900"));
            touchButton(y, QStringLiteral("&Kaydet"));
        });
        // Returns only when the new card has been saved, so the number handed back to the table
        // dialog can be checked on the next line.
        touchNamed(d, QStringLiteral("newCard"));
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("900900"));
        d->reject();
    });
    w->MasaGoster();
    // Clicks the table directly, because openTable() would script the opening of a check; here the
    // table dialog is left without one.
    QTest::mouseClick(w->map(), Qt::LeftButton, {}, w->map()->iconCentre(QStringLiteral("03")));
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw("Adı Soyadı Doldurulmalıdır."));
    EXPECT_EQ(g().LookupString("SELECT UNVANI FROM MVX_CARI WHERE KARTNO = '900900'"), "ASLI ER");
}

TEST_F(TerminalLoyalty, TheMagneticReaderDeliversToThePaymentDialogsCardField)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start();
    // The blank before Manyetik belongs to the key. Both settings are written before the payment
    // dialog opens.
    g().WriteTerminalSetting("Manyetik", " Manyetik Okuyucu Aktif", "1");
    g().WriteTerminalSetting("ComPort Okuyucu", "Port", pty.programEnd());
    // A check with a product is needed, because the payment dialog is reached through closing one.
    openTable(QStringLiteral("04"));
    addProduct(QStringLiteral("4001"));
    modals.then<TFKarttanOdemeAl>([&pty](TFKarttanOdemeAl *d) {
        QFile device(pty.deviceEnd());
        ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Only the part between the leading dashes and the semicolon reaches the field. The two
        // letters and the zero after them are kept, unlike with the hotel-lock reader.
        device.write("--XY0100200300;");
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->cardField()->text().isEmpty(); }, 5000));
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("XY0100200300"));
        // The dialog is left without a payment; the test is about the delivery of the number
        // alone.
        d->reject();
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
}

TEST_F(TerminalLoyalty, TheCardListBooksAPaymentAndPrintsTheCardAndItsFolio)
{
    start();
    QAction *item = menuItem(QStringLiteral("Personel ve Üye Kart"));
    ASSERT_NE(item, nullptr);
    QString all;
    modals.then<TFPKart>([&](TFPKart *d) {
        int row = -1;
        for (int i = 0; i < d->dataset().recordCount(); ++i) {
            d->dataset().seek(i);
            if (d->dataset().value("CARIID").toLongLong() == 9002)
                row = i;
        }
        ASSERT_GE(row, 0);
        d->selectDatasetRow(row);
        // "Ödeme": a payment to the account, booked through the till as a new movement.
        ui.answers << 0 << QStringLiteral("25") << QStringLiteral("D-7") << QStringLiteral("Avans");
        // Four answers are used up in the order the prompts come: the choice, the amount 25, the
        // document number D-7 and the text Avans. The row checked at the end has the same amount
        // and number.
        touchButton(d, QStringLiteral("Ödeme"));
        QTabBar *tabs = d->pages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(d->folioPage()).center());
        ASSERT_TRUE(d->printCardButton()->isVisible());
        QStringList card, folio;
        // The print preview is modal and opens over the card list, so its script is put in front
        // just before the button is touched. The lines are taken before the preview is closed.
        modals.first<TFCikti>([&](TFCikti *c) {
            card = c->lines();
            c->reject();
        });
        touchButton(d, QStringLiteral("Cari Ya&z"));
        modals.first<TFCikti>([&](TFCikti *c) {
            folio = c->lines();
            c->reject();
        });
        touchButton(d, QStringLiteral("Folyo Ya&z"));
        saveShot(d, QStringLiteral("loyalty_card_list_buttons"));
        d->reject();
        // Both prints are joined into a variable outside the script, for the failure messages and
        // for the check after the dialogs are gone.
        all = card.join('\n') + QStringLiteral("\n=====\n") + folio.join('\n');
        EXPECT_TRUE(card.join('\n').contains(QStringLiteral("MURAT PERSONEL"))) << all.toStdString();
        EXPECT_FALSE(card.filter(QStringLiteral("Avans")).isEmpty()) << all.toStdString();
        EXPECT_FALSE(card.filter(QStringLiteral("D-7")).isEmpty());
        EXPECT_FALSE(folio.filter(QStringLiteral("Personel yemeği")).isEmpty()) << all.toStdString();
        EXPECT_FALSE(folio.filter(QStringLiteral("85,00")).isEmpty()) << all.toStdString();
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    // Counting on document number and amount together shows that the payment was booked exactly
    // once, as a debit of 25 on this account.
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM CARIISL WHERE CARIID = 9002 AND EVRAKNO = 'D-7' AND BORC = 25"), 1)
        << ui.texts().join('|').toStdString();
    // The card number is not printed.
    EXPECT_FALSE(all.contains(QStringLiteral("100200400")));
}

namespace {
// The rows of a page's grid, one "cell|cell|..." each.
QStringList gridRows(QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        // A cell without an item gives an empty text, so later cells keep their position in the
        // joined row.
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        out << cells.join('|');
    }
    return out;
}

int rowWith(QTableWidget *t, const QString &text)
{
    // Finds the first row whose joined text contains the given part, in whichever column it
    // stands, or gives -1.
    for (int r = 0; r < t->rowCount(); ++r)
        if (gridRows(t).value(r).contains(text))
            return r;
    return -1;
}

// A double click on a cell, as the staff start an edit.
void doubleClickCell(QTableWidget *t, int row, int column)
{
    // The rectangle is in viewport coordinates and the events go to the viewport. The single click
    // selects the cell first, as it would by hand.
    const QRect cell = t->visualRect(t->model()->index(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
}
} // namespace

// The personnel card's pages on the demo: its movements between the dates (yesterday's
// kept, today's changed and deleted), its folio rows with the debit sum, both prints.
TEST_F(TerminalLoyalty, TheCardListsPagesShowTheMovementsAndTheFolioAndOnlyTodaysMovementsChange)
{
    start();
    QAction *item = menuItem(QStringLiteral("Personel ve Üye Kart"));
    ASSERT_NE(item, nullptr);
    // Today means the program date, which decides which movements may still be changed; it need
    // not be the calendar date.
    const QDate today = g().ProgramDate();
    // Gives text and credit as one string, such as Yemek avansı/0, and an empty string once the
    // row is gone.
    const auto stored = [this](const QString &evrak) {
        const Rows r = g().query("SELECT ACIKLAMA, ALACAK FROM CARIISL WHERE EVRAKNO = ?", {evrak});
        return r.isEmpty() ? QString() : r.str("ACIKLAMA") + '/' + QString::number(r.num("ALACAK"));
    };
    QStringList cardPrint, folioPrint;
    modals.then<TFPKart>([&](TFPKart *d) {
        int row = -1;
        for (int i = 0; i < d->dataset().recordCount(); ++i) {
            d->dataset().seek(i);
            if (d->dataset().value("CARIID").toLongLong() == 9002)
                row = i;
        }
        ASSERT_GE(row, 0);
        d->selectDatasetRow(row);
        QTabBar *tabs = d->pages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(d->movementsPage()).center());
        ASSERT_EQ(d->pages()->currentIndex(), d->movementsPage());
        // The page has to belong to the card selected in the list, so its account is checked
        // before its rows are.
        EXPECT_EQ(d->pageAccount(), 9002);
        // The month so far.
        EXPECT_EQ(d->firstDateField()->date(), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(d->lastDateField()->date(), today);
        QTableWidget *grid = d->movementsGrid();

        // Yesterday alone, then yesterday and today (newest first).
        d->lastDateField()->setDate(today.addDays(-1));
        d->firstDateField()->setDate(today.addDays(-1));
        EXPECT_EQ(gridRows(grid),
                  QStringList {today.addDays(-1).toString("dd.MM.yyyy")
                               + "|PERSONEL|P-101|Yemek avansı|150,00|0,00"});
        d->lastDateField()->setDate(today);
        ASSERT_EQ(grid->rowCount(), 2) << gridRows(grid).join('\n').toStdString();
        EXPECT_EQ(rowWith(grid, "P-102"), 0);
        const int old = rowWith(grid, "P-101");

        // Yesterday's: no editor, and the delete is refused.
        doubleClickCell(grid, old, TFPKart::MAciklama);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ui.saw("Eski tarihli İşlemler değiştirilemez"); }, 5000));
        // The refusal must come without an editor opening. Editors are children of the viewport,
        // and findChild searches below it too.
        EXPECT_EQ(grid->findChild<QLineEdit *>(), nullptr);
        grid->selectRow(old);
        touchButton(d, QStringLiteral("Hareketi Sil"));
        EXPECT_TRUE(ui.saw("Eski tarihli İşlemler Silinemez"));
        saveShot(d, QStringLiteral("loyalty_card_list_movements"));

        // Today's: the amount typed in the grid is stored.
        doubleClickCell(grid, rowWith(grid, "P-102"), TFPKart::MAlacak);
        // The double click has created the editor. Its content is selected so that typing replaces
        // the old amount instead of adding to it.
        auto *editor = grid->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("75,5"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The amount goes in with a decimal comma and is stored as 75.5. The text in front of the
        // slash shows that the description was left alone.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return stored("P-102") == QStringLiteral("Maaştan kesinti/75.5"); }, 5000))
            << stored("P-102").toStdString();
        // The grid is refreshed separately from the table, so it gets its own wait; it shows the
        // same amount with two decimals.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return gridRows(grid).value(0).endsWith("|0,00|75,50"); }, 5000))
            << gridRows(grid).join('\n').toStdString();

        // The folio page: the view's rows of this card and the debit sum.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(d->folioPage()).center());
        const QStringList folio = gridRows(d->folioGrid());
        ASSERT_EQ(folio.size(), 2) << folio.join('\n').toStdString();
        EXPECT_TRUE(folio[0].contains("Personel yemeği") && folio[0].endsWith("|85,00|0,00"))
            << folio[0].toStdString();
        EXPECT_TRUE(folio[1].contains("Personel çayı") && folio[1].endsWith("|12,50|0,00"))
            << folio[1].toStdString();
        // The label must be the sum of the two debits: 85.00 + 12.50 = 97.50.
        EXPECT_EQ(d->folioDebitLabel()->text(), QStringLiteral("97,50"));
        saveShot(d, QStringLiteral("loyalty_card_list_folio"));
        modals.first<TFCikti>([&](TFCikti *c) {
            folioPrint = c->lines();
            c->reject();
        });
        touchButton(d, QStringLiteral("Folyo Ya&z"));
        modals.first<TFCikti>([&](TFCikti *c) {
            cardPrint = c->lines();
            c->reject();
        });
        touchButton(d, QStringLiteral("Cari Ya&z"));
        // On this page Kapat leads back to the list, index 0, and does not end the dialog, so the
        // test can go on with it.
        touchButton(d, QStringLiteral("&Kapat"));
        EXPECT_EQ(d->pages()->currentIndex(), 0);

        // Back on the movements page, today's movement goes.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(d->movementsPage()).center());
        // The row is looked up again, because the page was left and reloaded since the last
        // search. The yes for the delete is queued before the button.
        grid->selectRow(rowWith(grid, "P-102"));
        ui.answers << true;
        touchButton(d, QStringLiteral("Hareketi Sil"));
        // The date range is still yesterday to today, so the one row left is yesterday's.
        EXPECT_EQ(gridRows(grid).size(), 1);
        d->reject();
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM CARIISL WHERE EVRAKNO = 'P-102'"), 0);
    // Yesterday's movement must come through the refused edit and the refused delete with its text
    // and credit as they were.
    EXPECT_EQ(stored("P-101"), QStringLiteral("Yemek avansı/0"));
    const QString both = folioPrint.join('\n') + "\n=====\n" + cardPrint.join('\n');
    // The folio print: the card's folio rows and all its movements; no other card's rows.
    for (const char *t : {"MURAT PERSONEL", "Personel yemeği", "Personel çayı", "97,50",
                          "Yemek avansı", "Maaştan kes"})
        EXPECT_FALSE(folioPrint.filter(QString::fromUtf8(t)).isEmpty()) << t << "\n"
                                                                        << both.toStdString();
    // The card print: the movements of the page's dates, no folio rows.
    for (const char *t : {"MURAT PERSONEL", "Yemek avansı", "P-102"})
        EXPECT_FALSE(cardPrint.filter(QString::fromUtf8(t)).isEmpty()) << t << "\n"
                                                                       << both.toStdString();
    // The tea is a folio row and no movement, so finding it here would mean that the card print
    // had taken in the folio.
    EXPECT_TRUE(cardPrint.filter(QStringLiteral("Personel çayı")).isEmpty()) << both.toStdString();
}
