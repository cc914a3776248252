/*
 * Copies invoice details between a check's header and the account tables. The read methods look up
 * a card and write its texts into the header record held by reference; they store nothing
 * themselves, so the details last only if the caller saves the check. The two save methods go the
 * other way: they ask for the named password first, then write the header's texts straight to the
 * account. MUSTERIID in the header ties both directions together, since an account read sets it
 * and a save uses it to find the row.
 */
#include "invoicedetails.h"

#include "check/session.h"
#include "db/gateway.h"
#include "db/rows.h"
#include "db/schema.h"

namespace zadu {

namespace {
// A header text cut to its column's size, so that a long card title cannot fail the
// check's save.
void put(Record &h, const char *column, const QString &text)
{
    // The limit comes from the schema registry, so a widened column needs no change here. With a
    // size of 50, a title of 60 characters is stored as its first 50; when the column is unknown
    // or has no size, the text goes in uncut.
    const QString col = QString::fromLatin1(column);
    const TableDef *t = SchemaRegistry::instance().table(QStringLiteral("ADISYON"));
    const Column *c = t ? t->column(col) : nullptr;
    h.set(col, c && c->size > 0 ? text.left(c->size) : text);
}
} // namespace

// The header is kept by reference, so the record must outlive this object, and every read shows at
// once in the check the caller holds.
InvoiceDetails::InvoiceDetails(Gateway &db, Rights &rights, Record &header)
    : db_(db)
    , rights_(rights)
    , h_(header)
{
}

bool InvoiceDetails::memberTab() const
{
    return h_.integer(QStringLiteral("MID")) > 0;
}

QList<InvoiceAccount> InvoiceDetails::accounts()
{
    QList<InvoiceAccount> out;
    // CARIID as second sort key keeps accounts with equal titles in a fixed order.
    const Rows r = db_.query(QStringLiteral(
        "SELECT CARIID, UNVANI FROM CARI WHERE TIP = 'CARI' ORDER BY UNVANI, CARIID"));
    for (int i = 0; i < r.count(); ++i)
        out << InvoiceAccount {r.value(i, QStringLiteral("CARIID")).toLongLong(),
                               r.value(i, QStringLiteral("UNVANI")).toString()};
    return out;
}

qint64 InvoiceDetails::defaultAccount()
{
    // A customer already on the check wins: 0 tells the caller to read nothing, so the default
    // cannot replace the chosen account.
    if (h_.integer(QStringLiteral("MUSTERIID")) > 0)
        return 0;
    bool ok = false;
    const qint64 id
        = db_.ReadSetting(QStringLiteral("Fatura"), QStringLiteral("Default Cariid"), QString())
              .trimmed()
              .toLongLong(&ok);
    // A setting that is blank or not a whole number fails the conversion and counts as no default.
    return ok ? id : 0;
}

bool InvoiceDetails::cancelShown()
{
    // The setting is worded as a prohibition, so the test is reversed: "0", which is also the
    // default, shows the button.
    return db_.ReadSetting(
               QStringLiteral("Fatura"),
               QStringLiteral(
                   "Pesin Satisa Fatura Kesilmesi Zorunlu olmasi icin Vazgec Tusu Olmasin"),
               QStringLiteral("0"))
        == QLatin1String("0");
}

bool InvoiceDetails::readAccount(qint64 cariId)
{
    const Rows r = db_.query(
        QStringLiteral(
            "SELECT CARIID, UNVANI, YETKILI, ADRES1, ADRES2, VDNO, VD FROM CARI WHERE CARIID = ?"),
        {cariId});
    // Tested before the header is touched, so a missing account leaves the previous customer and
    // invoice texts in place.
    if (r.isEmpty())
        return false;
    h_.set(QStringLiteral("MUSTERIID"), cariId);
    put(h_, "FUNVANI", r.str(QStringLiteral("UNVANI")));
    put(h_, "MUSTERIADI", r.str(QStringLiteral("YETKILI")));
    put(h_, "FADRESI1", r.str(QStringLiteral("ADRES1")));
    put(h_, "FADRESI2", r.str(QStringLiteral("ADRES2")));
    put(h_, "FVDNO", r.str(QStringLiteral("VDNO")));
    put(h_, "FVD", r.str(QStringLiteral("VD")));
    return true;
}

bool InvoiceDetails::secondSetShown()
{
    return db_.ReadSetting(QStringLiteral("Fatura"), QStringLiteral("Fatura Ek Bilgileri Butonlari Aktif"),
                           QStringLiteral("0"))
        == QLatin1String("1");
}

bool InvoiceDetails::readSecondSet(qint64 cariId)
{
    // Fills the same header fields as readAccount, so whichever of the two runs last decides what
    // the invoice shows. YETKILI is read by both; the other texts come from the EK columns here.
    const Rows r = db_.query(
        QStringLiteral("SELECT CARIID, EK1, YETKILI, EK2, EK3, EK4, EK5 FROM MVX_CARI WHERE CARIID = ?"),
        {cariId});
    if (r.isEmpty())
        return false;
    h_.set(QStringLiteral("MUSTERIID"), cariId);
    put(h_, "FUNVANI", r.str(QStringLiteral("EK1")));
    put(h_, "MUSTERIADI", r.str(QStringLiteral("YETKILI")));
    put(h_, "FADRESI1", r.str(QStringLiteral("EK2")));
    put(h_, "FADRESI2", r.str(QStringLiteral("EK3")));
    put(h_, "FVDNO", r.str(QStringLiteral("EK4")));
    put(h_, "FVD", r.str(QStringLiteral("EK5")));
    return true;
}

bool InvoiceDetails::saveSecondSet()
{
    if (!rights_.askNamedPassword(QStringLiteral("Cari Guncelle Sifresi")))
        return false;
    const qint64 id = h_.integer(QStringLiteral("MUSTERIID"));
    // The row count of the UPDATE doubles as the existence test: it is 0 when no row has this id,
    // and a check without an account skips the statement and gets 0 too.
    const int changed
        = id > 0 ? db_.exec(QStringLiteral("UPDATE MVX_CARI SET EK1 = ?, YETKILI = ?, EK2 = ?, EK3 = ?, "
                                           "EK4 = ?, EK5 = ? WHERE CARIID = ?"),
                            {h_.str(QStringLiteral("FUNVANI")).left(50),
                             h_.str(QStringLiteral("MUSTERIADI")).left(50),
                             h_.str(QStringLiteral("FADRESI1")).left(50),
                             h_.str(QStringLiteral("FADRESI2")).left(100),
                             h_.str(QStringLiteral("FVDNO")).left(25),
                             h_.str(QStringLiteral("FVD")).left(50), id})
                 : 0;
    if (changed == 0) {
        // Only an existing account gets a second set: there is none to add it to.
        db_.ui().ShowError(QStringLiteral("Önce Bir Cari Kart Seçiniz; 2. Fatura Bilgileri Sadece Var Olan Kartta Güncellenir."));
        return false;
    }
    return true;
}

bool InvoiceDetails::readMember()
{
    const Rows m = db_.query(
        QStringLiteral(
            "SELECT AD, SOYAD, FUNVAN, FADRES1, FADRES2, ADRES1, ADRES2, VDNO, VATNO, VD "
            "FROM MISAFIR WHERE MID = ?"),
        {h_.integer(QStringLiteral("MID"))});
    if (m.isEmpty())
        return false;
    // Takes the first column unless it is blank after trimming, then the second. Each field falls
    // back by itself, so an invoice address line can be followed by a home address line.
    const auto either = [&m](const char *first, const char *second) {
        const QString a = m.str(QString::fromLatin1(first)).trimmed();
        return a.isEmpty() ? m.str(QString::fromLatin1(second)).trimmed() : a;
    };
    QString title = m.str(QStringLiteral("FUNVAN")).trimmed();
    // The outer trim removes the joining space when one of the two names is missing: an empty AD
    // and a SOYAD of "X" give "X", not " X".
    if (title.isEmpty())
        title = (m.str(QStringLiteral("AD")).trimmed() + QLatin1Char(' ')
                 + m.str(QStringLiteral("SOYAD")).trimmed())
                    .trimmed();
    put(h_, "FUNVANI", title);
    put(h_, "FADRESI1", either("FADRES1", "ADRES1"));
    put(h_, "FADRESI2", either("FADRES2", "ADRES2"));
    put(h_, "FVDNO", either("VDNO", "VATNO"));
    put(h_, "FVD", m.str(QStringLiteral("VD")));
    return true;
}

void InvoiceDetails::clear()
{
    // MUSTERIID and MUSTERIADI stay as they are, so details typed after this can still be saved to
    // the same account.
    for (const char *c : {"FUNVANI", "FADRESI1", "FADRESI2", "FVD", "FVDNO"})
        h_.set(QString::fromLatin1(c), QString());
}

bool InvoiceDetails::saveToAccount()
{
    if (!rights_.askNamedPassword(QStringLiteral("Cari Guncelle Sifresi")))
        return false;
    // The order of this list matches the placeholders of both statements below: the UPDATE appends
    // the id, the INSERT puts the id and KODU in front. A changed order has to be changed in both.
    const QVariantList values = {
        h_.str(QStringLiteral("FUNVANI")).left(100),  h_.str(QStringLiteral("MUSTERIADI")).left(50),
        h_.str(QStringLiteral("FADRESI1")).left(100), h_.str(QStringLiteral("FADRESI2")).left(100),
        h_.str(QStringLiteral("FVDNO")).left(25),     h_.str(QStringLiteral("FVD")).left(50)};
    const qint64 id = h_.integer(QStringLiteral("MUSTERIID"));
    // An id whose account no longer exists falls through to the insert and gets a new number
    // instead of an update that would touch no row.
    if (id > 0
        && db_.value(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE CARIID = ?"), {id})
                .toLongLong()
            > 0) {
        QVariantList p = values;
        p << id;
        db_.exec(QStringLiteral("UPDATE MVX_CARI SET UNVANI = ?, YETKILI = ?, ADRES1 = ?, ADRES2 = "
                                "?, VDNO = ?, VD = ? "
                                "WHERE CARIID = ?"),
                 p);
        return true;
    }
    // The counter may lag behind accounts the suite numbered itself.
    qint64 newId = db_.NextCounter(QStringLiteral("CARI"));
    // Each number already taken draws the next one: if the counter gives 41 while accounts 41 and
    // 42 exist, the new account becomes 43. The limit of 1000 keeps a counter that is far behind
    // from holding the terminal in this loop.
    for (int i = 0; i < 1000
         && db_.value(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE CARIID = ?"), {newId})
                 .toLongLong()
             > 0;
         ++i)
        newId = db_.NextCounter(QStringLiteral("CARI"));
    QVariantList p = {newId, h_.str(QStringLiteral("MUSTERIKODU")).left(30)};
    p << values;
    db_.exec(QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, YETKILI, ADRES1, ADRES2, "
                            "VDNO, VD, TIP, CGRUBU) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'CARI', 'DIGER')"),
             p);
    // The header now points to the new account, so saving again updates that row instead of adding
    // another.
    h_.set(QStringLiteral("MUSTERIID"), newId);
    return true;
}

bool InvoiceDetails::mayIssue()
{
    // Both fields must hold more than spaces, and only when the setting is "1"; otherwise the
    // invoice may be issued without them.
    if (db_.ReadSetting(QStringLiteral("Fatura"), QStringLiteral("Vd ve VdNo Zorunlu"),
                        QStringLiteral("0"))
            == QLatin1String("1")
        && (h_.str(QStringLiteral("FVD")).trimmed().isEmpty()
            || h_.str(QStringLiteral("FVDNO")).trimmed().isEmpty())) {
        db_.ui().ShowError(QStringLiteral("Fatura Vergi Dairesi Bilgilerini Giriniz!"));
        return false;
    }
    return true;
}

} // namespace zadu
