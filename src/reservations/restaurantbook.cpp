/*
 * Keeps the restaurants, their tables and their reservations in the database and enforces the
 * booking rules. A new booking starts as a draft from beginNew(), may be filled by chooseGuest()
 * or chooseCustomer(), and is stored by save(), which tests most rules again because other
 * terminals may have booked meanwhile. A refusal goes through StopOperation(), and the code after
 * such a call relies on it not returning. Writing methods work inside a Transaction and commit
 * after their last statement, so a refusal on the way leaves nothing half stored.
 */
#include "restaurantbook.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"

#include <algorithm>

namespace zadu {

namespace {

const QString kSection = QStringLiteral("Restoran");

// The menus lie in the columns MENU1 to MENU7, numbered like Restaurant::weekdayNumber(); weekday
// 3 gives MENU3.
QString menuColumn(int weekday)
{
    return QStringLiteral("MENU") + QString::number(weekday);
}

// The time columns hold a full date and time. QDateTime would turn an invalid time into midnight,
// so an unset time is passed on as an invalid QDateTime instead.
QDateTime atTime(const QDate &day, const QTime &t)
{
    return t.isValid() ? QDateTime(day, t) : QDateTime();
}

// In memory 0 means that nothing is linked; in the table this is NULL, so no row points to a key
// 0.
QVariant orNull(qint64 v)
{
    return v ? QVariant(v) : QVariant();
}

QVariant orNull(double v)
{
    return v != 0 ? QVariant(v) : QVariant();
}

Restaurant restaurantFrom(const Rows &r)
{
    Restaurant x;
    x.id = r.integer(QStringLiteral("RESTID"));
    x.name = r.str(QStringLiteral("RESTADI"));
    x.capacity = int(r.integer(QStringLiteral("TKISI")));
    x.tables = int(r.integer(QStringLiteral("TMASA")));
    // A NULL flag counts as yes, here and for CCKKABUL below. The filter in restaurants() treats
    // AKTIF the same way, and the two must agree.
    x.active = r.isNull(QStringLiteral("AKTIF")) || r.flag(QStringLiteral("AKTIF"));
    x.closedDay = int(r.integer(QStringLiteral("KAPALIGUN")));
    x.order = int(r.integer(QStringLiteral("SIRA")));
    x.childrenAccepted = r.isNull(QStringLiteral("CCKKABUL")) || r.flag(QStringLiteral("CCKKABUL"));
    // The list is filled from weekday 1 on, so menus[0] holds MENU1.
    for (int d = 1; d <= 7; ++d)
        x.menus << r.str(menuColumn(d));
    return x;
}

Reservation reservationFrom(const Rows &r)
{
    Reservation x;
    x.id = r.integer(QStringLiteral("RESTREZID"));
    x.restaurant = r.integer(QStringLiteral("RESTID"));
    x.day = r.date(QStringLiteral("TARIH"));
    x.table = r.str(QStringLiteral("MASA"));
    // The date part of the three time columns is dropped here; saveInTransaction() puts it back
    // from the day or the option date.
    x.time = r.dateTime(QStringLiteral("SAAT")).time();
    x.endTime = r.dateTime(QStringLiteral("SAATBITIS")).time();
    x.optionTime = r.dateTime(QStringLiteral("OPSSAATI")).time();
    x.stay = r.num(QStringLiteral("KNO"));
    x.customer = r.integer(QStringLiteral("CARIID"));
    x.name = r.str(QStringLiteral("ADISOYADI"));
    x.persons = int(r.integer(QStringLiteral("KISI")));
    x.children = int(r.integer(QStringLiteral("CCK")));
    x.note = r.str(QStringLiteral("NOTU"));
    x.agency = r.str(QStringLiteral("ACENTA"));
    x.status = r.str(QStringLiteral("DURUM"));
    x.phone = r.str(QStringLiteral("TEL"));
    x.transport = r.str(QStringLiteral("ULASIM"));
    x.email = r.str(QStringLiteral("EMAIL"));
    x.optionDate = r.date(QStringLiteral("OPSTARIHI"));
    x.entered = r.dateTime(QStringLiteral("ITARIHI"));
    x.enteredBy = r.str(QStringLiteral("YETKILI"));
    return x;
}

// Shared by the queries whose rows go to reservationFrom(). That function reads by column name, so
// the order is free, but a column it reads must be listed here.
const QString kReservationColumns = QStringLiteral(
    "RESTREZID, RESTID, TARIH, MASA, SAAT, SAATBITIS, OPSSAATI, KNO, CARIID, ADISOYADI, KISI, "
    "CCK, NOTU, ACENTA, DURUM, TEL, ULASIM, EMAIL, OPSTARIHI, ITARIHI, YETKILI");

// Table numbers in the order a person reads them: 1, 2, 10, then the ones with letters.
bool tableBefore(const QString &a, const QString &b)
{
    bool na = false, nb = false;
    const int ia = a.toInt(&na), ib = b.toInt(&nb);
    if (na && nb)
        return ia < ib;
    // With one number and one text the number goes first: ("10", "A1") gives true and the reverse
    // gives false, which keeps the ordering consistent, as the sort requires.
    if (na != nb)
        return na;
    return a < b;
}

} // namespace

QString RackTable::caption() const
{
    // Reservation 0 marks a free table, which has no caption. Otherwise 4 persons and 2 children
    // give the name followed by " (4+2) ".
    if (!reservation)
        return QString();
    return name + QStringLiteral(" (") + QString::number(persons) + QLatin1Char('+')
        + QString::number(children) + QStringLiteral(") ");
}

RestaurantBook::RestaurantBook(Gateway &g)
    : g_(g)
{
}

void RestaurantBook::ensureTables()
{
    for (const char *t : {"RESTTANIM", "RESTMASA", "RESTREZERV", "MUSTERI"})
        ensureTable(g_, QString::fromLatin1(t));
}

QList<Restaurant> RestaurantBook::restaurants(bool all)
{
    Rows r = g_.query(QStringLiteral("SELECT * FROM RESTTANIM")
                      + (all ? QString() : QStringLiteral(" WHERE COALESCE(AKTIF, 1) <> 0"))
                      + QStringLiteral(" ORDER BY SIRA, RESTID"));
    QList<Restaurant> out;
    for (r.first(); !r.eof(); r.next())
        out << restaurantFrom(r);
    return out;
}

Restaurant RestaurantBook::restaurant(qint64 id)
{
    Rows r = g_.query(QStringLiteral("SELECT * FROM RESTTANIM WHERE RESTID = ?"), {id});
    if (r.isEmpty())
        StopOperation(QStringLiteral("Restoran Bulunamadı"));
    r.first();
    return restaurantFrom(r);
}

bool RestaurantBook::anyTableDefined()
{
    return g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTMASA")).toLongLong() > 0;
}

// Gives one entry per table, free ones included: the day is tested in the ON clause, so a table
// without a reservation that day still comes back with NULL columns. The refusal applies when no
// restaurant has tables; a restaurant without tables of its own gives an empty list as long as
// another one has some.
QList<RackTable> RestaurantBook::rack(qint64 restaurant, const QDate &day)
{
    if (!anyTableDefined())
        StopOperation(QStringLiteral("Önce Masa Tanımlarını Yapınız"));
    Rows r = g_.query(
        QStringLiteral("SELECT M.MASANO, M.KISIS, R.SAAT, R.KNO, R.ADISOYADI, R.KISI, R.CCK, "
                       "R.RESTREZID FROM RESTMASA M LEFT JOIN RESTREZERV R ON R.MASA = M.MASANO "
                       "AND R.RESTID = M.SALONID AND R.TARIH = ? WHERE M.SALONID = ? "
                       "ORDER BY M.MASANO"),
        {day, restaurant});
    QList<RackTable> out;
    for (r.first(); !r.eof(); r.next()) {
        RackTable t;
        t.table = r.str(QStringLiteral("MASANO"));
        t.seats = int(r.integer(QStringLiteral("KISIS")));
        t.reservation = r.integer(QStringLiteral("RESTREZID"));
        t.time = r.dateTime(QStringLiteral("SAAT")).time();
        t.stay = r.num(QStringLiteral("KNO"));
        t.name = r.str(QStringLiteral("ADISOYADI"));
        t.persons = int(r.integer(QStringLiteral("KISI")));
        t.children = int(r.integer(QStringLiteral("CCK")));
        out << t;
    }
    // The database sorts the table numbers as text (1, 10, 2), so they are put in numeric order
    // here. The stable sort keeps the query's order for numbers that compare equal, such as "7"
    // and "07".
    std::stable_sort(out.begin(), out.end(), [](const RackTable &a, const RackTable &b) {
        return tableBefore(a.table, b.table);
    });
    return out;
}

QList<Reservation> RestaurantBook::reservations(qint64 restaurant, const QDate &day)
{
    Rows r = g_.query(QStringLiteral("SELECT ") + kReservationColumns
                          + QStringLiteral(" FROM RESTREZERV WHERE TARIH = ? AND RESTID = ? "
                                           "ORDER BY SAAT, MASA"),
                      {day, restaurant});
    QList<Reservation> out;
    for (r.first(); !r.eof(); r.next())
        out << reservationFrom(r);
    return out;
}

Reservation RestaurantBook::reservation(qint64 id)
{
    Rows r = g_.query(QStringLiteral("SELECT ") + kReservationColumns
                          + QStringLiteral(" FROM RESTREZERV WHERE RESTREZID = ?"),
                      {id});
    if (r.isEmpty())
        StopOperation(
            QStringLiteral("Rezervasyon Bulunamadı; Başka Bir Terminalden Silinmiş Olabilir"));
    r.first();
    return reservationFrom(r);
}

// Counts children as well as persons. The inner COALESCEs keep a row with one missing number: 4 +
// 2 and NULL + 3 make 9. The outer one turns the NULL sum of a day without reservations into 0.
int RestaurantBook::booked(qint64 restaurant, const QDate &day)
{
    return int(
        g_.value(QStringLiteral("SELECT COALESCE(SUM(COALESCE(KISI, 0) + COALESCE(CCK, 0)), 0) "
                                "FROM RESTREZERV WHERE TARIH = ? AND RESTID = ?"),
                 {day, restaurant})
            .toLongLong());
}

QString RestaurantBook::occupancyLabel(qint64 restaurant, const QDate &day)
{
    // The parameter hides the method of the same name, hence this->restaurant(). 36 booked of 40
    // reads "36 / 40".
    return QString::number(booked(restaurant, day)) + QStringLiteral(" / ")
        + QString::number(this->restaurant(restaurant).capacity);
}

// A menu belongs to a weekday, not to a date: text saved for one Friday is also the menu of the
// other Fridays. The reservation test runs in the same transaction as the update.
void RestaurantBook::saveMenu(qint64 restaurant, const QDate &day, const QString &text)
{
    Transaction t(g_);
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTREZERV WHERE TARIH = ? AND RESTID = ?"),
                 {day, restaurant})
            .toLongLong()
        > 0)
        StopOperation(QStringLiteral("Bu Güne Ait Rezervasyon Var; Menu Değiştirilemez"));
    const int n = g_.exec(QStringLiteral("UPDATE RESTTANIM SET ")
                              + menuColumn(Restaurant::weekdayNumber(day))
                              + QStringLiteral(" = ? WHERE RESTID = ?"),
                          {text, restaurant});
    if (n != 1)
        StopOperation(QStringLiteral("Restoran Bulunamadı"));
    t.commit();
}

