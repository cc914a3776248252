#pragma once

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;

namespace zadu {

enum class Engine { SQLite, PostgreSQL };

struct Column;

// The running statement of one connection as the statement time-out sees it: when it
// started and how long it may run (0: no limit).
struct StatementWatch
{
    QElapsedTimer started;
    qint64 limitMs = 0;
};

// The few differences between the two engines. Everything else is written in the
// common subset (COALESCE, ||, LIMIT, CASE, UNION ALL, bound values).
class Dialect
{
public:
    explicit Dialect(Engine e = Engine::SQLite)
        : engine(e)
    {
    }

    Engine engine;

    bool isSqlite() const { return engine == Engine::SQLite; }
    bool isPostgres() const { return engine == Engine::PostgreSQL; }
    QString name() const { return isSqlite() ? QStringLiteral("sqlite") : QStringLiteral("postgres"); }

    // Quoted identifier; used for names that are SQL keywords (USER, TABLE).
    static QString q(const QString &ident) { return QLatin1Char('"') + ident + QLatin1Char('"'); }
    // " LIMIT n", or nothing for n <= 0.
    static QString limit(int n);
    // The day part of a datetime expression, comparable with a bound QDate.
    QString dayOf(const QString &expr) const;
    // Whole number of days between two datetime expressions (b - a).
    QString daysBetween(const QString &a, const QString &b) const;
    // Expression turning a number or text into text.
    QString toText(const QString &expr) const;
    // CAST(expr AS an integer type)
    QString toInt(const QString &expr) const;

    // ---- connections and transactions ---------------------------------------------
    // The Qt driver of the engine.
    QString driverName() const;
    // Connect options: how long a connection waits to be opened (seconds) and, on
    // SQLite, how long a statement waits for another terminal's lock.
    QString connectOptions(int connectTimeoutSecs, int lockWaitMs) const;
    // Statements run once on every new connection; a statement waits at most lockWaitMs
    // for a row or table that another connection holds, then fails.
    QStringList sessionSetup(int lockWaitMs) const;
    // Opens a write transaction (SQLite takes the write lock at once).
    QString beginTransaction() const;
    // Statements making the connection read-only for the statements that follow, and
    // the ones undoing it; inTransaction: the caller's transaction is open and goes on
    // afterwards (PostgreSQL: a savepoint whose rollback restores read-write).
    QStringList readOnlyBegin(bool inTransaction) const;
    // The statement time-out (seconds, 0: none): the statements setting it on a
    // connection; empty where the engine has none of its own (SQLite is watched
    // through watchStatements instead).
    QStringList statementTimeoutSql(int seconds) const;
    // SQLite: interrupts a statement on db once watch->started is older than
    // watch->limitMs; watch must outlive the connection. Nothing on other engines.
    void watchStatements(const QSqlDatabase &db, StatementWatch *watch) const;
    // The driver's error code says the statement was cancelled by the time-out.
    bool isTimeoutError(const QString &nativeCode) const;
    QStringList readOnlyEnd(bool inTransaction) const;

    // ---- expressions ----------------------------------------------------------------
    // A bound parameter with its SQL type stated where PostgreSQL cannot infer it (a
    // parameter standing alone in the select list of an INSERT ... SELECT).
    QString typedParam(const QString &sqlType) const;
    // "HH:MM:SS" of a datetime expression, comparable with a bound time text.
    QString timeOfDay(const QString &expr) const;
    // "HH" of a datetime expression.
    QString hourOf(const QString &expr) const;
    // 1 = Sunday ... 7 = Saturday.
    QString weekdayOf(const QString &expr) const;
    QString dayOfMonth(const QString &expr) const;
    QString monthOf(const QString &expr) const;
    // "yyyy-MM-dd" of a datetime expression, '' for NULL.
    QString dateText(const QString &expr) const;
    // dateExpr falls between the day parts of fromExpr and toExpr; a NULL bound is
    // replaced by today minus daysBack (from) or today (to).
    QString dayWithin(const QString &dateExpr, const QString &fromExpr, const QString &toExpr, int daysBack) const;
    // " FOR UPDATE" where rows read inside a transaction must be locked against other
    // terminals; SQLite's write transaction already excludes them.
    QString lockRows() const;

    // The database's own date: a statement returning one date, or empty where the
    // database has no clock of its own (a file: the terminal's clock gives the date).
    QString serverDateSql() const;
    // The statement calling a stored procedure of the suite without arguments, or empty
    // where the engine has no stored procedures (the call is then skipped).
    QString callProcedureSql(const QString &name) const;

    // ---- temporary key tables -------------------------------------------------------
    // Statements creating a transaction's temporary key table with one integer key
    // column; dropKeyTable() is empty where the table goes with the transaction.
    QStringList createKeyTable(const QString &table, const QString &column) const;
    QString dropKeyTable(const QString &table) const;
    // Statements to run once a key table is filled, inside its transaction, before the
    // bulk statements that join it: PostgreSQL never gathers statistics on temporary
    // tables by itself and would plan the joins for a handful of keys, and its sorts
    // of a day's lines would spill to disk. The working tables fill within a day faster
    // than the server's statistics follow them, so the same plans are taken for the
    // checks and lines too: the bulk statements of the transaction join by hashing, not
    // by one index lookup per row. Empty on SQLite.
    QStringList keyTableFilled(const QString &table) const;

