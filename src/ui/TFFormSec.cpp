/*
 * Lets the user pick a print template: the constructor lists the names that templateNames() gives
 * for the home directory, and chosen() returns the selected one after the dialog is accepted by
 * button or double click. With the design right, "+" opens the selected template in the editor
 * without closing the dialog.
 */
#include "TFFormSec.h"

#include "TFCikti.h"
#include "db/gateway.h"
#include "login/passwords.h"
#include "printing/printers.h"
#include "printing/templatefiles.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFFormSec::TFFormSec(Gateway &g, Printing &printing, bool canDesign, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , printing_(printing)
{
    setObjectName(QStringLiteral("TFFormSec"));
    setWindowTitle(QStringLiteral("Formu Seçiniz"));
    auto *v = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->addItems(templateNames(g_.home()));
    // Selecting the first row lets the user accept at once; an empty list has no current item.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    v->addWidget(list_);
    auto *h = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("+"), this);
    add_->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    add_->setEnabled(canDesign);
    auto *ok = new QPushButton(QStringLiteral("Seçili Olanı &Hazırla"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    for (QPushButton *b : {add_, ok, cancel})
        b->setMinimumHeight(40);
    h->addWidget(add_);
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(add_, &QPushButton::clicked, this, [this] {
        // The list holds bare names, so the path is built under "Tsr/" in the home directory;
        // without a selection nothing is opened.
        if (const QListWidgetItem *it = list_->currentItem())
            printing_.openInEditor(g_.homePath(QStringLiteral("Tsr/") + it->text()));
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 420);
}

QString TFFormSec::chosen() const
{
    const QListWidgetItem *it = list_->currentItem();
    // An empty list gives an empty string even after accepting, so the caller must check for it.
    return it ? it->text() : QString();
}

} // namespace zadu
