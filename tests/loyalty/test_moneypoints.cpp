// Money points of customer accounts: booked inside the close, replaced by a re-close,
// given back by a cancel, and spent at most once when two terminals spend the same
// account.

#include "../payment/paymentfixture.h"
#include "db/errors.h"
#include "loyalty/moneypoints.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Runs whole checks through open, card, payment and close, and then reads the POSPARAPUAN rows and
// the balance that the close left behind. SetUp enters account 950 with card P1 and hooks
// MoneyPoints::book into the TFDM, so a close books points through bookLoyaltyPoints. A test sets
// rates, opens a check with standardCheck, notes its fisCounter and closes it, since rows() looks
// the booking up by that number. The hook belongs to one TFDM: after newDm() the new one must be
// wired again before the next close.
class MoneyPointsTest : public PaymentTest
{
protected:
    void SetUp() override
    {
        // The base SetUp may skip or fail, and such a gtest exit leaves only the function it
        // stands in. Without the test below, the inserts would run on a fixture that is not ready.
        PaymentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db->WriteSetting("Sistem", "Para Puan Uygulamasi Aktif", "1");
        run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, KLIMITI, TIP) "
            "VALUES (950, 'C950', 'Puan Hesabı', 'P1', 'UYE', 100000, 'CARI')");
        points = std::make_unique<MoneyPoints>(*db);
        wire(*dm);
    }
    void wire(TFDM &d)
    {
        // Holds d by reference and asks for its fisCounter when the close fires, so the number is
        // that of the check being closed then. d must outlive its hook.
        d.hooks.bookLoyaltyPoints = [this, &d] { points->book(d.fisCounter()); };
    }
    // Çorba 2 × 10 and Köfte 30 (product group A: 50.00), Ayran 2 × 5 (group B: 10.00).
    void standardCheck() { openCheck({{1, "2"}, {2, ""}, {3, "2"}}); }
    // A rate, start or end left as an empty QVariant reaches the table as NULL. A NULL rate is a
    // row that earns nothing, which differs from a rate of 0.
    void rate(const QString &group, QVariant oran, QVariant from = {}, QVariant to = {})
    {
        run("INSERT INTO POSDEPARTMANPUAN (DEPKODU, URUNGRUP, ORAN, TARIHBAS, TARIHBIT) VALUES "
            "('1', ?, ?, ?, ?)",
            {group, oran, from, to});
    }
    // Closes the current check on the account of card P1, spending `spend` points.
    // lineDiscount: Köfte (30.00, group A) is sold 10 % off.
    bool closeOnAccount(double spend = 0, bool lineDiscount = false)
    {
        if (!pay->readCard("P1"))
            return false;
        if (lineDiscount) {
            dm->editLine(1).set("INDORAN", 0.1);
            // The total must be recomputed before it is read below: 60.00 becomes 57.00 once Köfte
            // costs 27.00.
            dm->AdisyonToplamHesapla();
        }
        if (spend > 0 && !pay->setPoints(spend))
            return false;
        // What the points do not pay goes on the open account, so both together cover the check:
        // 60.00 with 20 points leaves 40.00.
        h().set("OACIK", h().num("TOPLAM") - spend);
        return pay->printAndClose();
    }
    // Gives each row as "account|earned|spent" with two decimals, so that lists compare without
    // floating-point noise. Sorting by PUAN downwards puts the earning row before the spending
    // row, whose PUAN is 0.
    QStringList rows(qint64 fis)
    {
        QStringList out;
        const Rows r
            = db->query("SELECT CARIID, PUAN, HARCAMA FROM POSPARAPUAN WHERE ADISYONFISCOUNTER = ? "
                        "ORDER BY PUAN DESC",
                        {fis});
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1|%2|%3")
                       .arg(r.value(i, "CARIID").toLongLong())
                       .arg(QString::number(r.value(i, "PUAN").toDouble(), 'f', 2),
                            QString::number(r.value(i, "HARCAMA").toDouble(), 'f', 2));
        return out;
    }
    std::unique_ptr<MoneyPoints> points;
};

} // namespace

