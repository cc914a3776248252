/*
 * Charges a check to a hotel stay or to an account and closes it. A search turns a card or a room
 * into the payer fields of the check's header, and the limits, the displayed view and the default
 * payment follow from those. The cashier may then spread the amount over the payment columns. Both
 * closing entries end in finishClose, which saves, asks for the card type and sends the orders
 * before one transaction posts to folios and accounts. Printing, receipts and invoices follow the
 * commit, so their problems cannot undo the close.
 */
#include "roomcharge.h"

#include "amounttext.h"
#include "check/checkconflict.h"
#include "check/tfdm.h"
#include "closebutton.h"
#include "db/amountwords.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "fiscalreceipts.h"
#include "paymentsession.h"

#include <QLocale>
#include <cmath>

namespace zadu {

namespace {

// The close's shares are computed from amounts that must add up to the total without
// any tolerance; what is left is the error of the floating-point sum itself.
constexpr double kExact = 1e-9;

// Thrown inside the close's transaction so that it ends without a commit; the handler then
// restores the check in memory.
struct PaymentsDoNotAddUp
{
};
// Thrown when the stored MASANO starts with Z while the one in memory did not, so the check was
// closed after this terminal read it.
struct AlreadyClosed
{
};

// A value Qt cannot read as a date and time falls back to the 8 characters from position 11, where
// "yyyy-MM-dd hh:mm:ss" has its time. A shorter text gives an empty result.
QString timeText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const QDateTime dt = v.toDateTime();
    if (dt.isValid())
        return dt.time().toString(QStringLiteral("hh:mm:ss"));
    return v.toString().mid(11, 8);
}

QString dateText(const QVariant &v)
{
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

RoomCharge::RoomCharge(TFDM &dm, Rights &rights, PaymentServices services)
    : dm_(dm)
    , rights_(rights)
    , services_(services)
{
    // The percentage may be written with a comma or a point, "12,5" or "12.5". Text that is no
    // number, an empty one too, gives 20. readGuest and closeCancelling raise the guest's limit by
    // it to get the ceiling.
    bool ok = false;
    const double v
        = setting(QStringLiteral("Adisyon"), QStringLiteral("Misafir Limiti Asma Yuzde Orani"),
                  QStringLiteral("20"))
              .trimmed()
              .replace(QLatin1Char(','), QLatin1Char('.'))
              .toDouble(&ok);
    overrun_ = ok ? v : 20;
}

Gateway &RoomCharge::db()
{
    return dm_.db();
}

Record &RoomCharge::header()
{
    return dm_.header();
}

QString RoomCharge::setting(const QString &section, const QString &key, const QString &def)
{
    return db().ReadSetting(section, key, def);
}

bool RoomCharge::settingIs1(const QString &section, const QString &key, const QString &def)
{
    return setting(section, key, def) == QLatin1String("1");
}

void RoomCharge::pos(const QString &t, const QString &colour)
{
    db().ui().ShowPosMessage(t, false, 16, colour);
}

// The fragment needs RES under the alias R and one bound parameter, the program date as dayText
// writes it. The card search, readGuest and the close itself use it, so a stay is judged by the
// same rule at the search and at the posting.
QString RoomCharge::chargeableStayWhere() const
{
    // In house, or reserved, pre-registered and arriving on the program date.
    return QStringLiteral("(R.DURUM = 'I' OR (R.DURUM = 'R' AND R.QSAATI IS NOT NULL AND %1 = ?))")
        .arg(dm_.db().dialect().dayOf(QStringLiteral("R.CITARIHI")));
}

// find() resets lineDiscounted_; while it is true, the manual discount is withheld whatever the
// setting says.
bool RoomCharge::manualDiscountOffered()
{
    return !lineDiscounted_
        && settingIs1(QStringLiteral("Gorunum"), QStringLiteral("Manual Indirim Aktif"));
}

void RoomCharge::afterMemberDialog()
{
    if (!dm_.hasCheck())
        return;
    // The total must be current before defaultPayment puts it into a column.
    dm_.AdisyonToplamHesapla();
    defaultPayment();
}

// An empty MODANO never matches. readAccount empties it, so a check charged to an account is not
// taken for one of the cash room.
bool RoomCharge::cashRoomPayer()
{
    const QString room = header().str(QStringLiteral("MODANO")).trimmed();
    return !room.isEmpty()
        && room.compare(Postings(db(), dm_.login()).cashRoom(), Qt::CaseInsensitive) == 0;
}

// ---- opening ---------------------------------------------------------------------------

void RoomCharge::open()
{
    // Nothing from an earlier check may carry over: the card type would otherwise skip the
    // question in finishClose, and the two flags stay false until find() succeeds.
    cardType_.clear();
    afterClose_.clear();
    found_ = exitAllowed_ = false;
    dm_.AdisyonToplamHesapla();
    Record &h = header();
    // Set after the recalculation, so the open account starts with the current total and the
    // columns zeroed below leave the payments adding up to it.
    h.set(QStringLiteral("OACIK"), h.num(QStringLiteral("TOPLAM")));
    for (const char *c : {"ONAKIT", "OKK", "OTICKET", "OTICKET2", "OTICKET3", "OTICKET4"})
        h.set(QString::fromLatin1(c), 0.0);
}

// Each output is written only when the check already names such a payer; otherwise the caller's
// text stays as it was.
void RoomCharge::checkPreloads(QString *room, QString *card)
{
    const Record &h = header();
    if (h.num(QStringLiteral("MKNO")) > 0)
        *room = db().LookupString(QStringLiteral("SELECT ODANO FROM CIN WHERE KNO = ?"),
                                  {h.num(QStringLiteral("MKNO"))});
    if (h.integer(QStringLiteral("MUSTERIID")) > 0)
        *card = db().LookupString(QStringLiteral("SELECT KARTNO FROM CARI WHERE CARIID = ?"),
                                  {h.integer(QStringLiteral("MUSTERIID"))});
}

// Removes every occurrence of up to two texts set for this terminal, then trims. With ";" and "?"
// configured, ";1234?" becomes "1234". The blank at the start of each key name is part of the key.
QString RoomCharge::cleanCardNumber(const QString &typed)
{
    QString card = typed;
    for (const char *key : {" 1. Temizlenecek Karakter", " 2. Temizlenecek Karakter"}) {
        const QString strip = db().ReadTerminalSetting(QStringLiteral("Kart Okuyucu"),
                                                       QString::fromUtf8(key), QString());
        if (!strip.isEmpty())
            card.remove(strip);
    }
    return card.trimmed();
}

// FKISINO is left alone on purpose: stepPerson sets it just before find() calls this, and
// readGuest needs it to pick the person.
void RoomCharge::clearPayer()
{
    Record &h = header();
    h.set(QStringLiteral("TUR"), QString());
    h.set(QStringLiteral("MKNO"), 0.0);
    h.set(QStringLiteral("MUSTERIID"), 0);
    for (const char *c : {"MUSTERIKODU", "MODANO", "MODAADI", "MUSKARTNO"})
        h.set(QString::fromLatin1(c), QString());
    view_ = RoomPayerView {};
    limit_ = ceiling_ = spending_ = 0;
    spendingComputed_ = false;
}

// Looks for the payer by card first and by room only when no card was given. The steps build on
// each other: clear the old payer, identify the new one, read the details, apply discounts,
// recompute the total, and only then fill the default payment from that total.
bool RoomCharge::find(QString *room, const QString &card, bool checkRight)
{
    if (checkRight && !rights_.hasOperationRight(QStringLiteral("ODA BUL")))
        return false;
    found_ = exitAllowed_ = false;
    lineDiscounted_ = false;
    clearPayer();
    try {
        bool byCard = false;
        if (!card.trimmed().isEmpty()) {
            // Emptying the room makes a card that nobody holds end in the message below, instead
            // of charging the room typed earlier.
            if (room)
                room->clear();
            byCard = findByCard(card.trimmed());
        }
        if (!byCard && room && !room->trimmed().isEmpty())
            findByRoom(room->trimmed());
        else if (!byCard) {
            clearPayer();
            StopOperation(QStringLiteral("Lütfen Oda veya Kart Numarasını Giriniz."));
        }
        // The discounts depend on the payer just read, and they change the total, so the
        // recalculation comes after both.
        readPayer();
        if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Indirim Tanimlarini Kullan"),
                       QStringLiteral("1")))
            hotelDiscounts();
        dm_.AdisyonToplamHesapla();
    } catch (const OperationStopped &e) {
        // A stop half-way may leave some payer fields filled, so they are cleared again. found_
        // and exitAllowed_ are still false from the start of the search.
        clearPayer();
        pos(QStringLiteral("İşlem Durduruldu.\r") + e.message());
        return false;
    }
    found_ = exitAllowed_ = true;
    defaultPayment();
    return true;
}

