/*
 * Hashes and checks stored PINs and passwords with a key that belongs to one database but is kept
 * in a file on the terminal. InstallationSecret is the gate: it reads the CONFIG rows, then
 * migrates an old key, creates a new one or loads the local one; hashing, matching and export go
 * through it. Import bypasses it and checks the text against the id and check rows directly. The
 * digest helpers return an empty array on failure, which pinForm and HashPassword turn into a
 * SqlFailure and sameBytes into a mismatch.
 */
#include "secrets.h"
#include "gateway.h"
#include "inifile.h"

#include <QHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace zadu {

namespace {
const QString kProgram = QStringLiteral("ZADUSECRET");
const QString kSection = QStringLiteral("Guvenlik");
const QString kOldKey = QStringLiteral("Kurulum Anahtari");
const QString kIdKey = QStringLiteral("Kurulum Kimligi");
const QString kCheckKey = QStringLiteral("Anahtar Kontrol");
const QString kKeysFile = QStringLiteral("Keys.Ini");
const QString kKeysSection = QStringLiteral("Kurulum Anahtarlari");
// Applies to new passwords only: the count is stored with each hash and MatchSecret uses the
// stored one, so changing it leaves existing hashes valid.
constexpr int kIterations = 100000;

QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    // Without this test a failed generator would hand out the zero-filled buffer as a key, id or
    // salt.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(b.data()), n) != 1)
        throw SqlFailure(QStringLiteral("Rastgele anahtar üretilemedi"), QString());
    return b;
}

QByteArray hmac(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), out, &len))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out), int(len));
}

QByteArray pbkdf2(const QByteArray &secret, const QByteArray &salt, int iterations)
{
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}

// Empty input gives false, so a failed digest or a missing row cannot count as agreement.
// CRYPTO_memcmp reads the same length from both sides, hence the size test before it.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return !a.isEmpty() && a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QByteArray checkValue(const QByteArray &key)
{
    return hmac(key, QByteArrayLiteral("zadu-installation-key-check"));
}

// The oldest row of a key: two terminals racing may both insert one.
QString readRow(Gateway &g, const QString &key)
{
    const QVariant v = g.value(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? "
                                              "AND KEYNAME = ? ORDER BY CONFIGID")
                                   + Dialect::limit(1),
                               {kProgram, kSection, key});
    return v.isValid() ? v.toString() : QString();
}

void insertRow(Gateway &g, const QString &key, const QString &value)
{
    g.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES (?, ?, ?, ?)"),
           {kProgram, kSection, key, value});
}

QString keysPath(Gateway &g)
{
    return g.homePath(kKeysFile);
}

QByteArray localKey(Gateway &g, const QString &id)
{
    IniFile f(keysPath(g));
    if (!f.load())
        throw SqlFailure(QStringLiteral("Kurulum anahtarı dosyası okunamadı: ") + f.error(), QString());
    return QByteArray::fromHex(f.value(kKeysSection, id).toLatin1());
}

void storeLocalKey(Gateway &g, const QString &id, const QByteArray &key)
{
    // The file is loaded first because it can hold keys of several installations, one per id; a
    // failed load throws instead of overwriting them.
    IniFile f(keysPath(g));
    if (!f.load())
        throw SqlFailure(QStringLiteral("Kurulum anahtarı dosyası okunamadı: ") + f.error(), QString());
    f.setValue(kKeysSection, id, QString::fromLatin1(key.toHex()));
    if (!f.save(0600))
        throw SqlFailure(QStringLiteral("Kurulum anahtarı dosyası yazılamadı: ") + keysPath(g), QString());
}

QString missingKeyMessage()
{
    return QStringLiteral("Bu terminalde bu veritabanının kurulum anahtarı yok; şifreler doğrulanamaz. Teknisyen: "
                          "anahtarı olan bir terminalde \"zadu key export DOSYA\", bu terminalde \"zadu key import "
                          "DOSYA\" çalıştırmalıdır.");
}

// A new installation: key, id and check. The oldest id wins a race.
QByteArray createKey(Gateway &g)
{
    const QByteArray key = randomBytes(32);
    const QString id = QString::fromLatin1(randomBytes(12).toHex());
    // The key is on disk before its id is in the database, so a failed save leaves CONFIG
    // untouched.
    storeLocalKey(g, id, key);
    insertRow(g, kIdKey, id);
    // If terminals A and B insert ids at the same moment and A's row is older, both read A's. A
    // goes on; B deletes only its own row, hence the VALUESTR condition, and stops before writing
    // a check value.
    if (readRow(g, kIdKey) != id) {
        g.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? AND KEYNAME = ? AND VALUESTR = ?"),
               {kProgram, kSection, kIdKey, id});
        throw SqlFailure(QStringLiteral("Başka bir terminal aynı anda kurulum anahtarı oluşturdu. ")
                             + missingKeyMessage(),
                         QString());
    }
    insertRow(g, kCheckKey, QString::fromLatin1(checkValue(key).toHex()));
    return key;
}

// An older version kept the key in CONFIG: it moves into this terminal's file.
QByteArray migrateKey(Gateway &g, const QByteArray &key)
{
    QString id = readRow(g, kIdKey);
    if (id.isEmpty()) {
        id = QString::fromLatin1(randomBytes(12).toHex());
        insertRow(g, kIdKey, id);
        // Read back so that two terminals migrating together file the key under the same, oldest
        // id.
        id = readRow(g, kIdKey);
    }
    // Comes before the DELETE below: if saving throws, the key is still in CONFIG and the next
    // call tries again.
    storeLocalKey(g, id, key);
    if (readRow(g, kCheckKey).isEmpty())
        insertRow(g, kCheckKey, QString::fromLatin1(checkValue(key).toHex()));
    g.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? AND KEYNAME = ?"),
           {kProgram, kSection, kOldKey});
    return key;
}