// A menu of blanks counts as missing. This is tested when a booking is begun or opened for change,
// not again by save().
void RestaurantBook::checkMenu(const Restaurant &rest, const QDate &day)
{
    if (rest.menuOf(day).trimmed().isEmpty())
        StopOperation(QStringLiteral("Menu Girilmemiş ; Rezervasyon Yapamazsınız !"));
}

// Tests the active flag, the weekly closing day and the places, in this order. A closedDay outside
// 1 to 7 means no closing day. With capacity 40 and 39 booked a party of 6 is still taken and
// brings the day to 45; at 40 the next one is refused. Capacity 0 refuses every booking, as 0 <= 0
// holds.
void RestaurantBook::checkCapacity(const Restaurant &rest, const QDate &day)
{
    if (!rest.active)
        StopOperation(QStringLiteral("Restoran Aktif Değil; Rezervasyon Yapamazsınız !"));
    if (rest.closedDay >= 1 && rest.closedDay <= 7
        && Restaurant::weekdayNumber(day) == rest.closedDay)
        StopOperation(QStringLiteral("Restoran Bu Gün Kapalıdır; Rezervasyon Yapamazsınız !"));
    // The party of the new booking is not known yet: a restaurant with a seat left
    // takes it, whatever its size.
    if (rest.capacity <= booked(rest.id, day))
        StopOperation(
            QStringLiteral("Restoran Kapasitesi Dolmuştur; Daha Fazla Rezervasyon Alamazsınız !"));
}

