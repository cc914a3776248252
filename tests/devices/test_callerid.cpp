// The caller-ID modem: the parser of its formatted caller-ID text, and the serial source
// on a pseudo-terminal pair with the test playing the modem.

#include "devices/callerid.h"
#include "support/dbtest.h"
#include "support/ptypair.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace zadu;
using namespace zadu::test;

namespace {

// One expected call. The members with defaults come last, so an ordinary call needs just the four
// texts, and a private one adds a single true.
struct Expected
{
    const char *number, *name, *date, *time;
    bool privateNumber = false, unavailable = false;
    const char *message = "";
};

// A modem stream with the calls it must give, and how many of them are complete before the stream
// ends.
struct ParserCase
{
    const char *name;
    QByteArray stream;
    QList<Expected> calls; // after the stream and flush
    int beforeFlush; // how many were complete before the flush
};

// Runs each stream through the parser twice, whole and split into single bytes. A call is complete
// at a blank line, a new RING or the DATE of the next call; what is still pending comes out with
// flush.
TEST(CallerIdParser, ReadsTheModemsFormattedText)
{
    const QList<ParserCase> cases {
        {"blanks around = and CR LF",
         "RING\r\n\r\nDATE = 0102\r\nTIME = 1430\r\nNMBR = 05321234567\r\nNAME = AHMET "
         "YILMAZ\r\n\r\nRING\r\n",
         {{"05321234567", "AHMET YILMAZ", "0102", "1430"}},
         1},
        {"no blanks, LF only, no name",
         "DATE=0102\nTIME=1431\nNMBR=02163334455\n\n",
         {{"02163334455", "", "0102", "1431"}},
         1},
        {"private number",
         "RING\r\nDATE = 0102\r\nTIME = 1432\r\nNMBR = P\r\n\r\n",
         {{"P", "", "0102", "1432", true}},
         1},
        {"unavailable number with message",
         "DATE = 0102\r\nTIME = 1433\r\nNMBR = O\r\nMESG = 060342\r\n\r\n",
         {{"O", "", "0102", "1433", false, true, "060342"}},
         1},
        {"two calls back to back without a blank line",
         "DATE = 0102\rTIME = 1434\rNMBR = 05321234567\rNAME = A\rDATE = 0102\rTIME = 1435\rNMBR = "
         "05429876543\r",
         {{"05321234567", "A", "0102", "1434"}, {"05429876543", "", "0102", "1435"}},
         1},
        {"the next ring ends a call",
         "NMBR = 05321234567\r\nRING\r\n",
         {{"05321234567", "", "", ""}},
         1},
        {"modem answers and rings only", "AT+VCID=1\r\nOK\r\nRING\r\n\r\nRING\r\nERROR\r\n", {}, 0},
        {"an overlong line is dropped",
         QByteArray("NMBR = ") + QByteArray(400, '9') + "\r\nNMBR = 0532\r\n\r\n",
         {{"0532", "", "", ""}},
         1},
        {"the end of the stream gives a pending call",
         "TIME = 1436\r\nNMBR = 0555",
         {{"0555", "", "", "1436"}},
         0},
    };
    for (const ParserCase &c : cases) {
        // Serial data arrives in pieces of any size, so where the stream is cut must make no
        // difference to the calls or to the moment they complete.
        for (const bool byteByByte : {false, true}) {
            CallerIdParser p;
            QList<CallerIdCall> got;
            if (byteByByte)
                for (const char ch : c.stream)
                    got += p.feed(QByteArray(1, ch));
            else
                got = p.feed(c.stream);
            // In the case of two calls without a blank line, the second DATE completes the first
            // call, so 1 is ready here; the second call waits for flush, which makes 2.
            EXPECT_EQ(got.size(), c.beforeFlush) << c.name << " byte by byte " << byteByByte;
            got += p.flush();
            // Stops the test on a wrong count, because the loop below uses the same index for both
            // lists.
            ASSERT_EQ(got.size(), c.calls.size()) << c.name;
            for (int i = 0; i < got.size(); ++i) {
                const Expected &e = c.calls[i];
                EXPECT_EQ(got[i].number, QString::fromLatin1(e.number)) << c.name;
                EXPECT_EQ(got[i].name, QString::fromLatin1(e.name)) << c.name;
                EXPECT_EQ(got[i].date, QString::fromLatin1(e.date)) << c.name;
                EXPECT_EQ(got[i].time, QString::fromLatin1(e.time)) << c.name;
                EXPECT_EQ(got[i].privateNumber, e.privateNumber) << c.name;
                EXPECT_EQ(got[i].unavailable, e.unavailable) << c.name;
                EXPECT_EQ(got[i].message, QString::fromLatin1(e.message)) << c.name;
            }
        }
    }
}

class CallerIdSerialTest : public DbTest
{
};

// Plays a modem through a whole session: start and init string, one call in single bytes, three
// more in one write, then the loss of the line. The settings have to be stored before they are
// read.
TEST_P(CallerIdSerialTest, TheModemOnAPseudoTerminalDeliversCallsUntilThePortIsLost)
{
    // Held by pointer so that the pair can be taken down in the middle of the test while the
    // source is still running.
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->ok()) << "socat did not start";
    db->WriteTerminalSetting("CallerID", "Port", pty->programEnd());
    db->WriteTerminalSetting("CallerID", "Baud", "19200");
    db->WriteTerminalSetting("CallerID", "Hat", "Hat 2");
    const CallerIdSettings settings = CallerIdSettings::read(*db);
    // Nothing was stored for the init string, so this is its default.
    EXPECT_EQ(settings.init, QStringLiteral("AT+VCID=1"));
    SerialCallerIdSource source(settings);
    QString error;
    ASSERT_TRUE(source.start(&error)) << error.toStdString();

