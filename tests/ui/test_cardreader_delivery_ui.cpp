// Card numbers from the serial readers reaching the screens that are open, on the demo
// terminal through the real start-up, each reader played by the test on a socat
// pseudo-terminal: the hotel-lock reader in the payment dialog, the inquiry and the room
// payment dialog, the serial Mifare reader with its window in the room payment dialog.

#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMifareOku.h"
#include "TFOdaNo.h"
#include "TFOdaNoSorgu.h"
#include "TFOpsiyon.h"
#include "devices/hotellockreader.h"
#include "devices/mifarecard.h"
#include "devices/serialcardreader.h"
#include "support/ptypair.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// Plays serial card readers to a running demo terminal and checks what the open dialog makes of
// the bytes. A test calls start(), writes the reader settings through g() and gives the program
// end of a pseudo-terminal as the port, then writes messages to the device end. The checks run
// inside steps queued on modals, and a step has to be queued before the click that opens its
// window, because that click returns only when the window is left. Asserting allDone() after the
// click proves that the steps ran. The settings come before the dialog opens, and the terminal
// goes before the fixture members it uses.
class CardDelivery : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Ended first, while home, ui, modals and clock still exist and before the unexpected
        // windows are counted. After a start() that failed early t is null and this does nothing.
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    // The demo terminal, the hotel demo ("--hotel") when hotel.
    void start(bool hotel)
    {
        ASSERT_TRUE(home.isValid());
        {
            // The block ends the set-up gateway before the terminal starts on the same home.
            // makeDemoHome takes no hotel option, so its steps are repeated here with one.
            ManualClock c;
            // KASA1 is also the computer name that startDemoTerminal passes on the command line,
            // so set-up and terminal run under one name.
            Gateway init(home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("u")}, c, ui);
            ASSERT_TRUE(init.readConfiguration());
            InitOptions o;
            o.demo = true;
            o.hotel = hotel;
            QString error;
            ASSERT_TRUE(InitializeDatabase(init, o, &error)) << error.toStdString();
        }
        // The login step is queued by the driver and answered while this call runs. It clicks the
        // keypad button 9 four times, then Login.
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"), &clock);
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        // Drops what the start-up said, so that later searches of ui.texts() see only what the
        // test itself caused.
        ui.clear();
    }
    // Usable only after start() has made t.
    Gateway &g() { return t->gateway(); }
    // A check on table with one AYRAN, ready for "&Kapat".
    void openCheck(const QString &table)
    {
        // Queued before the table is touched: touchTableIcon returns only after this dialog has
        // closed, which is why allDone() can be asserted straight after it.
        modals.then<TFMasaIslem>([](TFMasaIslem *d) {
            d->personsField()->setEditText(QStringLiteral("2"));
            QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
        });
        touchTableIcon(w, table);
        ASSERT_TRUE(modals.allDone());
        ASSERT_TRUE(w->dm().hasCheck());
        touchProductByCode(w, g(), QStringLiteral("2002"));
    }
    // Returns when the dialog it opened is left, so that dialog's step must already be queued. In
    // these tests table 04 leads to TFKarttanOdemeAl, and table 03 of the hotel demo to TFOdaNo.
    void close() { QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton); }
    // A 25-character hotel-lock message: K, the key of ten characters, twelve more, the
    // block check (broken when !good), CR.
    static QByteArray lockMessage(const QString &key, bool good = true)
    {
        QString m = QStringLiteral("K") + key + QStringLiteral("ABCDEFGHIJKL");
        // The block check is the exclusive or of the 23 characters before it. For the key
        // 0100200300 the ten key characters cancel to 0, A to L give 0x0C, and K (0x4B) makes it
        // 0x47, the letter G.
        ushort x = 0;
        for (QChar c : m)
            x ^= c.unicode();
        // Flipping the lowest bit sends F instead of G in that example: the length and the other
        // characters stay right, so only the check can fail. Latin-1 keeps one byte for each
        // character.
        return (m + QChar(good ? x : x ^ 1) + QLatin1Char('\r')).toLatin1();
    }
    // True when nobody holds the port: the screen that had it let it go.
    static bool portFree(const QString &name)
    {
        // QSerialPort opens a port exclusively, so this fails while a reader in the terminal has
        // it open. The result is taken before the probe lets the port go again.
        QSerialPort p(name);
        const bool ok = p.open(QIODevice::ReadWrite);
        p.close();
        return ok;
    }

    // Today's date at noon, so the hour of the run does not matter. The terminal gets a pointer to
    // this clock, so it must stay declared before t and be destroyed after it.
    ManualClock clock {QDateTime(QDate::currentDate(), QTime(12, 0))};
    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    // Taken from t->window() and not owned here; not to be used once t is reset.
    TFMain *w = nullptr;
};

} // namespace

