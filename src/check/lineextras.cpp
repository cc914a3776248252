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
    // Merged lines are new rows and are read back, as are lines this save inserted
    // (they come back with their product's columns); otherwise the lines are as this
    // terminal holds them.
    if (consolidateInDatabase() || !r.newRows.isEmpty())
        check_.lines = lifecycle_.readStoredLines(check_.fisCounter());
    check_.deletedLines.clear();
    check_.current = check_.lines.isEmpty() ? -1 : 0;
}

bool LineOperations::consolidateInDatabase(bool dropEmptyLines)
{
    if (!check_.hasHeader)
        return false;
    const bool onlyUnprinted
        = settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Sadece Yazilmayanlari Birlestir"));
    // Merging only unprinted lines always keeps the person apart.
    const bool acrossPersons = !onlyUnprinted
        && settingIs1(QStringLiteral("Adisyon"),
                      QStringLiteral("Ayni Urunu Farkli Kiside de Birlestir"));
    const QString keys = acrossPersons
        ? QStringLiteral(
            "STOKID, BIRIMFIYAT, GARSONKODU, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII")
        : QStringLiteral(
            "STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII");
    const QString cols = acrossPersons
        ? QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, INDORAN, INDID, GGRUP, HHOUR, ZAYII")
        : QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, INDID, GGRUP, HHOUR, ZAYII");
    // The lines a merge takes in: every line, or the sent and unprinted ones. Notes
    // (STOKID -1) keep their own texts: they are never merged.
    const QString taken = QStringLiteral("FISCOUNTER = ? AND COALESCE(STOKID, 0) <> -1")
        + (onlyUnprinted ? QStringLiteral(" AND COALESCE(YAZ, 0) = 0 AND SIP = 1") : QString());
    const QString mergedYaz = onlyUnprinted ? QStringLiteral("0") : QStringLiteral("1");
    // A taken line that is not yet the row its merge would write: the merge carries no
    // GONDERILDI, BEKLET, SERVIS, BARKOD (nor H across persons), writes an empty INDID
    // for none and sets YAZ and SIP.
    QString unlike = QStringLiteral("INDID IS NULL OR GONDERILDI IS NOT NULL OR BEKLET IS NOT "
                                    "NULL OR SERVIS IS NOT NULL OR BARKOD IS NOT NULL");
    unlike += onlyUnprinted ? QStringLiteral(" OR YAZ IS NULL")
                            : QStringLiteral(" OR COALESCE(YAZ, 0) <> 1 OR COALESCE(SIP, 0) <> 1");
    if (acrossPersons)
        unlike += QStringLiteral(" OR H IS NOT NULL");
    const qint64 fis = check_.fisCounter();
    // One row for each group, written only when the merge changes something: two lines
    // of one group, or a line not yet as its merged row.
    const Rows merged = db_.query(
        QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, ") + cols
            + QStringLiteral(", ACIKLAMA, ADET, TUTAR, SAAT, YAZ, SIP) SELECT FISCOUNTER, ") + keys
            + QStringLiteral(", MAX(ACIKLAMA), SUM(ADET), SUM(TUTAR), MIN(SAAT), ") + mergedYaz
            + QStringLiteral(", 1 FROM ADSSATIR WHERE ") + taken
            + QStringLiteral(" AND (EXISTS (SELECT 1 FROM ADSSATIR WHERE ") + taken
            + QStringLiteral(" AND (") + unlike
            + QStringLiteral(")) OR EXISTS (SELECT 1 FROM ADSSATIR WHERE ") + taken
            + QStringLiteral(" GROUP BY ") + keys
            + QStringLiteral(" HAVING COUNT(*) > 1)) GROUP BY FISCOUNTER, ") + keys
            + QStringLiteral(" RETURNING COUNTER"),
        {fis, fis, fis});
    if (merged.isEmpty())
        return false;
    // The rows merged away, and (when asked) the lines whose quantity came to 0.
    QVariantList params {fis, fis};
    QStringList marks;
    for (int i = 0; i < merged.count(); ++i) {
        params << merged.value(i, QStringLiteral("COUNTER"));
        marks << QStringLiteral("?");
    }
    const QString mergedAway = QStringLiteral("(") + taken + QStringLiteral(" AND COUNTER NOT IN (")
        + marks.join(QStringLiteral(", ")) + QStringLiteral("))");
    db_.exec(
        QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(STOKID, 0) <> -1 "
                       "AND (")
            + mergedAway + (dropEmptyLines ? QStringLiteral(" OR ADET = 0") : QString())
            + QLatin1Char(')'),
        params);
    return true;
}

} // namespace zadu
