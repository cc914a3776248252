// The demo restaurant on the real start-up, driven offscreen: the X report behind its
// right, prices in foreign currency with the check's currency totals, the print
// scanner of print-server mode, and the output type with the template design right.

#include "TFMain.h"
#include "TFXRapor.h"
#include "db/clock.h"
#include "setup/dbsetup.h"
#include "db/gateway.h"
#include "login/passwords.h"
#include "login/session.h"
#include "TFKasiyerSifre.h"
#include "TFSifreGiris.h"
#include "printing/printers.h"
#include "printing/reporttemplate.h"
#include "printingchooser.h"
#include "support/fakeprinting.h"
#include "support/scriptedui.h"
#include "support/shots.h"
#include "app/terminal.h"
#include "TFLogin.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

namespace {

// Plays the modal windows that open while the test runs, one step per window in the
// order they become active (a window that is active again after another one closed
// counts once more); a window with no step left is recorded as unexpected and closed,
// so that a test fails instead of hanging. Each step runs from the event loop, so it
// may open the next modal window itself.
struct ModalScript
{
    using Step = std::function<void(QWidget *)>;
    QList<Step> steps;
    QStringList seen; // the class of every window a step handled
    QStringList unexpected; // class and title of the others
    QPointer<QWidget> current;
    QTimer timer;

    ModalScript()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start();
    }
    void tick()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m == current)
            return;
        current = m;
        QPointer<QWidget> p(m);
        const QString cls = QString::fromLatin1(m->metaObject()->className());
        if (steps.isEmpty()) {
            unexpected << cls + QStringLiteral(" ") + m->windowTitle();
            QTimer::singleShot(0, m, [p] {
                if (p)
                    p->close();
            });
            return;
        }
        seen << cls;
        Step s = steps.takeFirst();
        QTimer::singleShot(0, m, [s, p] {
            if (p)
                s(p);
        });
    }
};

// Runs action while a script plays the windows it opens; the script ends with it.
struct Played
{
    QStringList seen, unexpected;
};
Played play(const QList<ModalScript::Step> &steps, const std::function<void()> &action)
{
    ModalScript script;
    script.steps = steps;
    action();
    script.timer.stop();
    return {script.seen, script.unexpected};
}

