/*
 * Stores and looks up account cards in MVX_CARI and corrects the account movements and folio data
 * that belong to them. The object keeps no state besides the gateway, so what a screen has loaded
 * comes back as an argument and is checked against the database again. The writing methods share
 * one course: open a Transaction, test the stored state, write, commit. A broken rule leaves that
 * course through StopOperation and is shown to the staff, an SqlFailure goes to ReportError, and
 * both end in false without reaching the commit. The reading methods each run a single query and
 * leave an empty result to the caller.
 */
#include "loyalty/membercards.h"

#include "db/dbconnection.h"
#include "db/errors.h"
#include "db/gateway.h"

#include <QLocale>

#include <cmath>

namespace zadu {

namespace {
// Shared by save() and writeCardNumber(), so both refuse a taken number with the same words. The
// text holds Turkish letters as UTF-8 bytes and therefore goes through QString::fromUtf8.
const char *const kNumberTaken = "Bu Kart No Başka Bir Kartta Kayıtlı!";
}

MemberCards::MemberCards(Gateway &db)
    : db_(db)
{
}

// Nothing is written here. The key stays 0 until save() draws one, and that 0 is what makes save()
// insert instead of update.
AccountCard MemberCards::newCard()
{
    AccountCard c;
    c.cariId = 0;
    return c;
}

namespace {
// Names are compared as the staff type them, Turkish letters included ("deniz" is
// "DENİZ"); the engines fold only ASCII, so the comparison is the program's.
QString folded(const QString &text)
{
    return QLocale(QLocale::Turkish).toLower(text.trimmed());
}
} // namespace

qint64 MemberCards::cardWithName(const QString &name, qint64 except)
{
    return cardWith(QStringLiteral("UNVANI"), name, except);
}

qint64 MemberCards::cardWithEmail(const QString &email, qint64 except)
{
    return cardWith(QStringLiteral("EMAIL"), email, except);
}

// Compares whole texts after folding both sides, so part of a name does not match. The column name
// is joined into the SQL because a placeholder can bind a value but not an identifier. With
// several matches the lowest CARIID is returned, since the rows come in key order.
qint64 MemberCards::cardWith(const QString &column, const QString &text, qint64 except)
{
    const QString wanted = folded(text);
    // Without this, a blank e-mail would match the first card that has no e-mail and be reported
    // as a duplicate.
    if (wanted.isEmpty())
        return 0;
    // This fetches a row for each other card of TIP 'CARI', because the folding cannot be left to
    // the engine; the cost grows with the number of cards.
    const Rows r = db_.query(
        QStringLiteral("SELECT CARIID, ") + column
            + QStringLiteral(
                " AS V FROM MVX_CARI WHERE TIP = 'CARI' AND CARIID <> ? ORDER BY CARIID"),
        {except});
    for (int i = 0; i < r.count(); ++i)
        if (folded(r.value(i, QStringLiteral("V")).toString()) == wanted)
            return r.value(i, QStringLiteral("CARIID")).toLongLong();
    return 0;
}

// An unknown id gives a default card with cariId 0. Callers must test for that, because save()
// would store such a card as a new one. ADISOYADI is not read, since save() writes it again from
// unvani.
AccountCard MemberCards::load(qint64 cariId)
{
    const Rows r = db_.query(
        QStringLiteral("SELECT CARIID, UNVANI, CEPTEL, EMAIL, KARTNO, ADRES1, SEHIR, KARTTURU, "
                       "INDORAN, KLIMITI FROM MVX_CARI WHERE CARIID = ?"),
        {cariId});
    AccountCard c;
    if (r.isEmpty())
        return c;
    c.cariId = r.integer(QStringLiteral("CARIID"));
    c.unvani = r.str(QStringLiteral("UNVANI"));
    c.cepTel = r.str(QStringLiteral("CEPTEL"));
    c.email = r.str(QStringLiteral("EMAIL"));
    c.kartNo = r.str(QStringLiteral("KARTNO"));
    c.adres = r.str(QStringLiteral("ADRES1"));
    c.sehir = r.str(QStringLiteral("SEHIR"));
    c.kartTuru = r.str(QStringLiteral("KARTTURU"));
    c.indOran = r.num(QStringLiteral("INDORAN"));
    c.kLimiti = r.num(QStringLiteral("KLIMITI"));
    return c;
}

// A blank number is free for any number of cards. The trimmed text is compared because the trimmed
// text is also what the callers store. The count covers every MVX_CARI row except the given one,
// whatever its TIP. Both callers ask inside their own transaction, before they write.
bool MemberCards::numberFree(const QString &number, qint64 except)
{
    if (number.trimmed().isEmpty())
        return true;
    return db_.value(
                  QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE KARTNO = ? AND CARIID <> ?"),
                  {number.trimmed(), except})
               .toLongLong()
        == 0;
}

// Inserts when cariId is 0 and updates otherwise. After a successful insert c carries its new key,
// so saving the same object again updates that row.
bool MemberCards::save(AccountCard &c)
{
    if (c.unvani.trimmed().isEmpty()) {
        db_.ui().ShowError(QStringLiteral("Adı Soyadı Doldurulmalıdır."));
        return false;
    }
    try {
        // The number test and the write belong to one transaction; any exception before
        // tx.commit() skips the rest and lands in the handlers below.
        Transaction tx(db_);
        if (!numberFree(c.kartNo, c.cariId))
            StopOperation(QString::fromUtf8(kNumberTaken));
        // The order must match the first ten columns of both statements below, because the
        // placeholders are bound by position. The name appears twice, for UNVANI and ADISOYADI,
        // cut to 100 characters each time.
        const QVariantList values {c.unvani.left(100),
                                   c.unvani.left(100),
                                   c.cepTel,
                                   c.email,
                                   c.kartNo.trimmed(),
                                   c.adres,
                                   c.sehir,
                                   c.kartTuru,
                                   c.indOran,
                                   c.kLimiti};
        if (c.cariId == 0) {
            const qint64 id = db_.NextCounter(QStringLiteral("CARI"));
            QVariantList p = values;
            // The key is bound twice, as the number for CARIID and as text for KODU: counter value
            // 57 gives 57 and "57".
            p << id << QString::number(id);
            db_.exec(QStringLiteral("INSERT INTO MVX_CARI (UNVANI, ADISOYADI, CEPTEL, EMAIL, "
                                    "KARTNO, ADRES1, SEHIR, "
                                    "KARTTURU, INDORAN, KLIMITI, CARIID, KODU, TIP, CGRUBU) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'CARI', 'ALICI')"),
                     p);
            c.cariId = id;
        } else {
            QVariantList p = values;
            p << c.cariId;
            // An update that does not touch exactly one row means the card has gone since it was
            // loaded, so the edit is refused instead of being lost silently.
            if (db_.exec(
                    QStringLiteral(
                        "UPDATE MVX_CARI SET UNVANI = ?, ADISOYADI = ?, CEPTEL = ?, EMAIL = ?, "
                        "KARTNO = ?, ADRES1 = ?, SEHIR = ?, KARTTURU = ?, INDORAN = ?, KLIMITI = ? "
                        "WHERE CARIID = ?"),
                    p)
                != 1)
                StopOperation(QStringLiteral("Kart başka bir terminalde silinmiş."));
        }
        tx.commit();
    } catch (const OperationStopped &e) {
        db_.ui().ShowError(e.message());
        return false;
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
        return false;
    }
    return true;
}

// Changes KARTNO alone and leaves the other columns as stored. A blank number passes numberFree()
// and empties the field, which takes the card number away from the account.
bool MemberCards::writeCardNumber(qint64 cariId, const QString &number)
{
    try {
        Transaction tx(db_);
        // The rows are not used; the query runs for the lock clause the dialect appends. It has to
        // come before numberFree(), so that the test and the update both happen while this card's
        // row is held. A missing card is not noticed here but by the update count below.
        db_.query(QStringLiteral("SELECT CARIID FROM MVX_CARI WHERE CARIID = ?")
                      + db_.dialect().lockRows(),
                  {cariId});
        if (!numberFree(number, cariId))
            StopOperation(QString::fromUtf8(kNumberTaken));
        if (db_.exec(QStringLiteral("UPDATE MVX_CARI SET KARTNO = ? WHERE CARIID = ?"),
                     {number.trimmed(), cariId})
            != 1)
            StopOperation(QStringLiteral("Kart başka bir terminalde silinmiş."));
        tx.commit();
    } catch (const OperationStopped &e) {
        db_.ui().ShowError(e.message());
        return false;
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
        return false;
    }
    return true;
}

// The subquery gives the same figure as folioDebit(), and COALESCE turns the null sum of an
// account without folio rows into 0. The result is moved to its first row before it is returned,
// so the caller can read the fields directly.
Rows MemberCards::cardRow(qint64 cariId)
{
    Rows r = db_.query(QStringLiteral("SELECT C.CARIID, C.KODU, C.UNVANI, C.ADRES1, C.SEHIR, C.TEL1, C.CEPTEL, "
                                      "C.KARTTURU, C.KLIMITI, C.CGRUBU, "
                                      "(SELECT COALESCE(SUM(F.BORC), 0) FROM FOLYOISL F WHERE F.CARIID = C.CARIID) "
                                      "AS DBAKIYE FROM MVX_CARI C WHERE C.CARIID = ?"),
                       {cariId});
    r.first();
    return r;
}

// Sums the debit column alone; ALACAK is not subtracted, so this is not a net balance.
double MemberCards::folioDebit(qint64 cariId)
{
    return db_
        .value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE CARIID = ?"),
               {cariId})
        .toDouble();
}

