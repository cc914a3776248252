// Statements per user action, on both engines, at two database sizes; and the time of
// each action on PostgreSQL behind a relay that delays every chunk 0, 1 and 3 ms each
// way (a terminal on a restaurant's network).
//
// The actions are the ones a waiter feels, driven through the code their buttons run:
//   open      a free table opened (a new check)
//   reopen    a table with a check opened again (the check loaded)
//   touch     one product touch on the open check
//   Sipariş   the order button on a new 10-line check whose lines go to 3 printers
//   Adisyon   the bill button on the sent check
//   close     the close of the paid check (half cash, half card) with its postings
//   map       the table map redrawn
// Each road is run several times; the first is a warm-up (settings read once per run of
// the program), the counts are the last road's and the times the median of the others.
// A count that differs between the roads after the warm-up is shown with a '*'.
//
// Usage: bench_roundtrips [ROADS] (default 7). PostgreSQL when ZADU_TEST_PG is set.

#include "benchdb.h"
#include "latencyrelay.h"

#include "check/tablemap.h"
#include "check/tfdm.h"
#include "orders/orderdispatch.h"
#include "payment/paymentcolumns.h"
#include "payment/paymentsession.h"
#include "payment/postings.h"
#include "payment/printingbridge.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/printing.h"
#include "printing/ticketqueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <map>

using namespace zadu;
using namespace zadu::bench;

namespace {

enum ActionId { Open, Reopen, Touch, Siparis, Adisyon, Close, Map, ActionCount };

struct ActionInfo
{
    const char *name;
    int goal;
};

const ActionInfo kActions[ActionCount] = {
    {"open a table", 4},     {"reopen a table", 4},
    {"product touch", 0},    {"Sipariş (10 lines, 3 printers)", 10},
    {"Adisyon", 6},          {"close with postings", 10},
    {"table map redraw", 2},
};

void writeTemplate(const QString &home, const QString &name, const QStringList &lines)
{
    QFile f(home + QStringLiteral("/Tsr/") + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

Session waiterLogin()
{
    Session login;
    login.department = QStringLiteral("1");
    login.departmentName = QStringLiteral("RESTORAN");
    login.waiter = QStringLiteral("G1");
    login.cashier = QStringLiteral("K1");
    login.tableMode = true;
    return login;
}

// The restaurant: three kitchen printers, a bill printer, ten products over them, the
// table "5" the road runs on and `tables` more. A grown database also holds `grown`
// open checks of 5 lines on other tables and ten times as many past postings.
void seed(Gateway &g, const QString &home, int tables, int grown)
{
    QDir().mkpath(home + QStringLiteral("/Tsr"));
    writeTemplate(
        home, QStringLiteral("SIPARIS.RPF"),
        {QStringLiteral("SIPARIS MASA [MASANO    ]"), QStringLiteral("{[URUNADI    ][>ADET ]}")});
    writeTemplate(home, QStringLiteral("SIPARISMARS.RPF"), {QStringLiteral("MARS [MASANO    ]")});
    writeTemplate(home, QStringLiteral("ADISYON.RPF"),
                  {QStringLiteral("ADISYON [MASANO    ] NO [>FISNO  ]"),
                   QStringLiteral("{[URUNADI    ][>ADET ]}")});
    writeTemplate(home, QStringLiteral("SayfaKes.RPF"), {QStringLiteral("KES")});
    g.SetProgramDate(QDate(2026, 12, 15));
    g.WriteSetting(QStringLiteral("Printer"), QStringLiteral("Sayfa Sonu Komutu Gonder"),
                   QStringLiteral("0"));
    g.WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"),
                   QStringLiteral("1"));
    g.WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Pesin Folyoya da Isle"),
                   QStringLiteral("1"));
    for (int place = 1; place <= 3; ++place)
        g.WriteSetting(QStringLiteral("Yazici Ayarlari"),
                       QStringLiteral("1") + groupPrinterTail(place),
                       QStringLiteral("file:%1/kitchen%2.txt").arg(home).arg(place));
    g.WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + checkPrinterTail(),
                   QStringLiteral("file:%1/check.txt").arg(home));
    g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI) VALUES ('1', 'RESTORAN'), ('90', "
                          "'NAKIT'), ('91', 'KREDI')"));
    g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('G1', 'Ali'), ('K1', 'Kasa')"));
    g.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('YI', 'Yiyecek', 8), "
                          "('IC', 'İçecek', 18)"));
    for (int i = 1; i <= 10; ++i)
        g.exec(
            QStringLiteral(
                "INSERT INTO STOK (STOKID, KODU, ADI, TURU, SFIYAT1, POSTURU, GGRUP, GRUP, HYERI) "
                "VALUES (?, ?, ?, 'Mamul', ?, '1', ?, 'A', ?)"),
            {i, QStringLiteral("P%1").arg(i), QStringLiteral("Ürün %1").arg(i), 5.0 + i,
             i % 2 ? QStringLiteral("YI") : QStringLiteral("IC"), 1 + i % 3});
    Session login = waiterLogin();
    Postings(g, login).StdFolyolariAc();
    Transaction tx(g);
    g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', '5', 0)"));
    for (int t = 0; t < tables; ++t)
        g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', ?, 0)"),
               {QStringLiteral("B%1").arg(t)});
    for (int c = 0; c < grown; ++c) {
        const qint64 fis = 5000000 + c;
        g.exec(
            QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, TUR, TOPLAM) "
                           "VALUES (?, '1', ?, ?, 'SATIS', 50)"),
            {fis, QStringLiteral("B%1").arg(c % std::max(tables, 1)), QDate(2026, 12, 15)});
        for (int l = 1; l <= 5; ++l)
            g.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) "
                                  "VALUES (?, ?, 1, 10)"),
                   {fis, l});
    }
    for (int r = 0; r < grown * 10; ++r) {
        g.exec(QStringLiteral(
                   "INSERT INTO FOLYOISL (FOLYONO, ILKKNO, DEPT, BORC, TARIH, ADISYON, GELIRGRUBU) "
                   "VALUES (1, 1, '1', 10, ?, ?, 'YI')"),
               {QDate(2026, 12, 14), 4000000 + r});
        g.exec(QStringLiteral("INSERT INTO CARIISL (CARIID, CARIID2, BORC, TARIH, ADISYONID) "
                              "VALUES (?, -3, 10, ?, ?)"),
               {r % 50, QDate(2026, 12, 14), 4000000 + r});
    }
    tx.commit();
}

