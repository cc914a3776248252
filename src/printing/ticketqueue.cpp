#include "ticketqueue.h"

#include "codepage.h"
#include "printers.h"
#include "printsink.h"
#include "tranprn.h"

#include "db/gateway.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace zadu {

namespace {

const QString kTable = QStringLiteral("SIPARISFIS");
const QString kColumns = QStringLiteral(
    "ID, FISCOUNTER, DEPKODU, MASANO, YER, TUR, YAZICI, BELGE, URUNSAYISI, DURUM, DENEME, HATA, "
    "BILGISAYAR, OLUSTURMA, SONDENEME, SAHIP, NEDEN");

TicketInfo infoFrom(const Rows &r)
{
    TicketInfo t;
    t.id = r.value(QStringLiteral("ID")).toLongLong();
    t.fisCounter = r.value(QStringLiteral("FISCOUNTER")).toLongLong();
    t.department = r.value(QStringLiteral("DEPKODU")).toString();
    t.tableNo = r.value(QStringLiteral("MASANO")).toString();
    t.place = r.value(QStringLiteral("YER")).toInt();
    t.kind = r.value(QStringLiteral("TUR")).toString();
    t.printer = r.value(QStringLiteral("YAZICI")).toString();
    t.documentName = r.value(QStringLiteral("BELGE")).toString();
    t.itemCount = r.value(QStringLiteral("URUNSAYISI")).toInt();
    t.state = TicketState(r.value(QStringLiteral("DURUM")).toInt());
    t.attempts = r.value(QStringLiteral("DENEME")).toInt();
    t.error = r.value(QStringLiteral("HATA")).toString();
    t.computer = r.value(QStringLiteral("BILGISAYAR")).toString();
    t.created = r.value(QStringLiteral("OLUSTURMA")).toDateTime();
    t.lastTry = r.value(QStringLiteral("SONDENEME")).toDateTime();
    t.owner = r.value(QStringLiteral("SAHIP")).toString();
    t.printerState = r.value(QStringLiteral("NEDEN")).toString();
    return t;
}

// A sender renews its claim while the job is on its way; a claim older than this was
// left by a terminal that stopped (killed, cut off, or its result never written).
int leaseSeconds(Gateway &g)
{
    bool ok = false;
    const int s = g.ReadSetting(QStringLiteral("Siparis"), QStringLiteral("Gönderim Sahiplik Süresi Sn"), QStringLiteral("120"))
                      .trimmed()
                      .toInt(&ok);
    return ok && s >= 30 ? s : 120;
}

// Sending tickets whose claim ran out are shown as uncertain: a person decides.
void applyLease(Gateway &g, TicketInfo &t)
{
    if (t.state == TicketState::Sending && t.lastTry.isValid()
        && t.lastTry.secsTo(g.clock().now()) > leaseSeconds(g)) {
        t.state = TicketState::Uncertain;
        t.staleLease = true;
        t.error = QStringLiteral("Gönderen terminal (%1) yanıt vermiyor; yazdırılıp yazdırılmadığı bilinmiyor").arg(t.computer);
    }
}

// The printer's own word on a failure ("Kağıt Bitti"), for the badge; NULL for none.
QVariant reasonValue(const PrintResult &r)
{
    return r.printerState.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                    : QVariant(r.printerState.left(50));
}

// Registered once, before the first database of the process is created.
const bool kRegistered = (registerTicketTables(SchemaRegistry::instance()), true);

} // namespace

QString TicketInfo::stateText() const
{
    switch (state) {
    case TicketState::Waiting:
        // attempts counts failures only, so a ticket that has never failed shows the second text.
        return attempts > 0 ? QStringLiteral("Bekliyor") : QStringLiteral("Sırada");
    case TicketState::Sending:
        return QStringLiteral("Gönderiliyor");
    case TicketState::Printed:
        return QStringLiteral("Yazdırıldı");
    case TicketState::Discarded:
        return QStringLiteral("İptal Edildi");
    case TicketState::Uncertain:
        return QStringLiteral("Belirsiz");
    }
    return {};
}

