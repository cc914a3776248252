// Charging a room on the demo hotel terminal ("zadu init --demo --hotel") through the
// real start-up: "&Kapat" opens the room payment dialog, the cashier types the room or a
// card, "Oda &Bul" shows the stay, and "&Yazdır+Kapat" posts the check to the folio.

#include "TFDovizOdeme.h"
#include "TFFBilgi.h"
#include "TFIndirimTanimlari.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFOdaNo.h"
#include "TFOdaNoSorgu.h"
#include "TFOpsiyon.h"
#include "TFPuanInd.h"
#include "TFUyeOdemeAl.h"
#include "TFodaSor2.h"
#include "devices/hotellockreader.h"
#include "TFPICCKartOku.h"
#include "TFREZPUAN.h"
#include "devices/mifarecard.h"
#include <QPointer>
#include "devices/serialcardreader.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// A demo hotel is created in a temporary directory, and the terminal is then opened on it through
// its normal start-up. The tests queue a handler for each dialog they expect and press the button
// that opens the first one; the handler types, touches and checks while the dialog is modal.
// Control comes back when the dialogs are closed, and the results are read from the database, the
// recorded messages and the main window. The clock, the scripted messages and the dialog queue are
// shared with the running terminal, so start() has to come before the helpers that use the window
// or the gateway.
class RoomOnTheTerminal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ManualClock c;
        // This gateway serves the set-up and ends with the function, before start() opens the
        // terminal on the same home. Its clock is a local one too, not the fixture's.
        Gateway init(home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("u")}, c, ui);
        ASSERT_TRUE(init.readConfiguration());
        InitOptions o;
        o.demo = true;
        o.hotel = true;
        QString error;
        ASSERT_TRUE(InitializeDatabase(init, o, &error)) << error.toStdString();
        // Makes the interim copy button visible in the room dialog; the interim copy test relies
        // on it.
        init.WriteSetting(QStringLiteral("Gorunum"), QStringLiteral("Ara Cıktı Aktif"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        // The terminal goes first, so a dialog that appears during its shutdown is still counted.
        // A dialog without a queued handler fails the test here, even if the body passed.
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    // Kept out of SetUp so that a test can set the clock before the terminal starts, as the
    // all-inclusive test does.
    void start()
    {
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"), &clock);
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        // Start-up messages are dropped, so a later ui.saw() cannot be satisfied by one of them.
        ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    // Reads a single value as a number. A NULL comes out as 0, so a query where "no rows" matters
    // needs its own guard.
    double num(const QString &sql, const QVariantList &p = {})
    {
        return g().value(sql, p).toDouble();
    }
    TFDM &dm() { return w->dm(); }
    // Opens a new check for two persons on the table. The handler is queued before the touch
    // because the touch opens the dialog; afterwards both the queue and the open check are
    // verified, so a test can go on with products at once.
    void openTable(const QString &table)
    {
        modals.then<TFMasaIslem>([](TFMasaIslem *d) {
            d->personsField()->setEditText(QStringLiteral("2"));
            QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
        });
        touchTableIcon(w, table);
        ASSERT_TRUE(modals.allDone());
        ASSERT_TRUE(dm().hasCheck());
    }
    // Types into a field as the keyboard would and presses "Oda &Bul".
    static void typeAndFind(TFOdaNo *d, QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // The new text has to replace the old one: without the selection, "102" typed after "103"
        // would give "103102".
        field->selectAll();
        QTest::keyClicks(field, text);
        touchNamed(d, QStringLiteral("OdaBul"));
    }
    // What one check has put on one stay's folio. COALESCE turns "no rows" into 0, so an expected
    // 0.0 means that nothing of the check stands on that folio.
    double folioOfCheck(qint64 fis, double stay)
    {
        return num(
            QStringLiteral(
                "SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = ?"),
            {fis, stay});
    }

    // Noon: no all-inclusive window is open.
    ManualClock clock {QDateTime(QDate::currentDate(), QTime(12, 0))};
    // Declared before the terminal, as are the clock, the messages and the dialog queue: members
    // are destroyed in reverse order, so these outlive it.
    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    // Taken from the terminal in start(); it must not be used once the terminal is reset.
    TFMain *w = nullptr;
};

} // namespace

// The plain case from search to posting: 40 + 140 = 180 is charged to room 101. The dialog's
// fields are checked between the search and the close, the stored check and the folio after it.
TEST_F(RoomOnTheTerminal, AGuestsCheckGoesToTheRoomFolioWithinTheLimit)
{
    start();
    openTable(QStringLiteral("01"));
    touchProductByCode(w, g(), QStringLiteral("2002")); // AYRAN 40
    touchProductByCode(w, g(), QStringLiteral("6002")); // beer 140
    // Read while the check is open; after the close the main screen holds no check to ask.
    const qint64 fis = dm().fisCounter();
    bool seen = false;
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        seen = true;
        // Nobody found yet: the close buttons wait for the search.
        EXPECT_FALSE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        typeAndFind(d, d->roomField(), QStringLiteral("101"));
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("HANS MÜLLER"));
        EXPECT_EQ(d->info(QStringLiteral("Rez.Sahibi"))->text(), QStringLiteral("HANS MÜLLER"));
        EXPECT_EQ(d->info(QStringLiteral("VIP Durumu"))->text(), QStringLiteral("VIP"));
        EXPECT_EQ(d->info(QStringLiteral("KNo"))->text(), QStringLiteral("7101"));
        // Limit 500, spent 120 before this check.
        EXPECT_EQ(d->info(QStringLiteral("Kalan Kredi"))->text(), QStringLiteral("380,00"));
        // After a search by room the whole amount stands in the folio column, and cash stays at
        // zero.
        EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("180,00"));
        EXPECT_EQ(d->amountField(PayColumn::Nakit)->text(), QStringLiteral("0,00"));
        EXPECT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        saveShot(d, QStringLiteral("room_TFOdaNo_found"));
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    ASSERT_TRUE(seen);
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(folioOfCheck(fis, 7101), 180.0);
    // A closed check is recognised by its table number, which now begins with Z.
    EXPECT_TRUE(
        g().LookupString(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
            .startsWith('Z'));
    // The credit left after this check is stored with it: 380 - 180 = 200.
    EXPECT_DOUBLE_EQ(
        num(QStringLiteral("SELECT KALANKREDI FROM ADISYON WHERE FISCOUNTER = ?"), {fis}), 200.0);
    EXPECT_EQ(
        g().LookupString(QStringLiteral("SELECT MODANO FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
        QStringLiteral("101"));
}

// Three payers are tried in one dialog for the same check of 420: a locked room, a room whose
// ceiling is too low, and a staff account that takes it together with some cash. The check must
// close on the last one and leave no trace on the room refused at the close.
TEST_F(RoomOnTheTerminal, RefusalsWriteNothingAndAStaffCardPaysInstead)
{
    start();
    openTable(QStringLiteral("02"));
    for (int i = 0; i < 3; ++i)
        touchProductByCode(w, g(), QStringLiteral("6002")); // 3 x 140 = 420
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        // A locked folio is refused at the search.
        typeAndFind(d, d->roomField(), QStringLiteral("103"));
        EXPECT_TRUE(
            ui.saw(QStringLiteral("İşlem Durduruldu.\rKilitlenmiş Folyoya İşlem Girilemez")))
            << ui.texts().join('|').toStdString();
        EXPECT_FALSE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        EXPECT_TRUE(d->info(QStringLiteral("Kart Sahibi"))->text().isEmpty());

        // Room 102: limit 300, ceiling 360; 420 is refused at the close.
        ui.clear();
        // The messages were cleared just before, so the ones seen from here on belong to this
        // room. The search itself succeeds although 420 is above the ceiling of 360; the amount is
        // weighed at the close.
        typeAndFind(d, d->roomField(), QStringLiteral("102"));
        ASSERT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled())
            << ui.texts().join('|').toStdString();
        touchNamed(d, QStringLiteral("YazdirKapat"));
        EXPECT_TRUE(ui.saw(QStringLiteral(
            "İşlem Durduruldu.\rHarcama Limitiniz Max Sınırını Aştı; İşlem Iptal Edildi...")))
            << ui.texts().join('|').toStdString();
        // The refusal leaves the dialog open for another payer but disables the close until a new
        // search finds one.
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        saveShot(d, QStringLiteral("room_TFOdaNo_refused"));

        // The staff card (limit 1000): the cashier types 120 in cash on the keypad and
        // the rest goes to the account.
        ui.clear();
        typeAndFind(d, d->cardField(), QStringLiteral("P801"));
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(),
                  QStringLiteral("ZEYNEP PERSONEL"));
        EXPECT_EQ(d->info(QStringLiteral("Adisyon Türü"))->text(), QStringLiteral("PERSONEL"));
        // Finding a payer by card empties the room typed earlier, so room 102 is no longer shown
        // beside the new account.
        EXPECT_TRUE(d->roomField()->text().isEmpty());
        QLineEdit *cash = d->amountField(PayColumn::Nakit);
        // The keypad types into the focused field, so the focus has to be on cash before the keys
        // are touched.
        cash->setFocus();
        for (const char *k : {"1", "2", "0"})
            touchNamed(d, QStringLiteral("key_") + QLatin1String(k));
        // The rest button gives the folio column what cash leaves open: 420 - 120 = 300.
        touchNamed(d, QStringLiteral("rest_Folyo"));
        EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("300,00"));
        saveShot(d, QStringLiteral("room_TFOdaNo_staff"));
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    // Nothing reached room 102; the account carries the folio part.
    EXPECT_DOUBLE_EQ(folioOfCheck(fis, 7102), 0.0);
    // This sum covers the whole account, not one check, so it holds as long as the demo data has
    // no other amounts on account 801.
    EXPECT_DOUBLE_EQ(
        num(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) FROM CARIISL WHERE CARIID = 801")),
        300.0);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ONAKIT FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
                     120.0);
}

