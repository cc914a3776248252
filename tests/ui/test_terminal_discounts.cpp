// Happy hour and discounts on the real terminal: the demo home, the real start-up with a
// clock the test moves, touches on the main window and on the dialogs it opens.

#include "TFHappyHourFiyat.h"
#include "TFIndSor.h"
#include "TFIndirimMenusu.h"
#include "TFIndirimTablosu.h"
#include "TFIndirimTanimlari.h"
#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "TFMusteriCokluIndirim.h"
#include "TFOpsiyon.h"
#include "TFSifreGiris.h"
#include "login/passwords.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace zadu;
using namespace zadu::test;

namespace {

// Runs happy hour, discount and payment scenarios on a demo terminal whose time comes from the
// fixture's own clock. A test logs in with start() before it uses w, dm() or g(), then opens a
// table and adds products. The step for a dialog is queued in modals before the touch that opens
// it, and modals.allDone() afterwards shows that the queued steps ran. Results are read from the
// open check through dm(), from the database through g(), and from the messages collected in ui,
// which keep adding up until ui.clear().
class TerminalDiscounts : public DemoTerminalTest
{
protected:
    // Hands the base fixture the manual clock, so that clock.set() in a test moves the time by
    // which the running terminal decides on happy hour.
    Clock *terminalClock() override { return &clock; }
    void start(const QString &password = QStringLiteral("9999"))
    {
        // The default 9999 is the password that opens the X report without an override in the
        // other demo tests; 1111 is asked for one there.
        DemoTerminalTest::start(password);
    }
    // Relies on a new product being added as the last line. The check needs at least one line,
    // because an empty one would give index -1.
    double lastPrice() { return dm().line(dm().lineCount() - 1).num("BIRIMFIYAT"); }
    // Finds the label by its caption and returns the visibility of the first match. A missing
    // label also returns false, but adds a failure, so EXPECT_FALSE(happyHourLabel()) cannot pass
    // merely because the caption changed.
    bool happyHourLabel()
    {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("Happy Hour Devrede"))
                return l->isVisible();
        ADD_FAILURE() << "no happy-hour label";
        return false;
    }

    // Noon lies before the demo's happy hour, which the price list shows as starting at 17:00. A
    // test that does not move the clock therefore gets list prices.
    ManualClock clock {QDateTime(QDate::currentDate(), QTime(12, 0))};
};

// Visits three tables in turn and saves each of the first two checks before opening the next, so
// that the way happy hour began on one check can be told apart from the state of the following
// one.
TEST_F(TerminalDiscounts, HappyHourByClockAndByHand)
{
    start();
    // In the window the small beer costs 75 % of its 140.
    clock.set(QDateTime(QDate::currentDate(), QTime(18, 0)));
    openTable(QStringLiteral("01"));
    addProduct(QStringLiteral("6002"));
    EXPECT_DOUBLE_EQ(lastPrice(), 105.0);
    EXPECT_TRUE(happyHourLabel());
    saveShot(w, QStringLiteral("discounts_happyhour_label"));
    ASSERT_TRUE(dm().SaveCheck());

    // At noon only by hand, and only on an empty check.
    clock.set(QDateTime(QDate::currentDate(), QTime(12, 0)));
    openTable(QStringLiteral("02"));
    // The clock is back at noon, so the label from table 01 has to be gone although that check was
    // sold at happy-hour prices.
    EXPECT_FALSE(happyHourLabel());
    touchNamed(w, QStringLiteral("keyHH"));
    // The whole list is compared, so any further "pos" message up to this point would fail the
    // test as well.
    EXPECT_EQ(ui.texts("pos"),
              QStringList {"Bu Adisyon için Happy Hour Uygulaması Başlatıldı....."});
    addProduct(QStringLiteral("6001"));
    // 120 is the reduced price: the same product costs 180 on table 04 below, where happy hour is
    // not running.
    EXPECT_DOUBLE_EQ(lastPrice(), 120.0);
    EXPECT_TRUE(happyHourLabel());
    ASSERT_TRUE(dm().SaveCheck());

    // The next table's guest pays the list price; "HH" there with a line only informs.
    openTable(QStringLiteral("04"));
    // Happy hour started by hand belongs to the check of table 02 and must not carry over to this
    // one.
    EXPECT_FALSE(happyHourLabel());
    addProduct(QStringLiteral("6001"));
    EXPECT_DOUBLE_EQ(lastPrice(), 180.0);
    // Without this the start message of table 02 would still be in the list, and the exact
    // comparison below would fail.
    ui.clear();
    touchNamed(w, QStringLiteral("keyHH"));
    EXPECT_EQ(ui.texts("pos"),
              QStringList {"Happy Hour Uygulamasını Adisyon Boş İken Başlatabilirsiniz..."});
    addProduct(QStringLiteral("6002"));
    // The refused key press changed nothing: the small beer costs its full 140 here, against 105
    // on table 01.
    EXPECT_DOUBLE_EQ(lastPrice(), 140.0);
}

} // namespace

