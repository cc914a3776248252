// An evening on the demo restaurant, through the real start-up and the real handlers
// only: the cashier logs in on the keypad, opens table 05 with the persons typed on the
// table dialog's keypad, orders (İSKENDER among them), sends the order (the kitchen
// printer is a socket printer), cancels one sent line with a reason and wastes
// another, takes one back, gives one free, prints the bill and closes the check of more
// than a thousand with 150 typed on the payment keypad in cash and the rest by card.
// Then a cash check, the X report refused to a waiter and taken by the cashier, and the
// Z report with the demo's Z password. Each step leaves a picture under build/shots/.

#include "TFAdetGir.h"
#include "TFKarttanOdemeAl.h"
#include "TFKasiyerSifre.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "TFOpsiyon.h"
#include "TFSatirSil.h"
#include "TFXRapor.h"
#include "printing/codepage.h"
#include "printing/socketlistener.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

class TerminalEvening : public DemoTerminalTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kitchen.ok());
        DemoTerminalTest::SetUp();
    }
    QList<std::pair<QString, QString>> demoSettings() const override
    {
        return {
            // The kitchen's printer is a receipt printer on the network.
            {QStringLiteral("Yazici Ayarlari|01 Nolu Departman 1.GrupYazicisi"), kitchen.url()},
            // The cancel offers its reasons.
            {QStringLiteral("Adisyon|Zayii ve Iptalde Sebep Girilebilsin"), QStringLiteral("1")},
            // Each send tells the waiter where its tickets went.
            {QStringLiteral("Sipariş|Gönderince Garsona Mesaj Ver"), QStringLiteral("1")}};
    }
    void start(const QString &password)
    {
        keepStartTexts = true;
        DemoTerminalTest::start(password);
        ASSERT_TRUE(modals.allDone()) << "the login was not shown";
    }
    // The window as the event loop leaves it: its pending layouts run first.
    void shot(const char *name)
    {
        QApplication::processEvents();
        saveShot(w, QString::fromLatin1(name));
    }
    void addProduct(const QString &code, const QString &quantityKeys = QString())
    {
        touchProductByCode(w, g(), code, quantityKeys, /*visibleOnly=*/true);
    }
    int rowOf(const QString &code, double quantity)
    {
        const qint64 id = stokId(code);
        for (int i = 0; i < dm().lineCount(); ++i)
            if (dm().line(i).integer("STOKID") == id && dm().line(i).num("ADET") == quantity)
                return i;
        return -1;
    }
    void selectLine(int row)
    {
        ASSERT_GE(row, 0);
        w->lineGrid()->setCurrentIndex(w->lineGrid()->model()->index(row, 0));
    }
    QString yazici(const QString &file)
    {
        return QString::fromLatin1(printedBytes(g(), file, 30000));
    }
    QByteArray yaziciBytes(const QString &file) { return printedBytes(g(), file, 30000); }
    // Opens the options and touches one of them (before the windows that choice opens).
    // A refused one leaves the options open: they are closed then.
    void option(const QString &caption)
    {
        modals.first<TFOpsiyon>([caption](TFOpsiyon *d) {
            QPushButton *b = captionedButton(d, caption);
            if (!b) {
                ADD_FAILURE() << "no option " << caption.toStdString();
                d->reject();
                return;
            }
            QTest::mouseClick(b, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        QTest::mouseClick(captionedButton(w, QStringLiteral("&Opsiyonlar")), Qt::LeftButton);
    }

    SocketListener kitchen;
};

TEST_F(TerminalEvening, TheCashiersEveningFromTheFirstTableToTheZReport)
{
    // ---- the waiter may not take the X report ------------------------------------------
    start(QStringLiteral("1111"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(t->session().waiter, "01");
    QString refusedRight;
    modals.then<TFKasiyerSifre>([&refusedRight](TFKasiyerSifre *d) {
        refusedRight = d->findChild<QLabel *>(QStringLiteral("operation"))->text();
        saveShot(d, QStringLiteral("evening_x_refused"));
        d->reject();
    });
    option(QStringLiteral("&X Raporu"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(refusedRight, QStringLiteral("X RAPORU AL"));
    t.reset();

    // ---- the cashier opens table 05 for two ---------------------------------------------
    start(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(t->session().waiter, "09");
    ASSERT_TRUE(t->session().tableMode);
    const QString table = QStringLiteral("05");
    ASSERT_NE(w->map()->icon(table), nullptr);
    const QString freeCaption = w->map()->icon(table)->caption;
    shot("evening_01_map");
    modals.then<TFMasaIslem>([](TFMasaIslem *d) {
        d->personsField()->setFocus();
        QTest::mouseClick(namedButton(d, QStringLiteral("key_2")), Qt::LeftButton);
        d->waiterField()->setCurrentIndex(d->waiterField()->findText(QStringLiteral("02:OSMAN")));
        saveShot(d, QStringLiteral("evening_02_table_dialog"));
        QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
    });
    touchTable(table);
    ASSERT_TRUE(modals.allDone());
    ASSERT_TRUE(dm().hasCheck());
    const qint64 fis = dm().fisCounter();
    EXPECT_EQ(dm().header().integer("KISI"), 2);
    EXPECT_EQ(dm().header().str("GARSONKODU"), "02");

    // Three İSKENDER, a mixed grill, three AYRAN, two TÜRK KAHVESİ: 2.690,00.
    addProduct(QStringLiteral("4003"), QStringLiteral("3"));
    addProduct(QStringLiteral("4008"));
    addProduct(QStringLiteral("2002"), QStringLiteral("3"));
    addProduct(QStringLiteral("2008"), QStringLiteral("2"));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(dm().lineCount(), 4);
    EXPECT_EQ(w->totalLabel()->text(), QStringLiteral("2690.00 TL"));
    QApplication::processEvents(); // the pending layouts, as the event loop would run them
    // A total of four figures leaves the currency totals and the cashier readable.
    for (QLabel *l : {w->usdTotalLabel(), w->eurTotalLabel()})
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
            << l->text().toStdString();
    {
        // The cashier's name may wrap, but all of it shows.
        auto *cashier = w->findChild<QLabel *>(QStringLiteral("cashierLabel"));
        ASSERT_NE(cashier, nullptr);
        EXPECT_TRUE(cashier->text().endsWith(QStringLiteral("SELIN KASIYER")));
        const QRect need = cashier->fontMetrics().boundingRect(
            cashier->contentsRect(), Qt::TextWordWrap | int(cashier->alignment()), cashier->text());
        EXPECT_LE(need.width(), cashier->contentsRect().width());
        EXPECT_LE(need.height(), cashier->contentsRect().height());
    }
    shot("evening_03_ordered");

    // ---- "&Sipariş": the kitchen's ticket reaches the socket printer ---------------------
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    EXPECT_FALSE(dm().hasCheck());
    const QByteArray ticket = kitchen.receivedFrom(1);
    EXPECT_TRUE(ticket.contains(toOemCodePage(QStringLiteral("İSKENDER")))) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(toOemCodePage(QStringLiteral("KARIŞIK IZGARA"))));
    EXPECT_FALSE(ticket.contains("AYRAN")) << "drinks go to the bar";
    const QByteArray bar = yaziciBytes(QStringLiteral("bar.txt"));
    EXPECT_TRUE(bar.contains("AYRAN"));
    EXPECT_TRUE(bar.contains(toOemCodePage(QStringLiteral("TÜRK KAHVESİ"))));
    // Each printed ticket is a notice on the window (it comes with the print's result);
    // nothing waits for a tap.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ui.texts(QStringLiteral("notice")).size() == 2; }, 30000))
        << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("1 Nolu Gruba ait 2 Adet Ürün ") + kitchen.url()
                                 + QStringLiteral(" Adlı Yazıcıya Gönderildi.")))
        << ui.texts().join('|').toStdString();
    EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    EXPECT_EQ(g().LookupInteger(
                  QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND SIP = 0"),
                  {fis}),
              0);
    EXPECT_NE(w->map()->icon(table)->caption, freeCaption);
    shot("evening_04_sent");

    // ---- on the sent lines: cancel, waste, return, complimentary -------------------------
    touchTable(table);
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().fisCounter(), fis);
    // "Sil" on a sent İSKENDER: one of three cancelled ("İptal") with a reason.
    selectLine(rowOf(QStringLiteral("4003"), 3));
    modals.then<TFSatirSil>([](TFSatirSil *d) {
        d->quantityEdit()->setText(QStringLiteral("1"));
        ASSERT_NE(d->reasonBox(), nullptr);
        d->reasonBox()->setCurrentIndex(1);
        saveShot(d, QStringLiteral("evening_05_cancel"));
        QTest::mouseClick(namedButton(d, QStringLiteral("iptal")), Qt::LeftButton);
    });
    QTest::mouseClick(captionedButton(w, QStringLiteral("Sil")), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    ASSERT_GE(rowOf(QStringLiteral("4003"), -1), 0);
    EXPECT_FALSE(dm().line(rowOf(QStringLiteral("4003"), -1)).str("ACIKLAMA").isEmpty())
        << "the reason is on the cancel line";
    // One AYRAN spilled: "Zayii".
    selectLine(rowOf(QStringLiteral("2002"), 3));
    modals.then<TFSatirSil>([](TFSatirSil *d) {
        d->quantityEdit()->setText(QStringLiteral("1"));
        QTest::mouseClick(namedButton(d, QStringLiteral("zayii")), Qt::LeftButton);
    });
    QTest::mouseClick(captionedButton(w, QStringLiteral("Sil")), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    // One TÜRK KAHVESİ back: "İade", the quantity on the dialog's keypad.
    selectLine(rowOf(QStringLiteral("2008"), 2));
    modals.then<TFAdetGir>([](TFAdetGir *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("İade"));
        QTest::mouseClick(namedButton(d, QStringLiteral("key_1")), Qt::LeftButton);
        QTest::mouseClick(namedButton(d, QStringLiteral("apply")), Qt::LeftButton);
    });
    QTest::mouseClick(captionedButton(w, QStringLiteral("İade")), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    // One İSKENDER on the house: "İkram Et (Fiyatı Sıfırla)" from the line menu.
    selectLine(rowOf(QStringLiteral("4003"), 3));
    ui.answers = {true}; // "Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? "
    modals.then<TFAdetGir>([](TFAdetGir *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("İkram"));
        d->edit()->setText(QStringLiteral("1"));
        QTest::mouseClick(namedButton(d, QStringLiteral("apply")), Qt::LeftButton);
    });
    {
        QMenu m;
        w->fillLineMenu(&m);
        QAction *free = nullptr;
        for (QAction *a : m.actions())
            if (a->text() == QStringLiteral("İkram Et (Fiyatı Sıfırla)"))
                free = a;
        ASSERT_NE(free, nullptr);
        free->trigger();
    }
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    // 2.690 less an İSKENDER cancelled, an AYRAN wasted, a coffee returned and an
    // İSKENDER given free: 1.530,00.
    EXPECT_EQ(w->totalLabel()->text(), QStringLiteral("1530.00 TL"))
        << ui.texts().join('|').toStdString();
    shot("evening_06_lines_changed");

    // ---- the bill ------------------------------------------------------------------------
    QFile::remove(g().homePath(QStringLiteral("Yazici/adisyon.txt")));
    QTest::mouseClick(w->actionButton(TFMain::Action::Adisyon), Qt::LeftButton);
    const QByteArray bill = yaziciBytes(QStringLiteral("adisyon.txt"));
    EXPECT_TRUE(bill.contains(toOemCodePage(QStringLiteral("İSKENDER")))) << bill.toStdString();
    EXPECT_TRUE(bill.contains("1.530,00") || bill.contains("1530,00") || bill.contains("1530.00"))
        << bill.toStdString();
    if (!dm().hasCheck())
        touchTable(table);
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().fisCounter(), fis);

    // ---- "&Kapat": 150 in cash on the keypad, the rest by card ---------------------------
    QString netShown, cashTyped;
    modals.then<TFKarttanOdemeAl>([&](TFKarttanOdemeAl *d) {
        d->activateWindow();
        netShown = d->netLabel()->text();
        QLineEdit *cash = d->amountField(PayColumn::Nakit);
        QTest::mouseClick(cash, Qt::LeftButton);
        for (const char *k : {"key_1", "key_5", "key_0"})
            QTest::mouseClick(d->button(QString::fromLatin1(k)), Qt::LeftButton);
        cashTyped = cash->text();
        QTest::mouseClick(d->restButton(PayColumn::KrediKarti), Qt::LeftButton);
        saveShot(d, QStringLiteral("evening_07_payment"));
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
        if (d->isVisible()) {
            ADD_FAILURE() << "the close failed: " << ui.texts().join('|').toStdString();
            d->reject();
        }
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(netShown.endsWith(QStringLiteral("1.530,00"))) << netShown.toStdString();
    EXPECT_EQ(cashTyped, QStringLiteral("150"));
    {
        const Rows r = g().query(
            QStringLiteral("SELECT MASANO, TOPLAM, ONAKIT, OKK FROM ADISYON WHERE FISCOUNTER = ?"),
            {fis});
        ASSERT_EQ(r.count(), 1);
        EXPECT_EQ(r.str(QStringLiteral("MASANO")), QStringLiteral("Z05"));
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("TOPLAM")), 1530.0);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("ONAKIT")), 150.0);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("OKK")), 1380.0);
    }
    // Every operation on the lines reached the database with the close.
    EXPECT_EQ(
        g().LookupInteger(
            QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND ZAYII = 1"),
            {fis}),
        1);
    EXPECT_GE(g().LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADSIADE WHERE FISCOUNTER = ?"),
                                {fis}),
              2);
    // The table is free again.
    EXPECT_FALSE(dm().hasCheck());
    w->MasaGoster();
    ASSERT_NE(w->map()->icon(table), nullptr);
    EXPECT_EQ(w->map()->icon(table)->caption, freeCaption);
    EXPECT_EQ(g().LookupInteger(
                  QStringLiteral("SELECT STATU FROM MASALAR WHERE DEPART = '01' AND MASANO = ?"),
                  {table}),
              0);
    shot("evening_08_table_free");

    // ---- a cash check at the counter -----------------------------------------------------
    QTest::mouseClick(captionedButton(w, QStringLiteral("CASH ADİSYON")), Qt::LeftButton);
    ASSERT_TRUE(dm().hasCheck());
    const qint64 cashFis = dm().fisCounter();
    addProduct(QStringLiteral("2007"), QStringLiteral("2")); // two ÇAY
    if (HasFatalFailure())
        return;
    shot("evening_09_cash_check");
    modals.then<TFKarttanOdemeAl>([](TFKarttanOdemeAl *d) {
        QTest::mouseClick(d->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(dm().hasCheck());
    {
        const Rows r = g().query(
            QStringLiteral("SELECT MASANO, TOPLAM, ONAKIT FROM ADISYON WHERE FISCOUNTER = ?"),
            {cashFis});
        ASSERT_EQ(r.count(), 1);
        EXPECT_TRUE(r.str(QStringLiteral("MASANO")).startsWith(QLatin1Char('Z')))
            << r.str(QStringLiteral("MASANO")).toStdString();
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("TOPLAM")), 50.0);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("ONAKIT")), 50.0);
    }

    // ---- the X report, then the Z report with the demo's Z password ----------------------
    QString report;
    modals.then<XReportHoursDialog>([](XReportHoursDialog *d) {
        QTest::mouseClick(d->button(QStringLiteral("&Raporu Hazırla")), Qt::LeftButton);
    });
    modals.then<TFXRapor>([&](TFXRapor *d) {
        // The report is built once its password was answered.
        QTest::qWaitFor([&] { return !d->textView()->toPlainText().isEmpty(); }, 30000);
        report = d->textView()->toPlainText();
        saveShot(d, QStringLiteral("evening_10_x_report"));
        QTest::mouseClick(d->button(QStringLiteral("Z Raporu")), Qt::LeftButton);
        if (d->isVisible()) {
            ADD_FAILURE() << "the Z report was not taken: " << ui.texts().join('|').toStdString();
            d->reject();
        }
    });
    // "X Raporu Şifresini Giriniz", "Z Raporu Şifresini Giriniz", then its question.
    ui.clear();
    ui.answers = {QStringLiteral("100"), QStringLiteral("753"), true};
    option(QStringLiteral("&X Raporu"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw(QStringLiteral("Şifre / X Raporu Şifresini Giriniz")));
    EXPECT_TRUE(ui.saw(QStringLiteral("Şifre / Z Raporu Şifresini Giriniz")));
    EXPECT_TRUE(ui.saw(QStringLiteral("Z Raporu Tamamlandı.")))
        << ui.texts().join('|').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("1.380,00")) || report.contains("1380,00"))
        << "the card payment is in the report:\n"
        << report.toStdString();
    // The day's report is kept, and the Z report's text went to the report printer.
    EXPECT_EQ(g().LookupInteger(QStringLiteral("SELECT COUNT(*) FROM XRAP")), 1);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty())
        << ui.texts(QStringLiteral("error")).join('|').toStdString();
    shot("evening_11_after_z");
}

} // namespace
