// The settings store (CONFIG and local ini files), the named counters and the program
// date of the shared system module.
#include "gateway.h"
#include "inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace zadu {

namespace {
// Marks a key that the ini file lacks, so that ReadLocalSetting can tell it from a key whose
// stored value is empty or equals the default.
const QString kSentinel = QStringLiteral("\x01ZADU-NO-VALUE\x01");
constexpr int kScrambleOffset = 17;
} // namespace

// Gives each terminal its own CONFIG rows in the shared table: on a computer named KASA1 the
// section "Printer" becomes "KASA1-Printer". Only the first 50 characters of the name count.
QString Gateway::terminalSection(const QString &section) const
{
    return host_.computerName.left(50) + QLatin1Char('-') + section;
}

// Reading can also write: a key without a CONFIG row is inserted with def, so a setting appears in
// the table the first time it is asked for. A failed read returns def without inserting or caching
// it.
QString Gateway::ReadSetting(const QString &section, const QString &key, const QString &def,
                             const QString &program)
{
    const QString ck = cacheKey(section, key);
    if (cacheOn_) {
        auto it = cache_.constFind(ck);
        if (it != cache_.constEnd())
            return *it;
    }
    Rows r;
    Outcome o = run(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? AND KEYNAME = ?"),
                    {program, section, key}, &r, Conn::Main, true);
    if (!o.ok) {
        if (!o.lost && !inReport_)
            ui().ShowInfo(o.error);
        return def;
    }
    QString value = def;
    if (!r.isEmpty()) {
        r.first();
        value = r.str(QStringLiteral("VALUESTR"));
    } else {
        Outcome w = run(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES (?, ?, ?, ?)"),
                        {program, section, key, def}, nullptr, Conn::Main);
        if (!w.ok)
            ui().ShowStatus(QStringLiteral("Config tablosuna yazilamadi: ") + w.error, 0);
    }
    if (cacheOn_ && !cache_.contains(ck))
        cache_.insert(ck, value);
    return value;
}

// Delete and insert work whether or not the row exists and leave one row for the key. The commit
// is reached only when both statements succeeded.
void Gateway::WriteSetting(const QString &section, const QString &key, const QString &value,
                           const QString &program)
{
    try {
        Transaction t(*this);
        exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ? AND KEYNAME = ?"),
             {program, section, key});
        exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES (?, ?, ?, ?)"),
             {program, section, key, value});
        t.commit();
    } catch (const SqlFailure &e) {
        ui().ShowInfo(e.message());
    }
    // The entry is dropped, after a failure too, so that the next ReadSetting takes what the table
    // really holds.
    cache_.remove(cacheKey(section, key));
}

QString Gateway::ReadTerminalSetting(const QString &section, const QString &key, const QString &def)
{
    return ReadSetting(terminalSection(section), key, def);
}

void Gateway::WriteTerminalSetting(const QString &section, const QString &key, const QString &value)
{
    WriteSetting(terminalSection(section), key, value);
}

void Gateway::ClearSettingsCache()
{
    cache_.clear();
}

// Asks the cache, then the ini file, and writes def into the file when the key is missing. Files
// whose name starts with DATA, in upper or lower case, bypass the cache and are saved with mode
// 0600. A file that fails to load yields def and is not written.
QString Gateway::ReadLocalSetting(const QString &file, const QString &section, const QString &key,
                                  const QString &def)
{
    // WriteLocalSetting replaces an empty section or key in the same way, so both methods meet at
    // the same entry.
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    const bool cacheable = cacheOn_ && !file.toUpper().startsWith(QLatin1String("DATA"));
    // Local values carry their file name in the cache key so they never shadow CONFIG rows.
    const QString ck = file + QLatin1Char('|') + cacheKey(s, k);
    if (cacheable) {
        auto it = cache_.constFind(ck);
        if (it != cache_.constEnd())
            return *it;
    }
    IniFile ini(homePath(file + QStringLiteral(".Ini")));
    if (!ini.load())
        return def;
    const QString v = ini.value(s, k, kSentinel);
    if (v == kSentinel) {
        ini.setValue(s, k, def);
        ini.save(file.toUpper().startsWith(QLatin1String("DATA")) ? 0600 : 0);
        return def;
    }
    if (cacheable)
        cache_.insert(ck, v);
    return v;
}