    // The test's end is a serial port too, so that reading it never blocks.
    QSerialPort modem(pty->deviceEnd());
    ASSERT_TRUE(modem.open(QIODevice::ReadWrite)) << modem.errorString().toStdString();
    // The init string arrives; the modem answers OK.
    QByteArray init;
    // qWaitFor runs the event loop while it waits, and the ports on both ends need that loop to
    // move their data.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The string may come in pieces, so it is collected until the carriage return that
            // ends it.
            init += modem.readAll();
            return init.contains('\r');
        },
        5000));
    // Ends in a carriage return alone, without a line feed, and is sent just once.
    EXPECT_EQ(init, QByteArray("AT+VCID=1\r"));
    modem.write("OK\r\n");

    // A spy records only what is emitted after it is made, so both are set up before the modem
    // reports a call.
    QSignalSpy calls(&source, &CallerIdSource::callArrived);
    QSignalSpy failed(&source, &CallerIdSource::failed);
    const QByteArray first
        = "RING\r\n\r\nDATE = 0102\r\nTIME = 1430\r\nNMBR = 05321234567\r\nNAME = AHMET\r\n\r\n";
    // Cuts the text at each byte, and the short waits let the event loop run in between, so the
    // source sees lines that are not finished.
    for (int i = 0; i < first.size(); ++i) {
        modem.write(first.mid(i, 1));
        modem.flush();
        if (i % 8 == 0)
            QTest::qWait(1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() >= 1; }, 5000));
    // The signal carries the line's label from the settings, then the number and the name.
    EXPECT_EQ(calls.at(0).at(0).toString(), QStringLiteral("Hat 2"));
    EXPECT_EQ(calls.at(0).at(1).toString(), QStringLiteral("05321234567"));
    EXPECT_EQ(calls.at(0).at(2).toString(), QStringLiteral("AHMET"));
    // A private call, then two calls back to back.
    modem.write("RING\r\nDATE=0102\r\nTIME=1431\r\nNMBR=P\r\n\r\n"
                "DATE=0102\r\nTIME=1432\r\nNMBR=02163334455\r\nDATE=0102\r\nTIME=1433\r\nNMBR="
                "05429876543\r\n\r\n");
    modem.flush();
    // One call from before and three from this write. The second of the three has no blank line
    // after it and is completed by the DATE that follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() >= 4; }, 5000));
    EXPECT_EQ(calls.at(1).at(1).toString(), QStringLiteral("P"));
    EXPECT_EQ(calls.at(2).at(1).toString(), QStringLiteral("02163334455"));
    EXPECT_EQ(calls.at(3).at(1).toString(), QStringLiteral("05429876543"));
    EXPECT_EQ(failed.size(), 0);

    // The line goes away.
    modem.close();
    // Takes the pseudo-terminal away under the open port, which the source must notice by itself.
    pty.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() >= 1; }, 5000));
    // After reporting the failure the source has closed its port, and the lost line has not
    // produced another call.
    EXPECT_FALSE(source.isOpen());
    EXPECT_EQ(calls.size(), 4);
}

// Both ways to have no usable port, an empty setting and a path that does not exist, make start
// return false rather than throw.
TEST_P(CallerIdSerialTest, ATerminalWithoutPortOrWithAMissingPortDoesNotStart)
{
    CallerIdSettings none = CallerIdSettings::read(*db);
    EXPECT_TRUE(none.port.isEmpty());
    QString error;
    EXPECT_FALSE(SerialCallerIdSource(none).start(&error));
    none.port = QStringLiteral("/dev/zadu-no-such-port");
    SerialCallerIdSource missing(none);
    EXPECT_FALSE(missing.start(&error));
    // The caller gets a reason to show along with the false result.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(missing.isOpen());
}

ZADU_DB_TEST_SUITE(CallerIdSerialTest);

} // namespace