// Persons of chargeable stays are tried before accounts, so a number held by both charges the
// stay. If several persons carry it, the lowest REZKISIID wins. Only the identifying fields are
// set here; readPayer fills in the rest. A false result leaves the payer as clearPayer left it.
bool RoomCharge::findByCard(const QString &card)
{
    Record &h = header();
    const Rows person = db().query(
        QStringLiteral(
            "SELECT P.KNO, P.SIRA, P.MID FROM REZKISI P JOIN RES R ON R.KNO = P.KNO "
            "WHERE P.MKARTNO = ? AND COALESCE(P.CO, 0) = 0 AND %1 ORDER BY P.REZKISIID LIMIT 1")
            .arg(chargeableStayWhere()),
        {card, dayText(db().ProgramDate())});
    if (!person.isEmpty()) {
        h.set(QStringLiteral("TUR"), QStringLiteral("SATIS"));
        h.set(QStringLiteral("MKNO"), person.num(QStringLiteral("KNO")));
        // A person without a SIRA counts as person 1.
        const QString sira = person.value(0, QStringLiteral("SIRA")).isNull()
            ? QStringLiteral("1")
            : QString::number(person.value(0, QStringLiteral("SIRA")).toInt());
        h.set(QStringLiteral("FKISINO"), sira);
        // The close takes a MUSTERIID of 1 or more for an account, so a stay has to carry 0 to
        // reach the guest folio.
        h.set(QStringLiteral("MUSTERIID"), 0);
        h.set(QStringLiteral("MUSKARTNO"), card);
        // The marker column comes from a setting: only a column the guest table really
        // has is read, so the setting never becomes SQL text of its own.
        const QString markColumn
            = setting(QStringLiteral("Adisyon"),
                      QStringLiteral("Ozel Isaret Icin Kullanilacak Alan"), QStringLiteral("EK1"))
                  .trimmed()
                  .toUpper();
        const TableDef *guests = SchemaRegistry::instance().table(QStringLiteral("MISAFIR"));
        // If the setting is empty or names no column of MISAFIR, nothing is read and the guest
        // shows no special mark.
        if (guests && !markColumn.isEmpty() && guests->column(markColumn)) {
            const QString mark
                = db().value(QStringLiteral("SELECT %1 FROM MISAFIR WHERE MID = ?")
                                 .arg(SchemaRegistry::ident(guests->column(markColumn)->name)),
                             {person.value(0, QStringLiteral("MID"))})
                      .toString();
            view_.specialMark = !mark.trimmed().isEmpty();
        }
        return true;
    }
    const Rows accounts = db().query(
        QStringLiteral(
            "SELECT CARIID, UNVANI, KARTTURU FROM CARI WHERE KARTNO = ? ORDER BY UNVANI, CARIID"),
        {card});
    if (accounts.isEmpty())
        return false;
    // A single match is taken without asking. With several the cashier picks one, and an answer
    // outside the list counts as no match, so find() ends with its message.
    int chosen = 0;
    if (accounts.count() > 1) {
        QStringList items;
        for (int i = 0; i < accounts.count(); ++i)
            items << accounts.value(i, QStringLiteral("UNVANI")).toString()
                    + QStringLiteral("  |  ")
                    + accounts.value(i, QStringLiteral("KARTTURU")).toString();
        chosen = db().ui().AskChoice(QStringLiteral("Hesap Seç"), items);
        if (chosen < 0 || chosen >= accounts.count())
            return false;
    }
    const QString kind
        = accounts.value(chosen, QStringLiteral("KARTTURU")).toString().trimmed().toUpper();
    static const QStringList kinds
        = {QStringLiteral("PERSONEL"), QStringLiteral("ODENMEZ"), QStringLiteral("ZAYII"),
           QStringLiteral("ZAYI"), QStringLiteral("IKRAM")};
    // An account has no stay. MKNO 0 sends readPayer to readAccount even when TUR becomes "SATIS"
    // below, which happens for each KARTTURU that is not in the list.
    h.set(QStringLiteral("MKNO"), 0.0);
    h.set(QStringLiteral("FKISINO"), QStringLiteral("1"));
    h.set(QStringLiteral("MUSTERIID"),
          accounts.value(chosen, QStringLiteral("CARIID")).toLongLong());
    h.set(QStringLiteral("MUSKARTNO"), card);
    h.set(QStringLiteral("TUR"), kinds.contains(kind) ? kind : QStringLiteral("SATIS"));
    return true;
}

