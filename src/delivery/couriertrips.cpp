/*
 * Records courier trips in SIPDAGITIM, links delivery checks to them through ADISYON.SIPDAGITIMID
 * and prints the trips as report lines. Trip rows are selected with kTripColumns and converted by
 * tripOf; check rows come through checksWhere. A trip is opened by startTrip, filled by assign and
 * unassign, which both end in recomputeTotal, and closed by saveReturn, whose kilometres become
 * the start of the vehicle's later trips. Methods that test a state and then change it first take
 * the "SIPDAGITIM" counter inside a transaction, so the test still holds at the commit.
 */
#include "couriertrips.h"

#include "db/errors.h"
#include "db/gateway.h"

#include <QLocale>
#include <QMap>

namespace zadu {

namespace {

// Columns are read by name, so the query must select each one named here. BITISSAAT is NULL while
// the courier is on the road and becomes an invalid end; onTheRoad() and report() rely on that,
// and endKm means something only once end is valid.
CourierTrip tripOf(const Rows &r, int i)
{
    CourierTrip t;
    t.id = r.value(i, QStringLiteral("SIPDAGITIMID")).toLongLong();
    t.courier = r.value(i, QStringLiteral("GKODU")).toString();
    t.date = r.value(i, QStringLiteral("TARIH")).toDate();
    t.start = r.value(i, QStringLiteral("BASSAAT")).toDateTime();
    t.end = r.value(i, QStringLiteral("BITISSAAT")).toDateTime();
    t.startKm = r.value(i, QStringLiteral("BASKM")).toDouble();
    t.endKm = r.value(i, QStringLiteral("BITISKM")).toDouble();
    t.total = r.value(i, QStringLiteral("TOPLAM")).toDouble();
    t.note = r.value(i, QStringLiteral("ACIKLAMA")).toString();
    t.vehicle = r.value(i, QStringLiteral("ARACNO")).toString();
    return t;
}

// Ends in a space because callers append their WHERE or ORDER BY directly.
const QString kTripColumns = QStringLiteral("SELECT SIPDAGITIMID, GKODU, TARIH, BASSAAT, "
                                            "BITISSAAT, BASKM, BITISKM, TOPLAM, ACIKLAMA, ARACNO "
                                            "FROM SIPDAGITIM ");

} // namespace

QString DeliveryCheck::caption() const
{
    return table + QLatin1Char('/') + name + QLatin1Char('/') + address1 + QLatin1Char(' ')
        + address2;
}

CourierTrips::CourierTrips(Gateway &g)
    : g_(g)
{
}

QString CourierTrips::openTripMessage()
{
    return QStringLiteral("Bu Dağıtıcı İçin Daha Dönüşü Açık Olan Siparişler Var Yenisi Eklenemez");
}

QString CourierTrips::returnKmMessage()
{
    return QStringLiteral("Lütfen Dönüş Km. sini Yazınız");
}

QList<std::pair<QString, QString>> CourierTrips::couriers()
{
    Rows r = g_.query(QStringLiteral("SELECT GKODU, GADI FROM GARSON ORDER BY GKODU"));
    QList<std::pair<QString, QString>> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("GKODU")).toString(),
                    r.value(i, QStringLiteral("GADI")).toString()});
    return out;
}

QList<CourierTrip> CourierTrips::trips(bool onTheRoadOnly)
{
    // BITISSAAT IS NULL is the same test startTrip uses for an open trip. SIPDAGITIMID ends the
    // sort so that trips with equal date and start keep a fixed order.
    Rows r = g_.query(kTripColumns
                      + (onTheRoadOnly ? QStringLiteral("WHERE BITISSAAT IS NULL ") : QString())
                      + QStringLiteral("ORDER BY TARIH DESC, BASSAAT DESC, SIPDAGITIMID DESC"));
    QList<CourierTrip> out;
    for (int i = 0; i < r.count(); ++i)
        out.append(tripOf(r, i));
    return out;
}

CourierTrip CourierTrips::trip(qint64 id)
{
    Rows r = g_.query(kTripColumns + QStringLiteral("WHERE SIPDAGITIMID = ?"), {id});
    if (r.isEmpty())
        StopOperation(QStringLiteral("Dağıtım Bulunamadı"));
    return tripOf(r, 0);
}

double CourierTrips::vehicleKm(const QString &vehicle)
{
    // Trips without a vehicle are stored with a blank ARACNO; without this exit they would all
    // share one kilometre reading.
    if (vehicle.trimmed().isEmpty())
        return 0;
    return g_
        .value(QStringLiteral("SELECT COALESCE(MAX(BITISKM), 0) FROM SIPDAGITIM WHERE ARACNO = ?"),
               {vehicle.trimmed()})
        .toDouble();
}

