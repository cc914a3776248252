// The room payment of hotel mode: who pays (card before room, guest before account),
// the guest rules that refuse a stay, the guest limit and its ceiling, the exact sum,
// and that a close that stops writes nothing.

#include "check/checkconflict.h"
#include "payment/roomcharge.h"
#include "paymentfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// The tests share one hotel setup: stay 5001 in room 101 with its three persons, and four accounts
// whose cards partly clash with each other or with a guest's. A test opens a check of 50.00 with
// roomCheck, names the payer through findRoom or findCard, and then calls close on the same
// RoomCharge. What the search decided is read from the check's header through h(); what the close
// wrote is read back from the database. Questions to the cashier are answered from ui.answers,
// which must be filled before the call that asks.
class RoomChargeTest : public PaymentTest
{
protected:
    // Seeds the data after the base fixture has set up the database; HotelDiscountTest runs this
    // first and then adds to the same stay.
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db->WriteSetting("Entegrasyon", "Otel/Restoran/Uye (0/1/2)", "0");
        // Switches the limit check on for all tests here; the refusals at the ceiling depend on
        // it.
        db->WriteSetting("Adisyon", "Misafir Limit Kontrolu Devrede", "1");
        // Room 101: limit 100 (ceiling 120 with the default 20 %), three persons.
        run("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, HLIMITI, PAN, KONAKLAMA, CCTYPE, RGUEST, "
            "MUYRUK1) "
            "VALUES (5001, 'I', '101', 'Müller Family', 100, 'BB', 'NORMAL', 'VIP', 3, 'DE')");
        run("INSERT INTO MISAFIR (ADI, AD, SOYAD) VALUES ('Hans Müller', 'Hans', 'Müller')");
        const qint64 hans = count("SELECT MID FROM MISAFIR WHERE AD = 'Hans'");
        // The persons differ on purpose. Hans is linked to his guest record and has only "M" as
        // surname here, so an expected "Hans Müller" must come from MISAFIR. Anna's CO is NULL,
        // which has to count as still in the house just like 0. The card limits 50 and 80 matter
        // only when limits are kept per person.
        run("INSERT INTO REZKISI (KNO, SIRA, MID, MKARTNO, KLIMITI, CO, AD, SOYAD) VALUES "
            "(5001, 1, ?, 'C1', 50, 0, 'Hans', 'M'), (5001, 2, NULL, 'C2', 80, NULL, 'Anna', "
            "'Müller'), "
            "(5001, 3, NULL, 'C3', 0, 0, 'Otto', 'Müller')",
            {hans});
        // Two clashes are built in: card DUP belongs to accounts 701 and 702, and card C1 belongs
        // to account 703 as well as to Hans. Account 702 has its own overrun rate of 50, the
        // others 0.
        run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, KLIMITI, ASIMORAN, TIP) "
            "VALUES "
            "(700, 'P700', 'Ayşe Personel', 'K700', 'PERSONEL', 500, 0, 'CARI'), "
            "(701, 'U701', 'Zeki Üye', 'DUP', 'UYE', 0, 0, 'CARI'), "
            "(702, 'P702', 'Bora Personel', 'DUP', 'PERSONEL', 200, 50, 'CARI'), "
            "(703, 'U703', 'Kart Çakışan', 'C1', 'UYE', 0, 0, 'CARI')");
    }
    // Replaces the dialog of an earlier check, so a test that pays several checks starts each one
    // without the previous search result.
    void newCharge() { charge = std::make_unique<RoomCharge>(*dm, rights, services); }
    // Köfte 30, Çorba 10 and 2 × Ayran 5 on table `table`: 50.00; then the dialog opens.
    void roomCheck(const QString &table = QStringLiteral("5"))
    {
        // Product 2 is the Köfte, 1 the Çorba and 3 the Ayran with quantity 2: 30 + 10 + 2 × 5 =
        // 50. Most expected totals below are worked out from these three lines.
        openCheck({{2, ""}, {1, ""}, {3, "2"}}, table);
        newCharge();
        charge->open();
        // Drops whatever opening the check and the dialog reported, so that later exact
        // comparisons of the messages see only the search and the close.
        ui.clear();
    }
    // Searches by room with an empty card. The room goes in as a local copy because find takes a
    // pointer and may change the text.
    bool findRoom(const QString &room)
    {
        QString r = room;
        return charge->find(&r, QString());
    }
    // Searches by card while the room field holds 999, a room that is not in the house. A hit
    // therefore shows that the card was used and the room ignored; the field must be emptied even
    // when the card finds nobody.
    bool findCard(const QString &card)
    {
        QString r = QStringLiteral("999");
        const bool ok = charge->find(&r, card);
        EXPECT_TRUE(r.isEmpty()) << "a card clears the room field";
        return ok;
    }
    // Posts earlier spending straight to the folio of stay 5001. The row carries no ADISYON, so
    // the sums and counts taken per check leave it out while the limit check still sees it.
    void spent(double amount, const QString &person = QStringLiteral("1"))
    {
        run("INSERT INTO FOLYOISL (FOLYONO, BORC, KISINO, TARIH) VALUES (5001, ?, ?, ?)",
            {amount, person, QDateTime(QDate(2026, 12, 14), QTime(20, 0))});
    }
    // Nothing of a close reached the database.
    void expectNothingWritten(qint64 fis)
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CARIISL WHERE ADISYONID = ?", {fis}), 0);
        // A receipt number must not have been given out either; a missing one is read as 0.
        EXPECT_EQ(count("SELECT COALESCE(FISNO, 0) FROM ADISYON WHERE FISCOUNTER = ?", {fis}), 0);
        // A closed check gets its table name prefixed with Z, for example Z5 for table 5, so the
        // prefix would show that the close went through.
        EXPECT_FALSE(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis})
                         .toString()
                         .startsWith('Z'));
        // The check must also remain loaded, so the cashier still has it in front of them after
        // the refusal.
        EXPECT_TRUE(dm->hasCheck());
    }
    std::unique_ptr<RoomCharge> charge;
};

} // namespace

