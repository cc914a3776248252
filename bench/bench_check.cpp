// The current check growing to 200 lines by product touches, with the totals after each
// touch; the cost of the totals alone; and the statements a SaveCheck sends.

#include "benchdb.h"
#include "check/tfdm.h"

#include <QElapsedTimer>

using namespace zadu;
using namespace zadu::bench;

namespace {

// Serves both as the number of products open() inserts and as the number of touches, with ids 1 to
// kLines, so each touch of a fresh check names a different product.
constexpr int kLines = 200;

// dm is declared last because it is built from the database, the session and the rights: members
// are destroyed in reverse order, so it goes before them.
struct CheckBench
{
    std::unique_ptr<BenchDb> b;
    Session login;
    AllowAllRights rights;
    std::unique_ptr<TFDM> dm;

    // Returns false before anything else is set up when the engine cannot be opened; dm is then
    // null and the caller must skip.
    bool open(Engine e)
    {
        b = BenchDb::open(e);
        if (!b)
            return false;
        b->db->SetProgramDate(QDate(2026, 12, 15));
        login.department = QStringLiteral("10");
        login.waiter = QStringLiteral("G1");
        login.cashier = QStringLiteral("K1");
        // Prices rise by 0.25 per product, from 1.25 for id 1 to 51.00 for id 200, so no two
        // products cost the same.
        for (int i = 1; i <= kLines; ++i)
            b->db->exec(QStringLiteral("INSERT INTO STOK (STOKID, ADI, TURU, SFIYAT1, GGRUP) VALUES (?, ?, 'Mamul', ?, 'YI')"),
                        {i, QStringLiteral("Ürün %1").arg(i), 1.0 + i * 0.25});
        dm = std::make_unique<TFDM>(*b->db, login, rights);
        return true;
    }
    // A new cash check with kLines lines, each added by a touch.
    void fill()
    {
        // The check of the previous iteration is still loaded here, even after a SaveCheck, so it
        // is dropped before a new one is opened.
        dm->UnloadCheck();
        dm->openCashCheck();
        for (int i = 1; i <= kLines; ++i)
            dm->AddProduct(i);
    }
};

void BM_TouchesTo200Lines(benchmark::State &state)
{
    const Engine e = Engine(state.range(0));
    CheckBench c;
    if (!c.open(e)) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    qint64 touches = 0, statements = 0;
    for (auto _ : state) {
        // Dropping the old check, opening the new one and reading the statement counter stay
        // outside the measured time.
        state.PauseTiming();
        c.dm->UnloadCheck();
        c.dm->openCashCheck();
        const qint64 before = c.b->db->statementCount();
        state.ResumeTiming();
        for (int i = 1; i <= kLines; ++i)
            c.dm->AddProduct(i); // one product query, the price rule and the totals
        state.PauseTiming();
        statements += c.b->db->statementCount() - before;
        touches += kLines;
        state.ResumeTiming();
    }
    // kIsRate divides the touches by the measured time and kInvert turns that into time per touch:
    // 2000 touches in 0.1 s give 0.00005 s, or 50 us.
    state.counters["us/touch"] = benchmark::Counter(double(touches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::OneK::kIs1000);
    state.counters["statements/touch"] = double(statements) / double(touches);
    state.counters["lines"] = c.dm->lineCount();
}

// Runs on SQLite only and takes no engine argument; the check is filled once, so each iteration
// recalculates the same lines.
void BM_TotalsOf200Lines(benchmark::State &state)
{
    CheckBench c;
    if (!c.open(Engine::SQLite)) {
        state.SkipWithError("engine not available");
        return;
    }
    c.fill();
    for (auto _ : state)
        c.dm->AdisyonToplamHesapla();
    state.counters["lines"] = c.dm->lineCount();
}

// Every iteration saves a newly filled check, so this is the cost of a first save with all its
// lines; BM_TouchAndSave measures repeated saves of one check.
void BM_SaveCheckOf200Lines(benchmark::State &state)
{
    const Engine e = Engine(state.range(0));
    CheckBench c;
    if (!c.open(e)) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.fill();
        state.ResumeTiming();
        c.dm->SaveCheck();
        statements += c.dm->lastSaveStatements();
    }
    state.counters["statements/save"] = double(statements) / double(state.iterations());
}

// One more touch on a saved 200-line check, then SaveCheck: what a waiter's save costs.
void BM_TouchAndSave(benchmark::State &state)
{
    const Engine e = Engine(state.range(0));
    CheckBench c;
    if (!c.open(e)) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    // Filled and saved once before the loop, so that the first measured save already finds the
    // check stored.
    c.fill();
    c.dm->SaveCheck();
    qint64 statements = 0;
    int i = 0;
    for (auto _ : state) {
        // The index wraps inside the product ids: i = 0 touches product 1, i = 199 product 200 and
        // i = 200 product 1 again. The touch is timed, but its own statements are not in the
        // counter, which sums the saves only.
        c.dm->AddProduct(1 + (i++ % kLines)); // merges into an existing line
        c.dm->SaveCheck();
        statements += c.dm->lastSaveStatements();
    }
    state.counters["statements/save"] = double(statements) / double(state.iterations());
}

} // namespace

// The argument is the Engine value itself, which the benchmark casts back.
BENCHMARK(BM_TouchesTo200Lines)->Arg(int(Engine::SQLite))->Arg(int(Engine::PostgreSQL))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalsOf200Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveCheckOf200Lines)->Arg(int(Engine::SQLite))->Arg(int(Engine::PostgreSQL))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchAndSave)->Arg(int(Engine::SQLite))->Arg(int(Engine::PostgreSQL))->Unit(benchmark::kMillisecond);

ZADU_BENCH_MAIN();
