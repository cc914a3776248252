/*
 * Gives each parameterised test its own database and a gateway on it, on SQLite or PostgreSQL.
 * Set-up builds a database description for the engine, hands its configuration to the gateway and,
 * if asked, creates the tables. For PostgreSQL, server details are read once from the environment,
 * and databases are created and dropped through one shared administrative connection. Tear-down
 * releases the gateway before the database.
 */
#include "dbtest.h"
#include "db/schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zadu::test {

// The static is filled on the first call, so later changes to the variable in the same process
// have no effect.
const PgServer &PgServer::fromEnv()
{
    static PgServer s = [] {
        PgServer p;
        const QString conn = qEnvironmentVariable("ZADU_TEST_PG");
        if (conn.trimmed().isEmpty())
            return p;
        p.configured = true;
        for (const QString &part : conn.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int eq = part.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            // For "host=db1 port=5433", the second part splits at index 4 into "port" and "5433".
            // Unknown keys are ignored, and keys left out keep the defaults of the struct.
            const QString k = part.left(eq), v = part.mid(eq + 1);
            if (k == QLatin1String("host"))
                p.host = v;
            else if (k == QLatin1String("port"))
                p.port = v.toInt();
            else if (k == QLatin1String("user"))
                p.user = v;
            else if (k == QLatin1String("password"))
                p.password = v;
        }
        return p;
    }();
    return s;
}

namespace {
QAtomicInt dbCounter;

bool adminExec(const PgServer &s, const QString &sql, QString *error)
{
    const QString name = QStringLiteral("zadu_test_admin");
    bool ok;
    {
        // The named connection stays registered and open between calls, so the settings below take
        // effect only when it has to be opened.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        // CREATE DATABASE needs a session on some existing database, and a session cannot drop the
        // database it is connected to.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.isOpen() && !db.open()) {
            *error = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        // Hides the notice that DROP DATABASE IF EXISTS gives when there is nothing to drop.
        q.exec(QStringLiteral("SET client_min_messages = warning"));
        ok = q.exec(sql);
        if (!ok)
            *error = q.lastError().text();
    }
    return ok;
}
} // namespace

TestDatabase::TestDatabase(Engine e, const QString &dir)
    : engine_(e)
{
    if (e == Engine::SQLite) {
        cfg_.serverMode = false;
        cfg_.filePath = dir + QStringLiteral("/DB/test.db");
        ok_ = true;
        return;
    }
    const PgServer &s = PgServer::fromEnv();
    // Process id plus counter keeps parallel test processes apart: process 4321 gets zadu_t4321_0
    // first, then zadu_t4321_1. Lower-case letters, digits and underscores need no quoting in the
    // SQL below.
    const QString name = QStringLiteral("zadu_t%1_%2").arg(QCoreApplication::applicationPid()).arg(dbCounter.fetchAndAddRelaxed(1));
    cfg_.serverMode = true;
    cfg_.serverName = s.host + QLatin1Char(':') + QString::number(s.port);
    cfg_.loginName = s.user;
    cfg_.password = s.password;
    cfg_.databaseName = name;
    cfg_.setupDatabaseName = name + QStringLiteral("_setup");
    // Dropping first clears leftovers from an earlier process with the same id. The chain stops at
    // the first failure, so error_ describes that one.
    ok_ = adminExec(s, QStringLiteral("DROP DATABASE IF EXISTS ") + name, &error_)
        && adminExec(s, QStringLiteral("CREATE DATABASE ") + name, &error_)
        && adminExec(s, QStringLiteral("DROP DATABASE IF EXISTS ") + cfg_.setupDatabaseName, &error_)
        && adminExec(s, QStringLiteral("CREATE DATABASE ") + cfg_.setupDatabaseName, &error_);
}

TestDatabase::~TestDatabase()
{
    if (engine_ != Engine::PostgreSQL || !ok_)
        return;
    QString err;
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    adminExec(PgServer::fromEnv(), QStringLiteral("DROP DATABASE IF EXISTS ") + cfg_.databaseName + QStringLiteral(" WITH (FORCE)"), &err);
    adminExec(PgServer::fromEnv(), QStringLiteral("DROP DATABASE IF EXISTS ") + cfg_.setupDatabaseName + QStringLiteral(" WITH (FORCE)"), &err);
}

void DbTest::SetUp()
{
    // Both outcomes leave SetUp before anything is built; TearDown still runs and resets null
    // pointers.
    if (engine() == Engine::PostgreSQL && !PgServer::fromEnv().configured) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "CI=true but ZADU_TEST_PG is not set: the PostgreSQL leg cannot run";
        GTEST_SKIP() << "ZADU_TEST_PG not set: PostgreSQL leg skipped";
    }
    ASSERT_TRUE(home.isValid());
    database = std::make_unique<TestDatabase>(engine(), home.path());
    ASSERT_TRUE(database->ok()) << database->error().toStdString();
    Host h{QStringLiteral("KASA1"), QStringLiteral("tester")};
    db = std::make_unique<Gateway>(home.path(), h, clock, ui);
    db->useConfig(database->config());
    if (createTables) {
        QString err;
        ASSERT_TRUE(CreateMissingTables(*db, &err)) << err.toStdString();
    }
}

void DbTest::TearDown()
{
    db.reset();
    database.reset();
}

std::unique_ptr<Gateway> DbTest::otherTerminal(const QString &computerName, ScriptedUi &otherUi)
{
    Host h{computerName, QStringLiteral("tester2")};
    // Shares the folder, clock and configuration of the first gateway, so it relies on SetUp
    // having made the database.
    auto g = std::make_unique<Gateway>(home.path(), h, clock, otherUi);
    g->useConfig(database->config());
    return g;
}

std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace zadu::test
