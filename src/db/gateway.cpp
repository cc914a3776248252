/*
 * Chooses the database and runs SQL on it, for SQLite and PostgreSQL alike. Statements pass
 * through run(), which opens the connection when needed, binds the values, writes the optional
 * logs and copies the result into a Rows object. The methods built on it differ in where the rows
 * land and in how a failure is told: by a message, a return value or SqlFailure. The configuration
 * comes from useConfig, the command line or Database.Ini, in that order. Transactions nest by a
 * depth counter, and an inner rollback makes the outermost one roll back too.
 */
#include "gateway.h"
#include "inifile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>

namespace zadu {

namespace {
// Numbers the gateways of the process, so that each gets connection names of its own.
QAtomicInt gatewayInstances;

// Decides whether an error means that the connection is gone and not that the statement was wrong.
// The driver does not always report the connection type, so the message is searched as well.
bool looksLikeLostConnection(const QSqlError &e, const QSqlDatabase &db)
{
    if (e.type() == QSqlError::ConnectionError)
        return true;
    if (!db.isOpen())
        return true;
    // The marks below are in lower case, so the message must be too.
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

// Prefers the database's own message and falls back to the combined text when the driver gives
// none.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}
} // namespace

// Splits at the last colon: "dbhost:5433" gives "dbhost". Without a colon, or with one in first
// place, the whole text is the host.
QString DbConfig::host() const
{
    const int c = serverName.lastIndexOf(QLatin1Char(':'));
    return c > 0 ? serverName.left(c) : serverName;
}

// "dbhost:5433" gives 5433. A missing or unreadable number gives 5432, the usual PostgreSQL port.
int DbConfig::port() const
{
    const int c = serverName.lastIndexOf(QLatin1Char(':'));
    if (c > 0) {
        bool ok = false;
        const int p = serverName.mid(c + 1).toInt(&ok);
        if (ok)
            return p;
    }
    return 5432;
}

Gateway::Gateway(QString home, Host host, Clock &clock, Ui &ui)
    : home_(QDir(home).absolutePath())
    , host_(std::move(host))
    , clock_(clock)
    , ui_(ui)
{
    // Qt keeps connections in one table for the whole process, and adding a name twice replaces
    // the first. The number keeps two gateways apart.
    connPrefix_ = QStringLiteral("zadu%1").arg(gatewayInstances.fetchAndAddRelaxed(1));
    QDir().mkpath(home_);
}

Gateway::~Gateway()
{
    for (Conn c : {Conn::Main, Conn::Setup}) {
        const QString n = connectionName(c);
        if (QSqlDatabase::contains(n)) {
            {
                // The inner block ends the life of this handle before removeDatabase, which must
                // not run while a QSqlDatabase copy still exists. The argument false keeps the
                // lookup from opening the connection.
                QSqlDatabase db = QSqlDatabase::database(n, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(n);
        }
    }
}

QString Gateway::connectionName(Conn c) const
{
    return connPrefix_ + (c == Conn::Main ? QStringLiteral("_main") : QStringLiteral("_setup"));
}

// Backslashes become slashes, so "DB\zadu.db" from a settings file leads to the same file as
// "DB/zadu.db". An absolute path is returned unchanged.
QString Gateway::homePath(const QString &relative) const
{
    if (QDir::isAbsolutePath(relative))
        return relative;
    return home_ + QLatin1Char('/') + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// ---- configuration -----------------------------------------------------------------

void Gateway::setCommandLine(const QStringList &positional)
{
    commandLine_ = positional;
}

// Fixes the configuration for this gateway: readConfiguration then returns at once and looks at
// neither the command line nor the file. The open connections are closed, so the next statement
// uses the new one.
void Gateway::useConfig(const DbConfig &cfg)
{
    closeMain();
    cfg_ = cfg;
    fixedConfig_ = true;
}

// Fills cfg_ and returns false when no database could be settled on. openConnection calls it
// whenever it has to open the main connection, so changed settings take effect on a reconnect.
bool Gateway::readConfiguration()
{
    if (fixedConfig_)
        return true;
    if (!commandLine_.isEmpty()) {
        const QString first = commandLine_.first();
        const QString upper = first.toUpper();
        // Starts from defaults, so nothing from an earlier reading remains in fields that the
        // command line does not set.
        cfg_ = DbConfig();
        cfg_.useProgramDateTable = true;
        // The ending decides the engine: "shop.db" is a file, looked for as given and then in the
        // DB folder, while "shop" is a database name on a server.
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
        // value() gives an empty text for an argument that is missing, so server, login and
        // password may be left out from the right.
        cfg_.serverName = commandLine_.value(1);
        cfg_.loginName = commandLine_.value(2);
        cfg_.password = commandLine_.value(3);
        return true;
    }

    const QString ini = QStringLiteral("Database");
    // Must be found out before the writes below, because they create the file. It is needed again
    // at the end.
    const bool fresh = !QFileInfo::exists(homePath(QStringLiteral("Database.Ini")));
    if (fresh) {
        // A new terminal home starts on its own SQLite file instead of asking.
        WriteLocalSetting(ini, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
        WriteLocalSetting(ini, QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
                          QStringLiteral("DB/zadu.db"));
    }
    DbConfig c;
    // The default for a missing key is "1", server mode, so a new home needs the "0" written above
    // to start on a file.
    c.serverMode = ReadLocalSetting(ini, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                    QStringLiteral("1"))
        == QLatin1String("1");
    c.serverName = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), {});
    QString scrambled
        = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), {});
    if (scrambled.isEmpty()) {
        // Second way to supply the password: it may be typed in under this key, and the first
        // reading moves it to the scrambled entry and empties this one.
        const QString typed = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"),
                                               QStringLiteral("Numeric Pswd Encrypted"), {});
        if (!typed.isEmpty()) {
            WriteLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"),
                              ScramblePassword(typed));
            // the typed value must not stay in the file in the clear
            WriteLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"),
                              QString());
            // Read back from the file, so this run uses the same value that later runs will find.
            scrambled = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), {});
        }
    }
    c.password = UnscramblePassword(scrambled);
    c.loginName = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"),
                                   QStringLiteral("SA"));
    c.useProgramDateTable = ReadLocalSetting(ini, QStringLiteral("Otel"),
                                             QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                                             QStringLiteral("1"))
        == QLatin1String("1");
    c.setupDatabaseName = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"),
                                           QStringLiteral("Setup Database Name"), QStringLiteral("ZOZADOZIDA"));
    if (c.serverMode) {
        c.databaseName = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), {});
        // Set already here because DatabaseExists and CreateDatabaseRaw take the server and the
        // login from cfg_.
        cfg_ = c;
        // With a server but no database name, the default database is used if it exists or can be
        // created, and its name is written down for the next start.
        if (c.databaseName.isEmpty() && !c.serverName.isEmpty()) {
            if (DatabaseExists(QStringLiteral("DUZEVUDOD")) || CreateDatabaseRaw(QStringLiteral("DUZEVUDOD"))) {
                WriteLocalSetting(ini, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"),
                                  QStringLiteral("DUZEVUDOD"));
                cfg_.databaseName = ReadLocalSetting(ini, QStringLiteral("SQL Server Params"),
                                                     QStringLiteral("Database Name"), {});
            }
        }
        if (cfg_.serverName.isEmpty() || cfg_.databaseName.isEmpty()) {
            // After a choice the whole reading starts again, so the callback must have stored its
            // choice before it returns true; otherwise the same question comes back.
            if (onSelectDatabase && onSelectDatabase(*this))
                return readConfiguration();
            return false;
        }
        return true;
    }
    c.filePath = homePath(ReadLocalSetting(ini, QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"),
                                           QStringLiteral("DB/zadu.db")));
    cfg_ = c;
    // A missing file is asked about only in a home that was set up before. In a fresh home the
    // file is expected to be missing, and SQLite creates it on opening.
    if (!QFileInfo::exists(c.filePath) && !fresh && onSelectDatabase) {
        if (onSelectDatabase(*this))
            return readConfiguration();
        return false;
    }
    return true;
}

