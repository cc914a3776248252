/*
 * Lists, inserts, updates and deletes discount definitions, and converts between a code-list
 * column's text and the codes ticked for it. One field list drives the select, the insert and the
 * update, so its order fixes the parameter order in each. For a code-list column, entries supplies
 * the choices, codeListHas finds which of them the stored text ticks, and codeListJoin builds the
 * text that save then writes. The account-group mode changes both the source and the stored form
 * of REZGRUBU, so the caller must pass the same mode to both helpers that entries reads for
 * itself.
 */
#include "discountdefinitions.h"

#include "db/gateway.h"
#include "db/rows.h"

#include <QTime>

namespace zadu {

namespace {

// INDID is left out because it is the key: rows and save add it themselves, each in its own place.
// A column added here is read and written without further changes, but the caller's value map must
// then carry it too.
const QStringList kFields = {
    "INDADI",     "ACIKLAMA",  "BASTARIH",  "SONTARIH",  "SAAT1",        "SAAT2",        "INDORAN",
    "ONCELIGI",   "DEPART",    "URUNGRUBU", "MISGRUBU",  "REZGRUBU",     "ACENTA",       "KAYNAK",
    "URUNGRUBU2", "CARIGRUBU", "GELISS",    "MINGELISS", "MINGECELEMES", "MAXGECELEMES", "POSIND"};

bool joinedBare(const QString &column)
{
    return column == QLatin1String("DEPART") || column == QLatin1String("URUNGRUBU2");
}

} // namespace

// Each name here has its own branch in entries; a column added without one would be offered an
// empty list.
const QStringList &codeListColumns()
{
    static const QStringList c = {"DEPART",   "URUNGRUBU", "ACENTA",     "KAYNAK",
                                  "MISGRUBU", "REZGRUBU",  "URUNGRUBU2", "CARIGRUBU"};
    return c;
}

// The text must be in the form codeListJoin writes for the same column and mode.
bool codeListHas(const QString &column, const QString &text, const QString &code,
                 bool accountGroups)
{
    // Spaces go first, then a leading comma is added so that the first code is also enclosed by
    // commas: "3 ,12 ," becomes ",3,12,", which holds ",12," but not ",2,". The last code is found
    // only because the stored form ends with a comma.
    if (column == QLatin1String("REZGRUBU") && accountGroups) {
        QString t = text;
        t.remove(QLatin1Char(' '));
        return (QStringLiteral(",") + t).contains(QStringLiteral(",") + code + QStringLiteral(","));
    }
    // Whole codes only: "1" is not ticked by a list holding "10".
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Empty parts were skipped above, so lists with and without a closing comma read alike.
    for (const QString &p : parts)
        if (p.trimmed() == code)
            return true;
    return false;
}

// Codes 1 and 2 give "1,2" for DEPART, "1,2," for ACENTA and "1 ,2 ," for REZGRUBU in the
// account-group mode. No codes give an empty text in each form.
QString codeListJoin(const QString &column, const QStringList &codes, bool accountGroups)
{
    if (joinedBare(column))
        return codes.join(QLatin1Char(','));
    const QString end = column == QLatin1String("REZGRUBU") && accountGroups ? QStringLiteral(" ,")
                                                                             : QStringLiteral(",");
    QString s;
    for (const QString &c : codes)
        s += c + end;
    return s;
}

DiscountDefinitions::DiscountDefinitions(Gateway &db)
    : db_(db)
{
}

Rows DiscountDefinitions::rows()
{
    return db_.query(QStringLiteral("SELECT INDID, ") + kFields.join(QStringLiteral(", "))
                     + QStringLiteral(" FROM INDTANIM ORDER BY INDID"));
}

QVariantMap DiscountDefinitions::defaults(const QDate &today)
{
    // The times need a date to be stored as date-times, and both carry 30 December 1899, as
    // timeOfDay in happyhourprices.cpp does. Columns not named here have no default and stay
    // absent from the map.
    return {{"SAAT1", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
            {"SAAT2", QDateTime(QDate(1899, 12, 30), QTime(23, 59))},
            {"BASTARIH", QDateTime(QDate(today.year(), 1, 1), QTime(0, 0))},
            {"SONTARIH", QDateTime(QDate(today.year(), 12, 31), QTime(0, 0))},
            {"POSIND", 0}};
}

qint64 DiscountDefinitions::save(qint64 id, const QVariantMap &values)
{
    // A column missing from values is still bound, as an invalid QVariant, so an update overwrites
    // it instead of keeping the stored value. Callers pass the complete set.
    QVariantList params;
    for (const QString &f : kFields)
        params << values.value(f);
    if (id == 0) {
        // Rows written with their own numbers (imports, older programs) are skipped.
        do
            id = db_.NextCounter(QStringLiteral("INDTANIM"));
        while (db_.value(QStringLiteral("SELECT COUNT(*) FROM INDTANIM WHERE INDID = ?"), {id})
                   .toLongLong()
               != 0);
        QStringList marks;
        for (int i = 0; i < kFields.size(); ++i)
            marks << QStringLiteral("?");
        // INDID is the first column of the insert, so its value goes to the front; the update
        // below names it last, in the WHERE clause, and appends it.
        params.prepend(id);
        db_.RunSql(QStringLiteral("INSERT INTO INDTANIM (INDID, ")
                       + kFields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ")
                       + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   params);
        return id;
    }
    QStringList sets;
    for (const QString &f : kFields)
        sets << f + QStringLiteral(" = ?");
    params << id;
    db_.RunSql(QStringLiteral("UPDATE INDTANIM SET ") + sets.join(QStringLiteral(", "))
                   + QStringLiteral(" WHERE INDID = ?"),
               params);
    return id;
}

void DiscountDefinitions::remove(qint64 id)
{
    db_.RunSql(QStringLiteral("DELETE FROM INDTANIM WHERE INDID = ?"), {id});
}

bool DiscountDefinitions::accountGroupMode()
{
    // Any text other than exactly "0" turns the mode on, an empty one included. The setting is
    // read again at each call.
    return db_.ReadSetting(QStringLiteral("Adisyon"),
                           QStringLiteral("Indirim Yaparken Kartturu Yerine GRUBU Alanini Kullan"),
                           QStringLiteral("0"))
        != QLatin1String("0");
}

QList<CodeEntry> DiscountDefinitions::entries(const QString &column)
{
    // The queries put the code in the first column and, unless codeOnly is set, the name in the
    // second, because the loop below reads them by position. With SELECT * the table's own first
    // column is the code.
    QString sql;
    QString sep = QStringLiteral(" ");
    bool codeOnly = false;
    if (column == QLatin1String("DEPART")) {
        sql = QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE ISLEMTURU < 3 ORDER BY KODU");
    } else if (column == QLatin1String("URUNGRUBU")) {
        sql = QStringLiteral("SELECT KODU, ADI FROM GELIRGRUP ORDER BY KODU");
        sep = QStringLiteral(":");
    } else if (column == QLatin1String("ACENTA")) {
        sql = QStringLiteral("SELECT KODU FROM ACENTA ORDER BY KODU");
        codeOnly = true;
    } else if (column == QLatin1String("KAYNAK")) {
        sql = QStringLiteral("SELECT * FROM REZKAYNAK");
        codeOnly = true;
    } else if (column == QLatin1String("MISGRUBU")) {
        sql = QStringLiteral("SELECT * FROM MISGRUP");
        codeOnly = true;
    } else if (column == QLatin1String("REZGRUBU")) {
        if (accountGroupMode()) {
            sql = QStringLiteral("SELECT GRUPID, GRUPADI FROM MVX_CARIGRUP ORDER BY GRUPID");
        } else {
            sql = QStringLiteral("SELECT * FROM REZGRUP");
            codeOnly = true;
        }
    } else if (column == QLatin1String("URUNGRUBU2")) {
        sql = QStringLiteral("SELECT KODU, ADI FROM STOKGRUP WHERE TURU <> 'STOK' ORDER BY KODU");
    } else if (column == QLatin1String("CARIGRUBU")) {
        sql = QStringLiteral("SELECT DISTINCT CGRUBU FROM MVX_CARI WHERE TIP = 'CARI' AND "
                             "CGRUBU IS NOT NULL AND CGRUBU <> '' ORDER BY CGRUBU");
        codeOnly = true;
    } else {
        return {};
    }
    const Rows r = db_.query(sql);
    QList<CodeEntry> out;
    for (int i = 0; i < r.count(); ++i) {
        // The code is trimmed to match the trimmed parts codeListHas compares. Code 10 named Bar
        // shows as "10 Bar", or as "10:Bar" for URUNGRUBU.
        const QString code = r.row(i).value(0).toString().trimmed();
        out << CodeEntry {code, codeOnly ? code : code + sep + r.row(i).value(1).toString()};
    }
    return out;
}

} // namespace zadu