// The payer is chosen in one dialog and used in the next. The card M101B belongs to the second
// person of room 101, and the main screen shows just the room, so the test follows the person
// through the cancel, the second opening and the posting.
TEST_F(RoomOnTheTerminal, TheAccountLabelFindsTheGuestAndTheCloseStartsWithThatRoom)
{
    start();
    openTable(QStringLiteral("03"));
    touchProductByCode(w, g(), QStringLiteral("2002")); // AYRAN 40
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        typeAndFind(d, d->cardField(), QStringLiteral("M101B"));
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("ANNA MÜLLER"));
        EXPECT_EQ(d->info(QStringLiteral("KişiNo"))->text(), QStringLiteral("2"));
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    QPushButton *account = namedButton(w, QStringLiteral("account"));
    ASSERT_NE(account, nullptr);
    QTest::mouseClick(account, Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    // "&Vazgeç" leaves the payer on the open check.
    ASSERT_TRUE(dm().hasCheck());
    // The button shows the room of the chosen payer; the person is kept as well, as the next
    // dialog shows.
    EXPECT_EQ(account->text(), QStringLiteral("101"));

    // "&Kapat" starts with the check's room, finds it at once and keeps its person.
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        EXPECT_EQ(d->roomField()->text(), QStringLiteral("101"));
        // Room 101 typed by hand finds HANS MÜLLER, as the first test shows. ANNA MÜLLER here
        // means that the person was kept and not looked up again from the room alone.
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("ANNA MÜLLER"));
        EXPECT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    // The folio rows carry the person's number, so the amount is looked for under person 2 and not
    // just under the room.
    EXPECT_DOUBLE_EQ(
        num(QStringLiteral("SELECT SUM(BORC) FROM FOLYOISL WHERE ADISYON = ? AND KISINO = '2'"),
            {fis}),
        40.0);
}

