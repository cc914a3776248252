/*
 * GoogleTest finds these overloads by argument-dependent lookup and prints quoted text, one list
 * element per line.
 */
#pragma once

// Readable QString values in test failure messages.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    QString v = s;
    // ESC becomes the four characters \x1b, which later passes leave alone.
    for (int i = 0; i < v.size(); ++i)
        if (v[i].unicode() < 32)
            v.replace(i, 1, QStringLiteral("\\x%1").arg(v[i].unicode(), 2, 16, QLatin1Char('0')));
    *os << '"' << v.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\n";
    for (const QString &s : l) {
        PrintTo(s, os);
        *os << "\n";
    }
    *os << "}";
}
