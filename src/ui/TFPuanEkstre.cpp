/*
 * Copies a set of points rows into a read-only table and shows it with a single close button. All
 * the work happens in the constructor: each row becomes five cells, with dates and amounts turned
 * into text on the way. The rows are not kept, so a later change to them does not reach the table.
 */
#include "TFPuanEkstre.h"

#include "touchwidgets.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFPuanEkstre::TFPuanEkstre(const Rows &rows, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFPuanEkstre"));
    setWindowTitle(QStringLiteral("Para Puan Ekstre"));
    setTouchFont(this, 12);
    auto *root = new QVBoxLayout(this);
    grid_ = new QTableWidget(rows.count(), 5, this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Adisyon"),
                                      QStringLiteral("Puan"), QStringLiteral("Harcama")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(34);
    grid_->setAlternatingRowColors(true);
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    for (int i = 0; i < rows.count(); ++i) {
        // The lambda takes i by reference and is used only within its own pass of the loop.
        // setItem() hands the new item to the table, which deletes it.
        const auto cell = [&](int col, const QString &text, bool right) {
            auto *item = new QTableWidgetItem(text);
            if (right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(i, col, item);
        };
        // Date and time come from two separate columns; each is read as a date-time and only the
        // half needed is kept. A value that does not convert gives an empty cell.
        cell(0, rows.value(i, QStringLiteral("TARIH")).toDateTime().date().toString(QStringLiteral("dd.MM.yyyy")), false);
        cell(1, rows.value(i, QStringLiteral("SAAT")).toDateTime().time().toString(QStringLiteral("hh:mm:ss")), false);
        cell(2, rows.value(i, QStringLiteral("ADISYONFISCOUNTER")).toString(), true);
        // The Turkish locale groups with points and uses a decimal comma: 1234.5 becomes
        // "1.234,50". A value that is not a number shows as "0,00".
        cell(3, tr.toString(rows.value(i, QStringLiteral("PUAN")).toDouble(), 'f', 2), true);
        cell(4, tr.toString(rows.value(i, QStringLiteral("HARCAMA")).toDouble(), 'f', 2), true);
    }
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    root->addWidget(grid_, 1);
    QPushButton *close = makeTouchButton(QStringLiteral("&Kapat"), this, 140);
    close->setObjectName(QStringLiteral("Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    root->addLayout(bottom);
    resize(640, 480);
}

} // namespace zadu
