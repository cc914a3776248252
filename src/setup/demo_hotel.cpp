// The hotel side of the demo: in-house guests with room cards, person limits and folio
// spending so far, a locked folio and a complimentary stay that the room payment
// refuses, and a personnel and a member account with cards.
#include "demo_hotel.h"

#include "db/errors.h"
#include "db/gateway.h"

#include <QDateTime>

namespace zadu {

namespace {

// Fields are filled by position from kStays, so a new or moved field means changing every row
// there. The text is held as UTF-8 literals and goes through QString::fromUtf8 before it is bound.
struct DemoStay
{
    // Ties the tables together: the same number is RES.KNO here, REZKISI.KNO for the guests in
    // kPersons and, for 7101, the folio number of the demo posting.
    double kno;
    // vip is written to CCTYPE and auth to AUTHCODE; an empty literal is stored as an empty
    // string, not as NULL.
    const char *room, *holder, *kind, *board, *vip, *auth;
    double limit, folioDiscount;
};

// One guest within a stay. kno and sira together identify the row, and kno has to be one of the
// numbers in kStays, as the loader does not check that the stay exists.
struct DemoPerson
{
    double kno;
    int sira;
    const char *first, *last, *card;
    double limit;
};

const DemoStay kStays[] = {
    {7101, "101", "HANS MÜLLER", "NORMAL", "BB", "VIP", "", 500, 0},
    {7102, "102", "AYŞE YILMAZ", "NORMAL", "AI", "", "", 300, 0},
    {7103, "103", "KİLİTLİ FOLYO", "NORMAL", "HB", "", "LOCKED", 1000, 0},
    {7104, "104", "FCOMP MİSAFİR", "FCOMP", "FB", "", "", 1000, 0},
    {7105, "105", "ELENA ROSSI", "NORMAL", "HB", "", "", 0, 10},
    {7106, "106", "JOHN SMITH", "NORMAL", "HB", "STD", "", 1000, 0},
};

// Each guest has a card and limit of their own: in 7101 the two limits of 300 and 200 add up to
// the 500 of the stay, and the cards M101 and M101B tell the two apart.
const DemoPerson kPersons[] = {
    {7101, 1, "HANS", "MÜLLER", "M101", 300}, {7101, 2, "ANNA", "MÜLLER", "M101B", 200},
    {7102, 1, "AYŞE", "YILMAZ", "M102", 300}, {7103, 1, "KEMAL", "ŞAHİN", "M103", 1000},
    {7104, 1, "SELİN", "KOÇ", "M104", 1000},  {7105, 1, "ELENA", "ROSSI", "M105", 0},
    {7106, 1, "JOHN", "SMITH", "M106", 1000},
};

} // namespace

// Each insert first looks for its key and each update is narrowed by its WHERE clause, so a
// repeated run adds only what is missing. The order matters: stays, guests and the agency must be
// in place before the updates for room 106 refer to them.
void LoadHotelDemoData(Gateway &g, const QDate &today)
{
    const auto count
        = [&g](const QString &sql, const QVariantList &p) { return g.value(sql, p).toLongLong(); };
    for (const DemoStay &s : kStays) {
        // An existing stay is skipped whole, so its dates are not moved forward when the demo is
        // loaded again on a later day.
        if (count(QStringLiteral("SELECT COUNT(*) FROM RES WHERE KNO = ?"), {s.kno}) > 0)
            continue;
        // Dates hang on the given day: with today as 10 June the stay runs from 9 June to 14 June,
        // with the checkout time at noon on the 14th. GRUP is not set here, which the later update
        // for 7106 relies on.
        g.exec(QStringLiteral(
                   "INSERT INTO RES (KNO, DURUM, ODANO, MADI1, KONAKLAMA, PAN, CCTYPE, AUTHCODE, "
                   "HLIMITI, "
                   "FOLYOIND, RGUEST, MUYRUK1, KISI, COCUK, COCUK2, CITARIHI, COUTTARIHI, COSAATI) "
                   "VALUES (?, 'I', ?, ?, ?, ?, ?, ?, ?, ?, 1, 'TR', 2, 0, 0, ?, ?, ?)"),
               {s.kno, QString::fromUtf8(s.room), QString::fromUtf8(s.holder),
                QString::fromUtf8(s.kind), QString::fromUtf8(s.board), QString::fromUtf8(s.vip),
                QString::fromUtf8(s.auth), s.limit, s.folioDiscount,
                QDateTime(today.addDays(-1), QTime(0, 0)), QDateTime(today.addDays(4), QTime(0, 0)),
                QDateTime(today.addDays(4), QTime(12, 0))});
    }
    for (const DemoPerson &p : kPersons) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM REZKISI WHERE KNO = ? AND SIRA = ?"),
                  {p.kno, p.sira})
            > 0)
            continue;
        const QString first = QString::fromUtf8(p.first), last = QString::fromUtf8(p.last);
        // Guests are found by first and last name, not by card. A guest record that already has
        // this name is reused unchanged, even if its card number differs.
        QVariant mid = g.value(QStringLiteral("SELECT MID FROM MISAFIR WHERE AD = ? AND SOYAD = ?"),
                               {first, last});
        if (!mid.isValid() || mid.isNull()) {
            g.exec(
                QStringLiteral("INSERT INTO MISAFIR (ADI, AD, SOYAD, KARTNO) VALUES (?, ?, ?, ?)"),
                {first + QLatin1Char(' ') + last, first, last, QString::fromUtf8(p.card)});
            // The insert names no MID, so the id is read back by the same name lookup before
            // REZKISI can point to it.
            mid = g.value(QStringLiteral("SELECT MID FROM MISAFIR WHERE AD = ? AND SOYAD = ?"),
                          {first, last});
        }
        g.exec(
            QStringLiteral("INSERT INTO REZKISI (KNO, SIRA, MID, MKARTNO, KLIMITI, CO, AD, SOYAD) "
                           "VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
            {p.kno, p.sira, mid, QString::fromUtf8(p.card), p.limit, first, last});
    }
    // Room 106 came with a congress group through the agency TUI, booked on the web; its
    // guest has stayed six nights before and is a member with a 10 % discount.
    if (count(QStringLiteral("SELECT COUNT(*) FROM ACENTA WHERE KODU = 'TUI'"), {}) == 0)
        g.exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID, KODU, UNVANI, GRUBU) "
                              "VALUES (61, 'TUI', 'TUI TURİZM', 'TUR')"));
    const QVariant john
        = g.value(QStringLiteral("SELECT MID FROM MISAFIR WHERE AD = 'JOHN' AND SOYAD = 'SMITH'"));
    // The IS NULL test makes this a one-time change: once a night count is stored, later edits to
    // the guest survive another load. The six nights are enough for the discount in UseHotelMode
    // that asks for five.
    g.exec(QStringLiteral("UPDATE MISAFIR SET KARTGECELEMESAYISI = 6, REZYAPAN = 1, INDORAN = 10, "
                          "KARTTURU = 'UYE' WHERE MID = ? AND KARTGECELEMESAYISI IS NULL"),
           {john});
    // The agency id is looked up by code, since a TUI row that was there before may have an id
    // other than 61. GRUP IS NULL keeps a group assigned later from being overwritten.
    g.exec(QStringLiteral(
               "UPDATE RES SET ACENTAID = (SELECT ACENTAID FROM ACENTA WHERE KODU = 'TUI'), "
               "GRUP = 'KONGRE', EK2 = 'WEB', MID1 = ? WHERE KNO = 7106 AND GRUP IS NULL"),
           {john});
    // Room 101 has spent 120.00 on its folio so far.
    if (count(QStringLiteral("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO = 7101"), {}) == 0)
        g.exec(QStringLiteral("INSERT INTO FOLYOISL (GELIRGRUBU, FOLYONO, ILKKNO, DEPT, BORC, "
                              "ALACAK, TARIH, KISINO, "
                              "NOTE) VALUES ('YI', 7101, 7101, 'ODA', 120, 0, ?, '1', 'DEMO')"),
               {QDateTime(today.addDays(-1), QTime(20, 0))});
    struct Account
    {
        qint64 id;
        const char *code, *name, *card, *kind;
        double limit, overrun;
    };
    const Account accounts[] = {{801, "P801", "ZEYNEP PERSONEL", "P801", "PERSONEL", 1000, 10},
                                {802, "U802", "CAN ÜYE", "U802", "UYE", 1000, 0}};
    for (const Account &a : accounts)
        if (count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE CARIID = ?"), {a.id}) == 0)
            g.exec(QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, "
                                  "KLIMITI, ASIMORAN, TIP) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, 'CARI')"),
                   {a.id, QString::fromUtf8(a.code), QString::fromUtf8(a.name),
                    QString::fromUtf8(a.card), QString::fromUtf8(a.kind), a.limit, a.overrun});
    // The code lists the discount definitions pick from.
    const QList<std::pair<const char *, QStringList>> codes
        = {{"REZKAYNAK", {"WEB", "TEL", "ACENTA"}},
           {"MISGRUP", {"VIP", "STD"}},
           {"REZGRUP", {"KONGRE", "TUR"}}};
    // A table name cannot be a bound parameter, so it is put into the SQL text; the names come
    // only from the fixed list above. Each code also serves as its own display name.
    for (const auto &[table, list] : codes)
        for (const QString &code : list)
            if (count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KODU = ?")
                          .arg(QString::fromLatin1(table)),
                      {code})
                == 0)
                g.exec(QStringLiteral("INSERT INTO %1 (KODU, ADI) VALUES (?, ?)")
                           .arg(QString::fromLatin1(table)),
                       {code, code});
    // The group names repeat the kind values of the two accounts above, PERSONEL and UYE, so the
    // spelling has to stay the same in both places.
    for (const auto &[id, name] : {std::pair {1, "PERSONEL"}, std::pair {2, "UYE"}})
        if (count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARIGRUP WHERE GRUPID = ?"), {id}) == 0)
            g.exec(QStringLiteral("INSERT INTO MVX_CARIGRUP (GRUPID, GRUPADI) VALUES (?, ?)"),
                   {id, QString::fromLatin1(name)});
    // The drinks are part of the all-inclusive board.
    g.exec(QStringLiteral("UPDATE STOK SET AI = 1 WHERE GGRUP = 'IC' AND COALESCE(AI, 0) = 0"));
}

