// Member points: the balance from the stays a member booked and the hand-entered rows,
// spending points as a check discount (one row per check, whole numbers, never more
// than the balance or the check), and the member's own discount.

#include "../payment/paymentfixture.h"
#include "loyalty/memberpoints.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Builds on the payment fixture, which supplies the open check in dm. Member 1 books stays and has
// a 5 % discount; member 2 is a fitness member without one, so the search kinds can be told apart.
class MemberPointsTest : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run("INSERT INTO MISAFIR (MID, AD, SOYAD, KARTNO, INDORAN, REZYAPAN, FITNESSUYE, INDID) "
            "VALUES "
            "(1, 'Ayşe', 'Kaya', 'M-100', 5, 1, 0, 0), (2, 'Mehmet', 'Demir', 'M-200', 0, 0, 1, "
            "0)");
        // Created only after the base set-up has succeeded, because it works on the database
        // opened there.
        members = std::make_unique<MemberPoints>(*db);
    }
    // Books a stay for a member. The status letter decides whether it earns points, and the days
    // between the two dates are its nights.
    void stay(qint64 mid, const char *durum, QDate in, QDate out)
    {
        run("INSERT INTO RES (KNO, REZYAPANID, DURUM, CITARIHI, COUTTARIHI, KTARIHI, ODATIPI) "
            "VALUES (?, ?, ?, ?, ?, ?, 'DBL')",
            {++kno, mid, QString::fromLatin1(durum), QDateTime(in, QTime(0, 0)),
             QDateTime(out, QTime(0, 0)), QDateTime(in, QTime(0, 0))});
    }
    // Fetches the member through the search itself, so the tests pass on the same filled object
    // that a user would have picked. The helper returns a value and so cannot use ASSERT; an
    // unknown id is reported and yields an empty member.
    Member member(qint64 mid)
    {
        for (const Member &m : members->search(QString(), MemberPoints::Kind::All))
            if (m.mid == mid)
                return m;
        ADD_FAILURE() << "no member " << mid;
        return {};
    }
    // Çorba 2 × 10, Köfte 30 (income group YI), Ayran 2 × 5 (IC): 60.00.
    void standardCheck() { openCheck({{1, "2"}, {2, ""}, {3, "2"}}); }
    // Lists the points spent on checks; rows entered by hand have no ADISYONID and are left out.
    // The check's id is written as "this" or "other" because its number is not fixed.
    QStringList spendRows()
    {
        QStringList out;
        const Rows r = db->query(
            "SELECT MID, ADISYONID, PUAN, ACIKLAMA FROM REZPUAN WHERE ADISYONID IS NOT NULL");
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(r.value(i, "MID").toLongLong())
                       .arg(r.value(i, "ADISYONID").toLongLong() == dm->fisCounter() ? "this"
                                                                                     : "other")
                       .arg(r.value(i, "PUAN").toLongLong())
                       .arg(r.value(i, "ACIKLAMA").toString());
        return out;
    }
    std::unique_ptr<MemberPoints> members;
    // Raised before each use, so the first stay gets 801 and no two stays in a test share a
    // number.
    qint64 kno = 800;
};

} // namespace

TEST_P(MemberPointsTest, StaysInHouseOrOutGiveFivePointsANightAndHandRowsAddUp)
{
    stay(1, "I", QDate(2026, 11, 1), QDate(2026, 11, 4));
    stay(1, "O", QDate(2026, 10, 1), QDate(2026, 10, 4));
    stay(1, "R", QDate(2026, 12, 20), QDate(2026, 12, 23)); // only reserved
    stay(2, "I", QDate(2026, 11, 1), QDate(2026, 11, 2)); // another member
    // Three nights in house and three already checked out: 6 × 5 = 30. The reserved stay adds
    // nothing.
    EXPECT_DOUBLE_EQ(members->balance(1), 30.0);
    run("INSERT INTO REZPUAN (MID, PUAN, ACIKLAMA) VALUES (1, 7, 'Elle'), (1, -2, 'Elle')");
    // Hand rows may be negative: 30 + 7 - 2 = 35.
    EXPECT_DOUBLE_EQ(members->balance(1), 35.0);
    EXPECT_DOUBLE_EQ(members->balance(2), 5.0);
}

