/*
 * Reads the record dialog's choice lists and notes as UTF-8 text, and writes them through
 * QSaveFile, which leaves an existing file untouched until commit() succeeds. The callers supply
 * the path together with the built-in entries.
 */
#include "listfiles.h"

#include <QFile>
#include <QSaveFile>

namespace zadu {

QStringList builtInStatuses()
{
    return {QStringLiteral("Kesin"), QStringLiteral("Opsiyonlu"), QStringLiteral("Bekleme")};
}

QStringList builtInAgencies()
{
    return {QStringLiteral("Direkt"), QStringLiteral("Resepsiyon"),
            QStringLiteral("Misafir İlişkileri")};
}

QStringList builtInTransports()
{
    return {QStringLiteral("Yürüyerek"), QStringLiteral("Servis"), QStringLiteral("Taksi")};
}

QStringList LoadListFile(const QString &path, const QStringList &builtIn)
{
    QFile f(path);
    if (!f.exists()) {
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            out.write((builtIn.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            out.commit();
        }
        return builtIn;
    }
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return builtIn;
    QStringList out;
    // Blank lines are dropped, so the newline written after the last entry adds no empty item. A
    // file that exists but holds nothing gives an empty list, not the built-in one.
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString item = line.trimmed();
        if (!item.isEmpty())
            out << item;
    }
    return out;
}

QString LoadNotes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool SaveNotes(const QString &path, const QString &text)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    out.write(text.toUtf8());
    // commit() returns false after a failed write() as well, so that one result covers both.
    return out.commit();
}

} // namespace zadu
