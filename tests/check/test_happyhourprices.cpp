// The happy-hour price list's bulk commands on both engines.

#include "check/happyhour.h"
#include "check/happyhourprices.h"
#include "checkfixture.h"
#include "db/rows.h"

using namespace zadu;
using namespace zadu::test;

// Bulk commands on the HHOUR price list are run and the table is read back, both for what changed
// and for what had to stay. Input that cannot be read must leave the rows as they were. One test
// goes on to sell a product, to show that copied rows really price a line in the target
// department. Rows are created by plain SQL or by the transfer, and the commands find them by
// HHOURID, which the tests look up first.
class HappyHourPricesTest : public CheckTest
{
protected:
    qint64 rows(const QString &where = QStringLiteral("1=1"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM HHOUR WHERE ") + where);
    }
};

TEST_P(HappyHourPricesTest, TransferOnlyIntoAnEmptyList)
{
    // The transfer picks departments whose TUR is 'B'. The fixture's department 10 has none, so it
    // is set here, while 90 stays out: 3 products in 10 and 20 make 6 rows.
    run("UPDATE DEPART SET TUR = 'B' WHERE KODU = '10'");
    run("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('20', 'BAR', 'B'), ('90', 'KASA', '')");
    HappyHourPrices p(*db);
    ASSERT_TRUE(p.transferProducts());
    EXPECT_EQ(rows(), 6); // 3 products × 2 bar departments
    // Transferred rows carry no times, days or price, so they change nothing until someone fills
    // them in.
    EXPECT_EQ(rows("HBASSAAT IS NULL AND GUNLER IS NULL AND HFIYAT IS NULL"), 6);
    EXPECT_FALSE(p.transferProducts());
    EXPECT_EQ(rows(), 6);
}

TEST_P(HappyHourPricesTest, UpdateRefusesWhatItCannotRead)
{
    run("INSERT INTO HHOUR (STOKID, DEPART, HFIYAT) VALUES (1, '10', 7)");
    const qint64 id = count("SELECT HHOURID FROM HHOUR");
    HappyHourPrices p(*db);
    struct Case
    {
        const char *rate, *days;
        bool ok;
    };
    // Rates must be numbers up to 100, with a decimal comma accepted. Days must be digits from 1
    // to 7 and not empty, so the 8 in "1238" spoils the whole entry. The valid case comes last, so
    // the values read afterwards are its own.
    for (const Case &c :
         {Case {"abc", "12345", false}, Case {"150", "12345", false}, Case {"50", "1238", false},
          Case {"50", "", false}, Case {"50", "Pzt", false}, Case {"12,5", "135", true}}) {
        SCOPED_TRACE(std::string(c.rate) + " " + c.days);
        ui.clear();
        EXPECT_EQ(p.update({id}, QTime(18, 0), QTime(20, 0), c.rate, c.days), c.ok);
        // A refusal shows a message, a success shows none.
        EXPECT_EQ(ui.texts().isEmpty(), c.ok);
    }
    const Rows r = db->query("SELECT HORAN, HFIYAT, GUNLER, HBASSAAT, HBITSAAT FROM HHOUR");
    EXPECT_DOUBLE_EQ(r.num("HORAN"), 12.5);
    EXPECT_DOUBLE_EQ(r.num("HFIYAT"), 7); // not touched
    EXPECT_EQ(r.str("GUNLER"), "135");
    EXPECT_EQ(r.dateTime("HBASSAAT").time(), QTime(18, 0));
    EXPECT_EQ(r.dateTime("HBITSAAT").time(), QTime(20, 0));
}

TEST_P(HappyHourPricesTest, CopyReplacesTheTargetsRowsOfTheSameProduct)
{
    run("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('20', 'BAR', 'B')");
    run("INSERT INTO HHOUR (STOKID, DEPART, HFIYAT) VALUES (1, '10', 7), (2, '10', 9), (1, '20', "
        "3)");
    const qint64 a = count("SELECT HHOURID FROM HHOUR WHERE STOKID = 1 AND DEPART = '10'");
    const qint64 b = count("SELECT HHOURID FROM HHOUR WHERE STOKID = 2 AND DEPART = '10'");
    HappyHourPrices p(*db);
    EXPECT_EQ(p.departmentName("20"), "BAR");
    EXPECT_TRUE(p.departmentName("77").isEmpty());
    // Department 20 already has product 1 at 3. The copy must replace that row with the 7 from
    // department 10, not add a second one beside it.
    ASSERT_TRUE(p.copy({a, b}, "20"));
    ASSERT_TRUE(p.copy({a, b}, "20")); // twice: still one row per product
    EXPECT_EQ(rows("DEPART = '20'"), 2);
    EXPECT_EQ(count("SELECT HFIYAT FROM HHOUR WHERE DEPART = '20' AND STOKID = 1"), 7);
    EXPECT_EQ(rows("DEPART = '10'"), 2);

    // The copied rows price the target department's lines.
    login.department = QStringLiteral("20");
    db->WriteSetting("Urun", "20 Nolu Departmanda Happy Hour Uygula", "1");
    // Tables belong to a department, so table 5 of department 10 cannot serve here.
    run("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('20', '5', 0)");
    HappyHour hh(*db, rights);
    hh.attach(*dm);
    openTable();
    // The copied rows have no times and apply only through the manual switch.
    ASSERT_EQ(hh.ManualHappyHour(*dm), HappyHour::Result::Started);
    add(1);
    EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), 7);
}

