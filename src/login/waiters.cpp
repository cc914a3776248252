#include "waiters.h"

#include "db/gateway.h"
#include "db/secrets.h"

namespace zadu {

QString WaiterSecretForm(Gateway &g, const QString &secret)
{
    return HashSecret(g, secret);
}

namespace {
// The hashed form, or empty when the installation secret is out of reach (the
// database is failing and has been reported; nobody is found then).
QString hashedOrEmpty(Gateway &g, const QString &secret)
{
    try {
        return HashSecret(g, secret);
    } catch (const SqlFailure &) {
        return {};
    }
}
} // namespace

// Several waiters may share one secret, which is why a list is returned and the order matters to
// callers that take the first entry.
QList<Waiter> FindWaitersBySecret(Gateway &g, const QString &secret, bool posOnly, WaiterOrder order)
{
    QList<Waiter> out;
    if (secret.isEmpty())
        return out;
    const QString hashed = hashedOrEmpty(g, secret);
    // Without a hash the search must not run: an empty value bound to GSIFRE = ? would match
    // waiters whose secret is empty.
    if (hashed.isEmpty())
        return out;
    QString sql = QStringLiteral("SELECT GKODU, GADI, GYETKI, GGRUPID, DEPKODU, GSIFRE FROM GARSON "
                                 "WHERE (GSIFRE = ? OR (GSIFRE = ? AND GSIFRE NOT LIKE 'h1$%'))");
    if (posOnly)
        sql += QStringLiteral(" AND (POS = 1 OR POS IS NULL)");
    sql += order == WaiterOrder::ByCode ? QStringLiteral(" ORDER BY GKODU")
                                        : QStringLiteral(" ORDER BY GGRUPID DESC, GKODU");
    // The plain comparison is for old rows only: typing a stored hash must not log in.
    auto rows = g.OpenQueryOn(sql, {hashed, secret});
    if (!rows)
        return out;
    for (int i = 0; i < rows->count(); ++i) {
        rows->seek(i);
        Waiter w;
        w.code = rows->str(QStringLiteral("GKODU"));
        w.name = rows->str(QStringLiteral("GADI"));
        w.authority = rows->str(QStringLiteral("GYETKI"));
        w.group = int(rows->integer(QStringLiteral("GGRUPID")));
        w.depCodes = rows->str(QStringLiteral("DEPKODU"));
        // The waiter is in the result before the rewrite, so a failed UPDATE does not undo the
        // match. That UPDATE names the old value again in its WHERE clause, so a secret changed in
        // the meantime is not overwritten.
        out << w;
        // An old plain value: accepted this once and replaced by its hash.
        if (rows->str(QStringLiteral("GSIFRE")) != hashed)
            g.ExecuteSql(QStringLiteral("UPDATE GARSON SET GSIFRE = ? WHERE GKODU = ? AND GSIFRE = ?"),
                         {hashed, w.code, secret});
    }
    return out;
}

std::optional<Waiter> FindWaiterBySecret(Gateway &g, const QString &secret, bool posOnly)
{
    // Uses the default order by code, so among waiters with the same secret the one with the
    // lowest GKODU wins.
    const QList<Waiter> all = FindWaitersBySecret(g, secret, posOnly);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

QString CleanPassword(Gateway &g, QString password)
{
    // The blank at the start of each key is part of the setting's name. Every occurrence of the
    // configured text is removed: with ";" and "?" configured, ";123?" becomes "123".
    for (const char *key : {" 1. Temizlenecek Karakter", " 2. Temizlenecek Karakter"}) {
        const QString remove = g.ReadTerminalSetting(QStringLiteral("Kart Okuyucu"), QString::fromUtf8(key));
        if (!remove.isEmpty())
            password.remove(remove);
    }
    return password;
}

void EnsureFirstWaiter(Gateway &g)
{
    // Starter waiters made without a password (none is built in) cannot log in: they
    // count as no waiter.
    if (g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM GARSON WHERE GSIFRE IS NOT NULL AND GSIFRE <> ''")) > 0)
        return;
    // An older installation left the first password here as plain text: it is used
    // once and blanked. Otherwise a person at the terminal chooses it now.
    const QString kept = g.ReadSetting(QStringLiteral("Kurulum"), QStringLiteral("Ilk Garson Sifresi"), QString());
    QString initial = kept;
    if (initial.isEmpty()) {
        const QString caption = QStringLiteral("İlk Garson Şifresi");
        const auto first = g.ui().AskPassword(
            caption, QStringLiteral("Tanımlı garson yok. STANDART GARSON (GRS) için bir şifre belirleyiniz."));
        if (!first || first->isEmpty())
            return;
        const auto again = g.ui().AskPassword(caption, QStringLiteral("Şifreyi tekrar giriniz."));
        if (!again || *again != *first) {
            g.ui().ShowError(QStringLiteral("Şifreler aynı değil; garson oluşturulmadı."));
            return;
        }
        initial = *first;
    }
    g.ExecuteSql(QStringLiteral("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID) VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("GRS"), QStringLiteral("STANDART GARSON"),
                  // Typed into the settings list, the password is stored hashed already.
                  IsHashedSecret(initial) ? initial : WaiterSecretForm(g, initial),
                  QStringLiteral("7"), 0});
    if (!kept.isEmpty())
        g.WriteSetting(QStringLiteral("Kurulum"), QStringLiteral("Ilk Garson Sifresi"), QString());
}

QString WaiterName(Gateway &g, const QString &code)
{
    return g.LookupString(QStringLiteral("SELECT GADI FROM GARSON WHERE GKODU = ?"), {code});
}

QList<Waiter> WaitersOfDepartment(Gateway &g, const QString &department)
{
    QList<Waiter> out;
    // DEPKODU is searched as text, so "A,B" is found for department B. Only code and name are
    // filled in; the other fields of Waiter keep their defaults.
    std::unique_ptr<Rows> r
        = g.OpenQueryOn(QStringLiteral("SELECT GKODU, GADI FROM GARSON WHERE DEPKODU IS NULL OR "
                                       "DEPKODU = '' OR DEPKODU LIKE ? ORDER BY GKODU"),
                        {QStringLiteral("%") + department + QStringLiteral("%")});
    if (!r)
        return out;
    for (r->first(); !r->eof(); r->next()) {
        Waiter w;
        w.code = r->str(QStringLiteral("GKODU"));
        w.name = r->str(QStringLiteral("GADI"));
        out << w;
    }
    return out;
}

// A single INSERT ... SELECT takes the names from all groups. Grouping by the upper-cased name
// folds spellings together: "Iptal" and "IPTAL" in two groups give one new row, with MIN choosing
// the spelling. After a failure nothing is added and the result is 0.
int AddMissingGroupRights(Gateway &g, qint64 groupId)
{
    try {
        Transaction tx(g);
        const int added = g.exec(
            QStringLiteral("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) "
                           "SELECT ?, MIN(Y.ISLEMADI), 0 FROM GARSONGRUPYETKI Y "
                           "WHERE Y.ISLEMADI IS NOT NULL AND Y.ISLEMADI <> '' AND NOT EXISTS "
                           "(SELECT 1 FROM GARSONGRUPYETKI X WHERE X.GGRUPID = ? AND "
                           "UPPER(X.ISLEMADI) = UPPER(Y.ISLEMADI)) "
                           "GROUP BY UPPER(Y.ISLEMADI)"),
            {groupId, groupId});
        tx.commit();
        return added;
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return 0;
    }
}

} // namespace zadu