// Nothing is written or reserved here; the result is a draft, and the table may be taken by
// someone else until save() succeeds. The menu and the capacity are tested first, so the user is
// refused before typing anything.
Reservation RestaurantBook::beginNew(qint64 restaurant, const QDate &day, const QString &table,
                                     const QString &user)
{
    const Restaurant rest = this->restaurant(restaurant);
    checkMenu(rest, day);
    checkCapacity(rest, day);
    Reservation r;
    r.restaurant = restaurant;
    r.day = day;
    r.table = table;
    r.enteredBy = user;
    r.entered = g_.clock().now();
    const QString standard = g_.ReadSetting(kSection, QStringLiteral("Standart Rezervasyon Saati"),
                                            QStringLiteral("08:00"));
    // The setting is free text, so "19:30" is tried first, then "19:30:00"; a value that fits
    // neither falls back to 08:00.
    r.time = QTime::fromString(standard.trimmed(), QStringLiteral("H:mm"));
    if (!r.time.isValid())
        r.time = QTime::fromString(standard.trimmed(), QStringLiteral("H:mm:ss"));
    if (!r.time.isValid())
        r.time = QTime(8, 0);
    return r;
}

// The closing day and the capacity are not tested, so a booking of a full day can still be opened
// and edited.
Reservation RestaurantBook::beginChange(qint64 id)
{
    Reservation r = reservation(id);
    checkMenu(restaurant(r.restaurant), r.day);
    return r;
}

