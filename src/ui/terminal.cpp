// The start-up of the terminal window, in this order: the system module (gateway), the
// main window; when it is shown: terminal settings, the POS schema maintenance once per
// database, the touch login (ending the program when it is left without a login), the
// translation, the department settings, the exchange rates and, outside hotel mode, the
// end-of-day question when the program date is not today.
#include "terminal.h"

#include "db/gateway.h"
#include "db/maintenance.h"
#include "devices/serialcardreader.h"
#include "logindialogs.h"
#include "login/formrights.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "qtui.h"
#include "tflogin.h"
#include "touchwidgets.h"
#include "userscreens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zadu {

// The single set of hooks, made on the first call and shared by the whole program. Because it is a
// local static, code in other source files can fill it at any moment without depending on the
// order of static initialisation. start() and touchLogin() test each hook before calling it, so a
// hook has to be set before its step is reached to take part.
TerminalHooks &terminalHooks()
{
    static TerminalHooks h;
    return h;
}

namespace {

// "Database Operations": where the database is. Writes Database.Ini; the password is
// kept scrambled as the gateway reads it.
bool SelectDatabaseDialog(Gateway &g)
{
    // While a database is open the system password comes first, and a refusal counts as a
    // cancelled dialog. Without a connection the form opens at once.
    if (g.isConnected() && !AskSystemPassword(g))
        return false;
    QDialog d;
    d.setWindowTitle(QStringLiteral("Database Operations"));
    setTouchFont(&d, 12);
    auto *form = new QFormLayout(&d);
    auto *mode = new QComboBox(&d);
    mode->addItems({QStringLiteral("Dosya (SQLite)"), QStringLiteral("Sunucu (PostgreSQL)")});
    // Index 0 is the file and index 1 the server. The same numbering is read back after the
    // dialog, so the order of the two items must not change.
    mode->setCurrentIndex(g.config().serverMode ? 1 : 0);
    auto *file = new QLineEdit(g.config().filePath, &d);
    auto *server = new QLineEdit(g.config().serverName, &d);
    auto *database = new QLineEdit(g.config().databaseName, &d);
    auto *login = new QLineEdit(g.config().loginName, &d);
    // Starts empty instead of showing the stored password; an empty field on leaving means that
    // the stored one stays.
    auto *password = new QLineEdit(&d);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Tür"), mode);
    form->addRow(QStringLiteral("Veri Tabanı Dosyası"), file);
    form->addRow(QStringLiteral("Server Name"), server);
    form->addRow(QStringLiteral("Database Name"), database);
    form->addRow(QStringLiteral("Login Name"), login);
    form->addRow(QStringLiteral("Password"), password);
    auto *buttons = new QDialogButtonBox(&d);
    buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole)->setMinimumHeight(kLoginTouchSize);
    buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole)->setMinimumHeight(kLoginTouchSize);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    form->addRow(buttons);
    if (d.exec() != QDialog::Accepted)
        return false;
    const QString ini = QStringLiteral("Database");
    const bool serverMode = mode->currentIndex() == 1;
    // Only the switch between file and server is written in both cases. The values of the side
    // that was not chosen are left as they are, so switching back later finds them again.
    g.WriteLocalSetting(ini, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                        serverMode ? QStringLiteral("1") : QStringLiteral("0"));
    if (serverMode) {
        g.WriteLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), server->text());
        g.WriteLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), database->text());
        g.WriteLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), login->text());
        // Writing an empty text here would wipe the stored password each time somebody only
        // changes the server name.
        if (!password->text().isEmpty())
            g.WriteLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"),
                                ScramblePassword(password->text()));
    } else {
        // The path is stored relative to the home directory: with home /srv/zadu the file
        // /srv/zadu/pos.db is written as pos.db, and /srv/pos.db as ../pos.db.
        g.WriteLocalSetting(ini, QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
                            QDir(g.home()).relativeFilePath(file->text()));
    }
    // The file can hold the login name and the scrambled password, so only its owner may read and
    // write it. This comes after the writes because the file may not exist before them.
    QFile::setPermissions(g.homePath(QStringLiteral("Database.Ini")), QFile::ReadOwner | QFile::WriteOwner);
    // The open connection and the cached settings both belong to the database used until now. True
    // tells the caller that the choice was written, not that the new database could be opened; the
    // menu action calls readConfiguration() for that.
    g.closeMain();
    g.ClearSettingsCache();
    return true;
}

