// The table map's data on both engines: state reset, captions and pictures, halls,
// stored positions, the table click (ownership, sub-checks, waiter password) and the
// table dialog's state changes.

#include "check/tablemap.h"
#include "check/tfdm.h"
#include "support/dbtest.h"

#include <gtest/gtest.h>

using namespace zadu;
using zadu::test::DbTest;

namespace {

// Refuses each right it is asked for and keeps the operation names in the order of the calls, so a
// test can compare both which right an action needs and that it was asked at all.
class DenyRights : public Rights
{
public:
    bool hasOperationRight(const QString &op) override
    {
        asked << op;
        return false;
    }
    bool askNamedPassword(const QString &) override { return false; }
    QStringList asked;
};

// Fixture for the map and the click. Tests write MASALAR, ADISYON and ADSSATIR rows directly, call
// icons() to redraw, then read the icons and the STATU column. dm and map are built on the same
// login object, and tests change login afterwards to switch waiter or department. login and allow
// are declared before dm and map so that they are destroyed after them.
class TableMapTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip inside the base SetUp ends just that function, so this return is needed to keep
        // from building dm and map without a usable database.
        if (IsSkipped())
            return;
        login.department = QStringLiteral("01");
        login.waiter = QStringLiteral("G1");
        dm = std::make_unique<TFDM>(*db, login, allow);
        map = std::make_unique<TableMap>(*db, login);
    }

    // Adds a row to MASALAR. The default department is the one in login, so a table is on the map
    // unless the test names another; the default position 0,0 stands for a table that has not been
    // placed.
    void table(const QString &no, int seats, int statu = 0, const QString &hall = QString(), const QString &note = QString(),
               QPoint pos = {}, const QString &dep = QStringLiteral("01"))
    {
        db->exec("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, ACIKLAMA, XPOS, YPOS, MASAGRUP) VALUES (?,?,?,?,?,?,?,?)",
                 {dep, no, seats, statu, note, pos.x(), pos.y(), hall});
    }
    // Stores a check and gives back its number. Numbers rise by one from 1000001, which is what
    // the newest-first test relies on. The authority code is the waiter code with Y added, G2
    // giving G2Y, so a message shows which of the two columns it used.
    qint64 check(const QString &no, int persons, double total = 0, const QString &waiter = QStringLiteral("G1"),
                 const QString &dep = QStringLiteral("01"), const QString &name = QString())
    {
        const qint64 fis = ++nextFis;
        // The opening time lies 3900 seconds back, that is 65 minutes, which the captions show as
        // 01:05.
        db->exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, KISI, TOPLAM, GARSONKODU, YETKILIKODU, ADISYONNO, ASAATI) "
                 "VALUES (?,?,?,?,?,?,?,?,?)",
                 {fis, dep, no, persons, total, waiter, waiter + "Y", name, clock.now().addSecs(-3900)});
        return fis;
    }
    // Adds one unit at price 10. The check's TOPLAM is not touched, so the totals in captions come
    // from the argument of check() alone. Product -1 makes the line a note.
    void line(qint64 fis, bool printed, int stokId = 1)
    {
        db->exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, YAZ) VALUES (?,?,1,10,?)",
                 {fis, stokId, printed ? 1 : 0});
    }
    // Looks the table up by number without the department, so the number must be unique in the
    // test's data.
    int statu(const QString &no)
    {
        return db->value("SELECT STATU FROM MASALAR WHERE MASANO = ?", {no}).toInt();
    }
    // Redraws the map and returns its icons. The call also writes: MasaGoster brings STATU up to
    // date and, with the position setting on, stores automatic places. The fixed cell size and
    // width make the places predictable, the third table landing at x = 200.
    QList<TableIcon> icons(const QString &hall = QString())
    {
        MapGeometry g;
        g.cell = QSize(100, 100);
        g.width = 400;
        return map->MasaGoster(hall, g);
    }
    // The result points into the list that was passed in and is null when the table is not drawn.
    // With a temporary, as in find(icons(), "5")->caption, it is valid until the end of that
    // statement, so a pointer that is kept needs a named list.
    static const TableIcon *find(const QList<TableIcon> &list, const QString &no)
    {
        for (const TableIcon &i : list)
            if (i.tableNo == no)
                return &i;
        return nullptr;
    }
    // Keeps the order of the icons, so comparing the keys checks the sorting as well as the
    // selection.
    static QStringList keys(const QList<TableIcon> &list)
    {
        QStringList r;
        for (const TableIcon &i : list)
            r << i.tableNo;
        return r;
    }

    Session login;
    AllowAllRights allow;
    std::unique_ptr<TFDM> dm;
    std::unique_ptr<TableMap> map;
    qint64 nextFis = 1000000;
};

