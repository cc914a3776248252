/*
 * Finds accounts or guests in house by the beginning of a typed text and returns them as one list
 * of SearchHit. The tab chooses the table and the column to match, and a setting chooses whether
 * guests come from their guest cards or from the reservation tables. Each query is put together
 * from fixed SQL pieces, while the typed text is only ever bound as a parameter. The two guest
 * queries give their columns the same names, so a single loop turns either result into hits.
 */
#include "roomsearch.h"

#include "db/gateway.h"
#include "db/rows.h"
#include "postings.h"

namespace zadu {

namespace {
QString dateText(const QVariant &v)
{
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}
// A null count is shown as "0", which keeps all three places of the pax text filled.
QString intText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
}
} // namespace

RoomSearch::RoomSearch(Gateway &db)
    : db_(db)
{
}

// Turns typed text into a LIKE pattern that takes % and _ literally: "50%_a" becomes "50\%\_A%".
// It is in upper case because the queries compare it with UPPER of the column. Empty text gives
// "%", which matches every row the other conditions let through.
QString RoomSearch::startsWithPattern(const QString &typed)
{
    QString p = typed;
    // The backslash has to be doubled first; done later, it would also double the ones put before
    // % and _.
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p.toUpper() + QLatin1Char('%');
}

// Only tells the caller whether to show the pax; search fills that field regardless.
bool RoomSearch::paxShown()
{
    return db_.ReadSetting(QStringLiteral("Folyo"),
                           QStringLiteral("Oda Sorgulamada Pax ve Statu Goster"),
                           QStringLiteral("0"))
        == QLatin1String("1");
}

