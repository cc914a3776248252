// The product catalog on both engines: code proposals, department lists, the price
// inserts, deletions that would orphan rows, and two terminals saving one card.

#include "db/dbconnection.h"
#include "db/errors.h"
#include "db/maintenance.h"
#include "db/rows.h"
#include "db/schema.h"
#include "masterdata/productcatalog.h"
#include "support/dbtest.h"

using namespace zadu;
using namespace zadu::test;

// Exercises the product catalog from department lists up to whole cards, prices, groups and schema
// repair. SetUp enters outlets and groups, product() writes cards straight to STOK, and the tests
// then call ProductCatalog and read the tables back. row() gives the card as a screen would have
// read it, which save() needs to notice a change made in between. PrintTo makes gtest show QString
// values as text on a failure; it stands in the global namespace because gtest finds it through
// the namespace of QString.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A code must match a whole element between commas: "10" holds "10" but not "1", and "01" is not
// "1" either. Empty elements, as in ",01,", are tolerated, and an empty code matches nothing.
// Joining drops empty codes, so "01", "", "03" becomes "01,03".
TEST(DepartmentLists, WholeCodesOnly)
{
    struct Case
    {
        const char *list, *code;
        bool has;
    };
    const Case cases[]
        = {{"01,10", "1", false}, {"01,10", "10", true}, {"10", "1", false},  {"", "01", false},
           {"01,03", "03", true}, {",01,", "01", true},  {"01,03", "", false}};
    for (const Case &c : cases)
        EXPECT_EQ(departmentListHas(QString::fromLatin1(c.list), QString::fromLatin1(c.code)),
                  c.has)
            << c.list << " / " << c.code;
    EXPECT_EQ(departmentListJoin({"01", "", "03"}), QStringLiteral("01,03"));
    EXPECT_EQ(departmentListJoin({}), QString());
}

// Holds the shared outlets and groups, and helpers that bypass the catalog, so a test can create
// states the catalog itself would refuse or choose differently.
class ProductCatalogTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Without a connection there is nothing to fill, and the inserts below would go through a
        // null pointer.
        if (!db)
            return;
        // Outlets "01", "03", "1" and "10" sell; "04" has no operation kind, "05" one above 3;
        // "K" is a kitchen, not an outlet.
        db->exec(
            "INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('01', 'RESTORAN', 'B', 1), "
            "('03', 'BAR', 'B', 3), ('1', 'TERAS', 'B', 2), ('10', 'HAVUZ', 'B', 1), "
            "('04', 'DEPO', 'B', 0), ('05', 'SPA', 'B', 4), ('K', 'MUTFAK', 'M', 1)");
        db->exec(
            "INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) VALUES ('12', 'ICECEK', 'URUN', 1), "
            "('05', 'TATLI', 'URUN', 1), ('99', 'DIGER', 'URUN', 1)");
    }
    // Takes the code as given, with no proposal or check, which lets tests plant odd codes such as
    // "12AB". The ids count up from 101; a test that writes its own id must stay clear of them.
    qint64 product(const char *group, const char *code, double price = 10, const char *sdepart = "")
    {
        const qint64 id = ++nextId_;
        db->exec("INSERT INTO STOK (STOKID, GRUP, KODU, ADI, TURU, SFIYAT1, SDOVIZ, SDEPART) "
                 "VALUES (?, ?, ?, ?, 'Mamul', ?, 'TL', ?)",
                 {id, QString::fromLatin1(group), QString::fromLatin1(code),
                  QStringLiteral("U") + code, price, QString::fromLatin1(sdepart)});
        return id;
    }
    qint64 count(const QString &sql, const QVariantList &p = {})
    {
        return db->value(sql, p).toLongLong();
    }
    // Keys are put in upper case so that lookups do not depend on how an engine spells its column
    // names. The product must exist, as the first row is read directly.
    QVariantMap row(qint64 stokId)
    {
        const Rows r = db->query("SELECT * FROM STOK WHERE STOKID = ?", {stokId});
        QVariantMap m;
        for (int c = 0; c < r.columns().size(); ++c)
            m.insert(r.columns()[c].toUpper(), r.row(0).value(c));
        return m;
    }
    qint64 nextId_ = 100;
};

