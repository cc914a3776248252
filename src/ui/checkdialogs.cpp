/*
 * Shows the check's questions as modal dialogs, carries out the payment step of a cancel, and
 * connects both to the main window. QtCheckDialogs turns the outcome of a dialog into a return
 * value, and QtCancelPayment decides between a room close and a payment session. CheckScreens
 * holds them together with the printing and order adapters they use. connectCheckScreens() hands
 * the window pointers into that object, so the caller must keep the returned owner alive as long
 * as the window can use them.
 */
#include "checkdialogs.h"

#include "TFANoVer.h"
#include "TFAdetGir.h"
#include "TFEk.h"
#include "TFIptal.h"
#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "TFSatirSil.h"
#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "payment/closebutton.h"
#include "payment/paymentsession.h"
#include "payment/roomcharge.h"
#include "printing/checkprint.h"
#include "touchwidgets.h"

#include <QDesktopServices>
#include <QUrl>

namespace zadu {

// ---- QtCheckDialogs ------------------------------------------------------------------------

bool QtCheckDialogs::lineCancel(
    const QString &productName, double quantity, const QStringList &reasons,
    const std::function<bool(LineCancelKind, double, const QString &)> &apply)
{
    // apply is passed into the dialog, not called here; the return value tells only whether the
    // dialog was accepted.
    TFSatirSil d(dm_, productName, quantity, reasons, apply, parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtCheckDialogs::returnQuantity(const QString &productName, double,
                                    const std::function<bool(const QString &)> &apply)
{
    // The quantity is not used: an empty text goes where complimentaryQuantity() passes the line's
    // quantity and unitPrice() the current price.
    TFAdetGir d(QStringLiteral("İade"), productName, QString(), QStringLiteral("&İade Et"), apply,
                parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtCheckDialogs::complimentaryQuantity(const QString &productName, int lineQuantity,
                                           const std::function<bool(const QString &)> &apply)
{
    TFAdetGir d(QStringLiteral("İkram"), productName, QString::number(lineQuantity),
                QStringLiteral("İkram &Et"), apply, parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtCheckDialogs::unitPrice(const QString &productName, double currentPrice,
                               const std::function<bool(const QString &)> &apply)
{
    // The price is written with the check's own separator, so 12.5 appears as "12,5" when that is
    // a comma.
    TFAdetGir d(QStringLiteral("Birim Fiyat Değiştir"), productName,
                numberText(currentPrice, dm_.decimalSeparator), QStringLiteral("Fiyati &Değiştir"),
                apply, parent_);
    return d.exec() == QDialog::Accepted;
}

std::optional<QString> QtCheckDialogs::cancelReason(const QStringList &reasons)
{
    TFIptal d(reasons, parent_);
    // nullopt means the dialog was dismissed, which keeps it apart from an accepted dialog whose
    // reason is empty.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.reason();
}

void QtCheckDialogs::extraRequests(TFDM &dm)
{
    TFEk d(dm, parent_);
    d.exec();
}

bool QtCheckDialogs::checkName(TFDM &dm)
{
    TFANoVer d(dm, parent_);
    return d.exec() == QDialog::Accepted;
}

// ---- the payment step of a closed check's cancel --------------------------------------

void QtCancelPayment::payAndPrint(TFDM &dm, const QString &cardType,
                                  std::optional<double> creditLimit)
{
    // Hotel mode: the room close on the cancelling check, without a dialog (the room
    // dialog would put the whole amount on the folio again). When it stops, the cashier
    // has seen why and the cancelling check stays open.
    if (integrationMode(dm.db(), dm.login().department) == QLatin1String("0")) {
        RoomCharge(dm, rights_, services_).closeCancelling(cardType, creditLimit);
        return;
    }
    // The credit limit serves the hotel room payment; the restaurant close checks an
    // account's limit itself ("Harcama Limitini Kontrol Et").
    PaymentSession session(dm, rights_, services_);
    // Set before the close below, so that the session already knows the card type when it pays.
    session.setChosenCardType(cardType);
    // The close is tried only after sumCheck() succeeds. When both succeed, the payment is
    // finished without a dialog.
    if (session.sumCheck() && session.OdemeAlveYazdir())
        return;
    // A failed attempt can end with no check loaded, and then there is nothing left to pay.
    if (!dm.hasCheck())
        return;
    // The dialog continues with the same session, including the card type chosen above.
    TFKarttanOdemeAl dialog(session, QString(), parent_);
    dialog.exec();
}

// ---- the main window's check screens ---------------------------------------------------

CheckScreens::CheckScreens(TFDM &dm, Rights &rights, CheckPrinting &printing,
                           OrderDispatch &dispatch, QWidget *parent)
    : printer(printing)
    , orders(dispatch)
    , dialogs(dm, parent)
    , cancelPayment(rights, PaymentServices {&printer, &orders, nullptr, nullptr}, parent)
{
}

std::unique_ptr<CheckScreens> connectCheckScreens(TFMain &w, Rights &rights,
                                                  CheckPrinting &printing, OrderDispatch &dispatch)
{
    TFDM &dm = w.dm();
    // The object lives on the heap because cancelPayment holds the addresses of its neighbours
    // printer and orders. Passing the unique_ptr on leaves those addresses valid.
    auto screens = std::make_unique<CheckScreens>(dm, rights, printing, dispatch, &w);
    CheckScreens *p = screens.get();
    w.setCheckDialogs(&p->dialogs, &p->cancelPayment);
    // The check is unloaded first so that the redraw shows the window without it. The options run
    // long after this function has returned, so they capture putAway, reprintClosed and p by copy.
    auto putAway = [&w, &dm] {
        dm.UnloadCheck();
        dm.MRPageDuzenle();
        w.refreshCheck();
    };
    // A closed check printed again as its closing copy was (the reprint of check printing).
    auto reprintClosed = [&dm, &printing, putAway] {
        dm.FisNoVer(); // nothing on a closed check: it keeps its receipt number
        printing.PrintCheck(dm, CheckPrintKind::Final);
        putAway();
    };
    w.addOption(QStringLiteral("Kap. Çek Ya&z"), QStringLiteral("Kap. Çek &Yaz"),
                QStringLiteral("KAPALI CEK YAZDIR"), [&w, reprintClosed] {
                    // Nothing is printed or unloaded when no closed check is picked.
                    if (w.pickClosedCheck())
                        reprintClosed();
                });
    // The whole check again from its first line, the lines of an earlier bill included.
    w.addOption(QStringLiteral("Ba&ştan Yazdır"), QStringLiteral("Ba&ştan Yazdır"),
                QStringLiteral("BASTAN YAZDIR"), [&w, &dm, &printing, reprintClosed] {
                    // Three cases: no check gives only the message, a closed one is printed as a
                    // final copy and put away, and an open one gets an interim print and stays
                    // loaded.
                    if (!dm.hasCheck()) {
                        dm.db().ui().ShowPosMessage(QStringLiteral("Dolu Bir Masayı Seçiniz"),
                                                    false, 16, QStringLiteral("red"));
                        return;
                    }
                    if (dm.isClosed()) {
                        reprintClosed();
                        return;
                    }
                    printing.PrintCheck(dm, CheckPrintKind::Interim);
                    w.refreshCheck();
                });
    auto invoice = [&w, &dm, &rights, p, putAway] {
        if (!w.pickClosedCheck())
            return;
        // Only the printer is supplied, since this session serves just to compose the invoice
        // text.
        PaymentSession session(dm, rights,
                               PaymentServices {&p->printer, nullptr, nullptr, nullptr});
        // The text is composed while the picked check is loaded; printText() needs the check as
        // well, so putAway() has to come last.
        const QString text = session.invoiceText();
        dm.db().ui().ShowPosMessage(
            QStringLiteral("Fatura Yazdırılacaktır ; Lütfen Faturayı Yazıcıya Takınız "), false, 16,
            QStringLiteral("maroon"));
        QString error;
        // A print error is shown, but the check is put away all the same.
        if (!p->printer.printText(dm, text, &error))
            dm.db().ui().ShowError(error);
        putAway();
    };
    // The same work is registered twice, once for each caption; only the second entry names the
    // right "FATURA YAZDIR".
    w.addOption(QStringLiteral("&Fatura"), QString(), QString(), invoice);
    w.addOption(QString(), QStringLiteral("&Fatura Kes"), QStringLiteral("FATURA YAZDIR"), invoice);
    return screens;
}

} // namespace zadu
