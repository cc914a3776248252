#include "TFDatabase.h"
#include "TFKasiyerSifre.h"
#include "TFLogin.h"
#include "TFMain.h"
#include "TFSifreGiris.h"
#include "app/terminal.h"
#include "db/clock.h"
#include "db/gateway.h"
#include "login/passwords.h"
#include "login/session.h"
#include "mainscreenfixture.h"
#include "setup/dbsetup.h"
#include "support/scriptedui.h"
#include "support/shots.h"
#include "terminaldriver.h"
#include "touchwidgets.h"
#include "userscreens.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace zadu;
using namespace zadu::test;

namespace {

// Types the password on the login's keypad and touches "Login" once the dialog is up.
// Any other modal window that shows instead is recorded and closed, so that the test
// fails instead of hanging.
struct KeypadLogin
{
    QString password;
    QString overridePassword; // typed once into "Kasiyer Şifre"
    bool overrideSeen = false;
    QStringList unexpected;
    bool typed = false;
    // The database selection dialog, when a test expects it; called once.
    std::function<void(TFDatabase *)> onDatabaseDialog;
    bool databaseDialogSeen = false;
    QTimer timer;

    explicit KeypadLogin(const QString &pw)
        : password(pw)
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
        if (auto *override = qobject_cast<TFKasiyerSifre *>(modal);
            override && !overridePassword.isEmpty()) {
            overrideSeen = true;
            QTest::keyClicks(override->passwordField(), std::exchange(overridePassword, QString()));
            QTest::mouseClick(override->continueButton(), Qt::LeftButton);
            return;
        }
        if (auto *d = qobject_cast<TFDatabase *>(modal);
            d && onDatabaseDialog && !databaseDialogSeen) {
            databaseDialogSeen = true;
            onDatabaseDialog(d);
            return;
        }
        auto *login = qobject_cast<TFLogin *>(modal);
        if (!login) {
            unexpected << modal->metaObject()->className() + QStringLiteral(" ")
                    + modal->windowTitle();
            modal->close();
            return;
        }
        if (typed)
            return;
        typed = true;
        zadu::test::saveShot(login, QStringLiteral("terminal_start_login"));
        for (const QChar c : password)
            QTest::mouseClick(login->button(QString(c)), Qt::LeftButton);
        QTest::mouseClick(login->button(QStringLiteral("Login")), Qt::LeftButton);
    }
};
// A demo home as "zadu init --demo" leaves it, in fast mode (no table map); settings
// ("section|key", value) written over it.
void makeFastDemoHome(const QString &home, ScriptedUi &ui,
                      const QList<std::pair<QString, QString>> &settings = {})
{
    makeDemoHome(home, ui,
                 QList<std::pair<QString, QString>> {
                     {QStringLiteral("Adisyon|Departmanlarda Secilen(0)/ZURO(1)/ZADU(2)/ Aktif"),
                      QStringLiteral("2")},
                     {QStringLiteral("Adisyon|Cikarken Bos Adisyonlari Sil"), QStringLiteral("1")}}
                     + settings);
}

QStringList terminalArgs(const QString &home)
{
    return {QStringLiteral("--home"), home, QStringLiteral("--computer-name"),
            QStringLiteral("KASA1")};
}

// The real start-up, the keypad answering the login; the keypad stops when it returns.
std::unique_ptr<Terminal> startOnKeypad(const QString &home, ScriptedUi &ui, KeypadLogin &keypad,
                                        int *exitCode = nullptr)
{
    auto t = startTerminal(terminalArgs(home), &ui, exitCode);
    keypad.timer.stop();
    return t;
}