// The window the terminal shows after the login until the main screen takes its place:
// the login values, a clock, and the menu of the screens that exist.
class TerminalWindow : public QMainWindow
{
public:
    // Builds the widgets and menus only; nothing is logged in yet. The department and cashier
    // labels stay empty until touchLogin() succeeds.
    TerminalWindow(Gateway &g, Session &s)
        : g_(g)
        , s_(s)
        , rights_(g)
    {
        setWindowTitle(QStringLiteral("ZADU"));
        auto *central = new QWidget(this);
        auto *v = new QVBoxLayout(central);
        clock_ = new QLabel(central);
        setTouchFont(clock_, 28, true);
        dept_ = new QLabel(central);
        setTouchFont(dept_, 18, true);
        waiter_ = new QLabel(central);
        setTouchFont(waiter_, 18);
        v->addWidget(clock_);
        v->addWidget(dept_);
        v->addWidget(waiter_);
        v->addStretch(1);
        setCentralWidget(central);
        auto *timer = new QTimer(this);
        // The time comes from the gateway's clock, the same one start() compares the program date
        // with, not straight from the system.
        connect(timer, &QTimer::timeout, this, [this] { clock_->setText(g_.clock().now().toString(QStringLiteral("hh:mm"))); });
        timer->start(1000);
        // The first timeout comes a second after the start, so the label is filled once by hand.
        clock_->setText(g_.clock().now().toString(QStringLiteral("hh:mm")));

        QMenu *system = menuBar()->addMenu(QStringLiteral("&Sistem"));
        system->addAction(QStringLiteral("Kullanıcı Tanımları"), this, [this] { OpenUsersScreen(g_, s_, rights_, this); });
        system->addAction(QStringLiteral("Grup Tanımları"), this, [this] { OpenGroupsScreen(g_, s_, rights_, this); });
        system->addAction(QStringLiteral("Konfigürasyon Tablosu"), this, [this] { OpenSettingsList(g_, s_, rights_, this); });
        system->addAction(QStringLiteral("Program Tarihi Değiştir"), this, [this] {
            if (!AskSystemPassword(g_))
                return;
            TFProgramTarihi d(g_, s_.waiterCode, this);
            d.exec();
        });
        system->addAction(QStringLiteral("Veritabanını Belirle"), this, [this] {
            // The order matters: the dialog writes the new choice, readConfiguration() takes it
            // up, and only then is a new login asked for, since the session still holds a user of
            // the previous database. Leaving the dialog with "Vazgeç" ends the action before
            // anything is read again.
            if (!SelectDatabaseDialog(g_) || !g_.readConfiguration())
                return;
            TFUserLogin login(g_, s_, this);
            if (login.exec() != QDialog::Accepted) {
                // Has to be set before close(), because closeEvent() would otherwise ask
                // MayCloseProgram() and could keep a window open that has no login.
                closingForced_ = true;
                close();
            }
        });
        system->addAction(QStringLiteral("Şifre Değiştir"), this, [this] {
            TFSifreDegistir d(g_, this);
            ShowFormModal(&d, ScreenKind::FormScreen, rights_, s_, 0);
        });
        // A menu in the menu bar is shown or hidden through its action, so start() needs this
        // pointer.
        systemMenu_ = system->menuAction();
        QMenu *file = menuBar()->addMenu(QStringLiteral("&Terminal"));
        file->addAction(QStringLiteral("Departman Seç"), this, [this] { touchLogin(true); });
        file->addAction(QStringLiteral("Kapat"), this, &QWidget::close);
        resize(1024, 768);
    }

    // Runs the start-up steps; false when the program must end (no login).
    bool start()
    {
        auto &h = terminalHooks();
        systemMenu_->setVisible(!g_.settingOn(QStringLiteral("Guvenlik"), QStringLiteral("Sistem Menusune Giris Sifreli"))
                                || HasOperationRight(g_, s_, QStringLiteral("SISTEM MENUSU")));
        if (h.readTerminalSettings)
            h.readTerminalSettings(g_, s_);
        // Runs before the touch login so that the login and all later steps work on the maintained
        // tables.
        RunPosSchemaMaintenance(g_);
        // Only a start-up login that was left gives false here; the exchange rates and the
        // end-of-day question are then skipped.
        if (!touchLogin(false))
            return false;
        if (h.readExchangeRates)
            h.readExchangeRates(g_, s_);
        // "0" stands for hotel mode. The fallback "1" means that a database without this setting
        // is treated as a restaurant and gets the end-of-day question.
        const QString integration = g_.ReadSetting(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"),
                                                   QStringLiteral("1"));
        // The conditions below are tested from left to right: in hotel mode, or when the program
        // date is today, no question appears, and the report opens only after a yes. Whatever the
        // answer, the start-up counts as successful.
        const QDate programDate = g_.ProgramDate();
        if (integration != QLatin1String("0") && programDate != g_.clock().today()
            && g_.ui().AskConfirm(QStringLiteral("Program tarihi ") + programDate.toString(QStringLiteral("dd.MM.yyyy"))
                                  + QStringLiteral(" Yenilemek İçin Z Raporu Almak İster misiniz ?"))
            && h.openEndOfDayReport)
            h.openEndOfDayReport(g_, s_);
        return true;
    }

