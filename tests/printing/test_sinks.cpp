// Raw jobs through the three kinds of printer, byte for byte, and their failures.

#include "socketlistener.h"

#include "printing/printsink.h"
#include "printing/tranprn.h"

#include <QEventLoop>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zadu;
using zadu::test::SocketListener;

namespace {

QByteArray everyByte(int repeat = 1)
{
    QByteArray b;
    for (int r = 0; r < repeat; ++r)
        for (int i = 0; i < 256; ++i)
            b += char(i);
    return b;
}

// Runs a TTranPrn job on a spool file holding data; returns the error text ("" = ok).
QString runJob(const QString &printer, const QByteArray &data, SinkOptions o = {}, QString *detail = nullptr)
{
    QTemporaryDir dir;
    const QString spool = dir.path() + QStringLiteral("/Dokum0.Txt");
    QFile f(spool);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    TTranPrn job;
    job.FileName = spool;
    job.PrinterName = printer;
    job.options = o;
    QString seen;
    int after = 0;
    auto onError = [&](const QString &text, const QString &why) {
        seen = text;
        if (detail)
            *detail = why;
    };
    job.OnOpenPrinterError = job.OnOpenFileError = job.OnStartDocPrinterError = job.OnWritePrinterError
        = job.OnEndDocPrinterError = onError;
    job.OnAfterPrint = [&] { ++after; };
    const bool ok = job.Print();
    EXPECT_EQ(ok, seen.isEmpty());
    EXPECT_EQ(after, ok ? 1 : 0); // OnAfterPrint only after a successful job
    return seen;
}

TEST(FileSink, ArrivesByteForByte)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/printer.bin");
    const QByteArray data = everyByte(3);
    EXPECT_EQ(runJob(QStringLiteral("file:") + out, data), QString());
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), data);
}

TEST(FileSink, EveryJobIsKept)
{
    // Like a printer's paper: a second job comes after the first, it does not replace it.
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/printer.bin");
    const QByteArray first = everyByte(2), second = "\x1b\x64\x04KESIM\r\n";
    EXPECT_EQ(runJob(QStringLiteral("file:") + out, first), QString());
    EXPECT_EQ(runJob(QStringLiteral("file:") + out, second), QString());
    auto sink = makePrintSink(QStringLiteral("file:") + out);
    EXPECT_TRUE(sink->sendAndWait("son", QString()).ok());
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first + second + "son");
}

TEST(FileSink, UnwritablePathIsOpenPrinterError)
{
    EXPECT_EQ(runJob(QStringLiteral("file:/nonexistent-dir/x/printer.bin"), "abc"), QStringLiteral("Error:OpenPrinter!"));
}

TEST(TranPrn, MissingSpoolFileIsOpenFileError)
{
    TTranPrn job;
    job.FileName = QStringLiteral("/nonexistent/Dokum0.Txt");
    job.PrinterName = QStringLiteral("file:/dev/null");
    QString seen;
    job.OnOpenFileError = [&](const QString &t, const QString &) { seen = t; };
    EXPECT_FALSE(job.Print());
    EXPECT_EQ(seen, QStringLiteral("Error:OpenFile!"));
}

TEST(SocketSink, ArrivesByteForByte)
{
    SocketListener l;
    ASSERT_TRUE(l.ok());
    const QByteArray data = everyByte(16); // 4 KB
    EXPECT_EQ(runJob(l.url(), data), QString());
    EXPECT_EQ(l.received(), data);
}

TEST(SocketSink, ConnectionRefusedIsOpenPrinterError)
{
    int port;
    {
        SocketListener l; // take a free port, then free it again
        port = l.port();
    }
    QString why;
    EXPECT_EQ(runJob(QStringLiteral("socket://127.0.0.1:%1").arg(port), "abc", {}, &why), QStringLiteral("Error:OpenPrinter!"));
    EXPECT_FALSE(why.isEmpty());
}

TEST(SocketSink, PrinterVanishingMidJobIsWriteError)
{
    SocketListener l(SocketListener::Mode::ResetAfter, 1000);
    const QByteArray data = everyByte(64 * 1024); // 16 MB: far more than the socket buffers
    SinkOptions o;
    o.writeTimeoutMs = 5000;
    QString why;
    EXPECT_EQ(runJob(l.url(), data, o, &why), QStringLiteral("Error:WritePrinter!"));
    EXPECT_EQ(l.received().left(1000), data.left(1000));
}

