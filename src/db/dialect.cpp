/*
 * Supplies the SQL text, connection options and value conversions that differ between SQLite and
 * PostgreSQL. Most methods run nothing: they choose by isSqlite() and return text for the caller
 * to execute, where an empty string or list means that this database needs no such step. SQLite
 * keeps dates as text in the form yyyy-MM-dd HH:mm:ss, which bindValue writes, the substr()
 * expressions cut by position and readValue turns back into dates. To know which text columns hold
 * dates, readValue consults a set of column names shared by the whole process and guarded by a
 * mutex. Expressions and names are pasted in as SQL, while values travel through question marks.
 */
#include "dialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <sqlite3.h>
#include "schema.h"

#include <QDateTime>
#include <QMutex>
#include <QRegularExpression>

namespace zadu {

namespace {
// A local static is built on first use, so columns can be registered even while other static
// objects are being initialised. Hold dateTimeMutex() for as long as the reference is used.
QSet<QString> &dateTimeColumns()
{
    static QSet<QString> s;
    return s;
}
QMutex &dateTimeMutex()
{
    static QMutex m;
    return m;
}
} // namespace

// Begins with a space so that it can be appended directly to a query. Zero or a negative n means
// no limit and gives an empty string.
QString Dialect::limit(int n)
{
    return n > 0 ? QStringLiteral(" LIMIT %1").arg(n) : QString();
}

// Cuts the time off: '2024-03-05 18:30:00' becomes '2024-03-05'. The result is text in SQLite but
// a DATE in PostgreSQL, so compare it with another dayOf() rather than with a bare string
// function.
QString Dialect::dayOf(const QString &expr) const
{
    if (isSqlite())
        return QStringLiteral("substr(%1,1,10)").arg(expr);
    return QStringLiteral("CAST(%1 AS DATE)").arg(expr);
}

// Counts calendar days from a to b, negative when b is earlier. Both times are cut off first, so
// 23:59 to 00:01 the next day counts as 1, not 0.
QString Dialect::daysBetween(const QString &a, const QString &b) const
{
    if (isSqlite())
        return QStringLiteral("CAST(julianday(substr(%2,1,10)) - julianday(substr(%1,1,10)) AS INTEGER)")
            .arg(a, b);
    return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(a, b);
}

QString Dialect::toText(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS %2)").arg(expr, isSqlite() ? QStringLiteral("TEXT")
                                                                 : QStringLiteral("VARCHAR"));
}

// The two databases differ on bad input: SQLite reads the leading digits, so '12A' gives 12 and
// 'A' gives 0, while PostgreSQL fails the statement.
QString Dialect::toInt(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS %2)").arg(expr, isSqlite() ? QStringLiteral("INTEGER")
                                                                 : QStringLiteral("BIGINT"));
}

QString Dialect::driverName() const
{
    return isSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

// Each database uses one of the two arguments, in its own unit: milliseconds for SQLite's lock
// wait, seconds for PostgreSQL's connect. PostgreSQL gets its lock wait later, from
// sessionSetup().
QString Dialect::connectOptions(int connectTimeoutSecs, int lockWaitMs) const
{
    if (isSqlite())
        return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs);
    return QStringLiteral("connect_timeout=%1").arg(connectTimeoutSecs);
}

// These settings belong to a connection, so the statements have to run on each new one before
// other work. Only the WAL mode is remembered by the database file itself.
QStringList Dialect::sessionSetup(int lockWaitMs) const
{
    if (isSqlite())
        // SQLite checks declared foreign keys only when each connection asks it to.
        return {QStringLiteral("PRAGMA journal_mode=WAL"),
                QStringLiteral("PRAGMA synchronous=NORMAL"),
                QStringLiteral("PRAGMA foreign_keys=ON")};
    // The server's JIT pays off only for long analytic queries; over years of archive
    // the planner's costs pass its thresholds and compiling the analysis of a month
    // takes longer than running it.
    return {QStringLiteral("SET client_min_messages = warning"),
            QStringLiteral("SET lock_timeout = %1").arg(lockWaitMs), QStringLiteral("SET jit = off")};
}

