// The books of a whole day balance: every close writes revenue rows that add up to the
// payment they stand for, to the kuruş, whatever the discounts, the service charge and
// the split between cash, card, account and room; every amount is whole kuruş; lines
// without an income group are booked under the installation's default group.

#include "check/money.h"
#include "db/errors.h"
#include "payment/roomcharge.h"
#include "paymentfixture.h"

#include <cmath>

using namespace zadu;
using namespace zadu::test;

namespace {

class PostingBalance : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run("INSERT INTO GELIRGRUP (KODU, ADI, KDV, BARKOD) VALUES ('DG', 'Diğer', 18, '2000009')");
        product(6, "Simit", 3.33, "YI", "A");
        product(7, "Çay", 1.11, "IC", "B");
        product(8, "Su", 0.85, QString(), "B"); // no income group, as product 4
        for (int t = 10; t < 30; ++t)
            run("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', ?, 0)",
                {QString::number(t)});
        run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, KLIMITI, TIP) "
            "VALUES (500, 'C500', 'Ahmet Yılmaz', '4455', 'VIP', 100000, 'CARI')");
        run("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, HLIMITI) VALUES (5001, 'I', '101', "
            "'Müller', 100000)");
        db->WriteSetting("Adisyon", "Gelir Grubu Olmayan Satirlarin Gelir Grubu", "DG");
    }

    struct Case
    {
        const char *name;
        QList<QPair<qint64, QString>> lines;
        double checkDiscount = 0; // INDORAN, percent
        double service = 0; // SERVISORAN, percent
        double lineDiscount = 0; // INDORAN of every line, a fraction
        enum Pay { CashCard, Account, Room } pay = CashCard;
        double firstPart
            = 1; // share of TOPLAM in cash (or on the account / room), rounded to the cent
    };

    // Opens table, applies the discounts, pays and closes; returns the check's key.
    qint64 close(const Case &c, int table)
    {
        openCheck(c.lines, QString::number(table));
        const qint64 fis = dm->fisCounter();
        if (c.lineDiscount != 0) {
            run("UPDATE ADSSATIR SET INDORAN = ? WHERE FISCOUNTER = ?", {c.lineDiscount, fis});
            EXPECT_TRUE(dm->LoadCheck(QString::number(table), fis));
        }
        h().set("INDORAN", c.checkDiscount);
        h().set("SERVISORAN", c.service);
        dm->AdisyonToplamHesapla();
        EXPECT_TRUE(dm->SaveCheck());
        const double total = h().num("TOPLAM");
        const double first = std::round(total * c.firstPart * 100.0) / 100.0;
        if (c.pay == Case::Room) {
            RoomCharge charge(*dm, rights, services);
            charge.open();
            QString room = QStringLiteral("101");
            EXPECT_TRUE(charge.find(&room, QString())) << ui.texts().join(" / ").toStdString();
            // The room's search applies the stay's discounts in place of the lines' own.
            const double roomTotal = h().num("TOPLAM");
            const double roomFirst = std::round(roomTotal * c.firstPart * 100.0) / 100.0;
            h().set("OACIK", roomFirst);
            h().set("ONAKIT", roomTotal - roomFirst);
            EXPECT_TRUE(charge.close(false))
                << c.name << ": " << ui.texts().join(" / ").toStdString();
            return fis;
        }
        pay->open();
        if (c.pay == Case::Account) {
            EXPECT_TRUE(pay->readCard("4455"));
            h().set("OACIK", first);
            h().set("ONAKIT", total - first);
        } else {
            h().set("ONAKIT", first);
            h().set("OKK", total - first);
        }
        EXPECT_TRUE(pay->printAndClose()) << c.name << ": " << ui.texts().join(" / ").toStdString();
        return fis;
    }

    double sum(const QString &sql, const QVariantList &p) { return db->value(sql, p).toDouble(); }
    // Kuruş of an amount, rounded as the program rounds (a total may carry fractions of
    // a kuruş: the totals engine does not round TOPLAM).
    static qint64 cents(double v) { return std::llround(round2(v) * 100.0); }
    // Every amount the postings wrote is a whole number of kuruş.
    void expectWholeKurus(qint64 fis)
    {
        const Rows f
            = db->query("SELECT BORC, DOVIZTUTAR, INDTUTAR FROM FOLYOISL WHERE ADISYON = ?", {fis});
        for (int i = 0; i < f.count(); ++i)
            for (const char *col : {"BORC", "DOVIZTUTAR", "INDTUTAR"}) {
                const double v = f.value(i, col).toDouble();
                EXPECT_NEAR(v * 100.0, std::round(v * 100.0), 1e-6) << col << " " << v;
            }
        const Rows a = db->query("SELECT BORC FROM CARIISL WHERE ADISYONID = ?", {fis});
        for (int i = 0; i < a.count(); ++i)
            EXPECT_NEAR(a.num("BORC") * 100.0, std::round(a.num("BORC") * 100.0), 1e-6);
    }
};

} // namespace

