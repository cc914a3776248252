#pragma once

// "İndirim Tanımları": the discount definitions offered on this terminal, chosen for the
// current check with a reason of at least six letters ("İndirimi Seç"), or the chosen
// one removed ("İndirimi Sil"). The check is saved by either; the payment dialog puts
// the chosen definition onto the lines.

#include "check/checkdiscounts.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zadu {

class TFIndirimTanimlari : public QDialog
{
    Q_OBJECT
public:
    TFIndirimTanimlari(CheckDiscounts &discounts, QWidget *parent = nullptr);

    QListWidget *list() const { return list_; }
    QLineEdit *reasonField() const { return reason_; }
    QPushButton *button(const QString &caption) const;

private:
    CheckDiscounts &discounts_;
    QList<CheckDiscounts::Definition> defs_;
    QListWidget *list_ = nullptr;
    QLineEdit *reason_ = nullptr;
};

} // namespace zadu
