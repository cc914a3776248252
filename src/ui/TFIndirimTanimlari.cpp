/*
 * Lets the user pick a discount definition and give a reason for it, by keyboard or by touch keys.
 * The constructor loads the offered definitions into defs_ and lists their names in the same
 * order, so the selected row is the index of the definition handed to CheckDiscounts. The dialog
 * closes as accepted only when CheckDiscounts takes the choice; removing the chosen definition
 * leaves it open.
 */
#include "TFIndirimTanimlari.h"

#include "screenhelpers.h"

#include "touchstyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFIndirimTanimlari::TFIndirimTanimlari(CheckDiscounts &discounts, QWidget *parent)
    : QDialog(parent)
    , discounts_(discounts)
{
    setWindowTitle(QStringLiteral("İndirim Tanımları"));
    setObjectName(QStringLiteral("TFIndirimTanimlari"));
    auto *v = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("definitions"));
    setTouchFont(list_, 16);
    // defs_ is read once, when the dialog opens, and must keep the order of the list lines.
    defs_ = discounts_.offeredDefinitions();
    for (const CheckDiscounts::Definition &d : defs_)
        list_->addItem(d.name);
    if (!defs_.isEmpty())
        list_->setCurrentRow(0);
    v->addWidget(list_);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Sebep"), this));
    reason_ = new QLineEdit(this);
    reason_->setObjectName(QStringLiteral("reason"));
    reason_->setMaxLength(100);
    reason_->setMinimumHeight(kTouchCompact);
    setTouchFont(reason_, 16);
    row->addWidget(reason_);
    v->addLayout(row);

    // The on-screen keyboard: letters without Q and W, the Turkish letters, digits.
    QStringList keys;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q' && c != 'W')
            keys << QString(QLatin1Char(c));
    keys << QStringLiteral("Ç") << QStringLiteral("İ") << QStringLiteral("Ö") << QStringLiteral("Ş")
         << QStringLiteral("Ü");
    for (char c = '0'; c <= '9'; ++c)
        keys << QString(QLatin1Char(c));
    keys << QStringLiteral("SİL");
    auto *pad = new QGridLayout;
    pad->setSpacing(3);
    // Twelve keys to a row. The 24 letters, 5 Turkish letters, 10 digits and the last key make 40,
    // so the last one, i = 39, lands in row 3, column 3.
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton *b = makeTouchButton(keys[i], this, 44, kTouchCompact, 14);
        // Without focus of its own, a key leaves the cursor in the reason field. Letters and
        // digits are appended at the end of the text, wherever the cursor stands.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, k = keys[i]] {
            if (k == QLatin1String("SİL"))
                reason_->setText(reason_->text().chopped(reason_->text().isEmpty() ? 0 : 1));
            else
                reason_->setText(reason_->text() + k);
        });
        pad->addWidget(b, i / 12, i % 12);
    }
    v->addLayout(pad);

    auto *buttons = new QHBoxLayout;
    QPushButton *choose
        = makeTouchButton(QStringLiteral("İndirimi Seç"), this, 160, kTouchDialog, 14);
    QPushButton *remove
        = makeTouchButton(QStringLiteral("İndirimi Sil"), this, 160, kTouchDialog, 14);
    QPushButton *cancel = makeTouchButton(QStringLiteral("Vazgeç"), this, 140, kTouchDialog, 14);
    buttons->addWidget(choose);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(choose, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when no definition is offered, and nothing is chosen then.
        const int i = list_->currentRow();
        if (i < 0 || i >= defs_.size())
            return;
        // A refused choice keeps the dialog open and puts the cursor into the reason, ready to be
        // completed.
        if (discounts_.chooseDefinition(defs_[i], reason_->text()))
            accept();
        else
            reason_->setFocus();
    });
    connect(remove, &QPushButton::clicked, this, [this] { discounts_.removeDefinition(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 560);
}

QPushButton *TFIndirimTanimlari::button(const QString &caption) const
{
    return buttonByCaption(this, caption);
}

} // namespace zadu
