/*
 * Reads and changes the USER and USERD tables through the Gateway: rows of USER are users or
 * groups, told apart by YGRUBU, and rows of USERD carry nine rights per KODU and FORM. The rights
 * functions build their SQL from one column list, so placeholders and values must follow its
 * order. Login, recheck and password change all judge a password through UserPasswordMatches,
 * which may itself rewrite the stored value. SuiteUserLogin fills the Session and mirrors user,
 * level, language and branch into the Gateway; RecheckSuiteUser later relies on the password kept
 * there. The two upgrade functions record a setting when done, so that later calls return at once.
 */
#include "usersrights.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "formrights.h"
#include "passwordcipher.h"
#include "passwords.h"
#include "session.h"

#include <QFile>
#include <QSet>
#include <QTextStream>
#include <cmath>

namespace zadu {

namespace {
// USER is a reserved word in SQL, so statements take the name quoted by the dialect. hasColumn is
// given the plain name instead, because it passes it to TableColumns and not into a statement.
QString userTable(Gateway &g)
{
    return g.dialect().q(QStringLiteral("USER"));
}

// Used for both the target and the source columns of an INSERT, so the two sides cannot drift
// apart in order.
QString rightsList()
{
    QStringList c;
    for (const char *r : kRightColumns)
        c << QString::fromLatin1(r);
    return c.join(QStringLiteral(", "));
}

// rights must hold exactly nine values in the order of kRightColumns: with KODU and FORM they fill
// the eleven placeholders. A right added to kRightColumns needs another placeholder here and
// another value in each list the callers build.
bool insertRightsRow(Gateway &g, const QString &kodu, const QString &form, const QList<bool> &rights)
{
    QVariantList params = {kodu, form};
    for (bool r : rights)
        params << (r ? 1 : 0);
    return g.ExecuteSql(QStringLiteral("INSERT INTO USERD (KODU, FORM, ") + rightsList()
                            + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        params)
           > 0;
}

// Compares without case, so a column reported as "sifresifreli" is still found as SIFRESIFRELI.
bool hasColumn(Gateway &g, const QString &table, const QString &column)
{
    for (const QString &c : TableColumns(g, table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

bool SetAllRights(Gateway &g, qint64 userdId, bool on)
{
    QStringList sets;
    QVariantList params;
    // The placeholders and values are added in the same pass, and the row id comes last because
    // WHERE follows the nine assignments. True requires exactly one changed row, so an unknown id
    // gives false.
    for (const char *r : kRightColumns) {
        sets << QString::fromLatin1(r) + QStringLiteral(" = ?");
        params << (on ? 1 : 0);
    }
    params << userdId;
    return g.ExecuteSql(QStringLiteral("UPDATE USERD SET ") + sets.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE USERDID = ?"),
                        params)
           == 1;
}

int AddAllModules(Gateway &g, const QString &group)
{
    QFile f(g.homePath(QStringLiteral("Users.Cfg")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        StopOperation(QStringLiteral("Modül Tanımlama Dosyası Users.Cfg Bulunamıyor, Çalışma Parametrelerinden Form Adı "
                                     "Kaydet Modunu Aktif hale getiriniz."));
    QStringList names;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Lines are taken as they stand, without trimming: only a wholly empty line is skipped,
        // and spaces become part of the FORM value.
        const QString l = in.readLine();
        if (!l.isEmpty())
            names << l;
    }
    // The level is looked up as a floating value and rounded, so 2.9999 counts as 3 and not as the
    // 2 a plain cast would give.
    const int level = int(std::lround(
        g.LookupFloat(QStringLiteral("SELECT YETKISI FROM ") + userTable(g) + QStringLiteral(" WHERE KODU = ?"), {group})));
    // An unset setting reads as "1", so rights by level are the default. Any other value turns all
    // nine screen rights off.
    const bool byLevel = g.ReadSetting(QStringLiteral("Yetkilendirme"), QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"),
                                       QStringLiteral("1"))
                         == QLatin1String("1");
    // LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR
    const QList<bool> screen = byLevel ? QList<bool>{level > 0, level > 1, level > 2, level > 3, true, true, true, true, true}
                                       : QList<bool>(9, false);
    const QList<bool> menu(9, true);
    int added = 0;
    for (const QString &n : names) {
        // The check runs against the table for each name, so a name repeated in Users.Cfg is found
        // the second time once its first row has been stored. It looks at the screen row only:
        // when that exists, the menu row is passed over too.
        if (g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU = ? AND FORM = ?"), {group, n}) > 0)
            continue;
        // A row that fails is skipped; the gateway has reported it.
        if (insertRightsRow(g, group, n, screen))
            ++added;
        // Menu rows are counted as well, so three new names normally return 6.
        if (insertRightsRow(g, group, n + QStringLiteral(" Menu"), menu))
            ++added;
    }
    return added;
}

// The target group's code replaces KODU while FORM and the nine rights are carried over by a
// single INSERT ... SELECT, so no rows travel through the program.
int CopyGroupDetails(Gateway &g, const QString &group)
{
    const auto source = g.ui().AskText(QStringLiteral("Grup Detay Kopyalama"), QStringLiteral("Kopyalanacak Grup Kodu"));
    if (!source || source->isEmpty())
        return 0;
    // YGRUBU <> 0 marks a group. The code of an ordinary user is refused here even though it
    // exists in the table, and so is a row whose YGRUBU is NULL, since NULL never satisfies the
    // comparison.
    if (g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ") + userTable(g) + QStringLiteral(" WHERE KODU = ? AND YGRUBU <> 0"),
                        {*source})
        == 0)
        StopOperation(*source + QStringLiteral(" Kodlu Grup Sistemde Kayıtlı değil!"));
    if (!g.ui().AskConfirm(*source + QStringLiteral(" Kodlu Grubun Detayları Alınacak?")))
        return 0;
    const int n = g.ExecuteSql(QStringLiteral("INSERT INTO USERD (KODU, FORM, ") + rightsList() + QStringLiteral(") SELECT ?, FORM, ")
                                   + rightsList() + QStringLiteral(" FROM USERD WHERE KODU = ? ORDER BY USERDID"),
                               {group, *source});
    // The first parameter is the new owner, the second the group read from; swapping them would
    // copy in the wrong direction.
    g.ui().ShowInfo(*source + QStringLiteral(" Kodlu Grubun Detayları Kopyalandı!"));
    // A negative result of the statement is returned as 0, so callers can treat the value as a row
    // count.
    return std::max(n, 0);
}

// Works in two steps: collect the codes that already have a row for the form, then add a row for
// each remaining subject. Returns 0 when declined or when either query cannot be opened.
int AddSubjectsForForm(Gateway &g, const QString &caption, bool groups)
{
    if (!g.ui().AskConfirm(groups ? QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")
                                  : QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?")))
        return 0;
    // Forms are matched through FormKey, which SQL cannot evaluate, so the USERD rows are all read
    // and compared here. The new rows still store the caption as given, not the key.
    const QString key = FormKey(caption);
    // A NULL YGRUBU counts as a user, in line with the login query.
    auto subjects = g.OpenQueryOn(QStringLiteral("SELECT KODU FROM ") + userTable(g)
                                  + (groups ? QStringLiteral(" WHERE YGRUBU <> 0") : QStringLiteral(" WHERE YGRUBU = 0 OR YGRUBU IS NULL"))
                                  + QStringLiteral(" ORDER BY KODU"));
    auto rows = g.OpenQueryOn(QStringLiteral("SELECT KODU, FORM FROM USERD"));
    if (!subjects || !rows)
        return 0;
    // Codes are held in upper case, so a rights row for "ali" also covers the subject "ALI" and no
    // second row is added.
    QSet<QString> have;
    for (int i = 0; i < rows->count(); ++i)
        if (FormKey(rows->value(i, QStringLiteral("FORM")).toString()) == key)
            have.insert(rows->value(i, QStringLiteral("KODU")).toString().toUpper());
    int added = 0;
    for (int i = 0; i < subjects->count(); ++i) {
        const QString kodu = subjects->value(i, QStringLiteral("KODU")).toString();
        if (have.contains(kodu.toUpper()))
            continue;
        if (insertRightsRow(g, kodu, caption, QList<bool>(9, true)))
            ++added;
    }
    return added;
}

// The result is filter text with no parameters to bind, hence the quoting of the caption. The "
// Menu" suffix must stay the same as the one AddAllModules writes, or the menu rows drop out of
// the list.
QString RightsScreenFilter(const QString &caption)
{
    return QStringLiteral("FORM = ") + Gateway::QuoteSql(caption) + QStringLiteral(" OR FORM = ")
           + Gateway::QuoteSql(caption + QStringLiteral(" Menu"));
}

QString UserRowFilter(const QString &code)
{
    return QStringLiteral("KODU = ") + Gateway::QuoteSql(code);
}

QString SettingsListFilter(Gateway &g, bool terminalOnly)
{
    QString f = QStringLiteral("PROGNAME = 'ZADU'");
    // For a computer named KASA1 the pattern is KASA1%, which keeps the sections that begin with
    // that name.
    if (terminalOnly)
        f += QStringLiteral(" AND SECTIONSTR LIKE ")
            + Gateway::QuoteSql(g.host().computerName + QStringLiteral("%"));
    return f;
}

bool DeleteUser(Gateway &g, const QString &code)
{
    if (!g.ui().AskConfirm(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?"))) {
        g.ui().ShowInfo(QStringLiteral("İşlem iptal Edildi"));
        return false;
    }
    try {
        // Both deletes belong to one transaction, so rights are not lost while the user row stays.
        // exec signals failure by throwing SqlFailure, which skips the commit and ends in the
        // handler below.
        Transaction t(g);
        g.exec(QStringLiteral("DELETE FROM USERD WHERE KODU = ?"), {code});
        g.exec(QStringLiteral("DELETE FROM ") + userTable(g) + QStringLiteral(" WHERE KODU = ?"), {code});
        t.commit();
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return false;
    }
    return true;
}

// Has a side effect besides the answer: a matching plain password may be replaced by its
// enciphered form. Without the SIFRESIFRELI column, or with the flag off on the row, the stored
// text is compared directly. An unknown code gives false.
bool UserPasswordMatches(Gateway &g, const QString &code, const QString &typed)
{
    const bool enciphered = hasColumn(g, QStringLiteral("USER"), QStringLiteral("SIFRESIFRELI"));
    auto r = g.OpenQueryOn(QStringLiteral("SELECT * FROM ") + userTable(g) + QStringLiteral(" WHERE KODU = ?"), {code});
    if (!r || r->isEmpty())
        return false;
    r->first();
    const QString stored = r->str(QStringLiteral("SIFRESI"));
    if (enciphered && r->flag(QStringLiteral("SIFRESIFRELI"))) {
        // A value that cannot be deciphered counts as no match; the stored text itself is never
        // compared with what was typed in this branch.
        const auto plain = DecipherPassword(g, stored);
        return plain && *plain == typed;
    }
    if (stored != typed)
        return false;
    // An old password kept as typed is enciphered once it has matched.
    if (enciphered && !typed.isEmpty()) {
        try {
            const QString safe = EncipherPassword(g, typed);
            // The limit applies to the enciphered text, the same one ChangeUserPassword enforces.
            // A result of 16 characters is not written, and the row keeps its present form while
            // the match still counts.
            if (safe.size() <= 15)
                g.exec(QStringLiteral("UPDATE ") + userTable(g)
                           + QStringLiteral(" SET SIFRESI = ?, SIFRESIFRELI = 1 WHERE KODU = ? AND SIFRESI = ?"),
                       {safe, code, stored});
        } catch (const SqlFailure &) {
            // Still accepted; enciphered on a later match.
        }
    }
    return true;
}

// The checks run in a fixed order so that the first failing one decides the message, and the user
// is asked to confirm only when nothing else stands in the way.
bool ChangeUserPassword(Gateway &g, const QString &code, const QString &oldPassword, const QString &newPassword,
                        const QString &repeat)
{
    if (newPassword != repeat)
        StopOperation(QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."));
    // Checked separately because UserPasswordMatches answers false for an unknown code as well,
    // which would be shown as a wrong old password.
    if (g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ") + userTable(g) + QStringLiteral(" WHERE KODU = ?"), {code}) == 0)
        StopOperation(QStringLiteral("Kullanıcı kodu geçersiz!"));
    if (!UserPasswordMatches(g, code, oldPassword))
        StopOperation(QStringLiteral("Eski şifreniz hatalı!"));
    // Never stored as typed: a table without the mark must be brought up to date first.
    if (!hasColumn(g, QStringLiteral("USER"), QStringLiteral("SIFRESIFRELI")))
        StopOperation(QStringLiteral("Kullanıcı tablosunda SIFRESIFRELI alanı yok; şifre güvenli saklanamaz. "
                                     "Veritabanı bakımını çalıştırınız."));
    // An empty new password is stored empty with the flag 0, so UserPasswordMatches later compares
    // it as plain text and does not try to decipher it.
    const QString stored = newPassword.isEmpty() ? QString() : EncipherPassword(g, newPassword);
    // SIFRESI holds 15 characters: a longer value would be cut and the password lost.
    if (stored.size() > 15)
        StopOperation(QStringLiteral("Yeni şifre bu uzunlukta kaydedilemez; daha kısa bir şifre giriniz."));
    if (!g.ui().AskConfirm(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?")))
        return false;
    const QString sql = QStringLiteral("UPDATE ") + userTable(g) + QStringLiteral(" SET SIFRESI = ?, SIFRESIFRELI = ? WHERE KODU = ?");
    // Success means exactly one changed row; otherwise neither the audit entry nor the success
    // message is made.
    if (g.ExecuteSql(sql, {stored, stored.isEmpty() ? 0 : 1, code}) != 1)
        return false;
    g.WriteAuditLog(QStringLiteral("USER"), code, QStringLiteral("Değiştirme"), QStringLiteral("SIFRESI"));
    g.ui().ShowInfo(QStringLiteral("Şifreniz başarı ile değiştirildi."));
    return true;
}

void UpgradeUserTableOnce(Gateway &g)
{
    // The mark is written last, so a run broken off earlier is repeated on the next call.
    // Repeating is possible because USERID is added only when missing and the flags are filled
    // only where NULL.
    if (g.settingOn(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu 4Guncellendi")))
        return;
    const QString user = userTable(g);
    // An engine that cannot add a numbered column to a table made the table with one.
    const QString identity = g.dialect().addedIdentityColumn();
    if (!identity.isEmpty() && !hasColumn(g, QStringLiteral("USER"), QStringLiteral("USERID")))
        g.TrySql(QStringLiteral("ALTER TABLE ") + user + QStringLiteral(" ADD USERID ") + identity);
    for (const char *c : {"ONBURO", "STOK", "SANTRAL", "POS", "REVAVO", "MUHASEBE", "PERSONEL", "MVX", "SATINALMA",
                          "RAPORLAR", "PELINOR"}) {
        const QString col = QString::fromLatin1(c);
        // Only NULL becomes 1; a stored 0, meaning no access, is kept.
        g.TrySql(QStringLiteral("UPDATE ") + user + QStringLiteral(" SET ") + col + QStringLiteral(" = 1 WHERE ") + col
                 + QStringLiteral(" IS NULL"));
    }
    g.WriteSetting(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu 4Guncellendi"), QStringLiteral("1"));
}

// Session and gateway are changed only after the row and the password have been accepted, so a
// false result leaves the previous values in place. It depends on SuiteUserLogin having kept the
// typed password in the session.
bool RecheckSuiteUser(Gateway &g, Session &s)
{
    if (s.suiteUser.isEmpty())
        return false;
    auto r = g.OpenQueryOn(QStringLiteral("SELECT * FROM ") + userTable(g)
                               + QStringLiteral(" WHERE KODU = ? AND (YGRUBU IS NULL OR YGRUBU = 0)"),
                           {s.suiteUser});
    if (!r || r->isEmpty())
        return false;
    r->first();
    // A row without a password is accepted without a comparison, whatever password the session
    // holds.
    if (!r->str(QStringLiteral("SIFRESI")).isEmpty() && !UserPasswordMatches(g, s.suiteUser, s.suitePassword))
        return false;
    const QString group = r->str(QStringLiteral("GRUBU"));
    s.suiteGroup = group.isEmpty() ? s.suiteUser : group;
    s.suiteUserName = r->str(QStringLiteral("ADI"));
    s.rightsSubject = s.suiteGroup;
    s.rightsLevel = int(std::lround(r->num(QStringLiteral("YETKISI"))));
    g.setUserCode(s.suiteUser);
    g.setAuthorityLevel(s.rightsLevel);
    return true;
}

// Both return values mean a completed login: false is the ordinary case, true adds that the
// password must be changed. Refusals leave through StopOperation, before the first session field
// is set.
bool SuiteUserLogin(Gateway &g, Session &s, const QString &code, const QString &password, const QString &language)
{
    if (code.isEmpty())
        StopOperation(QStringLiteral("Kullanıcı Kodunu Giriniz"));
    const QString user = userTable(g);
    // With an empty USER table the group GENEL and the user S belonging to it are created first,
    // then the typed code goes through the normal checks. GENEL carries the module flags because
    // the access check below reads POS from the group's row.
    if (g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ") + user) == 0) {
        g.ExecuteSql(QStringLiteral("INSERT INTO ") + user
                         + QStringLiteral(" (KODU, ADI, YETKISI, YGRUBU, ONBURO, STOK, SANTRAL, POS, REVAVO, MUHASEBE, PERSONEL, "
                                          "MVX, SATINALMA, RAPORLAR, PELINOR) VALUES (?, ?, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"),
                     {QStringLiteral("GENEL"), QStringLiteral("GENEL")});
        g.ExecuteSql(QStringLiteral("INSERT INTO ") + user
                         + QStringLiteral(" (KODU, ADI, GRUBU, YETKISI, SUBEID, DIL, YGRUBU) VALUES (?, ?, ?, 7, 1, ?, 0)"),
                     {QStringLiteral("S"), QStringLiteral("Supervisor"), QStringLiteral("GENEL"),
                      s.notTurkish() ? QStringLiteral("EN") : QStringLiteral("TR")});
        g.ui().ShowInfo(QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"));
    }
    // Group rows are left out, so a group's code cannot be used to log in; with a fresh table that
    // admits S but not GENEL.
    auto r = g.OpenQueryOn(QStringLiteral("SELECT * FROM ") + user + QStringLiteral(" WHERE KODU = ? AND (YGRUBU IS NULL OR YGRUBU = 0)"),
                           {code});
    if (!r || r->isEmpty())
        StopOperation(QStringLiteral("Kullanıcı Kodu Hatalı !"));
    if (!UserPasswordMatches(g, code, password))
        StopOperation(QStringLiteral("Kullanıcı Şifresi Hatalı !"));
    r->first();
    QString lang = language.trimmed();
    // An empty choice, TURKISH and TR in any case all become "tr". Other values are kept as given
    // apart from trimming, so " EN " becomes "EN".
    if (lang.isEmpty() || lang.compare(QStringLiteral("TURKISH"), Qt::CaseInsensitive) == 0
        || lang.compare(QStringLiteral("TR"), Qt::CaseInsensitive) == 0)
        lang = QStringLiteral("tr");
    const QString group = r->str(QStringLiteral("GRUBU"));
    if (g.settingOn(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"))) {
        // Access depends on the POS flag of the group's row, not on the user's own. The check
        // stands before the assignments so that a refused user does not end up in the session.
        const qint64 pos = g.LookupInteger(QStringLiteral("SELECT POS FROM ") + user + QStringLiteral(" WHERE KODU = ?"), {group});
        if (pos == 0)
            StopOperation(QStringLiteral("Bu Programa Giriş İzniniz Yok!."));
    }
    s.language = lang;
    g.setUserLanguage(lang);
    s.suiteUser = code;
    s.suiteGroup = group;
    s.suiteUserName = r->str(QStringLiteral("ADI"));
    s.suiteUserId = int(r->integer(QStringLiteral("USERID")));
    s.suiteTask = r->str(QStringLiteral("GOREVI"));
    s.defaultBranch = r->str(QStringLiteral("SUBEID"));
    g.setBranchId(s.defaultBranch);
    // Rights are looked up under the group; a user without one is its own subject, while
    // suiteGroup keeps the empty value.
    s.rightsSubject = group.isEmpty() ? code : group;
    const bool perModule = g.settingOn(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"));
    // The module's own level applies only when the setting is on and the column exists, because
    // PrepareModuleLevels may not have added it yet. Otherwise the overall YETKISI is used. Both
    // are read from the user's row.
    const QString levelCol = perModule && r->hasColumn(QStringLiteral("YETKISIPOS")) ? QStringLiteral("YETKISIPOS")
                                                                                    : QStringLiteral("YETKISI");
    s.rightsLevel = int(std::lround(r->num(levelCol)));
    g.setUserCode(code);
    g.setAuthorityLevel(s.rightsLevel);
    // Kept for RecheckSuiteUser, which compares it with the stored password after the database was
    // switched.
    s.suitePassword = password;
    SetAuditUser(g, code);
    if (g.settingOn(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"))) {
        // COALESCE makes a NULL OKUNDU count as unread.
        const qint64 unread = g.LookupInteger(
            QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN = ? AND COALESCE(OKUNDU, 0) = 0"), {code});
        g.ui().ShowBalloon(-1, -1, QStringLiteral("Mesaj Sistemi"), 300, 10, QStringLiteral("Bilgi"),
                           QString::number(unread) + QStringLiteral(" Adet Okunmamış Mesajınız Var"));
    }
    // Only a temporary password that was actually given can match: an empty one
    // would otherwise match every user without a password.
    const QString tempKey = QStringLiteral("Gecici Kullanici Sifresi");
    if (!password.isEmpty() && !g.ReadSetting(QStringLiteral("Kurulum"), tempKey, QString()).isEmpty()
        && MatchStoredPassword(g, QStringLiteral("Kurulum"), tempKey, password)) {
        g.ui().ShowInfo(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."));
        return true;
    }
    return false;
}

QString UserRowName(Gateway &g, const QString &code)
{
    return g.LookupString(QStringLiteral("SELECT ADI FROM ") + userTable(g)
                              + QStringLiteral(" WHERE KODU = ?"),
                          {code});
}

QString UserLanguage(Gateway &g, const QString &code)
{
    return g.LookupString(QStringLiteral("SELECT DIL FROM ") + userTable(g)
                              + QStringLiteral(" WHERE KODU = ?"),
                          {code});
}

void DeleteUserRights(Gateway &g, const QString &code)
{
    g.ExecuteSql(QStringLiteral("DELETE FROM USERD WHERE KODU = ?"), {code});
}

QStringList BranchChoices(Gateway &g)
{
    QStringList out;
    // Joining text with NULL gives NULL in SQL, so without COALESCE a branch lacking a name would
    // lose its code as well. Such a branch appears as its code followed by a space. A failed query
    // gives an empty list.
    if (auto r = g.OpenQueryOn(QStringLiteral(
            "SELECT SUBEKODU || ' ' || COALESCE(SUBEADI, '') FROM SUBELER ORDER BY SUBEKODU")))
        for (r->first(); !r->eof(); r->next())
            out << r->value(0).toString();
    return out;
}

// The columns SaveModuleLevels may write. The extern declaration in the header gives this const
// array external linkage, and the size must agree in both places.
const char *const kModuleLevelColumns[4]
    = {"YETKISIOTEL", "YETKISIMVX", "YETKISIPOS", "YETKISIPERSONEL"};

void PrepareModuleLevels(Gateway &g)
{
    const QString sec = QStringLiteral("Yetkilendirme");
    // Runs only when both module settings are on and the mark is absent. Until then nothing is
    // recorded, so the preparation still happens if the settings are switched on later.
    if (!g.settingOn(sec, QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"))
        || !g.settingOn(sec, QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"))
        || g.settingOn(sec, QStringLiteral("Modul Bazinda Yetki Seviyesi On Hazirlik Yapildi v1")))
        return;
    const QString user = userTable(g);
    for (const char *c :
         {"YETKISIOTEL", "YETKISIPOS", "YETKISIMVX", "YETKISIPERSONEL", "YETKISIPELINOR"}) {
        Column col;
        col.name = QString::fromLatin1(c);
        col.type = ColType::SmallInt;
        if (!hasColumn(g, QStringLiteral("USER"), col.name))
            g.TrySql(QStringLiteral("ALTER TABLE ") + user + QStringLiteral(" ADD ")
                     + SchemaRegistry::columnSql(col, g.dialect()));
        // Only empty levels are filled: a user with YETKISI 5 starts with YETKISIPOS 5, while a
        // level of 2 already stored there stays 2.
        g.TrySql(QStringLiteral("UPDATE ") + user + QStringLiteral(" SET ") + col.name
                 + QStringLiteral(" = YETKISI WHERE ") + col.name + QStringLiteral(" IS NULL"));
    }
    g.WriteSetting(sec, QStringLiteral("Modul Bazinda Yetki Seviyesi On Hazirlik Yapildi v1"),
                   QStringLiteral("1"));
}

void SaveModuleLevels(Gateway &g, const QString &code, const QList<QPair<QString, int>> &levels)
{
    QStringList sets;
    QVariantList params;
    for (const auto &l : levels) {
        bool known = false;
        // The name becomes part of the SQL text, where it cannot be bound as a parameter, so it
        // must equal a listed column exactly, including case. From YETKISIPOS = 3 and ADI = 1 only
        // the first is kept, giving "SET YETKISIPOS = ?" with the values 3 and the code.
        for (const char *c : kModuleLevelColumns)
            known = known || l.first == QLatin1String(c);
        if (!known)
            continue; // column names come from this list only
        sets << l.first + QStringLiteral(" = ?");
        params << l.second;
    }
    // With no accepted column the SET clause would be empty and the statement invalid.
    if (sets.isEmpty())
        return;
    params << code;
    g.ExecuteSql(QStringLiteral("UPDATE ") + userTable(g) + QStringLiteral(" SET ")
                     + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE KODU = ?"),
                 params);
}

} // namespace zadu
