// The stored reports of the "Raporlar" menu on both engines: the rows each one is
// filled from, the date rule, and a missing definition told as missing.

#include "dayendtest.h"
#include "printing/printing.h"
#include "printing/templatefiles.h"
#include "reports/menureports.h"

#include <QFile>

using namespace zadu;
using namespace zadu::test;

namespace {

// Fills the tables that the menu reports read and checks the rows, then the printed text. A closed
// check on d1 holds a sale, a return and a free line, an open one on d2 holds a single sale, and a
// bonus rate and two account movements complete the data. The first two tests call MenuReportRows
// directly; the last goes through RunMenuReport, which needs a definition file on disk, so it
// first runs without one and then seeds the shipped set. Messages are read back from the ui
// recorder, which is cleared between the stages.
class MenuReportsTest : public DayEndTest
{
protected:
    void SetUp() override
    {
        DayEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The group code ties KOFTE to the GARSONPRIM row below, so that its sales earn the 5
        // percent.
        db->exec("UPDATE STOK SET GRUP = '10' WHERE STOKID = 1");
        // The free CAY line is written with price 0; this card price is what gives it an amount in
        // the complimentary report.
        db->exec("UPDATE STOK SET SFIYAT1 = 1.5 WHERE STOKID = 4");
        // Closed on d1: two KOFTE, one AYRAN given back, one CAY on the house.
        CheckSpec a;
        a.fc = 1000001;
        a.tarih = d1;
        a.lines = {{1, 2, 40}, {2, -1, 3}, {4, 1, 0, 0, "IKRAM"}};
        insertCheck(*db, a);
        // Still open on d2 at table 7.
        CheckSpec b;
        b.fc = 1000002;
        b.tarih = d2;
        b.masano = "7";
        b.lines = {{1, 1, 40}};
        insertCheck(*db, b);
        db->exec("INSERT INTO GARSONPRIM (GARSONPRIMID, GARSONKODU, STOKGRUPKODU, PRIMYUZDESI) "
                 "VALUES (1, '01', '10', 5)");
        db->exec("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI) VALUES (1, 'C1', 'ACME')");
        // Two movements of one account: 100 on the debit side less 30 on the credit side leave the
        // balance of 70 expected later.
        db->exec("INSERT INTO CARIISL (CARIID, BORC, ALACAK) VALUES (1, 100, 0), (1, 0, 30)");
    }
    QList<qint64> checks(const Rows &r)
    {
        QList<qint64> out;
        for (int i = 0; i < r.count(); ++i)
            out << r.value(i, QStringLiteral("FISCOUNTER")).toLongLong();
        return out;
    }
    const QDate d1 {2026, 12, 5}, d2 {2026, 12, 10};
};

TEST_P(MenuReportsTest, DatedReportsFollowTheDateRule)
{
    struct Case
    {
        QDate from, to;
        QList<qint64> checks;
    };
    // Both ends are inclusive, as d1 to d1 still finds the check of d1. One missing end leaves
    // that side open, but with both missing the result is empty instead of everything.
    const Case cases[] = {{d1, d2, {1000001, 1000002}},
                          {d1, d1, {1000001}},
                          {QDate(), d1, {1000001}},
                          {d2, QDate(), {1000002}},
                          {QDate(), QDate(), {}}};
    for (const Case &c : cases)
        EXPECT_EQ(checks(MenuReportRows(*db, MenuReport::ChecksOfDates, c.from, c.to)), c.checks)
            << c.from.toString().toStdString() << " - " << c.to.toString().toStdString();
    // The data holds a bonus and a return, so the zero counts here come from the missing dates.
    EXPECT_EQ(MenuReportRows(*db, MenuReport::WaiterBonus, QDate(), QDate()).count(), 0);
    EXPECT_EQ(MenuReportRows(*db, MenuReport::Returned, QDate(), QDate()).count(), 0);
}

TEST_P(MenuReportsTest, EachReportReadsItsRows)
{
    // Open checks and account balances are asked for without dates and still return rows: the rule
    // of the dated reports does not reach them.
    EXPECT_EQ(checks(MenuReportRows(*db, MenuReport::OpenChecks, QDate(), QDate())),
              QList<qint64>({1000002}));

    const Rows back = MenuReportRows(*db, MenuReport::Returned, d1, d2);
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.value(0, QStringLiteral("STOKADI")).toString(), QStringLiteral("AYRAN"));
    // One AYRAN at 3 given back: the amount keeps the minus sign of the quantity.
    EXPECT_DOUBLE_EQ(back.value(0, QStringLiteral("TUTAR")).toDouble(), -3);

