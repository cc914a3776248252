// Two terminals on one check, interleaved step by step: each terminal has its own
// gateway, TFDM and payment session on the same database. After every script nothing
// ordered is lost or doubled, no line is left without its check, the receipt numbers of
// closed checks have no gaps, and the terminal that lost was told.

#include "check/checkconflict.h"
#include "paymentfixture.h"

#include <QMap>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace zadu;
using namespace zadu::test;

namespace {

// One terminal: its own gateway, Ui, check module and payment session.
struct Terminal
{
    Terminal(std::unique_ptr<Gateway> g, ScriptedUi &ui, const Session &l, Rights &rights,
             PaymentServices s)
        : db(std::move(g))
        , ui(ui)
        , login(l)
        , dm(*db, login, rights)
        , pay(dm, rights, s)
    {
    }
    std::unique_ptr<Gateway> db;
    ScriptedUi &ui;
    Session login;
    TFDM dm;
    PaymentSession pay;
};

enum class Op {
    Load, // LoadCheck of the shared check
    Raise, // "A&rtır" on the first line
    Delete, // "Sil" on the first line
    AddSoup, // product 1 (Çorba, 10.00) as a new line
    AddAyran, // product 3 (Ayran, 5.00)
    Save, // SaveCheck
    Close, // full amount in cash, "&Yazdır+Kapat"
};

struct Step
{
    int terminal; // 0 or 1
    Op op;
    bool succeeds; // what the step must return
};

struct Script
{
    const char *name;
    QList<Step> steps;
    // Quantity per product on the check afterwards (what the accepted steps ordered).
    QMap<qint64, double> quantities;
    int loser; // terminal that must have been told (-1: none)
    bool closed; // the check is closed afterwards
};

} // namespace

class TwoTerminals : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Session other = login;
        other.cashier = QStringLiteral("K1");
        t[0] = std::make_unique<Terminal>(otherTerminal(QStringLiteral("T1"), ui1), ui1, login,
                                          rights, services);
        t[1] = std::make_unique<Terminal>(otherTerminal(QStringLiteral("T2"), ui2), ui2, other,
                                          rights, services);
    }

    // A check on `table` with one Köfte (30.00), saved by the fixture's own terminal.
    qint64 sharedCheck(const QString &table)
    {
        TFDM::OpenTableRequest r;
        r.tableNo = table;
        r.persons = QStringLiteral("2");
        r.waiterEntry = QStringLiteral("G1:Ali");
        EXPECT_EQ(dm->openTableCheck(r), TFDM::OpenResult::Opened);
        EXPECT_TRUE(dm->AddProduct(2));
        EXPECT_TRUE(dm->SaveCheck());
        const qint64 fis = dm->fisCounter();
        dm->UnloadCheck();
        return fis;
    }

    bool runStep(Terminal &x, Op op, qint64 fis)
    {
        switch (op) {
        case Op::Load:
            return x.dm.LoadCheck(QString(), fis);
        case Op::Raise:
            x.dm.setCurrentLine(0);
            return x.dm.IncreaseLine();
        case Op::Delete:
            x.dm.setCurrentLine(0);
            return x.dm.DeleteLine();
        case Op::AddSoup:
            return x.dm.AddProduct(1);
        case Op::AddAyran:
            return x.dm.AddProduct(3);
        case Op::Save:
            return x.dm.SaveCheck();
        case Op::Close:
            if (!x.dm.SaveCheck())
                return false;
            x.dm.AdisyonToplamHesapla();
            x.pay.open();
            x.pay.fullAmount(PayColumn::Nakit);
            return x.pay.printAndClose();
        }
        return false;
    }

    QString tableInDb(qint64 fis)
    {
        return db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString();
    }

    QMap<qint64, double> quantitiesOn(qint64 fis)
    {
        QMap<qint64, double> out;
        const Rows r = db->query(
            "SELECT STOKID, SUM(ADET) AS Q FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID <> -1 "
            "GROUP BY STOKID HAVING SUM(ADET) <> 0",
            {fis});
        for (int i = 0; i < r.count(); ++i)
            out.insert(r.value(i, "STOKID").toLongLong(), r.value(i, "Q").toDouble());
        return out;
    }

    // Invariants over the whole database.
    void expectSound()
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR S WHERE NOT EXISTS "
                        "(SELECT 1 FROM ADISYON A WHERE A.FISCOUNTER = S.FISCOUNTER)"),
                  0)
            << "lines without their check";
        const Rows r = db->query("SELECT FISNO FROM ADISYON WHERE MASANO LIKE 'Z%' ORDER BY FISNO");
        QList<qint64> numbers;
        for (int i = 0; i < r.count(); ++i)
            numbers << r.value(i, "FISNO").toLongLong();
        for (int i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], i + 1) << "receipt numbers of closed checks gap-free and unique";
        // Every closed check is paid exactly its total, and its payment was posted once.
        const Rows c
            = db->query("SELECT FISCOUNTER, TOPLAM, ONAKIT FROM ADISYON WHERE MASANO LIKE 'Z%'");
        for (int i = 0; i < c.count(); ++i) {
            const qint64 fis = c.value(i, "FISCOUNTER").toLongLong();
            EXPECT_NEAR(c.value(i, "TOPLAM").toDouble(), c.value(i, "ONAKIT").toDouble(), 0.005);
            EXPECT_EQ(
                count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND DEPT = '90'", {fis}), 1);
        }
    }

    ScriptedUi ui1, ui2;
    std::unique_ptr<Terminal> t[2];
};

