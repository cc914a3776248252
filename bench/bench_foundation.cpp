// Cost of the gateway's basic operations on both engines: time and statements per call.
#include "benchdb.h"

#include "db/inifile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::bench;

namespace {

// Measures single gateway calls and ini file handling. The gateway benchmarks pass a lambda to one
// helper, which opens the engine chosen by the first argument (0 is SQLite, otherwise PostgreSQL),
// skips the run if it is not available, and hands over the gateway. Each lambda makes its
// preparing call first, reads the statement count, loops, and reports the difference, so
// preparation is never counted. The ini benchmark needs no database and takes a section count as
// its argument instead.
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
        // Fills the cache before counting starts, so the loop sees only repeated reads.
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
            // Clearing is inside the timed loop, so the figure covers emptying the cache as well
            // as the read that follows.
            g.ClearSettingsCache();
            benchmark::DoNotOptimize(g.ReadSetting("Printer", "Kagit", "40"));
        }
        reportStatements(s, before, g.statementCount());
    });
}

void NextCounter(benchmark::State &state)
{
    runOn(state, [](benchmark::State &s, Gateway &g) {
        // The first call is left out of the count, so that any work done only once does not
        // distort the average.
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
        // Gives the query exactly one row to return; without it the loop would time an empty
        // result.
        g.ExecuteSql("INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'DOLAR')");
        const qint64 before = g.statementCount();
        for (auto _ : s)
            benchmark::DoNotOptimize(g.OpenQuery("SELECT KODU, ADI FROM DOVIZ WHERE KODU = ?", {"USD"}));
        reportStatements(s, before, g.statementCount());
    });
}

// Loading and saving an ini file of n sections: the time grows with n, not n squared.
void IniFileLoadAndSave(benchmark::State &state)
{
    const int sections = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("big.Ini");
    {
        // The inner block closes the file before the loop reads it, so buffered text is on disk by
        // then. Section 0 is written as [S0], k=0 and a note line.
        QByteArray text;
        for (int i = 0; i < sections; ++i)
            text += "[S" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n; note\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        f.write(text);
    }
    for (auto _ : state) {
        // A new object in each pass forces the file to be parsed again.
        IniFile ini(path);
        ini.load();
        // Changes a key in the middle, S500 of 1000 sections, so finding the section is part of
        // the cost.
        ini.setValue("S" + QString::number(sections / 2), "k", "x");
        ini.setValue("NEW", "k", "1");
        ini.save();
    }
    state.counters["sections"] = sections;
}

} // namespace

// Sizes rise tenfold: linear work should take about ten times longer at each step, quadratic work
// about a hundred times.
BENCHMARK(IniFileLoadAndSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSettingCached)->Arg(0)->Arg(1);
BENCHMARK(ReadSettingUncached)->Arg(0)->Arg(1);
BENCHMARK(NextCounter)->Arg(0)->Arg(1);
BENCHMARK(OpenQueryOneRow)->Arg(0)->Arg(1);

ZADU_BENCH_MAIN()
