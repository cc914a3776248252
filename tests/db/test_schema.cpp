/*
 * Tests the schema on a live database: first that its tables and columns match what SchemaRegistry
 * declares, then that the views compute the right figures from rows put in by hand. The helpers
 * header and line write a check and its lines into either the working or the archive tables, and
 * the tests read them back through the views. Further tests drop or cut down tables and let
 * ensureTable repair them, and compare the dialect's type names with the database catalog.
 * Expected values are written out as numbers, so a view is never checked against its own formula.
 */
#include "db/gateway.h"
#include "db/schema.h"
#include "support/dbtest.h"

#include <cmath>

using namespace zadu;
using namespace zadu::test;

// Shares the short insert helpers. The table name is a parameter because the working tables and
// their archive twins take the same columns.
class SchemaTest : public DbTest
{
protected:
    void exec(const QString &sql, const QVariantList &p = {}) { db->exec(sql, p); }

    // Writes one check dated Friday 6 March 2026, opened at 19:45, with department and waiter
    // '01'. The whole total goes to ONAKIT and OKK is 0, so the check counts as paid in cash until
    // a test changes it. INDORAN and SERVISORAN are percentages here (10.0 is 10 %), and they are
    // QVariant so that a null can be passed.
    void header(const QString &table, int fiscounter, const QString &masano, double toplam,
                const QVariant &indoran = 0.0, const QVariant &servisoran = 0.0, int subeid = 0)
    {
        // A table name cannot be a bound parameter, so it is put into the text; the values are
        // bound.
        exec(QStringLiteral("INSERT INTO %1 (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, TOPLAM, INDORAN, SERVISORAN, "
                            "ONAKIT, OKK, SUBEID, GARSONKODU) VALUES (?, '01', ?, ?, ?, ?, ?, ?, ?, 0, ?, '01')")
                 .arg(table),
             {fiscounter, masano, QDateTime(QDate(2026, 3, 6), QTime(0, 0)), QDateTime(QDate(2026, 3, 6), QTime(19, 45)),
              toplam, indoran, servisoran, toplam, subeid});
    }
    // INDORAN of a line is a fraction, unlike the percentage in the check header: 0.25 is 25 %. A
    // negative adet makes a return line.
    void line(const QString &table, int fiscounter, int stokid, double adet, double fiyat, const QVariant &indoran,
              const QString &ggrup = QStringLiteral("YY"))
    {
        exec(QStringLiteral("INSERT INTO %1 (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, INDORAN, GGRUP) VALUES (?, ?, ?, ?, ?, ?)")
                 .arg(table),
             {fiscounter, stokid, adet, fiyat, indoran, ggrup});
    }
};

TEST_P(SchemaTest, FreshDatabaseHasEveryRegisteredTableColumnAndView)
{
    for (const TableDef &t : SchemaRegistry::instance().tables()) {
        // Stops at the first missing table, as its column list could not be compared anyway.
        ASSERT_TRUE(TableExists(*db, t.name, t.db)) << t.name.toStdString();
        QStringList expected;
        for (const Column &c : t.columns)
            expected << c.name.toUpper();
        // Compares two ordered lists, so a column in the wrong place fails just as a missing one
        // does.
        EXPECT_EQ(TableColumns(*db, t.name, t.db), expected) << t.name.toStdString();
    }
    for (const ViewDef &v : SchemaRegistry::instance().views())
        EXPECT_TRUE(TableExists(*db, v.name, v.db)) << v.name.toStdString();
    // The archive and return tables are twins of the working tables.
    EXPECT_EQ(TableColumns(*db, QStringLiteral("FISARSIV")), TableColumns(*db, QStringLiteral("ADISYON")));
    EXPECT_EQ(TableColumns(*db, QStringLiteral("ADSIADE")), TableColumns(*db, QStringLiteral("ADSSATIR")));
}

