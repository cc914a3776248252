// The cash-drawer summary "Kasa Hesap", till payments and collections, and the member
// card settlement.

#include "db/errors.h"
#include "paymentfixture.h"
#include "payment/tilldesk.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Checks and account rows are inserted directly, and TillDesk then sums them up or writes new
// ones. A Z in front of the table number is what makes a check count as closed. Till entries need
// the till account, which prepareSummary() finds or creates, so it has to run before tillEntry().
// A member is settled by loadMember(), settle() and completeMember() in that order; the balance
// changes only through the row written at the end and shows at the next load.
class TillTest : public PaymentTest
{
protected:
    void checkRow(qint64 fis, const QString &table, const QString &cashier, bool fiscal, double cash, double card,
                  double account = 0, qint64 customer = 0)
    {
        // The total is worked out from the three amounts, so a sample check is always fully paid.
        run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, KASIYER, FISLI, ONAKIT, OKK, OACIK, TOPLAM, MUSTERIID) "
            "VALUES (?, '1', ?, ?, ?, ?, ?, ?, ?, ?)",
            {fis, table, cashier, fiscal ? 1 : 0, cash, card, account, cash + card + account, customer});
    }
    void sample()
    {
        checkRow(1, "Z1", "K1", true, 30, 0);
        checkRow(2, "Z2", "K1", false, 0, 20);
        checkRow(3, "Z3", "K2", true, 15, 0, 10, 500);
        checkRow(4, "4", "K1", true, 40, 0); // still open
        // Belongs to department 2 and must stay out of each sum; its 99 would stand out at once.
        run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, KASIYER, ONAKIT, TOPLAM) VALUES (5, '2', 'Z5', 'K1', 99, 99)");
    }
};

} // namespace

TEST_P(TillTest, SummaryCountsClosedChecksByPaymentKindWithItsFilters)
{
    sample();
    TillDesk desk(*db, login);
    TillSummary all = desk.summary({});
    // Cash of the closed checks 1 and 3, 30 + 15.
    EXPECT_DOUBLE_EQ(all.nToplam, 45);
    EXPECT_EQ(all.nAdet, 2);
    EXPECT_DOUBLE_EQ(all.kkToplam, 20);
    EXPECT_EQ(all.kkAdet, 1);
    EXPECT_DOUBLE_EQ(all.oToplam, 10);
    EXPECT_EQ(all.oAdet, 1);
    // Check 3 has a customer, so its open 10 also appears as an account amount.
    EXPECT_DOUBLE_EQ(all.acikCari, 10);
    EXPECT_EQ(all.acikCariAdet, 1);
    EXPECT_DOUBLE_EQ(all.acikToplam, 40);
    EXPECT_EQ(all.acikAdet, 1);
    // 45 + 20 + 10; the 40 of the open check is reported only on its own.
    EXPECT_DOUBLE_EQ(all.gToplam, 75);
    // Counts payments and not checks: 2 cash, 1 card and 1 open. Check 3 was paid in two ways and
    // counts twice.
    EXPECT_EQ(all.tAdet, 4);
    EXPECT_EQ(all.depName, "RESTORAN");

    TillSummaryFilter withOpen;
    withOpen.includeOpen = true;
    const TillSummary open = desk.summary(withOpen);
    EXPECT_DOUBLE_EQ(open.nToplam, 85);
    EXPECT_DOUBLE_EQ(open.gToplam, 115);
    EXPECT_EQ(open.tAdet, 5);

    TillSummaryFilter mine;
    mine.cashierOnly = true;
    mine.fiscalOnly = true;
    const TillSummary m = desk.summary(mine);
    // Only check 1 passes both filters: check 2 is not fiscal, check 3 belongs to K2 and check 4
    // is still open.
    EXPECT_DOUBLE_EQ(m.nToplam, 30);
    EXPECT_EQ(m.nAdet, 1);
    EXPECT_DOUBLE_EQ(m.kkToplam, 0);
    EXPECT_DOUBLE_EQ(m.gToplam, 30);
    EXPECT_EQ(m.cashierName, "Kasa");
}

