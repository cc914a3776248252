// The table operations on the real terminal: started through the real start-up on a
// demo home where two tables eat (08: four products, one not yet sent; 09: two), logged
// in as the demo's cashier, driven from the options dialog and the check header through
// the screens they open.

#include "TFAdisyonBol.h"
#include "TFCekTransfer.h"
#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "TFMasaBirlestir.h"
#include "TFMasaBol.h"
#include "TFMasaListesi.h"
#include "TFMasaNo.h"
#include "TFOpsiyon.h"
#include "check/checkconflict.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

namespace {

class TerminalTableOps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        makeDemoHome(home.path(), ui, extraSettings);
        if (HasFatalFailure())
            return;
        seatGuests();
    }
    // Tables 08 and 09 eating, as the demo's waiter OSMAN left them.
    void seatGuests()
    {
        ManualClock clock;
        Gateway g(home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("u")}, clock, ui);
        ASSERT_TRUE(g.readConfiguration());
        const QDateTime day(g.ProgramDate(), QTime(0, 0));
        struct Line
        {
            const char *kodu;
            double adet;
            int sip;
        };
        const struct
        {
            const char *table;
            int persons;
            QList<Line> lines;
        } checks[] = {{"08", 4, {{"4001", 2, 1}, {"2002", 3, 1}, {"3001", 1, 1}, {"2007", 2, 0}}},
                      {"09", 2, {{"1007", 1, 1}, {"2007", 2, 1}}}};
        for (const auto &c : checks) {
            const qint64 fis = 1000000 + g.NextCounter(QStringLiteral("ADISYON"));
            g.exec(
                "INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, GARSONKODU, "
                "YETKILIKODU, KASIYER, TUR, FKISINO, KISI, DIRTY, FISLI, SUBEID, TOPLAM, YAZCOUNT, "
                "INDORAN, SERVISORAN, VERSIYON) VALUES (?, '01', ?, ?, ?, '02', '09', '09', "
                "'SATIS', "
                "'1', ?, 0, 1, 1, 0, 0, 0, 0, 0)",
                {fis, QString::fromLatin1(c.table), day, day.addSecs(19 * 3600), c.persons});
            for (const Line &l : c.lines)
                g.exec(
                    "INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, GGRUP, SIP, YAZ, "
                    "GARSONKODU, H, SAAT) SELECT ?, STOKID, ?, SFIYAT1, GGRUP, ?, 0, '02', 0, ? "
                    "FROM "
                    "STOK WHERE KODU = ?",
                    {fis, l.adet, l.sip, day.addSecs(19 * 3600), QString::fromLatin1(l.kodu)});
            g.exec("UPDATE ADISYON SET TOPLAM = (SELECT SUM(ADET * BIRIMFIYAT) FROM ADSSATIR WHERE "
                   "FISCOUNTER = ?) WHERE FISCOUNTER = ?",
                   {fis, fis});
        }
    }
    void TearDown() override
    {
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty())
            << modals.unexpected.join(QLatin1Char('|')).toStdString();
    }
    void start()
    {
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"));
        ASSERT_TRUE(t) << ui.texts().join(QLatin1Char('|')).toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    TFDM &dm() { return w->dm(); }
    qint64 fisOf(const QString &table)
    {
        return g()
            .value("SELECT MAX(FISCOUNTER) FROM ADISYON WHERE DEPKODU = '01' AND MASANO = ?",
                   {table})
            .toLongLong();
    }
    double qty(qint64 fis, const QString &code)
    {
        return g()
            .value("SELECT COALESCE(SUM(S.ADET), 0) FROM ADSSATIR S JOIN STOK K ON K.STOKID = "
                   "S.STOKID WHERE S.FISCOUNTER = ? AND K.KODU = ?",
                   {fis, code})
            .toDouble();
    }
    // Every open check of the department together: what the guests ordered stays.
    double qtyOpen(const QString &code)
    {
        return g()
            .value("SELECT COALESCE(SUM(S.ADET), 0) FROM ADSSATIR S JOIN STOK K ON K.STOKID = "
                   "S.STOKID JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER WHERE A.DEPKODU = "
                   "'01' AND A.MASANO NOT LIKE 'Z%' AND K.KODU = ?",
                   {code})
            .toDouble();
    }
    // The options dialog, the option pressed; the dialog's captions are returned.
    QStringList option(const QString &press)
    {
        QStringList captions;
        modals.first<TFOpsiyon>([&captions, press](TFOpsiyon *d) {
            for (QPushButton *b : d->findChildren<QPushButton *>())
                captions << b->text();
            if (!d->press(press))
                d->reject();
        });
        touchButton(w, QStringLiteral("&Opsiyonlar"));
        return captions;
    }
    // The row showing this product, or this table number (first word).
    static int rowWith(QListWidget *l, const QString &text)
    {
        for (int i = 0; i < l->count(); ++i) {
            const QString item = l->item(i)->text();
            if (item.contains(QStringLiteral(" x ") + text)
                || item.section(QLatin1Char(' '), 0, 0) == text)
                return i;
        }
        return -1;
    }
    static void touchRow(QListWidget *l, int row)
    {
        ASSERT_GE(row, 0);
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(row)).center());
    }

    QTemporaryDir home;
    // Notes are written into the checks (the transfer's change text is one).
    QList<std::pair<QString, QString>> extraSettings
        = {{QStringLiteral("Gorunum|Adisyon Ara Toplam Yaz Aktif"), QStringLiteral("1")}};
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

} // namespace

