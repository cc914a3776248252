#pragma once

// The booking book of the à-la-carte restaurants: for one restaurant and one day, every
// table with the reservation that holds it, and the rules a booking must pass.
//
// A reservation on the screen goes through these states:
//
//   (none) --beginNew / beginChange--> being entered --save--> stored
//                                         |  chooseGuest / chooseCustomer fill it
//                                         +--(cancel: the caller drops the value)--> (none)
//   stored --remove--> (none)
//
// beginNew and beginChange run the menu rule (a day without a menu text takes no
// booking); beginNew also the capacity rule. Nothing reaches the database before save.
// save runs, inside one transaction: the restaurant rules again (so that a booking made
// meanwhile on another terminal counts), the guest checks, and the write; a table of a
// restaurant holds at most one reservation a day, and of two terminals saving the same
// table the same day one wins and the other gets kTableTakenMessage.
//
// Every refusal is an OperationStopped with the Turkish message the staff see; a
// database failure is a SqlFailure. The reservation being entered stays as it was.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace zadu {

class Gateway;

// One row of RESTTANIM.
struct Restaurant
{
    qint64 id = 0;
    QString name;
    int capacity = 0; // TKISI, persons (adults and children)
    int tables = 0;
    bool active = true;
    int closedDay = 0; // KAPALIGUN: weekday with Sunday = 1; 0 = open every day
    int order = 0;
    bool childrenAccepted = true;
    QStringList menus; // MENU1..MENU7, Sunday first; always 7 entries
    QString menuOf(const QDate &day) const { return menus.value(weekdayNumber(day) - 1); }
    // Sunday = 1 ... Saturday = 7.
    static int weekdayNumber(const QDate &day) { return day.dayOfWeek() % 7 + 1; }
};

// One row of RESTREZERV.
struct Reservation
{
    qint64 id = 0; // RESTREZID; 0 while not stored
    qint64 restaurant = 0;
    QDate day;
    QString table;
    QTime time, endTime, optionTime;
    double stay = 0; // KNO of the in-house stay; 0 = none
    qint64 customer = 0; // CARIID; 0 = none
    QString name;
    int persons = 0;
    int children = 0;
    QString note, agency, status, phone, transport, email;
    QDate optionDate;
    QDateTime entered;
    QString enteredBy;
};

// A table of the rack with the reservation that holds it that day.
struct RackTable
{
    QString table; // MASANO
    int seats = 0;
    qint64 reservation = 0; // 0 = free
    QTime time;
    double stay = 0;
    QString name;
    int persons = 0;
    int children = 0;
    // Empty for a free table, else name + " (" + persons + "+" + children + ") ".
    QString caption() const;
};

// An in-house stay as the guest choice shows it.
struct StayChoice
{
    double stay = 0;
    QString caption; // ODANO + " " + MADI1
};

struct CustomerChoice
{
    qint64 id = 0;
    QString name;
};

inline constexpr const char *kTableTakenMessage
    = "Bu Masanın Bu Tarihte Başka Bir Rezervasyonu Var; Başka Bir Masa Seçiniz !";

class RestaurantBook
{
public:
    explicit RestaurantBook(Gateway &g);

    // Brings the three tables to their layout (a database older than the book).
    // Throws SqlFailure when that fails.
    void ensureTables();

    // Active restaurants by SIRA; all of them (the definition screen) with all = true.
    QList<Restaurant> restaurants(bool all = false);
    Restaurant restaurant(qint64 id);
    bool anyTableDefined();
    // Every table of the restaurant by number, with its reservation of the day.
    QList<RackTable> rack(qint64 restaurant, const QDate &day);
    // The reservations of the restaurant that day, by arrival time.
    QList<Reservation> reservations(qint64 restaurant, const QDate &day);
    Reservation reservation(qint64 id);
    // KISI + CCK of the restaurant's reservations that day.
    int booked(qint64 restaurant, const QDate &day);
    // "booked / capacity"
    QString occupancyLabel(qint64 restaurant, const QDate &day);

    // The menu of the day's weekday; refused while the day has a reservation.
    void saveMenu(qint64 restaurant, const QDate &day, const QString &text);

    // A new reservation of a free table with its defaults (the logged-in user, now,
    // the standard arrival time). Runs the menu and capacity rules.
    Reservation beginNew(qint64 restaurant, const QDate &day, const QString &table,
                         const QString &user);
    // A stored reservation for changing; runs the menu rule.
    Reservation beginChange(qint64 id);

    // The guest checks, in order; on success the name, persons and children are filled
    // from the stay. A stay that is not in house is taken as it is, untested.
    void chooseGuest(Reservation &r, double stay);
    // A customer chosen: the name is taken from it when still empty.
    void chooseCustomer(Reservation &r, qint64 customer);

    // Stores the reservation (insert or update) after the checks above; fills r.id.
    void save(Reservation &r);
    // Deletes a stored reservation; a reservation already gone is told, not ignored.
    void remove(qint64 id);

    QList<StayChoice> stays();
    QList<CustomerChoice> customers();

    // The restaurant definitions.
    qint64 addRestaurant(const Restaurant &r);
    void updateRestaurant(const Restaurant &r);
    // Refused while the restaurant has reservations.
    void removeRestaurant(qint64 id);
    struct TableDef
    {
        QString table;
        int seats = 0;
    };
    QList<TableDef> tables(qint64 restaurant);
    void setTable(qint64 restaurant, const QString &table, int seats);
    // Refused while the table has reservations.
    void removeTable(qint64 restaurant, const QString &table);

private:
    void checkMenu(const Restaurant &rest, const QDate &day);
    void checkCapacity(const Restaurant &rest, const QDate &day);
    void checkGuest(const Reservation &r);
    int maxPerRestaurant();
    bool tableTaken(const Reservation &r);
    void saveInTransaction(Reservation &r);

    Gateway &g_;
};

} // namespace zadu
