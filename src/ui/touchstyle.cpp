/*
 * Sets touch fonts and builds the push buttons and dialog foot rows. addDialogButtons makes its
 * buttons through makeTouchButton, which sets the font through setTouchFont, so a change to the
 * focus rule or the font handling reaches the dialogs as well.
 */
#include "touchstyle.h"

#include "touchwidgets.h"

#include <QBoxLayout>
#include <QDialog>

namespace zadu {

void setTouchFont(QWidget *w, int pt, bool bold)
{
    // Starts from the widget's own font, so that family and style stay as they are.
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
    // A touch thus leaves the keyboard focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    setTouchFont(b, pointSize, true);
    return b;
}

DialogButtons addDialogButtons(QDialog &dialog, QBoxLayout &layout, const QString &okCaption,
                               int minWidth, int minHeight, const QString &cancelCaption,
                               std::function<void()> onCancel, int pointSize)
{
    DialogButtons b;
    b.row = new QHBoxLayout;
    b.ok = makeTouchButton(okCaption, &dialog, minWidth, minHeight, pointSize);
    b.ok->setObjectName(QStringLiteral("ok"));
    b.cancel = makeTouchButton(cancelCaption, &dialog, minWidth, minHeight, pointSize);
    b.cancel->setObjectName(QStringLiteral("vazgec"));
    b.row->addStretch(1);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    // The row has no parent until here; the layout takes ownership of it.
    layout.addLayout(b.row);
    if (onCancel)
        QObject::connect(b.cancel, &QPushButton::clicked, &dialog, std::move(onCancel));
    else
        QObject::connect(b.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return b;
}

} // namespace zadu
