/*
 * Gives order tests a terminal on a real database, with known products, settings and templates,
 * and fake printers on loopback sockets. After the base class has opened the database, set-up
 * builds the queue, then check printing, then dispatch, each handed the earlier ones; tear-down
 * drops them before the database goes. A test writes a check by SQL, ties a place to a printer
 * through a setting, triggers a send and then polls. The polling matters: the working printer runs
 * in the test's own thread and receives bytes only while the event loop turns.
 */
#pragma once

// Shared pieces of the order-dispatch and check-printing tests: kitchen printers that
// listen on TCP ports (working, refusing, stalled), a restaurant with products in
// several preparation places, small templates, and checks written straight into the
// database as a terminal or a handheld would leave them.

#include "check/session.h"
#include "check/tfdm.h"
#include "printing/printing.h"
#include "orders/orderdispatch.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/ticketqueue.h"
#include "support/dbtest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zadu::test {

// Runs the event loop until cond holds or ms pass; returns cond().
inline bool waitUntil(const std::function<bool()> &cond, int ms = 8000)
{
    QDeadlineTimer d(ms);
    // cond is tested before the clock, so a condition that already holds returns without
    // processing events. The 20 caps one round in milliseconds, after which cond is looked at
    // again.
    while (!cond() && !d.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

// Keeps the event loop running for ms (to give a wrong second job the chance to come).
inline void settle(int ms)
{
    // A condition that never holds makes waitUntil use the whole time, while timers and sockets
    // keep working.
    waitUntil([] { return false; }, ms);
}

// A network kitchen printer: every connection is one job; the job's bytes are kept
// when the connection closes.
class KitchenPrinter
{
public:
    // Port 0 lets the system pick a free port. A fixed port brings a printer up at an address that
    // refused connections earlier in the test.
    explicit KitchenPrinter(quint16 port = 0) { listen(port); }
    bool listen(quint16 port)
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several pending connections, so the queue is drained.
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                // On the heap because both handlers below share it after this scope has ended; the
                // disconnect handler frees it.
                auto *buf = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead,
                                 [s, buf] { buf->append(s->readAll()); });
                QObject::connect(s, &QTcpSocket::disconnected, [this, s, buf] {
                    // Picks up bytes still unread when the sender closes. The job is listed only
                    // now, so jobs.size() counts finished jobs, in the order their connections
                    // closed.
                    buf->append(s->readAll());
                    jobs << *buf;
                    delete buf;
                    // The socket is still emitting the signal that runs this handler, so it must
                    // not be deleted on the spot.
                    s->deleteLater();
                });
            }
        });
        return server_.listen(QHostAddress::LocalHost, port);
    }
    quint16 port() const { return server_.serverPort(); }
    QString name() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port()); }
    QList<QByteArray> jobs;

private:
    QTcpServer server_;
};

// A free local port with nobody listening: connections are refused.
inline quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    // The port is read before s is destroyed; its destruction stops the listening.
    return s.serverPort();
}

