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
#include "devices/callerid.h"
#include "devices/hotellockmaintenance.h"
#include "devices/hotellockreader.h"
#include "devices/mifarecard.h"
#include "loyalty/membercards.h"
#include "devices/serialcardreader.h"
#include "login/formrights.h"
#include "login/machinetranslator.h"
#include "login/translatingui.h"
#include "login/translator.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/usersrights.h"
#include "loyalty/memberpoints.h"
#include "loyalty/moneypoints.h"
#include "loyalty/prepaidcredit.h"
#include "printing/codepage.h"
#include "printing/printers.h"
#include "printing/templatefiles.h"
#include "ui/TFCariKartlar.h"
#include "ui/cardreaderhookup.h"
#include "ui/TFDepFiyat.h"
#include "ui/TFUrunGiris.h"
#include "ui/TFDatabase.h"
#include "ui/TFHappyHourFiyat.h"
#include "ui/TFIndirimTablosu.h"
#include "ui/TFIndSor.h"
#include "ui/TFLogin.h"
#include "ui/TFMain.h"
#include "ui/TFPOSANALIZ.h"
#include "ui/TFTAdisyonL.h"
#include "ui/TFSorgu.h"
#include "reports/menureports.h"
#include "ui/TFMasaTanim.h"
#include "ui/TFKonturTakip.h"
#include "ui/TFPKart.h"
#include "ui/TFPOSDEPARTMANPUAN.h"
#include "ui/TFPuanInd.h"
#include "ui/TFREZPUAN.h"
#include "ui/TFYenikart.h"
#include "ui/TFPrnSetup.h"
#include "ui/TFProgramTarihi.h"
#include "ui/TFSifreDegistir.h"
#include "ui/TFSiparis.h"
#include "ui/TFUserLogin.h"
#include "ui/TFXRapor.h"
#include "ui/TFYazici.h"
#include "ui/checkdialogs.h"
#include "ui/deliveryscreens.h"
#include "ui/tableopsscreens.h"
#include "ui/pagelayout.h"
#include "ui/TFProgramTarihi.h"
#include "ui/TFRestRezerv.h"
#include "ui/TFSifreDegistir.h"
#include "ui/TFUserLogin.h"
#include "ui/paymentscreens.h"
#include "ui/failedreceipts.h"
#include "ui/printingchooser.h"
#include "ui/TFPrnSetup.h"
#include "ui/englishcaptions.h"
#include "ui/formtranslation.h"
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
    if (MifareCardReader *mifare = openMifareFor(g, &login))
        login.setMifareReader(mifare);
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
// The database is brought to this program's level before anything reads it, so a
// database no technician prepared starts clean (tables, journal, screen tables).
void BringDatabaseToLevel(Gateway &g)
{
    QString error;
    if (!InitializeDatabase(g, InitOptions {}, &error)) {
        g.ui().ShowError(QStringLiteral("Veritabanı bu programın seviyesine getirilemedi: ") + error);
        g.readStartSettings();
    }
}

void SwitchDatabaseFromMenu(Gateway &g, Session &s, QWidget *parent)
{
    if (!AskSystemPassword(g) || !RunDatabaseDialog(g, parent))
        return;
    BringDatabaseToLevel(g);
    try {
        EnsureSystemPassword(g);
    } catch (const SqlFailure &e) {
        g.ui().ShowError(e.message());
    }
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

// The reader of the card list: the hotel-lock reader when the older reader key says
// "1", the serial Mifare reader with reader kind "2"; opened, or null.
std::unique_ptr<CardReader> cardListReader(Gateway &g)
{
    if (g.ReadSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2"), QStringLiteral("0"))
        == QLatin1String("1")) {
        std::unique_ptr<HotelLockReader> r(HotelLockReader::fromSettings(g));
        if (!r->open()) {
            g.ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + r->errorString(), 0);
            return nullptr;
        }
        QObject::connect(r.get(), &HotelLockReader::rejected, r.get(),
                         [&g](const QString &message) { g.ui().ShowError(message); });
        return r;
    }
    if (g.ReadSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"), QStringLiteral("0"))
        == QLatin1String("2")) {
        std::unique_ptr<MifareCardReader> r(MifareCardReader::fromSettings(g));
        if (!r->open()) {
            g.ui().ShowStatus(r->portName() + QStringLiteral(" Çalıştırılamadı !"), 0);
            return nullptr;
        }
        return r;
    }
    return nullptr;
}

