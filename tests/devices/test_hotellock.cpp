// The hotel-lock reader: the block check and key number of its 25-character messages,
// the maintenance reply rules, and a card read through a pseudo-terminal.

#include "devices/hotellockcard.h"
#include "devices/hotellockreader.h"
#include "support/dbtest.h"
#include "support/ptypair.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace zadu;
using namespace zadu::test;

namespace {

// A message of 25 characters: a lead character, the ten key characters, filler up to
// 23 characters, the block character and a trailer.
QString lockMessage(const QString &key, bool goodCheck = true)
{
    // A ten-digit key gives 11 characters here, so the filler runs from index 11 to 22. Its
    // letters follow the index: 11 gives 'L', 19 gives 'T', and at 20 the remainder restarts at
    // 'A'.
    QString m = QStringLiteral("K") + key;
    while (m.size() < 23)
        m += QLatin1Char('A' + m.size() % 20);
    // The block character is the XOR of the 23 characters before it. The trailer is appended later
    // and stays outside the check.
    ushort x = 0;
    for (QChar c : m)
        x ^= c.unicode();
    // Flipping the lowest bit leaves the key and the length intact, so a rejection of such a
    // message can come from the block check alone.
    if (!goodCheck)
        x ^= 1;
    return m + QChar(x) + QLatin1Char('\r');
}

} // namespace

// Feeds each stream one character at a time, as a slow serial line might, and looks at the result
// after every character. A bad block character and a key of all zeros both end as rejected, while
// a message one character short ends as neither a number nor a rejection.
TEST(HotelLockCardBuffer, TheTwentyFifthCharacterTriggersTheCheck)
{
    struct Case
    {
        const char *name;
        QString stream;
        QString number; // delivered, empty = none
        bool rejected;
    } cases[] = {
        {"key with leading zeros", lockMessage("0000123456"), "123456", false},
        {"full key", lockMessage("9876543210"), "9876543210", false},
        {"bad block character", lockMessage("0000123456", false), {}, true},
        {"key of all zeros", lockMessage("0000000000"), {}, true},
        {"24 characters only", lockMessage("0000123456").left(24), {}, false},
    };
    for (const Case &c : cases) {
        HotelLockCardBuffer b;
        HotelLockCardBuffer::Result last;
        for (int i = 0; i < c.stream.size(); ++i) {
            last = b.feed(c.stream.mid(i, 1));
            // Index 24 is the 25th character, so indexes 0 to 23 have to stay silent, even when
            // the block character at index 23 has already arrived.
            if (i < 24)
                ASSERT_FALSE(last.number || last.rejected) << c.name << " at " << i;
        }
        EXPECT_EQ(last.number.value_or(QString()), c.number) << c.name;
        EXPECT_EQ(last.rejected.has_value(), c.rejected) << c.name;
        // A complete message leaves the buffer whether it was accepted or rejected. The 24
        // characters of the short case are kept, waiting for the last one.
        if (c.stream.size() > 24)
            EXPECT_TRUE(b.buffer().isEmpty()) << c.name;
        else
            EXPECT_EQ(b.buffer(), c.stream) << c.name;
    }
    EXPECT_FALSE(HotelLockCardBuffer::blockCheckPasses("ab"));
}

TEST(HotelLockCardBuffer, TwoMessagesInOneChunkAreReadOneAfterTheOther)
{
    HotelLockCardBuffer b;
    // The chunk holds 25 + 10 characters. The first message yields 42 with its zeros stripped, and
    // the 10 left over must survive in the buffer until the other 15 arrive.
    const auto first = b.feed(lockMessage("0000000042") + lockMessage("0000000043").left(10));
    EXPECT_EQ(first.number.value_or(QString()), "42");
    EXPECT_EQ(b.buffer().size(), 10);
    EXPECT_EQ(b.feed(lockMessage("0000000043").mid(10)).number.value_or(QString()), "43");
    // A bad message drops whatever came with it.
    const auto bad = b.feed(lockMessage("0000000044", false) + lockMessage("0000000045"));
    EXPECT_TRUE(bad.rejected.has_value());
    EXPECT_TRUE(b.buffer().isEmpty());
}