void registerTicketTables(SchemaRegistry &r)
{
    using T = ColType;
    r.add({kTable,
           {{"ID", T::Identity},        {"FISCOUNTER", T::Int},     {"DEPKODU", T::Text, 15},
            {"MASANO", T::Text, 15},    {"YER", T::SmallInt},       {"TUR", T::Text, 10},
            {"YAZICI", T::Text, 255},   {"BELGE", T::Text, 100},    {"VERI", T::Memo},
            {"SATIRLAR", T::Memo},      {"URUNSAYISI", T::Int},     {"DURUM", T::SmallInt, 0, "0"},
            {"DENEME", T::Int, 0, "0"}, {"HATA", T::Text, 255},     {"BILGISAYAR", T::Text, 50},
            {"KULLANICI", T::Text, 50}, {"OLUSTURMA", T::DateTime}, {"SONDENEME", T::DateTime},
            {"YAZILMA", T::DateTime},   {"SAHIP", T::Text, 80},     {"NEDEN", T::Text, 50}},
           {"ID"},
           {{"IX_SIPARISFIS_DURUM", {"DURUM", "BILGISAYAR"}},
            {"IX_SIPARISFIS_FISCOUNTER", {"FISCOUNTER"}}}});
}

TicketQueue::TicketQueue(Gateway &g)
    : g_(g)
    , owner_(QStringLiteral("%1/%2/%3")
                 .arg(g.host().computerName.left(40))
                 .arg(QCoreApplication::applicationPid())
                 .arg(QUuid::createUuid().toString(QUuid::Id128).left(12)))
    , alive_(std::make_shared<bool>(true))
{
    (void)kRegistered;
}

TicketQueue::~TicketQueue()
{
    // Comes before alive_ is cleared, so that results arriving during the wait are still recorded
    // by finished.
    stop();
    *alive_ = false;
    // The sinks wait for their queued jobs; results that arrive afterwards are dropped
    // with the sink's context, and their tickets stay "sending" -> uncertain next start.
    sinks_.clear();
}

qint64 TicketQueue::insertTicket(Gateway &g, const NewTicket &t)
{
    return insertTickets(g, {t}).value(0);
}

QList<qint64> TicketQueue::insertTickets(Gateway &g, const QList<NewTicket> &tickets)
{
    if (tickets.isEmpty())
        return {};
    QStringList rows;
    QVariantList params;
    const QDateTime now = g.clock().now();
    for (const NewTicket &t : tickets) {
        QStringList lines;
        for (qint64 c : t.lines)
            lines << QString::number(c);
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?)");
        params << t.fisCounter << t.department << t.tableNo.left(15) << t.place << t.kind
               << t.printer.left(255) << t.documentName.left(100)
               << QString::fromLatin1(t.data.toBase64()) << lines.join(QLatin1Char(','))
               << t.itemCount << g.host().computerName.left(50) << g.identity().userCode.left(50)
               << now;
    }
    const Rows r = g.query(
        QStringLiteral("INSERT INTO SIPARISFIS (FISCOUNTER, DEPKODU, MASANO, YER, TUR, YAZICI, "
                       "BELGE, VERI, SATIRLAR, "
                       "URUNSAYISI, DURUM, DENEME, BILGISAYAR, KULLANICI, OLUSTURMA) VALUES ")
            + rows.join(QStringLiteral(", ")) + QStringLiteral(" RETURNING ID"),
        params);
    // The identity gives the rows of one statement ascending ids in the order of the
    // VALUES list; RETURNING itself promises no order.
    QList<qint64> ids;
    for (int i = 0; i < r.count(); ++i)
        ids << r.value(i, QStringLiteral("ID")).toLongLong();
    if (ids.size() != tickets.size())
        throw SqlFailure(QStringLiteral("Sipariş fişleri kaydedilemedi"), QString());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void ensureTicketTable(Gateway &g)
{
    // A failure is reported and not passed on, so start carries on after it.
    try {
        ensureTable(g, kTable);
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
    }
}