TEST_P(RoomChargeTest, ARoomIsFoundWithItsStayAndTheWholeTotalGoesToTheFolio)
{
    roomCheck();
    ASSERT_TRUE(findRoom("101")) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(h().str("TUR"), "SATIS");
    EXPECT_EQ(h().num("MKNO"), 5001);
    EXPECT_EQ(h().str("MODANO"), "101");
    EXPECT_EQ(h().str("MODAADI"), "Müller Family");
    EXPECT_EQ(h().str("MUSTERIKODU"), "5001");
    // The name comes from the guest record, not from the stay's MADI1 ("Müller Family") or the
    // person's row ("Hans M").
    EXPECT_EQ(h().str("MUSTERIADI"), "Hans Müller");
    EXPECT_DOUBLE_EQ(h().num("OACIK"), 50.0);
    EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 0.0);
    EXPECT_DOUBLE_EQ(charge->limit(), 100.0);
    // The account rate is not involved for a room: 100 plus the default 20 % gives 120.
    EXPECT_DOUBLE_EQ(charge->ceiling(), 120.0);
    // The open check is not yet taken off: nothing was spent before, so the full 100 is left. The
    // value stored by the close does include the check.
    EXPECT_DOUBLE_EQ(h().num("KALANKREDI"), 100.0);
    EXPECT_EQ(charge->view().vip, "VIP");
    EXPECT_EQ(charge->view().repeat, "3");
    EXPECT_TRUE(charge->found());
}

TEST_P(RoomChargeTest, ACardOfAGuestAndOfAnAccountIsTheGuests)
{
    roomCheck();
    ASSERT_TRUE(findCard("C2"));
    EXPECT_EQ(h().str("TUR"), "SATIS");
    EXPECT_EQ(h().str("FKISINO"), "2");
    EXPECT_EQ(h().str("MUSKARTNO"), "C2");
    EXPECT_EQ(charge->view().cardHolder, "Anna Müller");

    ASSERT_TRUE(findCard("C1")); // also account 703's card
    // A guest hit must leave no account on the check, although account 703 holds the same card.
    EXPECT_EQ(h().integer("MUSTERIID"), 0);
    EXPECT_EQ(h().num("MKNO"), 5001);
    EXPECT_EQ(h().str("FKISINO"), "1");

    // The person checked out: the same card is now the account's.
    run("UPDATE REZKISI SET CO = 1 WHERE MKARTNO = 'C1'");
    ASSERT_TRUE(findCard("C1"));
    EXPECT_EQ(h().integer("MUSTERIID"), 703);
    EXPECT_EQ(h().str("TUR"), "SATIS");
    // The stay found by the previous search has to be cleared, otherwise the check would name both
    // a room and an account as payer.
    EXPECT_EQ(h().num("MKNO"), 0);
}

TEST_P(RoomChargeTest, ACardOfTwoAccountsAsksWhichAccountPays)
{
    roomCheck();
    ui.answers << 0; // ordered by title: "Bora Personel" first
    ASSERT_TRUE(findCard("DUP"));
    // The list shows each account's title and card kind, separated by a bar, in the order that the
    // queued answer indexes.
    EXPECT_TRUE(ui.saw("Hesap Seç: Bora Personel  |  PERSONEL|Zeki Üye  |  UYE"));
    EXPECT_EQ(h().integer("MUSTERIID"), 702);
    EXPECT_EQ(h().str("TUR"), "PERSONEL");
    EXPECT_EQ(h().str("MUSTERIKODU"), "702");
    EXPECT_DOUBLE_EQ(charge->limit(), 200.0);
    // The account's own rate replaces the default one: 200 plus 50 % is 300, where 20 % would give
    // 240.
    EXPECT_DOUBLE_EQ(charge->ceiling(), 300.0);

    ui.answers << 1;
    ASSERT_TRUE(findCard("DUP"));
    EXPECT_EQ(h().integer("MUSTERIID"), 701);
    EXPECT_EQ(h().str("TUR"), "SATIS"); // "UYE" is not a card kind of its own

    // Leaving the list finds nobody.
    EXPECT_FALSE(findCard("DUP"));
    EXPECT_EQ(h().integer("MUSTERIID"), 0);
    EXPECT_FALSE(charge->found());
}

TEST_P(RoomChargeTest, StaysTheRulesRefuseAreNotFound)
{
    // One stay for each rule that can refuse: complimentary, house use, a locked folio, and a stay
    // with DURUM 'R' instead of 'I', which is reported as not in the house.
    run("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, KONAKLAMA, AUTHCODE) VALUES "
        "(5101, 'I', '201', 'Comp', 'FCOMP', NULL), (5102, 'I', '202', 'House', 'H/USE', NULL), "
        "(5103, 'I', '203', 'Kilit', 'NORMAL', 'LOCKED'), (5104, 'R', '204', 'Gelecek', 'NORMAL', "
        "NULL)");
    struct Case
    {
        QString room, setting, key, value, message;
    };
    // Each row names the room to search and the exact refusal. The cash room T9999 is refused only
    // after its setting is turned to 0, and it comes last because that setting stays written for
    // the rest of the test.
    const QList<Case> cases = {
        {"", "", "", "", "Lütfen Oda veya Kart Numarasını Giriniz."},
        {"999", "", "", "", "999 nolu oda Konaklayanlar listesinde bulunamadı."},
        {"204", "", "", "", "204 nolu oda Konaklayanlar listesinde bulunamadı."},
        {"201", "", "", "", "Çalışma Parametrelerinize Göre FCOMP Odaya Adisyon Kesemezsiniz"},
        {"202", "", "", "", "Çalışma Parametrelerinize Göre HUSE Odaya Adisyon Kesemezsiniz"},
        {"203", "", "", "", "Kilitlenmiş Folyoya İşlem Girilemez"},
        {"T9999", "Folyo", "Pesin Folyoya Adisyon Kesilebilir", "0",
         "Peşin Hesaba Adisyon Kesilemez"},
    };
    roomCheck();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room.toStdString());
        // Every case starts from a successful search, so the empty fields checked below prove that
        // the refusal cleared them and not that they were never filled.
        ASSERT_TRUE(findRoom("101"));
        if (!c.setting.isEmpty())
            db->WriteSetting(c.setting, c.key, c.value);
        ui.clear();
        EXPECT_FALSE(findRoom(c.room));
        // Exactly one message is expected, made of the common stop text and the reason of the
        // rule.
        EXPECT_EQ(ui.texts("pos"), QStringList {"İşlem Durduruldu.\r" + c.message});
        EXPECT_EQ(ui.lastPosColour, "red");
        EXPECT_EQ(h().num("MKNO"), 0);
        EXPECT_EQ(h().str("MODANO"), "");
        EXPECT_EQ(h().str("TUR"), "");
        EXPECT_FALSE(charge->found());
        // A refused search also blocks leaving the dialog, not just closing the check.
        EXPECT_FALSE(charge->exitAllowed());
    }
    // Allowed by their settings, the complimentary and house-use stays are found.
    db->WriteSetting("Adisyon", "FCOMP Odaya Adisyon Kesilebilir", "1");
    db->WriteSetting("Adisyon", "HUSE Odaya Adisyon Kesilebilir", "1");
    EXPECT_TRUE(findRoom("201"));
    EXPECT_TRUE(findRoom("202"));
}

