/*
 * Runs the day-end report and the archiving of old checks against a test database, then reads back
 * what they left in the tables, the folders and the recorded messages. A test inserts checks,
 * writes the settings it needs, queues the cashier's answers in the order they will be asked, and
 * calls run() or ArchiveOldChecks(). The database, the scripted user interface, the clock, the
 * home folder and the program date come from the shared fixture, so a setting or an unused answer
 * stays in force for later runs in the same test. Failures are provoked through the onStep hook or
 * a clashing archive row, and the tables must then look as they did before.
 */
#include "dayendtest.h"

#include "check/tfdm.h"
#include "reports/xreport.h"
#include "reports/zreport.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <atomic>
#include <mutex>
#include <thread>

using namespace zadu;
using namespace zadu::test;

namespace {

// Adds the pieces the Z report tests have in common: a request for department 1, the queued
// answers, a standard day of checks, and the two checks of where a sale ended up.
class ZReportTest : public DayEndTest
{
protected:
    ZReportRequest request(bool general = false)
    {
        // The voucher test looks for these values again: KASIYER in YETKILI of the voucher head,
        // and 1 in both SDEPART and SUBEID.
        return {QStringLiteral("1"), QStringLiteral("KASIYER"), 1, general};
    }

    // Answers of a Z report that goes through: the password, the confirmation, and
    // for the general form the extra question.
    void answerZ(bool general = false)
    {
        // The answers are appended, not replaced. Anything an earlier run left in the queue would
        // be taken first, which is why tests with failing runs clear the queue before they call
        // this.
        ui.answers << QStringLiteral("4711") << true;
        if (general)
            ui.answers << true;
    }

    // Covers the plain case only. The report object is gone when this returns, so a test that
    // needs onStep, running() or archivedChecks() builds its own ZReport and queues the answers
    // itself.
    bool runZ(bool general = false)
    {
        answerZ(general);
        ZReport z(*db, request(general));
        return z.run({QStringLiteral("X RAPORU")});
    }

    // Closed checks of the day: two sales in department 1, one in department 2.
    QList<qint64> closedDay()
    {
        // The first three numbers of a line are product, quantity and price. Check 1000001 comes
        // to 2 x 40 + 1 x 5 = 85, check 1000002 to 3 x 10 = 30 and check 2000001 to 2 x 5 = 10,
        // 125 in all. Other tests rely on these numbers and on the line counts 2, 1 and 1.
        CheckSpec a;
        a.fc = 1000001;
        a.lines = {{1, 2, 40}, {2, 1, 5}};
        insertCheck(*db, a);
        CheckSpec b;
        b.fc = 1000002;
        b.lines = {{4, 3, 10}};
        insertCheck(*db, b);
        CheckSpec c;
        c.fc = 2000001;
        c.dep = QStringLiteral("2");
        c.lines = {{2, 2, 5}};
        insertCheck(*db, c);
        return {1000001, 1000002, 2000001};
    }

