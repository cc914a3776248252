// Every control of the demo terminal, through the real start-up: each button of the
// main window, each entry of the options dialog and each menu item is there, and a
// touch on it reaches its handler, which opens its window, asks its question or changes
// the check. The cashier may do all of it; for a waiter the operations behind a right
// ask for the override password and go no further.

#include "TFKarttanOdemeAl.h"
#include "TFKasiyerSifre.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "TFOpsiyon.h"
#include "TFSifreGiris.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// Answers every window a touch opens: the system password dialog gets the demo's
// system password, the override dialog is refused (its operation noted), the options
// dialog presses the option asked for, any other window is noted and closed. Windows
// that open without being modal are noted and closed as well.
class Recorder
{
public:
    QStringList seen; // the class of each window, in the order they came up
    QStringList overrides; // the operation each override dialog named
    QString option; // the caption the options dialog presses

    explicit Recorder(Modals &modals)
        : modals_(modals)
    {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    // Runs a touch and answers what it opens.
    void run(const std::function<void()> &touch)
    {
        seen.clear();
        overrides.clear();
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        modals_.setActive(false);
        timer_.start();
        touch();
        QApplication::processEvents();
        timer_.stop();
        modals_.setActive(true);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu *>(w)) {
                seen << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
    }

private:
    void tick()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m->property("recorded").toBool())
            return;
        m->setProperty("recorded", true);
        QTimer::singleShot(0, m, [this, m = QPointer<QWidget>(m)] {
            if (!m)
                return;
            seen << QString::fromLatin1(m->metaObject()->className());
            if (auto *p = qobject_cast<TFSifreGiris *>(m.data())) {
                QTest::keyClicks(p->passwordField(), QStringLiteral("1234"));
                QTest::keyClick(p->passwordField(), Qt::Key_Return);
            } else if (auto *o = qobject_cast<TFKasiyerSifre *>(m.data())) {
                overrides << o->findChild<QLabel *>(QStringLiteral("operation"))->text();
                o->reject();
            } else if (auto *d = qobject_cast<TFOpsiyon *>(m.data()); d && !option.isEmpty()) {
                QPushButton *b = captionedButton(d, std::exchange(option, QString()));
                if (b)
                    QTest::mouseClick(b, Qt::LeftButton);
                if (d->isVisible())
                    d->reject();
            } else {
                m->close();
            }
        });
    }
    Modals &modals_;
    QTimer timer_;
};

QString joined(const QStringList &l)
{
    return l.join(QLatin1Char('|'));
}

class TerminalControls : public DemoTerminalTest
{
protected:
    // A closed check on table 02 and, current, table 03 with a sent ADANA KEBAP and an
    // unsent ÇAY (the ÇAY line selected).
    void prepareChecks()
    {
        openTable(QStringLiteral("02"));
        if (HasFatalFailure())
            return;
        addProduct(QStringLiteral("2002"));
        payCashOnClose(w, modals);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(dm().hasCheck());
        openTable(QStringLiteral("03"));
        if (HasFatalFailure())
            return;
        addProduct(QStringLiteral("4001"));
        QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
        ASSERT_FALSE(dm().hasCheck());
        touchTable(QStringLiteral("03"));
        ASSERT_TRUE(dm().hasCheck());
        addProduct(QStringLiteral("2007"));
        ASSERT_EQ(dm().lineCount(), 2);
        selectLine(QStringLiteral("2007"));
    }
    // Logged in with the password, on the checks of prepareChecks.
    void startOnPreparedChecks(const QString &password)
    {
        start(password);
        if (HasFatalFailure())
            return;
        prepareChecks();
    }
    void selectLine(const QString &code)
    {
        const qint64 id = stokIdOf(g(), code);
        for (int i = 0; i < dm().lineCount(); ++i)
            if (dm().line(i).integer("STOKID") == id)
                w->lineGrid()->setCurrentIndex(w->lineGrid()->model()->index(i, 0));
    }
    QAction *menuItem(const QString &path)
    {
        const QStringList parts = path.split(QStringLiteral(" › "));
        QList<QAction *> level = w->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &part : parts) {
            found = nullptr;
            for (QAction *a : level)
                if (a->text() == part)
                    found = a;
            if (!found)
                return nullptr;
            if (found->menu())
                level = found->menu()->actions();
        }
        return found;
    }
    QStringList optionCaptions()
    {
        QStringList captions;
        modals.then<TFOpsiyon>([&captions](TFOpsiyon *d) {
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->isVisible() && b->text() != QStringLiteral("Vazgeç"))
                    captions << b->text();
            saveShot(d, QStringLiteral("controls_options"));
            d->reject();
        });
        touchButton(w, QStringLiteral("&Opsiyonlar"));
        EXPECT_TRUE(modals.allDone());
        captions.sort();
        return captions;
    }
    void option(Recorder &r, const QString &caption)
    {
        r.option = caption;
        r.run([&] { touchButton(w, QStringLiteral("&Opsiyonlar")); });
        r.seen.removeFirst(); // the options dialog itself
    }
};

