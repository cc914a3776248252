// The account side of the payment dialog offscreen: the customer cards screen opened
// from "Ka&rtlar", editing cards, the points statement and the letter keys.

#include "login/formrights.h"
#include "login/session.h"
#include "payment/paymentfixture.h"
#include "ui/TFCariKartlar.h"
#include "ui/TFDovizOdeme.h"
#include "ui/TFKarttanOdemeAl.h"
#include "ui/TFPKart.h"
#include "ui/TFPuanEkstre.h"
#include "ui/TFUyeOdemeAl.h"
#include "support/shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zadu;
using namespace zadu::test;

namespace {


// Runs fn on the modal window that the next action opens, then closes that window.
template <class W>
void onNextModal(const std::function<void(W &)> &fn, bool *seen)
{
    // The zero timer waits until an event loop runs, so this is called before the click that opens
    // the dialog; the callback then fires inside the dialog's own modal loop while that click is
    // still blocked. fn is copied because the callback outlives this call, whereas seen is a bare
    // pointer and must stay alive until the timer has fired.
    QTimer::singleShot(0, [fn, seen] {
        // The cast gives null both when no modal window is open and when the open one is of
        // another class; in either case *seen keeps the caller's value.
        auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!w)
            return;
        *seen = true;
        QTest::qWaitForWindowExposed(w);
        fn(*w);
        // Ends the modal loop so that the click which opened the dialog can return; without it the
        // test would hang there.
        w->reject();
    });
}

// Adds a signed-in waiter and three accounts to the payment fixture. The tests refer to these
// accounts by their fixed ids, so changing an id, a balance side or a card number here means
// changing the expected values below.
class PaymentAccountScreens : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        login.userName = QStringLiteral("Ali");
        // The touch login looks the screens' rights up under the waiter's name.
        login.rightsSubject = login.userName;
        login.rightsLevel = 7;
        // Two customer cards (TIP CARI) and one till (TIP KASA). The till is there to be filtered
        // out of the card lists and to turn up as the counter account, CARIID2 = 900, in booked
        // entries.
        run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, CGRUBU, KLIMITI, TIP) VALUES "
            "(500, 'C500', 'Ahmet Yılmaz', '4455', 'UYE', 'DOKTOR', 750, 'CARI'), "
            "(501, 'C501', 'Zeynep Kaya', '4456', 'PERSONEL', 'AVUKAT', 300, 'CARI'), "
            "(900, 'KASA', 'TL KASA', NULL, NULL, NULL, 0, 'KASA')");
    }
    // This check comes to 60,00, which the currency test relies on: 60 / 40 is the 1,50 USD it
    // expects.
    void standardCheck() { openCheck({{1, "2"}, {2, ""}, {3, "2"}}); }
};

} // namespace

TEST_P(PaymentAccountScreens, TheCardsButtonOpensTheCustomerCardsBehindItsPassword)
{
    db->WriteSetting("OdemeAl", "Default Sekme (AcıkHesap:0,Doviz:1,ParaUstu:2)", "0");
    standardCheck();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    zadu::test::saveShot(dlg, "payment_dialog_keys");

    bool seen = false;
    QStringList names;
    // The callback runs while the mouse click below is blocked in the dialog, so names is filled
    // by the time the click returns. Moving through the dataset with seek also captures the row
    // order, which the comparison checks.
    onNextModal<TFCariKartlar>(
        [&names](TFCariKartlar &w) {
            for (int i = 0; i < w.dataset().recordCount(); ++i) {
                w.dataset().seek(i);
                names << w.dataset().str("UNVANI");
            }
            zadu::test::saveShot(w, "customer_cards");
        },
        &seen);
    QTest::mouseClick(dlg.button("Kartlar"), Qt::LeftButton);
    ASSERT_TRUE(seen) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(names, QStringList({"Ahmet Yılmaz", "Zeynep Kaya"})) << "till accounts are not customer cards";

    // A wrong named password opens nothing.
    rights.wrongPassword << "Cari Kartlar Listesi";
    // The first click left this true, so it must be reset before the negative case.
    seen = false;
    onNextModal<TFCariKartlar>([](TFCariKartlar &) {}, &seen);
    QTest::mouseClick(dlg.button("Kartlar"), Qt::LeftButton);
    // With no dialog there is no modal loop to fire the queued timer. The wait lets it run and
    // find nothing now, rather than later, when seen would be gone.
    QTest::qWait(20);
    EXPECT_FALSE(seen);
}

