#pragma once

// The dialogs of the current check's line operations and lifecycle, each in its own file:
//   TFSatirSil  "Satır Sil"        cancel or waste a sent line, with a reason
//   TFAdetGir   "İade" / "İkram" / "Birim Fiyat Değiştir"   a number on a digit keypad
//   TFIptal     "İptal Sebebi"     the reason for cancelling a closed check
//   TFANoVer    "Adisyon No Ver"   the check's name and order serial number
//   TFEk        "Ek"               extra requests of the current line
// Here: QtCheckDialogs, which opens them for the check logic (TFDM::dialogs);
// QtCancelPayment, the payment step of a closed check's cancel; connectCheckScreens,
// which joins them and the options that print a check to the main window.

#include "check/session.h"
#include "check/tfdm.h"
#include "payment/paymentservices.h"
#include "payment/printingbridge.h"

#include <QDialog>
#include <memory>

namespace zadu {

class QtCheckDialogs : public CheckDialogs
{
public:
    QtCheckDialogs(TFDM &dm, QWidget *parent = nullptr)
        : dm_(dm)
        , parent_(parent)
    {
    }
    bool
    lineCancel(const QString &productName, double quantity, const QStringList &reasons,
               const std::function<bool(LineCancelKind, double, const QString &)> &apply) override;
    bool returnQuantity(const QString &productName, double lineQuantity,
                        const std::function<bool(const QString &)> &apply) override;
    bool complimentaryQuantity(const QString &productName, int lineQuantity,
                               const std::function<bool(const QString &)> &apply) override;
    bool unitPrice(const QString &productName, double currentPrice,
                   const std::function<bool(const QString &)> &apply) override;
    std::optional<QString> cancelReason(const QStringList &reasons) override;
    void extraRequests(TFDM &dm) override;
    bool checkName(TFDM &dm) override;

private:
    TFDM &dm_;
    QWidget *parent_;
};

// The payment step of a closed check's cancel. The cancelling check carries the negated
// payments of the cancelled one; it is closed through the payment's own close
// (PaymentSession::OdemeAlveYazdir: postings, closing copy) without showing the dialog.
// When that close stops, the payment dialog opens on the cancelling check, so that the
// cashier sees why and finishes it there.
class QtCancelPayment : public CancelPayment
{
public:
    QtCancelPayment(Rights &rights, PaymentServices services, QWidget *parent)
        : rights_(rights)
        , services_(services)
        , parent_(parent)
    {
    }
    void payAndPrint(TFDM &dm, const QString &cardType, std::optional<double> creditLimit) override;

private:
    Rights &rights_;
    PaymentServices services_;
    QWidget *parent_;
};

class TFMain;

// What connectCheckScreens gives the main window, owned for the window's life.
struct CheckScreens
{
    CheckScreens(TFDM &dm, Rights &rights, CheckPrinting &printing, OrderDispatch &dispatch,
                 QWidget *parent);
    PrintingCheckPrinter printer;
    DispatchOrders orders;
    QtCheckDialogs dialogs;
    QtCancelPayment cancelPayment;
};

// Joins the check's dialogs to the main window (its line operations, "Adisyon No Yaz"
// and the payment step of "Kapalı Çek İptal") and adds the options that print or
// invoice a closed or current check: "Kap. Çek Yaz" (right "KAPALI CEK YAZDIR"),
// "Baştan Yazdır" ("BASTAN YAZDIR") and "Fatura" ("FATURA YAZDIR" in the second
// dialog). The result must live as long as the window.
std::unique_ptr<CheckScreens> connectCheckScreens(TFMain &w, Rights &rights,
                                                  CheckPrinting &printing, OrderDispatch &dispatch);

} // namespace zadu
