/*
 * Reads checks and their lines for a listing, adds up what was read, and deletes a single open
 * check. The mode picks the table pair, the filters add conditions to one SELECT, and the totals
 * work on rows already fetched, without another query. Deletion depends on the version the caller
 * got with the list: it looks the check up again under that version, removes lines and header, and
 * logs the removal before the commit.
 */
#include "checklisting.h"

#include "db/dbconnection.h"
#include "db/errors.h"
#include "db/gateway.h"

namespace zadu {

CheckListing::CheckListing(Gateway &db)
    : db_(db)
{
}

Rows CheckListing::checks(Mode mode, const Filters &f)
{
    // The always-true condition lets each filter below append its own AND, whichever of them are
    // set.
    QString sql
        = QStringLiteral("SELECT A.* FROM %1 A WHERE 1 = 1")
              .arg(mode == Mode::Archive ? QStringLiteral("TUMADS") : QStringLiteral("ADISYON"));
    // A closed check is recognised by a table number starting with Z in either case, so "Z12" and
    // "z12" are both left out here.
    if (mode == Mode::DailyOpen)
        sql += QStringLiteral(" AND UPPER(A.MASANO) NOT LIKE 'Z%'");
    if (f.withReturns)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM TUMADSSATIR S WHERE S.FISCOUNTER = "
                              "A.FISCOUNTER AND S.ADET < 0)");
    if (f.openAccount)
        sql += QStringLiteral(" AND COALESCE(A.OACIK, 0) <> 0");
    if (f.discounted)
        sql += QStringLiteral(" AND COALESCE(A.INDTOPLAM, 0) + COALESCE(A.INDTUTAR, 0) <> 0");
    QVariantList params;
    // The number is bound as a parameter, and zero or less means no restriction.
    if (f.onlyCheck > 0) {
        sql += QStringLiteral(" AND A.FISCOUNTER = ?");
        params << f.onlyCheck;
    }
    sql += QStringLiteral(" ORDER BY A.FISCOUNTER");
    return db_.query(sql, params);
}

// The database computes TTUTAR per line, for example 3 × 12.50 = 37.50, and lineTotals() reads it
// under that name.
Rows CheckListing::lines(Mode mode, qint64 fisCounter)
{
    return db_.query(
        QStringLiteral(
            "SELECT S.*, S.ADET * S.BIRIMFIYAT AS TTUTAR FROM %1 S WHERE S.FISCOUNTER = ? "
            "ORDER BY S.COUNTER")
            .arg(mode == Mode::Archive ? QStringLiteral("TUMADSSTR") : QStringLiteral("ADSSATIR")),
        {fisCounter});
}

// A NULL amount converts to 0 and so adds nothing to its sum.
CheckListing::Totals CheckListing::totals(const Rows &r)
{
    Totals t;
    t.checks = r.count();
    for (int i = 0; i < r.count(); ++i) {
        t.toplam += r.value(i, QStringLiteral("TOPLAM")).toDouble();
        t.nakit += r.value(i, QStringLiteral("ONAKIT")).toDouble();
        t.kk += r.value(i, QStringLiteral("OKK")).toDouble();
        t.acik += r.value(i, QStringLiteral("OACIK")).toDouble();
    }
    return t;
}

CheckListing::LineTotals CheckListing::lineTotals(const Rows &r)
{
    LineTotals t;
    t.lines = r.count();
    for (int i = 0; i < r.count(); ++i) {
        t.adet += r.value(i, QStringLiteral("ADET")).toDouble();
        t.tutar += r.value(i, QStringLiteral("TTUTAR")).toDouble();
    }
    return t;
}

void CheckListing::deleteOpenCheck(Mode mode, qint64 fisCounter, int versionRead)
{
    if (mode == Mode::Archive)
        StopOperation(QStringLiteral("Arşivdeki adisyonlar silinemez."));
    Transaction tr(db_);
    // The lookup and the header delete share this condition, so both demand an open check at the
    // same version. A NULL VERSIYON counts as 0, so 0 is the version to pass for such a row.
    const QString open = QStringLiteral(
        "FISCOUNTER = ? AND UPPER(MASANO) NOT LIKE 'Z%' AND COALESCE(VERSIYON, 0) = ?");
    // Table number and total are read before the delete because the audit text needs them
    // afterwards.
    const Rows h = db_.query(QStringLiteral("SELECT MASANO, TOPLAM FROM ADISYON WHERE ") + open,
                             {fisCounter, versionRead});
    if (h.isEmpty()) {
        // Nothing is deleted from here on; this second lookup just finds which refusal to report:
        // gone, closed, or else changed.
        const Rows now = db_.query(
            QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"), {fisCounter});
        if (now.isEmpty())
            StopOperation(
                QStringLiteral("Adisyon bulunamadı; başka bir terminalde silinmiş olabilir."));
        if (now.value(0, QStringLiteral("MASANO"))
                .toString()
                .startsWith(QLatin1Char('Z'), Qt::CaseInsensitive))
            StopOperation(QStringLiteral("Kapalı adisyon silinemez."));
        StopOperation(QStringLiteral(
            "Adisyon başka bir terminalde değiştirilmiş; liste yeniden okundu, silinmedi."));
    }
    const int lines
        = db_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ?"), {fisCounter});
    // Exactly one header row must go. If the check changed after the lookup, the count is 0 and
    // the stop comes before the commit, although its lines were already deleted in this
    // transaction.
    if (db_.exec(QStringLiteral("DELETE FROM ADISYON WHERE ") + open, {fisCounter, versionRead})
        != 1)
        StopOperation(QStringLiteral("Adisyon silinemedi."));
    db_.WriteAuditLog(QStringLiteral("ADISYON"), QString::number(fisCounter), QStringLiteral("SIL"),
                      QStringLiteral("Masa %1, Toplam %2, %3 satır")
                          .arg(h.value(0, QStringLiteral("MASANO")).toString())
                          .arg(h.value(0, QStringLiteral("TOPLAM")).toDouble(), 0, 'f', 2)
                          .arg(lines));
    tr.commit();
}

} // namespace zadu