TEST_P(PaymentAccountScreens, ANewCardIsACustomerCardAndACardWithoutNumberIsQuestioned)
{
    ScreenRights screenRights(*db);
    TFCariKartlar w(*db, login, screenRights);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Three accounts were inserted; the till is the one left out.
    ASSERT_EQ(w.dataset().recordCount(), 2);
    ASSERT_TRUE(w.actionButton(FormAction::Ekle)->isEnabled());
    QTest::mouseClick(w.actionButton(FormAction::Ekle), Qt::LeftButton);
    w.editor("KODU")->setText("C777");
    w.editor("UNVANI")->setText("Yeni Müşteri");

    // The group button offers the groups in use.
    ui.answers << 1;
    // The queued answer 1 is a zero-based pick from AVUKAT|DOKTOR, so the group field receives
    // DOKTOR.
    QTest::mouseClick(w.groupButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw("Cari Grupları: AVUKAT|DOKTOR"));
    EXPECT_EQ(w.editor("CGRUBU")->text(), "DOKTOR");
    zadu::test::saveShot(w, "customer_card_record");

    // Without a card number: Yes goes back to the number, No saves.
    ui.answers << true;
    // The question is asked while saveRecord runs, so its answer has to be queued beforehand. Yes
    // makes the call return false with nothing inserted, and the record stays open, which lets the
    // second call save the same input.
    EXPECT_FALSE(w.saveRecord());
    EXPECT_TRUE(ui.saw("POS sisteminde kullanmak için KartNosunu vermek ister misiniz ?"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MVX_CARI WHERE KODU = 'C777'"), 0);
    ui.answers << false;
    ASSERT_TRUE(w.saveRecord());
    const Rows r = db->query("SELECT CARIID, TIP, CGRUBU FROM MVX_CARI WHERE KODU = 'C777'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.str("TIP"), "CARI");
    EXPECT_EQ(r.str("CGRUBU"), "DOKTOR");
    // No id was typed, so saving has to supply one; it must be positive and must not reuse that of
    // an existing card.
    EXPECT_GT(r.integer("CARIID"), 0);
    EXPECT_NE(r.integer("CARIID"), 500);

    // A card with its number is saved without the question.
    ui.clear();
    QTest::mouseClick(w.actionButton(FormAction::Ekle), Qt::LeftButton);
    w.editor("KODU")->setText("C778");
    w.editor("KARTNO")->setText("9001");
    ASSERT_TRUE(w.saveRecord());
    // This holds only because the recorded messages were cleared above; the question asked for
    // C777 would otherwise still be in the list.
    EXPECT_TRUE(ui.texts("confirm").isEmpty());
    EXPECT_NE(db->value("SELECT CARIID FROM MVX_CARI WHERE KODU = 'C778'").toLongLong(), r.integer("CARIID"));
}

TEST_P(PaymentAccountScreens, AnAccountEntryIsBookedThroughTheTill)
{
    ScreenRights screenRights(*db);
    TFCariKartlar w(*db, login, screenRights);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.selectDatasetRow(1); // Zeynep Kaya
    // The answers are consumed in the order of the prompts: the kind of entry, the amount, the
    // document number and the text. With 1 as the first answer the amount lands in ALACAK, and the
    // decimal comma in 125,5 must be read as 125.5.
    ui.answers << 1 << "125,5" << "E-1" << "Avans";
    ASSERT_TRUE(w.accountEntry()) << ui.texts().join(" / ").toStdString();
    const Rows r = db->query("SELECT CARIID, CARIID2, ISLTUR, ALACAK, BORC, EVRAKNO, ACIKLAMA FROM CARIISL");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.integer("CARIID"), 501);
    EXPECT_EQ(r.integer("CARIID2"), 900);
    EXPECT_EQ(r.str("ISLTUR"), "KASA");
    EXPECT_DOUBLE_EQ(r.num("ALACAK"), 125.5);
    EXPECT_DOUBLE_EQ(r.num("BORC"), 0);
    EXPECT_EQ(r.str("EVRAKNO"), "E-1");
    EXPECT_EQ(r.str("ACIKLAMA"), "Avans");
    // Cancelled at the amount: nothing booked.
    ui.answers << 0 << QVariant();
    // An empty QVariant stands for a cancelled prompt. The entry is dropped after the first
    // answer, so the count stays at the one row booked above.
    EXPECT_FALSE(w.accountEntry());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL"), 1);
}

TEST_P(PaymentAccountScreens, ThePointsStatementListsTheCustomersMovements)
{
    db->WriteSetting("Sistem", "Para Puan Uygulamasi Aktif", "1");
    standardCheck();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    bool seen = false;
    // No card has been read yet, so the click should give the message asking for one and open no
    // statement.
    onNextModal<TFPuanEkstre>([](TFPuanEkstre &) {}, &seen);
    QTest::mouseClick(dlg.button("PuanEkstre"), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(seen);
    EXPECT_TRUE(ui.saw("Kartı Okutunuz!"));

    // The third row belongs to customer 501 and must not appear in the statement of 500. Date and
    // time are bound as separate values, two per row, so the parameters have to stay in row order.
    run("INSERT INTO POSPARAPUAN (CARIID, TARIH, SAAT, ADISYONFISCOUNTER, PUAN, HARCAMA) VALUES "
        "(500, ?, ?, 1000007, 12.5, 0), (500, ?, ?, 1000009, 0, 4), (501, ?, ?, 1000010, 99, 0)",
        {QDateTime(QDate(2026, 12, 14), QTime()), QDateTime(QDate(2026, 12, 14), QTime(20, 15, 30)),
         QDateTime(QDate(2026, 12, 15), QTime()), QDateTime(QDate(2026, 12, 15), QTime(13, 5, 0)),
         QDateTime(QDate(2026, 12, 15), QTime()), QDateTime(QDate(2026, 12, 15), QTime(14, 0, 0))});
    dlg.cardField()->setText("4455");
    EXPECT_FALSE(dlg.cardField()->displayText().contains("4455")); // read or typed, it is not shown
    // Return makes the dialog look up the card: 4455 belongs to account 500, which is then written
    // to the check as MUSTERIID. The statement opened below depends on that.
    QTest::keyClick(dlg.cardField(), Qt::Key_Return);
    ASSERT_EQ(h().integer("MUSTERIID"), 500);
    QStringList rows;
    onNextModal<TFPuanEkstre>(
        [&rows](TFPuanEkstre &w) {
            EXPECT_EQ(w.windowTitle(), "Para Puan Ekstre");
            for (int r = 0; r < w.grid()->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < w.grid()->columnCount(); ++c)
                    cells << w.grid()->item(r, c)->text();
                rows << cells.join('|');
            }
            // A bit test on the trigger flags: double-clicking a cell must not start editing, as
            // the statement is for reading.
            EXPECT_FALSE(w.grid()->editTriggers() & QAbstractItemView::DoubleClicked);
            zadu::test::saveShot(w, "points_statement");
        },
        &seen);
    QTest::mouseClick(dlg.button("PuanEkstre"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(rows, QStringList({"14.12.2026|20:15:30|1000007|12,50|0,00", "15.12.2026|13:05:00|1000009|0,00|4,00"}));
}

TEST_P(PaymentAccountScreens, TheKeypadWritesLettersIntoTheFocusedField)
{
    db->WriteSetting("OdemeAl", "Default Sekme (AcıkHesap:0,Doviz:1,ParaUstu:2)", "0");
    standardCheck();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A field can hold keyboard focus only in an active window, and the keypad writes into the
    // focused field. The text check below therefore also shows that clicking the keys does not
    // send the letters elsewhere.
    dlg.activateWindow();
    dlg.cardField()->setFocus();
    for (const char *k : {"key_Q", "key_/", "key_4", "key_Z"})
        QTest::mouseClick(dlg.button(k), Qt::LeftButton);
    EXPECT_EQ(dlg.cardField()->text(), "Q/4Z");
    // One press empties the whole field, all four characters of Q/4Z, not just the last one.
    QTest::mouseClick(dlg.button("key_Sil"), Qt::LeftButton);
    EXPECT_TRUE(dlg.cardField()->text().isEmpty());
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_NE(dlg.button(QStringLiteral("key_") + QLatin1Char(c)), nullptr) << c;
}

TEST_P(PaymentAccountScreens, TheForeignCurrencyDialogShowsTheRateAndTheChange)
{
    // The EURO rate is 0 on purpose, to exercise the fallback rate checked further down.
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR1) VALUES (?, 'USD', 40), (?, 'EURO', 0)",
        {QDate(2026, 12, 15), QDate(2026, 12, 15)});
    standardCheck();
    // Puts the whole 60,00 into cash before the dialog is built, which gives it an amount to
    // convert.
    pay->fullAmount(PayColumn::Nakit);
    const qint64 fis = dm->fisCounter();
    {
        TFDovizOdeme d(*pay);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.currencyTabs()->setCurrentIndex(2); // USD
        EXPECT_EQ(d.valueLabel("Nakit")->text(), "1,50");
        EXPECT_EQ(d.valueLabel("Toplam")->text(), "1,50");
        EXPECT_EQ(d.unitLabel(4)->text(), "USD");
        // Clears the field first so that the 2 typed next is the whole amount.
        QTest::mouseClick(d.button("key_Sil"), Qt::LeftButton);
        QTest::mouseClick(d.button("key_2"), Qt::LeftButton);
        EXPECT_EQ(d.amountField()->text(), "2");
        // 2 USD × 40 = 80,00, less the 60,00 due, leaves 20 in change.
        EXPECT_TRUE(d.changeLabel()->text().startsWith("20")) << d.changeLabel()->text().toStdString();
        zadu::test::saveShot(d, "foreign_currency");
        // A rate of 0 counts as 1.
        d.currencyTabs()->setCurrentIndex(1);
        EXPECT_EQ(d.valueLabel("Nakit")->text(), "60,00");
        // The currency must be switched back before accepting, because the selected tab decides
        // the code and rate stored with the check.
        d.currencyTabs()->setCurrentIndex(2);
        QTest::mouseClick(d.button("key_Sil"), Qt::LeftButton);
        QTest::mouseClick(d.button("key_2"), Qt::LeftButton);
        QTest::mouseClick(d.button("OdemeAl"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const Rows r = db->query("SELECT DOVIZTOPLAM, DTURU, DOVIZKURU FROM ADISYON WHERE FISCOUNTER = ?", {fis});
    // The amount is stored in the foreign currency, 2, not as its value of 80,00; the rate is kept
    // beside it.
    EXPECT_DOUBLE_EQ(r.num("DOVIZTOPLAM"), 2);
    EXPECT_EQ(r.str("DTURU"), "USD");
    EXPECT_DOUBLE_EQ(r.num("DOVIZKURU"), 40);

    // "&Vazgeç" drops what the dialog changed; the check stays current.
    {
        TFDovizOdeme d(*pay);
        d.show();
        // Selecting EURO gives the cancel something to undo. The check must still carry USD from
        // the accepted dialog, both in the loaded header and in the database row.
        d.currencyTabs()->setCurrentIndex(1); // EURO
        QTest::mouseClick(d.button("Vazgec"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    ASSERT_TRUE(dm->hasCheck());
    EXPECT_EQ(h().str("DTURU"), "USD");
    EXPECT_EQ(db->value("SELECT DTURU FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "USD");
}

TEST_P(PaymentAccountScreens, TheMemberSettlementPaysTheCreditBack)
{
    // Credit of 100 less debit of 30 leaves the 70,00 balance that the dialog shows.
    run("INSERT INTO CARIISL (CARIID, ALACAK, BORC, DEPT) VALUES (500, 100, 0, '1'), (500, 0, 30, '1')");
    TFUyeOdemeAl d(*db, login, 500);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), "Ödeme Al ");
    EXPECT_EQ(d.value("KASA")->text(), "KASA");
    EXPECT_EQ(d.value("KARTNO")->text(), "****"); // the card number is not shown
    EXPECT_EQ(d.value("Bakiye")->text(), "70,00");
    EXPECT_EQ(d.value("KarttaKalan")->text(), "70,00");
    // Moves the full balance into the refund field: 70,00 − 70,00 leaves nothing on the card.
    QTest::mouseClick(d.button("Kapat"), Qt::LeftButton);
    EXPECT_EQ(d.refundField()->text(), "70,00");
    EXPECT_EQ(d.paidField()->text(), "0,00");
    EXPECT_EQ(d.value("KarttaKalan")->text(), "0,00");
    zadu::test::saveShot(d, "member_settlement");

    // Both amounts typed: refused, the dialog stays.
    d.paidField()->setText("5");
    // The refund of 70,00 is still filled in, so paid and refund are both non-zero here.
    QTest::mouseClick(d.button("Tamamla"), Qt::LeftButton);
    EXPECT_TRUE(ui.texts("error").contains("Hem Ödenen Hem İade Aynı Dolu Olamaz"));
    EXPECT_TRUE(d.isVisible());
    d.paidField()->setText("0");
    QTest::mouseClick(d.button("Tamamla"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The two seeded movements have no ISLTUR, so the filter leaves just the refund. A refund is
    // booked as BORC with ISLEMNO 0, whereas the quick payment test below expects ALACAK with
    // ISLEMNO 3.
    const Rows r = db->query("SELECT ISLEMNO, BORC, CARIID2 FROM CARIISL WHERE ISLTUR = 'KASA'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.integer("ISLEMNO"), 0);
    EXPECT_DOUBLE_EQ(r.num("BORC"), 70);
    EXPECT_EQ(r.integer("CARIID2"), 900);
}

// "Pe&şin" goes on to "Dövizli Ödeme" when cash in a foreign currency is on and the
// cashier has the right; the keypad enters the amount handed over there.
TEST_P(PaymentAccountScreens, CashTakenInForeignCurrencyFromThePaymentDialog)
{
    db->WriteSetting("OdemeAl", "Default Sekme (AcıkHesap:0,Doviz:1,ParaUstu:2)", "0");
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR1) VALUES (?, 'USD', 40)", {QDate(2026, 12, 15)});
    openCheck({{2, "50"}}); // 1.500,00
    const qint64 fis = dm->fisCounter();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // Off by default: "Pe&şin" only puts the total into cash.
    bool seen = false;
    onNextModal<TFDovizOdeme>([](TFDovizOdeme &) {}, &seen);
    QTest::mouseClick(dlg.button("Pesin"), Qt::LeftButton);
    // Delivers the queued timer at once; it finds no modal window and leaves seen false.
    QApplication::processEvents();
    EXPECT_FALSE(seen);
    EXPECT_EQ(dlg.amountField(PayColumn::Nakit)->text(), "1.500,00");

    db->WriteSetting("Adisyon", "Pesin Odeme de Dovizli Tahsilat", "1");
    rights.denied << "DOVIZLI ODEME";
    QTest::mouseClick(dlg.button("Pesin"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(seen);

    rights.denied.clear();
    QString change;
    // onNextModal would end by rejecting the dialog, but here the payment must be accepted, so the
    // steps are written out. Capturing by reference works because the click below does not return
    // until the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFDovizOdeme *>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = true;
        d->currencyTabs()->setCurrentIndex(2); // USD
        // 1.500,00 / 40 = 37,50.
        EXPECT_EQ(d->valueLabel("Nakit")->text(), "37,50");
        for (const char *k : {"key_4", "key_0", "key_,", "key_5"})
            QTest::mouseClick(d->button(k), Qt::LeftButton);
        EXPECT_EQ(d->amountField()->text(), "40,5");
        change = d->changeLabel()->text();
        zadu::test::saveShot(d, "foreign_currency_from_cash");
        QTest::mouseClick(d->button("OdemeAl"), Qt::LeftButton);
        // If the payment was refused the dialog is still open; closing it lets the test fail on
        // its checks instead of hanging.
        if (d->isVisible())
            d->reject();
    });
    QTest::mouseClick(dlg.button("Pesin"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(change, "120,00"); // 40,5 × 40 − 1.500,00
    const Rows r = db->query("SELECT DOVIZTOPLAM, DTURU, DOVIZKURU FROM ADISYON WHERE FISCOUNTER = ?", {fis});
    EXPECT_DOUBLE_EQ(r.num("DOVIZTOPLAM"), 40.5);
    EXPECT_EQ(r.str("DTURU"), "USD");
    EXPECT_DOUBLE_EQ(r.num("DOVIZKURU"), 40);
    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << ui.texts().join(" / ").toStdString();
    // Closing a check puts Z before its table number, so Z5 finds the row only once the check is
    // closed. A missing row would read as 0 and fail the comparison.
    EXPECT_DOUBLE_EQ(db->value("SELECT DOVIZTOPLAM FROM ADISYON WHERE FISCOUNTER = ? AND MASANO = 'Z5'", {fis}).toDouble(),
                     40.5);
}

// "Personel Kart" lists the member and personnel cards; "Hızlı Ödeme" settles the
// current card's balance with amounts as the fields show them.
TEST_P(PaymentAccountScreens, TheMemberCardListSettlesACardThroughQuickPayment)
{
    run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, TIP) VALUES (502, 'C502', 'Müşteri', '9', 'VIP', 'CARI')");
    run("INSERT INTO CARIISL (CARIID, ALACAK, BORC, DEPT) VALUES (501, 0, 1250.5, '1')");
    ScreenRights screenRights(*db);
    TFPKart list(*db, login, screenRights);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.windowTitle(), "Personel Kart");
    EXPECT_EQ(list.dataset().recordCount(), 2); // the VIP card and the till are no member cards
    list.allRecordsBox()->setChecked(true);
    // The box adds the VIP card to 500 and 501; the till stays out even then.
    EXPECT_EQ(list.dataset().recordCount(), 3);
    list.allRecordsBox()->setChecked(false);
    // The row is looked up by its id, so the test does not depend on the list's sort order. The −1
    // start value lets the assertion stop the test before a missing row is selected.
    int zeynep = -1;
    for (int i = 0; i < list.dataset().recordCount(); ++i) {
        list.dataset().seek(i);
        if (list.dataset().value("CARIID").toLongLong() == 501)
            zeynep = i;
    }
    ASSERT_GE(zeynep, 0);
    list.selectDatasetRow(zeynep);
    zadu::test::saveShot(list, "member_cards");
    // Card numbers are not shown in full, in the grid or on the record page.
    const int cardColumn = int(list.dataset().columns().indexOf("KARTNO"));
    ASSERT_GE(cardColumn, 0);
    QStringList shownCards;
    for (int r = 0; r < list.grid()->model()->rowCount(); ++r)
        shownCards << list.grid()->model()->index(r, cardColumn).data().toString();
    EXPECT_TRUE(shownCards.contains("****")) << shownCards.join('|').toStdString();
    EXPECT_FALSE(shownCards.contains("4456"));
    ASSERT_NE(list.editor("KARTNO"), nullptr);
    EXPECT_FALSE(list.editor("KARTNO")->displayText().contains("4456"));

    // A card with movements is not deleted.
    EXPECT_FALSE(list.deleteRecord());
    EXPECT_TRUE(ui.texts("error").contains("İşlemleri Var Silinemez"));

    bool seen = false;
    QString left;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFUyeOdemeAl *>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = true;
        EXPECT_EQ(d->value("UNVANI")->text(), "Zeynep Kaya");
        // The account has only a debit of 1250.5, so its balance is negative.
        EXPECT_EQ(d->value("Bakiye")->text(), "-1.250,50");
        // The debt typed with its thousands separator.
        d->paidField()->setFocus();
        // Selecting the old text makes the typed amount replace it instead of being added to it.
        d->paidField()->selectAll();
        QTest::keyClicks(d->paidField(), "1.250,50");
        // Read before completing, while the dialog is open: the remainder follows the typing, and
        // −1.250,50 + 1.250,50 gives 0,00. A thousands point misread as a decimal point would show
        // up here.
        left = d->value("KarttaKalan")->text();
        QTest::mouseClick(d->button("Tamamla"), Qt::LeftButton);
        if (d->isVisible())
            d->reject();
    });
    QTest::mouseClick(list.quickPaymentButton(), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(left, "0,00");
    const Rows r = db->query("SELECT ISLEMNO, ALACAK, CARIID FROM CARIISL WHERE ISLTUR = 'KASA'");
    ASSERT_EQ(r.count(), 1) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(r.integer("ISLEMNO"), 3);
    EXPECT_DOUBLE_EQ(r.num("ALACAK"), 1250.5);
    EXPECT_EQ(r.integer("CARIID"), 501);
}

// A TEST_P body runs only when its suite is instantiated with parameters, so without this line
// none of the tests above would run.
ZADU_DB_TEST_SUITE(PaymentAccountScreens);
