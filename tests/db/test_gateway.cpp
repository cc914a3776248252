/*
 * Exercises Gateway, through which statements, lookups, settings, counters, the program date and
 * the logs reach the database, and after that the local Database.Ini and the zadu command line
 * program. GatewayTest works on the fixture's db as terminal KASA1, and where two terminals must
 * interact it creates a second gateway on the same database. The LocalConfiguration tests instead
 * build a gateway on an empty home, where readConfiguration() has to come before connect().
 * CliTest starts the real executable and compares its output with what db finds in the tables.
 * Cached settings, shown messages and the manual clock persist within a test, so several tests
 * reset them between steps.
 */
#include "db/gateway.h"
#include "db/inifile.h"
#include "db/schema.h"
#include "support/dbtest.h"
#include "login/passwords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

using namespace zadu;
using namespace zadu::test;

class GatewayTest : public DbTest
{
protected:
    qint64 logRows(const QString &islem)
    {
        return db->value(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ISLEM = ?"), {islem}).toLongLong();
    }
};

// A text counts as a query only if it starts with upper-case SELECT after at most two blanks.
// Three blanks or lower case still run without an error, but as a command, so general() holds no
// rows.
TEST_P(GatewayTest, SelectDetectionFollowsTheLeadingBlanksRule)
{
    struct Case
    {
        const char *sql;
        bool rows;
    } cases[] = {{"SELECT 7 AS N", true}, {" SELECT 7 AS N", true}, {"  SELECT 7 AS N", true},
                 {"   SELECT 7 AS N", false}, {"select 7 AS N", false}};
    for (const auto &c : cases) {
        db->RunSql(QString::fromLatin1(c.sql));
        EXPECT_EQ(db->general().count(), c.rows ? 1 : 0) << c.sql;
        if (c.rows)
            EXPECT_EQ(db->general().integer("N"), 7) << c.sql;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Finding nothing is not an error. The lookups give an empty string or 0, also for MAX over no
// rows, which returns one row holding null.
TEST_P(GatewayTest, QueriesAndLookupsOnEmptyAndNullResults)
{
    // False means that no row was found. The statement itself succeeded, so report() is open and
    // merely empty.
    EXPECT_FALSE(db->OpenQuery("SELECT KODU FROM DOVIZ WHERE KODU = ?", {"XXX"}));
    EXPECT_TRUE(db->report().isOpen());
    EXPECT_TRUE(db->report().isEmpty());
    EXPECT_EQ(db->LookupString("SELECT KODU FROM DOVIZ WHERE KODU = ?", {"XXX"}), QString());
    EXPECT_EQ(db->LookupFloat("SELECT MAX(SIRANO) FROM SAYACLAR WHERE TABLENAME = ?", {"YOK"}),
              0.0);
    EXPECT_EQ(db->LookupInteger("SELECT MAX(SIRANO) FROM SAYACLAR WHERE TABLENAME = ?", {"YOK"}),
              0);

    db->ExecuteSql("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)", {"USD", "DOLAR'S"});
    // OpenQuery2 fills report(2), a result separate from the report() that OpenQuery fills.
    ASSERT_TRUE(db->OpenQuery2("SELECT KODU, ADI FROM DOVIZ WHERE KODU = ?", {"USD"}));
    EXPECT_EQ(db->report(2).str("adi"), "DOLAR'S"); // names are found whatever their case
    EXPECT_EQ(db->ExecuteSql("UPDATE DOVIZ SET ADI = ? WHERE KODU = ?", {"X", "USD"}), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Parameters travel apart from the statement text. The value comes back unchanged and its row is
// still there, so the DELETE inside it was stored as text and not run.
TEST_P(GatewayTest, ValuesAreBoundNeverPasted)
{
    const QString hostile = "x'); DELETE FROM DOVIZ; --";
    db->ExecuteSql("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)", {"EUR", hostile});
    EXPECT_EQ(db->LookupString("SELECT ADI FROM DOVIZ WHERE KODU = ?", {"EUR"}), hostile);
    // QuoteSql is for text that has to become a literal: it adds the outer quotes and doubles the
    // inner one.
    EXPECT_EQ(Gateway::QuoteSql("it's"), "'it''s'");
}

TEST_P(GatewayTest, DatesComeBackAsDatesOnBothEngines)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(21, 30, 5));
    db->exec("INSERT INTO LOG (TARIH, SAAT) VALUES (?, ?)", {when, "21:30"});
    Rows r = db->query("SELECT TARIH FROM LOG");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.dateTime("TARIH"), when);
    // a day literal compares equal to a stored midnight value on both engines
    db->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {QDate(2026, 12, 15)});
    // SqlDate writes the day in the form the engine compares with. A form that did not match the
    // stored midnight value would find 0 rows here.
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM PTARIH WHERE TARIH = " + db->SqlDate(QDate(2026, 12, 15))), 1);
}

// The two switches are independent, so all four combinations are tried with the same failing
// INSERT.
TEST_P(GatewayTest, ErrorSwitchesDecideMessageAndErrorLog)
{
    struct Case
    {
        const char *show, *save;
        bool shown, logged;
    } cases[] = {{"1", "1", true, true}, {"0", "1", false, true}, {"1", "0", true, false}, {"0", "0", false, false}};
    for (const auto &c : cases) {
        db->WriteSetting("Error Handling", "Error Mesajlarini Goster", c.show);
        db->WriteSetting("Error Handling", "Error Mesajlarini Kaydet", c.save);
        // The file and the messages are cleared in every round; otherwise traces of an earlier
        // combination would be taken for this one.
        QFile::remove(home.filePath("Errors/ErrorLog.Txt"));
        ui.clear();
        db->ExecuteSql("INSERT INTO NO_SUCH_TABLE VALUES (1)");
        EXPECT_EQ(!ui.texts("error").isEmpty(), c.shown) << c.show << c.save;
        const bool logged = QFileInfo::exists(home.filePath("Errors/ErrorLog.Txt"));
        EXPECT_EQ(logged, c.logged) << c.show << c.save;
        if (logged) {
            // The error log has the form of an ini file, with the day as section and the error
            // text as the value of a key. One failure must leave exactly one key.
            IniFile f(home.filePath("Errors/ErrorLog.Txt"));
            ASSERT_TRUE(f.load());
            const QString day = clock.now().toString("dd.MM.yyyy");
            ASSERT_EQ(f.keys(day).size(), 1);
            EXPECT_TRUE(f.value(day, f.keys(day).first()).contains("NO_SUCH_TABLE"));
        }
    }
}

TEST_P(GatewayTest, LookupStringNamesTheTextOfAFailingNonQuery)
{
    // A query keeps the query message; anything the SELECT rule does not call a query
    // is reported with "SQLLookup: " and the text, so the technician sees which one.
    const QString query = QStringLiteral("SELECT ADI FROM NO_SUCH_TABLE");
    // The three leading blanks turn the same text into a non-query under the SELECT rule, so the
    // failure takes the other path.
    const QString command = QStringLiteral("   SELECT ADI FROM NO_SUCH_TABLE");
    EXPECT_EQ(db->LookupString(query), QString());
    const QStringList queryErrors = ui.texts("error");
    // The query path shows two messages, of which the first carries the prefix. The command path
    // below shows only one.
    ASSERT_EQ(queryErrors.size(), 2);
    EXPECT_TRUE(queryErrors[0].startsWith("Query Calismadi : "));
    ui.clear();
    EXPECT_EQ(db->LookupString(command), QString());
    const QStringList commandErrors = ui.texts("error");
    ASSERT_EQ(commandErrors.size(), 1);
    EXPECT_TRUE(commandErrors[0].startsWith("SQLLookup: " + command + " "))
        << commandErrors[0].toStdString();
    EXPECT_FALSE(commandErrors[0].contains("Query Calismadi"));
}

TEST_P(GatewayTest, BusyPointerCoversEveryStatementAndNoMessage)
{
    // Every kind of operation turns the pointer on while it runs and off afterwards,
    // also when it fails, and the failure's message comes after the pointer is back.
    const std::function<void()> ops[] = {
        [&] { db->RunSql("SELECT 1 AS N"); },
        [&] { db->OpenQuery("SELECT 1 AS N"); },
        [&] { db->LookupInteger("SELECT 1"); },
        [&] { db->ExecuteSql("UPDATE DOVIZ SET ADI = ADI"); },
        [&] { db->exec("UPDATE DOVIZ SET ADI = ADI"); },
        [&] { db->ExecuteSql("INSERT INTO NO_SUCH_TABLE VALUES (1)"); },
        [&] { db->RunSql("SELECT X FROM NO_SUCH_TABLE"); },
    };
    for (size_t i = 0; i < std::size(ops); ++i) {
        const int before = ui.busyCount;
        ops[i]();
        // A growing count proves that the pointer was turned on at all, since busyNow alone would
        // also be false if it never had been.
        EXPECT_GT(ui.busyCount, before) << i;
        EXPECT_FALSE(ui.busyNow) << i;
    }
    // Two of the operations fail on purpose. Without their messages the next check would pass with
    // nothing to look at.
    EXPECT_FALSE(ui.texts("error").isEmpty());
    EXPECT_TRUE(ui.shownWhileBusy.isEmpty()) << ui.shownWhileBusy.join(" | ").toStdString();
}

TEST_P(GatewayTest, UnwritableErrorLogIsSetAsideSilently)
{
    QDir().mkpath(home.filePath("Errors"));
    // A directory in place of the file makes every write fail.
    QDir().mkpath(home.filePath("Errors/ErrorLog.Txt"));
    // Showing errors is switched off, so any text found in ui afterwards would come from the
    // failed write to the log and not from "boom".
    db->WriteSetting("Error Handling", "Error Mesajlarini Goster", "0");
    db->ReportError("boom");
    EXPECT_TRUE(ui.texts("error").isEmpty());
    const QString day = clock.now().toString("dd.MM.yyyy");
    // The name used instead has the day in front, such as 15.12.2026ErrorLog.Txt, in the same
    // folder.
    EXPECT_TRUE(QFileInfo(home.filePath("Errors/" + day + "ErrorLog.Txt")).exists());
}

// The test for LOG is a plain search in the text, so it also skips CATALOGUE. It keeps the INSERT
// into LOG from being logged in its turn.
TEST_P(GatewayTest, StatementLogSkipsEveryStatementMentioningLog)
{
    db->setAuditUser("ALI (KASA1)");
    db->setSqlLog(true);
    db->RunSql("SELECT KODU FROM DOVIZ");
    db->RunSql("SELECT 1 AS CATALOGUE"); // LOG inside another word
    db->setSqlLog(false);
    db->RunSql("SELECT KODU FROM DOVIZ WHERE KODU = 'X'");
    Rows r = db->query("SELECT * FROM LOG WHERE ISLEM = 'SQL'");
    // Of the three statements only the first counts: the second contains LOG, and the third ran
    // after logging was switched off.
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.str("TABLE"), "EXECUTE");
    EXPECT_EQ(r.str("USER"), "ALI (KASA1)");
    EXPECT_EQ(r.str("ICERIK1"), "SELECT KODU FROM DOVIZ");
}

