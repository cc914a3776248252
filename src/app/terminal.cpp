// The start-up of the terminal window, in this order: the system module (gateway), the
// main window; when it is shown: terminal settings, the POS schema maintenance once per
// database, the touch login (ending the program when it is left without a login), the
// translation, the department settings, the exchange rates and, outside hotel mode, the
// end-of-day question when the program date is not today.
#include "app/terminal.h"

#include "db/gateway.h"
#include "setup/dbsetup.h"
#include "db/secrets.h"
#include "db/maintenance.h"
#include "devices/mifarecard.h"
#include "devices/serialcardreader.h"
#include "login/formrights.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/usersrights.h"
#include "printing/codepage.h"
#include "printing/printers.h"
#include "printing/templatefiles.h"
#include "ui/TFCariKartlar.h"
#include "ui/TFDatabase.h"
#include "ui/TFHappyHourFiyat.h"
#include "ui/TFIndirimTablosu.h"
#include "ui/TFIndSor.h"
#include "ui/TFLogin.h"
#include "ui/TFMain.h"
#include "ui/TFMasaTanim.h"
#include "ui/TFPKart.h"
#include "ui/TFPrnSetup.h"
#include "ui/TFProgramTarihi.h"
#include "ui/TFSifreDegistir.h"
#include "ui/TFSiparis.h"
#include "ui/TFUserLogin.h"
#include "ui/TFXRapor.h"
#include "ui/TFYazici.h"
#include "ui/checkdialogs.h"
#include "ui/pagelayout.h"
#include "ui/TFProgramTarihi.h"
#include "ui/TFRestRezerv.h"
#include "ui/TFSifreDegistir.h"
#include "ui/TFUserLogin.h"
#include "ui/paymentscreens.h"
#include "ui/printingchooser.h"
#include "ui/TFPrnSetup.h"
#include "ui/englishcaptions.h"
#include "ui/qtui.h"
#include "ui/rightskey.h"
#include "ui/TFLogin.h"
#include "ui/touchwidgets.h"
#include "ui/userscreens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace zadu {

namespace {

// The touch login (and the department choice of an already logged-in terminal). False
// when nobody logged in. keepOnCancel: a login left without a choice keeps the login that
// was there (the department change of a working terminal), since the login clears the
// session when it shows.
bool runTouchLogin(Gateway &g, Session &s, ScreenRights &rights, QWidget *parent, bool manual,
                   bool keepOnCancel = false)
{
    s.manualDepartmentChoice = manual;
    const Session before = s;
    // The set-up button of the touch login: the hall, table and waiter definitions.
    TFLogin login(g, s, parent, [&g, &s, &rights] {
        ShowHallDefinitions(g, s, rights, QApplication::activeWindow());
    });
    std::unique_ptr<SerialCardReader> reader;
    if (g.ReadTerminalSetting(QStringLiteral("Manyetik"), QStringLiteral(" Manyetik Okuyucu Aktif"),
                              QStringLiteral("0"))
        == QLatin1String("1")) {
        reader.reset(SerialCardReader::fromSettings(g));
        if (!reader->open())
            g.ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + reader->errorString(),
                              0);
        login.setCardReader(reader.get());
    }
    std::unique_ptr<MifareCardReader> mifare;
    if (g.ReadSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"),
                      QStringLiteral("0"))
        == QLatin1String("2")) {
        mifare.reset(MifareCardReader::fromSettings(g));
        if (!mifare->open())
            g.ui().ShowStatus(
                mifare->portName() + QStringLiteral(" ") + QStringLiteral("Çalıştırılamadı !"), 0);
        login.setMifareReader(mifare.get());
    }
    const bool ok = login.exec() == QDialog::Accepted;
    s.manualDepartmentChoice = false;
    if (!ok && (manual || keepOnCancel)) {
        s = before;
        return false;
    }
    if (!ok)
        return false;
    s.department.remove(QLatin1Char(' '));
    return true;
}

// "Veritabanını Belirle" / "Yeni Veritabanı Yarat": behind the system password; after a
// switch the suite user must exist in the new database, else the suite login asks.
void SwitchDatabaseFromMenu(Gateway &g, Session &s, QWidget *parent)
{
    if (!AskSystemPassword(g) || !RunDatabaseDialog(g, parent))
        return;
    if (RecheckSuiteUser(g, s))
        return;
    TFUserLogin login(g, s, parent);
    if (login.exec() != QDialog::Accepted)
        QApplication::exit(0);
}