// Covers each way a redraw can treat a stored STATU: 0 and 1 follow from whether the table has an
// open check, 2 falls back to 0 once its check is closed, and 4 and 5 stay. A leading Z in MASANO
// marks a closed check, so Z10 does not hold table 10.
TEST_P(TableMapTest, RedrawResetsStatesAndDrawsTablesChecksAndCashChecks)
{
    table("1", 4, 1);                                    // stale "occupied": reset to 0
    table("5", 6);                                       // free, gets a check: 1
    table("10", 2, 2);                                   // printed for payment, check closed: 0
    table("12", 4, 4, QString(), "2 Kişi -> Ali");        // reserved: kept
    table("13", 4, 5);                                   // closed: kept
    table("9", 2, 0, QString(), QString(), {}, "02");    // other department: untouched, not drawn
    check("5", 2, 45.5, "G1", "01", "ALI");
    check("Z10", 2, 30);                                 // closed check of table 10
    check("P9999", 1, 12);                               // cash check, no table
    check("1", 0);                                       // a check with no persons

    // The redraw is what rewrites STATU, so the states below have to be read after it.
    const QList<TableIcon> list = icons();
    // Numbers sort by value, so 5 comes before 10, and the cash check follows the tables. Table 9
    // and check Z10 must be absent.
    EXPECT_EQ(keys(list), QStringList({"1", "5", "10", "12", "13", "P9999"}));
    EXPECT_EQ(statu("1"), 1) << "table 1 has a (personless) check, so it counts as occupied";
    EXPECT_EQ(statu("5"), 1);
    EXPECT_EQ(statu("10"), 0);
    EXPECT_EQ(statu("12"), 4);
    EXPECT_EQ(statu("13"), 5);

    const TableIcon *five = find(list, "5");
    ASSERT_TRUE(five);
    // The parts are persons, check name and waiter in brackets, then the time since opening and
    // the total with two decimals: 45.5 becomes 45.50.
    EXPECT_EQ(five->caption, "5:(2 ALI G1) Sure:01:05 45.50 TL");
    EXPECT_EQ(five->picture, PicOccupied);
    EXPECT_TRUE(five->hasCheck);
    EXPECT_EQ(find(list, "12")->caption, "12: ( 2 Kişi -> Ali )");
    EXPECT_EQ(find(list, "12")->picture, PicReserved);
    EXPECT_EQ(find(list, "13")->picture, PicClosed);
    EXPECT_EQ(find(list, "10")->caption, "10:(2)");
    EXPECT_EQ(find(list, "10")->picture, PicFree);
    const TableIcon *one = find(list, "1");
    EXPECT_EQ(one->caption, "1:(4)") << "a check with 0 persons is drawn like a free table";
    EXPECT_FALSE(one->hasCheck);
    const TableIcon *cash = find(list, "P9999");
    ASSERT_TRUE(cash);
    // A cash check has no MASALAR row behind it, so there is no table id to give.
    EXPECT_EQ(cash->masaId, 0);
    EXPECT_EQ(cash->caption, "P9999:(1 G1) Sure:01:05 12.00 TL");
}

