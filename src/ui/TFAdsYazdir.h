#pragma once

// "Adisyonu Tekrar Yazdir": the reprint of a member's last check. The card is read or
// typed on the keypad; "&Tekrar Yazdır" (or Enter) prints and closes the dialog, any
// other outcome keeps it open with the card selected for the next try.

#include "printing/checkprint.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

namespace zadu {

class TFDM;

class TFAdsYazdir : public QDialog
{
    Q_OBJECT
public:
    TFAdsYazdir(CheckPrinting &checks, TFDM &dm, QWidget *parent = nullptr);

    QLineEdit *cardField() const { return card_; }
    QPushButton *key(const QString &text) const;
    void start(); // "&Tekrar Yazdır" / Enter
    CheckPrinting::ReprintResult lastResult() const { return last_; }

private:
    CheckPrinting &checks_;
    TFDM &dm_;
    QLineEdit *card_;
    QList<QPushButton *> keys_;
    CheckPrinting::ReprintResult last_ = CheckPrinting::ReprintResult::NoCheck;
};

} // namespace zadu
