#pragma once

// "Fiş Fatura Seçimi": invoice, fiscal receipt or neither after a fiscal close.

#include "payment/paymentservices.h"

#include <QDialog>

namespace zadu {

class TFFisFaturaSec : public QDialog
{
    Q_OBJECT
public:
    explicit TFFisFaturaSec(bool cancelShown, QWidget *parent = nullptr);
    ReceiptChoice choice() const { return choice_; }

private:
    ReceiptChoice choice_ = ReceiptChoice::Cancel;
};

} // namespace zadu