TEST_F(TerminalTableOps, ASplitFromTheOptionsSendsTheOldCheckAndGoesOnToTheNewOnesChange)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis08 = fisOf("08");
    ASSERT_GT(fis08, 0);
    touchTableIcon(w, QStringLiteral("08"));
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().lineCount(), 4);

    QStringList seen;
    modals.then<TFAdisyonBol>([&](TFAdisyonBol *d) {
        QListWidget *src = d->sourceList();
        // Two kebabs: one unit by a touch on the line, then the arrow again.
        touchRow(src, rowWith(src, "ADANA KEBAP"));
        src->setCurrentRow(rowWith(src, "ADANA KEBAP"));
        QTest::mouseClick(d->arrows().oneToNew, Qt::LeftButton);
        src->setCurrentRow(rowWith(src, "AYRAN"));
        QTest::mouseClick(d->arrows().oneToNew, Qt::LeftButton);
        seen << d->targetTotalLabel()->text();
        saveShot(d, QStringLiteral("tableops_adisyonbol"));
        // The kebabs are on the new check, one ayran with them.
        EXPECT_EQ(rowWith(src, "ADANA KEBAP"), -1);
        EXPECT_EQ(d->targetList()->count(), 2);
        touchButton(d, QStringLiteral("&Böl"));
    });
    // After "&Böl" the change of the new check opens; nothing is changed there.
    modals.then<TFMasaListesi>([](TFMasaListesi *d) {
        saveShot(d, QStringLiteral("tableops_masalistesi"));
        EXPECT_EQ(d->tableList()->currentItem()->text(), "08");
        touchButton(d, QStringLiteral("&Onayla"));
    });
    const QStringList captions = option(QStringLiteral("Çek &Böl"));
    ASSERT_TRUE(modals.allDone());
    for (const char *c : {"Çek &Böl", "Masa B&öl", "Çek &Transfer", "Masa &Transfer",
                          "Masa &Birleştir", "Masa/K&işi/Grs"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], "Yeni Çek Toplamı : 940.00");

    const qint64 sub = fisOf("08/1");
    ASSERT_GT(sub, 0);
    EXPECT_EQ(qty(sub, "4001"), 2);
    EXPECT_EQ(qty(sub, "2002"), 1);
    EXPECT_EQ(qty(fis08, "2002"), 2);
    EXPECT_EQ(qtyOpen("4001"), 2);
    EXPECT_EQ(qtyOpen("2002"), 3);
    EXPECT_EQ(qtyOpen("2007"), 4); // two at 08, two at 09
    // The old check went through "&Sipariş": its unsent tea reached the bar.
    EXPECT_EQ(
        g().value("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0",
                  {fis08})
            .toInt(),
        0);
    saveShot(w, QStringLiteral("tableops_after_split"));
}

TEST_F(TerminalTableOps, CancellingASplitPutsTheCheckBackAsItWas)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis08 = fisOf("08");
    touchTableIcon(w, QStringLiteral("08"));
    ASSERT_TRUE(dm().hasCheck());
    ui.answers << true; // "Çek Bölme İşleminden Çıkıyorsunuz.Emin misiniz?"
    modals.then<TFAdisyonBol>([](TFAdisyonBol *d) {
        QListWidget *src = d->sourceList();
        src->setCurrentRow(rowWith(src, "ÇAY"));
        QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        src->setCurrentRow(rowWith(src, "ADANA KEBAP"));
        QTest::mouseClick(d->arrows().oneToNew, Qt::LeftButton);
        EXPECT_EQ(d->targetList()->count(), 2);
        touchButton(d, QStringLiteral("&Vazgeç"));
    });
    option(QStringLiteral("Çek &Böl"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.texts("pos?").contains("Çek Bölme İşleminden Çıkıyorsunuz.Emin misiniz?"));
    EXPECT_EQ(fisOf("08/1"), 0);
    EXPECT_EQ(qty(fis08, "4001"), 2);
    EXPECT_EQ(qty(fis08, "2007"), 2);
    // The tea is still unsent: the next "&Sipariş" tells the bar.
    EXPECT_EQ(
        g().value("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0",
                  {fis08})
            .toInt(),
        1);
    // The split check is current again, as it was before the options.
    ASSERT_TRUE(dm().hasCheck());
    EXPECT_EQ(dm().fisCounter(), fis08);
    EXPECT_EQ(dm().lineCount(), 4);
}

