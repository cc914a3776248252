// A closed check whose fiscal receipt did not go out, on the demo terminal through the
// real start-up: the badge on the table map shows it, the list resends it on a register
// that first cannot be reached and then answers on a pseudo-terminal, and the badge goes.

#include "TFLogin.h"
#include "TFMain.h"
#include "TFMasaMap.h"
#include "app/terminal.h"
#include "db/clock.h"
#include "db/gateway.h"
#include "failedreceipts.h"
#include "setup/dbsetup.h"
#include "support/scriptedui.h"
#include "support/shots.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

using namespace zadu;
using namespace zadu::test;

namespace {

// Answers the modal windows that block the test's own code: a window waiting inside startTerminal
// or a mouse click still runs the event loop, so the timer fires there and tick() handles whatever
// is on top. The login and the list are each handled once; other modals are recorded in unexpected
// and closed, so the test goes on and fails later with their names.
struct ModalDriver
{
    // Must be set before the list can open, since tick() calls it unchecked and an empty
    // std::function throws.
    std::function<void(FailedReceiptsDialog &)> onList;
    QStringList unexpected;
    bool loggedIn = false, listSeen = false;
    QTimer timer;

    ModalDriver()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start();
    }
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *login = qobject_cast<TFLogin *>(modal)) {
            if (loggedIn)
                return;
            // Set before the clicks, because a later tick may still find the login on screen and
            // must not type the password again.
            loggedIn = true;
            for (const char *k : {"1", "1", "1", "1", "Login"})
                QTest::mouseClick(login->button(QString::fromLatin1(k)), Qt::LeftButton);
            return;
        }
        if (auto *list = qobject_cast<FailedReceiptsDialog *>(modal)) {
            if (listSeen)
                return;
            listSeen = true;
            // The callback's clicks can run the event loop, so the timer rests until the list is
            // accepted; no tick can then close a window opened from the list.
            timer.stop();
            onList(*list);
            list->accept();
            timer.start();
            return;
        }
        unexpected << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ') + modal->windowTitle();
        modal->close();
    }
};

