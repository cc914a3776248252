#pragma once

// Driving the real terminal offscreen: a demo home as "zadu init --demo" leaves it, and
// the modal windows the terminal opens, each answered by the next expected step.

#include "TFKarttanOdemeAl.h"
#include "TFLogin.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "app/terminal.h"
#include "db/clock.h"
#include "db/gateway.h"
#include "setup/dbsetup.h"
#include "support/scriptedui.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace zadu::test {

// The modal windows as they come up, each handled by the next step. A window that no
// step expects is recorded and closed, so that a test fails instead of hanging.
class Modals
{
public:
    Modals()
    {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    template<class D> void then(std::function<void(D *)> f) { steps_.append(step(f)); }
    // A window that comes before every one already expected.
    template<class D> void first(std::function<void(D *)> f) { steps_.prepend(step(f)); }
    bool allDone() const { return steps_.isEmpty(); }
    // Off while another driver answers the windows.
    void setActive(bool on) { on ? timer_.start() : timer_.stop(); }
    // Class and title of every window no step expected.
    QStringList unexpected;

private:
    template<class D> static std::function<bool(QWidget *)> step(std::function<void(D *)> f)
    {
        return [f](QWidget *w) {
            auto *d = qobject_cast<D *>(w);
            if (d)
                f(d);
            return d != nullptr;
        };
    }
    void tick()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || pending_)
            return;
        // Run outside the timer's own slot: a step may open a window whose event loop
        // needs this timer again.
        pending_ = true;
        QTimer::singleShot(0, &timer_, [this, m = QPointer<QWidget>(m)] {
            pending_ = false;
            if (!m || QApplication::activeModalWidget() != m || handling_.contains(m.data()))
                return;
            if (!steps_.isEmpty()) {
                // Taken before it runs: a step may open the next window itself.
                auto step = steps_.takeFirst();
                QWidget *const raw = m.data();
                handling_.insert(raw);
                const bool handled = step(m);
                handling_.remove(raw);
                if (handled)
                    return;
            }
            unexpected << QString::fromLatin1(m->metaObject()->className()) + QLatin1Char(' ')
                    + m->windowTitle();
            m->close();
        });
    }
    bool pending_ = false;
    QSet<QWidget *> handling_;
    QList<std::function<bool(QWidget *)>> steps_;
    QTimer timer_;
};

// A demo home in dir; settings ("section|key", value) written over the demo's own.
inline void makeDemoHome(const QString &dir, Ui &ui,
                         const QList<std::pair<QString, QString>> &settings = {})
{
    ManualClock clock;
    Gateway init(dir, Host {QStringLiteral("KASA1"), QStringLiteral("u")}, clock, ui);
    ASSERT_TRUE(init.readConfiguration());
    InitOptions o;
    o.demo = true;
    QString error;
    ASSERT_TRUE(InitializeDatabase(init, o, &error)) << error.toStdString();
    for (const auto &[key, value] : settings)
        init.WriteSetting(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1),
                          value);
}

// The real start-up on the demo home, the password typed on the login's keypad.
inline std::unique_ptr<Terminal> startDemoTerminal(const QString &dir, Ui &ui, Modals &modals,
                                                   const QString &password, Clock *clock = nullptr)
{
    modals.then<TFLogin>([password](TFLogin *l) {
        for (const QChar c : password)
            QTest::mouseClick(l->button(QString(c)), Qt::LeftButton);
        QTest::mouseClick(l->button(QStringLiteral("Login")), Qt::LeftButton);
    });
    return startTerminal(
        {QStringLiteral("--home"), dir, QStringLiteral("--computer-name"), QStringLiteral("KASA1")},
        &ui, nullptr, clock);
}

inline QPushButton *namedButton(QWidget *w, const QString &objectName)
{
    return w->findChild<QPushButton *>(objectName);
}

