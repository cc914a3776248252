#pragma once

// Maintenance of users, groups and their screen rights (USER, USERD): the buttons of
// the group screen and of the rights screen, the password change, deleting a user,
// and the suite user login.

#include <QString>
#include <QStringList>
#include <optional>

namespace zadu {

class Gateway;
struct Session;

inline constexpr const char *kRightColumns[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC",
                                                "COGALT", "YAZDIR", "DETAY", "RAPOR"};

// The nine rights of one USERD row become on or off.
bool SetAllRights(Gateway &g, qint64 userdId, bool on);

// "Tüm Modülleri Ekle": for every line of Users.Cfg the group lacks, a row for the
// screen (rights by the group's level, or all off) and one for its menu (all on).
// Returns the number of rows added; stops with the message when Users.Cfg is missing.
int AddAllModules(Gateway &g, const QString &group);

// "Başka Grubun Detaylarını Al": asks for the source group and copies its rows.
// Returns the number of rows copied (0 when cancelled or refused).
int CopyGroupDetails(Gateway &g, const QString &group);

// "Grupları Ekle" / "Kullanıcıları Ekle" of "Yetki Tanımlama": a row with all rights
// for every group (or user) that has none for the caption. Returns the rows added.
int AddSubjectsForForm(Gateway &g, const QString &caption, bool groups);

// The filter of the rows "Yetki Tanımlama" lists for a caption (FORM is the caption or the
// caption + " Menu", compared exactly).
QString RightsScreenFilter(const QString &caption);
// The filter of a list screen showing one USER row (a user's group).
QString UserRowFilter(const QString &code);
// The filter of the settings list: the program's rows, or only this terminal's
// (sections beginning with the computer name).
QString SettingsListFilter(Gateway &g, bool terminalOnly);

// Deleting a user: confirmation, then its USERD rows, then the row. False when
// refused ("İşlem iptal Edildi") or failed.
bool DeleteUser(Gateway &g, const QString &code);

// The password change dialog's "&Değiştir". Stops (OperationStopped) with the
// message of the first failing step; false when the user declined the confirmation.
bool ChangeUserPassword(Gateway &g, const QString &code, const QString &oldPassword,
                        const QString &newPassword, const QString &repeat);

// The stored password of a USER row compared with what was typed (deciphered first
// when SIFRESIFRELI is true on the row).
bool UserPasswordMatches(Gateway &g, const QString &code, const QString &typed);

// The one-time upgrade of the user table when the suite login is shown (journal
// ("Guncelleme", "User Tablosu 4Guncellendi")): the row number USERID where the table
// lacks it, and the module-access flags that are still empty set to 1.
void UpgradeUserTableOnce(Gateway &g);

// The suite user login's "&Tamam". Stops with the message of the failing step; on
// success the session and the gateway hold the suite user. Returns true when the
// password typed is the administrator's temporary password ("Kurulum", "Gecici
// Kullanici Sifresi", kept hashed): the user was told and must change it now.
bool SuiteUserLogin(Gateway &g, Session &s, const QString &code, const QString &password,
                    const QString &language);

// After the database was switched: the logged-in suite user must exist in the new
// database as a user with the same password (or none). True with the session's group
// (GRUBU, or the code when empty), name and rights level taken from that row; false
// when there is no such row and the login dialog must be shown.
bool RecheckSuiteUser(Gateway &g, Session &s);

// A USER row's name (a user's or a group's), empty when there is none.
QString UserRowName(Gateway &g, const QString &code);
// A user's language (USER.DIL), empty when unknown.
QString UserLanguage(Gateway &g, const QString &code);
// The rights rows (USERD) of a user that its list screen is deleting.
void DeleteUserRights(Gateway &g, const QString &code);
// The branches the user screen offers: "code name" per branch, in code order.
QStringList BranchChoices(Gateway &g);

// The per-module rights levels are columns the suite adds to USER later, outside its
// registered layout. Once per database (journal ("Yetkilendirme", "Modul Bazinda Yetki
// Seviyesi On Hazirlik Yapildi v1")), when both module settings are on: the columns are
// added where missing and start from the overall level YETKISI. The group screen runs
// it when it is shown.
extern const char *const kModuleLevelColumns[4];
void PrepareModuleLevels(Gateway &g);
// Writes per-module levels (column, level) of a USER row; a failure is reported.
void SaveModuleLevels(Gateway &g, const QString &code, const QList<QPair<QString, int>> &levels);

} // namespace zadu