void TicketQueue::start()
{
    if (!started_) {
        started_ = true;
        ensureTicketTable(g_);
        // Sends this computer started and never finished: the printer may or may not
        // have printed them.
        g_.ExecuteSql(QStringLiteral("UPDATE SIPARISFIS SET DURUM = 4, HATA = ? WHERE DURUM = 1 AND BILGISAYAR = ?"),
                      {QStringLiteral("Gönderim yarıda kaldı; yazdırılıp yazdırılmadığı bilinmiyor"),
                       g_.host().computerName});
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, [this] {
            // Not inside a transaction of this terminal's own (the day end lets timers
            // run while it works): the tickets wait for the next round.
            if (g_.inTransaction())
                return;
            renewLeases();
            deliverWaiting();
        });
    }
    bool ok = false;
    int secs = g_.ReadSetting(QStringLiteral("Siparis"), QStringLiteral("Bekleyen Fiş Tekrar Deneme Sn"), QStringLiteral("10"))
                   .trimmed()
                   .toInt(&ok);
    if (!ok || secs < 1)
        secs = 10;
    timer_->start(secs * 1000);
    deliverWaiting();
}

void TicketQueue::stop()
{
    if (timer_)
        timer_->stop();
    flushPrinted();
    if (inFlight_.isEmpty())
        return;
    const SinkOptions o = sinkOptionsFromSettings(g_);
    QDeadlineTimer deadline(qint64(o.connectTimeoutMs) + o.writeTimeoutMs + 2000);
    while (!inFlight_.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    flushPrinted();
}

PrintSink &TicketQueue::sinkFor(const QString &printer)
{
    auto it = sinks_.find(printer);
    if (it == sinks_.end())
        it = sinks_.emplace(printer, makePrintSink(printer, printerSinkOptions(g_, printer))).first;
    return *it->second;
}

bool TicketQueue::deliver(qint64 id, const QString &successMessage)
{
    return !deliver(QList<qint64> {id}, QStringList {successMessage}).isEmpty();
}

QList<qint64> TicketQueue::deliver(const QList<qint64> &ids, const QStringList &messages)
{
    QList<qint64> wanted;
    QHash<qint64, QString> messageOf;
    QVariantList p {g_.clock().now(), owner_};
    QStringList marks;
    for (int i = 0; i < ids.size(); ++i) {
        const qint64 id = ids[i];
        if (inFlight_.contains(id) || messageOf.contains(id))
            continue;
        wanted << id;
        messageOf.insert(id, messages.value(i));
        p << id;
        marks << QStringLiteral("?");
    }
    if (wanted.isEmpty())
        return {};
    // The claim and the tickets' bytes in one statement: a row for each ticket this
    // queue took from "waiting".
    const QString claim = QStringLiteral("UPDATE SIPARISFIS SET DURUM = 1, SONDENEME = ?, SAHIP = "
                                         "? WHERE DURUM = 0 AND ID IN (")
        + marks.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ID, YAZICI, BELGE, VERI");
    std::unique_ptr<Rows> r;
    try {
        r = std::make_unique<Rows>(g_.query(claim, p));
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message() + QLatin1Char(' ') + claim);
        return {};
    }
    QHash<qint64, int> rowOf;
    for (int i = 0; i < r->count(); ++i)
        rowOf.insert(r->value(i, QStringLiteral("ID")).toLongLong(), i);
    QList<qint64> taken;
    std::weak_ptr<bool> alive = alive_;
    for (qint64 id : wanted) {
        const auto it = rowOf.constFind(id);
        if (it == rowOf.constEnd())
            continue; // another sender holds it, or it is not waiting
        const int row = it.value();
        const QString printer = r->value(row, QStringLiteral("YAZICI")).toString();
        const QByteArray data
            = QByteArray::fromBase64(r->value(row, QStringLiteral("VERI")).toString().toLatin1());
        inFlight_.insert(id, messageOf.value(id));
        taken << id;
        sinkFor(printer).send(data, r->value(row, QStringLiteral("BELGE")).toString(),
                              [this, alive, id](const PrintResult &res) {
                                  if (alive.lock() && *alive.lock())
                                      finished(id, res);
                              });
    }
    if (!taken.isEmpty())
        changed();
    return taken;
}