int RestaurantBook::maxPerRestaurant()
{
    bool ok = false;
    const int n = g_.ReadSetting(kSection,
                                 QStringLiteral("Her Alakart Restoran İçin Max Rezervasyon Sayısı"),
                                 QStringLiteral("1"))
                      .trimmed()
                      .toInt(&ok);
    // Text that is not a number counts as 1. A number is taken as it stands: with 0, checkGuest()
    // refuses each stay it finds in CIN, because 0 >= 0 holds.
    return ok ? n : 1;
}

// Applies the rules for hotel guests: present on the day, one reservation a day over all
// restaurants, and a limit per restaurant. A booking without a stay, or with one that CIN does not
// hold, passes untested. Called by chooseGuest() for early notice and by saveInTransaction() for
// the binding test.
void RestaurantBook::checkGuest(const Reservation &r)
{
    if (r.stay == 0)
        return;
    Rows stay = g_.query(QStringLiteral("SELECT COUTTARIHI FROM CIN WHERE KNO = ?"), {r.stay});
    if (stay.isEmpty())
        return;
    stay.first();
    const QDate leaving = stay.date(QStringLiteral("COUTTARIHI"));
    // The day of departure itself is refused: with COUTTARIHI 10 May, 9 May is accepted and 10 May
    // is not. Without a valid departure date this rule is skipped.
    if (leaving.isValid() && r.day >= leaving)
        StopOperation(QStringLiteral("Misafir ") + leaving.toString(QStringLiteral("dd.MM.yyyy"))
                      + QStringLiteral(" Tarihinde Ayrılıyor."));
    // Excluding the booking's own key keeps a changed reservation from colliding with itself. A
    // new one has id 0.
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTREZERV WHERE KNO = ? AND TARIH = ? "
                                "AND RESTREZID <> ?"),
                 {r.stay, r.day, r.id})
            .toLongLong()
        > 0)
        StopOperation(QStringLiteral("Misafirin Bugüne Ait Başka Rezervasyonu Var "));
    // Counted over all dates, not just this day: with a limit of 1, a guest who has a reservation
    // here on Monday gets no second one here for Thursday.
    const qint64 here = g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTREZERV WHERE KNO = ? "
                                                "AND RESTID = ? AND RESTREZID <> ?"),
                                 {r.stay, r.restaurant, r.id})
                            .toLongLong();
    if (here >= maxPerRestaurant())
        StopOperation(
            QStringLiteral("Misafir Bu Restoran İçin Max Rezervasyon Sayısını Doldurmuş"));
}

