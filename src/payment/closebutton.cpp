/*
 * Decides whether the payment dialog may open for the current check and which card number or room
 * it starts with. The tests run in a fixed order, and the first one that refuses returns the
 * decision with openDialog still false. Along the way the check is saved, may be printed and gets
 * its totals recalculated, so a refusal can come after the check has already been written. The
 * dialog itself is left to the caller, which acts on the returned decision.
 */
#include "closebutton.h"

#include "check/tfdm.h"
#include "db/gateway.h"
#include "db/integrationmode.h"
#include "payment/prepayment.h"

#include <QLocale>

namespace zadu {

QString integrationMode(Gateway &db, const QString &department)
{
    return readIntegrationMode(db, department);
}

CloseButtonDecision BtnOdemeAlClick(TFDM &dm, Rights &rights,
                                    const std::function<void()> &printCheck, EmptyCheck empty)
{
    CloseButtonDecision d;
    Gateway &db = dm.db();
    if (!rights.hasOperationRight(QStringLiteral("CEK KAPAT")))
        return d;
    if (!dm.hasCheck()) {
        if (dm.hooks.checkChanged)
            dm.hooks.checkChanged();
        return d;
    }
    // The save comes before the remaining tests because several of them query the database by the
    // check's number. When it fails, the close ends here.
    if (!dm.SaveCheck())
        return d;
    if (dm.lineCount() == 0) {
        // A prepayment taken on a check that lost its lines would be closed against a
        // total of 0 and never posted: the close stops and says so.
        if (const auto pre = loadPrepayment(db, dm.fisCounter()); pre && pre->sum() != 0) {
            db.ui().ShowError(
                QStringLiteral("Adisyonda ürün kalmadı ama %1 ara ödeme var; "
                               "ara ödeme kaybolmasın diye adisyon kapatılmadı. "
                               "Ara ödemeyi \"Ara Ödeme\" ile düzeltiniz.")
                    .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(pre->sum(), 'f', 2)));
            return d;
        }
        // A check left without lines (by a split, a cancelled payment, a waiter) is
        // closed at 0 only when the cashier agrees; the split's own close asks nothing.
        if (empty == EmptyCheck::Refuse
            && !db.ui().AskConfirm(
                QStringLiteral("Adisyonda Ürün Yok ; Boş Adisyon Kapatılsın mı ?")))
            return d;
    }
    // The warning concerns table mode without print-and-leave, and only a check whose KSAATI is
    // empty. Declining ends the close; agreeing prints and then continues with the tests below.
    const Session &login = dm.login();
    if (login.tableMode && !login.printAndLeave
        && db.ReadSetting(QStringLiteral("Adisyon"),
                          QStringLiteral("Adisyon yazdirmadan kapatilirsa uyar"),
                          QStringLiteral("0"))
            == QLatin1String("1")
        && dm.header().isNull(hdr::KSAATI)) {
        if (!db.ui().AskConfirm(
                QStringLiteral("Adisyon Yazdırılmadan Ödeme Alınamaz; Önce Adisyonu Yazdırmak İster misiniz ?")))
            return d;
        if (printCheck)
            printCheck();
    }
    // The setting defaults to "1", so a closed check is refused unless the setting says otherwise.
    // This refusal also unloads the check, which the others do not.
    if (db.ReadSetting(QStringLiteral("Odeme Al"), QStringLiteral("Kapanmis Cekte Odeme Tekrar Alinamaz"), QStringLiteral("1"))
            == QLatin1String("1")
        && dm.isClosed()) {
        db.ui().ShowPosMessage(QStringLiteral("Kapanmış Çekte Ödeme Alınamaz."), false, 20, QStringLiteral("red"));
        dm.UnloadCheck();
        return d;
    }
    const Record &h = dm.header();
    // Reached for a closed check only when the setting above allows paying it again. The folio
    // rows must match the check number, its day and its MKNO, and carry a FATID above 0.
    if (dm.isClosed() && !h.isNull(hdr::MKNO)
        && db.LookupInteger(
               QStringLiteral(
                   "SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND COALESCE(FATID, 0) > 0 "
                   "AND %1 = ? AND ILKKNO = ?")
                   .arg(db.dialect().dayOf(QStringLiteral("TARIH"))),
               {dm.fisCounter(),
                h.dateTime(hdr::TARIH).date().toString(QStringLiteral("yyyy-MM-dd")),
                h.num(hdr::MKNO)})
            > 0) {
        db.ui().ShowError(QStringLiteral("Adisyon faturalandığı için işlem yapılamaz."));
        return d;
    }
    dm.AdisyonToplamHesapla();

    const QString mode = integrationMode(db, login.department);
    const qint64 customer = dm.header().integer(hdr::MUSTERIID);
    if (customer > 0)
        d.preloadCardNo = db.LookupString(QStringLiteral("SELECT KARTNO FROM CARI WHERE CARIID = ?"), {customer});
    // A stay number of 0 or less leaves the room empty, but the decision still asks for the hotel
    // dialog.
    if (mode == QLatin1String("0")) {
        d.hotelMode = true;
        const double stay = dm.header().num(hdr::MKNO);
        if (stay > 0)
            d.preloadRoom = db.LookupString(QStringLiteral("SELECT ODANO FROM CIN WHERE KNO = ?"), {stay});
    }
    d.openDialog = true;
    return d;
}

} // namespace zadu
