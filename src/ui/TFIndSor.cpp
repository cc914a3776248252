#include "TFIndSor.h"

#include "screenhelpers.h"

#include "touchstyle.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFIndSor::TFIndSor(CheckDiscounts &discounts, QWidget *parent)
    : QDialog(parent)
    , discounts_(discounts)
{
    setWindowTitle(QStringLiteral("Ind Sor"));
    setObjectName(QStringLiteral("TFIndSor"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    card_ = new QLineEdit(this);
    card_->setObjectName(QStringLiteral("cardNo"));
    for (QLineEdit *e : {name_, card_}) {
        e->setMinimumHeight(kTouchCompact);
        setTouchFont(e, 16);
        connect(e, &QLineEdit::returnPressed, this, &TFIndSor::search);
    }
    form->addRow(QStringLiteral("Adı"), name_);
    form->addRow(QStringLiteral("Kart No"), card_);
    v->addLayout(form);
    connect(card_, &QLineEdit::textEdited, this, [this] { name_->clear(); });
    // Kept from the suite's screen; the search does not use it.
    auto *reservations = new QCheckBox(QStringLiteral("Sadece Rezer&vasyondan Ara"), this);
    v->addWidget(reservations);

    QStringList keys {QStringLiteral("SİL")};
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q' && c != 'X')
            keys << QString(QLatin1Char(c));
    keys << QStringLiteral("Ç") << QStringLiteral("İ") << QStringLiteral("Ö") << QStringLiteral("Ş")
         << QStringLiteral("Ü") << QStringLiteral("SİL");
    auto *pad = new QGridLayout;
    pad->setSpacing(3);
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton *b = makeTouchButton(keys[i], this, 44, kTouchCompact, 14);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, k = keys[i]] {
            if (k == QLatin1String("SİL"))
                name_->clear();
            else
                name_->setText(name_->text() + k);
        });
        pad->addWidget(b, i / 11, i % 11);
    }
    v->addLayout(pad);

    list_ = new QTableWidget(0, 3, this);
    list_->setObjectName(QStringLiteral("members"));
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("Adı"), QStringLiteral("Kart No"), QStringLiteral("İndirim %")});
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(list_, 1);

    const DialogButtons buttons
        = addDialogButtons(*this, *v, QStringLiteral("&İndirimi Adisyona Aktar"), 140, kTouchDialog,
                           QStringLiteral("&Vazgeç"), {}, 14);
    QPushButton *apply = buttons.ok;
    apply->setMinimumWidth(240);
    QPushButton *find = makeTouchButton(QStringLiteral("Uye Sor"), this, 140, kTouchDialog, 14);
    buttons.row->insertWidget(0, find);
    connect(find, &QPushButton::clicked, this, &TFIndSor::search);
    connect(apply, &QPushButton::clicked, this, [this] {
        const int r = list_->currentRow();
        const qint64 id = (r >= 0 && r < found_.size()) ? found_[r].id : 0;
        accept();
        if (id != 0)
            discounts_.applyMember(id);
    });
    resize(760, 600);
}

QPushButton *TFIndSor::button(const QString &caption) const
{
    return buttonByCaption(this, caption);
}

void TFIndSor::search()
{
    QString name = name_->text(), card = card_->text();
    if (name.trimmed().isEmpty() && card.trimmed().isEmpty()) {
        name = lastName_;
        card = lastCard_;
    }
    lastName_ = name;
    lastCard_ = card;
    found_ = discounts_.findMembers(name, card);
    list_->setRowCount(int(found_.size()));
    for (int i = 0; i < found_.size(); ++i) {
        list_->setItem(i, 0, new QTableWidgetItem(found_[i].name));
        list_->setItem(i, 1, new QTableWidgetItem(found_[i].cardNo));
        list_->setItem(i, 2, new QTableWidgetItem(QString::number(found_[i].rate)));
    }
    if (!found_.isEmpty())
        list_->setCurrentCell(0, 0);
}

} // namespace zadu
