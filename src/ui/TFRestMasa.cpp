/*
 * Edits restaurants in an upper grid and the tables of the selected restaurant in a lower one,
 * writing each finished cell edit straight to book_. Every change follows one cycle: read the row,
 * call book_ through guarded(), then read the grid again so that it shows what is stored.
 * Refilling fires the same Qt signals as a user's edit, so filling_ is set meanwhile and the
 * handlers ignore them. The restaurant's id travels in the items' UserRole data, and 0 means no
 * restaurant.
 */
#include "TFRestMasa.h"

#include "screenhelpers.h"

#include "db/errors.h"
#include "db/gateway.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {
// RESTTANIM columns of the upper grid.
const char *const kRestaurantCaptions[]
    = {"Restoran Adı", "Kapasite (Kişi)", "Masa Sayısı", "Aktif", "Kapalı Gün (1=Pazar)",
       "Sıra",         "Çocuk Kabul"};
// Must equal the number of captions above and of values built in readRestaurants();
// restaurantEdited() reads the columns back in the same order.
constexpr int kRestaurantColumns = 7;

// A missing item, empty text or text that is not a number all give 0.
int intOf(QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *i = t->item(row, column);
    return i ? i->text().trimmed().toInt() : 0;
}

QString textOf(QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *i = t->item(row, column);
    return i ? i->text().trimmed() : QString();
}
} // namespace

// Wraps the calls into book_, so their errors are handled in one place by runShowingErrors. Code
// after a guarded call must cope with the call not having finished.
template<class F> void TFRestMasa::guarded(F &&f)
{
    runShowingErrors(g_, f);
}