// Here no check is open: the inquiry is reached through the options dialog. One inquiry dialog is
// used for a room, an unknown room, a guest's card and a member's card, and the money button is
// tried on the last two.
TEST_F(RoomOnTheTerminal, TheInquiryShowsRoomsAndCardsAndLoadsMoneyOnlyOntoAnAccount)
{
    start();
    bool loaded = false;
    // The two handlers are queued in the order in which the dialogs appear: the touch in the
    // options dialog is what opens the inquiry.
    modals.then<TFOpsiyon>([](TFOpsiyon *d) { touchButton(d, QStringLiteral("Oda &Sorgula")); });
    modals.then<TFOdaNoSorgu>([&](TFOdaNoSorgu *d) {
        QTest::keyClicks(d->roomField(), QStringLiteral("101"));
        touchNamed(d, QStringLiteral("Bul"));
        EXPECT_EQ(d->value(QStringLiteral("Adı"))->text(), QStringLiteral("HANS MÜLLER"));
        EXPECT_EQ(d->value(QStringLiteral("Pax"))->text(), QStringLiteral("2 + 0 + 0"));
        EXPECT_EQ(d->value(QStringLiteral("Limit"))->text(), QStringLiteral("500,00"));
        saveShot(d, QStringLiteral("room_TFOdaNoSorgu_room"));

        // A room not in house: the message, and the field is cleared.
        d->roomField()->setText(QStringLiteral("999"));
        touchNamed(d, QStringLiteral("Bul"));
        // The message names the room as wrong. The field is empty afterwards, so the searches that
        // follow go by the card alone.
        EXPECT_TRUE(ui.saw(QStringLiteral("Oda Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz...")));
        EXPECT_TRUE(d->roomField()->text().isEmpty());

        // A guest's card shows the person; money goes onto accounts only.
        d->cardField()->setText(QStringLiteral("M101B"));
        touchNamed(d, QStringLiteral("Bul"));
        EXPECT_EQ(d->value(QStringLiteral("Kişi No"))->text(), QStringLiteral("2"));
        EXPECT_EQ(d->value(QStringLiteral("Tür"))->text(), QStringLiteral("MISAFIR"));
        // No handler is queued for this touch: a payment dialog opened for a guest would be
        // reported as unexpected.
        touchNamed(d, QStringLiteral("ParaYukle"));
        EXPECT_TRUE(ui.saw(QStringLiteral("Sadece Cari Hesaba Para Yükleyebilirsiniz!")));

        d->cardField()->setText(QStringLiteral("U802"));
        touchNamed(d, QStringLiteral("Bul"));
        EXPECT_EQ(d->value(QStringLiteral("Adı"))->text(), QStringLiteral("CAN ÜYE"));
        EXPECT_EQ(d->value(QStringLiteral("Bakiye"))->text(), QStringLiteral("0,00"));
        // Registered from inside the running handler, for the dialog that the next touch opens.
        modals.first<TFUyeOdemeAl>([&](TFUyeOdemeAl *u) {
            loaded = true;
            // The dialog is closed without loading anything; the flag records that it was reached
            // for an account.
            u->reject();
        });
        touchNamed(d, QStringLiteral("ParaYukle"));
        d->reject();
    });
    touchButton(w, QStringLiteral("&Opsiyonlar"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(loaded);
}

// Cash without a guest: "PesinAl" takes the cash room as the payer, and closing the check brings
// up the invoice details. The test also switches between the two invoice sets of one account, to
// see that each fills the same fields.
TEST_F(RoomOnTheTerminal, ACashRoomCloseAsksTheInvoiceDetailsBeforeTheInvoice)
{
    start();
    // Written after start-up: the settings have to be in place before the dialogs open, and the
    // terminal is not restarted for them.
    g().WriteSetting(QStringLiteral("Fatura"), QStringLiteral("Pesin Odemede Fatura Bilgileri Sor"),
                     QStringLiteral("1"));
    g().WriteSetting(QStringLiteral("Fatura"), QStringLiteral("Fatura Ek Bilgileri Butonlari Aktif"),
                     QStringLiteral("1"));
    // Gives the account a second invoice set. EK1 comes back in the field FUNVANI and EK5 in FVD
    // when that set is read.
    g().ExecuteSql(QStringLiteral("UPDATE MVX_CARI SET EK1 = ?, EK5 = ? WHERE UNVANI = ?"),
                   {QStringLiteral("CAN HOLDİNG"), QStringLiteral("Kozyatağı"), QStringLiteral("CAN ÜYE")});
    openTable(QStringLiteral("04"));
    touchProductByCode(w, g(), QStringLiteral("2002")); // AYRAN 40
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        // No search is needed here: the touch puts T9999 into the room field, moves the full 40 to
        // cash and locks the folio column.
        touchNamed(d, QStringLiteral("PesinAl"));
        EXPECT_EQ(d->roomField()->text(), QStringLiteral("T9999"));
        EXPECT_EQ(d->amountField(PayColumn::Nakit)->text(), QStringLiteral("40,00"));
        EXPECT_FALSE(d->amountField(PayColumn::Acik)->isEnabled());
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    // The invoice dialog follows from the close in the handler above, so its own handler must be
    // waiting before "&Kapat" is pressed.
    modals.then<TFFBilgi>([&](TFFBilgi *f) {
        EXPECT_EQ(f->pages()->currentIndex(), 0); // no member: the "Cari" page
        QList<QListWidgetItem *> found
            = f->accountList()->findItems(QStringLiteral("CAN ÜYE"), Qt::MatchExactly);
        // Exactly one hit is required before first() is used; on an empty list that call would be
        // invalid.
        ASSERT_EQ(found.size(), 1);
        f->accountList()->setCurrentItem(found.first());
        // The account's second invoice set, then the first again.
        ASSERT_TRUE(f->button(QStringLiteral("IkinciFaturaOku"))->isVisible());
        touchNamed(f, QStringLiteral("IkinciFaturaOku"));
        EXPECT_EQ(f->field(QStringLiteral("FUNVANI"))->text(), QStringLiteral("CAN HOLDİNG"));
        EXPECT_EQ(f->field(QStringLiteral("FVD"))->text(), QStringLiteral("Kozyatağı"));
        touchNamed(f, QStringLiteral("KarttanOku"));
        // Reading the first set again replaces the title of the second one, so the invoice is cut
        // for "CAN ÜYE".
        EXPECT_EQ(f->field(QStringLiteral("FUNVANI"))->text(), QStringLiteral("CAN ÜYE"));
        saveShot(f, QStringLiteral("room_TFFBilgi"));
        touchNamed(f, QStringLiteral("FaturaKes"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(
        ui.saw(QStringLiteral("Fatura Yazdırılacaktır ; Lütfen Faturayı Yazıcıya Takınız ")))
        << ui.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ONAKIT FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
                     40.0);
}

// A guest is found by name instead of by room or card. The search runs as a dialog on top of the
// room dialog and fills it on return; the check is then left unpaid, as only the handover matters
// here.
TEST_F(RoomOnTheTerminal, TheSearchOfTheRoomDialogHandsTheChosenGuestBack)
{
    start();
    openTable(QStringLiteral("05"));
    touchProductByCode(w, g(), QStringLiteral("2002"));
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        // The handler has to be registered before "Ara" is touched, because that touch does not
        // return until the search dialog is closed.
        modals.first<TFodaSor2>([&](TFodaSor2 *s) {
            EXPECT_EQ(s->tabs()->currentIndex(), 0);
            // Three small letters are enough to leave one row: the list narrows while typing,
            // matches part of the name and ignores case.
            QTest::keyClicks(s->textField(), QStringLiteral("ann"));
            ASSERT_EQ(s->grid()->rowCount(), 1);
            EXPECT_EQ(s->hits().first().room, QStringLiteral("101"));
            saveShot(s, QStringLiteral("room_TFodaSor2"));
            QTest::mouseClick(s->chooseButton(), Qt::LeftButton);
        });
        touchNamed(d, QStringLiteral("Ara"));
        EXPECT_EQ(d->roomField()->text(), QStringLiteral("101"));
        // The search hands back the person together with the room. The room number alone would
        // have led to HANS MÜLLER.
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("ANNA MÜLLER"));
        EXPECT_EQ(d->info(QStringLiteral("KişiNo"))->text(), QStringLiteral("2"));
        EXPECT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
}

// The interim copy is told apart from a close by two results: the main screen lets go of the
// check, but in the database its table number does not begin with Z. That the copy was printed
// shows in the growth of the printer's file.
TEST_F(RoomOnTheTerminal, TheInterimCopyPrintsTheCheckAndPutsItAway)
{
    start();
    openTable(QStringLiteral("07"));
    touchProductByCode(w, g(), QStringLiteral("2002"));
    const QString bill = g().homePath(QStringLiteral("Yazici/adisyon.txt"));
    // The size of a missing file is 0, so the comparison below works whether or not something was
    // printed before.
    const qint64 before = QFileInfo(bill).size();
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        ASSERT_TRUE(d->button(QStringLiteral("AraCikti"))->isVisible());
        touchNamed(d, QStringLiteral("AraCikti"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    // The printing may finish after the click has returned, so the file is polled for up to 30
    // seconds. A new QFileInfo is made for each look because the class caches what it has read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(bill).size() > before; }, 30000));
    // The interim copy closes nothing.
    EXPECT_FALSE(g().LookupString(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"), {fis}).startsWith('Z'));
}

// Two sources of discount are tried on one check of 40 + 110 = 150: those that come with the stay
// and one chosen by hand. Changing the payer in between shows that the first kind goes away with
// its room and that just the final choice is posted.
TEST_F(RoomOnTheTerminal, TheStaysDiscountsAndAChosenDefinitionReachTheFolio)
{
    start();
    openTable(QStringLiteral("01"));
    touchProductByCode(w, g(), QStringLiteral("2002")); // AYRAN 40, a drink
    touchProductByCode(w, g(), QStringLiteral("1007")); // LAHMACUN 110, food
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        // Room 106: the TUI congress group gets 10 % on everything, and the guest's six
        // nights 5 % more on drinks: 40 x 0.9 x 0.95 + 110 x 0.9.
        typeAndFind(d, d->roomField(), QStringLiteral("106"));
        EXPECT_EQ(d->info(QStringLiteral("Acenta"))->text(), QStringLiteral("TUI"));
        // The drink gives 34,20 and the food 99,00. The second discount is taken from the price
        // already reduced: 15 % at once on the drink would give 34,00 and a total of 133,00.
        EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("133,20"));
        // The stay's own discounts leave no room for one chosen by hand.
        EXPECT_FALSE(d->button(QStringLiteral("IndirimSec"))->isVisible());
        saveShot(d, QStringLiteral("room_TFOdaNo_discounts"));

        // Room 101 has none: the cashier chooses "HAPPY BAR" (20 % on drinks).
        typeAndFind(d, d->roomField(), QStringLiteral("101"));
        // Back to the full 150: the new payer's amount starts from the original prices and not
        // from the 133,20 of room 106.
        EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("150,00"));
        ASSERT_TRUE(d->button(QStringLiteral("IndirimSec"))->isVisible());
        // Inside this handler t is the discount dialog and hides the fixture's terminal of the
        // same name.
        modals.first<TFIndirimTanimlari>([&](TFIndirimTanimlari *t) {
            const QList<QListWidgetItem *> items
                = t->list()->findItems(QStringLiteral("HAPPY BAR"), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            t->list()->setCurrentItem(items.first());
            QTest::keyClicks(t->reasonField(), QStringLiteral("MUTLU SAAT"));
            QTest::mouseClick(t->button(QStringLiteral("İndirimi Seç")), Qt::LeftButton);
        });
        touchNamed(d, QStringLiteral("IndirimSec"));
        // The drink falls to 40 x 0.8 = 32, the food stays at 110.
        EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("142,00"));
        // Choosing a discount keeps the payer found before, so the close needs no new search.
        EXPECT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(folioOfCheck(fis, 7101), 142.0);
    // Room 106 was looked up and priced but not charged, so its folio has nothing of this check.
    EXPECT_DOUBLE_EQ(folioOfCheck(fis, 7106), 0.0);
}

// The last second before the window and its first second are tried on one running terminal. In the
// second pass the payer is changed back and forth, since the free price must follow the room and
// not stick to the check.
TEST_F(RoomOnTheTerminal, TheAllInclusiveWindowOpensAtSixOnTheDemoClock)
{
    // Room 102 is all-inclusive; its drinks are free from 18:00:00.
    for (const QTime &now : {QTime(17, 59, 59), QTime(18, 0, 0)}) {
        SCOPED_TRACE(now.toString().toStdString());
        clock.set(QDateTime(QDate::currentDate(), now));
        // The terminal starts in the first pass, when the clock already stands at 17:59:59. It was
        // given a pointer to this clock, so the next pass just moves the time.
        if (!t)
            start();
        // Each pass takes its own table, because the check of the first pass is left open on table
        // 03.
        openTable(now.hour() == 18 ? QStringLiteral("04") : QStringLiteral("03"));
        touchProductByCode(w, g(), QStringLiteral("2002"));
        modals.then<TFOdaNo>([&](TFOdaNo *d) {
            typeAndFind(d, d->roomField(), QStringLiteral("102"));
            EXPECT_EQ(d->amountField(PayColumn::Acik)->text(),
                      now.hour() == 18 ? QStringLiteral("0,00") : QStringLiteral("40,00"));
            // Before six there is no free price to take back, so the change of rooms is tried in
            // the second pass alone.
            if (now.hour() == 18) {
                // Another room, not all-inclusive: the drink costs again.
                typeAndFind(d, d->roomField(), QStringLiteral("101"));
                EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("40,00"));
                typeAndFind(d, d->roomField(), QStringLiteral("102"));
                EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("0,00"));
            }
            touchNamed(d, QStringLiteral("Vazgec"));
        });
        QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
        ASSERT_TRUE(modals.allDone());
        // Left without paying, the check keeps its price.
        EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SUM(BIRIMFIYAT * ADET) FROM ADSSATIR WHERE FISCOUNTER = ?"),
                             {dm().fisCounter()}),
                         40.0);
        // The stored total is compared as well as the lines: a free price shown in the dialog must
        // not have reached either of them.
        EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?"), {dm().fisCounter()}),
                         40.0);
    }
}

// The member is not the payer here: room 101 pays, and the member's discount lowers what it is
// charged. Three dialogs are nested on the way, each with a handler registered just before the
// touch that opens it.
TEST_F(RoomOnTheTerminal, TheMemberDialogsDiscountGoesOntoTheFolioAmount)
{
    start();
    openTable(QStringLiteral("02"));
    touchProductByCode(w, g(), QStringLiteral("2002")); // AYRAN 40
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        typeAndFind(d, d->roomField(), QStringLiteral("101"));
        EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("40,00"));
        modals.first<TFPuanInd>([&](TFPuanInd *p) {
            QTest::keyClicks(p->searchField(), QStringLiteral("JOHN"));
            // The return key starts the search; the row is then selected because the buttons below
            // work on a member.
            QTest::keyClick(p->searchField(), Qt::Key_Return);
            ASSERT_EQ(p->grid()->rowCount(), 1);
            p->grid()->selectRow(0);
            // The balance button opens the member's points list here too.
            bool listed = false;
            // This handler runs within the click below, so the local flag is already set when it
            // is checked and is still in scope.
            modals.first<TFREZPUAN>([&](TFREZPUAN *list) {
                listed = true;
                list->reject();
            });
            QTest::mouseClick(p->button(QStringLiteral("Birikmiş Puan ")), Qt::LeftButton);
            EXPECT_TRUE(listed);
            QTest::mouseClick(p->button(QStringLiteral("Seç ve  uygula")), Qt::LeftButton);
        });
        touchNamed(d, QStringLiteral("UyeInd"));
        // The member's 10 %: the folio takes the new total.
        EXPECT_EQ(d->amountField(PayColumn::Acik)->text(), QStringLiteral("36,00"));
        EXPECT_EQ(d->totalLabel()->text(), QStringLiteral("Net: 36,00"));
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(folioOfCheck(fis, 7101), 36.0);
    // The member's number is stored with the check although the room is the payer.
    EXPECT_GT(num(QStringLiteral("SELECT MID FROM ADISYON WHERE FISCOUNTER = ?"), {fis}), 0);
}

