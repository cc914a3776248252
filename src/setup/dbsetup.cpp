#include "dbsetup.h"
#include "demo.h"
#include "demo_hotel.h"

#include "db/gateway.h"
#include "db/maintenance.h"
#include "db/schema.h"
#include "db/secrets.h"

namespace zadu {

namespace {
// "CODE=PASSWORD,CODE=PASSWORD"; blanks around codes are ignored, a password is kept
// as typed.
QHash<QString, QString> parsePasswords(const QString &text)
{
    QHash<QString, QString> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        out.insert(part.left(eq).trimmed(), part.mid(eq + 1));
    }
    return out;
}
} // namespace

bool InitializeDatabase(Gateway &g, const InitOptions &options, QString *error)
{
    // On a server the configured database and the setup database may not exist yet.
    if (g.readConfiguration() && g.config().serverMode) {
        for (const QString &name : {g.config().databaseName, g.config().setupDatabaseName}) {
            if (name.isEmpty() || g.DatabaseExists(name))
                continue;
            if (!g.CreateDatabaseRaw(name, error))
                return false;
        }
    }
    if (!CreateMissingTables(g, error))
        return false;
    g.readStartSettings();
    SchemaMaintenance m(g);
    m.EnsureSetupDatabase();
    m.EnsureScreenTables();

    QHash<QString, QString> passwords = options.demo ? DemoLogins() : QHash<QString, QString>();
    const QHash<QString, QString> given = parsePasswords(options.waiterPasswords);
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        passwords.insert(it.key(), it.value());
    m.RunPosMaintenance(passwords);

    try {
        // Passwords given now for waiters that exist already (a second init) replace
        // theirs; each is stored only as its keyed hash.
        for (auto it = given.cbegin(); it != given.cend(); ++it)
            if (!it.value().isEmpty())
                g.exec(QStringLiteral("UPDATE GARSON SET GSIFRE = ? WHERE GKODU = ?"), {HashSecret(g, it.value()), it.key()});
        if (!options.systemPassword.isEmpty())
            g.WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), HashPassword(g, options.systemPassword));
    } catch (const SqlFailure &e) {
        if (error)
            *error = e.message();
        return false;
    }
    if (options.demo && (!LoadDemoData(g, passwords, error) || !LoadDemoTranslations(g, error)))
        return false;
    if (options.demo && options.hotel)
        UseHotelMode(g);
    return true;
}

} // namespace zadu