    // Looks at both sides at once: the check must be in the archive with all its lines and must
    // have left nothing in the working tables. A copy without the delete, or a delete without the
    // copy, fails here.
    void expectArchived(qint64 fc, int lines)
    {
        const Placement p = placementOf(*db, fc);
        EXPECT_EQ(p.working, 0) << fc;
        EXPECT_EQ(p.workingLines, 0) << fc;
        EXPECT_EQ(p.archived, 1) << fc;
        EXPECT_EQ(p.archivedLines, lines) << fc;
    }
    // The mirror of expectArchived, used after refused or failed runs: the check and its lines are
    // untouched and no half-made archive copy remains.
    void expectWorking(qint64 fc, int lines)
    {
        const Placement p = placementOf(*db, fc);
        EXPECT_EQ(p.working, 1) << fc;
        EXPECT_EQ(p.workingLines, lines) << fc;
        EXPECT_EQ(p.archived, 0) << fc;
        EXPECT_EQ(p.archivedLines, 0) << fc;
    }
};

// The day end shows each step with the count of its checks, all of it inside the one
// transaction, and closes the window before the outcome is told.
TEST_P(ZReportTest, TheDayEndShowsItsStepsInsideItsTransaction)
{
    closedDay();
    QList<bool> inTransaction;
    // The hook records the transaction state at the moment of each progress message, which cannot
    // be seen any more once run() has returned.
    ui.onProgress = [&](const QString &) { inTransaction << db->inTransaction(); };
    ASSERT_TRUE(runZ(true));
    // The step number stays at 3/6 while vouchers are made. The voucher message comes twice
    // because both departments have SATIS checks, although department 1 alone gets two vouchers.
    // The list has ten entries and the transaction flags below only nine, as closing the window
    // with "end" does not call onProgress.
    EXPECT_EQ(ui.progress,
              (QStringList {"Z Raporu|Günün Adisyonları Seçiliyor|0/6",
                            "Z Raporu|Adisyonlar Arşive Kopyalanıyor (3 Adisyon)|1/6",
                            "Z Raporu|XML Dosyaları Yazılıyor (3 Adisyon)|2/6",
                            "Z Raporu|Stoktan Düşülüyor (3 Adisyon)|3/6",
                            "Z Raporu|SATIS   Fişleri İşleniyor|3/6",
                            "Z Raporu|SATIS   Fişleri İşleniyor|3/6",
                            "Z Raporu|Adisyonlar Siliniyor (3 Adisyon)|4/6",
                            "Z Raporu|Z Raporu Kaydediliyor|5/6",
                            "Z Raporu|Z Raporu Tamamlanıyor|6/6", "end"}));
    // Every step but the last (after the commit) ran inside the transaction.
    EXPECT_EQ(inTransaction, (QList<bool> {true, true, true, true, true, true, true, true, false}));

    // A failing day end closes its window as well.
    ui.progress.clear();
    // The hook is dropped before the second run, so that the flags compared above stay those of
    // the successful run.
    ui.onProgress = nullptr;
    closedDay();
    answerZ();
    ZReport z(*db, request());
    z.onStep = [&](const QString &p) {
        if (p == QLatin1String("delete-lines"))
            db->exec(QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1"));
    };
    EXPECT_FALSE(z.run({QStringLiteral("X")}));
    ASSERT_FALSE(ui.progress.isEmpty());
    EXPECT_EQ(ui.progress.last(), QStringLiteral("end"));
    // Exactly one "end" matters as much as its being last: an error path that closes the window
    // and then passes through the normal closing too would show two.
    EXPECT_EQ(ui.progress.count(QStringLiteral("end")), 1);
}

TEST_P(ZReportTest, DepartmentReportLeavesOtherDepartmentsAndTheDate)
{
    closedDay();
    // With this setting on, the date may move even on the same calendar day. The clock therefore
    // cannot be what holds the date back here, and the remaining check of department 2 is the one
    // reason left.
    db->WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Z Raporu Alındığında Gün Bitmesede Tarihi Ilerlet"),
                     QStringLiteral("1"));
    // The sales per day count a check whether it is in the working tables or in the archive, so
    // moving it must leave the figures equal. A check lost or present twice would change them.
    const auto before = salesPerDay(*db);
    ASSERT_TRUE(runZ());
    expectArchived(1000001, 2);
    expectArchived(1000002, 1);
    expectWorking(2000001, 1);
    EXPECT_EQ(salesPerDay(*db), before);
    // The other department still has a check of the day: the date stays.
    EXPECT_EQ(db->ProgramDate(), day);
    const Rows x = db->query(QStringLiteral("SELECT TARIH, DEPT, SAAT, XRAP FROM XRAP"));
    ASSERT_EQ(x.count(), 1);
    EXPECT_EQ(x.value(0, QStringLiteral("DEPT")).toString(), QStringLiteral("1"));
    EXPECT_EQ(x.value(0, QStringLiteral("SAAT")).toString(), QStringLiteral("23:10:05"));
    EXPECT_EQ(x.value(0, QStringLiteral("XRAP")).toString(), QStringLiteral("X RAPORU"));
    EXPECT_EQ(x.value(0, QStringLiteral("TARIH")).toDateTime().date(), day);
    EXPECT_TRUE(ui.saw(QStringLiteral("Z Raporu Tamamlandı.")));
    // The file name is put together from the 1 of the request, the date 15.12.2026 and the time
    // 23:10:05, giving 1 15122026 231005 without the gaps. Two reports in the same second would
    // thus get the same name.
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/ZRAP/115122026231005.ZRP")));
}

TEST_P(ZReportTest, GeneralReportArchivesAllAndMovesTheDateOn)
{
    closedDay();
    // After midnight: the calendar has moved past the program date.
    clock.set(QDateTime(day.addDays(1), QTime(0, 30)));
    // A counter in use, so that the 0 expected after the run proves it was reset by the day change
    // and was not zero all along.
    db->WriteSetting(QStringLiteral("Fis Noları"), QStringLiteral("03"), QStringLiteral("17"));
    // The checks keep the date they were made on. Archiving them after midnight and moving the
    // program date must not shift sales to the next day.
    const auto before = salesPerDay(*db);
    ASSERT_TRUE(runZ(true));
    expectArchived(1000001, 2);
    expectArchived(2000001, 1);
    EXPECT_EQ(salesPerDay(*db), before);
    EXPECT_EQ(db->ProgramDate(), day.addDays(1));
    EXPECT_TRUE(ui.saw(QStringLiteral("Gün Kapatıldı ; Program Tarihi :16.12.2026")));
    EXPECT_EQ(db->ReadSetting(QStringLiteral("Sayaclar"), QStringLiteral("ADISYONFISNO1")), QStringLiteral("2"));
    EXPECT_EQ(db->ReadSetting(QStringLiteral("Fis Noları"), QStringLiteral("03")), QStringLiteral("0"));
}

TEST_P(ZReportTest, GeneralReportRefused)
{
    closedDay();
    // The password and the confirmation are accepted and only the extra question of the general
    // form is declined, so the refusal comes at the last question before the work starts.
    ui.answers << QStringLiteral("4711") << true << false;
    ZReport z(*db, request(true));
    EXPECT_FALSE(z.run({}));
    EXPECT_TRUE(ui.saw(QStringLiteral("İşlem Durduruldu !")));
    // A refusal must also leave the running state, not just return false.
    EXPECT_FALSE(z.running());
    expectWorking(1000001, 2);
}

TEST_P(ZReportTest, AMissingFiscalReceiptIsWarnedOfBeforeTheDayCloses)
{
    closedDay();
    // One check of the reported department is marked, which is the 1 in the expected warning. The
    // request is not general, so the third answer below goes to this warning.
    db->exec(QStringLiteral("UPDATE ADISYON SET YAZARKASADURUM = 2 WHERE FISCOUNTER = 1000002"));
    // Refused: nothing is archived.
    ui.answers << QStringLiteral("4711") << true << false;
    EXPECT_FALSE(ZReport(*db, request()).run({QStringLiteral("X RAPORU")}));
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("Yazarkasa Fişi Gönderilmemiş 1 Çek Var")));
    expectWorking(1000002, 1);
    // A missing receipt of another department does not hold this one up.
    ui.clear();
    db->exec(QStringLiteral("UPDATE ADISYON SET YAZARKASADURUM = NULL WHERE FISCOUNTER = 1000002"));
    db->exec(QStringLiteral("UPDATE ADISYON SET YAZARKASADURUM = 3 WHERE FISCOUNTER = 2000001"));
    // Only the password and the confirmation are queued here, so the run has no answer ready for a
    // warning about the check of department 2.
    ASSERT_TRUE(runZ());
    EXPECT_FALSE(ui.sawContaining(QStringLiteral("Yazarkasa Fişi Gönderilmemiş")));
    expectArchived(1000002, 1);
}

