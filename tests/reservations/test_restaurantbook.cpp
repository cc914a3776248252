// The booking book on both engines: the capacity and menu rules, the guest checks in
// their order, the defaults of a new row, the option time beside the end time, two
// terminals on one table and day, and the slip at a network printer.

#include "db/errors.h"
#include "db/maintenance.h"
#include "printing/printing.h"
#include "printing/templatefiles.h"
#include "reservations/reservationslip.h"
#include "reservations/restaurantbook.h"
#include "socketlistener.h"
#include "support/dbtest.h"

#include <QDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// The weekday matters as much as the date: Tuesday counts as 3 here, so the tests below that touch
// MENU3 or set KAPALIGUN = 3 depend on it. Moving the date to another weekday breaks them.
const QDate kDay(2027, 1, 5); // a Tuesday

// Every test gets a fresh fixture: two restaurants with five tables each and a menu for all seven
// weekdays, plus two in-house stays. A plain booking on kDay therefore passes every rule until a
// test changes the one thing it is about.
class Book : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be asked for here before db is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fixed at 10:30 on the day before the booking day, so the entered time can be compared
        // exactly and kDay lies in the future.
        clock.set(QDateTime(kDay.addDays(-1), QTime(10, 30)));
        book = std::make_unique<RestaurantBook>(*db);
        sea = addRestaurant(QStringLiteral("BALIK"), 20);
        grill = addRestaurant(QStringLiteral("IZGARA"), 30);
        for (const char *t : {"1", "2", "3", "4", "5"}) {
            book->setTable(sea, QString::fromLatin1(t), 4);
            book->setTable(grill, QString::fromLatin1(t), 6);
        }
        // In house: room 101 leaving in a week, room 102 leaving on the booking day.
        db->exec(
            QStringLiteral("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, KISI, EK, COCUK, COCUK2, "
                           "COUTTARIHI) VALUES (1001, 'I', '101', 'AHMET YILMAZ', 2, 1, 1, 1, ?)"),
            {kDay.addDays(7)});
        // The departure date equals kDay, which is what makes the departure check refuse stay 1002
        // on that day. Stay 1001 leaves on 12 January and stays clear of that check on the days
        // used below.
        db->exec(
            QStringLiteral("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, KISI, EK, COCUK, COCUK2, "
                           "COUTTARIHI) VALUES (1002, 'I', '102', 'AYSE KAYA', 2, 0, 0, 0, ?)"),
            {kDay});
    }
    // Adds the restaurant through the book, then fills its menus by SQL, because a weekday without
    // a menu refuses bookings.
    qint64 addRestaurant(const QString &name, int capacity)
    {
        Restaurant r;
        r.name = name;
        r.capacity = capacity;
        const qint64 id = book->addRestaurant(r);
        // d runs from 0 to 6 and gives MENU1 to MENU7. The number is part of the column name, so
        // it is put into the text while the id is bound.
        for (int d = 0; d < 7; ++d)
            db->exec(
                QStringLiteral("UPDATE RESTTANIM SET MENU%1 = 'Levrek, Salata' WHERE RESTID = ?")
                    .arg(d + 1),
                {id});
        return id;
    }
    // A booking through the book's own road; the stop message, empty when it was stored.
    QString bookTable(qint64 rest, const QString &table, int persons, int children = 0,
                      double stay = 0, const QDate &day = kDay)
    {
        // A refusal may come from beginning the row, choosing the guest or saving it; all three
        // end up as the returned message. Exceptions unrelated to OperationStopped pass through
        // and fail the test.
        try {
            Reservation r = book->beginNew(rest, day, table, QStringLiteral("SELIN"));
            // Zero means a booking without a hotel guest; the name then stays as beginNew left it.
            if (stay)
                book->chooseGuest(r, stay);
            // Set after chooseGuest, which fills the party from the stay. For stay 1001 it would
            // put 3 adults and 2 children over the numbers the caller asked for.
            r.persons = persons;
            r.children = children;
            book->save(r);
            return QString();
        } catch (const OperationStopped &e) {
            return e.message();
        }
    }
    std::unique_ptr<RestaurantBook> book;
    qint64 sea = 0, grill = 0;
};

// Compared character by character, including the space before the exclamation mark.
const QString kFull
    = QStringLiteral("Restoran Kapasitesi Dolmuştur; Daha Fazla Rezervasyon Alamazsınız !");