TEST_F(TerminalTableOps, TableSplitTransferAndMergeFromTheSecondOptionsDialog)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis08 = fisOf("08"), fis09 = fisOf("09");

    // "Masa B&öl": two ayran of 08 to free table 10.
    ui.answers << true; // " Nolu Masaya Bölme İşlemini Onaylıyor musunuz  ?"
    modals.then<TFMasaBol>([](TFMasaBol *d) {
        d->checkList()->setCurrentRow(rowWith(d->checkList(), "08"));
        QListWidget *src = d->sourceList();
        src->setCurrentRow(rowWith(src, "AYRAN"));
        QTest::mouseClick(d->arrows().oneToNew, Qt::LeftButton);
        QTest::mouseClick(d->arrows().oneToNew, Qt::LeftButton);
        touchRow(d->tableList(), rowWith(d->tableList(), "10"));
        saveShot(d, QStringLiteral("tableops_masabol"));
        touchButton(d, QStringLiteral("&Böl"));
    });
    option(QStringLiteral("Masa B&öl"));
    ASSERT_TRUE(modals.allDone());
    const qint64 fis10 = fisOf("10");
    ASSERT_GT(fis10, 0) << ui.texts().join('|').toStdString();
    EXPECT_EQ(qty(fis10, "2002"), 2);
    EXPECT_EQ(qty(fis08, "2002"), 1);
    EXPECT_EQ(qtyOpen("2002"), 3);

    // "Masa &Transfer": 09 to 11; to its own table first, which is refused.
    ui.answers << true; // " Nolu Masaya Transfer Edilecektir ; Onaylıyor musunuz ?"
    modals.then<TFMasaBirlestir>([](TFMasaBirlestir *d) {
        EXPECT_EQ(d->windowTitle(), "Masa Birleştir");
        d->firstList()->setCurrentRow(rowWith(d->firstList(), "09"));
        d->secondList()->setCurrentRow(rowWith(d->secondList(), "11"));
        saveShot(d, QStringLiteral("tableops_transfer"));
        touchButton(d, QStringLiteral("Aktarımı &Onayla"));
    });
    option(QStringLiteral("Masa &Transfer"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(fisOf("11"), fis09);
    EXPECT_EQ(fisOf("09"), 0);

    // "Masa &Birleştir": 11 into 08.
    ui.answers << true; // " Nolu Masa İle Birleştirilecek ; Onaylıyor musunuz ?"
    modals.then<TFMasaBirlestir>([](TFMasaBirlestir *d) {
        d->firstList()->setCurrentRow(rowWith(d->firstList(), "11"));
        d->secondList()->setCurrentRow(rowWith(d->secondList(), "08"));
        saveShot(d, QStringLiteral("tableops_merge"));
        touchButton(d, QStringLiteral("&Onayla"));
    });
    option(QStringLiteral("Masa &Birleştir"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(fisOf("11"), 0);
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toInt(), 0);
    EXPECT_EQ(qty(fis08, "1007"), 1);
    EXPECT_EQ(qty(fis08, "2007"), 4);
    // The merged check's total was computed again.
    EXPECT_DOUBLE_EQ(
        g().value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis08}).toDouble(),
        2 * 450 + 1 * 40 + 120 + 4 * 25 + 110);
    EXPECT_FALSE(dm().hasCheck());
    saveShot(w, QStringLiteral("tableops_after_merge"));
}

TEST_F(TerminalTableOps, TheTableNumberTapRenumbersTheCheckAndRefusesAClosedNumber)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    touchTableIcon(w, QStringLiteral("09"));
    ASSERT_TRUE(dm().hasCheck());
    modals.then<TFMasaNo>([this](TFMasaNo *d) {
        EXPECT_EQ(d->tableField()->text(), "09");
        d->tableField()->setFocus();
        touchButton(d, QStringLiteral("SİL"));
        touchButton(d, QStringLiteral("Z"));
        touchButton(d, QStringLiteral("1"));
        touchButton(d, QStringLiteral("&Kaydet"));
        EXPECT_TRUE(ui.texts("pos").contains("MasaNo Kapatılamaz!"));
        EXPECT_TRUE(d->isVisible());
        d->tableField()->setText(QStringLiteral("08"));
        touchButton(d, QStringLiteral("&Kaydet"));
        EXPECT_TRUE(ui.texts("pos").contains("Bu MasaNo Başka Bir Açık Adisyonda Kullanılıyor!"));
        d->tableField()->setText(QStringLiteral("B1"));
        d->personsField()->setCurrentText(QStringLiteral("5"));
        d->nameField()->setFocus();
        touchButton(d, QStringLiteral("A"));
        saveShot(d, QStringLiteral("tableops_masano"));
        touchButton(d, QStringLiteral("&Kaydet"));
    });
    QTest::mouseClick(w->tableLabel(), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    const Rows r
        = g().query("SELECT MASANO, KISI, ADISYONNO FROM ADISYON WHERE FISCOUNTER = ?", {fis09});
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.row(0).at(0).toString(), "B1");
    EXPECT_EQ(r.row(0).at(1).toInt(), 5);
    EXPECT_EQ(r.row(0).at(2).toString(), "A");
    EXPECT_EQ(dm().tableNo(), "B1");
}