// IMMEDIATE takes SQLite's write lock at the start, so a competing writer waits here under the
// busy timeout. With a plain BEGIN, a transaction that has read first could fail when it turns to
// writing.
QString Dialect::beginTransaction() const
{
    return isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

// Pair it with readOnlyEnd() and pass the same flag to both. In SQLite the switch applies to the
// whole connection until it is turned off again.
QStringList Dialect::readOnlyBegin(bool inTransaction) const
{
    if (isSqlite())
        return {QStringLiteral("PRAGMA query_only = ON")};
    // A second BEGIN is not possible inside an open transaction. The savepoint lets readOnlyEnd()
    // undo the SET LOCAL, after which the outer transaction can write again.
    if (inTransaction)
        return {QStringLiteral("SAVEPOINT zadu_read_only"),
                QStringLiteral("SET LOCAL transaction_read_only = on")};
    return {QStringLiteral("BEGIN READ ONLY")};
}

// PostgreSQL takes milliseconds, so 30 gives 30000; zero or a negative number gives 0, which
// switches the limit off. Widening to qint64 before multiplying avoids int overflow. SQLite has no
// such setting, and watchStatements() does the job there.
QStringList Dialect::statementTimeoutSql(int seconds) const
{
    if (isSqlite())
        return {};
    return {QStringLiteral("SET statement_timeout = %1").arg(qint64(std::max(seconds, 0)) * 1000)};
}

namespace {
// SQLite calls this while a statement runs, and a non-zero result aborts it. A limit of 0 or a
// timer that was never started means no limit.
int interruptWhenLate(void *p)
{
    const auto *w = static_cast<const StatementWatch *>(p);
    return w->limitMs > 0 && w->started.isValid() && w->started.elapsed() > w->limitMs ? 1 : 0;
}
} // namespace

// SQLite keeps the raw watch pointer, so the object must stay alive until the connection closes or
// another handler replaces it. Changes to its limit or start time take effect without another
// call.
void Dialect::watchStatements(const QSqlDatabase &db, StatementWatch *watch) const
{
    if (!isSqlite())
        return;
    // The driver hands out its native handle in a QVariant. Checking the type name first makes
    // sure the cast below is applied to a sqlite3 pointer and nothing else.
    const QVariant h = db.driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    // data() points at the stored pointer, hence the extra dereference. The handler is called
    // about every 1000 virtual machine instructions, so a statement stops slightly after its
    // limit, not exactly at it.
    if (auto *handle = *static_cast<sqlite3 *const *>(h.data()))
        sqlite3_progress_handler(handle, 1000, &interruptWhenLate, watch);
}

// PostgreSQL reports the same code when a statement is cancelled on request, so true does not
// prove that the time limit was the cause.
bool Dialect::isTimeoutError(const QString &nativeCode) const
{
    // SQLite: SQLITE_INTERRUPT; PostgreSQL: query_canceled.
    return isSqlite() ? nativeCode == QLatin1String("9") : nativeCode == QLatin1String("57014");
}

QStringList Dialect::readOnlyEnd(bool inTransaction) const
{
    if (isSqlite())
        return {QStringLiteral("PRAGMA query_only = OFF")};
    // Rolling back to a savepoint restores the settings but keeps the savepoint itself, so it has
    // to be released as well. The order cannot be swapped, because a released savepoint can no
    // longer be rolled back to.
    if (inTransaction)
        return {QStringLiteral("ROLLBACK TO SAVEPOINT zadu_read_only"),
                QStringLiteral("RELEASE SAVEPOINT zadu_read_only")};
    return {QStringLiteral("ROLLBACK")};
}

// PostgreSQL has to settle a parameter's type when it prepares the statement and cannot always
// infer it from the context; the cast states it. SQLite takes the type from the bound value.
QString Dialect::typedParam(const QString &sqlType) const
{
    if (isSqlite())
        return QStringLiteral("?");
    return QStringLiteral("CAST(? AS %1)").arg(sqlType);
}

// Positions count from 1, so the time begins at character 12: '2024-03-05 18:30:00' gives
// '18:30:00'.
QString Dialect::timeOfDay(const QString &expr) const
{
    return isSqlite() ? QStringLiteral("substr(%1, 12, 8)").arg(expr)
                      : QStringLiteral("to_char(%1, 'HH24:MI:SS')").arg(expr);
}

// Gives two-digit text in both databases, such as '09', so hours sort correctly as text.
QString Dialect::hourOf(const QString &expr) const
{
    return isSqlite() ? QStringLiteral("substr(%1, 12, 2)").arg(expr) : QStringLiteral("to_char(%1, 'HH24')").arg(expr);
}

// Both sources count Sunday as 0; adding 1 gives Sunday 1 to Saturday 7. QString::arg replaces
// only a percent sign followed by a digit, so the '%w' reaches SQLite unchanged.
QString Dialect::weekdayOf(const QString &expr) const
{
    return isSqlite() ? QStringLiteral("(CAST(strftime('%w', %1) AS INTEGER) + 1)").arg(expr)
                      : QStringLiteral("(CAST(EXTRACT(DOW FROM %1) AS INTEGER) + 1)").arg(expr);
}

QString Dialect::dayOfMonth(const QString &expr) const
{
    return isSqlite() ? QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(expr)
                      : QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(expr);
}

QString Dialect::monthOf(const QString &expr) const
{
    return isSqlite() ? QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(expr)
                      : QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(expr);
}

// Unlike dayOf(), this gives text in both databases, and an empty string instead of NULL.
QString Dialect::dateText(const QString &expr) const
{
    return isSqlite() ? QStringLiteral("COALESCE(substr(%1, 1, 10), '')").arg(expr)
                      : QStringLiteral("COALESCE(to_char(%1, 'YYYY-MM-DD'), '')").arg(expr);
}

// Tests whether a day lies between two bounds, both included. A NULL start means daysBack days
// before today and a NULL end means today: with 7 on 10 March, the range is 3 to 10 March. Times
// are cut off on all sides, so the whole last day is inside.
QString Dialect::dayWithin(const QString &dateExpr, const QString &fromExpr, const QString &toExpr, int daysBack) const
{
    if (isSqlite())
        return QStringLiteral("substr(%1, 1, 10) BETWEEN substr(COALESCE(%2, date('now', 'localtime', '-%4 days')), 1, 10) "
                              "AND substr(COALESCE(%3, date('now', 'localtime')), 1, 10)")
            .arg(dateExpr, fromExpr, toExpr)
            .arg(daysBack);
    return QStringLiteral("CAST(%1 AS DATE) BETWEEN COALESCE(CAST(%2 AS DATE), CURRENT_DATE - %4) "
                          "AND COALESCE(CAST(%3 AS DATE), CURRENT_DATE)")
        .arg(dateExpr, fromExpr, toExpr)
        .arg(daysBack);
}

// SQLite has no row locks; there the write lock taken by beginTransaction() already keeps other
// writers out.
QString Dialect::lockRows() const
{
    return isSqlite() ? QString() : QStringLiteral(" FOR UPDATE");
}

// The PostgreSQL table disappears at commit, so create and use it inside one transaction. SQLite's
// lasts as long as the connection, so a leftover from an earlier run is dropped first.
QStringList Dialect::createKeyTable(const QString &table, const QString &column) const
{
    if (isSqlite())
        return {QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table),
                QStringLiteral("CREATE TEMP TABLE %1 (%2 INTEGER PRIMARY KEY)").arg(table, column)};
    return {QStringLiteral("CREATE TEMP TABLE %1 (%2 BIGINT PRIMARY KEY) ON COMMIT DROP").arg(table, column)};
}

