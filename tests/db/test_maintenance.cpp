/*
 * Exercises database creation, upgrade, repair, demo loading and secret storage against a real
 * test database, with branches where SQLite and PostgreSQL differ. A test first shapes the
 * database, either empty, with bare tables from CreateMissingTables() or with hand-made old
 * tables, then runs InitializeDatabase() or a SchemaMaintenance object and reads the result back
 * by SQL. Finished steps are journalled as rows in CONFIG, and much of the checking compares that
 * journal with the steps an object says it ran. Messages and questions go to a scripted ui, so
 * answers must be queued before the call that asks, and ui.clear() separates one phase from the
 * next.
 */
#include "setup/dbsetup.h"
#include "setup/demo.h"
#include "db/gateway.h"
#include "db/maintenance.h"
#include "db/schema.h"
#include "db/secrets.h"
#include "support/dbtest.h"

#include <QTemporaryDir>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

using namespace zadu;
using namespace zadu::test;

// A database with nothing in it, as a new installation finds it.
class MaintenanceTest : public DbTest
{
protected:
    // GoogleTest runs the constructor before SetUp(), so the flag is already in place when the
    // base fixture prepares the database. Tests that need tables have to make them through init()
    // or CreateMissingTables().
    MaintenanceTest() { createTables = false; }

    // Takes the first value of a query, so it also reads single numbers such as a key or MAX(). A
    // NULL turns into 0, so an expected 0 does not tell a stored zero from a NULL.
    qint64 count(const QString &sql, const QVariantList &p = {}) { return db->value(sql, p).toLongLong(); }
    // A step counts as done when its row holds "1". A missing entry gives a text other than "1",
    // so tests can compare against "1" in both directions.
    QString journal(const QString &section, const QString &key)
    {
        return db->value(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ? AND KEYNAME = ?"),
                         {section, key})
            .toString();
    }
    // Reports the error text itself and also returns the result, so that the caller can stop with
    // ASSERT_TRUE. The ASSERT macros cannot be used in here because they need a function that
    // returns void.
    bool init(const InitOptions &o = {})
    {
        QString error;
        const bool ok = InitializeDatabase(*db, o, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    // On PostgreSQL, the databases a test made beside its own are dropped again.
    void dropPgDatabases(const QStringList &names)
    {
        if (engine() != Engine::PostgreSQL)
            return;
        const PgServer &s = PgServer::fromEnv();
        {
            // The inner block destroys the query and the connection object before removeDatabase()
            // runs. Qt complains about a connection still in use if either of them outlives that
            // call.
            QSqlDatabase admin
                = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("maint_drop"));
            admin.setHostName(s.host);
            admin.setPort(s.port);
            admin.setUserName(s.user);
            admin.setPassword(s.password);
            // PostgreSQL refuses to drop the database a session is connected to, so the drop is
            // sent from the server's own "postgres" database.
            admin.setDatabaseName(QStringLiteral("postgres"));
            ASSERT_TRUE(admin.open());
            QSqlQuery q(admin);
            // FORCE ends sessions still open on the database, which would otherwise block the
            // drop. IF EXISTS covers a test that stopped before its database was made.
            for (const QString &n : names)
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(n));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maint_drop"));
    }
    // The key from the lines to their check holds; check 1000001 exists with lines.
    void expectLinesNeedTheirCheck()
    {
        // The child table comes first, then the parent. Expecting exactly one key also catches a
        // pass that adds the same relation twice.
        EXPECT_EQ(count(db->dialect().foreignKeyCountSql(),
                        {QStringLiteral("ADSSATIR"), QStringLiteral("ADISYON")}),
                  1);
        // A handheld writing a line for a check that is gone fails.
        EXPECT_THROW(db->exec(QStringLiteral(
                         "INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET) VALUES (4242, 1, 1)")),
                     SqlFailure);
        // The update has to hit a row to be refused, which is why check 1000001 must already have
        // lines when this helper is called.
        EXPECT_THROW(db->exec(QStringLiteral(
                         "UPDATE ADSSATIR SET FISCOUNTER = 4242 WHERE FISCOUNTER = 1000001")),
                     SqlFailure);
        // A check with lines cannot be deleted before its lines.
        EXPECT_THROW(db->exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER = 1000001")),
                     SqlFailure);
        // The refused delete must leave the check in place, not merely raise an error.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = 1000001")),
                  1);
        // A line for a stored check is still accepted, so the key does not refuse everything. This
        // adds one line to check 1000001, and callers that count lines afterwards have to include
        // it.
        db->exec(QStringLiteral(
            "INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET) VALUES (1000001, 3, 1)"));
    }
    // Builds "section|key" texts, the form in which SchemaMaintenance lists its steps in stepsRun,
    // so the two can be compared as sets. The section must match exactly: "Guncelleme" does not
    // bring in "Guncelleme Index".
    QSet<QString> sectionKeys(const QString &section)
    {
        QSet<QString> keys;
        Rows r = db->query(QStringLiteral("SELECT KEYNAME FROM CONFIG WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ?"), {section});
        for (r.first(); !r.eof(); r.next())
            keys << section + QLatin1Char('|') + r.str("KEYNAME");
        return keys;
    }
};

