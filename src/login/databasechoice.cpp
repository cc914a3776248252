/*
 * Lists the databases a user can pick, stores the choice in the local settings and moves the
 * gateway over to it. Both switching and creating close the main connection, write the choice,
 * then let reconnect() read it back and open it, so the stored settings are what carries the
 * choice to the gateway. Creating adds the empty file or server database before that and the
 * tables after it.
 */
#include "databasechoice.h"

#include "db/gateway.h"
#include "db/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace zadu {

namespace {
const QString kIni = QStringLiteral("Database");

// Runs fn with the gateway's "no database" hook switched off, so that a configuration
// read here never opens the selection dialog from inside itself.
template<typename Fn> auto withoutSelectionHook(Gateway &g, Fn fn)
{
    // The hook is taken out for the duration of fn and put back whether fn reports success or
    // failure. The result is held in between, so fn has to return a value.
    auto hook = g.takeDatabaseChooser();
    auto result = fn();
    g.setDatabaseChooser(std::move(hook));
    return result;
}

// The flag written first tells which group of settings applies. The other group is left untouched,
// so switching to a file keeps the stored server details. A file "Otel1.db" is stored as
// "DB/Otel1.db".
void writeChoice(Gateway &g, const DatabaseChoice &c)
{
    g.WriteLocalSetting(kIni, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                        c.serverMode ? QStringLiteral("1") : QStringLiteral("0"));
    if (c.serverMode) {
        const QString sec = QStringLiteral("SQL Server Params");
        g.WriteLocalSetting(kIni, sec, QStringLiteral("Server Name"), c.serverName);
        g.WriteLocalSetting(kIni, sec, QStringLiteral("Database Name"), c.databaseName);
        // The login is stored with the password: a password of another login would
        // not open the database on the next start.
        g.WriteLocalSetting(kIni, sec, QStringLiteral("Login Name"), c.loginName);
        g.WriteLocalSetting(kIni, sec, QStringLiteral("Pswd Encrypted"),
                            c.password.isEmpty() ? QString() : ScramblePassword(c.password));
    } else {
        g.WriteLocalSetting(kIni, QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
                            QStringLiteral("DB/") + c.file);
    }
}

// The order matters: cached settings and command-line values are dropped first, so that
// readConfiguration() sees the choice just written, and connect() then uses that configuration.
// Pass readSettings as false when the tables may not exist yet.
bool reconnect(Gateway &g, QString *error, bool readSettings = true)
{
    g.ClearSettingsCache();
    // A database chosen here replaces one given on the command line.
    g.setCommandLine({});
    if (!withoutSelectionHook(g, [&g] { return g.readConfiguration(); })) {
        if (error)
            *error = QStringLiteral("Veritabanı seçilmedi");
        return false;
    }
    if (!withoutSelectionHook(g, [&g, error] { return g.connect(error); }))
        return false;
    // The program date, currency and switches belong to the database just opened.
    if (readSettings)
        g.readStartSettings();
    return true;
}
} // namespace

bool IsTurkishSystemLanguage(const QLocale &locale)
{
    const QString names = QLocale::languageToString(locale.language()) + QLatin1Char(' ')
        + QLocale::territoryToString(locale.territory()) + QLatin1Char(' ')
        + locale.nativeLanguageName() + QLatin1Char(' ') + locale.nativeTerritoryName();
    // The search is case-sensitive, hence both spellings of each word. The names cover language
    // and territory, so an English locale set to Turkey also counts as Turkish.
    static const char *const turkish[]
        = {"TURKISH", "TURKEY", "TÜRKİYE", "TÜRKÇE", "Turkish", "Turkey", "Türkiye", "Türkçe"};
    for (const char *t : turkish)
        if (names.contains(QString::fromUtf8(t)))
            return true;
    return false;
}