void RestaurantBook::chooseGuest(Reservation &r, double stay)
{
    // The rules are tested on a copy, so a refused stay leaves the caller's reservation unchanged.
    Reservation probe = r;
    probe.stay = stay;
    checkGuest(probe);
    Rows s = g_.query(
        QStringLiteral("SELECT ODANO, MADI1, KISI, EK, COCUK, COCUK2 FROM CIN WHERE KNO = ?"),
        {stay});
    r.stay = stay;
    // An unknown stay is still recorded, but the name and numbers stay as they were.
    if (s.isEmpty())
        return;
    s.first();
    // Overwrites a name and party already entered. The party is the sum of two columns each: KISI
    // 2 and EK 1 give 3 persons.
    r.name = s.str(QStringLiteral("ODANO")) + QLatin1Char(' ') + s.str(QStringLiteral("MADI1"));
    r.persons = int(s.integer(QStringLiteral("KISI")) + s.integer(QStringLiteral("EK")));
    r.children = int(s.integer(QStringLiteral("COCUK")) + s.integer(QStringLiteral("COCUK2")));
}

void RestaurantBook::chooseCustomer(Reservation &r, qint64 customer)
{
    r.customer = customer;
    // A name that is already there, typed or taken from a guest, wins over the customer's.
    // Customer 0 just removes the link.
    if (!customer || !r.name.trimmed().isEmpty())
        return;
    r.name = g_.value(QStringLiteral("SELECT UNVAN FROM MUSTERI WHERE MUSTERIID = ?"), {customer})
                 .toString();
}

// Asked twice: within the transaction before writing, and by save() after a failure to find out
// its cause. The reservation itself is left out, so it may keep its own table.
bool RestaurantBook::tableTaken(const Reservation &r)
{
    return g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTREZERV WHERE RESTID = ? AND TARIH = ? "
                                   "AND MASA = ? AND RESTREZID <> ?"),
                    {r.restaurant, r.day, r.table, r.id})
               .toLongLong()
        > 0;
}

void RestaurantBook::save(Reservation &r)
{
    if (r.table.trimmed().isEmpty())
        StopOperation(QStringLiteral("Masa No Girilmemiş"));
    try {
        saveInTransaction(r);
    } catch (const SqlFailure &e) {
        // Another terminal stored a reservation of this table for this day after our
        // test: the unique key refused ours. Asked after the rollback, as an engine
        // takes no statement in a failed transaction.
        if (e.connectionLost())
            throw;
        // If this question fails too, conflict stays false and the first error is the one
        // reported.
        bool conflict = false;
        try {
            conflict = tableTaken(r);
        } catch (const SqlFailure &) {
        }
        if (conflict)
            StopOperation(QString::fromUtf8(kTableTakenMessage));
        // The inner handler has ended by now, so this rethrows the original SqlFailure and not one
        // from tableTaken().
        throw;
    }
}

