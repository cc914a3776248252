// The whole road of an order on both engines: open a table, add 10 lines, send them to
// three kitchen printers, print the bill, pay half in cash and half by card, close.
// Reports statements and time per order, and the statements of the close alone, with
// an empty database and with a database that already holds many open checks and past
// postings: the close must stay a small constant.

#include "benchdb.h"
#include "check/tfdm.h"
#include "printing/printing.h"
#include "orders/orderdispatch.h"
#include "payment/paymentsession.h"
#include "payment/postings.h"
#include "payment/printingbridge.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/ticketqueue.h"

#include <QDir>
#include <QFile>

using namespace zadu;
using namespace zadu::bench;

namespace {

// Runs whole orders through the same objects the program uses, from opening a table to closing the
// paid check. The fixture writes the print templates, settings and master data, optionally adds
// background rows, then links queue, printing, dispatch, check data and payment session over one
// gateway. Each pass places one order on table 5 and must close it, because the next pass opens
// that table again. Statements are counted over the whole order, while those of the close are
// added up separately from what the payment session reports.
void writeTemplate(const QString &home, const QString &name, const QStringList &lines)
{
    QFile f(home + QStringLiteral("/Tsr/") + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

// Owns every object of the chain. The later ones hold references or raw pointers to the earlier
// ones, so none may be replaced on its own once open has returned true.
struct Road
{
    std::unique_ptr<BenchDb> b;
    Session login;
    AllowAllRights rights;
    Printing printState;
    std::unique_ptr<TicketQueue> queue;
    std::unique_ptr<OrderDispatch> dispatch;
    std::unique_ptr<CheckPrinting> printing;
    std::unique_ptr<PrintingCheckPrinter> printer;
    std::unique_ptr<DispatchOrders> orders;
    std::unique_ptr<TFDM> dm;
    std::unique_ptr<PaymentSession> pay;

    // Leaves the fixture ready for repeated calls of order. On false only the database was tried,
    // and the remaining pointers are null.
    bool open(Engine e, bool loaded)
    {
        b = BenchDb::open(e);
        if (!b)
            return false;
        Gateway &g = *b->db;
        const QString home = b->home.path();
        QDir().mkpath(home + QStringLiteral("/Tsr"));
        writeTemplate(home, QStringLiteral("SIPARIS.RPF"),
                      {QStringLiteral("SIPARIS MASA [MASANO    ]"), QStringLiteral("{[URUNADI    ][>ADET ]}")});
        writeTemplate(home, QStringLiteral("SIPARISMARS.RPF"), {QStringLiteral("MARS [MASANO    ]")});
        writeTemplate(home, QStringLiteral("ADISYON.RPF"),
                      {QStringLiteral("ADISYON [MASANO    ] NO [>FISNO  ]"), QStringLiteral("{[URUNADI    ][>ADET ]}")});
        writeTemplate(home, QStringLiteral("SayfaKes.RPF"), {QStringLiteral("KES")});
        // A fixed program date keeps the run independent of the real day and equal to the date of
        // the open background checks.
        g.SetProgramDate(QDate(2026, 12, 15));
        g.WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
        g.WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"), QStringLiteral("1"));
        g.WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Pesin Folyoya da Isle"), QStringLiteral("1"));
        // Kitchen tickets go to files, one for each place, so no network or listener affects the
        // times.
        for (int place = 1; place <= 3; ++place)
            g.WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + groupPrinterTail(place),
                           QStringLiteral("file:%1/kitchen%2.txt").arg(home).arg(place));
        g.WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + checkPrinterTail(),
                       QStringLiteral("file:%1/check.txt").arg(home));
        g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI) VALUES ('1', 'RESTORAN'), ('90', 'NAKIT'), ('91', 'KREDI')"));
        g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('G1', 'Ali'), ('K1', 'Kasa')"));
        g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', '5', 0)"));
        g.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('YI', 'Yiyecek', 8), ('IC', 'İçecek', 18)"));
        // Prices run from 6 to 15, so one of each product adds up to 105. Odd products belong to
        // the food group and even ones to drinks, and 1 + i % 3 spreads them over the three
        // places, so each order touches both tax groups and all kitchens.
        for (int i = 1; i <= 10; ++i)
            g.exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, TURU, SFIYAT1, POSTURU, GGRUP, GRUP, HYERI) "
                                  "VALUES (?, ?, ?, 'Mamul', ?, '1', ?, 'A', ?)"),
                   {i, QStringLiteral("P%1").arg(i), QStringLiteral("Ürün %1").arg(i), 5.0 + i,
                    i % 2 ? QStringLiteral("YI") : QStringLiteral("IC"), 1 + i % 3});
        login.department = QStringLiteral("1");
        login.departmentName = QStringLiteral("RESTORAN");
        login.waiter = QStringLiteral("G1");
        login.cashier = QStringLiteral("K1");
        login.tableMode = true;
        // Comes after the login fields are filled, since it is built from them, and before any
        // order posts.
        Postings(g, login).StdFolyolariAc();
        if (loaded)
            fillBackground(g);
        // Each step dereferences the ones before it: printing needs the queue, dispatch needs
        // both, and the two bridges wrap printing and dispatch.
        queue = std::make_unique<TicketQueue>(g);
        printing = std::make_unique<CheckPrinting>(g, *queue, printState);
        dispatch = std::make_unique<OrderDispatch>(g, *queue, *printing, printState);
        printer = std::make_unique<PrintingCheckPrinter>(*printing);
        orders = std::make_unique<DispatchOrders>(*dispatch);
        dm = std::make_unique<TFDM>(g, login, rights);
        // The services carry plain pointers; ownership stays with this struct, which must outlive
        // the payment session's use of them.
        PaymentServices s;
        s.printer = printer.get();
        s.orders = orders.get();
        pay = std::make_unique<PaymentSession>(*dm, rights, s);
        return true;
    }

    // 300 open checks with 5 lines each, 3000 past folio rows and 3000 account rows.
    static void fillBackground(Gateway &g)
    {
        // One transaction for all 7,800 inserts (300 checks, 1,500 lines, 3,000 folio and 3,000
        // account rows) avoids a commit for each row.
        Transaction tx(g);
        for (int c = 0; c < 300; ++c) {
            // Keys from 5000000 and tables B0 to B299 keep these checks apart from table 5, which
            // the measured orders use.
            const qint64 fis = 5000000 + c;
            g.exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, TUR, TOPLAM) VALUES (?, '1', ?, ?, 'SATIS', 50)"),
                   {fis, QStringLiteral("B%1").arg(c), QDate(2026, 12, 15)});
            for (int l = 1; l <= 5; ++l)
                g.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) VALUES (?, ?, 1, 10)"), {fis, l});
        }
        for (int r = 0; r < 3000; ++r) {
            g.exec(QStringLiteral("INSERT INTO FOLYOISL (FOLYONO, ILKKNO, DEPT, BORC, TARIH, ADISYON, GELIRGRUBU) VALUES (1, 1, '1', 10, ?, ?, 'YI')"),
                   {QDate(2026, 12, 14), 4000000 + r});
            // r % 50 gives 50 accounts with 60 rows each, so an account has a history to search
            // through.
            g.exec(QStringLiteral("INSERT INTO CARIISL (CARIID, CARIID2, BORC, TARIH, ADISYONID) VALUES (?, -3, 10, ?, ?)"),
                   {r % 50, QDate(2026, 12, 14), 4000000 + r});
        }
        tx.commit();
    }

    // One order from the table to the closed check; false when a step failed.
    bool order(qint64 *closeStatements)
    {
        TFDM::OpenTableRequest r;
        r.tableNo = QStringLiteral("5");
        r.persons = QStringLiteral("2");
        r.waiterEntry = QStringLiteral("G1:Ali");
        // Any result but Opened ends the run, for example when table 5 could not be opened again
        // after the last order.
        if (dm->openTableCheck(r) != TFDM::OpenResult::Opened)
            return false;
        for (int i = 1; i <= 10; ++i)
            dm->AddProduct(i);
        orders->sendOrders(*dm);
        printing->PrintCheck(*dm, CheckPrintKind::Interim);
        pay->open();
        // Half goes to cash first, then putRest gives the card what is left: of a total of 100, 50
        // and 50. The order matters, since the rest depends on the cash already entered.
        dm->header().set(QStringLiteral("ONAKIT"), dm->header().num(QStringLiteral("TOPLAM")) / 2);
        putRest(dm->header(), PayColumn::KrediKarti);
        const bool ok = pay->printAndClose();
        *closeStatements += pay->lastCloseStatements();
        return ok;
    }
};