// The dialog is kept open through three messages, a good one, a broken one and another good one,
// so the second and third meet a field that already holds something.
TEST_F(CardDelivery, TheHotelLockReaderFillsThePaymentDialogsCardFieldAndClosesWithIt)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start(false);
    // The settings can be written only after start(), but must be in place before the payment
    // dialog opens, since it chooses its reader then.
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "1");
    // The leading space is part of the key; without it a different setting would be written and
    // the dialog's switch left as it was.
    g().WriteSetting("Hafele", " Okuyucu Aktif", "1");
    g().WriteSetting("Haefele Okuyucu", "Port", pty.programEnd());
    openCheck(QStringLiteral("04"));
    QSerialPort device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
    modals.then<TFKarttanOdemeAl>([&](TFKarttanOdemeAl *d) {
        // A failed ASSERT leaves only this lambda. The dialog then stays open, and the next tick
        // of Modals finds no step for it, records it as unexpected and closes it, so the test
        // still ends.
        ASSERT_NE(d->findChild<HotelLockReader *>(), nullptr);
        // The counterpart of the check after close(): the port is held now, so finding it free
        // later means that the dialog released it.
        EXPECT_FALSE(portFree(pty.programEnd()));
        // DENİZ ARSLAN's card 100200300: into the field, nothing looked up yet.
        device.write(lockMessage(QStringLiteral("0100200300")));
        ASSERT_TRUE(QTest::qWaitFor([d] { return !d->cardField()->text().isEmpty(); }, 5000))
            << ui.texts().join('|').toStdString();
        // The leading zero of the ten-character key is gone: 0100200300 arrives as 100200300.
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("100200300"));
        // text() has the real number, displayText() what is drawn on the screen, which must not
        // show it.
        EXPECT_FALSE(d->cardField()->displayText().contains(QStringLiteral("100200300")));
        EXPECT_TRUE(d->accountNameLabel()->text().isEmpty());
        // In this dialog the account is looked up by the button, not by the arrival of the card.
        touchNamed(d, QStringLiteral("KartOku"));
        EXPECT_EQ(d->accountNameLabel()->text(), QStringLiteral("DENİZ ARSLAN"));

        // A message failing its block check: the error with its key masked, the field kept.
        device.write(lockMessage(QStringLiteral("0100200400"), false));
        // The bytes reach the reader through the event loop, which qWaitFor keeps running, for at
        // most five seconds. The error is the event to wait for because the card field is not
        // supposed to change.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return !ui.texts("error")
                            .filter(QStringLiteral(
                                "Kart okuyucudan hatalı mesaj alındı! Alınan mesaj: "))
                            .isEmpty();
            },
            5000));
        // Searches texts of every kind, not just errors, for the number without its leading zero,
        // the form a card field would show.
        EXPECT_FALSE(ui.texts().join('|').contains(QStringLiteral("100200400")));
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("100200300"));

        // A card shown after the cashier typed another replaces what was typed.
        d->cardField()->setText(QStringLiteral("TYPED"));
        device.write(lockMessage(QStringLiteral("0000555000")));
        // Compared with the exact number, as the field is not empty beforehand: TYPED is in it
        // until 0000555000 arrives as 555000.
        ASSERT_TRUE(QTest::qWaitFor(
            [d] { return d->cardField()->text() == QStringLiteral("555000"); }, 5000));
        d->pages()->setCurrentIndex(0);
        saveShot(d, QStringLiteral("cardreader_payment_hotellock"));
        // The step has to close the dialog itself; otherwise close() would not return until Modals
        // closed it as unexpected.
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    close();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(portFree(pty.programEnd()));
}