TEST_P(GatewayTest, LongStatementLogTakesOnlyStatementsAboveTheLimit)
{
    db->WriteSetting("Sistem", "UZUNSQL Log tutma aktif", "1");
    db->WriteSetting("Sistem", "UZUNSQL logu icin alt limit (3 sn.)", "3");
    // The switch and the limit are taken over by this call, so it has to follow the two writes.
    db->readStartSettings();
    // The clock moves on by this step whenever it is read, so a statement timed by two readings
    // lasts one step. 3000 ms equals the limit and is not logged; 3001 ms is above it and appears
    // as 3.001.
    clock.stepMsPerRead = 3000; // every statement seems to take exactly 3 s
    db->RunSql("SELECT KODU FROM DOVIZ WHERE KODU = 'A'");
    clock.stepMsPerRead = 3001;
    db->RunSql("SELECT KODU FROM DOVIZ WHERE KODU = 'B'");
    // The clock stands still again, so that the query reading the log does not count as a long
    // statement itself.
    clock.stepMsPerRead = 0;
    Rows r = db->query("SELECT * FROM LOG WHERE ISLEM = 'SQLTEST'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.str("TABLE"), "UZUNZAMAN");
    // The statement had 'B' in single quotes; the log text has double quotes in their place.
    EXPECT_TRUE(r.str("ICERIK1").contains("\"B\""));
    EXPECT_TRUE(r.str("DEGISIKLIK").startsWith("Sure (sn): 3.001"));
}

// The first read of an unknown setting stores the given default in CONFIG. Later reads come from
// the cache until it is cleared or the setting is written.
TEST_P(GatewayTest, SettingsAreCreatedOnFirstReadAndCached)
{
    EXPECT_EQ(db->ReadSetting("Printer", "Kagit", "40"), "40");
    EXPECT_EQ(db->LookupString("SELECT VALUESTR FROM CONFIG WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ? AND KEYNAME = ?",
                               {"Printer", "Kagit"}),
              "40");
    // Changes the row behind the gateway's back, so a cached value and the stored one can be told
    // apart.
    db->exec("UPDATE CONFIG SET VALUESTR = '32' WHERE SECTIONSTR = 'Printer' AND KEYNAME = 'Kagit'");
    EXPECT_EQ(db->ReadSetting("Printer", "Kagit", "40"), "40"); // cached
    db->ClearSettingsCache();
    EXPECT_EQ(db->ReadSetting("Printer", "Kagit", "40"), "32");
    db->WriteSetting("Printer", "Kagit", "48");
    EXPECT_EQ(db->ReadSetting("Printer", "Kagit", "40"), "48");
    // WriteSetting changed the existing row and the cache together; a second row for the same key
    // would give 2 here.
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR = 'Printer' AND KEYNAME = 'Kagit'"), 1);

    // Terminal settings live in the same table, with the computer name put before the section:
    // Printer becomes KASA1-Printer.
    db->WriteTerminalSetting("Printer", "Adisyon Yazicisi", "socket://10.0.0.5:9100");
    EXPECT_EQ(db->LookupString("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'KASA1-Printer'"), "socket://10.0.0.5:9100");
    EXPECT_EQ(db->ReadTerminalSetting("Printer", "Adisyon Yazicisi", ""), "socket://10.0.0.5:9100");
}

TEST_P(GatewayTest, SettingsAreSharedBetweenTerminals)
{
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    db->WriteSetting("Genel", "Servis", "10");
    EXPECT_EQ(other->ReadSetting("Genel", "Servis", "0"), "10");
    other->WriteTerminalSetting("Printer", "P", "2");
    // KASA2 wrote 2 under its own section, so this read finds nothing for KASA1 and returns the
    // default 1.
    EXPECT_EQ(db->ReadTerminalSetting("Printer", "P", "1"), "1"); // KASA1 has its own section
}

// SIRANO holds the next number, so it stands at 4 after 1, 2 and 3 have been handed out. A row
// holding null counts as 0, which is handed out first.
TEST_P(GatewayTest, CountersHandOutEveryNumberOnce)
{
    EXPECT_EQ(db->NextCounter("ADISYON"), 1);
    EXPECT_EQ(db->NextCounter("ADISYON"), 2);
    EXPECT_EQ(db->NextCounter("ADISYON"), 3);
    EXPECT_EQ(db->LookupInteger("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'ADISYON'"), 4);
    db->exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('NULLCTR', NULL)");
    EXPECT_EQ(db->NextCounter("NULLCTR"), 0);
    EXPECT_EQ(db->NextCounter("NULLCTR"), 1);
}

// A failed draw must throw and not return a number, because the caller could not tell an invented
// number from a real one. Only the fixed beginning of the message is compared.
TEST_P(GatewayTest, CounterThatCannotBeDrawnStopsTheOperationWithTheMessage)
{
    db->exec("DROP TABLE SAYACLAR");
    try {
        const qint64 n = db->NextCounter("ADISYON");
        FAIL() << "a number was handed out: " << n;
    } catch (const CounterUnavailable &e) {
        EXPECT_TRUE(e.message().startsWith("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.("))
            << e.message().toStdString();
    }
}

TEST_P(GatewayTest, CounterLockedByAnotherTerminalFailsInsteadOfMakingUpANumber)
{
    // Creates the counter row, so that there is something to lock, and leaves 2 as the next
    // number.
    ASSERT_EQ(db->NextCounter("ADISYON"), 1);
    // a terminal that waits only briefly for a lock, so that the test does not wait long
    DbConfig shortWait = database->config();
    shortWait.lockWaitMs = 200;
    ScriptedUi drawerUi;
    // Built by hand so that it can be given the configuration with the short wait before it first
    // uses the database.
    Gateway drawer(home.path(), Host{"KASA2", "u"}, clock, drawerUi);
    drawer.useConfig(shortWait);
    {
        // the first terminal holds the counter's row in an open transaction
        Transaction holding(*db);
        // Setting SIRANO to itself changes no value, but the write lock it takes lasts until the
        // transaction ends.
        db->exec("UPDATE SAYACLAR SET SIRANO = SIRANO WHERE TABLENAME = 'ADISYON'");
        try {
            const qint64 n = drawer.NextCounter("ADISYON");
            FAIL() << "a number was handed out while the counter was locked: " << n;
        } catch (const CounterUnavailable &e) {
            EXPECT_TRUE(e.message().startsWith("Sıradaki Fis No Okunamıyor")) << e.message().toStdString();
        }
    } // rolled back: the lock goes
    // nothing was taken by the failed draw
    EXPECT_EQ(drawer.NextCounter("ADISYON"), 2);
    EXPECT_EQ(db->NextCounter("ADISYON"), 3);
}

// Reading the date while PTARIH is empty stores today's date and leaves one SETPROGDATE row in
// LOG.
TEST_P(GatewayTest, ProgramDateIsRecreatedAndSet)
{
    EXPECT_EQ(db->ProgramDate(), clock.today());
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM PTARIH"), 1);
    Rows audit = db->query("SELECT * FROM LOG WHERE ISLEM = 'SETPROGDATE'");
    ASSERT_EQ(audit.count(), 1);
    EXPECT_EQ(audit.str("TABLE"), "PTARIH");
    // No audit user is set, so only the terminal in brackets remains.
    EXPECT_EQ(audit.str("USER"), "(KASA1)");

    db->SetProgramDate(clock.today().addDays(1));
    EXPECT_EQ(db->ProgramDate(), clock.today().addDays(1));
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    EXPECT_EQ(other->ProgramDate(), clock.today().addDays(1));
    // an emptied table is filled again with today
    db->exec("DELETE FROM PTARIH");
    EXPECT_EQ(db->ProgramDate(), clock.today());
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM PTARIH"), 1);
}

// Outside an action or transaction the date must be read from the table each time; a terminal that
// relied on the date it had seen earlier would go on booking on the closed day.
TEST_P(GatewayTest, DayEndOnOneTerminalMovesTheDateOfTheOthers)
{
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    // both terminals have booked on today's date
    ASSERT_EQ(db->ProgramDate(), clock.today());
    ASSERT_EQ(other->ProgramDate(), clock.today());
    // the day end on KASA2 moves the date on before midnight
    other->SetProgramDate(clock.today().addDays(1));
    EXPECT_EQ(db->ProgramDate(), clock.today().addDays(1));
    EXPECT_EQ(db->ProgramDateSql(), db->SqlDate(clock.today().addDays(1)));
    // and again, on a calendar day that equals the old program date
    clock.advanceSecs(24 * 3600);
    // The calendar now shows the day that was the program date a moment ago, and the date moves
    // one further. If the test began on the 1st, the calendar says the 2nd and both terminals must
    // say the 3rd.
    other->SetProgramDate(clock.today().addDays(1));
    EXPECT_EQ(db->ProgramDate(), clock.today().addDays(1));
    EXPECT_TRUE(ui.texts("error").isEmpty());
}

// Whatever is booked in one transaction gets the same date, even if the table changes halfway
// through.
TEST_P(GatewayTest, ProgramDateHoldsForTheWholeOfOneTransaction)
{
    db->SetProgramDate(QDate(2027, 3, 1));
    Transaction t(*db);
    EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 1));
    // Written with plain SQL and not with SetProgramDate, which would also replace the date being
    // held. So 1 March remains until commit() and 2 March is read after it.
    db->exec("UPDATE PTARIH SET TARIH = ?", {QDateTime(QDate(2027, 3, 2), QTime(0, 0))});
    EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 1));
    t.commit();
    EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 2));
}

