#pragma once

// The shared system module: one object per terminal that the rest of the program
// reaches the database through. It is a facade over four parts, each of which can
// also be taken on its own:
//  - DbConnection: where the database is, the connection, the strict statement
//    operations (exec, query, value: they throw SqlFailure and report nothing, for
//    work inside a transaction) and the statement logs;
//  - SettingsStore and LocalSettings: the CONFIG rows and the local ini files, cached;
//  - Counters: the named counters and the program date;
//  - DbLogs: the error file, the audit rows and the action files.
// The reporting statement operations (RunSql ... LookupInteger) live here: they never
// throw database errors, report them themselves and leave their rows in the shared
// cursors, as the screens expect. Every value reaches the database bound, never pasted
// into the text.

#include "counters.h"
#include "dblogs.h"
#include "dbconnection.h"
#include "settingsstore.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace zadu {

class Gateway
{
public:
    Gateway(QString home, Host host, Clock &clock, Ui &ui);
    ~Gateway();
    Gateway(const Gateway &) = delete;
    Gateway &operator=(const Gateway &) = delete;

    // The parts.
    DbConnection &db() { return db_; }
    SettingsStore &settings() { return settings_; }
    LocalSettings &localSettings() { return local_; }
    Counters &counters() { return counters_; }
    DbLogs &logs() { return logs_; }

    // ---- where the database is ---------------------------------------------------
    // Positional command-line arguments: a file database ("x.db", "x.sqlite"), or
    // database, server, login and password.
    void setCommandLine(const QStringList &positional) { db_.setCommandLine(positional); }
    // A fixed configuration that is never re-read from Database.Ini (tests, tools).
    void useConfig(const DbConfig &cfg) { db_.useConfig(cfg); }
    // Re-reads the configuration (Database.Ini or the command line). False when no
    // database is configured and the chooser declined.
    bool readConfiguration() { return db_.readConfiguration(); }
    const DbConfig &config() const { return db_.config(); }
    // Called when no database can be determined; returns true when a database was
    // chosen (and written to Database.Ini). The terminal shows its selection dialog.
    using DatabaseChooser = std::function<bool(Gateway &)>;
    void setDatabaseChooser(DatabaseChooser chooser);
    DatabaseChooser takeDatabaseChooser();

    Dialect dialect() const { return db_.dialect(); }
    Engine engine() const { return dialect().engine; }

    // The connection, opened on demand. Throws SqlFailure when it cannot be opened.
    QSqlDatabase connection(Conn c = Conn::Main) { return db_.connection(c); }
    bool connect(QString *error = nullptr) { return db_.connect(error); }
    bool isConnected() const { return db_.isConnected(); }
    void closeMain() { db_.closeMain(); }
    QString ConnectedServerName() const { return db_.connectedServerName(); }
    bool DatabaseExists(const QString &name) { return db_.databaseExists(name); }
    // Creates an empty database (PostgreSQL) or file (SQLite); true on success.
    bool CreateDatabaseRaw(const QString &name, QString *error = nullptr) { return db_.createDatabaseRaw(name, error); }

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
    int exec(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main)
    {
        return db_.exec(sql, params, c);
    }
    Rows query(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main)
    {
        return db_.query(sql, params, c);
    }
    // First column of the first row; invalid QVariant when there is no row.
    QVariant value(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main)
    {
        return db_.value(sql, params, c);
    }

    // A SELECT: the upper-case word SELECT begins at the first, second or third character.
    static bool isSelectText(const QString &sql);

    // ---- SQL text helpers ---------------------------------------------------------
    static QString QuoteSql(const QString &text);
    QString SqlDate(const QDate &d) const;
    QString ProgramDateSql() { return SqlDate(ProgramDate()); }
    QString ServerDateSql();

    // ---- errors and logs ----------------------------------------------------------
    void ReportError(const QString &message) { logs_.reportError(message); }
    void WriteAuditLog(const QString &table, const QString &recordNo, const QString &action,
                       const QString &change)
    {
        logs_.writeAuditLog(table, recordNo, action, change);
    }
    void WriteActionLog(const QString &file, const QString &text) { logs_.writeActionLog(file, text); }
    void setSqlLog(bool on) { db_.setSqlLog(on); }
    bool sqlLog() const { return db_.sqlLog(); }

