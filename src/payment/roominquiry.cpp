/*
 * Answers what is known about a room or a card by reading the stay, person and account tables into
 * one InquiryResult. A room leads to a stay through its KNO, and a card is tried as a guest's card
 * before it is tried as an account's. Both stay paths share fillStay, which sets the guest flag
 * that mayLoadMoney later tests. When nothing is found, the user has already been shown a message
 * and the caller gets nullopt. Balances of stays depend on a setting, those of accounts do not.
 */
#include "roominquiry.h"

#include "amounttext.h"
#include "check/record.h"
#include "db/gateway.h"
#include "db/rows.h"
#include "db/schema.h"
#include "postings.h"

namespace zadu {

namespace {

// A null or unreadable date becomes an empty text, so the stay dates keep their " / " even when
// one side is missing.
QString dateText(const QVariant &v)
{
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString intText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
}

} // namespace

// Only references are kept, so the gateway and the session must outlive this object.
RoomInquiry::RoomInquiry(Gateway &db, const Session &login)
    : db_(db)
    , login_(login)
{
}

// Hidden unless the setting is "1". The key ends in a space, which is part of the name passed to
// ReadSetting. Only the stay paths ask this.
bool RoomInquiry::balanceShown()
{
    return db_.ReadSetting(QStringLiteral("POS"), QStringLiteral("KartGoster de Bakiye Goster "),
                           QStringLiteral("0"))
        == QLatin1String("1");
}

bool RoomInquiry::roomFieldShown(bool rightOdanoAktif)
{
    // The user's right is tested first, so the setting is not read for a user without it. With no
    // setting stored the field is shown.
    return rightOdanoAktif
        && db_.ReadSetting(QStringLiteral("Odeme"), QStringLiteral("Oda No Kullan"),
                           QStringLiteral("1"))
        == QLatin1String("1");
}

bool RoomInquiry::cardFieldShown()
{
    db_.ReadSetting(QStringLiteral("Odeme"), QStringLiteral("Kart No Kullan"), QStringLiteral("1"));
    return db_.ReadSetting(QStringLiteral("Odeme"), QStringLiteral("Tanımlama Butonu Kullan"),
                           QStringLiteral("1"))
        == QLatin1String("1");
}

// Fills the stay fields for one KNO and sets guest only when the row exists. Otherwise out is left
// as it came, so a caller's kind "MISAFIR" alone does not prove that a stay was read.
void RoomInquiry::fillStay(InquiryResult &out, double kno)
{
    // The note column is named by a setting: only a column the stay table has is read.
    const QString noteColumn = db_.ReadSetting(QStringLiteral("HESAP AL"),
                                               QStringLiteral("NOTTA GOZUKMESI ISTENILEN NOT"),
                                               QStringLiteral("ODANOTU"))
                                   .trimmed()
                                   .toUpper();
    const TableDef *stays = SchemaRegistry::instance().table(QStringLiteral("RES"));
    // A column name cannot be bound as a parameter, so it is looked up in the schema and the
    // schema's own spelling goes into the SQL. An unknown or empty name gives null and the query
    // runs without a note. The look-up is in RES but the query reads CIN, so the column has to
    // exist there too.
    const Column *note = stays && !noteColumn.isEmpty() ? stays->column(noteColumn) : nullptr;
    const Rows r = db_.query(
        QStringLiteral(
            "SELECT ODANO, MADI1, CCTYPE, ACENTA, RGUEST, KONAKLAMA, COSAATI, CITARIHI, "
            "COUTTARIHI, HLIMITI, MUYRUK1, PAN, KISI, COCUK, COCUK2%1 FROM CIN WHERE KNO = ?")
            .arg(note ? QStringLiteral(", ") + SchemaRegistry::ident(note->name)
                         + QStringLiteral(" AS NOTTEXT")
                      : QString()),
        {kno});
    if (r.isEmpty())
        return;
    out.guest = true;
    out.room = r.str(QStringLiteral("ODANO"));
    out.stayName = r.str(QStringLiteral("MADI1"));
    out.vip = r.str(QStringLiteral("CCTYPE"));
    out.agency = r.str(QStringLiteral("ACENTA"));
    out.repeat = intText(r.value(0, QStringLiteral("RGUEST")));
    out.stayKind = r.str(QStringLiteral("KONAKLAMA"));
    const QDateTime co = r.value(0, QStringLiteral("COSAATI")).toDateTime();
    out.checkOutTime = co.isValid() ? co.time().toString(QStringLiteral("hh:mm")) : QString();
    out.stayDates = dateText(r.value(0, QStringLiteral("CITARIHI"))) + QStringLiteral(" / ")
        + dateText(r.value(0, QStringLiteral("COUTTARIHI")));
    out.limit = formatAmount(r.num(QStringLiteral("HLIMITI")));
    out.nationalityBoard
        = r.str(QStringLiteral("MUYRUK1")) + QStringLiteral(" / ") + r.str(QStringLiteral("PAN"));
    out.note = note ? r.str(QStringLiteral("NOTTEXT")) : QString();
    // Three counts, with null shown as 0, for example "2 + 1 + 0".
    out.pax = intText(r.value(0, QStringLiteral("KISI"))) + QStringLiteral(" + ")
        + intText(r.value(0, QStringLiteral("COCUK"))) + QStringLiteral(" + ")
        + intText(r.value(0, QStringLiteral("COCUK2")));
}

std::optional<InquiryResult> RoomInquiry::byRoom(const QString &room)
{
    // The room number matches in upper or lower case. If several stays share the room, the one
    // with the lowest KNO is taken.
    const QVariant kno = db_.value(
        QStringLiteral("SELECT KNO FROM CIN WHERE UPPER(ODANO) = UPPER(?) ORDER BY KNO LIMIT 1"),
        {room.trimmed()});
    if (!kno.isValid() || kno.isNull()) {
        db_.ui().ShowPosMessage(QStringLiteral("Oda Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz..."),
                                false, 16, QStringLiteral("red"));
        return std::nullopt;
    }
    InquiryResult out;
    out.kind = QStringLiteral("MISAFIR");
    fillStay(out, kno.toDouble());
    // The balance stays unset when it is not to be shown, which differs from a balance of 0.
    // COALESCE on KISINO keeps the rows where it is null: a plain comparison with 'A' would drop
    // them from the sum.
    if (balanceShown())
        out.balance = db_.value(QStringLiteral(
                                    "SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE FOLYONO = ? "
                                    "AND COALESCE(KISINO, '') <> 'A'"),
                                {kno})
                          .toDouble();
    return out;
}

std::optional<InquiryResult> RoomInquiry::byCard(const QString &card)
{
    const QString c = card.trimmed();
    if (c.isEmpty()) {
        db_.ui().ShowPosMessage(QStringLiteral("Hesabı Seçiniz..."), false, 16,
                                QStringLiteral("red"));
        return std::nullopt;
    }
    // A null CO counts as not checked out. If several such persons carry the card, the lowest
    // REZKISIID wins.
    const Rows p = db_.query(
        QStringLiteral(
            "SELECT P.KNO, P.SIRA FROM REZKISI P JOIN CIN C ON C.KNO = P.KNO "
            "WHERE P.MKARTNO = ? AND COALESCE(P.CO, 0) = 0 ORDER BY P.REZKISIID LIMIT 1"),
        {c});
    if (!p.isEmpty()) {
        InquiryResult out;
        out.kind = QStringLiteral("MISAFIR");
        out.person = intText(p.value(0, QStringLiteral("SIRA")));
        fillStay(out, p.num(QStringLiteral("KNO")));
        if (balanceShown()) {
            // OdaKartBakiyeBul takes a check header, so a small one is built with just the stay,
            // the person and the card; no open check is needed.
            Record h;
            h.set(QStringLiteral("MKNO"), p.num(QStringLiteral("KNO")));
            h.set(QStringLiteral("FKISINO"), out.person);
            h.set(QStringLiteral("MUSKARTNO"), c);
            out.balance = Postings(db_, login_).OdaKartBakiyeBul(h);
        }
        return out;
    }
    // Reached only when no guest holds the card. Among accounts with the same number the lowest
    // CARIID is used.
    const Rows a = db_.query(
        QStringLiteral(
            "SELECT CARIID, KARTTURU, UNVANI, KODU, INDORAN, KLIMITI, ASIMORAN FROM MVX_CARI "
            "WHERE KARTNO = ? ORDER BY CARIID LIMIT 1"),
        {c});
    if (a.isEmpty()) {
        db_.ui().ShowPosMessage(QStringLiteral("Kart Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz"),
                                false, 16, QStringLiteral("red"));
        return std::nullopt;
    }
    InquiryResult out;
    out.accountId = a.value(0, QStringLiteral("CARIID")).toLongLong();
    out.kind = a.str(QStringLiteral("KARTTURU"));
    out.title = a.str(QStringLiteral("UNVANI"));
    out.code = a.str(QStringLiteral("KODU"));
    out.discount = QString::number(a.num(QStringLiteral("INDORAN")));
    out.accountLimit = a.num(QStringLiteral("KLIMITI"));
    // ASIMORAN is the percentage by which the limit may be exceeded: a limit of 1000 with 10 gives
    // a ceiling of 1100.
    out.accountCeiling = out.accountLimit * (a.num(QStringLiteral("ASIMORAN")) / 100.0 + 1.0);
    out.balance = Postings(db_, login_).accountBalance(out.accountId);
    return out;
}

bool RoomInquiry::mayLoadMoney(const std::optional<InquiryResult> &r)
{
    // An empty inquiry is refused with the same message as a stay. The accountId test also stops a
    // result whose stay row was not found, since its guest flag is false too.
    if (r && !r->guest && r->accountId > 0)
        return true;
    db_.ui().ShowPosMessage(QStringLiteral("Sadece Cari Hesaba Para Yükleyebilirsiniz!"), false, 16,
                            QStringLiteral("red"));
    return false;
}

} // namespace zadu