// What a touch must bring about: the windows that come up in order, and a text the
// terminal must have shown (empty = none asked for).
struct Expect
{
    const char *control;
    QStringList windows;
    const char *text = "";
    QVariantList answers = {}; // the questions of the Ui, answered in order
};

TEST_F(TerminalControls, EveryControlOfTheCashierReachesItsHandler)
{
    startOnPreparedChecks(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    Recorder r(modals);
    const QString pw = QStringLiteral("zadu::TFSifreGiris");

    // ---- the buttons of the left side, on a check with a sent and an unsent line --------
    const double tea = dm().line(1).num("ADET");
    r.run([&] { touchButton(w, QStringLiteral("A&rtır")); });
    EXPECT_DOUBLE_EQ(dm().line(1).num("ADET"), tea + 1);
    r.run([&] { touchButton(w, QStringLiteral("A&zalt")); });
    EXPECT_DOUBLE_EQ(dm().line(1).num("ADET"), tea);
    const Expect leftSide[] = {
        {"Ek İstek", {"zadu::TFEk"}},
        {"&Opsiyonlar", {"zadu::TFOpsiyon"}},
        {"&Kapat", {"zadu::TFKarttanOdemeAl"}},
    };
    for (const Expect &e : leftSide) {
        SCOPED_TRACE(e.control);
        QPushButton *b = captionedButton(w, QString::fromUtf8(e.control));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled());
        r.run([&] { QTest::mouseClick(b, Qt::LeftButton); });
        EXPECT_EQ(joined(r.seen).toStdString(), joined(e.windows).toStdString());
        ASSERT_TRUE(dm().hasCheck());
    }
    r.run([&] { touchNamed(w, QStringLiteral("tillSummary")); });
    EXPECT_EQ(joined(r.seen).toStdString(), "zadu::TFKasaHesap");
    // On the sent line, "Sil" and "İade" open their dialogs.
    selectLine(QStringLiteral("4001"));
    for (const Expect &e :
         {Expect {"Sil", {"zadu::TFSatirSil"}}, Expect {"İade", {"zadu::TFAdetGir"}}}) {
        SCOPED_TRACE(e.control);
        r.run([&] { touchButton(w, QString::fromUtf8(e.control)); });
        EXPECT_EQ(joined(r.seen).toStdString(), joined(e.windows).toStdString());
    }
    // The waiter's name changes the waiter; the department's name tells the printer.
    ui.clear();
    r.run([&] { touchNamed(w, QStringLiteral("waiterLabel")); });
    // The serving waiters of the demo are offered.
    const QStringList asked = ui.texts(QStringLiteral("choice"));
    ASSERT_EQ(asked.size(), 1) << joined(ui.texts()).toStdString();
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Garson Seç: ")));
    for (const char *name : {"OSMAN", "AYSE", "ZEYNEP"})
        EXPECT_TRUE(asked.first().contains(QLatin1String(name))) << asked.first().toStdString();
    r.run([&] { touchNamed(w, QStringLiteral("deptLabel")); });
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("Adisyon Printerin Adi : ")));
    // "&Adisyon" prints the bill.
    const QString bill = g().homePath(QStringLiteral("Yazici/adisyon.txt"));
    const qint64 billSize = QFileInfo(bill).size();
    r.run([&] { QTest::mouseClick(w->actionButton(TFMain::Action::Adisyon), Qt::LeftButton); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(bill).size() > billSize; }, 30000));
    if (!dm().hasCheck())
        touchTable(QStringLiteral("03"));
    // "&Vazgeç" asks before it leaves the check.
    ui.clear();
    r.run([&] { touchButton(w, QStringLiteral("&Vazgeç")); });
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("Vazgeçmek"))) << joined(ui.texts()).toStdString();
    ASSERT_TRUE(dm().hasCheck()) << "answered no";
    saveShot(w, QStringLiteral("controls_check"));

    // ---- the options dialog: every entry of the built operations is there ---------------
    QStringList expected = {
        "&Cari Hesaplar", "&Depart Değiştir", "&Fatura Kes",   "&Masa Çağır",    "&X Raporu",
        "&Yeni Çek Aç",   "Adisyon &No Yaz",  "Ara Ödeme A&l", "Ba&ştan Yazdır", "Ka&p Çek İptal",
        "Kap. Çek &Yaz",  "Kap. Çek &Çağır",  "Kasa Rap&oru",  "Prog. &Kapat",   "K&ur Gör",
        "Çek &Böl",       "Masa B&öl",        "Çek &Transfer", "Masa &Transfer", "Masa &Birleştir",
        "Masa/K&işi/Grs", "Üye Puan ve İndirim", "Oda &Sorgula"};
    expected.sort();
    EXPECT_EQ(joined(optionCaptions()).toStdString(), joined(expected).toStdString());
    // With the check current.
    const Expect withCheck[] = {
        {"Adisyon &No Yaz", {"zadu::TFANoVer"}},
        {"Ara Ödeme A&l", {"zadu::TFOnOdeme"}},
        {"Kasa Rap&oru", {"zadu::TFKasaHesap"}},
        {"Oda &Sorgula", {"zadu::TFOdaNoSorgu"}},
        {"&Cari Hesaplar", {"zadu::TFCariKartlar"}},
        {"&Masa Çağır", {}, "Açık Masalar: "},
        {"K&ur Gör", {}, "USD : 42,1500\nEURO : 49,3000"},
        {"Prog. &Kapat", {}, "Programdan Çıkmak İstediğinize Emin misiniz?"},
    };
    // The option touched brings up its windows and its text.
    const auto expectOption = [&](const Expect &e) {
        ui.clear();
        option(r, QString::fromUtf8(e.control));
        EXPECT_EQ(joined(r.seen).toStdString(), joined(e.windows).toStdString());
        if (*e.text) {
            EXPECT_TRUE(ui.sawContaining(QString::fromUtf8(e.text)))
                << joined(ui.texts()).toStdString();
        }
    };
    for (const Expect &e : withCheck) {
        SCOPED_TRACE(e.control);
        expectOption(e);
        EXPECT_TRUE(w->isVisible());
    }
    // "Baştan Yazdır" prints the whole check again.
    const qint64 again = QFileInfo(bill).size();
    option(r, QStringLiteral("Ba&ştan Yazdır"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(bill).size() > again; }, 30000));
    // Put away: the options that pick a closed check list the closed one.
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    ASSERT_FALSE(dm().hasCheck());
    const Expect withoutCheck[] = {
        {"&Yeni Çek Aç", {"zadu::TFMasaIslem"}},
        {"Kap. Çek &Çağır", {"zadu::TFAListe"}},
        {"Kap. Çek &Yaz", {"zadu::TFAListe"}},
        {"Ka&p Çek İptal", {"zadu::TFAListe"}},
        {"&Fatura Kes", {"zadu::TFAListe"}},
        {"&X Raporu", {"zadu::XReportHoursDialog"}},
        {"&Depart Değiştir", {"zadu::TFLogin"}},
    };
    for (const Expect &e : withoutCheck) {
        SCOPED_TRACE(e.control);
        expectOption(e);
        EXPECT_FALSE(dm().hasCheck()) << "nothing was picked";
    }
    EXPECT_TRUE(t->session().loggedIn()) << "leaving the department choice keeps the login";

    // ---- the menus ----------------------------------------------------------------------
    const Expect menus[] = {
        {"Sistem › Departman Seç", {"zadu::TFLogin"}},
        {"Sistem › Ayarlar › Log Listesi", {pw, "zadu::TFStdList"}},
        {"Sistem › Salon Masa ve Garson", {"zadu::TFMasaTanim"}},
        {"Sistem › Kullanıcı Tanımları", {"zadu::UserList"}},
        {"Sistem › Grup Tanımları", {"zadu::UserGroupList"}},
        {"Sistem › Konfigürasyon Tablosu",
         {pw, "zadu::ConfigurationList"},
         "Konfigürasyon Tablosu: ",
         {0}},
        {"Sistem › Program Tarihi Değiştir", {pw, "zadu::TFProgramTarihi"}},
        {"Sistem › Şifre Değiştir", {"zadu::TFSifreDegistir"}},
        {"Sistem › Yazıcı Tanımları", {pw, "zadu::TFYazici"}},
        {"Sistem › Ekran ve Yazici Ayarlari", {"zadu::TFPrnSetup"}},
        {"Sistem › Veritabanını Belirle", {pw, "zadu::TFDatabase"}},
        {"Sistem › Yeni Veritabanı Yarat", {pw, "zadu::TFDatabase"}},
        {"Sistem › Cari Kartlar", {"zadu::TFCariKartlar"}},
        {"Sistem › Personel ve Üye Kart", {"zadu::TFPKart"}},
        {"Sistem › Para Puan Uygulanacak Departman ve Ürün Grupları", {"zadu::TFPOSDEPARTMANPUAN"}},
        {"Sistem › Kontür Takip", {"zadu::TFKonturTakip"}},
        {"Sistem › Yeni Cari Kart", {"zadu::TFYenikart"}},
        {"Raporlar › XRaporu (Eski)", {"zadu::XReportHoursDialog"}},
        {"Raporlar › Toplu X Raporu (Eski)", {"zadu::XReportHoursDialog"}},
        {"Raporlar › Eski X Raporlarını Gör", {"QFileDialog"}},
        {"Raporlar › Eski Tarihli Adisyonları Arşivle", {pw}, "Eski Tarihli Adisyonlar Arşivlendi"},
        {"Kapat", {}, "Programdan Çıkmak İstediğinize Emin misiniz?"},
    };
    for (const Expect &e : menus) {
        SCOPED_TRACE(e.control);
        QAction *a = menuItem(QString::fromUtf8(e.control));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        ui.clear();
        ui.answers = e.answers;
        r.run([a] { a->trigger(); });
        EXPECT_EQ(joined(r.seen).toStdString(), joined(e.windows).toStdString())
            << joined(ui.texts()).toStdString();
        if (*e.text)
            EXPECT_TRUE(ui.sawContaining(QString::fromUtf8(e.text)))
                << joined(ui.texts()).toStdString();
        EXPECT_TRUE(w->isVisible());
    }
    // "Adisyon Tablo ve View Düzelt" forgets the one-time upgrades and runs them again.
    g().WriteSetting(QStringLiteral("Guncelleme"), QStringLiteral("Bir Kez Yapildi"),
                     QStringLiteral("1"));
    r.run([this] { menuItem(QStringLiteral("Sistem › Adisyon Tablo ve View Düzelt"))->trigger(); });
    EXPECT_EQ(joined(r.seen).toStdString(), pw.toStdString());
    EXPECT_EQ(g().ReadSetting(QStringLiteral("Guncelleme"), QStringLiteral("Bir Kez Yapildi"),
                              QStringLiteral("yok")),
              QStringLiteral("yok"));
    // The statement log is switched from its menu item.
    QAction *sqlLog = menuItem(QStringLiteral("Sistem › Ayarlar › SQL Loga Yaz"));
    ASSERT_NE(sqlLog, nullptr);
    const bool logging = g().sqlLog();
    sqlLog->trigger();
    EXPECT_NE(g().sqlLog(), logging);
    sqlLog->trigger();
    EXPECT_EQ(g().sqlLog(), logging);

    // ---- the map page -------------------------------------------------------------------
    w->MasaGoster();
    r.run([&] { touchButton(w, QStringLiteral("CASH ADİSYON")); });
    ASSERT_TRUE(dm().hasCheck());
    EXPECT_EQ(dm().tableNo(), QStringLiteral("P9999"));
    EXPECT_TRUE(r.overrides.isEmpty()) << joined(r.overrides).toStdString();
}