// No pseudo-terminal is needed: the test looks only at which reader object the dialog has as a
// child, not at whether a port opens.
TEST_F(CardDelivery, ThePaymentDialogOpensTheReaderTheSettingsChoose)
{
    // With the magnetic reader on every text is a magnetic card: the hotel-lock reader
    // is not opened whatever its switch says.
    struct Case
    {
        const char *kind, *lockSwitch, *magnetic;
        bool lock, magneticReader;
    };
    // The lock reader needs kind 1, a lock switch other than 0 and the magnetic switch at 0. So
    // 1/2/0 opens it, while 1/0/0 and 2/1/0 open no reader, and 1/1/1 opens the magnetic one
    // instead.
    const Case cases[] = {
        {"1", "1", "0", true, false},  {"1", "2", "0", true, false},  {"1", "0", "0", false, false},
        {"0", "1", "0", false, false}, {"2", "1", "0", false, false}, {"1", "1", "1", false, true},
    };
    start(false);
    openCheck(QStringLiteral("04"));
    // One open check serves all the cases, since leaving the dialog with "Vazgec" keeps it. The
    // three settings are written anew in each round, so no case inherits a value from the one
    // before.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.lockSwitch + "/" + c.magnetic);
        g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", c.kind);
        g().WriteSetting("Hafele", " Okuyucu Aktif", c.lockSwitch);
        g().WriteTerminalSetting("Manyetik", " Manyetik Okuyucu Aktif", c.magnetic);
        modals.then<TFKarttanOdemeAl>([&](TFKarttanOdemeAl *d) {
            EXPECT_EQ(d->findChild<HotelLockReader *>() != nullptr, c.lock);
            EXPECT_EQ(d->findChild<SerialCardReader *>() != nullptr, c.magneticReader);
            // Holds for the kind 2 case as well: this dialog has no Mifare reader of its own.
            EXPECT_EQ(d->findChild<MifareCardReader *>(), nullptr);
            touchNamed(d, QStringLiteral("Vazgec"));
        });
        close();
        // Checked in each round: a step left over would run in the next one, with a reference to
        // the wrong case.
        ASSERT_TRUE(modals.allDone());
    }
}

TEST_F(CardDelivery, TheMagneticReaderTakesTheHotelLocksTextInThePaymentDialog)
{
    // Both readers on the same line: only the magnetic one listens.
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start(false);
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "1");
    g().WriteSetting("Hafele", " Okuyucu Aktif", "1");
    g().WriteSetting("Haefele Okuyucu", "Port", pty.programEnd());
    g().WriteTerminalSetting("Manyetik", " Manyetik Okuyucu Aktif", "1");
    // The same port as the lock reader's, so whichever reader the dialog opens gets the bytes, and
    // the text in the field tells which one it was.
    g().WriteTerminalSetting("ComPort Okuyucu", "Port", pty.programEnd());
    openCheck(QStringLiteral("04"));
    QSerialPort device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
    modals.then<TFKarttanOdemeAl>([&](TFKarttanOdemeAl *d) {
        // The key starts with letters and has no leading zeros. The twelve characters after the K
        // are then its ten and the A and B of the filler, a text that the key alone could not
        // give.
        device.write(lockMessage(QStringLiteral("XY01002003")));
        ASSERT_TRUE(QTest::qWaitFor([d] { return !d->cardField()->text().isEmpty(); }, 5000))
            << ui.texts().join('|').toStdString();
        // The magnetic card: the start text and twelve characters, not the lock's key.
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("XY01002003AB"));
        EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts().join('|').toStdString();
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    close();
    ASSERT_TRUE(modals.allDone());
}

