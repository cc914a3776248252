/*
 * Exercises TDDSet, a dataset that builds its own SELECT, edits rows and writes them back,
 * together with the Qt table model laid over it. A typical test prepares rows with raw SQL through
 * db, opens a dataset on the same gateway, drives it with insert, setValue, post or remove, and
 * then reads the tables back with separate statements, so that the stored state is judged and not
 * only the dataset's view of it. Messages land in ui and the time comes from clock, both shared
 * with the fixture. Steps within a test build on each other, since key counters, log rows and held
 * changes carry over from one step to the next.
 */
#include "db/ddset.h"
#include "ui/ddsetmodel.h"
#include "db/gateway.h"
#include "support/dbtest.h"

#include <QRegularExpression>

using namespace zadu;
using namespace zadu::test;

// Adds two shortcuts that read through db and never through the dataset under test, so a wrong row
// held in the dataset cannot hide a wrong row in the table.
class DDSetTest : public DbTest
{
protected:
    // Serves for any single number, not just COUNT(*): the counter tests read SIRANO with it. A
    // null also converts to 0, so where null and 0 must be told apart the tests use isNull
    // instead.
    qint64 count(const QString &sql, const QVariantList &p = {}) { return db->value(sql, p).toLongLong(); }
    // The order by LOGID matters, because the audit test calls last() to reach the row written
    // most recently.
    Rows logRows() { return db->query(QStringLiteral("SELECT * FROM LOG ORDER BY LOGID")); }
};

// The text is compared character by character and then opened, so every expected statement must
// also run on the engine under test.
TEST_P(DDSetTest, SelectTextFollowsThePropertiesAndRuns)
{
    struct Case
    {
        // A property left as "" adds no clause. Filters in use are each put in brackets and joined
        // with AND, so an OR inside one of them cannot reach over the others.
        const char *table, *filter, *user, *sube, *order, *top, *columns;
        bool distinct;
        // An option leaves out one filter and keeps the rest: with TURU='Mamul' and GRUP='1' set,
        // foNotUseFilter gives WHERE ( (GRUP='1') ).
        TDDSet::FilterOptions options;
        // The double blank after SELECT is the place where DISTINCT goes, and the blank after
        // ORDER BY ADI is part of the text too. USER comes out quoted because it is a reserved
        // word, while a subselect with its alias is used as it stands.
        const char *expected;
    } cases[] = {
        {"USER", "", "", "", "", "", "", false, {}, "SELECT  * FROM \"USER\""},
        {"STOK", "TURU='Mamul'", "", "", "ADI", "", "", false, {}, "SELECT  * FROM STOK WHERE ( (TURU='Mamul') ) ORDER BY ADI "},
        {"STOK", "TURU='Mamul'", "GRUP='1'", "", "", "", "", false, {},
         "SELECT  * FROM STOK WHERE ( (TURU='Mamul')  AND  (GRUP='1') )"},
        {"STOK", "TURU='Mamul'", "GRUP='1'", "KODU<>'X'", "", "", "", false, TDDSet::foNotUseUserFilter,
         "SELECT  * FROM STOK WHERE ( (TURU='Mamul')  AND  (KODU<>'X') )"},
        {"STOK", "TURU='Mamul'", "GRUP='1'", "", "", "", "", false, TDDSet::foNotUseFilter,
         "SELECT  * FROM STOK WHERE ( (GRUP='1') )"},
        {"STOK", "", "", "", "KODU", "5", "", false, {}, "SELECT  * FROM STOK ORDER BY KODU  LIMIT 5"},
        {"STOK", "", "", "", "", "", "KODU, ADI", true, {}, "SELECT DISTINCT KODU, ADI FROM STOK"},
        {"(SELECT KODU, ADI FROM STOK WHERE 1 = 1) X", "", "", "", "", "", "", false, {},
         "SELECT  * FROM (SELECT KODU, ADI FROM STOK WHERE 1 = 1) X"},
    };
    for (const Case &c : cases) {
        TDDSet ds(*db, QString::fromLatin1(c.table));
        ds.eFilter = QString::fromLatin1(c.filter);
        ds.eFilterUser = QString::fromLatin1(c.user);
        ds.eFilterSube = QString::fromLatin1(c.sube);
        ds.eOrder = QString::fromLatin1(c.order);
        ds.eTop = QString::fromLatin1(c.top);
        ds.eColumns = QString::fromLatin1(c.columns);
        ds.eDistinct = c.distinct;
        ds.eFilterOptions = c.options;
        EXPECT_EQ(ds.buildSelect(), QString::fromLatin1(c.expected)) << c.expected;
        EXPECT_TRUE(ds.open()) << c.expected;
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
}

// A generated text lasts until the dataset is closed, so a changed filter counts from the next
// opening. With eNotClrCT a hand-written text and its parameters survive close().
TEST_P(DDSetTest, CommandTextIsRebuiltAfterCloseUnlessKept)
{
    db->exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI) VALUES ('1', 'A'), ('2', 'B')"));
    TDDSet ds(*db, QStringLiteral("STOKGRUP"));
    ds.eFilter = QStringLiteral("KODU = '1'");
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(ds.recordCount(), 1);
    // The dataset still holds the row with KODU 1. If CloseOpen kept the old text, it would read A
    // again.
    ds.eFilter = QStringLiteral("KODU = '2'");
    EXPECT_TRUE(ds.CloseOpen());
    EXPECT_EQ(ds.str("ADI"), QStringLiteral("B"));

    TDDSet own(*db);
    own.eNotClrCT = true;
    own.commandText = QStringLiteral("SELECT KODU FROM STOKGRUP WHERE KODU = ?");
    own.commandParams = {QStringLiteral("1")};
    ASSERT_TRUE(own.open());
    // This dataset has no table name, so if close() cleared the text, the second open() would have
    // nothing to build a SELECT from.
    own.close();
    ASSERT_TRUE(own.open());
    EXPECT_EQ(own.str("KODU"), QStringLiteral("1"));
    // The table name can only come from the FROM part of commandText here.
    EXPECT_EQ(own.TableNameFind(), QStringLiteral("STOKGRUP"));
}