// A printer that has stopped answering: its accept queue is full, so a new connection
// is never completed and the sender runs into its connect time-out.
class StalledPrinter
{
public:
    explicit StalledPrinter(quint16 port)
    {
        // A plain socket is used because QTcpServer would accept connections from the event loop
        // and so empty the queue.
        lfd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(lfd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = ::bind(lfd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::listen(lfd_, 0) == 0;
        // These connections are never accepted and take up the small queue. They are non-blocking
        // because a connect to a full queue would otherwise hang this constructor; "in progress"
        // is a normal result, so it is not checked.
        for (int i = 0; i < 4 && ok_; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
            fillers_ << fd;
        }
        // Gives the kernel time to settle the connections above before the test makes its own.
        usleep(100000);
    }
    ~StalledPrinter()
    {
        // Closing the fillers and the listener gives the port back, so a KitchenPrinter can listen
        // on it next.
        for (int fd : fillers_)
            ::close(fd);
        if (lfd_ >= 0)
            ::close(lfd_);
    }
    bool ok() const { return ok_; }

private:
    int lfd_ = -1;
    bool ok_ = false;
    QList<int> fillers_;
};

class DispatchTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before db is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(home.path() + QStringLiteral("/Tsr"));
        // Square brackets hold a field; the row in braces is repeated for the ticket's lines.
        writeTemplate(QStringLiteral("SIPARIS.RPF"),
                      {QStringLiteral("SIPARIS MASA [MASANO    ]"),
                       QStringLiteral("URUN        ADET"),
                       QStringLiteral("{[URUNADI    ][>ADET ]}")});
        writeTemplate(QStringLiteral("SIPARISMARS.RPF"),
                      {QStringLiteral("MARS MASA [MASANO    ]")});
        writeTemplate(QStringLiteral("ADISYON.RPF"),
                      {QStringLiteral("ADISYON [MASANO    ] NO [>FISNO  ]"),
                       QStringLiteral("URUN        ADET"),
                       QStringLiteral("{[URUNADI    ][>ADET ]}")});
        writeTemplate(QStringLiteral("SayfaKes.RPF"), {QStringLiteral("KES")});
        const QString printer = QStringLiteral("Printer");
        db->WriteTerminalSetting(printer, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"),
                                 QStringLiteral("0"));
        db->WriteTerminalSetting(printer, QStringLiteral("DOS Çıktı Satır Sayısı"),
                                 QStringLiteral("0"));
        db->WriteTerminalSetting(printer, QStringLiteral("Sayfa Sonu Komutu Gonder"),
                                 QStringLiteral("0"));
        // Kept short so that a stalled printer gives up after 400 ms, well inside waitUntil's
        // default of 8000 ms.
        db->WriteTerminalSetting(printer, QStringLiteral("Yazıcı Bağlantı Zaman Aşımı (ms)"),
                                 QStringLiteral("400"));
        db->WriteTerminalSetting(printer, QStringLiteral("Yazıcı Yazma Zaman Aşımı (ms)"),
                                 QStringLiteral("1000"));
        setting(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"),
                QStringLiteral("1"));
        // Merging is off by default so that lines stay as inserted; the merging tests switch it
        // on.
        setting(QStringLiteral("Adisyon"), QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"),
                QStringLiteral("0"));

        exec("INSERT INTO DEPART (KODU, ADI) VALUES ('1', 'RESTORAN')");
        exec("INSERT INTO GARSON (GKODU, GADI) VALUES ('G1', 'ALI')");
        exec("INSERT INTO STOKGRUP (KODU, ADI, TURU) VALUES ('ANA', 'ANA YEMEK', 'URUN'), ('ICE', "
             "'ICECEK', 'URUN')");
        // STOKID, name, place, group, SIPYAZICI, TURU, VAT
        product(1, "KOFTE", 2, "ANA", QString(), 8);
        product(2, "AYRAN", 5, "ICE", QString(), 8);
        product(3, "SALATA", 2, "ANA", QString(), 8);
        product(4, "CAY", 7, "ICE", QString(), 18);
        // Made at place 1 but listed for 1 and 3, so a ticket at place 3 shows that the list was
        // used and not the product's own place.
        product(5, "BAKLAVA", 1, "", QStringLiteral(",1,3,"), 8);
        exec("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', '5', 0), ('1', '6', 0), "
             "('1', '7', 0)");
        queue = std::make_unique<TicketQueue>(*db);
        checks = std::make_unique<CheckPrinting>(*db, *queue, printing);
        dispatch = std::make_unique<OrderDispatch>(*db, *queue, *checks, printing);
        login.department = QStringLiteral("1");
        login.departmentName = QStringLiteral("RESTORAN");
        login.waiter = QStringLiteral("G1");
        dm = std::make_unique<TFDM>(*db, login, rights);
    }
    void TearDown() override
    {
        // Users go before what they were built from, and all of them before the base class tears
        // down the database.
        dm.reset();
        dispatch.reset();
        checks.reset();
        queue.reset();
        DbTest::TearDown();
    }

