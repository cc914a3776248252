#pragma once

// The system password and the named passwords of section "Sistem". They are stored as
// keyed hashes; an old plain value still matches once and is then replaced by its hash.
// The question itself goes through Ui::AskText with a masked field, so tests answer it
// from a queue and the terminal shows its dialog.

#include <QString>
#include <functional>
#include <optional>

namespace zadu {

class Gateway;

inline const char *kNoRightForAction = "Bu İşlemi Yapmak İçin Yetkiniz Yok !";

// Asks for ("Sistem", "Sistem Şifresi"); an empty stored password is matched by an
// empty entry. Cancel or a wrong entry: "Bu İşlemi Yapmak İçin Yetkiniz Yok !", false.
bool AskSystemPassword(Gateway &g);

// Asks for ("Sistem", name); an empty stored value needs no question at all.
bool AskNamedPassword(Gateway &g, const QString &name);

// True when typed matches the stored value of the key (hashed, or an old plain value,
// which is then replaced by its hash). Empty matches empty.
bool MatchStoredPassword(Gateway &g, const QString &section, const QString &key, const QString &typed);

// Stores a password of section "Sistem" in its safe form (empty stays empty).
void StorePassword(Gateway &g, const QString &section, const QString &key, const QString &plain);

} // namespace zadu
