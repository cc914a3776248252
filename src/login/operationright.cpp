/*
 * Decides whether the session's waiter group may run a named operation, and lets another person's
 * password lift a refusal. HasOperationRight reads the group's row: a missing row is inserted as
 * allowed, a non-zero one passes, and zero hands AcceptOverridePassword to the dialog as its
 * check. That check repeats the lookup with the password owner's group and writes the audit row
 * before it accepts.
 */
#include "operationright.h"

#include "db/gateway.h"
#include "session.h"
#include "waiters.h"

namespace zadu {

namespace {
// YETKIVAR of the group's row, or nullopt when there is none. A failed lookup counts
// as no row (the gateway has reported it).
std::optional<int> groupRight(Gateway &g, int group, const QString &operation)
{
    // With duplicate rows for a group and operation, the lowest GYETKIID decides.
    auto r = g.OpenQueryOn(
        QStringLiteral(
            "SELECT YETKIVAR FROM GARSONGRUPYETKI WHERE GGRUPID = ? AND UPPER(ISLEMADI) = UPPER(?) "
            "ORDER BY GYETKIID"),
        {group, operation});
    if (!r || r->isEmpty())
        return std::nullopt;
    r->first();
    return int(r->integer(QStringLiteral("YETKIVAR")));
}
} // namespace

bool HasOperationRight(Gateway &g, Session &s, const QString &operation)
{
    const int group = s.waiterGroup.toInt();
    const auto right = groupRight(g, group, operation);
    if (!right) {
        // A name seen for the first time registers itself as allowed for the group.
        g.ExecuteSql(
            QStringLiteral(
                "INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (?, ?, 1)"),
            {group, operation});
        return true;
    }
    if (*right != 0)
        return true;
    // The lambda captures by reference, so it must not be called after this function returns.
    return g.ui().AskOverride(
        QString::fromUtf8(kOverrideText), operation,
        [&](const QString &typed) { return AcceptOverridePassword(g, s, operation, typed); });
}

bool AcceptOverridePassword(Gateway &g, Session &s, const QString &operation, const QString &typed)
{
    const QString password = CleanPassword(g, typed);
    const QList<Waiter> owners
        = FindWaitersBySecret(g, password, false, WaiterOrder::HighestGroupFirst);
    if (owners.isEmpty())
        return false;
    const Waiter &owner = owners.first();
    const auto right = groupRight(g, owner.group, operation);
    // Stricter than HasOperationRight: here a missing row refuses and a negative value fails.
    if (!right || *right <= 0)
        return false;
    const QString text = operation + QLatin1Char(' ') + s.userName + QStringLiteral(" İçin ")
        + owner.name + QStringLiteral(" Şifresini Kullandı");
    // Calling an unset std::function would throw, so the record stays empty then.
    const QString record = s.currentCheckKey ? s.currentCheckKey() : QString();
    g.WriteAuditLog(QStringLiteral("ADISYON"), record, QStringLiteral("KASIYERSIFRE"),
                    text.left(100));
    return true;
}

} // namespace zadu