TEST_P(RoomChargeTest, TheGuestLimitAndItsCeilingDecideTheClose)
{
    // The check is 50.00; the room has spent `before` (rows of the whole room "A"
    // never count).
    struct Case
    {
        const char *name;
        double before;
        double limit;
        bool closes;
        QString warning;
    };
    // The limit is compared with the earlier spending plus this check. With 60 spent, 60 + 50 =
    // 110 is 10 over the limit of 100 but under the ceiling of 120, so it closes with a warning.
    // 70 + 50 = 120 still closes, 70.01 + 50 = 120.01 does not. A limit of 0 means no credit, not
    // unlimited credit: its ceiling is 0 too.
    const QList<Case> cases = {
        {"below the limit", 20, 100, true, ""},
        {"exactly the limit", 50, 100, true, ""},
        {"between limit and ceiling", 60, 100, true, "10,00 Hesap Limiti Aşıldı "},
        {"exactly the ceiling", 70, 100, true, "20,00 Hesap Limiti Aşıldı "},
        {"one kuruş above the ceiling", 70.01, 100, false, ""},
        {"limit 0", 0, 0, false, ""},
    };
    int table = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the rows of the previous case, including those its close posted; otherwise the
        // spending would add up from case to case.
        run("DELETE FROM FOLYOISL WHERE FOLYONO = 5001");
        run("UPDATE RES SET HLIMITI = ? WHERE KNO = 5001", {c.limit});
        spent(c.before);
        // These 1000 would break every ceiling in the table if they were counted, so each case
        // that closes shows that the rows of person "A" are left out.
        spent(1000, "A");
        // Each case gets its own table, so no check shares a table name with one that an earlier
        // case left behind.
        roomCheck(QString::number(table++));
        const qint64 fis = dm->fisCounter();
        ASSERT_TRUE(findRoom("101"));
        ui.clear();
        EXPECT_EQ(charge->close(false), c.closes);
        if (c.closes) {
            EXPECT_EQ(ui.texts("pos"),
                      c.warning.isEmpty() ? QStringList() : QStringList {c.warning});
            EXPECT_DOUBLE_EQ(
                db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE ADISYON = ?", {fis}).toDouble(),
                50.0);
            // The balance stored on the check includes the check itself: 60 before gives 110.
            EXPECT_NEAR(db->value("SELECT MUSTERIBAKIYE FROM ADISYON WHERE FISCOUNTER = ?", {fis})
                            .toDouble(),
                        c.before + 50, 1e-9);
            // The remaining credit may go below zero between limit and ceiling: 100 - 60 - 50 =
            // -10.
            EXPECT_NEAR(
                db->value("SELECT KALANKREDI FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(),
                c.limit - c.before - 50, 1e-9);
        } else {
            EXPECT_EQ(ui.texts("pos"),
                      QStringList {"İşlem Durduruldu.\rHarcama Limitiniz Max Sınırını Aştı; İşlem "
                                   "Iptal Edildi..."});
            expectNothingWritten(fis);
            EXPECT_FALSE(charge->found());
            // A refused check stays loaded, so it is put away before the next case opens another
            // one. After a successful close this is not needed.
            dm->UnloadCheck();
        }
    }
}

TEST_P(RoomChargeTest, PerPersonLimitsCountOnlyThatPersonsSpending)
{
    // With this setting the limit comes from the person's KLIMITI, and only rows with that
    // person's KISINO are added up. The 500 of person 1 must not touch person 2.
    db->WriteSetting("Adisyon", "Hesap Limiti Oda Yerine Kisi Limitine Gore Olsun", "1");
    spent(500, "1");
    spent(25, "2");
    roomCheck();
    ASSERT_TRUE(findCard("C2")); // Anna, limit 80, ceiling 96
    EXPECT_DOUBLE_EQ(charge->limit(), 80.0);
    // 80 less Anna's own 25. The 50.00 of the check brings her to 75, still within her limit of
    // 80, hence no warning below.
    EXPECT_DOUBLE_EQ(h().num("KALANKREDI"), 55.0);
    ASSERT_TRUE(charge->close(false)) << ui.texts().join(" / ").toStdString();
    EXPECT_FALSE(ui.sawContaining("Hesap Limiti Aşıldı"));
    // One row for the food and one for the drinks, both under Anna's number. Her earlier 25 has no
    // ADISYON and is filtered out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO = 5001 AND KISINO = '2' AND "
                    "ADISYON IS NOT NULL"),
              2);

    // Hans (limit 50) has spent 500 already.
    roomCheck("6");
    ASSERT_TRUE(findCard("C1"));
    // Hans would reach 550 against a ceiling of 60, although the room's own limit is no longer
    // what decides.
    EXPECT_FALSE(charge->close(false));
    expectNothingWritten(dm->fisCounter());
}