// At start: while the configured database cannot be opened, the selection dialog
// offers another; cancelling it ends the program.
bool ConnectAtStart(Gateway &g)
{
    QString error;
    while (!g.connect(&error)) {
        g.ui().ShowError(QStringLiteral("Veritabanına bağlanılamadı: ") + error);
        if (!RunDatabaseDialog(g))
            return false;
    }
    return true;
}

// The menus of the screens that live outside the main screen.
void addTerminalMenus(TFMain &w, Gateway &g, Session &s, ScreenRights &rights, Printing &printing,
                      QMenuBar *bar, QMenu *system)
{
    system->addSeparator();
    system->addAction(QStringLiteral("Kullanıcı Tanımları"), &w,
                      [&] { OpenUsersScreen(g, s, rights, &w); });
    system->addAction(QStringLiteral("Grup Tanımları"), &w,
                      [&] { OpenGroupsScreen(g, s, rights, &w); });
    system->addAction(QStringLiteral("Konfigürasyon Tablosu"), &w,
                      [&] { OpenSettingsList(g, s, rights, &w); });
    system->addAction(QStringLiteral("Program Tarihi Değiştir"), &w, [&] {
        if (!AskSystemPassword(g))
            return;
        TFProgramTarihi d(g, s.waiter, &w);
        d.exec();
    });
    system->addAction(QStringLiteral("Şifre Değiştir"), &w, [&] {
        TFSifreDegistir d(g, &w);
        ShowFormModal(&d, ScreenKind::FormScreen, rights, s, 0);
    });
    // The printer definitions, behind the system password.
    system->addAction(QStringLiteral("Yazıcı Tanımları"), &w, [&] {
        if (!AskSystemPassword(g))
            return;
        TFYazici d(g, &w);
        d.exec();
    });
    system->addAction(QStringLiteral("Ekran ve Yazici Ayarlari"), &w, [&] {
        TFPrnSetup d(g, printing, &w);
        d.exec();
    });
    system->addAction(QStringLiteral("Adisyon Tablo ve View Düzelt"), &w, [&] {
        if (AskSystemPassword(g))
            AdisyonTabloVeViewDuzelt(g);
    });
    system->addAction(QStringLiteral("Veritabanını Belirle"), &w,
                      [&] { SwitchDatabaseFromMenu(g, s, &w); });
    system->addAction(QStringLiteral("Yeni Veritabanı Yarat"), &w,
                      [&] { SwitchDatabaseFromMenu(g, s, &w); });
    // Customer accounts; "Cari İşlem" and new cards are on the screen itself.
    system->addAction(QStringLiteral("Cari Kartlar"), &w, [&] {
        if (AskNamedPassword(g, QStringLiteral("Cari Kartlar Listesi")))
            OpenCariKartlar(g, w.dm().login(), &w);
    });
    // The happy-hour prices, behind their named password.
    system->addAction(QStringLiteral("Happy Hour Fiyat Tanımlama"), &w, [&] {
        if (!AskNamedPassword(g, QStringLiteral("Happy Hour Fiyat Listesi")))
            return;
        TFHappyHourFiyat d(g, &w);
        d.exec();
    });
    // The discount definitions, behind their named password.
    system->addAction(QStringLiteral("İndirim Tanımları"), &w, [&] {
        if (!AskNamedPassword(g, QStringLiteral("Indirim Tanimlari")))
            return;
        TFIndirimTablosu d(g, &w);
        d.exec();
    });
    system->addAction(QStringLiteral("Personel ve Üye Kart"), &w,
                      [&] { OpenPersonelKart(g, w.dm().login(), &w); });
    // The booking rack of the à-la-carte restaurants, behind its operation right.
    QAction *bookings = bar->addAction(QStringLiteral("Rezervasyonlar"));
    QObject::connect(bookings, &QAction::triggered, &w,
                     [&] { OpenRestaurantReservations(g, s, printing, &w); });
    QMenu *reports = bar->addMenu(QStringLiteral("Raporlar"));
    reports->addAction(QStringLiteral("XRaporu (Eski)"), &w, [&] { XReportCommand(g, s, printing, false, &w); });
    reports->addAction(QStringLiteral("Toplu X Raporu (Eski)"), &w,
                       [&] { XReportCommand(g, s, printing, true, &w); });
    reports->addAction(QStringLiteral("Eski X Raporlarını Gör"), &w,
                       [&] { OpenOldXReports(g, printing, &w); });
    reports->addAction(QStringLiteral("Eski Tarihli Adisyonları Arşivle"), &w,
                       [&] { ArchiveOldChecksCommand(g); });
}