TEST_P(TwoTerminals, InterleavedScriptsLoseNothingDoubleNothingAndTellTheLoser)
{
    const auto L0 = Step {0, Op::Load, true}, L1 = Step {1, Op::Load, true};
    const QList<Script> scripts = {
        {"both raise one line",
         {L0,
          L1,
          {0, Op::Raise, true},
          {1, Op::Raise, true},
          {0, Op::Save, true},
          {1, Op::Save, false}},
         {{2, 2}},
         1,
         false},
        {"one deletes while the other raises (delete first)",
         {L0,
          L1,
          {0, Op::Delete, true},
          {1, Op::Raise, true},
          {0, Op::Save, true},
          {1, Op::Save, false}},
         {},
         1,
         false},
        {"one deletes while the other raises (raise first)",
         {L0,
          L1,
          {0, Op::Delete, true},
          {1, Op::Raise, true},
          {1, Op::Save, true},
          {0, Op::Save, false}},
         {{2, 2}},
         0,
         false},
        {"both add: the loser's new line is added again on the fresh copy",
         {L0,
          L1,
          {0, Op::AddSoup, true},
          {1, Op::AddAyran, true},
          {0, Op::Save, true},
          {1, Op::Save, false},
          {1, Op::Save, true}},
         {{1, 1}, {2, 1}, {3, 1}},
         1,
         false},
        {"one closes while the other adds",
         {L0, L1, {1, Op::AddAyran, true}, {0, Op::Close, true}, {1, Op::Save, false}},
         {{2, 1}},
         1,
         true},
        {"one adds, then the other closes its stale copy",
         {L0,
          L1,
          {1, Op::AddAyran, true},
          {1, Op::Save, true},
          {0, Op::Close, false},
          {0, Op::Close, true}},
         {{2, 1}, {3, 1}},
         0,
         true},
        {"both close", {L0, L1, {0, Op::Close, true}, {1, Op::Close, false}}, {{2, 1}}, 1, true},
    };
    int table = 10;
    for (const Script &s : scripts) {
        SCOPED_TRACE(s.name);
        const qint64 fis = sharedCheck(QString::number(table++));
        ui1.clear();
        ui2.clear();
        for (int i = 0; i < s.steps.size(); ++i) {
            const Step &st = s.steps[i];
            EXPECT_EQ(runStep(*t[st.terminal], st.op, fis), st.succeeds) << "step " << i;
        }
        EXPECT_EQ(quantitiesOn(fis), s.quantities);
        for (int k = 0; k < 2; ++k) {
            const bool told
                = (k == 0 ? ui1 : ui2).texts("pos").contains(checkChangedElsewhereText());
            EXPECT_EQ(told, k == s.loser) << "terminal " << k;
        }
        EXPECT_EQ(tableInDb(fis).startsWith('Z'), s.closed);
        // The loser holds the check as stored (closed checks are left alone).
        if (s.loser >= 0 && !s.closed) {
            EXPECT_EQ(t[s.loser]->dm.version(),
                      count("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = ?", {fis}));
        }
        t[0]->dm.UnloadCheck();
        t[1]->dm.UnloadCheck();
    }
    expectSound();
}