// Inside an ActionScope the first read fetches the date and later reads reuse it. The statement
// count tells a real read from a reused value.
TEST_P(GatewayTest, ProgramDateHoldsForTheWholeOfOneAction)
{
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    db->SetProgramDate(QDate(2027, 3, 1));
    // The date, and whether reading it sent a statement.
    auto date = [&](bool *read) {
        const qint64 before = db->statementCount();
        const QDate d = db->ProgramDate();
        *read = db->statementCount() != before;
        return d;
    };
    bool read = false;
    {
        const ActionScope action(*db);
        EXPECT_EQ(date(&read), QDate(2027, 3, 1));
        EXPECT_TRUE(read);
        // another terminal's day end in the middle of the action
        other->SetProgramDate(QDate(2027, 3, 2));
        {
            // Neither the end of a nested scope nor the commit inside it may drop the date, which
            // belongs to the outermost scope.
            const ActionScope inner(*db);
            Transaction t(*db);
            EXPECT_EQ(date(&read), QDate(2027, 3, 1));
            EXPECT_FALSE(read);
            t.commit();
        }
        EXPECT_EQ(date(&read), QDate(2027, 3, 1));
        EXPECT_FALSE(read);
        // a date set on this terminal counts at once
        db->SetProgramDate(QDate(2027, 3, 5));
        EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 5));
        other->SetProgramDate(QDate(2027, 3, 6));
        // Setting 5 March here replaced the held date, and that one now holds in turn: the 6 March
        // set by KASA2 stays unseen until the action ends.
        EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 5));
    }
    // the next action reads the date again, and so does every read outside one
    EXPECT_EQ(date(&read), QDate(2027, 3, 6));
    EXPECT_TRUE(read);
    other->SetProgramDate(QDate(2027, 3, 7));
    const ActionScope next(*db);
    EXPECT_EQ(date(&read), QDate(2027, 3, 7));
    EXPECT_TRUE(read);
}