// One terminal on the database: its own gateway (perhaps through the relay) and the
// objects the main window joins together.
struct Terminal
{
    ManualClock clock;
    test::ScriptedUi ui;
    Gateway g;
    Session login = waiterLogin();
    AllowAllRights rights;
    Printing printState;
    TicketQueue queue {g};
    CheckPrinting printing {g, queue, printState};
    OrderDispatch dispatch {g, queue, printing, printState};
    PrintingCheckPrinter printer {printing};
    DispatchOrders orders {dispatch};
    TFDM dm {g, login, rights};
    TableMap map {g, login};
    std::unique_ptr<PaymentSession> pay;

    Terminal(const QString &home, const DbConfig &cfg)
        : g(home, Host {QStringLiteral("KASA1"), QStringLiteral("bench")}, clock, ui)
    {
        g.useConfig(cfg);
        PaymentServices s;
        s.printer = &printer;
        s.orders = &orders;
        pay = std::make_unique<PaymentSession>(dm, rights, s);
    }
};

struct Step
{
    qint64 statements = 0;
    double ms = 0;
};
using Road = std::array<Step, ActionCount>;

// ZADU_BENCH_TRACE=1 prints the statements each action of the last road sent.
bool tracing()
{
    static const bool on = qEnvironmentVariableIsSet("ZADU_BENCH_TRACE");
    return on;
}
std::array<QStringList, ActionCount> lastTrace;