// The header helper names neither TUR nor YAZCOUNT, so the type read back is the column's own
// default.
TEST_P(SchemaTest, PrintCountIsLimitedTo255AndTypeDefaultsToSale)
{
    header(QStringLiteral("ADISYON"), 1000001, QStringLiteral("5"), 10);
    EXPECT_EQ(db->value(QStringLiteral("SELECT TUR FROM ADISYON")).toString(), QStringLiteral("SATIS"));
    exec(QStringLiteral("UPDATE ADISYON SET YAZCOUNT = 255"));
    // One above the limit must fail in the database and leave the stored 255 as it was.
    EXPECT_THROW(exec(QStringLiteral("UPDATE ADISYON SET YAZCOUNT = 256")), SqlFailure);
    EXPECT_EQ(db->value(QStringLiteral("SELECT YAZCOUNT FROM ADISYON")).toInt(), 255);
}

TEST_P(SchemaTest, SalesViewGivesTheNetOfLineCheckDiscountAndService)
{
    exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('YY', 'YIYECEK', 10)"));
    exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, GRUP, POSTURU) VALUES (7, '1001', 'HAMBURGER', '1', '1')"));
    // Worked through: 2 x 10 = 20 gross, less 25 % line discount = 15, less 10 % check discount =
    // 13.5, plus 5 % service = 14.175.
    header(QStringLiteral("ADISYON"), 1000001, QStringLiteral("5"), 14.175, 10.0, 5.0);
    line(QStringLiteral("ADSSATIR"), 1000001, 7, 2, 10, 0.25);
    Rows r = db->query(QStringLiteral("SELECT * FROM QMVX_ADISYONISLEM"));
    ASSERT_EQ(r.count(), 1);
    EXPECT_NEAR(r.num("TSATIS"), 14.175, 1e-9);
    // Net price of one unit: 14.175 / 2.
    EXPECT_NEAR(r.num("NFIYAT"), 7.0875, 1e-9);
    EXPECT_NEAR(r.num("BRUTTUTAR"), 20, 1e-9);
    // Gross less net, 5.825, so the service charge has already made this figure smaller.
    EXPECT_NEAR(r.num("AINDTOPLAM"), 20 - 14.175, 1e-9);
    // The view turns the line's fraction 0.25 into a percentage, while the check's 10 is given as
    // it is.
    EXPECT_NEAR(r.num("SATIRINDORAN"), 25, 1e-9);
    EXPECT_NEAR(r.num("AINDORAN"), 10, 1e-9);
    EXPECT_NEAR(r.num("KDV"), 10, 1e-9);
    EXPECT_EQ(r.str("GGRUPADI"), QStringLiteral("YIYECEK"));
    EXPECT_EQ(r.str("STOKADI"), QStringLiteral("HAMBURGER"));
    // Follows from the header helper, which books the total under ONAKIT.
    EXPECT_EQ(r.str("ODEMETURU"), QStringLiteral("Nakit"));
    EXPECT_EQ(r.integer("SIRA"), 1);

    // Null rates count as 0; a null price gives NFIYAT 0.
    exec(QStringLiteral("UPDATE ADISYON SET INDORAN = NULL, SERVISORAN = NULL"));
    exec(QStringLiteral("UPDATE ADSSATIR SET INDORAN = NULL"));
    r = db->query(QStringLiteral("SELECT TSATIS, NFIYAT FROM QMVX_ADISYONISLEM"));
    // With no discount and no service the net equals the gross, 2 x 10. A null carried through the
    // product would have made the whole result null.
    EXPECT_NEAR(r.num("TSATIS"), 20, 1e-9);
    EXPECT_NEAR(r.num("NFIYAT"), 10, 1e-9);
    exec(QStringLiteral("UPDATE ADSSATIR SET BIRIMFIYAT = NULL"));
    r = db->query(QStringLiteral("SELECT NFIYAT FROM QMVX_ADISYONISLEM"));
    // Checked apart from the value, because a null read as a number could also look like 0.
    EXPECT_FALSE(r.isNull("NFIYAT"));
    EXPECT_EQ(r.num("NFIYAT"), 0);
}