// Number and date together cost one statement inside an action and two outside it.
TEST_P(GatewayTest, ACounterDrawnInAnActionBringsTheProgramDateAlong)
{
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    db->SetProgramDate(QDate(2027, 3, 1));
    other->SetProgramDate(QDate(2027, 3, 2)); // another terminal's day end
    // Draws once beforehand, so that the counter row exists and the draws counted below do not
    // include creating it.
    const qint64 first = db->NextCounter(QStringLiteral("ADISYON"));
    {
        const ActionScope action(*db);
        const qint64 before = db->statementCount();
        EXPECT_EQ(db->NextCounter(QStringLiteral("ADISYON")), first + 1);
        // the date the draw read is the stored one, and reading it sends nothing more
        EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 2));
        EXPECT_EQ(db->statementCount() - before, 1);
    }
    // outside an action every draw is one statement and the date is read on its own
    other->SetProgramDate(QDate(2027, 3, 3));
    const qint64 before = db->statementCount();
    EXPECT_EQ(db->NextCounter(QStringLiteral("ADISYON")), first + 2);
    EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 3));
    EXPECT_EQ(db->statementCount() - before, 2);
}

TEST_P(GatewayTest, ADateReadAlongHoldsOnlyInsideAnActionAndNeverReplacesTheHeldOne)
{
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    db->SetProgramDate(QDate(2027, 3, 1));
    other->SetProgramDate(QDate(2027, 3, 2));
    // Fetches the stored date as a column of some other statement, which is how a value read along
    // reaches the gateway.
    auto readAlong = [&] {
        return db->value(QStringLiteral("SELECT (SELECT MAX(TARIH) FROM PTARIH)"));
    };
    // outside an action a value read along is not kept
    db->ProgramDateReadAlong(readAlong());
    // The value read along was 2 March. If it had been kept, the next line would return it and
    // miss the 3rd.
    other->SetProgramDate(QDate(2027, 3, 3));
    EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 3));
    {
        const ActionScope action(*db);
        db->ProgramDateReadAlong(readAlong());
        other->SetProgramDate(QDate(2027, 3, 4));
        const qint64 before = db->statementCount();
        // The action holds 3 March from the value read along, so KASA2's 4 March is not seen and
        // no statement is sent.
        EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 3));
        EXPECT_EQ(db->statementCount(), before);
        // a later value does not move the date the action started with
        db->ProgramDateReadAlong(readAlong());
        EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 3));
        // An empty value must not clear the date already held.
        db->ProgramDateReadAlong(QVariant());
        EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 3));
    }
    EXPECT_EQ(db->ProgramDate(), QDate(2027, 3, 4));
}

