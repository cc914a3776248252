#pragma once

// Print-server mode: one terminal prints the order tickets of lines that handheld
// order terminals entered (SIP = 0) and the checks flagged for printing (DIRTY = 0).
// The terminal runs it on a timer of its window; `zadu print-server` runs the same
// scans without a window until it is stopped (SIGTERM, SIGINT).
//
// Ticks never overlap: the timer stops while a scan works. The check open on this
// terminal is never touched. Tickets and bills go through the ticket queue, so a
// printer that is off neither stalls the scan nor loses what was scanned.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTextStream;
class QTimer;

namespace zadu {

class CheckPrinting;
class Gateway;
class TicketQueue;

// ("VEDARUVAD", department + " Nolu Departmanda Adisyon ve Siparis Yazdir") and
// ("VEDARUVAD", computer name + " Terminalde Adisyon ve Siparis Yazdir").
bool printServerMode(Gateway &g, const QString &department);
// ("VEDARUVAD", "Adisyon ve Sipariş Yazdirma Sn Aralığı", "5") in milliseconds.
int printServerIntervalMs(Gateway &g);

class PrintServer
{
public:
    PrintServer(Gateway &g, TicketQueue &queue, CheckPrinting &checks);
    ~PrintServer();

    QString department;
    // The check open on this terminal (0: none); never printed by the scans.
    std::function<qint64()> openCheck;
    // Run after a scan when no check is open on this terminal.
    std::function<void()> refreshTableMap;
    // The printer picture of the main screen: dimmed (false) while a scan prints.
    std::function<void(bool)> printerPicture;

    void start();
    void stop();
    bool running() const;
    // One tick: the order scan and the check scan as the settings say.
    void tick();

    // The order scan alone; returns the number of checks whose lines were sent.
    int scanOrders();

private:
    Gateway &g_;
    TicketQueue &queue_;
    CheckPrinting &checks_;
    std::unique_ptr<QTimer> timer_;
    bool busy_ = false;
};

// zadu print-server [--department KODU]
int printServerVerb(Gateway &g, QStringList args, QTextStream &out, QTextStream &err);

} // namespace zadu
