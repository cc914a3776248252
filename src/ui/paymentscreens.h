#pragma once

// Binds the payment logic to the screens: the Qt dialogs behind PaymentDialogs, and
// the whole "&Kapat" road (checks of the close button, then the payment dialog).

#include "payment/closebutton.h"
#include "payment/paymentservices.h"

#include <functional>
#include <memory>

class QWidget;

namespace zadu {

class Rights;
class TFDM;
class Ui;

class QtPaymentDialogs : public PaymentDialogs
{
public:
    QtPaymentDialogs(Ui &ui, QWidget *parent)
        : ui_(ui)
        , parent_(parent)
    {
    }
    std::optional<QString> chooseCardType(const QList<CardType> &types) override;
    ReceiptChoice receiptOrInvoice(bool cancelShown) override;
    // "Fatura Bilgisi" on the current check; its password-guarded account update needs
    // rights (without them it is refused).
    bool invoiceDetails(TFDM &dm) override;
    Rights *rights = nullptr;

private:
    Ui &ui_;
    QWidget *parent_;
};

// "&Kapat": runs the close button's checks and, when they pass, the payment dialog
// modally. Returns true when the check was closed; *logoff is set when the cashier
// chose "&Yazdır && Çık". printCheck prints the check as "&Adisyon" does; empty as for
// BtnOdemeAlClick.
bool runPaymentDialog(TFDM &dm, Rights &rights, PaymentServices services, QWidget *parent,
                      const std::function<void()> &printCheck, bool *logoff = nullptr,
                      EmptyCheck empty = EmptyCheck::Refuse);

} // namespace zadu

namespace zadu {

class CheckPrinting;
class OrderDispatch;
class TFMain;
struct PaymentHookup;

// Joins the payment to the main window: "&Kapat" runs the payment dialog with the
// check printing and kitchen dispatch of the terminal, and the options get the prepayment
// (right "ON ODEME"), the till summary (right "KASA TOPLAM", also behind the main
// screen's "Kasa Hesap") and the customer accounts. The returned object owns the
// adapters; keep it as long as the window lives. logoff is called after "&Yazdır && Çık".
std::shared_ptr<PaymentHookup> connectPayment(TFMain &w, Rights &rights, CheckPrinting &printing, OrderDispatch &dispatch,
                                              std::function<void()> logoff = {});

} // namespace zadu