// With PTARIH empty the draw finds no date to bring along. That must not count as having read one,
// or the table would stay empty for the rest of the action.
TEST_P(GatewayTest, AnEmptyDateTableIsStillFilledWhenACounterIsDrawnFirst)
{
    db->exec(QStringLiteral("DELETE FROM PTARIH"));
    const ActionScope action(*db);
    db->NextCounter(QStringLiteral("ADISYON"));
    EXPECT_EQ(db->ProgramDate(), db->clock().today());
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM PTARIH")).toInt(), 1);
}

TEST_P(GatewayTest, AStatementOverTheTimeOutIsCancelledWithAClearMessage)
{
    // The time limit is an ordinary setting, in seconds.
    db->WriteSetting(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("1"));
    db->ClearSettingsCache();
    // A statement that would never end on its own.
    const QString endless = engine() == Engine::SQLite
        ? QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                         "SELECT COUNT(*) FROM c")
        : QStringLiteral("SELECT pg_sleep(100000)");
    try {
        db->query(endless);
        FAIL() << "the statement must be cancelled";
    } catch (const SqlFailure &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zaman aşımı"))) << e.message().toStdString();
        // The message names the setting, so whoever reads it knows which limit to raise.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Zaman Asimi Suresi")));
    }
    // The connection goes on serving statements.
    EXPECT_EQ(db->value(QStringLiteral("SELECT 7")).toInt(), 7);
    // The limit is still in force after the cancelled statement.
    EXPECT_EQ(db->db().statementTimeout(), 1);
}

