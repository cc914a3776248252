/*
 * Sums sold lines in the database per combination of dimensions and arranges the sums as a cross
 * table in memory. PosAnalysis::prepare() delivers the rows, buildPivot() adds them up by the
 * fields of a PivotLayout, and pivotTable() turns the result into displayable rows. The layout can
 * change without a new query, because the rows already carry every dimension. The field table
 * links column names, captions and the measure flag, and the layout loader uses it to reject
 * fields it does not know.
 */
#include "posanalysis.h"

#include "db/gateway.h"

#include <QCollator>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <algorithm>

namespace zadu {

namespace {

// These columns form both the select list and the GROUP BY of prepare(). Adding one splits the
// rows more finely but leaves the sums of a pivot unchanged. YIYIC is absent because the query
// derives it from POSTURU, which has to stay in the list for that.
const char *const kDimensions[]
    = {"TARIH",      "SAAT",      "HAFTANINGUNU", "AYINGUNU",  "AY",        "DEPTKODU",
       "DEPTADI",    "TUR",       "STOKID",       "KODU",      "SGRUPKODU", "SGRUPADI",
       "STOKADI",    "BIRIM",     "GARSONKODU",   "GARSONADI", "POSTURU",   "CARIKODU",
       "CARIUNVANI", "ODEMETURU", "MODANO",       "MODAADI"};

// Gives values that belong together the same text: a date-time loses its time, so all rows of a
// day share a key, and 15 digits hide binary noise, so 0.1 + 0.2 gives "0.3". Null becomes an
// empty key.
QString keyText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Numbers sort as numbers (hours 9 before 10), everything else as Turkish text.
bool keyLess(const QStringList &a, const QStringList &b)
{
    static const QCollator turkish {QLocale(QLocale::Turkish)};
    // The first field that differs decides, outer field first. Texts that are equal as numbers,
    // such as "7" and "07", do not decide here, yet they remain separate lines because
    // buildPivot() tells keys apart by their text.
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        bool okA = false, okB = false;
        const double x = a[i].toDouble(&okA), y = b[i].toDouble(&okB);
        if (okA && okB && x != y)
            return x < y;
        if (!(okA && okB) && a[i] != b[i])
            return turkish.compare(a[i], b[i]) < 0;
    }
    return a.size() < b.size();
}

} // namespace

const QList<AnalysisField> &analysisFields()
{
    static const QList<AnalysisField> fields = {
        {"TARIH", "Tarih", false},
        {"SAAT", "Saat", false},
        {"HAFTANINGUNU", "Hafta Günü", false},
        {"AYINGUNU", "AyGünü", false},
        {"DEPTKODU", "Dept", false},
        {"DEPTADI", "DeptAdı", false},
        {"TUR", "Tür", false},
        {"SGRUPKODU", "StokGurubu", false},
        {"SGRUPADI", "Stok Gurup Adı", false},
        {"STOKADI", "Stok Adı", false},
        {"BIRIM", "Birim", false},
        {"GARSONKODU", "Garson Kodu", false},
        {"GARSONADI", "Garson Adı", false},
        {"CARIKODU", "Cari Kodu", false},
        {"CARIUNVANI", "Cari Unvanı", false},
        {"YIYIC", "Yiyecek", false},
        {"MIKTAR", "Miktar", true},
        {"TUTAR", "Tutar", true},
        {"MALIYET", "Maliyet", true},
        {"SMALIYET", "S Maliyet", true},
        {"KAR", "Kar", true},
        {"AINDTOPLAM", "İndirim", true},
        {"MODANO", "OdaNo", false},
        {"THEDEFSATIS", "Hedef Satış", true},
        {"THEDEFSATISSONALIS", "Hedef Satış Son Alış", true},
        {"KDVSIZTUTAR", "K.D.V.siz Tutar", true},
    };
    return fields;
}

QString analysisCaption(const QString &column)
{
    for (const AnalysisField &f : analysisFields())
        if (column == QLatin1String(f.column))
            return QString::fromUtf8(f.caption);
    return QString();
}

QString analysisColumn(const QString &caption)
{
    for (const AnalysisField &f : analysisFields())
        if (caption == QString::fromUtf8(f.caption))
            return QString::fromLatin1(f.column);
    return QString();
}

PosAnalysis::PosAnalysis(Gateway &db)
    : db_(db)
{
}