TEST_F(CardDelivery, TheInquiryLooksUpAHotelLockCardAndEmptiesTheRoomForTheStaysFirstTwoPersons)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start(true);
    // The inquiry has settings of its own: this kind key ends at Mifare:2, and the switch is
    // "Aktif" in the reader's section, not the one the payment dialog uses.
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2", "1");
    g().WriteSetting("Haefele Okuyucu", "Aktif", "1");
    g().WriteSetting("Haefele Okuyucu", "Port", pty.programEnd());
    // A third person in room 101, and one of room 103 who has checked out.
    g().exec("INSERT INTO REZKISI (KNO, SIRA, MKARTNO, KLIMITI, CO, AD, SOYAD) "
             "VALUES (7101, 3, 'M101C', 0, 0, 'LENA', 'MÜLLER')");
    // CO is 1 here and 0 for the person added to room 101; that is what makes M103B a card without
    // a guest.
    g().exec("INSERT INTO REZKISI (KNO, SIRA, MKARTNO, KLIMITI, CO, AD, SOYAD) "
             "VALUES (7103, 2, 'M103B', 0, 1, 'EMRE', 'ŞAHİN')");
    struct Case
    {
        const char *key, *card, *person, *name;
        // Whether the lookup clears the room field, which holds 102 when the card is shown.
        bool roomEmptied;
    };
    // The keys are filled up with zeros to ten characters, and the card is what remains without
    // them. The three cards of room 101 show the same name, even the one inserted for LENA, and
    // differ only in the person number. P801 finds a name but no person.
    const Case cases[] = {
        {"000000M101", "M101", "1", "HANS MÜLLER", true},
        {"00000M101B", "M101B", "2", "HANS MÜLLER", true},
        {"00000M101C", "M101C", "3", "HANS MÜLLER", false},
        {"000000P801", "P801", "", "ZEYNEP PERSONEL", false},
        {"00000M103B", "M103B", "", "", false}, // checked out: not a guest, no account
    };
    // This click opens the inquiry from inside the running step. It works because Modals takes a
    // step off the list before running it, so the inquiry's step is then the first one left.
    modals.then<TFOpsiyon>([](TFOpsiyon *d) { touchButton(d, QStringLiteral("Oda &Sorgula")); });
    modals.then<TFOdaNoSorgu>([&](TFOdaNoSorgu *d) {
        ASSERT_TRUE(d->roomField()->isVisible());
        QSerialPort device(pty.deviceEnd());
        ASSERT_TRUE(device.open(QIODevice::ReadWrite));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.card);
            // AYŞE YILMAZ's room is on the screen when the card is shown.
            d->roomField()->setText(QStringLiteral("102"));
            // Puts a different guest on the screen before each card. Three cases in a row expect
            // HANS MÜLLER, and without this a lookup that did nothing would pass on the name left
            // from the case before.
            touchNamed(d, QStringLiteral("Bul"));
            ASSERT_EQ(d->value(QStringLiteral("Adı"))->text(), QStringLiteral("AYŞE YILMAZ"));
            device.write(lockMessage(QString::fromUtf8(c.key)));
            // Waits for the card number, since the name can be empty. The checks below do not wait
            // again, so the lookup must be finished by the time the number is seen in the field.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return d->cardField()->text() == QString::fromUtf8(c.card); }, 5000))
                << ui.texts().join('|').toStdString();
            EXPECT_EQ(d->value(QStringLiteral("Adı"))->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(d->value(QStringLiteral("Kişi No"))->text(), QString::fromUtf8(c.person));
            EXPECT_EQ(d->roomField()->text().isEmpty(), c.roomEmptied)
                << d->roomField()->text().toStdString();
        }
        EXPECT_TRUE(ui.saw(QStringLiteral("Kart Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz")));

        // The card the field already holds is not looked up again.
        const auto wrongCards = [this] {
            return ui.texts()
                .filter(QStringLiteral("Kart Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz"))
                .size();
        };
        // Counted beforehand because the last case has already caused this text; only an increase
        // would show another lookup.
        const qsizetype wrong = wrongCards();
        d->roomField()->setText(QStringLiteral("102"));
        touchNamed(d, QStringLiteral("Bul"));
        // The field still holds M103B from the last case, so the first message should change
        // nothing, which cannot be waited for. The M101 message behind it in the same write gives
        // the event: once it has arrived, the first has been dealt with.
        device.write(lockMessage(QStringLiteral("00000M103B"))
                     + lockMessage(QStringLiteral("000000M101")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return d->cardField()->text() == QStringLiteral("M101"); }, 5000));
        EXPECT_EQ(wrongCards(), wrong);
        EXPECT_EQ(d->value(QStringLiteral("Adı"))->text(), QStringLiteral("HANS MÜLLER"));
        saveShot(d, QStringLiteral("cardreader_inquiry_hotellock"));
        d->reject();
    });
    touchButton(w, QStringLiteral("&Opsiyonlar"));
    ASSERT_TRUE(modals.allDone());
}

