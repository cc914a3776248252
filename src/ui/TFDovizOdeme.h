#pragma once

// "Dövizli Ödeme": the cash part of the current check in a foreign currency. The
// currency tabs choose the rate (DovizHesapla); the amount handed over in that currency
// shows the change in local money. "&Ödeme Al" stores the check's edits, "&Vazgeç"
// drops them. The keypad writes only into the amount field.

#include "payment/paymentsession.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace zadu {

class KeypadEntry;

class TFDovizOdeme : public QDialog
{
    Q_OBJECT
public:
    explicit TFDovizOdeme(PaymentSession &session, QWidget *parent = nullptr);

    QTabBar *currencyTabs() const { return currencies_; }
    QLineEdit *amountField() const { return amount_; }
    QLabel *changeLabel() const { return change_; }
    // "Nakit", "K.Kartı", "Ticket", "Açık", "Toplam" in the chosen currency.
    QLabel *valueLabel(const QString &caption) const;
    QLabel *unitLabel(int row) const { return units_.value(row); }
    QPushButton *button(const QString &objectName) const;

private:
    void recompute();
    void key(const QString &k);
    void showChange();
    // Reads the amount field into DOVIZTOPLAM and shows it formatted; false (with the
    // refusal shown) when it holds no amount.
    bool readAmount();

    PaymentSession &s_;
    QTabBar *currencies_ = nullptr;
    QLineEdit *amount_ = nullptr;
    KeypadEntry *entry_ = nullptr;
    bool reading_ = false;
    QLabel *change_ = nullptr;
    QList<QLabel *> values_, units_;
    QStringList captions_;
};

} // namespace zadu