TEST_P(MaintenanceTest, FreshDatabaseGetsTablesViewsStarterDataAndJournal)
{
    InitOptions o;
    // Pairs of waiter code and password, separated by commas with optional blanks. Code 02 is left
    // out on purpose: its waiter must end up with no password at all.
    o.waiterPasswords = QStringLiteral("01=4711, 03=0815");
    ASSERT_TRUE(init(o));
    // The expected tables and views come from the registry, so a newly registered one is checked
    // here without touching the test. Each is looked up in the database its definition names.
    for (const TableDef &t : SchemaRegistry::instance().tables())
        EXPECT_TRUE(TableExists(*db, t.name, t.db)) << t.name.toStdString();
    for (const ViewDef &v : SchemaRegistry::instance().views())
        EXPECT_TRUE(TableExists(*db, v.name, v.db)) << v.name.toStdString();

    EXPECT_EQ(db->value(QStringLiteral("SELECT UNVANI FROM MVX_CARI WHERE CARIID = -3")).toString(), QStringLiteral("GENEL GELIR"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP WHERE TURU = 'URUN'")), 2);
    // Ordering by KODU fixes the rows for the checks below: 1001 is HAMBURGER and 2001 is COLA.
    Rows stok = db->query(QStringLiteral("SELECT STOKID, KODU, ADI, SFIYAT1, GRUP FROM STOK WHERE TURU = 'Mamul' ORDER BY KODU"));
    ASSERT_EQ(stok.count(), 2);
    EXPECT_EQ(stok.value(0, "ADI").toString(), QStringLiteral("HAMBURGER"));
    EXPECT_EQ(stok.value(0, "SFIYAT1").toDouble(), 5);
    EXPECT_EQ(stok.value(1, "ADI").toString(), QStringLiteral("COLA"));
    EXPECT_EQ(stok.value(1, "SFIYAT1").toDouble(), 3);
    // Keys from the counter "STOK".
    EXPECT_EQ(stok.value(0, "STOKID").toInt(), 1);
    EXPECT_EQ(stok.value(1, "STOKID").toInt(), 2);
    // SIRANO holds the next free key, not the last one used: keys 1 and 2 were handed out, so the
    // counter stands at 3.
    EXPECT_EQ(count(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'STOK'")), 3);
    EXPECT_EQ(db->value(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = '01' AND TUR = 'B'")).toString(), QStringLiteral("RESTORAN"));
    EXPECT_EQ(count(QStringLiteral("SELECT KISIS FROM MASALAR WHERE DEPART = '01' AND MASANO = '01'")), 2);

    // The waiters' passwords are the installation's, stored only as keyed hashes.
    Rows w = db->query(QStringLiteral("SELECT GKODU, GADI, GYETKI, GSIFRE, NORVA, POS FROM GARSON ORDER BY GKODU"));
    // The order by GKODU gives 01 ALI, 02 OSMAN and 03 AYSE, so rows 0 and 2 are the ones named in
    // waiterPasswords.
    ASSERT_EQ(w.count(), 3);
    EXPECT_EQ(w.value(0, "GADI").toString(), QStringLiteral("ALI"));
    EXPECT_EQ(w.value(0, "GYETKI").toString(), QStringLiteral("7"));
    EXPECT_EQ(w.value(1, "GADI").toString(), QStringLiteral("OSMAN"));
    EXPECT_EQ(w.value(2, "GADI").toString(), QStringLiteral("AYSE"));
    const QString ali = w.value(0, "GSIFRE").toString();
    EXPECT_TRUE(IsHashedSecret(ali));
    EXPECT_TRUE(MatchSecret(*db, ali, QStringLiteral("4711")));
    // Another waiter's password must not open this one, which shows that the pairs were assigned
    // by code.
    EXPECT_FALSE(MatchSecret(*db, ali, QStringLiteral("0815")));
    // NULL rather than the hash of an empty text: an omitted waiter has nothing stored to match
    // against.
    EXPECT_TRUE(w.value(1, "GSIFRE").isNull()) << "no password is built in";
    EXPECT_TRUE(MatchSecret(*db, w.value(2, "GSIFRE").toString(), QStringLiteral("0815")));
    EXPECT_EQ(w.value(0, "NORVA").toInt(), 1);
    EXPECT_EQ(w.value(0, "POS").toInt(), 1);

    // The journal: the pass itself and steps of every section.
    for (const auto &[section, key] :
         {std::pair{"Guncelleme", "Tablo ve View Guncelleme Yapildi 6"}, std::pair{"Guncelleme", "ADISYON Tablo Duzenlemeleri 1"},
          std::pair{"Guncelleme", "TUMADS 2 Olusturuldu"}, std::pair{"Guncelleme", "QMVX_ADISYONISLEM 48 Olusturuldu"},
          std::pair{"Guncelleme", "CONFIG VALUESTR NVARCHAR(200) Yapildi"}, std::pair{"Adisyon", "Adisyon Satir Guncellemesi"},
          std::pair{"Cari", "Cariisl Gerceklesti Fieldi Eklendi Guncellemesi"},
          std::pair{"Sistem", "SIPARAMALOG Tablosu Olusturuldu"}, std::pair{"Klavuz", "Klavuz Tablosu Olusturuldu 3"},
          std::pair{"Guncelleme YeniTablolar", "ADSINDIRIM Olusturuldu"},
          std::pair{"Guncelleme YeniAlanlar", "UFIYAT SUBEID Eklendi"},
          std::pair{"Guncelleme Index", "ADSSATIR IX_ADSSATIR_FISCOUNTER Index Olusturuldu"}})
        EXPECT_EQ(journal(QString::fromLatin1(section), QString::fromLatin1(key)), QStringLiteral("1")) << key;

    // The setup database holds the languages and its sentence counter.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM LANGCODE"), {}, Conn::Setup).toInt(), 8);
    EXPECT_EQ(db->value(QStringLiteral("SELECT LANGNAME FROM LANGCODE WHERE LANGCODE = 'TR'"), {}, Conn::Setup).toString(),
              QStringLiteral("TURKCE"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'LANGSENT'"), {}, Conn::Setup).toInt(), 10);
}

TEST_P(MaintenanceTest, SecondStartRunsNoKeyedStepAndAddsNoStarterRows)
{
    ASSERT_TRUE(init());
    // Finished steps add rows to CONFIG, so an unchanged row count at the end shows that the
    // second start journalled nothing new.
    const qint64 config = count(QStringLiteral("SELECT COUNT(*) FROM CONFIG"));
    SchemaMaintenance again(*db);
    // Called directly instead of through init(), because init() gives no access to stepsRun. The
    // new object lists just the steps it ran itself, so an empty list means that the journal held
    // them all back.
    again.RunPosMaintenance();
    EXPECT_TRUE(again.stepsRun.isEmpty()) << again.stepsRun.join(QLatin1Char(',')).toStdString();
    // A second init is just as quiet.
    ASSERT_TRUE(init());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CONFIG")), config);
    // Starter rows must not be added a second time: still the three waiters and two products of
    // the first start.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GARSON")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOK")), 2);
}

TEST_P(MaintenanceTest, RepairRepeatsExactlyTheGuncellemeSteps)
{
    ASSERT_TRUE(init());
    QSet<QString> guncelleme = sectionKeys(QStringLiteral("Guncelleme"));
    // The entry for the pass as a whole is a marker in the same section, not a step the repair
    // repeats, so it leaves the expected set. It must still read "1" after the repair.
    guncelleme.remove(QStringLiteral("Guncelleme|Tablo ve View Guncelleme Yapildi 6"));
    // Guards the comparison below, which would also succeed if both sets were empty.
    ASSERT_GT(guncelleme.size(), 10);

    SchemaMaintenance m(*db);
    m.AdisyonTabloVeViewDuzelt();
    // Turning the list into a set drops order and duplicates, so the comparison says which steps
    // ran but not in what sequence or how often.
    const QSet<QString> ran(m.stepsRun.cbegin(), m.stepsRun.cend());
    EXPECT_EQ(ran, guncelleme);
    EXPECT_EQ(journal(QStringLiteral("Guncelleme"), QStringLiteral("Tablo ve View Guncelleme Yapildi 6")), QStringLiteral("1"));
    // The views are whole again after being rebuilt.
    for (const ViewDef &v : SchemaRegistry::instance().views())
        EXPECT_TRUE(TableExists(*db, v.name, v.db)) << v.name.toStdString();
}

TEST_P(MaintenanceTest, StarterWaitersGoOnlyIntoAnEmptyWaiterTable)
{
    // Creates the tables without starter rows, so the test can put its own rows in before init()
    // decides what to add.
    ASSERT_TRUE(CreateMissingTables(*db));
    db->exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('77', 'MEVCUT')"));
    // Takes the code of a starter product but with key 40, which lies beyond the keys a fresh
    // counter would give.
    db->exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI) VALUES (40, '1001', 'ESKI HAMBURGER')"));
    ASSERT_TRUE(init());
    // Waiters are added all or none: one existing row keeps the three starter waiters out.
    // Products are decided code by code, so 1001 is kept while 2001 is still added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GARSON")), 1);
    // The existing 1001 stays; COLA gets the key after the largest one.
    EXPECT_EQ(db->value(QStringLiteral("SELECT ADI FROM STOK WHERE KODU = '1001'")).toString(), QStringLiteral("ESKI HAMBURGER"));
    // The largest existing key is 40, so COLA gets 41. A counter starting at 1 would sooner or
    // later collide with the keys already stored.
    EXPECT_EQ(count(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = '2001'")), 41);
}

TEST_P(MaintenanceTest, OlderDatabaseIsBroughtToTheCurrentLayout)
{
    // An old check table: no GONDERILDI, SERVIS, SAAT ..., and FISNO kept as text.
    db->exec(QStringLiteral("CREATE TABLE ADSSATIR (COUNTER INTEGER, FISCOUNTER INTEGER, STOKID INTEGER, ADET %1)")
                 .arg(engine() == Engine::SQLite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION")));
    // The old tables have to exist before init(), which then finds them and must alter them in
    // place instead of creating them with the current layout.
    db->exec(QStringLiteral("CREATE TABLE ADISYON (FISCOUNTER INTEGER, MASANO VARCHAR(10), FISNO VARCHAR(10))"));
    db->exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, MASANO, FISNO) VALUES (1000001, '5', '12')"));
    // URUNKODU is not part of the current line layout, so the upgrade must remove it as well as
    // add the missing columns.
    db->exec(QStringLiteral("CREATE TABLE ADSIADE (COUNTER INTEGER, FISCOUNTER INTEGER, URUNKODU VARCHAR(10))"));
    // The printer table before it knew which printers speak ESC/POS.
    db->exec(QStringLiteral("CREATE TABLE YAZICITANIM (ADI VARCHAR(255) NOT NULL PRIMARY KEY, KODSAYFASI VARCHAR(20))"));
    // The stored row must survive the new column, which may hold NULL or 0 for it; the query below
    // accepts both.
    db->exec(QStringLiteral("INSERT INTO YAZICITANIM (ADI, KODSAYFASI) VALUES ('socket://10.0.0.5:9100', 'CP857')"));
    ASSERT_TRUE(init());
    EXPECT_TRUE(TableColumns(*db, QStringLiteral("YAZICITANIM")).contains(QStringLiteral("ESCPOS")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YAZICITANIM WHERE COALESCE(ESCPOS, 0) = 0 AND KODSAYFASI = 'CP857'")), 1);
    // Both tables share the column list of checkLineColumns(). The names are compared in upper
    // case although PostgreSQL keeps unquoted names in lower case, so TableColumns() has to return
    // them in upper case on both engines.
    for (const char *t : {"ADSSATIR", "ADSIADE"}) {
        const QStringList cols = TableColumns(*db, QString::fromLatin1(t));
        for (const Column &c : checkLineColumns())
            EXPECT_TRUE(cols.contains(c.name)) << t << " " << c.name.toStdString();
        EXPECT_FALSE(cols.contains(QStringLiteral("URUNKODU"))) << t;
    }
    const QStringList header = TableColumns(*db, QStringLiteral("ADISYON"));
    for (const Column &c : checkHeaderColumns())
        EXPECT_TRUE(header.contains(c.name)) << c.name.toStdString();
    // The stored text '12' must now work as a number: 12 + 1 = 13. PostgreSQL has no operator for
    // text plus integer, so the query would fail there without the type change, while SQLite
    // converts the text by itself.
    EXPECT_EQ(count(QStringLiteral("SELECT FISNO + 1 FROM ADISYON")), 13);
    // Checks written before the version column start at version 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE VERSIYON = 0")), 1);
    // SQLite computes with either form, so the declared type is checked on PostgreSQL alone. The
    // table and column names are in lower case because that is how the server stores unquoted
    // names.
    if (engine() == Engine::PostgreSQL) {
        EXPECT_EQ(db->value(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name = 'adisyon' "
                                           "AND column_name = 'fisno'"))
                      .toString(),
                  QStringLiteral("integer"));
    }
    // The old check is listed by the views built over the upgraded tables.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TUMADS")), 1);
}

// A database made before the account folio view: the next start adds it.
TEST_P(MaintenanceTest, AnOlderDatabaseGetsTheAccountFolioViewOnTheNextStart)
{
    ASSERT_TRUE(init());
    db->exec(QStringLiteral("DROP VIEW PERSFOLYO"));
    // The view's journal entry has to go too, or the step would count as done and the view would
    // stay missing. LIKE covers the version number inside the key. The entry for the whole pass
    // stays, so the pass must still look at each view's own entry.
    db->exec(
        QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = 'ZADU' AND KEYNAME LIKE 'PERSFOLYO%'"));
    // Makes sure that the view is really gone, so the later query can succeed only if maintenance
    // made it again.
    ASSERT_FALSE(TableExists(*db, QStringLiteral("PERSFOLYO"), DbKind::Main));
    db->exec(
        QStringLiteral("INSERT INTO FOLYOISL (CARIID, GELIRGRUBU, BORC) VALUES (9, 'YEMEK', 15)"));
    SchemaMaintenance again(*db);
    again.RunPosMaintenance();
    // The row was written while the view did not exist, so finding it shows that the new view
    // reads the stored folio rows.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM PERSFOLYO WHERE CARIID = 9 AND BORC = 15")), 1);
}

// A line must belong to a stored check, on a new database and on one made before the
// key existed; removing a check takes its lines first.
TEST_P(MaintenanceTest, LinesPointAtTheirCheckOnNewAndOlderDatabases)
{

    // Tables of an earlier version: the check header without its key, the lines with
    // their own numbering but no key to the header; one line lost its check long ago
    // and the last line given a number was deleted.
    db->exec(QStringLiteral("CREATE TABLE ADISYON (FISCOUNTER INTEGER, MASANO VARCHAR(10))"));
    // This is a copy, so clearing its foreign keys leaves the shared registry unchanged and init()
    // still sees the relation it has to add. Starting from the current definition makes the
    // missing key the one difference in this table.
    TableDef oldLines = *SchemaRegistry::instance().table(QStringLiteral("ADSSATIR"));
    oldLines.foreignKeys.clear();
    db->exec(SchemaRegistry::createTableSql(oldLines, db->dialect()));
    db->exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, MASANO) VALUES (1000001, '5')"));
    // The four lines are numbered 1 to 4. The third names check 999, which is not stored, and so
    // breaks the relation that is about to be made.
    for (int fis : {1000001, 1000001, 999, 1000001})
        db->exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET) VALUES (?, 2, 1)"),
                 {fis});
    // Now the largest number in the table is 3, although 4 was already given out. A rebuild that
    // continued from MAX(COUNTER) would hand out 4 again.
    db->exec(QStringLiteral("DELETE FROM ADSSATIR WHERE COUNTER = 4"));
    ASSERT_TRUE(init());
    EXPECT_EQ(
        journal(QStringLiteral("Sistem"), QStringLiteral("ADSSATIR ADISYON Iliskisi Eklendi")),
        QStringLiteral("1"));
    // Every old row is still there, the one without its check included, and told.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = 999")), 1);
    // The orphan line is counted in a status message instead of being deleted or stopping the
    // upgrade.
    EXPECT_TRUE(ui.texts(QStringLiteral("status"))
                    .contains(QStringLiteral(
                        "ADSSATIR: 1 satırın bağlı olduğu kayıt yok; satırlar korundu.")))
        << ui.texts().join(QStringLiteral(" / ")).toStdString();
    // Even with the orphan line kept, the key must hold for new writes. The call also inserts one
    // line, which has to be numbered above 4.
    expectLinesNeedTheirCheck();
    // A number once given is not given again, and the views read the rebuilt table.
    EXPECT_GT(count(QStringLiteral("SELECT MAX(COUNTER) FROM ADSSATIR")), 4);
    // Two old lines of check 1000001 remain after the deletion, and the helper added a third. The
    // line of check 999 is not counted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TUMADSSATIR WHERE FISCOUNTER = 1000001")),
              3);
    // The next start finds the key and leaves the table alone.
    SchemaMaintenance again(*db);
    // A fresh object on the upgraded database has nothing left to do, so the table is not rebuilt
    // at each start.
    again.RunPosMaintenance();
    EXPECT_TRUE(again.stepsRun.isEmpty()) << again.stepsRun.join(QLatin1Char(',')).toStdString();
}

TEST_P(MaintenanceTest, ANewDatabaseRefusesALineWithoutItsCheck)
{
    ASSERT_TRUE(init());
    db->exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, MASANO) VALUES (1000001, '5')"));
    // The helper called next expects check 1000001 to have at least one line, both for its refused
    // update and for its refused delete.
    db->exec(
        QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET) VALUES (1000001, 1, 1)"));
    expectLinesNeedTheirCheck();
    // Lines first, then the check: as the day end and "&Vazgeç" remove a check.
    db->exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = 1000001"));
    // This succeeds because the lines went first. The same delete was refused inside the helper
    // while lines still pointed at the check.
    db->exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER = 1000001"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), 0);
}

TEST_P(MaintenanceTest, ScriptBatchWithoutFinalGoIsNotRun)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    SchemaMaintenance m(*db);
    // A line holding GO ends a batch, with either line ending. The first batch makes the table and
    // the second inserts 1 and 2. The insert of 3 has no GO after it, so it is dropped without
    // counting as an error and the call still returns true.
    EXPECT_TRUE(m.RunScriptText(QStringLiteral("CREATE TABLE T1 (A INTEGER)\nGO\n"
                                               "INSERT INTO T1 (A) VALUES (1);\nINSERT INTO T1 (A) VALUES (2)\r\nGO\r\n"
                                               "INSERT INTO T1 (A) VALUES (3)\n")));
    // Two rows with a maximum of 2 mean that both statements of the second batch ran and the
    // unfinished third did not.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(A) FROM T1")), 2);
    // A failing batch is reported when asked and the rest still runs.
    EXPECT_FALSE(m.RunScriptText(QStringLiteral("INSERT INTO NOSUCH (A) VALUES (1)\nGO\nINSERT INTO T1 (A) VALUES (9)\nGO\n"),
                                 Conn::Main, true));
    // The last argument asks for failures to be shown, and one failing batch gives one message.
    // The batch after it still runs and stores 9, although the call as a whole returns false.
    EXPECT_EQ(ui.texts(QStringLiteral("error")).size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(A) FROM T1")), 9);
}

TEST_P(MaintenanceTest, JournalledOperationsRunOnceOnBothEngines)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    SchemaMaintenance m(*db);
    db->exec(QStringLiteral("CREATE TABLE T2 (A INTEGER)"));
    db->exec(QStringLiteral("CREATE TABLE T3 (A INTEGER)"));
    // NVARCHAR is not a PostgreSQL type, so the step has to translate it to the dialect of the
    // engine before altering the table.
    m.AddColumnOnce(QStringLiteral("T2"), QStringLiteral("B"), QStringLiteral("NVARCHAR(20)"));
    EXPECT_TRUE(TableColumns(*db, QStringLiteral("T2")).contains(QStringLiteral("B")));
    EXPECT_EQ(journal(QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("T2 B Eklendi")), QStringLiteral("1"));

    m.CreateViewOnce(QStringLiteral("1"), QStringLiteral("VT2"), QStringLiteral("SELECT A FROM T2"));
    EXPECT_TRUE(TableExists(*db, QStringLiteral("VT2")));
    // A broken view is still marked done.
    m.CreateViewOnce(QStringLiteral("1"), QStringLiteral("VBROKEN"), QStringLiteral("SELEC X FROM T2"));
    // The version is part of the key, as in "VBROKEN 1 Olusturuldu". A broken definition is
    // therefore not tried again at each start, but a new version number would run it.
    EXPECT_EQ(journal(QStringLiteral("Guncelleme"), QStringLiteral("VBROKEN 1 Olusturuldu")), QStringLiteral("1"));
    // The failure still reaches the user through the status line, since the journal alone would
    // make the view look finished.
    EXPECT_FALSE(ui.texts(QStringLiteral("status")).isEmpty());

    // The trigger is journalled under the table name and the given suffix, here T2_KOPYA. Its body
    // is plain SQL using NEW, which must work on both engines.
    m.CreateTriggerOnce(QStringLiteral("1"), QStringLiteral("KOPYA"), QStringLiteral("T2"),
                        QStringLiteral("INSERT INTO T3 (A) VALUES (NEW.A)"), QStringLiteral("INSERT"));
    EXPECT_EQ(journal(QStringLiteral("Guncelleme"), QStringLiteral("T2_KOPYA 1 Trigger Olusturuldu")), QStringLiteral("1"));
    // The value 5 goes into T2 alone; finding it in T3 shows that the trigger fires.
    db->exec(QStringLiteral("INSERT INTO T2 (A) VALUES (5)"));
    EXPECT_EQ(count(QStringLiteral("SELECT A FROM T3")), 5);
    // A trigger that cannot be made is not marked done.
    m.CreateTriggerOnce(QStringLiteral("1"), QStringLiteral("BOZUK"), QStringLiteral("NOSUCH"),
                        QStringLiteral("INSERT INTO T3 (A) VALUES (1)"), QStringLiteral("INSERT"));
    // Unlike a broken view, a failed trigger stays unmarked, so a later start can try again, for
    // example once its table exists.
    EXPECT_NE(journal(QStringLiteral("Guncelleme"), QStringLiteral("NOSUCH_BOZUK 1 Trigger Olusturuldu")), QStringLiteral("1"));

    // The index name is built from the table and its columns in the order given: T2 with A and B
    // becomes IX_T2_A_B.
    m.CreateIndexOnce(QStringLiteral("T2"), {QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(journal(QStringLiteral("Guncelleme Index"), QStringLiteral("T2 IX_T2_A_B Index Olusturuldu")), QStringLiteral("1"));

    // The first call empties T3, which held the 5 copied by the trigger. The 6 inserted next
    // survives the repeated call with version 1 and is removed by version 2.
    m.RunOnce(QStringLiteral("1"), QStringLiteral("T3 temizle"), QStringLiteral("DELETE FROM T3"));
    db->exec(QStringLiteral("INSERT INTO T3 (A) VALUES (6)"));
    m.RunOnce(QStringLiteral("1"), QStringLiteral("T3 temizle"), QStringLiteral("DELETE FROM T3"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T3")), 1) << "a done step is not repeated";
    m.RunOnce(QStringLiteral("2"), QStringLiteral("T3 temizle"), QStringLiteral("DELETE FROM T3"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T3")), 0) << "a new version runs again";

    // Returns true the first time and false once journalled, so a caller can put its own work
    // behind the result.
    EXPECT_TRUE(m.StepOnce(QStringLiteral("Sistem"), QStringLiteral("1"), QStringLiteral("Deneme")));
    EXPECT_FALSE(m.StepOnce(QStringLiteral("Sistem"), QStringLiteral("1"), QStringLiteral("Deneme")));

    // Changing a type: done on PostgreSQL, a journalled no-op on SQLite.
    m.AlterColumnOnce(QStringLiteral("T2"), QStringLiteral("B"), QStringLiteral("NVARCHAR(40)"));
    // The key contains the new type, so a later change of the same column to another length counts
    // as a separate step.
    EXPECT_EQ(journal(QStringLiteral("Guncelleme"), QStringLiteral("T2 B NVARCHAR(40) Yapildi")), QStringLiteral("1"));
    // SQLite does not enforce a declared length, so the growth from 20 to 40 is checked where the
    // server records it.
    if (engine() == Engine::PostgreSQL)
        EXPECT_EQ(count(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                       "WHERE table_name = 't2' AND column_name = 'b'")),
                  40);
}

TEST_P(MaintenanceTest, KeysAndRelationResetTheCounterAfterTheLargestKey)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    // Key 12 is written directly without drawing it from the counter, as in a table whose counter
    // lags behind its rows.
    db->exec(QStringLiteral("INSERT INTO GARSONGRUP (GGRUPID, GRUPADI) VALUES (12, 'A')"));
    db->exec(QStringLiteral("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (12, 'X', 1)"));
    SchemaMaintenance m(*db);
    // The arguments are the parent table and its key, then the child table, its own key and the
    // column that points at the parent.
    m.EnsureKeysAndRelation(QStringLiteral("GARSONGRUP"), QStringLiteral("GGRUPID"), QStringLiteral("GARSONGRUPYETKI"),
                            QStringLiteral("GYETKIID"), QStringLiteral("GGRUPID"));
    // The largest parent key is 12, so the counter moves to 13 and the next group cannot collide
    // with it.
    EXPECT_EQ(count(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'GARSONGRUP'")), 13);
    // An info message would mean that the relation could not be made. The one child row has its
    // parent, so there must be none.
    EXPECT_TRUE(ui.texts(QStringLiteral("info")).isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
    // Group 99 does not exist. An existing SQLite table gets an index but no foreign key, so a
    // refusal can be expected on PostgreSQL alone.
    if (engine() == Engine::PostgreSQL)
        EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI) VALUES (99, 'Y')")), SqlFailure);
}

TEST_P(MaintenanceTest, BrokenRelationIsRepairedFromThePickListAndTriedOnceMore)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    db->exec(
        QStringLiteral("INSERT INTO DEPART (KODU, ADI) VALUES ('A', 'Salon'), ('B', 'Bahçe')"));
    // Three rows break the relation through two values: X twice and Y once. The repair asks once
    // per value, not per row.
    db->exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO) VALUES ('A', '1'), ('X', '2'), "
                            "('X', '3'), ('Y', '4')"));
    // A second broken relation, kept for the end of the test: right group 99 has no parent row. It
    // does not touch the department relation tried first.
    db->exec(QStringLiteral(
        "INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (99, 'X', 1)"));
    SchemaMaintenance m(*db);
    const QString title = QStringLiteral("Database ilişkisi bozulan kayıtları düzeltme formu : ");
    // Kept in one place because the same relation is tried three times: with both values broken,
    // with Y left over, and with the key already made.
    auto relate = [&] {
        m.EnsureKeysAndRelation(QStringLiteral("DEPART"), QStringLiteral("KODU"),
                                QStringLiteral("MASALAR"), QStringLiteral("MASAID"),
                                QStringLiteral("DEPART"));
    };
    // X is moved to B, Y is left: the second attempt fails too.
    ui.answers << 1 << -1;
    // Answers are used up in the order of the questions. 1 is the position of B in the list "A|B",
    // and -1 chooses nothing.
    relate();
    if (engine() == Engine::SQLite) {
        // No foreign keys on an existing SQLite table: the index only, nothing to repair.
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
        return;
    }
    const QStringList info = ui.texts(QStringLiteral("info"));
    // The first message reports the failed attempt before the repair, the second the failed retry.
    // There is just one retry, so a value left unrepaired does not lead to endless questions.
    ASSERT_EQ(info.size(), 2) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(info[0].startsWith(QStringLiteral("İlişki Yaratılamadı.")))
        << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(info[1].startsWith(QStringLiteral("İlişki Tekrar Yaratılamadı.")));
    EXPECT_EQ(ui.texts(QStringLiteral("choice")),
              QStringList({title + QStringLiteral("MASALAR.DEPART = X: A|B"),
                           title + QStringLiteral("MASALAR.DEPART = Y: A|B")}))
        << ui.texts().join(QLatin1Char('\n')).toStdString();
    // Both X rows moved to B with a single answer, while the Y row kept its value. The repair
    // changes just what was chosen.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = 'B'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = 'Y'")), 1);

    // Y is given A: the key is made on the second attempt and holds from then on.
    ui.clear();
    // Position 0 is A. X was already repaired in the first round, so Y is the one question left
    // and one answer is enough.
    ui.answers << 0;
    relate();
    // The first attempt still fails and says so; the retry after the repair succeeds without a
    // message.
    EXPECT_EQ(ui.texts(QStringLiteral("info")).size(), 1);
    EXPECT_FALSE(ui.sawContaining(QStringLiteral("Tekrar")));
    // The original row of department A plus the former Y row make 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = 'A'")), 2);
    EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO) VALUES ('Z', '9')")),
                 SqlFailure);
    ui.clear();
    // With the key in place the call must recognise it and stay silent, since maintenance asks for
    // the same relation at later starts.
    relate();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();

    // A parent that is not a reference table: the message, and no repair.
    ui.clear();
    m.EnsureKeysAndRelation(QStringLiteral("GARSONGRUP"), QStringLiteral("GGRUPID"),
                            QStringLiteral("GARSONGRUPYETKI"), QStringLiteral("GYETKIID"),
                            QStringLiteral("GGRUPID"));
    // One message and no question: without a pick list there is nothing to choose from, and so no
    // second attempt either.
    ASSERT_EQ(ui.texts(QStringLiteral("info")).size(), 1);
    EXPECT_TRUE(
        ui.texts(QStringLiteral("info"))[0].startsWith(QStringLiteral("İlişki Yaratılamadı.")));
    EXPECT_TRUE(ui.texts(QStringLiteral("choice")).isEmpty());
}

TEST_P(MaintenanceTest, PassRelatesTablesToTheirDepartment)
{
    ASSERT_TRUE(init());
    if (engine() == Engine::PostgreSQL)
        EXPECT_THROW(
            db->exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO) VALUES ('NO', '9')")),
            SqlFailure);
    // Department 01 comes with the starter data, so this row is accepted on both engines.
    db->exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO) VALUES ('01', '9')"));
    // The words of the relation messages must not appear: the starter rows already satisfy the
    // relations that the pass makes.
    EXPECT_FALSE(ui.sawContaining(QStringLiteral("İlişki")));
}

TEST_P(MaintenanceTest, DayEndColumnIsAddedToAnOlderHotelTable)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    // An OTEL of the hotel module's own, made before the terminal needed the column.
    db->exec(QStringLiteral("DROP TABLE OTEL"));
    // The replacement keeps the table name but lacks the day-end column, so a check for the table
    // alone would wrongly find nothing to do.
    db->exec(QStringLiteral("CREATE TABLE OTEL (ADI VARCHAR(20))"));
    // The table holds a row when the column is added, and the UPDATE below needs that row to act
    // on.
    db->exec(QStringLiteral("INSERT INTO OTEL (ADI) VALUES ('Otel')"));
    ASSERT_FALSE(
        TableColumns(*db, QStringLiteral("OTEL")).contains(QStringLiteral("GUNSONUALINIYOR")));
    EnsureDayEndColumn(*db);
    EXPECT_TRUE(
        TableColumns(*db, QStringLiteral("OTEL")).contains(QStringLiteral("GUNSONUALINIYOR")));
    db->exec(QStringLiteral("UPDATE OTEL SET GUNSONUALINIYOR = 1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OTEL WHERE GUNSONUALINIYOR = 1")), 1);
    // Every start asks again; a table that has the column is left alone.
    EnsureDayEndColumn(*db);
    // The second call must notice the column and do nothing. Trying to add it again would raise a
    // duplicate column error.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(MaintenanceTest, CreationErrorsInTheFirstLinesAreShownWithTheirCommand)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    SchemaMaintenance m(*db);
    // A database that cannot be made at all: the command and the message, and the status line.
    EXPECT_FALSE(m.CreateDatabase(QStringLiteral("bad-name")));
    // The refused name is reported twice: with the command that was to run as an info message, and
    // as the bare error in the status line.
    EXPECT_EQ(ui.texts(QStringLiteral("info")),
              QStringList {QStringLiteral("Error. Command : CREATE DATABASE bad-name\n Message : "
                                          "Geçersiz veritabanı adı: bad-name")});
    EXPECT_EQ(ui.texts(QStringLiteral("status")),
              QStringList {QStringLiteral("Geçersiz veritabanı adı: bad-name")});

    // The site script: an error of a batch ending within the first 20 lines is shown
    // with its command; a later one goes to the status line only.
    QDir().mkpath(home.filePath(QStringLiteral("DB")));
    // CreateDatabase() picks up this script from the home folder, so it must be written before the
    // call that creates the database.
    QFile f(home.filePath(QStringLiteral("DB/dbscript.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray script
        = "CREATE TABLE SITE_T (A INT)\nGO\nINSERT INTO NO_SUCH_A (A) VALUES (1)\nGO\n";
    for (int i = 0; i < 20; ++i)
        script += "-- \n";
    script += "INSERT INTO NO_SUCH_B (A) VALUES (1)\nGO\n";
    f.write(script);
    // Closing flushes the text to disk; CreateDatabase() opens the file on its own and could
    // otherwise read it incomplete.
    f.close();
    // Drops the messages about the refused name, so that the counts below belong to the script
    // alone.
    ui.clear();
    // The process id keeps test processes sharing one PostgreSQL server from using the same name.
    // The zadu_demo beginning avoids the question about the default database, for which no answer
    // is queued here.
    const QString name
        = QStringLiteral("zadu_demo_script") + QString::number(QCoreApplication::applicationPid());
    // Errors in the site script do not undo the new database: the call still returns true.
    EXPECT_TRUE(m.CreateDatabase(name));
    const QStringList info = ui.texts(QStringLiteral("info"));
    ASSERT_EQ(info.size(), 1) << info.join(QLatin1Char('|')).toStdString();
    // The command keeps the line break that stood before GO, which is why two line breaks come
    // before "Message".
    EXPECT_TRUE(info[0].startsWith(
        QStringLiteral("Error. Command : INSERT INTO NO_SUCH_A (A) VALUES (1)\n\n Message : ")))
        << info[0].toStdString();
    const QStringList status = ui.texts(QStringLiteral("status"));
    // Both failures reach the status line. The search ignores case because PostgreSQL reports
    // unquoted names in lower case.
    EXPECT_TRUE(std::any_of(status.begin(), status.end(), [](const QString &t) {
        return t.contains("no_such_b", Qt::CaseInsensitive);
    })) << status.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(status.begin(), status.end(), [](const QString &t) {
        return t.contains("no_such_a", Qt::CaseInsensitive);
    }));

    dropPgDatabases({name});
}

TEST_P(MaintenanceTest, NewDatabaseIsOfferedAsDefaultUnlessItIsADemo)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    const QString stamp = QString::number(QCoreApplication::applicationPid());
    const QString plain = QStringLiteral("zadu_yeni") + stamp, demo = QStringLiteral("zadu_demo") + stamp;
    SchemaMaintenance m(*db);
    // Queued before the demo is created, although the demo must not ask. The answer is then still
    // there for the question about the plain database.
    ui.answers << false;
    // The demo comes first so that the absence of the question and of the success message can be
    // checked before the plain database brings both.
    EXPECT_TRUE(m.CreateDatabase(demo));
    EXPECT_FALSE(ui.sawContaining(QStringLiteral("açılışta")));
    EXPECT_FALSE(ui.sawContaining(QStringLiteral("başarı ile yaratıldı")));
    EXPECT_TRUE(m.CreateDatabase(plain));
    EXPECT_TRUE(ui.saw(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")));
    EXPECT_TRUE(ui.saw(plain + QStringLiteral(" isimli veritabanı başarı ile yaratıldı.")));
    EXPECT_TRUE(db->DatabaseExists(plain));
    // An existing database: true, and nothing is asked.
    ui.clear();
    // Asking again for an existing name counts as success, so a caller may repeat the call without
    // checking first.
    EXPECT_TRUE(m.CreateDatabase(plain));
    EXPECT_TRUE(ui.messages.isEmpty());
    // Cancelled or blank name.
    EXPECT_FALSE(m.CreateDatabase());
    // A name made of blanks is treated like a cancelled input, so no database with an empty name
    // is attempted.
    ui.answers << QStringLiteral("   ");
    EXPECT_FALSE(m.CreateDatabase());

    dropPgDatabases({plain, demo});
}

TEST_P(MaintenanceTest, DemoRestaurantIsCompleteAndLoadsOnce)
{
    InitOptions o;
    o.demo = true;
    ASSERT_TRUE(init(o));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '01'")), 20);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT MASAGRUP) FROM MASALAR WHERE DEPART = '01'")), 2);
    // The delivery department with its tables, telephone customers and a courier.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '05' AND MASANO LIKE 'PAKET%'")), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE TIP = 'CARI' AND CARIID BETWEEN 7001 AND 7003")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GARSON WHERE GKODU = '05' AND POS = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP WHERE POSAKTIF = 1")), 6);
    // The 60 priced products are counted here; the prepaid-credit service carries KONTURLU = 1 and
    // is left out of the product checks below.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE TURU = 'Mamul' AND SFIYAT1 > 0")), 60);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE COALESCE(KONTURLU, 0) = 0 AND (GGRUP IS NULL OR POSTURU IS NULL OR HYERI IS NULL)")), 0);
    // The join drops a product whose income group is missing or has no tax rate, so reaching the
    // full 60 shows that no priced product lacks one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOK S JOIN GELIRGRUP G ON G.KODU = S.GGRUP WHERE G.KDV > 0")), 60);
    // The sixty products and the prepaid-credit service of the loyalty demo.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT STOKID) FROM STOK WHERE COALESCE(KONTURLU, 0) = 0")), 60);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE KONTURLU = 1")), 1);
    // Four waiters and a cashier, each in a rights group, each with the demo login.
    Rows w = db->query(QStringLiteral("SELECT GKODU, GSIFRE, GGRUPID FROM GARSON WHERE POS = 1 ORDER BY GKODU"));
    // Four waiters and the cashier have POS = 1. The courier with code 05 has POS = 0 and is
    // therefore not among the logins tried here.
    ASSERT_EQ(w.count(), 5);
    const QHash<QString, QString> logins = DemoLogins();
    for (w.first(); !w.eof(); w.next()) {
        // A waiter code missing from DemoLogins() gives an empty text, which matches no hash, so a
        // forgotten login fails here.
        EXPECT_TRUE(MatchSecret(*db, w.str("GSIFRE"), logins.value(w.str("GKODU")))) << w.str("GKODU").toStdString();
        EXPECT_GT(w.integer("GGRUPID"), 0);
    }
    // The refusal is stored as an explicit row with 0, so the count of 1 tells a denied right from
    // one that was not set up.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GARSONGRUPYETKI Y JOIN GARSONGRUP G ON G.GGRUPID = Y.GGRUPID "
                                   "WHERE G.GRUPADI = 'GARSONLAR' AND Y.ISLEMADI = 'KAPALI CEK IPTAL' AND Y.YETKIVAR = 0")),
              1);
    // The demo kitchen printer is a text file under the home folder, so order tickets can be
    // produced without a device.
    const QString printer = db->ReadSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("01 Nolu Departman 1.GrupYazicisi"));
    EXPECT_EQ(printer, QStringLiteral("file:") + db->homePath(QStringLiteral("Yazici/mutfak.txt")));
    // Order tickets are printed, and the restaurant's panels are on.
    for (const auto &[section, key] : {std::pair {"Siparis", "Siparis Cıktıları Verilsin"},
                                       std::pair {"Sistem", "Cash Adisyon Paneli Aktif"},
                                       std::pair {"Gorunum", "Indirim ve Servis Devrede"}})
        EXPECT_EQ(db->ReadSetting(QString::fromUtf8(section), QString::fromUtf8(key)),
                  QStringLiteral("1"))
            << key;
    // Real Turkish names.
    for (const auto &[kodu, adi] :
         {std::pair {"2007", "ÇAY"}, std::pair {"2008", "TÜRK KAHVESİ"},
          std::pair {"4003", "İSKENDER"}, std::pair {"4005", "ŞİŞ KEBAP"}})
        EXPECT_EQ(db->value(QStringLiteral("SELECT ADI FROM STOK WHERE KODU = ?"),
                            {QString::fromLatin1(kodu)})
                      .toString(),
                  QString::fromUtf8(adi));
    EXPECT_EQ(db->value(QStringLiteral("SELECT ADI FROM STOKGRUP WHERE KODU = '2'")).toString(),
              QStringLiteral("İÇECEK"));
    // Two products priced in foreign currency, with their rates.
    EXPECT_EQ(db->value(QStringLiteral("SELECT SDOVIZ FROM STOK WHERE KODU = '6008'")).toString(),
              QStringLiteral("USD"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT SDOVIZ FROM STOK WHERE KODU = '6007'")).toString(),
              QStringLiteral("Euro"));
    EXPECT_EQ(db->ReadSetting(QStringLiteral("Adison"),
                              QStringLiteral("Adisyon Kuru Gunluk/Ayın1/Konfig (0,1,2)")),
              QStringLiteral("2"));
    // Asking for a rate above 1 leaves out rows that exist but carry an empty or one-to-one rate.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM DOVIZISL WHERE KODU IN ('USD', 'EURO') AND KUR1 > 1")),
              2);
    // The system, Z and X report passwords: stored only as keyed hashes.
    const QHash<QString, QString> secrets = DemoPasswordSettings();
    EXPECT_EQ(secrets.size(), 4);
    for (auto it = secrets.cbegin(); it != secrets.cend(); ++it) {
        // The map key is "section|key". The first part is the section and everything after the
        // first bar is the key, so a bar inside the key name would be kept.
        const QString stored = db->ReadSetting(it.key().section(QLatin1Char('|'), 0, 0),
                                               it.key().section(QLatin1Char('|'), 1));
        EXPECT_TRUE(IsHashedSecret(stored)) << it.key().toStdString();
        EXPECT_TRUE(MatchSecret(*db, stored, it.value())) << it.key().toStdString();
    }

    // Loading the demo again changes nothing.
    const qint64 before = count(QStringLiteral("SELECT (SELECT COUNT(*) FROM STOK) + (SELECT COUNT(*) FROM MASALAR) + "
                                               "(SELECT COUNT(*) FROM GARSON) + (SELECT COUNT(*) FROM GARSONGRUPYETKI) + "
                                               "(SELECT COUNT(*) FROM CONFIG)"));
    // A repeated load must recognise its own rows. The total over products, tables, waiters,
    // rights and settings has to stay the same.
    ASSERT_TRUE(init(o));
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM STOK) + (SELECT COUNT(*) FROM MASALAR) + "
                                   "(SELECT COUNT(*) FROM GARSON) + (SELECT COUNT(*) FROM GARSONGRUPYETKI) + "
                                   "(SELECT COUNT(*) FROM CONFIG)")),
              before);
}

