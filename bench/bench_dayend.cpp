// Day end on both engines: the Z report of a busy day (600 checks of 10 lines, and
// 12,000 checks as a stress case), the archiving of old checks over half a year and
// a year, and the X report of the same days. Time and statements per run; the
// "us/check" counter shows whether the cost grows linearly with the day's checks.
#include "benchdb.h"

#include "dayendfixture.h"
#include "reports/dayendtables.h"
#include "reports/xreport.h"
#include "reports/zreport.h"

#include <QMap>

using namespace zadu;
using namespace zadu::bench;

namespace {

// The program date of every run: the X and Z reports work on checks of this day, while ArchiveOld
// fills the days before it.
const QDate kDay(2026, 12, 15);

// Only PostgreSQL gets the cast. In SQLite, TIMESTAMP has numeric affinity, so the cast would keep
// just the leading number of the text: '2026-12-15 00:00:00' would become 2026.
QString dateLiteral(Gateway &g, const QString &expr)
{
    return g.dialect().isSqlite() ? expr : QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(expr);
}

// checks closed checks of 10 lines (food and drink) on each of `days` days ending on
// lastDay, keys from firstKey on; written by a few set statements.
void fillDays(Gateway &g, int checks, int days, const QDate &lastDay, qint64 firstKey)
{
    // One transaction over all days spares a commit per statement and leaves no partly filled days
    // if a statement throws.
    Transaction tx(g);
    for (int d = 0; d < days; ++d) {
        const QDate day = lastDay.addDays(-d);
        // Each day gets its own block of keys, so days never share one: with 40 checks a day from
        // 1000000 on, the third day (d = 2) has 1000080 to 1000119. The widening to qint64 comes
        // before the multiplication, so the product cannot overflow an int.
        const qint64 base = firstKey + qint64(d) * checks;
        const QString date = dateLiteral(g, QStringLiteral("'%1 00:00:00'").arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
        const QString closed = dateLiteral(g, QStringLiteral("'%1 12:30:00'").arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
        // The recursion counts from 0 to checks - 1, and its first row exists whatever the bound,
        // so checks must be at least 1. Every twentieth check is PERSONEL (30 of 600); even ones
        // are paid through ONAKIT and odd ones through OKK. The total of 225 is fixed here and has
        // to match the lines inserted below: five at 40 and five at 5.
        g.exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, KSAATI, TUR, GARSONKODU, KISI, "
                              "STOPLAM, INDTOPLAM, INDTUTAR, SERVISTUTAR, TOPLAM, ONAKIT, OKK, OACIK, FISLI) "
                              "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                              "SELECT ? + I, '1', 'Z' || CAST(I AS VARCHAR(10)), %1, %2, "
                              "CASE WHEN I % 20 = 0 THEN 'PERSONEL' ELSE 'SATIS' END, '01', 2, "
                              "225, 0, 0, 0, 225, CASE WHEN I % 2 = 0 THEN 225 ELSE 0 END, "
                              "CASE WHEN I % 2 = 1 THEN 225 ELSE 0 END, 0, 1 FROM N")
                   .arg(date, closed),
               {checks - 1, base});
        // Follows the headers, as a line needs its check. The cross join gives every check the
        // lines J = 0 to 9, the first five of product 1 and the rest of product 2, under the same
        // keys as the headers.
        g.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, TUTAR, INDORAN, GGRUP, YAZ, SIP, H) "
                              "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?), "
                              "L(J) AS (SELECT 0 UNION ALL SELECT J + 1 FROM L WHERE J < 9) "
                              "SELECT ? + I, CASE WHEN J < 5 THEN 1 ELSE 2 END, 1, "
                              "CASE WHEN J < 5 THEN 40 ELSE 5 END, CASE WHEN J < 5 THEN 40 ELSE 5 END, 0, "
                              "CASE WHEN J < 5 THEN 'Y' ELSE 'I' END, 1, 1, 0 FROM N CROSS JOIN L"),
               {checks - 1, base});
    }
    tx.commit();
}

// Opens the engine chosen by the first argument (0 SQLite, 1 PostgreSQL), with the day-end tables
// registered before the database is opened. The clock is set to 23:00 of the business day, after
// the 12:30 closing time that fillDays writes. On failure it marks the run as skipped and returns
// null, so callers must return at once.
std::unique_ptr<BenchDb> openDay(benchmark::State &state)
{
    registerDayEndTables();
    const Engine e = state.range(0) == 0 ? Engine::SQLite : Engine::PostgreSQL;
    auto b = BenchDb::open(e);
    if (!b) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    state.SetLabel(engineLabel(e));
    test::seedRestaurant(*b->db);
    b->db->SetProgramDate(kDay);
    b->clock.set(QDateTime(kDay, QTime(23, 0)));
    return b;
}

// Call it after the loop, when iterations() is final. The seconds cover all iterations: 0.36 s for
// 3 iterations of 600 checks is 200 us per check.
void perCheck(benchmark::State &state, qint64 before, Gateway &g, double checks, double seconds)
{
    reportStatements(state, before, g.statementCount());
    state.counters["checks"] = checks;
    state.counters["us/check"] = benchmark::Counter(seconds * 1e6 / checks / double(state.iterations()));
}

