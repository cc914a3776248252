// Day-end reports over years of archive, on both engines: the X report of the day, the
// Z report of a busy day (600 checks) and the analysis of a month, once on a database
// whose archive holds only the analysed month and once on a database with the whole
// archive (ten years of 600 checks of 10 lines a day: about 2.2 million checks and 22
// million lines). The ratio of the two is the cost of the archive's size.
//
// The large archive is built once and kept: an SQLite file and a PostgreSQL database
// under the cache folder / on the server of ZADU_TEST_PG, reused while their marker row
// names the same size. Build time is bounded by writing each day with two set
// statements inside one transaction.
//
//   ZADU_ARCHIVE_YEARS      years of archive (default 10)
//   ZADU_ARCHIVE_PER_DAY    checks a day (default 600)
//   ZADU_ARCHIVE_CACHE      folder of the SQLite file (default: build/archive-cache)
//   ZADU_ARCHIVE_REBUILD=1  build the cached archive again
#include "benchdb.h"

#include "dayendfixture.h"
#include "reports/dayendtables.h"
#include "reports/posanalysis.h"
#include "reports/xreport.h"
#include "reports/zreport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <map>

using namespace zadu;
using namespace zadu::bench;

namespace {

// The business day of the X and Z reports; the archive ends the day before.
const QDate kDay(2026, 12, 15);
const QDate kMonthFrom(2026, 11, 1), kMonthTo(2026, 11, 30);
// Archive keys are numbered from this day on, so that the small and the large archive
// hold the analysed month under the same keys.
const QDate kEpoch(2010, 1, 1);
const qint64 kArchiveBase = 1000000;
// The day's working checks, above every archive key.
const qint64 kTodayBase = 2000000000;
const int kProducts = 120;

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

int years()
{
    return envInt("ZADU_ARCHIVE_YEARS", 10);
}
int perDay()
{
    return envInt("ZADU_ARCHIVE_PER_DAY", 600);
}

QString ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

bool isSqlite(Gateway &g)
{
    return g.dialect().isSqlite();
}

QString dayLiteral(Gateway &g, const QDate &d)
{
    const QString text = QStringLiteral("'%1 00:00:00'").arg(ymd(d));
    return isSqlite(g) ? text : QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(text);
}

// A time of the day from the series column I: hours 11 to 22, minutes spread.
QString timeOfDay(Gateway &g, const QDate &d, int minutesLater)
{
    if (isSqlite(g))
        return QStringLiteral("datetime('%1', '+' || (11 + I % 12) || ' hours', '+' || ((I * 7) % "
                              "60 + %2) || ' minutes')")
            .arg(ymd(d))
            .arg(minutesLater);
    return QStringLiteral("CAST('%1' AS TIMESTAMP) + (11 + I % 12) * INTERVAL '1 hour' + ((I * 7) "
                          "% 60 + %2) * INTERVAL '1 minute'")
        .arg(ymd(d))
        .arg(minutesLater);
}

// The restaurant of the day-end fixture plus a third department and a menu of
// kProducts products in twelve stock groups (70 food, 50 drink).
void seedMenu(Gateway &g)
{
    test::seedRestaurant(g);
    g.exec(QStringLiteral(
        "INSERT INTO DEPART (KODU, ADI, DEPOY, DEPOI) VALUES ('3', 'TERAS', 'D1', 'D2')"));
    g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('02', 'AYSE'), ('03', "
                          "'MEHMET'), ('04', 'ZEYNEP')"));
    g.exec(QStringLiteral(
        "INSERT INTO STOKGRUP (KODU, ADI) "
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < 11) "
        "SELECT 'G' || CAST(I AS VARCHAR(5)), 'GRUP ' || CAST(I AS VARCHAR(5)) FROM N"));
    g.exec(QStringLiteral(
               "INSERT INTO STOK (STOKID, KODU, ADI, POSTURU, GGRUP, GRUP, BIRIM, SFIYAT1, "
               "SALISFIYAT, MALIYET) "
               "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
               "SELECT 101 + I, CAST(1000 + I AS VARCHAR(10)), 'URUN ' || CAST(I AS VARCHAR(10)), "
               "CASE WHEN I < 70 THEN '1' ELSE '2' END, CASE WHEN I < 70 THEN 'Y' ELSE 'I' END, "
               "'G' || CAST(I / 10 AS VARCHAR(5)), 'ADET', "
               "CASE WHEN I < 70 THEN 30 + (I * 7) % 90 ELSE 5 + (I * 3) % 40 END, "
               "CASE WHEN I < 70 THEN 30 + (I * 7) % 90 ELSE 5 + (I * 3) % 40 END, "
               "CASE WHEN I < 70 THEN 10 + (I * 7) % 30 ELSE 2 + (I * 3) % 10 END FROM N")
               .arg(kProducts - 1));
}

