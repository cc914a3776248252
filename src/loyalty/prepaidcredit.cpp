/*
 * Keeps the ledger of credit loaded and used per stay and service, and finds the stay an entry
 * belongs to. A caller fills a CreditEntry, lets findStayOfRoom or findStayOfCard set its stay,
 * and passes it to save, which writes the balances and a new id back into that same object.
 * recompute derives a balance from the stored rows, and save repeats it under a lock before
 * writing. Database failures inside save end as a message and a false result; the reading methods
 * let theirs pass to the caller.
 */
#include "loyalty/prepaidcredit.h"

#include "db/dbconnection.h"
#include "db/errors.h"
#include "db/gateway.h"

#include <cmath>

namespace zadu {

namespace {

QString dateText(const QVariant &v)
{
    const QDateTime t = v.toDateTime();
    return t.isValid() ? t.date().toString(QStringLiteral("dd.MM.yyyy")) : v.toString().left(10);
}

QString timeText(const QVariant &v)
{
    const QDateTime t = v.toDateTime();
    // In a text such as "2024-03-05 14:30:00" the time begins at index 11, so the fallback takes
    // "14:30".
    return t.isValid() ? t.time().toString(QStringLiteral("HH:mm")) : v.toString().mid(11, 5);
}

} // namespace

PrepaidCredit::PrepaidCredit(Gateway &db)
    : db_(db)
{
}

QList<PrepaidCredit::Service> PrepaidCredit::services()
{
    const Rows r
        = db_.query(QStringLiteral("SELECT STOKID, ADI FROM STOK WHERE KONTURLU = 1 ORDER BY ADI"));
    QList<Service> out;
    for (int i = 0; i < r.count(); ++i)
        out << Service {r.value(i, QStringLiteral("STOKID")).toLongLong(),
                        r.value(i, QStringLiteral("ADI")).toString()};
    return out;
}

QList<CreditEntry> PrepaidCredit::rows()
{
    // The left join keeps rows saved without a service; their HIZMET is null and lists as an empty
    // name.
    const Rows r
        = db_.query(QStringLiteral("SELECT K.*, S.ADI AS HIZMET FROM KONTURTAKIP K LEFT JOIN STOK "
                                   "S ON S.STOKID = K.STOKID ORDER BY K.KONTURID"));
    QList<CreditEntry> out;
    for (int i = 0; i < r.count(); ++i) {
        CreditEntry e;
        e.id = r.value(i, QStringLiteral("KONTURID")).toLongLong();
        e.date = dateText(r.value(i, QStringLiteral("TARIH")));
        e.time = timeText(r.value(i, QStringLiteral("SAAT")));
        e.roomNo = r.value(i, QStringLiteral("ODANO")).toString();
        e.cardNo = r.value(i, QStringLiteral("KARTNO")).toString();
        e.kno = r.value(i, QStringLiteral("KNO")).toLongLong();
        e.name = r.value(i, QStringLiteral("ADI")).toString();
        e.extra = r.value(i, QStringLiteral("EKBILGI")).toString();
        e.stokId = r.value(i, QStringLiteral("STOKID")).toLongLong();
        e.serviceName = r.value(i, QStringLiteral("HIZMET")).toString();
        e.loaded = r.value(i, QStringLiteral("YUKLENEN")).toDouble();
        e.used = r.value(i, QStringLiteral("HARCANAN")).toDouble();
        e.previous = r.value(i, QStringLiteral("ONCEKI")).toDouble();
        e.remaining = r.value(i, QStringLiteral("KALAN")).toDouble();
        e.user = r.value(i, QStringLiteral("YETKILI")).toString();
        e.note = r.value(i, QStringLiteral("ACIKLAMA")).toString();
        out << e;
    }
    return out;
}

void PrepaidCredit::findStayOfRoom(CreditEntry &e)
{
    // Cleared before the search, so a room without an in-house stay leaves kno at 0, which save
    // refuses, instead of the data of an earlier search.
    e.kno = 0;
    e.name.clear();
    e.extra.clear();
    const Rows r = db_.query(
        QStringLiteral("SELECT KNO, MADI1, CITARIHI, COUTTARIHI FROM RES WHERE DURUM = 'I' "
                       "AND ODANO = ? ORDER BY KNO"),
        {e.roomNo});
    if (r.isEmpty())
        return;
    e.kno = r.integer(QStringLiteral("KNO"));
    e.name = r.str(QStringLiteral("MADI1"));
    e.extra = dateText(r.value(QStringLiteral("CITARIHI"))) + QLatin1Char(' ')
        + dateText(r.value(QStringLiteral("COUTTARIHI")));
}

void PrepaidCredit::findStayOfCard(CreditEntry &e)
{
    e.kno = 0;
    e.name.clear();
    e.extra.clear();
    if (e.cardNo.isEmpty())
        return;
    // A card may stand in several REZKISI rows; LIMIT 1 keeps the subselect to one value, which
    // the comparison with R.KNO needs.
    const Rows r = db_.query(QStringLiteral("SELECT R.KNO, R.MADI1, R.CITARIHI, R.COUTTARIHI, "
                                            "R.ODANO FROM RES R WHERE R.DURUM = 'I' "
                                            "AND R.KNO = (SELECT Q.KNO FROM REZKISI Q WHERE "
                                            "Q.MKARTNO = ? ORDER BY Q.REZKISIID LIMIT 1)"),
                             {e.cardNo});
    if (r.isEmpty())
        return;
    e.kno = r.integer(QStringLiteral("KNO"));
    e.name = r.str(QStringLiteral("MADI1"));
    e.extra = dateText(r.value(QStringLiteral("CITARIHI"))) + QLatin1Char(' ')
        + dateText(r.value(QStringLiteral("COUTTARIHI")));
    // A room number already in the entry stays as it is; only a blank one is taken from the stay.
    if (e.roomNo.isEmpty())
        e.roomNo = r.str(QStringLiteral("ODANO"));
}

double PrepaidCredit::previousBalance(qint64 kno, qint64 stokId, qint64 beforeId)
{
    if (kno == 0 || stokId == 0)
        return 0;
    // The inner COALESCE counts a null amount as 0; the outer one turns the null sum of no rows
    // into 0.
    QString sql
        = QStringLiteral("SELECT COALESCE(SUM(COALESCE(YUKLENEN, 0) - COALESCE(HARCANAN, 0)), 0) "
                         "FROM KONTURTAKIP WHERE KNO = ? AND STOKID = ?");
    QVariantList p {kno, stokId};
    // A new entry (0) follows every stored row, a stored one counts only lower ids. With row 5
    // loading 100 and row 8 using 30, a new entry starts from 70, while row 8 itself starts from
    // 100.
    if (beforeId != 0) {
        sql += QStringLiteral(" AND KONTURID < ?");
        p << beforeId;
    }
    return db_.value(sql, p).toDouble();
}

void PrepaidCredit::recompute(CreditEntry &e)
{
    e.previous = previousBalance(e.kno, e.stokId, e.id);
    e.remaining = e.previous + e.loaded - e.used;
}

bool PrepaidCredit::save(CreditEntry &e, const QString &user)
{
    if (e.kno == 0) {
        db_.ui().ShowError(QStringLiteral("Lütfen Önce Bir Hesap Seçiniz !"));
        return false;
    }
    // Whole units count; fractions are cut.
    const double loaded = std::trunc(e.loaded), used = std::trunc(e.used);
    // Each amount is cut before the addition, so 0.6 loaded and 0.7 used make 0 and are refused.
    // The sign test needs the uncut amounts: -0.5 cuts to 0 and would pass beside a positive use.
    if (e.loaded < 0 || e.used < 0 || loaded + used <= 0) {
        db_.ui().ShowError(QStringLiteral("Lütfen Yükleme veya Harcama Miktarını Giriniz!"));
        return false;
    }
    try {
        Transaction tx(db_);
        // The stay is the lock two terminals writing its credit queue on.
        db_.query(QStringLiteral("SELECT KNO FROM RES WHERE KNO = ?") + db_.dialect().lockRows(),
                  {e.kno});
        // Must follow the lock: a balance taken earlier could miss a row another terminal commits
        // while this one waits.
        recompute(e);
        // One reading serves both columns, so TARIH and SAAT cannot fall on different days around
        // midnight.
        const QDateTime now = db_.clock().now();
        // An id of 0 inserts. The update leaves TARIH, SAAT and YETKILI as first stored, so user
        // matters only for a new row.
        if (e.id == 0) {
            const Rows r = db_.query(
                QStringLiteral(
                    "INSERT INTO KONTURTAKIP (TARIH, SAAT, ODANO, KARTNO, KNO, STOKID, YUKLENEN, "
                    "HARCANAN, "
                    "ONCEKI, KALAN, ACIKLAMA, YETKILI, ADI, EKBILGI) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING KONTURID"),
                {QDateTime(now.date(), QTime(0, 0)), now, e.roomNo, e.cardNo, e.kno,
                 e.stokId == 0 ? QVariant() : QVariant(e.stokId), e.loaded, e.used, e.previous,
                 e.remaining, e.note.left(50), user, e.name.left(100), e.extra.left(100)});
            e.id = r.isEmpty() ? 0 : r.value(0).toLongLong();
        } else if (db_.exec(
                       QStringLiteral(
                           "UPDATE KONTURTAKIP SET ODANO = ?, KARTNO = ?, KNO = ?, STOKID = ?, "
                           "YUKLENEN = ?, HARCANAN = ?, ONCEKI = ?, KALAN = ?, ACIKLAMA = ?, ADI = "
                           "?, "
                           "EKBILGI = ? WHERE KONTURID = ?"),
                       {e.roomNo, e.cardNo, e.kno, e.stokId == 0 ? QVariant() : QVariant(e.stokId),
                        e.loaded, e.used, e.previous, e.remaining, e.note.left(50),
                        e.name.left(100), e.extra.left(100), e.id})
                   != 1) {
            StopOperation(QStringLiteral("Kayıt başka bir terminalde silinmiş."));
        }
        tx.commit();
    } catch (const OperationStopped &x) {
        db_.ui().ShowError(x.message());
        return false;
    } catch (const SqlFailure &x) {
        db_.ReportError(x.message());
        return false;
    }
    return true;
}

} // namespace zadu
