/*
 * Builds a grid of touch buttons from a list of captioned actions and remembers the one pressed. A
 * touch goes through press(), which checks the right, keeps the action and closes the dialog
 * without running it. The caller fetches it with chosen() afterwards.
 */
#include "TFOpsiyon.h"

#include "check/session.h"
#include "touchstyle.h"
#include "touchwidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFOpsiyon::TFOpsiyon(const QString &title, const QList<Item> &items, Rights &rights,
                     QWidget *parent)
    : QDialog(parent)
    , items_(items)
    , rights_(rights)
{
    setObjectName(QStringLiteral("TFOpsiyon"));
    setWindowTitle(title);
    auto *v = new QVBoxLayout(this);
    auto *head = new QLabel(title, this);
    setTouchFont(head, 18, true);
    head->setAlignment(Qt::AlignCenter);
    v->addWidget(head);
    auto *g = new QGridLayout;
    g->setSpacing(6);
    const int cols = 3;
    // Filled row by row: with three columns, item 4 lands in row 1, column 1.
    for (int i = 0; i < items_.size(); ++i) {
        // Long captions ("Adisyonu Tekrar Yazdir") wrap or shrink to fit the button.
        auto *b = new TouchButton(items_[i].caption, this);
        b->setMinimumSize(200, kTouch);
        b->setFocusPolicy(Qt::NoFocus);
        setTouchFont(b, 14, true);
        connect(b, &QPushButton::clicked, this, [this, i] { press(items_[i].caption); });
        g->addWidget(b, i / cols, i % cols);
    }
    v->addLayout(g);
    auto *cancel = makeTouchButton(QStringLiteral("Vazgeç"), this, 200, kTouch, 14);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(cancel, 0, Qt::AlignRight);
}

bool TFOpsiyon::press(const QString &caption)
{
    // The first item with the caption decides, so captions must differ within one dialog. A
    // refused right leaves the dialog open with nothing chosen.
    for (const Item &it : items_) {
        if (it.caption != caption)
            continue;
        if (!it.right.isEmpty() && !rights_.hasOperationRight(it.right))
            return false;
        chosen_ = it.fn;
        accept();
        return true;
    }
    return false;
}

} // namespace zadu