QString pinForm(const QByteArray &key, const QString &plain)
{
    const QByteArray mac = hmac(key, plain.toUtf8());
    if (mac.isEmpty())
        throw SqlFailure(QStringLiteral("Şifre özeti hesaplanamadı"), QString());
    return QLatin1String(kSecretHashPrefix) + QString::fromLatin1(mac.toBase64());
}
} // namespace

QByteArray InstallationSecret(Gateway &g)
{
    // One statement for the three rows (the oldest of each wins).
    QHash<QString, QString> rows;
    const Rows r = g.query(QStringLiteral("SELECT KEYNAME, VALUESTR FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? "
                                          "ORDER BY CONFIGID"),
                           {kProgram, kSection});
    for (int i = 0; i < r.count(); ++i) {
        const QString k = r.value(i, QStringLiteral("KEYNAME")).toString();
        if (!rows.contains(k))
            rows.insert(k, r.value(i, QStringLiteral("VALUESTR")).toString());
    }
    const QByteArray old = QByteArray::fromHex(rows.value(kOldKey).toLatin1());
    // Tested before the id, since migrateKey copes both with an existing id and with none.
    if (!old.isEmpty())
        return migrateKey(g, old);
    const QString id = rows.value(kIdKey);
    if (id.isEmpty())
        return createKey(g);
    const QByteArray key = localKey(g, id);
    if (key.isEmpty())
        throw SqlFailure(missingKeyMessage(), QString());
    const QByteArray check = QByteArray::fromHex(rows.value(kCheckKey).toLatin1());
    // A missing check row is let through here; only one that is present and differs rejects the
    // key.
    if (!check.isEmpty() && !sameBytes(check, checkValue(key)))
        throw SqlFailure(QStringLiteral("Bu terminaldeki kurulum anahtarı bu veritabanına ait değil. ")
                             + missingKeyMessage(),
                         QString());
    return key;
}

QString ExportInstallationKey(Gateway &g)
{
    // Comes before readRow, as it may create or migrate the key and with it the id row read next.
    const QByteArray key = InstallationSecret(g);
    return readRow(g, kIdKey) + QLatin1Char(':') + QString::fromLatin1(key.toHex());
}

void ImportInstallationKey(Gateway &g, const QString &text)
{
    const QString t = text.trimmed();
    const int colon = int(t.indexOf(QLatin1Char(':')));
    const QString id = t.left(colon);
    const QByteArray key = QByteArray::fromHex(t.mid(colon + 1).toLatin1());
    // Tested after the split: without a colon indexOf gives -1, left() and mid() both return the
    // whole text, and it is refused here. An empty id is refused too, and the hex must decode to
    // 32 bytes, which takes 64 digits.
    if (colon <= 0 || key.size() != 32)
        throw SqlFailure(QStringLiteral("Kurulum anahtarı metni bozuk"), QString());
    const QString dbId = readRow(g, kIdKey);
    const QByteArray check = QByteArray::fromHex(readRow(g, kCheckKey).toLatin1());
    // Unlike in InstallationSecret, a missing check row fails here, because sameBytes rejects an
    // empty value. Nothing is written until both tests pass.
    if (dbId != id || !sameBytes(check, checkValue(key)))
        throw SqlFailure(QStringLiteral("Bu kurulum anahtarı bu veritabanına ait değil"), QString());
    storeLocalKey(g, id, key);
}

bool IsHashedSecret(const QString &stored)
{
    return stored.startsWith(QLatin1String(kSecretHashPrefix)) || IsPasswordHash(stored);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPasswordHashPrefix));
}

// On a new database the first call also creates the key, so it can write to CONFIG and to
// Keys.Ini.
QString HashSecret(Gateway &g, const QString &plain)
{
    return pinForm(InstallationSecret(g), plain);
}

QString HashPassword(Gateway &g, const QString &plain)
{
    const QByteArray salt = randomBytes(16);
    // The PIN form, not the plain text, goes into PBKDF2, so MatchSecret has to build it first in
    // the same way. The new salt makes two hashes of one password differ.
    const QByteArray derived = pbkdf2(pinForm(InstallationSecret(g), plain).toLatin1(), salt, kIterations);
    if (derived.isEmpty())
        throw SqlFailure(QStringLiteral("Şifre özeti hesaplanamadı"), QString());
    return QLatin1String(kPasswordHashPrefix) + QString::number(kIterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(derived.toBase64());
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
    QString pin;
    try {
        pin = HashSecret(g, plain);
    } catch (const SqlFailure &) {
        return false;
    }
    if (!IsPasswordHash(stored))
        return sameBytes(stored.toLatin1(), pin.toLatin1());
    // "h2$100000$salt$hash" without its prefix splits into three parts; the Base64 alphabet has no
    // $, so neither salt nor hash can add a fourth.
    const QStringList parts = stored.mid(int(qstrlen(kPasswordHashPrefix))).split(QLatin1Char('$'));
    bool ok = false;
    const int iterations = parts.value(0).toInt(&ok);
    // The count comes from the stored text and is bounded before use: a damaged value could
    // otherwise keep the terminal busy for a very long time.
    if (parts.size() != 3 || !ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[2].toLatin1());
    return sameBytes(expected, pbkdf2(pin.toLatin1(), salt, iterations));
}

} // namespace zadu