QString Dialect::dropKeyTable(const QString &table) const
{
    return isSqlite() ? QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table) : QString();
}

// Run this after filling the table and before joining to it. PostgreSQL does not gather statistics
// on temporary tables by itself, so without ANALYZE the planner guesses their size. The SET LOCAL
// lines also affect later queries in the same transaction.
QStringList Dialect::keyTableFilled(const QString &table) const
{
    if (isSqlite())
        return {};
    return {QStringLiteral("ANALYZE %1").arg(table), QStringLiteral("SET LOCAL work_mem = '64MB'"),
            QStringLiteral("SET LOCAL enable_nestloop = off")};
}

// AUTOINCREMENT keeps SQLite from reusing the keys of deleted rows and records the highest one in
// sqlite_sequence, which tableSequenceSql() reads. BY DEFAULT lets PostgreSQL accept keys given
// explicitly.
QString Dialect::identityType() const
{
    return isSqlite() ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                      : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
}

QString Dialect::floatType() const
{
    return isSqlite() ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
}

// Because SQLite stores dates as plain text, a column of this type must also be registered with
// registerDateTimeColumn(), or readValue() returns it as a string.
QString Dialect::dateTimeType() const
{
    return isSqlite() ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP");
}

QString Dialect::blobType() const
{
    return isSqlite() ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
}

