#pragma once

// "Paket Sipariş Alma": the delivery order screen. It opens on the terminal's delivery
// check (DeliveryOrders::openDeliveryCheck has stored it on a free PAKET table), takes
// calls, shows the customer's earlier orders and stores the address. It is not modal:
// the main screen stays usable, and a call while it is open is only announced.
//
// The fields edit the check's header in memory; "&Siparişe Devam" saves it and closes,
// "&Vazgeç" drops the edits and puts the check away. Either way continued / cancelled
// tells the owner, which refreshes the main screen.

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zadu {

class DeliveryOrders;
class Gateway;
class TFDM;

class TFPaketSiparis : public QDialog
{
    Q_OBJECT
public:
    TFPaketSiparis(Gateway &g, TFDM &dm, DeliveryOrders &orders, QWidget *parent = nullptr);

    // The screen takes a call (status panel, the check's customer).
    void takeCall(const QString &line, const QString &number);
    // The fields again from the check's header.
    void showHeader();

    std::function<void()> continued;
    std::function<void()> cancelled;

    QLabel *statusPanel() const { return status_; }
    QLabel *resultLabel() const { return result_; }
    QLineEdit *field(const QString &column) const;
    QComboBox *notes() const { return notes_; }
    QTableWidget *history() const { return history_; }

    // Esc: as closing the window, "&Vazgeç" (a dialog would only hide itself and stay
    // open to its owner with the check undecided).
    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void fillLastOrders();
    void fillMostOrdered();
    void addSelected();
    void pickAccount();
    void finish(bool keep);
    void run(const std::function<void()> &fn);

    Gateway &g_;
    TFDM &dm_;
    DeliveryOrders &orders_;
    QLabel *status_ = nullptr;
    QLabel *table_ = nullptr;
    QLabel *customer_ = nullptr;
    QLabel *result_ = nullptr;
    QList<std::pair<QString, QLineEdit *>> fields_;
    QComboBox *notes_ = nullptr;
    QTableWidget *history_ = nullptr;
    bool finished_ = false;
    bool loading_ = false; // the fields are being filled from the header
};

} // namespace zadu
