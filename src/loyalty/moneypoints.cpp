/*
 * Keeps the money points of accounts in POSPARAPUAN, where PUAN is what a check earned and HARCAMA
 * what it spent. book() removes the check's old rows, tests the spending against balance(), lets
 * earning() work out the new points and inserts up to two rows; reverse() takes them out again.
 * None of this opens a transaction or catches errors. The caller of book() has to provide the
 * transaction, so that the row lock lasts and a refusal also undoes the deletion.
 */
#include "loyalty/moneypoints.h"

#include "db/errors.h"
#include "db/gateway.h"

namespace zadu {

namespace {

// A date column of a view or a table, whatever the engine returned for it.
QDate asDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Ten characters hold the ISO date and drop a time after it; text that does not parse gives an
    // invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

MoneyPoints::MoneyPoints(Gateway &db)
    : db_(db)
{
}

// Each row adds PUAN minus HARCAMA, so rows of 30/0 and 0/12 give 18. The inner COALESCE calls
// matter because a null on either side would drop the whole row from the sum.
double MoneyPoints::balance(qint64 cariId, qint64 exceptCheck)
{
    QString sql
        = QStringLiteral("SELECT COALESCE(SUM(COALESCE(PUAN, 0) - COALESCE(HARCAMA, 0)), 0) "
                         "FROM POSPARAPUAN WHERE CARIID = ?");
    QVariantList p {cariId};
    if (exceptCheck != 0) {
        // Rows without a check number are kept; a plain <> would lose them, since comparing null
        // is not true.
        sql += QStringLiteral(" AND COALESCE(ADISYONFISCOUNTER, 0) <> ?");
        p << exceptCheck;
    }
    return db_.value(sql, p).toDouble();
}

// Joins the check's stored lines to the rates of their department and product group. A line
// without a rate row is absent from both sums.
MoneyPoints::Earning MoneyPoints::earning(qint64 fisCounter, const QDate &today)
{
    const Rows r = db_.query(
        QStringLiteral("SELECT Q.TARIH, Q.TSATIS, Q.AINDTOPLAM, P.ORAN, P.TARIHBAS, P.TARIHBIT "
                       "FROM QMVX_ADISYONISLEM Q JOIN POSDEPARTMANPUAN P ON P.DEPKODU = Q.DEPTKODU "
                       "AND P.URUNGRUP = Q.SGRUPKODU WHERE Q.FISCOUNTER = ?"),
        {fisCounter});
    Earning e;
    for (int i = 0; i < r.count(); ++i) {
        const QDate day = asDate(r.value(i, QStringLiteral("TARIH")));
        QDate from = asDate(r.value(i, QStringLiteral("TARIHBAS")));
        QDate to = asDate(r.value(i, QStringLiteral("TARIHBIT")));
        // An open rate period is filled in as the ten days up to today; both ends are included.
        if (!from.isValid())
            from = today.addDays(-10);
        if (!to.isValid())
            to = today;
        if (!day.isValid() || day < from || day > to)
            continue;
        // A line that matches two rate rows counts twice, as in the view.
        e.lineDiscounts += r.value(i, QStringLiteral("AINDTOPLAM")).toDouble();
        const QVariant rate = r.value(i, QStringLiteral("ORAN"));
        // The line's discount is already counted by now, so it can still block the bonus although
        // the line earns nothing.
        if (rate.isNull())
            continue;
        e.any = true;
        // A sale of 200 at rate 5 adds 10 points.
        e.points += r.value(i, QStringLiteral("TSATIS")).toDouble() * rate.toDouble() / 100.0;
    }
    return e;
}

void MoneyPoints::book(qint64 fisCounter)
{
    // Removing the old rows first lets a check be booked again without doubling, and keeps its
    // former spending out of the balance below.
    db_.exec(QStringLiteral("DELETE FROM POSPARAPUAN WHERE ADISYONFISCOUNTER = ?"), {fisCounter});
    const Rows h = db_.query(
        QStringLiteral(
            "SELECT MUSTERIID, TARIH, KSAATI, OTICKET4 FROM ADISYON WHERE FISCOUNTER = ?"),
        {fisCounter});
    if (h.isEmpty())
        throw SqlFailure(QStringLiteral("Adisyon bulunamadı: ") + QString::number(fisCounter),
                         QString());
    const qint64 customer = h.integer(QStringLiteral("MUSTERIID"));
    // Returns after the deletion, so a check that no longer has an account keeps no points.
    if (customer <= 0)
        return;
    // The cancelling check of a closed one: the cancel gave the points back already.
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE IPTALFISCOUNTER = ?"),
                  {fisCounter})
            .toLongLong()
        > 0)
        return;
    // The account row is the lock two closes of the same account queue on.
    db_.query(QStringLiteral("SELECT CARIID FROM MVX_CARI WHERE CARIID = ?")
                  + db_.dialect().lockRows(),
              {customer});

    // Tested before the new points are inserted, so a check cannot be paid with points it earns
    // itself.
    const double spent = h.num(QStringLiteral("OTICKET4"));
    if (spent > 0 && balance(customer) + 1e-9 < spent)
        StopOperation(QStringLiteral("Bu Kadar Birikmiş Puanınız Yok!"));

    const QString insert
        = QStringLiteral("INSERT INTO POSPARAPUAN (CARIID, TARIH, SAAT, ADISYONFISCOUNTER, PUAN, "
                         "HARCAMA) VALUES (?, ?, ?, ?, ?, ?)");
    const Earning e = earning(fisCounter, db_.clock().today());
    const double limit = db_.ReadSetting(QStringLiteral("Adisyon"),
                                         QStringLiteral("Para Puan Limiti"), QStringLiteral("0"))
                             .replace(QLatin1Char(','), QLatin1Char('.'))
                             .toDouble();
    const bool noBonusWithDiscount
        = db_.ReadSetting(QStringLiteral("Adisyon"),
                          QStringLiteral("Indirim Var Ise Bonus Birikmesin"), QStringLiteral("0"))
        == QLatin1String("1");
    // With a limit of 5, a check that earns 4.8 gets no points row. The spending below is booked
    // regardless.
    if (e.any && e.points + 1e-9 >= limit && !(noBonusWithDiscount && e.lineDiscounts != 0))
        db_.exec(insert,
                 {customer, h.value(QStringLiteral("TARIH")), h.value(QStringLiteral("KSAATI")),
                  fisCounter, e.points, 0.0});
    if (spent > 0)
        db_.exec(insert,
                 {customer, h.value(QStringLiteral("TARIH")), h.value(QStringLiteral("KSAATI")),
                  fisCounter, 0.0, spent});
}

// Removes the earned and the spent row together, so the balance returns to what it was without
// this check.
void MoneyPoints::reverse(qint64 fisCounter)
{
    db_.exec(QStringLiteral("DELETE FROM POSPARAPUAN WHERE ADISYONFISCOUNTER = ?"), {fisCounter});
}

} // namespace zadu
