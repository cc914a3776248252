/*
 * Building blocks for moving lines, checks and table numbers between stored checks, written as
 * plain SQL through the Gateway. None of the functions opens a transaction or shows a message:
 * trouble comes back as a CheckConflict, a refusal text or a special value, and the caller decides
 * what to do. For a line move, the caller claims the checks, then moveLine rereads the source row,
 * looks for a like line in the target through readLines and sameKind, and writes both sides. Table
 * numbers take a second path: lockTable, then openCheckOn or nextSubNumber, then the caller's own
 * UPDATE. No state is kept between calls.
 */
#include "tableops.h"

#include "checkconflict.h"
#include "db/gateway.h"
#include "db/schema.h"

#include <cmath>

namespace zadu::tableops {

namespace {

// Keys are upper-cased so that lookups such as "ADET" work whatever case the engine reports its
// column names in.
Record recordOf(const Rows &r, int row)
{
    QHash<QString, QVariant> v;
    const QStringList &cols = r.columns();
    for (int c = 0; c < cols.size(); ++c)
        v.insert(cols[c].toUpper(), r.row(row).at(c));
    return Record::stored(std::move(v));
}

// Values from either engine compare by meaning: numbers as numbers, empty text like
// null (INDID and GARSONKODU are written both ways).
bool alike(const QVariant &a, const QVariant &b)
{
    // Null and "" are alike, but null and 0 are not: a line with a null INDORAN does not merge
    // with one whose INDORAN is 0.
    const bool na = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool nb = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (na || nb)
        return na == nb;
    // Text that reads as a number counts as one, so "7" and 7 are alike; anything else falls
    // through to an exact, case-sensitive text comparison.
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB)
        return std::fabs(x - y) < 1e-9;
    return a.toString() == b.toString();
}

// A flag as stored: null counts as 0, except SIP where null (new) is its own state
// only until the send; for moving, unsent is unsent.
int flagOf(const Record &l, const char *col)
{
    return l.value(QString::fromLatin1(col)).toInt() != 0 ? 1 : 0;
}

} // namespace