// Worked from the 50.00 of group A and the 10.00 of group B. 10 % and 50 % give 5.00 + 5.00 =
// 10.00; 99.98 % of A gives 49.99, which is booked when it equals the limit and dropped when the
// limit is 50. With the line discount A is 20.00 + 27.00 = 47.00, so 10 % earns 4.70; with the
// no-bonus setting on, the whole check earns nothing, the undiscounted Çorba included.
TEST_P(MoneyPointsTest, TheCloseBooksTheRateOfEachProductGroupAsTheSettingsSay)
{
    struct Case
    {
        const char *what;
        QVariant oranA, oranB;
        QString limit, noBonus;
        bool lineDiscount;
        QStringList expected;
    } cases[] = {
        {"10 % on A, 50 % on B", 10.0, 50.0, "0", "0", false, {"950|10.00|0.00"}},
        {"rate 0 books a row of 0", 0.0, QVariant(), "0", "0", false, {"950|0.00|0.00"}},
        {"no rate books nothing", QVariant(), QVariant(), "0", "0", false, {}},
        {"49.99 under the limit 50", 99.98, QVariant(), "50", "0", false, {}},
        {"49.99 at the limit 49,99", 99.98, QVariant(), "49,99", "0", false, {"950|49.99|0.00"}},
        {"line discount, no-bonus on", 10.0, QVariant(), "0", "1", true, {}},
        {"line discount, no-bonus off", 10.0, QVariant(), "0", "0", true, {"950|4.70|0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Rates of the previous case would otherwise stay beside the new ones and add to its
        // result.
        run("DELETE FROM POSDEPARTMANPUAN");
        rate("A", c.oranA);
        rate("B", c.oranB);
        db->WriteSetting("Adisyon", "Para Puan Limiti", c.limit);
        db->WriteSetting("Adisyon", "Indirim Var Ise Bonus Birikmesin", c.noBonus);
        // Drops cached settings so that the close works with the limit and bonus rule of this
        // case.
        db->settings().clearCache();
        standardCheck();
        const qint64 fis = dm->fisCounter();
        ASSERT_TRUE(closeOnAccount(0, c.lineDiscount)) << ui.texts().join(" / ").toStdString();
        EXPECT_EQ(rows(fis), c.expected);
        newDm();
        wire(*dm);
        // Resets the table states, as the next round opens its check on the same table again.
        run("UPDATE MASALAR SET STATU = 0");
    }
}

TEST_P(MoneyPointsTest, AChecksDateMustLieInTheRateWindowOfTheProgramsClock)
{
    // The check is dated with the program date 15.12.2026; a rate row without a start
    // is valid from ten days before today.
    rate("A", 10.0);
    struct Case
    {
        QDate today;
        // On the 25th the window starts on the 15th, and that first day still counts. On the 26th
        // it starts on the 16th, one day too late. On the 14th the check is dated after today,
        // beyond the end of a window that has no end date of its own.
        bool earns;
    } cases[]
        = {{QDate(2026, 12, 25), true}, {QDate(2026, 12, 26), false}, {QDate(2026, 12, 14), false}};
    for (const Case &c : cases) {
        clock.set(QDateTime(c.today, QTime(12, 0)));
        standardCheck();
        const qint64 fis = dm->fisCounter();
        ASSERT_TRUE(closeOnAccount()) << ui.texts().join(" / ").toStdString();
        EXPECT_EQ(rows(fis).size(), c.earns ? 1 : 0) << c.today.toString(Qt::ISODate).toStdString();
        newDm();
        wire(*dm);
    }
}

TEST_P(MoneyPointsTest, ACheckWithoutAnAccountEarnsAndSpendsNothing)
{
    rate("A", 10.0);
    standardCheck();
    const qint64 fis = dm->fisCounter();
    // Cash covers the full 60.00 and no card is read, so a rate that would earn 5.00 finds no
    // account to book it on.
    h().set("ONAKIT", 60.0);
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_EQ(count("SELECT COUNT(*) FROM POSPARAPUAN WHERE ADISYONFISCOUNTER = ?", {fis}), 0);
}

TEST_P(MoneyPointsTest, SpentPointsAreWrittenOnceAndAReCloseReplacesTheChecksRows)
{
    rate("A", 10.0);
    // This opening credit carries no check number: balance() counts it, while rows(fis) does not
    // list it.
    run("INSERT INTO POSPARAPUAN (CARIID, PUAN, HARCAMA) VALUES (950, 25, 0)");
    standardCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(closeOnAccount(20)) << ui.texts().join(" / ").toStdString();
    // Earning is still 10 % of the full 50.00, not reduced by the points spent. The balance is 25
    // + 5 - 20 = 10.
    EXPECT_EQ(rows(fis), QStringList({"950|5.00|0.00", "950|0.00|20.00"}));
    EXPECT_DOUBLE_EQ(points->balance(950), 10.0);
    // Booking the same closed check again (a re-close) leaves the same two rows.
    points->book(fis);
    points->book(fis);
    EXPECT_EQ(rows(fis), QStringList({"950|5.00|0.00", "950|0.00|20.00"}));
    EXPECT_DOUBLE_EQ(points->balance(950), 10.0);
}

TEST_P(MoneyPointsTest, PointsAnotherTerminalSpentFirstFailTheCloseAndNothingIsBooked)
{
    rate("A", 10.0);
    run("INSERT INTO POSPARAPUAN (CARIID, PUAN, HARCAMA) VALUES (950, 30, 0)");
    standardCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(pay->readCard("P1"));
    // Accepted, since the balance is still 30 at this moment; the refusal has to come from the
    // close itself.
    ASSERT_TRUE(pay->setPoints(30));
    h().set("OACIK", 30.0);
    // Meanwhile a second terminal closed a check that spent 20 of the 30.
    run("INSERT INTO POSPARAPUAN (CARIID, ADISYONFISCOUNTER, PUAN, HARCAMA) VALUES (950, 1, 0, "
        "20)");
    // Clears earlier texts so that the message found below can only come from the close.
    ui.clear();
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(ui.saw("Bu Kadar Birikmiş Puanınız Yok!")) << ui.texts().join(" / ").toStdString();
    // The 5.00 this check would have earned is missing too: a refused spend leaves no half of the
    // booking behind. MASANO without a leading Z shows that the check is still open, and the
    // balance of 10 is the 30 less the other terminal's 20.
    EXPECT_EQ(rows(fis), QStringList());
    EXPECT_FALSE(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis})
                     .toString()
                     .startsWith('Z'));
    EXPECT_DOUBLE_EQ(points->balance(950), 10.0);
}