// Two readers work side by side in one dialog. Their signals are emitted by hand, so the path from
// a card to the search is tested without a device; what differs between the readers is how they
// treat a card number that is already in the field.
TEST_F(RoomOnTheTerminal, CardsFromTheReadersReachTheRoomDialog)
{
    start();
    // The serial Mifare reader on this terminal's port 4 (no such port here), and the
    // magnetic reader.
    g().WriteSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"),
                     QStringLiteral("2"));
    g().WriteTerminalSetting(QStringLiteral("Manyetik"), QStringLiteral(" Manyetik Okuyucu Aktif"),
                             QStringLiteral("1"));
    openTable(QStringLiteral("03"));
    touchProductByCode(w, g(), QStringLiteral("2002"));
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        // The port cannot be opened, which shows as a status text. The dialog stays usable, and
        // both reader objects are there to be found below.
        EXPECT_EQ(d->readerStatus()->text(), QStringLiteral("COM4 Çalıştırılamadı !"));
        EXPECT_FALSE(d->button(QStringLiteral("KartOku"))->isVisible());
        MifareCardReader *mifare = d->findChild<MifareCardReader *>();
        SerialCardReader *magnetic = d->findChild<SerialCardReader *>();
        ASSERT_NE(mifare, nullptr);
        ASSERT_NE(magnetic, nullptr);
        // With the magnetic reader active, no hotel lock reader is created.
        EXPECT_EQ(d->findChild<HotelLockReader *>(), nullptr);

        // A magnetic card equal to what the field already holds starts no search.
        d->cardField()->setText(QStringLiteral("M101"));
        // The field was filled with setText, so nobody has been searched yet. The disabled close
        // button and the empty name show that this signal did not start a search either.
        emit magnetic->cardRead(QStringLiteral("M101"));
        EXPECT_FALSE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        EXPECT_TRUE(d->info(QStringLiteral("Kart Sahibi"))->text().isEmpty());
        // The Mifare reader always searches.
        emit mifare->cardRead(QStringLiteral("M101"));
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("HANS MÜLLER"));
        EXPECT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        // Another magnetic card replaces the payer.
        emit magnetic->cardRead(QStringLiteral("M106"));
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("M106"));
        // text() holds the real number, while displayText() is what the cashier sees; the two
        // differ because the field masks its content.
        EXPECT_FALSE(d->cardField()->displayText().contains(QStringLiteral("M106"))); // not shown
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("JOHN SMITH"));
        EXPECT_EQ(d->info(QStringLiteral("OdaNo"))->text(), QStringLiteral("106"));
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
}