void TicketQueue::finished(qint64 id, const PrintResult &r)
{
    // Every result is written only while this queue still owns the claim: a person who
    // took over a ticket whose claim ran out has decided about it.
    if (r.ok()) {
        // Written together with the other results of this turn of the event loop.
        printed_ << id;
        if (!flushTimer_) {
            flushTimer_ = std::make_unique<QTimer>();
            flushTimer_->setSingleShot(true);
            flushTimer_->setInterval(0);
            QObject::connect(flushTimer_.get(), &QTimer::timeout, [this] { flushPrinted(); });
        }
        if (!flushTimer_->isActive())
            flushTimer_->start();
        return;
    }
    const QString message = inFlight_.take(id);
    const QString why = (printErrorText(r.error) + QLatin1Char(' ') + r.detail).trimmed();
    if (r.maybePrinted) {
        // Part of the ticket reached the printer: sending it again on our own could print
        // it twice. It waits for a person.
        g_.ExecuteSql(
            QStringLiteral(
                "UPDATE SIPARISFIS SET DURUM = 4, DENEME = DENEME + 1, HATA = ?, NEDEN = ? "
                "WHERE ID = ? AND DURUM = 1 AND SAHIP = ?"),
            {(QStringLiteral("Belirsiz: ") + why).left(255), reasonValue(r), id, owner_});
        changed();
        if (const std::optional<TicketInfo> t = ticket(g_, id))
            g_.ui().ShowWarning(QStringLiteral("%1 Nolu Grup Sipariş Fişi (Masa %2) %3 Adlı Yazıcıda yarıda kaldı: %4\n"
                                               "Yazdırılıp yazdırılmadığı bilinmiyor; Bekleyen Siparişler'den tekrar "
                                               "gönderin, başka yazıcıya yönlendirin veya iptal edin.")
                                    .arg(t->place)
                                    .arg(t->tableNo, t->printer, why));
        return;
    }
    const int before = int(g_.LookupInteger(QStringLiteral("SELECT DENEME FROM SIPARISFIS WHERE ID = ?"), {id}));
    g_.ExecuteSql(QStringLiteral("UPDATE SIPARISFIS SET DURUM = 0, DENEME = DENEME + 1, HATA = ?, "
                                 "NEDEN = ? WHERE ID = ? "
                                 "AND DURUM = 1 AND SAHIP = ?"),
                  {why.left(255), reasonValue(r), id, owner_});
    changed();
    // The staff hear of a ticket once, on its first failure; afterwards the list of
    // waiting tickets and the table map show it until it prints or is dealt with.
    if (before == 0) {
        const std::optional<TicketInfo> t = ticket(g_, id);
        if (t)
            g_.ui().ShowWarning(QStringLiteral("%1 Nolu Grup Sipariş Fişi (Masa %2) %3 Adlı Yazıcıya Gönderilemedi: %4\n"
                                               "Fiş bekleyen fişlere alındı; yazıcı açılınca yazdırılacak.")
                                    .arg(t->place)
                                    .arg(t->tableNo, t->printer, why));
    }
}

