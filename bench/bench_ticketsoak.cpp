// The kitchen ticket soak: 500 orders over three kitchen printers, on SQLite and (when
// ZADU_TEST_PG is set) on PostgreSQL, with printer faults drawn at random from a seed:
//   place 1  a network printer that speaks ESC/POS (it runs out of paper, has its cover
//            opened, goes offline, and misbehaves on the connection as below);
//   place 2  a plain network printer: refuses, resets after n bytes, closes after n
//            bytes, stalls, keeps its side open;
//   place 3  a CUPS raw queue (ZADU_TEST_CUPS_QUEUE from scripts/cups.sh) whose device
//            is a simulator with the faults of place 2; without CUPS, a plain socket.
// Waiting tickets are retried by the queue's own timer; nobody retries an uncertain
// ticket. After the orders the faults stop and the queue drains what still waits.
//
// Then every stored ticket is compared with what reached paper (a ticket is on paper
// when its first and last line came out in one job):
//   printed    printed in the database and on paper exactly once
//   waiting    still waiting (or sending) and shown in the list of waiting tickets
//   uncertain  uncertain, shown, on paper at most once
//   doubled    on paper more than once, or a line on more than one ticket
//   lost       printed in the database but not on paper, discarded by nobody, or a
//              line marked sent that is on no ticket
// Prints the counts per engine; exits 1 when anything is lost or doubled.
//
// Usage: bench_ticketsoak [ORDERS] [SEED]   (defaults 500 and 2812)

#include "benchdb.h"
#include "orders/orderdispatch.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/printing.h"
#include "printing/socketlistener.h"
#include "printing/ticketqueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <mutex>

using namespace zadu;
using namespace zadu::bench;
using zadu::test::SocketListener;

