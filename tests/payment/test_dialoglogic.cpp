// What the payment dialog does before the close: reading a customer card, the
// automatic discounts of its profile, points, prepayments, foreign currency and change.

#include "db/errors.h"
#include "paymentfixture.h"
#include "payment/prepayment.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// The expected amounts depend on the product groups: definitions are matched by group A or B,
// which is why the discount test can give Ayran another rate than the two A products.
class PaymentDialogLogic : public PaymentTest
{
protected:
    // Çorba (group A, YI) 2 × 10, Köfte (A, YI) 30, Ayran (B, IC) 2 × 5: 60.00.
    void standardCheck() { openCheck({{1, "2"}, {2, ""}, {3, "2"}}); }
    // The two discount columns stay NULL unless a test passes them, so a plain account offers no
    // rate of its own. The limit of 1000 is far above the 60.00 check.
    void account(qint64 id, const QString &card, const QString &kind, QVariant stdInd = {}, QVariant indOran = {})
    {
        run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, STDIND, INDORAN, KLIMITI, TIP) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 1000, 'CARI')",
            {id, QStringLiteral("C%1").arg(id), QStringLiteral("Hesap %1").arg(id), card, kind, stdInd, indOran});
    }
    // Returns the stored lines as "product/HHOUR:rate:definitions", for example "3/0:0.1000:1#".
    // The rate is a fraction with four decimals, and sorting by product and HHOUR keeps the list
    // comparable.
    QStringList lineDiscounts()
    {
        QStringList out;
        const Rows r = db->query("SELECT STOKID, HHOUR, INDORAN, INDID FROM ADSSATIR WHERE FISCOUNTER = ? ORDER BY STOKID, HHOUR",
                                 {dm->fisCounter()});
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1/%2:%3:%4")
                       .arg(r.value(i, "STOKID").toLongLong())
                       .arg(r.value(i, "HHOUR").toInt())
                       .arg(QString::number(r.value(i, "INDORAN").toDouble(), 'f', 4), r.value(i, "INDID").toString());
        return out;
    }
};

} // namespace

// The card's kind decides the check's type. An empty kind and VIP both give SATIS, and the
// lower-case "zayi" shows that case does not matter. The cards are read one after another into the
// same check, so each must fully replace the previous customer.
TEST_P(PaymentDialogLogic, ReadingACardSetsTheCustomerTypeAndPutsAllOnTheAccount)
{
    struct Case
    {
        const char *kind, *tur;
    } cases[] = {{"VIP", "SATIS"}, {"IKRAM", "IKRAM"}, {"PERSONEL", "PERSONEL"}, {"", "SATIS"}, {"zayi", "ZAYI"}};
    int id = 700;
    for (const Case &c : cases) {
        account(id, QStringLiteral("K%1").arg(id), c.kind);
        ++id;
    }
    standardCheck();
    id = 700;
    for (const Case &c : cases) {
        const QString card = QStringLiteral("K%1").arg(id);
        ASSERT_TRUE(pay->readCard(card)) << c.kind;
        EXPECT_EQ(h().str("TUR"), c.tur) << c.kind;
        EXPECT_EQ(h().integer("MUSTERIID"), id);
        EXPECT_EQ(h().str("MUSKARTNO"), card);
        EXPECT_EQ(h().str("FKISINO"), "1");
        EXPECT_DOUBLE_EQ(h().num("OACIK"), 60.0);
        EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 0);
        ++id;
    }
    // An unknown card detaches nothing it did not find, and reports false.
    EXPECT_FALSE(pay->readCard("nope"));
    EXPECT_EQ(h().integer("MUSTERIID"), 0);
    EXPECT_FALSE(pay->account().has_value());
}

TEST_P(PaymentDialogLogic, TheConfiguredStringsAreStrippedFromATypedCardNumber)
{
    // The leading space belongs to the setting's key; without it another key would be written.
    db->WriteTerminalSetting("Kart Okuyucu", " 1. Temizlenecek Karakter", ";");
    db->WriteTerminalSetting("Kart Okuyucu", " 2. Temizlenecek Karakter", "?");
    account(800, "123456", "VIP");
    standardCheck();
    EXPECT_TRUE(pay->readCard(";123456?", true));
    EXPECT_EQ(h().integer("MUSTERIID"), 800);
    EXPECT_FALSE(pay->readCard(";123456?", false)); // a read card is taken as it is
}

