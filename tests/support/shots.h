#pragma once

// Pictures of the screens under test, for a person to look at: saved as
// $ZADU_SHOTS/<name>.png, or not at all when ZADU_SHOTS is unset.

#include <QDir>
#include <QString>
#include <QWidget>

namespace zadu::test {

inline void saveShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZADU_SHOTS");
    if (dir.isEmpty() || !w)
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline void saveShot(QWidget &w, const QString &name)
{
    saveShot(&w, name);
}

} // namespace zadu::test