TEST_P(MaintenanceTest, InitCreatesTheDatabasesAServerDoesNotHaveYet)
{
    // Starts from the test's own configuration to keep the server and login, then points the copy
    // at databases that do not exist yet.
    DbConfig cfg = database->config();
    const QString stamp = QString::number(QCoreApplication::applicationPid());
    if (engine() == Engine::PostgreSQL) {
        cfg.databaseName = QStringLiteral("zadu_init") + stamp;
        cfg.setupDatabaseName = QStringLiteral("zadu_initsetup") + stamp;
    } else {
        // The test does not create the DB2 folder itself, so opening the file must not depend on
        // someone having made it.
        cfg.filePath = home.path() + QStringLiteral("/DB2/yeni.db");
    }
    {
        // A separate ui keeps the messages of this second gateway out of the fixture's own list.
        ScriptedUi otherUi;
        // The gateway lives in an inner block, so it is gone before its databases are dropped
        // below.
        Gateway g(home.path(), Host{QStringLiteral("KASA3"), QStringLiteral("tester3")}, clock, otherUi);
        g.useConfig(cfg);
        QString error;
        ASSERT_TRUE(InitializeDatabase(g, {}, &error)) << error.toStdString();
        EXPECT_TRUE(TableExists(g, QStringLiteral("ADISYON")));
        EXPECT_TRUE(TableExists(g, QStringLiteral("QMVX_ADISYONISLEM")));
        EXPECT_EQ(g.value(QStringLiteral("SELECT COUNT(*) FROM LANGCODE"), {}, Conn::Setup).toInt(), 8);
    }
    dropPgDatabases({cfg.databaseName, cfg.setupDatabaseName});
}