TEST_P(Book, CapacityCountsAdultsAndChildrenAndTakesTheNextPartyWhileASeatIsLeft)
{
    // With a capacity of 20, 12+8 leaves no seat and the next party is refused, while 12+7 leaves
    // one. The 12+7 case has to stay last, because the label checked after the loop is read from
    // its rows.
    struct Case
    {
        int adults, children;
        QString expected;
    };
    for (const Case &c : {Case {12, 8, kFull}, Case {0, 0, QString()}, Case {12, 7, QString()}}) {
        // Each case needs an empty book; otherwise the 20 seats of the first case, and its booking
        // on table 1, would spoil the later ones.
        db->exec(QStringLiteral("DELETE FROM RESTREZERV"));
        if (c.adults)
            ASSERT_EQ(bookTable(sea, QStringLiteral("1"), c.adults, c.children), QString());
        // A party of 4 on 19 booked is still taken: the party is not known when the
        // booking begins.
        EXPECT_EQ(bookTable(sea, QStringLiteral("2"), 4), c.expected)
            << c.adults << "+" << c.children;
    }
    // 12 + 7 + 4 = 23: the label shows the real sum and is not cut off at the capacity.
    EXPECT_EQ(book->occupancyLabel(sea, kDay), QStringLiteral("23 / 20"));
    // The other restaurant and the other day are not touched by it.
    EXPECT_EQ(book->booked(grill, kDay), 0);
    EXPECT_EQ(book->booked(sea, kDay.addDays(1)), 0);
}

TEST_P(Book, ANewRowCarriesItsDefaultsAndTheGuestFillsNameAndParty)
{
    // Has to be stored before beginNew, which takes the default time from it.
    db->WriteSetting(QStringLiteral("Restoran"), QStringLiteral("Standart Rezervasyon Saati"),
                     QStringLiteral("19:30"));
    Reservation r = book->beginNew(sea, kDay, QStringLiteral("3"), QStringLiteral("SELIN"));
    EXPECT_EQ(r.day, kDay);
    EXPECT_EQ(r.table, QStringLiteral("3"));
    EXPECT_EQ(r.time, QTime(19, 30));
    EXPECT_EQ(r.enteredBy, QStringLiteral("SELIN"));
    EXPECT_EQ(r.entered, clock.now());
    EXPECT_EQ(r.restaurant, sea);
    book->chooseGuest(r, 1001);
    // Room number and guest name of the stay, joined by a space.
    EXPECT_EQ(r.name, QStringLiteral("101 AHMET YILMAZ"));
    EXPECT_EQ(r.persons, 3); // KISI + EK
    EXPECT_EQ(r.children, 2); // COCUK + COCUK2
    r.endTime = QTime(23, 0);
    r.optionDate = kDay.addDays(-1);
    r.optionTime = QTime(18, 0);
    // save puts the new key into r, which is how the next line can find the row.
    book->save(r);
    // Read back from the database, so the checks below cover the stored columns and not just the
    // object in memory.
    const Reservation stored = book->reservation(r.id);
    EXPECT_EQ(stored.name, QStringLiteral("101 AHMET YILMAZ"));
    EXPECT_EQ(stored.stay, 1001);
    EXPECT_EQ(stored.time, QTime(19, 30));
    // The option time has its own column: the end time stays.
    EXPECT_EQ(stored.endTime, QTime(23, 0));
    EXPECT_EQ(stored.optionTime, QTime(18, 0));
    EXPECT_EQ(stored.optionDate, kDay.addDays(-1));
    EXPECT_EQ(stored.entered, clock.now());
    const QList<RackTable> rack = book->rack(sea, kDay);
    // Free tables are listed too, so one booking still gives five entries. The assertion also
    // guards the indexes below: table 3 is at index 2.
    ASSERT_EQ(rack.size(), 5);
    // Adults and children are shown apart, and the caption ends with a space. A free table has an
    // empty caption.
    EXPECT_EQ(rack[2].caption(), QStringLiteral("101 AHMET YILMAZ (3+2) "));
    EXPECT_EQ(rack[0].caption(), QString());
}

TEST_P(Book, AnUnreadableStandardTimeFallsBackToEight)
{
    db->WriteSetting(QStringLiteral("Restoran"), QStringLiteral("Standart Rezervasyon Saati"),
                     QStringLiteral("akşam"));
    EXPECT_EQ(book->beginNew(sea, kDay, QStringLiteral("1"), QString()).time, QTime(8, 0));
}

