// The road of a check from the main screen through "&Kapat": a logged-in cashier
// touches the table, pays in cash and card in the payment dialog, and the check is
// closed, posted to the cash folio and printed.

#include "printing/printing.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "login/session.h"
#include "login/touchlogin.h"
#include "login/waiters.h"
#include "printing/printers.h"
#include "support/dbtest.h"
#include "ui/TFKarttanOdemeAl.h"
#include "ui/TFKasaHesap.h"
#include "ui/TFMain.h"
#include "ui/TFMasaMap.h"
#include "ui/TFSiparis.h"
#include "ui/paymentscreens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zadu;
using namespace zadu::test;

namespace {

// A one-table restaurant is built in the test database, a cashier is logged in and the main window
// is wired to the dispatch and payment parts. The test then stores a check, opens it from the
// table map and drives the modal dialogs through timers queued before the click that opens them.
// Results are read back from three places: the database, the printed file and the till dialog. The
// window, the dispatch and the payment hookup build on one another, so they are created in that
// order and released in reverse.
class PaymentRoad : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base only returns from the base function, so it is asked
        // for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(home.path() + "/Tsr");
        QFile f(home.path() + "/Tsr/ADISYON.RPF");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A minimal check form. Its first line puts the table number right after "ADISYON ", which
        // is the text the test looks for in the bill.
        f.write("ADISYON [MASANO    ] NO [>FISNO  ]\r\n{[URUNADI         ][>ADET ]}\r\n");
        f.close();
        db->WriteTerminalSetting("Printer", "Sayfa Sonu Komutu Gonder", "0");
        db->WriteSetting("Siparis", "Siparis Cıktıları Verilsin", "0");
        db->WriteSetting("Adisyon", "Pesin Folyoya da Isle", "1");
        // The printer is a file in the temporary home, so the bill can be read back.
        db->WriteSetting("Yazici Ayarlari", "01" + checkPrinterTail(), "file:" + home.path() + "/bill.txt");
        db->exec("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('01', 'Restoran', 'B', 1), ('90', 'NAKIT', NULL, NULL), "
                 "('91', 'KREDI KARTI', NULL, NULL)");
        // The secret goes through WaiterSecretForm for this database; the login below then uses
        // the plain "1234".
        db->exec("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID, DEPKODU, POS) VALUES ('G1', 'Ali', ?, '', 1, '', 1)",
                 {WaiterSecretForm(*db, "1234")});
        db->exec("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, XPOS, YPOS) VALUES ('01', '5', 4, 0, 0, 0)");
        db->exec("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('YI', 'Yiyecek', 8)");
        db->exec("INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) VALUES ('10', 'Yemekler', 'URUN', 1)");
        db->exec("INSERT INTO STOK (STOKID, KODU, ADI, GRUP, GGRUP, SFIYAT1, POSTURU, TURU, SATISKDV) VALUES "
                 "(1, 'K1', 'Adana Kebap', '10', 'YI', 120, '1', 'Mamul', 8), (2, 'K2', 'Ayran', '10', 'YI', 15, '2', 'Mamul', 8)");

        // The login fills the session before the main window is built on it. The login object
        // itself ends with this function.
        TouchLogin login(*db, session);
        login.begin();
        ASSERT_TRUE(login.checkWaiter("1234"));
        ASSERT_EQ(login.confirm("1234", "01"), TouchLogin::Outcome::LoggedIn);
        w = std::make_unique<TFMain>(*db, session);
        // connectPayment takes its checks and dispatch from the object made here, so the two calls
        // cannot be swapped.
        dispatch = connectDispatch(*w, *db, rights, printing);
        payment = connectPayment(*w, rights, dispatch->checks, dispatch->dispatch);
        ASSERT_TRUE(w->startWork());
        w->resize(1024, 768);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override
    {
        // Reverse order of creation: the hookup was built from the dispatch's parts, and both were
        // connected to the window. The database of the base class goes last.
        payment.reset();
        dispatch.reset();
        w.reset();
        DbTest::TearDown();
    }
    qint64 count(const QString &sql, const QVariantList &p = {}) { return db->value(sql, p).toLongLong(); }