// The name setting adds the check's name before the waiter; the room setting replaces both name
// and waiter with the room number. The same map object is used for all three cases, so it has to
// pick up changed settings at each redraw.
TEST_P(TableMapTest, LabelFollowsTheNameAndRoomSettings)
{
    table("5", 4);
    const qint64 fis = check("5", 3, 10, "G7", "01", "MEHMET");
    // The room number is stored for all cases, so the first two also show that it stays out of the
    // caption while its setting is off.
    db->exec("UPDATE ADISYON SET MODANO = '204' WHERE FISCOUNTER = ?", {fis});
    struct Case
    {
        const char *name, *room;
        const char *caption;
    } cases[] = {
        {"1", "0", "5:(3 MEHMET G7) Sure:01:05 10.00 TL"},
        {"0", "0", "5:(3 G7) Sure:01:05 10.00 TL"},
        {"1", "1", "5:(3 204) Sure:01:05 10.00 TL"},
    };
    for (const Case &c : cases) {
        db->WriteSetting("Gorunum", "Adisyon Nosu Resmin Altında Gorunsun", c.name);
        db->WriteSetting("Gorunum", "Odano Nosu Resmin Altında Gorunsun", c.room);
        EXPECT_EQ(find(icons(), "5")->caption, c.caption) << c.name << c.room;
    }
}

// The picture of an occupied table depends on its lines: all unprinted, some of each, or all
// printed. For all printed lines the stored STATU decides further, 2 giving the payment picture
// and 6 the part-paid one.
TEST_P(TableMapTest, PrintedAndUnprintedLinesPickPictures7And8AndPaymentStates)
{
    table("1", 2);
    table("2", 2);
    table("3", 2);
    // STATU 2 lasts here because the table has an open check; without one the redraw would set it
    // back to 0.
    table("4", 2, 2);
    table("6", 2, 6);
    line(check("1", 2), false);
    // Both lines must go on one check, as the mixed picture is about printed and unprinted lines
    // under the same number.
    const qint64 two = check("2", 2);
    line(two, false);
    line(two, true);
    line(check("3", 2), true);
    line(check("4", 2), true);
    line(check("6", 2), true);
    const qint64 noteOnly = check("P9998", 1);
    line(noteOnly, true);
    line(noteOnly, false, -1); // an unprinted note does not count

    const QList<TableIcon> list = icons();
    EXPECT_EQ(find(list, "1")->picture, PicUnprinted);
    EXPECT_EQ(find(list, "2")->picture, PicMixed);
    EXPECT_EQ(find(list, "3")->picture, PicOccupied);
    EXPECT_EQ(find(list, "4")->picture, PicPayment);
    EXPECT_EQ(find(list, "6")->picture, PicPartPaid);
    EXPECT_EQ(find(list, "P9998")->picture, PicOccupied);
}

// Table 7 has no check of its own, just 7/1 and 7/2, and is still drawn occupied. Table 70 guards
// the match: it starts with 7 too, but without the slash it is a different table.
TEST_P(TableMapTest, SplitTableMarksItsBaseTable)
{
    table("7", 4);
    table("70", 4);
    check("7/1", 1, 5);
    check("7/2", 2, 5);
    const QList<TableIcon> list = icons();
    EXPECT_EQ(keys(list), QStringList({"7", "7/1", "7/2", "70"}));
    EXPECT_EQ(find(list, "7")->picture, PicOccupied);
    EXPECT_TRUE(find(list, "7")->splitBase);
    EXPECT_FALSE(find(list, "70")->splitBase);
    EXPECT_EQ(find(list, "70")->picture, PicFree);
}

// A sub-check such as 2/1 has no MASALAR row and takes the hall of its base table 2. P9999 belongs
// to no hall, so it shows up under the tabs for all tables and for open checks but not under a
// named hall.
TEST_P(TableMapTest, HallTabsFilterTablesAndTheirChecks)
{
    table("1", 2, 0, "Salon");
    table("2", 2, 0, "Salon");
    table("20", 2, 0, "Teras");
    table("21", 2, 0, "Teras");
    check("2", 2);
    check("2/1", 1);
    check("P9999", 1);
    EXPECT_EQ(map->hallTabs(), QStringList({"HEPSİ", "AÇIK", "Salon", "Teras"}));
    EXPECT_EQ(keys(icons("Teras")), QStringList({"20", "21"})) << "checks of another hall's tables stay away";
    EXPECT_EQ(keys(icons("Salon")), QStringList({"1", "2", "2/1"}));
    // This tab holds what has an open check: table 2 with its sub-check and the cash check, but
    // none of the free tables.
    EXPECT_EQ(keys(icons("AÇIK")), QStringList({"2", "2/1", "P9999"}));
    EXPECT_EQ(keys(icons("HEPSİ")), QStringList({"1", "2", "2/1", "20", "21", "P9999"}));

    // The department is switched on the shared login after map was built, and the same map must
    // answer for the new one. Department 02 has no tables in this test.
    login.department = "02";
    EXPECT_TRUE(map->hallTabs().isEmpty()) << "no halls, no tabs";
}

