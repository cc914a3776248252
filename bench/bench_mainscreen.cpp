// The main screen's two hot paths, offscreen, on SQLite and PostgreSQL:
//  - redrawing the table map of a department with 150 tables and 100 open checks
//    (the statements of MasaGoster, the icons, and painting the map);
//  - a product touch on a 100-line check until the line grid shows the change.

#include "benchdb.h"
#include "check/tfdm.h"
#include "login/session.h"
#include "ui/TFMain.h"
#include "ui/TFMasaMap.h"

#include <QApplication>
#include <QPixmap>
#include <QTableView>

using namespace zadu;

namespace {

// Fills department 01 in one transaction. checks should not exceed tables, because a check's
// number is also its table number.
void seedDepartment(Gateway &db, int tables, int checks, int linesPerCheck)
{
    Transaction tx(db);
    db.exec("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('01', 'Restoran', 'B', 1)");
    db.exec("INSERT INTO GARSON (GKODU, GADI, GYETKI, GGRUPID) VALUES ('G1', 'Ali', '', 1)");
    // Every third table is in Teras and the rest in Salon: 50 and 100 of the 150 tables.
    for (int i = 1; i <= tables; ++i)
        db.exec("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, MASAGRUP) VALUES ('01', ?, 4, 0, ?)",
                {QString::number(i), i % 3 ? "Salon" : "Teras"});
    // With 100 checks, ten become cash checks, from P9990 for c = 10 to P9900 for c = 100, and the
    // other 90 sit on tables.
    for (int c = 1; c <= checks; ++c) {
        const qint64 fis = 1000000 + c;
        // Most checks sit on tables; every tenth is a cash check.
        const QString no = c % 10 ? QString::number(c) : QStringLiteral("P%1").arg(10000 - c);
        db.exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, KISI, TOPLAM, GARSONKODU, ASAATI) VALUES (?, '01', ?, 2, 100, 'G1', ?)",
                {fis, no, QDateTime(QDate(2026, 12, 15), QTime(11, 0))});
        // YAZ alternates between 0 and 1, so five lines get 0, 1, 0, 1, 0 and each check mixes
        // both values.
        for (int l = 0; l < linesPerCheck; ++l)
            db.exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, YAZ) VALUES (?, ?, 1, 20, ?)",
                    {fis, l + 1, l % 2});
    }
    tx.commit();
}

void BM_MapRedraw(benchmark::State &state, Engine e)
{
    auto b = bench::BenchDb::open(e);
    if (!b) {
        state.SkipWithError("engine not available");
        return;
    }
    seedDepartment(*b->db, 150, 100, 5);
    Session login;
    login.department = "01";
    TableMap map(*b->db, login);
    TFMasaMap widget;
    widget.resize(1200, 900);
    MapGeometry g;
    g.cell = widget.cellSize();
    g.width = 1200;
    QPixmap canvas(1200, 3600);
    qint64 statements = 0;
    for (auto _ : state) {
        const QList<TableIcon> icons = map.MasaGoster(QString(), g);
        widget.setIcons(icons);
        widget.render(&canvas);
        statements += map.lastStatements();
        benchmark::DoNotOptimize(icons.size());
    }
    state.counters["statements/redraw"] = benchmark::Counter(double(statements) / double(state.iterations()));
    state.counters["icons"] = double(map.MasaGoster(QString(), g).size());
}

// The same redraw as the main window does it (TFMain::MasaGoster: the map pane, its
// widget and the page switch), counting every statement the gateway sent, so that the
// screen adds none that the library call above does not show.
void BM_MainWindowMapRedraw(benchmark::State &state, Engine e)
{
    auto b = bench::BenchDb::open(e);
    if (!b) {
        state.SkipWithError("engine not available");
        return;
    }
    seedDepartment(*b->db, 150, 100, 5);
    Session session;
    session.department = "01";
    session.departmentName = "Restoran";
    session.waiter = "G1";
    session.cashier = "G1";
    TFMain w(*b->db, session);
    w.resize(1024, 768);
    if (!w.startWork()) {
        state.SkipWithError("no department");
        return;
    }
    w.MasaGoster(); // settings of the map read once
    const qint64 before = b->db->statementCount();
    for (auto _ : state)
        w.MasaGoster();
    state.counters["statements/redraw"]
        = benchmark::Counter(double(b->db->statementCount() - before) / double(state.iterations()));
}

void BM_ProductTouch(benchmark::State &state, Engine e)
{
    auto b = bench::BenchDb::open(e);
    if (!b) {
        state.SkipWithError("engine not available");
        return;
    }
    {
        Transaction tx(*b->db);
        b->db->exec("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('01', 'Restoran', 'B', 1)");
        b->db->exec("INSERT INTO GARSON (GKODU, GADI, GYETKI, GGRUPID) VALUES ('G1', 'Ali', '', 1)");
        b->db->exec("INSERT INTO STOKGRUP (KODU, ADI, POSAKTIF) VALUES ('10', 'Yemek', 1)");
        for (int i = 1; i <= 101; ++i)
            b->db->exec("INSERT INTO STOK (STOKID, KODU, ADI, GRUP, SFIYAT1, TURU, GGRUP) VALUES (?, ?, ?, '10', ?, 'Mamul', '1')",
                        {i, QString("K%1").arg(i), QString("Urun %1").arg(i, 3, 10, QLatin1Char('0')), 10 + i});
        b->db->exec("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU) VALUES ('01', '5', 4, 0)");
        tx.commit();
    }
    Session session;
    session.department = "01";
    session.departmentName = "Restoran";
    session.waiter = "G1";
    session.cashier = "G1";
    TFMain w(*b->db, session);
    w.resize(1024, 768);
    if (!w.startWork()) {
        state.SkipWithError("no department");
        return;
    }
    TFDM::OpenTableRequest req;
    req.tableNo = "5";
    req.persons = "2";
    req.waiterEntry = "G1:Ali";
    w.dm().openTableCheck(req);
    for (int i = 1; i <= 100; ++i)
        w.dm().AddProduct(i);
    w.dm().SaveCheck();
    w.groupTouched(1); // " HEPSI"
    w.refreshCheck();
    QPixmap canvas(w.lineGrid()->size());
    const qint64 before = b->db->statementCount();
    int i = 0;
    for (auto _ : state) {
        // Alternate between a product already on the check and the 101st.
        w.productTouched(i++ % 2 ? 100 : 50);
        w.lineGrid()->render(&canvas);
    }
    bench::reportStatements(state, before, b->db->statementCount());
    state.counters["lines"] = double(w.dm().lineCount());
}

} // namespace

BENCHMARK_CAPTURE(BM_MapRedraw, sqlite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapRedraw, postgres, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainWindowMapRedraw, sqlite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MainWindowMapRedraw, postgres, Engine::PostgreSQL)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductTouch, sqlite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProductTouch, postgres, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);

// Widgets and pixmaps need a QApplication, so this program has its own main and creates one before
// any benchmark runs.
int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed;
    // set later, it would have no effect and a display would be needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
