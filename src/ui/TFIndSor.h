#pragma once

// "Ind Sor": the member lookup in the suite's guest cards. A name (letter keyboard) or a
// card number is searched with "Uye Sor" or Enter; "&İndirimi Adisyona Aktar" puts the
// chosen card's discount, name and guest id on the current check.

#include "check/checkdiscounts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QPushButton;

namespace zadu {

class TFIndSor : public QDialog
{
    Q_OBJECT
public:
    TFIndSor(CheckDiscounts &discounts, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return name_; }
    QLineEdit *cardField() const { return card_; }
    QTableWidget *list() const { return list_; }
    QPushButton *button(const QString &caption) const;
    void search();

private:
    CheckDiscounts &discounts_;
    QList<CheckDiscounts::Member> found_;
    QString lastName_, lastCard_;
    QLineEdit *name_ = nullptr;
    QLineEdit *card_ = nullptr;
    QTableWidget *list_ = nullptr;
};

} // namespace zadu