// P9999 is the check without a MASALAR row. Table 5 must keep its check data, so the setting
// filters icons and does not switch off the reading of checks.
TEST_P(TableMapTest, OnlyDefinedTablesHidesChecksWithoutATable)
{
    db->WriteSetting("Gorunum", "Sadece Masa Listesindekiler Gorunsun", "1");
    table("5", 4);
    check("5", 2, 20);
    check("P9999", 1);
    const QList<TableIcon> list = icons();
    EXPECT_EQ(keys(list), QStringList({"5"}));
    EXPECT_TRUE(list[0].hasCheck);
}

// A stored position wins over the automatic place when the setting is on, and a table at 0,0 is
// given its automatic place, which is then saved. A later redraw therefore finds that table
// already placed.
TEST_P(TableMapTest, StoredPositionsAreUsedAndAutomaticPlacesWrittenBack)
{
    table("1", 2, 0, QString(), QString(), QPoint(300, 200));
    table("2", 2);
    table("3", 2);
    // Without the setting, nothing is written and the arrangement is automatic.
    QList<TableIcon> list = icons();
    EXPECT_EQ(find(list, "1")->place, QPoint(0, 0));
    EXPECT_EQ(db->value("SELECT XPOS FROM MASALAR WHERE MASANO = '3'").toInt(), 0);

    db->WriteSetting("Menu", "Masaları X Y Pos Gore Yerlestir", "1");
    list = icons();
    EXPECT_EQ(find(list, "1")->place, QPoint(300, 200));
    // Table 3 keeps the third slot, x = 200, although table 1 has moved away; the others do not
    // close up into its slot.
    EXPECT_EQ(find(list, "3")->place, QPoint(200, 0));
    EXPECT_EQ(db->value("SELECT XPOS FROM MASALAR WHERE MASANO = '3'").toInt(), 200);
    // Writing back must leave a position that was already stored as it was.
    EXPECT_EQ(db->value("SELECT XPOS FROM MASALAR WHERE MASANO = '1'").toInt(), 300);

    EXPECT_TRUE(map->storePosition("2", QPoint(40, 60)));
    EXPECT_EQ(find(icons(), "2")->place, QPoint(40, 60));
    // Table 99 has no row to update, and the caller learns this from the result.
    EXPECT_FALSE(map->storePosition("99", QPoint(1, 1)));
}

// Walks one table through reserve, close and clean. Reserving sets STATU 4 and stores persons and
// name in ACIKLAMA, closing sets 5 and empties that text, and cleaning sets 0.
TEST_P(TableMapTest, TableDialogActionsChangeStateWithTheirRights)
{
    table("5", 4);
    EXPECT_TRUE(map->reserve(allow, "5", "3", "Ayşe"));
    EXPECT_EQ(statu("5"), 4);
    EXPECT_EQ(db->value("SELECT ACIKLAMA FROM MASALAR WHERE MASANO = '5'").toString(), "3 Kişi -> Ayşe");
    EXPECT_EQ(find(icons(), "5")->caption, "5: ( 3 Kişi -> Ayşe )");

    // Reserved survives a check that comes and goes.
    const qint64 fis = check("5", 2);
    // The open check decides the picture while STATU stays 4, which is how the reservation can
    // come back once the check is gone.
    EXPECT_EQ(find(icons(), "5")->picture, PicOccupied);
    EXPECT_EQ(statu("5"), 4) << "STATU 4 is not reset while a check is open";
    // Putting Z before the table number is what closing a check does to its row, so the table
    // counts as free of checks from here on.
    db->exec("UPDATE ADISYON SET MASANO = 'Z5' WHERE FISCOUNTER = ?", {fis});
    EXPECT_EQ(find(icons(), "5")->picture, PicReserved);

    EXPECT_TRUE(map->closeTable(allow, "5"));
    EXPECT_EQ(statu("5"), 5);
    EXPECT_TRUE(db->value("SELECT ACIKLAMA FROM MASALAR WHERE MASANO = '5'").toString().isEmpty());
    EXPECT_TRUE(map->clean(allow, "5"));
    EXPECT_EQ(statu("5"), 0);

    // Each action asks for its own right before writing. The list proves the names and the order,
    // and the final STATU of 0 proves that a refusal left the table alone.
    DenyRights deny;
    EXPECT_FALSE(map->reserve(deny, "5", "2", "x"));
    EXPECT_FALSE(map->clean(deny, "5"));
    EXPECT_FALSE(map->closeTable(deny, "5"));
    EXPECT_EQ(deny.asked, QStringList({"MASA REZERV", "MASA TEMIZLE", "MASA KAPATMA"}));
    EXPECT_EQ(statu("5"), 0);
}

