// The products kept between checks: a touch of a product already priced sends nothing,
// and a change of STOK or UFIYAT by another terminal is charged on the next check opened
// or loaded here.

#include "checkfixture.h"
#include "db/schema.h"

using namespace zadu;
using namespace zadu::test;

namespace {

class ProductCacheTest : public CheckTest
{
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        other = otherTerminal(QStringLiteral("KASA2"), otherUi);
        ASSERT_TRUE(other);
        // The settings of line entry are read once; the counts below are the product's.
        openTable("6");
        dm->AddProduct(3);
        dm->Vazgec();
    }

    // Opens table, touches the product and gives back the unit price of the new line
    // (a half portion, so that a line of the product already there is not counted up).
    double touchOn(const QString &table, qint64 stokId)
    {
        TFDM::OpenTableRequest r;
        r.tableNo = table;
        r.persons = QStringLiteral("2");
        r.waiterEntry = QStringLiteral("G1:Ali");
        const TFDM::OpenResult res = dm->openTableCheck(r);
        EXPECT_TRUE(res == TFDM::OpenResult::Opened || res == TFDM::OpenResult::LoadedExisting);
        dm->setQuantityText(QStringLiteral("0,5"));
        EXPECT_TRUE(dm->AddProduct(stokId));
        return dm->line(dm->lineCount() - 1).num("BIRIMFIYAT");
    }
    // The statements one touch of a product not yet on the check sends.
    qint64 touchStatements(qint64 stokId)
    {
        const qint64 before = db->statementCount();
        EXPECT_TRUE(dm->AddProduct(stokId));
        return db->statementCount() - before;
    }

    ScriptedUi otherUi;
    std::unique_ptr<Gateway> other;
};

TEST_P(ProductCacheTest, AKnownProductIsTouchedWithoutAStatement)
{
    openTable("6");
    EXPECT_EQ(touchStatements(1), 1); // read once
    dm->Vazgec();
    openTable("6");
    EXPECT_EQ(touchStatements(1), 0);
    EXPECT_EQ(touchStatements(2), 1); // another product is read when first touched
    EXPECT_EQ(dm->line(0).num("BIRIMFIYAT"), 10.00);
    EXPECT_EQ(dm->line(0).str("URUNADI"), "Çorba");
    EXPECT_EQ(dm->line(1).num("BIRIMFIYAT"), 25.50);
}

// Each change is made by the other terminal after this one priced product 1 (and, with
// department prices on, read its department price); the next check opened or loaded
// here charges what the database holds then.
TEST_P(ProductCacheTest, AnotherTerminalsChangeIsChargedOnTheNextCheck)
{
    struct Case
    {
        const char *name;
        bool departmentPrices;
        double storedDepartmentPrice; // 0: none before the change
        const char *change;
        double expected;
        const char *expectedName;
    } cases[] = {
        {"list price", false, 0, "UPDATE STOK SET SFIYAT1 = 12 WHERE STOKID = 1", 12, "Çorba"},
        {"list price and name", false, 0,
         "UPDATE STOK SET SFIYAT1 = SFIYAT1 * 2, ADI = 'Mercimek' WHERE STOKID = 1", 20,
         "Mercimek"},
        {"department price added", true, 0,
         "INSERT INTO UFIYAT (STOKID, DEPART, FIYAT) VALUES (1, '10', 14)", 14, "Çorba"},
        {"department price changed", true, 15, "UPDATE UFIYAT SET FIYAT = 16 WHERE STOKID = 1", 16,
         "Çorba"},
        {"department price removed", true, 15, "DELETE FROM UFIYAT WHERE STOKID = 1", 10, "Çorba"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM UFIYAT");
        run("UPDATE STOK SET SFIYAT1 = 10, ADI = 'Çorba' WHERE STOKID = 1");
        if (c.storedDepartmentPrice > 0)
            run("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT) VALUES (1, '10', ?)",
                {c.storedDepartmentPrice});
        db->WriteSetting("Fiyat", "Departmanlarda Farklı Fiyat Uygula",
                         c.departmentPrices ? "1" : "0");
        db->ClearSettingsCache();

        // A new check and a stored one, both priced before the change.
        const double before = touchOn("6", 1);
        dm->Vazgec();
        touchOn("5", 1);
        ASSERT_TRUE(dm->SaveCheck());
        dm->UnloadCheck();

        other->exec(QString::fromLatin1(c.change));

        EXPECT_EQ(touchOn("6", 1), c.expected) << "new check (was " << before << ")";
        dm->Vazgec();
        EXPECT_EQ(touchOn("5", 1), c.expected) << "stored check loaded again";
        EXPECT_EQ(dm->line(0).num("BIRIMFIYAT"), before) << "the stored line keeps its price";
        EXPECT_EQ(dm->line(dm->lineCount() - 1).str("URUNADI"), c.expectedName);
        dm->Vazgec();
        run("DELETE FROM ADSSATIR");
        run("DELETE FROM ADISYON");
    }
}

// A database without the stamp (its triggers could not be made) keeps nothing: every
// touch reads the product, so a change is charged at once.
TEST_P(ProductCacheTest, WithoutTheStampEveryTouchReads)
{
    run("DELETE FROM SAYACLAR WHERE TABLENAME = 'STOKDEGISIM'");
    openTable("6");
    EXPECT_EQ(touchStatements(1), 1);
    other->exec("UPDATE STOK SET SFIYAT1 = 11 WHERE STOKID = 1");
    dm->setQuantityText("0,5"); // not counted up on the first line
    EXPECT_EQ(touchStatements(1), 1);
    EXPECT_EQ(dm->line(1).num("BIRIMFIYAT"), 11);
    dm->Vazgec();
    openTable("6");
    EXPECT_EQ(touchStatements(1), 1);
}

// Whoever writes STOK or UFIYAT, and however, the stamp moves on.
TEST_P(ProductCacheTest, TheStampAdvancesWithEveryWriteOfTheProductTables)
{
    const QString stamp
        = QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'STOKDEGISIM'");
    qint64 last = count(stamp);
    ASSERT_GT(last, 0);
    for (const char *sql :
         {"INSERT INTO STOK (STOKID, KODU, ADI, TURU) VALUES (9, 'P9', 'X', 'Mamul')",
          "UPDATE STOK SET SFIYAT1 = 3 WHERE STOKID = 9",
          "INSERT INTO UFIYAT (STOKID, DEPART, FIYAT) VALUES (9, '10', 4)",
          "UPDATE UFIYAT SET FIYAT = 5 WHERE STOKID = 9", "DELETE FROM UFIYAT WHERE STOKID = 9",
          "DELETE FROM STOK WHERE STOKID = 9"}) {
        SCOPED_TRACE(sql);
        other->exec(QString::fromLatin1(sql));
        EXPECT_GT(count(stamp), last);
        last = count(stamp);
    }
    EXPECT_TRUE(EnsureProductStamp(*db)); // a second run changes nothing
    EXPECT_EQ(count(stamp), last);
}

} // namespace

ZADU_DB_TEST_SUITE(ProductCacheTest);
