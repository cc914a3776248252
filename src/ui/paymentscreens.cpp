#include "paymentscreens.h"

#include "TFFBilgi.h"
#include "TFFisFaturaSec.h"
#include "TFKKSec.h"
#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "TFOdaNo.h"
#include "TFPuanInd.h"
#include "TFREZPUAN.h"

#include <QLineEdit>
#include "check/tfdm.h"
#include "db/gateway.h"
#include "payment/closebutton.h"

namespace zadu {

std::optional<QString> QtPaymentDialogs::chooseCardType(const QList<CardType> &types)
{
    TFKKSec d(types, ui_, parent_);
    // Accepting without a code counts as a cancel, so a returned code is never empty.
    if (d.exec() != QDialog::Accepted || d.chosenCode().isEmpty())
        return std::nullopt;
    return d.chosenCode();
}

namespace {
// Refuses every right: the invoice dialog without a logged-in user's rights.
struct NoRights : Rights
{
    bool hasOperationRight(const QString &) override { return false; }
    bool askNamedPassword(const QString &) override { return false; }
};
} // namespace

bool QtPaymentDialogs::invoiceDetails(TFDM &dm)
{
    NoRights none;
    InvoiceDetails details(dm.db(), rights ? *rights : static_cast<Rights &>(none), dm.header());
    TFFBilgi d(details, dm.header(), parent_);
    return d.exec() == QDialog::Accepted;
}

ReceiptChoice QtPaymentDialogs::receiptOrInvoice(bool cancelShown)
{
    TFFisFaturaSec d(cancelShown, parent_);
    d.exec();
    return d.choice();
}

namespace {
// Hotel mode: the room payment dialog with the check's room and card preloaded.
bool runRoomDialog(TFDM &dm, Rights &rights, const PaymentServices &services, QWidget *parent,
                   const CloseButtonDecision &d, bool *logoff)
{
    RoomCharge charge(dm, rights, services);
    TFOdaNo dialog(charge, d.preloadRoom, d.preloadCardNo, parent);
    if (auto *main = qobject_cast<TFMain *>(parent))
        dialog.prepareMemberDialog = [main, &dm](TFPuanInd &members) {
            members.openPointsList = [main, &dm, &members](const Member &m) {
                OpenRezPuan(dm.db(), main->session(), m.mid, &members);
            };
        };
    const bool closed = dialog.exec() == QDialog::Accepted && !dm.hasCheck();
    if (logoff)
        *logoff = closed && dialog.logoffRequested();
    if (dm.hooks.checkChanged)
        dm.hooks.checkChanged();
    if (dm.hooks.redrawTableMap)
        dm.hooks.redrawTableMap();
    return closed;
}
} // namespace

bool runPaymentDialog(TFDM &dm, Rights &rights, PaymentServices services, QWidget *parent,
                      const std::function<void()> &printCheck, bool *logoff, EmptyCheck empty)
{
    const CloseButtonDecision d = BtnOdemeAlClick(dm, rights, printCheck, empty);
    if (!d.openDialog)
        return false;
    QtPaymentDialogs dialogs(dm.db().ui(), parent);
    dialogs.rights = &rights;
    if (!services.dialogs)
        services.dialogs = &dialogs;
    if (d.hotelMode)
        return runRoomDialog(dm, rights, services, parent, d, logoff);
    PaymentSession session(dm, rights, services);
    TFKarttanOdemeAl dialog(session, d.preloadCardNo, parent);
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
#include "TFOdaNoSorgu.h"
#include "TFOnOdeme.h"
#include "TFodaSor2.h"
#include "TFPICCKartOku.h"
#include "cardreaderhookup.h"
#include "devices/hotellockreader.h"
#include "devices/mifarecard.h"
#include "devices/readerkind.h"
#include "db/errors.h"
#include "payment/postings.h"
#include "payment/printingbridge.h"
#include "screenhelpers.h"

#include <QSet>
#include "orders/orderdispatch.h"
#include "printing/checkprint.h"

namespace zadu {

namespace {

// The readers of the inquiry, opened with it and closed with it: a Mifare or contactless
// read fills the card field; a hotel-lock read (older reader key "1", switch
// ("Haefele Okuyucu", "Aktif") "1") goes to TFOdaNoSorgu::takeLockCard.
void connectInquiryReaders(Gateway &g, TFOdaNoSorgu &d)
{
    d.cardField()->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    const auto fill = [&d](const QString &number) { d.cardField()->setText(number); };
    if (MifareCardReader *mifare = openMifareFor(g, &d))
        QObject::connect(mifare, &CardReader::cardRead, &d, fill);
    if (TFPICCKartOku *picc = openPiccFor(g, &d))
        QObject::connect(picc->reader(), &CardReader::cardRead, &d, fill);
    if (olderKeyHotelLock(g)
        && g.ReadSetting(QStringLiteral("Haefele Okuyucu"), QStringLiteral("Aktif"), QStringLiteral("0"))
            == QLatin1String("1")) {
        HotelLockReader *lock = HotelLockReader::fromSettings(g, &d);
        if (!lock->open())
            g.ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + lock->errorString(), 0);
        QObject::connect(lock, &HotelLockReader::rejected, &d, [&g](const QString &m) { g.ui().ShowError(m); });
        QObject::connect(lock, &CardReader::cardRead, &d, &TFOdaNoSorgu::takeLockCard);
    }
}

} // namespace

// Keeps what must last from one press of Kapat to the next: the adapters PaymentServices points to
// and the departments already prepared.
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
    auto close = [&w, &dm, &rights, &dispatch, p, logoff](EmptyCheck empty) {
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
                    dm, rights, s, &w, [&] { dispatch.AdisyonButton(dm, rights); }, &out, empty);
                w.refreshCheck();
                if (out && logoff)
                    logoff();
            },
            StopShown::PosMessage, SqlShown::Reported);
    };
    w.setActionHandler(TFMain::Action::Kapat, [close] { close(EmptyCheck::Refuse); });
    // The same close for the check a split emptied (its lines all went to sub-checks).
    w.closeEmptiedCheck = [&w, close] {
        w.stopHappyHour();
        close(EmptyCheck::Close);
    };
    // "Hesap" in hotel mode: the room payment dialog on the current check; the customer
    // code (and "Hesap" outside hotel mode): the room and account search.
    w.roomDialog = [&w, &dm, &rights, p](TFMain::RoomDialog kind) {
        const bool hotel = integrationMode(dm.db(), dm.login().department) == QLatin1String("0");
        if (!dm.hasCheck())
            return;
        if (kind == TFMain::RoomDialog::RoomQuery || !hotel) {
            // The search: a chosen row goes onto the check and the search stays open.
            RoomSearch search(dm.db());
            TFodaSor2 d(search, rights, hotel, dm.hasCheck(), &w);
            d.chosen = [&dm, &w](const SearchHit &hit, RoomSearch::Tab) {
                if (!dm.hasCheck())
                    return true;
                dm.header().set(QStringLiteral("MKNO"), hit.kno);
                dm.header().set(QStringLiteral("MUSTERIID"), hit.cariId);
                w.refreshCheck();
                return false;
            };
            d.exec();
            w.refreshCheck();
            return;
        }
        PaymentServices s;
        s.printer = &p->printer;
        s.orders = &p->orders;
        QtPaymentDialogs dialogs(dm.db().ui(), &w);
        dialogs.rights = &rights;
        s.dialogs = &dialogs;
        CloseButtonDecision d;
        RoomCharge(dm, rights, s).checkPreloads(&d.preloadRoom, &d.preloadCardNo);
        runRoomDialog(dm, rights, s, &w, d, nullptr);
        w.refreshCheck();
    };
    // The room and card inquiry.
    w.addOption(QStringLiteral("Oda &Sorgula"), QStringLiteral("Oda &Sorgula"),
                QStringLiteral("ODA SORGULA"), [&w, &dm, &rights] {
                    TFOdaNoSorgu d(
                        dm.db(), dm.login(), rights,
                        integrationMode(dm.db(), dm.login().department) == QLatin1String("0"), &w);
                    connectInquiryReaders(dm.db(), d);
                    d.exec();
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
