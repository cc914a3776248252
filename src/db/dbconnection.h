#pragma once

// The connection to the terminal's database and the strict statement operations.
// It finds the database (Database.Ini in the terminal home, or the command line),
// connects lazily, runs statements with every value bound, keeps the statement log
// (the SQL log and the long-statement log) and the transaction depth.
//
// Invariants:
//  - exec, query and value throw SqlFailure and report nothing, so that a caller can
//    roll back as a whole; run() returns the outcome instead and never throws.
//  - Nested transactions join the outermost one; an inner one that was not committed
//    makes the outer commit roll back and throw.
//  - A statement waits at most DbConfig::lockWaitMs for a lock another terminal holds,
//    on both engines, and then fails.
//  - Where the dialect keeps prepared statements, a statement with bound values is
//    prepared once per connection and text and run again from there; the kept
//    statements end before their connection closes and after any schema statement
//    (CREATE, ALTER, DROP), since a changed table may change what they return.

#include "clock.h"
#include "dialect.h"
#include "rows.h"
#include "ui.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace zadu {

class LocalSettings;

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
    int lockWaitMs = 15000;       // longest wait for a lock held by another terminal

    QString host() const;
    int port() const; // 5432 when the server name has none
    Engine engine() const { return serverMode ? Engine::PostgreSQL : Engine::SQLite; }
};

enum class Conn { Main, Setup };

// Who the statements run for: the audit user of the log rows, the plain user code, the
// rights level, the language and the branch. The login sets it.
struct DbIdentity
{
    QString auditUser; // empty = no audit rows
    QString userCode;
    int authorityLevel = 0;
    QString language;
    QString branchId;
};

class Gateway;

class DbConnection
{
public:
    // Asked when no database can be determined; true when one was chosen (and written
    // to Database.Ini). The terminal shows its selection dialog.
    using Chooser = std::function<bool()>;

    DbConnection(QString home, Host host, Clock &clock, Ui &ui, LocalSettings &local);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // ---- where the database is ---------------------------------------------------
    void setCommandLine(const QStringList &positional);
    void useConfig(const DbConfig &cfg);
    bool readConfiguration();
    const DbConfig &config() const { return cfg_; }
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    Dialect dialect() const { return Dialect(cfg_.engine()); }

    // ---- connections ----------------------------------------------------------------
    QSqlDatabase connection(Conn c = Conn::Main);
    bool connect(QString *error = nullptr);
    bool isConnected() const { return mainOpen_; }
    void closeMain();
    QString connectedServerName() const;
    bool databaseExists(const QString &name);
    bool createDatabaseRaw(const QString &name, QString *error = nullptr);
    QString connectionName(Conn c) const;

    // ---- statements -----------------------------------------------------------------
    struct Outcome
    {
        bool ok = true;
        bool lost = false;
        int affected = 0;
        QString error;
    };
    // Runs one statement; rows of a SELECT go to out. Never throws.
    Outcome run(const QString &sql, const QVariantList &params, Rows *out, Conn c = Conn::Main);
    int exec(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main);
    Rows query(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main);
    QVariant value(const QString &sql, const QVariantList &params = {}, Conn c = Conn::Main);
    // Closes a connection whose last statement failed, so that the next one reopens it.
    void dropAfterFailure(Conn c);

    void beginTransaction(Conn c);
    void endTransaction(Conn c, bool commit);
    bool inTransaction() const { return txDepth_ > 0; }
    // Counts the outermost transactions begun; a value read inside one transaction can
    // be kept for the rest of it.
    quint64 transactionSerial() const { return txSerial_; }

    // ---- statement logs -------------------------------------------------------------
    void setSqlLog(bool on) { sqlLog_ = on; }
    bool sqlLog() const { return sqlLog_; }
    void setLongStatementLog(bool on, double limitSecs)
    {
        longLog_ = on;
        longLimitSecs_ = limitSecs;
    }
    qint64 statementCount() const { return statements_; }
    // When set, the text of every statement sent is appended to *sink (benchmarks that
    // show which statements an action costs). The caller keeps the list alive.
    void setStatementTrace(QStringList *sink) { trace_ = sink; }