// The main window at the given size: it keeps that size, the line grid takes a fair
// share of the left column, and each group button shows its whole caption, readable,
// in columns of one width.
void expectUsableMenuPage(TFMain *w, const QSize &size)
{
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    w->resize(size);
    QApplication::processEvents(); // the pending layouts, as the event loop would run them
    EXPECT_EQ(w->size(), size);
    expectFits1024x768(w);
    expectGridShare(w, 35);
    const QList<QPushButton *> groups = w->groupButtons();
    ASSERT_GE(groups.size(), 5);
    for (QPushButton *b : groups) {
        expectWholeCaption(b);
        EXPECT_NEAR(b->width(), groups.first()->width(), 2)
            << "columns of one width: " << b->text().toStdString();
    }
}

// A fast demo home, made before each test.
class TerminalStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        makeFastDemoHome(home.path(), ui);
    }

    QTemporaryDir home;
    ScriptedUi ui;
};

} // namespace

TEST_F(TerminalStartup, DemoWaiterLogsInByKeypadAndTheMainWindowShows)
{
    KeypadLogin keypad(QStringLiteral("1111"));
    int exitCode = -1;
    auto t = startOnKeypad(home.path(), ui, keypad, &exitCode);
    EXPECT_TRUE(keypad.unexpected.isEmpty()) << keypad.unexpected.join('|').toStdString();
    ASSERT_TRUE(t) << "exit code " << exitCode << ": " << ui.texts().join('|').toStdString();
    EXPECT_TRUE(keypad.typed);
    Session &s = t->session();
    EXPECT_TRUE(s.loggedIn());
    EXPECT_EQ(s.waiter, QStringLiteral("01"));
    EXPECT_FALSE(s.department.isEmpty());
    EXPECT_FALSE(s.tableMode);
    ASSERT_NE(t->window(), nullptr);
    EXPECT_TRUE(t->window()->isVisible());
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty())
        << ui.texts(QStringLiteral("error")).join('|').toStdString();
    // The terminal leaves the window at 1024 × 768, and it must stay usable there and at
    // full HD.
    QApplication::processEvents();
    EXPECT_EQ(t->window()->size(), QSize(1024, 768));
    zadu::test::saveShot(t->window(), QStringLiteral("terminal_start_main"));
    // The first product page is the quick list, and the demo fills it.
    QStringList quick;
    for (QAbstractButton *b : t->window()->findChildren<QAbstractButton *>())
        if (b->isVisible() && (b->text().contains(QStringLiteral("AYRAN")) || b->text().contains(QStringLiteral("ADANA KEBAP"))))
            quick << b->text();
    EXPECT_EQ(quick.size(), 2) << quick.join('|').toStdString();
    auto *main = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(main, nullptr);
    expectUsableMenuPage(main, QSize(1024, 768));
    expectUsableMenuPage(main, QSize(1920, 1080));
    zadu::test::saveShot(t->window(), QStringLiteral("terminal_start_main_1920"));
    // And back: nothing widened at full HD may hold the window wide.
    expectUsableMenuPage(main, QSize(1024, 768));

    // The menu opens the customer accounts (no named password is set in the demo).
    QAction *cards = nullptr;
    for (QAction *a : t->window()->findChildren<QAction *>())
        if (a->text() == QStringLiteral("Cari Kartlar"))
            cards = a;
    ASSERT_NE(cards, nullptr);
    keypad.timer.start();
    cards->trigger();
    keypad.timer.stop();
    EXPECT_EQ(keypad.unexpected.join('|'), QStringLiteral("zadu::TFCariKartlar Cari Kartlar"))
        << ui.texts().join('|').toStdString();
    keypad.unexpected.clear();

    // Leaving: empty open checks of this department and waiter go; a check with a line,
    // a closed one and another waiter's stay. Checks left empty by the unload after the
    // question go on the real close.
    Gateway &g = t->gateway();
    const QString dep = s.department;
    auto addCheck = [&](qint64 id, const QString &table, const QString &waiter) {
        g.exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, GARSONKODU, MASANO) "
                              "VALUES (?, ?, ?, ?)"),
               {id, dep, waiter, table});
    };
    addCheck(900001, QStringLiteral("P1"), QStringLiteral("01"));
    addCheck(900002, QStringLiteral("P2"), QStringLiteral("01"));
    g.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID) VALUES (900002, 1)"));
    addCheck(900003, QStringLiteral("Z5"), QStringLiteral("01"));
    addCheck(900004, QStringLiteral("P3"), QStringLiteral("02"));
    // The waiter may not leave the program: the cashier's password lets him.
    ui.answers = {true};
    keypad.overridePassword = QStringLiteral("9999");
    keypad.timer.start();
    t->window()->close();
    keypad.timer.stop();
    EXPECT_TRUE(keypad.overrideSeen);
    EXPECT_TRUE(keypad.unexpected.isEmpty()) << keypad.unexpected.join('|').toStdString();
    EXPECT_FALSE(t->window()->isVisible());
    EXPECT_TRUE(ui.saw(QStringLiteral("Programdan Çıkmak İstediğinize Emin misiniz?")));
    EXPECT_EQ(
        g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = 900001")),
        0);
    addCheck(900005, QStringLiteral("P4"), QStringLiteral("01"));
    t->closed();
    const qint64 left = g.LookupInteger(QStringLiteral(
        "SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER IN (900002, 900003, 900004)"));
    EXPECT_EQ(left, 3);
    EXPECT_EQ(
        g.LookupInteger(QStringLiteral(
            "SELECT COUNT(*) FROM ADISYON WHERE GARSONKODU = '01' AND MASANO NOT LIKE 'Z%' "
            "AND NOT EXISTS (SELECT 1 FROM ADSSATIR L WHERE L.FISCOUNTER = ADISYON.FISCOUNTER)")),
        0);
}