TEST_P(RoomChargeTest, TheAmountsMustMatchTheTotalToTheLastCent)
{
    roomCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(findRoom("101"));
    // 49.999 would round to 50.00 in print, yet it is not the total. The comparison must not
    // forgive the difference.
    h().set("OACIK", 49.999);
    EXPECT_FALSE(charge->close(false));
    EXPECT_EQ(ui.texts("pos"),
              QStringList {"Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."});
    expectNothingWritten(fis);
    // The buttons stay as they were: the dialog is still usable.
    EXPECT_TRUE(charge->found());

    // Splits the 50 exactly, 30 to the room and 20 in cash. The same dialog closes without a new
    // search because the refused sum kept its result.
    h().set("OACIK", 30.0);
    h().set("ONAKIT", 20.0);
    ASSERT_TRUE(charge->close(false)) << ui.texts().join(" / ").toStdString();
    // The folio gets 30/50 of each group, the cash folio the cash part.
    EXPECT_DOUBLE_EQ(
        db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = 5001", {fis})
            .toDouble(),
        30.0);
    // The cash part is posted to a folio of its own, the stay of room T9999, which is looked up
    // here because its number is not fixed by the test.
    const double cashFolio = Postings(*db, login).stayOfRoom("T9999");
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = ? AND DEPT = '90'",
              {fis, cashFolio}),
        1);
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "Z5");
    EXPECT_EQ(printer.finals, QStringList {"Z5"});
    EXPECT_FALSE(dm->hasCheck());
}

TEST_P(RoomChargeTest, AStayCheckedOutAfterTheSearchRollsTheCloseBack)
{
    roomCheck();
    const qint64 fis = dm->fisCounter();
    // Counts all folio rows, not just those of this check, so a row posted under any other number
    // would be noticed as well.
    const qint64 counterBefore = count("SELECT COUNT(*) FROM FOLYOISL");
    ASSERT_TRUE(findRoom("101"));
    // The stay is checked out behind the dialog's back, after the search accepted it. The close
    // therefore has to look at the stay again and cannot rely on what the search found.
    run("UPDATE RES SET DURUM = 'O' WHERE KNO = 5001");
    EXPECT_FALSE(charge->close(false));
    EXPECT_EQ(ui.texts("pos"),
              QStringList {"İşlem Durduruldu.\rSeçilen Oda Bulunamadı veya CheckOut Olmuş."});
    expectNothingWritten(fis);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL"), counterBefore);
    // The dialog's edits are still on the check, and the close buttons wait for a
    // new search.
    EXPECT_EQ(h().num("MKNO"), 5001);
    EXPECT_FALSE(charge->found());
    EXPECT_FALSE(charge->exitAllowed());
}

TEST_P(RoomChargeTest, AStaffCardIsChargedToItsAccount)
{
    roomCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(findCard("K700"));
    EXPECT_EQ(h().str("TUR"), "PERSONEL");
    EXPECT_EQ(h().integer("MUSTERIID"), 700);
    // An account payer leaves the stay number at 0, so nothing can be posted to a room's folio.
    EXPECT_EQ(h().num("MKNO"), 0);
    EXPECT_EQ(charge->view().cardHolder, "Ayşe Personel");
    ASSERT_TRUE(charge->close(false)) << ui.texts().join(" / ").toStdString();
    EXPECT_DOUBLE_EQ(
        db->value("SELECT COALESCE(SUM(BORC), 0) FROM CARIISL WHERE CARIID = 700").toDouble(),
        50.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = 5001", {fis}),
              0);
    // The check keeps the account's new balance of 50 and the credit left after this check: 500 -
    // 50 = 450.
    EXPECT_DOUBLE_EQ(
        db->value("SELECT PBAKIYE FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(
        db->value("SELECT KALANKREDI FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 450.0);
}

TEST_P(RoomChargeTest, AZeroCheckClosesWithoutFolioRowsUnlessZeroChecksArePosted)
{
    // A product priced at 0, so the total is zero while the check still has a line.
    product(9, "Hoşgeldin", 0.0, "YI", "A");
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted);
        db->WriteSetting("Adisyon", "Sifir Fiyatli Adisyonlari Folyoya Isle", posted ? "1" : "0");
        openCheck({{9, ""}}, posted ? "6" : "5");
        newCharge();
        charge->open();
        const qint64 fis = dm->fisCounter();
        ASSERT_TRUE(findRoom("101"));
        ASSERT_TRUE(charge->close(false)) << ui.texts().join(" / ").toStdString();
        // The row count is what tells the two settings apart. A posted zero check has one row with
        // amount 0, so the sum below is 0.00 either way.
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = 5001", {fis}),
            posted ? 1 : 0);
        EXPECT_DOUBLE_EQ(
            db->value("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE ADISYON = ?", {fis})
                .toDouble(),
            0.0);
        EXPECT_TRUE(printer.finals.contains(posted ? "Z6" : "Z5"));
    }
}

TEST_P(RoomChargeTest, AllInclusiveProductsAreFreeFromTheWindowsStart)
{
    run("UPDATE RES SET PAN = 'AI' WHERE KNO = 5001");
    // Only the Ayran is marked as included. Köfte and Çorba must keep their prices even for the
    // all-inclusive stay.
    run("UPDATE STOK SET AI = 1 WHERE STOKID = 3");
    // The last second before the window and its first second: the start itself already belongs to
    // it.
    for (const QTime &opened : {QTime(17, 59, 59), QTime(18, 0, 0)}) {
        SCOPED_TRACE(opened.toString().toStdString());
        roomCheck(opened.hour() == 18 ? "6" : "5");
        // The opening time in the check's header decides, so it is set by hand before the search.
        // Inside the window the two Ayran at 5 drop out and 50 becomes 40.
        h().set("ASAATI", QDateTime(QDate(2026, 12, 15), opened));
        ASSERT_TRUE(findRoom("101"));
        const double expected = opened.hour() == 18 ? 40.0 : 50.0;
        EXPECT_DOUBLE_EQ(h().num("TOPLAM"), expected);
        EXPECT_DOUBLE_EQ(h().num("OACIK"), expected);
        // The search has already written the zero price to the stored line; no close is needed for
        // that.
        EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 3 AND "
                        "BIRIMFIYAT = 0",
                        {dm->fisCounter()}),
                  opened.hour() == 18 ? 1 : 0);
        // These checks are never closed, so each is put away before the next one is opened.
        dm->UnloadCheck();
    }
}

