#pragma once

// "İndirim Menüsü": the check discount and service of the current check, with preset
// rates, the amounts, the explanation, letter and digit keypads and the per-person
// calculator ("Hesapla"). Every change goes through the header validators of the check
// module, so the maximum rate and the totals follow at once.
//
// "İndirimi &Uygula" keeps the changes in the working check (saved with it); "&Vazgeç"
// (or Esc) puts the header back as it was when the menu opened.

#include <QDialog>

#include "check/record.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class CheckDiscounts;
class TFDM;

class TFIndirimMenusu : public QDialog
{
    Q_OBJECT
public:
    TFIndirimMenusu(TFDM &dm, CheckDiscounts &discounts, QWidget *parent = nullptr);

    QComboBox *rateField() const { return rate_; }
    QComboBox *serviceField() const { return service_; }
    QLineEdit *discountAmountField() const { return discountAmount_; }
    QLineEdit *explanationField() const { return explanation_; }
    QLineEdit *personsField() const { return persons_; }
    QComboBox *personRateField() const { return personRate_; }
    QPushButton *button(const QString &caption) const;

    void reject() override;

private:
    void refresh();
    void keyTouched(const QString &key);

    TFDM &dm_;
    CheckDiscounts &discounts_;
    Record saved_;
    bool closing_ = false;
    QComboBox *rate_ = nullptr;
    QComboBox *service_ = nullptr;
    QLineEdit *serviceAmount_ = nullptr;
    QLineEdit *discountAmount_ = nullptr;
    QLabel *lineTotal_ = nullptr;
    QLabel *netTotal_ = nullptr;
    QLineEdit *explanation_ = nullptr;
    QLineEdit *persons_ = nullptr;
    QLabel *checkPersons_ = nullptr;
    QComboBox *personRate_ = nullptr;
};

} // namespace zadu
