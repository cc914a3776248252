#pragma once

// Stored secrets (waiter passwords and card numbers, the system password, named
// passwords) are kept as a keyed hash: "h1$" + Base64(HMAC-SHA256(installation
// secret, UTF-8 text)). The installation secret is 32 random bytes created the first
// time a secret is hashed on a database. It lives in the database itself (CONFIG,
// program "ZADUSECRET"), because every terminal of a site must verify the same hashes;
// a file in one terminal's home would not be shared.

#include <QString>

namespace zadu {

class Gateway;

// The prefix of the keyed-hash form.
inline constexpr char kSecretHashPrefix[] = "h1$";

// The keyed hash of plain. Throws SqlFailure when the installation secret can be
// neither read nor created (the caller must not store anything then).
QString HashSecret(Gateway &g, const QString &plain);

// Whether plain matches stored. A stored value without the prefix is an old plain
// value: it matches when equal, and *needsRehash is then set so that the caller
// replaces it with HashSecret(plain). Never throws; a database failure is no match.
bool MatchSecret(Gateway &g, const QString &stored, const QString &plain, bool *needsRehash = nullptr);

// True when the value is already in the keyed-hash form.
bool IsHashedSecret(const QString &stored);

// The installation secret as raw bytes, created on first use (see above). Read from
// the database every time, never cached, so a terminal never holds a stale copy.
QByteArray InstallationSecret(Gateway &g);

} // namespace zadu