TEST_F(TerminalTableOps, CheckTransferToATableThatEatsOpensAnExtraCheck)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    ui.answers << true; // "Yapılacak Değişiklikleri Onaylayınız"
    modals.then<TFCekTransfer>([](TFCekTransfer *d) {
        touchRow(d->checkList(), rowWith(d->checkList(), "09"));
        EXPECT_EQ(d->pages()->currentIndex(), 1);
        touchRow(d->tableList(), rowWith(d->tableList(), "08"));
        touchRow(d->waiterList(), rowWith(d->waiterList(), "AYSE"));
        EXPECT_EQ(d->pages()->currentIndex(), 3);
        EXPECT_TRUE(d->confirmButton()->isVisible());
        EXPECT_EQ(d->lineList()->count(), 2);
        saveShot(d, QStringLiteral("tableops_cektransfer"));
        touchButton(d, QStringLiteral("&Onayla"));
    });
    modals.then<QMessageBox>([](QMessageBox *b) {
        EXPECT_EQ(b->windowTitle(), "Çek Birleştir");
        EXPECT_EQ(b->text(), "Seçilen Masa Dolu ; Ne Yapılsın ?");
        for (QAbstractButton *x : b->buttons())
            if (x->text() == QStringLiteral("Ek Adisyon Aç"))
                QTest::mouseClick(x, Qt::LeftButton);
    });
    option(QStringLiteral("Çek &Transfer"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(fisOf("08/1"), fis09) << ui.texts().join('|').toStdString();
    EXPECT_EQ(g().value("SELECT GARSONKODU FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "03");
    EXPECT_TRUE(
        ui.texts("pos?").contains("Yapılacak Değişiklikleri Onaylayınız\nGrs:AYSE/Masa:08/.."));
    // The transfer is written into the check as a note with the table number it got.
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = -1 AND "
                        "ACIKLAMA = 'Grs:AYSE/Masa:08/1'",
                        {fis09})
                  .toInt(),
              1);
}

// With the split form's own payment step: each "&Böl" asks whether the new check is paid
// at once, and the old check, once emptied, gets its note and its own payment close.
class TerminalTableOpsPaying : public TerminalTableOps
{
protected:
    TerminalTableOpsPaying()
    {
        extraSettings.append({QStringLiteral("Adisyon|Adisyon Bol Formu Aktif"), QStringLiteral("1")});
    }
};

TEST_F(TerminalTableOpsPaying, SplittingAwayEveryLinePaysTheNewChecksAndNotesTheOldOne)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    touchTableIcon(w, QStringLiteral("09"));
    ASSERT_TRUE(dm().hasCheck());
    // First "&Böl": the teas, sent rather than paid; second: the lahmacun, paid in cash.
    ui.answers << true << false << true << true;
    modals.then<TFAdisyonBol>([this, fis09](TFAdisyonBol *d) {
        QListWidget *src = d->sourceList();
        src->setCurrentRow(rowWith(src, "ÇAY"));
        QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        touchButton(d, QStringLiteral("&Böl"));
        EXPECT_TRUE(d->isVisible()) << "the old check still has lines";
        EXPECT_EQ(d->split().splitNumber(), 2);
        EXPECT_EQ(d->targetList()->count(), 0);
        src->setCurrentRow(rowWith(src, "LAHMACUN"));
        QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        EXPECT_EQ(d->split().target().str("MASANO"), "09/2");
        modals.then<TFKarttanOdemeAl>([](TFKarttanOdemeAl *p) {
            QTest::mouseClick(p->fullButton(PayColumn::Nakit), Qt::LeftButton);
            QTest::mouseClick(p->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
        });
        // The emptied old check, holding only its notes, is closed at nothing.
        modals.then<TFKarttanOdemeAl>([this, fis09](TFKarttanOdemeAl *p) {
            EXPECT_EQ(dm().fisCounter(), fis09);
            EXPECT_EQ(dm().lineCount(), 0);
            EXPECT_DOUBLE_EQ(dm().header().num("TOPLAM"), 0);
            saveShot(p, QStringLiteral("tableops_emptied_payment"));
            QTest::mouseClick(p->fullButton(PayColumn::Nakit), Qt::LeftButton);
            QTest::mouseClick(p->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
        });
        touchButton(d, QStringLiteral("&Böl"));
    });
    option(QStringLiteral("Çek &Böl"));
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.texts("pos").contains("Adisyon 2 Adede Bölündü, Eski Çeki Takınız"))
        << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.texts("pos?").contains(
        "Yeni Oluşturulan Çek İçin Ödeme  Alınıp Kapatılsın mı?\nVazgec Sadece Bölüp Yazdırır"));
    // The teas wait on 09/1, the lahmacun was paid on the closed "Z09/2".
    EXPECT_EQ(qty(fisOf("09/1"), "2007"), 2);
    EXPECT_EQ(qty(fisOf("Z09/2"), "1007"), 1);
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = -1 AND "
                        "ACIKLAMA = 'Adisyon 2 Adede Bölündü'",
                        {fis09})
                  .toInt(),
              1);
    // The old check was paid and closed: table 09 holds only the waiting sub-check.
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "Z09");
    EXPECT_EQ(g().value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toDouble(), 0);
    EXPECT_EQ(qtyOpen("2007"), 2 + 2); // the teas of 09/1 and the two of 08
    EXPECT_EQ(qtyOpen("1007"), 0);
}