TEST_P(Book, GuestChecksRunInTheirOrder)
{
    // Leaving on the day: refused with the departure date.
    EXPECT_EQ(bookTable(sea, QStringLiteral("1"), 2, 0, 1002),
              QStringLiteral("Misafir 05.01.2027 Tarihinde Ayrılıyor."));
    // A stay that is not in house is taken untested and fills nothing.
    Reservation stranger = book->beginNew(sea, kDay, QStringLiteral("1"), QString());
    // No RES row has this number; the call must return without an exception and leave the name
    // empty.
    book->chooseGuest(stranger, 4711);
    EXPECT_EQ(stranger.name, QString());
    // The booking on 6 January that the next checks build on, hence the assertion.
    ASSERT_EQ(bookTable(sea, QStringLiteral("1"), 2, 0, 1001, kDay.addDays(1)), QString());
    // The same guest that day in another restaurant: refused.
    EXPECT_EQ(bookTable(grill, QStringLiteral("1"), 2, 0, 1001, kDay.addDays(1)),
              QStringLiteral("Misafirin Bugüne Ait Başka Rezervasyonu Var "));
    // Limit 1: another day in this restaurant refused, another restaurant allowed.
    EXPECT_EQ(bookTable(sea, QStringLiteral("2"), 2, 0, 1001, kDay.addDays(2)),
              QStringLiteral("Misafir Bu Restoran İçin Max Rezervasyon Sayısını Doldurmuş"));
    // The limit counts per restaurant: the guest has one booking in the first restaurant but none
    // here yet, and none on 8 January.
    EXPECT_EQ(bookTable(grill, QStringLiteral("2"), 2, 0, 1001, kDay.addDays(3)), QString());
    // With a limit of 2 (and an unreadable one counting as 1).
    db->WriteSetting(QStringLiteral("Restoran"),
                     QStringLiteral("Her Alakart Restoran İçin Max Rezervasyon Sayısı"),
                     QStringLiteral("2"));
    // The same call was refused a moment ago; one stored booking is now below the limit of 2. It
    // also shows that the setting is read again without a new book.
    EXPECT_EQ(bookTable(sea, QStringLiteral("2"), 2, 0, 1001, kDay.addDays(2)), QString());
    db->WriteSetting(QStringLiteral("Restoran"),
                     QStringLiteral("Her Alakart Restoran İçin Max Rezervasyon Sayısı"),
                     QStringLiteral("x"));
    // The guest already has the booking of 8 January in this restaurant, so a limit of 1 is used
    // up.
    EXPECT_EQ(bookTable(grill, QStringLiteral("3"), 2, 0, 1001, kDay.addDays(4)),
              QStringLiteral("Misafir Bu Restoran İçin Max Rezervasyon Sayısını Doldurmuş"));
    // Changing a guest's own booking does not count the booking against itself.
    Reservation own = book->reservation(
        db->value(QStringLiteral("SELECT RESTREZID FROM RESTREZERV WHERE RESTID = ? AND TARIH = ?"),
                  {grill, kDay.addDays(3)})
            .toLongLong());
    // The limit still counts as 1 and this is the guest's one booking here, so counting the row
    // itself would refuse even a changed note.
    own.note = QStringLiteral("pencere kenarı");
    EXPECT_NO_THROW(book->save(own));
}

TEST_P(Book, MenuRuleRefusesADayWithoutMenuAndLocksTheMenuAfterTheFirstBooking)
{
    const int weekday = Restaurant::weekdayNumber(kDay);
    EXPECT_EQ(weekday, 3); // Tuesday, with Sunday = 1
    // Written straight to the table, past the book; kDay is weekday 3, hence MENU3.
    db->exec(QStringLiteral("UPDATE RESTTANIM SET MENU3 = NULL WHERE RESTID = ?"), {sea});
    EXPECT_EQ(bookTable(sea, QStringLiteral("1"), 2),
              QStringLiteral("Menu Girilmemiş ; Rezervasyon Yapamazsınız !"));
    // Allowed because the refused booking above left no row behind. The booking that follows is
    // what locks the menu.
    book->saveMenu(sea, kDay, QStringLiteral("Karides Güveç"));
    EXPECT_EQ(book->restaurant(sea).menuOf(kDay), QStringLiteral("Karides Güveç"));
    ASSERT_EQ(bookTable(sea, QStringLiteral("1"), 2), QString());
    try {
        book->saveMenu(sea, kDay, QStringLiteral("Başka"));
        // Reached only if no exception came; FAIL then leaves the test at once.
        FAIL() << "menu changed on a booked day";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Bu Güne Ait Rezervasyon Var; Menu Değiştirilemez"));
    }
    EXPECT_EQ(book->restaurant(sea).menuOf(kDay), QStringLiteral("Karides Güveç"));
    // A change of a stored booking also needs the day's menu.
    const qint64 id = book->reservations(sea, kDay).first().id;
    // Done by SQL because saveMenu would refuse on a day that has a booking.
    db->exec(QStringLiteral("UPDATE RESTTANIM SET MENU3 = '' WHERE RESTID = ?"), {sea});
    EXPECT_THROW(book->beginChange(id), OperationStopped);
}

