// The hotel-lock encoder's maintenance commands through a socat pseudo-terminal pair,
// the test playing the encoder: it answers each command line with the reply scripted
// for it (or stays silent).

#include "devices/hotellockmaintenance.h"
#include "support/ptypair.h"

#include <QHash>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

namespace {

// A reply as the encoder sends it: the letter, the value, padding, CR LF, `length` in all.
QByteArray reply(const QByteArray &letterAndValue, int length)
{
    // The padding stops two short of `length` to leave room for CR LF: "m4" with length 25 gets 21
    // spaces, 2 + 21 + 2 = 25.
    QByteArray r = letterAndValue;
    while (r.size() < length - 2)
        r += ' ';
    return r + "\r\n";
}

// Plays the encoder at the device end of the pseudo-terminal. Incoming bytes gather in `line`,
// each command that ends in CR is recorded in `commands`, and its scripted answer, if there is
// one, is written back. It works from readyRead, so it answers only while the test runs an event
// loop.
class Encoder : public QObject
{
public:
    explicit Encoder(const QString &device)
    {
        port.setPortName(device);
        port.open(QIODevice::ReadWrite);
        connect(&port, &QSerialPort::readyRead, this, [this] {
            // A read may bring part of a command or several at once, so the bytes are appended and
            // the loop below takes out as many complete commands as there are.
            line += port.readAll();
            int cr;
            while ((cr = int(line.indexOf('\r'))) >= 0) {
                const QByteArray command = line.left(cr);
                // The CR goes with the command; left in place, it would be found again at index 0
                // as an empty command.
                line.remove(0, cr + 1);
                commands << command;
                // A command without a script is still recorded, and the missing answer is how a
                // test plays a silent encoder.
                if (replies.contains(command))
                    port.write(replies.value(command));
            }
        });
    }
    QSerialPort port;
    QByteArray line;
    // Keyed by the command without its CR. The lookup happens when a command arrives, so a test
    // may replace the whole table between two commands.
    QHash<QByteArray, QByteArray> replies;
    QList<QByteArray> commands;
};

// The two arguments of finished(). Both can be filled, as when a later reply is bad after earlier
// ones were read.
struct Outcome
{
    QString info;
    QStringList errors;
};

// Runs one command to its end and returns what finished() carried. It suits commands that finish
// later from the event loop: wait() counts only a signal that arrives while it is waiting, so one
// emitted inside the command itself would count as a timeout.
Outcome run(HotelLockMaintenance &m, bool (HotelLockMaintenance::*command)())
{
    QSignalSpy done(&m, &HotelLockMaintenance::finished);
    EXPECT_TRUE((m.*command)());
    EXPECT_TRUE(done.wait(10000));
    // After a timeout there is no recorded signal, and at(0) on the empty spy would be out of
    // range.
    if (done.isEmpty())
        return {};
    // The command has to be idle again once it has reported, since a test may start the next one
    // on the same object.
    EXPECT_FALSE(m.busy());
    return {done.at(0).at(0).toString(), done.at(0).at(1).toStringList()};
}

} // namespace