TEST_P(SchemaTest, ArchivedCheckAppearsOnceFromTheArchiveOpenOnceFromTheWorkingTables)
{
    // 1 open, 2 archived, 3 half-way through archiving (in both places, the archive
    // copy says TOPLAM 33).
    header(QStringLiteral("ADISYON"), 1, QStringLiteral("5"), 11);
    line(QStringLiteral("ADSSATIR"), 1, 7, 1, 11, 0.0);
    header(QStringLiteral("FISARSIV"), 2, QStringLiteral("Z6"), 22);
    line(QStringLiteral("FSSTRARV"), 2, 7, 2, 11, 0.0);
    header(QStringLiteral("ADISYON"), 3, QStringLiteral("Z7"), 30);
    line(QStringLiteral("ADSSATIR"), 3, 7, 3, 10, 0.0);
    header(QStringLiteral("FISARSIV"), 3, QStringLiteral("Z7"), 33);
    line(QStringLiteral("FSSTRARV"), 3, 7, 3, 11, 0.0);

    Rows r = db->query(QStringLiteral("SELECT FISCOUNTER, TOPLAM FROM TUMADS ORDER BY FISCOUNTER"));
    // Four checks were written but only three numbers exist. A fourth row would mean that check 3
    // was taken from both places.
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.value(0, "FISCOUNTER").toInt(), 1);
    // Row 2 is check 3. The archive's 33 must win over the 30 in the working table, and below its
    // line price 11 over 10.
    EXPECT_EQ(r.value(2, "TOPLAM").toDouble(), 33);
    r = db->query(QStringLiteral("SELECT FISCOUNTER, BIRIMFIYAT FROM TUMADSSATIR ORDER BY FISCOUNTER"));
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.value(2, "BIRIMFIYAT").toDouble(), 11);
    // SIRA tells where a row came from: 1 for the working tables, 2 for the archive. Check 3
    // therefore has to show 2 in both views.
    for (const char *view : {"QMVX_ADISYONISLEM", "QMVX_ADISYON"}) {
        r = db->query(QStringLiteral("SELECT FISCOUNTER, SIRA FROM %1 ORDER BY FISCOUNTER").arg(QLatin1String(view)));
        ASSERT_EQ(r.count(), 3) << view;
        EXPECT_EQ(r.value(0, "SIRA").toInt(), 1) << view;
        EXPECT_EQ(r.value(1, "SIRA").toInt(), 2) << view;
        EXPECT_EQ(r.value(2, "SIRA").toInt(), 2) << view;
    }
}

