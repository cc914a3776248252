// Cost of sending orders and printing the bill, on both engines: a 10-line check sent
// to three kitchen printers (socket listeners) and its bill printed; time and
// statements per send, and how long the calling (screen) thread is held when one
// kitchen printer is unreachable.
#include "benchdb.h"

#include "check/session.h"
#include "check/tfdm.h"
#include "printing/printing.h"
#include "orders/dispatchfixture.h"
#include "orders/orderdispatch.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/ticketqueue.h"

#include <QElapsedTimer>

using namespace zadu;
using namespace zadu::bench;

namespace {

// Builds a complete small restaurant in a fresh benchmark database and drives the real order and
// printing objects against it. The fixture seeds products, one table, templates and printer
// settings, then creates the ticket queue, check printing and dispatch on top of the same gateway.
// Each benchmark opens its own fixture, inserts a new check with timing paused and compares the
// gateway's statement count or a timer before and after the calls. Tickets arrive after the send
// call, so the benchmarks wait on the listeners' job count and on the queue before the next pass
// starts.
struct Restaurant
{
    // Declared first so that it is destroyed last, after the queue, dispatch and check objects
    // that were built on its gateway.
    std::unique_ptr<BenchDb> b;
    // The last slot stays null when the third printer is to be unreachable, so code that walks the
    // array has to test each pointer.
    std::unique_ptr<test::KitchenPrinter> printers[3];
    Printing printing;
    std::unique_ptr<TicketQueue> queue;
    std::unique_ptr<OrderDispatch> dispatch;
    std::unique_ptr<CheckPrinting> checks;
    Session login;
    AllowAllRights rights;
    std::unique_ptr<TFDM> dm;
    // Incremented before use: the first check gets 1000001, and keys never repeat within one
    // fixture.
    qint64 next = 1000000;

    // Returns false, before anything else is set up, when the engine cannot be opened; the other
    // members are then still null and the caller must stop.
    bool open(Engine e, bool thirdUnreachable)
    {
        b = BenchDb::open(e);
        if (!b)
            return false;
        Gateway &g = *b->db;
        QDir().mkpath(b->home.path() + QStringLiteral("/Tsr"));
        auto tmpl = [&](const QString &name, const QString &text) {
            QFile f(b->home.path() + QStringLiteral("/Tsr/") + name);
            f.open(QIODevice::WriteOnly);
            f.write(text.toUtf8());
        };
        tmpl(QStringLiteral("SIPARIS.RPF"), QStringLiteral("SIPARIS MASA [MASANO    ]\r\nURUN        ADET\r\n{[URUNADI    ][>ADET ]}\r\n"));
        tmpl(QStringLiteral("ADISYON.RPF"), QStringLiteral("ADISYON [MASANO    ]\r\nURUN        ADET\r\n{[URUNADI    ][>ADET ]}\r\n"));
        g.WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("0"));
        g.WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Yazıcı Bağlantı Zaman Aşımı (ms)"), QStringLiteral("2000"));
        g.WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"), QStringLiteral("1"));
        g.WriteSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"), QStringLiteral("0"));
        // An hour between retries keeps a waiting ticket from being tried again inside a measured
        // send.
        g.WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Bekleyen Fiş Tekrar Deneme Sn"), QStringLiteral("3600"));
        g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI) VALUES ('1', 'RESTORAN')"));
        g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', '5', 0)"));
        // The production place is 1 + i % 3, so products 3, 6 and 9 go to place 1, products 1, 4,
        // 7 and 10 to place 2, and 2, 5 and 8 to place 3. Every place has lines, which is why a
        // full send is expected to give exactly three tickets.
        for (int i = 1; i <= 10; ++i)
            g.exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, HYERI, TURU, SATISKDV, POSTURU) VALUES (?, ?, ?, ?, 'MAMUL', 8, '1')"),
                   {i, QStringLiteral("U%1").arg(i), QStringLiteral("URUN %1").arg(i), 1 + i % 3});
        for (int p = 0; p < 3; ++p) {
            QString name;
            // No listener is created for this port, so connecting to it gets no printer, while the
            // setting still looks like that of a normal socket printer.
            if (p == 2 && thirdUnreachable) {
                name = QStringLiteral("socket://127.0.0.1:%1").arg(test::freePort());
            } else {
                printers[p] = std::make_unique<test::KitchenPrinter>();
                name = printers[p]->name();
            }
            g.WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + groupPrinterTail(p + 1), name);
        }
        g.WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + checkPrinterTail(),
                       QStringLiteral("file:") + b->home.path() + QStringLiteral("/bill.txt"));
        // The order matters: check printing takes a reference to the queue, and dispatch takes
        // references to both.
        queue = std::make_unique<TicketQueue>(g);
        checks = std::make_unique<CheckPrinting>(g, *queue, printing);
        dispatch = std::make_unique<OrderDispatch>(g, *queue, *checks, printing);
        login.department = QStringLiteral("1");
        dm = std::make_unique<TFDM>(g, login, rights);
        return true;
    }
    // Writes the check straight into the tables instead of through the order code, so that
    // preparing it costs the same whatever the order code does. All checks use table 5, and only
    // the returned key tells them apart.
    qint64 newCheck()
    {
        Gateway &g = *b->db;
        const qint64 fis = ++next;
        g.exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, TUR, TOPLAM, STOPLAM, YAZCOUNT, DIRTY, MARS) "
                              "VALUES (?, '1', '5', ?, 'SATIS', 0, 0, 0, 1, 0)"),
               {fis, b->clock.now()});
        for (int i = 1; i <= 10; ++i)
            g.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, BIRIMFIYAT, H) VALUES (?, ?, '', 1, 10, 0)"),
                   {fis, i});
        return fis;
    }
    // Total received by all listeners since the fixture opened. It never goes back, so callers
    // compare it with a value taken before the send.
    int jobs() const
    {
        int n = 0;
        for (const auto &p : printers)
            if (p)
                n += int(p->jobs.size());
        return n;
    }
};

