/*
 * Maintains the happy-hour rows that HappyHourUygula prices from: listing, adding, editing,
 * copying and deleting them. Typed rates and days pass through shared readers that tell the staff
 * what is wrong, and this happens before anything is written. Changes to several rows run in one
 * transaction, so that a selection is changed as a whole. The editing, copying and bulk-filling
 * methods turn a database failure into a message and a false result.
 */
#include "happyhourprices.h"

#include "db/dbconnection.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/ui.h"

#include <optional>

namespace zadu {

// The date is only a carrier: pricing compares the time part alone. Every time written here goes
// through this function, so the stored values share one date.
QDateTime timeOfDay(const QTime &t)
{
    return QDateTime(QDate(1899, 12, 30), t);
}

HappyHourPrices::HappyHourPrices(Gateway &db)
    : db_(db)
{
}

Rows HappyHourPrices::rows()
{
    // Left joins keep a row in the list when its product or department no longer exists; the
    // joined columns are then null.
    return db_.query(QStringLiteral(
        "SELECT H.HHOURID, H.STOKID, S.KODU, S.ADI, S.SFIYAT1, H.DEPART, D.ADI DEPADI, H.HFIYAT, "
        "H.HORAN, H.HBASSAAT, "
        "H.HBITSAAT, H.GUNLER FROM HHOUR H LEFT JOIN STOK S ON S.STOKID = H.STOKID "
        "LEFT JOIN DEPART D ON D.KODU = H.DEPART ORDER BY H.DEPART, H.STOKID, H.HHOURID"));
}

bool HappyHourPrices::addRow(const QString &productCode, const QString &departmentCode)
{
    Ui &ui = db_.ui();
    const Rows s
        = db_.query(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = ? AND TURU = 'Mamul'"),
                    {productCode});
    if (s.isEmpty()) {
        ui.ShowError(productCode + QStringLiteral(" Kodlu Ürün Bulunamadı"));
        return false;
    }
    if (db_.query(QStringLiteral("SELECT KODU FROM DEPART WHERE KODU = ? AND TUR = 'B'"),
                  {departmentCode})
            .isEmpty()) {
        ui.ShowError(departmentCode + QStringLiteral(" Nolu Departman Sistemde Tanımlı Değil!"));
        return false;
    }
    // A new row applies on all seven days from 17:00 to 19:00. HFIYAT and HORAN are not set here,
    // so the row gets its price or rate through editRow, or its rate through update.
    db_.RunSql(QStringLiteral("INSERT INTO HHOUR (STOKID, DEPART, HBASSAAT, HBITSAAT, GUNLER) "
                              "VALUES (?, ?, ?, ?, '1234567')"),
               {s.integer(QStringLiteral("STOKID")), departmentCode, timeOfDay(QTime(17, 0)),
                timeOfDay(QTime(19, 0))});
    return true;
}

// Unlike the editing methods, this one catches nothing: a database failure reaches the caller as
// an exception.
void HappyHourPrices::remove(const QList<qint64> &rowIds)
{
    Transaction tx(db_);
    for (const qint64 id : rowIds)
        db_.exec(QStringLiteral("DELETE FROM HHOUR WHERE HHOURID = ?"), {id});
    tx.commit();
}

bool HappyHourPrices::transferProducts()
{
    // The bulk fill is meant for an empty table only, since it would otherwise add second rows for
    // products already set up. This refusal shows no message, while a failed insert below does.
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM HHOUR")).toLongLong() != 0)
        return false;
    try {
        Transaction tx(db_);
        // The join has no condition linking the two tables, so each matching product is paired
        // with each matching department: 200 products and 3 departments make 600 rows. Times, days
        // and prices are not set by this insert.
        db_.exec(QStringLiteral(
            "INSERT INTO HHOUR (STOKID, DEPART) SELECT S.STOKID, D.KODU FROM DEPART D, STOK S "
            "WHERE D.TUR = 'B' AND S.TURU = 'Mamul' ORDER BY D.KODU, S.STOKID"));
        tx.commit();
    } catch (const SqlFailure &e) {
        db_.ui().ShowError(e.message());
        return false;
    }
    return true;
}

namespace {

// The rate typed in the happy-hour dialogs, 0 … 100; nullopt (staff told) otherwise.
std::optional<double> readRate(Ui &ui, const QString &rateText)
{
    // Either decimal sign is accepted, so "12,5" reads as 12.5. A thousands separator is not:
    // "1.234,5" becomes "1.234.5" and is refused, as is an empty text. 0 is valid and means that
    // no rate applies.
    QString r = rateText.trimmed();
    r.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rate = r.toDouble(&ok);
    if (!ok || rate < 0 || rate > 100) {
        ui.ShowError(QStringLiteral("Happy Hour İndirim Oranı Geçersiz: ") + rateText);
        return std::nullopt;
    }
    return rate;
}

// The weekday digits, Monday = 1; nullopt (staff told) when not digits 1-7.
std::optional<QString> readDays(Ui &ui, const QString &daysText)
{
    // Digits stand without separators: "135" is Monday, Wednesday and Friday, while "1,3" is
    // refused. The empty text needs its own test because the loop would let it pass.
    const QString days = daysText.trimmed();
    bool daysOk = !days.isEmpty();
    for (const QChar c : days)
        daysOk = daysOk && c >= QLatin1Char('1') && c <= QLatin1Char('7');
    if (!daysOk) {
        ui.ShowError(
            QStringLiteral("Geçerli Olduğu Günler 1 ile 7 Arası Rakamlar Olmalıdır (Pzt=1): ")
            + daysText);
        return std::nullopt;
    }
    return days.left(7);
}

} // namespace

bool HappyHourPrices::editRow(qint64 rowId, const QString &priceText, const QTime &from,
                              const QTime &to, const QString &rateText, const QString &daysText)
{
    // An empty text leaves this null, which clears HFIYAT. Pricing reads null as 0 and falls back
    // to HORAN, so clearing the price is how a row is switched from a fixed price to a rate.
    QVariant price;
    QString p = priceText.trimmed();
    if (!p.isEmpty()) {
        p.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = p.toDouble(&ok);
        if (!ok || v < 0) {
            db_.ui().ShowError(QStringLiteral("HH Fiyat Geçersiz: ") + priceText);
            return false;
        }
        price = v;
    }
    const auto rate = readRate(db_.ui(), rateText);
    if (!rate)
        return false;
    const auto days = readDays(db_.ui(), daysText);
    if (!days)
        return false;
    try {
        db_.exec(QStringLiteral("UPDATE HHOUR SET HFIYAT = ?, HBASSAAT = ?, HBITSAAT = ?, "
                                "HORAN = ?, GUNLER = ? WHERE HHOURID = ?"),
                 {price, timeOfDay(from), timeOfDay(to), *rate, *days, rowId});
    } catch (const SqlFailure &e) {
        db_.ui().ShowError(e.message());
        return false;
    }
    return true;
}

// HFIYAT is left alone, so a selected row with a fixed price keeps selling at that price whatever
// rate is set here; editRow can clear it.
bool HappyHourPrices::update(const QList<qint64> &rowIds, const QTime &from, const QTime &to,
                             const QString &rateText, const QString &daysText)
{
    const auto rate = readRate(db_.ui(), rateText);
    if (!rate)
        return false;
    const auto days = readDays(db_.ui(), daysText);
    if (!days)
        return false;
    try {
        Transaction tx(db_);
        for (const qint64 id : rowIds)
            db_.exec(QStringLiteral("UPDATE HHOUR SET HBASSAAT = ?, HBITSAAT = ?, HORAN = ?, "
                                    "GUNLER = ? WHERE HHOURID = ?"),
                     {timeOfDay(from), timeOfDay(to), *rate, *days, id});
        tx.commit();
    } catch (const SqlFailure &e) {
        db_.ui().ShowError(e.message());
        return false;
    }
    return true;
}

QString HappyHourPrices::departmentName(const QString &code)
{
    const Rows r
        = db_.query(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = ?"), {code.trimmed()});
    // An empty result means the department does not exist. One that exists without a name gives
    // its code instead, so the caller can tell the two cases apart.
    return r.isEmpty()
        ? QString()
        : (r.str(QStringLiteral("ADI")).isEmpty() ? code.trimmed() : r.str(QStringLiteral("ADI")));
}

bool HappyHourPrices::copy(const QList<qint64> &rowIds, const QString &code)
{
    const QString target = code.trimmed();
    try {
        Transaction tx(db_);
        for (const qint64 id : rowIds) {
            // Clears the target's other rows for the same product, so the copied row is the one
            // that prices it there. It must run before the insert, or it would delete the new
            // copy. When two selected rows from other departments share a product, the later one
            // replaces the earlier one's copy.
            db_.exec(
                QStringLiteral("DELETE FROM HHOUR WHERE DEPART = ? AND HHOURID <> ? AND STOKID = "
                               "(SELECT S.STOKID FROM HHOUR S WHERE S.HHOURID = ?)"),
                {target, id, id});
            // A row already in the target department is not copied onto itself: the delete above
            // spared it by its HHOURID, and the DEPART condition here inserts nothing. Copying row
            // 5 from department 01 to 02 adds one row; copying it to 01 adds none.
            db_.exec(
                QStringLiteral(
                    "INSERT INTO HHOUR (STOKID, DEPART, HFIYAT, HORAN, HBASSAAT, HBITSAAT, GUNLER) "
                    "SELECT STOKID, ?, HFIYAT, HORAN, HBASSAAT, HBITSAAT, GUNLER FROM HHOUR "
                    "WHERE HHOURID = ? AND DEPART <> ?"),
                {target, id, target});
        }
        tx.commit();
    } catch (const SqlFailure &e) {
        db_.ui().ShowError(e.message());
        return false;
    }
    return true;
}

} // namespace zadu