// Covers the three ways out of a Transaction: leaving the block without commit(), an exception
// before commit(), and commit() itself. Only the last keeps the row.
TEST_P(GatewayTest, TransactionRollsBackUnlessCommitted)
{
    {
        Transaction t(*db);
        db->exec("INSERT INTO DOVIZ (KODU, ADI) VALUES ('GBP', 'STERLIN')");
    }
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM DOVIZ WHERE KODU = 'GBP'"), 0);
    try {
        Transaction t(*db);
        db->exec("INSERT INTO DOVIZ (KODU, ADI) VALUES ('GBP', 'STERLIN')");
        // exec() throws, where ExecuteSql() would report the error and go on. The exception
        // destroys t before the catch block runs, so the first INSERT is undone as well.
        db->exec("INSERT INTO NO_SUCH_TABLE VALUES (1)");
        t.commit();
        FAIL() << "the failing statement must throw";
    } catch (const SqlFailure &) {
    }
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM DOVIZ WHERE KODU = 'GBP'"), 0);
    {
        Transaction t(*db);
        db->exec("INSERT INTO DOVIZ (KODU, ADI) VALUES ('GBP', 'STERLIN')");
        t.commit();
    }
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM DOVIZ WHERE KODU = 'GBP'"), 1);
}

TEST_P(GatewayTest, LostConnectionIsClosedSilentlyAndReopened)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "an embedded file database cannot lose its connection";
    const qint64 pid = db->LookupInteger("SELECT pg_backend_pid()");
    ASSERT_GT(pid, 0);
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    // KASA2 ends the server process that serves db, so the connection is lost without db having
    // noticed.
    other->exec("SELECT pg_terminate_backend(?)", {pid});
    ui.clear();
    // The first statement afterwards meets the dead connection: it fails without a message and
    // closes it. The next one connects again by itself, so only a single statement is lost.
    EXPECT_FALSE(db->OpenQuery("SELECT KODU FROM DOVIZ"));
    EXPECT_TRUE(ui.texts("error").isEmpty());
    EXPECT_FALSE(db->isConnected());
    db->ExecuteSql("INSERT INTO DOVIZ (KODU, ADI) VALUES ('CHF', 'FRANK')");
    EXPECT_EQ(db->LookupString("SELECT ADI FROM DOVIZ WHERE KODU = 'CHF'"), "FRANK");
    // A different process number proves that this is a new connection.
    EXPECT_NE(db->LookupInteger("SELECT pg_backend_pid()"), pid);
}

ZADU_DB_TEST_SUITE(GatewayTest);

// ---- the local configuration file ------------------------------------------------