// The card's two rates add up, 4 + 6 = 10, and accepting the offer brings 60.00 down to 54.00,
// which then goes on the account. When the check already has a different rate, the question is not
// asked and that rate stays.
TEST_P(PaymentDialogLogic, TheCardsDiscountRateIsOfferedUnlessTheCheckHasAnotherOne)
{
    account(801, "D1", "VIP", 4.0, 6.0); // 10 %
    standardCheck();
    ui.answers << true;
    ASSERT_TRUE(pay->readCard("D1"));
    EXPECT_TRUE(ui.saw("Kartta Ait Indirim Oranı 10 Uygulansın mı ?")) << ui.texts().join(" / ").toStdString();
    EXPECT_DOUBLE_EQ(h().num("INDORAN"), 10.0);
    EXPECT_DOUBLE_EQ(h().num("TOPLAM"), 54.0);
    EXPECT_DOUBLE_EQ(h().num("OACIK"), 54.0);

    // Without this the question from the first reading would still be found below.
    ui.clear();
    dm->setIndOran(5);
    dm->AdisyonToplamHesapla();
    ASSERT_TRUE(pay->readCard("D1"));
    EXPECT_FALSE(ui.saw("Kartta Ait Indirim Oranı 10 Uygulansın mı ?"));
    EXPECT_DOUBLE_EQ(h().num("INDORAN"), 5.0);
}

