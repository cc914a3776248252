/*
 * Looks up a user's rights level in the database and sets the name under which the gateway records
 * audited changes.
 */
#include "session.h"

#include "db/gateway.h"

#include <cmath>

namespace zadu {

// An unknown user, a failed query and a stored 0 all give level 7, so callers never receive 0.
int RightsLevelFor(Gateway &g, const QString &userCode)
{
    const QString user = g.dialect().q(QStringLiteral("USER"));
    auto r = g.OpenQueryOn(QStringLiteral("SELECT YETKISI FROM ") + user + QStringLiteral(" WHERE UPPER(KODU) = UPPER(?)"),
                           {userCode});
    if (!r || r->isEmpty())
        return 7;
    r->first();
    const int level = int(std::lround(r->num(QStringLiteral("YETKISI"))));
    return level == 0 ? 7 : level;
}

// The name looks like "ADMIN (KASA1)", user and computer. When logging is off, the empty name
// replaces one set earlier.
void SetAuditUser(Gateway &g, const QString &userName)
{
    if (g.ReadSetting(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1"))
        == QLatin1String("1"))
        g.setAuditUser(userName + QStringLiteral(" (") + g.host().computerName + QLatin1Char(')'));
    else
        g.setAuditUser(QString());
}

} // namespace zadu
