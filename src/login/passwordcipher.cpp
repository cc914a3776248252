/*
 * Turns user passwords into their stored text and back with Triple DES, under a pass phrase kept
 * in the settings. Both directions derive the key and then the initial vector from the phrase
 * alone, so nothing but the enciphered text has to be stored. The overloads that take a Gateway
 * fetch the phrase and call the pure ones. Enciphering creates a missing phrase first, while
 * deciphering only reads it.
 */
#include "passwordcipher.h"

#include <openssl/rand.h>

#include "db/gateway.h"

#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

namespace zadu {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The bytes are split by hand, low byte first, so the result does not depend on the machine's byte
// order.
QByteArray utf16le(const QString &s)
{
    QByteArray b;
    b.reserve(s.size() * 2);
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The reverse of utf16le(). A single byte left at the end would be dropped, so DecipherPassword()
// refuses odd lengths beforehand.
QString fromUtf16le(const QByteArray &b)
{
    QString s;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        s.append(QChar(char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8))));
    return s;
}

// For "abcd" the UTF-16LE form has eight bytes and the first four, 61 00 62 00, are hashed. The
// four zero bytes bring the 20-byte digest to the 24 bytes that EVP reads through a bare pointer;
// a shorter array would be read past its end.
QByteArray tripleDesKey(const QString &passPhrase)
{
    const QByteArray all = utf16le(passPhrase);
    const QByteArray used = all.left(passPhrase.size());
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(used.constData()), size_t(used.size()), digest);
    QByteArray key(reinterpret_cast<const char *>(digest), SHA_DIGEST_LENGTH);
    key.append(QByteArray(4, '\0'));
    return key;
}

// One pass of EVP with the given cipher; empty on failure (never expected with a
// 24-byte key, but OpenSSL is asked rather than trusted blindly).
QByteArray runCipher(const EVP_CIPHER *cipher, const QByteArray &key, const QByteArray &iv,
                     const QByteArray &in, bool encrypt)
{
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    // ECB takes no initial vector, so an empty one is passed as null.
    const auto *v = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1)
        return {};
    // Without padding the output is as long as the input. CFB8 takes any length, but ECB then
    // needs whole blocks of eight bytes, as initialVector() gives it.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(in.size() + 16, '\0');
    int len = 0, fin = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char *>(in.constData()),
                         int(in.size()))
        != 1)
        return {};
    if (EVP_CipherFinal_ex(ctx.get(), o + len, &fin) != 1)
        return {};
    out.resize(len + fin);
    return out;
}

QByteArray initialVector(const QByteArray &key)
{
    // Eight zero bytes are exactly one DES block, so the result is the eight-byte vector CFB8
    // needs.
    return runCipher(EVP_des_ede3_ecb(), key, {}, QByteArray(8, '\0'), true);
}

} // namespace

QString EncipherPassword(const QString &plain, const QString &passPhrase)
{
    if (plain.isEmpty())
        return {};
    const QByteArray key = tripleDesKey(passPhrase);
    const QByteArray iv = initialVector(key);
    const QByteArray cipher = runCipher(EVP_des_ede3_cfb8(), key, iv, utf16le(plain), true);
    const QByteArray b64 = cipher.toBase64();
    QString stored;
    for (qsizetype i = 0; i < b64.size(); i += 2) {
        const uchar lo = uchar(b64[i]);
        // toBase64() pads to a multiple of four characters, so each pair is complete; "=" would
        // fill in for a missing second one.
        const uchar hi = i + 1 < b64.size() ? uchar(b64[i + 1]) : uchar('=');
        stored.append(QChar(char16_t(lo | (hi << 8))));
    }
    // The stored width the other modules expect; the filler carries no data.
    const qsizetype width = 4 * ((plain.size() + 2) / 3);
    while (stored.size() < width)
        stored.append(QChar(char16_t('=' | ('=' << 8))));
    return stored;
}

// An empty stored text is a valid empty password, unlike nullopt. A different pass phrase is not
// noticed here: it yields other text of the same length, so only the caller's comparison can tell.
std::optional<QString> DecipherPassword(const QString &stored, const QString &passPhrase)
{
    if (stored.isEmpty())
        return QString();
    QByteArray b64;
    for (QChar c : stored) {
        b64.append(char(c.unicode() & 0xFF));
        b64.append(char(c.unicode() >> 8));
    }
    // Padding and the filler of the last characters are not data; Base64 without its
    // padding decodes to the same bytes.
    while (!b64.isEmpty() && (b64.back() == '=' || b64.back() == '\0'))
        b64.chop(1);
    const auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    // UTF-16 text has two bytes per unit, so an odd count cannot come from EncipherPassword().
    if (!decoded || decoded.decoded.size() % 2 != 0)
        return std::nullopt;
    const QByteArray key = tripleDesKey(passPhrase);
    const QByteArray iv = initialVector(key);
    const QByteArray plain = runCipher(EVP_des_ede3_cfb8(), key, iv, decoded.decoded, false);
    // runCipher() reports failure by an empty array, which this length check turns into nullopt.
    if (plain.size() != decoded.decoded.size())
        return std::nullopt;
    return fromUtf16le(plain);
}

QString PasswordPassPhrase(Gateway &g)
{
    return g.ReadSetting(QString::fromUtf8(kPassPhraseSection), QString::fromUtf8(kPassPhraseKey));
}

QString EnsurePassPhrase(Gateway &g)
{
    const QString section = QString::fromUtf8(kPassPhraseSection);
    const QString key = QString::fromUtf8(kPassPhraseKey);
    QString phrase = PasswordPassPhrase(g);
    if (!phrase.isEmpty())
        return phrase;
    // A new installation: a random phrase, set only where no terminal has set one
    // meanwhile, then read back, so every terminal enciphers with the same phrase.
    QByteArray random(18, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(random.data()), int(random.size())) != 1)
        throw SqlFailure(QStringLiteral("Şifre anahtarı için rastgele sayı üretilemedi"), QString());
    // Changes only a row that exists and is still empty; it inserts none. If another terminal was
    // first, no row changes and the read below returns that terminal's phrase.
    g.exec(QStringLiteral("UPDATE CONFIG SET VALUESTR = ? WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ? AND KEYNAME = ? "
                          "AND (VALUESTR IS NULL OR VALUESTR = '')"),
           {QString::fromLatin1(random.toBase64()), section, key});
    // Read from CONFIG itself, because the settings cache may still hold the empty value from the
    // start of this function.
    phrase = g.value(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ? AND KEYNAME = ?"),
                     {section, key})
                 .toString();
    g.ClearSettingsCache();
    // Without a saved phrase the password could not be deciphered later, so nothing is enciphered
    // at all.
    if (phrase.isEmpty())
        throw SqlFailure(QStringLiteral("Kullanıcı şifre anahtarı kaydedilemedi"), QString());
    return phrase;
}

QString EncipherPassword(Gateway &g, const QString &plain)
{
    return EncipherPassword(plain, EnsurePassPhrase(g));
}

std::optional<QString> DecipherPassword(Gateway &g, const QString &stored)
{
    // Does not create a phrase: a new random one could not open text enciphered earlier.
    return DecipherPassword(stored, PasswordPassPhrase(g));
}

} // namespace zadu