void Gateway::WriteLocalSetting(const QString &file, const QString &section, const QString &key,
                                const QString &value)
{
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    IniFile ini(homePath(file + QStringLiteral(".Ini")));
    if (!ini.load())
        return;
    ini.setValue(s, k, value);
    ini.save(file.toUpper().startsWith(QLatin1String("DATA")) ? 0600 : 0);
    cache_.remove(file + QLatin1Char('|') + cacheKey(s, k));
}

// Hands out the current number and leaves the next one in the table: a stored 7 becomes 8 and the
// call returns 7. A new counter is stored as 2 and its creator gets 1.
qint64 Gateway::NextCounter(const QString &name, Conn c)
{
    // Days since 30 December 1899, for example 45292 on 1 January 2024. It is returned after a
    // reported error, so that the caller still gets a number.
    const qint64 fallback = QDate(1899, 12, 30).daysTo(clock_.today());
    // One statement both reads and increases the counter, so two terminals can never
    // receive the same number; a new counter is created by whoever inserts it first.
    try {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Rows r = query(QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 0) + 1 "
                                          "WHERE TABLENAME = ? RETURNING SIRANO"),
                           {name}, c);
            if (!r.isEmpty())
                return r.value(0).toLongLong() - 1;
            // No row is inserted when another terminal created the counter in between; the loop
            // then returns to the UPDATE, which now finds it.
            const int inserted = exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, 2) "
                                                     "ON CONFLICT (TABLENAME) DO NOTHING"),
                                      {name}, c);
            if (inserted == 1)
                return 1;
        }
        // Caught just below, so five rounds without a number end in the same report and fallback
        // as a database error.
        throw SqlFailure(QStringLiteral("SAYACLAR"), QString());
    } catch (const SqlFailure &e) {
        ReportError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
                    + e.message() + QLatin1Char(')'));
        return fallback;
    }
}

// When the PTARIH table is in use, its date wins over the clock. The shortcut holds only while the
// remembered date equals today; a different one is read from the table again on each call.
QDate Gateway::ProgramDate()
{
    const QDate today = clock_.today();
    if (programDate_.isValid() && programDate_ == today)
        return programDate_;
    if (!mainOpen_) {
        QString ignored;
        openConnection(Conn::Main, &ignored);
    }
    if (!cfg_.useProgramDateTable)
        return today;
    // A failed, empty or invalid read gets one more try before the table is refilled with today.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Rows r;
        Outcome o = run(QStringLiteral("SELECT TARIH FROM PTARIH"), {}, &r, Conn::Main, true);
        if (o.ok && !r.isEmpty()) {
            r.first();
            const QDateTime dt = r.dateTime(QStringLiteral("TARIH"));
            if (dt.isValid()) {
                programDate_ = dt.date();
                return programDate_;
            }
        }
    }
    try {
        Transaction t(*this);
        exec(QStringLiteral("DELETE FROM PTARIH"));
        exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {QDateTime(today, QTime(0, 0))});
        t.commit();
    } catch (const SqlFailure &e) {
        ReportError(e.message());
    }
    programDate_ = today;
    WriteAuditLog(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"), SqlDate(today));
    return today;
}

void Gateway::SetProgramDate(const QDate &d)
{
    try {
        Transaction t(*this);
        // The old date goes before the new one is inserted, in one transaction, so that the table
        // keeps a single row for ProgramDate to read.
        exec(QStringLiteral("DELETE FROM PTARIH"));
        exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {QDateTime(d, QTime(0, 0))});
        t.commit();
    } catch (const SqlFailure &e) {
        ReportError(e.message());
    }
    programDate_ = d;
    readConfiguration();
    closeMain();
}