// SIRANO holds the next number to hand out, not the last one used. The largest key is 7, although
// 3 was inserted after it, so the first draw gives 8 and stores 9, and the second gives 9 and
// stores 10.
TEST_P(DDSetTest, NewKeysComeFromTheTableCounterStartingAfterTheLargestKey)
{
    db->exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU) VALUES (7, 'A'), (3, 'B')"));
    TDDSet ds(*db, QStringLiteral("STOK"));
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.insert());
    EXPECT_EQ(ds.integer("STOKID"), 8);
    // The key is drawn by insert() and not by post(), so the counter has moved on before the row
    // is stored.
    EXPECT_EQ(count(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'STOK'")), 9);
    ds.setValue(QStringLiteral("KODU"), QStringLiteral("C"));
    ASSERT_TRUE(ds.post());
    ASSERT_TRUE(ds.insert());
    EXPECT_EQ(ds.integer("STOKID"), 9);
    EXPECT_EQ(count(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'STOK'")), 10);
    ds.cancel();
    // A null counter value counts as 1.
    db->exec(QStringLiteral("UPDATE SAYACLAR SET SIRANO = NULL WHERE TABLENAME = 'STOK'"));
    // The counter row exists, so the largest STOKID plays no part: 1 is handed out and 2 stored.
    // Gateway::NextCounter differs here and starts from 0 on a null.
    EXPECT_EQ(ds.SayacBul(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'STOK'")), 2);
}

// The dataset is opened before SAYACLAR is dropped, so that the failure falls inside insert(). The
// exception must leave no half-made row behind, because a later post could otherwise try to store
// it without a key.
TEST_P(DDSetTest, AKeyThatCannotBeDrawnStopsTheInsertAndAddsNoRow)
{
    db->exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU) VALUES (7, 'A')"));
    TDDSet ds(*db, QStringLiteral("STOK"));
    ASSERT_TRUE(ds.open());
    const int rows = ds.recordCount();
    db->exec(QStringLiteral("DROP TABLE SAYACLAR"));
    EXPECT_THROW(ds.insert(), CounterUnavailable);
    EXPECT_EQ(ds.recordCount(), rows);
    EXPECT_FALSE(ds.hasPendingUpdates());
}

// COUNTER stays null between insert() and post(), because the database assigns it while storing
// the row. post() then reads it back into the dataset, and no SAYACLAR row is created for the
// table.
TEST_P(DDSetTest, IdentityKeyIsNumberedByTheDatabaseNotTheCounter)
{
    db->exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, MASANO) VALUES (1000001, '5')"));
    TDDSet ds(*db, QStringLiteral("ADSSATIR"));
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.insert());
    EXPECT_TRUE(ds.value(QStringLiteral("COUNTER")).isNull());
    ds.setValue(QStringLiteral("FISCOUNTER"), 1000001);
    ASSERT_TRUE(ds.post());
    EXPECT_GT(ds.integer("COUNTER"), 0);
    // ADSSATIR holds a single row at this point, so the SELECT needs no WHERE to return the key
    // the database chose.
    EXPECT_EQ(ds.integer("COUNTER"), count(QStringLiteral("SELECT COUNTER FROM ADSSATIR")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME = 'ADSSATIR'")), 0);
}

// post() stores 0 in number columns that were left empty. MUSTERIID and SECINDID stay null, which
// keeps "no reference" distinct from a row numbered 0, and empty text stays null as well.
TEST_P(DDSetTest, EmptyNumbersBecomeZeroExceptIdColumns)
{
    TDDSet ds(*db, QStringLiteral("ADISYON"));
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.insert());
    ds.setValue(QStringLiteral("FISCOUNTER"), 1000001);
    ds.setValue(QStringLiteral("MASANO"), QStringLiteral("5"));
    ASSERT_TRUE(ds.post());
    Rows r = db->query(QStringLiteral("SELECT TOPLAM, FISLI, KISI, MUSTERIID, SECINDID, MASANO, MUSTERIADI FROM ADISYON"));
    // Null is checked apart from the value, since the point is that a 0 was really stored.
    EXPECT_FALSE(r.isNull("TOPLAM"));
    EXPECT_EQ(r.num("TOPLAM"), 0);
    EXPECT_EQ(r.integer("FISLI"), 0);
    EXPECT_EQ(r.integer("KISI"), 0);
    EXPECT_TRUE(r.isNull("MUSTERIID"));
    EXPECT_TRUE(r.isNull("SECINDID"));
    EXPECT_TRUE(r.isNull("MUSTERIADI"));

    TDDSet keep(*db, QStringLiteral("ADISYON"));
    // Switches the filling off for this dataset alone, so the empty TOPLAM reaches the table as
    // null.
    keep.eNotSetNumFZero = true;
    ASSERT_TRUE(keep.open());
    keep.insert();
    keep.setValue(QStringLiteral("FISCOUNTER"), 1000002);
    ASSERT_TRUE(keep.post());
    EXPECT_TRUE(db->value(QStringLiteral("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = 1000002")).isNull());
}

// The branch is filled in at two moments: by insert(), so that it can be seen while editing, and
// again by post() if the field holds 0. Setting SUBEID to 0 in between proves the second one.
TEST_P(DDSetTest, BranchIdIsFilledFromTheUsersBranchWhenRequired)
{
    db->setBranchId(QStringLiteral("3"));
    TDDSet ds(*db, QStringLiteral("ADISYON"));
    ds.eSubeZorunlu = true;
    ASSERT_TRUE(ds.open());
    ds.insert();
    EXPECT_EQ(ds.integer("SUBEID"), 3);
    ds.setValue(QStringLiteral("FISCOUNTER"), 1);
    ds.setValue(QStringLiteral("SUBEID"), 0);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(count(QStringLiteral("SELECT SUBEID FROM ADISYON")), 3);
}

// Follows one GARSON row through insert, an edit without change, a real change and a delete. The
// number of LOG rows goes 1, 1, 2, 3 and stays at 3 once there is no audit user.
TEST_P(DDSetTest, AuditRowsNameChangesAndNeverThePassword)
{
    db->setAuditUser(QStringLiteral("KASIYER01"));
    clock.set(QDateTime(QDate(2026, 4, 1), QTime(12, 30, 5)));
    TDDSet ds(*db, QStringLiteral("GARSON"));
    ASSERT_TRUE(ds.open());
    ds.insert();
    ds.setValue(QStringLiteral("GKODU"), QStringLiteral("05"));
    // The apostrophe stays in the record but becomes a blank in the log text, hence O NEIL in the
    // checks below.
    ds.setValue(QStringLiteral("GADI"), QStringLiteral("O'NEIL"));
    ds.setValue(QStringLiteral("GSIFRE"), QStringLiteral("h1$gizli"));
    ASSERT_TRUE(ds.post());
    Rows log = logRows();
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.str("ISLEM"), QStringLiteral("EKLE"));
    EXPECT_EQ(log.str("TABLE"), QStringLiteral("GARSON"));
    EXPECT_EQ(log.str("USER"), QStringLiteral("KASIYER01"));
    EXPECT_EQ(log.str("SAAT"), QStringLiteral("12:30:05"));
    EXPECT_EQ(log.dateTime("TARIH").date(), QDate(2026, 4, 1));
    // An insert has no old values to set against new ones, so DEGISIKLIK holds only its prefix and
    // the field values go to ICERIK1.
    EXPECT_EQ(log.str("DEGISIKLIK"), QStringLiteral("BP : "));
    // Field names are padded to 12 characters before the colon, so GADI is followed by eight
    // blanks and GKODU by seven. A carriage return ends the entry.
    EXPECT_TRUE(log.str("ICERIK1").contains(QStringLiteral("GADI        : O NEIL\r")));
    EXPECT_FALSE(log.str("ICERIK1").contains(QStringLiteral("GSIFRE")));
    EXPECT_FALSE(log.str("ICERIK1").contains(QStringLiteral("gizli")));

    // Editing without a change writes nothing.
    ds.edit();
    ds.setValue(QStringLiteral("GADI"), QStringLiteral("O'NEIL"));
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(logRows().count(), 1);

    // One changed field: one row naming it; the password never appears.
    ds.setValue(QStringLiteral("GADI"), QStringLiteral("VELI"));
    ds.setValue(QStringLiteral("GSIFRE"), QStringLiteral("h1$yeni"));
    ASSERT_TRUE(ds.post());
    log = logRows();
    ASSERT_EQ(log.count(), 2);
    log.last();
    EXPECT_EQ(log.str("ISLEM"), QStringLiteral("YENILE"));
    // GSIFRE changed in the same post but is not named, so the list has a single old->new pair,
    // closed by a slash.
    EXPECT_EQ(log.str("DEGISIKLIK"), QStringLiteral("BP : GADI:O NEIL->VELI / "));
    EXPECT_EQ(log.str("KAYITNO"), ds.str("ID"));
    EXPECT_TRUE(log.str("ICERIK1").contains(QStringLiteral("GADI        : O NEIL\t--> VELI\r")));
    EXPECT_FALSE(log.str("ICERIK1").contains(QStringLiteral("yeni")));

    ASSERT_TRUE(ds.remove());
    log = logRows();
    ASSERT_EQ(log.count(), 3);
    log.last();
    EXPECT_EQ(log.str("ISLEM"), QStringLiteral("SIL"));
    EXPECT_EQ(log.str("DEGISIKLIK"), QStringLiteral("BD"));
    EXPECT_TRUE(log.str("ICERIK1").contains(QStringLiteral("GKODU       : 05\r")));
    EXPECT_FALSE(log.str("ICERIK1").contains(QStringLiteral("h1$")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GARSON")), 0);

    // Without an audit user nothing is logged.
    db->setAuditUser(QString());
    // The dataset is still the one opened at the start, so the audit user is looked up when a
    // change is written and not when the dataset is opened.
    ds.insert();
    ds.setValue(QStringLiteral("GKODU"), QStringLiteral("06"));
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(logRows().count(), 3);
}

// Applies the password rule to USER, where the column is SIFRESI. Setting a value after post()
// puts the row back into editing, so the two posts log one insert and one change.
TEST_P(DDSetTest, UserRowPasswordStaysOutOfTheLog)
{
    db->setAuditUser(QStringLiteral("S"));
    TDDSet ds(*db, QStringLiteral("USER"));
    ASSERT_TRUE(ds.open());
    ds.insert();
    ds.setValue(QStringLiteral("KODU"), QStringLiteral("AHMET"));
    ds.setValue(QStringLiteral("SIFRESI"), QStringLiteral("Parola9"));
    ASSERT_TRUE(ds.post());
    ds.setValue(QStringLiteral("SIFRESI"), QStringLiteral("Parola10"));
    ASSERT_TRUE(ds.post());
    Rows log = logRows();
    ASSERT_EQ(log.count(), 2);
    for (log.first(); !log.eof(); log.next()) {
        EXPECT_FALSE(log.str("DEGISIKLIK").contains(QStringLiteral("Parola")));
        EXPECT_FALSE(log.str("ICERIK1").contains(QStringLiteral("Parola")));
        // The word boundaries limit the search to the exact field name; a longer name containing
        // SIFRESI would not trip it.
        EXPECT_FALSE(log.str("ICERIK1").contains(QRegularExpression(QStringLiteral("\\bSIFRESI\\b"))));
    }
    EXPECT_EQ(db->value(QStringLiteral("SELECT SIFRESI FROM \"USER\"")).toString(), QStringLiteral("Parola10"));
}

// A change whose kind is not allowed makes insert(), remove() or setValue() return false, with no
// exception, no message and no altered row.
TEST_P(DDSetTest, DisallowedChangesAreAbandonedSilently)
{
    db->exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI) VALUES ('1', 'A')"));
    TDDSet ds(*db, QStringLiteral("STOKGRUP"));
    // The allowed kinds are consulted at each call: they are switched to ukDelete below while the
    // dataset stays open, and this takes effect at once.
    ds.AllowedUpdateKinds = TDDSet::ukModify;
    ASSERT_TRUE(ds.open());
    EXPECT_FALSE(ds.insert());
    EXPECT_FALSE(ds.remove());
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_TRUE(ds.setValue(QStringLiteral("ADI"), QStringLiteral("B")));
    EXPECT_TRUE(ds.post());
    ds.AllowedUpdateKinds = TDDSet::ukDelete;
    EXPECT_FALSE(ds.setValue(QStringLiteral("ADI"), QStringLiteral("C")));
    EXPECT_TRUE(ds.remove());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP")), 0);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// In batch mode post() and remove() only change the dataset's own rows. applyUpdates() sends them,
// and cancelUpdates() drops them.
TEST_P(DDSetTest, BatchChangesReachTheDatabaseTogetherOrNotAtAll)
{
    db->exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, MASANO, TOPLAM) VALUES (1, '5', 10)"));
    db->exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, ADET) VALUES (1, 1), (1, 2)"));
    TDDSet header(*db, QStringLiteral("ADISYON")), lines(*db, QStringLiteral("ADSSATIR"));
    header.batchMode = lines.batchMode = true;
    ASSERT_TRUE(header.open());
    ASSERT_TRUE(lines.open());
    header.setValue(QStringLiteral("TOPLAM"), 30);
    header.post();
    lines.first();
    lines.remove();
    lines.insert();
    lines.setValue(QStringLiteral("FISCOUNTER"), 1);
    lines.setValue(QStringLiteral("ADET"), 5);
    lines.post();
    EXPECT_TRUE(lines.hasPendingUpdates());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR")), 2) << "held until applied";
    EXPECT_EQ(count(QStringLiteral("SELECT TOPLAM FROM ADISYON")), 10);

    // A change the database refuses (printed more than 255 times) stops the whole batch.
    header.setValue(QStringLiteral("YAZCOUNT"), 300);
    header.post();
    {
        // The transaction ties the two datasets together. The lines are written without error, the
        // header is refused, so commit() is not reached and the end of the block takes the lines
        // back as well.
        Transaction t(*db);
        const bool linesOk = lines.applyUpdates();
        const bool headerOk = header.applyUpdates();
        EXPECT_TRUE(linesOk);
        EXPECT_FALSE(headerOk);
        if (linesOk && headerOk)
            t.commit();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR")), 2);
    // 1 + 2 = 3, so the removed line is back and the new line with ADET 5 is gone.
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(ADET) FROM ADSSATIR")), 3);
    // A refused batch keeps its changes. That is why correcting YAZCOUNT alone is enough below and
    // TOPLAM 30 still arrives with it.
    EXPECT_TRUE(header.hasPendingUpdates());

    header.setValue(QStringLiteral("YAZCOUNT"), 1);
    header.post();
    ui.clear();
    ASSERT_TRUE(header.applyUpdates());
    // The database has already taken the lines back; this brings the dataset in step with it
    // again, at two rows.
    lines.cancelUpdates();
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_FALSE(lines.hasPendingUpdates());
    EXPECT_EQ(count(QStringLiteral("SELECT TOPLAM FROM ADISYON")), 30);
    EXPECT_EQ(count(QStringLiteral("SELECT YAZCOUNT FROM ADISYON")), 1);

    // Applied alone, the lines go in one transaction and get their identity keys.
    ASSERT_TRUE(lines.CloseOpen());
    lines.first();
    lines.remove();
    lines.insert();
    lines.setValue(QStringLiteral("FISCOUNTER"), 1);
    lines.setValue(QStringLiteral("ADET"), 5);
    // There is no post() before this call, so applyUpdates() must also take the row still being
    // edited. Removing ADET 1 and adding 5 leaves 2 + 5 = 7.
    ASSERT_TRUE(lines.applyUpdates());
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(ADET) FROM ADSSATIR")), 7);
    lines.last();
    EXPECT_EQ(lines.integer("COUNTER"), count(QStringLiteral("SELECT MAX(COUNTER) FROM ADSSATIR")));
}

// The parameter :KODU takes its value from the master field of the same name. Moving the master
// reads the detail again, so its count goes from the two rows of A to the one row of B.
TEST_P(DDSetTest, DetailFollowsTheMastersCurrentRow)
{
    db->exec(QStringLiteral("INSERT INTO \"USER\" (KODU, ADI) VALUES ('A', 'Ayse'), ('B', 'Berk')"));
    db->exec(QStringLiteral("INSERT INTO USERD (KODU, FORM) VALUES ('A', 'Masa'), ('A', 'Stok'), ('B', 'Masa')"));
    TDDSet master(*db, QStringLiteral("USER")), detail(*db, QStringLiteral("USERD"));
    master.eOrder = QStringLiteral("KODU");
    detail.eFilter = QStringLiteral("KODU = :KODU");
    detail.setMaster(&master);
    ASSERT_TRUE(master.open());
    ASSERT_TRUE(detail.open());
    EXPECT_EQ(detail.recordCount(), 2);
    master.next();
    EXPECT_EQ(master.str("KODU"), QStringLiteral("B"));
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.str("FORM"), QStringLiteral("Masa"));
    // A quoted ":KODU" is text, not a parameter.
    TDDSet quoted(*db, QStringLiteral("USERD"));
    // The master stands on B, whose only FORM is Masa. That differs from the literal text ':KODU',
    // so the first condition holds and one row remains.
    quoted.eFilter = QStringLiteral("FORM <> ':KODU' AND KODU = :KODU");
    quoted.setMaster(&master);
    ASSERT_TRUE(quoted.open());
    EXPECT_EQ(quoted.recordCount(), 1);
}

// Clone() begins an insert filled from the current row but with its own key. The largest STOKID is
// 4, so the copy gets 5, while MASAID is neither copied nor drawn and stays null.
TEST_P(DDSetTest, CloneCopiesTheRowButNotItsKeys)
{
    db->exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, SFIYAT1, GRUP) VALUES (4, 'A', 'KOFTE', 9.5, '1')"));
    TDDSet ds(*db, QStringLiteral("STOK"));
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.Clone());
    EXPECT_EQ(ds.integer("STOKID"), 5);
    EXPECT_EQ(ds.str("ADI"), QStringLiteral("KOFTE"));
    EXPECT_EQ(ds.num("SFIYAT1"), 9.5);
    ds.setValue(QStringLiteral("KODU"), QStringLiteral("B"));
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE ADI = 'KOFTE'")), 2);

    db->exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, KISIS) VALUES ('01', '1', 4)"));
    TDDSet masa(*db, QStringLiteral("MASALAR"));
    ASSERT_TRUE(masa.open());
    masa.Clone();
    EXPECT_TRUE(masa.value(QStringLiteral("MASAID")).isNull());
    EXPECT_EQ(masa.integer("KISIS"), 4);
}

