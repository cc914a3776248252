/*
 * Keeps the amounts prepaid on a check in an ADSONODEME row. Saving tests their sum against the
 * check total, then calls the load function inside its own transaction to choose between updating
 * the row found and inserting a new one.
 */
#include "prepayment.h"

#include "db/errors.h"
#include "db/gateway.h"

namespace zadu {

std::optional<Prepayment> loadPrepayment(Gateway &db, qint64 fisCounter)
{
    // A counter of zero or less is looked up as -1. Should a check have several rows, the lowest
    // ADSONODEMEID wins.
    const Rows r = db.query(QStringLiteral("SELECT ADSONODEMEID, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3, OTICKET4 "
                                           "FROM ADSONODEME WHERE FISCOUNTER = ? ORDER BY ADSONODEMEID LIMIT 1"),
                            {fisCounter > 0 ? fisCounter : -1});
    if (r.isEmpty())
        return std::nullopt;
    Prepayment p;
    p.id = r.integer(QStringLiteral("ADSONODEMEID"));
    p.nakit = r.value(0, QStringLiteral("ONAKIT")).toDouble();
    p.kk = r.value(0, QStringLiteral("OKK")).toDouble();
    p.ticket1 = r.value(0, QStringLiteral("OTICKET")).toDouble();
    p.ticket2 = r.value(0, QStringLiteral("OTICKET2")).toDouble();
    p.ticket3 = r.value(0, QStringLiteral("OTICKET3")).toDouble();
    p.puan = r.value(0, QStringLiteral("OTICKET4")).toDouble();
    return p;
}

void savePrepayment(Gateway &db, qint64 fisCounter, double checkTotal, Prepayment p)
{
    // Equality passes: 100 prepaid on a check of 100 is stored.
    if (checkTotal < p.sum())
        StopOperation(QStringLiteral("Ara Ödeme Toplamı Adisyon Toplamından Büyük Olamaz!"));
    // The order must match the columns of both statements below; the key is appended last. The
    // points go to OTICKET4.
    const QVariantList amounts = {p.nakit, p.kk, p.ticket1, p.ticket2, p.ticket3, p.puan};
    Transaction tx(db);
    const std::optional<Prepayment> old = loadPrepayment(db, fisCounter);
    if (old) {
        // The row's id comes from the lookup, so p.id plays no part.
        db.exec(QStringLiteral("UPDATE ADSONODEME SET ONAKIT = ?, OKK = ?, OTICKET = ?, OTICKET2 = ?, OTICKET3 = ?, "
                               "OTICKET4 = ? WHERE ADSONODEMEID = ?"),
                amounts + QVariantList{old->id});
    } else {
        db.exec(QStringLiteral("INSERT INTO ADSONODEME (ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3, OTICKET4, FISCOUNTER) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                amounts + QVariantList{fisCounter});
    }
    tx.commit();
}

} // namespace zadu