// "Ayarlar" > "Haefele Kart Okuyucu": the encoder's maintenance commands on this
// terminal's own port. One command at a time; its answer is one information message,
// its errors error messages.
void addHotelLockMaintenanceMenu(TFMain &w, Gateway &g, QMenu *system)
{
    QMenu *settings = nullptr;
    for (QAction *a : system->actions())
        if (a->menu() && a->text() == QLatin1String("Ayarlar"))
            settings = a->menu();
    if (!settings)
        settings = system->addMenu(QStringLiteral("Ayarlar"));
    QMenu *lock = settings->addMenu(QStringLiteral("Haefele Kart Okuyucu"));
    using Command = bool (HotelLockMaintenance::*)();
    const auto run = [&w, &g](Command command) {
        if (w.findChild<HotelLockMaintenance *>())
            return; // the one before is still waiting for its replies
        auto *m = new HotelLockMaintenance(HotelLockMaintenance::portOf(g), &w);
        QObject::connect(m, &HotelLockMaintenance::finished, &w,
                         [&g, m](const QString &info, const QStringList &errors) {
                             m->deleteLater();
                             m->setParent(nullptr);
                             for (const QString &e : errors)
                                 g.ui().ShowError(e);
                             if (!info.isEmpty())
                                 g.ui().ShowInfo(info);
                         });
        (m->*command)();
    };
    lock->addAction(QStringLiteral("Ayarları Göster"), &w, [run] { run(&HotelLockMaintenance::showSettings); });
    lock->addAction(QStringLiteral("Ayarla"), &w, [run] { run(&HotelLockMaintenance::configure); });
    lock->addAction(QStringLiteral("Kart Oku"), &w, [run] { run(&HotelLockMaintenance::readCard); });
}

// The menus of the screens that live outside the main screen.
void addTerminalMenus(TFMain &w, Gateway &g, Session &s, ScreenRights &rights, Printing &printing,
                      QMenuBar *bar, QMenu *system)
{
    addHotelLockMaintenanceMenu(w, g, system);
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
        if (!AskNamedPassword(g, QStringLiteral("Cari Kartlar Listesi")))
            return;
        // The POS's own customer accounts instead, when the site keeps its customers there.
        if (g.settingOn(QStringLiteral("Sistem"), QStringLiteral("MUSTERI Tablosunu Kullan")))
            OpenMusteriCari(
                g, [&] { return HasOperationRight(g, s, QStringLiteral("ADISYON SIL")); }, &w);
        else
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
    // The menu the terminal sells from; the main screen reads its products again after.
    system->addAction(QStringLiteral("Ürün Kart ve Grupları"), &w, [&] {
        if (!HasOperationRight(g, s, QStringLiteral("Urun Kartlari Listesi")))
            return;
        TFUrunGiris d(g, &w);
        d.exec();
        w.DepAyarlari();
    });
    system->addAction(QStringLiteral("Departmansal Fiyat Listesi"), &w, [&] {
        if (!AskNamedPassword(g, QStringLiteral("Departmansal Fiyat Listesi")))
            return;
        TFDepFiyat d(g, s.department, &w);
        d.exec();
        w.DepAyarlari();
    });
    system->addAction(QStringLiteral("Personel ve Üye Kart"), &w,
                      [&] { OpenPersonelKart(g, w.dm().login(), &w, cardListReader(g), &printing); });
    // Money-points rates and the prepaid-credit ledger, each behind its operation right.
    system->addAction(QStringLiteral("Para Puan Uygulanacak Departman ve Ürün Grupları"), &w, [&] {
        SessionRights r(g, s);
        if (r.hasOperationRight(QStringLiteral("Para Puan Oranlari")))
            OpenParaPuanOranlari(g, s, &w);
    });
    system->addAction(QStringLiteral("Kontür Takip"), &w, [&] {
        SessionRights r(g, s);
        if (!r.hasOperationRight(QStringLiteral("Kontur Takip")))
            return;
        PrepaidCredit credit(g);
        TFKonturTakip d(credit, s.cashier, &w);
        d.exec();
    });
    // A new account card; the serial Mifare reader fills its card number.
    system->addAction(QStringLiteral("Yeni Cari Kart"), &w, [&] {
        MemberCards cards(g);
        TFYenikart d(cards, g.ui(), &w);
        d.setCardReader(openMifareFor(g, &d));
        d.exec();
    });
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
    // The checks of the day and of the archive, behind their named password; deleting an
    // open check needs its operation right.
    reports->addAction(QStringLiteral("Adisyon Arşivi"), &w, [&] {
        if (!AskNamedPassword(g, QStringLiteral("Adisyon Arsivi Giris")))
            return;
        TFTAdisyonL d(g, [&] { return HasOperationRight(g, s, QStringLiteral("ADISYON SIL")); }, &w);
        d.exec();
        w.refreshCheck();
    });
    // The pivot analysis of the sold lines, behind its operation right.
    reports->addAction(QStringLiteral("Tarih Aralıklı Tasarlanabilir Analizler"), &w, [&] {
        if (!HasOperationRight(g, s, QStringLiteral("POS Analiz")))
            return;
        TFPOSANALIZ d(g, s.cashier, &w);
        d.exec();
    });
    // The stored report definitions of RPR/, each through the report guard and its query.
    reports->addSeparator();
    for (int i = 0; i < MenuReportDefs().size(); ++i)
        reports->addAction(MenuReportDefs().at(i).caption, &w,
                           [&, i] { RunMenuReportCommand(g, s, rights, printing, i, &w); });
}

