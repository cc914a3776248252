/*
 * Asks for, checks and stores the passwords kept in settings, and decides which settings count as
 * passwords or secrets. AskSystemPassword() and AskNamedPassword() put the question through the
 * gateway's Ui and leave the comparison to MatchStoredPassword(), which also renews outdated
 * stored forms. An empty setting means that no password is set, and the functions treat that case
 * differently. EnsureSystemPassword() has to cope with another terminal setting the same password
 * at the same time.
 */
#include "passwords.h"

#include "db/gateway.h"
#include "db/secrets.h"
#include "passwordcipher.h"

namespace zadu {

namespace {
// The optional is empty when the question was cancelled, which the callers keep apart from an
// empty entry.
std::optional<QString> ask(Gateway &g, const QString &caption)
{
    return g.ui().AskPassword(caption, QStringLiteral("Sistem Şifrenizi Giriniz."));
}
} // namespace

// Has a side effect: a successful match may write the setting. The renewal can happen only here,
// after a match, because the typed text is then known to be the password and can be hashed again.
bool MatchStoredPassword(Gateway &g, const QString &section, const QString &key,
                         const QString &typed)
{
    const QString stored = g.ReadSetting(section, key, QString());
    if (stored.isEmpty())
        return typed.isEmpty();
    bool rehash = false;
    if (!MatchSecret(g, stored, typed, &rehash))
        return false;
    // A plain value, or a PIN-form hash of an older version, becomes the slow form.
    if (rehash || !IsPasswordHash(stored)) {
        try {
            g.WriteSetting(section, key, HashPassword(g, typed));
        } catch (const SqlFailure &) {
            // Still accepted; the plain value is replaced on a later match.
        }
    }
    return true;
}

// Each name is both the key in section "Sistem" and, in AskNamedPassword(), part of the caption.
// IsPasswordSetting() searches this list, so a key missing from it is not treated as a password.
// The list is built once, on the first call.
const QStringList &NamedPasswordKeys()
{
    static const QStringList keys = {
        QStringLiteral("Salon Masa Garson"),          QStringLiteral("Genel Tablolar"),
        QStringLiteral("Adisyon Arsivi Giris"),       QStringLiteral("Odeme Tahsilat Listesi"),
        QStringLiteral("Happy Hour Fiyat Listesi"),   QStringLiteral("Departmansal Fiyat Listesi"),
        QStringLiteral("Indirim Tanimlari"),          QStringLiteral("Personel Cari Kart"),
        QStringLiteral("POS Sayim Sifresi"),          QStringLiteral("İade İşlemi"),
        QStringLiteral("Adisyon Ikram Sifresi"),      QStringLiteral("Cari Kartlar Listesi"),
        QStringLiteral("Cari Guncelle Sifresi"),      QStringLiteral("Kasiyer Kasa Sifre Kontrol"),
        QStringLiteral("Raporlama Şifresi"),          QStringLiteral("Rapor Tasarıma Giriş Şifresi"),
        QStringLiteral("FR Rapor Tasarım"),           QStringLiteral("Liste Çıktı Tasarımı"),
        QStringLiteral("Ek Filitre Şifresi"),         QStringLiteral("İnternetten Güncelleme Şifreniz"),
        QStringLiteral("İnternete Yükleme Şifreniz"),
    };
    return keys;
}

// Case is ignored but letters are not: "SISTEM" is the section "Sistem", while the key "Sistem
// Sifresi" is not "Sistem Şifresi".
bool IsPasswordSetting(const QString &section, const QString &key)
{
    if (section.compare(QLatin1String("Kurulum"), Qt::CaseInsensitive) == 0)
        return key.compare(QLatin1String("Ilk Garson Sifresi"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("Gecici Kullanici Sifresi"), Qt::CaseInsensitive) == 0;
    if (section.compare(QLatin1String("Sistem"), Qt::CaseInsensitive) != 0)
        return false;
    if (key.compare(QStringLiteral("Sistem Şifresi"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QString &k : NamedPasswordKeys())
        if (key.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The pass phrase is a secret but not a password setting, since it must be read back as it is and
// a hash would make it useless for deciphering. Testing the value as well catches a hash stored
// under a key that is not listed.
bool IsSecretSetting(const QString &section, const QString &key, const QString &value)
{
    return IsPasswordSetting(section, key) || IsHashedSecret(value)
        || (section.compare(QString::fromUtf8(kPassPhraseSection), Qt::CaseInsensitive) == 0
            && key.compare(QString::fromUtf8(kPassPhraseKey), Qt::CaseInsensitive) == 0);
}

// Does not check that the key is a password setting; the caller must. Unlike StorePassword(), it
// passes an empty text on to the hash function too.
QString SafeSettingForm(Gateway &g, const QString &section, const QString &key, const QString &plain)
{
    // The first waiter's password becomes the waiter's own stored PIN as it is.
    if (section.compare(QLatin1String("Kurulum"), Qt::CaseInsensitive) == 0
        && key.compare(QLatin1String("Ilk Garson Sifresi"), Qt::CaseInsensitive) == 0)
        return HashSecret(g, plain);
    return HashPassword(g, plain);
}

void StorePassword(Gateway &g, const QString &section, const QString &key, const QString &plain)
{
    // A hash of the empty text would no longer read as "not set": AskNamedPassword() would begin
    // to ask, and EnsureSystemPassword() would stop offering a choice.
    g.WriteSetting(section, key, plain.isEmpty() ? QString() : HashPassword(g, plain));
}

bool AskSystemPassword(Gateway &g)
{
    const auto typed = ask(g, QStringLiteral("Please Enter System Password"));
    // Cancel skips the comparison, so it is refused even while the stored password is empty; an
    // empty entry is compared and then accepted.
    if (typed
        && MatchStoredPassword(g, QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                               *typed))
        return true;
    g.ui().ShowInfo(QString::fromUtf8(kNoRightForAction));
    return false;
}

bool EnsureSystemPassword(Gateway &g)
{
    const QString section = QStringLiteral("Sistem"), key = QStringLiteral("Sistem Şifresi");
    if (!g.ReadSetting(section, key, QString()).isEmpty())
        return true;
    const QString caption = QStringLiteral("Sistem Şifresi Belirle");
    const auto first = g.ui().AskPassword(
        caption, QStringLiteral("Sistem şifresi tanımlı değil. Yönetim ekranları için bir şifre belirleyiniz."));
    // An empty choice counts as declined, since storing it would leave the password unset.
    if (!first || first->isEmpty())
        return false;
    const auto again = g.ui().AskPassword(caption, QStringLiteral("Şifreyi tekrar giriniz."));
    if (!again || *again != *first) {
        g.ui().ShowError(QStringLiteral("Şifreler aynı değil; sistem şifresi belirlenmedi."));
        return false;
    }
    // Another terminal may have chosen one meanwhile: that one stays, and this person is
    // told. Reading the empty setting above left its row in CONFIG.
    const int changed = g.ExecuteSql(
        QStringLiteral("UPDATE CONFIG SET VALUESTR = ? WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ? "
                       "AND KEYNAME = ? AND (VALUESTR IS NULL OR VALUESTR = '')"),
        {HashPassword(g, *first), section, key});
    // The update went past WriteSetting(), so the cached empty value must go before the setting is
    // read again.
    g.ClearSettingsCache();
    // No changed row has two possible causes: the row does not exist, or it already holds a
    // password. Reading the setting again tells them apart.
    if (changed == 0) {
        if (g.ReadSetting(section, key, QString()).isEmpty()) {
            // Still empty, so there was no row to update; the choice is stored the ordinary way.
            StorePassword(g, section, key, *first);
        } else {
            g.ui().ShowWarning(QStringLiteral("Sistem şifresi bu arada başka bir terminalde belirlendi; "
                                              "o şifre geçerlidir."));
            // True although this person's choice was dropped: the result says only that a system
            // password now exists.
            return true;
        }
    }
    g.ui().ShowInfo(QStringLiteral("Sistem şifresi belirlendi."));
    return true;
}

// Here an empty setting lets the user through without a question, whereas AskSystemPassword() asks
// even then. For "POS Sayim Sifresi" the caption is "POS Sayim Sifresi Giriniz".
bool AskNamedPassword(Gateway &g, const QString &name)
{
    if (g.ReadSetting(QStringLiteral("Sistem"), name, QString()).isEmpty())
        return true;
    const auto typed = ask(g, name + QStringLiteral(" Giriniz"));
    if (typed && MatchStoredPassword(g, QStringLiteral("Sistem"), name, *typed))
        return true;
    g.ui().ShowInfo(QString::fromUtf8(kNoRightForAction));
    return false;
}

} // namespace zadu
