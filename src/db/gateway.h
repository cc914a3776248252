#pragma once

// The shared system module: the process-wide gateway to the database. It finds the
// database (Database.Ini in the terminal home, or the command line), connects lazily,
// runs statements without throwing database errors at its callers (it reports them
// itself), keeps the statement logs, the settings store and its cache, the named
// counters and the program date.
//
// Two families of statement operations live here:
//  - the reporting ones (RunSql ... LookupInteger) that never throw database errors
//    and leave their rows in a shared cursor, as the screens expect;
//  - the strict ones (exec, query, value) for work inside a transaction: they throw
//    SqlFailure and report nothing, so that the caller can roll back as a whole.
// Every value reaches the database bound, never pasted into the text.

#include "clock.h"
#include "dialect.h"
#include "rows.h"
#include "ui.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace zadu {

class SqlFailure : public std::runtime_error
{
public:
    SqlFailure(const QString &message, const QString &statement, bool connectionLost = false)
        : std::runtime_error(message.toStdString())
        , message_(message)
        , statement_(statement)
        , connectionLost_(connectionLost)
    {
    }
    const QString &message() const { return message_; }
    const QString &statement() const { return statement_; }
    bool connectionLost() const { return connectionLost_; }

private:
    QString message_, statement_;
    bool connectionLost_;
};

struct DbConfig
{
    bool serverMode = false;      // true = PostgreSQL, false = SQLite file
    QString serverName;           // host or host:port
    QString databaseName;
    QString loginName = QStringLiteral("SA");
    QString password;             // plain, in memory only
    QString filePath;             // file mode: absolute path of the SQLite file
    QString setupDatabaseName = QStringLiteral("ZOZADOZIDA");
    bool useProgramDateTable = true;

    QString host() const;
    int port() const; // 5432 when the server name has none
};

enum class Conn { Main, Setup };

class Gateway
{
public:
    Gateway(QString home, Host host, Clock &clock, Ui &ui);
    ~Gateway();
    Gateway(const Gateway &) = delete;
    Gateway &operator=(const Gateway &) = delete;

    // ---- where the database is ---------------------------------------------------
    // Positional command-line arguments: a file database ("x.db", "x.sqlite"), or
    // database, server, login and password.
    void setCommandLine(const QStringList &positional);
    // A fixed configuration that is never re-read from Database.Ini (tests, tools).
    void useConfig(const DbConfig &cfg);
    // Re-reads the configuration (Database.Ini or the command line). False when no
    // database is configured and the selection hook declined.
    bool readConfiguration();
    const DbConfig &config() const { return cfg_; }
    // Called when no database can be determined; returns true when a database was
    // chosen (and written to Database.Ini). The terminal shows its selection dialog.
    std::function<bool(Gateway &)> onSelectDatabase;

    Dialect dialect() const { return Dialect(cfg_.serverMode ? Engine::PostgreSQL : Engine::SQLite); }
    Engine engine() const { return dialect().engine; }

    // The connection, opened on demand. Throws SqlFailure when it cannot be opened.
    QSqlDatabase connection(Conn c = Conn::Main);
    bool connect(QString *error = nullptr);
    bool isConnected() const;
    void closeMain();
    QString ConnectedServerName() const;
    bool DatabaseExists(const QString &name);
    // Creates an empty database (PostgreSQL) or file (SQLite); true on success.
    bool CreateDatabaseRaw(const QString &name, QString *error = nullptr);

    // ---- reporting statement operations -----------------------------------------
    void RunSql(const QString &sql, const QVariantList &params = {});
    void RunSql2(const QString &sql, const QVariantList &params = {});
    void RunSql3(const QString &sql, const QVariantList &params = {});
    void RunSql4(const QString &sql, const QVariantList &params = {});
    void RunSql5(const QString &sql, const QVariantList &params = {});
    void RunSql6(const QString &sql, const QVariantList &params = {});
    void TrySql(const QString &sql, const QVariantList &params = {});
    bool OpenQuery(const QString &sql, const QVariantList &params = {});
    bool OpenQuery2(const QString &sql, const QVariantList &params = {});
    bool OpenQuery3(const QString &sql, const QVariantList &params = {});
    bool OpenQuery4(const QString &sql, const QVariantList &params = {});
    // A new cursor for the caller; null when the query failed.
    std::unique_ptr<Rows> OpenQueryOn(const QString &sql, const QVariantList &params = {},
                                      Conn c = Conn::Main);
    int ExecuteSql(const QString &sql, const QVariantList &params = {});
    QString LookupString(const QString &sql, const QVariantList &params = {});
    double LookupFloat(const QString &sql, const QVariantList &params = {});
    qint64 LookupInteger(const QString &sql, const QVariantList &params = {});

    // The shared cursors: general 1..6 (RunSql..RunSql6), report 1..4 (OpenQuery..4).
    Rows &general(int n = 1) { return general_[n - 1]; }
    Rows &report(int n = 1) { return report_[n - 1]; }
    Rows &lookupCursor() { return lookup_; }

    // ---- strict statement operations (throw SqlFailure) ---------------------------
    int exec(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main);
    Rows query(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main);
    // First column of the first row; invalid QVariant when there is no row.
    QVariant value(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main);

