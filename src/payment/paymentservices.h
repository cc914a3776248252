#pragma once

// What a close needs from outside the payment logic: the printed copies, the kitchen
// dispatch, the fiscal register and the small dialogs. The terminal binds them to the
// printing code and the Qt dialogs; tests script them. Every pointer may be null: the
// step it serves is then skipped.

#include <QList>
#include <QString>
#include <optional>

namespace zadu {

class TFDM;
class FiscalRegister;

class CheckPrinter
{
public:
    virtual ~CheckPrinter() = default;
    // The closing copy of the current (closed) check. Returns false and fills error when
    // the printer failed; the close stays and the copy can be printed again.
    virtual bool printFinal(TFDM &dm, QString *error) = 0;
    // The closing copy of a check whose close wrote the print-time totals, the printed
    // flags and YAZCOUNT itself (see wantsPrintTimeTotals); the copy writes nothing.
    virtual bool printClosingCopy(TFDM &dm, QString *error) { return printFinal(dm, error); }
    // True when printClosingCopy relies on the close for those values.
    virtual bool wantsPrintTimeTotals() const { return false; }
    // The interim copy of an open check ("&Ara Çıktı").
    virtual bool printInterim(TFDM &dm, QString *error) = 0;
    // A text document (the invoice) on the check printer.
    virtual bool printText(TFDM &dm, const QString &text, QString *error) = 0;
};

// Sends the unsent lines of the current check to the kitchen as "&Sipariş" does.
class OrderDispatcher
{
public:
    virtual ~OrderDispatcher() = default;
    virtual void sendOrders(TFDM &dm) = 0;
};

struct CardType
{
    QString code; // DEPART.KODU
    QString name; // DEPART.ADI
};

enum class ReceiptChoice { Invoice = 1, Receipt = 2, Cancel = 3 };

class PaymentDialogs
{
public:
    virtual ~PaymentDialogs() = default;
    // "Kredi Kartını Seçiniz": the chosen code, or nullopt when left without a choice.
    virtual std::optional<QString> chooseCardType(const QList<CardType> &types) = 0;
    // "Fiş Fatura Seçimi"; cancelShown says whether "&İptal" is offered.
    virtual ReceiptChoice receiptOrInvoice(bool cancelShown) = 0;
    // The invoice-details dialog; false when cancelled.
    virtual bool invoiceDetails(TFDM &dm) = 0;
};

struct PaymentServices
{
    CheckPrinter *printer = nullptr;
    OrderDispatcher *orders = nullptr;
    FiscalRegister *fiscal = nullptr;
    PaymentDialogs *dialogs = nullptr;
};

} // namespace zadu