    bool touchLogin(bool manual)
    {
        s_.manualDepartmentChoice = manual;
        // TFLogin works directly on s_ and may have changed it before it is cancelled, so a copy
        // is needed to go back to.
        const Session before = s_;
        TFLogin login(g_, s_, this);
        // The hook is wrapped only when it is set. The dialog decides by an empty function whether
        // its button is shown, and a wrapper around an empty hook would show the button and then
        // throw when pressed.
        if (terminalHooks().openHallDefinitions)
            login.openHallDefinitions = [this] { terminalHooks().openHallDefinitions(g_, s_); };
        // The space at the start of the key is part of the stored name; trimming it would look up
        // a different setting.
        if (g_.ReadTerminalSetting(QStringLiteral("Manyetik"), QStringLiteral(" Manyetik Okuyucu Aktif"), QStringLiteral("0"))
            == QLatin1String("1")) {
            auto *reader = SerialCardReader::fromSettings(g_);
            // A reader that cannot be opened is only reported in the status line; the login goes
            // on with the keypad.
            if (!reader->open())
                g_.ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + reader->errorString(), 0);
            // The dialog becomes the reader's parent, so the reader is destroyed together with the
            // local login object on return. Each login therefore makes its own reader.
            login.setCardReader(reader);
        }
        const bool ok = login.exec() == QDialog::Accepted;
        if (!ok && manual) {
            // Leaving the department choice keeps the login that was there.
            s_ = before;
            return true;
        }
        if (!ok)
            return false;
        auto &h = terminalHooks();
        if (h.translateForms)
            h.translateForms(g_, s_);
        // Removes spaces inside the code as well as around it: "0 1 " becomes "01". It has to
        // happen before the department hook, which works with this code.
        s_.departmentCode.remove(QLatin1Char(' '));
        if (h.applyDepartmentSettings)
            h.applyDepartmentSettings(g_, s_);
        // Decided anew after each successful login, because another user or department can change
        // the answer.
        menuBar()->setVisible(s_.mainMenuVisible());
        dept_->setText(QStringLiteral("Dept : ") + s_.departmentName);
        waiter_->setText(QStringLiteral("Kasiyer : ") + s_.userName);
        return true;
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // A refused close leaves the window and the event loop running. The forced flag skips the
        // question where no valid login is left to ask about.
        if (!closingForced_ && !MayCloseProgram(g_, s_)) {
            e->ignore();
            return;
        }
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        // Ctrl+Alt+Y opens the rights screen for this window's title after the system password.
        // The key is used up even when the password is refused or no opener is installed.
        if (e->key() == Qt::Key_Y && (e->modifiers() & Qt::ControlModifier) && (e->modifiers() & Qt::AltModifier)) {
            if (AskSystemPassword(g_) && TFStdList::rightsScreenOpener)
                TFStdList::rightsScreenOpener(g_, s_, rights_, windowTitle(), false, this);
            return;
        }
        QMainWindow::keyReleaseEvent(e);
    }

public:
    bool closingForced_ = false;

private:
    // Both are locals of runTerminal() declared before the window, so they outlive it.
    Gateway &g_;
    Session &s_;
    ScreenRights rights_;
    QLabel *clock_;
    QLabel *dept_;
    QLabel *waiter_;
    QAction *systemMenu_ = nullptr;
};

// The first source that gives a value wins: the --home argument, then ZADU_HOME, then a directory
// under the user's home. A --home at the very end, with no value behind it, is passed over.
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

// Sets up the objects the terminal lives on and returns the exit code: 1 without a usable
// configuration, 0 when the first login is left, otherwise the code of the event loop.
int runTerminal(QApplication &app)
{
    const QStringList args = app.arguments().mid(1);
    Host host = Host::fromSystem();
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        // The value of --home is only skipped here, as terminalHome() reads it from the same list.
        // For "--home /d --os-user kasa 5" the user becomes "kasa" and "5" stays positional. An
        // option without a value behind it also ends up among the positional arguments.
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
    // Creates missing parent directories too, so a first start has a place to write its
    // configuration.
    QDir().mkpath(home);
    // The clock and the user interface are handed to the gateway, so they are declared before it
    // and destroyed after it.
    SystemClock clock;
    QtUi ui;
    Gateway g(home, host, clock, ui);
    // In place before readConfiguration(), so that the gateway can already ask for a database
    // while it reads.
    g.onSelectDatabase = [](Gateway &gw) { return SelectDatabaseDialog(gw); };
    g.setCommandLine(positional);
    if (!g.readConfiguration())
        return 1;
    g.readStartSettings();

    Session session;
    InstallRightsScreen();
    TerminalWindow w(g, session);
    // The prompts and the user interface learn about the window before start(), because its steps
    // already ask questions and report through them.
    InstallLoginPrompts(&w);
    ui.setMainWindow(&w, {});
    // Shown before start() so that the login dialog comes up over a visible window.
    w.show();
    if (!w.start()) {
        w.closingForced_ = true;
        return 0;
    }
    return app.exec();
}

} // namespace zadu