// One send of a 10-line check to three kitchen printers, waiting until all three
// tickets have arrived, then the bill.
void SendAndPrintBill(benchmark::State &state)
{
    const Engine e = state.range(0) == 0 ? Engine::SQLite : Engine::PostgreSQL;
    Restaurant r;
    if (!r.open(e, false)) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    Gateway &g = *r.b->db;
    qint64 statements = 0;
    for (auto _ : state) {
        // Creating the check is kept out of the time, and out of the statement count too, since s0
        // is read only afterwards.
        state.PauseTiming();
        const qint64 fis = r.newCheck();
        const int before = r.jobs();
        state.ResumeTiming();
        const qint64 s0 = g.statementCount();
        r.dispatch->SendOrders(fis);
        // Both conditions are needed: the job count shows that the tickets reached the listeners,
        // the queue that it has finished with them. This wait is timed, and statements run during
        // it are counted.
        test::waitUntil([&] { return r.jobs() == before + 3 && r.queue->inFlight() == 0; });
        r.dm->LoadCheck(QString(), fis);
        r.checks->PrintCheck(*r.dm, CheckPrintKind::Interim);
        r.dm->UnloadCheck();
        statements += g.statementCount() - s0;
    }
    state.counters["statements/iter"] = benchmark::Counter(double(statements) / double(state.iterations()));
}

// One press of "&Sipariş" on a loaded 10-line check to which the waiter added two
// products on the screen: the statements of the press itself (saving, sending,
// merging, putting the check away), without the printers' replies that come later.
void SendButton(benchmark::State &state)
{
    const Engine e = state.range(0) == 0 ? Engine::SQLite : Engine::PostgreSQL;
    Restaurant r;
    if (!r.open(e, false)) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    Gateway &g = *r.b->db;
    // With merging on, the added products 1 and 2 meet lines for the same products already on the
    // check, so the press also does the merging work.
    g.WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"),
                   QStringLiteral("1"));
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 fis = r.newCheck();
        r.dm->LoadCheck(QString(), fis);
        r.dm->AddProduct(1);
        r.dm->AddProduct(2);
        // Read before the press, because a ticket could otherwise arrive first and before + 3
        // would never be reached.
        const int before = r.jobs();
        state.ResumeTiming();
        const qint64 s0 = g.statementCount();
        r.dispatch->SiparisButton(*r.dm, r.rights);
        // Added up before the wait below, so that statements caused by the printers' replies do
        // not count towards the press.
        statements += g.statementCount() - s0;
        state.PauseTiming();
        // Untimed, but still required: late tickets from this pass would otherwise be counted in
        // the next one.
        test::waitUntil([&] { return r.jobs() == before + 3 && r.queue->inFlight() == 0; });
        state.ResumeTiming();
    }
    state.counters["statements/press"]
        = benchmark::Counter(double(statements) / double(state.iterations()));
}

// How long SendOrders holds the calling thread when one of the three printers does not
// answer (connect time-out 2 s): the screen is free again when SendOrders returns.
void SendBlockedByUnreachablePrinter(benchmark::State &state)
{
    const Engine e = state.range(0) == 0 ? Engine::SQLite : Engine::PostgreSQL;
    Restaurant r;
    if (!r.open(e, true)) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(engineLabel(e));
    // The benchmark's own time is an average; this keeps the single longest hold, from nanoseconds
    // to milliseconds (2,500,000 ns gives 2.5).
    double maxMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 fis = r.newCheck();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        r.dispatch->SendOrders(fis);
        maxMs = std::max(maxMs, t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        // Waits for the queue alone, since the third ticket never reaches a listener and a job
        // count of three would not be met.
        test::waitUntil([&] { return r.queue->inFlight() == 0; }, 10000);
        state.ResumeTiming();
    }
    state.counters["max_blocked_ms"] = maxMs;
    // A total over the whole run, not a figure per send.
    state.counters["waiting_tickets"] = double(r.queue->unprinted().size());
}

} // namespace

// Each pass adds a check to the same database, so a fixed number of passes lets both engines work
// on equally large tables.
BENCHMARK(SendAndPrintBill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SendButton)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SendBlockedByUnreachablePrinter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

ZADU_BENCH_MAIN();
