/*
 * Runs the booking screen: the calendar day and the selected restaurant decide what Redraw reads
 * through book_ into tables_ and day_, and the rack and the list are drawn from those two. Cells
 * carry a table index or a reservation id in Qt::UserRole, which currentTable and
 * currentReservation turn back into the object of a dialog or a print. Booking, changing, deleting
 * and printing run inside guarded, and changes end in a new Redraw. drawing_ stops Redraw from
 * entering itself and marks menu text set by the program; menuEdited_ marks text typed by the
 * user, which is stored before a reservation is opened.
 */
#include "TFRestRezerv.h"
#include "formtranslation.h"

#include "screenhelpers.h"

#include "TFRestMasa.h"
#include "TFRestRNot.h"
#include "TFYeniRez.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "login/operationright.h"
#include "login/session.h"
#include "reservations/reservationslip.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLocale>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zadu {

namespace {

// The list page: caption and how a reservation compares on it.
struct ListColumn
{
    const char *caption;
    const char *field;
};
// The position of an entry is its column number, used as such by the switches in sortKey and
// cellValue and by the two constants below. Moving or inserting a column means changing all of
// them together.
const ListColumn kColumns[] = {
    {"Restoran", "RESTADI"}, {"Masa", "MASA"},   {"Saat", "SAAT"},     {"Adı Soyadı", "ADISOYADI"},
    {"Kişi", "KISI"},        {"Çocuk", "CCK"},   {"Tel", "TEL"},       {"Durumu", "DURUM"},
    {"Acenta", "ACENTA"},    {"Notlar", "NOTU"}, {"Kayıt", "ITARIHI"}, {"Kaydeden", "YETKILI"}};
constexpr int kColumnCount = int(sizeof kColumns / sizeof kColumns[0]);
// Filled with the selected restaurant's name, so it is the same in every row; sortByColumn does
// not sort on it.
constexpr int kNameColumn = 0;
constexpr int kEnteredColumn = 10;

// Gives the typed value a column is ordered by, so times, dates and counts compare as such and not
// as text. The restaurant's name is not part of a Reservation, so column 0 falls to the default
// and yields an invalid QVariant.
QVariant sortKey(const Reservation &r, int column)
{
    switch (column) {
    case 1:
        // Numeric table names compare as numbers: 7 comes before 12, while as text "12" would come
        // before "7". toInt() gives 0 for a name that is no number, and such a name stays text.
        return r.table.toInt() ? QVariant(r.table.toInt()) : QVariant(r.table);
    case 2:
        return r.time;
    case 3:
        return r.name;
    case 4:
        return r.persons;
    case 5:
        return r.children;
    case 6:
        return r.phone;
    case 7:
        return r.status;
    case 8:
        return r.agency;
    case 9:
        return r.note;
    case 10:
        return r.entered;
    case 11:
        return r.enteredBy;
    default:
        return QVariant();
    }
}

// Only the restaurant name and the two time columns need their own text here; the other columns
// show their sort key converted to a string. A change to such a key therefore also changes what
// the list displays.
QString cellValue(const Reservation &r, int column, const QString &restaurant)
{
    switch (column) {
    case 0:
        return restaurant;
    case 2:
        return r.time.toString(QStringLiteral("HH:mm"));
    case 10:
        return r.entered.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return sortKey(r, column).toString();
    }
}

} // namespace

// The header only declares this template, so it can be used just in this file, and its definition
// has to stand before the first use.
template<class F> void TFRestRezerv::guarded(F &&f)
{
    runShowingErrors(g_, f);
}