TEST_P(MoneyPointsTest, CancellingAClosedCheckGivesItsPointsBackAndTheCancellingCheckBooksNone)
{
    rate("A", 10.0);
    run("INSERT INTO POSPARAPUAN (CARIID, PUAN, HARCAMA) VALUES (950, 25, 0)");
    standardCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(closeOnAccount(20));
    ASSERT_DOUBLE_EQ(points->balance(950), 10.0);
    // The closed check is loaded again by its number, because the cancel works on the check the
    // TFDM holds.
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dm->lifecycle().KapaliAdisyonuIptalEt(TFDM::CancelVariant::Opsiyon2))
        << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(rows(fis), QStringList());
    // Both rows are gone, so the 5 earned are withdrawn along with the return of the 20 spent,
    // back to the opening 25.
    EXPECT_DOUBLE_EQ(points->balance(950), 25.0);
    // The cancelling check, closed in its turn, earns and spends nothing.
    const qint64 twin = dm->fisCounter();
    // After the cancel the TFDM must hold the cancelling check; if it still held the old one, the
    // assertions below would pass without testing anything new.
    ASSERT_NE(twin, fis);
    dm->FisNoVer();
    EXPECT_TRUE(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {twin})
                    .toString()
                    .startsWith('Z'));
    EXPECT_EQ(rows(twin), QStringList());
    EXPECT_DOUBLE_EQ(points->balance(950), 25.0);
}

TEST_P(MoneyPointsTest, TwoTerminalsSpendingTheSameLastPointsCloseOnceAndTheOtherIsTold)
{
    // No rate is entered here, so the spending rows and this credit are all that moves the
    // balance.
    run("INSERT INTO POSPARAPUAN (CARIID, PUAN, HARCAMA) VALUES (950, 30, 0)");
    // Terminal 1: table 5, 30 points typed against a balance of 30.
    standardCheck();
    const qint64 first = dm->fisCounter();
    ASSERT_TRUE(pay->readCard("P1"));
    ASSERT_TRUE(pay->setPoints(30));
    h().set("OACIK", h().num("TOPLAM") - 30);
    // Terminal 2, its own connection: table 6, the same 30 points, accepted too since
    // nothing was spent yet.
    ScriptedUi otherUi;
    std::unique_ptr<Gateway> g2 = otherTerminal(QStringLiteral("KASA2"), otherUi);
    Session login2 = login;
    TFDM dm2(*g2, login2, rights);
    PaymentSession pay2(dm2, rights, services);
    // Books through the second terminal's own gateway, the one its close runs on, and not through
    // the fixture's points object, which uses the first connection.
    dm2.hooks.bookLoyaltyPoints = [&] { MoneyPoints(*g2).book(dm2.fisCounter()); };
    TFDM::OpenTableRequest r;
    r.tableNo = QStringLiteral("6");
    r.persons = QStringLiteral("2");
    r.waiterEntry = QStringLiteral("G1:Ali");
    ASSERT_EQ(dm2.openTableCheck(r), TFDM::OpenResult::Opened);
    // Two Köfte make 60.00, so 30.00 remain for the account after the points, as on terminal 1.
    dm2.setQuantityText(QStringLiteral("2"));
    ASSERT_TRUE(dm2.AddProduct(2));
    ASSERT_TRUE(dm2.SaveCheck());
    pay2.open();
    ASSERT_TRUE(pay2.readCard("P1"));
    ASSERT_TRUE(pay2.setPoints(30));
    dm2.header().set("OACIK", dm2.header().num("TOPLAM") - 30);

    // The closes run one after the other, but both entries were accepted beforehand. The second
    // close therefore has to look at the balance afresh, which is now 30 - 30 = 0.
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    EXPECT_FALSE(pay2.printAndClose());
    EXPECT_TRUE(otherUi.saw("Bu Kadar Birikmiş Puanınız Yok!")) << otherUi.texts().join(" / ").toStdString();
    const qint64 second = dm2.fisCounter();
    EXPECT_FALSE(g2->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {second}).toString().startsWith('Z'));
    // Counted over the whole table, so a spending row of the second check would show up under
    // whatever number it had been booked.
    EXPECT_EQ(count("SELECT COUNT(*) FROM POSPARAPUAN WHERE HARCAMA > 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM POSPARAPUAN WHERE ADISYONFISCOUNTER = ? AND HARCAMA = 30", {first}), 1);
    EXPECT_DOUBLE_EQ(points->balance(950), 0.0);
}

ZADU_DB_TEST_SUITE(MoneyPointsTest);
