#pragma once

// The delivery screens on the main window: the "Paket İşlemleri" menu and the incoming
// calls. The terminal's composition root creates one DeliveryScreens when
// ("CallerID", "Caller ID Aktif", "0") is "1", connects the caller-ID device's calls to
// onCall and adds the menu each time the main menu is built.
//
// A call is logged first, whatever follows; then the open delivery screen, or a
// dine-in check being worked on, only gets the announcement, otherwise the delivery
// screen opens on a delivery check and takes the call.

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

// "Müşteri Cari" as a modal screen.
void OpenMusteriCari(Gateway &g, QWidget *parent);

class DeliveryScreens : public QObject
{
    Q_OBJECT
public:
    DeliveryScreens(TFMain &w, Gateway &g);
    ~DeliveryScreens() override;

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
};

} // namespace zadu
