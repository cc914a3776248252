#include "paymentscreens.h"

#include "TFFisFaturaSec.h"
#include "TFKKSec.h"
#include "TFKarttanOdemeAl.h"
#include "devices/serialcardreader.h"

#include <QLineEdit>
#include <memory>
#include "check/tfdm.h"
#include "db/gateway.h"
#include "payment/closebutton.h"

namespace zadu {

std::optional<QString> QtPaymentDialogs::chooseCardType(const QList<CardType> &types)
{
    TFKKSec d(types, ui_, parent_);
    if (d.exec() != QDialog::Accepted || d.chosenCode().isEmpty())
        return std::nullopt;
    return d.chosenCode();
}

ReceiptChoice QtPaymentDialogs::receiptOrInvoice(bool cancelShown)
{
    TFFisFaturaSec d(cancelShown, parent_);
    d.exec();
    return d.choice();
}

bool runPaymentDialog(TFDM &dm, Rights &rights, PaymentServices services, QWidget *parent,
                      const std::function<void()> &printCheck, bool *logoff)
{
    const CloseButtonDecision d = BtnOdemeAlClick(dm, rights, printCheck);
    if (!d.openDialog)
        return false;
    QtPaymentDialogs dialogs(dm.db().ui(), parent);
    if (!services.dialogs)
        services.dialogs = &dialogs;
    PaymentSession session(dm, rights, services);
    TFKarttanOdemeAl dialog(session, d.preloadCardNo, parent);
    // The magnetic reader belongs to the dialog: opened with it, closed with it. A number
    // read goes into the card field when it differs.
    std::unique_ptr<SerialCardReader> magnetic;
    if (dm.db().ReadTerminalSetting(QStringLiteral("Manyetik"), QStringLiteral(" Manyetik Okuyucu Aktif"),
                                    QStringLiteral("0"))
        == QLatin1String("1")) {
        magnetic.reset(SerialCardReader::fromSettings(dm.db()));
        if (!magnetic->open())
            dm.db().ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + magnetic->errorString(), 0);
        QObject::connect(magnetic.get(), &CardReader::cardRead, &dialog, [&dialog](const QString &number) {
            if (dialog.cardField()->text() != number)
                dialog.cardField()->setText(number);
        });
    }
    const bool closed = dialog.exec() == QDialog::Accepted && !dm.hasCheck();
    if (logoff)
        *logoff = closed && dialog.logoffRequested();
    if (dm.hooks.checkChanged)
        dm.hooks.checkChanged();
    if (dm.hooks.redrawTableMap)
        dm.hooks.redrawTableMap();
    return closed;
}

} // namespace zadu

#include "TFCariKartlar.h"
#include "TFKasaHesap.h"
#include "TFMain.h"
#include "TFOnOdeme.h"
#include "db/errors.h"
#include "payment/postings.h"
#include "payment/printingbridge.h"
#include "screenhelpers.h"

#include <QSet>
#include "orders/orderdispatch.h"
#include "printing/checkprint.h"

namespace zadu {

struct PaymentHookup
{
    PaymentHookup(CheckPrinting &printing, OrderDispatch &dispatch)
        : printer(printing)
        , orders(dispatch)
    {
    }
    PrintingCheckPrinter printer;
    DispatchOrders orders;
    // Departments whose standard folios were made sure of in this run.
    QSet<QString> foliosReady;
};

std::shared_ptr<PaymentHookup> connectPayment(TFMain &w, Rights &rights, CheckPrinting &printing, OrderDispatch &dispatch,
                                              std::function<void()> logoff)
{
    auto hook = std::make_shared<PaymentHookup>(printing, dispatch);
    PaymentHookup *p = hook.get();
    TFDM &dm = w.dm();
    w.setActionHandler(TFMain::Action::Kapat, [&w, &dm, &rights, &dispatch, p, logoff] {
        Gateway &db = dm.db();
        runShowingErrors(
            db,
            [&] {
                // The standard folios receive the cash sales of the department; they are
                // made sure of once per department, the first time a check is paid there.
                const QString dep = dm.login().department;
                if (!p->foliosReady.contains(dep)) {
                    Postings(db, dm.login()).StdFolyolariAc();
                    p->foliosReady.insert(dep);
                }
                PaymentServices s;
                s.printer = &p->printer;
                s.orders = &p->orders;
                bool out = false;
                runPaymentDialog(
                    dm, rights, s, &w, [&] { dispatch.AdisyonButton(dm, rights); }, &out);
                w.refreshCheck();
                if (out && logoff)
                    logoff();
            },
            StopShown::PosMessage, SqlShown::Reported);
    });
    w.addOption(QStringLiteral("Ara Hesap"), QStringLiteral("Ara Ödeme A&l"), QStringLiteral("ON ODEME"), [&w, &dm] {
        if (!dm.hasCheck())
            return;
        TFOnOdeme d(dm, &w);
        d.exec();
    });
    w.addOption(QStringLiteral("Kasa Rap&oru"), QStringLiteral("Kasa Rap&oru"), QStringLiteral("KASA TOPLAM"),
                [&w, &dm, &rights, &printing] {
                    TFKasaHesap d(dm.db(), dm.login(), rights, printing.printing(), &w);
                    d.exec();
                });
    w.addOption(QStringLiteral("&Cari Hesaplar"), QStringLiteral("&Cari Hesaplar"), QString(), [&w, &dm, &rights] {
        if (rights.askNamedPassword(QStringLiteral("Cari Kartlar Listesi")))
            OpenCariKartlar(dm.db(), dm.login(), &w);
    });
    return hook;
}

} // namespace zadu