void Gateway::WriteActionLog(const QString &file, const QString &text)
{
    // Slashes become dots first, then backslashes count as folder separators and only the last
    // part is kept. "05/03/2024_yazarkasa.log" becomes "05.03.2024_yazarkasa.log" and "a\b.log"
    // becomes "b.log", so the file lands directly in the Actions folder.
    QString name = file;
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    name = QFileInfo(name.replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const QString dir = homePath(QStringLiteral("Actions"));
    QDir().mkpath(dir);
    IniFile ini(dir + QLatin1Char('/') + name);
    if (!ini.load())
        return;
    // The random number, 10 to 98 because bounded excludes its upper end, helps to keep apart
    // lines written in the same second.
    const QString key = clock_.now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" (")
        + QString::number(QRandomGenerator::global()->bounded(10, 99)) + QLatin1Char(')');
    ini.setValue(QStringLiteral("Liste"), key, text);
    ini.save();
}

// The cache switch is read first because it governs the reads after it. Calls whose result is
// dropped are made for the side effect of ReadSetting, which creates missing rows with their
// defaults.
void Gateway::readStartSettings()
{
    cacheOn_ = ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Parametreleri Hafızada Tut"), QStringLiteral("1"))
        == QLatin1String("1");
    if (!cacheOn_)
        cache_.clear();
    localCurrency_ = ReadSetting(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
    if (LookupInteger(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU = ?"), {localCurrency_}) == 0)
        ExecuteSql(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)"),
                   {localCurrency_, QStringLiteral("TURK LIRASI")});
    ReadSetting(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    bool ok = false;
    currencyDecimals_ = ReadSetting(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2")).toInt(&ok);
    if (!ok)
        currencyDecimals_ = 2;
    ReadSetting(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"), QStringLiteral("1000"));
    longLog_ = ReadSetting(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0"))
        == QLatin1String("1");
    longLimitSecs_ = ReadSetting(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"),
                                 QStringLiteral("3"))
                         .toDouble(&ok);
    if (!ok)
        longLimitSecs_ = 3;
    ReadTerminalSetting(QStringLiteral("Printer"),
                        QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                        QStringLiteral("0"));
    ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Koyu Yazi"), QStringLiteral("1"));
    ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Buyuklugu Degissin"), QStringLiteral("1"));
    ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Fontu"), QStringLiteral("9"));
    ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"), QStringLiteral("0"));
    ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0"));
    ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
    ProgramDate();
}

// Walks the text from its end and writes each character as its code less 17, in three decimal
// digits. For "AB", B is 66 - 17 = 49 and A is 65 - 17 = 48, which gives "049048".
QString ScramblePassword(const QString &plain)
{
    QString out;
    for (int i = plain.size() - 1; i >= 0; --i) {
        // Codes below 17 are written as 000, because a minus sign would break the fixed width that
        // UnscramblePassword relies on.
        const int code = plain.at(i).unicode() - kScrambleOffset;
        out += QStringLiteral("%1").arg(code < 0 ? 0 : code, 3, 10, QLatin1Char('0'));
    }
    return out;
}

// Takes groups of three digits and puts each character in front of the earlier ones, which undoes
// the reversal: "049048" gives B, then "AB". A group that is not a number yields a null string;
// one or two characters left at the end are ignored.
QString UnscramblePassword(const QString &scrambled)
{
    QString out;
    for (int i = 0; i + 3 <= scrambled.size(); i += 3) {
        bool ok = false;
        const int code = scrambled.mid(i, 3).toInt(&ok);
        if (!ok)
            return QString();
        out.prepend(QChar(code + kScrambleOffset));
    }
    return out;
}

QDate FirstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }
// daysInMonth covers leap years: any day of February 2024 gives the 29th.
QDate LastOfMonth(const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); }
QDate FirstOfYear(const QDate &d) { return QDate(d.year(), 1, 1); }
QDate LastOfYear(const QDate &d) { return QDate(d.year(), 12, 31); }

} // namespace zadu
