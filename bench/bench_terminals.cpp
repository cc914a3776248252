// Several terminal processes on one database: each opens checks, fills them, sends them
// to the kitchen and closes them; some tables are shared, so terminals meet on the same
// check. Reports closes per second and the conflicts the terminals were told about, and
// checks at the end that nothing was lost or doubled:
//   - per product, the quantity the terminals saved equals the quantity on the checks,
//     and the quantity of the lines sent to the kitchen equals what the kitchen
//     tickets carry;
//   - no line is without its check;
//   - the receipt numbers of closed checks are unique and without gaps;
//   - every closed check is paid exactly and its payment posted once.
// Usage: bench_terminals [ORDERS_PER_TERMINAL] (default 10); N = 2, 8, 20 terminals, on
// SQLite and, when ZADU_TEST_PG is set, on PostgreSQL.

#include "benchdb.h"
#include "check/tfdm.h"
#include "orders/orderdispatch.h"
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
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace zadu;
using namespace zadu::bench;

namespace {

// Products get the STOKIDs 1 to kProducts. The seed, the random choice in each terminal and the
// sums in the invariants all use this range, so a product outside it would be ordered or stored
// without being compared.
constexpr int kProducts = 6;
constexpr int kSharedTables = 3;

void writeFile(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

// Fills the new database and its home once, in the parent, before a terminal process exists. The
// terminals then find the same tables, products and printer settings and add only checks.
void seed(Gateway &g, const QString &home, int terminals)
{
    QDir().mkpath(home + QStringLiteral("/Tsr"));
    // The invariants later read the kitchen tickets back as text, so this template has to keep the
    // product name and, after blanks, the quantity on one line. Swapping the two fields would
    // leave their pattern without a match.
    writeFile(
        home + QStringLiteral("/Tsr/SIPARIS.RPF"),
        {QStringLiteral("SIPARIS MASA [MASANO    ]"), QStringLiteral("{[URUNADI    ][>ADET ]}")});
    writeFile(home + QStringLiteral("/Tsr/SIPARISMARS.RPF"), {QStringLiteral("MARS [MASANO    ]")});
    writeFile(home + QStringLiteral("/Tsr/ADISYON.RPF"),
              {QStringLiteral("ADISYON [MASANO    ] NO [>FISNO  ]"),
               QStringLiteral("{[URUNADI    ][>ADET ]}")});
    writeFile(home + QStringLiteral("/Tsr/SayfaKes.RPF"), {QStringLiteral("KES")});
    g.SetProgramDate(QDate(2026, 12, 15));
    g.WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"),
                   QStringLiteral("1"));
    g.WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Pesin Folyoya da Isle"),
                   QStringLiteral("1"));
    g.WriteSetting(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"),
                   QStringLiteral("0"));
    // Three kitchen places, each writing to its own file under the home, so a run needs no real
    // printer.
    for (int place = 1; place <= 3; ++place)
        g.WriteSetting(QStringLiteral("Yazici Ayarlari"),
                       QStringLiteral("1") + groupPrinterTail(place),
                       QStringLiteral("file:%1/kitchen%2.txt").arg(home).arg(place));
    g.WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + checkPrinterTail(),
                   QStringLiteral("file:%1/check.txt").arg(home));
    g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI) VALUES ('1', 'RESTORAN'), ('90', "
                          "'NAKIT'), ('91', 'KREDI')"));
    g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('G1', 'Ali'), ('K1', 'Kasa')"));
    // Tables S1 to S3 are where terminals meet. Each terminal also gets a table T<index> that no
    // other terminal of the run opens.
    for (int t = 1; t <= kSharedTables; ++t)
        g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', ?, 0)"),
               {QStringLiteral("S%1").arg(t)});
    for (int t = 1; t <= terminals; ++t)
        g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', ?, 0)"),
               {QStringLiteral("T%1").arg(t)});
    g.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('YI', 'Yiyecek', 8), "
                          "('IC', 'İçecek', 18)"));
    // The names are plain ASCII "URUN n" because the ticket check picks the product number out of
    // exactly this text. HYERI is 1 + i % 3, so products 1 to 6 go to places 2, 3, 1, 2, 3, 1 and
    // each printer serves two of them.
    for (int i = 1; i <= kProducts; ++i)
        g.exec(
            QStringLiteral(
                "INSERT INTO STOK (STOKID, KODU, ADI, TURU, SFIYAT1, POSTURU, GGRUP, GRUP, HYERI) "
                "VALUES (?, ?, ?, 'Mamul', ?, '1', ?, 'A', ?)"),
            {i, QStringLiteral("P%1").arg(i), QStringLiteral("URUN %1").arg(i), 5.0 + i,
             i % 2 ? QStringLiteral("YI") : QStringLiteral("IC"), 1 + i % 3});
    Session l;
    l.department = QStringLiteral("1");
    Postings(g, l).StdFolyolariAc();
}

