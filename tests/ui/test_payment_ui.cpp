// The payment screens offscreen: the payment dialog driven through its buttons, fields
// and keypad, the card type choice and the prepayment dialog.

#include "support/fakeprinting.h"
#include "payment/paymentfixture.h"
#include "ui/TFKKSec.h"
#include "ui/TFKasaHesap.h"
#include "ui/TFKarttanOdemeAl.h"
#include "ui/TFOnOdeme.h"
#include "printing/printers.h"
#include "support/shots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace zadu;
using namespace zadu::test;

namespace {


// Drives the payment dialogs through their widgets and checks the same payment in up to three
// places: the text on screen, the loaded check read through h(), and the rows written to the
// database. A test opens a check, builds a dialog on pay or dm, enters amounts and confirms. Tests
// that close a check look its row up again by FISCOUNTER, because closing renames its table from
// "5" to "Z5". Answers to prompts are queued in ui.answers before the action that asks, and
// messages are looked up in ui afterwards.
void type(QLineEdit *e, const QString &text)
{
    e->setFocus();
    // With the old amount selected, the first key replaces it; otherwise "22,5" would be added to
    // the text already there.
    e->selectAll();
    QTest::keyClicks(e, text);
    // Leaving the field is what makes the dialog read the amount, so typing alone would not reach
    // the check.
    QTest::keyClick(e, Qt::Key_Tab);
    // A dialog that was shown but not activated may get no focus change from Tab, so the signal is
    // also sent by hand. It can therefore arrive twice, and a handler has to give the same result
    // the second time.
    emit e->editingFinished();
}

// Touches the field, then the keypad keys ("1", "5", ",", "Sil" ...).
void keypad(TFKarttanOdemeAl &dlg, QLineEdit *field, const QStringList &keys)
{
    // The keypad keys name no field themselves, so the click decides where they write.
    QTest::mouseClick(field, Qt::LeftButton);
    for (const QString &k : keys)
        QTest::mouseClick(dlg.button("key_" + k), Qt::LeftButton);
}

class PaymentScreens : public PaymentTest
{
protected:
    // Adds up to 60,00: 2 x 10 + 30 + 2 x 5. An empty quantity counts as one piece.
    void standardCheck() { openCheck({{1, "2"}, {2, ""}, {3, "2"}}); }
    // 42 × Köfte 30 + Çorba 10: 1.270,00.
    void bigCheck() { openCheck({{2, "42"}, {1, ""}}); }
    // For tests that depend on real focus. A failed ASSERT leaves just this helper and not the
    // calling test, so callers check HasFatalFailure() before going on.
    void showActive(QWidget &w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

TEST_P(PaymentScreens, TheCashierSplitsTheTotalAndClosesTheCheck)
{
    standardCheck();
    // Kept before the close, so that the row can be found afterwards without asking dm for its
    // current check.
    const qint64 fis = dm->fisCounter();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.pages()->currentIndex(), 2); // the change page by default
    EXPECT_TRUE(dlg.netLabel()->text().endsWith("60,00"));
    // Both widgets belong to optional functions and stay hidden without their settings; the
    // interim print test turns AraCikti on and expects the opposite.
    EXPECT_FALSE(dlg.button("AraCikti")->isVisible());
    EXPECT_FALSE(dlg.documentField()->isVisible());

    type(dlg.amountField(PayColumn::KrediKarti), "22,5");
    // The rest button fills its column with what the others leave open: 60 - 22,50 = 37,50.
    QTest::mouseClick(dlg.restButton(PayColumn::Nakit), Qt::LeftButton);
    EXPECT_EQ(dlg.amountField(PayColumn::Nakit)->text(), "37,50");
    EXPECT_DOUBLE_EQ(h().num("OKK"), 22.5);

    // Money handed over through the note buttons and the keypad.
    QTest::mouseClick(dlg.button("note_50"), Qt::LeftButton);
    dlg.givenField()->setFocus();
    QTest::mouseClick(dlg.button("key_0"), Qt::LeftButton); // "50,00" + "0"
    // Sil has to drop the whole "50,00" and the appended 0. The two notes of 20 that follow then
    // add up to 40, and the change is 40 - 37,50 = 2,50.
    QTest::mouseClick(dlg.button("note_Sil"), Qt::LeftButton);
    QTest::mouseClick(dlg.button("note_20"), Qt::LeftButton);
    QTest::mouseClick(dlg.button("note_20"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(h().num("VPARA"), 40);
    EXPECT_EQ(dlg.changeLabel()->text(), "2,50");
    zadu::test::saveShot(dlg, "payment_dialog_split");

    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "Z5");
    // The card part is expected as the last folio row, with a negative sign because it pays the
    // check off.
    EXPECT_EQ(folioRows(fis).last(), "|91|-22.50|");
    EXPECT_EQ(printer.finals, QStringList{"Z5"});
}

// Each key only writes into the field; the amount is read, and shown formatted, when
// an action confirms it. Every amount field of the dialog takes 150 and 1.234,50.
TEST_P(PaymentScreens, TheKeypadEntersAmountsIntoEveryAmountField)
{
    bigCheck();
    TFKarttanOdemeAl dlg(*pay);
    showActive(dlg);
    if (HasFatalFailure())
        return;
    zadu::test::saveShot(dlg, "payment_keypad_before");
    struct Case
    {
        // The third case types a wrong digit, clears it with Sil and starts again, so 7,05 must
        // result and not 97,05.
        QStringList keys;
        double amount;
        QString shown;
    } cases[] = {
        {{"1", "5", "0"}, 150.0, "150,00"},
        {{"1", "2", "3", "4", ",", "5", "0"}, 1234.5, "1.234,50"},
        {{"9", "Sil", "7", ",", "0", "5"}, 7.05, "7,05"},
    };
    for (PayColumn c : {PayColumn::Nakit, PayColumn::KrediKarti, PayColumn::Ticket1, PayColumn::Ticket2,
                        PayColumn::Ticket3, PayColumn::Acik}) {
        // The counter column takes up what the tested column leaves. It is cash, except when cash
        // itself is being tested.
        const PayColumn other = c == PayColumn::Nakit ? PayColumn::KrediKarti : PayColumn::Nakit;
        for (const Case &k : cases) {
            SCOPED_TRACE((payColumnName(c) + " " + k.keys.join("")).toStdString());
            // Putting all 1.270,00 on the other column brings the tested one back to 0, so a case
            // does not start with the amount of the case before.
            QTest::mouseClick(dlg.fullButton(other), Qt::LeftButton);
            keypad(dlg, dlg.amountField(c), k.keys);
            // Nothing read yet: the field holds the keys as typed.
            EXPECT_EQ(dlg.amountField(c)->text(), k.keys.join("").section("Sil", -1));
            // Still 0 in the check although the field shows digits: the keys alone must not book
            // anything.
            EXPECT_DOUBLE_EQ(h().num(payColumnName(c)), 0);
            // The rest button is the confirming action here. It has to read the pending field
            // first and then work out the remainder, for example 1270 - 1234,50 = 35,50; in the
            // other order the remainder would still be 1270.
            QTest::mouseClick(dlg.restButton(other), Qt::LeftButton);
            EXPECT_DOUBLE_EQ(h().num(payColumnName(c)), k.amount);
            // Compared with a small tolerance, since a difference such as 1270 - 7.05 has no exact
            // binary form.
            EXPECT_NEAR(h().num(payColumnName(other)), 1270 - k.amount, 1e-9);
            EXPECT_EQ(dlg.amountField(c)->text(), k.shown);
        }
    }

    // The money handed over, and the amount on the currency page.
    QTest::mouseClick(dlg.fullButton(PayColumn::Nakit), Qt::LeftButton);
    dlg.pages()->setCurrentIndex(2);
    keypad(dlg, dlg.givenField(), {"2", "0", "0", "0"});
    // Hesapla confirms the money handed over, as the rest button did for the columns: 2000 - 1270
    // leaves 730,00 change.
    QTest::mouseClick(dlg.button("Hesapla"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(h().num("VPARA"), 2000);
    EXPECT_EQ(dlg.givenField()->text(), "2.000,00");
    EXPECT_EQ(dlg.changeLabel()->text(), "730,00");
    zadu::test::saveShot(dlg, "payment_keypad_after");

    // The rate carries the date the tests use as program date; the currency page looks its rate up
    // by that date.
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR1) VALUES (?, 'EURO', 40)", {QDate(2026, 12, 15)});
    dlg.pages()->setCurrentIndex(1);
    dlg.currencyTabs()->setCurrentIndex(1);
    keypad(dlg, dlg.foreignField(), {"4", "0"});
    // Still the bare keys, not "40,00". No other action confirms the field before YazdirKapat, so
    // the close itself has to read it.
    EXPECT_EQ(dlg.foreignField()->text(), "40");
    const qint64 fis = dm->fisCounter();
    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << ui.texts().join(" / ").toStdString();
    const Rows r = db->query("SELECT MASANO, ONAKIT, DOVIZTOPLAM, DTURU, DOVIZKURU FROM ADISYON WHERE FISCOUNTER = ?", {fis});
    EXPECT_EQ(r.str("MASANO"), "Z5");
    // The currency amount is stored beside the cash column and is not deducted from it, so ONAKIT
    // keeps the full 1270.
    EXPECT_DOUBLE_EQ(r.num("ONAKIT"), 1270);
    EXPECT_DOUBLE_EQ(r.num("DOVIZTOPLAM"), 40);
    EXPECT_EQ(r.str("DTURU"), "EURO");
    EXPECT_DOUBLE_EQ(r.num("DOVIZKURU"), 40);
}

// A check of 1.270,00: the full amount shown with its thousands separator, the field
// left, an amount typed with separators on the keyboard; the stored check holds the
// amounts as they were shown.
TEST_P(PaymentScreens, AmountsOfAThousandAndMoreReadBackAsShown)
{
    bigCheck();
    const qint64 fis = dm->fisCounter();
    TFKarttanOdemeAl dlg(*pay);
    showActive(dlg);
    if (HasFatalFailure())
        return;
    QTest::mouseClick(dlg.fullButton(PayColumn::Nakit), Qt::LeftButton);
    QLineEdit *cash = dlg.amountField(PayColumn::Nakit);
    EXPECT_EQ(cash->text(), "1.270,00");
    cash->setFocus();
    // The field must read its own formatted text back. If the dot were taken as a decimal point,
    // "1.270,00" would shrink to 1,27 just by leaving the field.
    emit cash->editingFinished(); // left without a change
    EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 1270);

    type(dlg.amountField(PayColumn::KrediKarti), "1.000,50");
    EXPECT_DOUBLE_EQ(h().num("OKK"), 1000.5);
    // Cash still holds the full amount at this point; the rest button replaces it with 1270 -
    // 1000,50 = 269,50.
    QTest::mouseClick(dlg.restButton(PayColumn::Nakit), Qt::LeftButton);
    EXPECT_EQ(cash->text(), "269,50");

    // An unreadable entry is refused and the field shows the check's amount again.
    type(dlg.amountField(PayColumn::KrediKarti), "1.00.0");
    EXPECT_TRUE(ui.saw("Tutar Okunamadı: 1.00.0"));
    // The refused text leaves the earlier card amount in the check, so the close below still adds
    // up: 269,50 + 1000,50 = 1270.
    EXPECT_DOUBLE_EQ(h().num("OKK"), 1000.5);
    EXPECT_EQ(dlg.amountField(PayColumn::KrediKarti)->text(), "1.000,50");

    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << ui.texts().join(" / ").toStdString();
    const Rows r = db->query("SELECT MASANO, TOPLAM, ONAKIT, OKK FROM ADISYON WHERE FISCOUNTER = ?", {fis});
    EXPECT_EQ(r.str("MASANO"), "Z5");
    EXPECT_DOUBLE_EQ(r.num("TOPLAM"), 1270);
    EXPECT_DOUBLE_EQ(r.num("ONAKIT"), 269.5);
    EXPECT_DOUBLE_EQ(r.num("OKK"), 1000.5);
}

// The dialog's sum check passed on a total that the close recomputes: the close
// itself refuses, the dialog stays and the check stays open.
TEST_P(PaymentScreens, TheCloseRefusesPaymentsThatNoLongerAddUp)
{
    standardCheck();
    const qint64 fis = dm->fisCounter();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    QTest::mouseClick(dlg.fullButton(PayColumn::Nakit), Qt::LeftButton);
    // Changed in the check behind the dialog's back, after cash was filled with 60. With 10
    // percent service the total becomes 66, which the dialog does not show yet.
    h().set("SERVISORAN", 10.0);
    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(ui.saw("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "5");
    // The refusal has to come before anything is written: the table keeps its name and no folio
    // row remains from a half finished close.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 0);
    EXPECT_TRUE(dlg.netLabel()->text().endsWith("66,00")) << dlg.netLabel()->text().toStdString();
    // After the refusal the label shows 66,00, so the rest for the card is 6,00 and the second
    // attempt adds up.
    QTest::mouseClick(dlg.restButton(PayColumn::KrediKarti), Qt::LeftButton);
    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "Z5");
}

TEST_P(PaymentScreens, AWrongSumKeepsTheDialogOpen)
{
    standardCheck();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    // One kuruş short of 60,00, which shows that the sum check has no tolerance for small
    // differences.
    type(dlg.amountField(PayColumn::Nakit), "59,99");
    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(ui.saw("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}).toString(), "5");
    // A cash amount over the total is reset when the field is left.
    type(dlg.amountField(PayColumn::Nakit), "75");
    // The amount goes back to zero and is not cut down to the total of 60,00, so the cashier has
    // to enter it again.
    EXPECT_EQ(dlg.amountField(PayColumn::Nakit)->text(), "0,00");
}

TEST_P(PaymentScreens, ACardReadOnTheAccountPagePutsTheCheckOnTheAccount)
{
    // Both settings are written before the dialog is built; its first page and the language of its
    // tab captions are expected to follow them.
    db->WriteSetting("OdemeAl", "Default Sekme (AcıkHesap:0,Doviz:1,ParaUstu:2)", "0");
    db->WriteSetting("DIL", "English Active", "1");
    run("INSERT INTO MVX_CARI (CARIID, UNVANI, KARTNO, KARTTURU, KLIMITI, TIP) VALUES (500, 'Ahmet Yılmaz', '4455', 'VIP', 750, 'CARI')");
    standardCheck();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.pages()->currentIndex(), 0);
    EXPECT_EQ(dlg.pages()->tabText(0), "Account");
    dlg.cardField()->setText("4455");
    // Return is what starts the lookup, as setText alone does not act as a read card. The account
    // found then takes the whole 60,00 and the cash column is emptied.
    QTest::keyClick(dlg.cardField(), Qt::Key_Return);
    EXPECT_EQ(dlg.accountNameLabel()->text(), "Ahmet Yılmaz");
    EXPECT_EQ(dlg.accountKindLabel()->text(), "VIP");
    EXPECT_EQ(dlg.amountField(PayColumn::Acik)->text(), "60,00");
    EXPECT_EQ(dlg.amountField(PayColumn::Nakit)->text(), "0,00");
    zadu::test::saveShot(dlg, "payment_dialog_account");

    // The currency page converts with the rate of the program date.
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR1) VALUES (?, 'USD', 40)", {QDate(2026, 12, 15)});
    dlg.pages()->setCurrentIndex(1);
    dlg.currencyTabs()->setCurrentIndex(2);
    // Choosing the currency tab already writes the currency and its rate into the check. No
    // currency amount is entered, so the payment stays on the account.
    EXPECT_EQ(h().str("DTURU"), "USD");
    EXPECT_DOUBLE_EQ(h().num("DOVIZKURU"), 40);
    zadu::test::saveShot(dlg, "payment_dialog_currency");

    QTest::mouseClick(dlg.button("YazdirKapat"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << ui.texts().join(" / ").toStdString();
    // The close has to book the debt on the account exactly once and for the full total.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL WHERE CARIID = 500 AND BORC = 60"), 1);
}

TEST_P(PaymentScreens, CancelDropsTheDialogsEdits)
{
    standardCheck();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    QTest::mouseClick(dlg.fullButton(PayColumn::KrediKarti), Qt::LeftButton);
    // The button writes into the loaded check at once, so cancelling has to undo that change and
    // not merely close the window.
    EXPECT_DOUBLE_EQ(h().num("OKK"), 60);
    QTest::mouseClick(dlg.button("Vazgec"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Cancelling gives up the payment and not the check, and the next line needs a loaded check to
    // read from.
    ASSERT_TRUE(dm->hasCheck());
    EXPECT_DOUBLE_EQ(h().num("OKK"), 0);
}

TEST_P(PaymentScreens, TheCardTypeIsChosenAndConfirmed)
{
    // Needs no open check: the list of types comes from pay, and the confirmation goes through the
    // test's ui.
    TFKKSec d(pay->cardTypes(), ui);
    d.show();
    ASSERT_EQ(d.typeButtons().size(), 2);
    EXPECT_EQ(d.typeButtons()[0]->text(), "Amex");
    d.save(); // nothing marked yet
    EXPECT_TRUE(d.chosenCode().isEmpty());
    QTest::mouseClick(d.typeButtons()[1], Qt::LeftButton);
    // Queued before save(), because the question is asked and answered inside that call.
    ui.answers << false;
    d.save();
    EXPECT_TRUE(d.chosenCode().isEmpty()); // cancelled: the dialog stays
    ui.answers << true;
    d.save();
    EXPECT_TRUE(ui.saw("Visa Seçtiniz ; Lütfen Onaylayınız"));
    EXPECT_EQ(d.chosenCode(), "KK1");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    zadu::test::saveShot(d, "card_types");
}

TEST_P(PaymentScreens, ThePrepaymentDialogRefusesMoreThanTheTotal)
{
    standardCheck();
    TFOnOdeme d(*dm);
    d.show();
    type(d.field("ONAKIT"), "50");
    // 50 + 15 = 65 is over the total of 60,00 and is refused; the 10 typed afterwards reaches
    // exactly 60, which is allowed.
    type(d.field("OKK"), "15");
    EXPECT_FALSE(d.save());
    EXPECT_TRUE(ui.texts("error").contains("Ara Ödeme Toplamı Adisyon Toplamından Büyük Olamaz!"));
    type(d.field("OKK"), "10");
    EXPECT_TRUE(d.save());
    zadu::test::saveShot(d, "prepayment");
    TFKarttanOdemeAl dlg(*pay);
    // A new payment dialog starts from the saved prepayment, with the amounts in the same columns.
    EXPECT_EQ(dlg.amountField(PayColumn::Nakit)->text(), "50,00");
    EXPECT_EQ(dlg.amountField(PayColumn::KrediKarti)->text(), "10,00");
}

TEST_P(PaymentScreens, ThePrepaymentKeepsAmountsOfAThousandAndMore)
{
    bigCheck();
    const qint64 fis = dm->fisCounter();
    {
        // The block ends the first dialog before the next one is built, so the reopened one has to
        // take its amounts from the database.
        TFOnOdeme d(*dm);
        d.show();
        type(d.field("ONAKIT"), "1.000,50");
        EXPECT_EQ(d.field("ONAKIT")->text(), "1.000,50");
        type(d.field("OKK"), "12x");
        EXPECT_FALSE(d.save());
        EXPECT_TRUE(ui.texts("error").contains("Tutar Okunamadı: 12x"));
        // One unreadable field blocks the whole save; the valid 1.000,50 in the other field is not
        // stored on its own.
        EXPECT_EQ(count("SELECT COUNT(*) FROM ADSONODEME WHERE FISCOUNTER = ?", {fis}), 0);
        // A single dot followed by one digit is read as a decimal point, so this is 269,50 and not
        // 2695. Together with 1000,50 it makes exactly the total of 1270.
        type(d.field("OKK"), "269.5");
        EXPECT_TRUE(d.save());
    }
    const Rows r = db->query("SELECT ONAKIT, OKK FROM ADSONODEME WHERE FISCOUNTER = ?", {fis});
    EXPECT_DOUBLE_EQ(r.num("ONAKIT"), 1000.5);
    EXPECT_DOUBLE_EQ(r.num("OKK"), 269.5);
    // Shown again on reopening, and carried into the payment dialog as they were.
    TFOnOdeme again(*dm);
    EXPECT_EQ(again.field("ONAKIT")->text(), "1.000,50");
    pay->open();
    TFKarttanOdemeAl dlg(*pay);
    EXPECT_EQ(dlg.amountField(PayColumn::Nakit)->text(), "1.000,50");
    EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 1000.5);
}

TEST_P(PaymentScreens, TheTillSummaryShowsTheClosedChecksAndTakesACollection)
{
    standardCheck();
    // The first check is closed entirely in cash and gives the summary one closed check of 60,00;
    // the second stays open on table 6.
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose());
    openCheck({{3, "2"}}, "6"); // still open: 10,00
    run("INSERT INTO MVX_CARI (CARIID, UNVANI, TIP) VALUES (700, 'Müşteri', 'CARI')");
    db->WriteSetting("Kasa Hesap", "MVX Kasa Hesabını Nakite Ekle", "1");
    Printing printing;
    TFKasaHesap k(*db, login, rights, printing);
    k.show();
    EXPECT_EQ(k.value("Nakit/Tutar")->text(), "60,00");
    EXPECT_EQ(k.value("Nakit/Adet")->text(), "1");
    EXPECT_EQ(k.value("Açık Adisyon/Tutar")->text(), "10,00");
    EXPECT_EQ(k.value("Toplam/Tutar")->text(), "60,00");
    // Open checks are left out of the total until the box is ticked: 60,00 becomes 70,00.
    k.openChecksBox()->click();
    EXPECT_EQ(k.value("Toplam/Tutar")->text(), "70,00");
    // The answers are taken in the order in which tillEntry asks, so a changed order of questions
    // needs a changed list here. The 25,5 brings the total to 70 + 25,50 = 95,50.
    ui.answers << 0 << "25,5" << "T-9" << "Kasaya giriş";
    k.tillEntry(false);
    EXPECT_EQ(k.value("Cariden Gelen/Tutar")->text(), "25,50");
    EXPECT_EQ(k.value("Toplam/Tutar")->text(), "95,50");
    EXPECT_TRUE(k.reportLines().join("\n").contains("95,50"));
    zadu::test::saveShot(k, "till_summary");
}

TEST_P(PaymentScreens, InterimPrintLeavesTheCheckOpenAndPrintAndExitAsksForTheNextWaiter)
{
    db->WriteSetting("Gorunum", "Ara Cıktı Aktif", "1");
    db->WriteSetting("Gorunum", "Odeme Alda Yazdir Cik Aktif", "1");
    standardCheck();
    // The interim print lets go of the check, so its number has to be kept for loading it again
    // below.
    const qint64 fis = dm->fisCounter();
    {
        TFKarttanOdemeAl dlg(*pay);
        dlg.show();
        ASSERT_TRUE(dlg.button("AraCikti")->isVisible());
        QTest::mouseClick(dlg.button("AraCikti"), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.logoffRequested());
    }
    EXPECT_EQ(printer.interims, QStringList{"5"});
    EXPECT_FALSE(dm->hasCheck());
    // The query selects STATU itself, so 2 is the state of the table after the interim print and
    // not a number of rows.
    EXPECT_EQ(count("SELECT STATU FROM MASALAR WHERE DEPART = '1' AND MASANO = '5'"), 2);
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "5");

    // Load first, then open the payment: the interim print left dm without a check, and the second
    // dialog needs one.
    ASSERT_TRUE(dm->LoadCheck("5", fis));
    pay->open();
    TFKarttanOdemeAl dlg(*pay);
    dlg.show();
    QTest::mouseClick(dlg.fullButton(PayColumn::Nakit), Qt::LeftButton);
    QTest::mouseClick(dlg.button("YazdirCik"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Both ways out end as Accepted; this flag alone tells the caller that the next waiter has to
    // log on.
    EXPECT_TRUE(dlg.logoffRequested());
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "Z5");
}

TEST_P(PaymentScreens, TheTillSummaryShowsTheHouseInHotelModeAndPrintsThroughThePreview)
{
    Printing printing;
    TFKasaHesap restaurant(*db, login, rights, printing);
    // isHidden() tells whether the label itself was hidden. isVisible() would be false in any
    // case, because this window is not shown.
    EXPECT_TRUE(restaurant.roomsLabel()->isHidden());

    db->WriteSetting("Entegrasyon", "Otel/Restoran/Uye (0/1/2)", "0");
    // The two rows with DURUM 'I' count, giving 2 rooms and 2 + 3 = 5 persons. With the 'R' row it
    // would be 3 and 9.
    run("INSERT INTO RES (KNO, DURUM, ODANO, ODA, KISI) VALUES (101, 'I', '101', 1, 2), (102, 'I', '102', 1, 3), "
        "(103, 'R', '103', 1, 4)");
    FakePrintScreens screens;
    Printing shown(&screens);
    TFKasaHesap hotel(*db, login, rights, shown);
    hotel.show();
    EXPECT_FALSE(hotel.roomsLabel()->isHidden());
    EXPECT_EQ(hotel.roomsLabel()->text(), "Oda:2");
    EXPECT_EQ(hotel.personsLabel()->text(), "Kişi:5");
    zadu::test::saveShot(hotel, "till_summary_hotel");

    hotel.printSummary();
    ASSERT_EQ(screens.previews.size(), 1);
    EXPECT_EQ(screens.previews[0].first, "Kasa Hesap");
    EXPECT_TRUE(screens.previews[0].second.contains(hotel.reportLines().first()));
    // Printed directly when the department's setting says so: no preview.
    screens.previews.clear();
    const QString out = home.path() + "/kasa.txt";
    // Written while the summary is open: printSummary() has to look at the settings when it
    // prints, not just when the screen is built.
    db->WriteSetting("Yazici Ayarlari", "1 Nolu Departman Adisyon Yazıcısı", "file:" + out);
    db->WriteSetting("RESTORANAdisyon", "Kasa Heabı Direkt Yazdir", "1");
    hotel.printSummary();
    EXPECT_TRUE(screens.previews.isEmpty());
    EXPECT_TRUE(QFile::exists(out));
}

// Without an instantiation GoogleTest runs none of the TEST_P bodies above.
ZADU_DB_TEST_SUITE(PaymentScreens);
