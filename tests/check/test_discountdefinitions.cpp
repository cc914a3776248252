// The discount definitions' code lists and records on both engines.

#include "check/discountdefinitions.h"
#include "checkfixture.h"
#include "db/rows.h"

using namespace zadu;
using namespace zadu::test;

// Code lists are first checked as plain text, without a database: what is joined for a column must
// be found again by the lookup for that column. The fixture tests after it drive
// DiscountDefinitions on a real database, through saving, editing and removing records and through
// the entries its pickers offer. Column names tie the two halves together, since the column
// decides both how a list is stored and which table its entries come from.
TEST(CodeLists, StoredFormsAndWholeCodeTicks)
{
    struct Case
    {
        const char *column;
        QStringList codes;
        bool groups;
        const char *stored;
    };
    // DEPART and URUNGRUBU2 are stored without a trailing comma, URUNGRUBU and REZGRUBU with one.
    // The groups form also puts a blank before each comma, so 3 and 5 become "3 ,5 ,". No codes
    // give an empty text.
    const Case cases[]
        = {{"DEPART", {"01", "02"}, false, "01,02"}, {"URUNGRUBU2", {"10"}, false, "10"},
           {"URUNGRUBU", {"A", "B"}, false, "A,B,"}, {"CARIGRUBU", {}, false, ""},
           {"REZGRUBU", {"X"}, false, "X,"},         {"REZGRUBU", {"3", "5"}, true, "3 ,5 ,"}};
    for (const Case &c : cases) {
        const QString col = QString::fromLatin1(c.column);
        const QString s = codeListJoin(col, c.codes, c.groups);
        EXPECT_EQ(s, QString::fromLatin1(c.stored)) << c.column;
        for (const QString &code : c.codes)
            EXPECT_TRUE(codeListHas(col, s, code, c.groups)) << c.column;
    }
    EXPECT_FALSE(codeListHas("DEPART", "10,02", "1"));
    EXPECT_FALSE(codeListHas("URUNGRUBU", "AB,", "A"));
    EXPECT_FALSE(codeListHas("REZGRUBU", "13 ,5 ,", "3", true));
    EXPECT_TRUE(codeListHas("REZGRUBU", "13 ,5 ,", "5", true));
}

class DiscountDefinitionsTest : public CheckTest
{
};

TEST_P(DiscountDefinitionsTest, SaveEditDeleteAndSources)
{
    DiscountDefinitions d(*db);
    // A row numbered outside the counter is not overwritten by the next new one.
    run("INSERT INTO INDTANIM (INDID, INDADI) VALUES (1, 'ESKI')");
    // The default period is the whole calendar year of the given date, so 15 June 2026 gives 1
    // January to 31 December.
    QVariantMap v = DiscountDefinitions::defaults(QDate(2026, 6, 15));
    EXPECT_EQ(v.value("BASTARIH").toDate(), QDate(2026, 1, 1));
    EXPECT_EQ(v.value("SONTARIH").toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(v.value("SAAT2").toDateTime().time(), QTime(23, 59));
    v.insert("INDADI", "PERSONEL");
    v.insert("INDORAN", 15.0);
    v.insert("DEPART", "10");
    v.insert("POSIND", 1);
    // Id 0 asks for a new record and returns its id; a nonzero id overwrites that record and
    // returns the same id.
    const qint64 id = d.save(0, v);
    ASSERT_GT(id, 0);
    v.insert("INDORAN", 20.0);
    EXPECT_EQ(d.save(id, v), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM INDTANIM"), 2);
    const Rows r = d.rows();
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.value(0, "INDADI").toString(), "ESKI");
    EXPECT_DOUBLE_EQ(r.value(1, "INDORAN").toDouble(), 20.0);
    EXPECT_EQ(r.value(1, "INDADI").toString(), "PERSONEL");
    const qint64 second = d.save(0, v);
    EXPECT_NE(second, id);
    d.remove(id);
    // Three rows existed after the second new record, so removing one leaves two.
    EXPECT_EQ(count("SELECT COUNT(*) FROM INDTANIM"), 2);

    // Only the group whose TURU is 'Mamul' may be offered for this column; G9 differs in that
    // value.
    run("INSERT INTO STOKGRUP (KODU, ADI, TURU) VALUES ('G9', 'HAM', 'STOK'), ('G8', 'TATLI', "
        "'Mamul')");
    QStringList shown;
    for (const CodeEntry &e : d.entries("URUNGRUBU2"))
        shown << e.shown;
    EXPECT_TRUE(shown.contains("G8 TATLI"));
    EXPECT_FALSE(shown.contains("G9 HAM"));
}

TEST_P(DiscountDefinitionsTest, TheHotelCodeTablesFeedTheirPickers)
{
    DiscountDefinitions d(*db);
    run("INSERT INTO REZKAYNAK (KODU, ADI) VALUES ('WEB', 'Internet')");
    run("INSERT INTO MISGRUP (KODU, ADI) VALUES ('VIP', 'Vip')");
    run("INSERT INTO REZGRUP (KODU, ADI) VALUES ('KONGRE', 'Kongre')");
    run("INSERT INTO MVX_CARIGRUP (GRUPID, GRUPADI) VALUES (3, 'PERSONEL')");
    const auto shown = [&](const char *column) {
        QStringList out;
        for (const CodeEntry &e : d.entries(QString::fromLatin1(column)))
            out << e.shown;
        return out;
    };
    EXPECT_EQ(shown("KAYNAK"), QStringList {"WEB"});
    EXPECT_EQ(shown("MISGRUBU"), QStringList {"VIP"});
    EXPECT_EQ(shown("REZGRUBU"), QStringList {"KONGRE"});
    // The setting moves REZGRUBU from REZGRUP to MVX_CARIGRUP, whose entries show id and name. The
    // same object sees the change, so the setting is read on each call rather than at
    // construction.
    db->WriteSetting("Adisyon", "Indirim Yaparken Kartturu Yerine GRUBU Alanini Kullan", "1");
    EXPECT_EQ(shown("REZGRUBU"), QStringList {"3 PERSONEL"});
}

ZADU_DB_TEST_SUITE(DiscountDefinitionsTest);