// Everything the master side of the pseudo-terminal has received so far.
QByteArray drain(int master)
{
    QByteArray out;
    char buf[256];
    // Relies on the master being non-blocking: with nothing left to read, read() returns -1 and
    // the loop ends instead of hanging.
    for (;;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

} // namespace

TEST(FiscalReceiptsOnTheTerminal, TheBadgeListsAMissingReceiptThatIsResentWhenTheRegisterAnswers)
{
    int master = -1, slave = -1;
    char name[128] = {0};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScriptedUi ui;
    // Declared outside the block because the final status query needs it, while the set-up gateway
    // and its clock are gone before the terminal opens the same home directory.
    qint64 fis = 0;
    {
        ManualClock clock;
        // KASA1 is also passed as --computer-name below, so the terminal starts under the name
        // these settings were written for.
        Gateway init(home.path(), Host{QStringLiteral("KASA1"), QStringLiteral("u")}, clock, ui);
        ASSERT_TRUE(init.readConfiguration());
        InitOptions o;
        o.demo = true;
        QString error;
        ASSERT_TRUE(InitializeDatabase(init, o, &error)) << error.toStdString();
        init.WriteTerminalSetting(QStringLiteral("Odeme Al"), QStringLiteral("Yazarkasaya Bilgi Gonderimi Aktif"),
                                  QStringLiteral("1"));
        init.WriteTerminalSetting(QStringLiteral("Odeme Al"), QStringLiteral("Yazarkasa Olivetti Aktif"),
                                  QStringLiteral("1"));
        init.WriteTerminalSetting(QStringLiteral("Yazarkasa"), QStringLiteral("Port"),
                                  QStringLiteral("/dev/zadu-no-such-register"));
        // A check closed in cash, 20.00, whose receipt the register never got.
        init.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV, BARKOD) VALUES ('FX', 'Fiş', 8, '2000009')"));
        fis = 900001;
        // YAZARKASADURUM starts at 2, which the badge counts as one missing receipt, and must read
        // 1 after the resend. TOPLAM agrees with the single line below: 2 x 10 = 20.
        init.exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, FISNO, TARIH, TUR, FISLI, TOPLAM, "
                                 "ONAKIT, OKK, INDORAN, SERVISORAN, YAZARKASADURUM) "
                                 "VALUES (?, '1', 'Z99', 41, ?, 'SATIS', 1, 20, 20, 0, 0, 0, 2)"),
                  {fis, init.ProgramDate()});
        init.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, INDORAN, GGRUP, SIP, YAZ, "
                                 "HHOUR) VALUES (?, 1, 2, 10, 0, 'FX', 1, 1, 0)"),
                  {fis});
    }

    // Must exist before startTerminal, which shows the login and returns only once it has been
    // answered.
    ModalDriver driver;
    auto t = startTerminal({QStringLiteral("--home"), home.path(), QStringLiteral("--computer-name"),
                            QStringLiteral("KASA1")},
                           &ui);
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    ASSERT_TRUE(driver.loggedIn);
    auto *w = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(w, nullptr);
    Gateway &g = t->gateway();
    auto *badge = w->map()->findChild<FailedReceiptsBadge *>();
    ASSERT_NE(badge, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(badge->isVisible(), 15000);
    EXPECT_EQ(badge->text(), QStringLiteral("Yazarkasa Fişi Kesilmemiş Çek: 1"));
    zadu::test::saveShot(w, "terminal_fiscal_badge");

    // -1 can't be a row count, so a callback that never ran can't pass for an empty list.
    int rowsBefore = -1, rowsAfterFailure = -1, rowsAfterSend = -1;
    QStringList errorsAfterFailure;
    driver.onList = [&](FailedReceiptsDialog &d) {
        rowsBefore = d.grid()->rowCount();
        zadu::test::saveShot(d, "terminal_fiscal_list");
        d.grid()->selectRow(0);
        QTest::mouseClick(d.resendButton(), Qt::LeftButton); // the register is not there
        rowsAfterFailure = d.grid()->rowCount();
        errorsAfterFailure = ui.texts(QStringLiteral("error"));
        // Changed while the list is open: the second resend has to pick up the new port without a
        // restart.
        g.WriteTerminalSetting(QStringLiteral("Yazarkasa"), QStringLiteral("Port"), QString::fromLatin1(name));
        d.grid()->selectRow(0);
        QTest::mouseClick(d.resendButton(), Qt::LeftButton);
        rowsAfterSend = d.grid()->rowCount();
    };
    // Returns after the driver has accepted the list, so the results captured by reference are
    // filled in by the checks below.
    QTest::mouseClick(badge, Qt::LeftButton);
    driver.timer.stop();
    ASSERT_TRUE(driver.listSeen);
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('|').toStdString();
    EXPECT_EQ(rowsBefore, 1);
    EXPECT_EQ(rowsAfterFailure, 1);
    ASSERT_FALSE(errorsAfterFailure.isEmpty());
    EXPECT_TRUE(errorsAfterFailure.last().contains(QStringLiteral("Yazarkasa Fişi Gönderilemedi")));
    EXPECT_EQ(rowsAfterSend, 0);
    EXPECT_EQ(g.value(QStringLiteral("SELECT YAZARKASADURUM FROM ADISYON WHERE FISCOUNTER = ?"), {fis}).toInt(), 1);
    // One item: "27" + barcode + 02000 + check digit, once.
    QByteArray got;
    // Bytes may arrive in pieces and drain() removes what it reads, so they are accumulated; the
    // macro may also evaluate the expression again after it has held.
    QTRY_VERIFY_WITH_TIMEOUT((got += drain(master)).contains('\r'), 10000);
    // The FX group's barcode 2000009 is followed by 02000 for 20.00. Comparing the whole buffer
    // also catches a second item received by then.
    EXPECT_EQ(got, QByteArray("272000009020004\r"))
        << got.toStdString();
    EXPECT_FALSE(badge->isVisible());
    t->window()->hide();
    ::close(slave);
    ::close(master);
}
