// Terminals as real processes on one database: two that send the same checks at the
// same moment, and one killed (SIGKILL) while its ticket is on the way to the printer.
// The test binary runs itself again as the terminal ("SenderChild"), told by its
// environment what to do.

#include "dispatchfixture.h"
#include "printing/socketlistener.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QThread>

namespace zadu::test {
namespace {

// ---- the terminal process ---------------------------------------------------------

// Sends the orders of the checks in ZADU_CHILD_CHECKS (comma separated) once the file
// ZADU_CHILD_GO exists, then waits until its tickets have left, and writes the number
// of lines it marked to stdout.
TEST(SenderChild, Run)
{
    if (qEnvironmentVariable("ZADU_SENDER_CHILD") != QLatin1String("1"))
        GTEST_SKIP() << "runs only as a terminal process of the tests below";
    DbConfig cfg;
    cfg.serverMode = qEnvironmentVariable("ZADU_CHILD_SERVER") == QLatin1String("1");
    cfg.serverName = qEnvironmentVariable("ZADU_CHILD_SERVERNAME");
    cfg.databaseName = qEnvironmentVariable("ZADU_CHILD_DBNAME");
    cfg.loginName = qEnvironmentVariable("ZADU_CHILD_LOGIN");
    cfg.password = qEnvironmentVariable("ZADU_CHILD_PASSWORD");
    cfg.filePath = qEnvironmentVariable("ZADU_CHILD_FILE");
    cfg.setupDatabaseName = qEnvironmentVariable("ZADU_CHILD_SETUPDB");
    ManualClock clock;
    ScriptedUi ui;
    Gateway g(qEnvironmentVariable("ZADU_CHILD_HOME"),
              Host {qEnvironmentVariable("ZADU_CHILD_COMPUTER"), QStringLiteral("tester")}, clock, ui);
    g.useConfig(cfg);
    TicketQueue queue(g);
    Printing printing;
    CheckPrinting checks(g, queue, printing);
    OrderDispatch dispatch(g, queue, checks, printing);
    const QString go = qEnvironmentVariable("ZADU_CHILD_GO");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(go); }, 60000));
    int marked = 0;
    for (const QString &f : qEnvironmentVariable("ZADU_CHILD_CHECKS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const OrderDispatch::Outcome o = dispatch.SendOrders(f.toLongLong());
        ASSERT_FALSE(o.failed) << ui.texts(QStringLiteral("error")).join(QLatin1Char('\n')).toStdString();
        marked += o.linesMarked;
    }
    QTextStream(stdout) << "MARKED " << marked << Qt::endl;
    ASSERT_TRUE(waitUntil([&] { return queue.inFlight() == 0; }, 60000));
}

// ---- the tests ----------------------------------------------------------------------