TFRestRezerv::TFRestRezerv(Gateway &g, Session &s, Printing &printing, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , s_(s)
    , printing_(printing)
    , book_(g)
{
    setWindowTitle(QStringLiteral("Restoran Rezervasyon"));
    setObjectName(QStringLiteral("TFRestRezerv"));

    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mnuMain"));
    bar->setProperty("noTranslate", true);
    QMenu *defs = bar->addMenu(QStringLiteral("Tanimlar"));
    defs->addAction(QStringLiteral("Restoran ve Masalar"), this, [this] {
        TFRestMasa d(g_, this);
        d.exec();
        guarded([this] {
            // Taken before clear(), which drops the selection. The same restaurant is then found
            // again by its id, not by its row or name; if it was removed in the dialog, the first
            // one is selected instead.
            const qint64 current = currentRestaurant();
            restaurants_->clear();
            for (const Restaurant &r : book_.restaurants()) {
                auto *item = new QListWidgetItem(r.name, restaurants_);
                item->setData(Qt::UserRole, r.id);
                if (r.id == current)
                    restaurants_->setCurrentItem(item);
            }
            if (!restaurants_->currentItem() && restaurants_->count())
                restaurants_->setCurrentRow(0);
        });
        Redraw();
    });
    QMenu *reports = bar->addMenu(QStringLiteral("Raporlar"));
    // The numbers passed to runReport are cast to ReservationReport there, so they must stay in
    // step with the values of that enum.
    reports->addAction(QStringLiteral("Restoran Rezervasyon Listesi"), this,
                       [this] { runReport(0); });
    reports->addAction(QStringLiteral("Günlük Restoran Toplamlari"), this,
                       [this] { runReport(1); });
    reports->addAction(QStringLiteral("Restoran Verimlilik Analizi"), this,
                       [this] { runReport(2); });

    calendar_ = new QCalendarWidget;
    calendar_->setObjectName(QStringLiteral("calendar"));
    // Month and day names in the terminal's own language, whatever the machine's locale.
    calendar_->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    // The first day shown comes from the gateway's clock and not straight from the system date.
    calendar_->setSelectedDate(g.clock().now().date());
    restaurants_ = new QListWidget;
    restaurants_->setObjectName(QStringLiteral("restaurants"));
    menu_ = new QPlainTextEdit;
    menu_->setObjectName(QStringLiteral("menuText"));
    saveMenu_ = new QPushButton(QStringLiteral("Menuyu Kaydet"));
    occupancy_ = new QLabel;
    occupancy_->setObjectName(QStringLiteral("occupancy"));
    QFont big = occupancy_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    occupancy_->setFont(big);

    auto *left = new QVBoxLayout;
    left->addWidget(calendar_);
    left->addWidget(new QLabel(QStringLiteral("Restoranlar")));
    left->addWidget(restaurants_, 1);
    left->addWidget(new QLabel(QStringLiteral("Menu")));
    left->addWidget(menu_, 1);
    left->addWidget(saveMenu_);

    rack_ = new QTableWidget;
    rack_->setObjectName(QStringLiteral("rack"));
    rack_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rack_->setSelectionMode(QAbstractItemView::SingleSelection);
    rack_->horizontalHeader()->setVisible(false);
    rack_->verticalHeader()->setVisible(false);
    rack_->setWordWrap(true);
    // With this policy Qt builds the context menu from the widget's own actions, so addAction on
    // the rack is all an entry needs.
    rack_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto addRackAction = [this](const QString &caption, auto handler) {
        auto *a = new QAction(caption, rack_);
        connect(a, &QAction::triggered, this, handler);
        rack_->addAction(a);
    };
    // The entries stay enabled for every cell, so each handler checks the table itself: a new
    // reservation needs a free table, a change or a deletion an occupied one. action() finds an
    // entry by its exact caption.
    addRackAction(QStringLiteral("Yeni Rezervasyon"), [this] {
        if (const RackTable *t = currentTable(); t && !t->reservation)
            guarded([&] { newReservation(*t); });
    });
    addRackAction(QStringLiteral("Rezervasyonu Degistir"), [this] {
        if (const RackTable *t = currentTable(); t && t->reservation)
            guarded([&] { changeReservation(t->reservation); });
    });
    addRackAction(QStringLiteral("Rezervasyonu Sil"), [this] { deleteReservation(); });
    connect(rack_, &QTableWidget::cellDoubleClicked, this, [this] { openReservation(); });

    list_ = new QTableWidget(0, kColumnCount);
    list_->setObjectName(QStringLiteral("list"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList captions;
    for (const ListColumn &c : kColumns)
        captions << QString::fromUtf8(c.caption);
    list_->setHorizontalHeaderLabels(captions);
    list_->horizontalHeader()->setSectionsClickable(true);
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { sortByColumn(c); });
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (const qint64 id = currentReservation())
            guarded([&] { changeReservation(id); });
    });

    // The list page's navigator: first, prior, next, last row and a fresh read.
    auto *listPage = new QWidget;
    auto *listLay = new QVBoxLayout(listPage);
    listLay->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new QHBoxLayout;
    // Each button supplies a move function that gets the current row and the row count and returns
    // the wanted row; the range is enforced in one place below.
    auto navButton = [this, navigator](const QString &caption, const QString &name, auto move) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, move] {
            // An empty list has to leave early, since the clamp needs an upper bound of at least
            // 0.
            const int rows = list_->rowCount();
            if (!rows)
                return;
            // With 5 rows, ">" on row 4 asks for 5 and stays on 4, and "<" on row 0 asks for -1
            // and stays on 0. With no current row (-1), ">" goes to row 0.
            const int row = std::clamp(move(list_->currentRow(), rows), 0, rows - 1);
            list_->setCurrentCell(row, qMax(0, list_->currentColumn()));
        });
        navigator->addWidget(b);
    };
    navButton(QStringLiteral("|<"), QStringLiteral("navFirst"), [](int, int) { return 0; });
    navButton(QStringLiteral("<"), QStringLiteral("navPrior"),
              [](int row, int) { return row - 1; });
    navButton(QStringLiteral(">"), QStringLiteral("navNext"), [](int row, int) { return row + 1; });
    navButton(QStringLiteral(">|"), QStringLiteral("navLast"),
              [](int, int rows) { return rows - 1; });
    auto *refresh = new QPushButton(QStringLiteral("Yenile"));
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, [this] { Redraw(); });
    navigator->addWidget(refresh);
    navigator->addStretch();
    listLay->addLayout(navigator);
    listLay->addWidget(list_, 1);

    pages_ = new QTabWidget;
    // currentReservation relies on this order: page 0 is the rack and page 1 the list.
    pages_->addTab(rack_, QStringLiteral("Rack"));
    pages_->addTab(listPage, QStringLiteral("Liste"));

    auto *slip = new QPushButton(QStringLiteral("Fiş"));
    auto *listButton = new QPushButton(QStringLiteral("Liste"));
    auto *notes = new QPushButton(QStringLiteral("Notlar"));
    auto *close = new QPushButton(QStringLiteral("Kapat"));
    for (QPushButton *b : {saveMenu_, slip, listButton, notes, close})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(occupancy_);
    buttons->addStretch();
    buttons->addWidget(slip);
    buttons->addWidget(listButton);
    buttons->addWidget(notes);
    buttons->addWidget(close);

    auto *right = new QVBoxLayout;
    right->addWidget(pages_, 1);
    right->addLayout(buttons);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto *lay = new QVBoxLayout(this);
    lay->setMenuBar(bar);
    lay->addLayout(body);
    resize(1000, 700);

    // Connected only after the day is set and the pages are added, so building those does not call
    // Redraw before the screen is complete.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { Redraw(); });
    connect(restaurants_, &QListWidget::currentRowChanged, this, [this] { Redraw(); });
    connect(pages_, &QTabWidget::currentChanged, this, [this] { Redraw(); });
    // Redraw also changes this text; only changes made outside it count as typed by the user.
    connect(menu_, &QPlainTextEdit::textChanged, this, [this] {
        if (!drawing_)
            menuEdited_ = true;
    });
    connect(saveMenu_, &QPushButton::clicked, this,
            [this] { guarded([this] { saveMenuIfEdited(); }); });
    connect(slip, &QPushButton::clicked, this, [this] { printSlip(); });
    connect(listButton, &QPushButton::clicked, this, [this] { printList(); });
    connect(notes, &QPushButton::clicked, this, [this] {
        TFRestRNot d(g_.homePath(QStringLiteral("RezNot.Txt")), this);
        d.exec();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Number of tables in one rack column. Text that is no number, or a value below 1, falls back
    // to 6, because Redraw divides by rows_.
    bool ok = false;
    rows_ = g.ReadSetting(QStringLiteral("Restoran"), QStringLiteral("Satır Sayısı"),
                          QStringLiteral("6"))
                .toInt(&ok);
    if (!ok || rows_ < 1)
        rows_ = 6;
    guarded([this] {
        book_.ensureTables();
        for (const Restaurant &r : book_.restaurants()) {
            auto *item = new QListWidgetItem(r.name, restaurants_);
            item->setData(Qt::UserRole, r.id);
        }
    });
    // Selecting the first row emits currentRowChanged, which is already connected. The flag turns
    // that Redraw into a no-op, so the first read is the one at the end of the constructor.
    drawing_ = true;
    if (restaurants_->count())
        restaurants_->setCurrentRow(0);
    drawing_ = false;
    // Its menu captions come from the language's file, not from the language tables.
    if (s_.notTurkish())
        TranslateMenusFromFile(g_, s_.language, this, bar);
    Redraw();
}

QAction *TFRestRezerv::action(const QString &caption) const
{
    for (QAction *a : rack_->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

qint64 TFRestRezerv::currentRestaurant() const
{
    const QListWidgetItem *item = restaurants_->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// Reads the selected day and restaurant afresh and rebuilds rack, menu, occupancy and list.
// Pointers obtained from currentTable() are invalid afterwards, because tables_ is emptied and
// filled again.
void TFRestRezerv::Redraw()
{
    if (drawing_)
        return;
    drawing_ = true;
    // Rack cells hold indexes into tables_, so the cells are dropped together with the list they
    // point into.
    tables_.clear();
    day_.clear();
    rack_->clear();
    rack_->setRowCount(0);
    rack_->setColumnCount(0);
    const qint64 rest = currentRestaurant();
    const QDate day = calendar_->selectedDate();
    guarded([&] {
        // Without a restaurant there is nothing to read: both lists stay empty and the code below
        // draws an empty rack and list.
        if (!rest) {
            occupancy_->clear();
            menu_->clear();
            menu_->setEnabled(false);
            return;
        }
        tables_ = book_.rack(rest, day);
        day_ = book_.reservations(rest, day);
        const Restaurant r = book_.restaurant(rest);
        menu_->setPlainText(r.menuOf(day));
        occupancy_->setText(book_.occupancyLabel(rest, day));
    });
    // The menu is open for editing only with a restaurant selected and no reservation on the day;
    // the save button follows the same state.
    menu_->setEnabled(rest && day_.isEmpty());
    saveMenu_->setEnabled(menu_->isEnabled());
    // The text just loaded is the stored one, so nothing is waiting to be saved.
    menuEdited_ = false;
    // Rounds up: 14 tables with 6 rows give (14 + 5) / 6 = 3 columns, the last one holding 2
    // tables.
    const int columns = tables_.isEmpty() ? 0 : int((tables_.size() + rows_ - 1) / rows_);
    rack_->setRowCount(tables_.isEmpty() ? 0 : rows_);
    rack_->setColumnCount(columns);
    for (int i = 0; i < tables_.size(); ++i) {
        const RackTable &t = tables_[i];
        QString text = QStringLiteral("Masa ") + t.table + QStringLiteral("  [")
            + QString::number(t.seats) + QStringLiteral("]");
        if (t.reservation)
            text += QLatin1Char('\n') + t.time.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                + t.caption();
        auto *item = new QTableWidgetItem(text);
        // The index lets currentTable() find the RackTable behind the cell. Cells past the last
        // table get no item at all.
        item->setData(Qt::UserRole, i);
        if (t.reservation)
            item->setBackground(QColor(255, 214, 153));
        // Tables run down each column first: with 6 rows, index 13 lands in row 1 of column 2.
        // selectTable and cellText repeat this formula and must change with it.
        rack_->setItem(i % rows_, i / rows_, item);
    }
    for (int c = 0; c < columns; ++c)
        rack_->setColumnWidth(c, 190);
    for (int r = 0; r < rack_->rowCount(); ++r)
        rack_->setRowHeight(r, 56);
    fillList();
    drawing_ = false;
}

// Draws the list page from day_ without touching the database, so a click on a header only
// reorders what the last Redraw read.
void TFRestRezerv::fillList()
{
    // Sorting works on a copy; day_ keeps the order in which it was read, which is what shows
    // while sortColumn_ is -1.
    QList<Reservation> rows = day_;
    if (sortColumn_ >= 0) {
        const int c = sortColumn_;
        const bool asc = sortAscending_;
        std::stable_sort(
            rows.begin(), rows.end(), [c, asc](const Reservation &a, const Reservation &b) {
                const int order
                    = QVariant::compare(sortKey(a, c), sortKey(b, c)) == QPartialOrdering::Less ? -1
                    : QVariant::compare(sortKey(a, c), sortKey(b, c)) == QPartialOrdering::Greater
                    ? 1
                    : 0;
                // Descending order flips the test instead of reversing the rows, so with
                // stable_sort rows with equal keys keep their day_ order in both directions.
                return asc ? order < 0 : order > 0;
            });
    }
    const QString name
        = restaurants_->currentItem() ? restaurants_->currentItem()->text() : QString();
    list_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < kColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cellValue(rows[i], c, name));
            // Each cell of the row carries the reservation's id, so currentReservation works
            // whichever column is current, and sorting cannot detach a row from its reservation.
            item->setData(Qt::UserRole, rows[i].id);
            list_->setItem(i, c, item);
        }
    list_->horizontalHeader()->setSortIndicatorShown(sortColumn_ >= 0);
    if (sortColumn_ >= 0)
        list_->horizontalHeader()->setSortIndicator(
            sortColumn_, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    list_->resizeColumnsToContents();
}

QStringList TFRestRezerv::listColumns() const
{
    QStringList out;
    for (const ListColumn &c : kColumns)
        out << QString::fromUtf8(c.caption);
    return out;
}

// A first click sorts ascending, a second on the same column descending, a third ascending again.
// The sort lives in members, so it survives a Redraw and a change of day.
void TFRestRezerv::sortByColumn(int column)
{
    // Not a sortable column: the sort in force is kept and the refill puts the header's arrow back
    // to it.
    if (column < 0 || column >= kColumnCount || column == kNameColumn) {
        fillList();
        return;
    }
    if (sortColumn_ == column && sortAscending_) {
        sortAscending_ = false;
    } else if (column == kEnteredColumn && sortColumn_ < 0) {
        // When nothing is sorted yet, the entry time starts with the latest bookings on top. Once
        // another column has been sorted, it starts ascending like the rest.
        sortColumn_ = column;
        sortAscending_ = false;
    } else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    fillList();
}

// The result points into tables_ and holds only until the next Redraw. It is null when no cell is
// current or the cell is an unused one at the end of the last column.
const RackTable *TFRestRezerv::currentTable() const
{
    const QTableWidgetItem *item = rack_->currentItem();
    if (!item)
        return nullptr;
    const int i = item->data(Qt::UserRole).toInt();
    return i >= 0 && i < tables_.size() ? &tables_[i] : nullptr;
}

// Takes the selection from the visible page, so the slip button prints what the user is looking
// at. 0 means no selection or, on the rack, a free table.
qint64 TFRestRezerv::currentReservation() const
{
    if (pages_->currentIndex() == 1) {
        const QTableWidgetItem *item = list_->currentItem();
        return item ? item->data(Qt::UserRole).toLongLong() : 0;
    }
    const RackTable *t = currentTable();
    return t ? t->reservation : 0;
}

// Searches tables_ as last drawn, so a table added since then is found only after a Redraw.
bool TFRestRezerv::selectTable(const QString &table)
{
    for (int i = 0; i < tables_.size(); ++i)
        if (tables_[i].table == table) {
            rack_->setCurrentCell(i % rows_, i / rows_);
            return true;
        }
    return false;
}

// An unknown table number gives an empty string; a known one has an item, since Redraw creates one
// per entry of tables_.
QString TFRestRezerv::cellText(const QString &table) const
{
    for (int i = 0; i < tables_.size(); ++i)
        if (tables_[i].table == table)
            return rack_->item(i % rows_, i / rows_)->text();
    return QString();
}

void TFRestRezerv::openReservation()
{
    const RackTable *t = currentTable();
    if (!t)
        return;
    // Copied because both paths end in Redraw, which empties the list that t points into.
    const RackTable table = *t;
    guarded([&] {
        if (table.reservation)
            changeReservation(table.reservation);
        else
            newReservation(table);
    });
}

// Stores the typed menu only if there is something to store. The flag is cleared after the call,
// so if saveMenu throws, the text still counts as unsaved and a later attempt tries again.
void TFRestRezerv::saveMenuIfEdited()
{
    if (!menuEdited_ || !menu_->isEnabled())
        return;
    book_.saveMenu(currentRestaurant(), calendar_->selectedDate(), menu_->toPlainText());
    menuEdited_ = false;
}

// t may refer to an entry of tables_, so it must not be used once showRecordDialog has run, as
// that redraws.
void TFRestRezerv::newReservation(const RackTable &t)
{
    // Must come first: the Redraw after the dialog replaces the text with the stored menu, and
    // once the day has a reservation the menu can no longer be edited.
    saveMenuIfEdited();
    Reservation r
        = book_.beginNew(currentRestaurant(), calendar_->selectedDate(), t.table, s_.userName);
    showRecordDialog(r);
}

void TFRestRezerv::changeReservation(qint64 id)
{
    saveMenuIfEdited();
    Reservation r = book_.beginChange(id);
    showRecordDialog(r);
}

// Opens the record dialog on a reservation prepared by beginNew or beginChange, and redraws
// whether it was saved or given up.
void TFRestRezerv::showRecordDialog(Reservation &r)
{
    const QString name
        = restaurants_->currentItem() ? restaurants_->currentItem()->text() : QString();
    TFYeniRez d(g_, book_, r, name, this);
    // Prints the slip for a saved reservation unless the setting holds something other than "1"; a
    // missing setting counts as "1". It has its own guarded call, so trouble with printing is
    // handled here, apart from the saving.
    d.onSaved = [this](const Reservation &saved) {
        if (g_.ReadSetting(QStringLiteral("Restoran"),
                           QStringLiteral("Rezervasyon Sonrası Oto Fis Ver"), QStringLiteral("1"))
            == QLatin1String("1"))
            guarded([&] { PrintReservationSlip(g_, printing_, saved.id, s_.department); });
    };
    d.exec();
    Redraw();
}

// Works on the current rack cell even while the list page is shown.
void TFRestRezerv::deleteReservation()
{
    const RackTable *t = currentTable();
    if (!t || !t->reservation)
        return;
    // The id is kept by value, so the deletion does not depend on the rack entry after the
    // question has been answered.
    const qint64 id = t->reservation;
    if (!g_.ui().AskConfirm(QStringLiteral("Emin misiniz ?")))
        return;
    guarded([&] { book_.remove(id); });
    // Runs after a refusal too, so the rack then shows what the database really holds.
    Redraw();
}

void TFRestRezerv::printSlip()
{
    const qint64 id = currentReservation();
    if (!id)
        return;
    guarded([&] { PrintReservationSlip(g_, printing_, id, s_.department); });
}

// Prints the selected restaurant's whole day; neither the selected row nor the sort of the list is
// passed on.
void TFRestRezerv::printList()
{
    const qint64 rest = currentRestaurant();
    if (!rest)
        return;
    guarded([&] {
        PrintReservationList(g_, printing_, rest, calendar_->selectedDate(), s_.department);
    });
}

// The reports cover the month around the selected day, not the day alone.
void TFRestRezerv::runReport(int which)
{
    const QDate day = calendar_->selectedDate();
    guarded([&] {
        PrintReservationReport(g_, printing_, ReservationReport(which), FirstOfMonth(day),
                               LastOfMonth(day));
    });
}

// exec() blocks until the dialog is closed, so the references it keeps to g, s and printing need
// to stay valid only for this call. Without the operation right no dialog is built.
void OpenRestaurantReservations(Gateway &g, Session &s, Printing &printing, QWidget *parent)
{
    if (!HasOperationRight(g, s, QStringLiteral("REZERVASYON")))
        return;
    TFRestRezerv d(g, s, printing, parent);
    d.exec();
}

} // namespace zadu
