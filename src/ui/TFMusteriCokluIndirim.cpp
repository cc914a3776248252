#include "TFMusteriCokluIndirim.h"

#include "screenhelpers.h"

#include "db/gateway.h"
#include "touchstyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFMusteriCokluIndirim::TFMusteriCokluIndirim(Gateway &db, CheckDiscounts &discounts,
                                             QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , discounts_(discounts)
{
    setWindowTitle(QStringLiteral("Müşteri Çoklu İndirim Uygulama"));
    setObjectName(QStringLiteral("TFMusteriCokluIndirim"));
    auto *v = new QVBoxLayout(this);
    rows_ = new QTableWidget(0, 4, this);
    rows_->setObjectName(QStringLiteral("customerRows"));
    rows_->setHorizontalHeaderLabels(
        {QStringLiteral("Müşteri Adı"), QStringLiteral("İndirim Oranı"),
         QStringLiteral("İndirim Tutarı"), QStringLiteral("Kuver Sayısı")});
    rows_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setMaximumHeight(180);
    v->addWidget(rows_);
    auto *nav = new QHBoxLayout;
    QPushButton *del = makeTouchButton(QStringLiteral("Satırı Sil"), this, 120, kTouchCompact, 13);
    nav->addWidget(del);
    nav->addStretch();
    v->addLayout(nav);
    connect(del, &QPushButton::clicked, this, [this] {
        const int r = rows_->currentRow();
        if (r < 0 || r >= rowData_.size())
            return;
        discounts_.removeCustomerRow(rowData_[r].id);
        reloadRows();
    });

    // Letter tabs: " ", A … Z with X, without Q and W, and "Sil".
    auto *letters = new QHBoxLayout;
    letters->setSpacing(2);
    QStringList keys {QStringLiteral(" ")};
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q' && c != 'W')
            keys << QString(QLatin1Char(c));
    keys << QStringLiteral("Sil");
    for (const QString &k : keys) {
        QPushButton *b = makeTouchButton(k, this, k.size() > 1 ? 48 : 28, kTouchCompact, 12);
        b->setObjectName(QStringLiteral("letter_") + k.trimmed());
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, k] { letter(k); });
        letters->addWidget(b);
    }
    v->addLayout(letters);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    tileArea_ = new QWidget;
    tileGrid_ = new QGridLayout(tileArea_);
    tileGrid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(tileArea_);
    v->addWidget(scroll, 1);

    QPushButton *save = addDialogButtons(*this, *v, QStringLiteral("&Kaydet"), 140, kTouchDialog,
                                         QStringLiteral("&Vazgeç"), {}, 14)
                            .ok;
    connect(save, &QPushButton::clicked, this, [this] {
        if (discounts_.applyCustomers())
            accept();
    });
    reloadRows();
    showCustomers();
    resize(900, 640);
}

QPushButton *TFMusteriCokluIndirim::button(const QString &caption) const
{
    return buttonByCaption(this, caption);
}

void TFMusteriCokluIndirim::reloadRows()
{
    rowData_ = discounts_.customerRows();
    rows_->setRowCount(int(rowData_.size()));
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    for (int i = 0; i < rowData_.size(); ++i) {
        const CheckDiscounts::CustomerRow &r = rowData_[i];
        rows_->setItem(i, 0, new QTableWidgetItem(r.name));
        rows_->setItem(i, 1, new QTableWidgetItem(QString::number(r.rate)));
        rows_->setItem(i, 2, new QTableWidgetItem(tr.toString(r.amount, 'f', 0)));
        rows_->setItem(i, 3, new QTableWidgetItem(QString::number(r.persons)));
    }
}

void TFMusteriCokluIndirim::letter(const QString &key)
{
    if (key == QLatin1String(" "))
        return;
    if (key == QLatin1String("Sil")) {
        search_.clear();
    } else {
        if (search_ == QLatin1String("1"))
            search_.clear();
        search_ += key;
    }
    showCustomers();
}

void TFMusteriCokluIndirim::showCustomers()
{
    for (QPushButton *b : tiles_)
        b->deleteLater();
    tiles_.clear();
    // Every customer by name; the search text is matched literally at the start.
    int n = 0;
    for (const CheckDiscounts::Customer &c : discounts_.allCustomers()) {
        const QString &name = c.name;
        if (!search_.isEmpty() && !name.startsWith(search_, Qt::CaseInsensitive))
            continue;
        const qint64 id = c.id;
        QPushButton *b = makeTouchButton(name + QStringLiteral("\n% ") + QString::number(c.rate),
                                         tileArea_, 150, 60, 12, TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("customer_") + QString::number(id));
        connect(b, &QPushButton::clicked, this, [this, id] {
            if (discounts_.addCustomer(id))
                reloadRows();
        });
        tileGrid_->addWidget(b, n / 5, n % 5);
        tiles_ << b;
        ++n;
    }
}

} // namespace zadu
