// Closing a check through the payment logic: the postings into the cash folio and the
// customer account, the receipt number, and that a close is all or nothing.

#include "devices/fiscalregister.h"
#include "paymentfixture.h"

#include <QThread>
#include <thread>

using namespace zadu;
using namespace zadu::test;

namespace {

// The stored table name tells these tests the outcome: the check sits on "5" while it is open and
// on "Z5" once it is closed. tableInDb reads that name from the database instead of the loaded
// check, so a rolled back close shows up as "5" whatever the dialog holds in memory.
class PaymentClose : public PaymentTest
{
protected:
    // 2 × Çorba 10 + Köfte 30 (income group YI) and 2 × Ayran 5 (IC): 60.00.
    void standardCheck() { openCheck({{1, "2"}, {2, ""}, {3, "2"}}); }
    // Inserts a line behind the loaded check's back, with SIP = 1 and YAZ = 0: already sent to the
    // kitchen, but not yet printed. A test has to load the check and recompute its totals before
    // it pays, as the refund test does.
    void addLineSql(qint64 fis, qint64 stokId, double qty, double price)
    {
        run("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, INDORAN, SIP, YAZ, HHOUR) VALUES (?, ?, ?, ?, 0, 1, 0, 0)",
            {fis, stokId, qty, price});
    }
    QString tableInDb(qint64 fis) { return db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(); }
};

} // namespace

// A till takes from each income group the share that its payment has in the total. Here 30 of 60
// is one half, so IC 10.00 gives 5.00 and YI 50.00 gives 25.00, once for cash and once for card.
// The rows of one till sum to zero: 5.00 + 25.00 - 30.00.
TEST_P(PaymentClose, CashAndCardSplitGivesRevenueRowsPerShareThenOnePaymentRowPerTill)
{
    standardCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_DOUBLE_EQ(h().num("TOPLAM"), 60.0);
    h().set("ONAKIT", 30.0);
    h().set("OKK", 30.0);
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();

    // An entry reads income group, department, amount and refund mark. Payment rows have an empty
    // group and a negative amount. The list is compared in order, so the cash till's rows must
    // come before the card till's.
    EXPECT_EQ(folioRows(fis), QStringList({"IC|1|5.00|", "YI|1|25.00|", "|90|-30.00|", "IC|1|5.00|", "YI|1|25.00|",
                                           "|91|-30.00|"}));
    // The folio number is looked up through room T9999, and the six rows must carry it in both
    // FOLYONO and ILKKNO.
    const double cashFolio = Postings(*db, login).stayOfRoom("T9999");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO = ? AND ILKKNO = ?", {cashFolio, cashFolio}), 6);
    const Rows row = db->query("SELECT ENO, KISINO, YETKILI, DOVIZKODU, TARIH FROM FOLYOISL WHERE ADISYON = ? AND DEPT = '90'",
                               {fis});
    EXPECT_EQ(row.str("ENO"), "1");
    EXPECT_EQ(row.str("KISINO"), "1");
    EXPECT_EQ(row.str("YETKILI"), "RESTORAN");
    EXPECT_EQ(row.str("DOVIZKODU"), "TL");
    EXPECT_EQ(row.dateTime("TARIH").date(), QDate(2026, 12, 15));

    // The check is closed with its receipt number, its lines are marked printed and
    // the closing copy went to the printer.
    EXPECT_EQ(tableInDb(fis), "Z5");
    // count() serves here as a plain read of one number: the result is FISNO itself, and 1 is the
    // first receipt number drawn in this database.
    EXPECT_EQ(count("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ = 0", {fis}), 0);
    EXPECT_EQ(printer.finals, QStringList{"Z5"});
    EXPECT_FALSE(dm->hasCheck());
}

// The setting drops the "90" row but not the cash till's revenue rows. Cash is 45 of 60, so three
// quarters of the groups: 7.50 and 37.50. The card's quarter is 2.50 and 12.50, balanced by its
// -15.00 row.
TEST_P(PaymentClose, WithoutTheCashPaymentRowSettingOnlyTheCardPaymentRowIsWritten)
{
    db->WriteSetting("Adisyon", "Pesinde Odemeyi Folyoya Yaz", "0");
    standardCheck();
    const qint64 fis = dm->fisCounter();
    h().set("ONAKIT", 45.0);
    h().set("OKK", 15.0);
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(folioRows(fis), QStringList({"IC|1|7.50|", "YI|1|37.50|", "IC|1|2.50|", "YI|1|12.50|", "|91|-15.00|"}));
}

