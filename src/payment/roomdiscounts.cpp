// The hotel discounts of the room payment: the discount definitions (INDTANIM) matched
// against the payer's hotel profile (agency, source, card class, reservation group,
// repeat count and, with the setting, the guest's night count), per pair of product
// group and income group of the check's lines; then the all-inclusive zero prices and
// the definition the cashier chose by hand.
#include "check/checkcolumns.h"
#include "check/checkdiscounts.h"
#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "roomcharge.h"

#include <QDateTime>

namespace zadu {

namespace {

// A blank profile field becomes a fixed filler code, so listFits looks for that code in a filled
// list column instead of for an empty text. A definition whose column is empty still fits.
QString orZ(const QString &s)
{
    return s.trimmed().isEmpty() ? QStringLiteral("ZZZZZZZZZZ") : s.trimmed();
}

// A list column fits when it is empty or holds the value as one of its codes.
bool listFits(const QVariant &list, const QString &value)
{
    // An empty column acts as a wildcard here. The match on URUNGRUBU further down calls
    // codeListHas directly and so does not get this shortcut.
    const QString l = list.toString();
    return l.trimmed().isEmpty() || codeListHas(l, value);
}

// An empty column: NULL, whichever way the engine's driver hands it over (a null
// number reads as "0" through toString on one of them).
bool blank(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Gives the time of day as "hh:mm:ss". The fixed width with leading zeros lets hotelDiscounts
// compare two clocks as plain text. A blank value gives an empty text, which sorts before every
// clock.
QString clockText(const QVariant &v)
{
    if (blank(v))
        return QString();
    const QDateTime dt = v.toDateTime();
    if (dt.isValid())
        return dt.time().toString(QStringLiteral("hh:mm:ss"));
    // Text that does not convert to a date and time is cut by position: 8 characters from index
    // 11, where the clock stands in "yyyy-MM-dd hh:mm:ss".
    return v.toString().mid(11, 8);
}

} // namespace

// Builds the values that the definitions' list columns are tested against. There are three cases:
// a sale to a stay without an account, IKRAM, and everything else, which is judged by the
// account's KARTTURU. The filler step at the end applies to all three, so no text field leaves
// here blank.
RoomCharge::HotelProfile RoomCharge::hotelProfile()
{
    const Record &h = header();
    HotelProfile p;
    const QString kind = h.str(QStringLiteral("TUR")).trimmed().toUpper();
    // An account in MUSTERIID takes precedence: with one set, even a SATIS check that has an MKNO
    // goes to the last branch.
    const bool guest = kind == QLatin1String("SATIS") && h.num(QStringLiteral("MKNO")) > 0
        && h.integer(QStringLiteral("MUSTERIID")) == 0;
    if (guest) {
        const Rows r = db().query(QStringLiteral("SELECT ACENTA, EK2, CCTYPE, GRUP, RGUEST, MID1 "
                                                 "FROM CIN WHERE KNO = ? ORDER BY KNO LIMIT 1"),
                                  {h.num(QStringLiteral("MKNO"))});
        // If the stay is not found the fields stay unfilled, and the code at the end turns them
        // into the filler code and a repeat count of "0".
        if (!r.isEmpty()) {
            p.agency = r.str(QStringLiteral("ACENTA"));
            p.source = r.str(QStringLiteral("EK2"));
            p.cardClass = r.str(QStringLiteral("CCTYPE"));
            p.reservationGroup = r.str(QStringLiteral("GRUP"));
            const QVariant rg = r.value(0, QStringLiteral("RGUEST"));
            // A null RGUEST is kept apart from a number here and becomes "0" below, so guests
            // always holds text that can be compared with GELISS.
            p.guests = rg.isNull() ? QString() : QString::number(rg.toInt());
            p.guest = r.value(0, QStringLiteral("MID1")).toLongLong();
        }
    } else if (kind == QLatin1String("IKRAM")) {
        p.agency = p.source = p.cardClass = QStringLiteral("XXX");
        p.reservationGroup = QStringLiteral("IKRAM");
        p.guests = QStringLiteral("0");
    } else {
        p.agency = p.source = p.cardClass = QStringLiteral("XXX");
        p.guests = QStringLiteral("0");
        const QString cardKind
            = db().LookupString(QStringLiteral("SELECT KARTTURU FROM CARI WHERE CARIID = ?"),
                                {h.integer(QStringLiteral("MUSTERIID"))})
                  .trimmed();
        // An empty KARTTURU or ODENMEZ, in upper or lower case, is treated as PERSONEL. Any other
        // kind is itself the reservation group that REZGRUBU must list.
        p.reservationGroup
            = (cardKind.isEmpty()
               || cardKind.compare(QLatin1String("ODENMEZ"), Qt::CaseInsensitive) == 0)
            ? QStringLiteral("PERSONEL")
            : cardKind;
    }
    p.agency = orZ(p.agency);
    p.source = orZ(p.source);
    p.cardClass = orZ(p.cardClass);
    p.reservationGroup = orZ(p.reservationGroup);
    if (p.guests.trimmed().isEmpty())
        p.guests = QStringLiteral("0");
    return p;
}

// Recomputes the discounts from scratch, so it can run again after the payer changes. The steps
// depend on their order: save, undo the earlier zero prices, clear the lines, match the
// definitions, set the board's prices, reload, and only then decide about the hand-chosen
// definition from the new total.
void RoomCharge::hotelDiscounts()
{
    Gateway &g = db();
    lineDiscounted_ = false;
    // The discounts are written by SQL on the stored lines and the check is loaded again
    // afterwards, so what is in memory has to be stored first.
    if (!dm_.SaveCheck())
        StopOperation(QStringLiteral("Adisyon kaydedilemedi"));
    const qint64 fis = dm_.fisCounter();
    // A payer found before may have been all-inclusive: its zero prices go first.
    restoreAllInclusivePrices();
    // Every line starts without a discount and with its product's income group.
    g.exec(QStringLiteral("UPDATE ADSSATIR SET INDID = '', INDORAN = 0, "
                          "GGRUP = (SELECT K.GGRUP FROM STOK K WHERE K.STOKID = ADSSATIR.STOKID) "
                          "WHERE FISCOUNTER = ? AND STOKID <> -1"),
           {fis});
    const HotelProfile p = hotelProfile();
    const QString board = view_.board;
    // Brings the SQL changes on the lines back into dm_ and recomputes the totals. Without it
    // INDTOPLAM, tested below, would still be the figure from before the updates.
    const auto reload = [&] {
        dm_.LoadCheck(dm_.tableNo(), fis);
        dm_.AdisyonToplamHesapla();
    };

    // The cashier is asked only when the setting is on. A refusal skips the automatic match and
    // also the hand-chosen definition at the end.
    bool definitions = true;
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Indirim Var Ise Bonus Birikmesin"))
        && !g.ui().AskConfirm(QStringLiteral("İndirim Uygulansın mı?")))
        definitions = false; // the line discounts stay cleared; the board's prices still apply