QPushButton *buttonIn(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

ModalScript::Step press(const QString &caption)
{
    return [caption](QWidget *w) {
        QPushButton *b = buttonIn(w, caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

ModalScript::Step cancel()
{
    return [](QWidget *w) { w->close(); };
}

// Types into the password field of "Kasiyer Şifre" or "Şifre Giriş" and confirms.
ModalScript::Step typePassword(const QString &password)
{
    return [password](QWidget *w) {
        if (auto *o = qobject_cast<TFKasiyerSifre *>(w)) {
            QTest::keyClicks(o->passwordField(), password);
            QTest::mouseClick(o->continueButton(), Qt::LeftButton);
        } else if (auto *s = qobject_cast<TFSifreGiris *>(w)) {
            QTest::keyClicks(s->passwordField(), password);
            QTest::keyClick(s->passwordField(), Qt::Key_Return);
        } else {
            ADD_FAILURE() << "no password window: " << w->metaObject()->className();
            w->close();
        }
    };
}

// The login dialog of the start-up: the password typed on its keypad.
ModalScript::Step keypadLogin(const QString &password)
{
    return [password](QWidget *w) {
        auto *login = qobject_cast<TFLogin *>(w);
        ASSERT_NE(login, nullptr) << w->metaObject()->className();
        for (const QChar c : password)
            QTest::mouseClick(login->button(QString(c)), Qt::LeftButton);
        QTest::mouseClick(login->button(QStringLiteral("Login")), Qt::LeftButton);
    };
}

// Runs the event loop until done() holds; false when it did not within ms. The bound
// only keeps a broken build from hanging: the wait ends as soon as done() holds.
bool waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

class DemoTerminal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ManualClock clock;
        init = std::make_unique<Gateway>(
            home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("u")}, clock, ui);
        ASSERT_TRUE(init->readConfiguration());
        InitOptions o;
        o.demo = true;
        QString error;
        ASSERT_TRUE(InitializeDatabase(*init, o, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        t.reset();
    }
    // Fast mode: the menu page comes up at once, one personal check per waiter.
    void fastMode()
    {
        init->WriteSetting(QStringLiteral("Adisyon"),
                           QStringLiteral("Departmanlarda Secilen(0)/ZURO(1)/ZADU(2)/ Aktif"),
                           QStringLiteral("2"));
    }
    // The real start-up, logged in with the password; the script plays the login.
    TFMain *start(const QString &password)
    {
        int exitCode = -1;
        init.reset(); // the terminal opens its own connection
        Played login = play({keypadLogin(password)}, [&] {
            t = startTerminal({QStringLiteral("--home"), home.path(),
                               QStringLiteral("--computer-name"), QStringLiteral("KASA1")},
                              &ui, &exitCode);
        });
        EXPECT_TRUE(login.unexpected.isEmpty()) << login.unexpected.join('|').toStdString();
        if (!t) {
            ADD_FAILURE() << "exit code " << exitCode << ": " << ui.texts().join('|').toStdString();
            return nullptr;
        }
        return qobject_cast<TFMain *>(t->window());
    }
    QAction *menuItem(const QString &text)
    {
        for (QAction *a : t->window()->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    qint64 stokId(const QString &code)
    {
        return t->gateway()
            .value(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = ?"), {code})
            .toLongLong();
    }
    // Touches the product of this code on the menu page: its group first.
    void touchProduct(TFMain *w, const QString &group, const QString &code)
    {
        QPushButton *g = nullptr;
        for (QPushButton *b : w->groupButtons())
            if (b->objectName() == QStringLiteral("group_") + group)
                g = b;
        ASSERT_NE(g, nullptr) << group.toStdString();
        QTest::mouseClick(g, Qt::LeftButton);
        const QList<MenuProduct> &list = w->productList();
        for (int i = 0; i < list.size(); ++i)
            if (list[i].code == code) {
                ASSERT_LT(i, w->productButtons().size());
                QTest::mouseClick(w->productButtons()[i], Qt::LeftButton);
                return;
            }
        FAIL() << "no product " << code.toStdString();
    }

    QTemporaryDir home;
    ScriptedUi ui;
    std::unique_ptr<Gateway> init;
    std::unique_ptr<Terminal> t;
};

TEST_F(DemoTerminal, XReportIsRefusedToAWaiterAndOpensForTheCashier)
{
    fastMode();
    const QString options = QStringLiteral("zadu::TFOpsiyon"),
                  override = QStringLiteral("zadu::TFKasiyerSifre"),
                  timeWindow = QStringLiteral("zadu::XReportHoursDialog");
    // The waiter: both ways to the X report ask for the override password; cancelled,
    // no time window opens. The cashier's password typed there lets the report open.
    {
        TFMain *w = start(QStringLiteral("1111"));
        ASSERT_NE(w, nullptr);
        // The refused button leaves the options open; they are closed then.
        Played refused = play({press(QStringLiteral("&X Raporu")), cancel(), cancel()}, [&] {
            QTest::mouseClick(w->button(QStringLiteral("&Opsiyonlar")), Qt::LeftButton);
        });
        EXPECT_EQ(refused.seen, (QStringList {options, override, options}));
        EXPECT_TRUE(refused.unexpected.isEmpty()) << refused.unexpected.join('|').toStdString();

        QAction *general = menuItem(QStringLiteral("Toplu X Raporu (Eski)"));
        ASSERT_NE(general, nullptr);
        Played menuRefused = play({cancel()}, [&] { general->trigger(); });
        EXPECT_EQ(menuRefused.seen, QStringList {override});
        EXPECT_TRUE(menuRefused.unexpected.isEmpty())
            << menuRefused.unexpected.join('|').toStdString();

        Played overridden
            = play({typePassword(QStringLiteral("9999")), cancel()}, [&] { general->trigger(); });
        EXPECT_EQ(overridden.seen, (QStringList {override, timeWindow}));
        EXPECT_TRUE(overridden.unexpected.isEmpty())
            << overridden.unexpected.join('|').toStdString();
        t.reset();
    }
    // The cashier: straight to the time window, from the options and from the menu.
    TFMain *w = start(QStringLiteral("9999"));
    ASSERT_NE(w, nullptr);
    Played allowed = play(
        {press(QStringLiteral("&X Raporu")),
         [](QWidget *m) {
             saveShot(m, QStringLiteral("demo_x_report_time_window"));
             m->close();
         }},
        [&] { QTest::mouseClick(w->button(QStringLiteral("&Opsiyonlar")), Qt::LeftButton); });
    EXPECT_EQ(allowed.seen, (QStringList {options, timeWindow}));
    EXPECT_TRUE(allowed.unexpected.isEmpty()) << allowed.unexpected.join('|').toStdString();

    Played menuAllowed
        = play({cancel()}, [&] { menuItem(QStringLiteral("Toplu X Raporu (Eski)"))->trigger(); });
    EXPECT_EQ(menuAllowed.seen, QStringList {timeWindow});
    EXPECT_TRUE(menuAllowed.unexpected.isEmpty()) << menuAllowed.unexpected.join('|').toStdString();
}

TEST_F(DemoTerminal, ForeignCurrencyPricesAreConvertedAndTheTotalsShowUsdAndEur)
{
    fastMode();
    TFMain *w = start(QStringLiteral("1111"));
    ASSERT_NE(w, nullptr);
    // The demo's fixed rates: 42,15 lira the dollar, 49,30 the euro.
    EXPECT_DOUBLE_EQ(double(w->dm().usdRate()), 42.15);
    EXPECT_DOUBLE_EQ(double(w->dm().eurRate()), 49.30);

    touchProduct(w, QStringLiteral("6"), QStringLiteral("6008")); // VİSKİ 12 YIL, 10 USD
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(w->dm().hasCheck());
    ASSERT_EQ(w->dm().lineCount(), 1);
    EXPECT_EQ(w->dm().line(0).integer(QStringLiteral("STOKID")), stokId(QStringLiteral("6008")));
    EXPECT_DOUBLE_EQ(w->dm().line(0).num(QStringLiteral("BIRIMFIYAT")), 421.50);
    EXPECT_EQ(w->totalLabel()->text(), QStringLiteral("421.50 TL"));
    EXPECT_EQ(w->usdTotalLabel()->text(), QStringLiteral("USD 10"));
    EXPECT_EQ(w->eurTotalLabel()->text(), QStringLiteral("EUR 8,55"));

    touchProduct(w, QStringLiteral("6"), QStringLiteral("6007")); // ŞAMPANYA KADEH, 12 Euro
    if (HasFatalFailure())
        return;
    ASSERT_EQ(w->dm().lineCount(), 2);
    EXPECT_DOUBLE_EQ(w->dm().line(1).num(QStringLiteral("BIRIMFIYAT")), 591.60);
    // 1013,10 lira: 24,0356 dollars, 20,5497 euros.
    EXPECT_EQ(w->usdTotalLabel()->text(), QStringLiteral("USD 24,04"));
    EXPECT_EQ(w->eurTotalLabel()->text(), QStringLiteral("EUR 20,55"));
    EXPECT_TRUE(w->usdTotalLabel()->isVisible());
    QApplication::processEvents(); // the pending layouts, as the event loop would run them
    // Both currency totals are readable beside the total.
    for (QLabel *l : {w->usdTotalLabel(), w->eurTotalLabel()})
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
            << l->text().toStdString();
    saveShot(w, QStringLiteral("demo_currency_totals"));

    // A lira product is not converted.
    touchProduct(w, QStringLiteral("2"), QStringLiteral("2007")); // ÇAY
    if (HasFatalFailure())
        return;
    EXPECT_DOUBLE_EQ(w->dm().line(2).num(QStringLiteral("BIRIMFIYAT")), 25.0);
}

TEST_F(DemoTerminal, PrintScannerStartsAfterTheLoginAndPrintsAHandheldOrder)
{
    // Print-server mode for department 01 on this terminal, scanning every second.
    const QString v = QStringLiteral("VEDARUVAD");
    init->WriteSetting(v, QStringLiteral("01 Nolu Departmanda Adisyon ve Siparis Yazdir"),
                       QStringLiteral("1"));
    init->WriteSetting(v, QStringLiteral("Adisyon ve Sipariş Yazdirma Sn Aralığı"),
                       QStringLiteral("1"));
    init->WriteSetting(QStringLiteral("ROZORA"), QStringLiteral("Siparis Tara ve Yazdir"),
                       QStringLiteral("1"));
    // A hand-held terminal has saved an order for table 07: a kebab and an ayran, unsent.
    const qint64 kebap
        = init->value(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = '4001'")).toLongLong();
    const qint64 ayran
        = init->value(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = '2002'")).toLongLong();
    const QDateTime now = QDateTime::currentDateTime();
    init->exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, "
                              "GARSONKODU, TUR, TOPLAM, STOPLAM) "
                              "VALUES (1000777, '01', '07', ?, ?, '02', 'SATIS', 490, 490)"),
               {now, now});
    init->exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, "
                              "BIRIMFIYAT, GARSONKODU, H, SIP, SAAT) "
                              "VALUES (1000777, ?, '', 1, 450, '02', 0, 0, ?), (1000777, ?, '', 1, "
                              "40, '02', 0, 0, ?)"),
               {kebap, now, ayran, now});

    TFMain *w = start(QStringLiteral("1111"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->printerPicture()->isVisible());
    Gateway &g = t->gateway();
    const auto unsent = [&] {
        return g
            .value(QStringLiteral(
                "SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = 1000777 AND SIP = 0"))
            .toLongLong();
    };
    EXPECT_TRUE(waitUntil([&] { return unsent() == 0; })) << "the scanner never sent the order";
    const auto fileHas = [&](const QString &name, const char *text) {
        QFile f(home.path() + QStringLiteral("/Yazici/") + name);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
    };
    EXPECT_TRUE(waitUntil([&] { return fileHas(QStringLiteral("mutfak.txt"), "ADANA KEBAP"); }));
    EXPECT_TRUE(waitUntil([&] { return fileHas(QStringLiteral("bar.txt"), "AYRAN"); }));
    EXPECT_FALSE(fileHas(QStringLiteral("mutfak.txt"), "AYRAN"));
    EXPECT_EQ(
        g.value(QStringLiteral("SELECT STATU FROM MASALAR WHERE DEPART = '01' AND MASANO = '07'"))
            .toInt(),
        1);
    // Both tickets are done: none waits any more.
    EXPECT_TRUE(waitUntil([&] {
        return g.value(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE DURUM IN (0, 1, 4)"))
                   .toLongLong()
            == 0;
    }));
    QApplication::processEvents();
    saveShot(w, QStringLiteral("demo_print_server"));
}

TEST_F(DemoTerminal, PrintScannerStaysOffWhereTheSettingsSaySo)
{
    // The department is a print server, but not on this computer.
    init->WriteSetting(QStringLiteral("VEDARUVAD"),
                       QStringLiteral("01 Nolu Departmanda Adisyon ve Siparis Yazdir"),
                       QStringLiteral("1"));
    init->WriteSetting(QStringLiteral("VEDARUVAD"),
                       QStringLiteral("KASA1 Terminalde Adisyon ve Siparis Yazdir"),
                       QStringLiteral("0"));
    TFMain *w = start(QStringLiteral("1111"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->printerPicture()->isVisible());
}

TEST_F(DemoTerminal, OutputTypeStartsFromItsSettingAndTemplateEditingNeedsItsPassword)
{
    init->WriteTerminalSetting(
        QStringLiteral("Printer"),
        QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
        QStringLiteral("4"));
    StorePassword(*init, QStringLiteral("Sistem"), QStringLiteral("Liste Çıktı Tasarımı"),
                  QStringLiteral("55"));
    {
        QDir().mkpath(home.path() + QStringLiteral("/Tsr"));
        QFile f(home.path() + QStringLiteral("/Tsr/SATIS.LST"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GUNLUK SATIS [BUGUN     ]\r\n");
    }
    TFMain *w = start(QStringLiteral("1111"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(t->printing().state().outputType, int(OutputEdit));

    // The editor and the preview are watched, not opened.
    qunsetenv("VISUAL");
    qunsetenv("EDITOR");
    // The screens are the terminal's own for the password; preview and editor are
    // recorded.
    Gateway &g = t->gateway();
    QtPrintScreens real(g, w);
    FakePrintScreens screens;
    screens.rightAnswer = [&](const QString &right) { return real.hasRight(right); };
    Printing printing(&screens);
    printing.state() = t->printing().state();
    const QStringList &edited = screens.edited;

    // The right password opens the template for editing; nothing is printed.
    bool printed = true;
    Played right = play({typePassword(QStringLiteral("55"))}, [&] {
        printed = PrintReportTemplate(g, printing, QStringLiteral("SATIS.LST"), nullptr, nullptr, QString());
    });
    EXPECT_FALSE(printed);
    EXPECT_EQ(right.seen, QStringList {QStringLiteral("zadu::TFSifreGiris")});
    EXPECT_EQ(edited, QStringList {home.path() + QStringLiteral("/Tsr/SATIS.LST")});
    EXPECT_TRUE(screens.previews.isEmpty());

    // A wrong one: refused, and the list is shown instead of opened.
    Played wrong = play({typePassword(QStringLiteral("5"))}, [&] {
        printed = PrintReportTemplate(g, printing, QStringLiteral("SATIS.LST"), nullptr, nullptr, QString());
    });
    EXPECT_TRUE(printed);
    EXPECT_EQ(wrong.seen, QStringList {QStringLiteral("zadu::TFSifreGiris")});
    EXPECT_TRUE(ui.saw(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    EXPECT_EQ(edited.size(), 1);
    EXPECT_EQ(screens.previewCaptions(), QStringList {QStringLiteral("SATIS.LST")});
}

} // namespace
