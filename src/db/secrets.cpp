/*
 * Turns secrets into keyed hashes and checks entered text against them. Hashing fetches the
 * installation secret, creating it in CONFIG if it is absent, and feeds it with the UTF-8 text to
 * HMAC-SHA256. Checking reads the same secret but never creates one, and accepts unprefixed old
 * values by plain comparison. Nothing is kept between calls: the shared state is the CONFIG row.
 */
#include "secrets.h"
#include "gateway.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace zadu {

namespace {
// These three values locate the CONFIG row. If one changes, the existing secret is no longer
// found, a new one is created and the hashes already stored stop matching.
const QString kProgram = QStringLiteral("ZADUSECRET");
const QString kSection = QStringLiteral("Guvenlik");
const QString kKey = QStringLiteral("Kurulum Anahtari");

QByteArray readSecret(Gateway &g)
{
    // Two terminals starting together may both insert a secret; the oldest row wins
    // for everybody, so the same secret is used everywhere.
    const QVariant v = g.value(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? "
                                              "AND KEYNAME = ? ORDER BY CONFIGID") + Dialect::limit(1),
                               {kProgram, kSection, kKey});
    if (!v.isValid() || v.toString().isEmpty())
        return {};
    return QByteArray::fromHex(v.toString().toLatin1());
}

QByteArray hmac(const QByteArray &key, const QString &plain)
{
    const QByteArray data = plain.toUtf8();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // An empty result means failure, which both callers test for; a successful one has 32 bytes.
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), out, &len))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), int(len));
}
} // namespace

QByteArray InstallationSecret(Gateway &g)
{
    QByteArray secret = readSecret(g);
    if (!secret.isEmpty())
        return secret;
    QByteArray fresh(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(fresh.data()), int(fresh.size())) != 1)
        throw SqlFailure(QStringLiteral("Rastgele anahtar üretilemedi"), QString());
    g.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES (?, ?, ?, ?)"),
           {kProgram, kSection, kKey, QString::fromLatin1(fresh.toHex())});
    // The secret is read back instead of returning fresh, because another terminal may have
    // inserted a row with a lower CONFIGID, and that one counts.
    secret = readSecret(g);
    if (secret.isEmpty())
        throw SqlFailure(QStringLiteral("Kurulum anahtarı okunamadı"), QString());
    return secret;
}

bool IsHashedSecret(const QString &stored)
{
    return stored.startsWith(QLatin1String(kSecretHashPrefix));
}

QString HashSecret(Gateway &g, const QString &plain)
{
    const QByteArray mac = hmac(InstallationSecret(g), plain);
    if (mac.isEmpty())
        throw SqlFailure(QStringLiteral("Şifre özeti hesaplanamadı"), QString());
    return QLatin1String(kSecretHashPrefix) + QString::fromLatin1(mac.toBase64());
}

bool MatchSecret(Gateway &g, const QString &stored, const QString &plain, bool *needsRehash)
{
    if (needsRehash)
        *needsRehash = false;
    if (!IsHashedSecret(stored)) {
        const bool same = stored == plain;
        if (needsRehash)
            *needsRehash = same;
        return same;
    }
    // A missing secret means no match, since a newly created one could not fit an old hash.
    QByteArray key;
    try {
        key = readSecret(g);
    } catch (const SqlFailure &) {
        return false;
    }
    if (key.isEmpty())
        return false;
    const QByteArray expected = QByteArray::fromBase64(stored.mid(int(qstrlen(kSecretHashPrefix))).toLatin1());
    const QByteArray actual = hmac(key, plain);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes are compared
    // first. Its running time does not depend on where the bytes differ.
    return !actual.isEmpty() && expected.size() == actual.size()
        && CRYPTO_memcmp(expected.constData(), actual.constData(), size_t(actual.size())) == 0;
}

} // namespace zadu
