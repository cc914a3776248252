// The reservation rack of the demo hotel, driven offscreen through the real start-up:
// booking a free table with an in-house guest (the slip reaches the department's
// network printer), changing and deleting it, a table another terminal took meanwhile,
// the list page's sorting, the notes and the definitions, and the right in front of it.

#include "TFCikti.h"
#include "TFKasiyerSifre.h"
#include "TFMain.h"
#include "TFRestMasa.h"
#include "TFRestRNot.h"
#include "TFRestRezerv.h"
#include "TFYeniRez.h"
#include "reservations/restaurantbook.h"
#include "socketlistener.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace zadu;
using namespace zadu::test;

namespace {

// The demo base class supplies the home, the terminal, ui and modals; this class adds a socket
// listener as the department's printer and moves the demo guest's stay around today. start() or
// startWithoutAutoSlip() comes first in a test, then onRack() opens the modal rack and runs the
// test's steps inside it. Those steps queue further handlers for the dialogs they open, mostly
// through onTable(). Results are checked on the rack, in RESTREZERV and in the bytes the listener
// received.
class Reservations : public DemoTerminalTest
{
protected:
    void SetUp() override
    {
        // The listener has to be up before anything else, since demoSettings() writes its address
        // into the settings.
        ASSERT_TRUE(printer.ok());
        DemoTerminalTest::SetUp();
    }
    // Hotel mode: the guest choice lists the stays in house.
    QList<std::pair<QString, QString>> demoSettings() const override
    {
        // Keys are written as section and name with a bar between. The printer appears under two
        // spellings of its name, both with the same address, so the slip reaches the listener
        // whichever one is read.
        return {
            {QStringLiteral("Entegrasyon|Otel/Restoran/Uye (0/1/2)"), QStringLiteral("0")},
            {QStringLiteral("Yazici Ayarlari|01 Nolu Departman Adisyon Yazıcısı"), printer.url()},
            {QStringLiteral("Yazici Ayarlari|01 Nolu Departman Adisyon Yazicisi"), printer.url()}};
    }
    void start(const QString &password)
    {
        // Set before the base class starts the terminal; the texts are cleared at the end of this
        // method instead.
        keepStartTexts = true;
        DemoTerminalTest::start(password);
        // A fatal assertion in the called method leaves only that method, so the failure has to be
        // asked for before the gateway is used.
        if (HasFatalFailure())
            return;
        // The demo guest stays from two days ago for a week, counted from the day the
        // rack starts on.
        g().exec(QStringLiteral("UPDATE RES SET CITARIHI = ?, COUTTARIHI = ? WHERE KNO = 5001"),
                 {QDate::currentDate().addDays(-2), QDate::currentDate().addDays(5)});
        // From here on ui holds only what the test causes, which the exact comparisons of errors
        // and questions need.
        ui.clear();
    }
    // The cashier at the rack with the slip printed only on request; the first
    // restaurant of the demo.
    qint64 startWithoutAutoSlip()
    {
        start(QStringLiteral("9999"));
        // The 0 is no restaurant; callers ask HasFatalFailure() before they use the result.
        if (::testing::Test::HasFatalFailure())
            return 0;
        g().WriteSetting(QStringLiteral("Restoran"),
                         QStringLiteral("Rezervasyon Sonrası Oto Fis Ver"), QStringLiteral("0"));
        return g().LookupInteger(QStringLiteral("SELECT RESTID FROM RESTTANIM WHERE SIRA = 1"));
    }
    // Compares the entries of the menu bar itself and not those inside its menus, because
    // "Rezervasyonlar" sits directly on the bar.
    QAction *menuItem(const QString &caption)
    {
        for (QAction *a : w->menuBar()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    // Opens the rack from the main menu and runs drive on it; the rack is closed after.
    void onRack(const std::function<void(TFRestRezerv *)> &drive)
    {
        bool ran = false;
        // Handlers that drive queues are used while this one is still running, and the allDone()
        // check at the end covers them together with the rack.
        modals.then<TFRestRezerv>([&](TFRestRezerv *d) {
            ran = true;
            drive(d);
            // A failed ASSERT in drive returns from drive only, so the rack is still closed here
            // and the trigger below can come back.
            d->accept();
        });
        QAction *a = menuItem(QStringLiteral("Rezervasyonlar"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(modals.allDone());
    }
    // The rack action on a table, answering the record dialog with fill.
    void onTable(TFRestRezerv *d, const QString &table, const QString &action,
                 const std::function<void(TFYeniRez *)> &fill)
    {
        // The rack's actions work on the selected table, so the selection comes first.
        ASSERT_TRUE(d->selectTable(table)) << table.toStdString();
        // An empty fill says that no record dialog is expected; if one opened, it would meet no
        // handler.
        if (fill)
            modals.then<TFYeniRez>(fill);
        QAction *a = d->action(action);
        ASSERT_NE(a, nullptr) << action.toStdString();
        a->trigger();
    }
    static void pickGuest(TFYeniRez *r, const QString &caption)
    {
        QComboBox *c = r->guestField();
        const int i = c->findText(caption);
        // findText() gives -1 for an unknown caption, and the first entry is not accepted as a
        // guest either.
        ASSERT_GT(i, 0) << caption.toStdString();
        // What a pick from the open list does: the entry becomes current and is activated.
        c->setCurrentIndex(i);
        // Qt sends activated only for a pick by the user and not for setCurrentIndex(), so it is
        // sent by hand.
        emit c->activated(i);
    }
    // The condition is appended as it stands, so it must bring its own leading space and the word
    // WHERE; left empty, all bookings are counted.
    qint64 count(const QString &where = QString())
    {
        return g().LookupInteger(QStringLiteral("SELECT COUNT(*) FROM RESTREZERV") + where);
    }

    // Plays the network printer: it keeps the bytes sent to it and counts the connections.
    SocketListener printer;
};

// One booking goes through its whole life: entered on a free table, changed by a double click,
// then deleted. The occupancy, the stored row and the printed slips are checked along the way.
TEST_F(Reservations, TheFrontDeskBooksChangesAndDeletesAGuestsTableOnTheRack)
{
    start(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    onRack([&](TFRestRezerv *d) {
        ASSERT_EQ(d->restaurantList()->count(), 2);
        EXPECT_EQ(d->restaurantList()->currentItem()->text(), QStringLiteral("BALIK RESTORAN"));
        EXPECT_EQ(d->calendar()->selectedDate(), QDate::currentDate());
        // Ten tables in rows of six: two columns.
        EXPECT_EQ(d->rackGrid()->rowCount(), 6);
        EXPECT_EQ(d->rackGrid()->columnCount(), 2);
        // Persons booked against the places of the day.
        EXPECT_EQ(d->occupancy()->text(), QStringLiteral("0 / 40"));
        EXPECT_TRUE(d->menuText()->isEnabled());
        EXPECT_TRUE(d->menuText()->toPlainText().startsWith(QStringLiteral("Levrek")));

        onTable(d, QStringLiteral("3"), QStringLiteral("Yeni Rezervasyon"), [](TFYeniRez *r) {
            // Choosing the guest must fill the name, the persons and the children, which the next
            // three checks read.
            pickGuest(r, QStringLiteral("204 MEHMET DEMİR"));
            EXPECT_EQ(r->nameField()->text(), QStringLiteral("204 MEHMET DEMİR"));
            EXPECT_EQ(r->personsField()->currentText(), QStringLiteral("2"));
            EXPECT_EQ(r->childrenField()->currentText(), QStringLiteral("1"));
            // Both times are set by hand so that the second dialog can prove they were stored and
            // read back.
            r->endTimeField()->setTime(QTime(22, 30));
            r->optionTimeField()->setTime(QTime(17, 0));
            saveShot(r, QStringLiteral("reservations_record"));
            touchButton(r, QStringLiteral("&Kaydet"));
        });
        EXPECT_TRUE(
            d->cellText(QStringLiteral("3")).contains(QStringLiteral("204 MEHMET DEMİR (2+1) ")))
            << d->cellText(QStringLiteral("3")).toStdString();
        // Children count as well: 2 adults and 1 child make 3.
        EXPECT_EQ(d->occupancy()->text(), QStringLiteral("3 / 40"));
        // The first booking of the day locks the menu.
        EXPECT_FALSE(d->menuText()->isEnabled());
        saveShot(d, QStringLiteral("reservations_rack"));

        // Changing it: double click on the reserved table.
        ASSERT_TRUE(d->selectTable(QStringLiteral("3")));
        // Queued before the double click, because the dialog opens while that click is being
        // handled.
        modals.then<TFYeniRez>([](TFYeniRez *r) {
            EXPECT_EQ(r->nameField()->text(), QStringLiteral("204 MEHMET DEMİR"));
            EXPECT_EQ(r->endTimeField()->time(), QTime(22, 30));
            EXPECT_EQ(r->optionTimeField()->time(), QTime(17, 0));
            r->personsField()->setEditText(QStringLiteral("4"));
            touchButton(r, QStringLiteral("&Kaydet"));
        });
        QTableWidget *rack = d->rackGrid();
        // visualItemRect() answers in coordinates of the viewport, so the clicks go to the
        // viewport and not to the grid itself.
        const QRect cell = rack->visualItemRect(rack->currentItem());
        QTest::mouseClick(rack->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(rack->viewport(), Qt::LeftButton, {}, cell.center());
        // Persons went from 2 to 4 with the child kept, so 4 + 1 = 5; adding the change to the old
        // booking would have shown 8.
        EXPECT_EQ(d->occupancy()->text(), QStringLiteral("5 / 40"));
    });
    // Two saves but one row: the change rewrote the booking and did not add another.
    ASSERT_EQ(count(), 1);
    Rows row = g().query(QStringLiteral("SELECT * FROM RESTREZERV"));
    row.first();
    EXPECT_EQ(row.str("MASA"), QStringLiteral("3"));
    // The 4 comes from the second save, while the child and the guest number below must have
    // survived it from the first.
    EXPECT_EQ(row.integer("KISI"), 4);
    EXPECT_EQ(row.integer("CCK"), 1);
    EXPECT_EQ(row.num("KNO"), 5001);
    EXPECT_EQ(row.str("YETKILI"), QStringLiteral("SELIN KASIYER"));
    EXPECT_EQ(row.dateTime("SAATBITIS").time(), QTime(22, 30));
    EXPECT_EQ(row.dateTime("OPSSAATI").time(), QTime(17, 0));
    // Each save printed the slip on the department's printer.
    const QByteArray slips = printer.receivedFrom(2);
    // One connection for the new booking and one for its change.
    EXPECT_EQ(printer.connections(), 2);
    EXPECT_TRUE(slips.contains("RESTORAN REZERVASYONU")) << slips.toStdString();
    // The name is cut before its "İ", as the bytes of that letter depend on the printer's
    // character set.
    EXPECT_TRUE(slips.contains("204 MEHMET DEM"));
    EXPECT_TRUE(slips.contains("Masa    : 3"));

    // Deleting asks "Emin misiniz ?"; No keeps it, Yes deletes; a free table does nothing.
    ui.answers << false << true;
    // Three deletions but only two queued answers: the third is tried on free table 4 and must not
    // ask, which the list of questions afterwards confirms.
    onRack([&](TFRestRezerv *d) {
        onTable(d, QStringLiteral("3"), QStringLiteral("Rezervasyonu Sil"), nullptr);
        EXPECT_TRUE(d->cellText(QStringLiteral("3")).contains(QStringLiteral("MEHMET")));
        onTable(d, QStringLiteral("3"), QStringLiteral("Rezervasyonu Sil"), nullptr);
        EXPECT_FALSE(d->cellText(QStringLiteral("3")).contains(QStringLiteral("MEHMET")));
        onTable(d, QStringLiteral("4"), QStringLiteral("Rezervasyonu Sil"), nullptr);
        // With the last booking gone the day is free again, and so is its menu.
        EXPECT_TRUE(d->menuText()->isEnabled());
    });
    EXPECT_EQ(ui.texts(QStringLiteral("confirm")),
              QStringList({QStringLiteral("Emin misiniz ?"), QStringLiteral("Emin misiniz ?")}));
    EXPECT_EQ(count(), 0);
}

// The other terminal's booking is made from inside the open record dialog, between the moment the
// rack showed the table free and our save. The save must then be refused without losing the entry
// or the other booking.
TEST_F(Reservations, ATableAnotherTerminalTookIsRefusedAndTheEntryStays)
{
    const qint64 rest = startWithoutAutoSlip();
    if (HasFatalFailure())
        return;
    onRack([&](TFRestRezerv *d) {
        // The rack shows table 5 free; another terminal books it before we save.
        ASSERT_TRUE(d->selectTable(QStringLiteral("5")));
        onTable(d, QStringLiteral("5"), QStringLiteral("Yeni Rezervasyon"), [&](TFYeniRez *r) {
            ScriptedUi otherUi;
            ManualClock clock;
            // A second gateway on the same home but under another host name plays the other
            // terminal. It has its own ui, so its messages do not mix with the errors checked
            // below.
            Gateway other(home.path(), Host {QStringLiteral("KASA2"), QStringLiteral("u")}, clock,
                          otherUi);
            ASSERT_TRUE(other.readConfiguration());
            RestaurantBook book(other);
            Reservation theirs = book.beginNew(rest, QDate::currentDate(), QStringLiteral("5"),
                                               QStringLiteral("ALI"));
            theirs.name = QStringLiteral("KASA2 MİSAFİRİ");
            book.save(theirs);
            r->nameField()->setText(QStringLiteral("BİZİM MİSAFİR"));
            touchButton(r, QStringLiteral("&Kaydet"));
            // Compares the whole list, so the refusal must be the only error and be told once.
            EXPECT_EQ(ui.texts(QStringLiteral("error")),
                      QStringList {QString::fromUtf8(kTableTakenMessage)});
            // Still open, with what was typed.
            EXPECT_TRUE(r->isVisible());
            EXPECT_EQ(r->nameField()->text(), QStringLiteral("BİZİM MİSAFİR"));
            // The refused save leaves the dialog open, so it has to be left by hand before the
            // action can return.
            touchButton(r, QStringLiteral("&Vazgeç"));
        });
        // After cancelling, the rack must show the other terminal's booking and no longer a free
        // table.
        EXPECT_TRUE(d->cellText(QStringLiteral("5")).contains(QStringLiteral("KASA2 MİSAFİRİ")));
    });
    // Exactly one booking for the table: theirs is kept and ours was not written.
    EXPECT_EQ(count(QStringLiteral(" WHERE MASA = '5'")), 1);
}

// Three bookings are stored before the rack opens, then the column titles are clicked in a fixed
// row of steps. The sort column, the direction and, where given, the order of tables are compared
// after every click.
TEST_F(Reservations, TheListPageSortsByItsColumnTitles)
{
    const qint64 rest = startWithoutAutoSlip();
    if (HasFatalFailure())
        return;
    RestaurantBook book(g());
    // The numbers are chosen to tell a numeric sort from one by text, which would give 10,2,7
    // instead of 2,7,10.
    for (const char *table : {"2", "7", "10"}) {
        Reservation r = book.beginNew(rest, QDate::currentDate(), QString::fromLatin1(table),
                                      QStringLiteral("S"));
        r.name = QStringLiteral("MASA ") + QString::fromLatin1(table);
        r.persons = 2;
        book.save(r);
    }
    onRack([&](TFRestRezerv *d) {
        d->pages()->setCurrentIndex(1);
        QTableWidget *list = d->listGrid();
        ASSERT_EQ(list->rowCount(), 3);
        // Columns are found by their titles, so the test does not depend on their positions.
        const int masa = int(d->listColumns().indexOf(QStringLiteral("Masa")));
        const int entered = int(d->listColumns().indexOf(QStringLiteral("Kayıt")));
        // Reads the grid anew on each call and so gives the order after the latest click.
        auto tables = [&] {
            QStringList out;
            for (int i = 0; i < list->rowCount(); ++i)
                out << list->item(i, masa)->text();
            return out.join(',');
        };
        auto click = [&](int column) {
            // The left edge of the section plus a few pixels lands inside the title; the header's
            // viewport is what takes the mouse.
            const int x = list->horizontalHeader()->sectionViewportPosition(column) + 5;
            QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(x, 5));
        };
        struct Step
        {
            int column;
            // The column and direction expected after the click, which need not be the column
            // clicked.
            int sortColumn;
            bool ascending;
            const char *order; // empty: not checked
        };
        // The entry time without a sort yet sorts descending; the same column twice
        // turns an ascending sort around; the restaurant name does not sort.
        const Step steps[] = {{entered, entered, false, ""}, {masa, masa, true, "2,7,10"},
                              {masa, masa, false, "10,7,2"}, {masa, masa, true, "2,7,10"},
                              {0, masa, true, "2,7,10"},     {entered, entered, true, ""}};
        // Every step starts from the sort the one before left behind, so their order matters. The
        // entry time sorts descending at first and ascending at the end, because by then another
        // sort is active; the click on column 0 in between leaves the table sort as it was.
        for (const Step &s : steps) {
            click(s.column);
            EXPECT_EQ(d->sortColumn(), s.sortColumn) << s.column;
            EXPECT_EQ(d->sortAscending(), s.ascending) << s.column;
            if (*s.order)
                EXPECT_EQ(tables(), QString::fromLatin1(s.order));
        }
        // The navigator moves through the rows.
        touchNamed(d, QStringLiteral("navLast"));
        // Three rows, so the last one has index 2.
        EXPECT_EQ(list->currentRow(), 2);
        touchNamed(d, QStringLiteral("navPrior"));
        EXPECT_EQ(list->currentRow(), 1);
        touchNamed(d, QStringLiteral("navFirst"));
        touchNamed(d, QStringLiteral("navPrior"));
        // Moving back from the first row stays on it.
        EXPECT_EQ(list->currentRow(), 0);
        saveShot(d, QStringLiteral("reservations_list"));
    });
}

// Opens the notes twice, to see that the text is kept, and then adds a table in the definitions to
// see that the rack takes it over.
TEST_F(Reservations, NotesAndDefinitionsAreReachedFromTheRack)
{
    start(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    onRack([&](TFRestRezerv *d) {
        modals.then<TFRestRNot>([](TFRestRNot *n) {
            // The home is new, so no notes exist yet.
            EXPECT_EQ(n->text()->toPlainText(), QString());
            n->text()->setPlainText(QStringLiteral("Cuma akşamı canlı müzik"));
            touchButton(n, QStringLiteral("&Kaydet"));
        });
        touchButton(d, QStringLiteral("Notlar"));
        // Queued after the first visit has ended; the text must now come from what that visit
        // saved.
        modals.then<TFRestRNot>([](TFRestRNot *n) {
            EXPECT_EQ(n->text()->toPlainText(), QStringLiteral("Cuma akşamı canlı müzik"));
            n->reject();
        });
        touchButton(d, QStringLiteral("Notlar"));

        modals.then<TFRestMasa>([](TFRestMasa *m) {
            ASSERT_EQ(m->restaurantGrid()->rowCount(), 2);
            EXPECT_EQ(m->tableGrid()->rowCount(), 10);
            m->addTable(QStringLiteral("11"), 6);
            EXPECT_EQ(m->tableGrid()->rowCount(), 11);
            saveShot(m, QStringLiteral("reservations_definitions"));
            m->accept();
        });
        QAction *defs = nullptr;
        // The action belongs to the rack and not to the main menu, so it is searched by caption
        // among the rack's children.
        for (QAction *a : d->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Restoran ve Masalar"))
                defs = a;
        ASSERT_NE(defs, nullptr);
        defs->trigger();
        // Eleven tables in rows of six still need two columns, so this number cannot prove the new
        // table; selecting "11" below does.
        EXPECT_EQ(d->rackGrid()->columnCount(), 2);
        EXPECT_TRUE(d->selectTable(QStringLiteral("11")));
    });
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/RezNot.Txt")));
}

// The booking is saved through RestaurantBook with the automatic slip off, then printed in three
// ways from the rack: slip, list and monthly analysis. Only the slip goes to the printer; the
// other two open in the preview.
TEST_F(Reservations, TheSlipTheListAndTheReportsPrintTheBookings)
{
    const qint64 rest = startWithoutAutoSlip();
    if (HasFatalFailure())
        return;
    RestaurantBook book(g());
    Reservation r
        = book.beginNew(rest, QDate::currentDate(), QStringLiteral("6"), QStringLiteral("SELIN"));
    r.name = QStringLiteral("KAYA AILESI");
    r.persons = 3;
    r.phone = QStringLiteral("05329876543");
    book.save(r);
    onRack([&](TFRestRezerv *d) {
        // "Fiş" on the reserved table: the slip at the department's printer.
        ASSERT_TRUE(d->selectTable(QStringLiteral("6")));
        // Prints for the selected table, so the selection above has to come first.
        touchButton(d, QStringLiteral("Fiş"));
        const QByteArray slip = printer.received();
        EXPECT_TRUE(slip.contains("KAYA AILESI")) << slip.toStdString();
        EXPECT_TRUE(slip.contains("05329876543"));
        // "Liste": the day's bookings of the restaurant in the preview.
        QStringList list;
        // list is filled while the button below is being handled and can be read as soon as that
        // call returns.
        modals.then<TFCikti>([&](TFCikti *c) {
            list = c->lines();
            c->reject();
        });
        touchButton(d, QStringLiteral("Liste"));
        EXPECT_TRUE(list.join('\n').contains(QStringLiteral("BALIK RESTORAN")))
            << list.join('\n').toStdString();
        EXPECT_FALSE(list.filter(QStringLiteral("KAYA AILESI")).isEmpty());
        // The analysis of the month: 3 persons against 40 a day.
        QStringList analysis;
        modals.then<TFCikti>([&](TFCikti *c) {
            analysis = c->lines();
            c->reject();
        });
        QAction *report = nullptr;
        for (QAction *a : d->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Restoran Verimlilik Analizi"))
                report = a;
        ASSERT_NE(report, nullptr);
        report->trigger();
        const QStringList row = analysis.filter(QStringLiteral("BALIK RESTORAN"));
        // Exactly one line for the restaurant, which also makes the access to row[0] below valid.
        ASSERT_EQ(row.size(), 1) << analysis.join('\n').toStdString();
        const int days = QDate::currentDate().daysInMonth();
        // Written with the thousands separator of the report format (1.240 for 31 days).
        const int capacity = 40 * days;
        // The whole thousands, a dot, then the rest padded to three digits: 30 days give 1200,
        // shown as 1.200, and 28 days give 1120, shown as 1.120.
        const QString shown = QStringLiteral("%1.%2")
                                  .arg(capacity / 1000)
                                  .arg(capacity % 1000, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(row[0].contains(shown)) << row[0].toStdString();
    });
    // One connection in all: neither saving the booking nor the list and the analysis sent
    // anything to the printer.
    EXPECT_EQ(printer.connections(), 1);
}

// Works on the second restaurant: an emptied menu blocks the booking, a typed one is stored when
// the booking starts, and cancelling leaves no booking behind.
TEST_F(Reservations, TheMenuBoxIsSavedWhileTheDayIsFreeAndADayWithoutMenuTakesNoBooking)
{
    start(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    // Each weekday has its own menu column, so the column is worked out for today, the date the
    // rack opens on.
    const QString column
        = QStringLiteral("MENU") + QString::number(Restaurant::weekdayNumber(QDate::currentDate()));
    // Asks the database directly, so that it tells what was saved and not what stands in the box.
    auto menu = [&] {
        return g().LookupString(QStringLiteral("SELECT ") + column
                                + QStringLiteral(" FROM RESTTANIM WHERE SIRA = 2"));
    };
    onRack([&](TFRestRezerv *d) {
        // Row 1 is the second restaurant, the one with SIRA = 2 that menu() reads.
        d->restaurantList()->setCurrentRow(1);
        ASSERT_TRUE(d->menuText()->isEnabled());
        d->menuText()->setPlainText(QString());
        touchButton(d, QStringLiteral("Menuyu Kaydet"));
        EXPECT_EQ(menu(), QString());
        // No handler is given, because the refusal must come before the record dialog opens.
        onTable(d, QStringLiteral("1"), QStringLiteral("Yeni Rezervasyon"), nullptr);
        EXPECT_EQ(ui.texts(QStringLiteral("error")),
                  QStringList {QStringLiteral("Menu Girilmemiş ; Rezervasyon Yapamazsınız !")});
        // A menu typed but not saved is saved by the booking itself.
        d->menuText()->setPlainText(QStringLiteral("Pizza Margherita"));
        onTable(d, QStringLiteral("1"), QStringLiteral("Yeni Rezervasyon"), [&](TFYeniRez *r) {
            // Already stored while the dialog is open, before anything was saved in it.
            EXPECT_EQ(menu(), QStringLiteral("Pizza Margherita"));
            // Enter moves on to the next field.
            r->nameField()->setFocus();
            QTest::keyClick(r->nameField(), Qt::Key_Return);
            // Enter must not press the dialog's default button, which would save or close a
            // half-filled record.
            EXPECT_TRUE(r->isVisible());
            EXPECT_FALSE(r->nameField()->hasFocus());
            touchButton(r, QStringLiteral("&Vazgeç"));
        });
    });
    // The only record dialog was cancelled, so the stored menu is all that remains of the attempt.
    EXPECT_EQ(count(), 0);
}

// Signs in with another password and expects the menu item to ask for a cashier's password. After
// the refusal no handler waits for the rack, so its opening would count as unexpected.
TEST_F(Reservations, AWaiterWithoutTheRightDoesNotReachTheRack)
{
    start(QStringLiteral("2222"));
    if (HasFatalFailure())
        return;
    bool asked = false;
    modals.then<TFKasiyerSifre>([&](TFKasiyerSifre *k) {
        asked = true;
        k->reject();
    });
    QAction *a = menuItem(QStringLiteral("Rezervasyonlar"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    // Shows that the item asked for the password instead of silently doing nothing.
    EXPECT_TRUE(asked);
    EXPECT_TRUE(modals.allDone());
}

} // namespace