QString terminalHome(const QStringList &args)
{
    const int i = int(args.indexOf(QStringLiteral("--home")));
    if (i >= 0 && i + 1 < args.size())
        return args[i + 1];
    const QString env = qEnvironmentVariable("ZADU_HOME");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share/zadu");
}

} // namespace

struct Terminal::Parts
{
    SystemClock clock;
    QtUi qtUi;
    std::unique_ptr<SplitUi> testUi;
    std::unique_ptr<Gateway> g;
    Session session;
    std::unique_ptr<TFMain> w;
    // The printing of this terminal, with the screens it lends.
    std::unique_ptr<QtPrintScreens> printScreens;
    std::unique_ptr<QtPageLayouts> pageLayouts;
    std::unique_ptr<Printing> printing;
    std::unique_ptr<ScreenRights> screenRights;
    std::unique_ptr<SessionRights> rights;
    std::unique_ptr<TerminalDispatch> dispatch;
    std::shared_ptr<PaymentHookup> payment;
    std::unique_ptr<CheckScreens> checkScreens;
    // Ctrl+Alt+Y on every screen; goes first, before what it refers to.
    std::unique_ptr<RightsKeyFilter> rightsKey;
};

Terminal::Terminal()
    : p_(std::make_unique<Parts>())
{
}

Terminal::~Terminal()
{
    // The window goes before the gateway it works on.
    p_->payment.reset();
    p_->checkScreens.reset();
    p_->dispatch.reset();
    p_->w.reset();
}

Gateway &Terminal::gateway() const
{
    return *p_->g;
}

Session &Terminal::session() const
{
    return p_->session;
}

Printing &Terminal::printing() const
{
    return *p_->printing;
}

QMainWindow *Terminal::window() const
{
    return p_->w.get();
}

void Terminal::closed()
{
    AfterProgramClosed(*p_->g, p_->session);
}