// ---- connections -------------------------------------------------------------------

bool Gateway::openConnection(Conn c, QString *error)
{
    // Opens a connection unless its flag says it is open already. The setup connection does not
    // read the configuration; it uses what is in cfg_, so that must be filled first.
    const QString name = connectionName(c);
    if (c == Conn::Main && mainOpen_ && QSqlDatabase::contains(name))
        return true;
    if (c == Conn::Setup && setupOpen_ && QSqlDatabase::contains(name))
        return true;
    if (c == Conn::Main && !readConfiguration()) {
        if (error)
            *error = QStringLiteral("Veritabanı seçilmedi");
        return false;
    }
    if (QSqlDatabase::contains(name)) {
        {
            // A connection left by closeMain is still registered under its name. It is removed and
            // built anew, so changed parameters apply.
            QSqlDatabase old = QSqlDatabase::database(name, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db;
    if (cfg_.serverMode) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(cfg_.host());
        db.setPort(cfg_.port());
        db.setUserName(cfg_.loginName);
        if (!cfg_.password.isEmpty())
            db.setPassword(cfg_.password);
        db.setDatabaseName(c == Conn::Main ? cfg_.databaseName : cfg_.setupDatabaseName);
        // Seconds: the main connection gives up after 10, the setup connection after 45.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(c == Conn::Main ? 10 : 45));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QString path = cfg_.filePath;
        // The setup database is a second file in the folder of the main one.
        if (c == Conn::Setup)
            path = QFileInfo(cfg_.filePath).absolutePath() + QStringLiteral("/zozadozida.db");
        // SQLite creates a missing file but not a missing folder.
        QDir().mkpath(QFileInfo(path).absolutePath());
        db.setDatabaseName(path);
        // In milliseconds: a statement that meets a lock of another program waits up to 15 seconds
        // before it fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    }
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        return false;
    }
    if (!cfg_.serverMode) {
        QSqlQuery q(db);
        // With a write-ahead log, readers and a writer do not block each other. The result is not
        // checked, since the database also works in its former mode.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } else {
        QSqlQuery q(db);
        // Keeps the server's notices below warning level from being sent.
        q.exec(QStringLiteral("SET client_min_messages = warning"));
    }
    (c == Conn::Main ? mainOpen_ : setupOpen_) = true;
    return true;
}

// For callers that need the Qt handle itself. It throws instead of returning a closed connection.
QSqlDatabase Gateway::connection(Conn c)
{
    QString err;
    if (!openConnection(c, &err))
        throw SqlFailure(err, QString(), true);
    return QSqlDatabase::database(connectionName(c), false);
}

bool Gateway::connect(QString *error)
{
    return openConnection(Conn::Main, error);
}

// Tells the state of the flag and does not ask the server, so a connection that has just died
// still counts as open until a statement fails.
bool Gateway::isConnected() const
{
    return mainOpen_;
}

// Closes both connections and forgets the transaction state, as closing ends a transaction on the
// database side. The next statement opens again through openConnection.
void Gateway::closeMain()
{
    for (Conn c : {Conn::Main, Conn::Setup}) {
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

QString Gateway::ConnectedServerName() const
{
    if (cfg_.serverMode)
        return cfg_.serverName;
    if (cfg_.filePath.isEmpty())
        return QStringLiteral("No Database Selected");
    return cfg_.filePath;
}

namespace {
// PostgreSQL maintenance connection to the configured server.
struct AdminConnection
{
    QString name;
    explicit AdminConnection(const DbConfig &cfg)
    {
        static QAtomicInt n;
        name = QStringLiteral("zadu_admin%1").arg(n.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(cfg.host());
        db.setPort(cfg.port());
        db.setUserName(cfg.loginName);
        if (!cfg.password.isEmpty())
            db.setPassword(cfg.password);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    ~AdminConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
};

// A database name cannot be bound as a value, so its form is checked before it enters the
// statement or a file path. Dots, slashes and quotes are refused.
bool validDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,60}$"));
    return re.match(name).hasMatch();
}
} // namespace

// False also means that the server could not be asked. In file mode "shop" and "shop.db" both look
// for DB/shop.db.
bool Gateway::DatabaseExists(const QString &name)
{
    if (!cfg_.serverMode) {
        QString p = name;
        if (!p.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            p += QStringLiteral(".db");
        return QFileInfo::exists(homePath(QStringLiteral("DB/") + p));
    }
    // Must be declared before db and q. Locals are destroyed in reverse order, so the handles are
    // gone when the destructor of admin removes the connection.
    AdminConnection admin(cfg_);
    QSqlDatabase db = admin.db();
    if (!db.open())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE datname = ?"));
    q.addBindValue(name);
    if (!q.exec())
        return false;
    int n = 0;
    while (q.next())
        ++n;
    return n == 1;
}

// Creates an empty database without tables and does not change cfg_, so the gateway goes on using
// the database it had.
bool Gateway::CreateDatabaseRaw(const QString &name, QString *error)
{
    if (!validDatabaseName(name)) {
        if (error)
            *error = QStringLiteral("Geçersiz veritabanı adı: ") + name;
        return false;
    }
    if (!cfg_.serverMode) {
        const QString p = homePath(QStringLiteral("DB/") + name + QStringLiteral(".db"));
        QDir().mkpath(QFileInfo(p).absolutePath());
        // Opening for reading and writing creates an empty file, which SQLite takes as an empty
        // database. An existing file keeps its content.
        QFile f(p);
        if (!f.open(QIODevice::ReadWrite)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        return true;
    }
    AdminConnection admin(cfg_);
    QSqlDatabase db = admin.db();
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    // The name was checked above to hold only letters, digits and '_'.
    if (!q.exec(QStringLiteral("CREATE DATABASE ") + Dialect::q(name))) {
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    return true;
}

// ---- statements --------------------------------------------------------------------

bool Gateway::isSelectText(const QString &sql)
{
    const int i = sql.indexOf(QLatin1String("SELECT"));
    return i >= 0 && i <= 2;
}

// Shows setup statements to users above authority level 5 and writes main statements to LOG when
// that log is on. The text is logged as passed, with its placeholders and without the bound
// values.
void Gateway::beforeStatement(const QString &sql, Conn c)
{
    if (c == Conn::Setup && authorityLevel > 5)
        ui().ShowStatus(clock_.now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + sql, 0);
    // Text containing "LOG" anywhere is left out, which also covers the insert below.
    if (c != Conn::Main || !sqlLog_ || inLogInsert_ || sql.contains(QLatin1String("LOG")))
        return;
    QString quoted = sql;
    quoted.replace(QLatin1Char('\''), QLatin1Char('"'));
    const QString insert = QStringLiteral("INSERT INTO LOG (TARIH, SAAT, %1, ISLEM, %2, KAYITNO, DEGISIKLIK, ICERIK1) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(Dialect::q(QStringLiteral("USER")), Dialect::q(QStringLiteral("TABLE")));
    const QDateTime now = clock_.now();
    // Stops run() from logging the log's own insert, which would call this method again without
    // end.
    inLogInsert_ = true;
    Outcome o = run(insert,
                    {QDateTime(now.date(), QTime(0, 0)), now.toString(QStringLiteral("HH:mm")), eUserCode.left(15),
                     QStringLiteral("SQL"), QStringLiteral("EXECUTE"), QVariant(QMetaType::fromType<QString>()),
                     quoted.left(100), quoted},
                    nullptr, Conn::Main);
    inLogInsert_ = false;
    if (!o.ok)
        ui().ShowPlain(QStringLiteral("SQL Loga Kaydedilemedi") + QStringLiteral("; ") + insert + QLatin1Char('\n') + o.error);
}

// Logs statements that took longer than the limit in seconds. Both times come from the monotonic
// clock, so a change of the system time does not distort them.
void Gateway::afterStatement(const QString &sql, qint64 startedMs)
{
    if (!longLog_ || inLogInsert_ || sql.contains(QLatin1String("INSERT INTO LOG")))
        return;
    const double secs = double(clock_.monotonicMs() - startedMs) / 1000.0;
    if (!(secs > longLimitSecs_))
        return;
    QString quoted = sql;
    quoted.replace(QLatin1Char('\''), QLatin1Char('"'));
    const QString insert = QStringLiteral("INSERT INTO LOG (TARIH, SAAT, %1, ISLEM, %2, KAYITNO, DEGISIKLIK, ICERIK1) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(Dialect::q(QStringLiteral("USER")), Dialect::q(QStringLiteral("TABLE")));
    const QDateTime now = clock_.now();
    inLogInsert_ = true;
    Outcome o = run(insert,
                    {QDateTime(now.date(), QTime(0, 0)), now.toString(QStringLiteral("HH:mm")), eUserCode.left(15),
                     QStringLiteral("SQLTEST"), QStringLiteral("UZUNZAMAN"), QStringLiteral("0"),
                     QStringLiteral("Sure (sn): ") + QString::number(secs), quoted},
                    nullptr, Conn::Main);
    inLogInsert_ = false;
    if (!o.ok)
        ui().ShowPlain(QStringLiteral("SQL Loga Kaydedilemedi") + QStringLiteral("; ") + insert + QLatin1Char('\n') + o.error);
}

// The single way to the database for the methods below. It does not throw for an SQL error but
// returns it in Outcome, and each caller decides what to do. out is cleared first, so a failure
// never leaves old rows in it.
Gateway::Outcome Gateway::run(const QString &sql, const QVariantList &params, Rows *out, Conn c, bool)
{
    Outcome o;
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
    const qint64 started = longLog_ ? clock_.monotonicMs() : 0;
    const Dialect d = dialect();
    QSqlQuery q(db);
    // The rows are copied once from front to back, so the driver need not keep them for going
    // back.
    q.setForwardOnly(true);
    bool ok;
    ++statements_;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            // Values are bound by position, so params must follow the order of the question marks.
            for (const QVariant &p : params)
                q.addBindValue(d.bindValue(p));
            ok = q.exec();
        }
    }
    // Runs before the error check, so slow statements that fail are logged too. Copying the rows
    // comes later and is not part of the measured time.
    if (longLog_)
        afterStatement(sql, started);
    if (!ok) {
        o.ok = false;
        o.error = errorText(q.lastError());
        o.lost = looksLikeLostConnection(q.lastError(), db);
        // Inside a transaction the flag stays set. Otherwise the next statement would quietly
        // reconnect and take effect outside the transaction that its caller believes is open.
        if (o.lost && txDepth_ == 0) {
            closeMain();
        }
        return o;
    }
    if (q.isSelect()) {
        if (out) {
            const QSqlRecord rec = q.record();
            QStringList cols;
            for (int i = 0; i < rec.count(); ++i)
                cols << rec.fieldName(i);
            out->setColumns(cols);
            // The names are taken back from Rows because readValue looks datetime columns up in
            // upper case, while PostgreSQL reports unquoted names in lower case.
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
        o.affected = q.numRowsAffected();
        // The driver gives -1 when it does not know the number; callers get 0.
        if (o.affected < 0)
            o.affected = 0;
    }
    return o;
}

void Gateway::queryError(const QString &message)
{
    ReportError(QStringLiteral("Query Calismadi") + QStringLiteral(" : ") + message);
}

// Leaves the rows in the first general cursor, replacing what was there. A lost connection is not
// reported for a query, but it is for any other statement.
void Gateway::RunSql(const QString &sql, const QVariantList &params)
{
    Rows &cur = general_[0];
    if (isSelectText(sql)) {
        Outcome o = run(sql, params, &cur, Conn::Main);
        if (!o.ok && !o.lost) {
            queryError(o.error);
            ReportError(o.error);
        }
    } else {
        // Clears the cursor for a statement without rows too, so code that reads it afterwards
        // does not see those of an earlier query.
        cur.clear();
        Outcome o = run(sql, params, nullptr, Conn::Main);
        if (!o.ok)
            ReportError(o.error + QLatin1Char(' ') + sql);
    }
}

// Tells the two kinds of failure apart: a failed query shows a message and leaves the cursor
// empty, while a failed statement throws if passOn is set, so that a surrounding transaction is
// rolled back.
void Gateway::runNumbered(Rows &cur, const QString &sql, const QVariantList &params, bool passOn)
{
    if (isSelectText(sql)) {
        Outcome o = run(sql, params, &cur, Conn::Main);
        if (!o.ok && !o.lost)
            ui().ShowInfo(QStringLiteral("Query Calismadi") + QStringLiteral(" : ") + o.error);
    } else {
        cur.clear();
        Outcome o = run(sql, params, nullptr, Conn::Main);
        if (!o.ok && passOn)
            throw SqlFailure(o.error, sql, o.lost);
    }
}

// Each number has its own cursor, so loops over different numbers can be nested without one
// replacing the rows of the other.
void Gateway::RunSql2(const QString &sql, const QVariantList &params) { runNumbered(general_[1], sql, params, true); }
void Gateway::RunSql3(const QString &sql, const QVariantList &params) { runNumbered(general_[2], sql, params, true); }
void Gateway::RunSql4(const QString &sql, const QVariantList &params) { runNumbered(general_[3], sql, params, true); }
void Gateway::RunSql5(const QString &sql, const QVariantList &params) { runNumbered(general_[4], sql, params, true); }
void Gateway::RunSql6(const QString &sql, const QVariantList &params) { runNumbered(general_[5], sql, params, true); }

// For statements that may fail: a query fails without a message and any other statement only on
// the status line. Unlike RunSql it leaves the cursor as it is when the statement is not a query.
void Gateway::TrySql(const QString &sql, const QVariantList &params)
{
    Rows &cur = general_[0];
    const bool isQuery = isSelectText(sql);
    Outcome o = run(sql, params, isQuery ? &cur : nullptr, Conn::Main);
    if (!o.ok && !isQuery)
        ui().ShowStatus(o.error, 0);
}

// True only when there is at least one row. False can mean an empty result or an error, and the
// error has been reported by then unless the connection was lost.
bool Gateway::openNumbered(Rows &cur, const QString &sql, const QVariantList &params)
{
    Outcome o = run(sql, params, &cur, Conn::Main, true);
    if (!o.ok) {
        cur.clear();
        if (!o.lost)
            queryError(o.error);
        return false;
    }
    return cur.count() > 0;
}

bool Gateway::OpenQuery(const QString &sql, const QVariantList &params) { return openNumbered(report_[0], sql, params); }
bool Gateway::OpenQuery2(const QString &sql, const QVariantList &params) { return openNumbered(report_[1], sql, params); }
bool Gateway::OpenQuery3(const QString &sql, const QVariantList &params) { return openNumbered(report_[2], sql, params); }
bool Gateway::OpenQuery4(const QString &sql, const QVariantList &params) { return openNumbered(report_[3], sql, params); }

// The caller owns the rows, so they are not replaced by a later query. Null means failure; an
// empty result is an object without rows.
std::unique_ptr<Rows> Gateway::OpenQueryOn(const QString &sql, const QVariantList &params, Conn c)
{
    auto rows = std::make_unique<Rows>();
    Outcome o = run(sql, params, rows.get(), c, true);
    if (!o.ok) {
        // A failure of whatever kind drops the connection, and the next statement on it opens a
        // new one.
        if (c == Conn::Main)
            closeMain();
        else {
            QSqlDatabase::database(connectionName(c), false).close();
            setupOpen_ = false;
        }
        ReportError(o.error);
        return nullptr;
    }
    return rows;
}

// Returns the number of affected rows. 0 can also mean a failure, which has been reported but not
// thrown; use exec() where that difference matters.
int Gateway::ExecuteSql(const QString &sql, const QVariantList &params)
{
    Outcome o = run(sql, params, nullptr, Conn::Main);
    if (!o.ok) {
        ReportError(o.error + QLatin1Char(' ') + sql);
        return 0;
    }
    return o.affected;
}

// The first column of the first row as text, or an empty text for no row or an error. The three
// lookup methods share one result, so each call replaces the last one.
QString Gateway::LookupString(const QString &sql, const QVariantList &params)
{
    Outcome o = run(sql, params, &lookup_, Conn::Main, true);
    if (!o.ok) {
        if (!o.lost) {
            queryError(o.error);
            ReportError(o.error);
        }
        return QString();
    }
    if (lookup_.isEmpty())
        return QString();
    lookup_.first();
    const QVariant v = lookup_.value(0);
    // The text form of QVariant would put a T between day and time; this keeps the form in which
    // datetimes are stored.
    if (v.metaType().id() == QMetaType::QDateTime)
        return Dialect::isoDateTime(v.toDateTime());
    return v.toString();
}

// 0 stands for no row, an error and a stored zero alike.
double Gateway::LookupFloat(const QString &sql, const QVariantList &params)
{
    Outcome o = run(sql, params, &lookup_, Conn::Main, true);
    if (!o.ok) {
        if (!o.lost)
            ui().ShowInfo(o.error);
        return 0;
    }
    if (lookup_.isEmpty())
        return 0;
    lookup_.first();
    return lookup_.value(0).toDouble();
}

qint64 Gateway::LookupInteger(const QString &sql, const QVariantList &params)
{
    Outcome o = run(sql, params, &lookup_, Conn::Main, true);
    if (!o.ok) {
        if (!o.lost)
            ui().ShowInfo(o.error);
        return 0;
    }
    if (lookup_.isEmpty())
        return 0;
    lookup_.first();
    const QVariant v = lookup_.value(0);
    // The cast cuts the fraction off, so 2.7 gives 2, whereas QVariant would round it to 3.
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

// Throws on failure and so suits code inside a Transaction, where an overlooked error would let
// half the work be committed.
int Gateway::exec(const QString &sql, const QVariantList &params, Conn c)
{
    Outcome o = run(sql, params, nullptr, c);
    if (!o.ok)
        throw SqlFailure(o.error, sql, o.lost);
    return o.affected;
}

// Returns rows of its own, already placed on the first one, so value(0) can be read at once if
// there is a row.
Rows Gateway::query(const QString &sql, const QVariantList &params, Conn c)
{
    Rows r;
    Outcome o = run(sql, params, &r, c, true);
    if (!o.ok)
        throw SqlFailure(o.error, sql, o.lost);
    r.first();
    return r;
}

QVariant Gateway::value(const QString &sql, const QVariantList &params, Conn c)
{
    Rows r = query(sql, params, c);
    if (r.isEmpty())
        return {};
    return r.value(0);
}

// ---- SQL text helpers ------------------------------------------------------------

QString Gateway::QuoteSql(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString Gateway::SqlDate(const QDate &d) const
{
    // Both engines read this literal as a datetime at midnight (ISO, so no month/day
    // ambiguity); SQLite compares it as text with the stored ISO values.
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'");
}

QString Gateway::ProgramDateSql()
{
    return SqlDate(ProgramDate());
}

// Prefers the server's day, so that terminals with differing clocks agree. In file mode, or when
// the server cannot be asked, the day comes from the local clock.
QString Gateway::ServerDateSql()
{
    if (cfg_.serverMode) {
        const QVariant v = [&]() -> QVariant {
            try {
                return value(QStringLiteral("SELECT CURRENT_DATE"));
            } catch (const SqlFailure &) {
                return {};
            }
        }();
        if (v.isValid())
            return SqlDate(v.toDate().isValid() ? v.toDate() : v.toDateTime().date());
    }
    return SqlDate(clock_.today());
}

// ---- errors and the audit log -------------------------------------------------------

void Gateway::ReportError(const QString &message)
{
    // Reading the settings below may itself run into an error and report it. The flag ends that
    // circle, and such a nested error is dropped.
    if (inReport_)
        return;
    inReport_ = true;
    // Clears the flag on each way out, including the early return and an exception; otherwise
    // later errors would no longer be reported.
    struct Reset
    {
        bool &b;
        ~Reset() { b = false; }
    } reset{inReport_};
    const bool show = ReadSetting(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"),
                                  QStringLiteral("1"))
        == QLatin1String("1");
    const bool save = ReadSetting(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"),
                                  QStringLiteral("1"))
        == QLatin1String("1");
    if (show)
        ui().ShowError(message);
    if (!save)
        return;
    const QString dir = homePath(QStringLiteral("Errors"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/ErrorLog.Txt");
    const QDateTime now = clock_.now();
    const QString day = now.toString(QStringLiteral("dd.MM.yyyy"));
    IniFile f(path);
    bool ok = f.load();
    if (ok) {
        QString key = now.toString(QStringLiteral("HH:mm")) + QStringLiteral(" : ") + userCode;
        QString v = message;
        // A line break would split the entry, as an ini file keeps one value per line.
        v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // two errors in the same minute must not overwrite each other
        for (int i = 2; f.contains(day, key); ++i)
            key = now.toString(QStringLiteral("HH:mm")) + QStringLiteral(" : ") + userCode
                + QStringLiteral(" (%1)").arg(i);
        f.setValue(day, key, v);
        ok = f.save();
    }
    if (!ok) {
        // start a new file next time; this message is lost silently
        QFile::rename(path, dir + QLatin1Char('/') + day + QStringLiteral("ErrorLog.Txt"));
    }
}

// Adds an entry to LOG. A failure is shown but not thrown, so the action being logged goes on.
void Gateway::WriteAuditLog(const QString &table, const QString &recordNo, const QString &action,
                            const QString &change)
{
    QString ch = change;
    ch.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    const QDateTime now = clock_.now();
    // At most 15 characters: 5 of the user code, 8 of the computer name and the two brackets.
    const QString user = userCode.left(5) + QLatin1Char('(') + host_.computerName.left(8) + QLatin1Char(')');
    Outcome o = run(QStringLiteral("INSERT INTO LOG (TARIH, SAAT, %1, %2, ISLEM, KAYITNO, DEGISIKLIK) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(Dialect::q(QStringLiteral("TABLE")), Dialect::q(QStringLiteral("USER"))),
                    {QDateTime(now.date(), QTime(0, 0)), now.toString(QStringLiteral("HH:mm")), table.left(15), user,
                     action.left(25), recordNo.left(25), ch.left(100)},
                    nullptr, Conn::Main);
    if (!o.ok)
        ui().ShowPlain(o.error);
}

// ---- transactions ------------------------------------------------------------------

Transaction::Transaction(Gateway &g, Conn c)
    : g_(g)
    , c_(c)
{
    g_.beginTransaction(c_);
}

// Rolls back when commit() was not reached, by an exception or an early return. No SqlFailure
// leaves it, because endTransaction catches that of the ROLLBACK.
Transaction::~Transaction()
{
    if (!done_)
        g_.endTransaction(c_, false);
}

void Transaction::commit()
{
    // Set before the call, so that a COMMIT that throws does not make the destructor end the same
    // level a second time.
    done_ = true;
    g_.endTransaction(c_, true);
}

void Gateway::beginTransaction(Conn c)
{
    // Only the outermost level sends a BEGIN; inner ones just count.
    if (txDepth_++ > 0)
        return;
    txAbort_ = false;
    // IMMEDIATE takes SQLite's write lock at the start. A plain BEGIN would take it at the first
    // write, which can fail halfway when another program has written in between.
    exec(dialect().isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), {}, c);
}

void Gateway::endTransaction(Conn c, bool commit)
{
    if (txDepth_ <= 0)
        return;
    // Remembered until the outermost level ends, since an inner level cannot be undone alone.
    if (!commit)
        txAbort_ = true;
    if (--txDepth_ > 0)
        return;
    // Example: an inner level ends without commit, which sets the mark and lowers the depth from 2
    // to 1. The outer commit lowers it to 0, finds the mark and sends ROLLBACK.
    if (commit && !txAbort_) {
        exec(QStringLiteral("COMMIT"), {}, c);
        return;
    }
    try {
        exec(QStringLiteral("ROLLBACK"), {}, c);
    } catch (const SqlFailure &) {
        // the connection is gone; the server has dropped the transaction with it
    }
    txAbort_ = false;
    // The outer caller asked for a commit and must learn that its work was undone.
    if (commit)
        throw SqlFailure(QStringLiteral("İşlem geri alındı"), QString());
}

} // namespace zadu
