#include "deliveryscreens.h"

#include "TFGelenAramalar.h"
#include "TFMain.h"
#include "TFMusteriCari.h"
#include "TFPaketSiparis.h"
#include "TFSiparisDagitim.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "delivery/customerledger.h"

#include <QMenu>
#include <QMenuBar>

namespace zadu {

void OpenMusteriCari(Gateway &g, QWidget *parent)
{
    CustomerLedger ledger(g);
    TFMusteriCari d(g, ledger, parent);
    d.exec();
}

DeliveryScreens::DeliveryScreens(TFMain &w, Gateway &g)
    : w_(w)
    , g_(g)
    , orders_(g, w.dm())
    , trips_(g)
{
}

DeliveryScreens::~DeliveryScreens()
{
    delete screen_.data();
}

bool DeliveryScreens::ensureTables()
{
    if (tablesChecked_)
        return true;
    try {
        orders_.ensureTables();
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        g_.ui().ShowError(e.message());
        return false;
    }
    tablesChecked_ = true;
    return true;
}

void DeliveryScreens::addMenu(QMenuBar *bar)
{
    QMenu *m = bar->addMenu(QStringLiteral("Paket İşlemleri"));
    m->addAction(QStringLiteral("Paket Sipariş Al"), this, [this] { openOrderScreen(); });
    m->addAction(QStringLiteral("Paket Dağıtımları Yap"), this, [this] { openDistribution(); });
    m->addAction(QStringLiteral("Gelen Aramalar"), this, [this] { openCalls(); });
}

void DeliveryScreens::onCall(const QString &line, const QString &number, const QString &other)
{
    // A message of a call spins the event loop; a call arriving meanwhile waits its turn.
    pending_.append({line, number});
    if (busy_)
        return;
    busy_ = true;
    while (!pending_.isEmpty()) {
        const auto [l, n] = pending_.takeFirst();
        takeOneCall(l, n);
    }
    busy_ = false;
    (void)other;
}

void DeliveryScreens::takeOneCall(const QString &line, const QString &number)
{
    if (!ensureTables())
        return;
    try {
        const auto route = orders_.callArrives(number, bool(screen_));
        if (route == DeliveryOrders::CallRoute::Announce) {
            g_.ui().ShowPosMessage(orders_.announcement(number), false, 16, QStringLiteral("red"));
            return;
        }
    } catch (const SqlFailure &e) {
        // The call could not be logged: said, and the screen still opens for it.
        g_.ReportError(e.message());
        g_.ui().ShowStatus(e.message(), 0);
    }
    if (TFPaketSiparis *s = openOrderScreen())
        s->takeCall(line, number);
}

TFPaketSiparis *DeliveryScreens::openOrderScreen()
{
    if (screen_) {
        screen_->raise();
        screen_->activateWindow();
        return screen_;
    }
    if (!ensureTables())
        return nullptr;
    try {
        orders_.openDeliveryCheck();
    } catch (const OperationStopped &e) {
        g_.ui().ShowPosMessage(e.message(), false, 16, QStringLiteral("red"));
        return nullptr;
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        g_.ui().ShowError(e.message());
        return nullptr;
    }
    // The main screen works in the delivery department now.
    w_.DepAyarlari();
    w_.refreshCheck();
    auto *s = new TFPaketSiparis(g_, w_.dm(), orders_, &w_);
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->continued = [this] { afterScreen(); };
    s->cancelled = [this] { afterScreen(); };
    screen_ = s;
    s->show();
    return s;
}

void DeliveryScreens::afterScreen()
{
    w_.dm().MRPageDuzenle();
    w_.refreshCheck();
}

void DeliveryScreens::openDistribution()
{
    if (!ensureTables())
        return;
    TFSiparisDagitim d(g_, trips_, w_.session().waiter, &w_);
    d.exec();
}

void DeliveryScreens::openCalls()
{
    if (!ensureTables())
        return;
    TFGelenAramalar d(orders_, &w_);
    d.exec();
}

} // namespace zadu
