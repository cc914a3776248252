// "Adisyon Listesi" on both engines: the three lists, the boxes, the footers, and the
// deletion that only an open check of the day allows.

#include "dayendtest.h"
#include "db/errors.h"
#include "reports/checklisting.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Seeds three checks of the program day and one archived check, then runs CheckListing over them.
// One test reads the lists through three modes with different filters and adds up the footers; the
// other drives the deletion through its refusals before letting one succeed. The check numbers tie
// the parts together: 1000001 is open and on account, 1000002 is open with a returned line,
// 1000003 is closed, and 900001 lies in the archive, dated ten days earlier.
class CheckListingTest : public DayEndTest
{
protected:
    void SetUp() override
    {
        DayEndTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked for here before db is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        CheckSpec open;
        open.fc = 1000001;
        open.masano = "5";
        open.acik = 30;
        open.payCashWhenUnpaid = false;
        open.lines = {{1, 1, 30}};
        insertCheck(*db, open);
        CheckSpec plain;
        plain.fc = 1000002;
        plain.masano = "6";
        plain.payCashWhenUnpaid = false;
        plain.lines = {{2, 2, 3}, {2, -1, 3}}; // one returned
        insertCheck(*db, plain);
        CheckSpec closed;
        closed.fc = 1000003;
        closed.masano = "Z7";
        closed.lines = {{1, 2, 40}};
        insertCheck(*db, closed);
        db->exec(
            "INSERT INTO FISARSIV (FISCOUNTER, DEPKODU, MASANO, TARIH, TOPLAM, ONAKIT, INDTOPLAM) "
            "VALUES (900001, '1', 'Z1', ?, 50, 50, 5)",
            {day.addDays(-10)});
        // The archive check needs its own line here, because the last footer check of the list
        // test counts one line for 900001.
        db->exec("INSERT INTO FSSTRARV (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) VALUES (900001, 1, "
                 "1, 50)");
    }
    static QList<qint64> keys(const Rows &r)
    {
        QList<qint64> k;
        for (int i = 0; i < r.count(); ++i)
            k << r.value(i, QStringLiteral("FISCOUNTER")).toLongLong();
        return k;
    }
};

TEST_P(CheckListingTest, ListsBoxesAndFooters)
{
    using M = CheckListing::Mode;
    CheckListing l(*db);
    struct Case
    {
        M mode;
        CheckListing::Filters f;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {M::DailyOpen, {}, {1000001, 1000002}},
        {M::DailyOpen, {false, true, false}, {1000001}}, // open checks that carry an open account
        {M::DailyOpen, {true, false, false}, {1000002}},
        {M::DailyAll, {}, {1000001, 1000002, 1000003}},
        {M::Archive, {}, {900001, 1000001, 1000002, 1000003}},
        {M::Archive, {false, false, true}, {900001}},
    };
    // QList compares element by element, so every case also fixes the order: in the archive list
    // 900001 comes before the checks of the day.
    for (const Case &c : cases)
        EXPECT_EQ(keys(l.checks(c.mode, c.f)), c.expected) << int(c.mode);
    const CheckListing::Totals t = CheckListing::totals(l.checks(M::DailyAll, {}));
    EXPECT_EQ(t.checks, 3);
    EXPECT_DOUBLE_EQ(t.acik, 30);
    EXPECT_DOUBLE_EQ(t.toplam, 30 + 3 + 80);
    // The lines are 2 x 3 and -1 x 3: the return counts as a line of its own but brings the
    // quantity down to 1 and the amount to 3.
    const Rows lines = l.lines(M::DailyOpen, 1000002);
    const CheckListing::LineTotals lt = CheckListing::lineTotals(lines);
    EXPECT_EQ(lt.lines, 2);
    EXPECT_DOUBLE_EQ(lt.adet, 1);
    EXPECT_DOUBLE_EQ(lt.tutar, 3);
    EXPECT_EQ(CheckListing::lineTotals(l.lines(M::Archive, 900001)).lines, 1);
}

TEST_P(CheckListingTest, OnlyAnUnchangedOpenCheckOfTheDayIsDeleted)
{
    using M = CheckListing::Mode;
    CheckListing l(*db);
    // Check 1000001 is open, so here it is the archive mode that refuses; the next call names a
    // closed check instead.
    EXPECT_THROW(l.deleteOpenCheck(M::Archive, 1000001, 0), OperationStopped);
    EXPECT_THROW(l.deleteOpenCheck(M::DailyAll, 1000003, 0), OperationStopped);
    // Another terminal saved the check after the list read it.
    db->exec("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 WHERE FISCOUNTER = 1000001");
    // The update raised VERSIYON after the 0 was read, so the delete stops and the check keeps its
    // line.
    EXPECT_THROW(l.deleteOpenCheck(M::DailyOpen, 1000001, 0), OperationStopped);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = 1000001"), 1);
    const int version = int(count("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = 1000001"));
    l.deleteOpenCheck(M::DailyOpen, 1000001, version);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = 1000001"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = 1000001"), 0);
    // Exactly one entry: the refused attempts on this check left none behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE ISLEM = 'SIL' AND KAYITNO = '1000001'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 2);
}

} // namespace

ZADU_DB_TEST_SUITE(CheckListingTest);