// The visible button of this caption (mnemonics included).
inline QPushButton *captionedButton(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// A touch on the visible button of this caption; a missing button fails the test.
inline void touchButton(QWidget *w, const QString &caption)
{
    QPushButton *b = captionedButton(w, caption);
    if (!b) {
        ADD_FAILURE() << "no button " << caption.toStdString();
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void touchNamed(QWidget *w, const QString &objectName)
{
    QPushButton *b = namedButton(w, objectName);
    if (!b) {
        ADD_FAILURE() << "no button " << objectName.toStdString();
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

// A touch on a table's icon of the map.
inline void touchTableIcon(TFMain *w, const QString &key)
{
    w->MasaGoster();
    const QPoint at = w->map()->iconCentre(key);
    ASSERT_FALSE(at.isNull()) << key.toStdString();
    QTest::mouseClick(w->map(), Qt::LeftButton, {}, at);
}

inline qint64 stokIdOf(Gateway &g, const QString &code)
{
    return g.LookupInteger(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = ?"), {code});
}

// The quantity on the menu keypad, the product's group, then the product (found by its
// code); visibleOnly: the product's button must be on the page.
inline void touchProductByCode(TFMain *w, Gateway &g, const QString &code,
                               const QString &quantityKeys = QString(), bool visibleOnly = false)
{
    for (const QChar c : quantityKeys)
        QTest::mouseClick(namedButton(w, QStringLiteral("key") + c), Qt::LeftButton);
    const QString group
        = g.LookupString(QStringLiteral("SELECT GRUP FROM STOK WHERE KODU = ?"), {code});
    QPushButton *gb = namedButton(w, QStringLiteral("group_") + group);
    ASSERT_NE(gb, nullptr) << group.toStdString();
    QTest::mouseClick(gb, Qt::LeftButton);
    QPushButton *pb = nullptr;
    for (QPushButton *b : w->productButtons())
        if (b->objectName() == QStringLiteral("product_") + QString::number(stokIdOf(g, code)))
            pb = b;
    ASSERT_NE(pb, nullptr) << code.toStdString();
    if (visibleOnly) {
        ASSERT_TRUE(pb->isVisible()) << code.toStdString();
    }
    QTest::mouseClick(pb, Qt::LeftButton);
}

// "&Kapat" on the current check, paid in full in cash on the payment dialog.
inline void payCashOnClose(TFMain *w, Modals &modals)
{
    modals.then<TFKarttanOdemeAl>([](TFKarttanOdemeAl *d) {
        QTest::mouseClick(d->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
}

// What a file printer of the home wrote to file. The ticket queue writes from the event
// loop: the job is waited for, boundedly, so that one that never lands reads as empty.
inline QByteArray printedBytes(Gateway &g, const QString &file, int boundMs)
{
    const QString path = g.homePath(QStringLiteral("Yazici/") + file);
    (void)QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, boundMs);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A test on the real terminal over a demo home. SetUp makes the home with demoSettings()
// written over the demo's own; start() logs in with a password on the keypad and finds
// the main window; TearDown ends the terminal and fails the test for any window no
// step expected. The terminal is gone before the members of a derived fixture.
class DemoTerminalTest : public ::testing::Test
{
protected:
    // "section|key", value; read once by SetUp.
    virtual QList<std::pair<QString, QString>> demoSettings() const { return {}; }
    // The terminal's clock; null: the system's.
    virtual Clock *terminalClock() { return nullptr; }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        makeDemoHome(home.path(), ui, demoSettings());
    }
    void TearDown() override
    {
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty())
            << modals.unexpected.join(QLatin1Char('|')).toStdString();
    }
    // The real start-up; a terminal already running is ended first. What the start-up
    // told the staff is cleared from ui unless keepStartTexts.
    void start(const QString &password)
    {
        t.reset();
        t = startDemoTerminal(home.path(), ui, modals, password, terminalClock());
        ASSERT_TRUE(t) << ui.texts().join(QLatin1Char('|')).toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        if (!keepStartTexts)
            ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    TFDM &dm() { return w->dm(); }
    void touchTable(const QString &key) { touchTableIcon(w, key); }
    qint64 stokId(const QString &code) { return stokIdOf(g(), code); }
    // A touch on the table's icon; its dialog opens a new check for persons with the
    // waiter 02:OSMAN.
    void openTable(const QString &table, const QString &persons = QStringLiteral("2"))
    {
        modals.then<TFMasaIslem>([persons](TFMasaIslem *d) {
            d->personsField()->setEditText(persons);
            d->waiterField()->setCurrentIndex(
                d->waiterField()->findText(QStringLiteral("02:OSMAN")));
            QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
        });
        touchTable(table);
        ASSERT_TRUE(modals.allDone());
        ASSERT_TRUE(dm().hasCheck());
    }
    // The product's group, then the product, found by its code.
    void addProduct(const QString &code) { touchProductByCode(w, g(), code); }

    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
    bool keepStartTexts = false;
};

} // namespace zadu::test
