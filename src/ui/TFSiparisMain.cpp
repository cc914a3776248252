// Joins order dispatch and check printing to the main window.
#include "TFMain.h"
#include "TFMasaMap.h"
#include "TFSiparis.h"
#include "pagelayout.h"

#include "db/errors.h"
#include "db/gateway.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace zadu {

TerminalDispatch::TerminalDispatch(Gateway &db)
    : queue(db)
    , checks(db, queue)
    , dispatch(db, queue, checks)
    , server(db, queue, checks)
{
}

namespace {

// A user action ends at the window: its stop message is shown there.
void guarded(Gateway &db, const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const OperationStopped &e) {
        db.ui().ShowPosMessage(e.message(), false, 16, QStringLiteral("red"));
    }
}

} // namespace

std::unique_ptr<TerminalDispatch> connectDispatch(TFMain &w, Gateway &db, Rights &rights)
{
    auto d = std::make_unique<TerminalDispatch>(db);
    TerminalDispatch *p = d.get();
    installPageLayoutRunner(db.home());
    TFDM &dm = w.dm();

    w.setActionHandler(TFMain::Action::Siparis, [&db, &dm, &rights, p] {
        guarded(db, [&] { p->dispatch.SiparisButton(dm, rights); });
    });
    w.setActionHandler(TFMain::Action::Adisyon, [&db, &dm, &rights, &w, p] {
        QPushButton *b = w.actionButton(TFMain::Action::Adisyon);
        b->setEnabled(false);
        guarded(db, [&] { p->dispatch.AdisyonButton(dm, rights); });
        b->setEnabled(true);
    });
    w.setActionHandler(TFMain::Action::Paket, [&db, &dm, p] { guarded(db, [&] { p->dispatch.FireOrPackage(dm); }); });

    auto department = [&w] { return w.login().department; };
    if (w.map()) {
        p->badge = new WaitingTicketsBadge(db, department, w.map());
        QObject::connect(p->badge, &QPushButton::clicked, &w, [&db, &w, p] {
            TFBekleyenFisler list(db, p->queue, w.login().department, &w);
            list.exec();
            p->badge->refresh();
        });
    }
    p->queue.onChanged = [p] {
        if (p->badge)
            p->badge->refresh();
    };
    w.addOption(QStringLiteral("Bekleyen Siparişler"), QString(), QString(), [&db, &w, p] {
        TFBekleyenFisler list(db, p->queue, w.login().department, &w);
        list.exec();
    });
    w.addOption(QStringLiteral("Adisyonu Tekrar Yazdir"), QString(), QString(), [&dm, &w, p] {
        TFAdsYazdir dlg(p->checks, dm, &w);
        dlg.exec();
    });
    p->queue.start();
    if (p->badge)
        p->badge->refresh();

    // Print-server mode of the department.
    p->server.department = w.login().department;
    p->server.openCheck = [&dm] { return dm.hasCheck() ? dm.fisCounter() : qint64(0); };
    p->server.refreshTableMap = [&w] { w.MasaGoster(); };
    if (printServerMode(db, w.login().department))
        p->server.start();
    return d;
}

} // namespace zadu