// ---- the table click ------------------------------------------------------------------

TEST_P(TableMapTest, ClickLoadsTheCheckOrAsksForTheDialog)
{
    // The check belongs to G2 while G1 is logged in, so the change of login.waiter below can come
    // from the click alone.
    table("5", 4);
    const qint64 fis = check("5", 2, 10, "G2");
    TableClick click(*db, *dm, login, allow);
    EXPECT_EQ(click.click("5"), TableClick::Outcome::Loaded);
    EXPECT_EQ(dm->fisCounter(), fis);
    EXPECT_EQ(login.waiter, "G2") << "the check's waiter becomes the current waiter";

    // The check is dropped first, so that hasCheck() being false afterwards shows that the click
    // on the empty table loaded nothing.
    dm->UnloadCheck();
    EXPECT_EQ(click.click("6"), TableClick::Outcome::OpenDialog);
    EXPECT_FALSE(dm->hasCheck());
}

// With the setting on, a waiter may not open a table whose check belongs to another. Table 1 must
// not be blocked by the check on 10, which a plain prefix match would do.
TEST_P(TableMapTest, OwnershipRuleMatchesTheTableAndItsSubChecksOnly)
{
    db->WriteSetting("Adisyon", "Garson Sadece Kendi Masasina Mudahele Edebilir", "1");
    table("1", 4);
    table("10", 4);
    check("10", 2, 10, "G2");
    TableClick click(*db, *dm, login, allow);
    login.waiter = "G1";
    // A check on "10" is not one of table "1".
    EXPECT_EQ(click.click("1"), TableClick::Outcome::OpenDialog);
    EXPECT_TRUE(ui.texts("pos").isEmpty());

    EXPECT_EQ(click.click("10"), TableClick::Outcome::Refused);
    // The message names the check's authority code, G2Y, not its waiter code G2.
    EXPECT_EQ(ui.texts("pos"), QStringList({"Bu Masaya Mudahele Yetkiniz Yok.\rYetkili Kodu: G2Y"}));
    EXPECT_EQ(ui.lastPosColour, "red");
    EXPECT_FALSE(dm->hasCheck());

    for (const char *chief : {"SEF", "7"}) {
        // A successful load makes the check's waiter current, so after the first pass login.waiter
        // is G2. Without this reset the second pass would click on G2's own table and prove
        // nothing about the authority.
        login.waiter = "G1";
        login.waiterAuthority = chief;
        EXPECT_EQ(click.click("10"), TableClick::Outcome::Loaded) << chief;
    }
}