TEST_P(PaymentDialogLogic, AutomaticDiscountsCombinePriorityAndAccumulatingDefinitionsPerProductGroup)
{
    // An omitted group or end date is stored as NULL, which means no restriction to a profile
    // group and no expiry.
    auto def = [&](int id, int priority, double rate, const QString &groups, const QVariant &rezGroup = {},
                   const QVariant &end = {}) {
        run("INSERT INTO INDTANIM (INDID, INDADI, INDORAN, ONCELIGI, URUNGRUBU2, REZGRUBU, SONTARIH) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, QStringLiteral("D%1").arg(id), rate, priority, groups, rezGroup, end});
    };
    def(1, 1, 10, "A,B");
    def(2, 2, 30, "A");                                  // a later priority never counts
    def(3, 0, 20, "A");
    def(4, 0, 50, "A");
    def(5, 0, 50, "A", "PERSONEL");                      // the profile's group is VIP
    def(6, 0, 25, "B", QVariant(), QDate(2026, 12, 1)); // expired
    account(900, "V1", "VIP");
    standardCheck();
    // A line with HHOUR = 1 is left out of the discounts, so its 8.00 enters the total in full.
    run("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, INDORAN, HHOUR, SIP, YAZ) VALUES (?, 1, 1, 8, 0, 1, 1, 0)",
        {dm->fisCounter()});
    dm->LoadCheck("5", dm->fisCounter());
    // A discount chosen by hand gives way when the profile brings automatic ones: the user is
    // told, and the choice is reset to 0.
    h().set("SECINDID", 2);
    ASSERT_TRUE(pay->readCard("V1"));
    // A: 1 - (1 - 0.10) × (1 - 0.6) = 0.64 with B = 1 - 0.5 × 0.8 (larger rate first);
    // B: the priority definition alone.
    EXPECT_EQ(lineDiscounts(), QStringList({"1/0:0.6400:1#4#3#", "1/1:0.0000:", "2/0:0.6400:1#4#3#", "3/0:0.1000:1#"}));
    EXPECT_TRUE(ui.saw("Manual İndirim Uygulanmaz Rezervasyondan Gelen Kullanılacak..."));
    EXPECT_EQ(h().integer("SECINDID"), 0);
    // 20 × 0.36 + 30 × 0.36 + 8 + 10 × 0.9 = 35.00
    EXPECT_NEAR(h().num("TOPLAM"), 35.0, 1e-9);
    EXPECT_NEAR(h().num("OACIK"), 35.0, 1e-9);

    // Without a fitting definition the hand-chosen one applies to its groups.
    run("DELETE FROM INDTANIM WHERE INDID <> 2");
    // The earlier card reading cleared the choice, so it is made again. Definition 2 covers group
    // A alone, which leaves product 3 without a discount.
    h().set("SECINDID", 2);
    pay->IndirimleriBulveUygula();
    EXPECT_EQ(lineDiscounts(), QStringList({"1/0:0.3000:2#", "1/1:0.0000:", "2/0:0.3000:2#", "3/0:0.0000:"}));
}

// The usable balance is the sum of PUAN less the sum of HARCAMA, capped at the check's total: 40 -
// 10 gives 30, 100 - 20 gives 80 but only 60 are taken, and 0 - 5 is refused.
TEST_P(PaymentDialogLogic, PointsUseTheBalanceUpToTheTotalAndRefuseBeyondIt)
{
    db->WriteSetting("Sistem", "Para Puan Uygulamasi Aktif", "1");
    account(950, "P1", "VIP");
    standardCheck();
    EXPECT_FALSE(pay->usePoints());
    EXPECT_TRUE(ui.saw("Lütfen Kartınızı Okutunuz!"));
    // Points typed without a card: the message, and the value stays in the column.
    ui.clear();
    EXPECT_FALSE(pay->setPoints(12));
    EXPECT_EQ(ui.texts("pos"), QStringList {"Lütfen Kartınızı Okutunuz!"});
    EXPECT_DOUBLE_EQ(h().num("OTICKET4"), 12.0);
    pay->setPoints(0);
    ASSERT_TRUE(pay->readCard("P1"));

    struct Case
    {
        double puan, harcama;
        bool ok;
        double points;
    } cases[] = {{40, 10, true, 30}, {100, 20, true, 60}, {0, 5, false, 0}};
    for (const Case &c : cases) {
        run("DELETE FROM POSPARAPUAN");
        // The second row has a NULL in PUAN, which must count as nothing and not turn the whole
        // balance into NULL.
        run("INSERT INTO POSPARAPUAN (CARIID, PUAN, HARCAMA) VALUES (950, ?, ?), (950, NULL, 0)", {c.puan, c.harcama});
        // Each case starts with the full 60.00 on account, so a refusal can be recognised by that
        // amount still being there.
        putFullAmount(h(), PayColumn::Acik);
        ui.clear();
        EXPECT_EQ(pay->usePoints(), c.ok) << c.puan;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(h().num("OTICKET4"), c.points);
            EXPECT_DOUBLE_EQ(h().num("OACIK"), 0);
        } else {
            EXPECT_TRUE(ui.texts("error").contains("Bu Kadar Birikmiş Puanınız Yok!"));
            EXPECT_DOUBLE_EQ(h().num("OACIK"), 60); // nothing changed
            EXPECT_DOUBLE_EQ(h().num("OTICKET4"), 0);
        }
    }
    // Typing more points than the balance keeps the old value.
    run("DELETE FROM POSPARAPUAN");
    run("INSERT INTO POSPARAPUAN (CARIID, PUAN, HARCAMA) VALUES (950, 30, 0)");
    h().set("OTICKET4", 5.0);
    // The balance itself is the limit: 31 against 30 is refused and keeps the old 5, while exactly
    // 30 is accepted.
    EXPECT_FALSE(pay->setPoints(31));
    EXPECT_DOUBLE_EQ(h().num("OTICKET4"), 5.0);
    EXPECT_TRUE(pay->setPoints(30));
    EXPECT_DOUBLE_EQ(h().num("OTICKET4"), 30.0);
}

