/*
 * Fills the test restaurant, writes checks straight into the tables and reads back where they
 * ended up. A test seeds once, adds checks, runs a report, and then compares row counts and sales
 * per day. Both writers work in one transaction, so a check and its lines appear together or not
 * at all, also to other connections.
 */
#include "dayendfixture.h"

#include <QMap>

namespace zadu::test {

void seedRestaurant(Gateway &g)
{
    Transaction tx(g);
    g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, DEPOY, DEPOI) VALUES ('1', 'SALON', 'D1', 'D2')"));
    g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, DEPOY, DEPOI) VALUES ('2', 'BAR', '', '')"));
    const QString stok = QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, POSTURU, GGRUP, SALISFIYAT) VALUES (?, ?, ?, ?, ?, ?)");
    g.exec(stok, {1, QStringLiteral("100"), QStringLiteral("KOFTE"), QStringLiteral("1"), QStringLiteral("Y"), 40.0});
    g.exec(stok, {2, QStringLiteral("200"), QStringLiteral("AYRAN"), QStringLiteral("2"), QStringLiteral("I"), 3.0});
    g.exec(stok, {3, QStringLiteral("900"), QStringLiteral("KIYMA"), QString(), QString(), 200.0});
    g.exec(stok, {4, QStringLiteral("300"), QStringLiteral("CAY"), QString(), QStringLiteral("I"), 1.0});
    g.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('Y', 'YIYECEK', 8)"));
    g.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('I', 'ICECEK', 18)"));
    // Three portions of KOFTE use 3 x 0.15 = 0.45 of KIYMA, which at 200 makes the 90 expected in
    // the X report.
    g.exec(QStringLiteral("INSERT INTO RECETE (URUNID, STOKID, ORAN) VALUES (1, 3, 0.15)"));
    g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI) VALUES ('01', 'ALI')"));
    tx.commit();
}

double insertCheck(Gateway &g, const CheckSpec &c)
{
    const QDate day = c.tarih.isValid() ? c.tarih : g.ProgramDate();
    double gross = 0, lineDiscount = 0;
    // One KOFTE at 40 with indoran 0.25 and three CAY at 10 give gross 70, discount 10 and total
    // 60.
    for (const LineSpec &l : c.lines) {
        gross += l.adet * l.price;
        lineDiscount += l.adet * l.price * l.indoran;
    }
    const double total = gross - lineDiscount;
    double nakit = c.nakit;
    const bool closed = c.masano.startsWith(QLatin1Char('Z'));
    // Cash is filled in only when all four payments are zero; a check with one payment keeps it as
    // given, even if it does not cover the total.
    if (closed && c.payCashWhenUnpaid && c.nakit == 0 && c.kk == 0 && c.acik == 0 && c.ticket == 0)
        nakit = total;
    Transaction tx(g);
    // The discount on the lines goes to INDTOPLAM; INDORAN, INDTUTAR and the service columns stay
    // 0, so TOPLAM is gross less line discount.
    g.exec(QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, TUR, GARSONKODU, "
                          "KISI, STOPLAM, INDTOPLAM, INDORAN, INDTUTAR, SERVISORAN, SERVISTUTAR, TOPLAM, ONAKIT, OKK, "
                          "KKTURU, OTICKET, OTICKET2, OTICKET3, OTICKET4, OACIK, FISLI, MUSTERIID, MUSTERIKODU, "
                          "MUSTERIADI, MKNO, DTURU, DOVIZTOPLAM, DOVIZKURU, MODANO) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {c.fc, c.dep, c.masano, day, QDateTime(day, QTime(12, 0)),
            c.closedAt.isValid() ? QVariant(QDateTime(day, c.closedAt)) : QVariant(), c.tur, c.garson, c.kisi, gross,
            lineDiscount, total, nakit, c.kk, c.kkturu, c.ticket, c.acik, c.fisli ? 1 : 0, c.musteriId, c.musteriKodu,
            c.musteriAdi, c.mkno, c.dturu, c.dovizToplam, c.dovizKuru, c.modano});
    // TUTAR is stored before discount, with the rate beside it. GGRUP follows the product number,
    // not STOK: 2 and 4 get I, anything else Y, so a new drink in seedRestaurant needs a change
    // here too.
    for (const LineSpec &l : c.lines)
        g.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, INDORAN, "
                              "GGRUP, YAZ, SIP, H, GARSONKODU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 3, ?)"),
               {c.fc, l.stokId, l.aciklama, l.adet, l.price, l.adet * l.price, l.indoran,
                l.stokId == 2 || l.stokId == 4 ? QStringLiteral("I") : QStringLiteral("Y"), c.garson});
    tx.commit();
    return total;
}

QMap<QDate, double> salesPerDay(Gateway &g)
{
    QMap<QDate, double> out;
    const Rows r = g.query(QStringLiteral("SELECT TARIH, SUM(TSATIS) AS T FROM QMVX_ADISYONISLEM GROUP BY TARIH"));
    for (int i = 0; i < r.count(); ++i)
        out[r.value(i, QStringLiteral("TARIH")).toDateTime().date()] = r.value(i, QStringLiteral("T")).toDouble();
    return out;
}

Placement placementOf(Gateway &g, qint64 fc)
{
    Placement p;
    // Counts rather than flags, so that a check copied twice shows as 2.
    p.working = int(g.value(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ?"), {fc}).toLongLong());
    p.archived = int(g.value(QStringLiteral("SELECT COUNT(*) FROM FISARSIV WHERE FISCOUNTER = ?"), {fc}).toLongLong());
    p.workingLines = int(g.value(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?"), {fc}).toLongLong());
    p.archivedLines = int(g.value(QStringLiteral("SELECT COUNT(*) FROM FSSTRARV WHERE FISCOUNTER = ?"), {fc}).toLongLong());
    return p;
}

} // namespace zadu::test