// This reader comes with a window of its own, which belongs to the room dialog: it is found among
// the dialog's children, passes its cards to the same search and must be gone when the dialog has
// closed.
TEST_F(RoomOnTheTerminal, TheContactlessReadersWindowOpensWithTheRoomDialogAndItsCardsSearch)
{
    start();
    g().WriteSetting(QStringLiteral("Okuyucu"), QStringLiteral("PICC Kart Okuyucu Aktif"), QStringLiteral("1"));
    openTable(QStringLiteral("03"));
    touchProductByCode(w, g(), QStringLiteral("2002"));
    // QPointer becomes null when the object it points to is destroyed, so the window can still be
    // asked about after the dialog has gone.
    QPointer<TFPICCKartOku> window;
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        window = d->findChild<TFPICCKartOku *>();
        ASSERT_TRUE(window);
        // With the contactless reader chosen, the dialog creates no serial Mifare reader.
        EXPECT_EQ(d->findChild<MifareCardReader *>(), nullptr);
        emit window->reader()->cardRead(QStringLiteral("M101"));
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("HANS MÜLLER"));
        EXPECT_FALSE(d->cardField()->displayText().contains(QStringLiteral("M101")));
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(window.isNull()); // closed with the dialog
}

// The same check is taken to the room dialog twice, first without and then with the magnetic
// reader setting. The first visit ends with "Vazgec", which leaves the check open, so the second
// needs no new table.
TEST_F(RoomOnTheTerminal, TheHotelLockReaderOpensOnlyWithoutTheMagneticOne)
{
    start();
    // The key lists its own values; 1 selects the Hafele reader. The second setting switches that
    // reader on.
    g().WriteSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"),
                     QStringLiteral("1"));
    g().WriteSetting(QStringLiteral("Hafele"), QStringLiteral(" Okuyucu Aktif"),
                     QStringLiteral("1"));
    openTable(QStringLiteral("03"));
    touchProductByCode(w, g(), QStringLiteral("2002"));
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        HotelLockReader *lock = d->findChild<HotelLockReader *>();
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(d->findChild<SerialCardReader *>(), nullptr);
        emit lock->cardRead(QStringLiteral("M102"));
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("AYŞE YILMAZ"));
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    // Changed between two openings of the dialog, without a restart: the readers are picked anew
    // when the dialog is built.
    g().WriteTerminalSetting(QStringLiteral("Manyetik"), QStringLiteral(" Manyetik Okuyucu Aktif"),
                             QStringLiteral("1"));
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        EXPECT_EQ(d->findChild<HotelLockReader *>(), nullptr);
        EXPECT_NE(d->findChild<SerialCardReader *>(), nullptr);
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
}