qint64 CourierTrips::startTrip(const QString &courier, const QString &vehicle, const QString &note)
{
    const QString code = courier.trimmed();
    if (code.isEmpty())
        StopOperation(QStringLiteral("Dağıtıcı Seçiniz"));
    Transaction t(g_);
    // Taken first: another terminal's start for the same courier waits for this commit.
    const qint64 id = g_.NextCounter(QStringLiteral("SIPDAGITIM"));
    // The date plays no part: a trip of yesterday whose return was not saved still blocks the
    // courier today.
    if (g_.value(QStringLiteral(
                     "SELECT COUNT(*) FROM SIPDAGITIM WHERE GKODU = ? AND BITISSAAT IS NULL"),
                 {code})
            .toLongLong()
        > 0)
        StopOperation(openTripMessage());
    // One clock reading serves both TARIH and BASSAAT, so they cannot fall on different days
    // around midnight. TARIH holds the day at 00:00.
    const QDateTime now = g_.clock().now();
    // BITISSAAT and BITISKM are left out, which is what marks the trip as on the road. Texts are
    // cut before storing: a note of 60 characters keeps its first 50.
    g_.exec(QStringLiteral(
                "INSERT INTO SIPDAGITIM (SIPDAGITIMID, GKODU, TARIH, BASSAAT, BASKM, TOPLAM, "
                "ACIKLAMA, ARACNO) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
            {id, code.left(15), QDateTime(now.date(), QTime(0, 0)), now, vehicleKm(vehicle),
             note.left(50), vehicle.trimmed().left(20)});
    t.commit();
    return id;
}

void CourierTrips::saveReturn(qint64 id, double endKm)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(endKm > 0))
        StopOperation(returnKmMessage());
    // BITISSAAT is not tested, so saving again for a returned trip replaces its time and
    // kilometres.
    const int n = g_.exec(
        QStringLiteral("UPDATE SIPDAGITIM SET BITISSAAT = ?, BITISKM = ? WHERE SIPDAGITIMID = ?"),
        {g_.clock().now(), endKm, id});
    if (n != 1)
        StopOperation(QStringLiteral("Dağıtım Bulunamadı"));
}

void CourierTrips::removeTrip(qint64 id)
{
    Transaction t(g_);
    // The returned number is not used; the call takes the counter row, so no assign can add a
    // check between the updates and the delete.
    g_.NextCounter(QStringLiteral("SIPDAGITIM"));
    // Both tables are released before the trip row goes, so no check keeps the number of a deleted
    // trip. 0 counts the same as NULL in unsentChecks and assign.
    g_.exec(QStringLiteral("UPDATE ADISYON SET SIPDAGITIMID = 0 WHERE SIPDAGITIMID = ?"), {id});
    g_.exec(QStringLiteral("UPDATE FISARSIV SET SIPDAGITIMID = 0 WHERE SIPDAGITIMID = ?"), {id});
    if (g_.exec(QStringLiteral("DELETE FROM SIPDAGITIM WHERE SIPDAGITIMID = ?"), {id}) != 1)
        StopOperation(QStringLiteral("Dağıtım Bulunamadı"));
    t.commit();
}

// condition goes into the SQL text as it is and params fill its question marks in order, so
// callers pass fixed text and keep values in params. The append fills DeliveryCheck by position
// and must follow the order of its fields.
QList<DeliveryCheck> CourierTrips::checksWhere(const QString &condition, const QVariantList &params)
{
    Rows r = g_.query(
        QStringLiteral(
            "SELECT FISCOUNTER, MASANO, FUNVANI, FADRESI1, FADRESI2, TOPLAM FROM ADISYON WHERE ")
            + condition + QStringLiteral(" ORDER BY MASANO, FISCOUNTER"),
        params);
    QList<DeliveryCheck> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("FISCOUNTER")).toLongLong(),
                    r.value(i, QStringLiteral("MASANO")).toString(),
                    r.value(i, QStringLiteral("FUNVANI")).toString(),
                    r.value(i, QStringLiteral("FADRESI1")).toString(),
                    r.value(i, QStringLiteral("FADRESI2")).toString(),
                    r.value(i, QStringLiteral("TOPLAM")).toDouble()});
    return out;
}

QList<DeliveryCheck> CourierTrips::unsentChecks()
{
    // A delivery check is recognised by its table name: "Paket 3" becomes "PAKET 3" under UPPER
    // and matches.
    return checksWhere(QStringLiteral("COALESCE(SIPDAGITIMID, 0) = 0 AND UPPER(MASANO) LIKE ?"),
                       {QStringLiteral("%PAKET%")});
}

QList<DeliveryCheck> CourierTrips::checksOf(qint64 tripId)
{
    return checksWhere(QStringLiteral("SIPDAGITIMID = ?"), {tripId});
}

// Sums the checks afresh instead of adding or subtracting the changed one. Checks of 80 and 45
// give 125; with none left COALESCE turns the NULL sum into 0. It opens no transaction, so call it
// inside the one that changed the checks.
void CourierTrips::recomputeTotal(qint64 tripId)
{
    g_.exec(QStringLiteral(
                "UPDATE SIPDAGITIM SET TOPLAM = (SELECT COALESCE(SUM(A.TOPLAM), 0) FROM ADISYON A "
                "WHERE A.SIPDAGITIMID = ?) WHERE SIPDAGITIMID = ?"),
            {tripId, tripId});
}

