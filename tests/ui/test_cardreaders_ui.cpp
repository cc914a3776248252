// Card readers on the demo terminal through the real start-up: the contactless window of
// the inquiry against a private pcscd with the virtual vpcd reader (the test plays the
// card), and the serial Mifare reader of the table dialog on a socat pseudo-terminal (the
// test plays the reader), with the controls of its window.

#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMifareOku.h"
#include "TFOdaNoSorgu.h"
#include "TFOpsiyon.h"
#include "TFPICCKartOku.h"
#include "TFYenikart.h"
#include "devices/mifarecard.h"
#include "support/ptypair.h"
#include "support/shots.h"
#include "support/virtualcard.h"
#include "terminaldriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace zadu;
using namespace zadu::test;

namespace {

// Plays the card hardware to a demo terminal, a virtual smart card behind pcscd or the far end of
// a pseudo-terminal, and checks what the reader windows, dialogs and maintenance menu make of it.
// SetUp only builds the demo home; a test calls start() itself, then writes its reader settings
// through g() before it opens the window that uses them. Window checks are steps queued on modals
// ahead of the click that opens the window, and that click returns after the window is left. The
// menu test has no window to answer and waits for texts in ui instead. Several checks make sure
// that card numbers are masked wherever they are shown or logged.
class TerminalCardReaders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        makeDemoHome(home.path(), ui);
    }
    void TearDown() override
    {
        // Ends the terminal while the home, ui and modals it works with are still there, and
        // before the unexpected windows are judged.
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    // Kept out of SetUp so that a test can be skipped before a terminal is started.
    void start()
    {
        // No clock is passed, so the terminal runs on the system's time.
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"));
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        // Later searches for errors and card numbers must not meet texts from the start-up.
        ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    // The action at the end of a menu path of the menu bar ("Sistem", "Ayarlar", ...).
    QAction *menuPath(const QStringList &path)
    {
        // The search goes down one level for each step, starting at the menu bar. A step must
        // equal the action's text exactly, mnemonics included.
        QList<QAction *> actions = w->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &step : path) {
            // Cleared for each step, so that a step without a match is not hidden by the match of
            // the step before.
            found = nullptr;
            for (QAction *a : actions)
                if (a->text() == step)
                    found = a;
            if (!found)
                return nullptr;
            // An action without a menu leaves an empty list, so a path that goes on below it ends
            // in null at the next step.
            actions = found->menu() ? found->menu()->actions() : QList<QAction *>();
        }
        // Null for an empty path too, as no step has set it.
        return found;
    }

    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

} // namespace

// The reader is found first, then the window's timer is switched off, and only then is the card
// put in, so the read comes from the button.
TEST_F(TerminalCardReaders, TheInquirysContactlessWindowReadsACardIntoTheCardField)
{
    PcscdService &pcscd = PcscdService::instance();
    // Where the service is required its absence fails the test; elsewhere the test is skipped.
    // Both leave before a terminal is started.
    if (!pcscd.ok()) {
        if (PcscdService::required())
            FAIL() << "CI=true but the smart-card service cannot run: "
                   << pcscd.why().toStdString();
        GTEST_SKIP() << "smart-card service not available: " << pcscd.why().toStdString();
    }
    start();
    g().WriteSetting("Okuyucu", "PICC Kart Okuyucu Aktif", "1");
    // The card's answer is the four bytes of its number followed by 90 00, the status word for
    // success, which must not turn up in the card field.
    VirtualCard card(pcscd.vpcdPort(), QByteArray::fromHex("04A1B2C39000"));
    // Becomes null when the window is destroyed, which lets the end of the test check that it went
    // with the inquiry.
    QPointer<TFPICCKartOku> window;
    modals.then<TFOpsiyon>([](TFOpsiyon *d) { touchButton(d, QStringLiteral("Oda &Sorgula")); });
    modals.then<TFOdaNoSorgu>([&](TFOdaNoSorgu *d) {
        window = d->findChild<TFPICCKartOku *>();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("PICC Kart Oku"));
        // pcscd may still be loading the virtual reader's driver: "Aktif" again then.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Repeated until a reader is listed. With an empty list "Aktif" is pressed if it
                // is enabled; if it is not, the reader is closed so that a later round can press
                // it again.
                if (window->readerList()->count() == 0 && window->activeButton()->isEnabled())
                    QTest::mouseClick(window->activeButton(), Qt::LeftButton);
                else if (window->readerList()->count() == 0)
                    window->reader()->close();
                return window->readerList()->count() > 0;
            },
            15000));
        EXPECT_EQ(window->readerList()->currentText(), pcscd.readerName());
        EXPECT_FALSE(window->activeButton()->isEnabled());
        EXPECT_TRUE(window->connectButton()->isEnabled());
        EXPECT_TRUE(window->timerBox()->isChecked());
        // The staff switch the timer off and read by hand.
        window->timerBox()->click();
        EXPECT_FALSE(window->reader()->timerActive());
        // Inserted after the timer is off; otherwise the timer could read the card before the
        // button does.
        ASSERT_TRUE(card.insert());
        QDeadlineTimer deadline(20000);
        while (d->cardField()->text().isEmpty() && !deadline.hasExpired()) {
            // Not pressed while a read is still running. A read that brought nothing is tried
            // again in a later round until the 20 seconds are over.
            if (!window->reader()->reading())
                QTest::mouseClick(window->readButton(), Qt::LeftButton);
            // Its result is not needed: it keeps events running and spaces the attempts by up to
            // 250 ms. The check after the loop decides.
            QTest::qWaitFor([&] { return !d->cardField()->text().isEmpty(); }, 250);
        }
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("04A1B2C3"));
        EXPECT_NE(d->cardField()->displayText(), QStringLiteral("04A1B2C3"));
        // The last four of the eight characters stay readable, so 04A1B2C3 becomes ****B2C3.
        EXPECT_EQ(window->cardLabel()->text(), QStringLiteral("****B2C3"));
        const QString log = window->log()->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Successful connection to Virtual PCD 00 00")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("< FF CA 00 00 00")));
        // The log writes bytes with spaces between them, so the number is searched for in both
        // forms, joined and spaced.
        EXPECT_FALSE(log.contains(QStringLiteral("04A1B2C3")));
        EXPECT_FALSE(log.contains(QStringLiteral("04 A1")));
        saveShot(window, QStringLiteral("cardreaders_picc_window"));
        // The window closes with the inquiry, letting the card go first.
        d->reject();
    });
    touchButton(w, QStringLiteral("&Opsiyonlar"));
    ASSERT_TRUE(modals.allDone());
    // The window has been destroyed, not just hidden, by the time the click on the options button
    // returns.
    EXPECT_TRUE(window.isNull());
}