QVariant rewritten(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

QList<Record> readLines(Gateway &g, qint64 fis)
{
    // The LEFT JOIN keeps lines whose product is no longer in STOK. COALESCE keeps lines with a
    // null STOKID, which a bare "<> -1" would drop because the comparison yields unknown.
    const Rows r = g.query(QStringLiteral("SELECT S.*, K.ADI AS URUNADI FROM ADSSATIR S LEFT JOIN "
                                          "STOK K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? "
                                          "AND COALESCE(S.STOKID, 0) <> -1 ORDER BY S.COUNTER"),
                           {fis});
    QList<Record> out;
    for (int i = 0; i < r.count(); ++i)
        out.append(recordOf(r, i));
    return out;
}

void claimStoredCheck(Gateway &g, qint64 fis, qint64 version)
{
    // Test and increment are one statement, so no other terminal can slip in between. If two
    // terminals both read version 4, the first makes it 5 and the second matches no row and
    // throws. A null VERSIYON counts as 0.
    const int n = g.exec(QStringLiteral("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 "
                                        "WHERE FISCOUNTER = ? AND COALESCE(VERSIYON, 0) = ? AND "
                                        "COALESCE(MASANO, '') NOT LIKE 'Z%'"),
                         {fis, version});
    if (n != 1)
        throw CheckConflict(fis);
}

qint64 storedVersion(Gateway &g, qint64 fis)
{
    const QVariant v = g.value(
        QStringLiteral("SELECT COALESCE(VERSIYON, 0) FROM ADISYON WHERE FISCOUNTER = ?"), {fis});
    return v.isValid() ? v.toLongLong() : -1;
}

double moveQuantity(double adet, bool whole)
{
    // With whole false, 3 gives 1, -2 gives -1 and 0.5 gives 0.5. Repeated calls on 2.5 take 1, 1
    // and then 0.5, so the line ends at exactly 0.
    if (std::fabs(adet) < 1e-9)
        return 0;
    if (whole || std::fabs(adet) < 1)
        return adet;
    return adet > 0 ? 1.0 : -1.0;
}

bool sameKind(const Record &a, const Record &b)
{
    // These columns compare through alike, the flags below through flagOf, where null and 0 are
    // the same. ADET is left out because it is what a merge adds up.
    for (const char *c : {"STOKID", "BIRIMFIYAT", "GARSONKODU", "H", "INDORAN", "INDID", "GGRUP",
                          "ACIKLAMA", "SERVIS", "BEKLET", "BARKOD"})
        if (!alike(a.value(QString::fromLatin1(c)), b.value(QString::fromLatin1(c))))
            return false;
    for (const char *c : {"HHOUR", "ZAYII", "SIP", "YAZ", "GONDERILDI"})
        if (flagOf(a, c) != flagOf(b, c))
            return false;
    return true;
}

void moveLine(Gateway &g, qint64 counter, double qty, qint64 target, int yaz)
{
    const Rows src = g.query(QStringLiteral("SELECT * FROM ADSSATIR WHERE COUNTER = ?"), {counter});
    // The conflict names the target because the source check's number is unknown once its row is
    // gone.
    if (src.count() != 1)
        throw CheckConflict(target);
    Record line = recordOf(src, 0);
    const double have = line.num(QStringLiteral("ADET"));
    const qint64 from = line.integer(QStringLiteral("FISCOUNTER"));
    // The quantity must still be there, with the same sign: another terminal may have
    // lowered it since this screen read it.
    if (std::fabs(qty) < 1e-9 || have * qty < 0 || std::fabs(qty) > std::fabs(have) + 1e-9)
        throw CheckConflict(from);
    Record piece = line;
    piece.set(QStringLiteral("FISCOUNTER"), target);
    // Set before the search below, so that sameKind compares the YAZ the piece will have in the
    // target, not the one it had in the source.
    piece.set(QStringLiteral("YAZ"), yaz);
    piece.set(QStringLiteral("ADET"), qty);

    bool merged = false;
    for (const Record &t : readLines(g, target)) {
        if (!sameKind(piece, t))
            continue;
        g.exec(QStringLiteral("UPDATE ADSSATIR SET ADET = ADET + ? WHERE COUNTER = ?"),
               {qty, t.integer(QStringLiteral("COUNTER"))});
        merged = true;
        break;
    }
    if (!merged) {
        QStringList cols, marks;
        QVariantList values;
        for (const Column &c : checkLineColumns()) {
            // COUNTER identifies the source row and must not be copied into a second one; both
            // columns are left for the database to fill.
            if (c.name == QLatin1String("COUNTER") || c.name == QLatin1String("TUTAR"))
                continue;
            cols << c.name;
            marks << QStringLiteral("?");
            values << rewritten(piece.value(c.name));
        }
        g.exec(QStringLiteral("INSERT INTO ADSSATIR (%1) VALUES (%2)")
                   .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
    }
    // Moving 1 out of 3 leaves 2; moving all 3 deletes the row. The tolerance treats a tiny rest
    // from fractional quantities as nothing left.
    if (std::fabs(have - qty) < 1e-9)
        g.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE COUNTER = ?"), {counter});
    else
        g.exec(QStringLiteral("UPDATE ADSSATIR SET ADET = ? WHERE COUNTER = ?"),
               {have - qty, counter});
}

void insertHeader(Gateway &g, const Record &header)
{
    QStringList cols, marks;
    QVariantList values;
    // The schema's column list drives the loop, so extra fields of the record are dropped, and
    // columns the record lacks keep the database's default.
    for (const Column &c : checkHeaderColumns()) {
        if (!header.has(c.name))
            continue;
        cols << c.name;
        marks << QStringLiteral("?");
        values << header.value(c.name);
    }
    g.exec(QStringLiteral("INSERT INTO ADISYON (%1) VALUES (%2)")
               .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
           values);
}

void lockTable(Gateway &g, const QString &department, const QString &table)
{
    g.exec(QStringLiteral("UPDATE MASALAR SET STATU = COALESCE(STATU, 0) WHERE DEPART = ? AND "
                          "MASANO = ?"),
           {department, table});
}

qint64 openCheckOn(Gateway &g, const QString &department, const QString &tableNo, qint64 except)
{
    // The number must match exactly: a check on "5/1" does not occupy "5". MAX yields null when
    // nothing matches, which becomes 0.
    const QVariant v
        = g.value(QStringLiteral("SELECT MAX(FISCOUNTER) FROM ADISYON WHERE DEPKODU = ? "
                                 "AND MASANO = ? AND FISCOUNTER <> ?"),
                  {department, tableNo, except});
    return v.isNull() ? 0 : v.toLongLong();
}

QString nextSubNumber(Gateway &g, const QString &department, const QString &base)
{
    const Rows r = g.query(QStringLiteral("SELECT MASANO FROM ADISYON WHERE DEPKODU = ? AND "
                                          "MASANO LIKE ?"),
                           {department, base + QStringLiteral("/%")});
    QSet<int> used;
    for (int i = 0; i < r.count(); ++i) {
        bool ok = false;
        // Cuts off base and the slash. For base "5" with "5/1" and "5/3" stored, used is {1, 3}
        // and the result is "5/2". Endings that are not whole numbers, such as "5/a", are ignored.
        const int n = r.value(i, r.columns().value(0)).toString().mid(base.size() + 1).toInt(&ok);
        if (ok)
            used.insert(n);
    }
    int n = 1;
    while (used.contains(n))
        ++n;
    return base + QLatin1Char('/') + QString::number(n);
}

QString tableNoRefusal(Gateway &g, const QString &department, const QString &tableNo, qint64 fis)
{
    // Blank is tested on the trimmed text, prefix and length on the text as given, so callers trim
    // first. fis keeps the check from colliding with its own number.
    if (tableNo.trimmed().isEmpty())
        return QStringLiteral("MasaNo Boş Bırakılamaz!");
    if (tableNo.startsWith(QLatin1Char('Z'), Qt::CaseInsensitive))
        return QStringLiteral("MasaNo Kapatılamaz!");
    if (tableNo.size() > 9)
        return QStringLiteral("MasaNo En Fazla 9 Karakter Olabilir!");
    if (openCheckOn(g, department, tableNo, fis) > 0)
        return QStringLiteral("Bu MasaNo Başka Bir Açık Adisyonda Kullanılıyor!");
    return QString();
}

double discountedSum(Gateway &g, qint64 fis)
{
    // INDORAN is a fraction, not a percentage: 2 x 50 at 0.10 gives 90, where plainSum gives 100.
    // A check without lines gives 0.
    return g
        .value(QStringLiteral("SELECT COALESCE(SUM(ADET * BIRIMFIYAT * (1.00 - COALESCE(INDORAN, "
                              "0))), 0) FROM ADSSATIR WHERE FISCOUNTER = ? AND "
                              "COALESCE(STOKID, 0) <> -1"),
               {fis})
        .toDouble();
}

double plainSum(Gateway &g, qint64 fis)
{
    return g
        .value(QStringLiteral("SELECT COALESCE(SUM(ADET * BIRIMFIYAT), 0) FROM ADSSATIR WHERE "
                              "FISCOUNTER = ? AND COALESCE(STOKID, 0) <> -1"),
               {fis})
        .toDouble();
}

} // namespace zadu::tableops