// Does the tests and the write in one transaction, for new and changed bookings alike. It runs
// apart from save() so that the Transaction object is gone, and its rollback done, before save()
// asks about the conflict.
void RestaurantBook::saveInTransaction(Reservation &r)
{
    Transaction t(g_);
    const Restaurant rest = restaurant(r.restaurant);
    // Just for new bookings: a changed one is usually part of the sum in booked() already, and on
    // a full day it could not even get a new phone number.
    if (!r.id)
        checkCapacity(rest, r.day);
    if (r.children > 0 && !rest.childrenAccepted)
        StopOperation(QStringLiteral("Bu Restoran Çocuk Kabul Etmiyor"));
    // RESTMASA is asked again because the table may have been removed since the draft was begun.
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTMASA WHERE SALONID = ? AND MASANO = ?"),
                 {r.restaurant, r.table})
            .toLongLong()
        == 0)
        StopOperation(QStringLiteral("Bu Restoranda ") + r.table
                      + QStringLiteral(" Nolu Masa Yok"));
    checkGuest(r);
    if (tableTaken(r))
        StopOperation(QString::fromUtf8(kTableTakenMessage));
    // The order serves both statements below: it must match the INSERT columns and the SET list of
    // the UPDATE, which takes the id as one more value at the end. An option time without an
    // option date gets the reservation's day, so 18:00 for 2 May is stored as 2 May 18:00.
    const QVariantList values {r.restaurant,
                               r.day,
                               r.table,
                               atTime(r.day, r.time),
                               atTime(r.day, r.endTime),
                               atTime(r.optionDate.isValid() ? r.optionDate : r.day, r.optionTime),
                               orNull(r.stay),
                               orNull(r.customer),
                               r.name,
                               r.persons,
                               r.children,
                               r.note,
                               r.agency,
                               r.status,
                               r.phone,
                               r.transport,
                               r.email,
                               r.optionDate.isValid() ? QVariant(r.optionDate) : QVariant(),
                               r.entered,
                               r.enteredBy};
    if (!r.id) {
        // Run as a query, not with exec(), because RETURNING hands back the new key as a row.
        Rows id = g_.query(
            QStringLiteral(
                "INSERT INTO RESTREZERV (RESTID, TARIH, MASA, SAAT, SAATBITIS, OPSSAATI, KNO, "
                "CARIID, ADISOYADI, KISI, CCK, NOTU, ACENTA, DURUM, TEL, ULASIM, EMAIL, "
                "OPSTARIHI, ITARIHI, YETKILI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?) RETURNING RESTREZID"),
            values);
        id.first();
        const qint64 key = id.integer(QStringLiteral("RESTREZID"));
        t.commit();
        // The id is set after the commit. If the commit fails, r still counts as new, and a second
        // save() inserts it instead of updating a row that does not exist.
        r.id = key;
        return;
    }
    QVariantList p = values;
    p << r.id;
    const int n = g_.exec(
        QStringLiteral(
            "UPDATE RESTREZERV SET RESTID = ?, TARIH = ?, MASA = ?, SAAT = ?, SAATBITIS = ?, "
            "OPSSAATI = ?, KNO = ?, CARIID = ?, ADISOYADI = ?, KISI = ?, CCK = ?, NOTU = ?, "
            "ACENTA = ?, DURUM = ?, TEL = ?, ULASIM = ?, EMAIL = ?, OPSTARIHI = ?, "
            "ITARIHI = ?, YETKILI = ? WHERE RESTREZID = ?"),
        p);
    // No row hit means that the reservation was deleted meanwhile; it is reported and not inserted
    // again.
    if (n != 1)
        StopOperation(
            QStringLiteral("Rezervasyon Bulunamadı; Başka Bir Terminalden Silinmiş Olabilir"));
    t.commit();
}

void RestaurantBook::remove(qint64 id)
{
    Transaction t(g_);
    if (g_.exec(QStringLiteral("DELETE FROM RESTREZERV WHERE RESTREZID = ?"), {id}) != 1)
        StopOperation(
            QStringLiteral("Rezervasyon Bulunamadı; Başka Bir Terminalden Silinmiş Olabilir"));
    t.commit();
}

// The label is built like the name that chooseGuest() enters: ODANO, a blank, MADI1. No date
// filter applies here; checkGuest() tests the stay once it is chosen.
QList<StayChoice> RestaurantBook::stays()
{
    Rows r = g_.query(QStringLiteral("SELECT KNO, ODANO, MADI1 FROM CIN ORDER BY ODANO, MADI1"));
    QList<StayChoice> out;
    for (r.first(); !r.eof(); r.next())
        out << StayChoice {r.num(QStringLiteral("KNO")),
                           r.str(QStringLiteral("ODANO")) + QLatin1Char(' ')
                               + r.str(QStringLiteral("MADI1"))};
    return out;
}

QList<CustomerChoice> RestaurantBook::customers()
{
    Rows r = g_.query(QStringLiteral("SELECT MUSTERIID, UNVAN FROM MUSTERI ORDER BY UNVAN"));
    QList<CustomerChoice> out;
    for (r.first(); !r.eof(); r.next())
        out << CustomerChoice {r.integer(QStringLiteral("MUSTERIID")),
                               r.str(QStringLiteral("UNVAN"))};
    return out;
}

// Returns the new key; x.id is ignored. The menus are not stored here, and beginNew() refuses a
// weekday whose menu is empty until saveMenu() has filled it.
qint64 RestaurantBook::addRestaurant(const Restaurant &x)
{
    if (x.name.trimmed().isEmpty())
        StopOperation(QStringLiteral("Restoran Adı Girilmemiş"));
    Transaction t(g_);
    Rows id = g_.query(
        QStringLiteral("INSERT INTO RESTTANIM (RESTADI, TKISI, TMASA, AKTIF, KAPALIGUN, SIRA, "
                       "CCKKABUL) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING RESTID"),
        {x.name, x.capacity, x.tables, x.active, x.closedDay, x.order, x.childrenAccepted});
    id.first();
    const qint64 key = id.integer(QStringLiteral("RESTID"));
    t.commit();
    return key;
}

