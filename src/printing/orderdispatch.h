#pragma once

// Sending the new lines of a check to the preparation places (kitchen, bar, grill):
// the "&Sipariş" button, SendOrders with its place selection, the order tickets, the
// marking of sent lines, the fire command and the package mark.
//
// Tickets never go straight to a printer from here: SendOrders renders every ticket,
// then in one transaction marks the lines sent and stores the tickets in the ticket
// queue (ticketqueue.h), which prints them without blocking the screen and keeps
// them until they have printed. A place without a printer gets no ticket; its lines
// are marked sent as well.

#include "ticketqueue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zadu {

class Gateway;
class Rows;
class Rights;
class TFDM;

// ("Adisyon", "Adisyonu Yazdirip Masaya Birak") with its per-department form.
bool printAndLeaveMode(Gateway &g, const QString &department);
// ("Siparis", "Mutfakta LCD ile Siparis Sistemi Kullan").
bool kitchenScreenInUse(Gateway &g);
// ("Gorunum", "Mars Komutu Devrede").
bool fireCommandOn(Gateway &g);
// The caption of the send button: "Ara &Hesap" in print-and-leave mode.
QString sendButtonCaption(Gateway &g, const QString &department);

// A text template filled and turned into the bytes a text printer gets (paging,
// code page), exactly as PrintTextLines would send them.
struct RenderedText
{
    bool ok = false;
    QString error;
    QByteArray data;
    QStringList lines;
};
RenderedText renderTextTemplate(Gateway &g, const QString &templateName, Rows *header, Rows *detail);

// The check header as the templates get it: the ADISYON row with DEPADI, GADI, KASADI.
Rows readCheckHeader(Gateway &g, qint64 fisCounter);

// The printer name a definition stands for: direct printers (socket://, file:) as
// they are, others matched against the printers of the chooser.
QString resolvePrinterName(Gateway &g, const QString &defined);

class OrderDispatch
{
public:
    OrderDispatch(Gateway &g, TicketQueue &queue);

    // True while SendOrders runs (other parts test it).
    bool sending() const { return sending_; }

    struct Outcome
    {
        int tickets = 0;      // tickets stored and handed to the queue
        int linesMarked = 0;  // lines that changed from unsent
        QList<qint64> ticketIds;
    };

    // Prints the tickets of the saved check fisCounter and marks its lines sent.
    Outcome SendOrders(qint64 fisCounter);
    // The ticket of one place, rendered; nullopt without rows. lines restricts the
    // ticket to those unsent lines (empty: every unsent line). placeCondition false
    // leaves the place out (every line of the check goes on it).
    std::optional<NewTicket> PrintOrderTicket(qint64 fisCounter, Rows &header, int place, const QString &printer,
                                              const QList<qint64> &lines, bool placeCondition = true);
    // Marks the check's unsent lines sent (all of them when lines is empty). Strict:
    // throws SqlFailure; returns the number of lines changed.
    int MarkOrdersSent(qint64 fisCounter, const QList<qint64> &lines = {});

    // The whole "&Sipariş" step on the current check. False when nothing was done.
    bool SiparisButton(TFDM &dm, Rights &rights);
    // The fire button ("Mars") or, without the fire command or once fired, the package
    // mark on the current line.
    void FireOrPackage(TFDM &dm);

    // The interim bill of print-and-leave mode; the check printing sets it.
    std::function<void(TFDM &dm)> printLeaveBill;
    // The total the check had when it was loaded (the note of print-and-leave mode);
    // without it the stored total before the save is taken.
    std::function<double(TFDM &dm)> loadedTotal;
    // The report-designer form of a ticket ("Siparis.fr3"): prints the layout with the
    // check and the ticket rows on the printer; true when printed. Empty: text template.
    std::function<bool(const QString &layout, Rows &header, Rows &rows, const QString &printer)> designerTicket;

private:
    struct Planned
    {
        NewTicket ticket;
        QString message;
    };
    QList<Planned> planTickets(qint64 fis, Rows &header, const QList<qint64> &lines);
    void markWithoutTickets(qint64 fis);

    Gateway &g_;
    TicketQueue &queue_;
    bool sending_ = false;
    bool renderFailed_ = false;
};

} // namespace zadu
