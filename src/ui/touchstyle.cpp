#include "touchstyle.h"

#include "touchwidgets.h"

namespace zadu {

void setTouchFont(QWidget *w, int pt, bool bold)
{
    QFont f = w->font();
    f.setPointSize(pt);
    f.setBold(bold);
    w->setFont(f);
}

QPushButton *makeTouchButton(const QString &text, QWidget *parent, int minWidth, int minHeight,
                             int pointSize, TouchCaption caption)
{
    QPushButton *b = caption == TouchCaption::Wrap ? new TouchButton(text, parent)
                                                   : new QPushButton(text, parent);
    b->setMinimumSize(minWidth, minHeight);
    b->setFocusPolicy(Qt::NoFocus);
    setTouchFont(b, pointSize, true);
    return b;
}

} // namespace zadu
