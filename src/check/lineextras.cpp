// Extra requests on the current line ("Ek") and the helpers of the kitchen dispatch:
// the log of returned lines and the consolidation of equal lines.
//
// Consolidation rewrites stored lines (merged rows replace their parts, marked printed
// and sent): it runs only inside a transaction that claimed the check, either the
// send's or the close's, so that a failed one leaves the lines as they were.

#include "db/errors.h"
#include "db/gateway.h"
#include "lineoperations.h"
#include "money.h"
#include "tfdm.h"

namespace zadu {

// ---- extra requests ---------------------------------------------------------------

bool LineOperations::OpenExtraRequests()
{
    if (!check_.hasHeader || check_.current < 0 || !dialogs
        || check_.lines[check_.current].integer(ln::STOKID) <= 0)
        return false;
    if (refuseIfClosed())
        return false;
    extraOpen_ = true;
    dialogs->extraRequests(facade_);
    extraOpen_ = false;
    extraRequestsClosed();
    return true;
}

QList<LineOperations::ExtraRequest> LineOperations::extraRequestsOfCurrentProduct()
{
    QList<ExtraRequest> out;
    if (check_.current < 0)
        return out;
    std::unique_ptr<Rows> r = db_.OpenQueryOn(
        QStringLiteral(
            "SELECT OZELLIKID, ADI, FIYATI FROM OZELLIK WHERE STOKID = ? ORDER BY OZELLIKID"),
        {check_.lines[check_.current].integer(ln::STOKID)});
    if (!r)
        return out;
    for (int i = 0; i < r->count(); ++i)
        out.append({r->value(i, QStringLiteral("OZELLIKID")).toLongLong(),
                    r->value(i, QStringLiteral("ADI")).toString(),
                    r->value(i, QStringLiteral("FIYATI")).toDouble()});
    return out;
}

void LineOperations::extraAdd(const ExtraRequest &r)
{
    if (check_.current < 0 || !canEditLine(check_.lines[check_.current], false))
        return;
    Record &l = check_.lines[check_.current];
    l.set(QStringLiteral("ACIKLAMA"),
          (l.str(ln::ACIKLAMA) + QStringLiteral(" +") + r.name).left(100));
    l.set(QStringLiteral("BIRIMFIYAT"), l.num(ln::BIRIMFIYAT) + r.price);
    afterHeaderChange();
}

void LineOperations::extraRemove(const ExtraRequest &r)
{
    if (check_.current < 0 || !canEditLine(check_.lines[check_.current], false))
        return;
    Record &l = check_.lines[check_.current];
    l.set(QStringLiteral("ACIKLAMA"),
          (l.str(ln::ACIKLAMA) + QStringLiteral(" -") + r.name).left(100));
    l.set(QStringLiteral("BIRIMFIYAT"), l.num(ln::BIRIMFIYAT) - r.price);
    afterHeaderChange();
}

bool LineOperations::extraReset()
{
    if (check_.current < 0 || !canEditLine(check_.lines[check_.current], false))
        return false;
    if (!db_.ui().AskConfirm(QStringLiteral("Tüm Özellikler Sıfırlanacak ?")))
        return false;
    check_.lines[check_.current].set(QStringLiteral("ACIKLAMA"), QString());
    afterHeaderChange();
    return true;
}

void LineOperations::setCurrentLineText(const QString &text)
{
    if (check_.current < 0 || !canEditLine(check_.lines[check_.current], false))
        return;
    check_.lines[check_.current].set(QStringLiteral("ACIKLAMA"), text.left(100));
    afterHeaderChange();
}

bool LineOperations::storeTextAsExtraRequest()
{
    if (check_.current < 0 || !rights_.hasOperationRight(QStringLiteral("Ek Ozellik Tanimlama")))
        return false;
    const QString text = check_.lines[check_.current].str(ln::ACIKLAMA).trimmed();
    if (text.isEmpty())
        return false;
    db_.RunSql(QStringLiteral("INSERT INTO OZELLIK (STOKID, ADI, FIYATI) VALUES (?, ?, 0)"),
               {check_.lines[check_.current].integer(ln::STOKID), text.left(30)});
    return true;
}

bool LineOperations::extraRequestsMayClose()
{
    if (check_.current < 0)
        return true;
    const Record &l = check_.lines[check_.current];
    if (!l.str(ln::ACIKLAMA).isEmpty())
        return true;
    qint64 mandatory = l.has(QStringLiteral("ACKZORUNLU"))
        ? l.integer(QStringLiteral("ACKZORUNLU"))
        : db_.LookupInteger(QStringLiteral("SELECT ACKZORUNLU FROM STOK WHERE STOKID = ?"),
                            {l.integer(ln::STOKID)});
    return mandatory != 1;
}

// ---- kitchen dispatch helpers --------------------------------------------------------

void LineOperations::IadeleriLogla()
{
    if (!check_.hasHeader)
        return;
    for (const Record &l : check_.lines) {
        if (l.num(ln::ADET) >= 0 || l.flag(ln::SIP))
            continue;
        db_.exec(QStringLiteral("INSERT INTO ADSIADE (FISCOUNTER, STOKID, ACIKLAMA, ADET, "
                                "BIRIMFIYAT, TUTAR, YAZ, GARSONKODU, "
                                "BARKOD, H, SIP, INDORAN, INDID, GGRUP, HHOUR, ZAYII) VALUES (?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {check_.fisCounter(), l.value(ln::STOKID), l.value(ln::ACIKLAMA),
                  l.value(ln::ADET), l.value(ln::BIRIMFIYAT),
                  l.num(ln::ADET) * l.num(ln::BIRIMFIYAT), l.value(ln::YAZ),
                  l.value(ln::GARSONKODU), l.value(ln::BARKOD), l.value(ln::H), l.value(ln::SIP),
                  l.value(ln::INDORAN), l.value(ln::INDID), l.value(ln::GGRUP), l.value(ln::HHOUR),
                  l.value(ln::ZAYII)});
    }
}

bool LineOperations::consolidationOn()
{
    return settingIs1(QStringLiteral("Adisyon"),
                      QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"), QStringLiteral("1"))
        && !login_.printAndLeave;
}

void LineOperations::ConsolidateLines()
{
    if (!check_.hasHeader || !consolidationOn())
        return;
    const CheckLifecycle::Snapshot before = lifecycle_.snapshot();
    lifecycle_.forgetClaim();
    try {
        Transaction tx(db_);
        consolidateInTransaction();
        tx.commit();
        lifecycle_.claimCommitted();
    } catch (const SqlFailure &e) {
        lifecycle_.restore(before);
        if (dynamic_cast<const CheckConflict *>(&e)) {
            lifecycle_.writeFailed();
            return;
        }
        db_.ReportError(e.message());
    }
}

void LineOperations::consolidateInTransaction()
{
    if (!check_.hasHeader)
        return;
    const CheckLifecycle::SaveResult r = lifecycle_.writeCheck();
    lifecycle_.claimCheck();
    lifecycle_.checkSaved(r);
    if (!consolidationOn())
        return;
    consolidateInDatabase();
    check_.lines = lifecycle_.readStoredLines(check_.fisCounter());
    check_.deletedLines.clear();
    check_.current = check_.lines.isEmpty() ? -1 : 0;
}

void LineOperations::consolidateInDatabase()
{
    if (!check_.hasHeader)
        return;
    const bool acrossPersons = settingIs1(QStringLiteral("Adisyon"),
                                          QStringLiteral("Ayni Urunu Farkli Kiside de Birlestir"));
    const QString keys = acrossPersons
        ? QStringLiteral(
            "STOKID, BIRIMFIYAT, GARSONKODU, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII")
        : QStringLiteral(
            "STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII");
    const QString cols = acrossPersons
        ? QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, INDORAN, INDID, GGRUP, HHOUR, ZAYII")
        : QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, INDID, GGRUP, HHOUR, ZAYII");
    const qint64 fis = check_.fisCounter();
    // Notes (STOKID -1) keep their own texts: they are never merged.
    if (!settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Sadece Yazilmayanlari Birlestir"))) {
        db_.exec(
            QStringLiteral(
                "UPDATE ADSSATIR SET YAZ = 0 WHERE FISCOUNTER = ? AND COALESCE(STOKID, 0) <> -1"),
            {fis});
        db_.exec(
            QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, ") + cols
                + QStringLiteral(", ACIKLAMA, ADET, TUTAR, SAAT, YAZ, SIP) SELECT FISCOUNTER, ")
                + keys
                + QStringLiteral(
                    ", MAX(ACIKLAMA), SUM(ADET), SUM(TUTAR), MIN(SAAT), 1, 1 FROM ADSSATIR "
                    "WHERE FISCOUNTER = ? AND YAZ = 0 AND COALESCE(STOKID, 0) <> -1 GROUP BY "
                    "FISCOUNTER, ")
                + keys,
            {fis});
        db_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ = 0 AND "
                                "COALESCE(STOKID, 0) <> -1"),
                 {fis});
    } else {
        // Only sent, unprinted lines are merged; unsent ones stay as they are.
        db_.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = NULL WHERE FISCOUNTER = ? AND "
                                "COALESCE(YAZ, 0) = 0 AND SIP = 1 "
                                "AND COALESCE(STOKID, 0) <> -1"),
                 {fis});
        db_.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, BIRIMFIYAT, GARSONKODU, "
                                "H, INDORAN, INDID, GGRUP, "
                                "HHOUR, ZAYII, ACIKLAMA, ADET, TUTAR, SAAT, YAZ, SIP) SELECT "
                                "FISCOUNTER, STOKID, BIRIMFIYAT, "
                                "GARSONKODU, H, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII, "
                                "MAX(ACIKLAMA), SUM(ADET), "
                                "SUM(TUTAR), MIN(SAAT), 0, 1 FROM ADSSATIR WHERE FISCOUNTER = ? "
                                "AND YAZ IS NULL AND SIP = 1 "
                                "GROUP BY FISCOUNTER, STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, "
                                "COALESCE(INDID, ''), "
                                "GGRUP, HHOUR, ZAYII"),
                 {fis});
        db_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ IS NULL"),
                 {fis});
    }
}

} // namespace zadu
