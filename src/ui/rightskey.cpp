#include "rightskey.h"

#include "TFStdList.h"
#include "userscreens.h"

#include "login/passwords.h"

#include <QKeyEvent>
#include <QWidget>

namespace zadu {

RightsKeyFilter::RightsKeyFilter(Gateway &g, Session &s, ScreenRights &rights, QObject *parent)
    : QObject(parent)
    , g_(g)
    , s_(s)
    , rights_(rights)
{
}

bool RightsKeyFilter::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(e);
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (key->key() != Qt::Key_Y || key->isAutoRepeat() || !(mods & Qt::ControlModifier) || !(mods & Qt::AltModifier))
        return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return false;
    QWidget *screen = w->window();
    if (qobject_cast<TFStdList *>(screen))
        return false;
    // The key is taken here, so the widgets on its way up do not see it a second time.
    if (AskSystemPassword(g_))
        OpenRightsScreen(g_, s_, rights_, screen->windowTitle(), screen);
    return true;
}

} // namespace zadu
