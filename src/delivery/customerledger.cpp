/*
 * Keeps customers in MUSTERI and their debit and credit entries in MUSTISL, tied together by the
 * customer code and not by the id. addCustomer, removeCustomer and addEntry each test first and
 * then write, so they take the "MUSTERI" counter at the start of a transaction and wait for one
 * another. The balance is not stored but summed from the entries on request. detailedCheckList
 * follows the entries to their checks in TUMADS and TUMADSSTR and closes with that balance.
 */
#include "customerledger.h"

#include "db/errors.h"
#include "db/gateway.h"

#include <QLocale>

namespace zadu {

CustomerLedger::CustomerLedger(Gateway &g)
    : g_(g)
{
}

QString CustomerLedger::changeRefused()
{
    return QStringLiteral("Müşteri İşlemleri Değiştirilemez");
}

QString CustomerLedger::deleteRefused()
{
    return QStringLiteral("Müşteri İşlemleri Silinemez");
}

QString CustomerLedger::customerInUse()
{
    return QStringLiteral("İşlemleri Olan Kayıt Silinemez");
}

QList<LedgerCustomer> CustomerLedger::customers()
{
    Rows r = g_.query(QStringLiteral(
        "SELECT MUSTERIID, KODU, UNVAN, TUR, BAS, BITIS FROM MUSTERI ORDER BY UNVAN, MUSTERIID"));
    QList<LedgerCustomer> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("MUSTERIID")).toLongLong(),
                    r.value(i, QStringLiteral("KODU")).toString(),
                    r.value(i, QStringLiteral("UNVAN")).toString(),
                    r.value(i, QStringLiteral("TUR")).toString(),
                    r.value(i, QStringLiteral("BAS")).toDateTime(),
                    r.value(i, QStringLiteral("BITIS")).toDateTime()});
    return out;
}

qint64 CustomerLedger::addCustomer(const QString &code, const QString &name)
{
    // Cut before the duplicate test, so the code compared is the code stored.
    const QString c = code.trimmed().left(25);
    if (c.isEmpty())
        StopOperation(QStringLiteral("Müşteri Kodu Boş Olamaz"));
    Transaction t(g_);
    g_.NextCounter(QStringLiteral("MUSTERI"));
    // Compared without regard to case: with "AB1" present, "ab1" is refused.
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE UPPER(KODU) = UPPER(?)"), {c})
            .toLongLong()
        > 0)
        StopOperation(QStringLiteral("Bu Kodda Müşteri Var"));
    // BAS and BITIS are both at midnight, 365 days apart: 1 January 2023 gives 1 January 2024.
    const QDateTime today(g_.clock().now().date(), QTime(0, 0));
    // The id comes from the inserted row through RETURNING; the number from NextCounter above is
    // not used for it.
    Rows r = g_.query(QStringLiteral("INSERT INTO MUSTERI (KODU, UNVAN, TUR, BAS, BITIS, IPTAL) "
                                     "VALUES (?, ?, 'SATIS', ?, ?, 0) "
                                     "RETURNING MUSTERIID"),
                      {c, name.left(50), today, today.addDays(365)});
    t.commit();
    return r.value(0, QStringLiteral("MUSTERIID")).toLongLong();
}

// Changes UNVAN alone. KODU ties the entries to the customer, so they stay attached after a
// rename.
void CustomerLedger::renameCustomer(qint64 id, const QString &name)
{
    if (g_.exec(QStringLiteral("UPDATE MUSTERI SET UNVAN = ? WHERE MUSTERIID = ?"),
                {name.left(50), id})
        != 1)
        StopOperation(QStringLiteral("Müşteri Bulunamadı"));
}

void CustomerLedger::removeCustomer(qint64 id)
{
    Transaction t(g_);
    g_.NextCounter(QStringLiteral("MUSTERI"));
    // Entries carry the code, so it has to be looked up before they can be counted. For an unknown
    // id the code is empty, and the delete below, finding no row, reports it.
    const QString code
        = g_.value(QStringLiteral("SELECT KODU FROM MUSTERI WHERE MUSTERIID = ?"), {id}).toString();
    // The counter taken above keeps addEntry from adding an entry between this count and the
    // delete, which would leave an entry without a customer.
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM MUSTISL WHERE KODU = ?"), {code}).toLongLong()
        > 0)
        StopOperation(customerInUse());
    if (g_.exec(QStringLiteral("DELETE FROM MUSTERI WHERE MUSTERIID = ?"), {id}) != 1)
        StopOperation(QStringLiteral("Müşteri Bulunamadı"));
    t.commit();
}

QList<LedgerEntry> CustomerLedger::entries(const QString &code)
{
    // COUNTER decides among entries with the same TARIH, which is common because addEntry stores
    // the day at 00:00.
    Rows r = g_.query(
        QStringLiteral(
            "SELECT COUNTER, KODU, TARIH, DEPT, ENO, BORC, ALACAK, ACOUNTER FROM MUSTISL "
            "WHERE KODU = ? ORDER BY TARIH, COUNTER"),
        {code});
    QList<LedgerEntry> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("COUNTER")).toLongLong(),
                    r.value(i, QStringLiteral("KODU")).toString(),
                    r.value(i, QStringLiteral("TARIH")).toDateTime(),
                    r.value(i, QStringLiteral("DEPT")).toString(),
                    r.value(i, QStringLiteral("ENO")).toString(),
                    r.value(i, QStringLiteral("BORC")).toDouble(),
                    r.value(i, QStringLiteral("ALACAK")).toDouble(),
                    r.value(i, QStringLiteral("ACOUNTER")).toDouble()});
    return out;
}