// A group whose gross is below zero gets the mark "E" on its revenue row and keeps its negative
// amount. With -10.00 for IC and 50.00 for YI the cash payment is 40.00, so the rows still sum to
// zero.
TEST_P(PaymentClose, ARefundGroupIsMarkedOnItsRows)
{
    standardCheck();
    const qint64 fis = dm->fisCounter();
    addLineSql(fis, 3, -4, 5.0); // Ayran: 2 sold, 4 returned: the group's gross is -10
    // The extra line exists only in the database until the check is loaded again; the
    // recomputation then brings the total from 60.00 down to 40.00.
    ASSERT_TRUE(dm->LoadCheck("5", fis));
    dm->AdisyonToplamHesapla();
    ASSERT_DOUBLE_EQ(h().num("TOPLAM"), 40.0);
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(folioRows(fis), QStringList({"IC|1|-10.00|E", "YI|1|50.00|", "|90|-40.00|"}));
}

TEST_P(PaymentClose, PayingAClosedCheckAgainReplacesItsFolioRows)
{
    // With this setting at "0" a closed check accepts a new payment; the second close below
    // depends on it.
    db->WriteSetting("Odeme Al", "Kapanmis Cekte Odeme Tekrar Alinamaz", "0");
    standardCheck();
    const qint64 fis = dm->fisCounter();
    h().set("ONAKIT", 30.0);
    h().set("OKK", 30.0);
    ASSERT_TRUE(pay->printAndClose());

    ASSERT_TRUE(dm->LoadCheck("Z5", fis));
    // The dialog is opened again after the load and before the amounts are set, so the new split
    // is entered into the reloaded check.
    pay->open();
    h().set("ONAKIT", 10.0);
    h().set("OKK", 50.0);
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(folioRows(fis), QStringList({"IC|1|1.67|", "YI|1|8.33|", "|90|-10.00|", "IC|1|8.33|", "YI|1|41.67|",
                                           "|91|-50.00|"}));
    // The closing step leaves an already closed check as it was: same receipt number.
    EXPECT_EQ(count("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}), 1);
    EXPECT_EQ(tableInDb(fis), "Z5");
}

// The failure is placed after the first till on purpose: by then the cash rows have been written
// inside the transaction, so an empty FOLYOISL proves a rollback and not merely an early refusal.
TEST_P(PaymentClose, ACloseThatFailsHalfWayLeavesNothingBehind)
{
    run("DELETE FROM DEPART WHERE KODU = '91'"); // the card till fails after the cash rows
    standardCheck();
    const qint64 fis = dm->fisCounter();
    h().set("ONAKIT", 20.0);
    h().set("OKK", 40.0);
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.texts("error").contains("Kredi kartı Kasası Tanımlı Değil !")) << ui.texts().join(" / ").toStdString();

    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 0);
    EXPECT_EQ(tableInDb(fis), "5");
    EXPECT_TRUE(db->value("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).isNull());
    // The counter row is created by the first draw, so its absence shows that drawing a receipt
    // number belongs to the same transaction. A number drawn outside it would be lost here and
    // leave a gap.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME = 'ADISYONFISNO1'"), 0);
    EXPECT_TRUE(printer.finals.isEmpty());
    // The dialog still holds the open check with the cashier's amounts.
    ASSERT_TRUE(dm->hasCheck());
    // The object in memory must follow the rollback as well; if it believed itself closed, the
    // retry below would start from the wrong state.
    EXPECT_FALSE(dm->isClosed());
    EXPECT_DOUBLE_EQ(h().num("OKK"), 40.0);

    // Mended, the same close goes through and takes the receipt number the failed one gave back.
    run("INSERT INTO DEPART (KODU, ADI) VALUES ('91', 'KREDI KARTI')");
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(count("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}), 1);
    // Six rows are two income groups and one payment row for both cash and card. More than six
    // would mean that rows of the failed attempt had survived.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 6);
}

// The postings need a folio to go to. With RES empty none is found for the cash account, and the
// close stops with a message while the check stays on its table.
TEST_P(PaymentClose, AMissingCashFolioStopsTheClose)
{
    run("DELETE FROM RES");
    standardCheck();
    pay->fullAmount(PayColumn::Nakit);
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.texts("error").contains("Cash Hesabı Bulunmadı; İşlem İptal Edildi"));
    EXPECT_EQ(tableInDb(dm->fisCounter()), "5");
}

// Printing comes after the commit, so a printer error can no longer undo the close. printAndClose
// still returns true, and the problem is reported through afterCloseProblems() and a message
// asking for a reprint. Returning false here would tell the caller that the check is still open.
TEST_P(PaymentClose, APrinterFailureAfterTheCommitKeepsTheClose)
{
    printer.fail = true;
    standardCheck();
    const qint64 fis = dm->fisCounter();
    pay->fullAmount(PayColumn::Nakit);
    EXPECT_TRUE(pay->printAndClose());
    EXPECT_EQ(tableInDb(fis), "Z5");
    // One till means three rows: IC 10.00, YI 50.00 and the payment of -60.00.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 3);
    ASSERT_EQ(pay->afterCloseProblems().size(), 1);
    EXPECT_TRUE(pay->afterCloseProblems().first().contains("yazıcı yok"));
    EXPECT_TRUE(ui.texts("error").first().contains("Tekrar Yazdırınız"));
}

// The sum check tolerates a small rounding difference: 0.005 over the total of 60.00 is refused,
// 0.003 over is accepted. The limit therefore lies above 0.003 and no higher than 0.005.
TEST_P(PaymentClose, SumCheckRefusesAndTheDialogStays)
{
    standardCheck();
    h().set("ONAKIT", 60.005);
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.saw("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
    EXPECT_EQ(ui.lastPosColour, "red");
    h().set("ONAKIT", 60.003);
    EXPECT_TRUE(pay->printAndClose());
}

// Whatever the dialog did, the close itself checks the stored payment columns against
// the stored net total inside its transaction and rolls everything back on a mismatch.
TEST_P(PaymentClose, TheCloseRechecksThePaymentsInsideItsTransaction)
{
    standardCheck();
    const qint64 fis = dm->fisCounter();
    // An ASSERT inside this lambda leaves the lambda but not the test, so the lines after a call
    // still run when it fails. The lambda must also keep returning void, because ASSERT macros use
    // a plain return.
    const auto expectNothingClosed = [&] {
        EXPECT_TRUE(ui.saw("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."))
            << ui.texts().join(" / ").toStdString();
        EXPECT_EQ(ui.lastPosColour, "red");
        EXPECT_EQ(tableInDb(fis), "5");
        EXPECT_TRUE(db->value("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).isNull());
        EXPECT_EQ(count("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME = 'ADISYONFISNO1'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 0);
        EXPECT_TRUE(printer.finals.isEmpty());
        ASSERT_TRUE(dm->hasCheck());
        EXPECT_FALSE(dm->isClosed());
    };

    // The close called without the screen's sum check.
    h().set("ONAKIT", 50.0);
    // Calling the close directly bypasses the screen's check of 50.00 against 60.00, so the
    // refusal can only come from the close itself.
    EXPECT_FALSE(pay->OdemeAlveYazdir());
    expectNothingClosed();
    EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 50.0);

    // The sum check passed on a total that the close's own recomputation changes.
    ui.clear();
    // Clearing the messages matters: the text from the first refusal would otherwise satisfy
    // ui.saw() in the second round.
    pay->fullAmount(PayColumn::Nakit);
    // The service rate is set without recomputing, so TOPLAM still shows 60.00 and the cash of
    // 60.00 passes the screen's check. The close recomputes to 60.00 × 1.10 = 66.00 and finds 6.00
    // missing.
    h().set("SERVISORAN", 10.0);
    EXPECT_FALSE(pay->printAndClose());
    expectNothingClosed();
    // The recomputed total stays on the screen after the rollback, which lets rest() work out the
    // missing 6.00 from it.
    EXPECT_DOUBLE_EQ(h().num("TOPLAM"), 66.0);

    // Paid in full, the same check closes.
    ASSERT_TRUE(pay->rest(PayColumn::KrediKarti));
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(tableInDb(fis), "Z5");
    EXPECT_DOUBLE_EQ(db->value("SELECT ONAKIT + OKK FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 66.0);
}

// A missing right ends the close silently: it returns false with no message, and the check stays
// open although it is fully paid.
TEST_P(PaymentClose, WithoutTheCloseRightNothingHappens)
{
    rights.denied << "ADISYON YAZ VE KAPAT";
    standardCheck();
    pay->fullAmount(PayColumn::Nakit);
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(tableInDb(dm->fisCounter()), "5");
}

// A total of zero has no shares to post, so neither the folio nor the customer account gets a row.
// The check is still closed and its closing copy is still printed.
TEST_P(PaymentClose, AZeroCheckClosesWithoutPostings)
{
    product(9, "Su", 0.0, "IC", "B");
    openCheck({{9, ""}});
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(tableInDb(fis), "Z5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL"), 0);
    EXPECT_EQ(printer.finals.size(), 1);
}

// An amount on open account needs a customer to be posted to. No card has been read here, so the
// close is refused before anything is stored in CARIISL.
TEST_P(PaymentClose, OpenAccountNeedsACustomer)
{
    standardCheck();
    const qint64 fis = dm->fisCounter();
    pay->fullAmount(PayColumn::Acik);
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.texts("error").contains("Cari Hesap Seçmeden Açık Hesaba Gönderemezsiniz !"));
    EXPECT_EQ(tableInDb(fis), "5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL"), 0);
}

// The part on open account goes to CARIISL as a debit of the card's customer instead of to the
// folio. Paying the closed check again with 20.00 on account and 40.00 in cash must leave one row
// of 20.00: neither a second row nor the old 60.00.
TEST_P(PaymentClose, OpenAccountPostsToTheCardsAccountAndRepayingReplacesIt)
{
    db->WriteSetting("Odeme Al", "Kapanmis Cekte Odeme Tekrar Alinamaz", "0");
    run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, KLIMITI, TIP) "
        "VALUES (500, 'C500', 'Ahmet Yılmaz', '4455', 'VIP', 1000, 'CARI')");
    standardCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(pay->readCard("4455"));
    EXPECT_DOUBLE_EQ(h().num("OACIK"), 60.0);
    EXPECT_EQ(h().str("TUR"), "SATIS");
    EXPECT_EQ(h().str("MUSTERIADI"), "Ahmet Yılmaz");
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();

    Rows r = db->query("SELECT ISLEMNO, ISLTUR, CARIID, CARIID2, ACIKLAMA, DEPT, BORC, DBORC, ALACAK, ADISYONID, KYAPAN, "
                       "EVRAKNO, GERCEKLESTI, SUBEID, DURUM FROM CARIISL");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.integer("ISLEMNO"), 17);
    EXPECT_EQ(r.str("ISLTUR"), "ADISYON");
    EXPECT_EQ(r.integer("CARIID"), 500);
    EXPECT_EQ(r.integer("CARIID2"), -3);
    EXPECT_EQ(r.str("ACIKLAMA"), "RESTORAN");
    EXPECT_DOUBLE_EQ(r.num("BORC"), 60.0);
    EXPECT_DOUBLE_EQ(r.num("DBORC"), 60.0);
    EXPECT_DOUBLE_EQ(r.num("ALACAK"), 0);
    EXPECT_EQ(r.integer("ADISYONID"), fis);
    EXPECT_EQ(r.str("KYAPAN"), "G1");
    EXPECT_EQ(r.str("EVRAKNO"), "1");
    EXPECT_EQ(r.integer("SUBEID"), 1);
    EXPECT_EQ(r.integer("DURUM"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), 0); // no cash or card part

    ASSERT_TRUE(dm->LoadCheck("Z5", fis));
    // Opening with the card number attaches the customer again; the amounts are set afterwards so
    // that they are the ones the close sees.
    pay->open("4455");
    h().set("OACIK", 20.0);
    h().set("ONAKIT", 40.0);
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL"), 1);
    EXPECT_DOUBLE_EQ(db->value("SELECT BORC FROM CARIISL").toDouble(), 20.0);
}

// The balance that is checked includes this check: 15 already owed plus 60 now gives 75, over the
// limit of 50. Exceeding it is a question and not a refusal, so the same close goes through once
// the cashier agrees.
TEST_P(PaymentClose, AccountOverItsLimitAsksAndCancelStops)
{
    db->WriteSetting("Musteri", "Harcama Limitini Kontrol Et", "1");
    run("INSERT INTO MVX_CARI (CARIID, UNVANI, KARTNO, KLIMITI, TIP) VALUES (501, 'Ayşe', '77', 50, 'CARI')");
    run("INSERT INTO CARIISL (CARIID, BORC, ALACAK) VALUES (501, 15, 0)");
    standardCheck();
    ASSERT_TRUE(pay->readCard("77"));
    // Answers are queued before the call that asks: false stops the first attempt, and true below
    // lets the second one pass.
    ui.answers << false;
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.saw("Cari Bakiyesi Yeterli Değil! \nLimit : 50 Bakiye : 75\nDevam Edilsin mi?"))
        << ui.texts().join(" / ").toStdString();
    EXPECT_TRUE(ui.texts("error").contains("İşlem İptal Edildi!"));
    EXPECT_EQ(tableInDb(dm->fisCounter()), "5");
    ui.answers << true;
    EXPECT_TRUE(pay->printAndClose());
    // The filter on ISLEMNO leaves out the opening debit of 15 inserted above, which has no such
    // value.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL WHERE ISLEMNO = 17"), 1);
}

// With the setting on, a card payment without a type opens the selection. No choice has been
// scripted for the first attempt, so the close gives up and the check stays open.
TEST_P(PaymentClose, CompulsoryCardTypeAsksAndWithoutOneTheDialogStays)
{
    db->WriteSetting("Adisyon", "Kredi Kartı Secmek Zorunlu", "1");
    standardCheck();
    const qint64 fis = dm->fisCounter();
    pay->fullAmount(PayColumn::KrediKarti);
    EXPECT_FALSE(pay->printAndClose());
    ASSERT_EQ(dialogs.offered.size(), 2);
    EXPECT_EQ(dialogs.offered[0].name, "Amex"); // by name
    EXPECT_EQ(dialogs.offered[1].code, "KK1");
    EXPECT_EQ(tableInDb(fis), "5");

    dialogs.cardType = "KK1";
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(db->value("SELECT KKTURU FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "KK1");
    // The chosen type replaces the general card code "91" as the department of the payment row.
    EXPECT_EQ(folioRows(fis).last(), "|KK1|-60.00|");
}

// Three attempts on one check: an empty number is refused as missing, "A-17" as already used by
// the check inserted here, and "A-18" is accepted. The refusals leave the check payable, so only
// the number has to change between attempts.
TEST_P(PaymentClose, DocumentNumberRulesStopTheClose)
{
    db->WriteSetting("Adisyon", "Evrak No Zorunlu", "1");
    db->WriteSetting("Adisyon", "Ayni EvrakNoyu Uyar", "1");
    run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, ADISYONNO) VALUES (999, '1', 'Z9', 'A-17')");
    standardCheck();
    pay->fullAmount(PayColumn::Nakit);
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.saw("Adisyon No Zorunlu ; Lütfen Giriniz..."));
    h().set("ADISYONNO", "A-17");
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.saw("Ayni Adisyon No Daha Önce Kullanılmış ; Lütfen Kontrol Ediniz..."));
    h().set("ADISYONNO", "A-18");
    EXPECT_TRUE(pay->printAndClose());
}

namespace {
// Stands in for the register by collecting the bytes and the requested pauses. Nothing really
// waits, so the four pauses of 500 ms add no time to the test.
class RecordingRegister : public FiscalRegister
{
public:
    void writeLine(const QByteArray &b) override { bytes += b; }
    void pause(int ms) override { pauses << ms; }
    QByteArray bytes;
    QList<int> pauses;
};
} // namespace

TEST_P(PaymentClose, AFiscalCheckSendsItsIncomeGroupsPerShareToTheRegister)
{
    db->WriteTerminalSetting("Odeme Al", "Yazarkasaya Bilgi Gonderimi Aktif", "1");
    db->WriteTerminalSetting("Odeme Al", "Yazarkasa Olivetti Aktif", "1");
    RecordingRegister reg;
    // The register and both terminal settings are in place before newDm() builds the objects that
    // this test pays with.
    services.fiscal = &reg;
    newDm();
    dialogs.receipt = ReceiptChoice::Receipt;
    standardCheck();
    h().set("FISLI", 1);
    // 15 of 60 is a quarter, so cash takes 2.50 of IC and 12.50 of YI, and the card takes 7.50 and
    // 37.50. That makes four lines for the register, the cash pair first.
    h().set("ONAKIT", 15.0);
    h().set("OKK", 45.0);
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(dialogs.receiptAsked, 1);
    EXPECT_TRUE(dialogs.cancelWasShown);
    // IC 10.00 and YI 50.00: a quarter in cash, then three quarters by card.
    EXPECT_EQ(reg.bytes, QByteArray("272000002002502\r"
                                    "272000001012502\r"
                                    "272000002007507\r"
                                    "272000001037505\r"));
    EXPECT_EQ(reg.pauses, QList<int>({500, 500, 500, 500}));
    EXPECT_TRUE(ui.saw("Yazarkasa Fişi Yazdırıldı,\nNAKİT Tuşuna Basınızı."));
    EXPECT_TRUE(ui.saw("Yazarkasa Fişi Yazdırıldı,\nKREDİ KARTI Tuşuna Basınızı."));
    // The log is named after the day of the test data, and the last line sent must be found in it.
    const QString log = home.path() + "/Actions/15.12.2026_yazarkasa.log";
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << log.toStdString();
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("272000001037505"));
}

