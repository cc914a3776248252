#pragma once

// "Kontür Takip": the prepaid-credit ledger. The grid lists every row; the form below
// enters a new row (or changes the selected one): "Oda No" or "Kart No" finds the stay,
// "Hizmet" the service; "Önceki Kontür" and "Son Durum" follow the stay, the service and
// the amounts. "&Kaydet" saves through PrepaidCredit, which refuses a row without stay
// or without a positive amount (the row stays in the form).

#include "loyalty/prepaidcredit.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zadu {

class TFKonturTakip : public QDialog
{
    Q_OBJECT
public:
    TFKonturTakip(PrepaidCredit &credit, QString user, QWidget *parent = nullptr);

    QTableWidget *grid() const { return grid_; }
    QLineEdit *roomField() const { return room_; }
    QLineEdit *cardField() const { return card_; }
    QComboBox *serviceBox() const { return service_; }
    QLineEdit *loadedField() const { return loaded_; }
    QLineEdit *usedField() const { return used_; }
    QLabel *previousLabel() const { return previous_; }
    QLabel *remainingLabel() const { return remaining_; }
    QLabel *nameLabel() const { return name_; }
    const CreditEntry &entry() const { return entry_; }

    void newEntry();
    bool save();
    void reload();

private:
    void roomEntered();
    void cardEntered();
    void amountsChanged();
    void showEntry();

    PrepaidCredit &credit_;
    QString user_;
    CreditEntry entry_;
    QTableWidget *grid_ = nullptr;
    QLineEdit *room_ = nullptr, *card_ = nullptr, *loaded_ = nullptr, *used_ = nullptr,
              *note_ = nullptr;
    QComboBox *service_ = nullptr;
    QLabel *previous_ = nullptr, *remaining_ = nullptr, *name_ = nullptr, *extra_ = nullptr;
};

} // namespace zadu
