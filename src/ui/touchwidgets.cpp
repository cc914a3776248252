#include "touchwidgets.h"

namespace zadu {

QPushButton *makeTouchButton(const QString &text, QWidget *parent, int minWidth)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumSize(minWidth, kLoginTouchSize);
    b->setFocusPolicy(Qt::NoFocus);
    setTouchFont(b, kLoginFontPt, true);
    return b;
}

void setTouchFont(QWidget *w, int pt, bool bold)
{
    QFont f = w->font();
    f.setPointSize(pt);
    f.setBold(bold);
    w->setFont(f);
}

} // namespace zadu
