#pragma once

// The kitchen ticket queue: every order ticket (and fire-command ticket) is stored in
// the table SIPARISFIS before anything is sent, and leaves the queue only when its
// printer took it, or when a person discards it.
//
// Why: sending orders marks the check lines sent. If a ticket were written straight to
// a kitchen printer that is off, the lines would count as sent while no ticket came
// out, and the order would vanish without anyone knowing. Instead:
//
//   SendOrders, one transaction:  lines SIP 0 -> 1  +  one SIPARISFIS row per ticket
//                                 (rendered bytes, printer, lines it carries)
//
// so a line is either unsent or owned by exactly one stored ticket per place; a
// second "&Sipariş" finds no unsent line and prints nothing, and the rendered bytes
// survive a restart of the terminal.
//
// States of a ticket (DURUM):
//
//   0 waiting  --deliver(): claimed by one UPDATE ... WHERE DURUM = 0-->  1 sending
//   1 sending  --printer took all bytes-->                               2 printed
//   1 sending  --printer refused before any byte reached it-->           0 waiting (DENEME + 1,
//   HATA) 1 sending  --failed after bytes may have reached the printer-->      4 uncertain 0
//   waiting  --discard() by a person-->                                3 discarded 0 waiting
//   --reroute() by a person: new printer-->                   0 waiting 1 sending  found when the
//   queue starts (the process ended mid-send)-->
//                                                                        4 uncertain
//   1 sending  whose claim ran out (its sender stopped renewing it) is shown as
//              uncertain everywhere; a person may retry, reroute or discard it
//   4 uncertain --retry() by a person-->  0 waiting;   --discard()-->    3 discarded
//
// A printer's "took all bytes" is written for every result that came back in the same
// turn of the event loop with one UPDATE (the ticket stays in flight until then; stop()
// writes what is left), so a send to several printers costs one claim and one result.
//
// The claim is one conditional UPDATE, so two terminals (or two queue objects) never
// send the same ticket. The claim names its owner (SAHIP: this queue object) and is a
// lease: the owner renews SONDENEME on every retry tick while the job is on its way,
// and writes the result only while it still owns the claim. A claim older than
// ("Siparis", "Gönderim Sahiplik Süresi Sn", "120") seconds was left by a sender that
// stopped. An uncertain ticket is not retried on its own: it may already
// have printed, and printing it again must be a person's decision.
//
// A socket printer that speaks ESC/POS is asked its status around every job: one out
// of paper, with its cover open or offline gets nothing and the ticket waits with that
// reason (NEDEN), which the badge over the table map shows.
//
// Sending never blocks the caller: every printer has its own sink with a worker
// thread (jobs of one printer keep their order, a stalled printer holds up only its
// own tickets); the result comes back on the caller's event loop. Waiting tickets are
// retried on a timer every ("Siparis", "Bekleyen Fiş Tekrar Deneme Sn", "10") seconds.
// A terminal delivers only the tickets it created (BILGISAYAR), since printer names
// may be queues of its own machine; a person may move a ticket to another printer.
//
// Caller guarantees: used from one thread that runs an event loop; the Gateway
// outlives the queue.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

namespace zadu {

class Gateway;
class PrintSink;
struct PrintResult;
class SchemaRegistry;

enum class TicketState { Waiting = 0, Sending = 1, Printed = 2, Discarded = 3, Uncertain = 4 };

struct NewTicket
{
    qint64 fisCounter = 0;
    QString department;
    QString tableNo;
    int place = 0;
    QString kind = QStringLiteral("SIPARIS"); // "SIPARIS" or "MARS"
    QString printer;
    QString documentName;
    QByteArray data;
    QList<qint64> lines; // ADSSATIR.COUNTER of the lines on the ticket
    int itemCount = 0;
};

struct TicketInfo
{
    qint64 id = 0;
    qint64 fisCounter = 0;
    QString department;
    QString tableNo;
    int place = 0;
    QString kind;
    QString printer;
    QString documentName;
    TicketState state = TicketState::Waiting;
    int attempts = 0;
    QString error;
    int itemCount = 0;
    QString computer;
    QDateTime created;
    QDateTime lastTry;
    QString owner;
    // What the printer said of itself when the ticket failed ("Kağıt Bitti").
    QString printerState;
    // Sending, but its sender's claim ran out: shown as uncertain.
    bool staleLease = false;
    QString stateText() const;
};

// Adds SIPARISFIS to a schema registry (the registry calls it once).
void registerTicketTables(SchemaRegistry &r);
// Creates SIPARISFIS in a database made before it existed.
void ensureTicketTable(Gateway &g);

class TicketQueue
{
public:
    explicit TicketQueue(Gateway &g);
    ~TicketQueue();
    TicketQueue(const TicketQueue &) = delete;
    TicketQueue &operator=(const TicketQueue &) = delete;