TEST_F(TerminalStartup, CtrlAltYOpensTheRightsOfAnyScreen)
{
    KeypadLogin keypad(QStringLiteral("1111"));
    auto t = startOnKeypad(home.path(), ui, keypad);
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();

    // A modal screen that is neither the main window nor a list screen: the key is
    // released in it, the system password is asked and the rights screen opens for
    // that screen's caption.
    StorePassword(t->gateway(), QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                  QStringLiteral("4321"));
    QStringList seen;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        const QString name = QString::fromLatin1(modal->metaObject()->className());
        if (modal->property("handled").toBool()) {
            // Handled once and still there: it must not hold the test.
            seen << QStringLiteral("still open: ") + name;
            modal->close();
            return;
        }
        seen << name;
        modal->setProperty("handled", true);
        if (name == QStringLiteral("zadu::TFYazici")) {
            // Outside this timer's own call, so that it keeps ticking in the dialogs
            // the key opens.
            QPointer<QWidget> screen = modal;
            QTimer::singleShot(0, [screen] {
                if (!screen)
                    return;
                QWidget *focus = screen->focusWidget() ? screen->focusWidget() : screen.data();
                QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
                if (screen)
                    screen->close();
            });
        } else if (auto *pw = qobject_cast<TFSifreGiris *>(modal)) {
            QTest::keyClicks(pw->passwordField(), QStringLiteral("4321"));
            QTest::keyClick(pw->passwordField(), Qt::Key_Return);
        } else if (auto *r = qobject_cast<RightsDefinitionList *>(modal)) {
            seen << r->panel()->text();
            modal->close();
        } else {
            modal->close();
        }
    });
    QAction *printers = nullptr;
    for (QAction *a : t->window()->findChildren<QAction *>())
        if (a->text() == QStringLiteral("Yazıcı Tanımları"))
            printers = a;
    ASSERT_NE(printers, nullptr);
    driver.start();
    printers->trigger();
    driver.stop();
    EXPECT_EQ(seen,
              QStringList({QStringLiteral("zadu::TFSifreGiris"), QStringLiteral("zadu::TFYazici"),
                           QStringLiteral("zadu::TFSifreGiris"),
                           QStringLiteral("zadu::RightsDefinitionList"),
                           QStringLiteral("Yazıcı Ayarları Yetkileri")}))
        << ui.texts().join('|').toStdString();

    // And on the main window itself, for its caption.
    seen.clear();
    driver.start();
    QTest::keyClick(t->window(), Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    driver.stop();
    EXPECT_EQ(seen,
              QStringList({QStringLiteral("zadu::TFSifreGiris"),
                           QStringLiteral("zadu::RightsDefinitionList"),
                           t->window()->windowTitle() + QStringLiteral(" Yetkileri")}))
        << ui.texts().join('|').toStdString();
}

