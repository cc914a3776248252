/*
 * Runs a pane's handler with its errors turned into messages, and makes the labels and amounts
 * that the main window's panes share.
 */
#include "mainpanes.h"
#include "screenhelpers.h"

#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"

#include <QLabel>

namespace zadu {

void MainContext::guarded(const std::function<void()> &fn) const
{
    runShowingErrors(db, fn, StopShown::PosMessage, SqlShown::Reported);
}

namespace mainpane {

QLabel *valueLabel(QWidget *parent, const char *name, int pt)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    setTouchFont(l, pt, true);
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    setTouchFont(l, 11);
    l->setStyleSheet(QStringLiteral("color:#546e7a"));
    return l;
}

QString money(double v)
{
    // QString::number ignores the locale, so 1234.5 gives "1234.50", with a point and no thousands
    // separator.
    return QString::number(v, 'f', 2);
}

} // namespace mainpane

} // namespace zadu