TEST(SocketSink, StalledPrinterTimesOutWithWriteError)
{
    SocketListener l(SocketListener::Mode::NeverRead);
    SinkOptions o;
    o.writeTimeoutMs = 300;
    QString why;
    EXPECT_EQ(runJob(l.url(), everyByte(64 * 1024), o, &why), QStringLiteral("Error:WritePrinter!"));
    EXPECT_EQ(why, QStringLiteral("zaman aşımı"));
}

// A job counts as printed only when the printer has read it all and closed its side;
// whether a failed job may have reached the printer decides between waiting and
// uncertain.
TEST(SocketSink, PrintedOnlyWhenThePrinterClosesItsSide)
{
    const QByteArray ticket = everyByte(2).left(562);
    struct Case
    {
        const char *name;
        SocketListener::Mode mode;
        qint64 resetAfter;
        bool ok;
        bool maybePrinted;
    };
    const Case cases[] = {
        {"reads all and closes", SocketListener::Mode::Collect, 0, true, false},
        {"resets after 20 of 562 bytes", SocketListener::Mode::ResetAfter, 20, false, true},
        {"reads all, never closes", SocketListener::Mode::KeepOpen, 0, false, true},
    };
    for (const Case &c : cases) {
        SocketListener l(c.mode, c.resetAfter);
        ASSERT_TRUE(l.ok());
        SinkOptions o;
        o.closeTimeoutMs = 500;
        auto sink = makePrintSink(l.url(), o);
        const PrintResult r = sink->sendAndWait(ticket, QStringLiteral("Sipariş"));
        EXPECT_EQ(r.ok(), c.ok) << c.name << ": " << r.detail.toStdString();
        EXPECT_EQ(r.maybePrinted, c.maybePrinted) << c.name;
        if (!c.ok)
            EXPECT_EQ(r.error, PrintError::EndDoc) << c.name;
    }
    // Refused: nothing reached a printer, the ticket may simply wait.
    int port;
    {
        SocketListener gone;
        port = gone.port();
    }
    auto sink = makePrintSink(QStringLiteral("socket://127.0.0.1:%1").arg(port));
    const PrintResult refused = sink->sendAndWait(ticket, QString());
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.maybePrinted);
}

TEST(SocketSink, BadAddressIsOpenPrinterError)
{
    EXPECT_EQ(runJob(QStringLiteral("socket://"), "x"), QStringLiteral("Error:OpenPrinter!"));
    EXPECT_EQ(runJob(QStringLiteral("socket://no-such-host.invalid:9100"), "x"), QStringLiteral("Error:OpenPrinter!"));
}

TEST(SocketSink, SendReturnsAtOnceAndReportsOnTheCallingThread)
{
    // The printer reads nothing until the test lets it, which the test can only do
    // after send() has returned: a send that blocked would run into its time-out.
    SocketListener l(SocketListener::Mode::Gated);
    SinkOptions o;
    o.writeTimeoutMs = 3000;
    auto sink = makePrintSink(l.url(), o);
    const QByteArray data = everyByte(64 * 1024); // 16 MB, more than the socket buffers
    bool called = false;
    PrintResult result;
    Qt::HANDLE thread = nullptr;
    sink->send(data, QStringLiteral("doc"), [&](const PrintResult &r) {
        called = true;
        result = r;
        thread = QThread::currentThreadId();
    });
    EXPECT_FALSE(called);
    l.release();
    QEventLoop loop;
    while (!called)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.bytesSent, data.size());
    EXPECT_EQ(thread, QThread::currentThreadId());
    EXPECT_EQ(l.received(), data);
}

TEST(SocketSink, JobsOfOneSinkKeepTheirOrder)
{
    SocketListener l;
    auto sink = makePrintSink(l.url());
    QList<int> order;
    for (int i = 0; i < 3; ++i)
        sink->send(QByteArray(1, char('a' + i)), QString(), [&order, i](const PrintResult &r) {
            EXPECT_TRUE(r.ok());
            order << i;
        });
    const PrintResult last = sink->sendAndWait("d", QString());
    EXPECT_TRUE(last.ok());
    EXPECT_EQ(order, (QList<int> {0, 1, 2}));
    // The sink is done once the bytes are handed over; the listener reads them on its
    // own thread, so the test waits until it has read all four connections to their end.
    EXPECT_EQ(l.receivedFrom(4), QByteArray("abcd"));
    EXPECT_EQ(l.ended(), 4);
    EXPECT_EQ(l.connections(), 4);
}