TEST_P(RoomChargeTest, ThePersonArrowsStayWithinTheStaysPersons)
{
    roomCheck();
    QString room = QStringLiteral("101");
    // Stepping back cannot go below person 1. At both ends the step still succeeds and simply
    // keeps the person.
    ASSERT_TRUE(charge->stepPerson(-1, &room, QString()));
    EXPECT_EQ(h().str("FKISINO"), "1");
    ASSERT_TRUE(charge->stepPerson(+1, &room, QString()));
    ASSERT_TRUE(charge->stepPerson(+1, &room, QString()));
    EXPECT_EQ(h().str("FKISINO"), "3");
    ASSERT_TRUE(charge->stepPerson(+1, &room, QString()));
    EXPECT_EQ(h().str("FKISINO"), "3");
    EXPECT_EQ(charge->view().cardHolder, "Otto Müller");
    // Nine persons or more: the arrow stops at "9".
    for (int s = 4; s <= 10; ++s)
        run("INSERT INTO REZKISI (KNO, SIRA, CO) VALUES (5001, ?, 0)", {s});
    h().set("FKISINO", "9");
    ASSERT_TRUE(charge->stepPerson(+1, &room, QString()));
    EXPECT_EQ(h().str("FKISINO"), "9");
}

TEST_P(RoomChargeTest, TheCashRoomTakesEverythingInCashWithoutTheLimitCheck)
{
    Postings(*db, login).StdFolyolariAc();
    roomCheck();
    const qint64 fis = dm->fisCounter();
    QString room;
    // The room field is empty beforehand. The call fills in T9999 itself and moves the whole total
    // to the cash amount, so no separate search is needed.
    ASSERT_TRUE(charge->pesinAl(&room)) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(room, "T9999");
    EXPECT_TRUE(charge->cashRoomPayer());
    EXPECT_DOUBLE_EQ(h().num("ONAKIT"), 50.0);
    EXPECT_DOUBLE_EQ(h().num("OACIK"), 0.0);
    ASSERT_TRUE(charge->close(false)) << ui.texts().join(" / ").toStdString();
    // The limit check is switched on by SetUp, so the missing message shows that the cash room is
    // exempt from it.
    EXPECT_FALSE(ui.sawContaining("Limit"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND DEPT = '90'", {fis}), 1);
}

TEST_P(RoomChargeTest, ASecondTerminalChargingTheSameCheckLosesAndIsTold)
{
    roomCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(findRoom("101"));

    // The second terminal reads the same check and charges it first.
    ScriptedUi ui2;
    std::unique_ptr<Gateway> g2 = otherTerminal(QStringLiteral("T2"), ui2);
    TFDM dm2(*g2, login, rights);
    // Both terminals now hold the same check, loaded before either has closed it.
    ASSERT_TRUE(dm2.LoadCheck(QStringLiteral("5"), fis));
    RoomCharge other(dm2, rights, services);
    other.open();
    QString room = QStringLiteral("101");
    ASSERT_TRUE(other.find(&room, QString()));
    ASSERT_TRUE(other.close(false)) << ui2.texts().join(" / ").toStdString();

    EXPECT_FALSE(charge->close(false));
    // Either refusal is correct: that the check was changed elsewhere, or that a closed check
    // takes no payment. What matters is that the cashier of the first terminal is told.
    EXPECT_TRUE(ui.texts("pos").contains(checkChangedElsewhereText())
                || ui.saw("Kapanmış Çekte Ödeme Alınamaz."))
        << ui.texts().join(" / ").toStdString();
    // One charge to the room, one receipt number.
    EXPECT_DOUBLE_EQ(db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE FOLYONO = 5001").toDouble(),
                     50.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ? AND MASANO = 'Z5'", {fis}),
              1);
}

TEST_P(RoomChargeTest, TakingThePointsOffNeedsSomethingToTakeAndTheCashiersYes)
{
    roomCheck();
    ASSERT_TRUE(findRoom("101"));
    // With no points on the check the call is refused before any question is asked, and the payer
    // found earlier stays usable.
    EXPECT_FALSE(charge->cancelPoints());
    EXPECT_EQ(ui.texts("pos"), QStringList {"Puan İndirimi Uygulaması Yok "});
    EXPECT_TRUE(charge->found());

    ASSERT_TRUE(dm->SaveCheck());
    // Builds the three traces that have to disappear together: the REZPUAN row of the check and,
    // in the header, MID and INDTUTAR.
    run("INSERT INTO REZPUAN (ADISYONID) VALUES (?)", {dm->fisCounter()});
    h().set("MID", 12);
    h().set("INDTUTAR", 5.0);
    ui.answers << false; // declined: nothing changes
    EXPECT_FALSE(charge->cancelPoints());
    EXPECT_EQ(h().integer("MID"), 12);
    ui.answers << true;
    ASSERT_TRUE(charge->cancelPoints());
    EXPECT_TRUE(ui.saw("Tüm İndirimler İptal Edilecek Emin misiniz ?"));
    EXPECT_EQ(h().integer("MID"), 0);
    EXPECT_DOUBLE_EQ(h().num("INDTUTAR"), 0.0);
    // The open amount has to follow the recalculated total, or the next close would fail on the
    // exact-sum rule.
    EXPECT_DOUBLE_EQ(h().num("OACIK"), h().num("TOPLAM"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM REZPUAN WHERE ADISYONID = ?", {dm->fisCounter()}), 0);
    // The total may have changed, so the payer must be searched again before the check can be
    // closed or the dialog left.
    EXPECT_FALSE(charge->found());
    EXPECT_FALSE(charge->exitAllowed());
}

namespace {
// The check screen's dialogs as the cancel of a closed check needs them: a reason.
struct ReasonOnly : CheckDialogs
{
    bool lineCancel(const QString &, double, const QStringList &,
                    const std::function<bool(LineCancelKind, double, const QString &)> &) override
    {
        return false;
    }
    bool returnQuantity(const QString &, double,
                        const std::function<bool(const QString &)> &) override
    {
        return false;
    }
    bool complimentaryQuantity(const QString &, int,
                               const std::function<bool(const QString &)> &) override
    {
        return false;
    }
    bool unitPrice(const QString &, double, const std::function<bool(const QString &)> &) override
    {
        return false;
    }
    // The only dialog that answers. It takes the first reason offered and falls back to a fixed
    // text when the list is empty, so the cancel never stops for lack of a reason.
    std::optional<QString> cancelReason(const QStringList &reasons) override
    {
        return reasons.isEmpty() ? QStringLiteral("Misafir Itirazı") : reasons.first();
    }
    void extraRequests(TFDM &) override { }
    bool checkName(TFDM &) override { return false; }
};

// The hotel-mode payment step of the cancel, as the terminal binds it.
struct RoomCancelPayment : CancelPayment
{
    RoomCancelPayment(Rights &r, PaymentServices s)
        : rights(r)
        , services(s)
    {
    }
    // Creates a RoomCharge just for this call and uses neither open nor find. Since the interface
    // returns nothing, the result is kept in closed for the test to check.
    void payAndPrint(TFDM &dm, const QString &cardType, std::optional<double> ceiling) override
    {
        closed = RoomCharge(dm, rights, services).closeCancelling(cardType, ceiling);
    }
    // Held by reference, so the Rights object must outlive this one; the services are a copy.
    Rights &rights;
    PaymentServices services;
    bool closed = false;
};
} // namespace

TEST_P(RoomChargeTest, CancellingAClosedRoomCheckReversesItsFolioRowsWithoutTheDialog)
{
    roomCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(findRoom("101"));
    // Splits the payment, 40 to the room and 10 in cash, so that the cancel has rows on two folios
    // to reverse.
    h().set("OACIK", 40.0);
    h().set("ONAKIT", 10.0);
    ASSERT_TRUE(charge->close(false));
    ASSERT_DOUBLE_EQ(db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE FOLYONO = 5001").toDouble(),
                     40.0);

    ReasonOnly reasons;
    RoomCancelPayment payment(rights, services);
    // dm receives only the addresses of these two local objects, so they have to exist until the
    // cancel has returned.
    dm->dialogs = &reasons;
    dm->cancelPayment = &payment;
    // Loaded by its number with an empty table name, because the closed check no longer stands
    // under table 5.
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ui.answers << true; // "... İptal Edilecektir.Emin misiniz?"
    ASSERT_TRUE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar))
        << ui.texts().join(" / ").toStdString();
    EXPECT_TRUE(payment.closed) << ui.texts().join(" / ").toStdString();
    // The room's folio is back to nothing; the cash folio's rows cancel out too.
    EXPECT_NEAR(db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE FOLYONO = 5001").toDouble(), 0.0,
                1e-9);
    // The original rows are not deleted. The reversal is posted as -40 under another check number,
    // which together with the +40 brings the folio to zero.
    EXPECT_NEAR(
        db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE FOLYONO = 5001 AND ADISYON <> ?", {fis})
            .toDouble(),
        -40.0, 1e-9);
    const double cashFolio = Postings(*db, login).stayOfRoom("T9999");
    EXPECT_NEAR(
        db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE FOLYONO = ?", {cashFolio}).toDouble(), 0.0,
        1e-9);
    // The reversal is a check of its own with the negative total; the cancelled check keeps its
    // row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER <> ? AND TOPLAM = -50", {fis}),
              1);
}

TEST_P(RoomChargeTest, AStaffCardPricesTheLinesAtCostWhenTheSettingSaysSo)
{
    // Only the Köfte gets a cost, so a total at cost is easy to tell from one at list prices: 12
    // instead of 50.
    run("UPDATE STOK SET MALIYET = 12 WHERE STOKID = 2");
    db->WriteSetting("Fiyat", "Personel ve Ödenmezde Maliyet Uygula", "1");
    roomCheck();
    // A guest pays the list prices.
    ASSERT_TRUE(findRoom("101"));
    EXPECT_DOUBLE_EQ(h().num("TOPLAM"), 50.0);
    // The staff card: Köfte at its cost of 12 instead of 30 (the others cost 0).
    ASSERT_TRUE(findCard("K700"));
    EXPECT_DOUBLE_EQ(h().num("TOPLAM"), 12.0);
    EXPECT_DOUBLE_EQ(h().num("OACIK"), 12.0);
}

TEST_P(RoomChargeTest, WithTheFiscalRegisterTheCashierChoosesReceiptOrInvoice)
{
    db->WriteTerminalSetting("Odeme Al", "Yazarkasaya Bilgi Gonderimi Aktif", "1");
    roomCheck();
    QString r;
    // Pays in cash, because the question about receipt or invoice arises only when there is cash
    // or card money.
    ASSERT_TRUE(charge->pesinAl(&r));
    dialogs.receipt = ReceiptChoice::Invoice;
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(charge->close(false)) << ui.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.receiptAsked, 1);
    ASSERT_EQ(printer.texts.size(), 1); // the invoice
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ? AND MASANO LIKE 'Z%'", {fis}), 1);

    // A folio-only close asks nothing: there is no cash or card to give a receipt for.
    roomCheck("6");
    ASSERT_TRUE(findRoom("101"));
    ASSERT_TRUE(charge->close(false));
    // The counter runs over both closes, so an unchanged 1 means that the second close did not
    // ask.
    EXPECT_EQ(dialogs.receiptAsked, 1);
}