// Line columns and values of `checks` checks keyed from `first` on, ten lines each: the
// product spread over the menu, mostly one piece, a few lines discounted.
QString lineSelect(int checks, qint64 first)
{
    return QStringLiteral(
               "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < %1), "
               "L(J) AS (SELECT 0 UNION ALL SELECT J + 1 FROM L WHERE J < 9) "
               "SELECT %2 + N.I AS FISCOUNTER, K.STOKID, CASE WHEN (N.I * 7 + L.J) % 5 = 0 THEN 2 "
               "ELSE 1 END AS ADET, "
               "K.SALISFIYAT AS BIRIMFIYAT, K.SALISFIYAT * CASE WHEN (N.I * 7 + L.J) % 5 = 0 THEN "
               "2 ELSE 1 END AS TUTAR, "
               "CASE WHEN (N.I + L.J) % 23 = 0 THEN 0.1 ELSE 0 END AS INDORAN, K.GGRUP, 1 AS YAZ, "
               "1 AS SIP, 0 AS H, "
               "CASE (N.I % 4) WHEN 0 THEN '01' WHEN 1 THEN '02' WHEN 2 THEN '03' ELSE '04' END AS "
               "GARSONKODU "
               "FROM N CROSS JOIN L JOIN STOK K ON K.STOKID = 101 + (N.I * 31 + L.J * 17) % %3")
        .arg(checks - 1)
        .arg(first)
        .arg(kProducts);
}

const QString kLineColumns = QStringLiteral(
    "FISCOUNTER, STOKID, ADET, BIRIMFIYAT, TUTAR, INDORAN, GGRUP, YAZ, SIP, H, GARSONKODU");
const QString kHeaderColumns = QStringLiteral("FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, "
                                              "TUR, GARSONKODU, KISI, FISNO, STOPLAM, INDTOPLAM, "
                                              "INDTUTAR, SERVISTUTAR, TOPLAM, ONAKIT, OKK, KKTURU, "
                                              "OTICKET, TICKETTURU, OACIK, FISLI, VERSIYON");

// Header values of the checks keyed first .. first + checks - 1 on day d, their totals
// summed from the lines in `lines` (a table or a parenthesised SELECT with an alias): departments
// 60/30/10 %, payments cash 45 %, card 40 %, meal ticket 8 %, open account 7 %, a few staff and
// complimentary checks.
QString headerSelect(Gateway &g, const QString &lines, const QDate &d, int checks, qint64 first)
{
    const QString t = QStringLiteral("S.T");
    const QString pay = QStringLiteral("(I * 13) % 100");
    return QStringLiteral("SELECT S.FISCOUNTER, CASE WHEN I % 10 < 6 THEN '1' WHEN I % 10 < 9 THEN "
                          "'2' ELSE '3' END, "
                          "'Z' || CAST(1 + I % 40 AS VARCHAR(5)), %1, %2, %3, "
                          "CASE WHEN I % 50 = 7 THEN 'PERSONEL' WHEN I % 50 = 9 THEN 'IKRAM' WHEN "
                          "I % 100 = 11 THEN 'ODENMEZ' "
                          "ELSE 'SATIS' END, "
                          "CASE (I % 4) WHEN 0 THEN '01' WHEN 1 THEN '02' WHEN 2 THEN '03' ELSE "
                          "'04' END, 1 + I % 5, 1 + I, "
                          "%4, 0, 0, 0, %4, "
                          "CASE WHEN %5 < 45 THEN %4 ELSE 0 END, CASE WHEN %5 >= 45 AND %5 < 85 "
                          "THEN %4 ELSE 0 END, "
                          "CASE WHEN %5 >= 45 AND %5 < 85 THEN (CASE WHEN I % 2 = 0 THEN 'VISA' "
                          "ELSE 'MASTER' END) END, "
                          "CASE WHEN %5 >= 85 AND %5 < 93 THEN %4 ELSE 0 END, "
                          "CASE WHEN %5 >= 85 AND %5 < 93 THEN 'SODEXO' END, "
                          "CASE WHEN %5 >= 93 THEN %4 ELSE 0 END, 1, 0 "
                          "FROM (SELECT FISCOUNTER, FISCOUNTER - %6 AS I, SUM(TUTAR * (1 - "
                          "INDORAN)) AS T FROM %7 "
                          "WHERE FISCOUNTER BETWEEN %6 AND %8 GROUP BY FISCOUNTER) S")
        .arg(dayLiteral(g, d), timeOfDay(g, d, 0), timeOfDay(g, d, 45), t, pay)
        .arg(first)
        .arg(lines)
        .arg(first + checks - 1);
}