// When the day changes: only with no check left on the earliest day, and on the same
// calendar day only when the site says so; never in hotel mode.
TEST_P(ZReportTest, DayChangeRules)
{
    // Each row gives the two settings, how many days the calendar is ahead of the program date,
    // and whether the date must move. In the hotel row the other two conditions both favour a
    // move, so hotel mode alone explains why the date stays.
    struct Case
    {
        const char *name;
        QString evenBeforeMidnight, integration;
        int todayOffset;
        bool advances;
    } cases[] = {
        {"same calendar day", QStringLiteral("0"), QStringLiteral("1"), 0, false},
        {"same day, site advances anyway", QStringLiteral("1"), QStringLiteral("1"), 0, true},
        {"after midnight", QStringLiteral("0"), QStringLiteral("1"), 1, true},
        {"hotel mode", QStringLiteral("1"), QStringLiteral("0"), 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier row may have moved the program date on, so each pass starts again from the
        // same day.
        db->SetProgramDate(day);
        CheckSpec a;
        a.fc = 1000100;
        a.lines = {{1, 1, 40}};
        insertCheck(*db, a);
        db->WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Z Raporu Alındığında Gün Bitmesede Tarihi Ilerlet"),
                         c.evenBeforeMidnight);
        db->WriteSetting(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"), c.integration);
        // The clock stands at 01:00 of the program date for offset 0 and at 01:00 of the following
        // day for offset 1. The hour is the same in all rows, so only the calendar day makes the
        // difference.
        clock.set(QDateTime(day.addDays(c.todayOffset), QTime(1, 0)));
        ASSERT_TRUE(runZ());
        EXPECT_EQ(db->ProgramDate(), c.advances ? day.addDays(1) : day);
        // Each pass uses check 1000100 again. The archive has to be emptied, or the copy in the
        // next pass would meet a row with the same key.
        db->exec(QStringLiteral("DELETE FROM FISARSIV"));
        db->exec(QStringLiteral("DELETE FROM FSSTRARV"));
    }
}

TEST_P(ZReportTest, OpenChecksMoveToTheNextDay)
{
    closedDay();
    CheckSpec open;
    open.fc = 1000009;
    open.masano = QStringLiteral("12");
    // A null time leaves the check without a closing time. Together with the table number this
    // makes it an open check among the closed ones of the day.
    open.closedAt = QTime();
    open.lines = {{1, 1, 40}, {2, 1, 5}};
    insertCheck(*db, open);
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Alinirken Acik Adisyonlari Uzat"),
                     QStringLiteral("1"));
    clock.set(QDateTime(day.addDays(1), QTime(0, 30)));
    // The queue follows the order of the questions: password, confirmation, general report, then
    // whether open checks go to the next day. Without the setting written above, the last one
    // would have no question to answer.
    ui.answers << QStringLiteral("4711") << true << true << true; // ..., general, move
    ZReport z(*db, request(true));
    ASSERT_TRUE(z.run({}));
    EXPECT_TRUE(ui.saw(QStringLiteral("Açık Masalar Bir Gün Sonraya Aktarılsın Mı?")));
    // The moved check stays in the working tables with both its lines. Only its date changes,
    // while the closed checks around it are archived.
    expectWorking(1000009, 2);
    EXPECT_EQ(db->value(QStringLiteral("SELECT TARIH FROM ADISYON WHERE FISCOUNTER = 1000009")).toDateTime().date(),
              day.addDays(1));
    // The day is empty now, so the date moved on and the open check is on it.
    EXPECT_EQ(db->ProgramDate(), day.addDays(1));
    expectArchived(1000001, 2);
}

// A terminal that holds the open check while the Z moves it to the next day loses its
// next write: it is told and goes on with the check as the Z left it.
TEST_P(ZReportTest, ATerminalHoldingAMovedCheckIsToldAndKeepsTheNewDate)
{
    closedDay();
    CheckSpec open;
    open.fc = 1000009;
    open.masano = QStringLiteral("12");
    open.closedAt = QTime();
    open.lines = {{1, 1, 40}};
    insertCheck(*db, open);
    db->WriteSetting(QStringLiteral("X Raporu"),
                     QStringLiteral("Z Raporu Alinirken Acik Adisyonlari Uzat"),
                     QStringLiteral("1"));
    // The second terminal gets its own scripted interface, so a message to the waiter cannot be
    // mistaken for one shown to the cashier who runs the report.
    ScriptedUi waiterUi;
    // The gateway, the login and the rights are declared before the TFDM built from them, so they
    // are destroyed after it.
    std::unique_ptr<Gateway> terminal = otherTerminal(QStringLiteral("KASA2"), waiterUi);
    Session login;
    login.department = QStringLiteral("1");
    AllowAllRights rights;
    TFDM dm(*terminal, login, rights);
    // The check must be loaded before the report runs. Only then does this terminal hold the old
    // date while the database gets the new one.
    ASSERT_TRUE(dm.LoadCheck(QString(), 1000009));

    clock.set(QDateTime(day.addDays(1), QTime(0, 30)));
    ui.answers << QStringLiteral("4711") << true << true << true; // ..., general, move
    ZReport z(*db, request(true));
    ASSERT_TRUE(z.run({}));

    // The call fails because the row is no longer the one this terminal read. The following lines
    // then show that the failure did not close the check: it is still held, now with the date the
    // report gave it.
    ASSERT_FALSE(dm.setCheckName(QStringLiteral("AHMET"), QString()));
    EXPECT_TRUE(waiterUi.saw(checkChangedElsewhereText()))
        << waiterUi.texts().join(QStringLiteral(" / ")).toStdString();
    ASSERT_TRUE(dm.hasCheck());
    EXPECT_EQ(dm.header().value(QStringLiteral("TARIH")).toDateTime().date(), day.addDays(1));
    // The name typed is put back on the fresh copy and saved with the check's new date.
    ASSERT_TRUE(dm.SaveCheck());
    EXPECT_EQ(db->value(QStringLiteral("SELECT ADISYONNO FROM ADISYON WHERE FISCOUNTER = 1000009"))
                  .toString(),
              QStringLiteral("AHMET"));
    // Saving the name must not write the old date back. That would return the check to a day that
    // is already closed.
    EXPECT_EQ(db->value(QStringLiteral("SELECT TARIH FROM ADISYON WHERE FISCOUNTER = 1000009"))
                  .toDateTime()
                  .date(),
              day.addDays(1));
}

TEST_P(ZReportTest, OpenChecksStopTheReport)
{
    closedDay();
    CheckSpec open;
    open.fc = 1000009;
    open.masano = QStringLiteral("12");
    // The table number is enough to make this check count as open; its closing time is left at the
    // default.
    open.lines = {{1, 1, 40}};
    insertCheck(*db, open);
    answerZ();
    ZReport z(*db, request());
    EXPECT_FALSE(z.run({}));
    EXPECT_TRUE(ui.saw(QStringLiteral("Açık Adisyonlar Var Once Onları Kapatınız")));
    expectWorking(1000001, 2);
    expectWorking(1000009, 1);
    // The report stops before it records anything. The closed check, the open check and the empty
    // XRAP table together show that the refusal leaves no partial day end behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XRAP")), 0);
}