    // ---- settings store (CONFIG), local files, counters, program date ---------------
    QString ReadSetting(const QString &section, const QString &key, const QString &def = {},
                        const QString &program = QStringLiteral("ZADU"))
    {
        return settings_.read(section, key, def, program);
    }
    void WriteSetting(const QString &section, const QString &key, const QString &value,
                      const QString &program = QStringLiteral("ZADU"))
    {
        settings_.write(section, key, value, program);
    }
    QString ReadTerminalSetting(const QString &section, const QString &key, const QString &def = {})
    {
        return ReadSetting(terminalSection(section), key, def);
    }
    void WriteTerminalSetting(const QString &section, const QString &key, const QString &value)
    {
        WriteSetting(terminalSection(section), key, value);
    }
    QString terminalSection(const QString &section) const { return settings_.terminalSection(section); }
    bool settingOn(const QString &section, const QString &key, const QString &def = QStringLiteral("0"))
    {
        return ReadSetting(section, key, def) == QLatin1String("1");
    }
    // Empties the caches and applies the statement time-out setting again.
    void ClearSettingsCache();
    // ("Raporlar", "Zaman Asimi Suresi", "300") seconds, read now, on every statement
    // of this terminal (0: no limit).
    void applyStatementTimeout();
    bool settingsCacheOn() const { return local_.cacheOn(); }
    QString ReadLocalSetting(const QString &file, const QString &section, const QString &key,
                             const QString &def = {})
    {
        return local_.read(file, section, key, def);
    }
    void WriteLocalSetting(const QString &file, const QString &section, const QString &key,
                           const QString &value)
    {
        local_.write(file, section, key, value);
    }
    // Throws CounterUnavailable when no number can be drawn.
    qint64 NextCounter(const QString &name, Conn c = Conn::Main) { return counters_.next(name, c); }
    Counters::Draw NextCounterWith(const QString &name,
                                   const QList<QPair<QString, QString>> &aliasAndSelect,
                                   const QVariantList &params, Conn c = Conn::Main)
    {
        return counters_.nextWith(name, aliasAndSelect, params, c);
    }
    QDate ProgramDate() { return counters_.programDate(); }
    void SetProgramDate(const QDate &d) { counters_.setProgramDate(d); }
    void ProgramDateReadAlong(const QVariant &value) { counters_.programDateReadAlong(value); }
    // Used by ActionScope.
    void beginAction() { counters_.beginAction(); }
    void endAction() { counters_.endAction(); }

    // Switches read once at start (system module creation).
    void readStartSettings();
    QString localCurrency() const { return localCurrency_; }
    int currencyDecimals() const { return currencyDecimals_; }

    // ---- identity of the session ------------------------------------------------
    const DbIdentity &identity() const { return db_.identity(); }
    // The audit user; empty = no audit rows.
    void setAuditUser(const QString &user) { changeIdentity(&DbIdentity::auditUser, user); }
    void setUserCode(const QString &code) { changeIdentity(&DbIdentity::userCode, code); }
    void setAuthorityLevel(int level) { changeIdentity(&DbIdentity::authorityLevel, level); }
    void setUserLanguage(const QString &lang) { changeIdentity(&DbIdentity::language, lang); }
    void setBranchId(const QString &branch) { changeIdentity(&DbIdentity::branchId, branch); }

    const QString &home() const { return db_.home(); }
    QString homePath(const QString &relative) const { return db_.homePath(relative); }
    const Host &host() const { return db_.host(); }
    Clock &clock() const { return db_.clock(); }
    Ui &ui() const { return db_.ui(); }
    void setUi(Ui &ui);

    // Statements sent to the database since start (benchmarks and tests).
    qint64 statementCount() const { return db_.statementCount(); }
    void setStatementTrace(QStringList *sink) { db_.setStatementTrace(sink); }

    // Unique suffix for QSqlDatabase connection names.
    QString connectionName(Conn c) const { return db_.connectionName(c); }

    // Used by Transaction; nested transactions join the outermost one, and an inner
    // one that was not committed makes the outer commit roll back and throw.
    void beginTransaction(Conn c) { db_.beginTransaction(c); }
    void endTransaction(Conn c, bool commit) { db_.endTransaction(c, commit); }
    bool inTransaction() const { return db_.inTransaction(); }
    // Counts the outermost transactions begun (see DbConnection).
    quint64 transactionSerial() const { return db_.transactionSerial(); }

private:
    template<class T> void changeIdentity(T DbIdentity::*field, const T &value)
    {
        DbIdentity id = db_.identity();
        id.*field = value;
        db_.setIdentity(id);
    }
    void queryError(const QString &message);
    void runNumbered(Rows &cursor, const QString &sql, const QVariantList &params, bool passOn);
    bool openNumbered(Rows &cursor, const QString &sql, const QVariantList &params);

    LocalSettings local_;
    DbConnection db_;
    SettingsStore settings_;
    DbLogs logs_;
    Counters counters_;
    DatabaseChooser chooser_;

    Rows general_[6];
    Rows report_[4];
    Rows lookup_;

    QString localCurrency_ = QStringLiteral("TL");
    int currencyDecimals_ = 2;
};

// One user action (a button's handler) from its start to its end: what holds for a
// whole action, such as the program date (counters.h), is read once for all of it.
// Nested scopes join the outermost. Caller guarantees: the gateway outlives it.
class ActionScope
{
public:
    explicit ActionScope(Gateway &g)
        : g_(g)
    {
        g_.beginAction();
    }
    ~ActionScope() { g_.endAction(); }
    ActionScope(const ActionScope &) = delete;
    ActionScope &operator=(const ActionScope &) = delete;

private:
    Gateway &g_;
};

// Ini password scrambling of Database.Ini.
QString ScramblePassword(const QString &plain);
QString UnscramblePassword(const QString &scrambled);

// Date helpers.
QDate FirstOfMonth(const QDate &d);
QDate LastOfMonth(const QDate &d);
QDate FirstOfYear(const QDate &d);
QDate LastOfYear(const QDate &d);

} // namespace zadu
