// The contactless reader: its answer parser as a table, and the reader for real through
// a private pcscd with the virtual reader of vsmartcard-vpcd, the test playing the card.

#include "devices/picccard.h"
#include "devices/piccreader.h"
#include "support/virtualcard.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

TEST(PiccAnswer, StatusDecidesBetweenCardNumberAndTheLoggedTexts)
{
    const struct
    {
        const char *hex;
        // The last two bytes decide. In 04A1B2C39000 they are 9000 and the four bytes before them
        // are the number. With 9000 and nothing before it, or with fewer than two bytes, the
        // answer is Invalid.
        PiccAnswer::Kind kind;
        QString number;
        QString text;
    } cases[] = {
        {"04A1B2C39000", PiccAnswer::CardNumber, "04A1B2C3", ""},
        {"0102030405060790 00", PiccAnswer::CardNumber, "01020304050607", ""},
        {"6A81", PiccAnswer::NotSupported, "", "The function is not supported."},
        {"6300", PiccAnswer::Failed, "", "The operation failed."},
        // An error status is never a card, whatever precedes it.
        {"04A1B2C36D00", PiccAnswer::OtherStatus, "",
         QStringLiteral("Kart hata durumu döndü: 6D00")},
        {"9000", PiccAnswer::Invalid, "", QStringLiteral("Kart okuyucudan eksik cevap alındı.")},
        {"90", PiccAnswer::Invalid, "", QStringLiteral("Kart okuyucudan eksik cevap alındı.")},
        {"", PiccAnswer::Invalid, "", QStringLiteral("Kart okuyucudan eksik cevap alındı.")},
    };
    for (const auto &c : cases) {
        // The space in one of the table's entries is removed before decoding, so it has no effect
        // on the bytes.
        const PiccAnswer a
            = parsePiccAnswer(QByteArray::fromHex(QByteArray(c.hex).replace(' ', "")));
        EXPECT_EQ(a.kind, c.kind) << c.hex;
        EXPECT_EQ(a.number, c.number) << c.hex;
        EXPECT_EQ(piccAnswerText(a), c.text) << c.hex;
    }
    EXPECT_EQ(piccGetUidCommand(), QByteArray::fromHex("FFCA000000"));
}

TEST(PiccAnswer, LogLinesNeverHoldTheWholeIdentifier)
{
    EXPECT_EQ(piccSentLogLine(piccGetUidCommand()), QStringLiteral("< FF CA 00 00 00"));
    // Of the four identifier bytes the first two are masked, and the status stays readable. An
    // answer that is just a status, as below, has nothing to mask.
    EXPECT_EQ(piccReceivedLogLine(QByteArray::fromHex("04A1B2C39000")),
              QStringLiteral("> ** ** B2 C3 90 00"));
    EXPECT_EQ(piccReceivedLogLine(QByteArray::fromHex("6A81")), QStringLiteral("> 6A 81"));
    // The known phrases are found inside a longer message, hence the text around them here. A
    // message without a known phrase comes back unchanged.
    EXPECT_EQ(piccShownError("x The specified reader name is not recognized. y"),
              QStringLiteral("Kart okuyucu taninmiyor(okuyucuyu kontrol edin)!!!"));
    EXPECT_EQ(piccShownError("The smart card has been removed, so ..."),
              QStringLiteral("Kart okutunuz!!!"));
    EXPECT_EQ(piccShownError("Other"), QStringLiteral("Other"));
}