// "PesinAl" is touched twice in one dialog, once with the currency dialog cancelled and once with
// the payment taken in USD. Both times the check stays worth 40 in the terminal's own money; the
// currency is stored beside it.
TEST_F(RoomOnTheTerminal, CashInAForeignCurrencyFollowsPesinAl)
{
    start();
    g().WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Pesin Odeme de Dovizli Tahsilat"),
                     QStringLiteral("1"));
    openTable(QStringLiteral("05"));
    touchProductByCode(w, g(), QStringLiteral("2002")); // AYRAN 40
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        // "&Vazgeç" of the currency dialog keeps the cash room as the payer.
        modals.first<TFDovizOdeme>(
            [&](TFDovizOdeme *c) { touchNamed(c, QStringLiteral("Vazgec")); });
        touchNamed(d, QStringLiteral("PesinAl"));
        EXPECT_EQ(d->roomField()->text(), QStringLiteral("T9999"));
        EXPECT_EQ(d->amountField(PayColumn::Nakit)->text(), QStringLiteral("40,00"));
        // Cancelling the currency dialog does not undo the payer: the close is possible with plain
        // cash.
        EXPECT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());

        modals.first<TFDovizOdeme>([&](TFDovizOdeme *c) {
            // The tab is looked up by its caption, so the test does not depend on the order of the
            // currencies.
            for (int i = 0; i < c->currencyTabs()->count(); ++i)
                if (c->currencyTabs()->tabText(i) == QLatin1String("USD"))
                    c->currencyTabs()->setCurrentIndex(i);
            saveShot(c, QStringLiteral("room_TFDovizOdeme"));
            touchNamed(c, QStringLiteral("OdemeAl"));
        });
        touchNamed(d, QStringLiteral("PesinAl"));
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(
        g().LookupString(QStringLiteral("SELECT DTURU FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
        QStringLiteral("USD"));
    // The cash amount is kept in the terminal's own money, 40 for the one AYRAN, and not in USD.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ONAKIT FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
                     40.0);
}