// The proposal is the largest numeric code of the group plus one, or the group code followed by 01
// when the group is empty. With 1205, 12AB and 999 in group 12 it is 1206; compared as text, 999
// would have won.
TEST_P(ProductCatalogTest, CodeProposals)
{
    ProductCatalog cat(*db);
    EXPECT_EQ(cat.proposeCode("12"), QStringLiteral("1201"));
    const qint64 first = cat.addProduct("12", "SU");
    EXPECT_EQ(row(first).value("KODU").toString(), QStringLiteral("1201"));
    EXPECT_EQ(row(first).value("TURU").toString(), QStringLiteral("Mamul"));
    EXPECT_EQ(row(first).value("GRUP").toString(), QStringLiteral("12"));
    product("12", "1205");
    // A code of letters is no number; "999" is smaller than "1205" as a number.
    product("12", "12AB");
    product("12", "999");
    EXPECT_EQ(cat.proposeCode("12"), QStringLiteral("1206"));
    // The next code is taken in another group: the proposal moves on.
    product("99", "1206");
    EXPECT_EQ(cat.proposeCode("12"), QStringLiteral("1207"));
    // A group code with a leading zero keeps its width.
    EXPECT_EQ(cat.proposeCode("05"), QStringLiteral("0501"));
    // 0509 plus one is 510 as a number; the leading zero has to be put back to give 0510.
    product("05", "0509");
    EXPECT_EQ(cat.proposeCode("05"), QStringLiteral("0510"));
    // A code given by hand that is taken is refused.
    EXPECT_THROW(cat.addProduct("12", "X", "1205"), OperationStopped);
}

TEST_P(ProductCatalogTest, ChooserTicksWholeCodesAndGroupApply)
{
    ProductCatalog cat(*db);
    // Outlets "1" and "01" exist beside "10", so a search for part of the text would tick more
    // than the one outlet expected.
    const qint64 a = product("12", "1201", 10, "10");
    QStringList ticked;
    for (const DepartmentChoice &c : cat.salesDepartments(row(a).value("SDEPART").toString()))
        if (c.ticked)
            ticked << c.shown;
    EXPECT_EQ(ticked, QStringList {"10:HAVUZ"});
    const QList<DepartmentChoice> all = cat.salesDepartments(QString());
    // The six are the rows of type 'B', including 04 and 05: the chooser offers them although the
    // price inserts leave them out.
    ASSERT_EQ(all.size(), 6); // the kitchen is no outlet
    EXPECT_EQ(all.first().shown, QStringLiteral("01:RESTORAN"));

    cat.save("STOK", "STOKID", row(a), {{"SDEPART", departmentListJoin({"01", "03"})}});
    EXPECT_EQ(row(a).value("SDEPART").toString(), QStringLiteral("01,03"));
    const qint64 b = product("12", "1202", 5, "1");
    const qint64 other = product("99", "9901", 5, "1");
    // Counts the other cards of the group that were changed, here one. Card a is the source, and
    // 9901 belongs to another group and keeps its "1".
    EXPECT_EQ(cat.applyDepartmentsToGroup(a), 1);
    EXPECT_EQ(row(b).value("SDEPART").toString(), QStringLiteral("01,03"));
    EXPECT_EQ(row(other).value("SDEPART").toString(), QStringLiteral("1"));
}

TEST_P(ProductCatalogTest, AllDepartmentsTwiceAddsNothingMore)
{
    ProductCatalog cat(*db);
    const qint64 a = product("12", "1201", 7.5);
    // Set before the bulk insert, at a price unlike the card's 7.5, to show that an existing price
    // is left alone.
    cat.addPrice(a, "03", 9);
    EXPECT_EQ(cat.addAllDepartments(a), 3); // 01, 1, 10: 03 had its price, 04 and 05 are out
    EXPECT_EQ(cat.addAllDepartments(a), 0);
    const Rows p = cat.prices(a);
    QStringList deps;
    for (int i = 0; i < p.count(); ++i)
        deps << p.value(i, QStringLiteral("DEPART")).toString();
    // Outlet codes sort as text, so "03" comes before "1". Row 0 is therefore the new price of 01,
    // taken from the card with its currency, and row 1 is the earlier 9 of 03.
    EXPECT_EQ(deps, (QStringList {"01", "03", "1", "10"}));
    EXPECT_EQ(p.value(0, QStringLiteral("DEPARTMAN")).toString(), QStringLiteral("RESTORAN"));
    EXPECT_DOUBLE_EQ(p.value(0, QStringLiteral("FIYAT")).toDouble(), 7.5);
    EXPECT_EQ(p.value(0, QStringLiteral("DOVIZK")).toString(), QStringLiteral("TL"));
    EXPECT_DOUBLE_EQ(p.value(1, QStringLiteral("FIYAT")).toDouble(), 9);
    // A second price for one pair is refused, by the statement and by the key.
    EXPECT_THROW(cat.addPrice(a, "01", 1), OperationStopped);
    // Goes past the catalog, so the unique index on product and outlet alone has to refuse it, and
    // the error is a SqlFailure instead of the catalog's OperationStopped.
    EXPECT_THROW(db->exec("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT) VALUES (?, '01', 1)", {a}),
                 SqlFailure);
}