TEST_P(Book, ClosedDayInactiveRestaurantAndChildrenRules)
{
    // The closed day uses the same numbering as the menus, so 3 closes Tuesday, and the Wednesday
    // booking below still goes through.
    db->exec(QStringLiteral("UPDATE RESTTANIM SET KAPALIGUN = 3 WHERE RESTID = ?"), {sea});
    EXPECT_EQ(bookTable(sea, QStringLiteral("1"), 2),
              QStringLiteral("Restoran Bu Gün Kapalıdır; Rezervasyon Yapamazsınız !"));
    EXPECT_EQ(bookTable(sea, QStringLiteral("1"), 2, 0, 0, kDay.addDays(1)), QString());
    db->exec(QStringLiteral("UPDATE RESTTANIM SET AKTIF = 0 WHERE RESTID = ?"), {grill});
    // The plain list leaves out inactive restaurants; passing true brings them back.
    EXPECT_EQ(book->restaurants().size(), 1);
    EXPECT_EQ(book->restaurants(true).size(), 2);
    EXPECT_EQ(bookTable(grill, QStringLiteral("1"), 2),
              QStringLiteral("Restoran Aktif Değil; Rezervasyon Yapamazsınız !"));
    // Made active again first, so that the refusal below comes from the children rule and not from
    // the inactive one.
    db->exec(QStringLiteral("UPDATE RESTTANIM SET AKTIF = 1, CCKKABUL = 0 WHERE RESTID = ?"),
             {grill});
    EXPECT_EQ(bookTable(grill, QStringLiteral("1"), 2, 1),
              QStringLiteral("Bu Restoran Çocuk Kabul Etmiyor"));
    EXPECT_EQ(bookTable(grill, QStringLiteral("1"), 2, 0), QString());
}

TEST_P(Book, TwoTerminalsOnOneTableAndDayOneWinsTheOtherIsTold)
{
    // Declared before the terminal that is given it, so it is destroyed after that terminal.
    ScriptedUi otherUi;
    auto other = otherTerminal(QStringLiteral("KASA2"), otherUi);
    RestaurantBook otherBook(*other);
    // Both begin on the free table; the first to save wins.
    Reservation mine = book->beginNew(sea, kDay, QStringLiteral("4"), QStringLiteral("SELIN"));
    // Beginning a row does not hold the table: this succeeds although the other terminal has
    // already begun on it. The table is decided at save.
    Reservation theirs = otherBook.beginNew(sea, kDay, QStringLiteral("4"), QStringLiteral("ALI"));
    mine.name = QStringLiteral("BİRİNCİ");
    theirs.name = QStringLiteral("İKİNCİ");
    book->save(mine);
    try {
        otherBook.save(theirs);
        FAIL() << "second booking of one table stored";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(kTableTakenMessage));
    }
    // A refused save must leave the id at 0, so the row is not taken for a stored one.
    EXPECT_EQ(theirs.id, 0);
    // Moving another booking onto the table is refused the same way.
    ASSERT_EQ(bookTable(sea, QStringLiteral("5"), 2), QString());
    // Relies on the booking of table 5 being listed last; the next assertion checks that before
    // the row is changed.
    Reservation moved = book->reservations(sea, kDay).last();
    ASSERT_EQ(moved.table, QStringLiteral("5"));
    moved.table = QStringLiteral("4");
    EXPECT_THROW(book->save(moved), OperationStopped);
    const QList<Reservation> day = book->reservations(sea, kDay);
    ASSERT_EQ(day.size(), 2);
    // The booking on table 5 has no guest and so no name. Joining both names gives the winner's
    // name in either order and shows that the loser's was not stored.
    EXPECT_EQ(day[0].name + day[1].name, QStringLiteral("BİRİNCİ"));
    // The key in the database decides when both pass the test at the same moment: a
    // row written past the book is refused by the engine itself.
    EXPECT_THROW(
        db->exec(QStringLiteral("INSERT INTO RESTREZERV (RESTID, TARIH, MASA) VALUES (?, ?, '4')"),
                 {sea, kDay}),
        SqlFailure);
}

