#pragma once

// Courier trips (SIPDAGITIM) and the delivery checks handed to them (ADISYON.SIPDAGITIMID).
//
// A trip:
//
//   startTrip --> on the road (BITISSAAT NULL) --saveReturn(km > 0)--> back
//   on the road / back --removeTrip--> (gone; its checks are free again)
//
// A check: not handed out (SIPDAGITIMID NULL or 0) --assign--> on a trip --unassign--> not
// handed out. After every assign, unassign and removal the trip's TOPLAM is the sum of its
// checks' TOPLAM, written in the same transaction as the change.
//
// Two terminals: startTrip, assign and removeTrip each run in one transaction that first
// takes the "SIPDAGITIM" counter row, so a courier never gets two open trips and a check
// is never on two trips; the losing side is refused with a message. Refusals throw
// OperationStopped; database failures SqlFailure.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace zadu {

class Gateway;

struct CourierTrip
{
    qint64 id = 0;
    QString courier; // GKODU
    QDate date;
    QDateTime start, end;
    double startKm = 0, endKm = 0, total = 0;
    QString note, vehicle;
    bool onTheRoad() const { return !end.isValid(); }
};

struct DeliveryCheck
{
    qint64 fisCounter = 0;
    QString table, name, address1, address2;
    double total = 0;
    // table + "/" + name + "/" + address line 1 + " " + address line 2
    QString caption() const;
};

class CourierTrips
{
public:
    explicit CourierTrips(Gateway &g);

    static QString openTripMessage(); // a courier with a trip on the road
    static QString returnKmMessage(); // return without kilometres

    // The couriers to choose from: the waiters (code, name).
    QList<std::pair<QString, QString>> couriers();
    // Newest first; onTheRoadOnly: "Sadece Dağıtımdakileri Göster".
    QList<CourierTrip> trips(bool onTheRoadOnly = false);
    CourierTrip trip(qint64 id);
    // A new trip of the courier: today, now, BASKM from the vehicle's highest BITISKM.
    qint64 startTrip(const QString &courier, const QString &vehicle,
                     const QString &note = QString());
    // The highest BITISKM recorded for the vehicle (0 when none).
    double vehicleKm(const QString &vehicle);
    // "Döndüm !" and the kilometres saved: refuses km <= 0.
    void saveReturn(qint64 id, double endKm);
    void removeTrip(qint64 id);

    // "Gönderilmemiş Sipariş Listesini Aç": open delivery checks not handed out.
    QList<DeliveryCheck> unsentChecks();
    QList<DeliveryCheck> checksOf(qint64 tripId);
    // Hands the check to the trip; refused when another trip has it already.
    void assign(qint64 fisCounter, qint64 tripId);
    void unassign(qint64 fisCounter);

    // The distribution reports as text lines: "Günlük Dağıtım Raporu" (from = to = the
    // day), "Tarihler Arası Dağıtım Raporu" and "Dağıtım Toplamları" (per courier: trips,
    // kilometres driven, total of the packets).
    enum class Report { Daily, Between, Totals };
    QStringList report(Report kind, const QDate &from, const QDate &to);

private:
    void recomputeTotal(qint64 tripId);
    QList<DeliveryCheck> checksWhere(const QString &condition, const QVariantList &params);
    Gateway &g_;
};

} // namespace zadu
