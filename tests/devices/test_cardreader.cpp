/*
 * Checks how card readers turn raw input into card numbers, from the text buffers up to open
 * serial ports. The buffers are fed directly and need neither port nor database: one looks for a
 * start text and a length, the other for control bytes or SonMicro frames. The reader tests store
 * settings first, build the reader from them, then open it and write to the far end of a
 * pseudo-terminal pair, expecting one cardRead signal per card. The last test reads only settings,
 * to see which kind of reader they choose.
 */
#include "support/ptypair.h"
#include "devices/magneticcard.h"
#include "devices/mifarecard.h"
#include "devices/readerkind.h"
#include "devices/serialcardreader.h"
#include "devices/serialsettings.h"
#include "support/dbtest.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zadu;
using namespace zadu::test;

// The position of the start text counts from 1, so a start text at the very beginning already
// takes 1 off the length. That is why a number completes one character after its own last one:
// "XY0123456789" gives 12 - 1 = 11, and the trailer makes it 12.
TEST(MagneticCardBuffer, WaitsUntilLengthMinusStartPositionReachesTheCardLength)
{
    struct Case
    {
        const char *name;
        QString start;
        int length;
        QString stream;       // fed one character at a time
        int completesAtChar;  // 1-based index of the character that completes, 0 = never
        QString number;
    } cases[] = {
        // Three other characters, XY and ten digits: 15 - 4 = 11 < 12; the 16th completes.
        {"leading noise", "XY", 12, "abcXY0123456789?", 16, "XY0123456789"},
        // "ab", XY and ten digits: 14 - 3 = 11; the 15th (the reader's trailer) completes.
        {"two leading", "XY", 12, "abXY0123456789\r", 15, "XY0123456789"},
        {"start at once", "XY", 12, "XY0123456789\r", 13, "XY0123456789"},
        {"no start text", "XY", 12, "0123456789012345678", 0, {}},
        {"other start", "%B", 6, "%B1234\n", 7, "%B1234"},
        {"start split over two chars", "XY", 4, "XXY12\n", 6, "XY12"},
    };
    for (const auto &c : cases) {
        MagneticCardBuffer b(c.start, c.length);
        int completedAt = 0;
        QString number;
        for (int i = 0; i < c.stream.size(); ++i) {
            if (auto n = b.feed(c.stream.mid(i, 1))) {
                // A second completion within the same stream fails here, before it can overwrite
                // the first.
                ASSERT_EQ(completedAt, 0) << c.name;
                completedAt = i + 1;
                number = *n;
                // Delivering a number empties the buffer, so the trailer cannot become part of the
                // next card.
                EXPECT_TRUE(b.buffer().isEmpty()) << c.name;
            }
        }
        EXPECT_EQ(completedAt, c.completesAtChar) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

// One number at most comes out of a feed; the rest of that chunk is thrown away, here the whole of
// "XY34".
TEST(MagneticCardBuffer, ChunkWithMoreThanOneNumberDeliversTheFirstAndEmpties)
{
    MagneticCardBuffer b("XY", 4);
    EXPECT_EQ(b.feed("XY12\nXY34\n"), QString("XY12"));
    EXPECT_TRUE(b.buffer().isEmpty());
    // Four characters with the start at 1 give 3, which is less than 4; the line feed brings it to
    // 4.
    EXPECT_EQ(b.feed("XY56"), std::nullopt);
    EXPECT_EQ(b.feed("\n"), QString("XY56"));
}

// Texts that do not match an offered value give nullopt instead of a nearby value, which lets the
// reader leave that property of the port alone.
TEST(SerialSettings, MapsStoredTextsOntoThePort)
{
    SerialSettings s;
    EXPECT_EQ(s.parityValue(), std::nullopt); // the default "Yok" is none of the three
    const struct
    {
        QString text;
        std::optional<QSerialPort::Parity> parity;
    } parities[] = {{"YOK", QSerialPort::NoParity},
                    {"TEK", QSerialPort::OddParity},
                    {QStringLiteral("ÇİFT"), QSerialPort::EvenParity},
                    {QStringLiteral("Çift"), std::nullopt},
                    {"tek", std::nullopt}};
    // The texts are compared exactly, with case: "TEK" is odd parity, while "tek" is no match.
    for (const auto &p : parities) {
        s.parity = p.text;
        EXPECT_EQ(s.parityValue(), p.parity) << p.text.toStdString();
    }
    s.speed = "38400";
    EXPECT_EQ(s.baudValue(), QSerialPort::Baud38400);
    s.speed = "57600"; // not one the reader offers
    EXPECT_EQ(s.baudValue(), std::nullopt);
    s.dataBits = "4";
    EXPECT_EQ(s.dataBitsValue(), std::nullopt);
    s.stopBits = "1.5";
    EXPECT_EQ(s.stopBitsValue(), QSerialPort::OneAndHalfStop);
    s.port = "COM3";
    // COM ports count from 1 and ttyS devices from 0, so COM3 is ttyS2; a device path is used as
    // it is.
    EXPECT_EQ(s.systemPortName(), QStringLiteral("ttyS2"));
    s.port = "/dev/pts/7";
    EXPECT_EQ(s.systemPortName(), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(s.flowControl(), QSerialPort::NoFlowControl);
    s.xonXoffOut = "1";
    EXPECT_EQ(s.flowControl(), QSerialPort::SoftwareControl);
    // xonXoffOut is still "1" here, so this also shows that hardware control wins when both are
    // asked for.
    s.rts = "2";
    EXPECT_EQ(s.flowControl(), QSerialPort::HardwareControl);
}

namespace {
using zadu::test::PtyPair;
} // namespace

// Each case lists what arrives poll by poll and what each poll must deliver. In text mode a card
// is the text before a control byte less its first two characters: "AB1234567890" gives
// "1234567890".
TEST(MifareCardBuffer, TextLinesAndSonMicroFramesByPoll)
{
    struct Case
    {
        const char *name;
        bool sonMicro;
        QList<QByteArray> polls;
        QStringList delivered; // per poll, empty = nothing
        QString collectedAfter;
    } cases[] = {
        {"whole line", false, {"\x02" "AB1234567890\r\n"}, {"1234567890"}, ""},
        // The first part waits in the collected text; the short card text of the second
        // poll is appended to it.
        {"line over two polls", false, {"AB12345", "67890\r\n"}, {"", "1234567890"}, ""},
        // What follows the last control byte starts the next card.
        {"next line begun", false, {"AB1234567890\r\nCD98", "76543210\r\n"}, {"1234567890", "9876543210"}, ""},
        {"short text waits", false, {"1234\r\n"}, {""}, "1234"},
        // A card text of ten or more characters replaces what was collected.
        {"long text replaces", false, {"xyz", "\nAB1234567890\r\n"}, {"", "1234567890"}, ""},
        {"only control bytes", false, {"\r\n", "\n"}, {"", ""}, ""},
        // SonMicro: the first ten bytes as hex, two dropped, then 8 from position 9.
        {"sonmicro frame", true, {QByteArray::fromHex("FF00112233445566778899AA")}, {"44556677"}, ""},
        {"sonmicro short frame", true, {QByteArray::fromHex("0102")}, {""}, "0102"},
    };
    for (const auto &c : cases) {
        // The 9 and 8 matter for SonMicro frames only. Ten bytes in hex are
        // "FF001122334455667788"; without the first two characters, eight from position 9 are
        // "44556677".
        MifareCardBuffer b(c.sonMicro, 9, 8);
        ASSERT_EQ(c.polls.size(), c.delivered.size()) << c.name;
        for (int i = 0; i < c.polls.size(); ++i) {
            const auto n = b.feed(c.polls[i]);
            // No delivery is read as an empty string, which is how the table writes a poll that
            // gives nothing.
            EXPECT_EQ(n.value_or(QString()), c.delivered[i]) << c.name << " poll " << i;
        }
        // Shows what is carried over to the next poll: a short text stays, a delivered card leaves
        // nothing behind.
        EXPECT_EQ(b.collected(), c.collectedAfter) << c.name;
    }
}

class SerialCardReaderTest : public DbTest
{
};

// Sends 12 bytes with the start text at position 4 and a card length of 8. After 11 bytes 11 - 4 =
// 7 is too short; the closing semicolon makes it 8 and completes the card.
TEST_P(SerialCardReaderTest, ReadsACardByteByByteThroughAPseudoTerminal)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    db->WriteTerminalSetting("ComPort Okuyucu", "Port", pty.programEnd());
    db->WriteTerminalSetting("ComPort Okuyucu", "Hız", "9600");
    db->WriteSetting("Manyetik", "KartNo Karakter Sayisi", "8");
    std::unique_ptr<SerialCardReader> reader(SerialCardReader::fromSettings(*db));
    ASSERT_TRUE(reader->open()) << reader->errorString().toStdString();
    // The stored default parity "Yok" left the port's parity as it was.
    EXPECT_EQ(reader->port().parity(), QSerialPort::NoParity);
    EXPECT_EQ(reader->port().baudRate(), 9600);

    QSignalSpy spy(reader.get(), &CardReader::cardRead);
    QFile device(pty.deviceEnd());
    // Unbuffered, so that each byte goes out with its own write; buffered bytes could arrive
    // together and hide a delivery that comes too early.
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray stream = "\x02zzXY123456;";
    for (int i = 0; i < stream.size(); ++i) {
        device.write(stream.mid(i, 1));
        if (i < stream.size() - 1) {
            // Not complete yet: nothing may be delivered for this byte.
            QTest::qWait(30);
            ASSERT_EQ(spy.count(), 0) << "after byte " << i;
        }
    }
    // The signal may have arrived already, and wait looks only for a new one, so the count is
    // checked first to avoid waiting for a second card.
    ASSERT_TRUE(spy.count() == 1 || spy.wait(3000));
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("XY123456"));
    EXPECT_TRUE(reader->buffer().buffer().isEmpty());
}

// Sends one card in two pieces to a reader that polls, then checks how the port setting is turned
// into a device name.
TEST_P(SerialCardReaderTest, MifareReaderPollsThePortAndDeliversALine)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    db->WriteTerminalSetting("MFReader", "Terminaldeki Seri Port Nosu", pty.programEnd());
    std::unique_ptr<MifareCardReader> reader(MifareCardReader::fromSettings(*db));
    EXPECT_EQ(reader->portName(), pty.programEnd());
    ASSERT_TRUE(reader->open()) << reader->errorString().toStdString();
    QSignalSpy spy(reader.get(), &CardReader::cardRead);
    QFile device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // A line in two pieces with polls between them.
    device.write("AB12345");
    // Long enough for the reader to pick up the first piece alone, which must be kept and not
    // delivered.
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), 0);
    device.write("67890\r\n");
    ASSERT_TRUE(spy.count() == 1 || spy.wait(3000));
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("1234567890"));
    reader->close();
    EXPECT_FALSE(reader->isOpen());

    // A port number is the terminal's COM port.
    db->WriteTerminalSetting("MFReader", "Terminaldeki Seri Port Nosu", "4");
    std::unique_ptr<MifareCardReader> com(MifareCardReader::fromSettings(*db));
    // As with COM names, the number counts from 1: 4 becomes ttyS3.
    EXPECT_EQ(com->portName(), QStringLiteral("ttyS3"));
}

