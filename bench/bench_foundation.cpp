// Cost of the gateway's basic operations on both engines: time and statements per call.
#include "benchdb.h"

using namespace zadu;
using namespace zadu::bench;

namespace {

// Opens a database for this run and hands its gateway to fn. The database lives in this frame, so
// fn must not keep the reference after it returns. Without the engine, fn is not called at all.
template<typename Fn>
void runOn(benchmark::State &state, Fn fn)
{
    const Engine e = state.range(0) == 0 ? Engine::SQLite : Engine::PostgreSQL;
    auto b = BenchDb::open(e);
    if (!b) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    fn(state, *b->db);
}

void ReadSettingCached(benchmark::State &state)
{
    runOn(state, [](benchmark::State &s, Gateway &g) {
        // This first read fills the cache before counting starts, so the loop measures repeated
        // reads only.
        g.ReadSetting("Printer", "Kagit", "40");
        const qint64 before = g.statementCount();
        for (auto _ : s)
            benchmark::DoNotOptimize(g.ReadSetting("Printer", "Kagit", "40"));
        reportStatements(s, before, g.statementCount());
    });
}

void ReadSettingUncached(benchmark::State &state)
{
    runOn(state, [](benchmark::State &s, Gateway &g) {
        g.ReadSetting("Printer", "Kagit", "40");
        const qint64 before = g.statementCount();
        for (auto _ : s) {
            // Emptying the cache in every pass forces the next read back to the database. The
            // clearing itself is inside the timed part.
            g.ClearSettingsCache();
            benchmark::DoNotOptimize(g.ReadSetting("Printer", "Kagit", "40"));
        }
        reportStatements(s, before, g.statementCount());
    });
}

void NextCounter(benchmark::State &state)
{
    runOn(state, [](benchmark::State &s, Gateway &g) {
        // One call before the count keeps any work of a counter's first use out of the average.
        g.NextCounter("ADISYON");
        const qint64 before = g.statementCount();
        for (auto _ : s)
            benchmark::DoNotOptimize(g.NextCounter("ADISYON"));
        reportStatements(s, before, g.statementCount());
    });
}

void OpenQueryOneRow(benchmark::State &state)
{
    runOn(state, [](benchmark::State &s, Gateway &g) {
        // Gives the query below exactly one row to find; the insert precedes the count.
        g.ExecuteSql("INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'DOLAR')");
        const qint64 before = g.statementCount();
        for (auto _ : s)
            benchmark::DoNotOptimize(g.OpenQuery("SELECT KODU, ADI FROM DOVIZ WHERE KODU = ?", {"USD"}));
        reportStatements(s, before, g.statementCount());
    });
}

} // namespace

// 0 is SQLite and 1 PostgreSQL, as runOn reads them. With no Unit given, times are in nanoseconds.
BENCHMARK(ReadSettingCached)->Arg(0)->Arg(1);
BENCHMARK(ReadSettingUncached)->Arg(0)->Arg(1);
BENCHMARK(NextCounter)->Arg(0)->Arg(1);
BENCHMARK(OpenQueryOneRow)->Arg(0)->Arg(1);

ZADU_BENCH_MAIN()