// What the terminal typed and has not saved yet, per product.
QMap<qint64, double> pendingOf(const TFDM &dm)
{
    // A line that is not stored counts with its whole quantity, a stored one only with the
    // difference to its original. A stored 2 raised to 3 adds 1, and one lowered to 1 adds -1.
    QMap<qint64, double> out;
    for (const Record &l : dm.lines()) {
        const qint64 stok = l.integer(QStringLiteral("STOKID"));
        if (!l.isStored())
            out[stok] += l.num(QStringLiteral("ADET"));
        else if (l.changed().contains(QStringLiteral("ADET")))
            out[stok]
                += l.num(QStringLiteral("ADET")) - l.original(QStringLiteral("ADET")).toDouble();
    }
    return out;
}

struct Tally
{
    // Quantity per STOKID from successful saves only; this is the figure the database is compared
    // with.
    QMap<qint64, double> ordered;
    int closes = 0, conflicts = 0, failures = 0;
};

// One terminal process: `orders` orders, every third one on a shared table.
int runTerminal(const DbConfig &cfg, const QString &home, int index, int orders)
{
    ManualClock clock;
    test::ScriptedUi ui;
    // The gateway is made here, after the fork, so each process works through its own and none
    // inherited from the parent.
    Gateway g(home, Host {QStringLiteral("T%1").arg(index), QStringLiteral("bench")}, clock, ui);
    g.useConfig(cfg);
    Session login;
    login.department = QStringLiteral("1");
    login.departmentName = QStringLiteral("RESTORAN");
    login.waiter = QStringLiteral("G1");
    login.cashier = QStringLiteral("K1");
    login.tableMode = true;
    AllowAllRights rights;
    Printing printState;
    TicketQueue queue(g);
    CheckPrinting printing(g, queue, printState);
    OrderDispatch dispatch(g, queue, printing, printState);
    PrintingCheckPrinter printer(printing);
    DispatchOrders send(dispatch);
    TFDM dm(g, login, rights);
    PaymentServices s;
    s.printer = &printer;
    s.orders = &send;
    PaymentSession pay(dm, rights, s);
    // A fixed seed per terminal repeats the same sequence of draws in each run, while different
    // terminals draw differently. How the processes interleave still varies.
    QRandomGenerator rnd(quint32(1000 + index));
    Tally t;
    // The exact text a terminal shows when another one changed its check. It is the key for
    // telling conflicts from real errors after the loop.
    const QString told = checkChangedElsewhereText();
    auto save = [&] {
        // The pending quantities are taken before the save, while the lines still differ from what
        // is stored, and are added to the tally only when it succeeds. A refused save therefore
        // counts nothing.
        const QMap<qint64, double> p = pendingOf(dm);
        if (!dm.SaveCheck())
            return false;
        for (auto it = p.begin(); it != p.end(); ++it)
            t.ordered[it.key()] += it.value();
        return true;
    };
    for (int o = 0; o < orders; ++o) {
        // Orders 2, 5, 8 and so on go to a random shared table, the rest to the terminal's own.
        // With 10 orders that makes 3 shared and 7 own.
        const QString table = o % 3 == 2 ? QStringLiteral("S%1").arg(1 + rnd.bounded(kSharedTables))
                                         : QStringLiteral("T%1").arg(index);
        TFDM::OpenTableRequest r;
        r.tableNo = table;
        r.persons = QStringLiteral("2");
        r.waiterEntry = QStringLiteral("G1:Ali");
        const TFDM::OpenResult opened = dm.openTableCheck(r);
        // On a shared table LoadedExisting is as normal as Opened, since another terminal may have
        // a check there. Other results count as a failure and the order is skipped.
        if (opened != TFDM::OpenResult::Opened && opened != TFDM::OpenResult::LoadedExisting) {
            ++t.failures;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            dm.AddProduct(1 + rnd.bounded(kProducts));
        // A save that lost keeps the new lines on the fresh copy: saved on the next try.
        if (!save() && (!dm.hasCheck() || !save())) {
            // Reached when the first save failed and left no check, or when the second failed too.
            // The order is dropped; its unsaved lines were never added to the tally, so the sums
            // stay comparable.
            dm.UnloadCheck();
            continue;
        }
        send.sendOrders(dm);
        // Without a check after sending there is nothing to pay. The order's saved quantity stays
        // in the tally, because it was stored before.
        if (!dm.hasCheck())
            continue;
        dm.AdisyonToplamHesapla();
        pay.open();
        // The whole amount goes to cash. The invariants rely on this: they compare TOPLAM with
        // ONAKIT alone and look for the payment under department 90 only.
        pay.fullAmount(PayColumn::Nakit);
        if (pay.printAndClose())
            ++t.closes;
        // Runs whether the close succeeded or not, so the next order does not start on this check.
        dm.UnloadCheck();
    }
    // Conflicts are messages of the kind "pos" equal to the expected text. The same text among the
    // errors is passed over below, so a lost race is not reported as a failure.
    t.conflicts = int(ui.texts(QStringLiteral("pos")).count(told));
    for (const QString &e : ui.texts(QStringLiteral("error")))
        if (e != told)
            ++t.failures;
    // The tally goes back to the parent through a file, as the processes share no memory. The
    // first line holds closes, conflicts and failures, each further line a STOKID and its
    // quantity.
    QFile f(home + QStringLiteral("/tally%1.txt").arg(index));
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    QTextStream out(&f);
    out << t.closes << ' ' << t.conflicts << ' ' << t.failures << '\n';
    for (auto it = t.ordered.begin(); it != t.ordered.end(); ++it)
        out << it.key() << ' ' << it.value() << '\n';
    return 0;
}

// The invariants over the whole database; empty when they hold.
QStringList invariants(Gateway &g, const QMap<qint64, double> &ordered)
{
    QStringList bad;
    // STOKID -1 is left out because the terminals order only products 1 to kProducts.
    const Rows q = g.query(QStringLiteral(
        "SELECT STOKID, SUM(ADET) AS Q FROM ADSSATIR WHERE STOKID <> -1 GROUP BY STOKID"));
    QMap<qint64, double> onChecks;
    for (int i = 0; i < q.count(); ++i)
        onChecks[q.value(i, QStringLiteral("STOKID")).toLongLong()]
            = q.value(i, QStringLiteral("Q")).toDouble();
    // A product missing from either map reads as 0, so one that was ordered but never stored shows
    // up too. The small tolerance absorbs rounding of the summed doubles.
    for (int p = 1; p <= kProducts; ++p)
        if (std::abs(onChecks.value(p) - ordered.value(p)) > 1e-6)
            bad << QStringLiteral("product %1: ordered %2, on checks %3")
                       .arg(p)
                       .arg(ordered.value(p))
                       .arg(onChecks.value(p));
    // What the kitchen tickets carry, read from their text ("URUN n   qty" per line),
    // against the lines marked sent.
    QMap<qint64, double> onTickets, sent;
    const Rows tk = g.query(QStringLiteral("SELECT VERI FROM SIPARISFIS WHERE TUR = 'SIPARIS'"));
    static const QRegularExpression item(QStringLiteral("URUN (\\d+)\\s+(-?[0-9.,]+)"));
    for (int i = 0; i < tk.count(); ++i) {
        const QString text = QString::fromLatin1(
            QByteArray::fromBase64(tk.value(i, QStringLiteral("VERI")).toString().toLatin1()));
        for (auto m = item.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch x = m.next();
            onTickets[x.captured(1).toLongLong()]
                += x.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
    }
    const Rows sq = g.query(QStringLiteral("SELECT STOKID, SUM(ADET) AS Q FROM ADSSATIR WHERE "
                                           "STOKID <> -1 AND SIP = 1 GROUP BY STOKID"));
    for (int i = 0; i < sq.count(); ++i)
        sent[sq.value(i, QStringLiteral("STOKID")).toLongLong()]
            = sq.value(i, QStringLiteral("Q")).toDouble();
    for (int p = 1; p <= kProducts; ++p)
        if (std::abs(sent.value(p) - onTickets.value(p)) > 1e-6)
            bad << QStringLiteral("product %1: sent %2, on tickets %3")
                       .arg(p)
                       .arg(sent.value(p))
                       .arg(onTickets.value(p));
    const qint64 orphans
        = g.value(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR S WHERE NOT EXISTS "
                                 "(SELECT 1 FROM ADISYON A WHERE A.FISCOUNTER = S.FISCOUNTER)"))
              .toLongLong();
    if (orphans)
        bad << QStringLiteral("%1 lines without a check").arg(orphans);
    // Closed checks are known by a MASANO starting with Z, which no seeded table has. If n numbers
    // are all distinct, the smallest is 1 and the largest n, they are exactly 1 to n: 1, 2, 4
    // fails on the largest, 1, 1, 3 on the distinct count.
    const Rows n = g.query(QStringLiteral(
        "SELECT COUNT(*) AS N, COUNT(DISTINCT FISNO) AS D, MIN(FISNO) AS A, MAX(FISNO) AS B "
        "FROM ADISYON WHERE MASANO LIKE 'Z%'"));
    const qint64 closed = n.value(0, QStringLiteral("N")).toLongLong();
    if (closed > 0
        && (n.value(0, QStringLiteral("D")).toLongLong() != closed
            || n.value(0, QStringLiteral("A")).toLongLong() != 1
            || n.value(0, QStringLiteral("B")).toLongLong() != closed))
        bad << QStringLiteral("receipt numbers not 1..%1 unique").arg(closed);
    // COALESCE makes an empty amount count as 0; a comparison with NULL would not be true and the
    // check would go unnoticed.
    const qint64 unpaid
        = g.value(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE MASANO LIKE 'Z%' AND "
                                 "ABS(COALESCE(TOPLAM, 0) - COALESCE(ONAKIT, 0)) > 0.005"))
              .toLongLong();
    if (unpaid)
        bad << QStringLiteral("%1 closed checks not paid exactly").arg(unpaid);
    // One cash posting is expected per closed check, so a missing posting lowers this count below
    // the number of closed checks and a doubled one raises it above.
    const qint64 postings
        = g.value(QStringLiteral("SELECT COUNT(*) FROM FOLYOISL F WHERE F.DEPT = '90' AND EXISTS "
                                 "(SELECT 1 FROM ADISYON A WHERE A.FISCOUNTER = F.ADISYON AND "
                                 "A.MASANO LIKE 'Z%')"))
              .toLongLong();
    if (postings != closed)
        bad << QStringLiteral("%1 cash postings for %2 closed checks").arg(postings).arg(closed);
    return bad;
}