TEST(HotelLockMaintenance, ShowSettingsFollowsTheModesReplyLength)
{
    const struct
    {
        const char *name;
        // Commands missing from this table stay unanswered. The "bad project code" case needs no
        // "a" entry because the command ends at the "c" reply.
        QHash<QByteArray, QByteArray> replies;
        QString info;
        QStringList errors;
    } cases[] = {
        // Mode 4: 25-character replies, the 15 further characters of the mode dropped.
        {"mode 4",
         {{"m", reply("m4", 25)},
          {"v", reply("v2.10", 25)},
          {"c", reply("cPRJ77", 25)},
          {"a", reply("a1", 25)}},
         QStringLiteral(
             "Mod No: 4\nYazılım Versiyonu: 2.10\nProje Kodu: PRJ77\nOtomatik Gönderim: True\n"),
         {}},
        {"mode 1",
         {{"m", reply("m1", 10)},
          {"v", reply("v3", 10)},
          {"c", reply("cX", 10)},
          {"a", reply("a0", 10)}},
         QStringLiteral(
             "Mod No: 1\nYazılım Versiyonu: 3\nProje Kodu: X\nOtomatik Gönderim: False\n"),
         {}},
        {"no m", {{"m", reply("x4", 10)}}, QString(), {QStringLiteral("Mod No Okunamadı!")}},
        {"mode not a number",
         {{"m", reply("mQ", 10)}},
         QString(),
         {QStringLiteral("Mod No Yanlış!")}},
        // A bad reply ends the command; what was read is still shown.
        {"bad project code",
         {{"m", reply("m1", 10)}, {"v", reply("v3", 10)}, {"c", reply("zz", 10)}},
         QStringLiteral("Mod No: 1\nYazılım Versiyonu: 3\n"),
         {QStringLiteral("Proje Kodu Okunamadı!")}},
        // A silent encoder ends in the error after the reply time, never in a wait.
        {"silent", {}, QString(), {QStringLiteral("Mod No Okunamadı!")}},
    };
    for (const auto &c : cases) {
        // Each case gets its own terminal pair and encoder, so bytes left from a failed command
        // cannot reach the next case.
        PtyPair pty;
        ASSERT_TRUE(pty.ok()) << "socat did not start";
        Encoder encoder(pty.deviceEnd());
        encoder.replies = c.replies;
        // The 500 is the reply time that the silent case runs into. It has to stay well below the
        // 10000 that run() waits for finished().
        HotelLockMaintenance m(pty.programEnd(), nullptr, 500);
        const Outcome o = run(m, &HotelLockMaintenance::showSettings);
        EXPECT_EQ(o.info, c.info) << c.name;
        EXPECT_EQ(o.errors, c.errors) << c.name;
    }
}

TEST(HotelLockMaintenance, AyarlaSetsModeSixAndAutomaticSending)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    Encoder encoder(pty.deviceEnd());
    encoder.replies = {{"m6", reply("m6", 25)}, {"a1", reply("a1", 25)}};
    HotelLockMaintenance m(pty.programEnd(), nullptr, 2000);
    const Outcome o = run(m, &HotelLockMaintenance::configure);
    EXPECT_EQ(o.errors, QStringList());
    EXPECT_EQ(o.info, QStringLiteral("Mod No: 6\nOtomatik Gönderim: True\n"));
    // The exact list pins the order, mode first and automatic sending second, and that nothing
    // else is sent.
    EXPECT_EQ(encoder.commands, (QList<QByteArray> {"m6", "a1"}));
}

TEST(HotelLockMaintenance, KartOkuShowsTheKeyMaskedAndRefusesAKeyOfZeros)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    Encoder encoder(pty.deviceEnd());
    HotelLockMaintenance m(pty.programEnd(), nullptr, 2000);
    encoder.replies = {{"?", reply("K0000123456ABCDEFGHIJ", 25)}};
    Outcome o = run(m, &HotelLockMaintenance::readCard);
    EXPECT_EQ(o.errors, QStringList());
    // Both lines keep the last four digits: the key 0000123456 becomes ******3456, and the key
    // number, without its zeros, becomes **3456.
    EXPECT_EQ(
        o.info,
        QStringLiteral("Anahtar bilgisi: K******3456ABCDEFGHIJ\nKart anahtar kodu: **3456\n"));
    EXPECT_FALSE(o.info.contains(QStringLiteral("123456")));

    // The same encoder and maintenance object serve a second command; only the scripted reply
    // changes.
    encoder.replies = {{"?", reply("K0000000000ABCDEFGHIJ", 25)}};
    o = run(m, &HotelLockMaintenance::readCard);
    // A key of zeros shows no information at all, not even the masked line.
    EXPECT_EQ(o.info, QString());
    EXPECT_EQ(
        o.errors,
        QStringList {QStringLiteral("Kartın anahtar kodu sıfır: bu kart hiçbir kapıyı açmaz!")});
}

TEST(HotelLockMaintenance, APortThatCannotBeOpenedIsSaid)
{
    HotelLockMaintenance m(QStringLiteral("/nonexistent/port"), nullptr, 200);
    QSignalSpy done(&m, &HotelLockMaintenance::finished);
    EXPECT_FALSE(m.readCard());
    // The failure is reported before readCard() returns, so the signal is already there without an
    // event loop. That is why run() is not used here.
    ASSERT_EQ(done.count(), 1);
    // value(0) gives an empty text for an empty list, so a missing error fails the check instead
    // of reading out of range. The reason after the colon is left open.
    EXPECT_TRUE(done.at(0).at(1).toStringList().value(0).startsWith(
        QStringLiteral("Kart okuyucu portu açılamadı: ")));
    EXPECT_FALSE(m.busy());
}