class TerminalSend : public DispatchTest
{
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"), QStringLiteral("0"));
        go = home.path() + QStringLiteral("/go");
    }
    void TearDown() override
    {
        for (QProcess *p : children) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
            delete p;
        }
        children.clear();
        DispatchTest::TearDown();
    }

    // A terminal process on this test's database.
    QProcess *terminal(const QString &computer, const QList<qint64> &fis)
    {
        const DbConfig cfg = database->config();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZADU_SENDER_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZADU_CHILD_SERVER"), cfg.serverMode ? QStringLiteral("1") : QStringLiteral("0"));
        env.insert(QStringLiteral("ZADU_CHILD_SERVERNAME"), cfg.serverName);
        env.insert(QStringLiteral("ZADU_CHILD_DBNAME"), cfg.databaseName);
        env.insert(QStringLiteral("ZADU_CHILD_LOGIN"), cfg.loginName);
        env.insert(QStringLiteral("ZADU_CHILD_PASSWORD"), cfg.password);
        env.insert(QStringLiteral("ZADU_CHILD_FILE"), cfg.filePath);
        env.insert(QStringLiteral("ZADU_CHILD_SETUPDB"), cfg.setupDatabaseName);
        env.insert(QStringLiteral("ZADU_CHILD_HOME"), home.path());
        env.insert(QStringLiteral("ZADU_CHILD_COMPUTER"), computer);
        env.insert(QStringLiteral("ZADU_CHILD_GO"), go);
        QStringList list;
        for (qint64 f : fis)
            list << QString::number(f);
        env.insert(QStringLiteral("ZADU_CHILD_CHECKS"), list.join(QLatin1Char(',')));
        auto *p = new QProcess;
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 {QStringLiteral("--gtest_filter=SenderChild.Run")});
        children << p;
        return p;
    }
    void letGo()
    {
        QFile f(go);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool finished(QProcess *p, int ms = 90000)
    {
        return waitUntil([p] { return p->state() == QProcess::NotRunning; }, ms) && p->exitStatus() == QProcess::NormalExit
            && p->exitCode() == 0;
    }
    static int markedBy(QProcess *p)
    {
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const qsizetype at = out.indexOf(QStringLiteral("MARKED "));
        return at < 0 ? -1 : out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    }
    // Line -> the tickets (SIPARISFIS.ID) that carry it, over all stored tickets.
    QHash<qint64, QList<qint64>> ticketsOfLines()
    {
        QHash<qint64, QList<qint64>> out;
        Rows r = db->query(QStringLiteral("SELECT ID, SATIRLAR FROM SIPARISFIS ORDER BY ID"));
        for (r.first(); !r.eof(); r.next())
            for (const QString &c : r.str(QStringLiteral("SATIRLAR")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                out[c.toLongLong()] << r.value(QStringLiteral("ID")).toLongLong();
        return out;
    }
    QList<qint64> linesOf(const QList<qint64> &fis)
    {
        QList<qint64> out;
        for (qint64 f : fis) {
            Rows r = db->query(QStringLiteral("SELECT COUNTER FROM ADSSATIR WHERE FISCOUNTER = ? ORDER BY COUNTER"), {f});
            for (r.first(); !r.eof(); r.next())
                out << r.value(0).toLongLong();
        }
        return out;
    }

    QString go;
    QList<QProcess *> children;
};

// Two terminals send the same twenty checks at the same moment: each line is marked by
// exactly one of them and is on exactly one ticket, and each ticket is on paper once.
TEST_P(TerminalSend, TwoTerminalsSendingTheSameChecksPutEveryLineOnOneTicket)
{
    SocketListener grill, bar;
    ASSERT_TRUE(grill.ok() && bar.ok());
    placePrinter(2, grill.url());
    placePrinter(5, bar.url());
    QList<qint64> fis;
    for (int i = 0; i < 20; ++i)
        fis << makeCheck(QStringLiteral("5"), {{1}, {2}, {3}, {1, 2}});
    const QList<qint64> lines = linesOf(fis);
    ASSERT_EQ(lines.size(), 80);
    QProcess *a = terminal(QStringLiteral("KASA2"), fis);
    QProcess *b = terminal(QStringLiteral("KASA3"), fis);
    ASSERT_TRUE(a->waitForStarted() && b->waitForStarted());
    letGo();
    ASSERT_TRUE(finished(a)) << a->readAllStandardError().toStdString();
    ASSERT_TRUE(finished(b)) << b->readAllStandardError().toStdString();
    const int byA = markedBy(a), byB = markedBy(b);
    EXPECT_EQ(byA + byB, 80);
    std::printf("lines marked: KASA2 %d, KASA3 %d\n", byA, byB);

    const QHash<qint64, QList<qint64>> on = ticketsOfLines();
    for (qint64 line : lines)
        EXPECT_EQ(on.value(line).size(), 1) << "line " << line;
    EXPECT_EQ(on.size(), 80);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE COALESCE(SIP, 0) = 0")), 0);
    const qint64 tickets = count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE DURUM = 2")), tickets);
    // Each check's place 2 and place 5 lines went out together or in parts; either way
    // every ticket stored reached its printer once.
    EXPECT_TRUE(waitUntil([&] { return grill.jobs().size() + bar.jobs().size() == tickets; }));
    EXPECT_EQ(grill.jobs().size() + bar.jobs().size(), tickets);
    int kofte = 0;
    for (const QByteArray &j : grill.jobs())
        kofte += j.count("KOFTE");
    EXPECT_EQ(kofte, 40);
}

// A terminal killed while its ticket is on the way (the printer has not read it yet),
// then started again: the ticket is neither lost nor sent again on its own; it shows
// as uncertain until a person decides, and the lines stay on it.
TEST_P(TerminalSend, ATerminalKilledMidSendLeavesTheTicketUncertainNotLostOrDoubled)
{
    SocketListener slow(SocketListener::Mode::Gated);
    ASSERT_TRUE(slow.ok());
    placePrinter(2, slow.url());
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {3}});
    QProcess *t = terminal(QStringLiteral("KASA2"), {fis});
    ASSERT_TRUE(t->waitForStarted());
    letGo();
    // The ticket is claimed and its connection is open at the printer.
    ASSERT_TRUE(waitUntil(
        [&] {
            return slow.connections() == 1
                && count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE DURUM = 1 AND BILGISAYAR = 'KASA2'")) == 1;
        },
        30000));
    t->kill(); // SIGKILL
    ASSERT_TRUE(waitUntil([t] { return t->state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(t->exitStatus(), QProcess::CrashExit);
    // The printer takes what had reached it: the dead terminal's ticket may well print.
    slow.release();
    ASSERT_TRUE(waitUntil([&] { return slow.idle(); }));

    // The terminal starts again.
    ScriptedUi againUi;
    std::unique_ptr<Gateway> again = otherTerminal(QStringLiteral("KASA2"), againUi);
    TicketQueue queue2(*again);
    queue2.start();
    const QList<TicketInfo> open = TicketQueue::unprintedTickets(*db);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].state, TicketState::Uncertain);
    EXPECT_EQ(open[0].fisCounter, fis);
    EXPECT_EQ(TicketQueue::waitingByTable(*db, QStringLiteral("1")).value(QStringLiteral("5")), 1);
    const QHash<qint64, QList<qint64>> on = ticketsOfLines();
    for (qint64 line : linesOf({fis}))
        EXPECT_EQ(on.value(line), QList<qint64> {open[0].id});
    EXPECT_EQ(unsent(fis), 0);
    // Nothing goes out again without a person.
    queue2.deliverWaiting();
    settle(300);
    EXPECT_EQ(slow.connections(), 1);
    EXPECT_LE(slow.jobs().size(), 1);
}

ZADU_DB_TEST_SUITE(TerminalSend);

} // namespace
} // namespace zadu::test