// TEST_P cases run only when their suite is instantiated. The derived discount fixture has its own
// tests and needs its own line at the end.
ZADU_DB_TEST_SUITE(RoomChargeTest);

// ---- hotel discounts ----------------------------------------------------------------------

namespace {

// One discount definition; empty texts are stored as NULL.
struct Def
{
    const char *agency = "", *source = "", *cardClass = "", *group = "", *accountGroup = "";
    const char *incomeGroups = "", *productGroups = "";
    // In per cent: 10 on the drinks' 10.00 takes off 1.00.
    double rate = 10;
    // Definitions with 0 are combined with one another. Of those above 0 only the first one
    // counts, in addition to the combined ones.
    int priority = 0;
    // Left unset, these go into the database as NULL and put no condition on the stay.
    QVariant guests, minNights, maxNights;
    int pos = 0;
};

} // namespace

// Extends the room setup with the traits that discount definitions are matched against. Tests
// store definitions with define and then search for a payer; the search itself applies the
// discounts to the lines, so the totals can be checked without closing.
class HotelDiscountTest : public RoomChargeTest
{
protected:
    void SetUp() override
    {
        RoomChargeTest::SetUp();
        // The parent's SetUp may have returned early, which does not stop this one; the stay
        // updated below would then not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Room 101 came through the agency TUI with a congress group, booked on the web.
        run("INSERT INTO ACENTA (ACENTAID, KODU, UNVANI) VALUES (9, 'TUI', 'TUI Turizm')");
        // MID1 ties the stay to Hans's guest record, where the test of the night count sets the
        // number of nights.
        run("UPDATE RES SET ACENTAID = 9, EK2 = 'WEB', GRUP = 'KONGRE', "
            "MID1 = (SELECT MID FROM MISAFIR WHERE AD = 'Hans') WHERE KNO = 5001");
    }
    // Stores one definition and returns its number, which the tests compare with the INDID text on
    // the lines.
    qint64 define(const Def &d)
    {
        // An empty text becomes NULL, so that a criterion left out is stored as absent and not as
        // an empty value to be matched.
        const auto text
            = [](const char *s) { return *s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        // Numbers keep rising within a test, even after the table was emptied, so an old number on
        // a line cannot be mistaken for a new definition.
        const qint64 id = ++lastId;
        run("INSERT INTO INDTANIM (INDID, INDADI, INDORAN, ONCELIGI, ACENTA, KAYNAK, MISGRUBU, "
            "REZGRUBU, CARIGRUBU, URUNGRUBU, URUNGRUBU2, GELISS, MINGECELEMES, MAXGECELEMES, "
            "POSIND) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, QStringLiteral("D%1").arg(id), d.rate, d.priority, text(d.agency), text(d.source),
             text(d.cardClass), text(d.group), text(d.accountGroup), text(d.incomeGroups),
             text(d.productGroups), d.guests, d.minNights, d.maxNights, d.pos});
        return id;
    }
    qint64 lastId = 0;
};

