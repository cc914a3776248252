#pragma once

// "Gelen Aramalar": the call log, newest first, with the name and first address line of
// the account whose code is the calling number.

#include <QDialog>

class QTableWidget;

namespace zadu {

class DeliveryOrders;

class TFGelenAramalar : public QDialog
{
    Q_OBJECT
public:
    TFGelenAramalar(DeliveryOrders &orders, QWidget *parent = nullptr);
    QTableWidget *list() const { return list_; }
    void refresh();

private:
    DeliveryOrders &orders_;
    QTableWidget *list_ = nullptr;
};

} // namespace zadu