// A table with several checks hands them to pickSubCheck, which returns the number of the chosen
// one or nothing to cancel. Check 50 must not be offered for table 5.
TEST_P(TableMapTest, SplitTableOffersItsChecksAndLoadsTheChosenOne)
{
    table("5", 4);
    check("5", 2);
    const qint64 sub1 = check("5/1", 1);
    check("5/2", 1);
    check("50", 3);
    TableClick click(*db, *dm, login, allow);
    QStringList offered;
    click.pickSubCheck = [&](const QList<TableCheck> &list) -> std::optional<qint64> {
        for (const TableCheck &c : list)
            offered << c.tableNo;
        return sub1;
    };
    EXPECT_EQ(click.click("5"), TableClick::Outcome::Loaded);
    EXPECT_EQ(offered, QStringList({"5", "5/1", "5/2"}));
    EXPECT_EQ(dm->tableNo(), "5/1");

    click.pickSubCheck = [](const QList<TableCheck> &) -> std::optional<qint64> { return std::nullopt; };
    // Check 5/1 is still loaded from the first click and would hide whether the cancelled click
    // loads anything.
    dm->UnloadCheck();
    EXPECT_EQ(click.click("5"), TableClick::Outcome::Cancelled);
    EXPECT_FALSE(dm->hasCheck());
}

// Checks a to d get the numbers 1000001 to 1000004, and the lists run from the highest down: open
// ones c, a and closed ones d, b.
TEST_P(TableMapTest, PickListsHoldTheDepartmentsOpenOrClosedChecksNewestFirst)
{
    const qint64 a = check("5", 2, 40);
    const qint64 b = check("Z6", 3, 55.5);
    const qint64 c = check("P9999", 1, 10);
    const qint64 d = check("Z5", 2, 20);
    // This closed check has the highest number of all, so it would head the closed list if the
    // department were not filtered.
    check("Z7", 1, 5, "G1", "02"); // another department
    db->exec("UPDATE ADISYON SET MODANO = 'T9999' WHERE FISCOUNTER = ?", {b});
    auto ids = [](const QList<TableCheck> &l) {
        QList<qint64> r;
        for (const TableCheck &t : l)
            r << t.fisCounter;
        return r;
    };
    EXPECT_EQ(ids(map->departmentChecks(false)), QList<qint64>({c, a}));
    const QList<TableCheck> closed = map->departmentChecks(true);
    EXPECT_EQ(ids(closed), QList<qint64>({d, b}));
    EXPECT_EQ(closed[1].tableNo, "Z6");
    EXPECT_EQ(closed[1].room, "T9999");
    EXPECT_DOUBLE_EQ(closed[1].total, 55.5);
    // The second argument limits the length, and the limit has to apply after sorting: one entry
    // means the newest, d.
    EXPECT_EQ(ids(map->departmentChecks(true, 1)), QList<qint64>({d}));
}

// The click clears the current waiter, then asks. The callback itself puts the new waiter into
// login and reports success; on false the click is refused and the waiter stays empty.
TEST_P(TableMapTest, WaiterPasswordMustBeGivenBeforeATableOpens)
{
    db->WriteTerminalSetting("Garson", "Garson Sifre Sor", "1");
    table("5", 4);
    check("5", 2, 10, "G2");
    TableClick click(*db, *dm, login, allow);
    bool give = false;
    int asked = 0;
    click.askWaiterPassword = [&] {
        ++asked;
        if (give)
            login.waiter = "G9";
        return give;
    };
    EXPECT_EQ(click.click("5"), TableClick::Outcome::Refused);
    EXPECT_TRUE(login.waiter.isEmpty()) << "the current waiter is cleared before asking";
    EXPECT_FALSE(dm->hasCheck());

    give = true;
    EXPECT_EQ(click.click("5"), TableClick::Outcome::Loaded);
    EXPECT_EQ(login.waiter, "G9") << "with the password asked the check's waiter does not take over";
    // Two clicks, two questions: the refused attempt does not spare the next one.
    EXPECT_EQ(asked, 2);
}

// Text order would put 10 before 2. Numbers come first by value, a sub-check follows its base
// table (2, 2/1, 7), and entries starting with a letter come last. It needs no database, hence
// TEST and not TEST_P.
TEST(TableNoOrder, NumbersCompareByValue)
{
    QStringList l = {"10", "2", "P9999", "1", "B2", "b10", "2/1", "7"};
    std::sort(l.begin(), l.end(), tableNoLess);
    EXPECT_EQ(l, QStringList({"1", "2", "2/1", "7", "10", "B2", "b10", "P9999"}));
}

// Supplies the engines as parameters; the TEST_P cases above run through it.
ZADU_DB_TEST_SUITE(TableMapTest);

} // namespace
