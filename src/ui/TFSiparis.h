#pragma once

// The screens of order dispatch and check printing:
//  - WaitingTicketsDialog: the list of tickets that have not printed yet, where a person
//    retries, moves a ticket to another printer or discards it;
//  - WaitingTicketsBadge: a warning on the table map while tickets wait;
//  - TFAdsYazdir (its own file): "Adisyonu Tekrar Yazdir", the reprint of a member's
//    last check;
//  - connectDispatch: joins all of it to the main window's buttons.

#include "TFAdsYazdir.h"

#include "orders/orderdispatch.h"
#include "printing/checkprint.h"
#include "printing/printserver.h"
#include "printing/ticketqueue.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

namespace zadu {

class Gateway;
class Printing;
class Rights;
class TFDM;
class TFMain;

class WaitingTicketsDialog : public QDialog
{
    Q_OBJECT
public:
    WaitingTicketsDialog(Gateway &db, TicketQueue &queue, const QString &department,
                         QWidget *parent = nullptr);

    void refresh();
    QTableWidget *grid() const { return grid_; }
    QPushButton *retryButton() const { return retry_; }
    QPushButton *rerouteButton() const { return reroute_; }
    QPushButton *discardButton() const { return discard_; }
    // The printer asked for by "Yönlendir" (a chooser by default; tests replace it).
    std::function<QString(const QStringList &printers)> askPrinter;

    void retrySelected();
    void rerouteSelected();
    void discardSelected();

private:
    qint64 selectedId() const;

    Gateway &db_;
    TicketQueue &queue_;
    QString department_;
    QTableWidget *grid_;
    QPushButton *retry_;
    QPushButton *reroute_;
    QPushButton *discard_;
    QList<TicketInfo> tickets_;
};

// A button over the table map that shows how many tickets wait, and for which tables;
// it hides itself while nothing waits. clicked() opens the list.
class WaitingTicketsBadge : public QPushButton
{
    Q_OBJECT
public:
    WaitingTicketsBadge(Gateway &db, std::function<QString()> department, QWidget *map);
    void refresh();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void place();
    Gateway &db_;
    std::function<QString()> department_;
};

// Everything order dispatch and check printing add to a terminal window.
struct TerminalDispatch
{
    TerminalDispatch(Gateway &db, Printing &printing);
    ~TerminalDispatch();
    TicketQueue queue;
    CheckPrinting checks;
    OrderDispatch dispatch;
    PrintServer server;
    WaitingTicketsBadge *badge = nullptr;
    // The window's department changes set up the print server; ended with this object.
    QMetaObject::Connection departmentConnection;
};

// Connects "&Sipariş" / "Ara &Hesap", "&Adisyon", "P" / "Mars", the options
// "Bekleyen Siparişler" and "Adisyonu Tekrar Yazdir", the waiting-ticket badge on the
// map and, when the department is a print server, its scan timer. The result must
// live as long as the window.
std::unique_ptr<TerminalDispatch> connectDispatch(TFMain &w, Gateway &db, Rights &rights, Printing &printing);

} // namespace zadu