// Archived checks (with their lines) on every day from `from` to `to`.
void fillArchive(Gateway &g, const QDate &from, const QDate &to, int checks, bool progress)
{
    QElapsedTimer t;
    t.start();
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        const qint64 first = kArchiveBase + kEpoch.daysTo(d) * checks;
        g.exec(QStringLiteral("INSERT INTO FSSTRARV (%1) ").arg(kLineColumns)
               + lineSelect(checks, first));
        g.exec(QStringLiteral("INSERT INTO FISARSIV (%1) ").arg(kHeaderColumns)
               + headerSelect(g, QStringLiteral("FSSTRARV"), d, checks, first));
        if (progress && d.day() == 1 && d.month() == 1)
            std::fprintf(stderr, "  archive %s: %s .. %d s\n",
                         g.dialect().isSqlite() ? "sqlite" : "postgres", qPrintable(ymd(d)),
                         int(t.elapsed() / 1000));
    }
}

// The day's closed working checks (as the Z report finds them), after removing what an
// earlier run of the day left anywhere.
void resetDay(Gateway &g, int checks)
{
    Transaction tx(g);
    const QVariantList key {kTodayBase};
    g.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER >= ?"), key);
    g.exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER >= ?"), key);
    g.exec(QStringLiteral("DELETE FROM FSSTRARV WHERE FISCOUNTER >= ?"), key);
    g.exec(QStringLiteral("DELETE FROM FISARSIV WHERE FISCOUNTER >= ?"), key);
    for (const QString &t : {QStringLiteral("DEPOFIS"), QStringLiteral("TUKETIMFIS")}) {
        g.exec(
            QStringLiteral(
                "DELETE FROM %1ISL WHERE DEPOFISID IN (SELECT DEPOFISID FROM %1 WHERE TARIH >= ?)")
                .arg(t),
            {kDay});
        g.exec(QStringLiteral("DELETE FROM %1 WHERE TARIH >= ?").arg(t), {kDay});
    }
    g.exec(QStringLiteral("DELETE FROM XRAP WHERE TARIH >= ?"), {kDay});
    // Headers first: a working line needs its check.
    g.exec(QStringLiteral("INSERT INTO ADISYON (%1) ").arg(kHeaderColumns)
           + headerSelect(g,
                          QLatin1Char('(') + lineSelect(checks, kTodayBase) + QStringLiteral(") X"),
                          kDay, checks, kTodayBase));
    g.exec(QStringLiteral("INSERT INTO ADSSATIR (%1) ").arg(kLineColumns)
           + lineSelect(checks, kTodayBase));
    tx.commit();
}

qint64 databaseBytes(Gateway &g, const QString &sqliteFile)
{
    if (isSqlite(g))
        return QFileInfo(sqliteFile).size();
    return g.value(QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong();
}

// One database of the benchmark: the small one (a temporary database with the month)
// or the cached large one.
struct ArchiveDb
{
    QTemporaryDir home;
    ManualClock clock;
    test::ScriptedUi ui;
    std::unique_ptr<test::TestDatabase> temporary;
    DbConfig config;
    std::unique_ptr<Gateway> db;
    qint64 checks = 0, bytes = 0;
    double buildSeconds = 0;
    QString error;

    bool connect()
    {
        db = std::make_unique<Gateway>(
            home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("bench")}, clock, ui);
        db->useConfig(config);
        QString err;
        registerDayEndTables();
        if (!CreateMissingTables(*db, &err)) {
            error = err;
            return false;
        }
        db->SetProgramDate(kDay);
        clock.set(QDateTime(kDay, QTime(23, 0)));
        return true;
    }
};