// Only identifies the stay, ignoring upper and lower case and taking the lowest KNO if the room
// appears more than once. Whether it may be charged is decided later by readGuest.
void RoomCharge::findByRoom(const QString &room)
{
    const Rows stay = db().query(
        QStringLiteral(
            "SELECT KNO, FOLYOIND FROM CIN WHERE UPPER(ODANO) = UPPER(?) ORDER BY KNO LIMIT 1"),
        {room});
    if (stay.isEmpty())
        StopOperation(room + QStringLiteral(" nolu oda Konaklayanlar listesinde bulunamadı."));
    Record &h = header();
    h.set(QStringLiteral("TUR"), QStringLiteral("SATIS"));
    h.set(QStringLiteral("MKNO"), stay.num(QStringLiteral("KNO")));
    h.set(QStringLiteral("MUSTERIID"), 0);
    // The stay's discount replaces INDORAN only when it is above 0; otherwise the check's own rate
    // stays.
    if (settingIs1(QStringLiteral("Adisyon"),
                   QStringLiteral("Rezervasyon Karti Folyo Indirimini Kullan"), QStringLiteral("1"))
        && stay.num(QStringLiteral("FOLYOIND")) > 0)
        h.set(QStringLiteral("INDORAN"), stay.num(QStringLiteral("FOLYOIND")));
}

// A sale without a stay belongs to an account too, so the guest path needs both TUR "SATIS" and a
// positive MKNO.
void RoomCharge::readPayer()
{
    const Record &h = header();
    if (h.str(QStringLiteral("TUR")) != QLatin1String("SATIS")
        || h.num(QStringLiteral("MKNO")) <= 0)
        readAccount();
    else
        readGuest();
    // Comes last because the credit is worked out from the payer fields the two readers have just
    // put into the header.
    Postings(db(), dm_.login()).fillRemainingCredit(header(), true);
}

void RoomCharge::readAccount()
{
    Record &h = header();
    const Rows a = db().query(
        QStringLiteral(
            "SELECT CARIID, UNVANI, KLIMITI, ASIMORAN, STDIND FROM CARI WHERE CARIID = ?"),
        {h.integer(QStringLiteral("MUSTERIID"))});
    if (a.isEmpty())
        StopOperation(QStringLiteral("Personel bulunamadı."));
    const QString name = a.str(QStringLiteral("UNVANI"));
    view_.cardHolder = name;
    view_.accountName = name;
    limit_ = a.num(QStringLiteral("KLIMITI"));
    // ASIMORAN is a percentage on top of the limit: 1000 with 10 gives a ceiling of 1100, and with
    // 0 the ceiling equals the limit.
    ceiling_ = limit_ * (a.num(QStringLiteral("ASIMORAN")) / 100.0 + 1.0);
    h.set(QStringLiteral("MUSTERIKODU"),
          QString::number(a.value(0, QStringLiteral("CARIID")).toLongLong()));
    h.set(QStringLiteral("MODANO"), QString());
    h.set(QStringLiteral("MODAADI"), QString());
    h.set(QStringLiteral("MUSTERIADI"), name.left(50));
    // The account's standard discount is only offered; if the cashier declines, INDORAN keeps its
    // value.
    const double std = a.num(QStringLiteral("STDIND"));
    if (std > 0
        && db().ui().AskConfirm(QStringLiteral("Carinin %") + QLocale().toString(std)
                                + QStringLiteral(" İndirimi Uygulansın mı?")))
        h.set(QStringLiteral("INDORAN"), std);
    // Personnel and non-payable checks may be charged at cost: every line is priced
    // again, printed ones too.
    if (settingIs1(QStringLiteral("Fiyat"), QStringLiteral("Personel ve Ödenmezde Maliyet Uygula"))
        && !h.str(QStringLiteral("TUR")).trimmed().isEmpty()) {
        for (int i = 0; i < dm_.lineCount(); ++i)
            dm_.lineOps().applyUnitPrice(dm_.editLine(i));
        // The new line prices change the total, so it is computed again.
        dm_.AdisyonToplamHesapla();
    }
}