TEST_P(ZReportTest, OpenChecksDeletedOrKept)
{
    // The open check is deleted only when the setting allows it and the cashier agrees. The other
    // two rows each take away one of these conditions.
    struct Case
    {
        QString allowDelete;
        bool answer;
        bool deleted;
    } cases[] = {{QStringLiteral("1"), true, true}, {QStringLiteral("0"), true, false}, {QStringLiteral("1"), false, false}};
    // Turns off the rule that open checks stop the report. With it on, the run would end as in the
    // test before and never reach the choice between deleting and keeping.
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Alınırken Açık Adisyon Varsa Durdur"),
                     QStringLiteral("0"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.allowDelete.toStdString() + (c.answer ? " yes" : " no"));
        // Check 1000009 is archived by the rows that keep it, so its copy has to go before the
        // same number is used again.
        db->exec(QStringLiteral("DELETE FROM FISARSIV"));
        db->exec(QStringLiteral("DELETE FROM FSSTRARV"));
        CheckSpec open;
        open.fc = 1000009;
        open.masano = QStringLiteral("12");
        open.lines = {{1, 1, 40}};
        insertCheck(*db, open);
        db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Alınırken Açık Adisyonları Sil"), c.allowDelete);
        ui.answers << QStringLiteral("4711") << true << c.answer;
        ZReport z(*db, request());
        ASSERT_TRUE(z.run({}));
        // Whether deleted or kept, the check must be gone from the working tables. Only the
        // archive tells the two outcomes apart: 0 rows when deleted, 1 head and 1 line when kept.
        const Placement p = placementOf(*db, 1000009);
        EXPECT_EQ(p.working + p.workingLines, 0);
        // Kept open checks are archived with the rest of the day.
        EXPECT_EQ(p.archived, c.deleted ? 0 : 1);
        EXPECT_EQ(p.archivedLines, c.deleted ? 0 : 1);
    }
}

TEST_P(ZReportTest, ArchiveOffDeletesWithoutCopy)
{
    closedDay();
    db->WriteSetting(QStringLiteral("Z Raporu"), QStringLiteral("Adisyonları Arsive Kaydet"), QStringLiteral("0"));
    ASSERT_TRUE(runZ());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FISARSIV")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FSSTRARV")), 0);
    // The working rows are removed although no copy was made, so with this setting the checks of
    // the reported department are in neither place afterwards.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE DEPKODU = '1'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR")), 1); // department 2's line
    // The stock is posted all the same.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS")), 2);
}

TEST_P(ZReportTest, FoodAndDrinkGoToSeparateVouchers)
{
    CheckSpec sale;
    sale.fc = 1000001;
    sale.modano = QStringLiteral("101");
    // The fourth value of a line is the discount as a fraction and the fifth its mark. Product 1
    // is food, products 2 and 4 go with the drinks, and the line with product -1 is only a note.
    sale.lines = {{1, 2, 40, 0.25}, {2, 1, 5}, {4, 2, 3}, {-1, 0, 0, 0, QStringLiteral("not")}};
    insertCheck(*db, sale);
    CheckSpec gift;
    gift.fc = 1000002;
    gift.tur = QStringLiteral("IKRAM");
    gift.lines = {{2, 3, 5}};
    insertCheck(*db, gift);
    CheckSpec staff; // a personnel check without lines: no voucher
    staff.fc = 1000003;
    staff.tur = QStringLiteral("PERSONEL");
    insertCheck(*db, staff);
    ASSERT_TRUE(runZ());

    const Rows h = db->query(QStringLiteral("SELECT DEPOFISID, ISLEM, CDEPOID, TTUTAR, YETKILI, GSKODU, CSKODU, SDEPART, "
                                            "SUBEID, TARIH FROM DEPOFIS ORDER BY DEPOFISID"));
    ASSERT_EQ(h.count(), 3);
    struct Expected
    {
        // Food: 2 x 40 less a quarter is 60. Drinks: 1 x 5 + 2 x 3 = 11. The complimentary check:
        // 3 x 5 = 15. The personnel check has no lines and adds no row, so three vouchers are
        // expected.
        const char *islem, *depot;
        double total;
    } expected[] = {{"SATIS", "D1", 60}, {"SATIS", "D2", 11}, {"IKRAM", "D2", 15}};
    QSet<qint64> numbers;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.value(i, QStringLiteral("ISLEM")).toString(), QLatin1String(expected[i].islem));
        EXPECT_EQ(h.value(i, QStringLiteral("CDEPOID")).toString(), QLatin1String(expected[i].depot));
        EXPECT_NEAR(h.value(i, QStringLiteral("TTUTAR")).toDouble(), expected[i].total, 1e-9);
        EXPECT_EQ(h.value(i, QStringLiteral("YETKILI")).toString(), QStringLiteral("KASIYER"));
        EXPECT_EQ(h.value(i, QStringLiteral("GSKODU")).toString(), QStringLiteral("01"));
        EXPECT_EQ(h.value(i, QStringLiteral("CSKODU")).toString(), QStringLiteral("01"));
        EXPECT_EQ(h.value(i, QStringLiteral("SDEPART")).toString(), QStringLiteral("1"));
        EXPECT_EQ(h.value(i, QStringLiteral("SUBEID")).toInt(), 1);
        EXPECT_EQ(h.value(i, QStringLiteral("TARIH")).toDateTime().date(), day);
        numbers.insert(h.value(i, QStringLiteral("DEPOFISID")).toLongLong());
    }
    EXPECT_EQ(numbers.size(), 3);
    // The line carries the price after discount, 40 x 0.75 = 30, in all three price columns.
    // YETKILI differs between the tables: the head has the cashier of the request, the line the
    // 101 set as modano of the check.
    const Rows l = db->query(QStringLiteral("SELECT STOKID, MIKTAR, FMIKTAR, BFIYAT, SFIYAT, FBFIYAT, YETKILI FROM DEPOFISISL "
                                            "WHERE DEPOFISID = ? ORDER BY STOKID"),
                             {h.value(0, QStringLiteral("DEPOFISID"))});
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l.value(0, QStringLiteral("STOKID")).toInt(), 1);
    EXPECT_EQ(l.value(0, QStringLiteral("MIKTAR")).toDouble(), 2);
    EXPECT_EQ(l.value(0, QStringLiteral("FMIKTAR")).toDouble(), 2);
    EXPECT_NEAR(l.value(0, QStringLiteral("BFIYAT")).toDouble(), 30, 1e-9);
    EXPECT_NEAR(l.value(0, QStringLiteral("SFIYAT")).toDouble(), 30, 1e-9);
    EXPECT_NEAR(l.value(0, QStringLiteral("FBFIYAT")).toDouble(), 30, 1e-9);
    EXPECT_EQ(l.value(0, QStringLiteral("YETKILI")).toString(), QStringLiteral("101"));
    // Drinks and the product without a food mark share the drink voucher; the note line is not posted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFISISL WHERE DEPOFISID = ?"), {h.value(1, QStringLiteral("DEPOFISID"))}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFISISL WHERE STOKID = -1")), 0);
    EXPECT_TRUE(ui.saw(QStringLiteral("SATIS   Fişleri İşleniyor")));
    // This fails only if the personnel message was shown and a personnel voucher exists as well.
    // The message alone is accepted, as the check is there but has no lines to post.
    EXPECT_FALSE(ui.saw(QStringLiteral("PERSONEL   Fişleri İşleniyor")) && count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS WHERE ISLEM = 'PERSONEL'")) > 0);
}