namespace {

// Opens the discount menu three times on the same check of 100: cancelled, applied for some of the
// persons, and applied above the maximum. The order matters, as the first part expects a rate of 0
// and the later ones build on the unchanged lines.
TEST_F(TerminalDiscounts, DiscountMenuPerPersonCapAndCancel)
{
    start();
    // The second argument is the number of persons, which the menu later offers as 4 in its
    // persons field.
    openTable(QStringLiteral("01"), QStringLiteral("4"));
    addProduct(QStringLiteral("2007")); // ÇAY 25
    addProduct(QStringLiteral("2007"));
    addProduct(QStringLiteral("2007"));
    addProduct(QStringLiteral("2007"));
    ASSERT_DOUBLE_EQ(dm().header().num("TOPLAM"), 100);

    // "&Vazgeç" after a change: the header is as it was.
    modals.then<TFIndirimMenusu>([](TFIndirimMenusu *d) {
        auto *preset = d->findChild<QRadioButton *>(QStringLiteral("preset20"));
        // A radio button reacts on its indicator and text, not over its whole width, so the click
        // goes 8 pixels from the left edge at half height. The default click in the centre could
        // miss.
        QTest::mouseClick(preset, Qt::LeftButton, {}, QPoint(8, preset->height() / 2));
        // The dialog shows the new net total, 100 less 20 %, before anything is applied, which
        // makes the cancel that follows a real test of restoring the header.
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("netTotal"))->text(), "80.00");
        QTest::mouseClick(d->button(QStringLiteral("&Vazgeç")), Qt::LeftButton);
    });
    touchNamed(w, QStringLiteral("discountButton"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_DOUBLE_EQ(dm().header().num("INDORAN"), 0);
    EXPECT_DOUBLE_EQ(dm().header().num("TOPLAM"), 100);

    // 2 of 4 persons at 50 %, typed on the calculator's digits; a letter is refused.
    modals.then<TFIndirimMenusu>([](TFIndirimMenusu *d) {
        auto *pages = d->findChild<QTabWidget *>(QStringLiteral("pages"));
        pages->setCurrentIndex(2);
        EXPECT_EQ(d->personsField()->text(), "4");
        d->personsField()->setFocus();
        QWidget *calc = pages->widget(2);
        // The prefilled 4 is removed first, so that the digit 2 becomes the whole entry. The
        // buttons are looked up inside this page, so one with the same caption on another page
        // cannot be taken by mistake.
        QTest::mouseClick(captionedButton(calc, QStringLiteral("Sil")), Qt::LeftButton);
        QTest::mouseClick(captionedButton(calc, QStringLiteral("2")), Qt::LeftButton);
        QTest::keyClicks(d->personsField(), QStringLiteral("K"));
        EXPECT_EQ(d->personsField()->text(), "2");
        d->personRateField()->setCurrentText(QStringLiteral("50"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("hesapla")), Qt::LeftButton);
        EXPECT_EQ(d->explanationField()->text(), "2 kişi için %50");
        saveShot(d, QStringLiteral("discounts_menu"));
        QTest::mouseClick(d->button(QStringLiteral("İndirimi &Uygula")), Qt::LeftButton);
    });
    touchNamed(w, QStringLiteral("discountButton"));
    ASSERT_TRUE(modals.allDone());
    // The rate for some of the persons becomes one rate for the whole check: 50 % for 2 of 4
    // persons is 50 * 2 / 4 = 25 %, which takes 100 down to 75.
    EXPECT_DOUBLE_EQ(dm().header().num("INDORAN"), 25);
    EXPECT_EQ(dm().header().str("INDSEBEP"), "2 kişi için %50");
    EXPECT_DOUBLE_EQ(dm().header().num("TOPLAM"), 75);

    // 150 % ends at the maximum, with its message.
    ui.clear();
    modals.then<TFIndirimMenusu>([](TFIndirimMenusu *d) {
        d->rateField()->setEditText(QStringLiteral("150"));
        // setEditText() does not emit editingFinished(), which Qt sends on Return or when the
        // field loses focus. The test emits it so that the dialog handles the 150 as a finished
        // entry.
        emit d->rateField()->lineEdit()->editingFinished();
        QTest::mouseClick(d->button(QStringLiteral("İndirimi &Uygula")), Qt::LeftButton);
    });
    touchNamed(w, QStringLiteral("discountButton"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_DOUBLE_EQ(dm().header().num("INDORAN"), 100);
    EXPECT_TRUE(ui.texts("pos").contains("Maximum İndirim Oranı Aşıldı!.."));
    ASSERT_TRUE(dm().SaveCheck());
    // dm().header() is the check in memory; this reads the stored row back, so the capped rate
    // must have been written by SaveCheck() and not just displayed.
    EXPECT_DOUBLE_EQ(
        g().LookupFloat("SELECT INDORAN FROM ADISYON WHERE FISCOUNTER = ?", {dm().fisCounter()}),
        100);
}

TEST_F(TerminalDiscounts, DefinitionChosenWithAReason)
{
    start();
    // With this setting the same discount button opens the list of definitions instead of the
    // discount menu used in the test above.
    g().WriteSetting("Adisyon", "Tanimli Indirimleri Kullan", "1");
    openTable(QStringLiteral("01"));
    addProduct(QStringLiteral("2007"));
    modals.then<TFIndirimTanimlari>([this](TFIndirimTanimlari *d) {
        // An ASSERT inside a step leaves only the lambda, not the test, which is why the test body
        // makes its own checks after the touch.
        ASSERT_EQ(d->list()->count(), 1);
        EXPECT_EQ(d->list()->item(0)->text(), "ÖĞRENCİ İNDİRİMİ");
        for (const char *k : {"A", "B", "C", "D", "E"})
            QTest::mouseClick(d->button(QString::fromUtf8(k)), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("İndirimi Seç")), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()); // five letters: refused
        // value(0) gives an empty string when no message arrived, so the comparison fails normally
        // instead of reading past the end of the list.
        EXPECT_EQ(ui.texts("pos").value(0),
                  "İndirim Sebebini Yazınız \nLütfen En Az 6 Harf Giriniz");
        // The refusal keeps the five letters typed so far, and this one makes six, the minimum. It
        // also shows that a Turkish letter counts as one character and reaches the reason
        // unchanged.
        QTest::mouseClick(d->button(QStringLiteral("Ş")), Qt::LeftButton);
        saveShot(d, QStringLiteral("discounts_definitions"));
        QTest::mouseClick(d->button(QStringLiteral("İndirimi Seç")), Qt::LeftButton);
    });
    touchNamed(w, QStringLiteral("discountButton"));
    ASSERT_TRUE(modals.allDone());
    // The test does not call SaveCheck() here, so the chosen definition must already be in the
    // stored check once the dialog has closed.
    EXPECT_EQ(
        g().LookupInteger("SELECT SECINDID FROM ADISYON WHERE FISCOUNTER = ?", {dm().fisCounter()}),
        1);
    EXPECT_EQ(dm().header().str("INDSEBEP"), "ABCDEŞ");
}

TEST_F(TerminalDiscounts, SeveralCustomersShareTheDiscount)
{
    start();
    // Switches the discount button to the dialog for several customers, which takes as many
    // customers as the table has persons, here 2.
    g().WriteTerminalSetting("Sistem", "Musteri Coklu Indirim Sistemi aktif", "1");
    openTable(QStringLiteral("01"), QStringLiteral("2"));
    for (int i = 0; i < 4; ++i)
        addProduct(QStringLiteral("2007"));
    // The customer tiles are named after the database id, so the test looks the id up by the
    // customer's name instead of relying on fixed numbers.
    const auto id = [this](const char *n) {
        return QString::number(g().LookupInteger("SELECT MUSTERIID FROM MUSTERI WHERE UNVAN = ?",
                                                 {QString::fromUtf8(n)}));
    };
    modals.then<TFMusteriCokluIndirim>([&](TFMusteriCokluIndirim *d) {
        QTest::mouseClick(d->button(QStringLiteral("B")), Qt::LeftButton);
        ASSERT_EQ(d->customerTiles().size(), 1);
        // Removes the letter B again, which lifts the filter. The three customers touched next are
        // not all among the tiles that B leaves.
        QTest::mouseClick(d->button(QStringLiteral("Sil")), Qt::LeftButton);
        EXPECT_EQ(d->customerTiles().size(), 5); // the demo's five customers
        QTest::mouseClick(d->findChild<QPushButton *>("customer_" + id("CEREN ECZANESİ")),
                          Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton *>("customer_" + id("AKIN TEKSTİL")),
                          Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton *>("customer_" + id("BORA YAPI")),
                          Qt::LeftButton);
        EXPECT_EQ(ui.texts("pos").value(0), "Kuver Sayısı Dolduruldu.");
        // Three customers were touched but the table has two covers, so the third adds no row.
        EXPECT_EQ(d->rows()->rowCount(), 2);
        saveShot(d, QStringLiteral("discounts_customers"));
        QTest::mouseClick(d->button(QStringLiteral("&Kaydet")), Qt::LeftButton);
    });
    touchNamed(w, QStringLiteral("discountButton"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_DOUBLE_EQ(dm().header().num("INDORAN"), 7.5); // (2.50 + 5.00) of 100
    // The two amounts make 7.50 off 100, kept as a single rate of 7.5 on the header, which leaves
    // 92.5.
    EXPECT_DOUBLE_EQ(dm().header().num("TOPLAM"), 92.5);
}

} // namespace

namespace {

// Takes a discount from within the payment window and checks that it reaches just the lines its
// definition covers. One line of each kind is on the check: a drink, a drink at happy hour and a
// main course.
TEST_F(TerminalDiscounts, PaymentPutsTheChosenDefinitionOnItsGroupsLines)
{
    start();
    g().WriteSetting("Adisyon", "Tanimli Indirimleri Kullan", "1");
    g().WriteSetting("Gorunum", "Manual Indirim Aktif", "1");
    // Turkish coffee is at happy hour all day: that line keeps its price undiscounted.
    g().exec("INSERT INTO HHOUR (STOKID, DEPART, HORAN, HBASSAAT, HBITSAAT, GUNLER) VALUES (?, "
             "'01', 50, ?, ?, '1234567')",
             {stokId("2008"), QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
              QDateTime(QDate(1899, 12, 30), QTime(23, 59))});
    openTable(QStringLiteral("01"));
    addProduct(QStringLiteral("2007")); // ÇAY 25, drinks
    addProduct(QStringLiteral("2008")); // TÜRK KAHVESİ 80 at 50 %: 40
    addProduct(QStringLiteral("4001")); // a main course: not in the definition
    // Taken with the coffee already at 40, so the amounts expected below need not know the price
    // of the main course.
    const double before = dm().header().num("TOPLAM");
    // Kept before the payment closes the check, so that the queries below do not depend on dm()
    // still holding it.
    const qint64 fis = dm().fisCounter();
    modals.then<TFKarttanOdemeAl>([](TFKarttanOdemeAl *d) {
        d->pages()->setCurrentIndex(0); // "Açık Hesap"
        EXPECT_TRUE(d->button(QStringLiteral("IndirimSec"))->isVisible());
        saveShot(d, QStringLiteral("discounts_payment"));
        // This opens the definition list, whose step is queued second for that reason. The
        // discount comes before the cash button, because ONAKIT is expected to equal the reduced
        // total.
        QTest::mouseClick(d->button(QStringLiteral("Indirim")), Qt::LeftButton);
        QTest::mouseClick(d->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    modals.then<TFIndirimTanimlari>([](TFIndirimTanimlari *d) {
        d->reasonField()->setText(QStringLiteral("ÖĞRENCİ KARTI"));
        QTest::mouseClick(d->button(QStringLiteral("İndirimi Seç")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    const Rows lines
        = g().query("SELECT S.INDORAN, K.KODU FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
                    "WHERE S.FISCOUNTER = ? ORDER BY K.KODU",
                    {fis});
    ASSERT_EQ(lines.count(), 3);
    // The rate on a line is a fraction, 0.10 for 10 %, while the header's INDORAN in the tests
    // above is a percentage such as 25.
    EXPECT_DOUBLE_EQ(lines.value(0, "INDORAN").toDouble(), 0.10); // 2007
    EXPECT_DOUBLE_EQ(lines.value(1, "INDORAN").toDouble(), 0); // 2008, happy hour
    EXPECT_DOUBLE_EQ(lines.value(2, "INDORAN").toDouble(), 0); // 4001
    const Rows h = g().query(
        "SELECT TOPLAM, SECINDID, INDSEBEP, ONAKIT FROM ADISYON WHERE FISCOUNTER = ?", {fis});
    ASSERT_EQ(h.count(), 1);
    // 10 % of the tea's 25 is 2.5; the coffee and the main course add nothing to the discount.
    EXPECT_DOUBLE_EQ(h.num("TOPLAM"), before - 2.5);
    EXPECT_DOUBLE_EQ(h.num("ONAKIT"), before - 2.5);
    EXPECT_EQ(h.integer("SECINDID"), 1);
    EXPECT_EQ(h.str("INDSEBEP"), "ÖĞRENCİ KARTI");
}

} // namespace

namespace {

TEST_F(TerminalDiscounts, MemberLookupFromTheOptions)
{
    // The first options dialog: a terminal without the hotel integration.
    makeDemoHome(home.path(), ui,
                 {{"Gorunum|Indirim Sor Butonu Aktif", "1"},
                  {"Entegrasyon|Otel/Restoran/Uye (0/1/2)", "0"}});
    start();
    // Both names begin with DE and the card numbers differ in the last digit, so each search below
    // has to tell the two members apart by its full entry.
    g().exec("INSERT INTO MISAFIR (ADI, KARTNO, INDORAN) VALUES ('DENİZ KAYA', '555', 12), ('DEMET "
             "AK', '556', 8)");
    const qint64 mid = g().LookupInteger("SELECT MID FROM MISAFIR WHERE KARTNO = '555'");
    openTable(QStringLiteral("01"));
    addProduct(QStringLiteral("2007"));
    // Starts from no customer, so that the last check can show that the member is linked through
    // MID and leaves MUSTERIID alone.
    dm().header().set("MUSTERIID", 0);
    modals.then<TFOpsiyon>([](TFOpsiyon *d) { touchButton(d, QStringLiteral("İndirim Sor")); });
    modals.then<TFIndSor>([](TFIndSor *d) {
        for (const char *k : {"D", "E", "N"})
            QTest::mouseClick(d->button(QString::fromUtf8(k)), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("Uye Sor")), Qt::LeftButton);
        EXPECT_EQ(d->list()->rowCount(), 1);
        QTest::keyClicks(d->cardField(), QStringLiteral("556"));
        // Typing a card number empties the name field. DEN left standing there would not fit the
        // holder of card 556, DEMET AK.
        EXPECT_TRUE(d->nameField()->text().isEmpty());
        QTest::keyClick(d->cardField(), Qt::Key_Return);
        ASSERT_EQ(d->list()->rowCount(), 1);
        EXPECT_EQ(d->list()->item(0, 0)->text(), "DEMET AK");
        // The card number is removed before the next search by name, since it belongs to the other
        // member.
        d->cardField()->clear();
        for (const char *k : {"K", "A", "Y"})
            QTest::mouseClick(d->button(QString::fromUtf8(k)), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("Uye Sor")), Qt::LeftButton);
        // KAY stands in the middle of DENİZ KAYA, so the search matches inside the name and not
        // just at its beginning.
        ASSERT_EQ(d->list()->rowCount(), 1);
        saveShot(d, QStringLiteral("discounts_member"));
        QTest::mouseClick(d->button(QStringLiteral("&İndirimi Adisyona Aktar")), Qt::LeftButton);
    });
    touchButton(w, QStringLiteral("&Opsiyonlar"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_DOUBLE_EQ(dm().header().num("INDORAN"), 12);
    EXPECT_EQ(dm().header().str("MUSTERIADI"), "DENİZ KAYA");
    EXPECT_EQ(dm().header().integer("MID"), mid);
    EXPECT_EQ(dm().header().integer("MUSTERIID"), 0);
}

} // namespace

namespace {

TEST_F(TerminalDiscounts, HappyHourPriceListFromTheMenu)
{
    start();
    g().WriteSetting("Sistem", "Happy Hour Fiyat Listesi",
                     QString()); // no password on this terminal
    QAction *item = nullptr;
    // Looks one level deep, in the menus directly on the menu bar; entries without a menu are
    // skipped because menu() is null for them.
    for (QAction *top : w->menuBar()->actions())
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == QStringLiteral("Happy Hour Fiyat Tanımlama"))
                    item = a;
    ASSERT_NE(item, nullptr);
    modals.then<TFHappyHourFiyat>([this](TFHappyHourFiyat *d) {
        ASSERT_EQ(d->list()->rowCount(), 2); // the demo's two beers
        EXPECT_EQ(d->list()->item(0, 2)->text(), "BİRA 50 CL");
        EXPECT_EQ(d->list()->item(0, 8)->text(), "17:00");
        d->list()->selectAll();
        QAction *update = nullptr;
        for (QAction *a : d->menus()->actions())
            if (a->text() == QStringLiteral("Seçili Ürünleri Update Et"))
                update = a;
        ASSERT_NE(update, nullptr);
        // The step for the nested dialog is queued here, just before the trigger that opens it,
        // because the step of the price list is already running.
        modals.first<HappyHourUpdateDialog>([](HappyHourUpdateDialog *u) {
            u->rateField()->setText(QStringLiteral("abc"));
            QTest::mouseClick(u->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
        });
        update->trigger();
        EXPECT_EQ(ui.texts("error").size(), 1); // unreadable rate: nothing written
        modals.first<HappyHourUpdateDialog>([](HappyHourUpdateDialog *u) {
            u->fromField()->setTime(QTime(20, 0));
            u->toField()->setTime(QTime(22, 0));
            u->rateField()->setText(QStringLiteral("50"));
            // Weekdays are written as a string of digits, so 67 stands for days 6 and 7. A digit
            // such as 9 is refused further down.
            u->daysField()->setText(QStringLiteral("67"));
            QTest::mouseClick(u->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
        });
        update->trigger();
        // The rows were not selected again after the refused attempt, so the selection must have
        // lasted. The second row is checked here and the first through its record page, which
        // shows that the update reached both.
        EXPECT_EQ(d->list()->item(1, 9)->text(), "22:00");
        // The record page of the first row: a wrong weekday is refused, the page stays.
        d->list()->setCurrentCell(0, 0);
        modals.first<HappyHourRecordDialog>([this](HappyHourRecordDialog *k) {
            EXPECT_EQ(k->rateField()->text(), "50");
            EXPECT_EQ(k->fromField()->time(), QTime(20, 0));
            k->priceField()->setText(QStringLiteral("99"));
            k->daysField()->setText(QStringLiteral("9"));
            QTest::mouseClick(k->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
            EXPECT_TRUE(k->isVisible());
            // The messages were not cleared, so 2 is the unreadable rate from before plus this
            // weekday.
            EXPECT_EQ(ui.texts("error").size(), 2);
            k->daysField()->setText(QStringLiteral("5"));
            saveShot(k, QStringLiteral("discounts_happyhour_record"));
            QTest::mouseClick(k->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
        });
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("edit")), Qt::LeftButton);
        EXPECT_EQ(d->list()->item(0, 6)->text(), "99");
        EXPECT_EQ(d->list()->item(0, 10)->text(), "5");
        saveShot(d, QStringLiteral("discounts_happyhour_list"));
        d->accept();
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    // The update gave both beers 50 % on days 67; the record page then moved one to day 5 with a
    // price of 99. One row of each kind shows that the single edit did not touch the other beer.
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM HHOUR WHERE HORAN = 50 AND GUNLER = '67'"),
              1);
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM HHOUR WHERE HORAN = 50 AND GUNLER = '5' "
                                "AND HFIYAT = 99"),
              1);
}

TEST_F(TerminalDiscounts, DiscountTableFromTheMenuBehindItsPassword)
{
    start();
    StorePassword(g(), "Sistem", "Indirim Tanimlari", "4321");
    QAction *item = nullptr;
    for (QAction *top : w->menuBar()->actions())
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == QStringLiteral("İndirim Tanımları"))
                    item = a;
    ASSERT_NE(item, nullptr);
    const qint64 before = g().LookupInteger("SELECT COUNT(*) FROM INDTANIM");

    // A wrong password opens nothing.
    const auto typePassword = [this](const char *typed) {
        // Queues the password step and leaves opening the window to the caller. The step keeps the
        // bare pointer and runs later, so pass a string literal, not the buffer of a temporary.
        modals.then<TFSifreGiris>([typed](TFSifreGiris *p) {
            p->passwordField()->setText(QString::fromLatin1(typed));
            p->accept();
        });
    };
    typePassword("1111");
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    // The table opening despite the wrong password would be a window without a step, so an empty
    // list shows that it stayed closed.
    EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join(" / ").toStdString();
    EXPECT_EQ(ui.texts("info").size(), 1);
    ui.clear();

    g().exec("UPDATE DEPART SET ISLEMTURU = 1 WHERE KODU = '01'");
    typePassword("4321");
    modals.then<TFIndirimTablosu>([this, before](TFIndirimTablosu *d) {
        ASSERT_EQ(d->list()->rowCount(), int(before));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("add")), Qt::LeftButton);
        EXPECT_EQ(d->field("SAAT1")->text(), "00:00");
        EXPECT_EQ(d->field("SAAT2")->text(), "23:59");
        // The year comes from the test's clock, so the expected first of January holds in whatever
        // year the test runs.
        EXPECT_EQ(d->field("BASTARIH")->text(),
                  QStringLiteral("01.01.") + QString::number(clock.now().date().year()));
        d->field("INDADI")->setText(QStringLiteral("ÖĞRENCİ"));
        // The excessive rate is accepted by the field and refused when saving, so the record can
        // be completed first.
        d->field("INDORAN")->setText(QStringLiteral("150"));
        d->posField()->setChecked(true);
        // The department list, ticked in "Liste".
        modals.first<DiscountCodeListDialog>([](DiscountCodeListDialog *l) {
            ASSERT_GT(l->entries()->count(), 0);
            QListWidgetItem *it = l->entries()->item(0);
            EXPECT_TRUE(it->text().startsWith(QStringLiteral("01 ")));
            it->setCheckState(Qt::Checked);
            QTest::mouseClick(l->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        });
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("pick_DEPART")),
                          Qt::LeftButton);
        // The column receives the bare code, although the entry in the list starts with 01 and
        // goes on after a space.
        EXPECT_EQ(d->field("DEPART")->text(), "01");
        // Over 100 % is refused; 15 % is written.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
        EXPECT_EQ(ui.texts("error").size(), 1);
        d->field("INDORAN")->setText(QStringLiteral("15"));
        // The emptied end date must be stored as NULL, which the query at the end asks for.
        d->field("SONTARIH")->clear(); // open-ended
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("save")), Qt::LeftButton);
        // Exactly one more row: the refused save added none, and the corrected one was not
        // inserted twice.
        EXPECT_EQ(d->list()->rowCount(), int(before) + 1) << ui.texts().join(" / ").toStdString();
        EXPECT_NE(d->currentId(), 0);
        // Reopening the list ticks what the column holds.
        modals.first<DiscountCodeListDialog>([](DiscountCodeListDialog *l) {
            EXPECT_EQ(l->entries()->item(0)->checkState(), Qt::Checked);
            // Leaving with reject() must not change the column, which still has to hold 01 in the
            // final query.
            l->reject();
        });
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("pick_DEPART")),
                          Qt::LeftButton);
        saveShot(d, QStringLiteral("discounts_definition_table"));
        d->accept();
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    // All conditions are in one query, so the values must have landed together in a single row.
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM INDTANIM WHERE INDADI = ? AND INDORAN = 15 "
                                "AND DEPART = '01' AND POSIND = 1 AND SONTARIH IS NULL",
                                {QStringLiteral("ÖĞRENCİ")}),
              1);
}

} // namespace