TEST_F(TerminalControls, AWaitersGuardedControlsAskTheOverride)
{
    startOnPreparedChecks(QStringLiteral("1111"));
    if (HasFatalFailure())
        return;
    Recorder r(modals);
    const QString override = QStringLiteral("zadu::TFKasiyerSifre");
    struct Guarded
    {
        const char *control, *right;
        std::function<void()> touch;
    };
    const auto button = [this](const char *caption) {
        return [this, caption] {
            QPushButton *b = captionedButton(w, QString::fromUtf8(caption));
            ASSERT_NE(b, nullptr) << caption;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    const auto item = [this](const char *path) {
        return [this, path] {
            QAction *a = menuItem(QString::fromUtf8(path));
            ASSERT_NE(a, nullptr) << path;
            a->trigger();
        };
    };
    // The unsent ÇAY line is selected: "Sil" on it needs no right.
    const Guarded onTheCheck[] = {
        {"Kasa Hesap", "KASA TOPLAM", [this] { touchNamed(w, QStringLiteral("tillSummary")); }},
        {"Garson", "GARSON DEGISTIR", [this] { touchNamed(w, QStringLiteral("waiterLabel")); }},
        {"Kasa Rap&oru", "KASA TOPLAM", {}},
        {"&X Raporu", "X RAPORU AL", {}},
        {"Prog. &Kapat", "PROGRAM KAPATMA", {}},
        {"Raporlar › XRaporu (Eski)", "X RAPORU AL", item("Raporlar › XRaporu (Eski)")},
        {"Raporlar › Toplu X Raporu (Eski)", "X RAPORU AL",
         item("Raporlar › Toplu X Raporu (Eski)")},
        {"Kapat", "PROGRAM KAPATMA", item("Kapat")},
    };
    for (const Guarded &gd : onTheCheck) {
        SCOPED_TRACE(gd.control);
        ui.clear();
        if (gd.touch)
            r.run(gd.touch);
        else
            option(r, QString::fromUtf8(gd.control));
        EXPECT_EQ(joined(r.seen).toStdString(), override.toStdString());
        EXPECT_EQ(joined(r.overrides).toStdString(), gd.right);
        EXPECT_TRUE(w->isVisible());
        ASSERT_TRUE(dm().hasCheck());
    }
    // A sent line is cancelled only by the override.
    selectLine(QStringLiteral("4001"));
    r.run(button("Sil"));
    EXPECT_EQ(joined(r.overrides).toStdString(), "SATIR IADE IPTAL");
    EXPECT_EQ(dm().lineCount(), 2);
    // The closed-check cancel, without a current check.
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    ASSERT_FALSE(dm().hasCheck());
    ui.clear();
    option(r, QStringLiteral("Ka&p Çek İptal"));
    EXPECT_EQ(joined(r.overrides).toStdString(), "KAPALI CEK IPTAL");
    EXPECT_TRUE(ui.texts(QStringLiteral("choice")).isEmpty()) << "no list before the right";
    // What a waiter may do opens as for the cashier.
    option(r, QStringLiteral("&Yeni Çek Aç"));
    EXPECT_EQ(joined(r.seen).toStdString(), "zadu::TFMasaIslem");
    EXPECT_TRUE(r.overrides.isEmpty());
}

} // namespace
