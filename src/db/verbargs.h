#pragma once

// Option parsing shared by the command-line verbs of every library.

#include <QString>
#include <QStringList>

namespace zadu {

// The value after `name` in args, or def; both are removed from args.
inline QString TakeOption(QStringList &args, const QString &name, const QString &def = QString())
{
    const qsizetype i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return def;
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

// True when the flag was present; every occurrence is removed from args.
inline bool TakeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

} // namespace zadu