std::unique_ptr<Terminal> startTerminal(const QStringList &args, Ui *ui, int *exitCode,
                                        Clock *clock)
{
    if (exitCode)
        *exitCode = 0;
    Host host = Host::fromSystem();
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size())
            ++i;
        else if (args[i] == QLatin1String("--computer-name") && i + 1 < args.size())
            host.computerName = args[++i];
        else if (args[i] == QLatin1String("--os-user") && i + 1 < args.size())
            host.osUser = args[++i];
        else
            positional << args[i];
    }
    const QString home = terminalHome(args);
    QDir().mkpath(home);
    std::unique_ptr<Terminal> t(new Terminal);
    Terminal::Parts &p = *t->p_;
    // A test's Ui takes the messages; the password dialogs stay the terminal's windows.
    if (ui)
        p.testUi = std::make_unique<SplitUi>(*ui, p.qtUi);
    p.g = std::make_unique<Gateway>(home, host, clock ? *clock : static_cast<Clock &>(p.clock),
                                    ui ? static_cast<Ui &>(*p.testUi) : p.qtUi);
    Gateway &g = *p.g;
    g.setDatabaseChooser([](Gateway &gw) { return RunDatabaseDialog(gw); });
    g.setCommandLine(positional);
    if (!g.readConfiguration() || !ConnectAtStart(g)) {
        if (exitCode)
            *exitCode = 1;
        return nullptr;
    }
    // The database is brought to this program's level before anything reads it, so a
    // database no technician prepared starts clean (tables, journal, screen tables).
    {
        QString error;
        if (!InitializeDatabase(g, InitOptions {}, &error)) {
            g.ui().ShowError(QStringLiteral("Veritabanı bu programın seviyesine getirilemedi: ") + error);
            g.readStartSettings();
        }
    }
    // Without this terminal's copy of the installation key no password or card can be
    // checked: the staff are told now rather than refused at every login.
    try {
        InstallationSecret(g);
    } catch (const SqlFailure &e) {
        g.ui().ShowError(e.message());
    }
    SeedTemplates(home, shippedTemplatesDir());

    Session &session = p.session;
    p.w = std::make_unique<TFMain>(g, session);
    TFMain &w = *p.w;
    p.printScreens = std::make_unique<QtPrintScreens>(g, &w);
    p.pageLayouts = std::make_unique<QtPageLayouts>(home);
    p.printing = std::make_unique<Printing>(p.printScreens.get(), p.pageLayouts.get());
    Printing &printing = *p.printing;
    printing.loadOutputType(g);
    p.qtUi.setMainWindow(&w, {});
    // An override's audit row names the check it was given on.
    session.currentCheckKey
        = [&w] { return w.dm().hasCheck() ? QString::number(w.dm().fisCounter()) : QString(); };
    p.screenRights = std::make_unique<ScreenRights>(g);
    p.rights = std::make_unique<SessionRights>(g, session);
    ScreenRights &screenRights = *p.screenRights;
    w.touchLogin = [&g, &session, &screenRights, &w] {
        return runTouchLogin(g, session, screenRights, &w, session.manualDepartmentChoice,
                             session.loggedIn());
    };
    w.extendMenuBar = [&w, &g, &session, &screenRights, &printing](QMenuBar *bar, QMenu *system) {
        addTerminalMenus(w, g, session, screenRights, printing, bar, system);
    };
    p.rightsKey = std::make_unique<RightsKeyFilter>(g, session, screenRights);
    QCoreApplication::instance()->installEventFilter(p.rightsKey.get());
    // The member lookup, in the first options dialog when the setting shows it.
    if (g.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Indirim Sor Butonu Aktif"),
                      QStringLiteral("0"))
        == QLatin1String("1"))
        w.addOption(QStringLiteral("İndirim Sor"), QString(), QString(), [&w] {
            TFIndSor d(w.discounts(), &w);
            d.exec();
            w.refreshCheck();
        });
    w.addOption(QStringLiteral("&X Raporu"), QStringLiteral("&X Raporu"), QString::fromUtf8(kXReportRight),
                [&g, &session, &printing, &w] { OpenXReport(g, session, printing, false, &w); });
    // "Kur Gör": the exchange rates the check works with, read again.
    w.addOption(QStringLiteral("K&ur Gör"), QStringLiteral("K&ur Gör"), QStringLiteral("KUR GOR"),
                [&g, &w] {
                    w.dm().KuruAl();
                    const auto rate = [](long double r) {
                        return QLocale(QLocale::Turkish).toString(double(r), 'f', 4);
                    };
                    g.ui().ShowPosMessage(QStringLiteral("USD : ") + rate(w.dm().usdRate())
                                              + QStringLiteral("\nEURO : ")
                                              + rate(w.dm().eurRate()),
                                          false, 14, QStringLiteral("blue"));
                });
    p.dispatch = connectDispatch(w, g, *p.rights, printing);
    p.checkScreens = connectCheckScreens(w, *p.rights, p.dispatch->checks, p.dispatch->dispatch);
    p.payment = connectPayment(w, *p.rights, p.dispatch->checks, p.dispatch->dispatch,
                               [&g, &session, &screenRights, &w] {
                                   // "&Yazdır && Çık": the next waiter logs in.
                                   session.manualDepartmentChoice = false;
                                   if (runTouchLogin(g, session, screenRights, &w, false))
                                       w.startWork();
                               });
    w.resize(1024, 768);
    ApplyEnglishCaptionsIfActive(g, &w);
    w.show();

    EnsureDayEndColumn(g);
    RunPosSchemaMaintenance(g);
    ensurePrinterTable(g);
    if (!runTouchLogin(g, session, screenRights, &w, false) || !w.startWork())
        return nullptr;
    // The exchange rates, after the department settings: prices in USD or Euro and the
    // currency totals of the check use them.
    w.dm().KuruAl();
    w.refreshCheck();
    OfferDayEndAtStartup(g, session, printing, &w);
    return t;
}

int runTerminal(QApplication &app)
{
    int exitCode = 0;
    auto terminal = startTerminal(app.arguments().mid(1), nullptr, &exitCode);
    if (!terminal)
        return exitCode;
    const int rc = app.exec();
    terminal->closed();
    return rc;
}

} // namespace zadu