void ZReportDay(benchmark::State &state)
{
    auto b = openDay(state);
    if (!b)
        return;
    Gateway &g = *b->db;
    const int checks = int(state.range(1));
    qint64 statements = 0;
    double seconds = 0;
    QMap<QString, double> stepMs;
    for (auto _ : state) {
        state.PauseTiming();
        // The archive and voucher tables are emptied so that the row counts after the report
        // belong to this iteration alone. The working tables are not cleared here: the loop counts
        // on the previous closeDay having moved its checks out, since fillDays uses the same keys
        // again.
        g.exec(QStringLiteral("DELETE FROM FISARSIV"));
        g.exec(QStringLiteral("DELETE FROM FSSTRARV"));
        g.exec(QStringLiteral("DELETE FROM DEPOFIS"));
        g.exec(QStringLiteral("DELETE FROM DEPOFISISL"));
        fillDays(g, checks, 1, kDay, 1000000);
        // ZADU_BENCH_EXPLAIN=1: PostgreSQL writes the plan and the timing of each statement
        // of the Z report over 3 ms to its server log (auto_explain; needs a superuser).
        if (qEnvironmentVariableIsSet("ZADU_BENCH_EXPLAIN") && !g.dialect().isSqlite()) {
            g.exec(QStringLiteral("LOAD 'auto_explain'"));
            g.exec(QStringLiteral("SET auto_explain.log_min_duration = 3"));
            g.exec(QStringLiteral("SET auto_explain.log_analyze = on"));
            g.exec(QStringLiteral("SET auto_explain.log_nested_statements = on"));
        }
        // Read after the filling and the session settings, so that only the statements of the
        // report are counted.
        const qint64 before = g.statementCount();
        QElapsedTimer t;
        state.ResumeTiming();
        t.start();
        ZReport z(g, {QStringLiteral("1"), QStringLiteral("BENCH"), 1, false});
        // Where the time goes: the time from the previous named point to each point.
        qint64 last = 0;
        // Points reached at 2 ms and 5 ms are booked as 2 and 3 ms. The first share includes
        // constructing the report, and time after the last point appears only in the overall
        // figure. Sums run over all iterations and are averaged after the loop.
        z.onStep = [&](const QString &point) {
            const qint64 now = t.nsecsElapsed();
            stepMs[point] += (now - last) / 1e6;
            last = now;
        };
        if (!z.closeDay({QStringLiteral("X")}) || z.archivedChecks() != checks)
            state.SkipWithError("Z report failed");
        seconds += t.nsecsElapsed() / 1e9;
        statements += g.statementCount() - before;
        state.PauseTiming();
        // Each check has ten lines, and each line must give one voucher line and one archive line,
        // so 600 checks need 6000 rows in both tables. The counting is neither timed nor included
        // in the statements.
        if (g.value(QStringLiteral("SELECT COUNT(*) FROM DEPOFISISL")).toLongLong() != qint64(checks) * 10
            || g.value(QStringLiteral("SELECT COUNT(*) FROM FSSTRARV")).toLongLong() != qint64(checks) * 10)
            state.SkipWithError("the Z report did not write every voucher and archive line");
        state.ResumeTiming();
    }
    for (auto it = stepMs.cbegin(); it != stepMs.cend(); ++it)
        state.counters[("ms:" + it.key()).toStdString()] = it.value() / double(state.iterations());
    state.counters["statements/iter"] = double(statements) / double(state.iterations());
    state.counters["checks"] = checks;
    state.counters["us/check"] = seconds * 1e6 / checks / double(state.iterations());
}

void XReportDay(benchmark::State &state)
{
    auto b = openDay(state);
    if (!b)
        return;
    Gateway &g = *b->db;
    const int checks = int(state.range(1));
    // Filled once, before the statement counter and the timer start; every iteration then builds
    // the report from the same data.
    fillDays(g, checks, 1, kDay, 1000000);
    XReportRequest r;
    r.department = QStringLiteral("1");
    const qint64 before = g.statementCount();
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        XReport x(g, r);
        if (!x.build())
            state.SkipWithError("no report");
        benchmark::DoNotOptimize(x.lines());
    }
    perCheck(state, before, g, checks, t.nsecsElapsed() / 1e9);
}

// Times ArchiveOldChecks on 40 checks a day: 182 days make 7280 checks and 365 days 14600, so a
// similar us/check in both means linear cost.
void ArchiveOld(benchmark::State &state)
{
    auto b = openDay(state);
    if (!b)
        return;
    Gateway &g = *b->db;
    const int days = int(state.range(1));
    const int perDay = 40;
    double seconds = 0;
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.exec(QStringLiteral("DELETE FROM FISARSIV"));
        g.exec(QStringLiteral("DELETE FROM FSSTRARV"));
        // The last filled day is the one before the business day, so every check is older than the
        // program date.
        fillDays(g, perDay, days, kDay.addDays(-1), 1000000);
        const qint64 before = g.statementCount();
        QElapsedTimer t;
        state.ResumeTiming();
        t.start();
        if (!ArchiveOldChecks(g))
            state.SkipWithError("archiving failed");
        seconds += t.nsecsElapsed() / 1e9;
        statements += g.statementCount() - before;
    }
    state.counters["statements/iter"] = double(statements) / double(state.iterations());
    state.counters["checks"] = double(days) * perDay;
    state.counters["us/check"] = seconds * 1e6 / (double(days) * perDay) / double(state.iterations());
}

} // namespace

// The iteration count is fixed because every iteration refills the day first, untimed work the
// library would not take into account when choosing a count itself.
BENCHMARK(ZReportDay)->ArgsProduct({{0, 1}, {600}})->Iterations(3)->Unit(benchmark::kMillisecond);
// Registered separately because the iteration count applies to a whole registration, and the
// stress case runs just once.
BENCHMARK(ZReportDay)->ArgsProduct({{0, 1}, {12000}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(XReportDay)->ArgsProduct({{0, 1}, {600, 12000}})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ArchiveOld)->ArgsProduct({{0, 1}, {182, 365}})->Iterations(1)->Unit(benchmark::kMillisecond);

ZADU_BENCH_MAIN();