TEST_P(TwoTerminals, AChangeToALineThatChangedMeanwhileIsRefusedButOtherEditsAreKept)
{
    const qint64 fis = sharedCheck(QStringLiteral("20"));
    ASSERT_TRUE(t[0]->dm.LoadCheck(QString(), fis));
    ASSERT_TRUE(t[1]->dm.LoadCheck(QString(), fis));
    t[0]->dm.setCurrentLine(0);
    ASSERT_TRUE(t[0]->dm.EditLineCell(0, "BIRIMFIYAT", "28"));
    ASSERT_TRUE(t[0]->dm.SaveCheck());
    // Terminal 2 raised the same line and added a soup: the soup survives, the raise not.
    t[1]->dm.setCurrentLine(0);
    ASSERT_TRUE(t[1]->dm.IncreaseLine());
    ASSERT_TRUE(t[1]->dm.AddProduct(1));
    EXPECT_FALSE(t[1]->dm.SaveCheck());
    EXPECT_TRUE(ui2.texts("pos").contains(checkChangedElsewhereText()));
    ASSERT_EQ(t[1]->dm.lineCount(), 2);
    EXPECT_DOUBLE_EQ(t[1]->dm.line(0).num("ADET"), 1);
    EXPECT_DOUBLE_EQ(t[1]->dm.line(0).num("BIRIMFIYAT"), 28);
    EXPECT_DOUBLE_EQ(t[1]->dm.header().num("TOPLAM"), 38); // totals of the fresh copy
    ASSERT_TRUE(t[1]->dm.SaveCheck());
    EXPECT_EQ(quantitiesOn(fis), (QMap<qint64, double> {{1, 1}, {2, 1}}));
    EXPECT_DOUBLE_EQ(db->value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(),
                     38);
}