TEST_F(TerminalCardReaders, TheTableDialogTakesAMifareReadAndLeavesTheNextToItsNewCardDialog)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start();
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "2");
    g().WriteTerminalSetting("MFReader", "Terminaldeki Seri Port Nosu", pty.programEnd());
    // Unbuffered, because a buffered QFile could hold the line back until a flush and the reader
    // would get nothing.
    QFile device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    modals.then<TFMasaIslem>([&](TFMasaIslem *d) {
        device.write("AB1234567890\r\n");
        ASSERT_TRUE(QTest::qWaitFor([d] { return !d->cardField()->text().isEmpty(); }, 5000));
        // Ten digits remain of AB1234567890: the two letters and the line end are dropped.
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("1234567890"));
        EXPECT_NE(d->cardField()->displayText(), QStringLiteral("1234567890"));
        // With "Kart No" open the new-card dialog takes the read; the table's field keeps
        // its number when that dialog is left.
        modals.first<TFYenikart>([&](TFYenikart *y) {
            // Written only now that the new-card dialog is open, while the table dialog is still
            // open beneath it; the number must reach the upper one alone.
            device.write("AB5555666677\r\n");
            ASSERT_TRUE(QTest::qWaitFor([y] { return !y->cardField()->text().isEmpty(); }, 5000));
            EXPECT_EQ(y->cardField()->text(), QStringLiteral("5555666677"));
            y->reject();
        });
        // Returns when the new-card dialog is left. Its step was queued just before and can run
        // inside this one, since Modals has already taken this step off its list.
        touchNamed(d, QStringLiteral("newCard"));
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("1234567890"));
        d->reject();
    });
    touchTableIcon(w, QStringLiteral("03"));
    ASSERT_TRUE(modals.allDone());
}