// Columns missing from the table are added in the order of persistentFields, and the existing
// DENEMEID is left alone. The dataset was not open before the call but is open after it.
TEST_P(DDSetTest, AlterTableAddsTheMissingFields)
{
    db->exec(QStringLiteral("CREATE TABLE DENEME (DENEMEID INTEGER)"));
    TDDSet ds(*db, QStringLiteral("DENEME"));
    ds.persistentFields = {{QStringLiteral("DENEMEID"), ColType::Int},
                           {QStringLiteral("ADI"), ColType::Text, 20},
                           {QStringLiteral("TUTAR"), ColType::Float},
                           {QStringLiteral("TARIH"), ColType::DateTime}};
    ds.AlterTable();
    EXPECT_TRUE(ds.isOpen());
    EXPECT_EQ(TableColumns(*db, QStringLiteral("DENEME")),
              (QStringList{QStringLiteral("DENEMEID"), QStringLiteral("ADI"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")}));
    EXPECT_TRUE(ds.hasField(QStringLiteral("TUTAR")));
}

// With no other language set, the text passes through and nothing is stored. In another language
// an unknown sentence is returned unchanged but recorded in upper case, together with a LANGSENTD
// row whose TRANSLATION is used once it has been filled in.
TEST_P(DDSetTest, DatabaseMessagesAreTranslatedForOtherLanguages)
{
    TDDSet ds(*db, QStringLiteral("STOK"));
    EXPECT_EQ(ds.DDSetExcStr(QStringLiteral("Kayıt bulunamadı")), QStringLiteral("Kayıt bulunamadı"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM LANGSENT"), {}, Conn::Setup).toInt(), 0);
    db->setUserLanguage(QStringLiteral("en"));
    EXPECT_EQ(ds.DDSetExcStr(QStringLiteral("Kayit yok")), QStringLiteral("Kayit yok"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT LANGSENT FROM LANGSENT"), {}, Conn::Setup).toString(), QStringLiteral("KAYIT YOK"));
    db->exec(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION = 'No record' WHERE LANGCODE = 'EN'"), {}, Conn::Setup);
    EXPECT_EQ(ds.DDSetExcStr(QStringLiteral("Kayit yok")), QStringLiteral("No record"));
    // Still one row, so the second call found the recorded sentence instead of adding it again.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM LANGSENTD"), {}, Conn::Setup).toInt(), 1);
}

// The model has no rows of its own and must follow the dataset through open, insert and cancel:
// its row count goes 0, 2, 3, 2.
TEST_P(DDSetTest, TableModelShowsAndEditsTheDataset)
{
    db->exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI) VALUES ('1', 'YIYECEK'), ('2', 'ICECEK')"));
    TDDSet ds(*db, QStringLiteral("STOKGRUP"));
    ds.eColumns = QStringLiteral("KODU, ADI");
    ds.eOrder = QStringLiteral("KODU");
    TDDSetModel model(ds);
    model.setCaption(QStringLiteral("ADI"), QStringLiteral("Grup Adı"));
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Grup Adı"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("ICECEK"));
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("MESRUBAT"))) << "read-only unless made editable";
    model.setEditable(true);
    EXPECT_TRUE(model.flags(model.index(1, 1)).testFlag(Qt::ItemIsEditable));
    // An edit through the model is stored at once, with no separate post(), as the SELECT after it
    // shows.
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("MESRUBAT")));
    EXPECT_EQ(db->value(QStringLiteral("SELECT ADI FROM STOKGRUP WHERE KODU = '2'")).toString(), QStringLiteral("MESRUBAT"));
    ds.insert();
    EXPECT_EQ(model.rowCount(), 3);
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 2);
}

// TEST_P bodies do not run until their suite is instantiated, so without this line nothing above
// would be checked.
ZADU_DB_TEST_SUITE(DDSetTest);