// SQLite cannot add a primary key column to an existing table, so the result there is empty.
QString Dialect::addedIdentityColumn() const
{
    return isSqlite() ? QString() : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
}

// Matches views as well as tables. Names are compared in upper case because PostgreSQL folds
// unquoted names to lower case.
QString Dialect::tableExistsSql() const
{
    if (isSqlite())
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND UPPER(name) = UPPER(?)");
    return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                          "table_schema = current_schema() AND UPPER(table_name) = UPPER(?)");
}

QString Dialect::viewExistsSql() const
{
    if (isSqlite())
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' AND UPPER(name) = UPPER(?)");
    return QStringLiteral("SELECT table_name FROM information_schema.views WHERE "
                          "table_schema = current_schema() AND UPPER(table_name) = UPPER(?)");
}

QString Dialect::columnsSql() const
{
    if (isSqlite())
        return QStringLiteral("SELECT name FROM pragma_table_info(?)");
    return QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                          "table_schema = current_schema() AND UPPER(table_name) = UPPER(?) "
                          "ORDER BY ordinal_position");
}

// Returns statements to be run in the given order. PostgreSQL needs a function and one trigger for
// all events; SQLite allows one event per trigger and gets several. The body must not end in a
// semicolon, since one is added here.
QStringList Dialect::createTriggerSql(const QString &name, const QStringList &events, const QString &table,
                                      const QString &body, const QString &comment) const
{
    QStringList out;
    if (isSqlite()) {
        for (int i = 0; i < events.size(); ++i) {
            // The first trigger keeps the plain name, so triggerExistsSql() finds it in either
            // database. A trigger T for INSERT and UPDATE becomes T and T_UPDATE.
            const QString n = i == 0 ? name : name + QLatin1Char('_') + events[i];
            out << QStringLiteral("DROP TRIGGER IF EXISTS ") + n;
            out << QStringLiteral(" CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END %5").arg(n, events[i], table, body, comment);
        }
        return out;
    }
    out << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table);
    // The function must exist before the trigger that names it. Dollar quoting allows single
    // quotes in the body, and RETURN NULL is fine because the result of an AFTER row trigger is
    // ignored.
    out << QStringLiteral("CREATE OR REPLACE FUNCTION %1_FN() RETURNS trigger AS $zadu$ BEGIN %2; RETURN NULL; "
                          "END $zadu$ LANGUAGE plpgsql")
               .arg(name, body);
    out << QStringLiteral(" CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_FN() %4")
               .arg(name, events.join(QStringLiteral(" OR ")), table, comment);
    return out;
}

QString Dialect::triggerExistsSql() const
{
    if (isSqlite())
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND UPPER(name) = UPPER(?)");
    return QStringLiteral("SELECT tgname FROM pg_trigger WHERE UPPER(tgname) = UPPER(?)");
}

// Test only whether a row comes back: SQLite returns the key's column names, PostgreSQL the name
// of the constraint.
QString Dialect::primaryKeyExistsSql() const
{
    if (isSqlite())
        return QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0");
    return QStringLiteral("SELECT constraint_name FROM information_schema.table_constraints "
                          "WHERE table_schema = current_schema() AND UPPER(table_name) = UPPER(?) "
                          "AND constraint_type = 'PRIMARY KEY'");
}

