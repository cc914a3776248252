// The fiscal cash register: the GS1 check digit, the three item formats with their
// limits, and the byte stream as it arrives at the other end of a serial line.

#include "support/ptypair.h"
#include "db/errors.h"
#include "devices/fiscalregister.h"
#include "support/dbtest.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

// Checks how an item code and an amount become the digit texts a cash register reads, and what
// then travels down a serial line. The first tests call the check digit and format functions
// directly. The serial tests write through FiscalTransfer at one end of a pseudo terminal pair and
// compare the raw bytes at the other end, which is opened before anything is sent. The last test
// reads port, speed and item format back from the terminal settings in a database.
TEST(FiscalCheckDigit, KnownCodes)
{
    struct Case
    {
        const char *digits;
        int check;
    } cases[] = {{"400638133393", 1}, {"590123412345", 7}, {"9638507", 4}, {"0", 0}, {"", 0}, {"27200000200250", 2}};
    for (const Case &c : cases)
        EXPECT_EQ(gs1CheckDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;
}

// Plain gives two texts, the code and the amount in hundredths without padding, so 0.07 becomes
// "7". The other formats pack both into one text: Gramaj with bcc turns 12.5 into 2000001 + 01250
// + check digit 5, and Olivetti turns 2.5 into 27 + 2000001 + 00250 + check digit 3.
TEST(FiscalItemFormat, TextsOfTheThreeFormats)
{
    using F = FiscalItemFormat;
    struct Case
    {
        F::Kind kind;
        bool bcc;
        double amount;
        QStringList texts;
    } cases[] = {
        {F::Plain, false, 12.5, {"2000001", "1250"}},
        {F::Plain, false, 0.07, {"2000001", "7"}},
        {F::Gramaj, false, 12.5, {"200000112500"}},         // × 1000, five digits at least
        {F::Gramaj, false, 1.234, {"200000101234"}},
        {F::Gramaj, true, 12.5, {"2000001012505"}},         // × 100 and the check digit
        {F::Gramaj, true, 99.99, {"2000001099995"}},
        {F::Olivetti, false, 2.5, {"272000001002503"}},
        {F::Olivetti, false, 999.99, {"272000001999995"}},
    };
    for (const Case &c : cases) {
        F f;
        f.kind = c.kind;
        f.bcc = c.bcc;
        EXPECT_EQ(fiscalItemTexts("2000001", c.amount, f), c.texts) << int(c.kind) << " " << c.amount;
    }
    // Ties the expected text to gs1CheckDigit: the weights run 3, 1, 3 from the right, so
    // 200000101250 sums to 15 and 5 is what reaches the next ten.
    for (const QString &s : cases[4].texts)
        EXPECT_EQ(gs1CheckDigit(s.left(s.size() - 1)), s.right(1).toInt());
}

TEST(FiscalItemFormat, AmountsOverTheLimitAreRefused)
{
    FiscalItemFormat gramaj;
    gramaj.kind = FiscalItemFormat::Gramaj;
    FiscalItemFormat olivetti;
    olivetti.kind = FiscalItemFormat::Olivetti;
    // Returns the text of the stop, or an empty string when the amount was accepted, so one
    // comparison covers both outcomes.
    const auto message = [](const FiscalItemFormat &f, double amount) {
        try {
            fiscalItemTexts("2000001", amount, f);
        } catch (const OperationStopped &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(message(gramaj, 100.00), "Kalem Toplamı 99.99 dan Büyük Olamaz!");
    EXPECT_EQ(message(olivetti, 1000.00), "Kalem Toplamı 999.99 dan Büyük Olamaz!");
    EXPECT_EQ(message(olivetti, 150.00), QString());
}

namespace {

using zadu::test::PtyPair;

// The real serial register, with its pauses recorded instead of slept.
class PausesRecorded : public SerialFiscalRegister
{
public:
    using SerialFiscalRegister::SerialFiscalRegister;
    void pause(int ms) override { pauses << ms; }
    QList<int> pauses;
};

// Collects bytes until size is reached or 50 waits of up to 100 ms have passed, about five
// seconds. Serial data can arrive in pieces, so one read is not enough. After a timeout the short
// result is returned and the caller's comparison fails.
QByteArray readUntil(QSerialPort &port, int size)
{
    QByteArray got;
    for (int i = 0; i < 50 && got.size() < size; ++i) {
        port.waitForReadyRead(100);
        got += port.readAll();
    }
    return got;
}

} // namespace

TEST(FiscalSerialLine, EveryFormatArrivesByteByByte)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    QSerialPort device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));

    PausesRecorded reg(pty.programEnd(), 9600);
    QStringList logged;
    const auto log = [&](const QString &t) { logged << t; };
    using F = FiscalItemFormat;
    struct Case
    {
        F::Kind kind;
        bool bcc;
        QByteArray bytes;
        QList<int> pauses;
    } cases[] = {
        {F::Plain, false, "2000001\r1250\r2000002\r499\r", {500, 500, 500, 500}},
        {F::Gramaj, true, "2000001012505\r2000002004998\r", {500, 500}},
        {F::Olivetti, false, "272000001012502\r272000002004995\r", {500, 500}},
    };
    for (const Case &c : cases) {
        F f;
        f.kind = c.kind;
        f.bcc = c.bcc;
        // The register is shared by the cases, so its record must start empty or the pauses would
        // add up. There is one pause of 500 per text: four for Plain, two for the packed formats.
        reg.pauses.clear();
        logged.clear();
        FiscalTransfer t(reg, f, log);
        t.sendItem("2000001", 12.50);
        t.sendItem("2000002", 4.99);
        EXPECT_EQ(readUntil(device, int(c.bytes.size())), c.bytes) << int(c.kind);
        EXPECT_EQ(reg.pauses, c.pauses) << int(c.kind);
        // The log holds every text sent, without the carriage returns.
        EXPECT_EQ(logged.join('\r') + '\r', QString::fromLatin1(c.bytes));
    }
    EXPECT_EQ(reg.baud(), 9600);
}

