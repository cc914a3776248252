/*
 * Sends the screens' SQL to one shared connection and turns each outcome into rows, a return
 * value, a message or an exception. Rows land in cursors that belong to the gateway, so a later
 * call on the same cursor replaces what an earlier one left there. How a failure surfaces depends
 * on the operation, on whether the text counts as a SELECT, and on whether the connection was
 * lost. The start settings read here feed the cache switch, the local currency, the statement
 * time-out and the long-statement log. Password scrambling and month and year bounds are free
 * functions without shared state.
 */
#include "gateway.h"

namespace zadu {

// The parts are built in the order the class declares them, which this list follows. Each part
// takes references to earlier ones (db_ uses local_, logs_ uses db_ and settings_), so reordering
// the members would hand out references to objects not yet constructed.
Gateway::Gateway(QString home, Host host, Clock &clock, Ui &ui)
    : local_(home, ui)
    , db_(home, std::move(host), clock, ui, local_)
    , settings_(db_, local_)
    , logs_(db_, settings_)
    , counters_(db_, logs_)
{
}

Gateway::~Gateway() = default;

// The connection gets a wrapper that captures this and looks chooser_ up when it is called. An
// empty chooser removes the wrapper too.
void Gateway::setDatabaseChooser(DatabaseChooser chooser)
{
    chooser_ = std::move(chooser);
    if (chooser_)
        db_.setChooser([this] { return chooser_ && chooser_(*this); });
    else
        db_.setChooser({});
}

Gateway::DatabaseChooser Gateway::takeDatabaseChooser()
{
    DatabaseChooser c = std::move(chooser_);
    // A moved-from std::function has an unspecified state, so it is explicitly emptied, which also
    // takes the callback out of db_.
    setDatabaseChooser({});
    return c;
}

void Gateway::setUi(Ui &ui)
{
    // Both parts were given the Ui at construction, so both must be switched or one would go on
    // using the old one.
    db_.setUi(ui);
    local_.setUi(ui);
}

void Gateway::ClearSettingsCache()
{
    // Caches are emptied before the time-out is read again, otherwise the old value could come
    // back. Without a connection the time-out is left alone, because reading the setting could
    // open one.
    settings_.clearCache();
    local_.clearCache();
    if (db_.isConnected())
        applyStatementTimeout();
}

void Gateway::applyStatementTimeout()
{
    bool ok = false;
    const int secs = ReadSetting(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                                 QStringLiteral("300"))
                         .trimmed()
                         .toInt(&ok);
    // Text that is not a whole number, including an empty value, gives 300. "0" parses, so it
    // stays 0 and means no limit.
    db_.setStatementTimeout(ok ? secs : 300);
}

// ---- reporting statement operations --------------------------------------------------

bool Gateway::isSelectText(const QString &sql)
{
    // The match is case-sensitive and looks at the first occurrence only. "(SELECT 1)" gives index
    // 1 and counts as a query; "WITH x AS (SELECT 1)" gives 11 and does not, so RunSql would run
    // it without collecting rows.
    const int i = sql.indexOf(QLatin1String("SELECT"));
    return i >= 0 && i <= 2;
}

void Gateway::queryError(const QString &message)
{
    ReportError(QStringLiteral("Query Calismadi") + QStringLiteral(" : ") + message);
}

void Gateway::RunSql(const QString &sql, const QVariantList &params)
{
    Rows &cur = general_[0];
    if (isSelectText(sql)) {
        DbConnection::Outcome o = db_.run(sql, params, &cur, Conn::Main);
        if (!o.ok && !o.lost) {
            queryError(o.error);
            ReportError(o.error);
        }
    } else {
        // Emptied first, so that rows of an earlier query cannot be taken for the result of this
        // statement.
        cur.clear();
        DbConnection::Outcome o = db_.run(sql, params, nullptr, Conn::Main);
        if (!o.ok)
            ReportError(o.error + QLatin1Char(' ') + sql);
    }
}

// The two branches fail differently: a failed query only shows a message, and none when the
// connection was lost, while a failed statement throws SqlFailure if passOn is set. RunSql2 to
// RunSql6 all set it, so their callers must expect the exception for anything but a SELECT.
void Gateway::runNumbered(Rows &cur, const QString &sql, const QVariantList &params, bool passOn)
{
    if (isSelectText(sql)) {
        DbConnection::Outcome o = db_.run(sql, params, &cur, Conn::Main);
        if (!o.ok && !o.lost)
            ui().ShowInfo(QStringLiteral("Query Calismadi") + QStringLiteral(" : ") + o.error);
    } else {
        cur.clear();
        DbConnection::Outcome o = db_.run(sql, params, nullptr, Conn::Main);
        if (!o.ok && passOn)
            throw SqlFailure(o.error, sql, o.lost);
    }
}

void Gateway::RunSql2(const QString &sql, const QVariantList &params) { runNumbered(general_[1], sql, params, true); }
void Gateway::RunSql3(const QString &sql, const QVariantList &params) { runNumbered(general_[2], sql, params, true); }
void Gateway::RunSql4(const QString &sql, const QVariantList &params) { runNumbered(general_[3], sql, params, true); }
void Gateway::RunSql5(const QString &sql, const QVariantList &params) { runNumbered(general_[4], sql, params, true); }
void Gateway::RunSql6(const QString &sql, const QVariantList &params) { runNumbered(general_[5], sql, params, true); }

// The quiet variant: a failed query says nothing and a failed statement only reaches the status
// line. It shares the first general cursor with RunSql, but a statement that is not a query leaves
// the rows there untouched.
void Gateway::TrySql(const QString &sql, const QVariantList &params)
{
    Rows &cur = general_[0];
    const bool isQuery = isSelectText(sql);
    DbConnection::Outcome o = db_.run(sql, params, isQuery ? &cur : nullptr, Conn::Main);
    if (!o.ok && !isQuery)
        ui().ShowStatus(o.error, 0);
}

// False means either failure or no rows. The cursor is emptied on failure, so a caller that
// ignores the result finds no stale rows.
bool Gateway::openNumbered(Rows &cur, const QString &sql, const QVariantList &params)
{
    DbConnection::Outcome o = db_.run(sql, params, &cur, Conn::Main);
    if (!o.ok) {
        cur.clear();
        if (!o.lost)
            queryError(o.error);
        return false;
    }
    return cur.count() > 0;
}

bool Gateway::OpenQuery(const QString &sql, const QVariantList &params) { return openNumbered(report_[0], sql, params); }
bool Gateway::OpenQuery2(const QString &sql, const QVariantList &params) { return openNumbered(report_[1], sql, params); }
bool Gateway::OpenQuery3(const QString &sql, const QVariantList &params) { return openNumbered(report_[2], sql, params); }
bool Gateway::OpenQuery4(const QString &sql, const QVariantList &params) { return openNumbered(report_[3], sql, params); }

// The caller owns the cursor. Null means failure, while a query that finds nothing returns an
// empty cursor, so test both.
std::unique_ptr<Rows> Gateway::OpenQueryOn(const QString &sql, const QVariantList &params, Conn c)
{
    auto rows = std::make_unique<Rows>();
    DbConnection::Outcome o = db_.run(sql, params, rows.get(), c);
    if (!o.ok) {
        db_.dropAfterFailure(c);
        ReportError(o.error);
        return nullptr;
    }
    return rows;
}

// A return of 0 can mean that the statement failed or that it touched no row; the caller cannot
// tell them apart from the number.
int Gateway::ExecuteSql(const QString &sql, const QVariantList &params)
{
    DbConnection::Outcome o = db_.run(sql, params, nullptr, Conn::Main);
    if (!o.ok) {
        ReportError(o.error + QLatin1Char(' ') + sql);
        return 0;
    }
    return o.affected;
}

// All three lookups share lookup_, so each call replaces the rows of the previous one. An empty
// string stands for failure, no row or an empty value alike.
QString Gateway::LookupString(const QString &sql, const QVariantList &params)
{
    DbConnection::Outcome o = db_.run(sql, params, &lookup_, Conn::Main);
    if (!o.ok) {
        if (!isSelectText(sql)) {
            // Not a query by the SELECT rule: the technician is told which text it was.
            ReportError(QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ') + o.error);
        } else if (!o.lost) {
            queryError(o.error);
            ReportError(o.error);
        }
        return QString();
    }
    if (lookup_.isEmpty())
        return QString();
    lookup_.first();
    const QVariant v = lookup_.value(0);
    // Date-times take the stored text form, so the result can be compared with or bound against
    // stored values.
    if (v.metaType().id() == QMetaType::QDateTime)
        return Dialect::isoDateTime(v.toDateTime());
    return v.toString();
}

double Gateway::LookupFloat(const QString &sql, const QVariantList &params)
{
    DbConnection::Outcome o = db_.run(sql, params, &lookup_, Conn::Main);
    if (!o.ok) {
        if (!o.lost)
            ui().ShowInfo(o.error);
        return 0;
    }
    if (lookup_.isEmpty())
        return 0;
    lookup_.first();
    return lookup_.value(0).toDouble();
}

qint64 Gateway::LookupInteger(const QString &sql, const QVariantList &params)
{
    DbConnection::Outcome o = db_.run(sql, params, &lookup_, Conn::Main);
    if (!o.ok) {
        if (!o.lost)
            ui().ShowInfo(o.error);
        return 0;
    }
    if (lookup_.isEmpty())
        return 0;
    lookup_.first();
    const QVariant v = lookup_.value(0);
    // The cast cuts the fraction off, so 2.7 gives 2; QVariant's own conversion of a double would
    // round it to 3.
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

// ---- SQL text helpers ------------------------------------------------------------

QString Gateway::QuoteSql(const QString &text)
{
    // Inner quotes are doubled before the outer ones are added, so O'Neil becomes 'O''Neil'.
    // Doubling afterwards would break the enclosing quotes.
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString Gateway::SqlDate(const QDate &d) const
{
    // Both engines read this literal as a datetime at midnight (ISO, so no month/day
    // ambiguity); SQLite compares it as text with the stored ISO values.
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'");
}

// Returns a quoted literal, not a date. The terminal's clock steps in when the engine has no date
// statement, when the statement fails or when it returns no row.
QString Gateway::ServerDateSql()
{
    const QString serverDate = dialect().serverDateSql();
    if (!serverDate.isEmpty()) {
        // value() throws on failure; the lambda turns that into an invalid QVariant so that the
        // fallback below is reached.
        const QVariant v = [&]() -> QVariant {
            try {
                return value(serverDate);
            } catch (const SqlFailure &) {
                return {};
            }
        }();
        if (v.isValid())
            return SqlDate(v.toDate().isValid() ? v.toDate() : v.toDateTime().date());
    }
    return SqlDate(clock().today());
}

// ---- errors and the audit log -------------------------------------------------------


void Gateway::readStartSettings()
{
    // The cache switch comes first because it governs the reads that follow; when it is off,
    // settings cached so far are dropped.
    const bool cacheOn = ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Parametreleri Hafızada Tut"), QStringLiteral("1"))
        == QLatin1String("1");
    local_.setCacheOn(cacheOn);
    if (!cacheOn)
        settings_.clearCache();
    localCurrency_ = ReadSetting(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
    // Makes sure the local currency has a row in DOVIZ, under the upper-cased code used for the
    // lookup.
    if (LookupInteger(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU = ?"), {localCurrency_}) == 0)
        ExecuteSql(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)"),
                   {localCurrency_, QStringLiteral("TURK LIRASI")});
    ReadSetting(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    bool ok = false;
    currencyDecimals_ = ReadSetting(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2")).toInt(&ok);
    if (!ok)
        currencyDecimals_ = 2;
    ReadSetting(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"), QStringLiteral("1000"));
    applyStatementTimeout();
    const bool longLog = ReadSetting(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0"))
        == QLatin1String("1");
    double longLimitSecs = ReadSetting(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"),
                                 QStringLiteral("3"))
                         .toDouble(&ok);
    if (!ok)
        longLimitSecs = 3;
    db_.setLongStatementLog(longLog, longLimitSecs);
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

Transaction::Transaction(Gateway &g, Conn c)
    : Transaction(g.db(), c)
{
}

namespace {
constexpr int kScrambleOffset = 17;
} // namespace

// Walks the text backwards and writes each character code less the offset as three digits. "AB"
// gives 66 - 17 = 49, then 65 - 17 = 48, so "049048".
QString ScramblePassword(const QString &plain)
{
    QString out;
    for (int i = plain.size() - 1; i >= 0; --i) {
        const int code = plain.at(i).unicode() - kScrambleOffset;
        // The zero padding matters: the reverse function cuts the text into groups of three and
        // has no separators to go by.
        out += QStringLiteral("%1").arg(code < 0 ? 0 : code, 3, 10, QLatin1Char('0'));
    }
    return out;
}

QString UnscramblePassword(const QString &scrambled)
{
    QString out;
    // One or two characters left over at the end are ignored, while a group that is not a number
    // makes the whole result empty.
    for (int i = 0; i + 3 <= scrambled.size(); i += 3) {
        bool ok = false;
        const int code = scrambled.mid(i, 3).toInt(&ok);
        if (!ok)
            return QString();
        // Prepending undoes the reversal: "049048" yields B, then A in front of it, giving "AB".
        out.prepend(QChar(code + kScrambleOffset));
    }
    return out;
}

QDate FirstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }
// daysInMonth() takes leap years into account, so February ends on 28 or 29 as the year requires.
QDate LastOfMonth(const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); }
QDate FirstOfYear(const QDate &d) { return QDate(d.year(), 1, 1); }
QDate LastOfYear(const QDate &d) { return QDate(d.year(), 12, 31); }


} // namespace zadu
