// Cancelling a closed check: the checks of both options dialogs and the cancelling
// copy (KapaliAdisyonuIptalEt).
//
//   closed (IPTALFISCOUNTER empty) --KapaliAdisyonuIptalEt--> closed, IPTALFISCOUNTER =
//   the cancelling check; the cancelling check and all its lines are written in the
//   same transaction, so a check is cancelled once, also by two terminals at once.

#include "checklifecycle.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"

#include <cmath>

namespace zadu {

// ---- cancelling a closed check ------------------------------------------------------

bool CheckLifecycle::CancelClosedCheck(CancelVariant variant, bool rightChecked)
{
    // A caller that passes rightChecked as true skips the lookup of the operation right, so it
    // must have settled that question itself.
    if (!rightChecked && !rights_.hasOperationRight(QStringLiteral("KAPALI CEK IPTAL")))
        return false;
    // Without a loaded, stored and closed check the method ends with false and shows no message,
    // unlike the refusals further down.
    if (!check_.hasHeader || !check_.header.isStored() || !check_.isClosed())
        return false;
    const double mkno = check_.header.num(hdr::MKNO);
    // Each dialog decides differently whether the guest matters. Opsiyonlar asks only when MKNO is
    // above 0, and Opsiyon2 only when the integration setting is "0" and TUR is SATIS. In the
    // other cases the lambda returns false and the cancel goes on without touching CIN.
    const bool guestGone = [&] {
        if (variant == CancelVariant::Opsiyonlar && mkno <= 0)
            return false;
        if (variant == CancelVariant::Opsiyon2
            && (setting(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"),
                        QStringLiteral("1"))
                    != QLatin1String("0")
                || check_.header.str(hdr::TUR) != QLatin1String("SATIS")))
            return false;
        std::unique_ptr<Rows> r = db_.OpenQueryOn(
            QStringLiteral("SELECT COUNT(*) AS N FROM CIN WHERE KNO = ?"), {mkno});
        // A query that gives no result counts as a departed guest, so the cancel is refused when
        // the guest cannot be confirmed.
        return !r || r->isEmpty() || r->integer(QStringLiteral("N")) == 0;
    }();
    if (guestGone) {
        refuse(QStringLiteral("Misafir Cout Olmuş. İptal İşlemi Yapılamaz..."),
               QStringLiteral("maroon"));
        return false;
    }
    // Whole quantities summed the way the reports do (each ADET truncated toward zero).
    Rows q = db_.query(QStringLiteral("SELECT ADET FROM ADSSATIR WHERE FISCOUNTER = ?"),
                       {check_.fisCounter()});
    qint64 sum = 0;
    // Truncation happens per line, before adding: 2.7 and -1.5 give 2 + -1 = 1, not the 1.2 of a
    // plain sum.
    for (int i = 0; i < q.count(); ++i)
        sum += qint64(std::trunc(q.value(i, QStringLiteral("ADET")).toDouble()));
    // KapaliAdisyonuIptalEt writes its lines with negated ADET, so a sum below zero marks a check
    // that is itself a cancelling copy. A sum of exactly 0 passes.
    if (sum < 0) {
        refuse(variant == CancelVariant::Opsiyonlar
                   ? QStringLiteral("Çek Önceden İptal Edilmiş....")
                   : QStringLiteral("Bu Çek Başka Bir Çekin İptal Edilmiş Hali"));
        UnloadCheck();
        return false;
    }
    // A check that already has its cancelling check is not cancelled a second time.
    if (db_.LookupInteger(
            QStringLiteral("SELECT COALESCE(IPTALFISCOUNTER, 0) FROM ADISYON WHERE FISCOUNTER = ?"),
            {check_.fisCounter()})
        != 0) {
        refuse(QStringLiteral("Çek Önceden İptal Edilmiş...."));
        UnloadCheck();
        return false;
    }
    // Answering no unloads the check, as the two refusals above do, while the earlier guest
    // refusal leaves it loaded.
    if (!db_.ui().ShowPosMessage(
            check_.tableNo()
                + QStringLiteral(" Masa Nolu Kapanmış Çek İptal Edilecektir.Emin misiniz?"),
            true, 16, QStringLiteral("red"))) {
        UnloadCheck();
        return false;
    }
    setting(QStringLiteral("ADISYONIPTAL"), QStringLiteral("Adisyon İptal Sebebi"),
            QStringLiteral("Misafir Itirazı"));
    QStringList reasons;
    Rows rr = db_.query(
        QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = ? ORDER BY CONFIGID"),
        {QStringLiteral("ADISYONIPTAL")});
    for (int i = 0; i < rr.count(); ++i)
        reasons << rr.value(i, QStringLiteral("VALUESTR")).toString();
    // Reasons are optional: with no ADISYONIPTAL rows the question and the note are both skipped
    // and the cancel continues. Once there are rows, a reason is required, so missing dialogs or a
    // dismissed question end the cancel.
    if (!reasons.isEmpty()) {
        if (!dialogs)
            return false;
        const std::optional<QString> reason = dialogs->cancelReason(reasons);
        if (!reason)
            return false;
        // The note does not decide the outcome. If writing it throws, the error is shown and the
        // cancel continues. It is written before KapaliAdisyonuIptalEt opens its transaction and
        // so is not part of it.
        try {
            WriteCheckNote(QString::number(check_.fisCounter())
                           + QStringLiteral(" Nolu Çek İptali :") + *reason);
        } catch (const std::exception &e) {
            db_.ui().ShowError(QString::fromUtf8(e.what()));
        }
    }
    // The dialogs above may have stayed open for a while, so the check is loaded again by its
    // FISCOUNTER before it is copied. The version compared in the copy's UPDATE comes from this
    // state.
    if (!LoadCheck(QString(), check_.fisCounter()))
        return false;
    return KapaliAdisyonuIptalEt(variant);
}

// Works in two stages inside one guard: a transaction creates the negated copy and links the
// source to it, then the committed copy is loaded again and gets its times, cashier, totals and
// payments. If the guard reports failure, the check held in memory goes back to the source.
bool CheckLifecycle::KapaliAdisyonuIptalEt(CancelVariant variant)
{
    if (!check_.hasHeader || !check_.header.isStored())
        return false;
    // The source header, counter and snapshot must be taken before newHeaderRow, because from then
    // on check_ describes the cancelling check.
    const Record source = check_.header;
    const qint64 sourceFis = check_.fisCounter();
    const Snapshot sourceState = snapshot();
    bool ok = guard([&] {
        // The cancelling check with all its lines, and the link that marks the source
        // cancelled, are written together or not at all.
        forgetClaim();
        Transaction tx(db_);
        newHeaderRow();
        const qint64 newFis = check_.fisCounter();
        const TableDef *t = SchemaRegistry::instance().table(QStringLiteral("ADISYON"));
        // The copy follows the schema, so a column added to ADISYON is carried over without a
        // change here. The three skipped columns belong to each row itself: its key, its version
        // and its own cancel link.
        for (const Column &c : t->columns)
            if (c.name != QLatin1String("FISCOUNTER") && c.name != QLatin1String("VERSIYON")
                && c.name != QLatin1String("IPTALFISCOUNTER") && source.has(c.name))
                check_.header.set(c.name, source.value(c.name));
        for (const char *c : {"DEPADI", "GADI", "KASADI"})
            check_.header.set(QString::fromLatin1(c), source.value(QString::fromLatin1(c)));
        check_.header.set(QStringLiteral("FISCOUNTER"), newFis);
        if (variant == CancelVariant::Opsiyonlar) {
            // With the setting on, 4 persons become -4; otherwise the copied count stays positive.
            if (settingIs1(QStringLiteral("Adisyon Iptal"),
                           QStringLiteral("Kisi sayisini eksilesin")))
                check_.header.set(QStringLiteral("KISI"), -source.integer(hdr::KISI));
            // The number keeps its link to the source within 15 characters: "1234" becomes
            // "1234.ipt", while the 13 characters "1234567890123" become "1234567890123.i". With
            // the setting on, the number is left empty instead.
            if (!settingIs1(QStringLiteral("Adisyon Iptal"),
                            QStringLiteral("Iptal Adisyon Numarasi Farkli Olsun")))
                check_.header.set(QStringLiteral("ADISYONNO"),
                                  (source.str(hdr::ADISYONNO) + QStringLiteral(".ipt")).left(15));
            else
                check_.header.set(QStringLiteral("ADISYONNO"), QString());
        } else {
            // An open check of the same table.
            QString m = source.str(hdr::MASANO);
            // Only one leading Z is removed: "Z12" becomes "12", and a number without it stays as
            // it is.
            if (m.startsWith(QLatin1Char('Z')))
                m.remove(0, 1);
            check_.header.set(QStringLiteral("MASANO"), m);
        }
        // This first save stores the header before the source is linked to it; the lines follow
        // with the second save.
        if (!SaveCheck())
            StopOperation(QStringLiteral("Yeni Adisyon Bulunamadı."));
        // Another terminal cancelled the same check first, or changed it since it was read.
        if (db_.exec(
                QStringLiteral(
                    "UPDATE ADISYON SET IPTALFISCOUNTER = ?, VERSIYON = COALESCE(VERSIYON, 0) + 1 "
                    "WHERE FISCOUNTER = ? AND COALESCE(IPTALFISCOUNTER, 0) = 0 "
                    "AND COALESCE(VERSIYON, 0) = ?"),
                {newFis, sourceFis, sourceState.version})
            != 1)
            StopOperation(QStringLiteral("Çek Önceden İptal Edilmiş...."));
        Rows src = db_.query(
            QStringLiteral("SELECT * FROM ADSSATIR WHERE FISCOUNTER = ? ORDER BY COUNTER"),
            {sourceFis});
        for (int i = 0; i < src.count(); ++i) {
            Record l;
            l.set(QStringLiteral("FISCOUNTER"), newFis);
            for (const char *c : {"STOKID", "ACIKLAMA", "BIRIMFIYAT", "GARSONKODU", "BARKOD", "H",
                                  "INDORAN", "INDID", "GGRUP", "HHOUR"})
                l.set(QString::fromLatin1(c), src.value(i, QString::fromLatin1(c)));
            // Only the quantity changes sign and BIRIMFIYAT is copied unchanged, so 2 at 15
            // becomes -2 at 15, or -30. CancelClosedCheck later recognises the copy by these
            // negative quantities.
            l.set(QStringLiteral("ADET"), -src.value(i, QStringLiteral("ADET")).toDouble());
            l.set(QStringLiteral("YAZ"), 0);
            l.set(QStringLiteral("SIP"), 0);
            l.set(QStringLiteral("SAAT"), db_.clock().now());
            check_.lines.append(l);
        }
        if (!SaveCheck())
            StopOperation(QStringLiteral("Yeni Adisyon Bulunamadı."));
        // The points the check earned and spent go back with the cancel; the cancelling
        // check books none of its own.
        db_.exec(QStringLiteral("DELETE FROM POSPARAPUAN WHERE ADISYONFISCOUNTER = ?"),
                 {sourceFis});
        db_.exec(QStringLiteral("DELETE FROM REZPUAN WHERE ADISYONID = ?"), {sourceFis});
        tx.commit();
        // The transaction is already committed here. The header values set below reach the
        // database only through the last SaveCheck.
        if (!LoadCheck(QString(), newFis))
            StopOperation(QStringLiteral("Yeni Adisyon Bulunamadı."));
        const QDateTime now = db_.clock().now();
        // Both times came over from the source with the column copy and are replaced by one shared
        // instant.
        check_.header.set(QStringLiteral("ASAATI"), now);
        check_.header.set(QStringLiteral("KSAATI"), now);
        check_.header.set(QStringLiteral("KASIYER"), login_.cashier);
        check_.header.set(QStringLiteral("YETKILIKODU"), login_.cashier);
        check_.header.set(QStringLiteral("YAZCOUNT"), 0);
        totals_.AdisyonToplamHesapla();
        // The payments mirror what the source recorded: ONAKIT 50 and OKK 30 become -50 and -30.
        // They are set after the totals calculation, so these values are the ones saved.
        for (const char *c :
             {"ONAKIT", "OKK", "OTICKET", "OTICKET2", "OTICKET3", "OTICKET4", "OACIK"})
            check_.header.set(QString::fromLatin1(c), -source.num(QString::fromLatin1(c)));
        if (!SaveCheck())
            StopOperation(QStringLiteral("Yeni Adisyon Bulunamadı."));
    });
    if (!ok) {
        restore(sourceState);
        return false;
    }
    // Opsiyon2 stops after this message even when cancelPayment is set. Opsiyonlar gets here only
    // without cancelPayment, and both report success.
    if (variant == CancelVariant::Opsiyon2 || !cancelPayment) {
        // Without the payment step the cancelling check waits to be printed and closed.
        refuse(QStringLiteral("İptal Çek Oluşturuldu ; Yazdırıp Kaydedeniz !"));
        if (variant == CancelVariant::Opsiyon2)
            return true;
    } else {
        const QString cardType = source.str(hdr::KKTURU);
        db_.ui().ShowPosMessage(QStringLiteral("Çeki Yazıcıya Takınız....."), false, 16,
                                QStringLiteral("green"));
        // The limit stays empty for a SATIS check or when MVX_CARI has no row for the customer.
        // Otherwise ASIMORAN raises it as a percentage: KLIMITI 1000 with ASIMORAN 10 gives 1000 *
        // 1.1 = 1100.
        std::optional<double> limit;
        if (check_.header.str(hdr::TUR) != QLatin1String("SATIS")) {
            std::unique_ptr<Rows> c = db_.OpenQueryOn(
                QStringLiteral("SELECT KLIMITI, ASIMORAN FROM MVX_CARI WHERE CARIID = ?"),
                {check_.header.integer(hdr::MUSTERIID)});
            if (c && !c->isEmpty())
                limit = c->num(QStringLiteral("KLIMITI"))
                    * (1 + c->num(QStringLiteral("ASIMORAN")) / 100);
        }
        cancelPayment->payAndPrint(facade_, cardType, limit);
    }
    return true;
}

} // namespace zadu