// Follows one port through its owners: the dialog when it opens, a second program after
// "Disconnect", the dialog again after "Connect", and nobody once the dialog is left.
TEST_F(CardDelivery, TheRoomDialogsMifareWindowConnectsDisconnectsAndFreesThePort)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start(true);
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "2");
    g().WriteTerminalSetting("MFReader", "Terminaldeki Seri Port Nosu", pty.programEnd());
    // Mifare cards are at least eight characters: HANS MÜLLER's and AYŞE YILMAZ's.
    g().exec("UPDATE REZKISI SET MKARTNO = '71010001' WHERE KNO = 7101 AND SIRA = 1");
    // The other guest gets a number that differs from the first, so the second read can be told
    // from the one already on the screen.
    g().exec("UPDATE REZKISI SET MKARTNO = '71020001' WHERE KNO = 7102 AND SIRA = 1");
    openCheck(QStringLiteral("03"));
    QSerialPort device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        EXPECT_EQ(d->readerStatus()->text(), pty.programEnd() + QStringLiteral(" Aktif"));
        // The window is a child of the room dialog and exists from the start, hidden, while the
        // reader is already connected.
        TFMifareOku *m = d->findChild<TFMifareOku *>();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->isVisible());
        QTest::keyClick(d, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(m->statusLine()->text(), pty.programEnd() + QStringLiteral(" Aktif"));

        // A read fills the card field and finds the payer ("Oda &Bul").
        device.write("AB71010001\r\n");
        // Waits for the owner's name, which needs the lookup as well as the read. The line
        // AB71010001 gives the card 71010001: the two letters and the line end are not part of it.
        ASSERT_TRUE(QTest::qWaitFor(
            [d] {
                return d->info(QStringLiteral("Kart Sahibi"))->text()
                    == QStringLiteral("HANS MÜLLER");
            },
            5000))
            << ui.texts().join('|').toStdString();
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("71010001"));

        // "Disconnect" lets the port go: another program takes it and gets the bytes.
        QTest::mouseClick(m->disconnectButton(), Qt::LeftButton);
        EXPECT_TRUE(m->connectButton()->isEnabled());
        {
            // Its own block, so that this port is closed before "Connect" is pressed; while it
            // were open the window could not take the port back.
            QSerialPort other(pty.programEnd());
            ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
            device.write("AB71020001\r\n");
            QByteArray got;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    // The line may arrive in pieces, so they are collected up to twelve bytes: two
                    // letters, eight digits, CR and LF.
                    got += other.readAll();
                    return got.size() >= 12;
                },
                5000));
            EXPECT_EQ(got, QByteArray("AB71020001\r\n"));
        }
        // Still the first card, as the second one's bytes went to the other program.
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("71010001"));
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("HANS MÜLLER"));

        // "Connect" takes it again and reads.
        QTest::mouseClick(m->connectButton(), Qt::LeftButton);
        EXPECT_FALSE(m->connectButton()->isEnabled());
        EXPECT_EQ(m->statusLine()->text(), pty.programEnd() + QStringLiteral(" Aktif"));
        EXPECT_FALSE(portFree(pty.programEnd()));
        // The same bytes as before, now expected in the dialog.
        device.write("AB71020001\r\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [d] {
                return d->info(QStringLiteral("Kart Sahibi"))->text()
                    == QStringLiteral("AYŞE YILMAZ");
            },
            5000))
            << ui.texts().join('|').toStdString();
        saveShot(m, QStringLiteral("cardreader_room_mifare_window"));
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    close();
    ASSERT_TRUE(modals.allDone());
    // The dialog was left while connected, so closing it must release the port without
    // "Disconnect".
    EXPECT_TRUE(portFree(pty.programEnd()));
}

// Takes the same three settings as the payment dialog, but here the card is looked up as soon as
// it is read.
TEST_F(CardDelivery, TheRoomDialogFindsThePayerOfAHotelLockCardReadOnItsPort)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start(true);
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "1");
    g().WriteSetting("Hafele", " Okuyucu Aktif", "1");
    g().WriteSetting("Haefele Okuyucu", "Port", pty.programEnd());
    openCheck(QStringLiteral("03"));
    QSerialPort device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
    modals.then<TFOdaNo>([&](TFOdaNo *d) {
        EXPECT_EQ(d->readerStatus()->text(), QStringLiteral("Kart Okuyucu Aktif"));
        device.write(lockMessage(QStringLiteral("000000M102")));
        ASSERT_TRUE(QTest::qWaitFor(
            [d] {
                return d->info(QStringLiteral("Kart Sahibi"))->text()
                    == QStringLiteral("AYŞE YILMAZ");
            },
            5000))
            << ui.texts().join('|').toStdString();
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("M102"));
        // With a payer found the check can be closed; the test leaves by "Vazgec" instead.
        EXPECT_TRUE(d->button(QStringLiteral("YazdirKapat"))->isEnabled());
        // A broken message: the error, the payer kept.
        device.write(lockMessage(QStringLiteral("0071019999"), false));
        // The error is waited for because a rejected message changes nothing else on the dialog.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return !ui.texts("error")
                            .filter(QStringLiteral(
                                "Kart okuyucudan hatalı mesaj alındı! Alınan mesaj: "))
                            .isEmpty();
            },
            5000));
        // 7101 are the digits in front of the last four of 71019999, so a mask that leaves the
        // last four readable still passes.
        EXPECT_FALSE(ui.texts().join('|').contains(QStringLiteral("7101")))
            << ui.texts().join('|').toStdString();
        EXPECT_EQ(d->info(QStringLiteral("Kart Sahibi"))->text(), QStringLiteral("AYŞE YILMAZ"));
        touchNamed(d, QStringLiteral("Vazgec"));
    });
    close();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(portFree(pty.programEnd()));
}
