#pragma once

// "Sipariş Dağıtım": the courier trips. A new trip is the current waiter's (or the
// chosen courier's) with today's date and the current time; the packets not yet handed
// out are moved onto the selected trip and off it again; "Döndüm !" marks the return,
// which is saved with the kilometres ("&Kaydet").

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace zadu {

class CourierTrips;
class Gateway;

class TFSiparisDagitim : public QDialog
{
    Q_OBJECT
public:
    TFSiparisDagitim(Gateway &g, CourierTrips &trips, const QString &currentWaiter,
                     QWidget *parent = nullptr);

    QTableWidget *tripList() const { return trips_; }
    QListWidget *unsentList() const { return unsent_; }
    QListWidget *tripChecks() const { return tripChecks_; }
    QComboBox *courier() const { return courier_; }
    QLineEdit *vehicle() const { return vehicle_; }
    QLineEdit *returnKm() const { return km_; }
    QCheckBox *onTheRoadOnly() const { return onTheRoad_; }
    // The id of the selected trip; 0 when none.
    qint64 selectedTrip() const;
    void selectTrip(qint64 id);

private:
    void refresh();
    void showTripChecks();
    void run(const std::function<void()> &fn);

    Gateway &g_;
    CourierTrips &logic_;
    QTableWidget *trips_ = nullptr;
    QListWidget *unsent_ = nullptr;
    QListWidget *tripChecks_ = nullptr;
    QComboBox *courier_ = nullptr;
    QLineEdit *vehicle_ = nullptr;
    QLineEdit *note_ = nullptr;
    QLineEdit *km_ = nullptr;
    QLabel *returnAt_ = nullptr;
    QCheckBox *onTheRoad_ = nullptr;
    qint64 returning_ = 0; // the trip "Döndüm !" was touched for
};

} // namespace zadu
