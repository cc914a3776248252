#pragma once

// Sizes and fonts of the main screen and its dialogs: touch targets of at least about
// one centimetre and fonts readable at arm's length.

#include <QFont>
#include <QPushButton>

namespace zadu::mainstyle {

constexpr int kTouch = 52;

inline void font(QWidget *w, int pt, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(pt);
    f.setBold(bold);
    w->setFont(f);
}

inline QPushButton *button(const QString &text, QWidget *parent, int minWidth = kTouch)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumSize(minWidth, kTouch);
    b->setFocusPolicy(Qt::NoFocus);
    font(b, 14, true);
    return b;
}

} // namespace zadu::mainstyle
