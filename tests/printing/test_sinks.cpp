// Raw jobs through the three kinds of printer, byte for byte, and their failures.

#include "socketlistener.h"

#include "printing/escposstatus.h"
#include "printing/printsink.h"
#include "printing/tranprn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace zadu;
using zadu::test::SocketListener;

namespace {

// Runs the event loop until cond holds (a guard of 10 s against a hang).
bool waitFor(const std::function<bool()> &cond)
{
    QDeadlineTimer d(10000);
    while (!cond() && !d.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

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

namespace {

using Device = SocketListener::DeviceState;

TEST(EscPosStatus, StatusBytesInTheStaffsWords)
{
    struct Case
    {
        const char *name;
        QByteArray answer;
        bool parsed;
        bool ready;
        const char *text;
    };
    const Case cases[] = {
        {"all well", QByteArray("\x12\x12\x12"), true, true, "Hazır"},
        {"drawer pin high, still ready", QByteArray("\x16\x12\x12"), true, true, "Hazır"},
        {"offline", QByteArray("\x1a\x12\x12"), true, false, "Yazıcı Kapalı"},
        {"cover open", QByteArray("\x1a\x16\x12"), true, false, "Kapak Açık"},
        {"stopped at paper end", QByteArray("\x1a\x32\x72"), true, false, "Kağıt Bitti"},
        {"paper sensor only, one bit", QByteArray("\x12\x12\x32"), true, false, "Kağıt Bitti"},
        {"paper end wins over cover", QByteArray("\x1a\x36\x72"), true, false, "Kağıt Bitti"},
        {"error", QByteArray("\x1a\x52\x12"), true, false, "Yazıcı Hatası"},
        {"near end prints on", QByteArray("\x12\x12\x1e"), true, true, "Kağıt Azaldı"},
        {"extra bytes after the three", QByteArray("\x12\x12\x12\x99"), true, true, "Hazır"},
        {"two bytes only", QByteArray("\x12\x12"), false, false, ""},
        {"nothing", QByteArray(), false, false, ""},
        {"fixed bit 1 off", QByteArray("\x10\x12\x12"), false, false, ""},
        {"fixed bit 7 on", QByteArray("\x12\x92\x12"), false, false, ""},
        {"text echoed back", QByteArray("OK\r"), false, false, ""},
    };
    for (const Case &c : cases) {
        const std::optional<EscPosStatus> s = parseEscPosStatus(c.answer);
        ASSERT_EQ(s.has_value(), c.parsed) << c.name;
        if (!s)
            continue;
        EXPECT_EQ(s->ready(), c.ready) << c.name;
        EXPECT_EQ(s->text(), QString::fromUtf8(c.text)) << c.name;
    }
    EXPECT_EQ(escPosStatusRequest(), QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9));
}

// The simulator's own answers, so that the sink tests below rest on a device that
// answers as the ESC/POS documents say.
TEST(EscPosStatus, TheSimulatorAnswersAsADeviceDoes)
{
    for (const Device &d : {Device {}, Device {true, false, true}, Device {true, true, false},
                            Device {false, true, true}}) {
        SocketListener l;
        l.setEscPos(true);
        l.setState(d);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(l.port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        const QByteArray req = escPosStatusRequest();
        ASSERT_EQ(::send(fd, req.constData(), size_t(req.size()), 0), req.size());
        QByteArray answer;
        char buf[8];
        while (answer.size() < 3) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            ASSERT_GT(n, 0);
            answer.append(buf, n);
        }
        ::close(fd);
        const std::optional<EscPosStatus> s = parseEscPosStatus(answer);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->ready(), d.ready());
        EXPECT_EQ(s->paperEnd, !d.paper);
        EXPECT_EQ(s->coverOpen, !d.coverClosed);
        EXPECT_EQ(s->offline, !d.ready());
    }
}

// A printer that says it cannot print gets nothing, and the job may simply wait; one
// that says it can prints as before; one whose paper runs out inside the job leaves
// the job uncertain with that reason.
TEST(SocketSink, AnEscPosPrinterIsAskedBeforeAndAfterTheJob)
{
    const QByteArray ticket = everyByte(2).left(562).replace('\x10', 'x');
    struct Case
    {
        const char *name;
        Device device;
        qint64 paperFor; // paper runs out after this many bytes, 0 = never
        bool ok;
        bool maybePrinted;
        const char *state;
        bool onPaper;
    };
    const Case cases[] = {
        {"ready", Device {}, 0, true, false, "Hazır", true},
        {"paper out", Device {true, false, true}, 0, false, false, "Kağıt Bitti", false},
        {"cover open", Device {true, true, false}, 0, false, false, "Kapak Açık", false},
        {"offline", Device {false, true, true}, 0, false, false, "Yazıcı Kapalı", false},
        {"paper runs out inside the job", Device {}, 100, false, true, "Kağıt Bitti", true},
    };
    for (const Case &c : cases) {
        SocketListener l;
        l.setEscPos(true);
        l.setState(c.device);
        l.setPaperRunsOutAfter(c.paperFor);
        SinkOptions o;
        o.escPosStatus = true;
        o.closeTimeoutMs = 2000;
        auto sink = makePrintSink(l.url(), o);
        const PrintResult r = sink->sendAndWait(ticket, QStringLiteral("Sipariş"));
        EXPECT_EQ(r.ok(), c.ok) << c.name << ": " << r.detail.toStdString();
        EXPECT_EQ(r.maybePrinted, c.maybePrinted) << c.name;
        EXPECT_EQ(r.printerState, QString::fromUtf8(c.state)) << c.name;
        ASSERT_TRUE(waitFor([&] { return l.idle() && l.connections() == 1; })) << c.name;
        const QList<QByteArray> paper = l.jobs();
        EXPECT_EQ(!paper.isEmpty(), c.onPaper) << c.name;
        if (c.ok)
            EXPECT_EQ(paper.value(0), ticket) << c.name;
        if (!c.ok && !c.maybePrinted)
            EXPECT_EQ(l.received(), escPosStatusRequest())
                << c.name << ": only the question reached it";
        EXPECT_EQ(l.statusAnswers(), c.ok || c.maybePrinted ? 6 : 3) << c.name;
    }
}

// A printer marked ESC/POS that does not answer the request (another make, or a
// converter in front of it): the job goes on under the half-close rule.
TEST(SocketSink, APrinterThatDoesNotAnswerTheStatusFallsBackToTheCloseRule)
{
    for (const SocketListener::Mode mode :
         {SocketListener::Mode::Collect, SocketListener::Mode::KeepOpen}) {
        SocketListener l(mode);
        SinkOptions o;
        o.escPosStatus = true;
        o.statusTimeoutMs = 300;
        o.closeTimeoutMs = 500;
        auto sink = makePrintSink(l.url(), o);
        const PrintResult r = sink->sendAndWait("KOFTE\r\n", QStringLiteral("Sipariş"));
        const bool closes = mode == SocketListener::Mode::Collect;
        EXPECT_EQ(r.ok(), closes) << r.detail.toStdString();
        EXPECT_EQ(r.maybePrinted, !closes);
        EXPECT_EQ(r.printerState, QString());
        // It was asked once; not again behind the job.
        EXPECT_EQ(l.received(), escPosStatusRequest() + "KOFTE\r\n");
    }
}

} // namespace