// Goes through the window in the order its states allow: connected on opening, sending, reading,
// disconnected, connected again, and last a port that does not open.
TEST_F(TerminalCardReaders, TheMifareWindowSendsTheSwitchFrameAndConnectsAndDisconnects)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start();
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "2");
    g().WriteTerminalSetting("MFReader", "Terminaldeki Seri Port Nosu", pty.programEnd());
    // The test's end of the line reads without blocking the screen thread.
    QSerialPort device(pty.deviceEnd());
    ASSERT_TRUE(device.open(QIODevice::ReadWrite)) << device.errorString().toStdString();
    modals.then<TFMasaIslem>([&](TFMasaIslem *d) {
        TFMifareOku *m = d->findChild<TFMifareOku *>();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->isVisible()); // hidden until the staff ask for it
        QTest::keyClick(d, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(m->portList()->currentText(), pty.programEnd());
        EXPECT_EQ(m->statusLine()->text(), pty.programEnd() + QStringLiteral(" Aktif"));
        // The port was opened together with the table dialog, so there is nothing left to connect.
        EXPECT_FALSE(m->connectButton()->isEnabled());

        QTest::mouseClick(m->switchButton(), Qt::LeftButton);
        QByteArray frame;
        // The frame can come in several pieces, so they are gathered until all 15 bytes are there.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                frame += device.readAll();
                return frame.size() >= 15;
            },
            5000));
        EXPECT_EQ(frame.toHex(' ').toUpper(),
                  QByteArray("02 01 0A 70 77 01 00 0A 00 00 00 00 00 07 03"));

        // Fourteen bytes: the two letters and ten digits appear on the status line as twelve
        // stars, CR and LF as their codes 13 and 10.
        device.write("AB1234567890\r\n");
        ASSERT_TRUE(QTest::qWaitFor([d] { return !d->cardField()->text().isEmpty(); }, 5000));
        // The status line and the panel hold no card digit.
        EXPECT_EQ(m->statusLine()->text(), QStringLiteral("bytes: *-*-*-*-*-*-*-*-*-*-*-*-13-10-"));
        // The panel hides six of the ten digits and keeps the last four.
        EXPECT_EQ(m->panel()->text(), QStringLiteral("******7890"));
        saveShot(m, QStringLiteral("cardreaders_mifare_window"));

        QTest::mouseClick(m->disconnectButton(), Qt::LeftButton);
        EXPECT_TRUE(m->connectButton()->isEnabled());
        EXPECT_FALSE(m->disconnectButton()->isEnabled());
        // Sending needs an open port, so the switch button goes off together with the connection.
        EXPECT_FALSE(m->switchButton()->isEnabled());
        QTest::mouseClick(m->connectButton(), Qt::LeftButton);
        EXPECT_FALSE(m->connectButton()->isEnabled());
        // A different number from the first read, since the field still holds that one and only a
        // new value proves that the reader works again.
        device.write("AB9999888877\r\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [d] { return d->cardField()->text() == QStringLiteral("9999888877"); }, 5000));
        // A port that cannot be opened: said on the status line, the reader stays off.
        QTest::mouseClick(m->disconnectButton(), Qt::LeftButton);
        // A path inside the temporary home where no file was made, so opening it fails on any
        // machine.
        m->portList()->setEditText(home.filePath(QStringLiteral("no-such-port")));
        QTest::mouseClick(m->connectButton(), Qt::LeftButton);
        // Only the end is compared, as the line is expected to begin with the port.
        EXPECT_TRUE(m->statusLine()->text().endsWith(QStringLiteral(" Çalıştırılamadı !")));
        EXPECT_TRUE(m->connectButton()->isEnabled());
        d->reject();
    });
    touchTableIcon(w, QStringLiteral("03"));
    ASSERT_TRUE(modals.allDone());
}