// Two threads act as terminals and close six checks each at the same time. The receipt counter is
// the contested resource: a number read by both would show as a duplicate, and one lost in a
// failed close as a gap.
TEST_P(PaymentClose, TwoTerminalsClosingAtOnceDrawReceiptNumbersWithoutGapsOrDuplicates)
{
    constexpr int perTerminal = 6;
    QList<qint64> checks[2];
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < perTerminal; ++i) {
            // The ranges 1000000 to 1000005 and 1000100 to 1000105 keep the two terminals' checks
            // apart, and the final query selects them by this lower bound. The tables, 50 to 55
            // and 60 to 65, do not collide either.
            const qint64 fis = 1000000 + t * 100 + i;
            run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, TUR, INDORAN, SERVISORAN) "
                "VALUES (?, '1', ?, ?, ?, 'SATIS', 0, 0)",
                {fis, QStringLiteral("%1%2").arg(t + 5).arg(i), QDate(2026, 12, 15), clock.now()});
            addLineSql(fis, 1, 1, 10.0);
            checks[t] << fis;
        }
    QStringList failures[2];
    // A terminal has its own gateway, session, rights and data module, so the two meet in the
    // database and not in shared objects. A thread writes only to its own entry of failures, which
    // needs no lock, and the expectations wait until both threads have been joined.
    auto terminal = [&](int t) {
        ScriptedUi tui;
        Gateway g(home.path(), Host{QStringLiteral("KASA%1").arg(t), QStringLiteral("u")}, clock, tui);
        g.useConfig(database->config());
        Session lv = login;
        AllowRights r;
        TFDM tdm(g, lv, r);
        PaymentServices none;
        PaymentSession s(tdm, r, none);
        for (qint64 fis : checks[t]) {
            if (!tdm.LoadCheck(QString(), fis)) {
                failures[t] << QStringLiteral("load %1").arg(fis);
                continue;
            }
            tdm.AdisyonToplamHesapla();
            s.open();
            s.fullAmount(PayColumn::Nakit);
            if (!s.printAndClose())
                failures[t] << tui.texts().join(" / ");
        }
        g.closeMain();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].join(" | ").toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].join(" | ").toStdString();
    const Rows r = db->query("SELECT FISNO FROM ADISYON WHERE FISCOUNTER >= 1000000 ORDER BY FISNO");
    ASSERT_EQ(r.count(), 2 * perTerminal);
    // Sorted by number, the twelve receipts must read 1 to 12; a gap or a duplicate shifts at
    // least one of them away from i + 1.
    for (int i = 0; i < r.count(); ++i)
        EXPECT_EQ(r.value(i, "FISNO").toLongLong(), i + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE DEPT = '90'"), 2 * perTerminal);
}

// TEST_P only defines test patterns, which run once the fixture is instantiated with parameters. A
// new fixture needs such a line of its own.
ZADU_DB_TEST_SUITE(PaymentClose);