// A kebab typed on the terminal (not yet sent) goes to the sub-check with one of the
// sent ayran; the split sends the old check, "&Sipariş" the new one: the kitchen hears of
// the new kebab exactly once, of nothing sent before, and sending again prints nothing.
TEST_F(TerminalTableOps, ALineTypedOnTheTerminalAndSplitAwayReachesTheKitchenOnce)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis08 = fisOf("08");
    touchTableIcon(w, QStringLiteral("08"));
    ASSERT_TRUE(dm().hasCheck());
    touchProductByCode(w, g(), QStringLiteral("4001"));
    ASSERT_EQ(dm().lineCount(), 5);
    const auto tickets = [this] { return g().value("SELECT COUNT(*) FROM SIPARISFIS").toInt(); };
    const int before = tickets();

    modals.then<TFAdisyonBol>([](TFAdisyonBol *d) {
        QListWidget *src = d->sourceList();
        for (int i = 0; i < src->count(); ++i)
            if (src->item(i)->text().startsWith(QStringLiteral("1 x ADANA KEBAP")))
                src->setCurrentRow(i);
        ASSERT_TRUE(src->currentItem()->text().startsWith(QStringLiteral("1 x ADANA KEBAP")));
        QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        src->setCurrentRow(rowWith(src, "AYRAN"));
        QTest::mouseClick(d->arrows().oneToNew, Qt::LeftButton);
        ASSERT_EQ(d->targetList()->count(), 2);
        touchButton(d, QStringLiteral("&Böl"));
    });
    modals.then<TFMasaListesi>([](TFMasaListesi *d) { touchButton(d, QStringLiteral("&Onayla")); });
    option(QStringLiteral("Çek &Böl"));
    ASSERT_TRUE(modals.allDone());
    const qint64 sub = fisOf("08/1");
    ASSERT_GT(sub, 0);
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().fisCounter(), sub);
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);

    // Every line of both checks is marked sent (SIP 1, nothing else).
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER IN (?, ?) AND STOKID <> "
                        "-1 AND (SIP IS NULL OR SIP <> 1)",
                        {fis08, sub})
                  .toInt(),
              0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return printedBytes(g(), QStringLiteral("mutfak.txt"), 0).contains("ADANA KEBAP"); },
        30000));
    const QByteArray kitchen = printedBytes(g(), QStringLiteral("mutfak.txt"), 0);
    double kebabs = 0;
    int kebabLines = 0;
    static const QRegularExpression line(QStringLiteral("^\\s*(-?\\d+(,\\d+)?)\\s+ADANA KEBAP"));
    for (const QByteArray &l : kitchen.split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(l));
        if (m.hasMatch()) {
            kebabs += QLocale(QLocale::Turkish).toDouble(m.captured(1));
            ++kebabLines;
        }
    }
    EXPECT_EQ(kebabLines, 1) << kitchen.toStdString();
    EXPECT_EQ(kebabs, 1);
    // The ayran was sent before the split: the bar is not told again.
    EXPECT_FALSE(printedBytes(g(), QStringLiteral("bar.txt"), 0).contains("AYRAN"));
    EXPECT_EQ(qtyOpen("4001"), 3);
    EXPECT_EQ(qtyOpen("2002"), 3);

    // Both checks sent again: no new ticket.
    const int sent = tickets();
    EXPECT_GT(sent, before);
    for (const qint64 fis : {fis08, sub}) {
        dm().UnloadCheck();
        ASSERT_TRUE(dm().LoadCheck(QString(), fis));
        w->refreshCheck();
        QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    }
    EXPECT_EQ(tickets(), sent);
}