// Köfte 30 and Çorba 10 are food (YI, product group A), 2 x Ayran 5 drinks (IC, group B).
TEST_P(HotelDiscountTest, TheStaysProfileAndTheLinesGroupsChooseTheDefinitions)
{
    struct Case
    {
        const char *what;
        Def def;
        double total;
    };
    // The totals follow from the default 10 %: on the drinks it leaves 49, on the food 46, on both
    // 45. At 20 % the food loses 8, which leaves 42. A total of 50 means that the definition did
    // not apply. All criteria given must fit at once, as the wrong source beside the right group
    // shows.
    const Case cases[] = {
        {"agency fits", {.agency = "TUI", .incomeGroups = "IC"}, 49},
        {"another agency", {.agency = "JET", .incomeGroups = "IC"}, 50},
        {"card class fits", {.cardClass = "VIP", .incomeGroups = "YI", .rate = 20}, 42},
        {"another card class", {.cardClass = "STD", .incomeGroups = "YI", .rate = 20}, 50},
        {"source and group fit", {.source = "WEB", .group = "KONGRE", .incomeGroups = "YI,IC"}, 45},
        {"another source", {.source = "TEL", .group = "KONGRE", .incomeGroups = "YI,IC"}, 50},
        {"no income groups fit nothing", {.agency = "TUI"}, 50},
        {"product groups leave the food out", {.incomeGroups = "YI", .productGroups = "B"}, 50},
        {"product groups take the food in", {.incomeGroups = "YI", .productGroups = "A,B"}, 46},
        {"the account group is no criterion here",
         {.accountGroup = "XYZ", .incomeGroups = "YI"},
         46},
        {"guest count equal", {.incomeGroups = "YI", .guests = 3}, 46},
        {"another guest count", {.incomeGroups = "YI", .guests = 2}, 50},
    };
    roomCheck();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves just the case's own definition in the table, as several fitting ones would be
        // combined.
        run("DELETE FROM INDTANIM");
        define(c.def);
        // Every search starts from lines without discounts.
        ASSERT_TRUE(findRoom("101")) << ui.texts().join('|').toStdString();
        EXPECT_NEAR(h().num("TOPLAM"), c.total, 1e-9);
        EXPECT_NEAR(h().num("OACIK"), c.total, 1e-9);
    }
}

TEST_P(HotelDiscountTest, CombinedDefinitionsMultiplyAndOnlyTheFirstPriorityOneCounts)
{
    const qint64 c1 = define({.incomeGroups = "IC", .rate = 10});
    const qint64 c2 = define({.incomeGroups = "IC", .rate = 20});
    const qint64 p1 = define({.incomeGroups = "IC", .rate = 30, .priority = 1});
    // Its number is not kept because it must not show up: with priority 2 it loses to the
    // definition with priority 1 despite the higher rate.
    define({.incomeGroups = "IC", .rate = 50, .priority = 2});
    roomCheck();
    ASSERT_TRUE(findRoom("101"));
    // 1 - (1 - 0.3) x (0.9 x 0.8) = 0.496 on the drinks' 10.00.
    EXPECT_NEAR(h().num("TOPLAM"), 40 + 10 * 0.504, 1e-9);
    // The line remembers every definition used, each number followed by #, in the order in which
    // they were ranked.
    EXPECT_EQ(db->value("SELECT INDID FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 3",
                        {dm->fisCounter()})
                  .toString(),
              // The priority one first, then the combined ones by rate, highest first.
              QStringLiteral("%1#%2#%3#").arg(p1).arg(c2).arg(c1));
    // The food lines must stay without a rate, since all four definitions name only the drinks'
    // income group.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID <> 3 AND "
                    "COALESCE(INDORAN, 0) <> 0",
                    {dm->fisCounter()}),
              0);
}

