/*
 * Runs the delivery side of the main window: its menu, the order screen, the distribution and call
 * lists, and the caller-ID picture. A call enters through onCall, waits in a queue and is then
 * either announced or handed to the order screen, which is opened if needed. At most one order
 * screen is open at a time, tracked by a guarded pointer that clears itself when the screen is
 * deleted. Each way into a screen first passes ensureTables, and closing the order screen puts out
 * a ringing picture and refreshes the main check.
 */
#include "deliveryscreens.h"

#include "TFGelenAramalar.h"
#include "TFMain.h"
#include "TFMusteriCari.h"
#include "TFPaketSiparis.h"
#include "TFSiparisDagitim.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "delivery/customerledger.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>

namespace zadu {

namespace {

// A telephone handset: green while the device listens, red with sound waves while a
// call waits, grey (crossed when the line was lost) without a device.
QPixmap callerIdPixmap(DeliveryScreens::DeviceState state)
{
    using S = DeliveryScreens::DeviceState;
    // The handset fills the left part up to x = 25; the strip to its right is left free for the
    // sound waves.
    QPixmap pm(34, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = state == S::Ready ? QColor(0x2e7d32)
        : state == S::Ringing          ? QColor(0xc62828)
                                       : QColor(0x90a4ae);
    QPainterPath handset;
    handset.moveTo(3, 9);
    handset.cubicTo(3, 3, 25, 3, 25, 9);
    handset.lineTo(25, 12);
    handset.lineTo(19, 12);
    handset.lineTo(18, 9);
    handset.cubicTo(15, 8, 13, 8, 10, 9);
    handset.lineTo(9, 12);
    handset.lineTo(3, 12);
    handset.closeSubpath();
    p.setPen(QPen(c.darker(130), 1));
    p.setBrush(c);
    p.drawPath(handset);
    p.drawRoundedRect(QRectF(6, 14, 16, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 19.5), 3, 3);
    if (state == S::Ringing) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.6));
        // Qt counts arc angles in sixteenths of a degree: starting at -60 and spanning 120 degrees
        // centres the arc on the right-hand side, so the waves open away from the handset.
        p.drawArc(QRectF(24, 12, 6, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(24, 9, 10, 16), -60 * 16, 120 * 16);
    } else if (state == S::Lost) {
        p.setPen(QPen(QColor(0xc62828), 2.2));
        p.drawLine(4, 25, 27, 3);
    }
    return pm;
}

} // namespace

void OpenMusteriCari(Gateway &g, const std::function<bool()> &mayDeleteCheck, QWidget *parent)
{
    // Declared before the dialog, which uses it, so that it is destroyed after it.
    CustomerLedger ledger(g);
    TFMusteriCari d(g, ledger, mayDeleteCheck, parent);
    d.exec();
}

DeliveryScreens::DeliveryScreens(TFMain &w, Gateway &g)
    : w_(w)
    , g_(g)
    , orders_(g, w.dm())
    , trips_(g)
{
    setDeviceState(DeviceState::NoDevice, QStringLiteral("CallerID Cihazı Bağlı Değil"));
}

DeliveryScreens::~DeliveryScreens()
{
    // The screen works with orders_ and its callbacks capture this object, so it has to go before
    // the members do. If it is already gone the guarded pointer is null and the delete does
    // nothing.
    delete screen_.data();
    w_.callerIdPicture()->hide();
}

void DeliveryScreens::setDeviceState(DeviceState state, const QString &text)
{
    state_ = state;
    // The text of a call is temporary. deviceText_ keeps the last text of the device itself, which
    // is put back when the ringing ends.
    if (state != DeviceState::Ringing)
        deviceText_ = text;
    QLabel *pic = w_.callerIdPicture();
    pic->setPixmap(callerIdPixmap(state));
    pic->setToolTip(text);
    // Indexed by the enum value, so the order must follow DeviceState.
    static const char *const names[] = {"noDevice", "ready", "ringing", "lost"};
    pic->setProperty("callerIdState", QString::fromLatin1(names[int(state)]));
    pic->show();
}

bool DeliveryScreens::ensureTables()
{
    // Remembered only after a success: a failed attempt is shown and tried again at the next use.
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
    // Example: while the message of call A is open, call B comes in through the event loop, is
    // queued and returns here. The loop of the outer call takes B once A is done, so calls are
    // handled one after the other in order of arrival.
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
    // Kept so that an announced call can put the picture back as it was. A lost line is not
    // overwritten by ringing, since that state has to stay visible.
    const DeviceState before = state_;
    if (state_ != DeviceState::Lost)
        setDeviceState(DeviceState::Ringing,
                       QStringLiteral("Gelen Arama : ") + line + QStringLiteral(" : ") + number);
    try {
        const auto route = orders_.callArrives(number, bool(screen_));
        if (route == DeliveryOrders::CallRoute::Announce) {
            g_.ui().ShowPosMessage(orders_.announcement(number), false, 16, QStringLiteral("red"));
            // Seen: the picture stays lit only while this call's own screen is open.
            if (!screen_)
                setDeviceState(before == DeviceState::Ringing ? DeviceState::Ready : before,
                               deviceText_);
            return;
        }
    } catch (const SqlFailure &e) {
        // The call could not be logged: said, and the screen still opens for it.
        g_.ReportError(e.message());
        g_.ui().ShowStatus(e.message(), 0);
    }
    // An order screen that is already open is reused. Without one, nothing would ever end the
    // ringing, so it is ended here.
    if (TFPaketSiparis *s = openOrderScreen())
        s->takeCall(line, number);
    else if (state_ == DeviceState::Ringing)
        setDeviceState(DeviceState::Ready, deviceText_);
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
        // Must succeed before the screen is built, as the screen works on this check. A stopped
        // operation is a message to the user and is not logged; a database failure is logged and
        // shown.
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
    // Closing deletes the screen, which empties screen_; the next call to this method then builds
    // a new one.
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->continued = [this] { afterScreen(); };
    s->cancelled = [this] { afterScreen(); };
    screen_ = s;
    s->show();
    return s;
}

void DeliveryScreens::afterScreen()
{
    // Only ringing is ended; a line lost while the screen was open keeps its state.
    if (state_ == DeviceState::Ringing)
        setDeviceState(DeviceState::Ready, deviceText_);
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
