// The main screen's check operations on the real terminal: started through the real
// start-up on a demo home (table mode), logged in on the keypad, driven by touches on
// the window and on the dialogs it opens. A waiter (01 ALI) and the cashier (09) of the
// demo differ in their rights.

#include "TFAListe.h"
#include "TFANoVer.h"
#include "TFAdetGir.h"
#include "TFEk.h"
#include "TFIptal.h"
#include "TFKarttanOdemeAl.h"
#include "TFKasiyerSifre.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "TFOpsiyon.h"
#include "TFSatirSil.h"
#include "checkdialogs.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

namespace {

QPushButton *captioned(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class TerminalCheckOps : public DemoTerminalTest
{
protected:
    QList<std::pair<QString, QString>> demoSettings() const override
    {
        QList<std::pair<QString, QString>> settings
            = {// The reasons of the line cancel are offered; no named password stands in the way.
               {QStringLiteral("Adisyon|Zayii ve Iptalde Sebep Girilebilsin"), QStringLiteral("1")},
               // Sent lines come back merged and marked printed: the price operations may
               // change them.
               {QStringLiteral("Adisyon|Siparisi Verilen Urunun Fiyati Degisebilsin"),
                QStringLiteral("1")}};
        for (const char *name : {"İade İşlemi", "Adisyon Ikram Sifresi"})
            settings.append({QStringLiteral("Sistem|") + QString::fromUtf8(name), QString()});
        return settings + extraSettings;
    }

    // The real start-up, the password typed on the login's keypad.
    void start(const QString &password)
    {
        DemoTerminalTest::start(password);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(t->session().tableMode);
    }
    // The table dialog opens the check: persons typed on its keypad into the persons
    // field, the waiter picked from its list (empty = none).
    void openTable(const QString &table, const QString &persons, const QString &waiterEntry)
    {
        modals.then<TFMasaIslem>([persons, waiterEntry](TFMasaIslem *d) {
            d->personsField()->setFocus();
            for (const QChar c : persons)
                QTest::mouseClick(namedButton(d, QStringLiteral("key_") + c), Qt::LeftButton);
            d->waiterField()->setCurrentIndex(
                waiterEntry.isEmpty() ? 0 : d->waiterField()->findText(waiterEntry));
            QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
        });
        touchTable(table);
        ASSERT_TRUE(modals.allDone());
        ASSERT_TRUE(dm().hasCheck());
    }
    // A product found by its code: its group's button, then its own.
    void addProduct(const QString &code, const QString &quantityKeys = QString())
    {
        touchProductByCode(w, g(), code, quantityKeys);
    }
    int rowOf(qint64 stokId)
    {
        for (int i = 0; i < dm().lineCount(); ++i)
            if (dm().line(i).integer("STOKID") == stokId)
                return i;
        return -1;
    }
    // A double click on a line of the grid, as a finger gives it: press, release, double.
    void doubleClickLine(int row)
    {
        QTableView *grid = w->lineGrid();
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    void selectLine(int row)
    {
        w->lineGrid()->setCurrentIndex(w->lineGrid()->model()->index(row, 0));
    }
    // "&Sipariş", then the table touched again: its lines are sent.
    void sendAndReopen(const QString &table)
    {
        QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
        ASSERT_FALSE(dm().hasCheck());
        touchTable(table);
        ASSERT_TRUE(dm().hasCheck());
    }
    QAction *lineMenuItem(QMenu &m, const QString &text)
    {
        for (QAction *a : m.actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Pays the current check in cash through the payment dialog of "&Kapat".
    void payCash() { payCashOnClose(w, modals); }
    // The next check picker takes its first (newest) check; table, when given, is the
    // table number its tile must show.
    void pickFirstInList(const QString &table = QString())
    {
        modals.then<TFAListe>([table](TFAListe *l) {
            ASSERT_FALSE(l->rows().isEmpty());
            EXPECT_TRUE(l->onlyClosed()->isChecked());
            if (!table.isEmpty()) {
                EXPECT_TRUE(l->tile(0)->text().startsWith(table + QLatin1Char('\n'))) << l->tile(0)->text().toStdString();
            }
            QTest::mouseClick(namedButton(l, QStringLiteral("choose")), Qt::LeftButton);
        });
    }
    // The options dialog, its captions read and one pressed (empty = "Vazgeç").
    QStringList options(const QString &press)
    {
        QStringList captions;
        modals.first<TFOpsiyon>([&captions, press](TFOpsiyon *d) {
            for (QPushButton *b : d->findChildren<QPushButton *>())
                captions << b->text();
            saveShot(d, QStringLiteral("terminal_options"));
            if (press.isEmpty() || !d->press(press))
                d->reject();
        });
        QTest::mouseClick(captioned(w, QStringLiteral("&Opsiyonlar")), Qt::LeftButton);
        EXPECT_TRUE(modals.allDone());
        return captions;
    }
    // The file printers write each job afresh: a job is seen by removing the file first.
    void unprint(const QString &file) { QFile::remove(g().homePath(QStringLiteral("Yazici/") + file)); }
    // Bills go through the ticket queue, which writes them from the event loop: wait for
    // the job to land (a job that never lands fails the test).
    QString printed(const QString &file)
    {
        return QString::fromLatin1(printedBytes(g(), file, 15000));
    }

    QList<std::pair<QString, QString>> extraSettings; // "section|key", value; before SetUp
};

TEST_F(TerminalCheckOps, SentLinesAreCancelledReturnedGivenFreeAndRepricedByTheCashier)
{
    start(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    openTable(QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("02:OSMAN"));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(dm().header().integer("KISI"), 2) << "persons typed on the dialog's keypad";
    EXPECT_EQ(dm().header().str("GARSONKODU"), "02");
    addProduct(QStringLiteral("4001"), QStringLiteral("3"));
    addProduct(QStringLiteral("2002"), QStringLiteral("2"));
    addProduct(QStringLiteral("1002"));
    addProduct(QStringLiteral("3001"));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(dm().lineCount(), 4);
    sendAndReopen(QStringLiteral("01"));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(dm().lineCount(), 4);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(dm().line(i).flag("SIP")) << i;

    // Every action button of a check is there and enabled; the line menu is complete.
    for (const char *text : {"Sil", "A&zalt", "A&rtır", "Ek İstek", "İade", "&Sipariş", "&Kapat",
                             "&Vazgeç", "&Adisyon"}) {
        QPushButton *b = captioned(w, QString::fromUtf8(text));
        ASSERT_NE(b, nullptr) << text;
        EXPECT_TRUE(b->isVisible()) << text;
        EXPECT_TRUE(b->isEnabled()) << text;
    }
    {
        QMenu m;
        w->fillLineMenu(&m);
        QStringList items;
        for (QAction *a : m.actions())
            items << a->text();
        EXPECT_EQ(items,
                  QStringList({"Adedi Artır", "Adedi Azalt", "Sil", "İkram Et (Fiyatı Sıfırla)",
                               "İkram Et", "İade Et", "Ek Özellikleri Gir", "Siparişi Verildi"}));
    }
    saveShot(w, QStringLiteral("terminal_checkops_sent"));

    const qint64 kebap = stokId(QStringLiteral("4001")), ayran = stokId(QStringLiteral("2002"));
    const qint64 burger = stokId(QStringLiteral("1002")), soup = stokId(QStringLiteral("3001"));
    // The send merged and stored the lines: they come back in the stored order.
    const int rk = rowOf(kebap), ra = rowOf(ayran), rb = rowOf(burger), rs = rowOf(soup);
    ASSERT_TRUE(rk >= 0 && ra >= 0 && rb >= 0 && rs >= 0);
    // "Sil" on a sent line: "Satır Sil", one of three cancelled with a reason.
    selectLine(rk);
    modals.then<TFSatirSil>([](TFSatirSil *d) {
        saveShot(d, QStringLiteral("terminal_satirsil"));
        EXPECT_EQ(d->quantityEdit()->text(), "3");
        ASSERT_NE(d->reasonBox(), nullptr);
        d->quantityEdit()->setText(QStringLiteral("1"));
        d->reasonBox()->setCurrentIndex(1);
        QTest::mouseClick(namedButton(d, QStringLiteral("iptal")), Qt::LeftButton);
    });
    QTest::mouseClick(captioned(w, QStringLiteral("Sil")), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    ASSERT_EQ(dm().lineCount(), 5);
    EXPECT_EQ(dm().line(4).integer("STOKID"), kebap);
    EXPECT_DOUBLE_EQ(dm().line(4).num("ADET"), -1);
    EXPECT_EQ(dm().line(4).str("ACIKLAMA"), QStringLiteral("MÜŞTERİ KALKTI"));

    // The two drinks go to waste: a cancellation and a waste line at price 0.
    selectLine(ra);
    modals.then<TFSatirSil>([](TFSatirSil *d) {
        QTest::mouseClick(namedButton(d, QStringLiteral("zayii")), Qt::LeftButton);
    });
    QTest::mouseClick(captioned(w, QStringLiteral("Sil")), Qt::LeftButton);
    ASSERT_EQ(dm().lineCount(), 7);
    EXPECT_EQ(dm().line(5).integer("STOKID"), ayran);
    EXPECT_DOUBLE_EQ(dm().line(5).num("ADET"), -2);
    EXPECT_DOUBLE_EQ(dm().line(6).num("ADET"), 2);
    EXPECT_DOUBLE_EQ(dm().line(6).num("BIRIMFIYAT"), 0);
    EXPECT_TRUE(dm().line(6).flag("ZAYII"));

    // "İade": the returned quantity on the dialog's keypad.
    selectLine(rb);
    modals.then<TFAdetGir>([](TFAdetGir *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("İade"));
        QTest::mouseClick(namedButton(d, QStringLiteral("key_1")), Qt::LeftButton);
        QTest::mouseClick(namedButton(d, QStringLiteral("apply")), Qt::LeftButton);
    });
    QTest::mouseClick(captioned(w, QStringLiteral("İade")), Qt::LeftButton);
    ASSERT_EQ(dm().lineCount(), 8);
    EXPECT_EQ(dm().line(7).integer("STOKID"), burger);
    EXPECT_DOUBLE_EQ(dm().line(7).num("ADET"), -1);

    // "İkram Et (Fiyatı Sıfırla)": one of the three kebabs given free.
    selectLine(rk);
    ui.answers = {true}; // "Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? "
    modals.then<TFAdetGir>([](TFAdetGir *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("İkram"));
        EXPECT_EQ(d->edit()->text(), "3");
        d->edit()->setText(QStringLiteral("1"));
        QTest::mouseClick(namedButton(d, QStringLiteral("apply")), Qt::LeftButton);
    });
    {
        QMenu m;
        w->fillLineMenu(&m);
        lineMenuItem(m, QStringLiteral("İkram Et (Fiyatı Sıfırla)"))->trigger();
    }
    ASSERT_EQ(dm().lineCount(), 9) << ui.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(dm().line(rk).num("ADET"), 2);
    EXPECT_EQ(dm().line(8).integer("STOKID"), kebap);
    EXPECT_DOUBLE_EQ(dm().line(8).num("BIRIMFIYAT"), 0);
    EXPECT_EQ(dm().line(8).str("ACIKLAMA"), "IKRAM");

    // "İkram Et": the whole soup line free.
    selectLine(rs);
    ui.answers = {true};
    {
        QMenu m;
        w->fillLineMenu(&m);
        lineMenuItem(m, QStringLiteral("İkram Et"))->trigger();
    }
    EXPECT_EQ(dm().line(rs).integer("STOKID"), soup);
    EXPECT_DOUBLE_EQ(dm().line(rs).num("BIRIMFIYAT"), 0);
    EXPECT_EQ(dm().line(rs).str("ACIKLAMA"), "IKRAM");

    // A double click changes the price of a line.
    selectLine(rk);
    modals.then<TFAdetGir>([](TFAdetGir *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Birim Fiyat Değiştir"));
        d->edit()->setText(QStringLiteral("7,5"));
        QTest::mouseClick(namedButton(d, QStringLiteral("apply")), Qt::LeftButton);
    });
    doubleClickLine(rk);
    ASSERT_TRUE(modals.allDone());
    EXPECT_DOUBLE_EQ(dm().line(rk).num("BIRIMFIYAT"), 7.5);

    // A product whose extra request is mandatory: the "Ek" dialog does not close without one.
    g().exec(QStringLiteral("UPDATE STOK SET ACKZORUNLU = 1 WHERE KODU = '2007'"));
    modals.then<TFEk>([](TFEk *d) {
        QTest::mouseClick(namedButton(d, QStringLiteral("kapat")), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << "closed without the mandatory text";
        d->pages()->setCurrentIndex(1);
        QTest::mouseClick(namedButton(d, QStringLiteral("key_A")), Qt::LeftButton);
        QTest::mouseClick(namedButton(d, QStringLiteral("kapat")), Qt::LeftButton);
    });
    addProduct(QStringLiteral("2007"));
    ASSERT_TRUE(modals.allDone());
    ASSERT_EQ(dm().lineCount(), 10);
    EXPECT_EQ(dm().line(9).str("ACIKLAMA"), "A");

    // All of it reaches the database with the next send: the three returns logged, the
    // waste line kept apart, the total as the screen showed it.
    const qint64 fis = dm().fisCounter();
    const double total = dm().header().num("TOPLAM");
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    EXPECT_EQ(g().LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADSIADE WHERE FISCOUNTER = ?"),
                                {fis}),
              3);
    EXPECT_EQ(
        g().LookupInteger(
            QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND ZAYII = 1"),
            {fis}),
        1);
    EXPECT_NEAR(g().value(QStringLiteral("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
                    .toDouble(),
                total, 0.001);
}

TEST_F(TerminalCheckOps, AWaiterCancelsASentLineOnlyWithTheCashiersPassword)
{
    start(QStringLiteral("1111"));
    if (HasFatalFailure())
        return;
    openTable(QStringLiteral("02"), QStringLiteral("1"), QStringLiteral("03:AYSE"));
    if (HasFatalFailure())
        return;
    addProduct(QStringLiteral("4001"));
    if (HasFatalFailure())
        return;
    sendAndReopen(QStringLiteral("02"));
    if (HasFatalFailure())
        return;
    selectLine(0);
    // "SATIR IADE IPTAL" is not the waiters': the override is asked, and left.
    QStringList asked;
    const auto leaveOverride = [&asked](TFKasiyerSifre *d) {
        asked << d->findChild<QLabel *>(QStringLiteral("operation"))->text();
        d->reject();
    };
    modals.then<TFKasiyerSifre>(leaveOverride);
    QTest::mouseClick(captioned(w, QStringLiteral("Sil")), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(dm().lineCount(), 1);
    // Nor is "FIYAT DEGISTIR".
    modals.then<TFKasiyerSifre>(leaveOverride);
    doubleClickLine(0);
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(asked, QStringList({QStringLiteral("SATIR IADE IPTAL"), QStringLiteral("FIYAT DEGISTIR")}));
    EXPECT_DOUBLE_EQ(
        dm().line(0).num("BIRIMFIYAT"),
        g().value(QStringLiteral("SELECT SFIYAT1 FROM STOK WHERE KODU = '4001'")).toDouble());
    // With the cashier's password the line-cancel dialog opens.
    modals.then<TFKasiyerSifre>([](TFKasiyerSifre *d) {
        QTest::keyClicks(d->passwordField(), QStringLiteral("9999"));
        QTest::mouseClick(d->continueButton(), Qt::LeftButton);
    });
    modals.then<TFSatirSil>([](TFSatirSil *d) {
        QTest::mouseClick(namedButton(d, QStringLiteral("iptal")), Qt::LeftButton);
    });
    QTest::mouseClick(captioned(w, QStringLiteral("Sil")), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    ASSERT_EQ(dm().lineCount(), 2);
    EXPECT_DOUBLE_EQ(dm().line(1).num("ADET"), -1);
    // The override is in the audit log with the check it was given on.
    EXPECT_EQ(
        g().LookupString(QStringLiteral("SELECT KAYITNO FROM LOG WHERE ISLEM = 'KASIYERSIFRE'")),
        QString::number(dm().fisCounter()));
}

TEST_F(TerminalCheckOps, ANewCheckWithoutAWaiterGoesToTheWaiterPageOfTheServingWaiters)
{
    start(QStringLiteral("1111"));
    if (HasFatalFailure())
        return;
    openTable(QStringLiteral("03"), QStringLiteral("4"), QString());
    if (HasFatalFailure())
        return;
    ASSERT_EQ(w->currentPage(), MainPage::Waiters);
    QStringList names;
    for (QPushButton *b : w->waiterButtons())
        names << b->text().section(QLatin1Char('\n'), 1);
    names.sort();
    EXPECT_EQ(names, QStringList({"02", "03", "04"}));
    saveShot(w, QStringLiteral("terminal_waiter_page"));
    QPushButton *zeynep = nullptr;
    for (QPushButton *b : w->waiterButtons())
        if (b->text().endsWith(QStringLiteral("\n04")))
            zeynep = b;
    ASSERT_NE(zeynep, nullptr);
    QTest::mouseClick(zeynep, Qt::LeftButton);
    EXPECT_EQ(dm().header().str("GARSONKODU"), "04");
    EXPECT_EQ(w->currentPage(), MainPage::Menu);

    // With nobody to offer, the check keeps the waiter who opened it and goes to the menu.
    ui.answers = {true}; // "Vazgeçmek  İstediğinize  \r Emin misiniz ?"
    QTest::mouseClick(captioned(w, QStringLiteral("&Vazgeç")), Qt::LeftButton);
    ASSERT_FALSE(dm().hasCheck());
    g().exec(QStringLiteral("UPDATE GARSON SET GYETKI = '5'"));
    openTable(QStringLiteral("04"), QStringLiteral("2"), QString());
    if (HasFatalFailure())
        return;
    EXPECT_EQ(w->currentPage(), MainPage::Menu);
    EXPECT_EQ(dm().header().str("GARSONKODU"), "04") << "the current waiter";
}

TEST_F(TerminalCheckOps, OptionsRecallReprintInvoiceAndCancelAClosedCheck)
{
    start(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    openTable(QStringLiteral("05"), QStringLiteral("2"), QStringLiteral("02:OSMAN"));
    if (HasFatalFailure())
        return;
    addProduct(QStringLiteral("4001"), QStringLiteral("2"));
    if (HasFatalFailure())
        return;
    const qint64 fis = dm().fisCounter();
    const double total = dm().header().num("TOPLAM");
    ASSERT_GT(total, 0);
    // "Adisyon No Yaz" names the check on its own keyboard.
    modals.then<TFANoVer>([](TFANoVer *d) {
        saveShot(d, QStringLiteral("terminal_anover"));
        d->nameEdit()->clear();
        for (const char *k : {"key_B", "key_7"})
            QTest::mouseClick(namedButton(d, QString::fromLatin1(k)), Qt::LeftButton);
        QTest::mouseClick(namedButton(d, QStringLiteral("yaz")), Qt::LeftButton);
    });
    const QStringList captions = options(QStringLiteral("Adisyon &No Yaz"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(g().LookupString(QStringLiteral("SELECT ADISYONNO FROM ADISYON WHERE FISCOUNTER = ?"),
                               {fis}),
              "B7");
    // The restaurant's options dialog is the second one ("İşlem Seçiniz").
    for (const char *c : {"Prog. &Kapat", "Adisyon &No Yaz", "&Yeni Çek Aç", "&Masa Çağır",
                          "Kap. Çek &Çağır", "Ka&p Çek İptal", "Kap. Çek &Yaz", "Ba&ştan Yazdır",
                          "&Fatura Kes", "&X Raporu", "Ara Ödeme A&l", "Kasa Rap&oru"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c)))
            << c << " in " << captions.join('|').toStdString();

    // "Baştan Yazdır": the whole open check on the check printer.
    unprint(QStringLiteral("adisyon.txt"));
    options(QStringLiteral("Ba&ştan Yazdır"));
    EXPECT_FALSE(printed(QStringLiteral("adisyon.txt")).isEmpty());
    ASSERT_TRUE(dm().hasCheck());

    payCash();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(dm().hasCheck());
    ASSERT_EQ(
        g().LookupString(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
        "Z05");

    // "Kap. Çek Çağır": the closed check back on the screen, picked from the list.
    pickFirstInList(QStringLiteral("Z05"));
    options(QStringLiteral("Kap. Çek &Çağır"));
    ASSERT_TRUE(dm().hasCheck());
    EXPECT_EQ(dm().fisCounter(), fis);
    // "Kap. Çek Yaz" prints it again as it was closed.
    unprint(QStringLiteral("adisyon.txt"));
    options(QStringLiteral("Kap. Çek &Yaz"));
    EXPECT_FALSE(printed(QStringLiteral("adisyon.txt")).isEmpty());
    EXPECT_FALSE(dm().hasCheck());
    // "Fatura Kes" prints the invoice of a closed check picked from the list.
    pickFirstInList();
    unprint(QStringLiteral("adisyon.txt"));
    options(QStringLiteral("&Fatura Kes"));
    EXPECT_TRUE(
        ui.saw(QStringLiteral("Fatura Yazdırılacaktır ; Lütfen Faturayı Yazıcıya Takınız ")));
    EXPECT_FALSE(printed(QStringLiteral("adisyon.txt")).isEmpty());

    // "Kap Çek İptal" of the second dialog: the cancelling check stays open on the table,
    // with the negated lines and payments; "&Kapat" closes it through the payment.
    ui.clear();
    ui.answers = {true}; // " Masa Nolu Kapanmış Çek İptal Edilecektir.Emin misiniz?"
    pickFirstInList();
    modals.then<TFIptal>([](TFIptal *d) {
        EXPECT_EQ(d->reason(), QStringLiteral("Misafir Itirazı"));
        QTest::mouseClick(namedButton(d, QStringLiteral("ok")), Qt::LeftButton);
    });
    options(QStringLiteral("Ka&p Çek İptal"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw(QStringLiteral("İptal Çek Oluşturuldu ; Yazdırıp Kaydedeniz !")));
    ASSERT_TRUE(dm().hasCheck());
    const qint64 cancelling = dm().fisCounter();
    EXPECT_NE(cancelling, fis);
    EXPECT_EQ(dm().tableNo(), "05");
    EXPECT_DOUBLE_EQ(dm().header().num("ONAKIT"), -total);
    payCash();
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(dm().hasCheck());
    EXPECT_EQ(g().LookupString(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"),
                               {cancelling}),
              "Z05");
    EXPECT_NEAR(
        g().value(QStringLiteral("SELECT SUM(ONAKIT) FROM ADISYON WHERE FISCOUNTER IN (?, ?)"),
                  {fis, cancelling})
            .toDouble(),
        0, 0.001);
    // Cancelling the cancelled check again is refused.
    ui.clear();
    pickFirstInList();
    options(QStringLiteral("Ka&p Çek İptal"));
    EXPECT_TRUE(ui.saw(QStringLiteral("Bu Çek Başka Bir Çekin İptal Edilmiş Hali")));
    EXPECT_FALSE(dm().hasCheck());
}

TEST_F(TerminalCheckOps, AWaiterMayNotCancelAClosedCheck)
{
    start(QStringLiteral("1111"));
    if (HasFatalFailure())
        return;
    QString asked;
    modals.then<TFKasiyerSifre>([&asked](TFKasiyerSifre *d) {
        asked = d->findChild<QLabel *>(QStringLiteral("operation"))->text();
        d->reject();
    });
    options(QStringLiteral("Ka&p Çek İptal"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(asked, QStringLiteral("KAPALI CEK IPTAL")) << "the override was asked";
    EXPECT_TRUE(ui.texts(QStringLiteral("choice")).isEmpty()) << "no list before the right";
    EXPECT_FALSE(dm().hasCheck());
}

class TerminalFirstOptions : public TerminalCheckOps
{
protected:
    void SetUp() override
    {
        // Print-and-leave: the first options dialog ("Opsiyonlar"), whose cancel pays.
        extraSettings
            = {{QStringLiteral("Adisyon|Adisyonu Yazdirip Masaya Birak"), QStringLiteral("1")}};
        TerminalCheckOps::SetUp();
    }
};

TEST_F(TerminalFirstOptions, CancellingACheckClosesTheCancellingCheckThroughThePayment)
{
    start(QStringLiteral("9999"));
    if (HasFatalFailure())
        return;
    openTable(QStringLiteral("06"), QStringLiteral("2"), QStringLiteral("02:OSMAN"));
    if (HasFatalFailure())
        return;
    addProduct(QStringLiteral("4001"));
    addProduct(QStringLiteral("2002"));
    if (HasFatalFailure())
        return;
    const qint64 fis = dm().fisCounter();
    payCash();
    if (HasFatalFailure())
        return;
    const double paid
        = g().value(QStringLiteral("SELECT ONAKIT FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
              .toDouble();
    ASSERT_GT(paid, 0);
    unprint(QStringLiteral("adisyon.txt"));

    ui.clear();
    ui.answers = {true};
    pickFirstInList();
    modals.then<TFIptal>([](TFIptal *d) {
        QTest::mouseClick(namedButton(d, QStringLiteral("ok")), Qt::LeftButton);
    });
    const QStringList captions = options(QStringLiteral("Kapalı Ç&ek İptal"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(captions.contains(QStringLiteral("Kap. Çek Ya&z")));
    EXPECT_TRUE(captions.contains(QStringLiteral("&Fatura")));
    EXPECT_TRUE(ui.saw(QStringLiteral("Çeki Yazıcıya Takınız.....")));
    EXPECT_FALSE(ui.saw(QStringLiteral("İptal Çek Oluşturuldu ; Yazdırıp Kaydedeniz !")));
    EXPECT_FALSE(dm().hasCheck()) << "closed and put away by the payment";
    const qint64 cancelling
        = g().LookupInteger(QStringLiteral("SELECT MAX(FISCOUNTER) FROM ADISYON"));
    ASSERT_NE(cancelling, fis);
    EXPECT_EQ(g().LookupString(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"),
                               {cancelling}),
              "Z06");
    EXPECT_DOUBLE_EQ(
        g().value(QStringLiteral("SELECT ONAKIT FROM ADISYON WHERE FISCOUNTER = ?"), {cancelling})
            .toDouble(),
        -paid);
    // The close marked every line printed and printed the closing copy.
    EXPECT_EQ(
        g().LookupInteger(
            QStringLiteral(
                "SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0"),
            {cancelling}),
        0);
    EXPECT_EQ(g().LookupInteger(
                  QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND ADET < 0"),
                  {cancelling}),
              2);
    EXPECT_FALSE(printed(QStringLiteral("adisyon.txt")).isEmpty());
}

} // namespace