TEST_P(ProductCatalogTest, AllProductsToOneDepartmentAsksFirst)
{
    ProductCatalog cat(*db);
    const qint64 a = product("12", "1201", 3);
    const qint64 b = product("12", "1202", 4);
    // A raw material in the same group; it must not get a sales price.
    db->exec("INSERT INTO STOK (STOKID, GRUP, KODU, ADI, TURU, SFIYAT1) VALUES (900, '12', 'H1', "
             "'HAM', 'Hammadde', 1)");
    cat.addPrice(b, "01", 6);
    // The scripted answer is given to the confirmation: a no returns 0 and leaves just the one
    // price entered above.
    ui.answers << false;
    EXPECT_EQ(cat.addAllProducts("01"), 0);
    EXPECT_EQ(ui.texts("confirm"),
              QStringList {"Tüm Ürünler Seçili Olan 01 Kodlu Departmana Listesine Eklenecektir"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM UFIYAT"), 1);
    ui.answers << true;
    // Product b already has its 6 in outlet 01, so one row is added, for a. Its price of 3 comes
    // from the card, while b is not reset to its card price of 4.
    EXPECT_EQ(cat.addAllProducts("01"), 1);
    EXPECT_DOUBLE_EQ(
        db->value("SELECT FIYAT FROM UFIYAT WHERE STOKID = ? AND DEPART = '01'", {a}).toDouble(),
        3);
    EXPECT_DOUBLE_EQ(
        db->value("SELECT FIYAT FROM UFIYAT WHERE STOKID = ? AND DEPART = '01'", {b}).toDouble(),
        6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UFIYAT WHERE STOKID = 900"), 0);
    const Rows list = cat.departmentPrices("01");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.value(0, QStringLiteral("URUNADI")).toString(), QStringLiteral("U1201"));
    EXPECT_DOUBLE_EQ(list.value(0, QStringLiteral("KARTFIYATI")).toDouble(), 3);
}

// Climbs from the outside in: the group is held by its product, and the product first by an extra
// request and then by a price. Each hold is removed in turn, and the final deletions go through
// once nothing refers to the row any more.
TEST_P(ProductCatalogTest, DeletionsThatWouldOrphanRowsAreRefused)
{
    ProductCatalog cat(*db);
    const qint64 a = product("12", "1201");
    EXPECT_THROW(cat.removeGroup("12"), OperationStopped);
    const qint64 extra = cat.addExtra(a, "BUZLU");
    // Caught by hand rather than with EXPECT_THROW, because the message must name the extra
    // requests as the reason.
    try {
        cat.removeProduct(a);
        FAIL() << "a product with an extra request was deleted";
    } catch (const OperationStopped &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("özellikleri")))
            << e.message().toStdString();
    }
    cat.removeExtra(extra);
    const qint64 price = cat.addPrice(a, "01", 2);
    EXPECT_THROW(cat.removeProduct(a), OperationStopped);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STOK WHERE STOKID = ?", {a}), 1);
    cat.removePrice(price);
    cat.removeProduct(a);
    cat.removeGroup("12");
    EXPECT_EQ(count("SELECT COUNT(*) FROM STOKGRUP WHERE KODU = '12'"), 0);
    // A new group gets its type and is shown on the terminal; its code stays unique.
    cat.addGroup("12", "YENI");
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM STOKGRUP WHERE KODU = '12' AND TURU = 'URUN' AND POSAKTIF = 1"),
        1);
    EXPECT_THROW(cat.addGroup("12", "IKINCI"), OperationStopped);
}

