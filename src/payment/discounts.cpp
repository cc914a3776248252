// IndirimleriBulveUygula: the discount definitions (INDTANIM) that fit the customer's
// profile, applied per product group to the check's lines.
#include "check/checkdiscounts.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "paymentsession.h"

#include <QTime>

namespace zadu {

namespace {

// The customer's side of the match: each value is looked up in the list column of a definition
// that belongs to it. Blank values are replaced through orZ before the matching starts.
struct Profile
{
    QString agency = QStringLiteral("XXX");
    QString source = QStringLiteral("XXX");
    QString guests = QStringLiteral("0");
    QString cardClass;
    QString reservationGroup;
    QString accountGroup;
};

// A blank value becomes a filler code, so it fits definitions whose list is empty but not those
// that name particular codes. Other values are trimmed, so stray spaces do not spoil the
// comparison.
QString orZ(const QString &s)
{
    return s.trimmed().isEmpty() ? QStringLiteral("ZZZZZZZZZZ") : s.trimmed();
}

// A list column of a definition fits when it is empty or holds the value as one of its
// codes ("1" does not fit a list of "10").
bool listFits(const QVariant &list, const QString &value)
{
    const QString l = list.toString();
    return l.trimmed().isEmpty() || codeListHas(l, value);
}

// The fixed-width 24-hour form lets times be compared as plain strings: "09:30:00" sorts before
// "18:00:00".
QString timeText(const QVariant &v)
{
    return v.toDateTime().time().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

// Works on the stored lines, not on those in memory: the check is saved, its lines are updated by
// SQL, and reload() brings the result back with new totals. The save must come first, since the
// reload would otherwise replace changes not yet stored.
void PaymentSession::IndirimleriBulveUygula()
{
    Gateway &g = db();
    if (!dm_.SaveCheck())
        return;
    const qint64 fis = dm_.fisCounter();
    // Clears the discounts of an earlier run, so a definition that no longer fits leaves nothing
    // behind. The loop below relies on this: a product group without a discount gets no update at
    // all. Lines with STOKID -1 are left alone.
    g.exec(QStringLiteral("UPDATE ADSSATIR SET INDID = '', INDORAN = 0, "
                          "GGRUP = (SELECT K.GGRUP FROM STOK K WHERE K.STOKID = ADSSATIR.STOKID) "
                          "WHERE FISCOUNTER = ? AND STOKID <> -1"),
           {fis});

    Profile p;
    const qint64 customer = header().integer(hdr::MUSTERIID);
    const bool byGroup = setting(QStringLiteral("Adisyon"),
                                 QStringLiteral("Indirim Yaparken Kartturu Yerine GRUBU Alanini Kullan"), QStringLiteral("0"))
        != QLatin1String("0");
    // GRUPID is put into the column list only when the setting asks for it, so the query does not
    // need that column otherwise.
    const Rows c = g.query(QStringLiteral("SELECT KARTTURU, %1 STDIND, CGRUBU FROM CARI WHERE CARIID = ?")
                               .arg(byGroup ? QStringLiteral("GRUPID,") : QString()),
                           {customer});
    if (!c.isEmpty()) {
        const QString kind = c.str(QStringLiteral("KARTTURU")).trimmed();
        if (byGroup)
            p.reservationGroup = c.str(QStringLiteral("GRUPID"));
        else
            p.reservationGroup = (kind.isEmpty() || kind.compare(QLatin1String("ODENMEZ"), Qt::CaseInsensitive) == 0)
                ? QStringLiteral("PERSONEL")
                : kind;
        p.accountGroup = c.str(QStringLiteral("CGRUBU"));
    }
    p.agency = orZ(p.agency);
    p.source = orZ(p.source);
    p.cardClass = orZ(p.cardClass);
    p.reservationGroup = orZ(p.reservationGroup);
    if (p.guests.trimmed().isEmpty())
        p.guests = QStringLiteral("0");

    const auto reload = [&] {
        dm_.LoadCheck(dm_.tableNo(), fis);
        dm_.AdisyonToplamHesapla();
    };
    // Declining still leaves the check without line discounts, because the reset above is already
    // stored; the reload makes the screen agree. The chosen definition at the end is skipped too.
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Indirim Var Ise Bonus Birikmesin"))
        && !g.ui().AskConfirm(QStringLiteral("İndirim Uygulansın mı?"))) {
        reload();
        return;
    }

    const Record h = header();
    const QDate checkDate = h.dateTime(hdr::TARIH).date();
    const QString openTime = h.dateTime(hdr::ASAATI).time().toString(QStringLiteral("hh:mm:ss"));
    const QString department = h.str(hdr::DEPKODU).trimmed();
    // The sort order decides the result: the first fitting row with a nonzero ONCELIGI is the one
    // that counts, and among equal priorities that is the highest rate. INDID settles the
    // remaining ties, so the order is repeatable.
    const Rows defs = g.query(QStringLiteral("SELECT INDID, BASTARIH, SONTARIH, SAAT1, SAAT2, INDORAN, ONCELIGI, DEPART, "
                                             "MISGRUBU, REZGRUBU, CARIGRUBU, ACENTA, KAYNAK, GELISS, MINGELISS, URUNGRUBU2 "
                                             "FROM INDTANIM ORDER BY ONCELIGI, INDORAN DESC, INDID"));
    const Rows groups = g.query(QStringLiteral("SELECT DISTINCT K.GRUP FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
                                               "WHERE S.FISCOUNTER = ? AND K.GRUP IS NOT NULL"),
                                {fis});
    const int guests = p.guests.toInt();
    for (int gi = 0; gi < groups.count(); ++gi) {
        const QString group = groups.value(gi, QStringLiteral("GRUP")).toString();
        if (group.trimmed().isEmpty())
            continue;
        const QVariant none;
        int firstPriority = -1; // row of the priority definition that counts
        QStringList combinedKeys;
        long double b = 0;
        for (int i = 0; i < defs.count(); ++i) {
            const auto v = [&](const char *col) { return defs.value(i, QString::fromLatin1(col)); };
            // Both ends of the date range are inclusive, and an empty end sets no limit. The hours
            // are compared with the check's opening time, not the present time, so paying later
            // does not change which definitions fit.
            const QDate start = v("BASTARIH").toDateTime().date();
            const QDate end = v("SONTARIH").toDateTime().date();
            if (!v("BASTARIH").isNull() && start > checkDate)
                continue;
            if (!v("SONTARIH").isNull() && end < checkDate)
                continue;
            if (!v("SAAT1").isNull() && timeText(v("SAAT1")) > openTime)
                continue;
            if (!v("SAAT2").isNull() && timeText(v("SAAT2")) < openTime)
                continue;
            if (!listFits(v("DEPART"), department) || !listFits(v("MISGRUBU"), p.cardClass)
                || !listFits(v("REZGRUBU"), p.reservationGroup) || !listFits(v("CARIGRUBU"), p.accountGroup)
                || !listFits(v("ACENTA"), p.agency) || !listFits(v("KAYNAK"), p.source))
                continue;
            const QString geliss = v("GELISS").toString().trimmed();
            // The guest condition holds when GELISS is empty, when it equals the guest count as
            // text, or when the count reaches MINGELISS.
            if (!(geliss.isEmpty() || geliss == p.guests || (!v("MINGELISS").isNull() && guests >= v("MINGELISS").toInt())))
                continue;
            if (!codeListHas(v("URUNGRUBU2").toString(), group))
                continue;
            if (v("ONCELIGI").toInt() != 0) {
                if (firstPriority < 0)
                    firstPriority = i; // defs are ordered by ONCELIGI, then INDORAN descending
            } else {
                // Definitions without priority are chained, each taking its percentage from what
                // the previous ones left. With 20 and then 10, b goes from 0 to 0.20 and then to 1
                // - 90 * 0.80 / 100 = 0.28, not 0.30.
                b = 1.0L - (100.0L - v("INDORAN").toDouble()) * (1.0L - b) / 100.0L;
                combinedKeys << v("INDID").toString();
            }
        }
        Q_UNUSED(none);
        const long double a = firstPriority >= 0 ? defs.value(firstPriority, QStringLiteral("INDORAN")).toDouble() / 100.0L : 0;
        // The priority discount and the chained ones combine the same way: a = 0.25 and b = 0.28
        // give 1 - 0.75 * 0.72 = 0.46. The result is a fraction, while INDTANIM holds percentages.
        const double rate = double(1.0L - (1.0L - a) * (1.0L - b));
        if (rate == 0)
            continue;
        QString keys;
        // The ids that made up the rate are joined with the priority one first, each followed by
        // "#", as in "7#3#4#".
        if (firstPriority >= 0)
            keys += defs.value(firstPriority, QStringLiteral("INDID")).toString() + QLatin1Char('#');
        for (const QString &k : combinedKeys)
            keys += k + QLatin1Char('#');
        // Lines with a nonzero HHOUR are passed over and keep the 0 from the reset. The id text is
        // cut to 50 characters; the rate still includes every definition.
        g.exec(QStringLiteral("UPDATE ADSSATIR SET INDID = ?, INDORAN = ? WHERE FISCOUNTER = ? AND COALESCE(HHOUR, 0) = 0 "
                              "AND STOKID IN (SELECT STOKID FROM STOK WHERE GRUP = ?)"),
               {keys.left(50), rate, fis, group});
    }
    reload();

    // Fetched after the reload, so INDTOPLAM comes from the recalculated check. A nonzero total
    // wins over the definition chosen by hand, whose id is then cleared and the check saved. Only
    // with a total of 0 is the chosen one applied.
    Record &hh = header();
    const qint64 chosen = hh.integer(hdr::SECINDID);
    if (hh.num(hdr::INDTOPLAM) != 0) {
        if (chosen != 0) {
            hh.set(QStringLiteral("SECINDID"), 0);
            pos(QStringLiteral("Manual İndirim Uygulanmaz Rezervasyondan Gelen Kullanılacak..."));
            dm_.SaveCheck();
        }
    } else if (chosen != 0) {
        const Rows d = g.query(QStringLiteral("SELECT INDORAN, URUNGRUBU2 FROM INDTANIM WHERE INDID = ?"), {chosen});
        if (!d.isEmpty()) {
            const QString list = d.str(QStringLiteral("URUNGRUBU2"));
            const double rate = d.num(QStringLiteral("INDORAN")) / 100.0;
            // The chosen definition is tested against the product group alone; its dates, hours
            // and customer lists are not looked at. An id that INDTANIM does not hold changes
            // nothing.
            for (int gi = 0; gi < groups.count(); ++gi) {
                const QString group = groups.value(gi, QStringLiteral("GRUP")).toString();
                if (group.trimmed().isEmpty() || !codeListHas(list, group))
                    continue;
                g.exec(QStringLiteral("UPDATE ADSSATIR SET INDID = ?, INDORAN = ? WHERE FISCOUNTER = ? "
                                      "AND COALESCE(HHOUR, 0) = 0 AND STOKID IN (SELECT STOKID FROM STOK WHERE GRUP = ?)"),
                       {QString::number(chosen) + QLatin1Char('#'), rate, fis, group});
            }
            reload();
        }
    }
}

} // namespace zadu