void BM_OrderRoad(benchmark::State &state)
{
    // The number is cast directly, so the registered arguments must be valid values of the enum.
    const Engine e = Engine(state.range(0));
    const bool loaded = state.range(1) != 0;
    Road road;
    if (!road.open(e, loaded)) {
        state.SkipWithError("engine not available");
        return;
    }
    state.SetLabel(QStringLiteral("%1%2").arg(QString::fromLatin1(engineLabel(e)), loaded ? QStringLiteral(" loaded") : QString()).toStdString());
    // Read after open, which leaves seeding and background rows out of the average.
    const qint64 before = road.b->db->statementCount();
    qint64 closeStatements = 0;
    for (auto _ : state) {
        if (!road.order(&closeStatements)) {
            // The texts shown by the test user interface are joined into the error, because order
            // itself returns only false.
            state.SkipWithError(("order failed: " + road.b->ui.texts().join(QStringLiteral(" / "))).toStdString().c_str());
            return;
        }
    }
    reportStatements(state, before, road.b->db->statementCount());
    state.counters["close statements/iter"] = benchmark::Counter(double(closeStatements) / double(state.iterations()));
}

} // namespace

// Pairs of engine and load: {0, 1} is the first engine with background rows. The close figures of
// the pairs 0 and 1 on one engine are the ones to compare.
BENCHMARK(BM_OrderRoad)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(30);

ZADU_BENCH_MAIN()
