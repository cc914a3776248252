#pragma once

// "Restoran Rezervasyon": the booking rack of the à-la-carte restaurants. For the day
// of the calendar and the restaurant of the list it shows every table with the
// reservation that holds it ("Rack") and the day's reservations ("Liste"), the
// weekday's menu (editable while the day has no reservation) and the occupancy.
//
// Every change of day, restaurant or page, and every change of a reservation, redraws
// from the database, so bookings another terminal made show at the next redraw. The
// rules live in RestaurantBook; a refusal is shown and the screen stays as it was.

#include "reservations/restaurantbook.h"

#include <QDialog>

class QCalendarWidget;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QAction;

namespace zadu {

class Gateway;
class Printing;
struct Session;

class TFRestRezerv : public QDialog
{
    Q_OBJECT
public:
    TFRestRezerv(Gateway &g, Session &s, Printing &printing, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return calendar_; }
    QListWidget *restaurantList() const { return restaurants_; }
    QTabWidget *pages() const { return pages_; }
    QTableWidget *rackGrid() const { return rack_; }
    QTableWidget *listGrid() const { return list_; }
    QPlainTextEdit *menuText() const { return menu_; }
    QLabel *occupancy() const { return occupancy_; }
    QAction *action(const QString &caption) const;
    // The rack cell of a table number; false when the table is not on the rack.
    bool selectTable(const QString &table);
    QString cellText(const QString &table) const;
    // The columns of the list page, and its sort (column, ascending); column -1 = none.
    QStringList listColumns() const;
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }
    void sortByColumn(int column);

    void Redraw();

private:
    void openReservation();
    void newReservation(const RackTable &t);
    void changeReservation(qint64 id);
    void deleteReservation();
    void saveMenuIfEdited();
    void printSlip();
    void printList();
    void runReport(int which);
    void showRecordDialog(Reservation &r);
    const RackTable *currentTable() const;
    qint64 currentReservation() const;
    qint64 currentRestaurant() const;
    void fillList();
    // Runs an action of the screen, showing its refusal or failure.
    template<class F> void guarded(F &&f);

    Gateway &g_;
    Session &s_;
    Printing &printing_;
    RestaurantBook book_;
    QList<RackTable> tables_;
    QList<Reservation> day_;
    int rows_ = 6;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool menuEdited_ = false;
    bool drawing_ = false;

    QCalendarWidget *calendar_ = nullptr;
    QListWidget *restaurants_ = nullptr;
    QTabWidget *pages_ = nullptr;
    QTableWidget *rack_ = nullptr;
    QTableWidget *list_ = nullptr;
    QPlainTextEdit *menu_ = nullptr;
    QPushButton *saveMenu_ = nullptr;
    QLabel *occupancy_ = nullptr;
};

// The menu item "Rezervasyonlar": the rack behind the operation right "REZERVASYON".
void OpenRestaurantReservations(Gateway &g, Session &s, Printing &printing, QWidget *parent);

} // namespace zadu
