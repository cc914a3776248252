#pragma once

// The gate in front of protected actions: rights of the waiter group per operation name
// (GARSONGRUPYETKI), with a password override by someone whose group has the right.

#include <QString>
#include <functional>

namespace zadu {

class Gateway;
struct Session;

// A refused operation asks for the override through Ui::AskOverride ("Kasiyer Şifre").
bool HasOperationRight(Gateway &g, Session &s, const QString &operation);

// The password check of "&Devam": true when the owner's group (the highest GGRUPID among
// the waiters with that password) has the operation; writes the audit row.
bool AcceptOverridePassword(Gateway &g, Session &s, const QString &operation, const QString &typed);

inline const char *kOverrideText = "Yetkiniz Yok Devam Şifresini Giriniz ...";

} // namespace zadu