    if (definitions) {
        // Night count of the profile's guest, when the definitions ask for it.
        const bool byNights
            = settingIs1(QStringLiteral("Sistem"),
                         QStringLiteral("Indirimleri Hesaplarken Geceleme Sayisini Kullan"));
        // Stays 0 when the profile has no guest, so with the setting on, a definition that asks
        // for at least one night does not fit such a payer.
        qint64 nights = 0;
        if (byNights && p.guest > 0)
            nights
                = g.value(QStringLiteral(
                              "SELECT COALESCE(KARTGECELEMESAYISI, 0) FROM MISAFIR WHERE MID = ?"),
                          {p.guest})
                      .toLongLong();

        const Record h = header();
        const QDate checkDate = h.dateTime(hdr::TARIH).date();
        const QString openTime = clockText(h.value(QStringLiteral("ASAATI")));
        const QString department = h.str(hdr::DEPKODU).trimmed();
        const int guests = p.guests.toInt();
        // The order decides which prioritised definition wins: the lowest ONCELIGI, then the
        // highest rate, then the lowest INDID. The loop below relies on it by keeping the first
        // match.
        const Rows defs = g.query(QStringLiteral(
            "SELECT INDID, BASTARIH, SONTARIH, SAAT1, SAAT2, INDORAN, ONCELIGI, DEPART, "
            "MISGRUBU, REZGRUBU, ACENTA, KAYNAK, GELISS, MINGELISS, URUNGRUBU, URUNGRUBU2, "
            "MINGECELEMES, MAXGECELEMES FROM INDTANIM ORDER BY ONCELIGI, INDORAN DESC, INDID"));
        // One rate is worked out per pair and written to all its lines at once, since the
        // definitions look at nothing else that differs between lines.
        const Rows pairs
            = g.query(QStringLiteral("SELECT DISTINCT COALESCE(K.GRUP, '') AS GRUP, S.GGRUP "
                                     "FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
                                     "WHERE S.FISCOUNTER = ? AND S.GGRUP IS NOT NULL"),
                      {fis});
        for (int pi = 0; pi < pairs.count(); ++pi) {
            const QString group = pairs.value(pi, QStringLiteral("GRUP")).toString().trimmed();
            const QString income = pairs.value(pi, QStringLiteral("GGRUP")).toString().trimmed();
            if (income.isEmpty())
                continue;
            // Index into defs of the winning prioritised definition; -1 means none has matched
            // yet. b gathers the rate of the definitions without priority as a fraction.
            int firstPriority = -1;
            QStringList combinedKeys;
            long double b = 0;
            for (int i = 0; i < defs.count(); ++i) {
                const auto v
                    = [&](const char *col) { return defs.value(i, QString::fromLatin1(col)); };
                // A blank bound leaves that side open, and both ends count for dates as for
                // clocks: a window of 12:00:00 to 14:00:00 takes a check opened at 14:00:00 but
                // not one at 14:00:01.
                if (!blank(v("BASTARIH")) && v("BASTARIH").toDateTime().date() > checkDate)
                    continue;
                if (!blank(v("SONTARIH")) && v("SONTARIH").toDateTime().date() < checkDate)
                    continue;
                if (!blank(v("SAAT1")) && clockText(v("SAAT1")) > openTime)
                    continue;
                if (!blank(v("SAAT2")) && clockText(v("SAAT2")) < openTime)
                    continue;
                if (!listFits(v("DEPART"), department) || !listFits(v("MISGRUBU"), p.cardClass)
                    || !listFits(v("REZGRUBU"), p.reservationGroup)
                    || !listFits(v("ACENTA"), p.agency) || !listFits(v("KAYNAK"), p.source))
                    continue;
                // GELISS asks for an exact repeat count and MINGELISS widens it: with 1 and 5, the
                // counts 1, 5 and above fit, 2 to 4 do not. The blank test comes first because a
                // null that reads as "0" would otherwise demand a count of 0.
                const QString geliss
                    = blank(v("GELISS")) ? QString() : v("GELISS").toString().trimmed();
                if (!(geliss.isEmpty() || geliss == p.guests
                      || (!blank(v("MINGELISS")) && guests >= v("MINGELISS").toInt())))
                    continue;
                if (!listFits(v("URUNGRUBU2"), group)
                    || !codeListHas(v("URUNGRUBU").toString(), income))
                    continue;
                if (byNights) {
                    const qint64 min = v("MINGECELEMES").toLongLong();
                    // A zero or null MAXGECELEMES means no upper limit. Both ends of the range are
                    // included.
                    const qint64 max = v("MAXGECELEMES").toLongLong() == 0
                        ? 999999
                        : v("MAXGECELEMES").toLongLong();
                    if (nights < min || nights > max)
                        continue;
                }
                // Of the definitions with a priority only the first match counts, while those with
                // priority 0 all apply together.
                if (v("ONCELIGI").toInt() != 0) {
                    if (firstPriority < 0)
                        firstPriority = i;
                } else {
                    // Each further rate applies to what the earlier ones left, so rates are not
                    // simply added: 10 and then 20 give 0.10 and then 1 - 80 * 0.90 / 100 = 0.28.
                    b = 1.0L - (100.0L - v("INDORAN").toDouble()) * (1.0L - b) / 100.0L;
                    combinedKeys << v("INDID").toString();
                }
            }
            const long double a = firstPriority >= 0
                ? defs.value(firstPriority, QStringLiteral("INDORAN")).toDouble() / 100.0L
                : 0;
            // The two kinds compound in the same way: a prioritised 15 percent with b = 0.28 gives
            // 1 - 0.85 * 0.72 = 0.388. INDORAN is a percentage in INDTANIM but a fraction on the
            // line.
            const double rate = double(1.0L - (1.0L - a) * (1.0L - b));
            if (rate == 0)
                continue;
            // The line records which definitions made up its rate, each INDID followed by '#', the
            // prioritised one first, as in "7#3#12#".
            QString keys;
            if (firstPriority >= 0)
                keys += defs.value(firstPriority, QStringLiteral("INDID")).toString()
                    + QLatin1Char('#');
            for (const QString &k : combinedKeys)
                keys += k + QLatin1Char('#');
            // Lines with a non-zero HHOUR are passed over and keep the cleared discount.
            g.exec(QStringLiteral("UPDATE ADSSATIR SET INDID = ?, INDORAN = ? WHERE FISCOUNTER = ? "
                                  "AND COALESCE(HHOUR, 0) = 0 AND GGRUP = ? AND STOKID IN "
                                  "(SELECT STOKID FROM STOK WHERE COALESCE(GRUP, '') = ?)"),
                   {keys.left(50), rate, fis, income, group});
        }
    }
    allInclusivePrices(board, fis);
    reload();