// The counterpart to the default text, which leaves the parity untouched: an exact "TEK" reaches
// the open port as odd parity.
TEST_P(SerialCardReaderTest, ExactParityTextsSetTheParity)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    db->WriteTerminalSetting("ComPort Okuyucu", "Port", pty.programEnd());
    db->WriteTerminalSetting("ComPort Okuyucu", "Eşlik", "TEK");
    std::unique_ptr<SerialCardReader> reader(SerialCardReader::fromSettings(*db));
    ASSERT_TRUE(reader->open()) << reader->errorString().toStdString();
    EXPECT_EQ(reader->port().parity(), QSerialPort::OddParity);
    reader->close();
    EXPECT_FALSE(reader->isOpen());
}

// A path inside the test's own directory where nothing was created, so the result does not depend
// on the machine's devices.
TEST_P(SerialCardReaderTest, AMissingPortDoesNotOpen)
{
    db->WriteTerminalSetting("ComPort Okuyucu", "Port", home.filePath("no-such-port"));
    std::unique_ptr<SerialCardReader> reader(SerialCardReader::fromSettings(*db));
    EXPECT_FALSE(reader->open());
    EXPECT_FALSE(reader->isOpen());
}

ZADU_DB_TEST_SUITE(SerialCardReaderTest);

// Kinds 1 to 3 decide by themselves, even with the PICC setting on. For the other values, 0 and 4
// here, the PICC setting chooses between the contactless reader and none.
TEST_P(SerialCardReaderTest, TheReaderKindSettingChoosesTheReaderOfAScreen)
{
    const struct
    {
        const char *kind;
        const char *picc;
        ReaderKind expected;
    } cases[] = {
        {"0", "0", ReaderKind::None},      {"1", "1", ReaderKind::HotelLock},
        {"2", "1", ReaderKind::Mifare},    {"3", "1", ReaderKind::CardButton},
        {"0", "1", ReaderKind::Contactless}, {"4", "1", ReaderKind::Contactless},
        {"4", "0", ReaderKind::None},
    };
    for (const auto &c : cases) {
        db->WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", c.kind);
        db->WriteSetting("Okuyucu", "PICC Kart Okuyucu Aktif", c.picc);
        EXPECT_EQ(configuredReaderKind(*db), c.expected) << c.kind << "/" << c.picc;
    }
    // This function goes by another key, whose name stops at Mifare:2, so what the loop stored
    // under the longer key does not count for it.
    EXPECT_FALSE(olderKeyHotelLock(*db));
    db->WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2", "1");
    EXPECT_TRUE(olderKeyHotelLock(*db));
}
