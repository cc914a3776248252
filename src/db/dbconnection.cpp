/*
 * Keeps two named Qt connections, main and setup, on a PostgreSQL server or on SQLite files, and
 * opens them when a statement first needs them. exec(), query() and value() all go through run(),
 * which logs, executes and reports an Outcome; the first two turn a failed Outcome into an
 * SqlFailure. Statements with bound values may stay prepared per connection, and must be dropped
 * before that connection is closed or replaced. Transactions nest by a depth counter, so that only
 * the outermost one sends BEGIN and COMMIT or ROLLBACK. Closing the connections resets that
 * counter.
 */
#include "dbconnection.h"
#include "gateway.h"
#include "settingsstore.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <QSqlRecord>
#include <QRegularExpression>

namespace zadu {

namespace {
// Qt's connection names are global to the process. The number gives each DbConnection its own
// prefix, so that two objects do not replace each other's connections.
QAtomicInt connectionInstances;
bool looksLikeLostConnection(const QSqlError &e, const QSqlDatabase &db)
{
    if (e.type() == QSqlError::ConnectionError)
        return true;
    if (!db.isOpen())
        return true;
    // The error type does not settle every case, so the message is searched too. It is compared in
    // lower case, and a message in another language matches none of these marks.
    const QString t = e.text().toLower();
    static const char *const marks[] = {"server closed the connection", "no connection to the server",
                                        "terminating connection", "connection to server",
                                        "could not connect", "connection not open",
                                        "lost synchronization", "broken pipe"};
    for (const char *m : marks)
        if (t.contains(QLatin1String(m)))
            return true;
    return false;
}

QString errorText(const QSqlError &e)
{
    // The database's own text is preferred; the general text stands in when the database gave
    // none, so that the user does not see a blank error.
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}
} // namespace

QString DbConfig::host() const
{
    // The last colon separates the port: "db1:5433" gives "db1". With c > 0 a name that begins
    // with its only colon is returned whole.
    const int c = serverName.lastIndexOf(QLatin1Char(':'));
    return c > 0 ? serverName.left(c) : serverName;
}

int DbConfig::port() const
{
    // "db1:5433" gives 5433; "db1" and "db1:abc" both give 5432, PostgreSQL's standard port.
    const int c = serverName.lastIndexOf(QLatin1Char(':'));
    if (c > 0) {
        bool ok = false;
        const int p = serverName.mid(c + 1).toInt(&ok);
        if (ok)
            return p;
    }
    return 5432;
}


DbConnection::DbConnection(QString home, Host host, Clock &clock, Ui &ui, LocalSettings &local)
    : home_(QDir(home).absolutePath())
    , host_(std::move(host))
    , clock_(clock)
    , ui_(ui)
    , local_(local)
{
    connPrefix_ = QStringLiteral("zadu%1").arg(connectionInstances.fetchAndAddRelaxed(1));
    QDir().mkpath(home_);
}

DbConnection::~DbConnection()
{
    for (Conn c : {Conn::Main, Conn::Setup}) {
        dropKeptStatements(c);
        const QString n = connectionName(c);
        if (QSqlDatabase::contains(n)) {
            {
                // The handle lives in its own scope because removeDatabase() needs every
                // QSqlDatabase copy and query of that name gone first. The false keeps database()
                // from opening the connection just to close it.
                QSqlDatabase db = QSqlDatabase::database(n, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(n);
        }
    }
}

QString DbConnection::connectionName(Conn c) const
{
    return connPrefix_ + (c == Conn::Main ? QStringLiteral("_main") : QStringLiteral("_setup"));
}

QString DbConnection::homePath(const QString &relative) const
{
    // Backslashes in a relative path become slashes, so "DB\zadu.db" is found under the home
    // directory on every platform; an absolute path is returned untouched.
    if (QDir::isAbsolutePath(relative))
        return relative;
    return home_ + QLatin1Char('/') + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// ---- configuration -----------------------------------------------------------------

void DbConnection::setCommandLine(const QStringList &positional)
{
    commandLine_ = positional;
}

// Both connections are closed, so the next statement opens with cfg. From then on
// readConfiguration() leaves cfg_ alone and reads neither the command line nor the ini file.
void DbConnection::useConfig(const DbConfig &cfg)
{
    closeMain();
    cfg_ = cfg;
    fixedConfig_ = true;
}

// Takes the settings from the first source that applies: a fixed configuration, the command line,
// then Database.Ini. openConnection() calls it before opening the main connection, and false makes
// that opening fail.
bool DbConnection::readConfiguration()
{
    if (fixedConfig_)
        return true;
    if (!commandLine_.isEmpty()) {
        const QString first = commandLine_.first();
        const QString upper = first.toUpper();
        cfg_ = DbConfig();
        cfg_.useProgramDateTable = true;
        // A first argument ending in .db or .sqlite, in any case, selects file mode and is tried
        // as given, then under DB in the home directory. Any other first argument is a database
        // name on a server.
        if (upper.endsWith(QLatin1String(".DB")) || upper.endsWith(QLatin1String(".SQLITE"))) {
            cfg_.serverMode = false;
            if (QFileInfo::exists(first))
                cfg_.filePath = QFileInfo(first).absoluteFilePath();
            else if (QFileInfo::exists(homePath(QStringLiteral("DB/") + first)))
                cfg_.filePath = homePath(QStringLiteral("DB/") + first);
            else {
                ui().ShowInfo(QStringLiteral("Database db\\mavonix.mdb seklinde Exe den sonra yazılmalıdır."));
                return false;
            }
            return true;
        }
        cfg_.serverMode = true;
        cfg_.databaseName = first;
        // value() gives an empty string for an argument that was left out, so server, login and
        // password may be missing.
        cfg_.serverName = commandLine_.value(1);
        cfg_.loginName = commandLine_.value(2);
        cfg_.password = commandLine_.value(3);
        return true;
    }

    const QString ini = QStringLiteral("Database");
    // Must be read before the writes below create the file. It is used again at the end, where a
    // new home is not asked to choose a file that does not exist yet.
    const bool fresh = !QFileInfo::exists(homePath(QStringLiteral("Database.Ini")));
    if (fresh) {
        // A new terminal home starts on its own SQLite file instead of asking.
        local_.write(ini, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
        local_.write(ini, QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
                          QStringLiteral("DB/zadu.db"));
    }
    DbConfig c;
    // A missing entry means server mode, unlike a new home, for which "0" was just written.
    c.serverMode = local_.read(ini, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                    QStringLiteral("1"))
        == QLatin1String("1");
    c.serverName = local_.read(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), {});
    QString scrambled
        = local_.read(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), {});
    // A password typed in the clear is taken over only when no scrambled one is stored. It is
    // written back scrambled and read again, so that both cases continue with the same
    // unscrambling below.
    if (scrambled.isEmpty()) {
        const QString typed = local_.read(ini, QStringLiteral("SQL Server Params"),
                                               QStringLiteral("Numeric Pswd Encrypted"), {});
        if (!typed.isEmpty()) {
            local_.write(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"),
                              ScramblePassword(typed));
            // the typed value must not stay in the file in the clear
            local_.write(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"),
                              QString());
            scrambled = local_.read(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), {});
        }
    }
    c.password = UnscramblePassword(scrambled);
    c.loginName = local_.read(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"),
                                   QStringLiteral("SA"));
    c.useProgramDateTable = local_.read(ini, QStringLiteral("Otel"),
                                             QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                                             QStringLiteral("1"))
        == QLatin1String("1");
    c.setupDatabaseName = local_.read(ini, QStringLiteral("SQL Server Params"),
                                           QStringLiteral("Setup Database Name"), QStringLiteral("ZOZADOZIDA"));
    if (c.serverMode) {
        c.databaseName = local_.read(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), {});
        // Assigned before the database name is known, because databaseExists() and
        // createDatabaseRaw() connect with the server, login and password in cfg_.
        cfg_ = c;
        if (c.databaseName.isEmpty() && !c.serverName.isEmpty()) {
            // With a server but no database name, the default database is looked up and created if
            // needed. Its name is stored only when one of the two succeeded; otherwise the check
            // below turns to the chooser.
            if (databaseExists(QStringLiteral("DUZEVUDOD")) || createDatabaseRaw(QStringLiteral("DUZEVUDOD"))) {
                local_.write(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"),
                                  QStringLiteral("DUZEVUDOD"));
                cfg_.databaseName = local_.read(ini, QStringLiteral("SQL Server Params"),
                                                     QStringLiteral("Database Name"), {});
            }
        }
        if (cfg_.serverName.isEmpty() || cfg_.databaseName.isEmpty()) {
            // After a true from the chooser everything is read again from the top, so it is asked
            // again for as long as the settings stay incomplete. Without a chooser, or when it
            // returns false, the read fails.
            if (chooser_ && chooser_())
                return readConfiguration();
            return false;
        }
        return true;
    }
    c.filePath = homePath(local_.read(ini, QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
                                           QStringLiteral("DB/zadu.db")));
    cfg_ = c;
    // A missing file is a question only for an existing home that has a chooser. Otherwise the
    // path is accepted, and openConnection() creates its directory.
    if (!QFileInfo::exists(c.filePath) && !fresh && chooser_) {
        if (chooser_())
            return readConfiguration();
        return false;
    }
    return true;
}

// ---- connections -------------------------------------------------------------------

bool DbConnection::openConnection(Conn c, QString *error)
{
    const QString name = connectionName(c);
    // The flag is trusted without testing the link; a dropped connection shows up when a statement
    // fails in run().
    if (c == Conn::Main && mainOpen_ && QSqlDatabase::contains(name))
        return true;
    if (c == Conn::Setup && setupOpen_ && QSqlDatabase::contains(name))
        return true;
    // Only the main connection reads the configuration; setup opens with cfg_ as it stands.
    if (c == Conn::Main && !readConfiguration()) {
        if (error)
            *error = QStringLiteral("Veritabanı seçilmedi");
        return false;
    }
    // Prepared statements belong to the old connection, so they go before it is closed and its
    // name removed for reuse.
    dropKeptStatements(c);
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase old = QSqlDatabase::database(name, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    const Dialect d = dialect();
    QSqlDatabase db = QSqlDatabase::addDatabase(d.driverName(), name);
    if (cfg_.serverMode) {
        db.setHostName(cfg_.host());
        db.setPort(cfg_.port());
        db.setUserName(cfg_.loginName);
        if (!cfg_.password.isEmpty())
            db.setPassword(cfg_.password);
        db.setDatabaseName(c == Conn::Main ? cfg_.databaseName : cfg_.setupDatabaseName);
    } else {
        QString path = cfg_.filePath;
        // In file mode the setup database lies in the main file's directory; setupDatabaseName
        // counts only on a server.
        if (c == Conn::Setup)
            path = QFileInfo(cfg_.filePath).absolutePath() + QStringLiteral("/zozadozida.db");
        QDir().mkpath(QFileInfo(path).absolutePath());
        db.setDatabaseName(path);
    }
    db.setConnectOptions(d.connectOptions(c == Conn::Main ? 10 : 45, cfg_.lockWaitMs));
    // A failed opening leaves the flag unset, so the next statement starts over: it removes this
    // connection entry and tries again.
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        return false;
    }
    {
        QSqlQuery q(db);
        for (const QString &statement : d.sessionSetup(cfg_.lockWaitMs))
            q.exec(statement);
    }
    d.watchStatements(db, &watch_[int(c)]);
    // setStatementTimeout() reaches only connections that are open, so one opened later gets the
    // current limit here.
    applyStatementTimeout(db, c);
    (c == Conn::Main ? mainOpen_ : setupOpen_) = true;
    return true;
}

void DbConnection::applyStatementTimeout(const QSqlDatabase &db, Conn c)
{
    // Widened before multiplying, so that a large number of seconds does not overflow an int: 30
    // becomes 30000.
    watch_[int(c)].limitMs = qint64(timeoutSecs_) * 1000;
    QSqlQuery q(db);
    for (const QString &statement : dialect().statementTimeoutSql(timeoutSecs_))
        q.exec(statement);
}

void DbConnection::setStatementTimeout(int seconds)
{
    // A negative limit counts as 0, and an unchanged one returns before any SQL is sent.
    seconds = std::max(seconds, 0);
    if (seconds == timeoutSecs_)
        return;
    timeoutSecs_ = seconds;
    for (Conn c : {Conn::Main, Conn::Setup}) {
        if (!(c == Conn::Main ? mainOpen_ : setupOpen_))
            continue;
        QSqlDatabase db = QSqlDatabase::database(connectionName(c), false);
        if (db.isOpen())
            applyStatementTimeout(db, c);
    }
}

QSqlDatabase DbConnection::connection(Conn c)
{
    QString err;
    // The last argument marks the failure as a lost connection, as run() does through
    // Outcome::lost.
    if (!openConnection(c, &err))
        throw SqlFailure(err, QString(), true);
    return QSqlDatabase::database(connectionName(c), false);
}

bool DbConnection::connect(QString *error)
{
    return openConnection(Conn::Main, error);
}

// Closes the setup connection as well as the main one. The names stay registered with Qt until
// openConnection() replaces them. With the depth back at 0, a Transaction object that is still
// alive sends nothing when it ends.
void DbConnection::closeMain()
{
    for (Conn c : {Conn::Main, Conn::Setup}) {
        dropKeptStatements(c);
        const QString n = connectionName(c);
        if (QSqlDatabase::contains(n)) {
            QSqlDatabase db = QSqlDatabase::database(n, false);
            db.close();
        }
    }
    mainOpen_ = false;
    setupOpen_ = false;
    txDepth_ = 0;
    txAbort_ = false;
}
QString DbConnection::connectedServerName() const
{
    if (cfg_.serverMode)
        return cfg_.serverName;
    if (cfg_.filePath.isEmpty())
        return QStringLiteral("No Database Selected");
    return cfg_.filePath;
}

// Only registers a connection to the server's administrative database; the caller opens it. The
// configured database cannot serve here, since it may not exist yet. The counter gives each object
// its own connection name.
ServerAdminConnection::ServerAdminConnection(const DbConfig &cfg)
{
    static QAtomicInt n;
    name_ = QStringLiteral("zadu_admin%1").arg(n.fetchAndAddRelaxed(1));
    const Dialect server(Engine::PostgreSQL);
    QSqlDatabase db = QSqlDatabase::addDatabase(server.driverName(), name_);
    db.setHostName(cfg.host());
    db.setPort(cfg.port());
    db.setUserName(cfg.loginName);
    if (!cfg.password.isEmpty())
        db.setPassword(cfg.password);
    db.setDatabaseName(server.adminDatabase());
    db.setConnectOptions(server.connectOptions(10, 0));
}

ServerAdminConnection::~ServerAdminConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase ServerAdminConnection::db() const
{
    return QSqlDatabase::database(name_, false);
}

namespace {
bool validDatabaseName(const QString &name)
{
    // A database name cannot be bound like a value, and in file mode it becomes part of a path, so
    // its form is checked before either use. "my-db" is refused, "my_db" accepted.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,60}$"));
    return re.match(name).hasMatch();
}
} // namespace

bool DbConnection::databaseExists(const QString &name)
{
    if (dialect().databasesAreFiles()) {
        QString p = name;
        if (!p.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            p += QStringLiteral(".db");
        return QFileInfo::exists(homePath(QStringLiteral("DB/") + p));
    }
    ServerAdminConnection admin(cfg_);
    QSqlDatabase db = admin.db();
    // An unreachable server or a failing query gives false just like a missing database, so false
    // alone does not prove that the name is free.
    if (!db.open())
        return false;
    QSqlQuery q(db);
    q.prepare(dialect().databaseExistsSql());
    q.addBindValue(name);
    if (!q.exec())
        return false;
    int n = 0;
    while (q.next())
        ++n;
    return n == 1;
}

bool DbConnection::createDatabaseRaw(const QString &name, QString *error)
{
    if (!validDatabaseName(name)) {
        if (error)
            *error = QStringLiteral("Geçersiz veritabanı adı: ") + name;
        return false;
    }
    if (dialect().databasesAreFiles()) {
        const QString p = homePath(QStringLiteral("DB/") + name + QStringLiteral(".db"));
        QDir().mkpath(QFileInfo(p).absolutePath());
        // ReadWrite creates an empty file, which SQLite accepts as a new database, and leaves the
        // contents of an existing one as they are.
        QFile f(p);
        if (!f.open(QIODevice::ReadWrite)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        return true;
    }
    ServerAdminConnection admin(cfg_);
    // Declared after admin, so this handle and the query below are destroyed before admin removes
    // the connection name.
    QSqlDatabase db = admin.db();
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    // The name was checked above to hold only letters, digits and '_'.
    if (!q.exec(dialect().createDatabaseSql(name))) {
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    return true;
}

// ---- statements --------------------------------------------------------------------
namespace {
// The LOG row of a logged statement: the statement with its quotes turned into double
// quotes, its first 100 characters as the change.
QString logInsertSql()
{
    // USER and TABLE are SQL keywords and go through Dialect::q() to serve as column names. The
    // eight placeholders take the values of logRow() in its order.
    return QStringLiteral("INSERT INTO LOG (TARIH, SAAT, %1, ISLEM, %2, KAYITNO, DEGISIKLIK, ICERIK1) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .arg(Dialect::q(QStringLiteral("USER")), Dialect::q(QStringLiteral("TABLE")));
}

QVariantList logRow(const QDateTime &now, const QString &user, const QString &action, const QString &table,
                    const QVariant &record, const QString &change, const QString &sql)
{
    QString quoted = sql;
    quoted.replace(QLatin1Char('\''), QLatin1Char('"'));
    // A null change is replaced by the start of the statement; an empty but non-null one is stored
    // as it is.
    return {QDateTime(now.date(), QTime(0, 0)), now.toString(QStringLiteral("HH:mm")), user.left(15), action, table,
            record, change.isNull() ? quoted.left(100) : change, quoted};
}
} // namespace

void DbConnection::beforeStatement(const QString &sql, Conn c)
{
    if (c == Conn::Setup && identity_.authorityLevel > 5)
        ui().ShowStatus(clock_.now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + sql, 0);
    // The log row is itself written through run(), which comes back here; inLogInsert_ stops that
    // loop. A statement with "LOG" in capitals anywhere in its text is skipped too.
    if (c != Conn::Main || !sqlLog_ || inLogInsert_ || sql.contains(QLatin1String("LOG")))
        return;
    inLogInsert_ = true;
    // run() is used rather than exec() because it does not throw: a log row that fails is shown to
    // the user, and the statement itself is still sent.
    const Outcome o = run(logInsertSql(),
                          logRow(clock_.now(), identity_.auditUser, QStringLiteral("SQL"), QStringLiteral("EXECUTE"),
                                 QVariant(QMetaType::fromType<QString>()), QString(), sql),
                          nullptr, Conn::Main);
    inLogInsert_ = false;
    if (!o.ok)
        ui().ShowPlain(QStringLiteral("SQL Loga Kaydedilemedi; ") + logInsertSql() + QLatin1Char('\n') + o.error);
}

void DbConnection::afterStatement(const QString &sql, qint64 startedMs)
{
    if (!longLog_ || inLogInsert_ || sql.contains(QLatin1String("INSERT INTO LOG")))
        return;
    const double secs = double(clock_.monotonicMs() - startedMs) / 1000.0;
    // Only a time above the limit is logged: with a limit of 2, exactly 2 seconds is not, 2.5 is.
    // Slow setup statements are logged too, through the main connection.
    if (!(secs > longLimitSecs_))
        return;
    inLogInsert_ = true;
    const Outcome o = run(logInsertSql(),
                          logRow(clock_.now(), identity_.auditUser, QStringLiteral("SQLTEST"), QStringLiteral("UZUNZAMAN"),
                                 QStringLiteral("0"), QStringLiteral("Sure (sn): ") + QString::number(secs), sql),
                          nullptr, Conn::Main);
    inLogInsert_ = false;
    if (!o.ok)
        ui().ShowPlain(QStringLiteral("SQL Loga Kaydedilemedi; ") + logInsertSql() + QLatin1Char('\n') + o.error);
}

DbConnection::Outcome DbConnection::run(const QString &sql, const QVariantList &params, Rows *out, Conn c)
{
    Outcome o;
    // Emptied first, so that a failed statement does not leave the caller with rows of an earlier
    // one.
    if (out)
        out->clear();
    QString err;
    if (!openConnection(c, &err)) {
        o.ok = false;
        o.error = err;
        return o;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName(c), false);
    beforeStatement(sql, c);
    // Read after beforeStatement(), so that the time spent writing the log row does not count as
    // the statement's own.
    const qint64 started = longLog_ ? clock_.monotonicMs() : 0;
    const Dialect d = dialect();
    // A change of the schema can invalidate statements prepared against the old one, so they are
    // dropped before it runs.
    const QStringView head = QStringView(sql).trimmed().left(6);
    if (head.compare(u"CREATE", Qt::CaseInsensitive) == 0
        || head.left(5).compare(u"ALTER", Qt::CaseInsensitive) == 0
        || head.left(4).compare(u"DROP", Qt::CaseInsensitive) == 0)
        dropKeptStatements(c);
    // Only statements with bound values are kept. The shared pointer matters: the log insert in
    // afterStatement() may empty the map while this statement is still being read.
    const std::shared_ptr<QSqlQuery> kept
        = !params.isEmpty() && d.keepsPreparedStatements() ? keptStatement(db, sql, c) : nullptr;
    QSqlQuery own(db);
    QSqlQuery &q = kept ? *kept : own;
    q.setForwardOnly(true);
    bool ok;
    ++statements_;
    if (trace_)
        trace_->append(sql);
    watch_[int(c)].started.start();
    {
        BusyPointer busy(*this);
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else if (kept) {
            // Binding by position overwrites the values left from the kept statement's previous
            // run.
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, d.bindValue(params[i]));
            ok = q.exec();
        } else {
            ok = q.prepare(sql);
            if (ok) {
                for (const QVariant &p : params)
                    q.addBindValue(d.bindValue(p));
                ok = q.exec();
            }
        }
    }
    if (longLog_)
        afterStatement(sql, started);
    if (!ok) {
        o.ok = false;
        o.error = errorText(q.lastError());
        if (d.isTimeoutError(q.lastError().nativeErrorCode()))
            o.error = QStringLiteral("Sorgu zaman aşımı süresini (%1 sn; \"Raporlar\", \"Zaman Asimi "
                                     "Suresi\") aştığı için durduruldu: ")
                          .arg(timeoutSecs_)
                + o.error;
        o.lost = looksLikeLostConnection(q.lastError(), db);
        if (kept)
            kept_[int(c)].erase(sql); // prepared again next time
        // Inside a transaction the connection stays as it is. Closing it would reset the depth,
        // and the next statement would open a new connection and run outside the transaction its
        // caller believes in.
        if (o.lost && txDepth_ == 0) {
            closeMain();
        }
        return o;
    }
    // A statement with RETURNING also yields rows and comes this way, so its affected count is not
    // set.
    if (q.isSelect()) {
        if (out) {
            BusyPointer busy(*this);
            const QSqlRecord rec = q.record();
            QStringList cols;
            for (int i = 0; i < rec.count(); ++i)
                cols << rec.fieldName(i);
            out->setColumns(cols);
            const QStringList &upper = out->columns();
            while (q.next()) {
                QVariantList row;
                row.reserve(rec.count());
                for (int i = 0; i < rec.count(); ++i)
                    row << d.readValue(upper[i], q.value(i));
                out->append(row);
            }
            out->setOpen(true);
        }
    } else {
        // Qt reports -1 when the count is unknown; callers get 0. It must be read before finish(),
        // which makes the query inactive.
        o.affected = q.numRowsAffected();
        if (o.affected < 0)
            o.affected = 0;
    }
    if (kept)
        q.finish();
    return o;
}

std::shared_ptr<QSqlQuery> DbConnection::keptStatement(const QSqlDatabase &db, const QString &sql,
                                                       Conn c)
{
    // A bound on the statements kept: the program has a few hundred texts at most;
    // texts built from varying parts (IN lists) must not grow it without end.
    constexpr size_t kMaxKept = 500;
    auto &kept = kept_[int(c)];
    auto it = kept.find(sql);
    if (it != kept.end())
        return it->second;
    // At the limit the whole map is emptied instead of choosing a victim; statements still in use
    // are prepared again at their next call.
    if (kept.size() >= kMaxKept)
        kept.clear();
    auto q = std::make_shared<QSqlQuery>(db);
    q->setForwardOnly(true);
    // On a null result run() prepares the text once more in its own query, and the error reported
    // comes from there.
    if (!q->prepare(sql))
        return nullptr;
    kept.emplace(sql, q);
    return q;
}

void DbConnection::dropKeptStatements(Conn c)
{
    kept_[int(c)].clear();
}

int DbConnection::exec(const QString &sql, const QVariantList &params, Conn c)
{
    Outcome o = run(sql, params, nullptr, c);
    if (!o.ok)
        throw SqlFailure(o.error, sql, o.lost);
    return o.affected;
}

Rows DbConnection::query(const QString &sql, const QVariantList &params, Conn c)
{
    Rows r;
    Outcome o = run(sql, params, &r, c);
    if (!o.ok)
        throw SqlFailure(o.error, sql, o.lost);
    // The rows are placed on the first one, so a caller can read columns at once after checking
    // isEmpty().
    r.first();
    return r;
}

void DbConnection::dropAfterFailure(Conn c)
{
    // A failed main connection takes setup and the transaction state with it; a failed setup
    // connection is closed alone, leaving main and its transaction untouched.
    if (c == Conn::Main) {
        closeMain();
        return;
    }
    dropKeptStatements(c);
    QSqlDatabase::database(connectionName(c), false).close();
    setupOpen_ = false;
}

QVariant DbConnection::value(const QString &sql, const QVariantList &params, Conn c)
{
    Rows r = query(sql, params, c);
    if (r.isEmpty())
        return {};
    return r.value(0);
}

// ---- SQL text helpers ------------------------------------------------------------

// ---- transactions ------------------------------------------------------------------

Transaction::Transaction(DbConnection &db, Conn c)
    : db_(db)
    , c_(c)
{
    db_.beginTransaction(c_);
}

Transaction::~Transaction()
{
    // Leaving the scope without commit(), by return or exception, rolls back. That path does not
    // throw an SqlFailure, which a destructor must not let out.
    if (!done_)
        db_.endTransaction(c_, false);
}

void Transaction::commit()
{
    // Set before the commit is tried: if that throws, the destructor must not lower the depth a
    // second time.
    done_ = true;
    db_.endTransaction(c_, true);
}

void DbConnection::beginTransaction(Conn c)
{
    // An inner transaction joins the outer one and sends nothing.
    if (txDepth_++ > 0)
        return;
    txAbort_ = false;
    // A new serial makes a program date that Counters held for an earlier transaction no longer
    // match.
    ++txSerial_;
    exec(dialect().beginTransaction(), {}, c);
}

void DbConnection::endTransaction(Conn c, bool commit)
{
    // The depth is already 0 when closeMain() ran in between; there is nothing left to end.
    if (txDepth_ <= 0)
        return;
    // One inner rollback condemns the whole transaction: the depth goes from 2 to 1 with the flag
    // set, and the outer commit() then sends ROLLBACK and throws.
    if (!commit)
        txAbort_ = true;
    if (--txDepth_ > 0)
        return;
    if (commit && !txAbort_) {
        exec(QStringLiteral("COMMIT"), {}, c);
        return;
    }
    try {
        // The depth is already 0 here, so if the connection is lost, run() closes it and the next
        // statement opens a new one.
        exec(QStringLiteral("ROLLBACK"), {}, c);
    } catch (const SqlFailure &) {
        // the connection is gone; the server has dropped the transaction with it
    }
    txAbort_ = false;
    // A caller that asked for a commit must learn that its work was undone; one that asked for a
    // rollback got what it wanted.
    if (commit)
        throw SqlFailure(QStringLiteral("İşlem geri alındı"), QString());
}

} // namespace zadu