void RoomCharge::readGuest()
{
    Record &h = header();
    // The stay is tested here even though findByRoom found it in CIN, because that lookup does not
    // apply the rule for chargeable stays.
    const double kno = h.num(QStringLiteral("MKNO"));
    const Rows r = db().query(
        QStringLiteral(
            "SELECT R.KNO, R.ODANO, R.MADI1, R.KONAKLAMA, R.PAN, R.CCTYPE, R.RGUEST, "
            "R.HLIMITI, R.MUYRUK1, R.AUTHCODE, R.CITARIHI, R.COUTTARIHI, R.COSAATI, "
            "AC.KODU AS ACENTA FROM RES R LEFT JOIN ACENTA AC ON AC.ACENTAID = R.ACENTAID "
            "WHERE R.KNO = ? AND %1")
            .arg(chargeableStayWhere()),
        {kno, dayText(db().ProgramDate())});
    if (r.isEmpty())
        StopOperation(QStringLiteral("Oda Bulunamadı."));

    // The person: the one of the check's person number, else the first of the stay.
    const QString fk = h.str(QStringLiteral("FKISINO")).trimmed();
    // FKISINO "A" skips the lookup by number: the first person of the stay supplies the name, and
    // "A" stays in the header. Other text that is no number is looked up as person 0.
    Rows person;
    if (fk != QLatin1String("A"))
        person = db().query(
            QStringLiteral(
                "SELECT P.SIRA, P.KLIMITI, P.AD, P.SOYAD, M.AD AS MAD, M.SOYAD AS MSOYAD "
                "FROM REZKISI P LEFT JOIN MISAFIR M ON M.MID = P.MID "
                "WHERE P.KNO = ? AND P.SIRA = ? ORDER BY P.REZKISIID LIMIT 1"),
            {kno, fk.toInt()});
    // Also reached when the numbered person does not exist in this stay.
    if (person.isEmpty())
        person = db().query(
            QStringLiteral(
                "SELECT P.SIRA, P.KLIMITI, P.AD, P.SOYAD, M.AD AS MAD, M.SOYAD AS MSOYAD "
                "FROM REZKISI P LEFT JOIN MISAFIR M ON M.MID = P.MID "
                "WHERE P.KNO = ? ORDER BY P.SIRA, P.REZKISIID LIMIT 1"),
            {kno});
    // At this point person is empty only when the stay has no persons at all.
    if (person.isEmpty() || fk.isEmpty())
        h.set(QStringLiteral("FKISINO"), QStringLiteral("1"));

    const QString kind = r.str(QStringLiteral("KONAKLAMA")).trimmed().toUpper();
    const QString room = r.str(QStringLiteral("ODANO")).trimmed();
    // Both kinds of stay are refused by default; a value other than "0" in its own setting admits
    // each.
    if (setting(QStringLiteral("Adisyon"), QStringLiteral("FCOMP Odaya Adisyon Kesilebilir"),
                QStringLiteral("0"))
            == QLatin1String("0")
        && kind == QLatin1String("FCOMP"))
        StopOperation(
            QStringLiteral("Çalışma Parametrelerinize Göre FCOMP Odaya Adisyon Kesemezsiniz"));
    if (setting(QStringLiteral("Adisyon"), QStringLiteral("HUSE Odaya Adisyon Kesilebilir"),
                QStringLiteral("0"))
            == QLatin1String("0")
        && kind == QLatin1String("H/USE"))
        StopOperation(
            QStringLiteral("Çalışma Parametrelerinize Göre HUSE Odaya Adisyon Kesemezsiniz"));
    if (r.str(QStringLiteral("AUTHCODE")).trimmed().toUpper() == QLatin1String("LOCKED"))
        StopOperation(QStringLiteral("Kilitlenmiş Folyoya İşlem Girilemez"));
    // The cash room is allowed unless this setting is "0". pesinAl arrives here too, so "0" also
    // stops a cash sale started that way.
    if (setting(QStringLiteral("Folyo"), QStringLiteral("Pesin Folyoya Adisyon Kesilebilir"),
                QStringLiteral("1"))
            == QLatin1String("0")
        && room.compare(Postings(db(), dm_.login()).cashRoom(), Qt::CaseInsensitive) == 0)
        StopOperation(QStringLiteral("Peşin Hesaba Adisyon Kesilemez"));

    QString name;
    if (!person.isEmpty()) {
        // First and last name are chosen separately: each comes from the guest record when filled
        // there, else from the person's row of the stay.
        const QString first = person.str(QStringLiteral("MAD")).isEmpty()
            ? person.str(QStringLiteral("AD"))
            : person.str(QStringLiteral("MAD"));
        const QString last = person.str(QStringLiteral("MSOYAD")).isEmpty()
            ? person.str(QStringLiteral("SOYAD"))
            : person.str(QStringLiteral("MSOYAD"));
        name = (first + QLatin1Char(' ') + last).trimmed();
    }
    view_.cardHolder = name;
    view_.room = room;
    view_.person = header().str(QStringLiteral("FKISINO"));
    view_.stayHolder = r.str(QStringLiteral("MADI1"));
    view_.vip = r.str(QStringLiteral("CCTYPE"));
    view_.board = r.str(QStringLiteral("PAN"));
    view_.agency = r.str(QStringLiteral("ACENTA"));
    view_.repeat = r.value(0, QStringLiteral("RGUEST")).isNull()
        ? QString()
        : QString::number(r.value(0, QStringLiteral("RGUEST")).toInt());
    view_.status = r.str(QStringLiteral("KONAKLAMA"));
    // Cuts "12:30:00" to "12:30".
    view_.checkOutTime = timeText(r.value(0, QStringLiteral("COSAATI"))).left(5);
    // A date that is missing or unreadable leaves its side of the slash empty.
    view_.stayDates = dateText(r.value(0, QStringLiteral("CITARIHI"))) + QStringLiteral(" / ")
        + dateText(r.value(0, QStringLiteral("COUTTARIHI")));
    view_.nationality = r.str(QStringLiteral("MUYRUK1"));
    view_.stayKey = QString::number(qint64(kno));

    Postings post(db(), dm_.login());
    h.set(QStringLiteral("MUSTERIKODU"), QString::number(qint64(kno)));
    h.set(QStringLiteral("MODANO"), room);
    h.set(QStringLiteral("MODAADI"), view_.stayHolder.left(50));
    h.set(QStringLiteral("MUSTERIID"), 0);
    h.set(QStringLiteral("MUSTERIADI"), name.left(50));
    // The header must already carry the stay and the person number, because the limit may be the
    // room's or the person's.
    limit_ = post.OdaKartLimitBul(h);
    // A limit of 500 with an overrun of 20 gives a ceiling of 600.
    ceiling_ = limit_ * (overrun_ / 100.0 + 1.0);
}