void CourierTrips::assign(qint64 fisCounter, qint64 tripId)
{
    Transaction t(g_);
    g_.NextCounter(QStringLiteral("SIPDAGITIM"));
    // Without this test the check could carry a number that has no trip, and then be missing from
    // unsentChecks and from every trip.
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM SIPDAGITIM WHERE SIPDAGITIMID = ?"), {tripId})
            .toLongLong()
        == 0)
        StopOperation(QStringLiteral("Dağıtım Bulunamadı"));
    // Only a check that is still not handed out: another terminal may have taken it.
    const int n = g_.exec(QStringLiteral("UPDATE ADISYON SET SIPDAGITIMID = ? WHERE FISCOUNTER = ? "
                                         "AND COALESCE(SIPDAGITIMID, 0) = 0"),
                          {tripId, fisCounter});
    // n is 0 when the check has left ADISYON or is already on a trip, this one included.
    if (n != 1)
        StopOperation(QStringLiteral("Bu Paket Başka Bir Dağıtımda Ya Da Kapatılmış"));
    recomputeTotal(tripId);
    t.commit();
}

void CourierTrips::unassign(qint64 fisCounter)
{
    Transaction t(g_);
    g_.NextCounter(QStringLiteral("SIPDAGITIM"));
    // Read before the update clears it; afterwards nothing tells which trip's total to recompute.
    const qint64 trip
        = g_.value(QStringLiteral(
                       "SELECT COALESCE(SIPDAGITIMID, 0) FROM ADISYON WHERE FISCOUNTER = ?"),
                   {fisCounter})
              .toLongLong();
    if (trip == 0)
        return;
    g_.exec(QStringLiteral("UPDATE ADISYON SET SIPDAGITIMID = 0 WHERE FISCOUNTER = ?"),
            {fisCounter});
    recomputeTotal(trip);
    t.commit();
}

} // namespace zadu

namespace zadu {

QStringList CourierTrips::report(Report kind, const QDate &from, const QDate &to)
{
    const QLocale tr(QLocale::Turkish);
    const auto money = [&](double v) { return tr.toString(v, 'f', 2); };
    // The upper bound is exclusive: from = to = 5 March reads from 5 March 00:00 up to, but not
    // including, 6 March 00:00.
    Rows r
        = g_.query(kTripColumns
                       + QStringLiteral(
                           "WHERE TARIH >= ? AND TARIH < ? ORDER BY TARIH, BASSAAT, SIPDAGITIMID"),
                   {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    QStringList out;
    const QString title = kind == Report::Daily ? QStringLiteral("Günlük Dağıtım Raporu")
        : kind == Report::Between ? QStringLiteral("Tarihler Arası Dağıtım Raporu")
                                  : QStringLiteral("Dağıtım Toplamları");
    out << title;
    out << tr.toString(from, QStringLiteral("dd.MM.yyyy"))
            + (from == to ? QString()
                          : QStringLiteral(" - ") + tr.toString(to, QStringLiteral("dd.MM.yyyy")));
    out << QString(48, QLatin1Char('-'));
    double total = 0;
    double km = 0;
    struct Sum
    {
        int trips = 0;
        double km = 0, total = 0;
    };
    QMap<QString, Sum> byCourier;
    for (int i = 0; i < r.count(); ++i) {
        const CourierTrip t = tripOf(r, i);
        // A start of 1350 and an end of 1392 give 42 km; an end of 1300 gives 0, not -50, so it
        // cannot reduce the sums. A trip on the road adds 0 km but still counts as a trip with its
        // total.
        const double driven = t.end.isValid() ? std::max(0.0, t.endKm - t.startKm) : 0;
        total += t.total;
        km += driven;
        Sum &s = byCourier[t.courier];
        ++s.trips;
        s.km += driven;
        s.total += t.total;
        // One arg() call fills all places in a single pass, so "%1" inside a courier code stays
        // text. leftJustified pads but does not cut: a code longer than 5 shifts its line.
        if (kind != Report::Totals)
            out << QStringLiteral("%1 %2 %3-%4 %5 km %6")
                       .arg(tr.toString(t.date, QStringLiteral("dd.MM")),
                            t.courier.leftJustified(5),
                            t.start.time().toString(QStringLiteral("HH:mm")),
                            t.end.isValid() ? t.end.time().toString(QStringLiteral("HH:mm"))
                                            : QStringLiteral("--:--"),
                            tr.toString(driven, 'f', 0).rightJustified(5),
                            money(t.total).rightJustified(10));
    }
    // QMap iterates in key order, so the couriers come sorted by code.
    if (kind == Report::Totals)
        for (auto it = byCourier.cbegin(); it != byCourier.cend(); ++it)
            out << QStringLiteral("%1 %2 sefer %3 km %4")
                       .arg(it.key().leftJustified(5), QString::number(it->trips).rightJustified(3),
                            tr.toString(it->km, 'f', 0).rightJustified(6),
                            money(it->total).rightJustified(10));
    out << QString(48, QLatin1Char('-'));
    out << QStringLiteral("Toplam : %1 sefer %2 km %3")
               .arg(QString::number(r.count()), tr.toString(km, 'f', 0), money(total));
    return out;
}

} // namespace zadu