// Three settings add fields to the room dialog and a fourth selects the reader with a button of
// its own. The values typed into the fields are then read back from the closed check.
TEST_F(RoomOnTheTerminal, TheFieldsTheSettingsAddAreStoredWithTheCheck)
{
    start();
    for (const char *key : {"Odeme Al da Fatura Unvani Goster", "Odeme Al da Kisi Sayisi Goster",
                            "Cari Hesap Adi Alanina Elle Giris Yapilabilsin"})
        g().WriteSetting(QStringLiteral("Gorunum"), QString::fromUtf8(key), QStringLiteral("1"));
    g().WriteSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"),
                     QStringLiteral("3"));
    openTable(QStringLiteral("06"));
    touchProductByCode(w, g(), QStringLiteral("2002"));
    const qint64 fis = dm().fisCounter();
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        EXPECT_TRUE(d->button(QStringLiteral("KartOku"))->isVisible());
        // With manual entry of the account name switched on, the stay holder's field is hidden and
        // the account name field is used below.
        EXPECT_FALSE(d->stayHolderField()->isVisible());
        typeAndFind(d, d->roomField(), QStringLiteral("101"));
        // The search fills this field with the guest's name, so the cashier's own text is typed
        // after it and replaces it.
        EXPECT_EQ(d->accountNameField()->text(), QStringLiteral("HANS MÜLLER"));
        // Types as the cashier would: the old content is selected so that it is replaced, and the
        // return key finishes the entry.
        const auto type = [](QLineEdit *e, const QString &text) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Return);
        };
        type(d->invoiceTitleField(), QStringLiteral("ACME LTD"));
        type(d->personsField(), QStringLiteral("3"));
        type(d->accountNameField(), QStringLiteral("HANS M."));
        saveShot(d, QStringLiteral("room_TFOdaNo_fields"));
        touchNamed(d, QStringLiteral("YazdirKapat"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck()) << ui.texts().join('|').toStdString();
    const Rows r = g().query(
        QStringLiteral("SELECT FUNVANI, KISI, MUSTERIADI FROM ADISYON WHERE FISCOUNTER = ?"),
        {fis});
    // Stops before the columns of a row that does not exist are read.
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.str(QStringLiteral("FUNVANI")), QStringLiteral("ACME LTD"));
    EXPECT_EQ(r.value(0, QStringLiteral("KISI")).toInt(), 3);
    // The typed name is stored, not the "HANS MÜLLER" that the search had put there.
    EXPECT_EQ(r.str(QStringLiteral("MUSTERIADI")), QStringLiteral("HANS M."));
}