TEST_P(HappyHourPricesTest, RecordPageWritesOneRowOrNothing)
{
    run("INSERT INTO HHOUR (STOKID, DEPART, HFIYAT, HORAN, GUNLER) VALUES (1, '10', 7, 0, "
        "'1234567'), (2, '10', 9, 0, '1234567')");
    const qint64 id = count("SELECT MIN(HHOURID) FROM HHOUR");
    HappyHourPrices p(*db);
    struct Case
    {
        const char *price, *rate, *days;
        bool ok;
    };
    // An empty rate is refused here, unlike an empty price, and the days 8, 9 and 0 do not exist.
    const Case refused[] = {{"abc", "0", "123", false},
                            {"5", "150", "123", false},
                            {"5", "", "123", false},
                            {"5", "10", "890", false}};
    for (const Case &c : refused) {
        EXPECT_FALSE(p.editRow(id, c.price, QTime(18, 0), QTime(20, 0), c.rate, c.days))
            << c.price << c.rate << c.days;
        // Price and days are checked together, so a refusal that had already written one of them
        // would bring this count to 0.
        EXPECT_EQ(count("SELECT COUNT(*) FROM HHOUR WHERE HFIYAT = 7 AND GUNLER = '1234567'"), 1);
    }
    ASSERT_TRUE(p.editRow(id, "6,5", QTime(18, 0), QTime(20, 30), "80", "67"));
    const Rows r = p.rows();
    ASSERT_EQ(r.count(), 2);
    EXPECT_DOUBLE_EQ(r.value(0, "HFIYAT").toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(r.value(0, "HORAN").toDouble(), 80);
    EXPECT_EQ(r.value(0, "HBITSAAT").toDateTime().time(), QTime(20, 30));
    EXPECT_EQ(r.value(0, "GUNLER").toString(), "67");
    EXPECT_DOUBLE_EQ(r.value(1, "HFIYAT").toDouble(), 9); // the other row untouched
    // An empty price clears the fixed price: the rate prices the line.
    ASSERT_TRUE(p.editRow(id, "", QTime(18, 0), QTime(20, 30), "80", "67"));
    // The cleared price is stored as NULL and not as 0, and only in the edited row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM HHOUR WHERE HFIYAT IS NULL"), 1);
}

ZADU_DB_TEST_SUITE(HappyHourPricesTest);
