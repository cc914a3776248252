/*
 * Asks for passwords kept in the settings and checks them. Both Ask functions go through
 * MatchStoredPassword, which compares the entry and renews the stored value when MatchSecret asks
 * for it; a cancelled or wrong entry ends in the same message.
 */
#include "passwords.h"

#include "db/gateway.h"
#include "db/secrets.h"

namespace zadu {

namespace {
std::optional<QString> ask(Gateway &g, const QString &caption)
{
    return g.ui().AskPassword(caption, QStringLiteral("Sistem Şifrenizi Giriniz."));
}
} // namespace

bool MatchStoredPassword(Gateway &g, const QString &section, const QString &key,
                         const QString &typed)
{
    const QString stored = g.ReadSetting(section, key, QString());
    // An empty stored value never reaches MatchSecret; only an empty entry matches it.
    if (stored.isEmpty())
        return typed.isEmpty();
    bool rehash = false;
    if (!MatchSecret(g, stored, typed, &rehash))
        return false;
    // Hashing waits for the match, because only then is typed known to be the password.
    if (rehash) {
        try {
            g.WriteSetting(section, key, HashSecret(g, typed));
        } catch (const SqlFailure &) {
            // Still accepted; the plain value is replaced on a later match.
        }
    }
    return true;
}

void StorePassword(Gateway &g, const QString &section, const QString &key, const QString &plain)
{
    // Empty is stored as it is, since a hash of it would no longer look unset to the isEmpty
    // tests.
    g.WriteSetting(section, key, plain.isEmpty() ? QString() : HashSecret(g, plain));
}

bool AskSystemPassword(Gateway &g)
{
    const auto typed = ask(g, QStringLiteral("Please Enter System Password"));
    if (typed
        && MatchStoredPassword(g, QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                               *typed))
        return true;
    g.ui().ShowInfo(QString::fromUtf8(kNoRightForAction));
    return false;
}

bool AskNamedPassword(Gateway &g, const QString &name)
{
    // Unlike AskSystemPassword, an unset password lets the action through unasked.
    if (g.ReadSetting(QStringLiteral("Sistem"), name, QString()).isEmpty())
        return true;
    const auto typed = ask(g, name + QStringLiteral(" Giriniz"));
    if (typed && MatchStoredPassword(g, QStringLiteral("Sistem"), name, *typed))
        return true;
    g.ui().ShowInfo(QString::fromUtf8(kNoRightForAction));
    return false;
}

} // namespace zadu