// The same search dialog without a hotel, opened from the card and cash payment dialog. The
// fixture would create hotel data, so this test builds its own demo home and terminal and repeats
// the final check for unexpected dialogs.
TEST(RoomSearchOnTheRestaurantTerminal, ThePaymentDialogsSearchReadsTheChosenAccountsCard)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScriptedUi ui;
    // The home must be filled before the terminal is started on it.
    makeDemoHome(home.path(), ui);
    Modals modals;
    ManualClock clock {QDateTime(QDate::currentDate(), QTime(12, 0))};
    auto t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"), &clock);
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(w, nullptr);
    modals.then<TFMasaIslem>([](TFMasaIslem *d) {
        d->personsField()->setEditText(QStringLiteral("2"));
        QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
    });
    touchTableIcon(w, QStringLiteral("06"));
    ASSERT_TRUE(modals.allDone());
    touchProductByCode(w, t->gateway(), QStringLiteral("2002"));
    bool searched = false;
    modals.then<TFKarttanOdemeAl>([&](TFKarttanOdemeAl *d) {
        modals.first<TFodaSor2>([&](TFodaSor2 *s) {
            searched = true;
            // Outside hotel mode: the accounts only, with the extra boxes.
            EXPECT_FALSE(s->tabs()->isVisible());
            // In hotel mode the dialog opens on tab 0. Here the tabs are hidden, so the user
            // cannot leave the page with index 2.
            EXPECT_EQ(s->tabs()->currentIndex(), 2);
            QTest::keyClicks(s->textField(), QStringLiteral("can"));
            ASSERT_EQ(s->grid()->rowCount(), 1);
            QTest::mouseClick(s->chooseButton(), Qt::LeftButton);
        });
        touchNamed(d, QStringLiteral("OdaAra"));
        // The search returns the account's card number, and the dialog reads it at once: the name
        // is there without a further touch.
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("U802"));
        EXPECT_EQ(d->accountNameLabel()->text(), QStringLiteral("CAN ÜYE"));
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(searched);
    // As in the fixture, the terminal is closed before the list is checked, so a dialog that
    // appears during shutdown is counted too.
    t.reset();
    EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
}