    Session session;
    AllowAllRights rights;
    Printing printing;
    std::unique_ptr<TFMain> w;
    std::unique_ptr<TerminalDispatch> dispatch;
    std::shared_ptr<PaymentHookup> payment;
};

} // namespace

// The check is written straight into the tables with a stored total of 0, so the 200 expected in
// cash has to come from its lines: 2 x 120 + 15 = 255, less 55 by card.
TEST_P(PaymentRoad, TheCashierClosesTheTableFromTheMainScreen)
{
    const qint64 fis = 1000001;
    db->exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, GARSONKODU, TUR, TOPLAM, STOPLAM, YAZCOUNT, "
             "DIRTY, MARS) VALUES (?, '01', '5', ?, ?, 'G1', 'SATIS', 0, 0, 0, 1, 0)",
             {fis, clock.now(), clock.now()});
    db->exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, BIRIMFIYAT, GARSONKODU, H, SAAT, SIP) VALUES "
             "(?, 1, '', 2, 120, 'G1', 0, ?, 1), (?, 2, '', 1, 15, 'G1', 0, ?, 1)",
             {fis, clock.now(), fis, clock.now()});
    w->MasaGoster();
    const QPoint at = w->map()->iconCentre("5");
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(w->map(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(w->dm().hasCheck());

    bool seen = false;
    // The click on "Kapat" does not return while the modal dialog is open, so the work inside it
    // is queued first and runs from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TFKarttanOdemeAl *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        seen = true;
        QLineEdit *card = dlg->amountField(PayColumn::KrediKarti);
        card->setFocus();
        card->setText("55");
        // setText does not emit editingFinished, so the signal is sent by hand as if the cashier
        // had left the field.
        emit card->editingFinished();
        // The rest button fills cash with what the card leaves open: 255 - 55 = 200.
        QTest::mouseClick(dlg->restButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(dlg->button("YazdirKapat"), Qt::LeftButton);
        // A dialog left open would keep the click below from returning, and the test would hang
        // instead of failing.
        if (dlg->isVisible())
            dlg->reject(); // the close failed: the test fails below
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(seen);

    EXPECT_FALSE(w->dm().hasCheck());
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "Z5");
    EXPECT_DOUBLE_EQ(db->value("SELECT ONAKIT FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 200);
    // The cash folio was made on the way and holds the revenue and the two payments.
    const double cashFolio = db->value("SELECT KNO FROM CIN WHERE ODANO = 'T9999'").toDouble();
    ASSERT_GT(cashFolio, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = ?", {fis, cashFolio}), 4);
    // Revenue and payments stand with opposite signs in BORC, so a fully paid check sums to zero:
    // 255 - 200 - 55.
    EXPECT_DOUBLE_EQ(db->value("SELECT SUM(BORC) FROM FOLYOISL WHERE ADISYON = ?", {fis}).toDouble(), 0);
    QFile bill(home.path() + "/bill.txt");
    ASSERT_TRUE(bill.open(QIODevice::ReadOnly));
    // The bill carries "Z5", not "5": it was printed with the table number of the closed check.
    EXPECT_TRUE(bill.readAll().contains("ADISYON Z5"));

    // The main screen's "Kasa Hesap" shows the close in the till summary.
    auto *till = w->findChild<QPushButton *>("tillSummary");
    ASSERT_NE(till, nullptr);
    ASSERT_TRUE(till->isVisible());
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto *k = qobject_cast<TFKasaHesap *>(QApplication::activeModalWidget());
        if (!k)
            return;
        shown << k->value("Nakit/Tutar")->text() << k->value("Kredi Kartı/Tutar")->text() << k->value("Toplam/Adet")->text();
        k->reject();
    });
    QTest::mouseClick(till, Qt::LeftButton);
    // If the till dialog did not open, the list is still empty and this comparison fails, so no
    // separate flag is needed.
    EXPECT_EQ(shown, QStringList({"200,00", "55,00", "2"}));
}

ZADU_DB_TEST_SUITE(PaymentRoad);