bool runOne(Engine e, int terminals, int orders)
{
    std::unique_ptr<BenchDb> b = BenchDb::open(e);
    // An engine that cannot be opened passes, so the program's exit code is not spoiled where
    // PostgreSQL is not set up.
    if (!b)
        return true; // engine not available
    const QString home = b->home.path();
    seed(*b->db, home, terminals);
    const DbConfig cfg = b->database->config();
    QElapsedTimer timer;
    // Started after the seeding, so closes per second cover the forks, each terminal's own set-up
    // and the wait for the slowest one.
    timer.start();
    QList<pid_t> children;
    for (int i = 1; i <= terminals; ++i) {
        const pid_t pid = ::fork();
        // The child leaves through _exit and never returns into this loop. Otherwise it would fork
        // terminals of its own and run the destructors of objects copied from the parent.
        if (pid == 0)
            ::_exit(runTerminal(cfg, home, i, orders));
        children << pid;
    }
    int crashed = 0;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Counts a terminal ended by a signal as well as one that returned non-zero, such as the 2
        // for a tally file that could not be written.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++crashed;
    }
    const double secs = double(timer.nsecsElapsed()) / 1e9;
    Tally sum;
    for (int i = 1; i <= terminals; ++i) {
        QFile f(home + QStringLiteral("/tally%1.txt").arg(i));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QTextStream in(&f);
        int closes = 0, conflicts = 0, failures = 0;
        in >> closes >> conflicts >> failures;
        sum.closes += closes;
        sum.conflicts += conflicts;
        sum.failures += failures;
        while (!in.atEnd()) {
            qint64 stok = 0;
            double q = 0;
            in >> stok >> q;
            // After the last pair a newline is still unread, so the loop runs once more and reads
            // no number. stok is then 0, which is no product's id, and the pass is ignored.
            if (stok)
                sum.ordered[stok] += q;
        }
    }
    // Checked only after all terminals have been waited for, so no order is half done while the
    // sums are read.
    const QStringList bad = invariants(*b->db, sum.ordered);
    std::printf("%-8s terminals=%2d orders=%3d closes=%3d closes/s=%7.1f conflicts=%3d errors=%2d "
                "crashed=%d "
                "invariants=%s\n",
                engineLabel(e), terminals, terminals * orders, sum.closes, sum.closes / secs,
                sum.conflicts, sum.failures, crashed,
                bad.isEmpty() ? "hold" : qPrintable(bad.join(QStringLiteral("; "))));
    std::fflush(stdout);
    // Conflicts and errors are reported but do not fail the run; only a broken invariant or a
    // crashed terminal does.
    return bad.isEmpty() && crashed == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0, and the call below replaces 0 or a negative count by 10.
    const int orders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    bool ok = true;
    for (Engine e : {Engine::SQLite, Engine::PostgreSQL})
        for (int n : {2, 8, 20})
            ok = runOne(e, n, orders > 0 ? orders : 10) && ok;
    // runOne stands before "&& ok" in the loop above, so the remaining sizes and engines still run
    // after a failure, and one failure is enough for exit code 1.
    return ok ? 0 : 1;
}