TEST_P(MaintenanceTest, SecretsAreKeyedHashesSharedByEveryTerminal)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    const QString stored = HashSecret(*db, QStringLiteral("1234"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("h1$")));
    EXPECT_LE(stored.size(), 50) << "fits GARSON.GSIFRE";
    EXPECT_FALSE(stored.contains(QStringLiteral("1234")));
    // Without a salt, the same text and key give the same hash. Repeated calls can therefore be
    // compared, unlike the password form further down.
    EXPECT_EQ(HashSecret(*db, QStringLiteral("1234")), stored);
    // Starts as true so that the check shows MatchSecret() writing false, not leaving the variable
    // alone.
    bool rehash = true;
    EXPECT_TRUE(MatchSecret(*db, stored, QStringLiteral("1234"), &rehash));
    EXPECT_FALSE(rehash);
    EXPECT_FALSE(MatchSecret(*db, stored, QStringLiteral("12345")));
    EXPECT_FALSE(MatchSecret(*db, stored, QString()));
    // An old plain value matches once and asks to be replaced by its hash.
    EXPECT_TRUE(MatchSecret(*db, QStringLiteral("1234"), QStringLiteral("1234"), &rehash));
    EXPECT_TRUE(rehash);
    // A failed match must clear the flag left true by the call before, or a caller could replace a
    // stored value after a wrong entry.
    EXPECT_FALSE(MatchSecret(*db, QStringLiteral("1234"), QStringLiteral("4321"), &rehash));
    EXPECT_FALSE(rehash);

    // Another terminal of the same home verifies the same hash; the database holds no
    // key, only the installation id and the check value.
    ScriptedUi otherUi;
    // This terminal shares the home folder and with it the key file, which is what lets it verify
    // the hash.
    auto other = otherTerminal(QStringLiteral("KASA2"), otherUi);
    EXPECT_TRUE(MatchSecret(*other, stored, QStringLiteral("1234")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME = 'ZADUSECRET'")), 2);
    // CreateMissingTables() alone writes no journal entries, so the settings read below are those
    // of the secrets.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME = 'ZADU'")), 0);
    const QString key = QString::fromLatin1(InstallationSecret(*db).toHex());
    const Rows rows = db->query(QStringLiteral("SELECT VALUESTR FROM CONFIG"));
    for (int i = 0; i < rows.count(); ++i)
        EXPECT_FALSE(rows.value(i, "VALUESTR").toString().contains(key));
    // Anyone who can read this file can verify and make hashes, so neither the group nor other
    // users may have read permission.
    QFile keys(home.path() + QStringLiteral("/Keys.Ini"));
    EXPECT_EQ(keys.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Passwords take the slow, salted form: two hashes of one text differ, both match.
    const QString p1 = HashPassword(*db, QStringLiteral("gizli")), p2 = HashPassword(*db, QStringLiteral("gizli"));
    EXPECT_TRUE(p1.startsWith(QStringLiteral("h2$100000$")));
    EXPECT_LE(p1.size(), 200) << "fits CONFIG.VALUESTR";
    EXPECT_NE(p1, p2);
    EXPECT_TRUE(MatchSecret(*db, p1, QStringLiteral("gizli")));
    EXPECT_TRUE(MatchSecret(*db, p2, QStringLiteral("gizli")));
    // The last letter is a dotless ı instead of i. Turkish letters must not be folded together
    // when passwords are compared.
    EXPECT_FALSE(MatchSecret(*db, p1, QStringLiteral("gizlı")));
    // A text with the right prefix but unusable fields counts as no match and does not raise an
    // error.
    EXPECT_FALSE(MatchSecret(*db, QStringLiteral("h2$x$y$z"), QStringLiteral("gizli")));
}

TEST_P(MaintenanceTest, ACopyOfTheDatabaseWithoutTheTerminalsKeyVerifiesNoPin)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    const QString pin = HashSecret(*db, QStringLiteral("1234"));
    const QString password = HashPassword(*db, QStringLiteral("gizli"));
    // A terminal (or a thief) with the database but another home has no key.
    QTemporaryDir elsewhere;
    ScriptedUi strangerUi;
    Gateway stranger(elsewhere.path(), Host{QStringLiteral("BASKA"), QStringLiteral("x")}, clock, strangerUi);
    // The stranger reads the very same rows; the home folder, and so the missing key, is the
    // difference.
    stranger.useConfig(database->config());
    // Tries 0000, 1111 and so on up to 9999, padded to four digits. The correct PIN follows
    // separately and must be refused too.
    for (int guess = 0; guess <= 9999; guess += 1111)
        EXPECT_FALSE(MatchSecret(stranger, pin, QString::number(guess).rightJustified(4, QLatin1Char('0'))));
    EXPECT_FALSE(MatchSecret(stranger, pin, QStringLiteral("1234")));
    EXPECT_FALSE(MatchSecret(stranger, password, QStringLiteral("gizli")));
    // Written as try and catch because the message is checked as well: it has to name the command
    // that brings the key over.
    try {
        HashSecret(stranger, QStringLiteral("1234"));
        FAIL() << "no key here: nothing may be hashed";
    } catch (const SqlFailure &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zadu key import"))) << e.message().toStdString();
    }
    // A damaged text or a key of another installation is refused; the right one works.
    const QString exported = ExportInstallationKey(*db);
    EXPECT_THROW(ImportInstallationKey(stranger, QStringLiteral("bozuk")), SqlFailure);
    // Keeps the part before the colon and replaces the key with 64 hex digits, the length of a
    // 32-byte key. The text is well formed, so a format check alone would let it through.
    EXPECT_THROW(ImportInstallationKey(stranger, exported.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':')
                                                     + QString(64, QLatin1Char('a'))),
                 SqlFailure);
    // The refused imports must leave nothing behind: the right PIN still fails until the real key
    // arrives.
    EXPECT_FALSE(MatchSecret(stranger, pin, QStringLiteral("1234")));
    ImportInstallationKey(stranger, exported);
    EXPECT_TRUE(MatchSecret(stranger, pin, QStringLiteral("1234")));
    // The PIN and the password form both depend on the one imported key, so a single import makes
    // both work.
    EXPECT_TRUE(MatchSecret(stranger, password, QStringLiteral("gizli")));
}

TEST_P(MaintenanceTest, AKeyKeptInTheDatabaseByAnOlderVersionMovesIntoTheTerminal)
{
    ASSERT_TRUE(CreateMissingTables(*db));
    // 32 bytes, stored as 64 hex digits in the settings table the way the older layout kept them.
    const QByteArray key(32, '\x5a');
    db->exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES "
                            "('ZADUSECRET', 'Guvenlik', 'Kurulum Anahtari', ?)"),
             {QString::fromLatin1(key.toHex())});
    // The first request has to adopt the stored key. Making a new one instead would turn the
    // hashes already in the database useless.
    EXPECT_EQ(InstallationSecret(*db), key);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME = 'Kurulum Anahtari'")), 0);
    // The row is gone by now, so this second answer must come from the terminal's own copy.
    EXPECT_EQ(InstallationSecret(*db), key);
    // Hashes made with the old key still match.
    EXPECT_TRUE(MatchSecret(*db, HashSecret(*db, QStringLiteral("1234")), QStringLiteral("1234")));
}

// TEST_P defines tests that wait for parameters; they run once the suite is instantiated, so this
// line has to stay for the cases above to be executed.
ZADU_DB_TEST_SUITE(MaintenanceTest);