// The first parameter is the referring table, the second the one referred to. to_regclass() gives
// NULL for an unknown table, so the count is then 0 and no error is raised.
QString Dialect::foreignKeyCountSql() const
{
    if (isSqlite())
        return QStringLiteral(
            "SELECT COUNT(*) FROM pragma_foreign_key_list(?) WHERE UPPER(\"table\") = UPPER(?)");
    return QStringLiteral(
        "SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f' "
        "AND conrelid = to_regclass(LOWER(?)) AND confrelid = to_regclass(LOWER(?))");
}

// NOT VALID makes PostgreSQL enforce the key for new and changed rows without checking those
// already stored, so old orphans do not block it.
QString Dialect::foreignKeyOverOldRows() const
{
    return isSqlite() ? QString() : QStringLiteral(" NOT VALID");
}

// SQLite ignores the foreign_keys switch inside a transaction, so run these before one begins.
// With both settings, dropping or renaming the table does not disturb the references other tables
// hold to it.
QStringList Dialect::rebuildBegin() const
{
    if (!isSqlite())
        return {};
    return {QStringLiteral("PRAGMA foreign_keys=OFF"),
            QStringLiteral("PRAGMA legacy_alter_table=ON")};
}

// Run this after the transaction has ended, for the same reason; it restores the foreign key
// checks that sessionSetup() turned on.
QStringList Dialect::rebuildEnd() const
{
    if (!isSqlite())
        return {};
    return {QStringLiteral("PRAGMA legacy_alter_table=OFF"),
            QStringLiteral("PRAGMA foreign_keys=ON")};
}

// This and the next three queries read SQLite's own catalogue and have no PostgreSQL form, so use
// them only where rebuildBegin() returns statements.
QString Dialect::tableDefinitionSql() const
{
    return QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND UPPER(name) = UPPER(?)");
}

// Indexes and triggers vanish with a dropped table, so their definitions must be read beforehand.
// Those without SQL text belong to PRIMARY KEY or UNIQUE and come back with the table itself.
QString Dialect::tableDependentsSql() const
{
    return QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                          "AND UPPER(tbl_name) = UPPER(?) AND sql IS NOT NULL");
}

QString Dialect::tableSequenceSql() const
{
    return QStringLiteral("SELECT seq FROM sqlite_sequence WHERE UPPER(name) = UPPER(?)");
}

// Binds the saved number, the table name and the number again. It only raises the counter: with 57
// saved and 40 after copying the rows, it becomes 57 and the next key is 58, so keys of deleted
// rows are not given out again.
QString Dialect::restoreSequenceSql() const
{
    return QStringLiteral(
        "UPDATE sqlite_sequence SET seq = ? WHERE UPPER(name) = UPPER(?) AND seq < ?");
}

QString Dialect::serverDateSql() const
{
    return isSqlite() ? QString() : QStringLiteral("SELECT CURRENT_DATE");
}

QString Dialect::callProcedureSql(const QString &name) const
{
    return isSqlite() ? QString() : QStringLiteral("CALL %1()").arg(name);
}

// Takes the table name, then the column name. The answer is in the spelling that catalogTypeName()
// produces, so the two can be compared as strings.
QString Dialect::columnTypeSql() const
{
    if (isSqlite())
        return QString();
    return QStringLiteral(
        "SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
        "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND UPPER(c.relname) = UPPER(?) "
        "AND UPPER(a.attname) = UPPER(?) AND a.attnum > 0 AND NOT a.attisdropped");
}

// PostgreSQL's own spelling of a registry type, as format_type() returns it.
QString Dialect::catalogTypeName(const Column &c) const
{
    if (isSqlite())
        return QString();
    switch (c.type) {
    case ColType::Int:
    case ColType::Identity:
        return QStringLiteral("integer");
    case ColType::BigInt:
        return QStringLiteral("bigint");
    // These three share one PostgreSQL type, so a change among them shows no difference in the
    // catalogue.
    case ColType::SmallInt:
    case ColType::TinyInt:
    case ColType::Bit:
        return QStringLiteral("smallint");
    case ColType::Text:
        // A size of 30 gives 'character varying(30)'; a size of zero or less falls back to 50.
        return QStringLiteral("character varying(%1)").arg(c.size > 0 ? c.size : 50);
    case ColType::Memo:
        return QStringLiteral("text");
    case ColType::Float:
        return QStringLiteral("double precision");
    case ColType::DateTime:
        return QStringLiteral("timestamp without time zone");
    case ColType::Blob:
        return QStringLiteral("bytea");
    }
    return QStringLiteral("text");
}

