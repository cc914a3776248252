#pragma once

// Stored secrets come in two forms:
//  - PINs (waiter passwords, card numbers): "h1$" + Base64(HMAC-SHA256(installation
//    key, UTF-8 text)). Deterministic, so a typed PIN finds its waiter by one lookup.
//  - Passwords (the system password, named passwords): "h2$" + iterations + "$" +
//    Base64(salt) + "$" + Base64(PBKDF2-HMAC-SHA256 over the PIN form above), salted
//    and slow, so each guess costs time even to a holder of the key.
//
// The installation key (32 random bytes) never lives in the database: a copy of the
// database alone cannot test a single guess. Each terminal keeps it in its home's
// "Keys.Ini" (mode 0600) under [Kurulum Anahtarlari] <installation id>=<hex>. The
// database keeps only what is not secret, in CONFIG (program "ZADUSECRET", section
// "Guvenlik"): the installation id, and a check value (HMAC of the key over a fixed
// text) that tells a terminal holding a wrong key.
//
// State picture of one database as one terminal sees it:
//  - no id: a new installation; the first secret hashed creates key, id and check
//    (the oldest id row wins when two terminals race; the loser is told);
//  - an old key row in CONFIG (an older version kept the key there): moved into this
//    terminal's Keys.Ini, then removed from the database;
//  - id, key in Keys.Ini, check agrees: ready;
//  - id, no key here (or a wrong one): every hash and match fails, with a message
//    naming the technician's verbs ("zadu key export" on a terminal that has it,
//    "zadu key import" here).
// Caller duty: never store anything when HashSecret/HashPassword throw.

#include <QByteArray>
#include <QString>

namespace zadu {

class Gateway;

// The prefixes of the two stored forms.
inline constexpr char kSecretHashPrefix[] = "h1$";
inline constexpr char kPasswordHashPrefix[] = "h2$";

// The PIN form of plain. Throws SqlFailure when the installation key is out of reach.
QString HashSecret(Gateway &g, const QString &plain);

// The slow password form of plain. Throws SqlFailure as HashSecret.
QString HashPassword(Gateway &g, const QString &plain);

// Whether plain matches stored (either form). A stored value without a prefix is an old
// plain value: it matches when equal, and *needsRehash is then set so that the caller
// replaces it. Never throws; a database failure or a missing key is no match.
bool MatchSecret(Gateway &g, const QString &stored, const QString &plain, bool *needsRehash = nullptr);

// True when the value is in one of the hashed forms.
bool IsHashedSecret(const QString &stored);
// True when the value is in the slow password form.
bool IsPasswordHash(const QString &stored);

// The installation key as raw bytes (see the state picture). Throws SqlFailure with a
// message the staff can act on.
QByteArray InstallationSecret(Gateway &g);

// The technician's hand-over: the text a terminal that has the key exports ("id:hex"),
// and its import on another terminal, checked against the database (SqlFailure on a
// key of another installation or a damaged text).
QString ExportInstallationKey(Gateway &g);
void ImportInstallationKey(Gateway &g, const QString &text);

} // namespace zadu
