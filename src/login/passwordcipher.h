#pragma once

// The enciphered form of suite user passwords (USER.SIFRESI when SIFRESIFRELI is true).
// Other modules of the suite read and write this exact form, so every detail below is
// part of a shared file format, quirks included:
//  - key: SHA-1 over the first n bytes of the pass phrase's UTF-16LE form, n being the
//    phrase's number of characters (so only half of the phrase counts); the 24-byte
//    Triple-DES key is the 20 digest bytes and four zero bytes;
//  - Triple DES (EDE) in 8-bit cipher feedback, the IV being the encryption of eight zero
//    bytes under that key;
//  - the UTF-16LE bytes of the password are enciphered, Base64-encoded, and the Base64
//    characters are packed two per stored character, the first in the low byte;
//  - the stored text has 4 * ceil(n / 3) characters for an n-character password; when n
//    is one more than a multiple of three the last two carry no data (we store "==" in
//    both bytes of each, which reading ignores).

#include <QString>
#include <optional>

namespace zadu {

class Gateway;

// Pure forms: the pass phrase is passed by the caller.
QString EncipherPassword(const QString &plain, const QString &passPhrase);
// nullopt when the stored text is not a valid enciphered password.
std::optional<QString> DecipherPassword(const QString &stored, const QString &passPhrase);

// The installation's pass phrase lives in a setting, never in the code.
inline const char *kPassPhraseSection = "Sistem";
inline const char *kPassPhraseKey = "Kullanici Sifre Anahtari";
QString PasswordPassPhrase(Gateway &g);
// The pass phrase, a random one set first where the installation has none (set only
// when still empty, so two terminals end with the same). Throws SqlFailure.
QString EnsurePassPhrase(Gateway &g);
// Enciphers with EnsurePassPhrase. Throws SqlFailure.
QString EncipherPassword(Gateway &g, const QString &plain);
// An unreadable stored value gives an empty optional; callers treat it as a mismatch.
std::optional<QString> DecipherPassword(Gateway &g, const QString &stored);

} // namespace zadu