    // ---- schema ---------------------------------------------------------------------
    // Column types of the logical types that differ.
    QString identityType() const; // SQLite: the row number, so always the primary key
    // The identity type above already makes the column the primary key.
    bool identityIsKey() const { return isSqlite(); }
    QString floatType() const;
    QString dateTimeType() const;
    QString blobType() const;
    // An identity column added to an existing table, or empty where the engine cannot
    // add one (SQLite: a table it made already has its row number).
    QString addedIdentityColumn() const;
    // A table or view of the current schema by upper-case name: one bound parameter,
    // a row when it exists.
    QString tableExistsSql() const;
    QString viewExistsSql() const;
    // The column names of a table, in order: one bound parameter (the table name).
    QString columnsSql() const;
    // SQLite's pragma matches table names exactly: try the upper-case name too.
    bool columnLookupIsCaseSensitive() const { return isSqlite(); }
    // Whether a statement with bound values is best prepared once per connection and
    // kept: PostgreSQL's driver prepares on the server (a round trip) and deallocates
    // when the query object ends (another one), on top of the execution; SQLite
    // prepares in the process.
    bool keepsPreparedStatements() const { return isPostgres(); }
    // The statements (re)creating an AFTER trigger on the events (INSERT, UPDATE,
    // DELETE) of a table that runs body for each row; table is already quoted. SQLite
    // triggers fire on one event each: one trigger per event, the first carrying the
    // plain name.
    QStringList createTriggerSql(const QString &name, const QStringList &events, const QString &table,
                                 const QString &body, const QString &comment) const;
    // A trigger by upper-case name: one bound parameter, a row when it exists.
    QString triggerExistsSql() const;
    // The primary key constraint of a table: one bound parameter (the table name).
    QString primaryKeyExistsSql() const;
    // Foreign keys from a table to another: two bound parameters (the table, the
    // referenced table), the number of such keys as the one value.
    QString foreignKeyCountSql() const;
    // Appended to ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY where rows that exist
    // already may point nowhere: they stay, while every new or changed row is checked.
    QString foreignKeyOverOldRows() const;
    // SQLite adds a constraint to a table only by building the table again (new table,
    // copy, drop, rename). Run outside a transaction: rebuildBegin() before, rebuildEnd()
    // after (foreign keys off while rows are copied; the rename leaves the views that
    // read the table as they are written). Empty on engines that alter tables.
    QStringList rebuildBegin() const;
    QStringList rebuildEnd() const;
    // SQLite: the CREATE statement of a table (one bound parameter, its name), the
    // CREATE statements of its indexes and triggers, and its AUTOINCREMENT position.
    QString tableDefinitionSql() const;
    QString tableDependentsSql() const;
    QString tableSequenceSql() const;
    // Puts a rebuilt table's AUTOINCREMENT position back where it was (three bound
    // parameters: the position, the table name, the position again), never lower.
    QString restoreSequenceSql() const;
    // " CASCADE" where dropping a view must also drop the views reading it.
    QString dropViewCascade() const;
    // The declared type of a column as the catalog names it: two bound parameters
    // (table, column, matched without case), a row when the column exists. Empty where
    // the engine keeps no declared types (changesColumnTypes() false).
    QString columnTypeSql() const;
    // A registry column's type as columnTypeSql() reads it back from the catalog; empty
    // where the engine keeps no declared types.
    QString catalogTypeName(const Column &c) const;
    // Changes a column's declared type, converting the values it holds; table and
    // column are already quoted where needed.
    QString alterColumnTypeSql(const QString &table, const QString &column,
                               const QString &type) const;
    // The engine keeps declared column types (SQLite keeps any value in any column).
    bool changesColumnTypes() const { return isPostgres(); }
    // Keys can be added to an existing table.
    bool addsKeysToTables() const { return isPostgres(); }
    // A trigger fires on one event only (one trigger per event).
    bool oneEventPerTrigger() const { return isSqlite(); }
    // The engine writes through a simple one-table view by itself.
    bool writesThroughViews() const { return isPostgres(); }
    // A script batch runs statement by statement (the driver takes one at a time).
    bool splitsBatches() const { return isSqlite(); }
    // Databases are files (not server databases).
    bool databasesAreFiles() const { return isSqlite(); }
    // Server engines only (databasesAreFiles() false; empty otherwise): the database an
    // administrative connection opens, the statement listing the server's user
    // databases by name (at most 1000), the one finding a database by its exact name
    // (one bound parameter, a row when it exists) and the one creating a database
    // (name: letters, digits and '_' only, checked by the caller).
    QString adminDatabase() const;
    QString serverDatabasesSql() const;
    QString databaseExistsSql() const;
    QString createDatabaseSql(const QString &name) const;

    // Converting values for binding and after reading.
    QVariant bindValue(const QVariant &v) const;
    QVariant readValue(const QString &column, const QVariant &v) const;

    // Columns of logical type datetime (filled by the schema registry). SQLite keeps
    // them as ISO text; the gateway turns them back into QDateTime when read.
    static void registerDateTimeColumn(const QString &name);
    static bool isDateTimeColumn(const QString &upperName);

    // Text form of a datetime as both engines store it.
    static QString isoDateTime(const QDateTime &dt);
};

} // namespace zadu
