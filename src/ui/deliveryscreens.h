#pragma once

// The delivery screens on the main window: the "Paket İşlemleri" menu and the incoming
// calls. The terminal's composition root creates one DeliveryScreens when
// ("CallerID", "Caller ID Aktif", "0") is "1", connects the caller-ID device's calls to
// onCall and adds the menu each time the main menu is built.
//
// A call is logged first, whatever follows; then the open delivery screen, or a
// dine-in check being worked on, only gets the announcement, otherwise the delivery
// screen opens on a delivery check and takes the call.
//
// The caller-ID picture of the main screen is shown as long as this object lives and
// tells the state of the device; a call lights it until its delivery screen closes:
//
//   NoDevice (no modem on this terminal, or it could not be opened)
//   Ready --call--> Ringing --delivery screen closed / announcement seen--> Ready
//   Ready / Ringing --port lost--> Lost

#include "TFPaketSiparis.h"
#include "delivery/couriertrips.h"
#include "delivery/deliveryorders.h"

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

namespace zadu {

class Gateway;
class TFMain;

// "Müşteri Cari" as a modal screen; mayDeleteCheck is the right its check list asks
// before deleting an open check.
void OpenMusteriCari(Gateway &g, const std::function<bool()> &mayDeleteCheck, QWidget *parent);

class DeliveryScreens : public QObject
{
    Q_OBJECT
public:
    DeliveryScreens(TFMain &w, Gateway &g);
    ~DeliveryScreens() override;

    enum class DeviceState { NoDevice, Ready, Ringing, Lost };
    // The device's state on the caller-ID picture; text is its tool tip.
    void setDeviceState(DeviceState state, const QString &text);
    DeviceState deviceState() const { return state_; }

    void addMenu(QMenuBar *bar);
    // An incoming call (from the device).
    void onCall(const QString &line, const QString &number, const QString &otherText);
    // "Paket Sipariş Al": the screen on the delivery check (opened when needed). Null
    // when it could not open (the reason was shown).
    TFPaketSiparis *openOrderScreen();
    void openDistribution();
    void openCalls();
    // The open delivery screen, or null.
    TFPaketSiparis *orderScreen() const { return screen_.data(); }
    DeliveryOrders &orders() { return orders_; }

private:
    bool ensureTables();
    void takeOneCall(const QString &line, const QString &number);
    QList<std::pair<QString, QString>> pending_;
    bool busy_ = false;
    void afterScreen();
    TFMain &w_;
    Gateway &g_;
    DeliveryOrders orders_;
    CourierTrips trips_;
    QPointer<TFPaketSiparis> screen_;
    bool tablesChecked_ = false;
    DeviceState state_ = DeviceState::NoDevice;
    QString deviceText_;
};

} // namespace zadu