bool pgAdmin(const QString &sql, QString *error, QVariant *result = nullptr)
{
    const test::PgServer &s = test::PgServer::fromEnv();
    const QString name = QStringLiteral("zadu_bench_archive_admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::contains(name)
            ? QSqlDatabase::database(name, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.isOpen() && !db.open()) {
            *error = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        ok = q.exec(sql);
        if (!ok)
            *error = q.lastError().text();
        else if (result && q.next())
            *result = q.value(0);
    }
    return ok;
}

// Marker row written in the same transaction as the archive: present only when the
// archive was built whole, for the size asked for.
bool markerMatches(Gateway &g, const QDate &from, const QDate &to, int checks)
{
    try {
        const Rows r
            = g.query(QStringLiteral("SELECT FIRSTDAY, LASTDAY, PERDAY FROM BENCH_ARCHIVE"));
        return r.count() == 1 && r.value(0, QStringLiteral("FIRSTDAY")).toString() == ymd(from)
            && r.value(0, QStringLiteral("LASTDAY")).toString() == ymd(to)
            && r.value(0, QStringLiteral("PERDAY")).toInt() == checks;
    } catch (const SqlFailure &) {
        return false;
    }
}

void buildArchive(ArchiveDb &a, const QDate &from, const QDate &to, int checks, bool progress)
{
    Gateway &g = *a.db;
    QElapsedTimer t;
    t.start();
    auto pragma = [&g](const char *sql) {
        try {
            g.exec(QLatin1String(sql));
        } catch (const SqlFailure &e) {
            std::fprintf(stderr, "%s: %s\n", sql, qPrintable(e.message()));
        }
    };
    if (isSqlite(g)) {
        // A bulk load the terminal never does: no journal, no syncs, a large page cache.
        pragma("PRAGMA journal_mode=OFF");
        pragma("PRAGMA synchronous=OFF");
        pragma("PRAGMA cache_size=-400000");
    }
    {
        Transaction tx(g);
        seedMenu(g);
        fillArchive(g, from, to, checks, progress);
        g.exec(QStringLiteral(
            "CREATE TABLE BENCH_ARCHIVE (FIRSTDAY VARCHAR(10), LASTDAY VARCHAR(10), PERDAY INT)"));
        g.exec(QStringLiteral("INSERT INTO BENCH_ARCHIVE VALUES (?, ?, ?)"),
               {ymd(from), ymd(to), checks});
        tx.commit();
    }
    if (isSqlite(g)) {
        pragma("PRAGMA journal_mode=WAL");
        pragma("PRAGMA synchronous=NORMAL");
    } else {
        g.exec(QStringLiteral("VACUUM ANALYZE"));
    }
    a.buildSeconds = t.nsecsElapsed() / 1e9;
}

std::unique_ptr<ArchiveDb> openSmall(Engine e)
{
    auto a = std::make_unique<ArchiveDb>();
    a->temporary = std::make_unique<test::TestDatabase>(e, a->home.path());
    if (!a->temporary->ok())
        return nullptr;
    a->config = a->temporary->config();
    if (!a->connect())
        return nullptr;
    buildArchive(*a, kMonthFrom, kMonthTo, perDay(), false);
    a->bytes = databaseBytes(*a->db, a->config.filePath);
    a->checks = a->db->value(QStringLiteral("SELECT COUNT(*) FROM FISARSIV")).toLongLong();
    return a;
}

std::unique_ptr<ArchiveDb> openLarge(Engine e)
{
    const QDate to = kDay.addDays(-1);
    const QDate from = to.addYears(-years()).addDays(1);
    const int checks = perDay();
    const QString tag = QStringLiteral("%1y%2").arg(years()).arg(checks);
    const bool rebuild = qEnvironmentVariable("ZADU_ARCHIVE_REBUILD") == QLatin1String("1");
    auto a = std::make_unique<ArchiveDb>();
    QString sqliteFile;
    if (e == Engine::SQLite) {
        QString folder = qEnvironmentVariable("ZADU_ARCHIVE_CACHE");
        if (folder.isEmpty())
            folder = QStringLiteral(ZADU_ARCHIVE_CACHE);
        QDir().mkpath(folder);
        sqliteFile = folder + QStringLiteral("/archive-%1.db").arg(tag);
        a->config.serverMode = false;
        a->config.filePath = sqliteFile;
        if (!a->connect())
            return nullptr;
        if (rebuild || !markerMatches(*a->db, from, to, checks)) {
            a->db.reset();
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(sqliteFile + QLatin1String(suffix));
            if (!a->connect())
                return nullptr;
            std::fprintf(stderr, "building the sqlite archive %s\n", qPrintable(sqliteFile));
            buildArchive(*a, from, to, checks, true);
        }
    } else {
        const test::PgServer &s = test::PgServer::fromEnv();
        const QString name = QStringLiteral("zadu_archive_%1").arg(tag);
        a->config.serverMode = true;
        a->config.serverName = s.host + QLatin1Char(':') + QString::number(s.port);
        a->config.loginName = s.user;
        a->config.password = s.password;
        a->config.databaseName = name;
        a->config.setupDatabaseName = name + QStringLiteral("_setup");
        QString err;
        QVariant found;
        auto exists = [&](const QString &db) {
            found = QVariant();
            return pgAdmin(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(db),
                           &err, &found)
                && found.isValid();
        };
        bool usable = exists(name) && exists(a->config.setupDatabaseName) && !rebuild;
        if (usable) {
            usable = a->connect() && markerMatches(*a->db, from, to, checks);
            if (!usable)
                a->db.reset();
        }
        if (!usable) {
            for (const QString &db : {name, a->config.setupDatabaseName}) {
                pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db), &err);
                if (!pgAdmin(QStringLiteral("CREATE DATABASE %1").arg(db), &err)) {
                    std::fprintf(stderr, "%s\n", qPrintable(err));
                    return nullptr;
                }
            }
            if (!a->connect())
                return nullptr;
            std::fprintf(stderr, "building the postgres archive %s\n", qPrintable(name));
            buildArchive(*a, from, to, checks, true);
        }
    }
    a->bytes = databaseBytes(*a->db, sqliteFile);
    a->checks = a->db->value(QStringLiteral("SELECT COUNT(*) FROM FISARSIV")).toLongLong();
    return a;
}