void TicketQueue::flushPrinted()
{
    if (printed_.isEmpty())
        return;
    const QList<qint64> ids = printed_;
    printed_.clear();
    QVariantList p {g_.clock().now(), owner_};
    QStringList marks;
    for (qint64 id : ids) {
        p << id;
        marks << QStringLiteral("?");
    }
    g_.ExecuteSql(QStringLiteral("UPDATE SIPARISFIS SET DURUM = 2, YAZILMA = ?, HATA = NULL, "
                                 "NEDEN = NULL WHERE DURUM = 1 AND SAHIP = ? AND ID IN (")
                      + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                  p);
    QStringList messages;
    for (qint64 id : ids) {
        const QString message = inFlight_.take(id);
        if (!message.isEmpty())
            messages << message;
    }
    changed();
    // The waiter is told without being stopped: one box per printer to tap away would
    // hold up every send.
    for (const QString &message : messages)
        g_.ui().ShowNotice(message);
}

void TicketQueue::deliverWaiting()
{
    std::unique_ptr<Rows> r = g_.OpenQueryOn(
        QStringLiteral("SELECT ID FROM SIPARISFIS WHERE DURUM = 0 AND BILGISAYAR = ? ORDER BY ID"), {g_.host().computerName});
    if (!r)
        return;
    QList<qint64> ids;
    for (r->first(); !r->eof(); r->next())
        ids << r->value(0).toLongLong();
    deliver(ids);
}

bool TicketQueue::reroute(qint64 id, const QString &printer)
{
    const QString target = printer.trimmed().left(255);
    if (target.isEmpty())
        return false;
    // The stored bytes are in the old printer's code page; the new one may need another.
    std::unique_ptr<Rows> r
        = g_.OpenQueryOn(QStringLiteral("SELECT YAZICI, VERI FROM SIPARISFIS WHERE ID = ?"), {id});
    if (!r || r->isEmpty())
        return false;
    r->first();
    const QString old = r->value(QStringLiteral("YAZICI")).toString();
    const QByteArray data
        = QByteArray::fromBase64(r->value(QStringLiteral("VERI")).toString().toLatin1());
    const QByteArray moved
        = reencodeForPrinter(data, printerCodePage(g_, old), printerCodePage(g_, target));
    // Conditional on the printer read above: a person who moved it meanwhile wins.
    const int n = g_.ExecuteSql(
        QStringLiteral("UPDATE SIPARISFIS SET YAZICI = ?, VERI = ?, BILGISAYAR = ?, KULLANICI = ?, "
                       "DURUM = 0, SAHIP = NULL "
                       "WHERE ID = ? AND YAZICI = ? AND ")
            + decidable(),
        {target, QString::fromLatin1(moved.toBase64()), g_.host().computerName.left(50),
         g_.identity().userCode.left(50), id, old, staleBefore()});
    if (n != 1)
        return false;
    g_.WriteAuditLog(kTable, QString::number(id), QStringLiteral("Yönlendirme"), printer.trimmed());
    changed();
    deliver(id);
    return true;
}

bool TicketQueue::discard(qint64 id)
{
    const int n = g_.ExecuteSql(QStringLiteral("UPDATE SIPARISFIS SET DURUM = 3, KULLANICI = ?, SAHIP = NULL WHERE ID = ? AND ")
                                    + decidable(),
                                {g_.identity().userCode.left(50), id, staleBefore()});
    if (n != 1)
        return false;
    g_.WriteAuditLog(kTable, QString::number(id), QStringLiteral("İptal"), QString());
    changed();
    return true;
}

bool TicketQueue::retry(qint64 id)
{
    // Only an uncertain ticket (or one whose sender's claim ran out) is sent again, and
    // only by a person: this is that person's decision.
    const int n = g_.ExecuteSql(
        QStringLiteral("UPDATE SIPARISFIS SET DURUM = 0, BILGISAYAR = ?, KULLANICI = ?, SAHIP = NULL WHERE ID = ? AND ")
            + QStringLiteral("(DURUM = 4 OR (DURUM = 1 AND SONDENEME < ?))"),
        {g_.host().computerName.left(50), g_.identity().userCode.left(50), id, staleBefore()});
    if (n != 1)
        return false;
    g_.WriteAuditLog(kTable, QString::number(id), QStringLiteral("Tekrar"), QString());
    return deliver(id);
}