// The account tab returns early with its own query. The other tabs share the code after it, where
// anything but Tab::Guest searches by room. An account hit carries cariId and a stay hit carries
// kno; the other one is not set here.
QList<SearchHit> RoomSearch::search(Tab tab, const QString &typed, SearchBoxes boxes)
{
    const QString pattern = startsWithPattern(typed.trimmed());
    // Must go with every pattern from startsWithPattern, as it names the backslash as the escape
    // character. The doubled backslash is C++ spelling; the SQL receives one.
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    QList<SearchHit> out;
    const bool fromGuestCards
        = db_.ReadSetting(QStringLiteral("Folyo"),
                          QStringLiteral("Misafir İsimlerini Misafir Kartlarindan Oku"),
                          QStringLiteral("0"))
        == QLatin1String("1");
    if (tab == Tab::Account) {
        // match and params have to grow together: each added condition holds one placeholder and
        // needs its own copy of the pattern, in the same order.
        QStringList match = {QStringLiteral("UPPER(COALESCE(UNVANI, ''))") + like};
        QVariantList params = {pattern};
        // The guest card setting affects accounts as well: card numbers are then searched without
        // the box being ticked, while the address box is ignored.
        if (boxes.cardNo || fromGuestCards) {
            match << QStringLiteral("UPPER(COALESCE(KARTNO, ''))") + like;
            params << pattern;
        }
        if (boxes.address && !fromGuestCards) {
            match << QStringLiteral("UPPER(COALESCE(ADRES1, ''))") + like
                  << QStringLiteral("UPPER(COALESCE(ADRES2, ''))") + like;
            params << pattern << pattern;
        }
        if (boxes.phone) {
            match << QStringLiteral("UPPER(COALESCE(TEL1, ''))") + like
                  << QStringLiteral("UPPER(COALESCE(TEL2, ''))") + like;
            params << pattern << pattern;
        }
        // The brackets around %1 matter: without them OR would bind more loosely than AND, and a
        // match on a later column would bypass the TIP and KARTTURU conditions.
        const Rows r = db_.query(
            QStringLiteral("SELECT CARIID, UNVANI, KARTTURU, KARTNO, KODU, ADRES1, TEL1 FROM CARI "
                           "WHERE TIP = 'CARI' AND COALESCE(KARTTURU, '') <> '' AND (%1) "
                           "ORDER BY UNVANI, CARIID")
                .arg(match.join(QStringLiteral(" OR "))),
            params);
        for (int i = 0; i < r.count(); ++i) {
            SearchHit h;
            h.cariId = r.value(i, QStringLiteral("CARIID")).toLongLong();
            h.name = r.value(i, QStringLiteral("UNVANI")).toString();
            h.kind = r.value(i, QStringLiteral("KARTTURU")).toString();
            h.cardNo = r.value(i, QStringLiteral("KARTNO")).toString();
            h.accountCode = r.value(i, QStringLiteral("KODU")).toString();
            // With the guest card setting on, address and phone are left empty in the hit, even if
            // the phone box found it.
            if (!fromGuestCards) {
                h.address = r.value(i, QStringLiteral("ADRES1")).toString();
                h.phone = r.value(i, QStringLiteral("TEL1")).toString();
            }
            out << h;
        }
        return out;
    }
    Rows r;
    if (fromGuestCards) {
        const QString where = tab == Tab::Guest
            ? QStringLiteral("UPPER(COALESCE(M.ADI, ''))") + like
            : QStringLiteral("UPPER(COALESCE(C.ODANO, ''))") + like;
        const QString order = tab == Tab::Guest ? QStringLiteral("M.ADI, C.KNO, P.SIRA")
                                                : QStringLiteral("C.ODANO, P.SIRA");
        // Names come from MISAFIR through an inner join, so a person without a row there is not
        // listed. A null CO counts as still in house.
        r = db_.query(
            QStringLiteral(
                "SELECT C.KNO, M.ADI AS AD, P.SIRA, C.ODANO, C.CITARIHI, C.COUTTARIHI, "
                "C.KONAKLAMA, "
                "C.PAN, C.GRUP, C.ACENTA, C.EK1, C.EK2, C.ODANOTU, C.CCTYPE, C.KISI, C.COCUK, "
                "C.COCUK2, "
                "P.MKARTNO AS KARTNO, C.CARIKODU FROM CIN C JOIN REZKISI P ON P.KNO = C.KNO "
                "JOIN MISAFIR M ON M.MID = P.MID WHERE COALESCE(P.CO, 0) = 0 AND %1 ORDER BY %2")
                .arg(where, order),
            {pattern});
    } else {
        // The guest tab matches the beginning of AD alone, although the name shown below also
        // contains SOYAD.
        const QString where = tab == Tab::Guest
            ? QStringLiteral("UPPER(COALESCE(P.AD, ''))") + like
            : QStringLiteral("UPPER(COALESCE(R.ODANO, ''))") + like;
        const QString order = tab == Tab::Guest ? QStringLiteral("P.AD, P.SOYAD, R.KNO")
                                                : QStringLiteral("R.ODANO, P.SIRA");
        // Takes every stay with DURUM 'I', and one with 'R' only if QSAATI is set and it arrives
        // on the program date. The LEFT JOIN keeps stays that have no agency row.
        r = db_.query(
            QStringLiteral(
                "SELECT R.KNO, COALESCE(P.AD, '') || ' ' || COALESCE(P.SOYAD, '') AS AD, P.SIRA, "
                "R.ODANO, "
                "R.CITARIHI, R.COUTTARIHI, R.KONAKLAMA, R.PAN, R.GRUP, AC.KODU AS ACENTA, R.EK1, "
                "R.EK2, "
                "R.ODANOTU, R.CCTYPE, R.KISI, R.COCUK, R.COCUK2, P.MKARTNO AS KARTNO, R.CARIKODU "
                "FROM RES R JOIN REZKISI P ON P.KNO = R.KNO LEFT JOIN ACENTA AC ON AC.ACENTAID = "
                "R.ACENTAID "
                "WHERE COALESCE(P.CO, 0) = 0 AND (R.DURUM = 'I' OR (R.DURUM = 'R' AND R.QSAATI IS "
                "NOT NULL "
                "AND %3 = ?)) AND %1 ORDER BY %2")
                .arg(where, order, db_.dialect().dayOf(QStringLiteral("R.CITARIHI"))),
            {dayText(db_.ProgramDate()), pattern});
    }
    for (int i = 0; i < r.count(); ++i) {
        SearchHit h;
        h.kno = r.value(i, QStringLiteral("KNO")).toDouble();
        // Joining AD and SOYAD with a space leaves a stray one at the edge when either is missing;
        // trimming removes it.
        h.name = r.value(i, QStringLiteral("AD")).toString().trimmed();
        // A missing person number counts as person 1, so the null test has to come before intText,
        // which would return "0".
        h.person = r.value(i, QStringLiteral("SIRA")).isNull()
            ? QStringLiteral("1")
            : intText(r.value(i, QStringLiteral("SIRA")));
        h.room = r.value(i, QStringLiteral("ODANO")).toString();
        h.checkIn = dateText(r.value(i, QStringLiteral("CITARIHI")));
        h.checkOut = dateText(r.value(i, QStringLiteral("COUTTARIHI")));
        h.kind = r.value(i, QStringLiteral("KONAKLAMA")).toString();
        h.board = r.value(i, QStringLiteral("PAN")).toString();
        h.group = r.value(i, QStringLiteral("GRUP")).toString();
        h.agency = r.value(i, QStringLiteral("ACENTA")).toString();
        h.ek1 = r.value(i, QStringLiteral("EK1")).toString();
        h.ek2 = r.value(i, QStringLiteral("EK2")).toString();
        h.note = r.value(i, QStringLiteral("ODANOTU")).toString();
        h.vip = r.value(i, QStringLiteral("CCTYPE")).toString();
        // Written without spaces, for example "2+1+0".
        h.pax = intText(r.value(i, QStringLiteral("KISI"))) + QLatin1Char('+')
            + intText(r.value(i, QStringLiteral("COCUK"))) + QLatin1Char('+')
            + intText(r.value(i, QStringLiteral("COCUK2")));
        h.cardNo = r.value(i, QStringLiteral("KARTNO")).toString();
        h.accountCode = r.value(i, QStringLiteral("CARIKODU")).toString();
        out << h;
    }
    return out;
}

} // namespace zadu