    void writeTemplate(const QString &name, const QStringList &lines)
    {
        QFile f(home.path() + QStringLiteral("/Tsr/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    void setting(const QString &section, const QString &key, const QString &value)
    {
        db->WriteSetting(section, key, value);
    }
    // A kitchen ticket for table 5 stored as waiting, not yet handed to any queue.
    qint64 storeTicket(qint64 fis, const QString &printer)
    {
        Transaction tx(*db);
        NewTicket t;
        t.fisCounter = fis;
        t.department = QStringLiteral("1");
        t.tableNo = QStringLiteral("5");
        t.place = 2;
        t.printer = printer;
        t.data = "KOFTE\r\n";
        // A static call, so no queue object is involved and the test chooses which queue claims
        // the ticket.
        const qint64 id = TicketQueue::insertTicket(*db, t);
        tx.commit();
        return id;
    }
    void placePrinter(int place, const QString &printer)
    {
        setting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + groupPrinterTail(place),
                printer);
    }
    void checkPrinter(const QString &printer)
    {
        setting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("1") + checkPrinterTail(),
                printer);
    }
    void exec(const char *sql, const QVariantList &p = {}) { db->exec(QString::fromUtf8(sql), p); }
    void product(int id, const char *name, int place, const char *group, const QString &sipYazici,
                 double vat)
    {
        // A null sipYazici is stored as NULL, which differs from an empty list. The name doubles
        // as the product code, and the price is 10.
        db->exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, HYERI, GRUP, SIPYAZICI, "
                                "TURU, SATISKDV, SFIYAT1, POSTURU) "
                                "VALUES (?, ?, ?, ?, ?, ?, 'MAMUL', ?, 10, '1')"),
                 {id, QString::fromLatin1(name), QString::fromLatin1(name), place,
                  QString::fromLatin1(group), sipYazici.isNull() ? QVariant() : QVariant(sipYazici),
                  vat});
    }

    // Filled by position: {5, 2, 10, 0, 1} is two of product 5 at price 10, person 0, course 1. A
    // sixth value of 0 makes it a handheld's line.
    struct Line
    {
        int stokId;
        double qty = 1;
        double price = 10;
        int person = 0;
        int course = 0;
        QVariant sip = QVariant(); // NULL: entered on a terminal, 0: by a handheld
    };
    // A check of department 1 on a table, with its lines; returns FISCOUNTER.
    qint64 makeCheck(const QString &table, const QList<Line> &lines, qint64 fis = 0)
    {
        // Without a number given, the first check of a test gets 1000001, the next 1000002.
        if (fis == 0)
            fis = 1000000 + (++checkNo_);
        // The totals are stored as 0 and not worked out from the lines. DIRTY is 1; the print
        // server test sets it to 0 to make a check wait for its bill.
        db->exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, "
                                "GARSONKODU, TUR, TOPLAM, STOPLAM, "
                                "INDORAN, SERVISORAN, YAZCOUNT, DIRTY, MARS) VALUES (?, '1', ?, ?, "
                                "?, 'G1', 'SATIS', 0, 0, 0, 0, 0, 1, 0)"),
                 {fis, table, clock.now(), clock.now()});
        for (const Line &l : lines)
            addLine(fis, l);
        return fis;
    }
    void addLine(qint64 fis, const Line &l)
    {
        db->exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, "
                                "BIRIMFIYAT, GARSONKODU, H, SERVIS, SIP, SAAT) "
                                "VALUES (?, ?, '', ?, ?, 'G1', ?, ?, ?, ?)"),
                 {fis, l.stokId, l.qty, l.price, l.person, l.course, l.sip, clock.now()});
    }
    qint64 count(const QString &sql, const QVariantList &p = {})
    {
        return db->value(sql, p).toLongLong();
    }
    int unsent(qint64 fis)
    {
        // NULL and 0 both count as unsent, so terminal and handheld lines are treated alike.
        return int(count(
            QStringLiteral(
                "SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0"),
            {fis}));
    }
    bool allPrinted()
    {
        // inFlight covers this queue only, while the query also sees tickets stored by others.
        // With no tickets at all this is true at once, so tests often pair it with a job count.
        return queue->inFlight() == 0
            && count(QStringLiteral("SELECT COUNT(*) FROM SIPARISFIS WHERE DURUM IN (0, 1)")) == 0;
    }
    QString fileText(const QString &path)
    {
        QFile f(path);
        // A file that was never written reads as empty text, which tests use to show that nothing
        // was printed there.
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        // Latin-1 turns each byte into one character whatever the code page, so only ASCII text
        // can be relied on in comparisons.
        return QString::fromLatin1(f.readAll());
    }
    QString filePrinter(const QString &name)
    {
        return QStringLiteral("file:") + home.path() + QLatin1Char('/') + name;
    }
    QString filePath(const QString &name) { return home.path() + QLatin1Char('/') + name; }

    Session login;
    AllowAllRights rights;
    Printing printing;
    std::unique_ptr<TicketQueue> queue;
    std::unique_ptr<CheckPrinting> checks;
    std::unique_ptr<OrderDispatch> dispatch;
    std::unique_ptr<TFDM> dm;
    int checkNo_ = 0;
};

} // namespace zadu::test