// Sets the prices of products marked AI = 1 to 0 for a sale whose board code contains "AI" in
// upper or lower case, so "UAI" counts as well. It works on the stored lines, not on those in
// memory.
void RoomCharge::allInclusivePrices(const QString &board, qint64 fis)
{
    if (!board.toUpper().contains(QLatin1String("AI"))
        || header().str(QStringLiteral("TUR")) != QLatin1String("SATIS"))
        return;
    const QString start = setting(QStringLiteral("Adisyon"),
                                  QStringLiteral("AI Sifir Fiyat Bas. Zamani (15:00:00)"),
                                  QStringLiteral("18:00:00"))
                              .trimmed();
    const QString end = setting(QStringLiteral("Adisyon"),
                                QStringLiteral("AI Sifir Fiyat Bitis Zamani (23:59:00)"),
                                QStringLiteral("23:59:00"))
                            .trimmed();
    // Both ends of the window are included, and 18:00:00 exactly already qualifies with the
    // defaults. The start must not be later than the end, and both settings must be written as
    // hh:mm:ss for the comparison to hold.
    const QString opened = timeText(header().value(QStringLiteral("ASAATI")));
    // hh:mm:ss texts compare in time order.
    if (opened.isEmpty() || opened < start || opened > end)
        return;
    // The prices are kept, so that another payer or "&Vazgeç" gets them back.
    const Rows priced = db().query(QStringLiteral("SELECT COUNTER, BIRIMFIYAT FROM ADSSATIR WHERE FISCOUNTER = ? "
                                                  "AND COALESCE(BIRIMFIYAT, 0) <> 0 "
                                                  "AND STOKID IN (SELECT STOKID FROM STOK WHERE AI = 1)"),
                                   {fis});
    // The select and the update share their conditions, so each line set to 0 has its price kept.
    // Running again before a restore finds those lines at 0 and leaves the kept prices alone.
    for (int i = 0; i < priced.count(); ++i)
        zeroedPrices_.insert(priced.value(i, QStringLiteral("COUNTER")).toLongLong(),
                             priced.value(i, QStringLiteral("BIRIMFIYAT")).toDouble());
    db().exec(QStringLiteral("UPDATE ADSSATIR SET BIRIMFIYAT = 0 WHERE FISCOUNTER = ? AND "
                             "COALESCE(BIRIMFIYAT, 0) <> 0 "
                             "AND STOKID IN (SELECT STOKID FROM STOK WHERE AI = 1)"),
              {fis});
}

// Gives the kept prices back, but only to lines still at 0, so a price entered since then
// survives. True means that stored lines changed and the copy in memory must be read again, as
// cancel() does.
bool RoomCharge::restoreAllInclusivePrices()
{
    if (zeroedPrices_.isEmpty())
        return false;
    const qint64 fis = dm_.fisCounter();
    bool changed = false;
    for (auto it = zeroedPrices_.constBegin(); it != zeroedPrices_.constEnd(); ++it)
        changed = db().exec(QStringLiteral("UPDATE ADSSATIR SET BIRIMFIYAT = ? WHERE COUNTER = ? AND FISCOUNTER = ? "
                                           "AND COALESCE(BIRIMFIYAT, 0) = 0"),
                            {it.value(), it.key(), fis})
                > 0
            || changed;
    // Cleared even when no line changed, so a second call does nothing.
    zeroedPrices_.clear();
    return changed;
}

void RoomCharge::cancel()
{
    if (!dm_.hasCheck() || !restoreAllInclusivePrices())
        return;
    // Reload, recalculate, save, in this order: the total has to come from the restored prices
    // before it is stored. Without a restored line the check is left untouched.
    dm_.LoadCheck(dm_.tableNo(), dm_.fisCounter());
    dm_.AdisyonToplamHesapla();
    dm_.SaveCheck();
}

// Moves to the next or previous person of the stay and repeats the search for that person.
bool RoomCharge::stepPerson(int delta, QString *room, const QString &card)
{
    if (!room || room->trimmed().isEmpty())
        return false;
    // The inner select picks the stay the same way as findByRoom, so the persons counted are those
    // of the stay that find() will use.
    const qint64 count
        = db().value(
                  QStringLiteral(
                      "SELECT COUNT(*) FROM REZKISI WHERE KNO = "
                      "(SELECT KNO FROM CIN WHERE UPPER(ODANO) = UPPER(?) ORDER BY KNO LIMIT 1)"),
                  {room->trimmed()})
              .toLongLong();
    // A FKISINO that is no number, such as "A", counts as 1 before the step is added.
    bool ok = false;
    int n = header().str(QStringLiteral("FKISINO")).trimmed().toInt(&ok);
    if (!ok)
        n = 1;
    n += delta;
    // The number is held within 1 to 9 and then within the persons of the stay: from 3 of 3 a step
    // forward stays at 3, and a stay without persons gives 1.
    n = std::clamp(n, 1, 9);
    n = int(std::min<qint64>(n, std::max<qint64>(count, 1)));
    // Must be set before the search, which keeps it and reads the person by it.
    header().set(QStringLiteral("FKISINO"), QString::number(n));
    return find(room, card);
}

// Drops the discounts of the check after a confirmation. With neither a MID nor an INDTUTAR there
// is nothing to drop, and the cashier is told so.
bool RoomCharge::cancelPoints()
{
    if (!rights_.hasOperationRight(QStringLiteral("PUAN IPTAL")))
        return false;
    Record &h = header();
    if (h.integer(QStringLiteral("MID")) == 0 && h.num(QStringLiteral("INDTUTAR")) == 0) {
        pos(QStringLiteral("Puan İndirimi Uygulaması Yok "));
        return false;
    }
    if (!db().ui().ShowPosMessage(QStringLiteral("Tüm İndirimler İptal Edilecek Emin misiniz ?"),
                                  true, 16, QStringLiteral("red")))
        return false;
    db().exec(QStringLiteral("DELETE FROM REZPUAN WHERE ADISYONID = ?"), {dm_.fisCounter()});
    h.set(QStringLiteral("SECINDID"), 0);
    h.set(QStringLiteral("MID"), 0);
    h.set(QStringLiteral("INDTUTAR"), 0.0);
    dm_.AdisyonToplamHesapla();
    defaultPayment();
    // The payer has to be searched again before the check can be closed from the buttons.
    found_ = exitAllowed_ = false;
    return true;
}

// A cash sale is an ordinary room search for the configured cash room. Its name goes into the
// caller's room text, and defaultPayment then finds the cash room as payer and puts the total
// under cash.
bool RoomCharge::pesinAl(QString *room)
{
    if (!rights_.hasOperationRight(QStringLiteral("PESIN SATIS YAP")))
        return false;
    *room = Postings(db(), dm_.login()).cashRoom();
    return find(room, QString());
}

// ---- distributing the amount ---------------------------------------------------------------

void RoomCharge::fullAmount(PayColumn c)
{
    putFullAmount(header(), c);
}

// False means the column was refused, and the cashier has been told that the total cannot be
// exceeded.
bool RoomCharge::rest(PayColumn c)
{
    if (putRest(header(), c))
        return true;
    pos(QStringLiteral("Adisyon Toplamı Geçilemez"));
    return false;
}

