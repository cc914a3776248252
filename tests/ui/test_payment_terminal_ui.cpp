// Paying a table on the demo terminal through the real start-up: the waiter logs in on
// the keypad, opens a table on the map, orders more than a thousand, and at "&Kapat"
// types 150 in cash on the payment dialog's keypad and puts the rest on the card.

#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "db/clock.h"
#include "setup/dbsetup.h"
#include "db/gateway.h"
#include "login/session.h"
#include "support/scriptedui.h"
#include "support/shots.h"
#include "app/terminal.h"
#include "TFLogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

namespace {

// Answers the modal windows of the road as they come up: the login on its keypad, the
// table dialog, the payment dialog. Anything else is recorded and closed, so that the
// test fails instead of hanging.
struct ModalDriver
{
    // Must be set before a payment dialog can come up, since tick() calls it without a check and
    // an empty std::function throws when called.
    std::function<void(TFKarttanOdemeAl &)> onPayment;
    QStringList unexpected;
    // Each flag is raised at the first sight of its window, before any click, so a later tick that
    // still finds the window up leaves it alone instead of typing into it twice. The test also
    // reads them to prove that each dialog really appeared.
    bool loggedIn = false, tableOpened = false, paymentSeen = false;
    // A modal window holds up the test's own code in a nested event loop, but that loop still
    // delivers timer events. Polling from a timer is therefore how the driver gets to act while a
    // click or start-up call has not yet returned.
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
            loggedIn = true;
            for (const char *k : {"1", "1", "1", "1", "Login"})
                QTest::mouseClick(login->button(QString::fromLatin1(k)), Qt::LeftButton);
            return;
        }
        if (auto *table = qobject_cast<TFMasaIslem *>(modal)) {
            if (tableOpened)
                return;
            tableOpened = true;
            table->personsField()->setEditText(QStringLiteral("2"));
            QTest::mouseClick(table->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
            return;
        }
        if (auto *pay = qobject_cast<TFKarttanOdemeAl *>(modal)) {
            if (paymentSeen)
                return;
            paymentSeen = true;
            // The waits inside onPayment process events; with the timer stopped, no tick can run
            // in the middle of the payment.
            timer.stop(); // the payment is driven to its end here
            onPayment(*pay);
            if (pay->isVisible()) {
                // If the clicks did not close the dialog, reject() ends its modal loop so that the
                // click on "&Kapat" can return, and the entry in the list makes the test fail.
                unexpected << QStringLiteral("payment dialog left open");
                pay->reject();
            }
            timer.start();
            return;
        }
        // The class name comes with its namespace, as in "zadu::TFPKart Personel Kart", which the
        // end of the test compares word for word.
        unexpected << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ')
                + modal->windowTitle();
        modal->close();
    }
};

// Matches only the text before the first line break, so further caption lines don't matter; a
// caption without a break is compared whole. Returns null when nothing matches.
QPushButton *buttonCaptioned(const QList<QPushButton *> &buttons, const QString &first)
{
    for (QPushButton *b : buttons)
        if (b->text().section(QLatin1Char('\n'), 0, 0) == first)
            return b;
    return nullptr;
}

} // namespace