// Kept apart from LoadHotelDemoData because it changes settings and discounts of the whole
// installation instead of adding guests.
void UseHotelMode(Gateway &g)
{
    // The key itself lists the choices in order, so 0 stands for the hotel, 1 for the restaurant
    // and 2 for members.
    g.WriteSetting(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"),
                   QStringLiteral("0"));
    g.WriteSetting(QStringLiteral("Adisyon"), QStringLiteral("Misafir Limit Kontrolu Devrede"),
                   QStringLiteral("1"));
    // The demo's hotel discounts count the guests' nights; the cashier may choose one.
    g.WriteSetting(QStringLiteral("Sistem"),
                   QStringLiteral("Indirimleri Hesaplarken Geceleme Sayisini Kullan"),
                   QStringLiteral("1"));
    g.WriteSetting(QStringLiteral("Gorunum"), QStringLiteral("Manual Indirim Aktif"),
                   QStringLiteral("1"));
    // The hotel discounts (hotel mode only, so that the restaurant demo keeps its own
    // list): the congress group of TUI gets 10 % on food and drinks, a
    // guest of five nights or more 5 % on drinks; "HAPPY BAR" is chosen by hand
    // ("İndirim Seç/Sil") and fits no stay by itself.
    struct Definition
    {
        const char *name, *agency, *group, *cardClass, *incomeGroups;
        double rate;
        int minNights, pos;
    };
    // ELLE is neither a vip value in kStays nor one of the MISGRUP codes loaded above, which is
    // why the third row matches no demo stay. The first row carries the agency and group that room
    // 106 was given.
    const Definition definitions[]
        = {{"TUI KONGRE İNDİRİMİ", "TUI", "KONGRE", "", "YY,IC,AL", 10, 0, 0},
           {"SADIK MİSAFİR", "", "", "", "IC", 5, 5, 0},
           {"HAPPY BAR", "", "", "ELLE", "IC", 20, 0, 1}};
    // The name is the key for the existence check because the id comes from a counter. Renaming an
    // entry in the list would therefore add a second row next to the old one, and a number is
    // drawn only when a row is really inserted.
    for (const Definition &d : definitions)
        if (g.value(QStringLiteral("SELECT COUNT(*) FROM INDTANIM WHERE INDADI = ?"),
                    {QString::fromUtf8(d.name)})
                .toLongLong()
            == 0)
            g.exec(QStringLiteral("INSERT INTO INDTANIM (INDID, INDADI, INDORAN, ONCELIGI, DEPART, "
                                  "ACENTA, REZGRUBU, MISGRUBU, URUNGRUBU, MINGECELEMES, POSIND) "
                                  "VALUES (?, ?, ?, 0, '01', ?, ?, ?, ?, ?, ?)"),
                   {g.NextCounter(QStringLiteral("INDTANIM")), QString::fromUtf8(d.name), d.rate,
                    QString::fromUtf8(d.agency), QString::fromUtf8(d.group),
                    QString::fromUtf8(d.cardClass), QString::fromUtf8(d.incomeGroups),
                    d.minNights == 0 ? QVariant() : QVariant(d.minNights), d.pos});
}

} // namespace zadu