// 40 + 25 = 65 exceeds the total of 60 and must throw before anything is stored. 35 + 20 fits, and
// adding 5 reaches exactly 60, which is still allowed. The second save updates the check's row, so
// the count stays at one.
TEST_P(PaymentDialogLogic, APrepaymentIsCheckedStoredOnceAndCarriedIntoTheCheck)
{
    standardCheck();
    const qint64 fis = dm->fisCounter();
    Prepayment p;
    p.nakit = 40;
    p.kk = 25;
    try {
        savePrepayment(*db, fis, 60, p);
        ADD_FAILURE() << "a prepayment over the total was stored";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), "Ara Ödeme Toplamı Adisyon Toplamından Büyük Olamaz!");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSONODEME"), 0);
    p.nakit = 35;
    p.kk = 20;
    savePrepayment(*db, fis, 60, p);
    p.ticket2 = 5;
    savePrepayment(*db, fis, 60, p);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSONODEME WHERE FISCOUNTER = ?", {fis}), 1);
    EXPECT_FALSE(loadPrepayment(*db, 0).has_value());

    // Opening the dialog copies the prepaid columns into the check. This value shows that a column
    // without a prepayment is not cleared.
    h().set("OACIK", 7.0);
    pay->open();
    EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 35);
    EXPECT_DOUBLE_EQ(h().num("OKK"), 20);
    EXPECT_DOUBLE_EQ(h().num("OTICKET2"), 5);
    EXPECT_DOUBLE_EQ(h().num("OACIK"), 7.0); // left alone
}

// The notes add up to 50 + 50 + 20 = 120 against 60 in cash, so 60 is the change. A note of 0
// resets the sum, and the change then stays at 0 and does not become -60.
TEST_P(PaymentDialogLogic, NotesAddUpAndTheChangeIsWhatExceedsTheCash)
{
    standardCheck();
    pay->fullAmount(PayColumn::Nakit);
    pay->addGivenNote(50);
    pay->addGivenNote(50);
    pay->addGivenNote(20);
    EXPECT_DOUBLE_EQ(h().num("VPARA"), 120);
    EXPECT_DOUBLE_EQ(pay->change(), 60);
    // The change tab posts the check.
    EXPECT_DOUBLE_EQ(db->value("SELECT VPARA FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}).toDouble(), 120);
    pay->addGivenNote(0);
    EXPECT_DOUBLE_EQ(h().num("VPARA"), 0);
    EXPECT_DOUBLE_EQ(pay->change(), 0);
}

// The rate comes from KUR1, not KUR4: 45 / 30 = 1.5 in cash and 15 / 30 = 0.5 by card. DOVIZTOPLAM
// receives the cash part alone, not the 2.0 in total. USD has no row for the day, so it is
// calculated with 1.
TEST_P(PaymentDialogLogic, ForeignCurrencyUsesTheProgramDatesRateAndOneWhenMissing)
{
    run("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR4) VALUES (?, 'EURO', 30, 31)", {QDate(2026, 12, 15)});
    standardCheck();
    h().set("ONAKIT", 45.0);
    h().set("OKK", 15.0);
    const CurrencyView v = pay->DovizHesapla("EURO");
    EXPECT_DOUBLE_EQ(v.rate, 30);
    EXPECT_DOUBLE_EQ(v.cash, 1.5);
    EXPECT_DOUBLE_EQ(v.card, 0.5);
    EXPECT_DOUBLE_EQ(v.total, 2.0);
    EXPECT_DOUBLE_EQ(h().num("DOVIZTOPLAM"), 1.5);
    EXPECT_EQ(h().str("DTURU"), "EURO");
    EXPECT_DOUBLE_EQ(h().num("DOVIZKURU"), 30);
    const CurrencyView usd = pay->DovizHesapla("USD");
    EXPECT_DOUBLE_EQ(usd.rate, 1);
    EXPECT_DOUBLE_EQ(usd.cash, 45);
}

// With the setting on, the ticket column gets the fixed 3.25 and cash the remaining 56.75. Another
// 70.00 by card brings the payments to 130.00, so there is no rest to assign and rest() refuses.
TEST_P(PaymentDialogLogic, TicketOneWithTheFixedValueAndTheRestRefusal)
{
    db->WriteSetting("Odeme Al", "ticket odemede sabit tutar yaz", "1");
    standardCheck();
    pay->ticketOne();
    EXPECT_DOUBLE_EQ(h().num("OTICKET"), 3.25);
    EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 56.75);
    h().set("OKK", 70.0);
    EXPECT_FALSE(pay->rest(PayColumn::Ticket2));
    EXPECT_TRUE(ui.saw("Adisyon Toplamı Geçilemez"));
    EXPECT_EQ(ui.lastPosColour, "red");
}

ZADU_DB_TEST_SUITE(PaymentDialogLogic);