TEST(FiscalSerialLine, AnItemOverTheLimitSendsNothingButKeepsWhatWasSent)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    QSerialPort device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    PausesRecorded reg(pty.programEnd(), 19200);
    FiscalItemFormat f;
    f.kind = FiscalItemFormat::Gramaj;
    FiscalTransfer t(reg, f);
    t.sendItem("2000001", 5.0);
    // The 13 bytes read back are the first item alone, 12 digits and the carriage return; nothing
    // of the second item precedes or follows them.
    EXPECT_THROW(t.sendItem("2000002", 120.0), OperationStopped);
    EXPECT_EQ(readUntil(device, 13), QByteArray("200000105000\r"));
}

TEST(FiscalSerialLine, AMissingPortIsAnError)
{
    // Building the register on a missing device does not throw, since this line stands outside the
    // expectation. The failure comes with the write.
    SerialFiscalRegister reg("/dev/does-not-exist-zadu", 9600);
    EXPECT_THROW(reg.writeLine("x\r"), OperationStopped);
}

class FiscalSettings : public DbTest
{
};

TEST_P(FiscalSettings, PortSpeedAndFormatComeFromTheTerminalSettings)
{
    auto reg = SerialFiscalRegister::fromTerminalSettings(*db);
    EXPECT_EQ(reg->portName(), "ttyS0"); // "COM1"
    EXPECT_EQ(reg->baud(), 9600);
    db->WriteTerminalSetting("Yazarkasa", "Port", "/dev/pts/9");
    db->WriteTerminalSetting("Yazarkasa", "Hız", "38400");
    reg = SerialFiscalRegister::fromTerminalSettings(*db);
    EXPECT_EQ(reg->portName(), "/dev/pts/9");
    EXPECT_EQ(reg->baud(), 38400);
    // An unsupported speed falls back to 9600, not to the 38400 stored before it.
    db->WriteTerminalSetting("Yazarkasa", "Hız", "115200"); // not one of the register's speeds
    EXPECT_EQ(SerialFiscalRegister::fromTerminalSettings(*db)->baud(), 9600);

    EXPECT_EQ(FiscalItemFormat::readTerminal(*db).kind, FiscalItemFormat::Plain);
    db->WriteTerminalSetting("Odeme Al", "Yazarkasa Olivetti Aktif", "1");
    EXPECT_EQ(FiscalItemFormat::readTerminal(*db).kind, FiscalItemFormat::Olivetti);
    // The Olivetti switch from above is still on, so both formats are now asked for at once.
    db->WriteTerminalSetting("Odeme Al", "Yazarkasaya Gramaj Gonderimi Aktif", "1");
    db->WriteTerminalSetting("Odeme Al", "Yazarkasaya Gonderimde Bcc Ekle", "1");
    const FiscalItemFormat g = FiscalItemFormat::readTerminal(*db);
    EXPECT_EQ(g.kind, FiscalItemFormat::Gramaj); // gramaj wins over Olivetti
    EXPECT_TRUE(g.bcc);
}

ZADU_DB_TEST_SUITE(FiscalSettings);
