// The sales analysis over archived checks on both engines: "Hazırla" (the summing
// statement over the line view) and the pivot of its rows, for a month and for a year
// of 600 checks of 10 lines a day (about 220,000 checks and 2.2 million lines). Time,
// statements and rows per run.
#include "benchdb.h"

#include "dayendfixture.h"
#include "reports/dayendtables.h"
#include "reports/posanalysis.h"

#include <QElapsedTimer>

using namespace zadu;
using namespace zadu::bench;

namespace {

// Fills an archive of generated checks, then times the analysis query and the pivot built from its
// rows. Rows are produced inside the database by recursive queries, one transaction for each day,
// counting back from this fixed date. The same date ends the period asked for, so the analysis
// covers exactly the days that were filled. Filling happens once before the loop, and the two
// stages are timed apart with their averages reported as counters.
const QDate kLastDay(2026, 12, 31);

// The text must bring its own quotes, because it is placed in the statement as it is: '2026-12-31
// 00:00:00' stays so on SQLite and is wrapped in a CAST on PostgreSQL.
QString dateLiteral(Gateway &g, const QString &text)
{
    return g.dialect().isSqlite() ? text : QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(text);
}

// Archived checks: `checks` a day on `days` days up to kLastDay, opened at hours 10 to 22,
// ten lines each (five food, five drink).
void fillArchive(Gateway &g, int checks, int days)
{
    for (int d = 0; d < days; ++d) {
        Transaction tx(g);
        const QDate day = kLastDay.addDays(-d);
        // Gives each day its own block of keys: with 600 checks, day 0 has 1000000 to 1000599 and
        // day 1 starts at 1000600.
        const qint64 base = 1000000 + qint64(d) * checks;
        const QString ymd = day.toString(QStringLiteral("yyyy-MM-dd"));
        const QString opened = g.dialect().isSqlite()
            ? QStringLiteral("'%1 ' || printf('%02d', 10 + I % 13) || ':15:00'").arg(ymd)
            : QStringLiteral("CAST('%1' AS TIMESTAMP) + (10 + I % 13) * INTERVAL '1 hour'")
                  .arg(ymd);
        // N runs from 0 to checks - 1, hence the bound value checks - 1. Date and opening time go
        // in through one two-argument arg call, so the %02d inside the time text is not taken for
        // a placeholder. The total of 225 must match the lines below: 5 x 40 + 5 x 5.
        g.exec(QStringLiteral(
                   "INSERT INTO FISARSIV (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, TUR, "
                   "GARSONKODU, "
                   "KISI, STOPLAM, TOPLAM, ONAKIT, FISLI) "
                   "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                   "SELECT ? + I, CASE WHEN I % 3 = 0 THEN '2' ELSE '1' END, 'Z' || CAST(I AS "
                   "VARCHAR(10)), "
                   "%1, %2, %2, 'SATIS', '01', 2, 225, 225, 225, 1 FROM N")
                   .arg(dateLiteral(g, QStringLiteral("'%1 00:00:00'").arg(ymd)), opened),
               {checks - 1, base});
        // The cross join gives each check ten lines, J from 0 to 9; the same base ties them to the
        // checks just inserted.
        g.exec(QStringLiteral(
                   "INSERT INTO FSSTRARV (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, TUTAR, INDORAN, "
                   "GGRUP, YAZ, SIP, H) "
                   "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?), "
                   "L(J) AS (SELECT 0 UNION ALL SELECT J + 1 FROM L WHERE J < 9) "
                   "SELECT ? + I, CASE WHEN J < 5 THEN 1 ELSE 2 END, 1, "
                   "CASE WHEN J < 5 THEN 40 ELSE 5 END, CASE WHEN J < 5 THEN 40 ELSE 5 END, 0, "
                   "CASE WHEN J < 5 THEN 'Y' ELSE 'I' END, 1, 1, 0 FROM N CROSS JOIN L"),
               {checks - 1, base});
        tx.commit();
    }
    // Refreshes the planner's statistics after the bulk load, so that PostgreSQL plans for the
    // real table sizes.
    if (!g.dialect().isSqlite())
        g.exec(QStringLiteral("ANALYZE"));
}

void Prepare(benchmark::State &state)
{
    registerDayEndTables();
    const Engine e = state.range(0) == 0 ? Engine::SQLite : Engine::PostgreSQL;
    auto b = BenchDb::open(e);
    if (!b) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    Gateway &g = *b->db;
    test::seedRestaurant(g);
    const int days = int(state.range(1));
    const int checks = int(state.range(2));
    fillArchive(g, checks, days);
    PosAnalysis a(g);
    double prepareSeconds = 0, pivotSeconds = 0;
    int rows = 0, statements = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Both ends count, hence days - 1: 30 days run from 2 to 31 December.
        const Rows r = a.prepare(kLastDay.addDays(-(days - 1)), kLastDay, QStringLiteral("01"));
        prepareSeconds += t.nsecsElapsed() / 1e9;
        // Restarted so that the pivot time does not include the query.
        t.restart();
        const Pivot p = buildPivot(r, PivotLayout::standard());
        pivotSeconds += t.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(p.total);
        // Overwritten in each pass, so these two counters show the last run and are not divided
        // below.
        rows = r.count();
        statements = a.lastStatements();
    }
    const double n = double(state.iterations());
    state.counters["checks"] = double(days) * checks;
    state.counters["lines"] = double(days) * checks * 10;
    state.counters["rows"] = rows;
    state.counters["statements/iter"] = statements;
    state.counters["prepare_s"] = prepareSeconds / n;
    state.counters["pivot_ms"] = pivotSeconds * 1e3 / n;
}

} // namespace

// engine (0 SQLite, 1 PostgreSQL), days, checks a day.
BENCHMARK(Prepare)
    ->Args({0, 30, 600})
    ->Args({1, 30, 600})
    ->Args({0, 365, 600})
    ->Args({1, 365, 600})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

ZADU_BENCH_MAIN()