TFRestMasa::TFRestMasa(Gateway &g, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , book_(g)
{
    setWindowTitle(QStringLiteral("Restoran - Masa Tanım"));
    restaurants_ = new QTableWidget(0, kRestaurantColumns);
    restaurants_->setObjectName(QStringLiteral("restaurants"));
    QStringList captions;
    for (const char *c : kRestaurantCaptions)
        captions << QString::fromUtf8(c);
    restaurants_->setHorizontalHeaderLabels(captions);
    restaurants_->setSelectionBehavior(QAbstractItemView::SelectRows);
    restaurants_->setSelectionMode(QAbstractItemView::SingleSelection);
    tables_ = new QTableWidget(0, 2);
    tables_->setObjectName(QStringLiteral("tables"));
    tables_->setHorizontalHeaderLabels({QStringLiteral("Masa No"), QStringLiteral("Kişi Sayısı")});
    tables_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tables_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto button = [](const QString &caption) {
        auto *b = new QPushButton(caption);
        // Push buttons in a dialog are auto-default, so Enter pressed while editing a cell could
        // otherwise click one of them.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *addRest = button(QStringLiteral("Restoran Ekle"));
    QPushButton *delRest = button(QStringLiteral("Restoran Sil"));
    QPushButton *addTab = button(QStringLiteral("Masa Ekle"));
    QPushButton *delTab = button(QStringLiteral("Masa Sil"));
    QPushButton *close = button(QStringLiteral("Kapat"));
    auto *restButtons = new QHBoxLayout;
    restButtons->addWidget(addRest);
    restButtons->addWidget(delRest);
    restButtons->addStretch();
    auto *tableButtons = new QHBoxLayout;
    tableButtons->addWidget(addTab);
    tableButtons->addWidget(delTab);
    tableButtons->addStretch();
    tableButtons->addWidget(close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Restoranlar")));
    lay->addWidget(restaurants_, 1);
    lay->addLayout(restButtons);
    lay->addWidget(new QLabel(QStringLiteral("Masalar")));
    lay->addWidget(tables_, 1);
    lay->addLayout(tableButtons);
    resize(820, 600);

    connect(addRest, &QPushButton::clicked, this, [this] { addRestaurant(); });
    connect(delRest, &QPushButton::clicked, this, [this] { removeRestaurant(); });
    connect(addTab, &QPushButton::clicked, this, [this] {
        const auto no = g_.ui().AskText(QStringLiteral("Masa Ekle"), QStringLiteral("Masa No"));
        // A cancelled or blank prompt adds nothing. A new table starts with 4 seats, which can
        // then be edited in the grid.
        if (no && !no->trimmed().isEmpty())
            addTable(*no, 4);
    });
    connect(delTab, &QPushButton::clicked, this, [this] { removeTable(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(restaurants_, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (!filling_)
            restaurantEdited(row);
    });
    connect(tables_, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (!filling_)
            tableEdited(row);
    });
    connect(restaurants_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int old, int) {
                // Moving between cells of the same row keeps the restaurant, so the tables are
                // reloaded only when the row changes.
                if (!filling_ && row != old)
                    readTables();
            });
    readRestaurants();
}

// Column 0 is enough, since readRestaurants() puts the id on each item of the row.
qint64 TFRestMasa::currentRestaurant() const
{
    const int row = restaurants_->currentRow();
    const QTableWidgetItem *i = row >= 0 ? restaurants_->item(row, 0) : nullptr;
    return i ? i->data(Qt::UserRole).toLongLong() : 0;
}

void TFRestMasa::readRestaurants(qint64 select)
{
    // Has to be looked up before the rows are cleared, as clearing them also loses the current
    // row.
    if (!select)
        select = currentRestaurant();
    filling_ = true;
    restaurants_->setRowCount(0);
    guarded([&] {
        const QList<Restaurant> all = book_.restaurants(true);
        restaurants_->setRowCount(int(all.size()));
        for (int i = 0; i < all.size(); ++i) {
            const Restaurant &r = all[i];
            const QStringList v {r.name,
                                 QString::number(r.capacity),
                                 QString::number(r.tables),
                                 r.active ? QStringLiteral("1") : QStringLiteral("0"),
                                 QString::number(r.closedDay),
                                 QString::number(r.order),
                                 r.childrenAccepted ? QStringLiteral("1") : QStringLiteral("0")};
            for (int c = 0; c < kRestaurantColumns; ++c) {
                auto *item = new QTableWidgetItem(v[c]);
                item->setData(Qt::UserRole, r.id);
                restaurants_->setItem(i, c, item);
            }
            // Selecting by id and not by row keeps the selection when the order of the restaurants
            // has changed.
            if (r.id == select)
                restaurants_->setCurrentCell(i, 0);
        }
        // Used when the wanted id is not in the list. After restaurant 7 is removed, its row is
        // still current when the reload starts, 7 is then not found, and the first row is taken.
        if (restaurants_->currentRow() < 0 && !all.isEmpty())
            restaurants_->setCurrentCell(0, 0);
    });
    restaurants_->resizeColumnsToContents();
    filling_ = false;
    // The selection made above was ignored because of filling_, so the lower grid has to be loaded
    // here.
    readTables();
}

void TFRestMasa::readTables()
{
    filling_ = true;
    tables_->setRowCount(0);
    const qint64 rest = currentRestaurant();
    if (rest)
        guarded([&] {
            const auto list = book_.tables(rest);
            tables_->setRowCount(int(list.size()));
            for (int i = 0; i < list.size(); ++i) {
                auto *no = new QTableWidgetItem(list[i].table);
                // The table number is the key handed to setTable() and removeTable(), so only the
                // seats may be edited; a changed number would address another table.
                no->setFlags(no->flags() & ~Qt::ItemIsEditable);
                tables_->setItem(i, 0, no);
                tables_->setItem(i, 1, new QTableWidgetItem(QString::number(list[i].seats)));
            }
        });
    filling_ = false;
}

// The whole row is collected into r whichever cell was edited, and before the reload, which
// destroys the items. Flags accept any number other than 0: typing 2 under "Aktif" gives true,
// which the grid writes as "1".
void TFRestMasa::restaurantEdited(int row)
{
    Restaurant r;
    r.id = restaurants_->item(row, 0) ? restaurants_->item(row, 0)->data(Qt::UserRole).toLongLong()
                                      : 0;
    r.name = textOf(restaurants_, row, 0);
    r.capacity = intOf(restaurants_, row, 1);
    r.tables = intOf(restaurants_, row, 2);
    r.active = intOf(restaurants_, row, 3) != 0;
    r.closedDay = intOf(restaurants_, row, 4);
    r.order = intOf(restaurants_, row, 5);
    r.childrenAccepted = intOf(restaurants_, row, 6) != 0;
    guarded([&] { book_.updateRestaurant(r); });
    readRestaurants(r.id);
}

// Uses the same setTable() as addTable(): the number names the table and the second column gives
// its seats.
void TFRestMasa::tableEdited(int row)
{
    const qint64 rest = currentRestaurant();
    guarded([&] { book_.setTable(rest, textOf(tables_, row, 0), intOf(tables_, row, 1)); });
    readTables();
}

void TFRestMasa::addRestaurant()
{
    Restaurant r;
    r.name = QStringLiteral("YENİ RESTORAN");
    // Places the new restaurant last by count: with three rows it gets order 4.
    r.order = restaurants_->rowCount() + 1;
    // Stays 0 if the insert does not finish; readRestaurants(0) then keeps the present selection.
    qint64 id = 0;
    guarded([&] { id = book_.addRestaurant(r); });
    readRestaurants(id);
}

void TFRestMasa::removeRestaurant()
{
    // The id is read before the question, and without a restaurant the question is not asked.
    const qint64 rest = currentRestaurant();
    if (!rest || !g_.ui().AskConfirm(QStringLiteral("Emin misiniz ?")))
        return;
    guarded([&] { book_.removeRestaurant(rest); });
    readRestaurants();
}

void TFRestMasa::addTable(const QString &number, int seats)
{
    const qint64 rest = currentRestaurant();
    if (!rest)
        return;
    guarded([&] { book_.setTable(rest, number, seats); });
    readTables();
}

void TFRestMasa::removeTable()
{
    const qint64 rest = currentRestaurant();
    const int row = tables_->currentRow();
    // The checks run from left to right, so the user is asked only when there is a table to
    // remove.
    if (!rest || row < 0 || !g_.ui().AskConfirm(QStringLiteral("Emin misiniz ?")))
        return;
    guarded([&] { book_.removeTable(rest, textOf(tables_, row, 0)); });
    readTables();
}

} // namespace zadu
