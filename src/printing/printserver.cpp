/*
 * Polls the database for work that other terminals have saved and prints it here. A single-shot
 * timer drives tick(), which runs the order scan and the check scan as the settings allow and then
 * arms the timer again. The order scan reads the unsent lines of each check, renders one ticket
 * per preparation place, and in one transaction marks the lines and stores the tickets; delivery
 * to the queue follows the commit. The check open on this terminal is left out of the order scan
 * and passed on to the check scan. The callbacks (openCheck, printerPicture, refreshTableMap) may
 * be unset.
 */
#include "printserver.h"

#include "checkoutput.h"
#include "checkprint.h"
#include "printers.h"
#include "templatefiles.h"
#include "ticketqueue.h"

#include "check/session.h"
#include "check/tfdm.h"
#include "db/gateway.h"

#include <QCoreApplication>
#include <QTimer>


namespace zadu {

namespace {

// For n = 3 this gives "?, ?, ?". For 0 it gives an empty text, which would make "IN ()", so
// callers need at least one value.
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

const QString kRozora = QStringLiteral("ROZORA");

bool allDepartments(Gateway &g) { return g.settingOn(kRozora, QStringLiteral("Tarama Islemini Butun Departmanlarda Yap")); }

} // namespace

// Both switches must be on: the department's, and the one of this computer. The second defaults to
// "1", so a terminal takes part until its setting says otherwise.
bool printServerMode(Gateway &g, const QString &department)
{
    const QString sec = QStringLiteral("VEDARUVAD");
    return g.settingOn(sec, department + QStringLiteral(" Nolu Departmanda Adisyon ve Siparis Yazdir"))
        && g.ReadSetting(sec, g.host().computerName + QStringLiteral(" Terminalde Adisyon ve Siparis Yazdir"), QStringLiteral("1"))
        == QLatin1String("1");
}

int printServerIntervalMs(Gateway &g)
{
    bool ok = false;
    const int s = g.ReadSetting(QStringLiteral("VEDARUVAD"), QStringLiteral("Adisyon ve Sipariş Yazdirma Sn Aralığı"), QStringLiteral("5"))
                      .trimmed()
                      .toInt(&ok);
    // Unreadable text, zero and negative numbers fall back to 5 seconds, so the timer never spins
    // without a pause; "10" gives 10000 ms.
    return (ok && s > 0 ? s : 5) * 1000;
}

PrintServer::PrintServer(Gateway &g, TicketQueue &queue, CheckPrinting &checks)
    : g_(g)
    , queue_(queue)
    , checks_(checks)
{
}

PrintServer::~PrintServer() = default;

void PrintServer::start()
{
    // Calling start() again keeps the timer and only restarts its wait. The interval is read anew
    // at each arming, so a changed setting works without a restart.
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
    }
    timer_->start(printServerIntervalMs(g_));
}

void PrintServer::stop()
{
    if (timer_)
        timer_->stop();
    // Dropping the timer is what makes running() false, and a tick still at work sees the null
    // pointer and does not arm it again.
    timer_.reset();
}

bool PrintServer::running() const { return timer_ != nullptr; }

void PrintServer::tick()
{
    // A nested call returns without arming the timer, because the outer tick does that at its end.
    if (busy_)
        return;
    // Work of this terminal that holds a transaction open (the day end showing its
    // progress) lets timers run; a scan now would write inside that transaction. The
    // scan waits for the next tick.
    if (g_.inTransaction()) {
        if (timer_)
            timer_->start(printServerIntervalMs(g_));
        return;
    }
    busy_ = true;
    // 0 stands for no open check, which is also the answer when the callback is unset.
    const qint64 open = openCheck ? openCheck() : 0;
    if (g_.settingOn(kRozora, QStringLiteral("Siparis Tara ve Yazdir")))
        scanOrders();
    if (g_.settingOn(kRozora, QStringLiteral("Adisyonlari da Tara ve Yazdir"))) {
        if (printerPicture)
            printerPicture(false);
        checks_.ScanChecks(department, open);
        if (printerPicture)
            printerPicture(true);
    }
    // The map is left alone while a check is open; this uses the value taken at the start of the
    // tick.
    if (open == 0 && refreshTableMap)
        refreshTableMap();
    busy_ = false;
    // The single-shot timer is started again only now, so ticks never overlap.
    if (timer_)
        timer_->start(printServerIntervalMs(g_));
}