// The caller-ID modem of this terminal, its calls going to the delivery screens. No port
// set: this terminal has no modem, and nothing is said; the picture tells it.
std::unique_ptr<CallerIdSource> startCallerId(Gateway &g, DeliveryScreens &delivery)
{
    using State = DeliveryScreens::DeviceState;
    const CallerIdSettings settings = CallerIdSettings::read(g);
    if (settings.port.isEmpty()) {
        delivery.setDeviceState(State::NoDevice, QStringLiteral("CallerID Cihazı Tanımlı Değil"));
        return nullptr;
    }
    auto source = std::make_unique<SerialCallerIdSource>(settings);
    QString error;
    if (!source->start(&error)) {
        const QString text
            = QStringLiteral("CIDnesne oluşturulamadı\nCihaz kurulumu yapılmamış olabilir.");
        g.ui().ShowStatus(text + QStringLiteral(" (") + error + QLatin1Char(')'), 0);
        delivery.setDeviceState(State::NoDevice, text);
        return nullptr;
    }
    QObject::connect(source.get(), &CallerIdSource::callArrived, &delivery,
                     &DeliveryScreens::onCall, Qt::QueuedConnection);
    QObject::connect(
        source.get(), &CallerIdSource::failed, &delivery, [&g, &delivery](const QString &why) {
            const QString text = QStringLiteral("CallerID Cihazı Bağlantısı Koptu: ") + why;
            g.ui().ShowStatus(text, 0);
            delivery.setDeviceState(State::Lost, text);
        });
    g.ui().ShowStatus(QStringLiteral("CallerID Cihazı Hazır."), 0);
    delivery.setDeviceState(State::Ready, QStringLiteral("CallerID Cihazı Hazır."));
    return source;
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
    // Every message in the program language; the translator is attached once it exists.
    std::unique_ptr<TranslatingUi> translatingUi;
    std::unique_ptr<Gateway> g;
    Session session;
    std::unique_ptr<MachineTranslator> machineTranslator;
    std::unique_ptr<Translator> translator;
    // Every window translated as it is shown; labels and Ctrl+Alt+L enter translations.
    std::unique_ptr<FormTranslation> formTranslation;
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
    // The delivery menu and the caller-ID modem, when caller ID is on.
    std::unique_ptr<DeliveryScreens> delivery;
    std::unique_ptr<CallerIdSource> callerId;
    std::unique_ptr<MoneyPoints> moneyPoints;
    std::unique_ptr<MemberPoints> memberPoints;
    std::unique_ptr<FailedReceiptsHookup> fiscalReceipts;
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
    p_->callerId.reset();
    p_->delivery.reset();
    p_->payment.reset();
    p_->checkScreens.reset();
    p_->dispatch.reset();
    p_->w.reset();
    p_->formTranslation.reset();
    if (p_->translatingUi)
        p_->translatingUi->attach(nullptr);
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
    p.translatingUi = std::make_unique<TranslatingUi>(ui ? static_cast<Ui &>(*p.testUi) : p.qtUi);
    p.g = std::make_unique<Gateway>(home, host, clock ? *clock : static_cast<Clock &>(p.clock),
                                    *p.translatingUi);
    Gateway &g = *p.g;
    p.machineTranslator = std::make_unique<MachineTranslator>(g);
    p.translator = std::make_unique<Translator>(g, p.session, p.machineTranslator.get());
    p.translatingUi->attach(p.translator.get());
    p.formTranslation = std::make_unique<FormTranslation>(
        g, p.session, *p.translator, ui ? static_cast<Ui &>(*p.testUi) : p.qtUi);
    QCoreApplication::instance()->installEventFilter(p.formTranslation.get());
    g.setDatabaseChooser([](Gateway &gw) { return RunDatabaseDialog(gw); });
    g.setCommandLine(positional);
    if (!g.readConfiguration() || !ConnectAtStart(g)) {
        if (exitCode)
            *exitCode = 1;
        return nullptr;
    }
    BringDatabaseToLevel(g);
    // Without this terminal's copy of the installation key no password or card can be
    // checked: the staff are told now rather than refused at every login.
    try {
        InstallationSecret(g);
        // A database no one gave a system password is a new installation: the person
        // at the terminal chooses it now.
        EnsureSystemPassword(g);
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
    FormTranslation &formTranslation = *p.formTranslation;
    w.touchLogin = [&g, &session, &screenRights, &w, &formTranslation] {
        const bool ok = runTouchLogin(g, session, screenRights, &w, session.manualDepartmentChoice,
                                      session.loggedIn());
        // After the caller has applied the department settings to the screen.
        QTimer::singleShot(0, &w, [&formTranslation] { formTranslation.translateAll(); });
        return ok;
    };
    if (g.settingOn(QStringLiteral("CallerID"), QStringLiteral("Caller ID Aktif")))
        p.delivery = std::make_unique<DeliveryScreens>(w, g);
    DeliveryScreens *delivery = p.delivery.get();
    w.extendMenuBar = [&w, &g, &session, &screenRights, &printing, delivery](QMenuBar *bar,
                                                                              QMenu *system) {
        addTerminalMenus(w, g, session, screenRights, printing, bar, system);
        if (delivery)
            delivery->addMenu(bar);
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
    // The money points of a close are booked inside the close's transaction.
    p.moneyPoints = std::make_unique<MoneyPoints>(g);
    w.dm().hooks.bookLoyaltyPoints
        = [&w, points = p.moneyPoints.get()] { points->book(w.dm().fisCounter()); };
    // The member dialog: the member's discount or points spent on the current check.
    p.memberPoints = std::make_unique<MemberPoints>(g);
    w.addOption(QStringLiteral("Üye Puan ve İndirim"), QStringLiteral("Üye Puan ve İndirim"), QStringLiteral("PUAN KULLAN"),
                [&w, &g, &session, rights = p.rights.get(), members = p.memberPoints.get()] {
                    if (!w.dm().hasCheck()) {
                        g.ui().ShowPosMessage(QStringLiteral("Önce Bir Adisyon Açınız"), false, 16,
                                              QStringLiteral("red"));
                        return;
                    }
                    TFPuanInd d(*members, w.dm(), *rights, &w);
                    d.openPointsList = [&g, &session, &d](const Member &m) {
                        OpenRezPuan(g, session, m.mid, &d);
                    };
                    d.exec();
                    w.refreshCheck();
                });
    p.dispatch = connectDispatch(w, g, *p.rights, printing);
    p.checkScreens = connectCheckScreens(w, *p.rights, p.dispatch->checks, p.dispatch->dispatch);
    connectTableOperations(w, *p.rights, p.dispatch->dispatch);
    p.payment = connectPayment(w, *p.rights, p.dispatch->checks, p.dispatch->dispatch,
                               [&g, &session, &screenRights, &w, &formTranslation] {
                                   // "&Yazdır && Çık": the next waiter logs in.
                                   session.manualDepartmentChoice = false;
                                   if (runTouchLogin(g, session, screenRights, &w, false)) {
                                       w.startWork();
                                       formTranslation.translateAll();
                                   }
                               });
    p.fiscalReceipts = connectFailedReceipts(w, g);
    w.resize(1024, 768);
    ApplyEnglishCaptionsIfActive(g, &w);
    w.show();

    EnsureDayEndColumn(g);
    RunPosSchemaMaintenance(g);
    ensurePrinterTable(g);
    if (!runTouchLogin(g, session, screenRights, &w, false) || !w.startWork())
        return nullptr;
    // The screens in the language of this login, after the department settings have
    // set their captions.
    formTranslation.translateAll();
    // The exchange rates, after the department settings: prices in USD or Euro and the
    // currency totals of the check use them.
    w.dm().KuruAl();
    w.refreshCheck();
    if (delivery)
        p.callerId = startCallerId(g, *delivery);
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
