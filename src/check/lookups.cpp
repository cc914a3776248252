/*
 * Runs small read-only queries against the gateway passed in and keeps no state between calls. The
 * two list functions walk a row cursor and copy out text columns, so a query that yields no result
 * object gives the same empty list as one without rows. The number check counts matching rows
 * instead.
 */
#include "lookups.h"

#include "db/gateway.h"

namespace zadu {

QList<DepartmentEntry> DepartmentsOfKind(Gateway &g, const QString &kind)
{
    QList<DepartmentEntry> out;
    if (auto r = g.OpenQueryOn(
            QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE TUR = ? ORDER BY KODU"), {kind}))
        for (r->first(); !r->eof(); r->next())
            out << DepartmentEntry {r->str(QStringLiteral("KODU")), r->str(QStringLiteral("ADI"))};
    return out;
}

QStringList TableGroups(Gateway &g)
{
    QStringList out;
    if (auto r
        = g.OpenQueryOn(QStringLiteral("SELECT DISTINCT MASAGRUP FROM MASALAR ORDER BY MASAGRUP")))
        for (r->first(); !r->eof(); r->next())
            out << r->str(QStringLiteral("MASAGRUP"));
    return out;
}

bool TableNumberTaken(Gateway &g, const QString &department, const QString &tableNo,
                      qint64 exceptTableId)
{
    // Leaving out exceptTableId lets a table keep its own number.
    return g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = ? AND "
                                          "UPPER(MASANO) = UPPER(?) AND MASAID <> ?"),
                           {department, tableNo, exceptTableId})
        > 0;
}

} // namespace zadu