qint64 CustomerLedger::addEntry(const QString &code, double debit, double credit)
{
    Transaction t(g_);
    g_.NextCounter(QStringLiteral("MUSTERI"));
    // The code must match exactly as stored, unlike the test in addCustomer that ignores case.
    if (g_.value(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE KODU = ?"), {code}).toLongLong()
        == 0)
        StopOperation(QStringLiteral("Müşteri Bulunamadı"));
    // Dated with the program date, not the clock that addCustomer uses. ACOUNTER is not set here;
    // detailedCheckList passes over entries where it reads as 0.
    Rows r = g_.query(QStringLiteral("INSERT INTO MUSTISL (KODU, TARIH, DEPT, ENO, BORC, ALACAK) "
                                     "VALUES (?, ?, 'KASA', 'NAKIT', ?, ?) RETURNING COUNTER"),
                      {code, QDateTime(g_.ProgramDate(), QTime(0, 0)), debit, credit});
    t.commit();
    return r.value(0, QStringLiteral("COUNTER")).toLongLong();
}

// Debit minus credit, so a positive result is what the customer owes: debits of 150 and credits of
// 50 and 20 give 80. Each SUM has its own COALESCE because a NULL on one side would make the whole
// difference NULL.
double CustomerLedger::balance(const QString &code)
{
    return g_
        .value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) - COALESCE(SUM(ALACAK), 0) FROM "
                              "MUSTISL WHERE KODU = ?"),
               {code})
        .toDouble();
}

QString CustomerLedger::balanceText(const QString &code)
{
    const QString currency = g_.localCurrency();
    // Turkish number format: 1234.5 prints as "1.234,50". Without a local currency the space
    // before it is dropped too.
    return QStringLiteral("Borç Bakiye : ")
        + QLocale(QLocale::Turkish).toString(balance(code), 'f', 2)
        + (currency.isEmpty() ? QString() : QStringLiteral(" ") + currency);
}

QStringList CustomerLedger::detailedCheckList(const QString &code, const QString &name)
{
    const QLocale tr(QLocale::Turkish);
    const auto money = [&tr](const QVariant &v) { return tr.toString(v.toDouble(), 'f', 2); };
    QStringList out {QStringLiteral("Ayrıntılı Adisyon Listesi"),
                     code + QStringLiteral("  ") + name, QString(QLatin1Char('-')).repeated(64)};
    int checks = 0;
    for (const LedgerEntry &e : entries(code)) {
        const qint64 fis = qint64(e.checkCounter);
        // Entries without a check are not listed, yet they remain in the balance on the last line,
        // so the listed amounts need not add up to it.
        if (fis <= 0)
            continue;
        // Counted before the lookup, so a check that is not found is part of the number at the end
        // too.
        ++checks;
        const Rows h = g_.query(
            QStringLiteral("SELECT FISCOUNTER, MASANO, TARIH, GARSONKODU, TOPLAM FROM TUMADS "
                           "WHERE FISCOUNTER = ?"),
            {fis});
        const QString entry = tr.toString(e.date.date(), QStringLiteral("dd.MM.yyyy"))
            + QStringLiteral("  Borç ") + tr.toString(e.debit, 'f', 2) + QStringLiteral("  Alacak ")
            + tr.toString(e.credit, 'f', 2);
        // A check absent from TUMADS still gets its entry line and a note, so the debit or credit
        // does not vanish from the list.
        if (h.count() == 0) {
            out << entry << QStringLiteral("  Adisyon %1 Bulunamadı").arg(fis);
            continue;
        }
        out << entry
            << QStringLiteral("  Çek No %1  Masa %2  Garson %3  Toplam %4")
                   .arg(QString::number(fis), h.value(0, QStringLiteral("MASANO")).toString(),
                        h.value(0, QStringLiteral("GARSONKODU")).toString(),
                        money(h.value(0, QStringLiteral("TOPLAM"))));
        // LEFT JOIN keeps sold lines that have no STOK row; an inner join would drop them. Their
        // ADI is NULL and reads as empty, and ACIKLAMA is printed instead.
        const Rows l = g_.query(
            QStringLiteral("SELECT S.ADET, S.BIRIMFIYAT, S.ACIKLAMA, K.ADI FROM TUMADSSTR S "
                           "LEFT JOIN STOK K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? "
                           "ORDER BY S.COUNTER"),
            {fis});
        for (int i = 0; i < l.count(); ++i) {
            const double qty = l.value(i, QStringLiteral("ADET")).toDouble();
            const double price = l.value(i, QStringLiteral("BIRIMFIYAT")).toDouble();
            QString what = l.value(i, QStringLiteral("ADI")).toString();
            if (what.isEmpty())
                what = l.value(i, QStringLiteral("ACIKLAMA")).toString();
            // Whole quantities print without decimals: 2 gives "2", 1.5 gives "1,50". A positive
            // width aligns right and the -30 aligns the name left. The last column is worked out
            // here: 1.5 at 10,00 gives 15,00.
            out << QStringLiteral("    %1 x %2 %3 %4")
                       .arg(tr.toString(qty, 'f', qty == qint64(qty) ? 0 : 2), 6)
                       .arg(what.left(30), -30)
                       .arg(tr.toString(price, 'f', 2), 10)
                       .arg(tr.toString(qty * price, 'f', 2), 10);
        }
    }
    out << QString(QLatin1Char('-')).repeated(64) << QStringLiteral("%1 Adisyon").arg(checks)
        << balanceText(code);
    return out;
}

} // namespace zadu
