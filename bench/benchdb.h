#pragma once

// A database for a benchmark on one engine: SQLite in a temporary file, or a fresh
// PostgreSQL database on the server named by ZADU_TEST_PG. Counters report statements
// per iteration next to the time per iteration.

#include "db/schema.h"
#include "support/dbtest.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace zadu::bench {

struct BenchDb
{
    QTemporaryDir home;
    ManualClock clock;
    test::ScriptedUi ui;
    std::unique_ptr<test::TestDatabase> database;
    std::unique_ptr<Gateway> db;

    // Null when the engine is not available (PostgreSQL without ZADU_TEST_PG).
    static std::unique_ptr<BenchDb> open(Engine e)
    {
        if (e == Engine::PostgreSQL && !test::PgServer::fromEnv().configured)
            return nullptr;
        auto b = std::make_unique<BenchDb>();
        b->database = std::make_unique<test::TestDatabase>(e, b->home.path());
        if (!b->database->ok())
            return nullptr;
        b->db = std::make_unique<Gateway>(b->home.path(), Host{QStringLiteral("KASA1"), QStringLiteral("bench")},
                                          b->clock, b->ui);
        b->db->useConfig(b->database->config());
        QString err;
        if (!CreateMissingTables(*b->db, &err))
            return nullptr;
        return b;
    }
};

inline const char *engineLabel(Engine e)
{
    return e == Engine::SQLite ? "sqlite" : "postgres";
}

// Adds the statements-per-iteration counter.
inline void reportStatements(benchmark::State &state, qint64 before, qint64 after)
{
    state.counters["statements/iter"] = benchmark::Counter(double(after - before) / double(state.iterations()));
}

} // namespace zadu::bench

#define ZADU_BENCH_MAIN()                                                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        ::benchmark::Initialize(&argc, argv);                                                      \
        ::benchmark::RunSpecifiedBenchmarks();                                                     \
        ::benchmark::Shutdown();                                                                   \
        return 0;                                                                                  \
    }