// Runs fn as the action a, recording its statements and time; false when it failed.
template<typename Fn> bool timed(Terminal &t, Road &road, ActionId a, Fn fn)
{
    const qint64 before = t.g.statementCount();
    QStringList trace;
    if (tracing())
        t.g.setStatementTrace(&trace);
    QElapsedTimer timer;
    timer.start();
    const bool ok = fn();
    t.g.setStatementTrace(nullptr);
    if (tracing())
        lastTrace[a] += trace;
    road[a].ms += double(timer.nsecsElapsed()) / 1e6;
    road[a].statements += t.g.statementCount() - before;
    return ok;
}

bool runRoad(Terminal &t, Road &road, QString *error)
{
    road = {};
    lastTrace = {};
    TFDM &dm = t.dm;
    auto open = [&](TFDM::OpenResult want) {
        TFDM::OpenTableRequest r;
        r.tableNo = QStringLiteral("5");
        r.persons = QStringLiteral("2");
        r.waiterEntry = QStringLiteral("G1:Ali");
        return dm.openTableCheck(r) == want;
    };
    auto fail = [&](const char *what) {
        *error = QString::fromUtf8(what) + QStringLiteral(": ")
            + t.ui.texts().join(QStringLiteral(" / "));
        return false;
    };
    if (!timed(t, road, Open, [&] { return open(TFDM::OpenResult::Opened); }))
        return fail("open");
    for (int i = 1; i <= 10; ++i)
        if (!timed(t, road, Touch, [&] { return dm.AddProduct(i); }))
            return fail("touch");
    road[Touch].ms /= 10;
    if (!timed(t, road, Siparis, [&] { return t.dispatch.SiparisButton(dm, t.rights); }))
        return fail("Sipariş");
    if (!timed(t, road, Reopen, [&] { return open(TFDM::OpenResult::LoadedExisting); }))
        return fail("reopen");
    if (!timed(t, road, Adisyon, [&] { return t.dispatch.AdisyonButton(dm, t.rights); }))
        return fail("Adisyon");
    if (!open(TFDM::OpenResult::LoadedExisting))
        return fail("open to pay");
    t.pay->open();
    dm.header().set(QStringLiteral("ONAKIT"), dm.header().num(QStringLiteral("TOPLAM")) / 2);
    putRest(dm.header(), PayColumn::KrediKarti);
    if (!timed(t, road, Close, [&] { return t.pay->printAndClose(); }))
        return fail("close");
    dm.UnloadCheck();
    const MapGeometry geometry;
    if (!timed(t, road, Map, [&] { return !t.map.MasaGoster(QString(), geometry).isEmpty(); }))
        return fail("map");
    // touch counts are per touch
    return true;
}

struct Result
{
    bool ran = false;
    QString error;
    std::array<double, ActionCount> statements {}; // per action (touch: per touch)
    std::array<bool, ActionCount> varies {};
    std::array<double, ActionCount> ms {}; // median
};

Result runRoads(Terminal &t, int roads)
{
    Result res;
    std::vector<Road> done;
    for (int i = 0; i < roads; ++i) {
        Road r;
        if (!runRoad(t, r, &res.error))
            return res;
        done.push_back(r);
    }
    res.ran = true;
    for (int a = 0; a < ActionCount; ++a) {
        const double per = a == Touch ? 10.0 : 1.0;
        res.statements[a] = double(done.back()[a].statements) / per;
        std::vector<double> times;
        for (size_t i = 1; i < done.size(); ++i) {
            times.push_back(done[i][a].ms);
            if (done[i][a].statements != done.back()[a].statements)
                res.varies[a] = true;
        }
        std::sort(times.begin(), times.end());
        res.ms[a] = times.empty() ? 0 : times[times.size() / 2];
    }
    return res;
}

struct Size
{
    const char *label;
    int tables;
    int grown;
};
const Size kSizes[] = {{"small", 10, 0}, {"grown", 200, 600}};

