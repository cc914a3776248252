/*
 * Holds the SQL fragments and value conversions that differ between SQLite and PostgreSQL. Values
 * pass through bindValue on their way into a statement and through readValue on the way out. The
 * set of datetime column names is shared by all Dialect objects behind a mutex and must be filled
 * before rows are read, or SQLite dates stay text.
 */
#include "dialect.h"

#include <QDateTime>
#include <QMutex>
#include <QRegularExpression>

namespace zadu {

namespace {
// A static inside a function is built on first use, so columns can be registered while other
// static objects are still being set up.
QSet<QString> &dateTimeColumns()
{
    static QSet<QString> s;
    return s;
}
QMutex &dateTimeMutex()
{
    static QMutex m;
    return m;
}
} // namespace

QString Dialect::limit(int n)
{
    return n > 0 ? QStringLiteral(" LIMIT %1").arg(n) : QString();
}

// SQLite holds a datetime as text, whose first ten characters are the day: "2024-05-01 13:20:00"
// gives "2024-05-01".
QString Dialect::dayOf(const QString &expr) const
{
    if (isSqlite())
        return QStringLiteral("substr(%1,1,10)").arg(expr);
    return QStringLiteral("CAST(%1 AS DATE)").arg(expr);
}

// Both sides are cut to the day first, so hours do not count: from 1 May 23:00 to 3 May 01:00 is
// 2. The result is negative when b is earlier.
QString Dialect::daysBetween(const QString &a, const QString &b) const
{
    if (isSqlite())
        return QStringLiteral("CAST(julianday(substr(%2,1,10)) - julianday(substr(%1,1,10)) AS INTEGER)")
            .arg(a, b);
    return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(a, b);
}

QString Dialect::toText(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS %2)").arg(expr, isSqlite() ? QStringLiteral("TEXT")
                                                                 : QStringLiteral("VARCHAR"));
}

QString Dialect::toInt(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS %2)").arg(expr, isSqlite() ? QStringLiteral("INTEGER")
                                                                 : QStringLiteral("BIGINT"));
}

QString Dialect::isoDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// An invalid value and a null date become a null variant, which is bound as NULL.
QVariant Dialect::bindValue(const QVariant &v) const
{
    if (!v.isValid())
        return QVariant(QMetaType::fromType<QString>());
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        if (v.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return isoDateTime(v.toDateTime());
    case QMetaType::QDate:
        if (v.isNull())
            return QVariant(QMetaType::fromType<QString>());
        // The added midnight gives a date the same text form as isoDateTime, so comparing texts in
        // SQLite keeps the order of time.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // An empty text is stored as empty, not as NULL; NULL is an invalid QVariant.
        return v.isNull() ? QVariant(QStringLiteral("")) : v;
    default:
        return v;
    }
}

QVariant Dialect::readValue(const QString &column, const QVariant &v) const
{
    if (v.isNull())
        return v;
    if (v.metaType().id() == QMetaType::QString && isDateTimeColumn(column)) {
        const QString s = v.toString();
        if (s.size() >= 10) {
            // Cutting to 19 characters drops fractions of a second, which this format would not
            // accept.
            QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // A text with only the day, such as "2024-05-01", becomes midnight of that day.
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            if (!dt.isValid())
                dt = QDateTime::fromString(s, Qt::ISODate);
            if (dt.isValid())
                return dt;
        }
        return v;
    }
    // Callers thus get a QDateTime for a plain DATE column too.
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

void Dialect::registerDateTimeColumn(const QString &name)
{
    QMutexLocker l(&dateTimeMutex());
    dateTimeColumns().insert(name.toUpper());
}

// Does not change the case of the name; a name in lower case is not found, because the set holds
// upper case.
bool Dialect::isDateTimeColumn(const QString &upperName)
{
    QMutexLocker l(&dateTimeMutex());
    return dateTimeColumns().contains(upperName);
}

} // namespace zadu