TEST_P(TwoTerminals, AHeaderChangeOfAStaleCopyIsRefusedAndPutBackOnTheFreshOne)
{
    const qint64 fis = sharedCheck(QStringLiteral("22"));
    ASSERT_TRUE(t[0]->dm.LoadCheck(QString(), fis));
    ASSERT_TRUE(t[1]->dm.LoadCheck(QString(), fis));
    t[0]->dm.setCurrentLine(0);
    ASSERT_TRUE(t[0]->dm.EditLineCell(0, "BIRIMFIYAT", "28"));
    ASSERT_TRUE(t[0]->dm.SaveCheck());
    // Terminal 2 only names the check, on the copy it read before the price change.
    t[1]->dm.header().set("ADISYONNO", QStringLiteral("Ali"));
    EXPECT_FALSE(t[1]->dm.SaveCheck());
    EXPECT_TRUE(ui2.texts("pos").contains(checkChangedElsewhereText()));
    EXPECT_TRUE(db->value("SELECT ADISYONNO FROM ADISYON WHERE FISCOUNTER = ?", {fis})
                    .toString()
                    .isEmpty());
    EXPECT_DOUBLE_EQ(t[1]->dm.line(0).num("BIRIMFIYAT"), 28);
    EXPECT_EQ(t[1]->dm.header().str("ADISYONNO"), QStringLiteral("Ali"));
    ASSERT_TRUE(t[1]->dm.SaveCheck());
    EXPECT_EQ(db->value("SELECT ADISYONNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(),
              QStringLiteral("Ali"));
    EXPECT_DOUBLE_EQ(
        db->value("SELECT BIRIMFIYAT FROM ADSSATIR WHERE FISCOUNTER = ?", {fis}).toDouble(), 28);
    EXPECT_EQ(count("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = ?", {fis}),
              t[1]->dm.version());
    // Terminal 1 is the stale one now.
    t[0]->dm.header().set("ADISYONNO", QStringLiteral("Veli"));
    EXPECT_FALSE(t[0]->dm.SaveCheck());
    EXPECT_TRUE(ui1.texts("pos").contains(checkChangedElsewhereText()));
    EXPECT_EQ(db->value("SELECT ADISYONNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(),
              QStringLiteral("Ali"));
}

TEST_P(TwoTerminals, LineStatementsNameTheirCheckAndALineGoneUnderneathFailsTheSave)
{
    const qint64 fis = sharedCheck(QStringLiteral("21"));
    ASSERT_TRUE(t[0]->dm.LoadCheck(QString(), fis));
    t[0]->dm.setCurrentLine(0);
    ASSERT_TRUE(t[0]->dm.IncreaseLine());
    // A handheld removes the line without touching the check's version.
    run("DELETE FROM ADSSATIR WHERE FISCOUNTER = ?", {fis});
    EXPECT_FALSE(t[0]->dm.SaveCheck());
    EXPECT_TRUE(ui1.texts("pos").contains(checkChangedElsewhereText()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?", {fis}), 0);
    EXPECT_EQ(t[0]->dm.lineCount(), 0);
    // The failed save rolled back whole: the version is where it was.
    EXPECT_EQ(count("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = ?", {fis}),
              t[0]->dm.version());
}

TEST_P(TwoTerminals, TheCloseChargesTheStoredLinesNotTheCopyOnScreen)
{
    const qint64 fis = sharedCheck(QStringLiteral("22"));
    ASSERT_TRUE(t[0]->dm.LoadCheck(QString(), fis));
    t[0]->dm.AdisyonToplamHesapla();
    t[0]->pay.open();
    t[0]->pay.fullAmount(PayColumn::Nakit);
    // A kitchen-screen program adds a line behind the terminal's back (no version).
    run("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, INDORAN, SIP, YAZ, HHOUR) "
        "VALUES (?, 3, 1, 5, 0, 1, 0, 0)",
        {fis});
    EXPECT_FALSE(t[0]->pay.printAndClose());
    EXPECT_TRUE(ui1.texts("pos").contains(
        "Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
    EXPECT_EQ(tableInDb(fis), "22");
    EXPECT_TRUE(db->value("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).isNull());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 0);
    // Nothing of the close stayed: the lines are neither merged nor marked printed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ = 1", {fis}), 0);
    expectSound();
}

// A terminal holds a counter's row in an open transaction (its own close or opening
// under way, or a stuck one): the other terminal waits a short while and then stops
// with the system's message. No check is opened without its key, no check is closed
// without its receipt number, and nothing drawn or made up leaves a gap.
TEST_P(TwoTerminals, ACounterHeldByAnotherTerminalStopsTheOpeningAndTheClose)
{
    DbConfig shortWait = database->config();
    shortWait.lockWaitMs = 300;
    ScriptedUi waitingUi;
    Session other = login;
    other.cashier = QStringLiteral("K1");
    auto g = std::make_unique<Gateway>(
        home.path(), Host {QStringLiteral("T3"), QStringLiteral("tester3")}, clock, waitingUi);
    g->useConfig(shortWait);
    Terminal waiting(std::move(g), waitingUi, other, rights, services);
    const QString counterMessage
        = QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(");
    const auto toldCounter = [&] {
        for (const QString &t : waitingUi.texts())
            if (t.startsWith(counterMessage))
                return true;
        return false;
    };
    // One closed check, so that the receipt counter of the department exists.
    const qint64 first = sharedCheck(QStringLiteral("30"));
    ASSERT_TRUE(t[0]->dm.LoadCheck(QString(), first));
    ASSERT_TRUE(runStep(*t[0], Op::Close, first));
    const qint64 keysBefore = count("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'ADISYON'");

    struct Case
    {
        const char *name;
        const char *counter;
    };
    for (const Case &c :
         {Case {"opening a check", "ADISYON"}, Case {"closing a check", "ADISYONFISNO1"}}) {
        SCOPED_TRACE(c.name);
        waitingUi.clear();
        const bool opening = QByteArray(c.counter) == "ADISYON";
        qint64 fis = 0;
        if (!opening) {
            fis = sharedCheck(QStringLiteral("31"));
            ASSERT_TRUE(waiting.dm.LoadCheck(QString(), fis));
        }
        {
            Transaction holding(*t[0]->db);
            t[0]->db->exec("UPDATE SAYACLAR SET SIRANO = SIRANO WHERE TABLENAME = ?",
                           {QString::fromLatin1(c.counter)});
            if (opening) {
                TFDM::OpenTableRequest r;
                r.tableNo = QStringLiteral("32");
                r.persons = QStringLiteral("2");
                r.waiterEntry = QStringLiteral("G1:Ali");
                EXPECT_EQ(waiting.dm.openTableCheck(r), TFDM::OpenResult::Refused);
                EXPECT_FALSE(waiting.dm.hasCheck());
                // The counter's own message: SQLite holds the whole file, so its
                // settings may also have been refused on the way.
                EXPECT_TRUE(toldCounter()) << waitingUi.texts().join(" / ").toStdString();
            } else {
                EXPECT_FALSE(runStep(waiting, Op::Close, fis));
                // PostgreSQL waits on the counter's row itself; SQLite on the file,
                // already at the close's first write. Either way the cashier is told.
                if (engine() == Engine::PostgreSQL)
                    EXPECT_TRUE(toldCounter()) << waitingUi.texts().join(" / ").toStdString();
                EXPECT_FALSE(waitingUi.texts("error").isEmpty())
                    << waitingUi.texts().join(" / ").toStdString();
                EXPECT_TRUE(waiting.dm.hasCheck());
                EXPECT_FALSE(waiting.dm.isClosed());
            }
        } // the holder rolls back: the lock goes
        if (opening) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE MASANO = '32'"), 0);
            EXPECT_EQ(count("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'ADISYON'"), keysBefore);
        } else {
            EXPECT_EQ(tableInDb(fis), "31");
            EXPECT_TRUE(
                db->value("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).isNull());
            EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 0);
            // Once the row is free the same close goes through with the next number.
            ASSERT_TRUE(runStep(waiting, Op::Close, fis))
                << waitingUi.texts().join(" / ").toStdString();
            EXPECT_EQ(count("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}), 2);
        }
        waiting.dm.UnloadCheck();
    }
    expectSound();
}

namespace {

// A clock that stops the process for good the first time it is read inside the close's
// transaction after the check was marked closed in memory; it tells the parent first.
class StoppingClock : public Clock
{
public:
    QDateTime now() const override
    {
        if (g && dm && g->inTransaction() && dm->tableNo().startsWith('Z')) {
            const char c = 'x';
            (void)!::write(fd, &c, 1);
            for (;;)
                ::pause();
        }
        return QDateTime(QDate(2026, 12, 15), QTime(13, 0));
    }
    qint64 monotonicMs() const override { return 0; }
    Gateway *g = nullptr;
    TFDM *dm = nullptr;
    int fd = -1;
};

} // namespace

TEST_P(TwoTerminals, AKilledCloseLeavesTheCheckExactlyAsItWas)
{
    const qint64 fis = sharedCheck(QStringLiteral("23"));
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    ASSERT_TRUE(dm->AddProduct(2)); // two Köfte on one unsent line, a second line below
    ASSERT_TRUE(dm->AddProduct(3));
    ASSERT_TRUE(dm->SaveCheck());
    dm->UnloadCheck();
    const auto stateOf = [&] {
        // (The payment dialog's own edits are saved before the close, so the version
        // is not part of what must stay.)
        const Rows h
            = db->query("SELECT MASANO, FISNO, TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis});
        const Rows l = db->query("SELECT COUNTER, STOKID, ADET, YAZ, SIP FROM ADSSATIR WHERE "
                                 "FISCOUNTER = ? ORDER BY COUNTER",
                                 {fis});
        QStringList s;
        s << h.str("MASANO") << h.str("FISNO") << h.str("TOPLAM");
        for (int i = 0; i < l.count(); ++i) {
            QStringList row;
            for (const char *c : {"COUNTER", "STOKID", "ADET", "YAZ", "SIP"})
                row << l.value(i, QString::fromLatin1(c)).toString();
            s << row.join('|');
        }
        return s;
    };
    const QStringList before = stateOf();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child plays a terminal whose close is killed mid-transaction.
        ::close(fds[0]);
        StoppingClock clk;
        ScriptedUi childUi;
        Gateway g(home.path(), Host {QStringLiteral("T9"), QStringLiteral("tester9")}, clk,
                  childUi);
        g.useConfig(database->config());
        TFDM d(g, login, rights);
        PaymentSession p(d, rights, {});
        clk.g = &g;
        clk.dm = &d;
        clk.fd = fds[1];
        if (d.LoadCheck(QString(), fis)) {
            d.AdisyonToplamHesapla();
            p.open();
            p.fullAmount(PayColumn::Nakit);
            p.printAndClose();
        }
        ::_exit(3); // never reached when the clock stopped the close
    }
    ::close(fds[1]);
    char c = 0;
    const ssize_t got = ::read(fds[0], &c, 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child did not reach the close's transaction";
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(stateOf(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 0);
    // The receipt number the killed close drew is given back: the next close gets 1.
    ASSERT_TRUE(t[0]->dm.LoadCheck(QString(), fis));
    ASSERT_TRUE(runStep(*t[0], Op::Close, fis)) << ui1.texts().join(" / ").toStdString();
    EXPECT_EQ(count("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?", {fis}), 1);
    expectSound();
}

ZADU_DB_TEST_SUITE(TwoTerminals);