QString countCell(const Result &r, int a)
{
    if (!r.ran)
        return QStringLiteral("-");
    QString s = a == Touch ? QString::number(r.statements[a], 'f', 1)
                           : QString::number(r.statements[a], 'f', 0);
    return r.varies[a] ? s + QLatin1Char('*') : s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int roads = std::max(2, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7);
    const int delays[] = {0, 1, 3};

    // counts[engine][size], times[size][delay] (PostgreSQL through the relay)
    Result counts[2][2];
    Result times[2][3];
    Result sqliteTimes[2];
    QStringList errors;
    for (int e = 0; e < 2; ++e) {
        const Engine engine = e == 0 ? Engine::SQLite : Engine::PostgreSQL;
        for (int s = 0; s < 2; ++s) {
            std::unique_ptr<BenchDb> b = BenchDb::open(engine);
            if (!b) {
                errors << QStringLiteral("%1: engine not available")
                              .arg(QString::fromLatin1(engineLabel(engine)));
                break;
            }
            seed(*b->db, b->home.path(), kSizes[s].tables, kSizes[s].grown);
            if (engine == Engine::SQLite) {
                Terminal t(b->home.path(), b->database->config());
                counts[e][s] = runRoads(t, roads);
                sqliteTimes[s] = counts[e][s];
                if (tracing() && s == 0)
                    for (int a = 0; a < ActionCount; ++a) {
                        std::printf("--- %s (sqlite, small, last road)\n", kActions[a].name);
                        for (const QString &sql : lastTrace[a])
                            std::printf("  %s\n", qPrintable(sql.simplified().left(220)));
                    }
                continue;
            }
            DbConfig cfg = b->database->config();
            LatencyRelay relay(cfg.host().toStdString(), cfg.port());
            if (!relay.start()) {
                errors << QStringLiteral("relay did not start");
                break;
            }
            cfg.serverName = QStringLiteral("127.0.0.1:%1").arg(relay.port());
            for (int d = 0; d < 3; ++d) {
                relay.setDelayMs(delays[d]);
                // a new terminal for each delay: its connection is made through the relay
                Terminal t(b->home.path(), cfg);
                times[s][d] = runRoads(t, roads);
                if (d == 0)
                    counts[e][s] = times[s][d];
            }
        }
    }
    for (int e = 0; e < 2; ++e)
        for (int s = 0; s < 2; ++s)
            if (!counts[e][s].error.isEmpty())
                errors << QStringLiteral("%1 %2: %3")
                              .arg(e == 0 ? "sqlite" : "postgres", kSizes[s].label,
                                   counts[e][s].error);

    std::printf(
        "Statements per action (gateway counter; %d roads, last one shown, * = not constant)\n",
        roads);
    std::printf("%-32s %5s %8s %8s %10s %10s\n", "action", "goal", "sqlite", "sqlite", "postgres",
                "postgres");
    std::printf("%-32s %5s %8s %8s %10s %10s\n", "", "", kSizes[0].label, kSizes[1].label,
                kSizes[0].label, kSizes[1].label);
    for (int a = 0; a < ActionCount; ++a)
        std::printf("%-32s %5s %8s %8s %10s %10s\n", kActions[a].name,
                    qPrintable(QStringLiteral("<=") + QString::number(kActions[a].goal)),
                    qPrintable(countCell(counts[0][0], a)), qPrintable(countCell(counts[0][1], a)),
                    qPrintable(countCell(counts[1][0], a)), qPrintable(countCell(counts[1][1], a)));
    std::printf("\nMilliseconds per action (median; PostgreSQL through the relay, delay each way; "
                "grown database)\n");
    std::printf("%-32s %8s %10s %10s %10s\n", "action", "sqlite", "pg 0 ms", "pg 1 ms", "pg 3 ms");
    auto ms = [](const Result &r, int a) {
        return r.ran ? QString::number(r.ms[a], 'f', 2) : QStringLiteral("-");
    };
    for (int a = 0; a < ActionCount; ++a)
        std::printf("%-32s %8s %10s %10s %10s\n", kActions[a].name,
                    qPrintable(ms(sqliteTimes[1], a)), qPrintable(ms(times[1][0], a)),
                    qPrintable(ms(times[1][1], a)), qPrintable(ms(times[1][2], a)));
    for (const QString &e : errors)
        std::printf("! %s\n", qPrintable(e));
    return errors.isEmpty() ? 0 : 1;
}