QList<TicketInfo> TicketQueue::unprinted(const QString &department) { return unprintedTickets(g_, department); }

QList<TicketInfo> TicketQueue::unprintedTickets(Gateway &g, const QString &department)
{
    QList<TicketInfo> out;
    QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM SIPARISFIS WHERE DURUM IN (0, 1, 4)");
    QVariantList params;
    if (!department.isEmpty()) {
        sql += QStringLiteral(" AND UPPER(DEPKODU) = UPPER(?)");
        params << department;
    }
    std::unique_ptr<Rows> r = g.OpenQueryOn(sql + QStringLiteral(" ORDER BY ID"), params);
    if (!r)
        return out;
    for (r->first(); !r->eof(); r->next()) {
        TicketInfo t = infoFrom(*r);
        applyLease(g, t);
        out << t;
    }
    return out;
}

QHash<QString, int> TicketQueue::waitingByTable(Gateway &g, const QString &department)
{
    QHash<QString, int> out;
    // An empty department is compared as it stands and does not mean all departments, unlike in
    // unprintedTickets. Two waiting tickets and one uncertain ticket at table 5 give "5" the value
    // 3.
    std::unique_ptr<Rows> r = g.OpenQueryOn(
        QStringLiteral("SELECT MASANO, COUNT(*) AS N FROM SIPARISFIS WHERE DURUM IN (0, 1, 4) AND UPPER(DEPKODU) = UPPER(?) "
                       "GROUP BY MASANO"),
        {department});
    if (!r)
        return out;
    for (r->first(); !r->eof(); r->next())
        out.insert(r->value(0).toString(), r->value(1).toInt());
    return out;
}

QStringList TicketQueue::printerReasons(Gateway &g, const QString &department)
{
    QStringList out;
    std::unique_ptr<Rows> r
        = g.OpenQueryOn(QStringLiteral("SELECT DISTINCT YAZICI, NEDEN FROM SIPARISFIS WHERE DURUM "
                                       "IN (0, 4) AND NEDEN IS NOT NULL "
                                       "AND UPPER(DEPKODU) = UPPER(?) ORDER BY NEDEN"),
                        {department});
    if (!r)
        return out;
    for (r->first(); !r->eof(); r->next()) {
        const QString reason = r->value(1).toString();
        if (!reason.isEmpty() && !out.contains(reason))
            out << reason;
    }
    return out;
}

std::optional<TicketInfo> TicketQueue::ticket(Gateway &g, qint64 id)
{
    std::unique_ptr<Rows> r
        = g.OpenQueryOn(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM SIPARISFIS WHERE ID = ?"), {id});
    if (!r || r->isEmpty())
        return std::nullopt;
    r->first();
    TicketInfo t = infoFrom(*r);
    applyLease(g, t);
    return t;
}

QString TicketQueue::decidable()
{
    return QStringLiteral("(DURUM IN (0, 4) OR (DURUM = 1 AND SONDENEME < ?))");
}

QDateTime TicketQueue::staleBefore() const
{
    return g_.clock().now().addSecs(-leaseSeconds(g_));
}

void TicketQueue::renewLeases()
{
    if (inFlight_.isEmpty())
        return;
    QStringList marks;
    QVariantList p {g_.clock().now(), owner_};
    for (auto it = inFlight_.cbegin(); it != inFlight_.cend(); ++it) {
        marks << QStringLiteral("?");
        p << it.key();
    }
    g_.ExecuteSql(QStringLiteral("UPDATE SIPARISFIS SET SONDENEME = ? WHERE DURUM = 1 AND SAHIP = ? AND ID IN (")
                      + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                  p);
}

void TicketQueue::changed()
{
    // The listener runs inside the call that changed the state. It must not destroy the queue,
    // which finished goes on using afterwards.
    if (onChanged)
        onChanged();
}

} // namespace zadu
