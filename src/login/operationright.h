#pragma once

// The gate in front of protected actions: rights of the waiter group per operation name
// (GARSONGRUPYETKI), with a password override by someone whose group has the right.

#include <QString>
#include <functional>

namespace zadu {

class Gateway;
struct Session;

// Shows the override dialog "Kasiyer Şifre" with the text and the operation name. The
// dialog calls tryPassword on "&Devam": true closes it accepted, false empties the field
// and it stays. Returns true when accepted, false when cancelled.
using OverridePrompt = std::function<bool(const QString &text, const QString &operation,
                                          const std::function<bool(const QString &password)> &tryPassword)>;

// Installed by the terminal; without it a refused operation stays refused.
void SetOverridePrompt(OverridePrompt prompt);

bool HasOperationRight(Gateway &g, Session &s, const QString &operation);

// The password check of "&Devam": true when the owner's group (the highest GGRUPID among
// the waiters with that password) has the operation; writes the audit row.
bool AcceptOverridePassword(Gateway &g, Session &s, const QString &operation, const QString &typed);

inline const char *kOverrideText = "Yetkiniz Yok Devam Şifresini Giriniz ...";

} // namespace zadu