TEST_P(ZReportTest, ComplimentaryLinesApartAndConsumptionVouchers)
{
    db->WriteSetting(QStringLiteral("Z Raporu"), QStringLiteral("Satir Ikramlarini Ayir"), QStringLiteral("1"));
    db->WriteSetting(QStringLiteral("Z Raporu"), QStringLiteral("DEPOFIS yerine TUKETIMFIS i kullan"), QStringLiteral("1"));
    CheckSpec sale;
    sale.fc = 1000001;
    // One SATIS check with one paid line and one line marked IKRAM. With the lines kept apart, the
    // second goes to a voucher of type IKRAM although its check is a sale.
    sale.lines = {{1, 1, 40}, {2, 1, 0, 0, QStringLiteral("IKRAM")}};
    insertCheck(*db, sale);
    ASSERT_TRUE(runZ());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS")), 0);
    // The consumption table takes the place of DEPOFIS but keeps the column name DEPOFISID, so
    // ordering by it gives the vouchers in number order here too.
    const Rows h = db->query(QStringLiteral("SELECT ISLEM, CDEPOID FROM TUKETIMFIS ORDER BY DEPOFISID"));
    ASSERT_EQ(h.count(), 2);
    EXPECT_EQ(h.value(0, QStringLiteral("ISLEM")).toString(), QStringLiteral("SATIS"));
    EXPECT_EQ(h.value(0, QStringLiteral("CDEPOID")).toString(), QStringLiteral("D1"));
    EXPECT_EQ(h.value(1, QStringLiteral("ISLEM")).toString(), QStringLiteral("IKRAM"));
    EXPECT_EQ(h.value(1, QStringLiteral("CDEPOID")).toString(), QStringLiteral("D2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TUKETIMFISISL")), 2);
}

TEST_P(ZReportTest, RepeatedReportWithNothingLeft)
{
    closedDay();
    ASSERT_TRUE(runZ());
    const qint64 archived = count(QStringLiteral("SELECT COUNT(*) FROM FISARSIV"));
    const qint64 vouchers = count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS"));
    // The ZRP file name holds the time down to the second. Without this step the second report
    // would use the name of the first, and the folder could not hold two files at the end.
    clock.advanceSecs(1);
    answerZ();
    ZReport again(*db, request());
    ASSERT_TRUE(again.run({QStringLiteral("X RAPORU")}));
    // A second report on an empty day is valid: it succeeds, archives no check and posts no stock,
    // yet it leaves its own XRAP row and its own file.
    EXPECT_EQ(again.archivedChecks(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FISARSIV")), archived);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS")), vouchers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XRAP")), 2);
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/ZRAP")).entryList(QDir::Files).size(), 2);
}

TEST_P(ZReportTest, PasswordRules)
{
    closedDay();
    // Wrong password: nothing happens.
    ui.answers << QStringLiteral("1234");
    EXPECT_FALSE(ZReport(*db, request()).run({}));
    // No password set by the installation: no Z report at all.
    db->WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Z Raporu Şifresi"), QString());
    ui.answers << QStringLiteral("");
    EXPECT_FALSE(ZReport(*db, request()).run({}));
    EXPECT_TRUE(ui.saw(QStringLiteral("Z Raporu Şifresi Tanımlanmamış")));
    // Without the operation right nothing is asked.
    ZReport noRight(*db, request());
    noRight.hasRight = [] { return false; };
    // Earlier runs in this test have asked for the password already, so the number of text
    // questions is compared before and after instead of with zero.
    const int asked = ui.texts(QStringLiteral("text")).size();
    EXPECT_FALSE(noRight.run({}));
    EXPECT_EQ(ui.texts(QStringLiteral("text")).size(), asked);
    // Checked once at the end for all three refusals: none of them moved a check or wrote a report
    // row.
    expectWorking(1000001, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XRAP")), 0);
}

// A failure at any point of the transaction undoes all of it: every check is still
// in the working tables, none in the archive, no voucher, no XRAP row, the sales
// view unchanged, and no XML file is left in the folder.
TEST_P(ZReportTest, FailureAtEachStepLosesNothing)
{
    const QList<qint64> checks = closedDay();
    // The XML files and the transfer to the head office are optional steps. They are switched on
    // so that the report reaches the points "xml" and "head-office"; a point never reached would
    // provoke no failure.
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Alinirken Adisyonlari XML Kaydet"), QStringLiteral("1"));
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Satislari Merkeze Gonder"), QStringLiteral("1"));
    const auto before = salesPerDay(*db);
    const char *points[]
        = {"keys",  "archive-checks", "archive-lines", "xml",  "stock-voucher", "stock-lines",
           "stock", "delete-lines",   "delete-checks", "xrap", "head-office",   "commit"};
    for (const char *point : points) {
        SCOPED_TRACE(point);
        // A failed run may leave answers unused. They would be taken as the password of the next
        // pass.
        ui.answers.clear();
        ui.answers << QStringLiteral("4711") << true << true;
        // A failure in these two steps does not end the report by itself but asks the cashier
        // first. Answering yes cancels the report, so that these points too must undo everything.
        if (QLatin1String(point) == QLatin1String("stock-voucher")
            || QLatin1String(point) == QLatin1String("stock-lines"))
            ui.answers << true; // "cancel the Z report" at the stock question
        ZReport z(*db, request(true));
        // The hook is called with the name of each step. Updating a table that does not exist
        // makes the database itself raise the error inside the running transaction, so the report
        // handles it like a real failure of that step.
        z.onStep = [&](const QString &p) {
            if (p == QLatin1String(point))
                db->exec(QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1"));
        };
        EXPECT_FALSE(z.run({QStringLiteral("X")}));
        EXPECT_FALSE(z.running());
        EXPECT_TRUE(ui.texts(QStringLiteral("pos")).last().startsWith(QStringLiteral("Z Raporu Alınamadı.")));
        // The checks are not inserted again between passes. Each pass depends on the one before
        // having put everything back, so one incomplete undo shows up in the following points as
        // well.
        expectWorking(1000001, 2);
        expectWorking(1000002, 1);
        expectWorking(2000001, 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFISISL")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XRAP")), 0);
        EXPECT_EQ(salesPerDay(*db), before);
        EXPECT_EQ(db->ProgramDate(), day);
        // Hidden files are listed too, so that a leftover temporary file is found even if its name
        // hides it.
        EXPECT_EQ(QDir(home.path() + QStringLiteral("/XML")).entryList(QDir::Files | QDir::Hidden),
                  QStringList());
    }
    // And the same day then closes cleanly (without the head-office procedure, which
    // this database does not have).
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Satislari Merkeze Gonder"), QStringLiteral("0"));
    ui.answers.clear();
    answerZ(true);
    ZReport z(*db, request(true));
    ASSERT_TRUE(z.run({QStringLiteral("X")}));
    for (qint64 fc : checks)
        EXPECT_EQ(placementOf(*db, fc).archived, 1);
    EXPECT_EQ(salesPerDay(*db), before);
}