// The same data gives the same rows on both engines: the expected values below are
// engine-independent.
TEST_P(SchemaTest, LineViewRowsAreTheSameOnBothEngines)
{
    exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('01', 'RESTORAN', 'B')"));
    exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('01', 'ALI')"));
    exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('YY', 'YIYECEK', 10)"));
    exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('IC', 'ICECEK', 20)"));
    exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI) VALUES ('1', 'YIYECEK')"));
    exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, GRUP, POSTURU, MALIYET) VALUES (7, 'K7', 'KOFTE', '1', '1', 4)"));
    // The total agrees with the two lines after the 10 % discount: 18 - 4.5 = 13.5.
    header(QStringLiteral("ADISYON"), 1, QStringLiteral("5"), 13.5, 10.0, 0.0);
    line(QStringLiteral("ADSSATIR"), 1, 7, 2, 10, 0.0);
    line(QStringLiteral("ADSSATIR"), 1, 7, -1, 10, 0.5, QStringLiteral("IC"));
    // TOPLAM is 0 here while the line is worth 11 with service, so the expected TSATIS can only
    // come from the line.
    header(QStringLiteral("FISARSIV"), 2, QStringLiteral("Z6"), 0, 0.0, 10.0);
    // Moves the payment from cash to OKK, which makes the view report a card payment for check 2.
    exec(QStringLiteral("UPDATE FISARSIV SET ONAKIT = 0, OKK = 15"));
    line(QStringLiteral("FSSTRARV"), 2, 7, 1, 10, 0.0);

    // Ordering by ADET after the check number puts the return line (-1) before the sale (2), and
    // the expected rows below rely on that order.
    Rows r = db->query(QStringLiteral(
        "SELECT FISCOUNTER, SIRA, DEPTADI, GARSONADI, GGRUPADI, KDV, ADET, TSATIS, NFIYAT, TMALIYET, SGRUPADI, "
        "ODEMETURU, SAAT, HAFTANINGUNU, AYINGUNU, AY FROM QMVX_ADISYONISLEM ORDER BY FISCOUNTER, ADET"));
    // For the return line: -1 x 10 x 0.5 x 0.9 = -4.5, and divided by -1 the unit price is a
    // positive 4.5. Cost is quantity times the item's MALIYET of 4, so -4. For check 2, 10 with 10
    // % service gives 11.
    struct Expected
    {
        int fis, sira;
        const char *ggrup;
        double kdv, adet, tsatis, nfiyat, tmaliyet;
        const char *odeme;
    } expected[] = {{1, 1, "ICECEK", 20, -1, -4.5, 4.5, -4, "Nakit"},
                    {1, 1, "YIYECEK", 10, 2, 18, 9, 8, "Nakit"},
                    {2, 2, "YIYECEK", 10, 1, 11, 11, 4, "Kredi Kartı"}};
    ASSERT_EQ(r.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const Expected &e = expected[i];
        // The accessors without a row number read the current row, so the position has to be set
        // before them.
        r.seek(i);
        EXPECT_EQ(r.integer("FISCOUNTER"), e.fis) << i;
        EXPECT_EQ(r.integer("SIRA"), e.sira) << i;
        EXPECT_EQ(r.str("DEPTADI"), QStringLiteral("RESTORAN")) << i;
        EXPECT_EQ(r.str("GARSONADI"), QStringLiteral("ALI")) << i;
        EXPECT_EQ(r.str("SGRUPADI"), QStringLiteral("YIYECEK")) << i;
        EXPECT_EQ(r.str("GGRUPADI"), QString::fromLatin1(e.ggrup)) << i;
        EXPECT_NEAR(r.num("KDV"), e.kdv, 1e-9) << i;
        EXPECT_NEAR(r.num("ADET"), e.adet, 1e-9) << i;
        EXPECT_NEAR(r.num("TSATIS"), e.tsatis, 1e-9) << i;
        EXPECT_NEAR(r.num("NFIYAT"), e.nfiyat, 1e-9) << i;
        EXPECT_NEAR(r.num("TMALIYET"), e.tmaliyet, 1e-9) << i;
        // The card text holds a letter outside Latin-1, so it needs UTF-8.
        EXPECT_EQ(r.str("ODEMETURU"), QString::fromUtf8(e.odeme)) << i;
        // 6 March 2026 is a Friday: 6 with Sunday as 1.
        EXPECT_EQ(r.str("SAAT"), QStringLiteral("19")) << i;
        EXPECT_EQ(r.integer("HAFTANINGUNU"), 6) << i;
        EXPECT_EQ(r.integer("AYINGUNU"), 6) << i;
        EXPECT_EQ(r.integer("AY"), 3) << i;
    }
}

// The code 'YY' exists twice, once with a null SUBEID for all branches and once for branch 1.
// Check 1 belongs to branch 1 and takes SUBE1; branch 2 has no row of its own and falls back to
// GENEL.
TEST_P(SchemaTest, IncomeGroupOfTheChecksBranchWinsOverTheGeneralOne)
{
    exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV, SUBEID) VALUES ('YY', 'GENEL', 18, NULL)"));
    exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV, SUBEID) VALUES ('YY', 'SUBE1', 8, 1)"));
    header(QStringLiteral("ADISYON"), 1, QStringLiteral("1"), 10, 0.0, 0.0, 1);
    line(QStringLiteral("ADSSATIR"), 1, 7, 1, 10, 0.0);
    header(QStringLiteral("ADISYON"), 2, QStringLiteral("2"), 10, 0.0, 0.0, 2);
    line(QStringLiteral("ADSSATIR"), 2, 7, 1, 10, 0.0);
    Rows r = db->query(QStringLiteral("SELECT FISCOUNTER, GGRUPADI, KDV FROM QMVX_ADISYONISLEM ORDER BY FISCOUNTER"));
    // A join that matched both groups would give check 1 two rows and count its sale twice.
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.value(0, "GGRUPADI").toString(), QStringLiteral("SUBE1"));
    EXPECT_EQ(r.value(1, "GGRUPADI").toString(), QStringLiteral("GENEL"));
}