// save() compares the row as the terminal read it with the row as it is now. A changed column is
// refused if someone else altered it meanwhile, and a column whose new value equals the value read
// is not treated as a change.
TEST_P(ProductCatalogTest, TwoTerminalsSavingOneCardLoseNothing)
{
    ProductCatalog here(*db);
    ScriptedUi otherUi;
    auto second = otherTerminal("KASA2", otherUi);
    ProductCatalog there(*second);
    const qint64 a = product("12", "1201", 10);
    // Both copies are taken before either save, as if two screens had the card open at once.
    const QVariantMap readHere = row(a), readThere = row(a);
    // The price is typed text with a decimal comma and must arrive as 12.5.
    here.save("STOK", "STOKID", readHere, {{"SFIYAT1", "12,5"}});
    // The other terminal changed the price it read as 10: refused, the new price kept.
    try {
        there.save("STOK", "STOKID", readThere, {{"SFIYAT1", 11.0}});
        FAIL() << "a stale price overwrote the saved one";
    } catch (const OperationStopped &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("başka bir terminalde değiştirilmiş")));
    }
    EXPECT_DOUBLE_EQ(row(a).value("SFIYAT1").toDouble(), 12.5);
    // A column nobody else touched is saved beside the other terminal's change.
    there.save("STOK", "STOKID", readThere, {{"ADI", "MADEN SUYU"}, {"SFIYAT1", 10.0}});
    EXPECT_EQ(row(a).value("ADI").toString(), QStringLiteral("MADEN SUYU"));
    EXPECT_DOUBLE_EQ(row(a).value("SFIYAT1").toDouble(), 12.5);
    // A row deleted meanwhile is told as such.
    db->exec("DELETE FROM STOK WHERE STOKID = ?", {a});
    // The name is otherwise valid, so the refusal can only come from the vanished row.
    EXPECT_THROW(there.save("STOK", "STOKID", readThere, {{"ADI", "X"}}), OperationStopped);
    // A number typed wrong is refused before anything is sent.
    const qint64 b = product("12", "1202", 10);
    EXPECT_THROW(here.save("STOK", "STOKID", row(b), {{"SFIYAT1", "on iki"}}), OperationStopped);
}

TEST_P(ProductCatalogTest, MaintenanceFoldsDuplicatePricesIntoTheFirst)
{
    const qint64 a = product("12", "1201");
    // With the unique index in place the duplicates below could not be inserted; this recreates a
    // database that never had it.
    db->exec("DROP INDEX UX_UFIYAT_STOKID_DEPART");
    db->exec("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT) VALUES (?, '01', 5), (?, '01', 6), (?, "
             "'03', 7)",
             {a, a, a});
    SchemaMaintenance m(*db);
    m.RunProductSteps();
    const Rows r = db->query("SELECT DEPART, FIYAT FROM UFIYAT ORDER BY DEPART");
    // Of the two prices for outlet 01 the first, 5, stays and 6 goes; the single 7 of outlet 03 is
    // untouched.
    ASSERT_EQ(r.count(), 2);
    EXPECT_DOUBLE_EQ(r.value(0, QStringLiteral("FIYAT")).toDouble(), 5);
    // Shows that the maintenance also put the unique index back after the folding, which it can do
    // only once no duplicates are left.
    EXPECT_THROW(db->exec("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT) VALUES (?, '03', 1)", {a}),
                 SqlFailure);
    // The group and card columns the screens edit are there.
    db->exec("UPDATE STOKGRUP SET OZELKOD1 = 'A', SAKLA = 1, MUHNHESAPID = 1, MUHSHESAPID = 2, "
             "MUHGHESAPID = 3");
    db->exec("UPDATE STOK SET ALISKDV = 8, KDV = 10, EKKOD = 'E', HEDEFCOST = 2");
}

TEST_P(ProductCatalogTest, ListsOfAnOlderDatabaseGetTheirMissingColumnsWhenOpened)
{
    const qint64 a = product("12", "1201");
    // A database of an older program: the group and card lack columns the screen edits.
    db->exec("ALTER TABLE STOKGRUP DROP COLUMN OZELKOD1");
    db->exec("ALTER TABLE STOK DROP COLUMN HEDEFCOST");
    db->exec("ALTER TABLE STOK DROP COLUMN EKKOD");
    // Makes sure the column is really gone, otherwise the repair would have nothing to prove.
    ASSERT_FALSE(TableColumns(*db, "STOK").contains("HEDEFCOST"));
    ProductCatalog cat(*db);
    QStringList added = cat.repairLists();
    // Sorted so that the test does not depend on the order in which the tables and columns are
    // repaired.
    added.sort();
    EXPECT_EQ(added, QStringList({"STOK.EKKOD", "STOK.HEDEFCOST", "STOKGRUP.OZELKOD1"}));
    // A second run finds the columns present, so opening the lists again changes nothing.
    EXPECT_TRUE(cat.repairLists().isEmpty());
    // The rows are all there, and the repaired columns take what the screen saves.
    const Rows groups = cat.groups();
    EXPECT_EQ(groups.count(), 3);
    EXPECT_TRUE(groups.hasColumn("OZELKOD1"));
    // Read after the repair, so the copy handed to save() already contains the new columns.
    const QVariantMap card = row(a);
    cat.save("STOK", "STOKID", card, {{"HEDEFCOST", 2.5}, {"EKKOD", "E1"}});
    EXPECT_DOUBLE_EQ(row(a).value("HEDEFCOST").toDouble(), 2.5);
    EXPECT_EQ(row(a).value("EKKOD").toString(), QStringLiteral("E1"));
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
}

ZADU_DB_TEST_SUITE(ProductCatalogTest);
