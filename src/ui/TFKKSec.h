#pragma once

// "Kredi Kartını Seçiniz": the card types as a grid of 4 columns by 6 rows. "&Kaydet"
// asks the cashier to confirm the type; OK chooses it and closes, cancel stays.

#include "payment/paymentservices.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;

namespace zadu {

class Ui;

class TFKKSec : public QDialog
{
    Q_OBJECT
public:
    TFKKSec(const QList<CardType> &types, Ui &ui, QWidget *parent = nullptr);
    QString chosenCode() const { return chosen_; }
    QList<QAbstractButton *> typeButtons() const;
    // "&Kaydet" with the marked type.
    void save();

private:
    QList<CardType> types_;
    Ui &ui_;
    QButtonGroup *group_;
    QString chosen_;
};

} // namespace zadu