// The three menu actions run one after another, and each answer is awaited before the next action,
// so that their requests do not mix on the single line.
TEST_F(TerminalCardReaders, TheHotelLockMaintenanceMenuReadsTheEncoderThroughItsPort)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start();
    // The maintenance menu has its own section for the port; the inquiry takes its port from
    // "Haefele Okuyucu".
    g().WriteTerminalSetting("Haefele Kart Okuyucu", "Port", pty.programEnd());
    const QStringList base {QStringLiteral("Sistem"), QStringLiteral("Ayarlar"),
                            QStringLiteral("Haefele Kart Okuyucu")};
    QAction *show = menuPath(base + QStringList {QStringLiteral("Ayarları Göster")});
    QAction *set = menuPath(base + QStringList {QStringLiteral("Ayarla")});
    QAction *read = menuPath(base + QStringList {QStringLiteral("Kart Oku")});
    // A path that is not in the menu gives null and stops the test here, before trigger() is
    // called on it.
    ASSERT_TRUE(show && set && read);
    // The test plays the encoder in mode 1: ten-character replies.
    QSerialPort encoder(pty.deviceEnd());
    ASSERT_TRUE(encoder.open(QIODevice::ReadWrite));
    // Keeps an unfinished command between two reads.
    QByteArray line;
    // Runs from the event loop on the test's own thread, so the encoder answers only while one of
    // the waits below is running.
    QObject::connect(&encoder, &QSerialPort::readyRead, [&] {
        line += encoder.readAll();
        int cr;
        // One read may bring several commands or a part of one. From "m", CR, "v", CR the loop
        // answers m, then v; characters without a CR stay for the next read.
        while ((cr = int(line.indexOf('\r'))) >= 0) {
            const QByteArray c = line.left(cr);
            line.remove(0, cr + 1);
            // The short replies are filled up with spaces to eight characters before CR LF, ten in
            // all. The card reply is K, a ten-digit key, twelve more characters and CR LF, 25 in
            // all. Setting mode 6 is answered like the question for the mode, with 1, and a
            // command not listed gets the automatic-sending reply.
            const QByteArray r = c == "?" ? QByteArray("K0000482913XYZABCDEFGHI\r\n")
                : c == "m" || c == "m6"   ? QByteArray("m1      \r\n")
                : c == "v"                ? QByteArray("v4.2    \r\n")
                : c == "c"                ? QByteArray("cOTEL   \r\n")
                                          : QByteArray("a1      \r\n");
            encoder.write(r);
        }
    });
    show->trigger();
    // Each line of the text comes from one reply: m1, v4.2, cOTEL and a1 give the mode, the
    // version, the project code and the automatic sending.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return ui.saw(QStringLiteral(
                "Mod No: 1\nYazılım Versiyonu: 4.2\nProje Kodu: OTEL\nOtomatik Gönderim: True\n"));
        },
        10000))
        << ui.texts().join('|').toStdString();
    read->trigger();
    // The mask keeps the last four digits in both lines: 0000482913 becomes six stars and 2913,
    // and the key code 482913, without its zeros, becomes **2913.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return ui.saw(QStringLiteral(
                "Anahtar bilgisi: K******2913XYZABCDEFGHI\nKart anahtar kodu: **2913\n"));
        },
        10000))
        << ui.texts().join('|').toStdString();
    set->trigger();
    // The text differs from the first action's, which has two more lines between these, so the
    // earlier answer cannot satisfy this wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return ui.saw(QStringLiteral("Mod No: 1\nOtomatik Gönderim: True\n")); }, 10000))
        << ui.texts().join('|').toStdString();
    // Covers the texts of all three actions, as ui was not cleared between them.
    EXPECT_FALSE(ui.texts().join('|').contains(QStringLiteral("482913")));
}

// The ordinary demo is used here, so the card belongs to an account and not to a hotel guest.
TEST_F(TerminalCardReaders, TheInquiryLooksUpEachHotelLockCardRead)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not start";
    start();
    g().WriteSetting("Okuyucu", "Yok:0/Hafele:1/Mifare:2", "1");
    g().WriteSetting("Haefele Okuyucu", "Aktif", "1");
    g().WriteSetting("Haefele Okuyucu", "Port", pty.programEnd());
    // A 25-character message: K, the key of ten digits, twelve more, the block check, CR.
    const auto lockMessage = [](const QString &key, bool goodCheck) {
        QString m = QStringLiteral("K") + key + QStringLiteral("ABCDEFGHIJKL");
        // Exclusive or over the 23 characters so far. For the key 0100200400 it gives 0x40, the
        // character @, and the broken form below sends A instead.
        ushort x = 0;
        for (QChar c : m)
            x ^= c.unicode();
        return (m + QChar(goodCheck ? x : x ^ 1) + QLatin1Char('\r')).toLatin1();
    };
    // Opens the inquiry from within this step; the step queued next answers it.
    modals.then<TFOpsiyon>([](TFOpsiyon *d) { touchButton(d, QStringLiteral("Oda &Sorgula")); });
    modals.then<TFOdaNoSorgu>([&](TFOdaNoSorgu *d) {
        QSerialPort device(pty.deviceEnd());
        ASSERT_TRUE(device.open(QIODevice::ReadWrite));
        // DENİZ ARSLAN's card 100200300: looked up at once.
        device.write(lockMessage(QStringLiteral("0100200300"), true));
        // Waits for the name, not the number, because the lookup is what is tested: no button is
        // pressed here.
        ASSERT_TRUE(QTest::qWaitFor(
            [d] { return d->value(QStringLiteral("Adı"))->text() == QStringLiteral("DENİZ ARSLAN"); }, 5000))
            << ui.texts().join('|').toStdString();
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("100200300"));
        // A message failing its block check: the error, its key masked, nothing looked up.
        device.write(lockMessage(QStringLiteral("0100200400"), false));
        // The error shows that the broken message has been handled; only then does an unchanged
        // card field mean anything.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !ui.texts("error").filter(QStringLiteral("Kart okuyucudan hatalı mesaj alındı!")).isEmpty(); },
            5000));
        EXPECT_FALSE(ui.texts().join('|').contains(QStringLiteral("100200400")));
        EXPECT_EQ(d->cardField()->text(), QStringLiteral("100200300"));
        d->reject();
    });
    touchButton(w, QStringLiteral("&Opsiyonlar"));
    ASSERT_TRUE(modals.allDone());
}