// The period is half open, from midnight of the first day up to midnight after the last. For the
// 3rd to the 5th it takes TARIH >= 3rd 00:00 and < 6th 00:00, so an entry at 23:59 on the 5th is
// included. CARIISLID settles the order of entries with an equal TARIH.
Rows MemberCards::movements(qint64 cariId, const QDate &from, const QDate &to)
{
    return db_.query(
        QStringLiteral(
            "SELECT CARIISLID, TARIH, ISLTUR, EVRAKNO, ACIKLAMA, BORC, ALACAK, ADISYONID "
            "FROM CARIISLEM WHERE CARIID = ? AND TARIH >= ? AND TARIH < ? "
            "ORDER BY TARIH DESC, CARIISLID DESC"),
        {cariId, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
}

// The date is tested first, so an old movement that also belongs to a check gets the date message.
// An invalid day is refused like an old one. The two writing methods ask again with the stored
// values, because the screen's earlier answer may be out of date by then.
QString MemberCards::changeRefusal(const QDate &day, qint64 adisyonId, bool deleting)
{
    if (!day.isValid() || day < db_.ProgramDate())
        return deleting ? QStringLiteral("Eski tarihli İşlemler Silinemez")
                        : QStringLiteral("Eski tarihli İşlemler değiştirilemez");
    if (adisyonId != 0)
        return deleting
            ? QStringLiteral("Adisyona Ait İşlem Silinemez; Adisyondan İptal Ediniz")
            : QStringLiteral("Adisyona Ait İşlem Değiştirilemez; Adisyondan Düzeltiniz");
    return {};
}

namespace {
bool sameAmount(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}
} // namespace

// Works on the assumption that the staff saw the current row: it reads the row again under a lock
// and writes only if the amounts and the text still equal seen. The new values arrive separately,
// so seen must keep the old ones.
bool MemberCards::changeMovement(const AccountMovement &seen, double borc, double alacak,
                                 const QString &aciklama)
{
    try {
        // Thrown inside the try block so that this refusal is shown by the same handler as the
        // others.
        if (borc < 0 || alacak < 0)
            StopOperation(QStringLiteral("Tutar Sıfırdan Küçük Olamaz"));
        Transaction tx(db_);
        const Rows r = db_.query(
            QStringLiteral("SELECT TARIH, ADISYONID, BORC, DBORC, ALACAK, DALACAK, ACIKLAMA "
                           "FROM CARIISL WHERE CARIISLID = ?")
                + db_.dialect().lockRows(),
            {seen.id});
        if (r.isEmpty())
            StopOperation(QStringLiteral("İşlem başka bir terminalde silinmiş."));
        // Uses the date and check number just read, not those in seen, so a stale screen cannot
        // get round the rule.
        const QString refusal = changeRefusal(r.dateTime(QStringLiteral("TARIH")).date(),
                                              r.integer(QStringLiteral("ADISYONID")), false);
        if (!refusal.isEmpty())
            StopOperation(refusal);
        const double oldBorc = r.num(QStringLiteral("BORC")),
                     oldAlacak = r.num(QStringLiteral("ALACAK"));
        if (!sameAmount(oldBorc, seen.borc) || !sameAmount(oldAlacak, seen.alacak)
            || r.str(QStringLiteral("ACIKLAMA")) != seen.aciklama)
            StopOperation(
                QStringLiteral("İşlem başka bir terminalde değiştirilmiş; liste yenilendi."));
        // The currency amounts follow a main-currency row, whose amounts they repeat.
        const double dborc = r.value(QStringLiteral("DBORC")).isNull()
                || sameAmount(r.num(QStringLiteral("DBORC")), oldBorc)
            ? borc
            : r.num(QStringLiteral("DBORC"));
        // The credit side follows the same rule as the debit. If ALACAK is 100 and DALACAK is null
        // or 100, a new credit of 80 sets both to 80; if DALACAK is 3, the row is in another
        // currency and the 3 stays.
        const double dalacak = r.value(QStringLiteral("DALACAK")).isNull()
                || sameAmount(r.num(QStringLiteral("DALACAK")), oldAlacak)
            ? alacak
            : r.num(QStringLiteral("DALACAK"));
        db_.exec(
            QStringLiteral(
                "UPDATE CARIISL SET BORC = ?, DBORC = ?, ALACAK = ?, DALACAK = ?, ACIKLAMA = ? "
                "WHERE CARIISLID = ?"),
            {borc, dborc, alacak, dalacak, aciklama.left(100), seen.id});
        tx.commit();
    } catch (const OperationStopped &e) {
        db_.ui().ShowError(e.message());
        return false;
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
        return false;
    }
    return true;
}

// Follows the course of changeMovement(), but compares the amounts only; a description edited
// elsewhere does not stop the deletion.
bool MemberCards::deleteMovement(const AccountMovement &seen)
{
    try {
        Transaction tx(db_);
        const Rows r = db_.query(
            QStringLiteral("SELECT TARIH, ADISYONID, BORC, ALACAK FROM CARIISL WHERE CARIISLID = ?")
                + db_.dialect().lockRows(),
            {seen.id});
        if (r.isEmpty())
            StopOperation(QStringLiteral("İşlem başka bir terminalde silinmiş."));
        const QString refusal = changeRefusal(r.dateTime(QStringLiteral("TARIH")).date(),
                                              r.integer(QStringLiteral("ADISYONID")), true);
        if (!refusal.isEmpty())
            StopOperation(refusal);
        if (!sameAmount(r.num(QStringLiteral("BORC")), seen.borc)
            || !sameAmount(r.num(QStringLiteral("ALACAK")), seen.alacak))
            StopOperation(
                QStringLiteral("İşlem başka bir terminalde değiştirilmiş; liste yenilendi."));
        db_.exec(QStringLiteral("DELETE FROM CARIISL WHERE CARIISLID = ?"), {seen.id});
        tx.commit();
    } catch (const OperationStopped &e) {
        db_.ui().ShowError(e.message());
        return false;
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
        return false;
    }
    return true;
}

// Oldest entries first, unlike movements(); FOLYOISLID keeps entries of one date in a fixed order.
Rows MemberCards::folioRows(qint64 cariId)
{
    return db_.query(
        QStringLiteral(
            "SELECT FOLYOISLID, TARIH, SAAT, GELIRGRUBU, ADISYON, FISNO, MASANO, NOTE, BORC, "
            "ALACAK, YETKILI FROM PERSFOLYO WHERE CARIID = ? ORDER BY TARIH, FOLYOISLID"),
        {cariId});
}

} // namespace zadu