// A CUPS raw queue whose device is a socket listener on a fixed port (scripts/cups.sh
// creates it and names it in ZADU_TEST_CUPS_QUEUE and ZADU_TEST_CUPS_PORT).
TEST(CupsSink, RawQueueArrivesByteForByte)
{
    const QString queue = qEnvironmentVariable("ZADU_TEST_CUPS_QUEUE");
    const int port = qEnvironmentVariableIntValue("ZADU_TEST_CUPS_PORT");
    if (queue.isEmpty() || port <= 0) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "ZADU_TEST_CUPS_QUEUE is not set (scripts/cups.sh start)";
        GTEST_SKIP() << "no CUPS queue configured";
    }
    SocketListener l(SocketListener::Mode::Collect, 0, port);
    ASSERT_TRUE(l.ok()) << "port " << port << " is busy";
    const QByteArray data = everyByte(16);
    EXPECT_EQ(runJob(queue, data), QString());
    EXPECT_EQ(l.received(60000), data);
}

// A kitchen printer that is off behind the queue: CUPS takes the job, but the job is
// not printed. It comes back as a failure that no byte reached the printer (the
// ticket waits), with the printer's state as the reason, and CUPS no longer holds it.
TEST(CupsSink, AJobThePrinterNeverGotIsNotPrinted)
{
    const QString queue = qEnvironmentVariable("ZADU_TEST_CUPS_QUEUE");
    const int port = qEnvironmentVariableIntValue("ZADU_TEST_CUPS_PORT");
    if (queue.isEmpty() || port <= 0) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "ZADU_TEST_CUPS_QUEUE is not set (scripts/cups.sh start)";
        GTEST_SKIP() << "no CUPS queue configured";
    }
    SinkOptions o;
    o.followTimeoutMs = 4000;
    auto sink = makePrintSink(queue, o);
    const PrintResult off = sink->sendAndWait("KOFTE\r\n", QStringLiteral("Sipariş"));
    EXPECT_FALSE(off.ok());
    EXPECT_FALSE(off.maybePrinted) << off.detail.toStdString();
    // What CUPS says of the printer comes with it.
    EXPECT_TRUE(off.detail.contains(QStringLiteral("unavailable"))) << off.detail.toStdString();

    // The printer is back: the next job prints, and the cancelled one never comes.
    SocketListener l(SocketListener::Mode::Collect, 0, port);
    ASSERT_TRUE(l.ok()) << "port " << port << " is busy";
    const PrintResult on = sink->sendAndWait("PILAV\r\n", QStringLiteral("Sipariş"));
    EXPECT_TRUE(on.ok()) << on.detail.toStdString();
    EXPECT_EQ(l.received(10000), QByteArray("PILAV\r\n"));
}

TEST(CupsSink, PrinterReasonsInTheStaffsWords)
{
    EXPECT_EQ(printerReasonText({QStringLiteral("media-empty-error")}), QStringLiteral("Kağıt Bitti"));
    EXPECT_EQ(printerReasonText({QStringLiteral("cover-open-warning"), QStringLiteral("offline-report")}),
              QStringLiteral("Kapak Açık, Yazıcı Kapalı"));
    EXPECT_EQ(printerReasonText({QStringLiteral("toner-low")}), QStringLiteral("toner-low"));
    EXPECT_EQ(printerReasonText({}), QString());
}

TEST(CupsSink, UnknownQueueIsOpenPrinterError)
{
    if (qEnvironmentVariable("ZADU_TEST_CUPS_QUEUE").isEmpty() && qEnvironmentVariable("CI") != QLatin1String("true"))
        GTEST_SKIP() << "no CUPS server configured";
    EXPECT_EQ(runJob(QStringLiteral("zadu-no-such-queue"), "x"), QStringLiteral("Error:OpenPrinter!"));
}

} // namespace