TEST(TerminalStartupCaptions, EnglishCaptionSetOfTheMainScreen)
{
    struct Case
    {
        const char *active;
        QStringList buttons, tabs;
    } cases[] = {
        {"1", {"Delete", "Extras", "Return", "&Options"}, {"Table", "Menu", "Waiter"}},
        {"0", {"Sil", "Ek İstek", "İade", "&Opsiyonlar"}, {"Masa", "Menü", "Garson"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.active);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        ScriptedUi ui;
        makeFastDemoHome(home.path(), ui,
                         {{QStringLiteral("DIL|English Active"), QString::fromLatin1(c.active)}});
        if (HasFatalFailure())
            return;
        KeypadLogin keypad(QStringLiteral("1111"));
        auto t = startOnKeypad(home.path(), ui, keypad);
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        auto *main = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(main, nullptr);
        for (const QString &b : c.buttons)
            EXPECT_NE(main->button(b), nullptr) << b.toStdString();
        auto *pages = main->findChild<QTabWidget *>();
        ASSERT_NE(pages, nullptr);
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        EXPECT_EQ(tabs, c.tabs);
        if (QString::fromLatin1(c.active) == QLatin1String("1"))
            zadu::test::saveShot(t->window(), QStringLiteral("terminal_start_english"));
    }
}

TEST_F(TerminalStartup, UnreachableDatabaseOffersTheSelectionDialog)
{
    auto pointToDeadServer = [&] {
        QFile ini(home.path() + QStringLiteral("/Database.Ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write("[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer Name=127.0.0.1:1\n"
                  "Database Name=YOK\nLogin Name=zadu\n");
    };
    const QStringList args = terminalArgs(home.path());

    // Cancelling the dialog ends the program.
    pointToDeadServer();
    {
        KeypadLogin keypad(QStringLiteral("1111"));
        keypad.onDatabaseDialog
            = [](TFDatabase *d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); };
        int exitCode = 0;
        auto t = startTerminal(args, &ui, &exitCode);
        EXPECT_FALSE(t);
        EXPECT_EQ(exitCode, 1);
        EXPECT_TRUE(keypad.databaseDialogSeen);
        EXPECT_FALSE(keypad.typed);
        ASSERT_EQ(ui.texts(QStringLiteral("error")).size(), 1);
        EXPECT_TRUE(ui.texts(QStringLiteral("error"))
                        .first()
                        .startsWith(QStringLiteral("Veritabanına bağlanılamadı: ")));
    }

    // Choosing the demo file goes on to the login on it.
    ui.clear();
    KeypadLogin keypad(QStringLiteral("1111"));
    keypad.onDatabaseDialog = [this](TFDatabase *d) {
        d->typeField()->setCurrentIndex(0);
        const auto items = d->fileList()->findItems(QStringLiteral("zadu.db"), Qt::MatchExactly);
        if (items.isEmpty()) {
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            return;
        }
        d->fileList()->setCurrentItem(items.first());
        ui.answers = {true};
        QTest::mouseClick(d->selectButton(), Qt::LeftButton);
    };
    int exitCode = 0;
    auto t = startOnKeypad(home.path(), ui, keypad, &exitCode);
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(keypad.typed);
    EXPECT_TRUE(t->session().loggedIn());
    EXPECT_FALSE(t->gateway().config().serverMode);
    EXPECT_TRUE(t->gateway().config().filePath.endsWith(QStringLiteral("/DB/zadu.db")));
    EXPECT_TRUE(keypad.unexpected.isEmpty()) << keypad.unexpected.join('|').toStdString();
}