// Leaves the menu columns alone, so changes in x.menus have no effect; saveMenu() writes those.
void RestaurantBook::updateRestaurant(const Restaurant &x)
{
    if (x.name.trimmed().isEmpty())
        StopOperation(QStringLiteral("Restoran Adı Girilmemiş"));
    Transaction t(g_);
    if (g_.exec(QStringLiteral("UPDATE RESTTANIM SET RESTADI = ?, TKISI = ?, TMASA = ?, AKTIF = ?, "
                               "KAPALIGUN = ?, SIRA = ?, CCKKABUL = ? WHERE RESTID = ?"),
                {x.name, x.capacity, x.tables, x.active, x.closedDay, x.order, x.childrenAccepted,
                 x.id})
        != 1)
        StopOperation(QStringLiteral("Restoran Bulunamadı"));
    t.commit();
}

// A reservation of any date blocks the removal, past ones included, so none is left without its
// restaurant.
void RestaurantBook::removeRestaurant(qint64 id)
{
    Transaction t(g_);
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTREZERV WHERE RESTID = ?"), {id})
            .toLongLong()
        > 0)
        StopOperation(QStringLiteral("Restoranın Rezervasyonları Var; Silinemez"));
    // The number of deleted rows is not tested, as a restaurant may have no tables. If the
    // restaurant itself turns out to be missing below, this delete is rolled back too.
    g_.exec(QStringLiteral("DELETE FROM RESTMASA WHERE SALONID = ?"), {id});
    if (g_.exec(QStringLiteral("DELETE FROM RESTTANIM WHERE RESTID = ?"), {id}) != 1)
        StopOperation(QStringLiteral("Restoran Bulunamadı"));
    t.commit();
}

QList<RestaurantBook::TableDef> RestaurantBook::tables(qint64 restaurant)
{
    Rows r = g_.query(
        QStringLiteral("SELECT MASANO, KISIS FROM RESTMASA WHERE SALONID = ? ORDER BY MASANO"),
        {restaurant});
    QList<TableDef> out;
    for (r.first(); !r.eof(); r.next())
        out << TableDef {r.str(QStringLiteral("MASANO")), int(r.integer(QStringLiteral("KISIS")))};
    // Same numeric order as in rack(), so both show the tables in the same sequence.
    std::stable_sort(out.begin(), out.end(), [](const TableDef &a, const TableDef &b) {
        return tableBefore(a.table, b.table);
    });
    return out;
}

// Adds a table or changes its seats: the update is tried first, and the insert follows when it hit
// no row. The number is stored trimmed, so " 5 " and "5" are the same table.
void RestaurantBook::setTable(qint64 restaurant, const QString &table, int seats)
{
    const QString no = table.trimmed();
    if (no.isEmpty())
        StopOperation(QStringLiteral("Masa No Girilmemiş"));
    Transaction t(g_);
    if (g_.exec(QStringLiteral("UPDATE RESTMASA SET KISIS = ? WHERE SALONID = ? AND MASANO = ?"),
                {seats, restaurant, no})
        == 0)
        g_.exec(QStringLiteral("INSERT INTO RESTMASA (SALONID, MASANO, KISIS) VALUES (?, ?, ?)"),
                {restaurant, no, seats});
    t.commit();
}

// The table is compared as given, so it must be passed as stored. As with restaurants, a
// reservation of any date blocks the removal.
void RestaurantBook::removeTable(qint64 restaurant, const QString &table)
{
    Transaction t(g_);
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM RESTREZERV WHERE RESTID = ? AND MASA = ?"),
                 {restaurant, table})
            .toLongLong()
        > 0)
        StopOperation(QStringLiteral("Masanın Rezervasyonları Var; Silinemez"));
    if (g_.exec(QStringLiteral("DELETE FROM RESTMASA WHERE SALONID = ? AND MASANO = ?"),
                {restaurant, table})
        != 1)
        StopOperation(QStringLiteral("Masa Bulunamadı"));
    t.commit();
}

} // namespace zadu