TEST(HotelLockCardBuffer, MaintenanceRepliesAndTheirLengths)
{
    EXPECT_EQ(hotelLockReplyValue("m 6  \r\n", 'm'), QString("6"));
    EXPECT_EQ(hotelLockReplyValue("v1.02\r\n", 'v'), QString("1.02"));
    // A reply with the wrong letter has no value at all, whereas the right letter with nothing
    // behind it has an empty value. Callers can tell the two apart.
    EXPECT_EQ(hotelLockReplyValue("x1.02\r\n", 'v'), std::nullopt);
    EXPECT_EQ(hotelLockReplyValue("a", 'a'), QString());
    struct
    {
        // `extra` is what a mode adds to the ten characters of mode 1: 16 - 10 = 6 for mode 3, 25
        // - 10 = 15 for modes 4 and 6. The unknown modes 7 and 0 have length 0.
        int mode, length, extra;
    } modes[]
        = {{1, 10, 0}, {2, 11, 1}, {3, 16, 6}, {4, 25, 15}, {6, 25, 15}, {7, 0, 0}, {0, 0, 0}};
    for (const auto &m : modes) {
        // Starting at -1 exposes a mode for which the function leaves `extra` unwritten, since 0
        // is an expected result.
        int extra = -1;
        EXPECT_EQ(hotelLockReplyLength(m.mode, &extra), m.length) << m.mode;
        EXPECT_EQ(extra, m.extra) << m.mode;
    }
}

class HotelLockReaderTest : public DbTest
{
};

TEST_P(HotelLockReaderTest, ACardThroughAPseudoTerminalAndARejectedMessageMasked)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    // The port name must be stored before fromSettings() builds the reader from this database.
    db->WriteSetting("Haefele Okuyucu", "Port", pty.programEnd());
    std::unique_ptr<HotelLockReader> reader(HotelLockReader::fromSettings(*db));
    ASSERT_TRUE(reader->open()) << reader->errorString().toStdString();
    QSignalSpy cards(reader.get(), &CardReader::cardRead);
    QSignalSpy rejected(reader.get(), &HotelLockReader::rejected);
    QFile device(pty.deviceEnd());
    // Without Unbuffered, QFile could hold back the first ten bytes and send the message in one
    // piece, and the split below would test nothing.
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray good = lockMessage("0000123456").toLatin1();
    device.write(good.left(10));
    QTest::qWait(50);
    device.write(good.mid(10));
    QTRY_COMPARE_WITH_TIMEOUT(cards.count(), 1, 5000);
    EXPECT_EQ(cards.at(0).at(0).toString(), "123456");

    device.write(lockMessage("0000654321", false).toLatin1());
    QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), 1, 5000);
    const QString text = rejected.at(0).at(0).toString();
    // The lead character and the last four key characters stay readable: key 0000654321 is shown
    // as ******4321.
    EXPECT_TRUE(text.startsWith("Kart okuyucudan hatalı mesaj alındı! Alınan mesaj: K******4321"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("0000654321"));
    EXPECT_EQ(cards.count(), 1);

    // Two cards in one write: both are read at once, the second does not wait for more.
    device.write(lockMessage("0000000777").toLatin1() + lockMessage("0000000888").toLatin1());
    QTRY_COMPARE_WITH_TIMEOUT(cards.count(), 3, 5000);
    EXPECT_EQ(cards.at(1).at(0).toString(), "777");
    EXPECT_EQ(cards.at(2).at(0).toString(), "888");
    reader->close();
    EXPECT_FALSE(reader->isOpen());
}

ZADU_DB_TEST_SUITE(HotelLockReaderTest);
