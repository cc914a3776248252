#pragma once

// Sending the new lines of the current check to the preparation places (kitchen, bar,
// grill): the "&Sipariş" button, the "&Adisyon" button that sends before it prints,
// SendOrders with its place selection, the order tickets, the marking of sent lines,
// the fire command and the package mark.
//
// Tickets never go straight to a printer from here. One press of "&Sipariş" is one
// transaction:
//
//   save the check (header, lines, notes)  ->  log returned lines
//   ->  read the unsent lines (SIP NULL or 0) once  ->  render one ticket per place
//   ->  mark exactly those lines sent  +  store the tickets (ticketqueue.h)
//   ->  merge equal lines  ->  drop lines of quantity 0  ->  print-and-leave note
//   COMMIT; then the queue prints the tickets without blocking the screen.
//
// So a line is either unsent or carried by one stored ticket per place: a ticket is
// never lost (it is stored with the marking) and never doubled. When another terminal
// sends the same check at the same moment, the marking touches fewer lines than the
// tickets carry; everything rolls back and is planned again from what is still unsent
// (the losing side is told on its status line). A database failure rolls the whole
// press back: nothing is saved, nothing is marked, the error is shown and the check
// stays on the screen with the waiter's changes.
//
// A place without a printer gets no ticket; its lines are marked sent as well.
//
// Caller guarantees: used from the user-interface thread; the Gateway, the queue and
// the check printing outlive the object.

#include "printing/checkoutput.h"
#include "printing/checkprint.h"
#include "printing/ticketqueue.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zadu {

class CheckPrinting;
class Gateway;
struct PrinterCodePage;
class Printing;
class Rows;
class Rights;
class TFDM;

// ("Siparis", "Mutfakta LCD ile Siparis Sistemi Kullan").
bool kitchenScreenInUse(Gateway &g);
// ("Gorunum", "Mars Komutu Devrede").
bool fireCommandOn(Gateway &g);
// The caption of the send button: "Ara &Hesap" in print-and-leave mode.
QString sendButtonCaption(Gateway &g, const QString &department);

class OrderDispatch
{
public:
    OrderDispatch(Gateway &g, TicketQueue &queue, CheckPrinting &checks, Printing &printing);

    // True while SendOrders runs (other parts test it).
    bool sending() const { return sending_; }

    struct Outcome
    {
        int tickets = 0; // tickets stored and handed to the queue
        int linesMarked = 0; // lines that changed from unsent
        QList<qint64> ticketIds;
        // The send did not happen: a database error rolled it back. Shown.
        bool failed = false;
        // A ticket could not be made (a template missing): every line stays unsent,
        // the rest of the send went through. Shown.
        bool ticketError = false;
    };

    // Prints the tickets of the saved check fisCounter and marks its lines sent.
    Outcome SendOrders(qint64 fisCounter);
    // The ticket of one place, rendered; nullopt without rows. lines restricts the
    // ticket to those unsent lines (empty: every unsent line). placeCondition false
    // leaves the place out (every line of the check goes on it). Strict: throws
    // SqlFailure.
    std::optional<NewTicket> PrintOrderTicket(qint64 fisCounter, Rows &header, int place,
                                              const QString &printer, const QList<qint64> &lines,
                                              bool placeCondition = true);
    // Marks the check's unsent lines sent (all of them when lines is empty). Strict:
    // throws SqlFailure; returns the number of lines changed.
    int MarkOrdersSent(qint64 fisCounter, const QList<qint64> &lines = {});

    // The whole "&Sipariş" step on the current check. False when nothing was done
    // (refused, or the database failed: the check then stays with its changes).
    bool SiparisButton(TFDM &dm, Rights &rights);
    // The "&Adisyon" button: the send step, the check again, the interim bill, the
    // table's STATU 2.
    bool AdisyonButton(TFDM &dm, Rights &rights);
    // The fire button ("Mars") or, without the fire command or once fired, the package
    // mark on the current line.
    void FireOrPackage(TFDM &dm);

    // The report-designer form of a ticket ("Siparis.fr3"): prints the layout with the
    // check and the ticket rows on the printer; true when printed. Empty: text template.
    std::function<bool(const QString &layout, Rows &header, Rows &rows, const QString &printer)>
        designerTicket;

private:
    struct Planned
    {
        NewTicket ticket;
        QString message;
    };
    // The dispatch settings, read before the send's transaction.
    struct Settings
    {
        bool tickets = false; // "Siparis Cıktıları Verilsin"
        bool kitchenScreen = false; // "Mutfakta LCD ile Siparis Sistemi Kullan"
        bool bySipYazici = false;
        bool everyPrinter = false;
        bool byPerson = true;
        bool designer = false;
        bool direct = true;
        bool message = true;
        bool allToFirst = false;
        bool fire = false;
        bool placesFromView = false;
    };
    Settings readSettings(const QString &department);
    // What the send does with the check: tickets, or the lines marked sent without any
    // (the settings say so, or the waiter declined the question). Asks before any
    // transaction begins.
    bool ticketsWanted(const QString &department);
    // The send in one transaction: first() runs at its start (the caller's save), last()
    // after the marking (the caller's merge and clean-up; it gets whether every unsent
    // line went out). Delivers the stored tickets after the commit.
    Outcome send(qint64 fis, const QString &department, bool tickets,
                 const std::function<void()> &first,
                 const std::function<void(const Outcome &)> &last);
    // The check's unsent lines in one read, with what planning needs (strict).
    Rows readUnsent(qint64 fis);
    // The tickets of the unsent lines, grouped by place in memory (strict).
    QList<Planned> planTickets(qint64 fis, Rows &header, Rows &unsent);
    // One place's ticket from its rows; codePage null: the printer's is read.
    std::optional<NewTicket> ticketFromRows(qint64 fis, Rows &header, int place,
                                            const QString &printer, Rows &rows,
                                            const PrinterCodePage *codePage);

    Gateway &g_;
    TicketQueue &queue_;
    CheckPrinting &checks_;
    Printing &printing_;
    Settings settings_;
    bool sending_ = false;
    QString renderError_;
};

} // namespace zadu