// A failed voucher the cashier chooses to pass over is logged and undone alone; the
// day is archived.
TEST_P(ZReportTest, StockFailureCanBePassedOver)
{
    closedDay();
    // The third answer goes to the stock question, which asks whether to cancel. No therefore
    // means that the day end goes on.
    ui.answers << QStringLiteral("4711") << true << false;
    ZReport z(*db, request());
    int failures = 0;
    z.onStep = [&](const QString &p) {
        // The counter is touched only when the step name matches, so the first voucher fails and
        // the later ones pass. This is what shows that the undo is limited to the failed voucher.
        if (p == QLatin1String("stock-voucher") && failures++ == 0)
            db->exec(QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1"));
    };
    ASSERT_TRUE(z.run({}));
    // The confirmation of the report is not recorded under "yesno", so the first entry of a
    // department report is already the stock question.
    EXPECT_TRUE(ui.texts(QStringLiteral("yesno")).first().startsWith(
        QStringLiteral("Stoktan düşerken hata oluştu; Z Raporu alma işlemini iptal etmek ister misiniz ? ")));
    expectArchived(1000001, 2);
    // The food voucher failed; the drink voucher stands.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS WHERE CDEPOID = 'D1'")), 0);
}

// Voucher lines that cannot be written take every voucher head of the run with them
// when the cashier goes on: no voucher stands without its lines, and the day closes.
TEST_P(ZReportTest, FailedVoucherLinesUndoTheirHeads)
{
    closedDay();
    answerZ(true);
    ui.answers << false; // go on at the stock question
    ZReport z(*db, request(true));
    z.onStep = [&](const QString &p) {
        if (p == QLatin1String("stock-lines"))
            db->exec(QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1"));
    };
    ASSERT_TRUE(z.run({}));
    // The two entries are the question of the general form and the stock question. A third would
    // mean that the failure was asked about once per voucher and not once for the run.
    ASSERT_EQ(ui.texts(QStringLiteral("yesno")).size(), 2);
    EXPECT_TRUE(ui.texts(QStringLiteral("yesno"))
                    .last()
                    .startsWith(QStringLiteral("Stoktan düşerken hata oluştu; Z Raporu alma "
                                               "işlemini iptal etmek ister misiniz ? ")));
    expectArchived(1000001, 2);
    expectArchived(2000001, 1);
    // The voucher heads were written before the step that failed. None remaining shows that going
    // on undoes them too, while the archived checks above stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFISISL")), 0);
}

// Every line goes to the voucher of its own department, date, type and depot, the
// vouchers' lines one voucher after the other, each in the order of its check lines.
TEST_P(ZReportTest, EachLineLandsInItsOwnVoucher)
{
    db->WriteSetting(QStringLiteral("Z Raporu"), QStringLiteral("Satir Ikramlarini Ayir"),
                     QStringLiteral("1"));
    CheckSpec a;
    a.fc = 1000001;
    // The quantities in this test are different primes, so each line can be recognised in the
    // result by its quantity alone. Food, drink and complimentary lines are mixed on purpose, so
    // the order in the check differs from the order of the vouchers.
    a.lines = {{2, 7, 5}, {1, 2, 40}, {1, 3, 40, 0, QStringLiteral("IKRAM")}, {4, 5, 10}};
    insertCheck(*db, a);
    CheckSpec staff;
    staff.fc = 1000002;
    staff.tur = QStringLiteral("PERSONEL");
    staff.lines = {{1, 11, 40}, {2, 13, 5}};
    insertCheck(*db, staff);
    CheckSpec bar;
    bar.fc = 2000001;
    bar.dep = QStringLiteral("2");
    bar.lines = {{1, 17, 40}, {2, 19, 5}};
    insertCheck(*db, bar);
    ASSERT_TRUE(runZ(true));

    // Ordering by the line number alone shows the order in which the lines were written, so a line
    // put in the wrong place is noticed as well as one in the wrong voucher.
    const Rows l = db->query(
        QStringLiteral("SELECT H.SDEPART, H.ISLEM, H.CDEPOID, L.STOKID, L.MIKTAR FROM DEPOFISISL L "
                       "JOIN DEPOFIS H ON H.DEPOFISID = L.DEPOFISID ORDER BY L.DEPOFISISLID"));
    QStringList got;
    for (int i = 0; i < l.count(); ++i)
        got << QStringLiteral("%1 %2 %3 %4x%5")
                   .arg(l.value(i, QStringLiteral("SDEPART")).toString(),
                        l.value(i, QStringLiteral("ISLEM")).toString(),
                        l.value(i, QStringLiteral("CDEPOID")).toString().trimmed(),
                        l.value(i, QStringLiteral("STOKID")).toString())
                   .arg(l.value(i, QStringLiteral("MIKTAR")).toDouble());
    // Product 2 is the first line of its check but comes second, after the food voucher; within
    // the D2 voucher 2x7 stays ahead of 4x5. Department 2 has no depot, which leaves the double
    // space, yet its food and drink still go to separate vouchers.
    EXPECT_EQ(
        got,
        (QStringList {"1 SATIS D1 1x2", "1 SATIS D2 2x7", "1 SATIS D2 4x5", "1 PERSONEL D1 1x11",
                      "1 PERSONEL D2 2x13", "1 IKRAM D1 1x3", "2 SATIS  1x17", "2 SATIS  2x19"}));
    // Each voucher's total is the sum of its own lines.
    EXPECT_EQ(
        count(QStringLiteral(
            "SELECT COUNT(*) FROM DEPOFIS H WHERE ABS(H.TTUTAR - (SELECT SUM(L.BFIYAT * L.MIKTAR) "
            "FROM DEPOFISISL L WHERE L.DEPOFISID = H.DEPOFISID)) > 0.001")),
        0);
    // Five vouchers belong to department 1 (two SATIS, two PERSONEL, one IKRAM) and two to
    // department 2. The last two agree in department, type and empty depot, so they cannot be
    // counted from the text above.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPOFIS")), 7);
}

TEST_P(ZReportTest, XmlFilesHoldTheDay)
{
    closedDay();
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Alinirken Adisyonlari XML Kaydet"), QStringLiteral("1"));
    ASSERT_TRUE(runZ());
    // The file as a rowset reader takes it: the schema section first, naming every
    // column with its number and type, then one z:row per record.
    struct Rowset
    {
        QStringList columns; // in rs:number order
        QHash<QString, QString> types, lengths;
        QList<QHash<QString, QString>> rows;
    };
    // Elements are matched by namespace and local name, so the prefixes the writer chooses do not
    // matter.
    const QString s = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
    const QString dt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
    const QString rs = QStringLiteral("urn:schemas-microsoft-com:rowset");
    // Reads one file into a Rowset and checks its structure on the way. It returns a value, so
    // only EXPECT can be used inside; ASSERT needs a function returning void.
    auto read = [&](const QString &file) {
        Rowset out;
        QFile f(home.path() + QStringLiteral("/XML/") + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QXmlStreamReader r(&f);
        // The datatype element follows inside its AttributeType and does not name the column
        // itself, so the last name seen is kept for it.
        QString column;
        bool inData = false, schemaSeen = false;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = r.attributes();
            if (r.namespaceUri() == s && r.name() == QLatin1String("Schema")) {
                EXPECT_EQ(a.value(QStringLiteral("id")), QLatin1String("RowsetSchema"));
                schemaSeen = true;
            } else if (r.namespaceUri() == s && r.name() == QLatin1String("AttributeType")) {
                column = a.value(QStringLiteral("name")).toString();
                // The column is not in the list yet at this point: for the first one the size is 0
                // and the number must be 1. A gap or a repeated number fails at the column where
                // it occurs.
                EXPECT_EQ(a.value(rs, QStringLiteral("number")).toInt(), out.columns.size() + 1)
                    << column.toStdString();
                out.columns << column;
            } else if (r.namespaceUri() == s && r.name() == QLatin1String("datatype")) {
                out.types[column] = a.value(dt, QStringLiteral("type")).toString();
                out.lengths[column] = a.value(dt, QStringLiteral("maxLength")).toString();
            } else if (r.namespaceUri() == rs && r.name() == QLatin1String("data")) {
                EXPECT_TRUE(schemaSeen) << "schema before data";
                inData = true;
            } else if (r.namespaceUri() == QLatin1String("#RowsetSchema")
                       && r.name() == QLatin1String("row")) {
                EXPECT_TRUE(inData);
                QHash<QString, QString> row;
                for (const QXmlStreamAttribute &at : a) {
                    // A row may leave columns out but must not bring one the schema has not
                    // declared.
                    EXPECT_TRUE(out.columns.contains(at.name().toString()))
                        << at.name().toString().toStdString();
                    row[at.name().toString()] = at.value().toString();
                }
                out.rows << row;
            }
        }
        // The reader also reports its end when it meets malformed XML, so without this check a
        // broken file would look like a short one.
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
        return out;
    };
    const Rowset checks = read(QStringLiteral("ADISYON115122026231005.XML"));
    ASSERT_EQ(checks.rows.size(), 2);
    EXPECT_EQ(checks.rows[0].value("FISCOUNTER"), "1000001");
    EXPECT_EQ(checks.rows[1].value("FISCOUNTER"), "1000002");
    EXPECT_EQ(checks.rows[0].value("TARIH"), "2026-12-15T00:00:00");
    EXPECT_TRUE(checks.rows[0].value("MASANO").startsWith('Z'));
    struct Type
    {
        const char *column, *type, *length;
    } types[] = {{"FISCOUNTER", "int", "4"},
                 {"MASANO", "string", "10"},
                 {"TARIH", "dateTime", "16"},
                 {"TOPLAM", "float", "8"},
                 {"FISLI", "boolean", "2"}};
    for (const Type &t : types) {
        SCOPED_TRACE(t.column);
        EXPECT_EQ(checks.types.value(t.column), t.type);
        EXPECT_EQ(checks.lengths.value(t.column), t.length);
    }
    // A number reads back as the number stored; a null column is left out of its row.
    bool ok = false;
    const double total = checks.rows[0].value("TOPLAM").toDouble(&ok);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(
        total, db->value("SELECT TOPLAM FROM FISARSIV WHERE FISCOUNTER = 1000001").toDouble());
    // Looking at both the row and the schema separates a null value, which is only left out of the
    // row, from a column missing altogether.
    EXPECT_FALSE(checks.rows[0].contains("FUNVANI"));
    EXPECT_TRUE(checks.columns.contains("FUNVANI"));

    const Rowset lines = read(QStringLiteral("ADSSATIR115122026231005.XML"));
    // Department 1 has two lines in check 1000001 and one in check 1000002. The line of department
    // 2 must not appear.
    EXPECT_EQ(lines.rows.size(), 3);
    EXPECT_EQ(lines.types.value("ADET"), "float");
    EXPECT_EQ(lines.types.value("FISCOUNTER"), "int");
    // Only the two files: no temporary file stays.
    EXPECT_EQ(
        QDir(home.path() + QStringLiteral("/XML")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Another terminal keeps closing checks of the same department while Z reports run:
// every check ends up in exactly one place with its lines, and no sale is lost.
TEST_P(ZReportTest, OtherTerminalClosingChecksMeanwhile)
{
    closedDay();
    // These are the sales of closedDay(), 125 in all. Department 2 is included, since its check
    // stays in the working tables and still counts for the day.
    double expectedSales = 80 + 5 + 30 + 10;
    // Guards the list of checks shared with the other thread. Between starting and joining that
    // thread the test uses no ASSERT, because an early return would destroy a thread still
    // joinable and end the program.
    std::mutex m;
    QList<qint64> made;
    std::atomic<bool> stop{false};
    std::atomic<double> madeSales{0};
    const DbConfig cfg = database->config();
    const QString homePath = home.path();
    // The thread has its own clock, interface and gateway and shares only the database settings,
    // as a second terminal would.
    std::thread other([&] {
        ManualClock c2(QDateTime(day, QTime(23, 0)));
        ScriptedUi u2;
        Gateway g2(homePath, Host{QStringLiteral("KASA2"), QStringLiteral("t2")}, c2, u2);
        g2.useConfig(cfg);
        // The limit of 400 keeps the numbers between 1500000 and 1500399, clear of the checks of
        // closedDay(). The stop flag usually need not wait for it.
        for (int i = 0; i < 400 && !stop; ++i) {
            CheckSpec c;
            c.fc = 1500000 + i;
            c.lines = {{1, 1, 40}, {2, 1, 5}};
            try {
                const double t = insertCheck(g2, c);
                std::lock_guard l(m);
                // The number and the amount are added only after the insert has returned. A check
                // refused by a busy database is expected neither in the tables nor in the sales.
                made << c.fc;
                madeSales = madeSales + t;
            } catch (const SqlFailure &) {
                // busy: that check was not written at all
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    int reports = 0;
    for (int i = 0; i < 4; ++i) {
        // The pause gives the other terminal time to write checks between two reports, so that
        // later reports have something new to archive.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        answerZ();
        ZReport z(*db, request());
        if (z.run({}))
            ++reports;
        clock.advanceSecs(1);
    }
    stop = true;
    // After the join no further check can appear, so the list and the total read below are final.
    other.join();
    EXPECT_EQ(reports, 4);
    std::lock_guard l(m);
    EXPECT_GT(made.size(), 0);
    QList<qint64> all = made;
    all << 1000001 << 1000002 << 2000001;
    int archived = 0;
    for (qint64 fc : all) {
        const Placement p = placementOf(*db, fc);
        // Exactly one place is allowed: 0 would be a lost check, 2 one copied but not deleted. The
        // lines below depend on this to know which side to look at.
        ASSERT_EQ(p.working + p.archived, 1) << fc;
        // Check 1000001 and those of the other terminal have two lines; 1000002 and 2000001 have
        // one.
        const int lines = fc == 1000001 || (fc >= 1500000 && fc < 2000000) ? 2 : 1;
        EXPECT_EQ(p.working ? p.workingLines : p.archivedLines, lines) << fc;
        EXPECT_EQ(p.working ? p.archivedLines : p.workingLines, 0) << fc;
        archived += p.archived;
    }
    // Department 1 of closedDay() gives only two archived checks. More than two proves that at
    // least one check written meanwhile was caught by a report.
    EXPECT_GT(archived, 2);
    const auto sales = salesPerDay(*db);
    EXPECT_NEAR(sales.value(day), expectedSales + madeSales, 1e-6);
}

// Adds nothing to the shared fixture; its own type gives these tests their own suite.
// ArchiveOldChecks() takes only the database, with no request, password or confirmation.
class ArchiveOldChecksTest : public DayEndTest
{
};

TEST_P(ArchiveOldChecksTest, MovesEveryCheckBeforeTheProgramDate)
{
    CheckSpec old;
    old.fc = 1000001;
    old.tarih = day.addDays(-40);
    old.masano = QStringLiteral("7"); // still open: it goes all the same
    old.lines = {{1, 1, 40}, {2, 2, 5}};
    insertCheck(*db, old);
    // Copied before the number and date are changed, so it has the same table number and the same
    // two lines. This makes the four archived lines expected near the end.
    CheckSpec older = old;
    older.fc = 1000002;
    older.tarih = day.addDays(-400);
    insertCheck(*db, older);
    CheckSpec today;
    today.fc = 1000003;
    today.lines = {{1, 1, 40}};
    insertCheck(*db, today);
    const auto before = salesPerDay(*db);
    QList<bool> inTransaction;
    ui.onProgress = [&](const QString &) { inTransaction << db->inTransaction(); };
    ASSERT_TRUE(ArchiveOldChecks(*db));
    EXPECT_TRUE(ui.saw(QStringLiteral("Eski Tarihli Adisyonlar Arşivlendi")));
    const QString t = QStringLiteral("Eski Tarihli Adisyonlar Arşivleniyor|");
    // Here the lines are copied and deleted before the checks themselves. The number in brackets
    // is that of the checks, 2, also in the steps that handle the four lines.
    EXPECT_EQ(ui.progress,
              (QStringList {t + "Eski Tarihli Adisyonlar Seçiliyor|0/5",
                            t + "Satırlar Arşive Kopyalanıyor (2 Adisyon)|1/5",
                            t + "Satırlar Siliniyor (2 Adisyon)|2/5",
                            t + "Adisyonlar Arşive Kopyalanıyor (2 Adisyon)|3/5",
                            t + "Adisyonlar Siliniyor (2 Adisyon)|4/5",
                            t + "Eski Tarihli Adisyonlar Arşivlendi (2 Adisyon)|5/5", "end"}));
    // Five steps run inside the transaction; the sixth message comes after the commit, so success
    // is not announced before it is final.
    EXPECT_EQ(inTransaction, (QList<bool> {true, true, true, true, true, false}));
    EXPECT_EQ(ui.lastPosColour, QStringLiteral("green"));
    EXPECT_EQ(placementOf(*db, 1000001).archivedLines, 2);
    EXPECT_EQ(placementOf(*db, 1000002).archived, 1);
    EXPECT_EQ(placementOf(*db, 1000003).working, 1);
    EXPECT_EQ(placementOf(*db, 1000001).working, 0);
    // The person and kitchen marks travel with the lines here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FSSTRARV WHERE H = 3 AND SIP = 1")), 4);
    EXPECT_EQ(salesPerDay(*db), before);
}

TEST_P(ArchiveOldChecksTest, FailureKeepsEverythingInPlace)
{
    CheckSpec old;
    old.fc = 1000001;
    old.tarih = day.addDays(-3);
    old.lines = {{1, 1, 40}};
    insertCheck(*db, old);
    // Two old checks are needed: 1000001 could be archived without trouble, and the test shows
    // that it is held back together with the one that clashes.
    CheckSpec clash = old;
    clash.fc = 1000002;
    insertCheck(*db, clash);
    // A stray archive row with the same key makes the copy fail half-way.
    db->exec(QStringLiteral("INSERT INTO FISARSIV (FISCOUNTER, TARIH) VALUES (1000002, ?)"), {day.addDays(-3)});
    EXPECT_FALSE(ArchiveOldChecks(*db));
    EXPECT_TRUE(ui.texts(QStringLiteral("pos")).last().startsWith(
        QStringLiteral("Eski Tarihli Adisyonlar Arşivlenemedi! Hata : ")));
    // By the order of the steps the lines are already copied and deleted when the copy of the
    // checks fails. One working line here and an empty FSSTRARV below therefore show that both
    // steps were undone.
    EXPECT_EQ(placementOf(*db, 1000001).working, 1);
    EXPECT_EQ(placementOf(*db, 1000001).workingLines, 1);
    EXPECT_EQ(placementOf(*db, 1000001).archived, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FSSTRARV")), 0);
}

} // namespace

// A TEST_P body only describes a test and runs once its suite is instantiated. A new fixture in
// this document needs its own line here.
ZADU_DB_TEST_SUITE(ZReportTest);
ZADU_DB_TEST_SUITE(ArchiveOldChecksTest);
