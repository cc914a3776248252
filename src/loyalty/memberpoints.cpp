/*
 * Finds members in MISAFIR and turns their membership or their points into a discount on the
 * current check. The check itself lives in the TFDM passed in; this code edits its header and
 * lines, has it compute the totals and asks it to save. Points go through two steps: offerPoints()
 * clears the line discounts and says how much can be spent, then usePoints() tests the typed
 * amount again and books it. Both rely on balance(), which can leave out what the current check
 * has already spent. The points row and the check are committed together, and a failure puts the
 * check back from a snapshot.
 */
#include "loyalty/memberpoints.h"

#include "check/checkdiscounts.h"
#include "check/tfdm.h"
#include "db/dbconnection.h"
#include "db/errors.h"
#include "db/gateway.h"

#include <cmath>

namespace zadu {

namespace {

// Accepts whichever type the driver delivers for a date column. Text such as "yyyy-MM-dd hh:mm:ss"
// is cut to its first ten characters and read as an ISO date. Null and unreadable text give an
// invalid date, which callers test with isValid().
QDate asDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

MemberPoints::MemberPoints(Gateway &db)
    : db_(db)
{
}

// Only the kind is filtered in SQL; the text is matched row by row below, so all members of that
// kind are read on each search. An empty text is contained in everything and returns them all.
QList<Member> MemberPoints::search(const QString &text, Kind kind)
{
    QString t = text;
    // A card reader may add characters around the number, and each terminal names its own. With
    // "%" set, "%1234" is searched as "1234". The blank at the start of each key is part of the
    // key.
    for (const char *key : {" 1. Temizlenecek Karakter", " 2. Temizlenecek Karakter"}) {
        const QString noise = db_.ReadTerminalSetting(QStringLiteral("Kart Okuyucu"),
                                                      QString::fromUtf8(key), QString());
        if (!noise.isEmpty())
            t.remove(noise);
    }
    const bool cardOnly
        = db_.ReadSetting(QStringLiteral("Uye Ind"),
                          QStringLiteral("Indirimde Sadece Kart No ile Ara"), QStringLiteral("0"))
        == QLatin1String("1");
    // Names are compared in the program, not by the engine: SQLite folds only ASCII
    // letters, and "ayşe" must find "AYŞE".
    QString sql = QStringLiteral(
        "SELECT MID, AD, SOYAD, DOGUMTARIHI, UNVANI, UYRUK, KARTTURU, KARTNO, INDORAN, "
        "REZYAPAN, FITNESSUYE, INDID, UYELIKBITIS, DIGERUYELIKBITIS FROM MISAFIR WHERE 1 = 1");
    QVariantList params;
    // A null flag counts as not set, so such members appear only under Kind::All.
    if (kind == Kind::Bookers)
        sql += QStringLiteral(" AND COALESCE(REZYAPAN, 0) <> 0");
    else if (kind == Kind::Fitness)
        sql += QStringLiteral(" AND COALESCE(FITNESSUYE, 0) <> 0");
    sql += QStringLiteral(" ORDER BY AD, SOYAD, MID");
    const Rows r = db_.query(sql, params);
    QList<Member> out;
    for (int i = 0; i < r.count(); ++i) {
        Member m;
        m.mid = r.value(i, QStringLiteral("MID")).toLongLong();
        m.ad = r.value(i, QStringLiteral("AD")).toString();
        m.soyad = r.value(i, QStringLiteral("SOYAD")).toString();
        m.dogumTarihi = asDate(r.value(i, QStringLiteral("DOGUMTARIHI")));
        m.unvani = r.value(i, QStringLiteral("UNVANI")).toString();
        m.uyruk = r.value(i, QStringLiteral("UYRUK")).toString();
        m.kartTuru = r.value(i, QStringLiteral("KARTTURU")).toString();
        m.kartNo = r.value(i, QStringLiteral("KARTNO")).toString();
        m.indOran = r.value(i, QStringLiteral("INDORAN")).toDouble();
        m.rezYapan = r.value(i, QStringLiteral("REZYAPAN")).toInt() != 0;
        m.fitness = r.value(i, QStringLiteral("FITNESSUYE")).toInt() != 0;
        m.indId = r.value(i, QStringLiteral("INDID")).toLongLong();
        m.uyelikBitis = asDate(r.value(i, QStringLiteral("UYELIKBITIS")));
        m.digerUyelikBitis = asDate(r.value(i, QStringLiteral("DIGERUYELIKBITIS")));
        // The card number is tested in both modes; the setting merely switches off the two name
        // tests.
        const bool hit = m.kartNo.contains(t, Qt::CaseInsensitive)
            || (!cardOnly
                && (m.ad.contains(t, Qt::CaseInsensitive)
                    || m.soyad.contains(t, Qt::CaseInsensitive)));
        if (hit)
            out << m;
    }
    return out;
}

// The spending rows hold negative PUAN, so subtracting a check's rows gives its points back. With
// a sum of 100 that includes -40 from this check, the result is 100 - (-40) = 140, the amount the
// check may spend when its row is replaced.
double MemberPoints::balance(qint64 mid, qint64 exceptCheck)
{
    const double all
        = db_.value(QStringLiteral("SELECT COALESCE(SUM(PUAN), 0) FROM VWREZPUAN WHERE MID = ?"),
                    {mid})
              .toDouble();
    if (exceptCheck == 0)
        return all;
    return all
        - db_.value(
                 QStringLiteral(
                     "SELECT COALESCE(SUM(PUAN), 0) FROM REZPUAN WHERE MID = ? AND ADISYONID = ?"),
                 {mid, exceptCheck})
              .toDouble();
}

// Applies one of two discounts: the lines named by the member's INDTANIM definition, or the
// member's own rate for the whole check when there is no such definition.
bool MemberPoints::applyMemberDiscount(TFDM &dm, const Member &m)
{
    // A missing end date means no limit, and on the end date itself the membership still counts.
    if (m.digerUyelikBitis.isValid() && m.digerUyelikBitis < db_.ProgramDate()) {
        db_.ui().ShowError(QStringLiteral("Üyeliği Sona Ermiş!"));
        return false;
    }
    dm.header().set(QStringLiteral("MID"), m.mid);
    bool definition = false;
    if (m.indId != 0) {
        const Rows d = db_.query(
            QStringLiteral("SELECT INDID, INDORAN, URUNGRUBU FROM INDTANIM WHERE INDID = ?"),
            {m.indId});
        // If INDID points to a definition that no longer exists, the flag stays false and the
        // member's own rate is used.
        if (!d.isEmpty()) {
            definition = true;
            dm.header().set(QStringLiteral("SECINDID"), m.indId);
            dm.header().set(QStringLiteral("INDSEBEP"), QStringLiteral("Üye Misafir İnd"));
            const QString groups = d.str(QStringLiteral("URUNGRUBU"));
            for (int i = 0; i < dm.lineCount(); ++i) {
                const Record &l = dm.line(i);
                // Lines with HHOUR set and lines outside the definition's product groups keep the
                // discount they have.
                if (l.integer(QStringLiteral("HHOUR")) != 0
                    || !codeListHas(groups, l.str(QStringLiteral("GGRUP"))))
                    continue;
                Record &e = dm.editLine(i);
                e.set(QStringLiteral("INDID"), m.indId);
                // The definition holds a percentage and the line a fraction: 15 becomes 0.15.
                e.set(QStringLiteral("INDORAN"), d.num(QStringLiteral("INDORAN")) / 100.0);
            }
        }
    }
    if (definition)
        dm.AdisyonToplamHesapla();
    else
        dm.setIndOran(m.indOran);
    if (!dm.SaveCheck())
        return false;
    if (definition) {
        // Loads the check again under its own key, so that dm shows what was stored.
        dm.LoadCheck(QString(), dm.fisCounter());
        db_.ui().ShowInfo(QStringLiteral("Misafire Tanımlı İndirimler Yapıldı !"));
    }
    return true;
}

// Changes the check in memory and does not save it. The balance leaves out this check's earlier
// use, because usePoints() would replace that.
MemberPoints::PointsOffer MemberPoints::offerPoints(TFDM &dm, const Member &m)
{
    PointsOffer o;
    o.balance = balance(m.mid, dm.fisCounter());
    const QString excluded = db_.ReadSetting(
        QStringLiteral("Puan Ind"), QStringLiteral("Indirimde Kullanılmayacak Gelir Grupları"),
        QStringLiteral("01,02"));
    for (int i = 0; i < dm.lineCount(); ++i) {
        Record &l = dm.editLine(i);
        // Clearing comes before the eligibility test, so lines in excluded groups lose their
        // discounts as well.
        if (l.num(QStringLiteral("INDORAN")) != 0 || l.num(QStringLiteral("INDTUTAR")) != 0
            || !l.str(QStringLiteral("INDID")).isEmpty()) {
            l.set(QStringLiteral("INDORAN"), 0.0);
            l.set(QStringLiteral("INDTUTAR"), 0.0);
            l.set(QStringLiteral("INDID"), QVariant());
        }
        if (l.integer(QStringLiteral("STOKID")) == -1
            || codeListHas(excluded, l.str(QStringLiteral("GGRUP"))))
            continue;
        o.eligible += l.num(QStringLiteral("ADET")) * l.num(QStringLiteral("BIRIMFIYAT"));
    }
    dm.AdisyonToplamHesapla();
    // Points are whole, so the smaller amount is rounded down: a balance of 120 and eligible lines
    // of 85.50 give 85. The 1e-9 keeps a sum like 84.9999999999 from dropping to 84, and a
    // negative balance gives 0.
    o.maxPoints = std::max(0.0, std::floor(std::min(o.balance, o.eligible) + 1e-9));
    return o;
}

// The tests before the transaction give a quick answer; the balance test inside it is the one that
// decides.
bool MemberPoints::usePoints(TFDM &dm, const Member &m, const QString &typed)
{
    bool whole = false;
    // toLongLong() rejects decimals and letters, so "12.5" is refused rather than cut to 12.
    const qint64 wanted = typed.trimmed().toLongLong(&whole);
    if (!whole || wanted <= 0) {
        db_.ui().ShowError(QStringLiteral("Kullanılacak Puan Miktarı Tanımsız!"));
        return false;
    }
    if (double(wanted) > balance(m.mid, dm.fisCounter()) + 1e-9) {
        db_.ui().ShowError(QStringLiteral("Bu Kadar Puan Yok !"));
        return false;
    }
    dm.AdisyonToplamHesapla();
    const double net
        = dm.header().num(QStringLiteral("STOPLAM")) - dm.header().num(QStringLiteral("INDTOPLAM"));
    // More points than the check is worth are reduced, not refused: 200 typed against a net of
    // 149.75 spends 149.
    const qint64 points = std::min<qint64>(wanted, qint64(std::floor(std::max(0.0, net) + 1e-9)));
    if (points <= 0) {
        db_.ui().ShowError(QStringLiteral("Kullanılacak Puan Miktarı Tanımsız!"));
        return false;
    }
    // Taken before the first save, because a rollback restores the tables but not the check held
    // in memory.
    const TFDM::Snapshot before = dm.snapshot();
    try {
        Transaction tx(db_);
        // A check not stored yet is saved first, and its counter is read only afterwards, since
        // the REZPUAN row refers to it. A false result is thrown on as SqlFailure to reach the
        // handler that restores the snapshot.
        if (!dm.header().isStored() && !dm.SaveCheck())
            throw SqlFailure(QStringLiteral("Adisyon kaydedilemedi"), QString());
        const qint64 fis = dm.fisCounter();
        // The member row is the lock two terminals spending this member's points queue on.
        db_.query(QStringLiteral("SELECT MID FROM MISAFIR WHERE MID = ?")
                      + db_.dialect().lockRows(),
                  {m.mid});
        // Repeated after the lock, as another terminal may have spent points since the first test.
        if (double(points) > balance(m.mid, fis) + 1e-9)
            StopOperation(QStringLiteral("Bu Kadar Puan Yok !"));
        // Deleting first makes a second use replace the earlier one instead of adding to it.
        db_.exec(QStringLiteral("DELETE FROM REZPUAN WHERE ADISYONID = ?"), {fis});
        db_.exec(
            QStringLiteral("INSERT INTO REZPUAN (MID, YETKILI, ADISYONID, TARIH, PUAN, ACIKLAMA) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {m.mid, dm.login().cashier, fis, QDateTime(db_.ProgramDate(), QTime(0, 0)), -points,
             QStringLiteral("Adisyonda Kullanıldı")});
        dm.header().set(QStringLiteral("MID"), m.mid);
        dm.setIndTutar(double(points));
        if (!dm.SaveCheck())
            throw SqlFailure(QStringLiteral("Adisyon kaydedilemedi"), QString());
        tx.commit();
    } catch (const OperationStopped &e) {
        dm.restore(before);
        db_.ui().ShowError(e.message());
        return false;
    } catch (const SqlFailure &e) {
        dm.restore(before);
        db_.ReportError(e.message());
        return false;
    }
    return true;
}

} // namespace zadu
