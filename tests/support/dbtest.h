#pragma once

// Database test fixture: every test written with TEST_P on DbTest (or a subclass) runs
// once on SQLite (a temporary file) and once on PostgreSQL (a fresh temporary database
// on the server named by ZADU_TEST_PG, a libpq connection string). Without that
// variable the PostgreSQL leg is skipped, unless CI=true, where it fails.

#include "db/clock.h"
#include "db/gateway.h"
#include "scriptedui.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zadu::test {

struct PgServer
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString user = QStringLiteral("postgres");
    QString password;
    bool configured = false;
    static const PgServer &fromEnv();
};

// A database of its own for one test: created on construction, dropped on destruction.
class TestDatabase
{
public:
    TestDatabase(Engine e, const QString &dir);
    ~TestDatabase();
    DbConfig config() const { return cfg_; }
    bool ok() const { return ok_; }
    QString error() const { return error_; }

private:
    Engine engine_;
    DbConfig cfg_;
    bool ok_ = false;
    QString error_;
};

class DbTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A second terminal on the same database (its own gateway, computer name and Ui).
    std::unique_ptr<Gateway> otherTerminal(const QString &computerName, ScriptedUi &ui);

    // Creates the registered tables; called by SetUp unless createTables is false.
    bool createTables = true;

    QTemporaryDir home;
    ManualClock clock;
    ScriptedUi ui;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Gateway> db;
    Engine engine() const { return GetParam(); }
};

std::string engineName(const ::testing::TestParamInfo<Engine> &info);

} // namespace zadu::test

#define ZADU_DB_TEST_SUITE(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             ::testing::Values(::zadu::Engine::SQLite, ::zadu::Engine::PostgreSQL), \
                             ::zadu::test::engineName)