    // Stores a ticket; must run inside the caller's Transaction (throws SqlFailure).
    static qint64 insertTicket(Gateway &g, const NewTicket &t);
    // Stores several tickets in one statement, in order; their ids in the same order.
    // Same duty as insertTicket.
    static QList<qint64> insertTickets(Gateway &g, const QList<NewTicket> &tickets);

    // Marks this computer's tickets that a previous run left "sending" as uncertain,
    // starts the retry timer and sends the waiting ones. Idempotent.
    void start();
    // Stops the timer and waits (event loop running, bounded by the printer
    // time-outs) until no job is on its way.
    void stop();

    // Hands a waiting ticket to its printer. successMessage, when not empty, is shown
    // as a notice (Ui::ShowNotice, it does not stop the waiter) after the printer took
    // the ticket. False when another sender holds it or it is
    // not waiting.
    bool deliver(qint64 id, const QString &successMessage = QString());
    // The same for several tickets with one claim for all of them (one statement);
    // messages[i] belongs to ids[i] (missing: none). The ids this queue took, in the
    // order given; jobs of one printer are sent in that order.
    QList<qint64> deliver(const QList<qint64> &ids, const QStringList &messages = {});
    // Sends every waiting ticket of this computer that is not on its way.
    void deliverWaiting();

    // Actions of a person in the list of waiting tickets.
    bool reroute(qint64 id, const QString &printer);
    bool discard(qint64 id);
    bool retry(qint64 id);

    // Tickets not printed yet (waiting, sending, uncertain); department empty = all.
    QList<TicketInfo> unprinted(const QString &department = QString());
    static QList<TicketInfo> unprintedTickets(Gateway &g, const QString &department = QString());
    // For the table map: table number -> tickets not printed yet, of a department.
    static QHash<QString, int> waitingByTable(Gateway &g, const QString &department);
    static std::optional<TicketInfo> ticket(Gateway &g, qint64 id);
    // What the printers of a department's waiting and uncertain tickets said of
    // themselves ("Kağıt Bitti", "Kapak Açık"), without repeats: the badge shows them.
    static QStringList printerReasons(Gateway &g, const QString &department);

    // Jobs handed to printers whose result has not come back.
    int inFlight() const { return int(inFlight_.size()); }
    // Runs after every change of a ticket's state (the list and the table map refresh).
    std::function<void()> onChanged;

private:
    PrintSink &sinkFor(const QString &printer);
    void finished(qint64 id, const PrintResult &r);
    // Writes the printed results gathered since the last turn of the event loop.
    void flushPrinted();
    void changed();
    void renewLeases();
    // The condition (one parameter: staleBefore()) under which a person may act on a
    // ticket: waiting, uncertain, or sending with a claim that ran out.
    static QString decidable();
    QDateTime staleBefore() const;

    Gateway &g_;
    const QString owner_;
    std::map<QString, std::unique_ptr<PrintSink>> sinks_;
    QHash<qint64, QString> inFlight_; // id -> success message
    QList<qint64> printed_; // printed, still in flight until flushPrinted() writes them
    std::unique_ptr<QTimer> flushTimer_;
    std::unique_ptr<QTimer> timer_;
    bool started_ = false;
    std::shared_ptr<bool> alive_;
};

} // namespace zadu