// Returns the number of checks whose lines were marked, not the number of tickets: a check whose
// places have no printer counts too. A failure in one check skips that check and the loop goes on
// with the next.
int PrintServer::scanOrders()
{
    Gateway &g = g_;
    const qint64 open = openCheck ? openCheck() : 0;
    // DISTINCT because the join gives a row for each unsent line, while the loop below wants each
    // check once.
    QString sql = QStringLiteral("SELECT DISTINCT S.FISCOUNTER FROM ADSSATIR S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER "
                                 "WHERE S.SIP = 0 AND A.MASANO NOT LIKE 'Z%'");
    QVariantList p;
    if (!allDepartments(g)) {
        sql += QStringLiteral(" AND UPPER(A.DEPKODU) = UPPER(?)");
        p << department;
    }
    // A statement that fails stops that check's send: nothing is marked, the error is
    // shown, and the next tick tries again. It never reads as "no rows".
    QList<qint64> checks;
    try {
        Rows found = g.query(sql + QStringLiteral(" ORDER BY S.FISCOUNTER"), p);
        for (found.first(); !found.eof(); found.next())
            checks << found.value(0).toLongLong();
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return 0;
    }

    int sent = 0;
    for (qint64 fis : checks) {
        if (fis == open)
            continue;
        Rows header = readCheckHeader(g, fis);
        if (header.isEmpty())
            continue;
        const QString dept = header.value(hdr::DEPKODU).toString();
        const QString tableNo = header.value(hdr::MASANO).toString();
        // These counters fix what this pass works on. The ticket queries and the marking both use
        // this list, so a line added meanwhile is neither printed nor marked and waits for the
        // next tick.
        QList<qint64> lines;
        try {
            Rows u = g.query(QStringLiteral("SELECT COUNTER FROM ADSSATIR WHERE FISCOUNTER = ? AND SIP = 0 ORDER BY COUNTER"), {fis});
            for (u.first(); !u.eof(); u.next())
                lines << u.value(0).toLongLong();
        } catch (const SqlFailure &e) {
            g.ReportError(e.message());
            continue;
        }
        if (lines.isEmpty())
            continue;
        const QString in = QStringLiteral(" AND S.COUNTER IN (") + placeholders(int(lines.size())) + QLatin1Char(')');

        QList<NewTicket> tickets;
        bool failed = false;
        if (printerPicture)
            printerPicture(false);
        for (int place = 1; place <= 11 && !failed; ++place) {
            const QString defined = g.ReadSetting(QStringLiteral("Yazici Ayarlari"), dept + groupPrinterTail(place)).trimmed();
            // A place without a printer gets no ticket, yet its lines stay in the list and are
            // marked sent with the rest.
            if (defined.isEmpty())
                continue;
            // The values must follow the order of the question marks: check, place, then the line
            // counters of the IN list appended behind them.
            QVariantList q {fis, place};
            for (qint64 c : lines)
                q << c;
            std::unique_ptr<Rows> rows;
            try {
                rows = std::make_unique<Rows>(g.query(
                QStringLiteral("SELECT URUN.ADI AS URUNADI, UG.ADI AS GA, UG.KODU AS GK, S.COUNTER, S.FISCOUNTER, S.STOKID, "
                               "S.ACIKLAMA, S.ADET, S.BIRIMFIYAT, S.INDORAN, S.INDID, S.GGRUP, S.YAZ, S.SIP, S.GONDERILDI, S.H, "
                               "S.HHOUR, S.ZAYII, S.SERVIS, S.GARSONKODU, S.BARKOD, S.SAAT, URUN.EK1, URUN.EK2, S.SERVIS AS S, "
                               "S.ADET * S.BIRIMFIYAT AS TUTAR FROM ADSSATIR S JOIN STOK URUN ON URUN.STOKID = S.STOKID "
                               "LEFT JOIN STOKGRUP UG ON UG.KODU = URUN.GRUP AND UPPER(UG.TURU) = 'URUN' "
                               "WHERE S.FISCOUNTER = ? AND S.SIP = 0 AND URUN.HYERI = ?")
                    + in + QStringLiteral(" ORDER BY UG.ADI, URUN.ADI, S.COUNTER"),
                q));
            } catch (const SqlFailure &e) {
                g.ReportError(e.message());
                failed = true;
                break;
            }
            if (rows->isEmpty())
                continue;
            const QString printer = resolvePrinterName(g, defined);
            RenderedText text = renderTextTemplate(g, QStringLiteral("SIPARIS.RPF"), printer,
                                                   &header, rows.get());
            if (!text.ok) {
                g.ui().ShowError(text.error);
                // One failed place gives up the whole check. Tickets already rendered for it are
                // only in memory, so nothing has to be undone.
                failed = true;
                break;
            }
            if (text.data.isEmpty())
                continue;
            NewTicket t;
            t.fisCounter = fis;
            t.department = dept;
            t.tableNo = tableNo;
            t.place = place;
            t.printer = printer;
            t.documentName = QStringLiteral("Sipariş %1 - %2").arg(tableNo).arg(place);
            t.data = text.data;
            t.itemCount = rows->count();
            for (rows->first(); !rows->eof(); rows->next())
                t.lines << rows->value(ln::COUNTER).toLongLong();
            tickets << t;
        }
        if (printerPicture)
            printerPicture(true);
        if (failed)
            continue; // the lines stay unsent; the next tick tries again
        QList<qint64> ids;
        try {
            // Marking and storing commit together, so a line is not marked without its ticket
            // being stored, nor a ticket stored for a line left unsent.
            Transaction tx(g);
            // The check's row before its lines, as a terminal's write takes them.
            g.query(QStringLiteral("SELECT FISCOUNTER FROM ADISYON WHERE FISCOUNTER = ?")
                        + g.dialect().lockRows(),
                    {fis});
            QVariantList m {fis};
            for (qint64 c : lines)
                m << c;
            // Another print server or the check's own terminal may have sent some of
            // these lines meanwhile: then nothing is stored and the next tick sees
            // what is left.
            if (g.exec(QStringLiteral("UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ? AND SIP = 0 AND COUNTER IN (")
                           + placeholders(int(lines.size())) + QLatin1Char(')'),
                       m)
                != lines.size())
                continue;
            // A terminal holding this check loses its next write instead of raising
            // lines that have just gone to the kitchen.
            g.exec(
                QStringLiteral(
                    "UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 WHERE FISCOUNTER = ?"),
                {fis});
            // The ids are collected for the delivery after the commit.
            for (const NewTicket &t : tickets)
                ids << TicketQueue::insertTicket(g, t);
            g.exec(QStringLiteral("UPDATE MASALAR SET STATU = 1 WHERE UPPER(MASANO) = UPPER(?) AND UPPER(DEPART) = UPPER(?)"),
                   {tableNo, dept});
            tx.commit();
        } catch (const SqlFailure &e) {
            g.ReportError(e.message());
            continue;
        }
        // Only after the commit, when the stored tickets are final; handing them over earlier
        // could print tickets that are then rolled back.
        queue_.deliver(ids);
        ++sent;
    }
    return sent;
}

} // namespace zadu