namespace {

// Gives each test its own reader on the shared smart-card service, with the read timer off and the
// log collected. A test normally inserts a card, calls readUntil() with the condition it expects,
// and then checks the spy and the log.
class PiccReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PcscdService &s = PcscdService::instance();
        if (!s.ok()) {
            // Where the service is required its absence is a failure; elsewhere the test is
            // skipped. In both cases googletest does not run the test body after SetUp() ends this
            // way.
            if (PcscdService::required())
                FAIL() << "CI=true but the smart-card service cannot run: "
                       << s.why().toStdString();
            GTEST_SKIP() << "smart-card service not available: " << s.why().toStdString();
        }
        port = s.vpcdPort();
        reader = std::make_unique<PiccCardReader>(makePcscService());
        reader->setTimerActive(false);
        QObject::connect(reader.get(), &PiccCardReader::logged,
                         [this](const QString &l, bool error) {
                             // The prefix carries the error flag into the text, so a single
                             // logSaw("E ...") checks both the message and that it was logged as
                             // an error.
                             log << (error ? QStringLiteral("E ") : QStringLiteral("I ")) + l;
                         });
        // pcscd loads vpcd's driver after it has made its socket: wait for the reader.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                // Each attempt starts from a closed reader. A start that succeeds must also have
                // found a reader in the list.
                reader->close();
                return reader->start() && !reader->readers().isEmpty();
            },
            15000))
            << log.join('\n').toStdString() << "\npcscd: " << s.serviceLog().toStdString();
        // Off again after the start attempts, so that reads come from readUntil() unless a test
        // switches the timer on itself.
        reader->setTimerActive(false);
    }
    bool logSaw(const QString &text) const
    {
        // Looks for a part of a line, so it serves as well to prove that an identifier appears
        // nowhere in the log.
        for (const QString &l : log)
            if (l.contains(text))
                return true;
        return false;
    }
    // Reads, as the window's timer would, until the answer the test waits for arrives:
    // pcscd notices an inserted card on its next poll of the reader.
    bool readUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            // A new read is started only when the last one has ended. The wait below then handles
            // events for up to 250 ms and returns as soon as the condition holds, so the read is
            // repeated until the 20 seconds are over.
            if (!reader->reading())
                reader->readCard();
            if (QTest::qWaitFor(done, 250))
                return true;
        }
        return false;
    }
    // The returned reference is valid until the next insertCard() or the end of the fixture, as
    // `card` owns the object.
    VirtualCard &insertCard(const QByteArray &answer)
    {
        card = std::make_unique<VirtualCard>(port, answer);
        // EXPECT is needed because the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(card->insert());
        return *card;
    }
    quint16 port = 0;
    // The card goes after the reader has let it go: vpcd does not take a new card while
    // pcscd still tries to power down one that left while connected.
    std::unique_ptr<VirtualCard> card;
    // Members are destroyed in reverse order of declaration, so standing below `card` is what
    // makes the reader go first. Swapping the two would break the rule above.
    std::unique_ptr<PiccCardReader> reader;
    QStringList log;
};

} // namespace

TEST_F(PiccReaderTest, ListsTheVirtualReaderAndReadsTheCardIdentifier)
{
    EXPECT_EQ(reader->readers().value(reader->selectedReader()),
              PcscdService::instance().readerName());
    // The spy is connected before the card goes in, so that no read can be missed.
    QSignalSpy reads(reader.get(), &CardReader::cardRead);
    VirtualCard &card = insertCard(QByteArray::fromHex("04A1B2C39000"));
    ASSERT_TRUE(readUntil([&] { return reads.count() > 0; })) << log.join('\n').toStdString();
    EXPECT_EQ(reads.at(0).at(0).toString(), QStringLiteral("04A1B2C3"));
    EXPECT_EQ(card.commands().value(0), QByteArray::fromHex("FFCA000000"));
    EXPECT_TRUE(logSaw(QStringLiteral("I Successful connection to Virtual PCD 00 00")));
    EXPECT_TRUE(logSaw(QStringLiteral("I < FF CA 00 00 00")));
    EXPECT_TRUE(logSaw(QStringLiteral("I > ** ** B2 C3 90 00")));
    // The identifier is searched for in both spellings, joined as in the card number and spaced as
    // in the log lines.
    EXPECT_FALSE(logSaw(QStringLiteral("04A1B2C3")));
    EXPECT_FALSE(logSaw(QStringLiteral("04 A1")));
}

TEST_F(PiccReaderTest, StatusAnswersAreLoggedInRedAndDeliverNothing)
{
    QSignalSpy reads(reader.get(), &CardReader::cardRead);
    VirtualCard &card = insertCard(QByteArray::fromHex("6A81"));
    ASSERT_TRUE(readUntil([&] { return logSaw("E The function is not supported."); }))
        << log.join('\n').toStdString();
    // The same card stays inserted and just answers differently. A read already under way may
    // still log the old status, which is why the test waits for the new text.
    card.setAnswer(QByteArray::fromHex("6300"));
    ASSERT_TRUE(readUntil([&] { return logSaw("E The operation failed."); }))
        << log.join('\n').toStdString();
    EXPECT_EQ(reads.count(), 0);
}

TEST_F(PiccReaderTest, WithoutACardTheLogAsksForOne)
{
    QSignalSpy reads(reader.get(), &CardReader::cardRead);
    // The card of an earlier test may still be seen until pcscd's next poll of the reader.
    EXPECT_TRUE(readUntil([&] { return logSaw(QStringLiteral("E Kart okutunuz!!!")); }))
        << log.join('\n').toStdString();
    EXPECT_EQ(reads.count(), 0);
}

TEST_F(PiccReaderTest, TheReadTimerReadsWithoutATouchAndStopsWithTheReader)
{
    QSignalSpy reads(reader.get(), &CardReader::cardRead);
    // Ten bytes: an identifier of eight and the status 9000.
    insertCard(QByteArray::fromHex("11223344556677889000"));
    reader->setTimerActive(true);
    // qWaitFor() and not readUntil(), which would call readCard() itself and hide a timer that
    // does not work.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.count() > 0; }, 15000))
        << log.join('\n').toStdString();
    EXPECT_EQ(reads.at(0).at(0).toString(), QStringLiteral("1122334455667788"));
    reader->close();
    EXPECT_FALSE(reader->timerActive());
    EXPECT_FALSE(reader->isOpen());
}