TEST_P(HotelDiscountTest, TheNightCountCountsOnlyWithItsSetting)
{
    // The nights come from the guest record, not from the length of the stay; 4 is the value the
    // ranges below are tested against.
    run("UPDATE MISAFIR SET KARTGECELEMESAYISI = 4 WHERE AD = 'Hans'");
    struct Case
    {
        const char *what;
        bool setting;
        QVariant min, max;
        double total;
    };
    // Both ends of the range belong to it: 4 nights fit a maximum of 4 and also a minimum of 4. An
    // unset end is open, and a maximum of 0 is treated the same way. A definition that applies
    // takes 1.00 off the drinks.
    const Case cases[] = {
        {"fewer nights than the minimum", true, 5, QVariant(), 50},
        {"within the range", true, 2, 4, 49},
        {"a maximum of 0 is no maximum", true, 4, 0, 49},
        {"more nights than the maximum", true, QVariant(), 3, 50},
        {"setting off: the range is not looked at", false, 5, QVariant(), 49},
    };
    roomCheck();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db->WriteSetting("Sistem", "Indirimleri Hesaplarken Geceleme Sayisini Kullan",
                         c.setting ? "1" : "0");
        run("DELETE FROM INDTANIM");
        define({.incomeGroups = "IC", .minNights = c.min, .maxNights = c.max});
        ASSERT_TRUE(findRoom("101"));
        EXPECT_NEAR(h().num("TOPLAM"), c.total, 1e-9);
    }
}

TEST_P(HotelDiscountTest, AnAccountsProfileComesFromItsCardKind)
{
    run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, KLIMITI, ASIMORAN, TIP) "
        "VALUES (704, 'I704', 'İkram Hesabı', 'K704', 'IKRAM', 500, 0, 'CARI'), "
        "(705, 'U705', 'Üye Hesabı', 'K705', 'UYE', 500, 0, 'CARI'), "
        "(706, 'O706', 'Ödenmez Hesabı', 'K706', 'ODENMEZ', 500, 0, 'CARI')");
    struct Case
    {
        const char *card, *group;
        double total;
    };
    // The account's card kind takes the place of the reservation group: PERSONEL, IKRAM and UYE
    // match themselves, and ODENMEZ counts as PERSONEL. The last row shows that the group of the
    // stay in room 101 has no effect on an account.
    const Case cases[] = {
        {"K700", "PERSONEL", 49}, {"K704", "IKRAM", 49},    {"K705", "UYE", 49},
        {"K706", "PERSONEL", 49}, {"K705", "PERSONEL", 50}, {"K700", "KONGRE", 50},
    };
    roomCheck();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + c.group);
        run("DELETE FROM INDTANIM");
        // Accounts have no agency, source or card class of their own.
        define({.agency = "XXX",
                .source = "XXX",
                .cardClass = "XXX",
                .group = c.group,
                .incomeGroups = "IC"});
        ASSERT_TRUE(findCard(c.card)) << ui.texts().join('|').toStdString();
        EXPECT_NEAR(h().num("TOPLAM"), c.total, 1e-9);
    }
}

TEST_P(HotelDiscountTest, AHandChosenDefinitionGoesOnItsIncomeGroupsUnlessTheStayHasOne)
{
    db->WriteSetting("Gorunum", "Manual Indirim Aktif", "1");
    // Card class ELLE does not fit the VIP stay, so this definition can only come in through the
    // cashier's choice. Its 20 % on the drinks takes off 2.00 and leaves 48.
    const qint64 chosen = define({.cardClass = "ELLE", .incomeGroups = "IC", .rate = 20, .pos = 1});
    roomCheck();
    // The choice is stored in the header before the search, because it is the search that works
    // out the discounts.
    h().set("SECINDID", chosen);
    ASSERT_TRUE(findRoom("101"));
    EXPECT_NEAR(h().num("TOPLAM"), 48, 1e-9);
    EXPECT_EQ(db->value("SELECT INDID FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 3",
                        {dm->fisCounter()})
                  .toString(),
              QString::number(chosen) + "#");
    EXPECT_TRUE(charge->manualDiscountOffered());

    // A definition of the stay's own wins: the chosen one is dropped and no longer offered.
    define({.agency = "TUI", .incomeGroups = "YI"});
    ui.clear();
    ASSERT_TRUE(findRoom("101"));
    EXPECT_NEAR(h().num("TOPLAM"), 46, 1e-9);
    EXPECT_EQ(h().integer("SECINDID"), 0);
    EXPECT_TRUE(ui.saw("Manual İndirim Uygulanmaz Rezervasyondan Gelen Kullanılacak..."));
    EXPECT_FALSE(charge->manualDiscountOffered());
    // The choice must be gone from the stored check as well as from the header, or loading the
    // check again would bring it back.
    EXPECT_EQ(
        count("SELECT COALESCE(SECINDID, 0) FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}),
        0);
}

TEST_P(HotelDiscountTest, TheCashierDecliningTheDiscountsLeavesTheLinesUndiscounted)
{
    // With this setting the search asks before it applies discounts, so each search below needs an
    // answer queued first.
    db->WriteSetting("Adisyon", "Indirim Var Ise Bonus Birikmesin", "1");
    define({.agency = "TUI", .incomeGroups = "YI,IC"});
    roomCheck();
    ui.answers << false;
    ASSERT_TRUE(findRoom("101"));
    EXPECT_TRUE(ui.saw("İndirim Uygulansın mı?"));
    EXPECT_NEAR(h().num("TOPLAM"), 50, 1e-9);
    // Declining is not remembered: the next search asks again, and a yes takes 10 % off all lines,
    // 50 to 45.
    ui.answers << true;
    ASSERT_TRUE(findRoom("101"));
    EXPECT_NEAR(h().num("TOPLAM"), 45, 1e-9);
}

TEST_P(HotelDiscountTest, WithTheDefinitionsSwitchedOffNothingIsDiscounted)
{
    db->WriteSetting("Adisyon", "Indirim Tanimlarini Kullan", "0");
    // The same definition takes 5.00 off in the test above, so the full 50 here is due to the
    // setting alone.
    define({.agency = "TUI", .incomeGroups = "YI,IC"});
    roomCheck();
    ASSERT_TRUE(findRoom("101"));
    EXPECT_NEAR(h().num("TOPLAM"), 50, 1e-9);
}

ZADU_DB_TEST_SUITE(HotelDiscountTest);