TEST(PaymentOnTheTerminal, CashTypedOnTheKeypadAndTheRestByCardCloseTheTable)
{
    // Declared first and so destroyed last: the directory is removed only after the terminal that
    // works in it is gone.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScriptedUi ui;
    {
        // A demo home as "zadu init --demo" leaves it, serving tables on the map.
        ManualClock clock;
        // Lives only in this block, so the gateway that prepares the home is destroyed before the
        // terminal starts on it. The host name is the one passed later as --computer-name.
        Gateway init(home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("u")}, clock, ui);
        ASSERT_TRUE(init.readConfiguration());
        InitOptions o;
        o.demo = true;
        QString error;
        ASSERT_TRUE(InitializeDatabase(init, o, &error)) << error.toStdString();
        init.WriteSetting(QStringLiteral("Adisyon"),
                          QStringLiteral("Departmanlarda Secilen(0)/ZURO(1)/ZADU(2)/ Aktif"),
                          QStringLiteral("1"));
    }

    // Has to exist before startTerminal(), because the login comes up during that call and is
    // answered from the timer.
    ModalDriver driver;
    auto t = startTerminal({QStringLiteral("--home"), home.path(),
                            QStringLiteral("--computer-name"), QStringLiteral("KASA1")},
                           &ui);
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    ASSERT_TRUE(driver.loggedIn);
    auto *w = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(w, nullptr);
    Gateway &g = t->gateway();
    const QString table = QStringLiteral("05");
    ASSERT_NE(w->map()->icon(table), nullptr);
    // Taken while the table is still free, to compare with the caption after payment.
    const QString freeCaption = w->map()->icon(table)->caption;

    // Table 05: two mixed grills and two İskender, 2.740,00.
    QTest::mouseClick(w->map(), Qt::LeftButton, {}, w->map()->iconCentre(table));
    ASSERT_TRUE(driver.tableOpened);
    ASSERT_TRUE(w->dm().hasCheck());
    // Kept now because the check is no longer current once it is paid, and the ADISYON row is
    // looked up by this number.
    const qint64 fis = w->dm().fisCounter();
    QPushButton *mains = buttonCaptioned(w->groupButtons(), QStringLiteral("ANA YEMEKLER"));
    ASSERT_NE(mains, nullptr);
    QTest::mouseClick(mains, Qt::LeftButton);
    // The two products reach a quantity of two differently: the grill by keying 2 before a single
    // click, the İskender by two clicks.
    for (const char *k : {"key2"})
        QTest::mouseClick(w->findChild<QPushButton *>(QString::fromLatin1(k)), Qt::LeftButton);
    QPushButton *grill = buttonCaptioned(w->productButtons(), QStringLiteral("KARIŞIK IZGARA"));
    ASSERT_NE(grill, nullptr);
    QTest::mouseClick(grill, Qt::LeftButton);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(buttonCaptioned(w->productButtons(), QStringLiteral("İSKENDER")),
                          Qt::LeftButton);

    QString netShown, cashTyped;
    // Runs from the driver's tick while the click on "&Kapat" below is still in progress, so the
    // locals captured by reference are alive.
    driver.onPayment = [&](TFKarttanOdemeAl &d) {
        QTest::qWaitForWindowExposed(&d);
        d.activateWindow();
        QTest::qWaitForWindowActive(&d);
        netShown = d.netLabel()->text();
        QLineEdit *cash = d.amountField(PayColumn::Nakit);
        // Picks the cash field first, so that the keypad digits land in it.
        QTest::mouseClick(cash, Qt::LeftButton);
        zadu::test::saveShot(d, "terminal_payment_before_keypad");
        for (const char *k : {"key_1", "key_5", "key_0"})
            QTest::mouseClick(d.button(QString::fromLatin1(k)), Qt::LeftButton);
        // Read while the dialog is still open, as the last click below closes it.
        cashTyped = cash->text();
        zadu::test::saveShot(d, "terminal_payment_keypad_typed");
        // Comes after the cash, since it puts on the card what is left at that moment: 2740 - 150
        // = 2590.
        QTest::mouseClick(d.restButton(PayColumn::KrediKarti), Qt::LeftButton);
        zadu::test::saveShot(d, "terminal_payment_after_keypad");
        QTest::mouseClick(d.button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    };
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    // The payment is over once the click returns; the driver rests until the member card window
    // needs it.
    driver.timer.stop();
    ASSERT_TRUE(driver.paymentSeen);
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('|').toStdString();
    EXPECT_TRUE(netShown.endsWith(QStringLiteral("2.740,00"))) << netShown.toStdString();
    EXPECT_EQ(cashTyped, QStringLiteral("150"));

    const Rows r = g.query(
        QStringLiteral(
            "SELECT MASANO, TOPLAM, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3, OTICKET4, OACIK "
            "FROM ADISYON WHERE FISCOUNTER = ?"),
        {fis});
    ASSERT_EQ(r.count(), 1);
    // The paid check is stored under "Z05" rather than "05", which is why the count of rows for
    // "05" further down must be zero.
    EXPECT_EQ(r.str(QStringLiteral("MASANO")), QStringLiteral("Z05"))
        << ui.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("TOPLAM")), 2740.0);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("ONAKIT")), 150.0);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("OKK")), 2590.0);
    // Cash and card together make the full 2740, so nothing may remain in the other payment
    // columns.
    for (const char *c : {"OTICKET", "OTICKET2", "OTICKET3", "OTICKET4", "OACIK"})
        EXPECT_DOUBLE_EQ(r.num(QString::fromLatin1(c)), 0.0) << c;
    // The table is free again on the map.
    EXPECT_FALSE(w->dm().hasCheck());
    ASSERT_NE(w->map()->icon(table), nullptr);
    EXPECT_EQ(w->map()->icon(table)->caption, freeCaption);
    EXPECT_EQ(g.value(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE MASANO = ?"), {table})
                  .toLongLong(),
              0);
    zadu::test::saveShot(w, "terminal_payment_map_after");
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();

    // The member cards with their quick settlement are on the menu (no named password
    // is set in the demo).
    QAction *cards = nullptr;
    for (QAction *a : w->findChildren<QAction *>())
        if (a->text() == QStringLiteral("Personel ve Üye Kart"))
            cards = a;
    ASSERT_NE(cards, nullptr);
    // The driver has no answer for this window, so it records and closes it. Here that entry is
    // the expected result: with the list empty until now, an exact match means that just this one
    // window opened.
    driver.timer.start();
    cards->trigger();
    driver.timer.stop();
    EXPECT_EQ(driver.unexpected.join('|'), QStringLiteral("zadu::TFPKart Personel Kart"));
    t->window()->hide();
}