TEST(LocalConfiguration, FreshHomeStartsOnItsOwnSqliteFile)
{
    // These tests use a home of their own in place of the fixture, because they check how a
    // gateway finds its database in the first place.
    QTemporaryDir home;
    ManualClock clock;
    ScriptedUi ui;
    Gateway g(home.path(), Host{"KASA1", "u"}, clock, ui);
    // Reading the configuration picks the file and writes the defaults to Database.Ini. The
    // database file is only checked for after connect().
    ASSERT_TRUE(g.readConfiguration());
    EXPECT_FALSE(g.config().serverMode);
    EXPECT_EQ(g.config().filePath, home.filePath("DB/zadu.db"));
    QString err;
    ASSERT_TRUE(g.connect(&err)) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath("DB/zadu.db")));
    IniFile ini(home.filePath("Database.Ini"));
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("SQL Server Params", "Login Name"), "SA"); // written on first read
    // The file can hold the login password, so neither the group nor other users may read it.
    EXPECT_EQ(QFileInfo(home.filePath("Database.Ini")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

// A password typed as plain text under "Numeric Pswd Encrypted" is used at once, stored scrambled
// under "Pswd Encrypted", and the typed entry is emptied, so it stays readable in the file only
// until the first start.
TEST(LocalConfiguration, TypedPasswordIsScrambledAndRemoved)
{
    QTemporaryDir home;
    QFile f(home.filePath("Database.Ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer Name=db.local:6543\n"
            "Database Name=ZADU\nLogin Name=zadu\nNumeric Pswd Encrypted=Gizli'1\n");
    f.close();
    ManualClock clock;
    ScriptedUi ui;
    Gateway g(home.path(), Host{"KASA1", "u"}, clock, ui);
    ASSERT_TRUE(g.readConfiguration());
    EXPECT_TRUE(g.config().serverMode);
    EXPECT_EQ(g.config().host(), "db.local");
    EXPECT_EQ(g.config().port(), 6543);
    EXPECT_EQ(g.config().password, "Gizli'1");
    IniFile ini(home.filePath("Database.Ini"));
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("SQL Server Params", "Numeric Pswd Encrypted"), "");
    const QString scrambled = ini.value("SQL Server Params", "Pswd Encrypted");
    // The seven typed characters become 21, three for each.
    EXPECT_EQ(scrambled.size(), 21);
    EXPECT_FALSE(scrambled.contains("Gizli"));
    EXPECT_EQ(UnscramblePassword(scrambled), "Gizli'1");
}

// The stray line and the unclosed section head do not stop readConfiguration(). The failure shows
// at connect(), which returns its reason in err, and later calls answer false or 0 and throw
// nothing.
TEST(LocalConfiguration, CorruptFileAndUnreachableServerAreReportedNotFatal)
{
    QTemporaryDir home;
    QFile f(home.filePath("Database.Ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01\x02garbage without sections\n[Database\nSQL Server 2000=1\n[SQL Server Params]\n"
            "Server Name=127.0.0.1:1\nDatabase Name=NOPE\n");
    f.close();
    ManualClock clock;
    ScriptedUi ui;
    Gateway g(home.path(), Host{"KASA1", "u"}, clock, ui);
    ASSERT_TRUE(g.readConfiguration());
    QString err;
    EXPECT_FALSE(g.connect(&err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(g.OpenQuery("SELECT 1 AS X"));
    EXPECT_EQ(g.LookupInteger("SELECT 1"), 0);
}

// One argument names a file in the DB folder of the home. Four arguments give database, server,
// login and password, and switch to server mode.
TEST(LocalConfiguration, CommandLineChoosesTheDatabase)
{
    QTemporaryDir home;
    ManualClock clock;
    ScriptedUi ui;
    Gateway g(home.path(), Host{"KASA1", "u"}, clock, ui);
    g.setCommandLine({"missing.db"});
    // A file that does not exist is refused with a message and is not created.
    EXPECT_FALSE(g.readConfiguration());
    EXPECT_EQ(ui.texts("info"), QStringList{"Database db\\mavonix.mdb seklinde Exe den sonra yazılmalıdır."});
    QDir().mkpath(home.filePath("DB"));
    // An empty file is enough, since the test only reads the configuration and never connects to
    // it.
    QFile(home.filePath("DB/kasa.db")).open(QIODevice::WriteOnly);
    g.setCommandLine({"kasa.db"});
    ASSERT_TRUE(g.readConfiguration());
    EXPECT_EQ(g.config().filePath, home.filePath("DB/kasa.db"));
    g.setCommandLine({"ZADU", "srv:5433", "kasiyer", "pw"});
    ASSERT_TRUE(g.readConfiguration());
    EXPECT_TRUE(g.config().serverMode);
    EXPECT_EQ(g.config().databaseName, "ZADU");
    EXPECT_EQ(g.config().loginName, "kasiyer");
    EXPECT_TRUE(g.config().useProgramDateTable);
}

// February 2024 ends on the 29th and February 2026 on the 28th, so the leap year rule is covered
// both ways.
TEST(DateHelpers, MonthAndYearBounds)
{
    EXPECT_EQ(LastOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(LastOfMonth(QDate(2026, 2, 10)), QDate(2026, 2, 28));
    EXPECT_EQ(FirstOfMonth(QDate(2026, 12, 15)), QDate(2026, 12, 1));
    EXPECT_EQ(FirstOfYear(QDate(2026, 12, 15)), QDate(2026, 1, 1));
    EXPECT_EQ(LastOfYear(QDate(2026, 2, 15)), QDate(2026, 12, 31));
}

// ---- the technicians' verbs and several terminals drawing counters at once ----------

class CliTest : public DbTest
{
protected:
    // Gives the test database in the two forms that setCommandLine accepts: the file alone, or the
    // four server values.
    QStringList dbArgs() const
    {
        const DbConfig c = database->config();
        if (!c.serverMode)
            return {c.filePath};
        return {c.databaseName, c.serverName, c.loginName, c.password};
    }
    // Runs zadu with the test database; returns exit code, fills stdout/stderr.
    int zadu(const QStringList &args, QString *out = nullptr, QString *err = nullptr)
    {
        QProcess p;
        // The verb comes last, after the options and the database. The name KASA9 differs from the
        // fixture's KASA1, so a terminal setting shows which process wrote it.
        p.start(qEnvironmentVariable("ZADU_BIN"),
                QStringList{"--home", home.path(), "--computer-name", "KASA9"} + dbArgs() + args);
        p.waitForFinished(60000);
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return p.exitCode();
    }
};

TEST_P(CliTest, InitLeavesNoInstallationWithoutASystemPassword)
{
    if (qEnvironmentVariable("ZADU_BIN").isEmpty())
        GTEST_SKIP() << "zadu executable not built";
    // Gives up the fixture's own connection, so that the started program has the database to
    // itself.
    db->closeMain();
    QString out, err;
    ASSERT_EQ(zadu({"init"}, &out, &err), 0) << err.toStdString();
    // The new password is printed once, as eight digits. This is the only place to take it from,
    // since the table holds another form of it.
    const QRegularExpression shown(QStringLiteral("Sistem şifresi belirlendi: (\\d{8}) "));
    const QRegularExpressionMatch m = shown.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const QString made = m.captured(1);
    const QString stored = db->ReadSetting("Sistem", QStringLiteral("Sistem Şifresi"), QString());
    EXPECT_NE(stored, made);
    EXPECT_TRUE(MatchStoredPassword(*db, "Sistem", QStringLiteral("Sistem Şifresi"), made));
    // An empty entry must not match, or the system password would protect nothing.
    EXPECT_FALSE(MatchStoredPassword(*db, "Sistem", QStringLiteral("Sistem Şifresi"), QString()));
    // Once set, a later init keeps it and shows nothing.
    db->closeMain();
    ASSERT_EQ(zadu({"init"}, &out, &err), 0) << err.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Sistem şifresi")));
    // The stored text was read and cached above. Without clearing it the next check would test the
    // old copy and not what the second init left behind.
    db->ClearSettingsCache();
    EXPECT_TRUE(MatchStoredPassword(*db, "Sistem", QStringLiteral("Sistem Şifresi"), made));
}

TEST_P(CliTest, SettingCounterAndProgramDateVerbs)
{
    QString out, err;
    ASSERT_EQ(zadu({"setting", "set", "Printer", "Kagit Genisligi", "40"}, &out, &err), 0) << err.toStdString();
    ASSERT_EQ(zadu({"setting", "get", "Printer", "Kagit Genisligi"}, &out), 0);
    EXPECT_EQ(out, "40");
    ASSERT_EQ(zadu({"setting", "set", "--terminal", "Printer", "Adisyon", "file:/tmp/x"}), 0);
    EXPECT_EQ(db->LookupString("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'KASA9-Printer' AND KEYNAME = 'Adisyon'"),
              "file:/tmp/x");
    // Each call is a new process, so getting 1 and then 2 shows that the count lives in the
    // database and not in the program.
    ASSERT_EQ(zadu({"counter", "ADISYON"}, &out), 0);
    EXPECT_EQ(out, "1");
    ASSERT_EQ(zadu({"counter", "ADISYON"}, &out), 0);
    EXPECT_EQ(out, "2");
    ASSERT_EQ(zadu({"program-date", "2027-01-02"}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, "2027-01-02");
    EXPECT_EQ(db->ProgramDate(), QDate(2027, 1, 2));
    // There is no month 13. Wrong input must end with an exit code other than 0 and a text on the
    // error output, so that scripts can notice it.
    EXPECT_NE(zadu({"program-date", "2027-13-40"}, &out, &err), 0);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_NE(zadu({"counter"}, &out, &err), 0);
    EXPECT_NE(zadu({"setting", "frob", "A", "B"}, &out, &err), 0);
}

TEST_P(CliTest, SettingGetFailsWhenTheDatabaseCannotBeRead)
{
    // With the table gone the read itself fails, which is not the same as a missing key, where the
    // default 40 would be the right answer.
    db->exec("DROP TABLE CONFIG");
    QString out, err;
    EXPECT_NE(zadu({"setting", "get", "Printer", "Kagit Genisligi", "40"}, &out, &err), 0);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString(); // no default printed as if it were the value
    EXPECT_TRUE(err.startsWith("Ayar okunamadı")) << err.toStdString();
    db->exec("DROP TABLE SAYACLAR");
    EXPECT_NE(zadu({"counter", "ADISYON"}, &out, &err), 0);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_TRUE(err.startsWith("Sıradaki Fis No Okunamıyor")) << err.toStdString();
}

// Four shells run the counter verb 15 times each, all at once. The sorted numbers must be exactly
// 1 to 60, which reveals repeated as well as skipped ones, and 61 must be left as the next.
TEST_P(CliTest, ConcurrentTerminalsNeverShareACounterNumber)
{
    constexpr int workers = 4, draws = 15;
    // After -c and the command, bash takes the next argument as $0, here the executable, and the
    // rest as "$@", so paths and passwords need no quoting. The exit on failure makes a failed
    // draw visible in the shell's exit code.
    QString cmd = QStringLiteral("for i in $(seq %1); do \"$0\" \"$@\" || exit 1; done").arg(draws);
    QList<QProcess *> procs;
    for (int w = 0; w < workers; ++w) {
        auto *p = new QProcess;
        p->start("bash", QStringList{"-c", cmd, qEnvironmentVariable("ZADU_BIN"), "--home", home.path(),
                                     "--computer-name", QStringLiteral("KASA%1").arg(w)}
                             + dbArgs() + QStringList{"counter", "ADISYON"});
        procs << p;
    }
    QList<qint64> numbers;
    for (QProcess *p : procs) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // Each draw prints one number on its own line, so a worker's output is split into 15
        // numbers.
        for (const QString &l : QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            numbers << l.trimmed().toLongLong();
        delete p;
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), workers * draws);
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], i + 1);
    EXPECT_EQ(db->LookupInteger("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'ADISYON'"), workers * draws + 1);
}

ZADU_DB_TEST_SUITE(CliTest);