// Insert, update and delete all go to CARI and are read back from MVX_CARI, so the two names must
// stand for the same rows.
TEST_P(SchemaTest, AccountViewCariWritesThroughToTheAccountTable)
{
    exec(QStringLiteral("INSERT INTO CARI (CARIID, KODU, UNVANI, TIP) VALUES (5, 'KASA', 'TL KASA', 'KASA')"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT UNVANI FROM MVX_CARI WHERE CARIID = 5")).toString(), QStringLiteral("TL KASA"));
    exec(QStringLiteral("UPDATE CARI SET UNVANI = 'ANA KASA' WHERE CARIID = 5"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT UNVANI FROM MVX_CARI WHERE CARIID = 5")).toString(), QStringLiteral("ANA KASA"));
    exec(QStringLiteral("DELETE FROM CARI WHERE CARIID = 5"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI")).toInt(), 0);
}

TEST_P(SchemaTest, InHouseGuestsViewShowsStaysInHouseWithTheirAgency)
{
    exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID, KODU, UNVANI) VALUES (-1, 'GENEL', 'GENEL ACENTA')"));
    exec(QStringLiteral("INSERT INTO RES (KNO, DURUM, ODANO, ACENTAID) VALUES (1, 'I', '101', -1)"));
    exec(QStringLiteral("INSERT INTO RES (KNO, DURUM, ODANO, ACENTAID) VALUES (2, 'R', '102', -1)"));
    // Only the stay with DURUM 'I' is listed; the one with 'R' is not. ACENTA holds the agency's
    // KODU, not its longer UNVANI.
    Rows r = db->query(QStringLiteral("SELECT KNO, ODANO, ACENTA FROM CIN"));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.str("ODANO"), QStringLiteral("101"));
    EXPECT_EQ(r.str("ACENTA"), QStringLiteral("GENEL"));
}

TEST_P(SchemaTest, DdlQuotesKeywordTablesAndKeepsDeclaredKeysUnique)
{
    const TableDef *user = SchemaRegistry::instance().table(QStringLiteral("USER"));
    ASSERT_NE(user, nullptr);
    const QString ddl = SchemaRegistry::createTableSql(*user, db->dialect());
    // USER is a reserved word in PostgreSQL and cannot name a table there without quotes.
    EXPECT_TRUE(ddl.startsWith(QStringLiteral("CREATE TABLE \"USER\" ("))) << ddl.toStdString();
    // GARSON is numbered by ID but keyed by its code.
    exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('01', 'ALI')"));
    // The new row would get an ID of its own, so only a separate unique rule on GKODU can refuse
    // it.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('01', 'VELI')")), SqlFailure);
    EXPECT_GT(db->value(QStringLiteral("SELECT ID FROM GARSON")).toInt(), 0);
}

TEST_P(SchemaTest, EnsureTableCreatesAddsMissingColumnsAndLeavesACompleteTableAlone)
{
    // Gives the declared column names in upper case and registry order, to compare with what the
    // database reports.
    auto registered = [](const QString &table) {
        QStringList cols;
        for (const Column &c : SchemaRegistry::instance().table(table)->columns)
            cols << c.name.toUpper();
        return cols;
    };
    // Missing: created with its index, and the identity numbers new rows.
    exec(QStringLiteral("DROP TABLE MASALAR"));
    ASSERT_FALSE(TableExists(*db, QStringLiteral("MASALAR")));
    // The return value counts the changes made: one for the table and one for its index.
    EXPECT_EQ(ensureTable(*db, QStringLiteral("MASALAR")), 2);
    EXPECT_EQ(TableColumns(*db, QStringLiteral("MASALAR")), registered(QStringLiteral("MASALAR")));
    exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO) VALUES ('1', '5')"));
    // The insert gives no MASAID, so a positive value must have come from the identity.
    EXPECT_GT(
        db->value(QStringLiteral("SELECT MASAID FROM MASALAR WHERE MASANO = '5'")).toLongLong(), 0);

    // An older table that lacks columns, one of them NOT NULL without a default in the
    // registry: the columns are added to the rows it has, which stay.
    exec(QStringLiteral("DROP TABLE GARSONPRIM"));
    exec(QStringLiteral("CREATE TABLE GARSONPRIM (GARSONKODU VARCHAR(50))"));
    exec(QStringLiteral("INSERT INTO GARSONPRIM (GARSONKODU) VALUES ('G1')"));
    EXPECT_EQ(ensureTable(*db, QStringLiteral("GARSONPRIM")), 3);
    QStringList have = TableColumns(*db, QStringLiteral("GARSONPRIM"));
    QStringList want = registered(QStringLiteral("GARSONPRIM"));
    // Added columns land behind the existing ones, so the order may differ from the registry. Both
    // lists are sorted and only the names are compared.
    have.sort();
    want.sort();
    EXPECT_EQ(have, want);
    exec(QStringLiteral(
        "UPDATE GARSONPRIM SET PRIMYUZDESI = 2.5, STOKGRUPKODU = 'ANA' WHERE GARSONKODU = 'G1'"));
    EXPECT_DOUBLE_EQ(
        db->value(QStringLiteral("SELECT PRIMYUZDESI FROM GARSONPRIM WHERE GARSONKODU = 'G1'"))
            .toDouble(),
        2.5);

    // Complete: no statement changes anything.
    EXPECT_EQ(ensureTable(*db, QStringLiteral("GARSONPRIM")), 0);
    EXPECT_EQ(ensureTable(*db, QStringLiteral("MASALAR")), 0);
    EXPECT_EQ(TableColumns(*db, QStringLiteral("MASALAR")), registered(QStringLiteral("MASALAR")));
    // Row G1 was written before the columns were added; it is still there, and still once.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM GARSONPRIM")).toInt(), 1);
    // A name the registry does not know is an error and not a silent 0, which would read as
    // "complete".
    EXPECT_THROW(ensureTable(*db, QStringLiteral("NO_SUCH_TABLE")), SqlFailure);
}

ZADU_DB_TEST_SUITE(SchemaTest);

// Maintenance compares these names with the catalog to leave a column of the wanted type
// alone: a name the catalog never reports would change every column on every start.
TEST_P(SchemaTest, CatalogTypeNameIsWhatTheCatalogReportsForAColumnOfThatType)
{
    const Dialect &d = db->dialect();
    const QList<Column> cols = {
        {QStringLiteral("C_ID"), ColType::Identity},
        {QStringLiteral("C_INT"), ColType::Int},
        {QStringLiteral("C_BIG"), ColType::BigInt},
        {QStringLiteral("C_SMALL"), ColType::SmallInt},
        {QStringLiteral("C_TINY"), ColType::TinyInt},
        {QStringLiteral("C_BIT"), ColType::Bit},
        {QStringLiteral("C_TEXT"), ColType::Text, 40},
        {QStringLiteral("C_TEXT0"), ColType::Text},
        {QStringLiteral("C_MEMO"), ColType::Memo},
        {QStringLiteral("C_FLOAT"), ColType::Float},
        {QStringLiteral("C_DATE"), ColType::DateTime},
        {QStringLiteral("C_BLOB"), ColType::Blob},
    };
    // A dialect that does not change column types has no names to compare and must return an empty
    // one for every type. There is nothing more to check then.
    if (!d.changesColumnTypes()) {
        for (const Column &c : cols)
            EXPECT_TRUE(d.catalogTypeName(c).isEmpty()) << c.name.toStdString();
        return;
    }
    QStringList defs;
    for (const Column &c : cols)
        defs << SchemaRegistry::columnSql(c, d);
    exec(QStringLiteral("CREATE TABLE TYPECHECK (%1)").arg(defs.join(QStringLiteral(", "))));
    for (const Column &c : cols) {
        const QVariant have = db->value(d.columnTypeSql(), {QStringLiteral("TYPECHECK"), c.name});
        // A column the catalog lookup does not find stops the test here, before an empty text is
        // compared with a type name.
        ASSERT_TRUE(have.isValid()) << c.name.toStdString();
        EXPECT_EQ(have.toString(), d.catalogTypeName(c)) << c.name.toStdString();
    }
    // Index 6 is C_TEXT with length 40, so a column put in before it would shift this check. The
    // length belongs to the name, which makes VARCHAR(40) and VARCHAR(50) different types to the
    // comparison.
    EXPECT_EQ(d.catalogTypeName(cols[6]), QStringLiteral("character varying(40)"));
}