// "&Kapat" on a check left without lines asks, and closes it at nothing when the
// cashier agrees: the table is free again.
TEST_F(TerminalTableOps, CloseOnACheckWithoutLinesAsksAndClosesItAtNothing)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    g().exec("DELETE FROM ADSSATIR WHERE FISCOUNTER = ?", {fis09});
    touchTableIcon(w, QStringLiteral("09"));
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().lineCount(), 0);
    ui.answers << false;
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ui.texts("confirm"),
              QStringList {"Adisyonda Ürün Yok ; Boş Adisyon Kapatılsın mı ?"});
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "09");

    ui.answers << true;
    modals.then<TFKarttanOdemeAl>([this, fis09](TFKarttanOdemeAl *p) {
        EXPECT_EQ(dm().fisCounter(), fis09);
        QTest::mouseClick(p->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(p->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "Z09");
    EXPECT_EQ(g().value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toDouble(), 0);
}

// The default "&Böl" (no split form) with every line moved: the old check gets its note
// and its close, as the split form's last "&Böl" gives it.
TEST_F(TerminalTableOps, ASplitThatTakesEveryLineClosesTheOldCheck)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    touchTableIcon(w, QStringLiteral("09"));
    ASSERT_TRUE(dm().hasCheck());
    modals.then<TFAdisyonBol>([](TFAdisyonBol *d) {
        QListWidget *src = d->sourceList();
        while (src->count() > 0) {
            src->setCurrentRow(0);
            QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        }
        touchButton(d, QStringLiteral("&Böl"));
    });
    modals.then<TFMasaListesi>([](TFMasaListesi *d) { touchButton(d, QStringLiteral("&Onayla")); });
    modals.then<TFKarttanOdemeAl>([this, fis09](TFKarttanOdemeAl *p) {
        EXPECT_EQ(dm().fisCounter(), fis09);
        EXPECT_EQ(dm().lineCount(), 0);
        QTest::mouseClick(p->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(p->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    option(QStringLiteral("Çek &Böl"));
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.texts("pos").contains("Adisyon 1 Adede Bölündü, Eski Çeki Takınız"))
        << ui.texts().join('|').toStdString();
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = -1 AND "
                        "ACIKLAMA = 'Adisyon 1 Adede Bölündü'",
                        {fis09})
                  .toInt(),
              1);
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "Z09");
    const qint64 sub = fisOf("09/1");
    EXPECT_EQ(qty(sub, "1007"), 1);
    EXPECT_EQ(qty(sub, "2007"), 2);
    EXPECT_EQ(qtyOpen("1007"), 1);
}

// A table split that takes every line: the old check's close opens; cancelled there, the
// check waits on its table and "&Kapat" closes it later.
TEST_F(TerminalTableOps, ATableSplitThatEmptiesItsCheckOffersItsCloseAndKapatFinishesIt)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    ui.answers << true; // " Nolu Masaya Bölme İşlemini Onaylıyor musunuz  ?"
    modals.then<TFMasaBol>([](TFMasaBol *d) {
        d->checkList()->setCurrentRow(rowWith(d->checkList(), "09"));
        QListWidget *src = d->sourceList();
        while (src->count() > 0) {
            src->setCurrentRow(0);
            QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        }
        touchRow(d->tableList(), rowWith(d->tableList(), "10"));
        touchButton(d, QStringLiteral("&Böl"));
    });
    modals.then<TFKarttanOdemeAl>([this, fis09](TFKarttanOdemeAl *p) {
        EXPECT_EQ(dm().fisCounter(), fis09);
        EXPECT_EQ(dm().lineCount(), 0);
        p->reject();
    });
    option(QStringLiteral("Masa B&öl"));
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    const qint64 fis10 = fisOf("10");
    EXPECT_EQ(qty(fis10, "1007"), 1);
    EXPECT_EQ(qty(fis10, "2007"), 2);
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = -1 AND "
                        "ACIKLAMA = 'Adisyon 1 Adede Bölündü'",
                        {fis09})
                  .toInt(),
              1);
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "09");

    touchTableIcon(w, QStringLiteral("09"));
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().fisCounter(), fis09);
    ui.answers << true; // "Adisyonda Ürün Yok ; Boş Adisyon Kapatılsın mı ?"
    modals.then<TFKarttanOdemeAl>([](TFKarttanOdemeAl *p) {
        QTest::mouseClick(p->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(p->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "Z09");
    EXPECT_EQ(fisOf("10"), fis10);
}

// A table split taking every line takes the prepayment to the new table with them: the
// emptied check closes at nothing and the new table's payment starts with the money.
TEST_F(TerminalTableOps, ATableSplitTakingEveryLineTakesThePrepaymentAlong)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    g().exec("INSERT INTO ADSONODEME (FISCOUNTER, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3, "
             "OTICKET4) VALUES (?, 50, 0, 0, 0, 0, 0)",
             {fis09});
    ui.answers << true; // " Nolu Masaya Bölme İşlemini Onaylıyor musunuz  ?"
    modals.then<TFMasaBol>([](TFMasaBol *d) {
        d->checkList()->setCurrentRow(rowWith(d->checkList(), "09"));
        QListWidget *src = d->sourceList();
        while (src->count() > 0) {
            src->setCurrentRow(0);
            QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        }
        touchRow(d->tableList(), rowWith(d->tableList(), "10"));
        touchButton(d, QStringLiteral("&Böl"));
    });
    modals.then<TFKarttanOdemeAl>([this, fis09](TFKarttanOdemeAl *p) {
        EXPECT_EQ(dm().fisCounter(), fis09);
        QTest::mouseClick(p->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(p->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    option(QStringLiteral("Masa B&öl"));
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "Z09");
    const qint64 fis10 = fisOf("10");
    EXPECT_EQ(g().value("SELECT ONAKIT FROM ADSONODEME WHERE FISCOUNTER = ?", {fis10}).toDouble(),
              50);
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADSONODEME").toInt(), 1);
}

// A check split may leave the prepayment on a check with no line (its lines spread over
// sub-checks): the close says why it stops, the prepayment and the check stay.
TEST_F(TerminalTableOps, AnEmptiedCheckHoldingAPrepaymentIsNotClosed)
{
    start();
    if (HasFatalFailure())
        return;
    const qint64 fis09 = fisOf("09");
    g().exec("INSERT INTO ADSONODEME (FISCOUNTER, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3, "
             "OTICKET4) VALUES (?, 50, 0, 0, 0, 0, 0)",
             {fis09});
    touchTableIcon(w, QStringLiteral("09"));
    ASSERT_TRUE(dm().hasCheck());
    modals.then<TFAdisyonBol>([](TFAdisyonBol *d) {
        QListWidget *src = d->sourceList();
        while (src->count() > 0) {
            src->setCurrentRow(0);
            QTest::mouseClick(d->arrows().lineToNew, Qt::LeftButton);
        }
        touchButton(d, QStringLiteral("&Böl"));
    });
    modals.then<TFMasaListesi>([](TFMasaListesi *d) { touchButton(d, QStringLiteral("&Onayla")); });
    option(QStringLiteral("Çek &Böl"));
    ASSERT_TRUE(modals.allDone()) << ui.texts().join('|').toStdString();
    const QString refused = QStringLiteral("Adisyonda ürün kalmadı ama 50,00 ara ödeme var; "
                                           "ara ödeme kaybolmasın diye adisyon kapatılmadı. "
                                           "Ara ödemeyi \"Ara Ödeme\" ile düzeltiniz.");
    EXPECT_EQ(ui.texts("error"), QStringList {refused}) << ui.texts().join('|').toStdString();

    // "&Kapat" later says the same and asks nothing.
    ui.clear();
    touchTableIcon(w, QStringLiteral("09"));
    ASSERT_TRUE(dm().hasCheck());
    ASSERT_EQ(dm().fisCounter(), fis09);
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ui.texts("error"), QStringList {refused});
    EXPECT_TRUE(ui.texts("confirm").isEmpty());
    EXPECT_EQ(g().value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toString(),
              "09");
    EXPECT_EQ(g().value("SELECT ONAKIT FROM ADSONODEME WHERE FISCOUNTER = ?", {fis09}).toDouble(),
              50);
}

namespace {

// Answers as ScriptedUi does; the first question asked runs beforeQuestion first (the
// other terminal acting while this one's confirmation is on the screen).
class RacingUi : public ScriptedUi
{
public:
    bool ShowPosMessage(const QString &text, bool withCancel, int size,
                        const QString &colour) override
    {
        if (withCancel && beforeQuestion) {
            const auto act = std::move(beforeQuestion);
            beforeQuestion = nullptr;
            act();
        }
        return ScriptedUi::ShowPosMessage(text, withCancel, size, colour);
    }
    std::function<void()> beforeQuestion;
};

// Two cash desks on one database: KASA1 (the fixture's window) and KASA2, both logged
// in as the demo's cashier.
class TwoTerminalsTableOps : public TerminalTableOps
{
protected:
    void TearDown() override
    {
        t2.reset();
        TerminalTableOps::TearDown();
        EXPECT_TRUE(ui2.unanswered.isEmpty()) << ui2.unanswered.join('|').toStdString();
    }
    void startBoth()
    {
        t = startAs(QStringLiteral("KASA1"), racing);
        ASSERT_TRUE(t) << racing.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        t2 = startAs(QStringLiteral("KASA2"), ui2);
        ASSERT_TRUE(t2) << ui2.texts().join('|').toStdString();
        w2 = qobject_cast<TFMain *>(t2->window());
        ASSERT_TRUE(w && w2);
        QApplication::processEvents();
        racing.clear();
        ui2.clear();
    }
    std::unique_ptr<Terminal> startAs(const QString &computer, Ui &with)
    {
        modals.then<TFLogin>([](TFLogin *l) {
            for (const QChar c : QStringLiteral("9999"))
                QTest::mouseClick(l->button(QString(c)), Qt::LeftButton);
            QTest::mouseClick(l->button(QStringLiteral("Login")), Qt::LeftButton);
        });
        return startTerminal(
            {QStringLiteral("--home"), home.path(), QStringLiteral("--computer-name"), computer},
            &with);
    }
    // KASA2 runs one table operation from its options dialog: from and to chosen in the
    // operation's two lists, then confirmed (its question answered yes).
    void secondDeskDoes(const QString &option, const QString &from, const QString &to)
    {
        ui2.answers << true;
        modals.then<TFOpsiyon>([option](TFOpsiyon *d) {
            if (!d->press(option))
                d->reject();
        });
        modals.then<TFMasaBirlestir>([option, from, to](TFMasaBirlestir *d) {
            d->firstList()->setCurrentRow(rowWith(d->firstList(), from));
            d->secondList()->setCurrentRow(rowWith(d->secondList(), to));
            touchButton(d,
                        option == QLatin1String("Masa &Transfer")
                            ? QStringLiteral("Aktarımı &Onayla")
                            : QStringLiteral("&Onayla"));
            EXPECT_FALSE(d->isVisible()) << "the second desk's operation went through";
        });
        // The main window is behind the first desk's modal dialog: a click() is no
        // mouse event that the modality would swallow.
        captionedButton(w2, QStringLiteral("&Opsiyonlar"))->click();
    }
    // Every product of both tables, over every open check: nothing lost, nothing doubled.
    void expectEverythingStillOrdered()
    {
        for (const auto &[code, n] : QList<std::pair<const char *, double>> {
                 {"4001", 2}, {"2002", 3}, {"3001", 1}, {"2007", 4}, {"1007", 1}})
            EXPECT_EQ(qtyOpen(QString::fromLatin1(code)), n) << code;
    }

    RacingUi racing;
    ScriptedUi ui2;
    std::unique_ptr<Terminal> t2;
    TFMain *w2 = nullptr;
};

} // namespace

TEST_F(TwoTerminalsTableOps, BothDesksMovingATableToTheSameFreeTableOnlyOneGetsIt)
{
    startBoth();
    if (HasFatalFailure())
        return;
    const qint64 fis08 = fisOf("08"), fis09 = fisOf("09");
    // KASA1 asks to move 09 to 11; while its question is open KASA2 moves 08 there.
    racing.beforeQuestion
        = [this] { secondDeskDoes(QStringLiteral("Masa &Transfer"), "08", "11"); };
    racing.answers << true;
    bool stayedOpen = false;
    modals.then<TFMasaBirlestir>([&](TFMasaBirlestir *d) {
        d->firstList()->setCurrentRow(rowWith(d->firstList(), "09"));
        d->secondList()->setCurrentRow(rowWith(d->secondList(), "11"));
        touchButton(d, QStringLiteral("Aktarımı &Onayla"));
        stayedOpen = d->isVisible();
        // Table 11 is no longer offered.
        EXPECT_EQ(rowWith(d->secondList(), "11"), -1);
        saveShot(d, QStringLiteral("tableops_transfer_lost"));
        d->reject();
    });
    option(QStringLiteral("Masa &Transfer"));
    ASSERT_TRUE(modals.allDone()) << racing.texts().join('|').toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(racing.texts("pos").contains("Lütfen Boş Bir Masa Seçiniz"))
        << racing.texts().join('|').toStdString();
    EXPECT_EQ(fisOf("11"), fis08);
    EXPECT_EQ(fisOf("09"), fis09);
    EXPECT_EQ(fisOf("08"), 0);
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADISYON WHERE MASANO = '11'").toInt(), 1);
    expectEverythingStillOrdered();
}

TEST_F(TwoTerminalsTableOps, CrosswiseMergesOnTwoDesksOnlyOneHappens)
{
    startBoth();
    if (HasFatalFailure())
        return;
    const qint64 fis08 = fisOf("08"), fis09 = fisOf("09");
    // KASA1 asks to merge 08 into 09; meanwhile KASA2 merges 09 into 08.
    racing.beforeQuestion
        = [this] { secondDeskDoes(QStringLiteral("Masa &Birleştir"), "09", "08"); };
    racing.answers << true;
    bool stayedOpen = false;
    modals.then<TFMasaBirlestir>([&](TFMasaBirlestir *d) {
        d->firstList()->setCurrentRow(rowWith(d->firstList(), "08"));
        d->secondList()->setCurrentRow(rowWith(d->secondList(), "09"));
        touchButton(d, QStringLiteral("&Onayla"));
        stayedOpen = d->isVisible();
        EXPECT_EQ(rowWith(d->firstList(), "09"), -1);
        d->reject();
    });
    option(QStringLiteral("Masa &Birleştir"));
    ASSERT_TRUE(modals.allDone()) << racing.texts().join('|').toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(racing.texts("pos").contains(checkChangedElsewhereText()))
        << racing.texts().join('|').toStdString();
    // KASA2's merge stands: 09 is gone into 08, whose total was computed again.
    EXPECT_EQ(g().value("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ?", {fis09}).toInt(), 0);
    EXPECT_EQ(fisOf("08"), fis08);
    EXPECT_DOUBLE_EQ(
        g().value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {fis08}).toDouble(),
        2 * 450 + 3 * 40 + 120 + 4 * 25 + 110);
    expectEverythingStillOrdered();
}
