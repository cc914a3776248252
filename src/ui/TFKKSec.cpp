/*
 * Shows the card types as checkable buttons and returns the code of the confirmed one. The button
 * ids in group_ are indexes into types_, which is how save() gets from the marked button back to
 * its type.
 */
#include "TFKKSec.h"

#include "touchstyle.h"

#include "db/ui.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFKKSec::TFKKSec(const QList<CardType> &types, Ui &ui, QWidget *parent)
    : QDialog(parent)
    , types_(types)
    , ui_(ui)
    , group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TFKKSec"));
    setWindowTitle(QStringLiteral("Kredi Kartını Seçiniz"));
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // 4 columns by 6 rows; further types do not fit the screen and are left out.
    for (int i = 0; i < types_.size() && i < 24; ++i) {
        auto *b = new QPushButton(types_[i].name, this);
        b->setCheckable(true);
        b->setMinimumSize(150, 60);
        // The id is the index into types_; type 5 sits in row 1, column 1.
        group_->addButton(b, i);
        grid->addWidget(b, i / 4, i % 4);
    }
    root->addLayout(grid);
    QPushButton *save = addDialogButtons(*this, *root, QStringLiteral("&Kaydet")).ok;
    connect(save, &QPushButton::clicked, this, &TFKKSec::save);
}

QList<QAbstractButton *> TFKKSec::typeButtons() const
{
    return group_->buttons();
}

void TFKKSec::save()
{
    // checkedId is -1 while no button is marked, and the dialog then stays open.
    const int i = group_->checkedId();
    if (i < 0 || i >= types_.size())
        return;
    if (!ui_.ShowPosMessage(types_[i].name + QStringLiteral(" Seçtiniz ; Lütfen Onaylayınız"), true,
                            20))
        return;
    // Set only after the confirmation, so a refusal leaves the chosen code as it was.
    chosen_ = types_[i].code;
    accept();
}

} // namespace zadu