namespace {

// Runs the event loop for ms without spinning (the printers' threads need the cores).
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool pumpUntil(const std::function<bool()> &cond, int ms)
{
    QDeadlineTimer d(ms);
    while (!cond() && !d.hasExpired())
        pump(20);
    return cond();
}

void writeFile(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

// The connection faults, drawn per connection from the soak's seed. Thread-safe: the
// simulators ask from their own threads.
class FaultPlan
{
public:
    FaultPlan(quint32 seed, int faultPercent)
        : rng_(seed)
        , percent_(faultPercent)
    {
    }
    void setOn(bool on)
    {
        std::lock_guard lock(m_);
        on_ = on;
    }
    SocketListener::Plan next()
    {
        std::lock_guard lock(m_);
        ++calls_;
        using M = SocketListener::Mode;
        if (!on_ || int(rng_.bounded(100)) >= percent_)
            return {M::Collect, 0, 0};
        ++faults_;
        switch (rng_.bounded(6)) {
        case 0:
            return {M::Refuse, 0, 0};
        case 1:
            return {M::ResetAfter, qint64(rng_.bounded(1, 60)), 0};
        case 2:
            return {M::CloseAfter, qint64(rng_.bounded(1, 60)), 0};
        case 3:
            return {M::NeverRead, 0, 1500};
        case 4:
            return {M::KeepOpen, 0, 1500};
        default:
            return {M::ResetAfter, qint64(rng_.bounded(60, 400)), 0};
        }
    }
    int faults() const
    {
        std::lock_guard lock(m_);
        return faults_;
    }

private:
    mutable std::mutex m_;
    QRandomGenerator rng_;
    int percent_;
    bool on_ = true;
    int faults_ = 0;
    int calls_ = 0;

public:
    int calls() const
    {
        std::lock_guard lock(m_);
        return calls_;
    }
};

struct Counts
{
    int orders = 0;
    int tickets = 0;
    int printed = 0;
    int waiting = 0;
    int uncertain = 0;
    int doubled = 0;
    int lost = 0;
    int faults = 0;
    int connections = 0;
    int deviceFaults = 0;
    int waitingBeforeDrain = 0;
    double seconds = 0;
    bool cups = false;
};

// (place, table) -> complete tickets on paper, from the jobs of one printer.
void countPaper(const QList<QByteArray> &jobs, int place, QHash<QString, int> &paper)
{
    static const QRegularExpression ticket(QStringLiteral("SIPARIS MASA (T\\d+)[^\\n]*\\n(?:.*\\n)*?SON FIS \\1\\b"));
    for (const QByteArray &j : jobs) {
        const QString text = QString::fromLatin1(j);
        auto it = ticket.globalMatch(text);
        while (it.hasNext())
            paper[QStringLiteral("%1/%2").arg(place).arg(it.next().captured(1))] += 1;
    }
}

std::optional<Counts> soak(Engine engine, int orders, quint32 seed)
{
    std::unique_ptr<BenchDb> b = BenchDb::open(engine);
    if (!b)
        return std::nullopt;
    Gateway &g = *b->db;
    const QString home = b->home.path();
    QDir().mkpath(home + QStringLiteral("/Tsr"));
    writeFile(home + QStringLiteral("/Tsr/SIPARIS.RPF"),
              {QStringLiteral("SIPARIS MASA [MASANO    ]"), QStringLiteral("{[URUNADI    ][>ADET ]}"),
               QStringLiteral("SON FIS [MASANO    ]")});
    const QString printer = QStringLiteral("Printer");
    g.WriteTerminalSetting(printer, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    g.WriteTerminalSetting(printer, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("0"));
    g.WriteTerminalSetting(printer, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
    g.WriteTerminalSetting(printer, QStringLiteral("Yazıcı Bağlantı Zaman Aşımı (ms)"), QStringLiteral("1000"));
    g.WriteTerminalSetting(printer, QStringLiteral("Yazıcı Yazma Zaman Aşımı (ms)"), QStringLiteral("1000"));
    g.WriteTerminalSetting(printer, QStringLiteral("Yazıcı İş Sonu Bekleme Zaman Aşımı (ms)"), QStringLiteral("1000"));
    g.WriteTerminalSetting(printer, QStringLiteral("CUPS İş Takip Zaman Aşımı (ms)"), QStringLiteral("4000"));
    g.WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"), QStringLiteral("1"));
    g.WriteSetting(QStringLiteral("Siparis"), QStringLiteral("Bekleyen Fiş Tekrar Deneme Sn"), QStringLiteral("1"));
    g.WriteSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"), QStringLiteral("0"));
    g.WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"), QStringLiteral("0"));
    g.WriteSetting(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("0"));
    g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI) VALUES ('1', 'RESTORAN')"));
    g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('G1', 'ALI')"));
    g.exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI, TURU) VALUES ('ANA', 'ANA', 'URUN')"));
    const char *names[] = {"KOFTE", "PILAV", "AYRAN", "CAY", "BAKLAVA", "SUTLAC"};
    for (int i = 0; i < 6; ++i)
        g.exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, HYERI, GRUP, TURU, SATISKDV, SFIYAT1, POSTURU) "
                              "VALUES (?, ?, ?, ?, 'ANA', 'MAMUL', 8, 10, '1')"),
               {i + 1, QString::fromLatin1(names[i]), QString::fromLatin1(names[i]), i / 2 + 1});

    FaultPlan plan(seed, 12);
    SocketListener escpos, plain;
    escpos.setEscPos(true);
    escpos.setPlan([&](int) { return plan.next(); });
    plain.setPlan([&](int) { return plan.next(); });
    const QString cupsQueue = qEnvironmentVariable("ZADU_TEST_CUPS_QUEUE");
    const int cupsPort = qEnvironmentVariableIntValue("ZADU_TEST_CUPS_PORT");
    Counts c;
    c.cups = !cupsQueue.isEmpty() && cupsPort > 0;
    std::unique_ptr<SocketListener> third = std::make_unique<SocketListener>(SocketListener::Mode::Collect, 0,
                                                                              c.cups ? cupsPort : 0);
    if (!third->ok() || !escpos.ok() || !plain.ok()) {
        std::fprintf(stderr, "a printer simulator could not listen (port %d busy?)\n", cupsPort);
        return std::nullopt;
    }
    // CUPS's socket backend reports a job completed when the printer resets the
    // connection after the data was handed over (it cannot tell), so the CUPS printer
    // gets the faults CUPS does see: switched off, and slow to finish.
    FaultPlan cupsPlan(seed ^ 0x3c3c, 12);
    third->setPlan([&](int) {
        SocketListener::Plan p = (c.cups ? cupsPlan : plan).next();
        if (c.cups && p.mode != SocketListener::Mode::Collect)
            p = {SocketListener::Mode::KeepOpen, 0, 1500};
        return p;
    });
    const QString printers[3] = {escpos.url(), plain.url(), c.cups ? cupsQueue : third->url()};
    for (int place = 1; place <= 3; ++place)
        g.WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + groupPrinterTail(place),
                       printers[place - 1]);
    storePrinterEscPos(g, escpos.url(), true);

    TicketQueue queue(g);
    Printing printing;
    CheckPrinting checks(g, queue, printing);
    OrderDispatch dispatch(g, queue, checks, printing);
    queue.start();

    QRandomGenerator rng(seed ^ 0x5a5a);
    QElapsedTimer clock;
    clock.start();
    int outage = 0; // orders left until the ESC/POS printer is fixed
    int switchedOff = 0; // orders left until the printer behind CUPS is on again
    for (int n = 1; n <= orders; ++n) {
        // The ESC/POS printer: now and then out of paper, cover open or offline for a
        // few orders.
        // The printer behind CUPS is switched off now and then for a few orders.
        if (c.cups) {
            if (switchedOff > 0 && --switchedOff == 0)
                third->setSwitchedOff(false);
            else if (switchedOff == 0 && rng.bounded(100) < 3) {
                third->setSwitchedOff(true);
                switchedOff = int(rng.bounded(2, 8));
                ++c.deviceFaults;
            }
        }
        if (outage > 0 && --outage == 0)
            escpos.setState({});
        else if (outage == 0 && rng.bounded(100) < 4) {
            const int kind = int(rng.bounded(3));
            escpos.setState({kind != 2, kind != 0, kind != 1});
            outage = int(rng.bounded(2, 8));
            ++c.deviceFaults;
        }
        const qint64 fis = 1000000 + n;
        const QString table = QStringLiteral("T%1").arg(n);
        g.exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, GARSONKODU, TUR, TOPLAM, "
                              "STOPLAM, INDORAN, SERVISORAN, YAZCOUNT, DIRTY, MARS) VALUES (?, '1', ?, ?, ?, 'G1', "
                              "'SATIS', 0, 0, 0, 0, 0, 1, 0)"),
               {fis, table, b->clock.now(), b->clock.now()});
        const int lines = int(rng.bounded(1, 5));
        for (int l = 0; l < lines; ++l)
            g.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, BIRIMFIYAT, GARSONKODU, H, "
                                  "SERVIS, SIP, SAAT) VALUES (?, ?, '', 1, 10, 'G1', 0, 0, NULL, ?)"),
                   {fis, int(rng.bounded(1, 7)), b->clock.now()});
        const OrderDispatch::Outcome o = dispatch.SendOrders(fis);
        if (o.failed)
            std::fprintf(stderr, "order %d: the send failed\n", n);
        ++c.orders;
        // Orders come about as fast as the printers take them, so that the faults meet
        // the tickets and not an idle queue.
        pump(int(rng.bounded(5, 25)));
        pumpUntil([&] { return queue.inFlight() <= 2; }, 1500);
    }
    escpos.setState({});
    third->setSwitchedOff(false);
    plan.setOn(false);
    cupsPlan.setOn(false);
    c.waitingBeforeDrain = int(g.value(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE DURUM IN (0, 1)")).toLongLong());
    // The faults are over: the retry timer sends what still waits.
    pumpUntil(
        [&] {
            return queue.inFlight() == 0
                && g.value(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE DURUM IN (0, 1)")).toLongLong() == 0;
        },
        240000);
    queue.stop();
    // The simulators finish reading what is on its way.
    pumpUntil([&] { return escpos.idle() && plain.idle() && third->idle(); }, 20000);
    c.seconds = clock.elapsed() / 1000.0;
    const bool verbose = qEnvironmentVariableIsSet("ZADU_SOAK_VERBOSE");
    c.faults = plan.faults() + cupsPlan.faults();
    c.connections = escpos.connections() + plain.connections() + third->connections();
    if (verbose)
        std::fprintf(stderr, "plan asked %d times, %d faults; connections %d %d %d\n", plan.calls(), plan.faults(),
                     escpos.connections(), plain.connections(), third->connections());

    QHash<QString, int> paper;
    countPaper(escpos.jobs(), 1, paper);
    countPaper(plain.jobs(), 2, paper);
    countPaper(third->jobs(), 3, paper);
    QHash<QString, int> stored; // (place, table) -> tickets stored
    QHash<qint64, int> lineTickets;
    Rows t = g.query(QStringLiteral("SELECT ID, MASANO, YER, DURUM, SATIRLAR FROM SIPARISFIS ORDER BY ID"));
    const QList<TicketInfo> shown = TicketQueue::unprintedTickets(g);
    QSet<qint64> visible;
    for (const TicketInfo &i : shown)
        visible.insert(i.id);
    for (t.first(); !t.eof(); t.next()) {
        ++c.tickets;
        const QString key = QStringLiteral("%1/%2").arg(t.value(QStringLiteral("YER")).toInt()).arg(t.str(QStringLiteral("MASANO")));
        stored[key] += 1;
        const int onPaper = paper.value(key);
        const int state = t.value(QStringLiteral("DURUM")).toInt();
        const qint64 id = t.value(QStringLiteral("ID")).toLongLong();
        for (const QString &l : t.str(QStringLiteral("SATIRLAR")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            lineTickets[l.toLongLong()] += 1;
        if (verbose && !(state == int(TicketState::Printed) && onPaper == 1))
            std::fprintf(stderr, "ticket %lld %s state %d on paper %d: %s\n", id, qPrintable(key), state, onPaper,
                         qPrintable(g.value(QStringLiteral("SELECT HATA FROM SIPARISFIS WHERE ID = ?"), {id}).toString()));
        if (verbose && state == int(TicketState::Printed) && onPaper == 0) {
            const QList<QByteArray> jobs = key.startsWith(QLatin1Char('1')) ? escpos.jobs()
                : key.startsWith(QLatin1Char('2'))                        ? plain.jobs()
                                                                          : third->jobs();
            const QByteArray table = key.section(QLatin1Char('/'), 1).toLatin1();
            for (const QByteArray &j : jobs)
                if (j.contains(" " + table + " "))
                    std::fprintf(stderr, "  job: %s\n", j.toHex(' ').constData());
        }
        if (onPaper > 1)
            ++c.doubled;
        else if (state == int(TicketState::Printed))
            onPaper == 1 ? ++c.printed : ++c.lost;
        else if ((state == int(TicketState::Waiting) || state == int(TicketState::Sending)) && visible.contains(id))
            ++c.waiting;
        else if (state == int(TicketState::Uncertain) && visible.contains(id))
            ++c.uncertain;
        else
            ++c.lost;
    }
    // Paper that belongs to no stored ticket, or twice to one place and table.
    for (auto it = paper.cbegin(); it != paper.cend(); ++it)
        if (!stored.contains(it.key()))
            ++c.doubled;
    Rows lines = g.query(QStringLiteral("SELECT COUNTER, SIP FROM ADSSATIR"));
    for (lines.first(); !lines.eof(); lines.next()) {
        const int on = lineTickets.value(lines.value(0).toLongLong());
        if (on == 0)
            ++c.lost; // sent or not, a line with no ticket never reaches the kitchen
        else if (on > 1)
            ++c.doubled;
    }
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int orders = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const quint32 seed = argc > 2 ? quint32(strtoul(argv[2], nullptr, 10)) : 2812u;
    std::printf("ticket soak: %d orders, seed %u\n", orders, seed);
    std::printf("%-9s %6s %7s %7s %7s %9s %7s %5s %7s %8s %6s %s\n", "engine", "orders", "tickets", "printed", "waiting",
                "uncertain", "doubled", "lost", "faults", "outages", "sec", "third printer");
    bool bad = false;
    int ran = 0;
    for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::optional<Counts> c = soak(e, orders, seed);
        if (!c) {
            std::printf("%-9s (not available)\n", engineLabel(e));
            continue;
        }
        ++ran;
        std::printf("%-9s %6d %7d %7d %7d %9d %7d %5d %7d %8d %6.1f %s (jobs %d, waiting before the drain %d)\n", engineLabel(e),
                    c->orders, c->tickets, c->printed, c->waiting, c->uncertain, c->doubled, c->lost, c->faults,
                    c->deviceFaults, c->seconds, c->cups ? "CUPS" : "socket", c->connections, c->waitingBeforeDrain);
        std::fflush(stdout);
        bad = bad || c->lost > 0 || c->doubled > 0;
    }
    return bad || ran == 0 ? 1 : 0;
}
