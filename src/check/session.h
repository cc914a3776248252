#pragma once

// What the check code needs from the login side and from the screens, as small
// interfaces, so that the logic can be driven by tests and by the real terminal alike.

#include "login/session.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zadu {

class TFDM;

// Operation rights and named passwords. The login library implements it; every call
// may ask the user something (a password override) through the Ui.
class Rights
{
public:
    virtual ~Rights() = default;
    // HasOperationRight: true when the logged-in user may run the operation.
    virtual bool hasOperationRight(const QString &operation) = 0;
    // AskNamedPassword: asks the password kept in ("Sistem", name); true when it
    // matches or when that setting is empty.
    virtual bool askNamedPassword(const QString &name) = 0;
};

// Grants everything; for tools that run without a login.
class AllowAllRights : public Rights
{
public:
    bool hasOperationRight(const QString &) override { return true; }
    bool askNamedPassword(const QString &) override { return true; }
};

// The pages of the main screen.
enum class MainPage { Tables = 0, Menu = 1, Waiters = 2 };

// The line-cancel dialog "Satır Sil" answers with one of its two actions.
enum class LineCancelKind { Iptal, Zayii };

// The dialogs of the line operations. The terminal implements them with the Qt dialogs
// of src/ui; tests script them. A dialog that validates what is typed calls `apply`
// for each try: apply shows its own refusal and returns true when the dialog may close.
class CheckDialogs
{
public:
    virtual ~CheckDialogs() = default;

    // "Satır Sil": product name, the line's quantity, the reasons (empty list = the
    // reason box is hidden). apply(kind, quantity, reason) runs "&İptal" or "&Zayii".
    // Returns false when the user chose "&Vazgeç".
    virtual bool lineCancel(const QString &productName, double quantity, const QStringList &reasons,
                            const std::function<bool(LineCancelKind, double, const QString &)> &apply)
        = 0;
    // "İade": the returned quantity with a digit keypad; apply(text) validates and adds.
    virtual bool returnQuantity(const QString &productName, double lineQuantity,
                                const std::function<bool(const QString &)> &apply)
        = 0;
    // "İkram": the quantity to give away, starting at the line's whole quantity.
    virtual bool complimentaryQuantity(const QString &productName, int lineQuantity,
                                       const std::function<bool(const QString &)> &apply)
        = 0;
    // "Fiyat" ("Birim Fiyat Değiştir"): the new unit price; apply(text) on "Fiyati &Değiştir".
    virtual bool unitPrice(const QString &productName, double currentPrice,
                           const std::function<bool(const QString &)> &apply)
        = 0;
    // "İptal Sebebi" (TFIptal): one of the reasons, or nullopt when cancelled.
    virtual std::optional<QString> cancelReason(const QStringList &reasons) = 0;
    // "Ek": the extra-request dialog on the current line of dm. It may not close while
    // TFDM::extraRequestsMayClose() is false.
    virtual void extraRequests(TFDM &dm) = 0;
    // "Adisyon No Ver" (TFANoVer): names the current check of dm (TFDM::setCheckName on
    // "ANo ya Yaz"). True when the name was written.
    virtual bool checkName(TFDM &dm) = 0;
};

// The payment side of cancelling a closed check: opens the room-charge payment dialog
// in its pay-and-print mode on the cancelling check that dm holds. creditLimit is set
// when the check is not a sale (TUR other than "SATIS"). Implemented by the payment code.
class CancelPayment
{
public:
    virtual ~CancelPayment() = default;
    virtual void payAndPrint(TFDM &dm, const QString &cardType, std::optional<double> creditLimit) = 0;
};

// Notifications to the main screen. All optional.
struct CheckHooks
{
    std::function<void(MainPage)> pageChanged; // MRPageDuzenle and the openers
    std::function<void()> redrawTableMap;
    std::function<void()> checkChanged;       // header or lines changed: refresh the view
    std::function<void()> showTouchLogin;     // no department chosen yet
    std::function<void(bool)> happyHourLabel; // "Happy Hour Devrede"
    // Inside FisNoVer's transaction, after the closed check is written (loyalty on); it
    // may throw SqlFailure or OperationStopped, which makes the close fail.
    std::function<void()> bookLoyaltyPoints;
};

} // namespace zadu
