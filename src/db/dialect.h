#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

namespace zadu {

enum class Engine { SQLite, PostgreSQL };

// The few differences between the two engines. Everything else is written in the
// common subset (COALESCE, ||, LIMIT, CASE, UNION ALL, bound values).
class Dialect
{
public:
    explicit Dialect(Engine e = Engine::SQLite)
        : engine(e)
    {
    }

    Engine engine;

    bool isSqlite() const { return engine == Engine::SQLite; }
    bool isPostgres() const { return engine == Engine::PostgreSQL; }
    QString name() const { return isSqlite() ? QStringLiteral("sqlite") : QStringLiteral("postgres"); }

    // Quoted identifier; used for names that are SQL keywords (USER, TABLE).
    static QString q(const QString &ident) { return QLatin1Char('"') + ident + QLatin1Char('"'); }
    // " LIMIT n", or nothing for n <= 0.
    static QString limit(int n);
    // The day part of a datetime expression, comparable with a bound QDate.
    QString dayOf(const QString &expr) const;
    // Whole number of days between two datetime expressions (b - a).
    QString daysBetween(const QString &a, const QString &b) const;
    // Expression turning a number or text into text.
    QString toText(const QString &expr) const;
    // CAST(expr AS an integer type)
    QString toInt(const QString &expr) const;

    // Converting values for binding and after reading.
    QVariant bindValue(const QVariant &v) const;
    QVariant readValue(const QString &column, const QVariant &v) const;

    // Columns of logical type datetime (filled by the schema registry). SQLite keeps
    // them as ISO text; the gateway turns them back into QDateTime when read.
    static void registerDateTimeColumn(const QString &name);
    static bool isDateTimeColumn(const QString &upperName);

    // Text form of a datetime as both engines store it.
    static QString isoDateTime(const QDateTime &dt);
};

} // namespace zadu
