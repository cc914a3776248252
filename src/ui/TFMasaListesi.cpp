/*
 * Offers a new table, waiter and number of persons for the check held by the TFDM, one tab for
 * each. The constructor reads the tables and waiters once and selects the check's present ones
 * where they are listed. change() gathers the choices into a TableTransfer::Change, and onayla()
 * accepts once at least one of them is set. Nothing is written to the check here.
 */
#include "TFMasaListesi.h"

#include "check/tfdm.h"
#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "touchstyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zadu {

TFMasaListesi::TFMasaListesi(Gateway &g, TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , ops_(g, dm.login())
{
    setWindowTitle(QStringLiteral("Masa Listesi"));
    auto *v = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    setTouchFont(pages_, 14, true);
    v->addWidget(pages_);

    auto *tablesPage = new QWidget(pages_);
    auto *tv = new QVBoxLayout(tablesPage);
    auto *prompt = new QLabel(QStringLiteral("Yeni Masa Noyu Seçiniz :"), tablesPage);
    setTouchFont(prompt, 14, true);
    tv->addWidget(prompt);
    tables_ = new QListWidget(tablesPage);
    tables_->setObjectName(QStringLiteral("tables"));
    tables_->setViewMode(QListView::IconMode);
    tables_->setGridSize(QSize(90, 60));
    tables_->setResizeMode(QListView::Adjust);
    setTouchFont(tables_, 16, true);
    tv->addWidget(tables_);
    // Drops everything from the first slash, so a check on "12/1" selects table "12" in the list.
    const QString current = dm.tableNo().section(QLatin1Char('/'), 0, 0);
    for (const QString &t : ops_.departmentTables(dm.login().department)) {
        tables_->addItem(t);
        if (t == current)
            tables_->setCurrentRow(tables_->count() - 1);
    }
    pages_->addTab(tablesPage, QStringLiteral("Masalar"));

    waiters_ = new QListWidget(pages_);
    waiters_->setObjectName(QStringLiteral("waiters"));
    setTouchFont(waiters_, 15);
    waiterItems_ = ops_.waiters();
    // The list shows names only; waiterItems_ keeps the same order, so change() can get the code
    // from the row number.
    for (const auto &w : waiterItems_) {
        waiters_->addItem(w.name);
        if (w.code == dm.header().str(QStringLiteral("GARSONKODU")))
            waiters_->setCurrentRow(waiters_->count() - 1);
    }
    pages_->addTab(waiters_, QStringLiteral("Garsonlar"));

    auto *personsPage = new QWidget(pages_);
    auto *pv = new QVBoxLayout(personsPage);
    persons_ = bigEdit(personsPage);
    persons_->setObjectName(QStringLiteral("persons"));
    pv->addWidget(persons_);
    pv->addWidget(makeDigitPad(personsPage, persons_, QLatin1Char(',')));
    pages_->addTab(personsPage, QStringLiteral("Kişi"));

    const DialogButtons row = addDialogButtons(*this, *v, QStringLiteral("&Onayla"), 160,
                                               kTouchLarge, QStringLiteral("&Vazgeç"));
    connect(row.ok, &QPushButton::clicked, this, [this] { onayla(); });
    resize(760, 560);
}

// A field left empty means that nothing was chosen for it. As the present table and waiter are
// preselected, an untouched dialog reports those again, not empty values.
TableTransfer::Change TFMasaListesi::change() const
{
    TableTransfer::Change c;
    c.persons = persons_->text().trimmed();
    if (tables_->currentItem())
        c.table = tables_->currentItem()->text();
    const int w = waiters_->currentRow();
    // Guards the index: the row is -1 when no waiter is current.
    if (w >= 0 && w < waiterItems_.size())
        c.waiter = waiterItems_[w].code;
    return c;
}

void TFMasaListesi::onayla()
{
    const TableTransfer::Change c = change();
    // One choice is enough: persons "4" with no table and no waiter is accepted, and only three
    // empty fields bring the message and keep the dialog open.
    if (c.persons.isEmpty() && c.table.isEmpty() && c.waiter.isEmpty()) {
        g_.ui().ShowPosMessage(QStringLiteral("Garson,Masa ve Kişi Belirlemediniz ..."), false, 16,
                               QStringLiteral("red"));
        return;
    }
    accept();
}

} // namespace zadu