    // A SELECT: the upper-case word SELECT begins at the first, second or third character.
    static bool isSelectText(const QString &sql);

    // ---- SQL text helpers ---------------------------------------------------------
    static QString QuoteSql(const QString &text);
    QString SqlDate(const QDate &d) const;
    QString ProgramDateSql();
    QString ServerDateSql();

    // ---- errors and logs ----------------------------------------------------------
    void ReportError(const QString &message);
    void WriteAuditLog(const QString &table, const QString &recordNo, const QString &action,
                       const QString &change);
    void setSqlLog(bool on) { sqlLog_ = on; }
    bool sqlLog() const { return sqlLog_; }

    // ---- settings store (CONFIG), local files, counters, program date ---------------
    QString ReadSetting(const QString &section, const QString &key, const QString &def = {},
                        const QString &program = QStringLiteral("ZADU"));
    void WriteSetting(const QString &section, const QString &key, const QString &value,
                      const QString &program = QStringLiteral("ZADU"));
    QString ReadTerminalSetting(const QString &section, const QString &key, const QString &def = {});
    void WriteTerminalSetting(const QString &section, const QString &key, const QString &value);
    QString terminalSection(const QString &section) const;
    bool settingOn(const QString &section, const QString &key, const QString &def = QStringLiteral("0"))
    {
        return ReadSetting(section, key, def) == QLatin1String("1");
    }
    void ClearSettingsCache();
    bool settingsCacheOn() const { return cacheOn_; }
    QString ReadLocalSetting(const QString &file, const QString &section, const QString &key,
                             const QString &def = {});
    void WriteLocalSetting(const QString &file, const QString &section, const QString &key,
                           const QString &value);
    qint64 NextCounter(const QString &name, Conn c = Conn::Main);
    QDate ProgramDate();
    void SetProgramDate(const QDate &d);
    void WriteActionLog(const QString &file, const QString &text);

    // Switches read once at start (system module creation).
    void readStartSettings();
    QString localCurrency() const { return localCurrency_; }
    int currencyDecimals() const { return currencyDecimals_; }

    // ---- identity of the session ------------------------------------------------
    QString eUserCode;  // audit user; empty = no audit rows
    QString eUserLang;
    QString eSUBEID;
    QString userCode;   // plain user code of the logged-in user
    int authorityLevel = 0;

    const QString &home() const { return home_; }
    QString homePath(const QString &relative) const;
    const Host &host() const { return host_; }
    Clock &clock() const { return clock_; }
    Ui &ui() const { return ui_; }
    void setUi(Ui &ui) { ui_ = ui; }

    // Statements sent to the database since start (benchmarks and tests).
    qint64 statementCount() const { return statements_; }

    // Unique suffix for QSqlDatabase connection names.
    QString connectionName(Conn c) const;

    // Used by Transaction; nested transactions join the outermost one, and an inner
    // one that was not committed makes the outer commit roll back and throw.
    void beginTransaction(Conn c);
    void endTransaction(Conn c, bool commit);
    bool inTransaction() const { return txDepth_ > 0; }

private:
    struct Outcome
    {
        bool ok = true;
        bool lost = false;
        int affected = 0;
        QString error;
    };
    Outcome run(const QString &sql, const QVariantList &params, Rows *out, Conn c,
                bool forceQuery = false);
    void beforeStatement(const QString &sql, Conn c);
    void afterStatement(const QString &sql, qint64 startedMs);
    void queryError(const QString &message);
    bool openConnection(Conn c, QString *error);
    void runNumbered(Rows &cursor, const QString &sql, const QVariantList &params, bool passOn);
    bool openNumbered(Rows &cursor, const QString &sql, const QVariantList &params);
    QString cacheKey(const QString &section, const QString &key) const
    {
        return section + QLatin1Char(' ') + key;
    }

    QString home_;
    Host host_;
    Clock &clock_;
    std::reference_wrapper<Ui> ui_;
    DbConfig cfg_;
    bool fixedConfig_ = false;
    QStringList commandLine_;
    QString connPrefix_;
    bool mainOpen_ = false;
    bool setupOpen_ = false;

    Rows general_[6];
    Rows report_[4];
    Rows lookup_;

    bool sqlLog_ = false;
    bool longLog_ = false;
    double longLimitSecs_ = 3;
    bool inLogInsert_ = false;
    bool inReport_ = false;
    int txDepth_ = 0;
    bool txAbort_ = false;
    qint64 statements_ = 0;

    bool cacheOn_ = true;
    QHash<QString, QString> cache_;
    QDate programDate_;
    QString localCurrency_ = QStringLiteral("TL");
    int currencyDecimals_ = 2;
};

// Ini password scrambling of Database.Ini.
QString ScramblePassword(const QString &plain);
QString UnscramblePassword(const QString &scrambled);

// Date helpers.
QDate FirstOfMonth(const QDate &d);
QDate LastOfMonth(const QDate &d);
QDate FirstOfYear(const QDate &d);
QDate LastOfYear(const QDate &d);

// Transaction on the main connection: rolls back in its destructor unless committed.
class Transaction
{
public:
    explicit Transaction(Gateway &g, Conn c = Conn::Main);
    ~Transaction();
    void commit();

private:
    Gateway &g_;
    Conn c_;
    bool done_ = false;
};

} // namespace zadu