    // The header is fetched again because h was copied before the reload. It is a reference so
    // that clearing SECINDID reaches the check that is saved.
    Record &hh = header();
    const qint64 chosen = hh.integer(hdr::SECINDID);
    if (hh.num(hdr::INDTOPLAM) != 0) {
        // The stay's own discounts win over a hand-chosen one.
        lineDiscounted_ = true;
        if (chosen != 0) {
            // The choice is cleared and saved, not just ignored, so it is not stored with the
            // check beside the stay's discounts.
            hh.set(QStringLiteral("SECINDID"), 0);
            pos(QStringLiteral("Manual İndirim Uygulanmaz Rezervasyondan Gelen Kullanılacak..."));
            if (!dm_.SaveCheck())
                StopOperation(QStringLiteral("Adisyon kaydedilemedi"));
        }
    } else if (chosen != 0 && definitions) {
        // For a hand-chosen definition only the rate and the income groups are read; dates,
        // clocks, profile and product group are not tested. lineDiscounted_ stays false on this
        // path.
        const Rows d = g.query(
            QStringLiteral("SELECT INDORAN, URUNGRUBU FROM INDTANIM WHERE INDID = ?"), {chosen});
        if (!d.isEmpty()) {
            const QString list = d.str(QStringLiteral("URUNGRUBU"));
            const double rate = d.num(QStringLiteral("INDORAN")) / 100.0;
            const Rows incomes = g.query(QStringLiteral("SELECT DISTINCT GGRUP FROM ADSSATIR WHERE "
                                                        "FISCOUNTER = ? AND GGRUP IS NOT NULL"),
                                         {fis});
            bool any = false;
            for (int i = 0; i < incomes.count(); ++i) {
                const QString income
                    = incomes.value(i, QStringLiteral("GGRUP")).toString().trimmed();
                if (income.isEmpty() || !codeListHas(list, income))
                    continue;
                g.exec(QStringLiteral(
                           "UPDATE ADSSATIR SET INDID = ?, INDORAN = ? WHERE FISCOUNTER = ? "
                           "AND COALESCE(HHOUR, 0) = 0 AND GGRUP = ?"),
                       {QString::number(chosen) + QLatin1Char('#'), rate, fis, income});
                any = true;
            }
            // Without a matching income group nothing was written, so there is nothing to load
            // again.
            if (any)
                reload();
        }
    }
    dm_.AdisyonToplamHesapla();
}

} // namespace zadu
