/*
 * Shows the logged calls of the delivery orders in a table that cannot be edited. refresh() does
 * all the loading: it runs once when the dialog is built and again on "&Yenile", replacing the
 * rows with what orders_.calls() returns at that moment.
 */
#include "TFGelenAramalar.h"

#include "delivery/deliveryorders.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFGelenAramalar::TFGelenAramalar(DeliveryOrders &orders, QWidget *parent)
    : QDialog(parent)
    , orders_(orders)
{
    setWindowTitle(QStringLiteral("Gelen Aramalar"));
    list_ = new QTableWidget;
    list_->setObjectName(QStringLiteral("calls"));
    list_->setColumnCount(5);
    list_->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Saat"),
                                      QStringLiteral("Aranan No"), QStringLiteral("Ünvanı"),
                                      QStringLiteral("Adres")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    auto *again = new QPushButton(QStringLiteral("&Yenile"));
    auto *close = new QPushButton(QStringLiteral("&Kapat"));
    connect(again, &QPushButton::clicked, this, &TFGelenAramalar::refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(again);
    row->addWidget(close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(list_);
    lay->addLayout(row);
    resize(760, 480);
    // Comes after the table is set up, because refresh() fills columns that must exist by then.
    refresh();
}

void TFGelenAramalar::refresh()
{
    const QList<CallLogRow> rows = orders_.calls();
    const QLocale tr(QLocale::Turkish);
    // Sized first, since setItem() needs an existing row; surplus rows of an earlier, longer list
    // are removed here.
    list_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const CallLogRow &c = rows[i];
        // The order must match the five header labels. A call at 9:07:03 gives "09:07:03" in the
        // second column.
        const QStringList cells {tr.toString(c.at.date(), QStringLiteral("dd.MM.yyyy")),
                                 c.at.time().toString(QStringLiteral("HH:mm:ss")), c.number, c.name,
                                 c.address};
        // The table owns its items and deletes the old one when a cell is set again, so repeated
        // refreshes do not pile them up.
        for (int k = 0; k < cells.size(); ++k)
            list_->setItem(i, k, new QTableWidgetItem(cells[k]));
    }
    list_->resizeColumnsToContents();
}

} // namespace zadu