    // A free line counts at the card price it was not sold for.
    const Rows free = MenuReportRows(*db, MenuReport::Complimentary, d1, d2);
    ASSERT_EQ(free.count(), 1);
    EXPECT_EQ(free.value(0, QStringLiteral("STOKADI")).toString(), QStringLiteral("CAY"));
    EXPECT_DOUBLE_EQ(free.value(0, QStringLiteral("TUTAR")).toDouble(), 1.5);

    const Rows balance = MenuReportRows(*db, MenuReport::AccountBalances, QDate(), QDate());
    ASSERT_EQ(balance.count(), 1);
    EXPECT_DOUBLE_EQ(balance.value(0, QStringLiteral("BAKIYE")).toDouble(), 70);

    // KOFTE 80 + 40 at 5 %; the drinks' group has no rate.
    const Rows bonus = MenuReportRows(*db, MenuReport::WaiterBonus, d1, d2);
    // Summed over the rows, so the test does not depend on how the report splits them by group:
    // 120 x 5 / 100 = 6 for the bonus, while the sales also take in the returned AYRAN, 120 - 3 =
    // 117.
    double prim = 0, sales = 0;
    for (int i = 0; i < bonus.count(); ++i) {
        prim += bonus.value(i, QStringLiteral("PRIM")).toDouble();
        sales += bonus.value(i, QStringLiteral("TUTAR")).toDouble();
    }
    EXPECT_DOUBLE_EQ(prim, 6);
    EXPECT_DOUBLE_EQ(sales, 80 + 40 - 3);
}

TEST_P(MenuReportsTest, MissingDefinitionIsToldAndAShippedOneIsFilled)
{
    Printing printing;
    EXPECT_FALSE(RunMenuReport(*db, printing, MenuReport::WaiterBonus, d1, d2));
    // The whole list is compared, so one error and no second one is expected, with the full path
    // of the file that was looked for.
    EXPECT_EQ(
        ui.texts(QStringLiteral("error")),
        QStringList(ReportDefinitionFolder(*db) + QStringLiteral("TPGPA.RPR Dosyası Bulunamadı")));
    EXPECT_TRUE(ui.texts(QStringLiteral("info")).isEmpty());
    ui.clear();

    // The first call copies one file for each definition; the second finds them in place and
    // reports nothing copied.
    const QStringList copied
        = SeedReportDefinitions(*db, shippedTemplatesDir() + QStringLiteral("/RPR"));
    EXPECT_EQ(copied.size(), MenuReportDefs().size());
    EXPECT_TRUE(
        SeedReportDefinitions(*db, shippedTemplatesDir() + QStringLiteral("/RPR")).isEmpty());
    ASSERT_TRUE(RunMenuReport(*db, printing, MenuReport::Returned, d1, d2));
    const QStringList shown = ui.texts(QStringLiteral("info"));
    // The filled report arrives as a single info message, whose text the next checks search.
    ASSERT_EQ(shown.size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("İADE EDİLEN ÜRÜNLER"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("05.12.2026"))
                && shown[0].contains(QStringLiteral("10.12.2026")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("AYRAN"))) << shown[0].toStdString();
    // KOFTE was sold on both days but not given back, so its name here would mean that the report
    // took in ordinary sales.
    EXPECT_FALSE(shown[0].contains(QStringLiteral("KOFTE"))) << shown[0].toStdString();

    // Every shipped definition fills from its rows: the bonus with its rate and amount.
    ui.clear();
    ASSERT_TRUE(RunMenuReport(*db, printing, MenuReport::WaiterBonus, d1, d2));
    // value(0) gives an empty string when nothing was shown, so the checks fail with a message
    // instead of reading past the list.
    const QString bonus = ui.texts(QStringLiteral("info")).value(0);
    EXPECT_TRUE(bonus.contains(QStringLiteral("5,00")) && bonus.contains(QStringLiteral("6,00"))
                && bonus.contains(QStringLiteral("ALI")))
        << bonus.toStdString();
    for (const MenuReportDef &d : MenuReportDefs())
        EXPECT_TRUE(RunMenuReport(*db, printing, d.report, d1, d2)) << d.file.toStdString();
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
}

} // namespace

ZADU_DB_TEST_SUITE(MenuReportsTest);