    // ---- identity -----------------------------------------------------------------
    const DbIdentity &identity() const { return identity_; }
    void setIdentity(const DbIdentity &identity) { identity_ = identity; }

    const QString &home() const { return home_; }
    QString homePath(const QString &relative) const;
    const Host &host() const { return host_; }
    Clock &clock() const { return clock_; }
    Ui &ui() const { return ui_; }
    void setUi(Ui &ui) { ui_ = ui; }

    // The longest a statement may run, in seconds (0: no limit). Applied to the open
    // connections at once and to every connection opened later; a statement it
    // cancels fails with a message that names the time-out.
    void setStatementTimeout(int seconds);
    int statementTimeout() const { return timeoutSecs_; }

private:
    // The busy pointer for the scope of one engine call; nested scopes (a statement log
    // row written while a statement runs) show it once. Off again before any message.
    class BusyPointer
    {
    public:
        explicit BusyPointer(DbConnection &c)
            : c_(c)
            , ui_(c.ui())
        {
            if (c_.busyDepth_++ == 0)
                ui_.SetBusy(true);
        }
        ~BusyPointer()
        {
            if (--c_.busyDepth_ == 0)
                ui_.SetBusy(false);
        }
        BusyPointer(const BusyPointer &) = delete;
        BusyPointer &operator=(const BusyPointer &) = delete;

    private:
        DbConnection &c_;
        Ui &ui_;
    };

    bool openConnection(Conn c, QString *error);
    // The kept prepared statement of sql on c, prepared now when new; null when it
    // cannot be prepared (the caller runs it the ordinary way and gets the error).
    std::shared_ptr<QSqlQuery> keptStatement(const QSqlDatabase &db, const QString &sql, Conn c);
    void dropKeptStatements(Conn c);
    void applyStatementTimeout(const QSqlDatabase &db, Conn c);
    void beforeStatement(const QString &sql, Conn c);
    void afterStatement(const QString &sql, qint64 startedMs);

    QString home_;
    Host host_;
    Clock &clock_;
    std::reference_wrapper<Ui> ui_;
    LocalSettings &local_;
    DbConfig cfg_;
    bool fixedConfig_ = false;
    QStringList commandLine_;
    Chooser chooser_;
    QString connPrefix_;
    bool mainOpen_ = false;
    bool setupOpen_ = false;
    DbIdentity identity_;
    int timeoutSecs_ = 300;
    StatementWatch watch_[2];

    bool sqlLog_ = false;
    bool longLog_ = false;
    double longLimitSecs_ = 3;
    bool inLogInsert_ = false;
    int txDepth_ = 0;
    bool txAbort_ = false;
    quint64 txSerial_ = 0;
    qint64 statements_ = 0;
    QStringList *trace_ = nullptr;
    int busyDepth_ = 0;
    // shared: a statement run while another one waits (the SQL log row) may drop them
    std::map<QString, std::shared_ptr<QSqlQuery>> kept_[2];
};

// An administrative connection to a PostgreSQL server (its login from cfg, its
// database the engine's administrative one), not yet opened; closed and removed with
// this object. Callers let go of every QSqlDatabase copy of db() before it ends.
class ServerAdminConnection
{
public:
    explicit ServerAdminConnection(const DbConfig &cfg);
    ~ServerAdminConnection();
    ServerAdminConnection(const ServerAdminConnection &) = delete;
    ServerAdminConnection &operator=(const ServerAdminConnection &) = delete;
    QSqlDatabase db() const;

private:
    QString name_;
};

// A transaction: rolls back in its destructor unless committed.
class Transaction
{
public:
    explicit Transaction(DbConnection &db, Conn c = Conn::Main);
    explicit Transaction(Gateway &g, Conn c = Conn::Main);
    ~Transaction();
    void commit();

private:
    DbConnection &db_;
    Conn c_;
    bool done_ = false;
};

} // namespace zadu