Rows PosAnalysis::prepare(const QDate &from, const QDate &to, const QString &cashier)
{
    // Stays 0 when no date is given, is 1 for the plain analysis and 2 when the cashier's
    // departments are looked up first.
    statements_ = 0;
    QStringList where;
    QVariantList params;
    if (from.isValid()) {
        where << QStringLiteral("TARIH >= ?");
        params << from;
    }
    if (to.isValid()) {
        where << QStringLiteral("TARIH <= ?");
        params << to;
    }
    if (where.isEmpty()) {
        // No dates given: an empty analysis, never the whole history.
        Rows none;
        QStringList cols;
        for (const AnalysisField &f : analysisFields())
            cols << QString::fromLatin1(f.column);
        none.setColumns(cols);
        none.setOpen(true);
        return none;
    }
    if (db_.ReadSetting(QStringLiteral("POS Analiz"),
                        QStringLiteral("Kasiyer Sadece Kendi Departmanlarini Gorsun"),
                        QStringLiteral("0"))
        == QLatin1String("1")) {
        ++statements_;
        const QString deps
            = db_.value(QStringLiteral("SELECT DEPKODU FROM GARSON WHERE GKODU = ?"), {cashier})
                  .toString();
        // Whole codes of the cashier's list.
        where << QStringLiteral("(',' || ? || ',') LIKE ('%,' || DEPTKODU || ',%')");
        // The SQL wraps the list in commas: "BAR, RST" becomes ",BAR,RST,", which contains ",RST,"
        // but not ",RS,". This "?" follows the dates in the text, so its value must follow theirs
        // in params.
        params << QString(deps).remove(QLatin1Char(' '));
    }
    QStringList dims;
    for (const char *d : kDimensions)
        dims << QString::fromLatin1(d);
    // The tax contained in a price that includes it: 110 at a KDV of 10 holds 110 * 10 / 110 = 10,
    // which leaves 100 as KDVSIZTUTAR. A missing rate counts as 0.
    const QString kdv = QStringLiteral("TSATIS * COALESCE(KDV, 0) / (100 + COALESCE(KDV, 0))");
    // The three texts go in with a single arg() call, which does not scan inserted text again, so
    // the percent signs of the LIKE pattern in the condition are left as they are.
    const QString sql
        = QStringLiteral(
              "SELECT %1, CASE WHEN POSTURU = '1' THEN 'Yiyecek' WHEN POSTURU = '2' THEN 'İçecek' "
              "ELSE 'Diğer' END AS YIYIC, SUM(ADET) AS MIKTAR, SUM(TSATIS) AS TUTAR, "
              "SUM(AINDTOPLAM) AS AINDTOPLAM, SUM(TMALIYET) AS MALIYET, SUM(TSMALIYET) AS "
              "SMALIYET, "
              "SUM(TSATIS) - SUM(TMALIYET) AS KAR, SUM(THEDEFSATIS) AS THEDEFSATIS, "
              "SUM(THEDEFSATISSONALIS) AS THEDEFSATISSONALIS, SUM(%2) AS KDVTUTAR, "
              "SUM(TSATIS - %2) AS KDVSIZTUTAR, SUM(TSATIS - %2) - SUM(TMALIYET) AS KARKDVSIZ "
              "FROM QMVX_ADISYONISLEM WHERE %3 GROUP BY %1")
              .arg(dims.join(QStringLiteral(", ")), kdv, where.join(QStringLiteral(" AND ")));
    ++statements_;
    return db_.query(sql, params);
}

PivotLayout PivotLayout::standard()
{
    return {{QStringLiteral("SGRUPADI"), QStringLiteral("STOKADI")},
            {QStringLiteral("SAAT")},
            QStringLiteral("TUTAR")};
}