// A value above the total is entered as 0, not cut down to the total: 120 on a check of 100
// becomes 0. The other columns are not adjusted; close() compares their sum with the total.
void RoomCharge::setColumn(PayColumn c, double value)
{
    header().set(payColumnName(c), value > header().num(QStringLiteral("TOPLAM")) ? 0.0 : value);
}

// The cash room pays everything in cash; any other payer starts with everything on the open
// account.
void RoomCharge::defaultPayment()
{
    fullAmount(cashRoomPayer() ? PayColumn::Nakit : PayColumn::Acik);
}

// ---- the guest limits --------------------------------------------------------------------

void RoomCharge::MisafirLimitKontrolu()
{
    // Returns without touching spending_ or its flag when the department is not in integration
    // mode "0", the check is switched off, the total is negative or the cash room pays.
    // closeInTransaction relies on the flag to notice this.
    Record &h = header();
    if (integrationMode(db(), dm_.login().department) != QLatin1String("0"))
        return;
    if (setting(QStringLiteral("Adisyon"), QStringLiteral("Misafir Limit Kontrolu Devrede"),
                QStringLiteral("0"))
        == QLatin1String("0"))
        return;
    const double total = h.num(QStringLiteral("TOPLAM"));
    if (total < 0 || cashRoomPayer())
        return;
    spending_ = Postings(db(), dm_.login()).OdaKartBakiyeBul(h) + total;
    spendingComputed_ = true;
    // Amounts are compared in kuruş so that a spending equal to the ceiling is not
    // refused because of how the sum was rounded.
    const auto cents = [](double v) { return std::llround(v * 100.0); };
    // Folio spending of 450 and a check of 100 make 550: with a limit of 500 and a ceiling of 600
    // the close goes on with a message about 50. At 600 it still passes, at 600.01 it stops. A
    // ceiling of 0 stops any spending of a cent or more.
    if (cents(spending_) > cents(ceiling_))
        StopOperation(QStringLiteral("Harcama Limitiniz Max Sınırını Aştı; İşlem Iptal Edildi..."));
    if (cents(spending_) > cents(limit_))
        pos(formatAmount(spending_ - limit_) + QStringLiteral(" Hesap Limiti Aşıldı "));
}

// ---- closing ------------------------------------------------------------------------------

bool RoomCharge::close(bool exitAfter)
{
    // Messages of an earlier close must not be taken for those of this one.
    afterClose_.clear();
    if (!rights_.hasOperationRight(exitAfter ? QStringLiteral("ADISYON YAZ VE CIK")
                                             : QStringLiteral("ADISYON YAZ VE KAPAT")))
        return false;
    dm_.AdisyonToplamHesapla();
    Record &h = header();
    // Only cash, card and open account are added. open() has zeroed the ticket columns, and an
    // amount left in one would fail the comparison with the stored lines in closeInTransaction.
    if (std::fabs(h.num(QStringLiteral("TOPLAM"))
                  - (h.num(QStringLiteral("ONAKIT")) + h.num(QStringLiteral("OKK"))
                     + h.num(QStringLiteral("OACIK"))))
        > kExact) {
        pos(QStringLiteral("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
        return false;
    }
    // The buttons come back only with a new successful search.
    found_ = exitAllowed_ = false;
    return finishClose();
}

// Closes without the rights question and without the payment check of close(). The limits are read
// here because no search has to come first. A card type passed in keeps finishClose from asking
// for one.
bool RoomCharge::closeCancelling(const QString &cardType, std::optional<double> ceiling)
{
    afterClose_.clear();
    cardType_ = cardType;
    Record &h = header();
    // For a check that is not a sale, the limit comes from the account and the ceiling from the
    // caller. Otherwise a stay gets the guest formula, and if neither case fits, limit_ and
    // ceiling_ keep their values.
    if (h.str(QStringLiteral("TUR")) != QLatin1String("SATIS") && ceiling) {
        limit_
            = db().value(QStringLiteral("SELECT COALESCE(KLIMITI, 0) FROM CARI WHERE CARIID = ?"),
                         {h.integer(QStringLiteral("MUSTERIID"))})
                  .toDouble();
        ceiling_ = *ceiling;
    } else if (h.num(QStringLiteral("MKNO")) > 0) {
        limit_ = Postings(db(), dm_.login()).OdaKartLimitBul(h);
        ceiling_ = limit_ * (overrun_ / 100.0 + 1.0);
    }
    return finishClose();
}

bool RoomCharge::finishClose()
{
    Record &h = header();
    // Both tests of the document number run before anything is saved, so a refusal here leaves the
    // stored check as it was.
    const QString docNo = h.str(QStringLiteral("ADISYONNO")).trimmed();
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Evrak No Zorunlu"))
        && docNo.isEmpty()) {
        pos(QStringLiteral("Adisyon No Zorunlu ; Lütfen Giriniz..."));
        return false;
    }
    // The check itself is left out of the count, otherwise closing it again would trip over its
    // own number.
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Ayni EvrakNoyu Uyar"))
        && !docNo.isEmpty()
        && db().value(QStringLiteral(
                          "SELECT COUNT(*) FROM TUMADS WHERE ADISYONNO = ? AND FISCOUNTER <> ?"),
                      {docNo, dm_.fisCounter()})
                .toLongLong()
            > 0) {
        pos(QStringLiteral("Ayni Adisyon No Daha Önce Kullanılmış ; Lütfen Kontrol Ediniz..."));
        return false;
    }
    h.set(QStringLiteral("FYAZIYLA"), amountInWords(h.num(QStringLiteral("TOPLAM"))));
    if (!dm_.SaveCheck())
        return false;
    dm_.AdisyonToplamHesapla();
    // Taken after the save and the recalculation, and kept as a copy: the postings use these
    // shares. An open account of 50 on a total of 200 is a share of 0.25.
    const PaymentShares shares = paymentShares(header());

    // The card type is asked before the transaction, so that no lock waits on a dialog.
    // This dialog reads the key with its own default "1".
    if (shares.card != 0
        && settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Kredi Kartı Secmek Zorunlu"),
                      QStringLiteral("1"))) {
        if (cardType_.isEmpty() && services_.dialogs) {
            PaymentSession cards(dm_, rights_, services_);
            if (const std::optional<QString> c
                = services_.dialogs->chooseCardType(cards.cardTypes()))
                cardType_ = *c;
        }
        // No type chosen ends the close before orders are sent or postings are made.
        if (cardType_.isEmpty())
            return false;
        header().set(QStringLiteral("KKTURU"), cardType_.left(15));
    }

    // sendOrders returns nothing, so a conflict with another terminal is recognised by the counter
    // having moved, or by the check being gone.
    const int conflicts = dm_.conflictsSeen();
    if (services_.orders)
        services_.orders->sendOrders(dm_);
    if (!dm_.hasCheck() || dm_.conflictsSeen() != conflicts)
        return false;

    if (!closeInTransaction(shares))
        return false;
    // Printing and receipts still read the check, so it is unloaded only after them.
    afterCommit(shares);
    dm_.UnloadCheck();
    return true;
}

