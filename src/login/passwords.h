#pragma once

// The system password and the named passwords of section "Sistem". They are stored as
// keyed hashes; an old plain value still matches once and is then replaced by its hash.
// The question itself goes through Ui::AskText with a masked field, so tests answer it
// from a queue and the terminal shows its dialog.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zadu {

class Gateway;

inline const char *kNoRightForAction = "Bu İşlemi Yapmak İçin Yetkiniz Yok !";

// Asks for ("Sistem", "Sistem Şifresi"); an empty stored password (a new installation,
// see EnsureSystemPassword) is matched by an empty entry. Cancel or a wrong entry: "Bu İşlemi Yapmak İçin Yetkiniz Yok !", false.
bool AskSystemPassword(Gateway &g);
// A database whose system password is empty is a new installation: the person at the
// terminal chooses one now (asked twice, stored hashed). Declined or mistyped, the empty
// password stays (matched by an empty entry) and the question comes again at the next
// start. False when the password is still empty.
bool EnsureSystemPassword(Gateway &g);

// Asks for ("Sistem", name); an empty stored value needs no question at all.
bool AskNamedPassword(Gateway &g, const QString &name);

// True when typed matches the stored value of the key (hashed, or an old plain value,
// which is then replaced by its hash). Empty matches empty.
bool MatchStoredPassword(Gateway &g, const QString &section, const QString &key, const QString &typed);

// The named passwords of section "Sistem" the terminal knows (each empty by default:
// not asked).
const QStringList &NamedPasswordKeys();

// Settings that are passwords, stored only as keyed hashes: the system password, the
// named passwords and the first waiter's password.
bool IsPasswordSetting(const QString &section, const QString &key);

// Settings whose values are secrets, never shown or logged in the clear: the passwords
// above, the pass phrase of the user passwords, and any value in the keyed-hash form.
bool IsSecretSetting(const QString &section, const QString &key, const QString &value = {});

// The stored form of a password setting (IsPasswordSetting): the slow password form, or
// the PIN form for the first waiter's password. Throws SqlFailure.
QString SafeSettingForm(Gateway &g, const QString &section, const QString &key, const QString &plain);

// Stores a password of section "Sistem" in its safe form (empty stays empty).
void StorePassword(Gateway &g, const QString &section, const QString &key, const QString &plain);

} // namespace zadu
