/*
 * Reads and writes settings in two places: ini files, by default under the terminal's home, and
 * the CONFIG table in the database. Both readers write the given default back when a key is
 * missing. Each class keeps its own cache, but one switch, held by LocalSettings, governs both, as
 * readStrict asks local_ for it on each call. Failures are shown to the user, except that
 * readStrict throws when its SELECT fails; read wraps it and falls back to the default. Both write
 * methods drop the cache entry, so the next read fetches the stored value.
 */
#include "settingsstore.h"
#include "inifile.h"

#include <QDir>

namespace zadu {

namespace {
// Passed as the default so that a missing key can be told from one stored with an empty value.
const QString kSentinel = QStringLiteral("\x01ZADU-NO-VALUE\x01");

bool isDataFile(const QString &file)
{
    return file.toUpper().startsWith(QLatin1String("DATA"));
}
} // namespace

// ---- local ini files -----------------------------------------------------------------

LocalSettings::LocalSettings(QString home, Ui &ui)
    : home_(QDir(home).absolutePath())
    , ui_(ui)
{
}

// Appends .Ini and turns backslashes into slashes: Sub\Local becomes Sub/Local.Ini under home_. An
// absolute name only gets the .Ini.
QString LocalSettings::path(const QString &file) const
{
    const QString relative = file + QStringLiteral(".Ini");
    if (QDir::isAbsolutePath(relative))
        return relative;
    return home_ + QLatin1Char('/') + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void LocalSettings::setCacheOn(bool on)
{
    cacheOn_ = on;
    if (!on)
        cache_.clear();
}

QString LocalSettings::read(const QString &file, const QString &section, const QString &key, const QString &def)
{
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    // DATA files bypass the cache, so each read sees the file as it is on disk.
    const bool cacheable = cacheOn_ && !isDataFile(file);
    const QString ck = file + QLatin1Char('|') + s + QLatin1Char(' ') + k;
    if (cacheable) {
        auto it = cache_.constFind(ck);
        if (it != cache_.constEnd())
            return *it;
    }
    IniFile ini(path(file));
    if (!ini.load()) {
        ui_.get().ShowStatus(QStringLiteral("Dosya okunamadı: ") + ini.path() + QStringLiteral(" (") + ini.error()
                                 + QLatin1Char(')'),
                             0);
        return def;
    }
    const QString v = ini.value(s, k, kSentinel);
    if (v == kSentinel) {
        // The default goes into the file but not into the cache; the next read finds it there and
        // caches it then. A failed save still returns def.
        ini.setValue(s, k, def);
        if (!ini.save(isDataFile(file) ? 0600 : 0))
            ui_.get().ShowStatus(QStringLiteral("Dosyaya yazılamadı: ") + ini.path(), 0);
        return def;
    }
    if (cacheable)
        cache_.insert(ck, v);
    return v;
}

bool LocalSettings::write(const QString &file, const QString &section, const QString &key, const QString &value)
{
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    cache_.remove(file + QLatin1Char('|') + s + QLatin1Char(' ') + k);
    IniFile ini(path(file));
    if (!ini.load()) {
        // Rewriting it from nothing would lose every line it holds.
        ui_.get().ShowError(QStringLiteral("Dosya okunamadı, değiştirilmedi: ") + ini.path() + QStringLiteral(" (")
                            + ini.error() + QLatin1Char(')'));
        return false;
    }
    ini.setValue(s, k, value);
    if (!ini.save(isDataFile(file) ? 0600 : 0)) {
        ui_.get().ShowError(QStringLiteral("Dosyaya yazılamadı: ") + ini.path());
        return false;
    }
    return true;
}

// ---- CONFIG --------------------------------------------------------------------------

SettingsStore::SettingsStore(DbConnection &db, LocalSettings &local)
    : db_(db)
    , local_(local)
{
}

// Computer KASA1 and section Ekran give "KASA1-Ekran", so terminals keep separate rows in one
// table. The limit of 50 characters applies to the computer name, not to the result.
QString SettingsStore::terminalSection(const QString &section) const
{
    return db_.host().computerName.left(50) + QLatin1Char('-') + section;
}

QString SettingsStore::readStrict(const QString &section, const QString &key, const QString &def,
                                  const QString &program)
{
    const QString ck = cacheKey(section, key);
    const bool cacheOn = local_.cacheOn();
    if (cacheOn) {
        auto it = cache_.constFind(ck);
        if (it != cache_.constEnd())
            return *it;
    }
    const QString select
        = QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? AND KEYNAME = ?");
    Rows r;
    DbConnection::Outcome o = db_.run(select, {program, section, key}, &r);
    // A failed SELECT throws before the default is inserted, as the row may well exist. o.lost
    // lets read() tell a lost connection from other errors.
    if (!o.ok)
        throw SqlFailure(o.error, select, o.lost);
    QString value = def;
    if (!r.isEmpty()) {
        r.first();
        value = r.str(QStringLiteral("VALUESTR"));
    } else {
        // The default is written so that technicians find the key in the table.
        DbConnection::Outcome w
            = db_.run(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES (?, ?, ?, ?)"),
                      {program, section, key, def}, nullptr);
        if (!w.ok)
            db_.ui().ShowStatus(QStringLiteral("Config tablosuna yazilamadi: ") + w.error, 0);
    }
    if (cacheOn && !cache_.contains(ck))
        cache_.insert(ck, value);
    return value;
}

QString SettingsStore::read(const QString &section, const QString &key, const QString &def, const QString &program)
{
    try {
        return readStrict(section, key, def, program);
    } catch (const SqlFailure &e) {
        // A lost connection returns def without a message from here; quiet_ silences the other
        // errors too.
        if (!e.connectionLost() && !quiet_)
            db_.ui().ShowInfo(e.message());
        return def;
    }
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value, const QString &program)
{
    try {
        // DELETE and INSERT commit together, so a failed INSERT does not cost the old value.
        // Deleting first also clears duplicate rows of the key.
        Transaction t(db_);
        db_.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? AND KEYNAME = ?"),
                 {program, section, key});
        db_.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES (?, ?, ?, ?)"),
                 {program, section, key, value});
        t.commit();
    } catch (const SqlFailure &e) {
        db_.ui().ShowInfo(e.message());
    }
    // Done after a failure too, so the next read asks the database.
    cache_.remove(cacheKey(section, key));
}

void SettingsStore::clearCache()
{
    cache_.clear();
}

} // namespace zadu