bool RoomCharge::closeInTransaction(const PaymentShares &shares)
{
    // A rollback undoes the database but not the check in memory, so each handler below puts this
    // snapshot back.
    const TFDM::Snapshot before = dm_.snapshot();
    const qint64 fis = dm_.fisCounter();
    const bool spendingBefore = spendingComputed_;
    const double spendingValue = spending_;
    dm_.forgetClaim();
    try {
        Transaction tx(db());
        dm_.claimCheck();
        // Read after the claim, so the answer already shows what another terminal may have stored.
        const Rows now
            = db().query(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"), {fis});
        if (now.isEmpty())
            throw CheckConflict(fis);
        // A check that was already closed when loaded passes, because paying it again is allowed
        // and its rows are replaced. Only one that was open here and is closed in the database is
        // refused.
        if (now.str(QStringLiteral("MASANO")).startsWith(QLatin1Char('Z'))
            && !before.header.str(QStringLiteral("MASANO")).startsWith(QLatin1Char('Z')))
            throw AlreadyClosed {};
        dm_.consolidateInTransaction();
        dm_.AdisyonToplamHesapla();
        // Created after the consolidation because it reads the sums per income group once and
        // keeps them; lines changed later would not show in the rows.
        Postings post(db(), dm_.login());
        const Record &h = header();
        // Covers the personnel and non-payable kinds as well as a sale charged to an account.
        // Stays carry MUSTERIID 0 and take the other branch.
        const bool account = h.str(QStringLiteral("TUR")) != QLatin1String("SATIS")
            || h.integer(QStringLiteral("MUSTERIID")) >= 1;
        if (account) {
            // Rows may carry FISNO as their receipt number, so it has to exist before the posting.
            // The guest branch assigns it after the stay and the limit have been accepted.
            dm_.FisNoVer();
            post.OdenmezKontrolIsle(header(), shares.account, PersonnelLimits {limit_, ceiling_});
        } else {
            const double stay = h.num(QStringLiteral("MKNO"));
            // The guest may have checked out between the search and this moment, so the stay is
            // tested again inside the transaction.
            const qint64 still
                = db().value(QStringLiteral("SELECT COUNT(*) FROM RES R WHERE R.KNO = ? AND %1")
                                 .arg(chargeableStayWhere()),
                             {stay, dayText(db().ProgramDate())})
                      .toLongLong();
            if (stay <= 0 || still == 0)
                StopOperation(QStringLiteral("Seçilen Oda Bulunamadı veya CheckOut Olmuş."));
            // Cleared first, so that afterwards the flag tells whether the limit check computed
            // the spending or returned early.
            spendingComputed_ = false;
            MisafirLimitKontrolu();
            // Without a limit check in this close the spending is computed for this
            // check all the same, never carried over from another one.
            if (!spendingComputed_)
                spending_
                    = post.OdaKartBakiyeBul(header()) + header().num(QStringLiteral("TOPLAM"));
            dm_.FisNoVer();
            // A check of 0 is posted to the folio only when the setting asks for it.
            const bool zeroToFolio = header().num(QStringLiteral("TOPLAM")) == 0
                && settingIs1(QStringLiteral("Adisyon"),
                              QStringLiteral("Sifir Fiyatli Adisyonlari Folyoya Isle"));
            // A folio share that is not posted would be money nobody is charged: the
            // cashier declining the posting stops the close.
            if ((shares.account > 0 || zeroToFolio)
                && !post.MisafirFolyosunaIsle(header(), shares.account))
                StopOperation(QStringLiteral("Folyoya İşlenemedi; İşlem İptal Edildi"));
        }
        // Runs after either branch. With 50 of 200 on the folio and 150 in cash, the open part is
        // posted above and the cash part here.
        if (shares.card > 0 || shares.cash > 0)
            post.PesinHesabaYaz(header(), cardType_);

        // Balances of this check's payer.
        Record &hw = header();
        // Read after the postings and before the commit, so the account's balances include the
        // rows just written. For a stay, spending_ already contains this total; a sale on an
        // account has no stay and gets 0.
        if (hw.str(QStringLiteral("TUR")) != QLatin1String("SATIS")) {
            const qint64 cari = hw.integer(QStringLiteral("MUSTERIID"));
            hw.set(QStringLiteral("MUSTERIBAKIYE"),
                   db().value(QStringLiteral(
                                  "SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE CARIID = ?"),
                              {cari})
                       .toDouble());
            hw.set(QStringLiteral("PBAKIYE"), post.accountBalance(cari));
        } else {
            hw.set(QStringLiteral("MUSTERIBAKIYE"),
                   hw.num(QStringLiteral("MKNO")) > 0 ? spending_ : 0.0);
        }
        post.fillRemainingCredit(hw, true);
        // A failed save is turned into an exception, so that the postings above are not committed
        // without their check.
        if (!dm_.SaveCheck())
            throw SqlFailure(QStringLiteral("Adisyon kaydedilemedi"), QString());
        db().exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?"), {fis});
        // The payments as stored against the lines as stored, to the last cent.
        const Rows paid = db().query(
            QStringLiteral("SELECT ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3, OTICKET4, OACIK "
                           "FROM ADISYON WHERE FISCOUNTER = ?"),
            {fis});
        double sum = 0;
        for (PayColumn c : allPayColumns())
            sum += paid.num(payColumnName(c));
        // Both tests are needed. 10.004 against 10.000 rounds to the same cent but differs by
        // 0.004 and is refused by the second; 10.0049 against 10.0051 is close enough for the
        // second but rounds to different cents.
        if (std::llround(sum * 100.0) != std::llround(dm_.storedTotal() * 100.0)
            || std::fabs(sum - dm_.storedTotal()) > 0.0005)
            throw PaymentsDoNotAddUp {};
        tx.commit();
        // Reached only when the commit succeeded; a commit that throws goes to the handlers
        // instead.
        dm_.claimCommitted();
    } catch (const PaymentsDoNotAddUp &) {
        // The transaction's scope has ended before a handler runs, so only the memory is left to
        // restore.
        dm_.restore(before);
        pos(QStringLiteral("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
        return false;
    } catch (const AlreadyClosed &) {
        dm_.restore(before);
        pos(QStringLiteral("Kapanmış Çekte Ödeme Alınamaz."));
        // Reads the check as the other close stored it, replacing the open copy just restored.
        dm_.LoadCheck(QString(), fis);
        return false;
    } catch (const OperationStopped &e) {
        dm_.restore(before);
        // The refused attempt has computed a new spending; the values from before it are put back
        // with the check.
        spendingComputed_ = spendingBefore;
        spending_ = spendingValue;
        pos(QStringLiteral("İşlem Durduruldu.\r") + e.message());
        return false;
    } catch (const CheckConflict &) {
        dm_.restore(before);
        dm_.recoverFromConflict();
        return false;
    } catch (const SqlFailure &e) {
        dm_.restore(before);
        pos(QStringLiteral("İşlem Durduruldu.\r") + e.message());
        db().ReportError(e.message());
        return false;
    }
    return true;
}

void RoomCharge::afterCommit(const PaymentShares &shares)
{
    // printInvoice uses the printer without testing it, so this return covers the invoice steps
    // below too.
    if (!services_.printer)
        return;
    QString error;
    // A failed copy is only reported and the receipt or invoice still follows. The text is also
    // kept in afterClose_, next to the message shown now.
    if (!services_.printer->printFinal(dm_, &error)) {
        const QString t
            = QStringLiteral(
                  "Çek Kapandı Fakat Yazdırılamadı; Kapalı Çeklerden Tekrar Yazdırınız. (")
            + error + QLatin1Char(')');
        afterClose_ << t;
        db().ui().ShowError(t);
    }
    const Record &h = header();
    // With the fiscal register in use, a check paid in cash or by card gets a receipt
    // or an invoice as the cashier chooses.
    if (db().ReadTerminalSetting(QStringLiteral("Odeme Al"),
                                 QStringLiteral("Yazarkasaya Bilgi Gonderimi Aktif"),
                                 QStringLiteral("0"))
        == QLatin1String("1")) {
        // Whatever happens in this block, it ends in a return: while the register is in use, the
        // automatic invoice further down is not reached.
        if (!h.flag(hdr::FISLI)
            || h.num(QStringLiteral("ONAKIT")) + h.num(QStringLiteral("OKK")) <= 0
            || !services_.dialogs)
            return;
        const ReceiptChoice c = services_.dialogs->receiptOrInvoice(
            setting(QStringLiteral("Fatura"), QStringLiteral("Iptal Butonu Aktif"),
                    QStringLiteral("1"))
            == QLatin1String("1"));
        // "İptal" leaves the check among the missing receipts, to be sent later.
        try {
            if (c == ReceiptChoice::Invoice) {
                printInvoice();
                FiscalReceipts(db()).record(dm_.fisCounter(), FiscalState::NotNeeded);
            } else if (c == ReceiptChoice::Receipt) {
                try {
                    // Sent is recorded only when this call returns normally. The handler leaves
                    // before the record, so a receipt that failed is not marked as sent.
                    PaymentSession(dm_, rights_, services_).sendToFiscalRegister();
                } catch (const OperationStopped &e) {
                    const QString text = e.message()
                        + QStringLiteral("\nYazarkasa Fişi Gönderilemedi; Gönderilemeyen "
                                         "Yazarkasa Fişleri Listesinden Tekrar Gönderiniz.");
                    afterClose_ << text;
                    db().ui().ShowError(text);
                    return;
                }
                FiscalReceipts(db()).record(dm_.fisCounter(), FiscalState::Sent);
            }
        } catch (const SqlFailure &e) {
            // The check is already committed as closed, so a failure here is reported and nothing
            // is undone.
            afterClose_ << e.message();
            db().ReportError(e.message());
        }
        return;
    }
    // A cash payment needs the first setting, a card payment both, and either only in table mode.
    // A check wholly on the folio or account prints no invoice here.
    const bool invoice
        = settingIs1(QStringLiteral("Fatura"), QStringLiteral("Peşin Ödemede Otomatik Fatura"),
                     QStringLiteral("1"))
        && dm_.login().tableMode
        && ((shares.cash > 0 && h.num(QStringLiteral("ONAKIT")) > 0)
            || (shares.card > 0 && h.num(QStringLiteral("OKK")) > 0
                && settingIs1(QStringLiteral("Fatura"),
                              QStringLiteral("KK Ödemede Otomatik Fatura"), QStringLiteral("1"))));
    if (!invoice)
        return;
    printInvoice();
}

void RoomCharge::printInvoice()
{
    const Record &h = header();
    // The details are asked when the setting says so or the check carries a MID. Declining them
    // drops the invoice, but the check stays closed.
    if ((settingIs1(QStringLiteral("Fatura"), QStringLiteral("Pesin Odemede Fatura Bilgileri Sor"))
         || h.integer(QStringLiteral("MID")) >= 1)
        && services_.dialogs && !services_.dialogs->invoiceDetails(dm_))
        return;
    // Shown before the text is sent, to give the cashier time to put the form into the printer.
    pos(QStringLiteral("Fatura Yazdırılacaktır ; Lütfen Faturayı Yazıcıya Takınız "),
        QStringLiteral("maroon"));
    PaymentSession inv(dm_, rights_, services_);
    QString error;
    // Failure is shown and kept for the caller rather than thrown, since the close can no longer
    // be taken back.
    if (!services_.printer->printText(dm_, inv.invoiceText(), &error)) {
        afterClose_ << error;
        db().ui().ShowError(error);
    }
}

} // namespace zadu