// Each database is built once per run and shared by the benchmarks; they are closed
// before the application object goes (their connections need Qt's SQL registry).
std::map<std::pair<int, int>, std::unique_ptr<ArchiveDb>> &openDatabases()
{
    static std::map<std::pair<int, int>, std::unique_ptr<ArchiveDb>> open;
    return open;
}

ArchiveDb *database(benchmark::State &state)
{
    auto &open = openDatabases();
    const Engine e = state.range(0) == 0 ? Engine::SQLite : Engine::PostgreSQL;
    const bool large = state.range(1) == 1;
    if (e == Engine::PostgreSQL && !test::PgServer::fromEnv().configured) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    auto &slot = open[{int(e), int(large)}];
    if (!slot)
        slot = large ? openLarge(e) : openSmall(e);
    if (!slot) {
        state.SkipWithError("database not available");
        return nullptr;
    }
    state.SetLabel(QStringLiteral("%1 %2")
                       .arg(QLatin1String(engineLabel(e)),
                            large ? QStringLiteral("archive") : QStringLiteral("month"))
                       .toStdString());
    return slot.get();
}

void describe(benchmark::State &state, ArchiveDb &a, qint64 statements)
{
    state.counters["archived_checks"] = double(a.checks);
    if (a.bytes > 0)
        state.counters["db_MB"] = double(a.bytes) / 1e6;
    if (a.buildSeconds > 0)
        state.counters["build_s"] = a.buildSeconds;
    state.counters["statements/iter"] = double(statements) / double(state.iterations());
}

void XReportDay(benchmark::State &state)
{
    ArchiveDb *a = database(state);
    if (!a)
        return;
    Gateway &g = *a->db;
    resetDay(g, perDay());
    XReportRequest r;
    r.department = QStringLiteral("1");
    const qint64 before = g.statementCount();
    for (auto _ : state) {
        XReport x(g, r);
        if (!x.build())
            state.SkipWithError("no report");
        benchmark::DoNotOptimize(x.lines());
    }
    describe(state, *a, g.statementCount() - before);
}

void ZReportDay(benchmark::State &state)
{
    ArchiveDb *a = database(state);
    if (!a)
        return;
    Gateway &g = *a->db;
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetDay(g, perDay());
        const qint64 before = g.statementCount();
        state.ResumeTiming();
        ZReport z(g, {QString(), QStringLiteral("BENCH"), 1, true});
        if (!z.closeDay({QStringLiteral("X")}) || z.archivedChecks() != perDay())
            state.SkipWithError("Z report failed");
        statements += g.statementCount() - before;
    }
    // The cached archive is left as it was found (the loop's timing has ended).
    resetDay(g, perDay());
    describe(state, *a, statements);
}

void MonthAnalysis(benchmark::State &state)
{
    ArchiveDb *a = database(state);
    if (!a)
        return;
    Gateway &g = *a->db;
    PosAnalysis p(g);
    const qint64 before = g.statementCount();
    int rows = 0;
    for (auto _ : state) {
        const Rows r = p.prepare(kMonthFrom, kMonthTo, QStringLiteral("01"));
        rows = r.count();
        if (rows == 0)
            state.SkipWithError("empty analysis");
    }
    state.counters["rows"] = rows;
    describe(state, *a, g.statementCount() - before);
}

} // namespace

// engine (0 SQLite, 1 PostgreSQL), archive (0 the analysed month only, 1 the whole archive).
BENCHMARK(XReportDay)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ZReportDay)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthAnalysis)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    openDatabases().clear();
    return 0;
}