TEST_P(TillTest, TillPaymentsAndCollectionsAreAddedToTheSummaryWhenSoSet)
{
    TillDesk desk(*db, login);
    try {
        desk.tillEntry(false, 500, 10, "E1", "x");
        ADD_FAILURE() << "no till account yet";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), "Kasa Tanımlı Değil! Calisma parametrelerinden MVX Kasa Kodu giriniz");
    }
    const qint64 till = desk.prepareSummary();
    ASSERT_GT(till, 0);
    EXPECT_EQ(db->value("SELECT UNVANI FROM CARI WHERE CARIID = ?", {till}).toString(), "TL KASA");
    EXPECT_EQ(desk.prepareSummary(), till); // created once

    // The first argument chooses the side: false is a collection and credits the customer
    // (ALACAK), true is a payment and debits (BORC).
    desk.tillEntry(false, 500, 120, "T-1", "Tahsilat");
    desk.tillEntry(true, 500, 20, "O-1", "Ödeme");
    const Rows r = db->query("SELECT ISLTUR, CARIID, CARIID2, BORC, DBORC, ALACAK, DALACAK, EVRAKNO, ACIKLAMA, DOVIZ, KYAPAN, "
                             "GERCEKLESTI, TARIH, VADE FROM CARIISL ORDER BY CARIISLID");
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.value(0, "ISLTUR").toString(), "KASA");
    // One row serves both accounts, with the customer in CARIID and the till in CARIID2.
    EXPECT_EQ(r.value(0, "CARIID2").toLongLong(), till);
    EXPECT_DOUBLE_EQ(r.value(0, "ALACAK").toDouble(), 120);
    EXPECT_DOUBLE_EQ(r.value(0, "DALACAK").toDouble(), 120);
    EXPECT_DOUBLE_EQ(r.value(1, "BORC").toDouble(), 20);
    EXPECT_DOUBLE_EQ(r.value(1, "DBORC").toDouble(), 20);
    EXPECT_EQ(r.value(1, "EVRAKNO").toString(), "O-1");
    EXPECT_EQ(r.value(1, "DOVIZ").toString(), "TL");
    EXPECT_EQ(r.value(1, "KYAPAN").toString(), "K1");
    EXPECT_EQ(r.value(1, "VADE").toDateTime().date(), QDate(2026, 12, 15));

    EXPECT_DOUBLE_EQ(desk.summary({}).kasaToplam, 0); // not added unless set
    db->WriteSetting("Kasa Hesap", "MVX Kasa Hesabını Nakite Ekle", "1");
    const TillSummary s = desk.summary({});
    // 120 collected less 20 paid out. There are no checks in this test, so the grand total is the
    // same 100.
    EXPECT_DOUBLE_EQ(s.kasaToplam, 100);
    EXPECT_DOUBLE_EQ(s.gToplam, 100);
    EXPECT_EQ(s.tillRows.count(), 2);
}

TEST_P(TillTest, AWrongTillCodeIsReported)
{
    db->WriteSetting("Kasa", "MVX Kasa Kodu", "YOK");
    TillDesk desk(*db, login);
    // A code that is set but matches no account gives 0 and a message; the till is not created in
    // its place.
    EXPECT_EQ(desk.prepareSummary(), 0);
    EXPECT_TRUE(ui.saw("Kasa Tanımı Yanlış, Lütfen Düzeltiniz!"));
    rights.wrongPassword << "Kasiyer Kasa Sifre Kontrol";
    EXPECT_FALSE(desk.allowFiscalFilter(rights));
    EXPECT_TRUE(ui.texts("error").contains("Yanlış Şifre"));
}

TEST_P(TillTest, MemberCardSettlementPaysBackCreditOrCollectsDebt)
{
    TillDesk desk(*db, login);
    desk.prepareSummary();
    run("INSERT INTO MVX_CARI (CARIID, UNVANI, KARTNO, TIP) VALUES (600, 'Üye', 'M600', 'CARI')");
    run("INSERT INTO CARIISL (CARIID, ALACAK, BORC, DEPT) VALUES (600, 100, 0, '1'), (600, 0, 30, '2')");
    MemberSettlement m = desk.loadMember(600);
    EXPECT_EQ(m.cardNo, "M600");
    // Credit less debit over both departments, 100 - 30 = 70; above zero the house owes the
    // member.
    EXPECT_DOUBLE_EQ(m.balance, 70);
    for (auto [paid, refunded, message] :
         {std::tuple{0.0, 0.0, "Hem Ödenen Hem İade Aynı Anda Sıfır Olamaz"}, {5.0, 5.0, "Hem Ödenen Hem İade Aynı Dolu Olamaz"}}) {
        // Works on a copy, so that m still holds the loaded values for the real settlement below.
        MemberSettlement bad = m;
        bad.paid = paid;
        bad.refunded = refunded;
        try {
            desk.completeMember(bad);
            ADD_FAILURE() << message;
        } catch (const OperationStopped &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
    m.settle();
    // A credit is paid back in full, which leaves nothing open.
    EXPECT_DOUBLE_EQ(m.refunded, 70);
    EXPECT_DOUBLE_EQ(m.paid, 0);
    EXPECT_DOUBLE_EQ(m.left(), 0);
    desk.completeMember(m);
    const Rows r = db->query("SELECT ISLEMNO, BORC, DBORC, ALACAK, DOVIZ, DURUM FROM CARIISL WHERE ISLTUR = 'KASA'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.integer("ISLEMNO"), 0);
    // The refund is a debit on the member's account and so brings the 70 down to 0.
    EXPECT_DOUBLE_EQ(r.num("BORC"), 70);
    EXPECT_DOUBLE_EQ(r.num("DBORC"), 0);
    EXPECT_EQ(r.str("DOVIZ"), "YTL");
    EXPECT_EQ(r.integer("DURUM"), 1);
    EXPECT_DOUBLE_EQ(desk.loadMember(600).balance, 0);

    // Only this department's rows when so set; a debt is collected.
    db->WriteSetting("Kasa", "Hizli Odeme Alirken Sadece Departman Toplamini Al", "1");
    run("INSERT INTO CARIISL (CARIID, ALACAK, BORC, DEPT) VALUES (600, 0, 45, '1')");
    MemberSettlement d = desk.loadMember(600);
    // The refund of 70 was written under department 1 and counts, while the debit of 30 in
    // department 2 no longer does.
    EXPECT_DOUBLE_EQ(d.balance, 100 - 70 - 45);
    d.settle();
    // A balance of -15 is a debt, so settle() fills the paid side this time, and the row written
    // is a credit with ISLEMNO 3.
    EXPECT_DOUBLE_EQ(d.paid, 15);
    desk.completeMember(d);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL WHERE ISLEMNO = 3 AND ALACAK = 15"), 1);
}

ZADU_DB_TEST_SUITE(TillTest);