TEST_P(MemberPointsTest, SearchFindsNameOrCardAndTheKindLimitsIt)
{
    struct Case
    {
        QString text;
        MemberPoints::Kind kind;
        bool cardOnly;
        QList<qint64> mids;
    } cases[] = {
        {"ayşe", MemberPoints::Kind::All, false, {1}},
        {"M-", MemberPoints::Kind::All, false, {1, 2}},
        {"M-", MemberPoints::Kind::Fitness, false, {2}},
        {"M-", MemberPoints::Kind::Bookers, false, {1}},
        {"Kaya", MemberPoints::Kind::All, true, {}},
        {"200", MemberPoints::Kind::All, true, {2}},
        {";M-200?", MemberPoints::Kind::All, false, {2}}, // the reader's framing is removed
    };
    // The space at the start belongs to the setting's name; without it a different setting would
    // be written.
    db->WriteTerminalSetting("Kart Okuyucu", " 1. Temizlenecek Karakter", ";");
    db->WriteTerminalSetting("Kart Okuyucu", " 2. Temizlenecek Karakter", "?");
    for (const Case &c : cases) {
        db->WriteSetting("Uye Ind", "Indirimde Sadece Kart No ile Ara", c.cardOnly ? "1" : "0");
        // The settings are cached, so the changed value must be read afresh for each case.
        db->settings().clearCache();
        QList<qint64> got;
        for (const Member &m : members->search(c.text, c.kind))
            got << m.mid;
        // Only the set of members found is tested, not the order of the search result.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.mids) << c.text.toStdString();
    }
}

TEST_P(MemberPointsTest, UsingPointsWritesOneRowPerCheckAndRefusesWhatTheBalanceCannotCover)
{
    run("INSERT INTO REZPUAN (MID, PUAN, ACIKLAMA) VALUES (1, 40, 'Elle')");
    standardCheck();
    const Member m = member(1);
    const MemberPoints::PointsOffer o = members->offerPoints(*dm, m);
    EXPECT_DOUBLE_EQ(o.balance, 40.0);
    EXPECT_DOUBLE_EQ(o.eligible, 60.0);
    // The smaller of balance and eligible amount: 40 of the 60.
    EXPECT_DOUBLE_EQ(o.maxPoints, 40.0);

    // Nothing, zero and a fraction count as no amount, and 41 is one more than the balance. After
    // each refusal the check must still carry no discount.
    struct Refusal
    {
        const char *typed, *message;
    } refusals[] = {{"0", "Kullanılacak Puan Miktarı Tanımsız!"},
                    {"", "Kullanılacak Puan Miktarı Tanımsız!"},
                    {"2,5", "Kullanılacak Puan Miktarı Tanımsız!"},
                    {"41", "Bu Kadar Puan Yok !"}};
    for (const Refusal &r : refusals) {
        ui.clear();
        EXPECT_FALSE(members->usePoints(*dm, m, r.typed)) << r.typed;
        EXPECT_EQ(ui.texts("error"), QStringList {r.message}) << r.typed;
        EXPECT_DOUBLE_EQ(h().num("INDTUTAR"), 0.0);
    }
    EXPECT_EQ(spendRows(), QStringList());

    // This leaves 15 points, so the 40 asked for next can only pass if the 25 are given back
    // before the balance is tested. One row of -40 remains, and the check falls from 60 to 20.
    ASSERT_TRUE(members->usePoints(*dm, m, "25"));
    ASSERT_TRUE(
        members->usePoints(*dm, m, "40")); // the first use of this check is given back first
    EXPECT_EQ(spendRows(), QStringList {"1|this|-40|Adisyonda Kullanıldı"});
    EXPECT_DOUBLE_EQ(
        db->value("SELECT INDTUTAR FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()})
            .toDouble(),
        40.0);
    EXPECT_DOUBLE_EQ(
        db->value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}).toDouble(),
        20.0);
    EXPECT_EQ(
        db->value("SELECT MID FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}).toLongLong(),
        1);
    EXPECT_DOUBLE_EQ(members->balance(1), 0.0);
}

TEST_P(MemberPointsTest, PointsAreCappedAtTheCheckAndASecondTerminalCannotSpendThemAgain)
{
    run("INSERT INTO REZPUAN (MID, PUAN, ACIKLAMA) VALUES (1, 100, 'Elle')");
    standardCheck();
    const Member m = member(1);
    // 80 is within the balance of 100 but above the check of 60, so it is cut to 60 and not
    // refused. Asking for more than the balance is an error instead.
    ASSERT_TRUE(members->usePoints(*dm, m, "80"));
    EXPECT_EQ(spendRows(), QStringList {"1|this|-60|Adisyonda Kullanıldı"});
    EXPECT_DOUBLE_EQ(h().num("TOPLAM"), 0.0);

    // A second terminal, on another check, read the balance of 100 before the use: it
    // is refused once it tries to spend more than the 40 that are left.
    TFDM other(*db, login, rights);
    TFDM::OpenTableRequest r;
    r.tableNo = "6";
    r.persons = "2";
    r.waiterEntry = QStringLiteral("G1:Ali");
    ASSERT_EQ(other.openTableCheck(r), TFDM::OpenResult::Opened);
    // Three portions at 30 make a check of 90, large enough for 50 points, so the refusal below
    // comes from the balance and not from the size of the check.
    other.setQuantityText("3");
    ASSERT_TRUE(other.AddProduct(2));
    ASSERT_TRUE(other.SaveCheck());
    ui.clear();
    EXPECT_FALSE(members->usePoints(other, m, "50"));
    EXPECT_EQ(ui.texts("error"), QStringList {"Bu Kadar Puan Yok !"});
    EXPECT_DOUBLE_EQ(other.header().num("INDTUTAR"), 0.0);
    EXPECT_TRUE(members->usePoints(other, m, "40"));
    EXPECT_DOUBLE_EQ(members->balance(1), 0.0);
}