// USING states the conversion explicitly, because PostgreSQL refuses some changes, such as text to
// integer, without it. One stored value that cannot be converted fails the whole statement.
QString Dialect::alterColumnTypeSql(const QString &table, const QString &column,
                                    const QString &type) const
{
    if (isSqlite())
        return QString();
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING CAST(%2 AS %3)")
        .arg(table, column, type);
}

// PostgreSQL needs a connection to an existing database before it can create another, and this is
// the one to use.
QString Dialect::adminDatabase() const
{
    return isSqlite() ? QString() : QStringLiteral("postgres");
}

QString Dialect::serverDatabasesSql() const
{
    if (isSqlite())
        return QString();
    return QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate "
                          "AND UPPER(datname) NOT IN ('POSTGRES', 'MASTER', 'MODEL', "
                          "'MSDB', 'TEMPDB', 'PUBS') "
                          "ORDER BY datname LIMIT 1000");
}

// Compares the name exactly, including case, unlike the table lookups above.
QString Dialect::databaseExistsSql() const
{
    return isSqlite() ? QString()
                      : QStringLiteral("SELECT datname FROM pg_database WHERE datname = ?");
}

// PostgreSQL refuses this statement inside a transaction, so run it on a connection that has none
// open.
QString Dialect::createDatabaseSql(const QString &name) const
{
    return isSqlite() ? QString() : QStringLiteral("CREATE DATABASE ") + q(name);
}

QString Dialect::dropViewCascade() const
{
    return isSqlite() ? QString() : QStringLiteral(" CASCADE");
}

// The result is 19 characters long, without fractions or time zone. Year first and fixed width
// make the text sort in time order, which comparisons in SQLite rely on.
QString Dialect::isoDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Prepares a value for binding. An invalid variant and a null date both become a null of string
// type, which reaches the database as NULL.
QVariant Dialect::bindValue(const QVariant &v) const
{
    if (!v.isValid())
        return QVariant(QMetaType::fromType<QString>());
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        if (v.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return isoDateTime(v.toDateTime());
    case QMetaType::QDate:
        if (v.isNull())
            return QVariant(QMetaType::fromType<QString>());
        // Midnight is added so that a pure date has the same form as a full timestamp and the two
        // compare correctly as text.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::Bool:
        // Bit columns are small integers in PostgreSQL, which does not accept a boolean for them.
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // An empty text is stored as empty, not as NULL; NULL is an invalid QVariant.
        return v.isNull() ? QVariant(QStringLiteral("")) : v;
    default:
        return v;
    }
}

// The counterpart of bindValue(): callers get a QDateTime from either database. Other values, and
// NULL, pass through unchanged.
QVariant Dialect::readValue(const QString &column, const QVariant &v) const
{
    if (v.isNull())
        return v;
    // Only text in a registered column is parsed, so an ordinary text that happens to look like a
    // date stays text. The column name must already be in upper case.
    if (v.metaType().id() == QMetaType::QString && isDateTimeColumn(column)) {
        const QString s = v.toString();
        if (s.size() >= 10) {
            // Cutting at 19 characters drops fractions of a second. A bare '2024-03-05' fails this
            // format and is read by the next attempt as midnight of that day.
            QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            if (!dt.isValid())
                dt = QDateTime::fromString(s, Qt::ISODate);
            if (dt.isValid())
                return dt;
        }
        // Text that cannot be read as a date is returned as it is, so the stored content is not
        // lost.
        return v;
    }
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

// Registration goes by column name alone, without the table, so it applies to columns of that name
// in every table.
void Dialect::registerDateTimeColumn(const QString &name)
{
    QMutexLocker l(&dateTimeMutex());
    dateTimeColumns().insert(name.toUpper());
}

// The set holds upper-case names and the argument is not converted here, so a mixed-case name is
// not found.
bool Dialect::isDateTimeColumn(const QString &upperName)
{
    QMutexLocker l(&dateTimeMutex());
    return dateTimeColumns().contains(upperName);
}

} // namespace zadu