// Accepts ASCII letters and digits, 1 to 60 of them; an empty name, a space, a dot or a letter
// such as ş is rejected.
bool IsValidNewDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,60}$"));
    return re.match(name).hasMatch();
}

QStringList ListFileDatabases(const QString &home)
{
    QDir dir(QDir(home).filePath(QStringLiteral("DB")));
    QStringList out;
    const auto files = dir.entryList({QStringLiteral("*.db"), QStringLiteral("*.sqlite")},
                                     QDir::Files, QDir::Name);
    // This one file is left out of the choices, whatever the case of its name. A missing DB folder
    // simply gives an empty list.
    for (const QString &f : files)
        if (f.compare(QLatin1String("zozadozida.db"), Qt::CaseInsensitive) != 0)
            out << f;
    return out;
}

bool ListServerDatabases(const QString &serverName, const QString &login, const QString &password,
                         QStringList *names, QString *error)
{
    DbConfig cfg;
    cfg.serverName = serverName;
    cfg.loginName = login;
    cfg.password = password;
    // Declared outside the block below, so the database handle and the query are destroyed before
    // this object; Qt wants no handles left when a connection is removed.
    const ServerAdminConnection admin(cfg);
    bool ok = false;
    {
        const Dialect server(Engine::PostgreSQL);
        QSqlDatabase db = admin.db();
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (q.exec(server.serverDatabasesSql())) {
                ok = true;
                // The caller's list is replaced only after the query has succeeded; on failure it
                // keeps its contents.
                if (names) {
                    names->clear();
                    while (q.next())
                        *names << q.value(0).toString();
                }
            } else if (error) {
                *error = q.lastError().text();
            }
            db.close();
        }
    }
    return ok;
}

// The choice is stored before the connection is tried, so on false the settings already name the
// new database and the earlier connection is closed.
bool SwitchDatabase(Gateway &g, const DatabaseChoice &choice, QString *error)
{
    g.closeMain();
    writeChoice(g, choice);
    return reconnect(g, error);
}

bool CreateAndSwitchDatabase(Gateway &g, const DatabaseChoice &choice, QString *error)
{
    // For a file the folder and last extension are dropped before the check: "Otel1.sqlite" is
    // checked as "Otel1" and created as "Otel1.db", while "otel.v2.db" leaves "otel.v2" and is
    // rejected for its dot.
    const QString name
        = choice.serverMode ? choice.databaseName : QFileInfo(choice.file).completeBaseName();
    if (!IsValidNewDatabaseName(name)) {
        if (error)
            *error = QStringLiteral("Geçersiz veritabanı adı: ") + name;
        return false;
    }
    DatabaseChoice c = choice;
    g.closeMain();
    if (!c.serverMode) {
        // The empty file comes first: a configuration naming a missing file would
        // ask for a database again.
        c.file = name + QStringLiteral(".db");
        const QString path = g.homePath(QStringLiteral("DB/") + c.file);
        if (QFileInfo::exists(path)) {
            if (error)
                *error = QStringLiteral("Please Enter A Different Database Name");
            return false;
        }
        // The DB folder may not exist yet, and opening a file for writing does not create folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        f.close();
        writeChoice(g, c);
    } else {
        writeChoice(g, c);
        g.ClearSettingsCache();
        g.setCommandLine({});
        // Reading the new configuration connects nowhere; the server's maintenance
        // database then holds the CREATE DATABASE.
        withoutSelectionHook(g, [&g] { return g.readConfiguration(); });
        if (g.DatabaseExists(name)) {
            if (error)
                *error = QStringLiteral("Please Enter A Different Database Name");
            return false;
        }
        if (!g.CreateDatabaseRaw(name, error))
            return false;
    }
    // Start settings are not read here, because the new database has no tables; they are read
    // below once CreateMissingTables() has made them.
    if (!reconnect(g, error, false))
        return false;
    if (!CreateMissingTables(g, error))
        return false;
    g.readStartSettings();
    return true;
}

} // namespace zadu
