// Joins order dispatch and check printing to the main window.
#include "TFMain.h"
#include "TFMasaMap.h"
#include "TFSiparis.h"
#include "pagelayout.h"
#include "screenhelpers.h"

#include "db/errors.h"
#include "db/gateway.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace zadu {

TerminalDispatch::TerminalDispatch(Gateway &db, Printing &printing)
    : queue(db)
    , checks(db, queue, printing)
    , dispatch(db, queue, checks, printing)
    , server(db, queue, checks)
{
}

TerminalDispatch::~TerminalDispatch()
{
    // The connected lambda holds a plain pointer to this object while the connection belongs to
    // the window, so it would otherwise outlive what it points to.
    QObject::disconnect(departmentConnection);
}

namespace {

// A user action ends at the window: its stop message is shown there.
void guarded(Gateway &db, const std::function<void()> &fn)
{
    runShowingErrors(db, fn, StopShown::PosMessage, SqlShown::PassedOn);
}

// The small printer picture of print-server mode; dimmed while a scan prints.
QPixmap printerPixmap(bool lit)
{
    QPixmap pm(30, 26);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = lit ? QColor(0x1565c0) : QColor(0x90a4ae);
    p.setPen(QPen(body.darker(130), 1));
    // Drawing order matters: the body covers the lower edge of the first sheet, and the printed
    // page is then laid over the body.
    p.setBrush(Qt::white);
    p.drawRect(8, 1, 14, 9);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 8.5, 27, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(8, 15, 14, 10);
    p.setPen(QPen(body, 1));
    p.drawLine(10, 19, 20, 19);
    p.drawLine(10, 22, 18, 22);
    return pm;
}

} // namespace

std::unique_ptr<TerminalDispatch> connectDispatch(TFMain &w, Gateway &db, Rights &rights, Printing &printing)
{
    auto d = std::make_unique<TerminalDispatch>(db, printing);
    TerminalDispatch *p = d.get();
    TFDM &dm = w.dm();

    w.setActionHandler(TFMain::Action::Siparis, [&db, &dm, &rights, p] {
        guarded(db, [&] { p->dispatch.SiparisButton(dm, rights); });
    });
    // The window holds each button disabled while its work runs.
    w.setActionHandler(TFMain::Action::Adisyon, [&db, &dm, &rights, p] {
        guarded(db, [&] { p->dispatch.AdisyonButton(dm, rights); });
    });
    w.setActionHandler(TFMain::Action::Paket, [&db, &dm, p] { guarded(db, [&] { p->dispatch.FireOrPackage(dm); }); });

    auto department = [&w] { return w.session().department; };
    if (w.map()) {
        p->badge = new WaitingTicketsBadge(db, department, w.map());
        QObject::connect(p->badge, &QPushButton::clicked, &w, [&db, &w, p] {
            WaitingTicketsDialog list(db, p->queue, w.session().department, &w);
            list.exec();
            p->badge->refresh();
        });
    }
    p->queue.onChanged = [p] {
        if (p->badge)
            p->badge->refresh();
    };
    w.addOption(QStringLiteral("Bekleyen Siparişler"), QString(), QString(), [&db, &w, p] {
        WaitingTicketsDialog list(db, p->queue, w.session().department, &w);
        list.exec();
    });
    w.addOption(QStringLiteral("Adisyonu Tekrar Yazdir"), QString(), QString(), [&dm, &w, p] {
        TFAdsYazdir dlg(p->checks, dm, &w);
        dlg.exec();
    });
    p->queue.start();
    if (p->badge)
        p->badge->refresh();

    // Print-server mode of the department: set up whenever the department settings are
    // applied (after the login and after a department change), since the mode and the
    // scanned department are the department's.
    p->server.openCheck = [&dm] { return dm.hasCheck() ? dm.fisCounter() : qint64(0); };
    p->server.refreshTableMap = [&w] { w.MasaGoster(); };
    p->server.printerPicture
        = [&w](bool lit) { w.printerPicture()->setPixmap(printerPixmap(lit)); };
    auto setUpServer = [&db, &w, p] {
        const QString department = w.session().department;
        p->server.department = department;
        const bool on = !department.isEmpty() && printServerMode(db, department);
        if (on && !p->server.running())
            p->server.start();
        else if (!on)
            p->server.stop();
        w.printerPicture()->setPixmap(printerPixmap(true));
        w.printerPicture()->setVisible(on);
    };
    p->departmentConnection = QObject::connect(&w, &TFMain::departmentApplied, &w, setUpServer);
    if (!w.session().department.isEmpty())
        setUpServer();
    return d;
}

} // namespace zadu