TEST_P(PostingBalance, EveryCloseOfAMixedDayBalancesToTheKurus)
{
    using P = Case;
    const Case cases[] = {
        {"cash and card in thirds", {{6, "3"}, {7, "7"}, {3, ""}}, 0, 0, 0, P::CashCard, 1.0 / 3},
        {"discount and service", {{6, "7"}, {7, "3"}, {2, ""}}, 7, 10, 0, P::CashCard, 0.41},
        {"line discounts, odd split",
         {{6, "11"}, {7, "13"}, {1, "2"}},
         0,
         12.5,
         0.15,
         P::CashCard,
         0.37},
        {"all discounts, card only", {{6, "9"}, {7, "9"}, {3, "3"}}, 3, 5, 0.1, P::CashCard, 0},
        {"no income group, default group",
         {{8, "3"}, {4, ""}, {6, "1"}},
         0,
         10,
         0,
         P::CashCard,
         0.5},
        {"refund line in a group", {{6, "5"}, {7, "-2"}, {3, "1"}}, 0, 0, 0, P::CashCard, 0.29},
        {"account and cash", {{6, "7"}, {7, "5"}, {8, "1"}}, 7, 10, 0, P::Account, 0.61},
        {"room and cash", {{6, "7"}, {7, "5"}, {8, "1"}}, 7, 10, 0.05, P::Room, 0.73},
        {"room alone, service", {{6, "13"}, {7, "1"}}, 0, 10, 0, P::Room, 1},
    };
    const double cashFolio = Postings(*db, login).stayOfRoom("T9999");
    qint64 dayPaid = 0;
    int table = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 fis = close(c, table++);
        if (HasFailure())
            return;
        const Rows paid = db->query(
            "SELECT TOPLAM, ONAKIT, OKK, OACIK, MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis});
        ASSERT_TRUE(paid.str("MASANO").startsWith('Z'));
        expectWholeKurus(fis);

        // The cash folio: the revenue of the cash and the card part against their
        // payment rows, which hold exactly what was paid.
        EXPECT_EQ(
            cents(
                sum("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = ?",
                    {fis, cashFolio})),
            0);
        EXPECT_EQ(
            cents(-sum(
                "SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = ? "
                "AND GELIRGRUBU = ''",
                {fis, cashFolio})),
            cents(paid.num("ONAKIT")) + cents(paid.num("OKK")));
        // The room's folio and the customer's account hold the open part.
        if (c.pay == P::Room)
            EXPECT_EQ(
                cents(sum("SELECT SUM(BORC) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = 5001",
                          {fis})),
                cents(paid.num("OACIK")));
        if (c.pay == P::Account)
            EXPECT_EQ(cents(sum("SELECT SUM(BORC) FROM CARIISL WHERE ADISYONID = ?", {fis})),
                      cents(paid.num("OACIK")));
        // No revenue row lacks its income group: the lines without one are under "DG".
        EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND DEPT = '1' "
                        "AND COALESCE(GELIRGRUBU, '') NOT IN ('YI', 'IC', 'DG')",
                        {fis}),
                  0);
        dayPaid += cents(paid.num("ONAKIT")) + cents(paid.num("OKK")) + cents(paid.num("OACIK"));
    }
    // The whole day: every revenue row in any folio or account against what was paid.
    const double dayRevenue
        = sum("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE DEPT = '1'", {})
        + sum("SELECT COALESCE(SUM(BORC), 0) FROM CARIISL", {});
    EXPECT_EQ(cents(dayRevenue), dayPaid);
    EXPECT_GT(count("SELECT COUNT(*) FROM FOLYOISL WHERE GELIRGRUBU = 'DG'"), 0);
}

TEST_P(PostingBalance, TheDefaultGroupTakesExactlyTheLinesWithoutOne)
{
    // 3 × Su 0.85 + Ek Ürün 7 without a group, 2 × Köfte 30 in YI; all in cash.
    const qint64 fis
        = close({"default group", {{8, "3"}, {4, ""}, {2, "2"}}, 0, 0, 0, Case::CashCard, 1}, 10);
    EXPECT_EQ(folioRows(fis), QStringList({"DG|1|9.55|", "YI|1|60.00|", "|90|-69.55|"}));
}

TEST_P(PostingBalance, LinesWithoutAGroupAndNoDefaultStopTheCloseWithNothingWritten)
{
    db->WriteSetting("Adisyon", "Gelir Grubu Olmayan Satirlarin Gelir Grubu", "");
    openCheck({{8, "2"}, {2, ""}}, QStringLiteral("10"));
    const qint64 fis = dm->fisCounter();
    pay->fullAmount(PayColumn::Nakit);
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_TRUE(
        ui.texts("error").contains("1 Adet Satırın Ürününe Ait Gelir Grup Kodu Yok ve Varsayılan "
                                   "Gelir Grubu Tanımlı Değil; İşlem İptal Edildi"))
        << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 0);
    EXPECT_FALSE(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis})
                     .toString()
                     .startsWith('Z'));

    // A code that is not an income group counts as none.
    db->WriteSetting("Adisyon", "Gelir Grubu Olmayan Satirlarin Gelir Grubu", "YOK");
    EXPECT_FALSE(pay->printAndClose());
    db->WriteSetting("Adisyon", "Gelir Grubu Olmayan Satirlarin Gelir Grubu", "dg");
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(folioRows(fis), QStringList({"DG|1|1.70|", "YI|1|30.00|", "|90|-31.70|"}));
}

TEST(BalanceToCents, RoundingIsBalancedButARealDifferenceStaysVisible)
{
    struct Case
    {
        const char *name;
        QList<long double> amounts;
        double target;
        QList<double> expected;
    } cases[] = {
        {"thirds of 10", {10.0L / 3, 10.0L / 3, 10.0L / 3}, 10.0, {3.34, 3.33, 3.33}},
        {"largest row takes the kurus", {1.004L, 7.114L, 0.334L}, 8.45, {1.0, 7.12, 0.33}},
        {"refund row stays as rounded", {-4.444L, 12.446L}, 8.0, {-4.44, 12.44}},
        {"no target: own rounded sum", {1.114L, 1.114L, 1.114L}, std::nan(""), {1.12, 1.11, 1.11}},
        {"lines left out: not hidden", {5.0L, 2.0L}, 10.0, {5.0, 2.0}},
        {"nothing", {}, 3.0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(balanceToCents(c.amounts, c.target), c.expected);
    }
}

ZADU_DB_TEST_SUITE(PostingBalance);