TEST_P(MemberPointsTest, ExcludedIncomeGroupsAreNotEligibleAndLineDiscountsAreCleared)
{
    // The list is compared by whole names. "I" stands in it to show that it does not also shut out
    // YI.
    db->WriteSetting("Puan Ind", "Indirimde Kullanılmayacak Gelir Grupları", "I,IC");
    db->settings().clearCache();
    run("INSERT INTO REZPUAN (MID, PUAN, ACIKLAMA) VALUES (2, 100, 'Elle')");
    standardCheck();
    // A line rate is a fraction, so this is half off. offerPoints must clear it, as points are
    // worked out on undiscounted lines.
    dm->editLine(0).set("INDORAN", 0.5);
    dm->AdisyonToplamHesapla();
    const MemberPoints::PointsOffer o = members->offerPoints(*dm, member(2));
    // 60 less the two Ayran at 5 each gives 50.
    EXPECT_DOUBLE_EQ(o.eligible, 50.0); // the IC line is out; "I" does not match "YI"
    EXPECT_DOUBLE_EQ(o.maxPoints, 50.0);
    EXPECT_DOUBLE_EQ(dm->line(0).num("INDORAN"), 0.0);
    EXPECT_DOUBLE_EQ(h().num("TOPLAM"), 60.0);
}

TEST_P(MemberPointsTest, TheMembersOwnDiscountGoesOnTheCheckUnlessTheMembershipEnded)
{
    // The definition covers income groups IC and X, so on the standard check it applies to the
    // Ayran line alone.
    run("INSERT INTO INDTANIM (INDID, INDADI, INDORAN, URUNGRUBU) VALUES (9, 'Üye', 20, 'IC,X')");
    run("INSERT INTO MISAFIR (MID, AD, SOYAD, INDID, DIGERUYELIKBITIS) VALUES (3, 'Can', 'Ak', 9, "
        "?), "
        "(4, 'Eski', 'Üye', 0, ?)",
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 14), QTime(0, 0))});
    standardCheck();
    ui.clear();
    EXPECT_FALSE(members->applyMemberDiscount(*dm, member(4)));
    EXPECT_EQ(ui.texts("error"), QStringList {"Üyeliği Sona Ermiş!"});
    // The refusal comes before the member is written to the check, so no MID is left on it.
    EXPECT_EQ(h().integer("MID"), 0);

    // Member 1 has no definition: the check's rate becomes the member's 5 %.
    ASSERT_TRUE(members->applyMemberDiscount(*dm, member(1)));
    // Read from the table and not from memory, so the discount has to be saved by the call itself.
    // The check's rate is in percent.
    EXPECT_DOUBLE_EQ(
        db->value("SELECT INDORAN FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()})
            .toDouble(),
        5.0);

    // Takes the 5 % off again, so that what follows shows only the discounts of member 3.
    dm->setIndOran(0);
    ASSERT_TRUE(members->applyMemberDiscount(*dm, member(3)));
    EXPECT_TRUE(ui.saw("Misafire Tanımlı İndirimler Yapıldı !"));
    const Rows l = db->query(
        "SELECT STOKID, INDORAN, INDID FROM ADSSATIR WHERE FISCOUNTER = ? ORDER BY STOKID",
        {dm->fisCounter()});
    ASSERT_EQ(l.count(), 3);
    // STOKID 1 is in none of the definition's groups and keeps a rate of 0.
    EXPECT_DOUBLE_EQ(l.value(0, "INDORAN").toDouble(), 0.0);
    // The definition says 20 and the line stores 0.2: lines hold fractions where the check holds
    // percent.
    EXPECT_DOUBLE_EQ(l.value(2, "INDORAN").toDouble(), 0.2); // Ayran, income group IC
    EXPECT_EQ(l.value(2, "INDID").toLongLong(), 9);
    const Rows hd = db->query("SELECT MID, SECINDID, INDSEBEP FROM ADISYON WHERE FISCOUNTER = ?",
                              {dm->fisCounter()});
    // The second member replaces the first on the check, and the definition used is noted beside
    // it.
    EXPECT_EQ(hd.integer("MID"), 3);
    EXPECT_EQ(hd.integer("SECINDID"), 9);
    EXPECT_EQ(hd.str("INDSEBEP"), "Üye Misafir İnd");
}

ZADU_DB_TEST_SUITE(MemberPointsTest);