TEST_P(Book, DeletingIsToldWhenTheReservationIsGone)
{
    ASSERT_EQ(bookTable(sea, QStringLiteral("1"), 2), QString());
    const qint64 id = book->reservations(sea, kDay).first().id;
    book->remove(id);
    EXPECT_EQ(book->booked(sea, kDay), 0);
    // A second removal of the same id must stop, so a terminal with an outdated list learns that
    // the row is gone.
    EXPECT_THROW(book->remove(id), OperationStopped);
}

TEST_P(Book, RackStopsWithoutAnyTableAndDefinitionsGuardTheirReservations)
{
    // This one booking blocks removing both its table and its restaurant; table 2 has none and can
    // go.
    ASSERT_EQ(bookTable(sea, QStringLiteral("1"), 2), QString());
    EXPECT_THROW(book->removeTable(sea, QStringLiteral("1")), OperationStopped);
    EXPECT_THROW(book->removeRestaurant(sea), OperationStopped);
    book->removeTable(sea, QStringLiteral("2"));
    EXPECT_EQ(book->tables(sea).size(), 4);
    // Cleared by SQL, since removeTable refuses a table that has a reservation. The second
    // statement empties the tables of both restaurants.
    db->exec(QStringLiteral("DELETE FROM RESTREZERV"));
    db->exec(QStringLiteral("DELETE FROM RESTMASA"));
    try {
        book->rack(sea, kDay);
        FAIL() << "rack drawn without tables";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Önce Masa Tanımlarını Yapınız"));
    }
}

TEST_P(Book, MaintenanceBringsTheBookToAnOlderDatabase)
{
    // Dropping both tables plays the part of a database from before the booking book.
    db->exec(QStringLiteral("DROP TABLE RESTREZERV"));
    db->exec(QStringLiteral("DROP TABLE RESTMASA"));
    SchemaMaintenance(*db).RunSharedCheckSteps();
    EXPECT_TRUE(TableExists(*db, QStringLiteral("RESTREZERV")));
    EXPECT_TRUE(TableExists(*db, QStringLiteral("RESTMASA")));
    // Ignores case, so the check does not depend on how an engine reports its column names.
    EXPECT_TRUE(TableColumns(*db, QStringLiteral("RESTREZERV"))
                    .contains(QStringLiteral("OPSSAATI"), Qt::CaseInsensitive));
    // The tables from SetUp went with the dropped RESTMASA and must be entered again. RESTTANIM
    // was not dropped, so the restaurant and its menus are still there.
    book->setTable(sea, QStringLiteral("1"), 4);
    EXPECT_EQ(bookTable(sea, QStringLiteral("1"), 2), QString());
}

TEST_P(Book, TheSlipReachesTheDepartmentsSocketPrinter)
{
    // Plays the network printer; its address goes into the department's printer setting, so it
    // must be listening before the slip is printed.
    SocketListener printer;
    ASSERT_TRUE(printer.ok());
    SeedTemplates(home.path(), shippedTemplatesDir());
    // The 01 in this key is the department passed to PrintReservationSlip below; the two must
    // agree for the slip to arrive here.
    db->WriteSetting(QStringLiteral("Yazici Ayarlari"),
                     QStringLiteral("01 Nolu Departman Adisyon Yazıcısı"), printer.url());
    Reservation r = book->beginNew(sea, kDay, QStringLiteral("2"), QStringLiteral("SELIN"));
    book->chooseGuest(r, 1001);
    r.phone = QStringLiteral("05321234567");
    // The slip is asked for by id, so the booking, phone number included, has to be stored first.
    book->save(r);
    Printing printing;
    EXPECT_TRUE(PrintReservationSlip(*db, printing, r.id, QStringLiteral("01")));
    const QByteArray bytes = printer.received();
    // The texts looked for are plain ASCII, so the match does not hang on how the printer encodes
    // Turkish letters.
    EXPECT_TRUE(bytes.contains("101 AHMET YILMAZ")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("05321234567"));
    EXPECT_TRUE(bytes.contains("RESTORAN REZERVASYONU"));
    // Printing must also not have shown the user any message containing this word; if it did, all
    // messages are printed with the failure.
    EXPECT_TRUE(ui.texts().filter(QStringLiteral("Hata")).isEmpty())
        << ui.texts().join('|').toStdString();
}

} // namespace

// TEST_P only describes the tests; they run once the suite is instantiated with its parameters,
// which has to happen in this file because Book is in an unnamed namespace.
ZADU_DB_TEST_SUITE(Book);