Pivot buildPivot(const Rows &rows, const PivotLayout &layout)
{
    Pivot p;
    // The maps remove duplicates by the joined key. Their own order is plain string order, hence
    // the separate sort with keyLess below.
    QMap<QString, QStringList> rowSet, colSet;
    const auto keyOf = [&rows](int i, const QStringList &fields) {
        QStringList k;
        for (const QString &f : fields)
            k << keyText(rows.value(i, f));
        return k;
    };
    // A control character as separator keeps the fields apart: ("A", "BC") and ("AB", "C") would
    // be the same key without it.
    const QChar sep(0x1f);
    for (int i = 0; i < rows.count(); ++i) {
        const QStringList rk = keyOf(i, layout.rows), ck = keyOf(i, layout.columns);
        rowSet.insert(rk.join(sep), rk);
        colSet.insert(ck.join(sep), ck);
    }
    p.rowKeys = rowSet.values();
    p.columnKeys = colSet.values();
    std::sort(p.rowKeys.begin(), p.rowKeys.end(), keyLess);
    std::sort(p.columnKeys.begin(), p.columnKeys.end(), keyLess);
    QHash<QString, int> rowAt, colAt;
    for (int i = 0; i < p.rowKeys.size(); ++i)
        rowAt.insert(p.rowKeys[i].join(sep), i);
    for (int i = 0; i < p.columnKeys.size(); ++i)
        colAt.insert(p.columnKeys[i].join(sep), i);
    p.rowTotals = QList<double>(p.rowKeys.size(), 0);
    p.columnTotals = QList<double>(p.columnKeys.size(), 0);
    // The second pass can only start now, because a cell is addressed by the sorted positions of
    // its keys. Combinations that do not occur get no cell and read as 0 through Pivot::cell().
    for (int i = 0; i < rows.count(); ++i) {
        const int r = rowAt.value(keyOf(i, layout.rows).join(sep));
        const int c = colAt.value(keyOf(i, layout.columns).join(sep));
        const double v = rows.value(i, layout.data).toDouble();
        const QString at = QStringLiteral("%1|%2").arg(r).arg(c);
        p.cells.insert(at, p.cells.value(at) + v);
        p.rowTotals[r] += v;
        p.columnTotals[c] += v;
        p.total += v;
    }
    return p;
}

Rows pivotTable(const Pivot &pivot, const PivotLayout &layout)
{
    Rows t;
    QStringList cols;
    for (const QString &f : layout.rows)
        cols << analysisCaption(f);
    // With no column fields, or one empty value, the joined key is empty and the heading becomes
    // "-".
    for (const QStringList &k : pivot.columnKeys)
        cols << (k.join(QStringLiteral(" / ")).isEmpty() ? QStringLiteral("-")
                                                         : k.join(QStringLiteral(" / ")));
    cols << QStringLiteral("Toplam");
    t.setColumns(cols);
    for (int r = 0; r < pivot.rowKeys.size(); ++r) {
        QVariantList line;
        for (const QString &k : pivot.rowKeys[r])
            line << k;
        for (int c = 0; c < pivot.columnKeys.size(); ++c)
            line << pivot.cell(r, c);
        line << pivot.rowTotals[r];
        t.append(line);
    }
    // The totals line needs as many values as a normal line: "Toplam" under the first row field,
    // blanks under the others, then the column totals and the grand total.
    QVariantList totals;
    for (int i = 0; i < layout.rows.size(); ++i)
        totals << (i == 0 ? QStringLiteral("Toplam") : QString());
    for (double v : pivot.columnTotals)
        totals << v;
    totals << pivot.total;
    t.append(totals);
    t.setOpen(true);
    return t;
}

bool savePivotLayout(const PivotLayout &layout, const QString &path, QString *error)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.clear();
    ini.beginGroup(QStringLiteral("Pivot"));
    // Stored as one comma-joined string, the form loadPivotLayout() splits again.
    ini.setValue(QStringLiteral("Rows"), layout.rows.join(QLatin1Char(',')));
    ini.setValue(QStringLiteral("Columns"), layout.columns.join(QLatin1Char(',')));
    ini.setValue(QStringLiteral("Data"), layout.data);
    ini.endGroup();
    // QSettings delays its writing; without sync() the status would be read before the file was
    // touched.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("Tasarım yazılamadı: ") + path;
        return false;
    }
    return true;
}

bool loadPivotLayout(PivotLayout *layout, const QString &path, QString *error)
{
    // QSettings treats a missing file as an empty one, so the absence has to be tested separately
    // to give its own message.
    if (!QFile::exists(path)) {
        if (error)
            *error = path + QStringLiteral(" Dosyası Bulunamadı");
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Pivot"));
    PivotLayout l;
    const auto fields = [&](const char *key) {
        QStringList out;
        for (const QString &f : ini.value(QString::fromLatin1(key))
                                    .toString()
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!analysisCaption(f).isEmpty())
                out << f;
        return out;
    };
    l.rows = fields("Rows");
    l.columns = fields("Columns");
    l.data = ini.value(QStringLiteral("Data")).toString();
    // Data must name a field flagged as a measure. Unknown row and column fields are merely
    // dropped, but a bad data field fails the load and leaves *layout untouched.
    bool measure = false;
    for (const AnalysisField &f : analysisFields())
        measure |= f.measure && l.data == QLatin1String(f.column);
    if (ini.status() != QSettings::NoError || !measure) {
        if (error)
            *error = QStringLiteral("Tasarım okunamadı: ") + path;
        return false;
    }
    *layout = l;
    return true;
}

} // namespace zadu
