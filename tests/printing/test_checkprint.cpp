// Check printing: the interim and final bill, its switches and receipt numbers, the
// summaries handed to page layouts, and the reprint of a member's last check.
#include "orders/dispatchfixture.h"
#include "printing/socketlistener.h"
#include "support/fakeprinting.h"

#include "check/checkconflict.h"
#include "printing/codepage.h"

#include <QFile>
#include <QRegularExpression>

namespace zadu::test {
namespace {

class CheckPrint : public DispatchTest
{
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        checkPrinter(filePrinter(QStringLiteral("bill.txt")));
    }
    // Loads the check and brings its totals up to date, as the screen has them.
    void load(qint64 fis)
    {
        ASSERT_TRUE(dm->LoadCheck(QString(), fis));
        dm->AdisyonToplamHesapla();
        ASSERT_TRUE(dm->SaveCheck());
    }
    QString bill() { return fileText(filePath(QStringLiteral("bill.txt"))); }
    int yaz0(qint64 fis)
    {
        return int(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0"), {fis}));
    }
};

TEST_P(CheckPrint, AdisyonButtonSendsOrdersPrintsAndMarksTheTable)
{
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Yazdirmada FisNo Ver"), QStringLiteral("1"));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 2, 15}, {2, 1, 5}});
    load(fis);
    ASSERT_TRUE(dispatch->AdisyonButton(*dm, rights));
    EXPECT_FALSE(dm->hasCheck());
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));
    const QString first = bill();
    EXPECT_TRUE(first.startsWith(QStringLiteral("ADISYON 5"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("KOFTE")));
    EXPECT_TRUE(first.contains(QStringLiteral("AYRAN")));
    EXPECT_EQ(count(QStringLiteral("SELECT STATU FROM MASALAR WHERE MASANO = '5'")), 2);
    EXPECT_EQ(yaz0(fis), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT YAZCOUNT FROM ADISYON WHERE FISCOUNTER = ?"), {fis}), 2);
    EXPECT_EQ(unsent(fis), 0);
    const qint64 no1 = count(QStringLiteral("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?"), {fis});
    EXPECT_GT(no1, 0);
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("NO +%1\\b").arg(no1)))) << first.toStdString();

    // Each interim print draws the next receipt number of the department.
    load(fis);
    ASSERT_TRUE(dispatch->AdisyonButton(*dm, rights));
    EXPECT_EQ(count(QStringLiteral("SELECT FISNO FROM ADISYON WHERE FISCOUNTER = ?"), {fis}), no1 + 1);
    settle(200);
    EXPECT_EQ(grill.jobs.size(), 1); // nothing new for the kitchen
}

// A check with nothing new is billed without a send; what another terminal added after
// this one loaded the check is still sent before the bill.
TEST_P(CheckPrint, AdisyonButtonSendsOnlyWhatIsUnsentInTheStoredCheck)
{
    KitchenPrinter grill;
    placePrinter(2, grill.name());
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 2, 15}, {2, 1, 5}});
    ASSERT_EQ(dispatch->SendOrders(fis).tickets, 1);
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 1 && allPrinted(); }));

    // Nothing new: no ticket, the bill, and the check's time and totals saved with it.
    load(fis);
    clock.advanceSecs(600);
    ASSERT_TRUE(dispatch->AdisyonButton(*dm, rights));
    settle(200);
    EXPECT_EQ(grill.jobs.size(), 1);
    EXPECT_TRUE(bill().contains(QStringLiteral("KOFTE")));
    EXPECT_EQ(db->value(QStringLiteral("SELECT KSAATI FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
                  .toDateTime(),
              clock.now());
    EXPECT_DOUBLE_EQ(
        db->value(QStringLiteral("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
            .toDouble(),
        35.0);
    EXPECT_EQ(count(QStringLiteral("SELECT STATU FROM MASALAR WHERE MASANO = '5'")), 2);
    EXPECT_EQ(yaz0(fis), 0);

    // Another terminal adds a line while this one has the check open.
    load(fis);
    addLine(fis, {3, 1, 7});
    db->exec(QStringLiteral("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 WHERE "
                            "FISCOUNTER = ?"),
             {fis});
    ASSERT_TRUE(dispatch->AdisyonButton(*dm, rights));
    ASSERT_TRUE(waitUntil([&] { return grill.jobs.size() == 2 && allPrinted(); }));
    EXPECT_TRUE(QString::fromLatin1(grill.jobs[1]).contains(QStringLiteral("SALATA")));
    EXPECT_FALSE(QString::fromLatin1(grill.jobs[1]).contains(QStringLiteral("KOFTE")));
    EXPECT_EQ(unsent(fis), 0);
    EXPECT_TRUE(bill().contains(QStringLiteral("SALATA")));
    EXPECT_DOUBLE_EQ(
        db->value(QStringLiteral("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
            .toDouble(),
        42.0);
    EXPECT_EQ(yaz0(fis), 0);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty());
}

// With printers per table group, the group of the check's table picks both the
// kitchen printer and the bill printer.
TEST_P(CheckPrint, TheTablesGroupPicksTheTicketAndBillPrinters)
{
    KitchenPrinter grill, garden;
    placePrinter(2, grill.name());
    setting(QStringLiteral("Sistem"), QStringLiteral("Siparisler Masagrubuna Gore Gonderilsin"),
            QStringLiteral("1"));
    db->exec(QStringLiteral("UPDATE MASALAR SET MASAGRUP = 'BAHCE' WHERE MASANO = '5'"));
    setting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("BAHCE 1") + groupPrinterTail(2),
            garden.name());
    setting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("BAHCE 1") + checkPrinterTail(),
            filePrinter(QStringLiteral("garden.txt")));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}});
    load(fis);
    ASSERT_TRUE(dispatch->AdisyonButton(*dm, rights));
    ASSERT_TRUE(waitUntil([&] { return garden.jobs.size() == 1 && allPrinted(); }));
    EXPECT_TRUE(grill.jobs.isEmpty());
    EXPECT_TRUE(fileText(filePath(QStringLiteral("garden.txt"))).contains(QStringLiteral("KOFTE")));
    EXPECT_FALSE(bill().contains(QStringLiteral("KOFTE")));
}

// The printed check is the one that gets its result, even when the screen shows
// another check by then.
TEST_P(CheckPrint, TheResultLandsOnThePrintedCheck)
{
    const qint64 printed = makeCheck(QStringLiteral("5"), {{1}, {2}});
    const qint64 other = makeCheck(QStringLiteral("6"), {{3}});
    load(printed);
    const qint64 versionOther
        = count(QStringLiteral("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = ?"), {other});
    setting(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"), QStringLiteral("0"));
    // The preview stands for any window the print opens; meanwhile the waiter opens
    // another table.
    struct SwitchingScreens : FakePrintScreens
    {
        std::function<void()> meanwhile;
        void preview(Printing &p, const QString &c, const QStringList &l) override
        {
            FakePrintScreens::preview(p, c, l);
            if (meanwhile)
                meanwhile();
        }
    } switching;
    switching.meanwhile = [&] { ASSERT_TRUE(dm->LoadCheck(QString(), other)); };
    Printing shown(&switching);
    CheckPrinting printing(*db, *queue, shown);
    printing.PrintCheck(*dm, CheckPrintKind::Interim);
    EXPECT_EQ(switching.previews.size(), 1);
    EXPECT_EQ(dm->fisCounter(), other);
    EXPECT_EQ(count(QStringLiteral("SELECT YAZCOUNT FROM ADISYON WHERE FISCOUNTER = ?"), {printed}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(YAZCOUNT, 0) FROM ADISYON WHERE FISCOUNTER = ?"), {other}), 0);
    EXPECT_EQ(yaz0(printed), 0);
    EXPECT_EQ(yaz0(other), 1);
    // The marks move the printed check's version on, never the one on screen.
    EXPECT_EQ(count(QStringLiteral("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = ?"), {other}),
              versionOther);
}

// Another terminal adds a line while the bill is on its way: the line was not on the
// bill, so nothing of the check is marked printed, and this terminal is told.
TEST_P(CheckPrint, ALineAddedDuringThePrintIsNotMarkedPrinted)
{
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {2}});
    load(fis);
    setting(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"),
            QStringLiteral("0"));
    struct Meanwhile : FakePrintScreens
    {
        std::function<void()> then;
        void preview(Printing &p, const QString &c, const QStringList &l) override
        {
            FakePrintScreens::preview(p, c, l);
            if (then)
                then();
        }
    } screens;
    screens.then = [&] {
        addLine(fis, {3});
        db->exec(QStringLiteral("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 WHERE "
                                "FISCOUNTER = ?"),
                 {fis});
    };
    Printing shown(&screens);
    CheckPrinting printing(*db, *queue, shown);
    printing.PrintCheck(*dm, CheckPrintKind::Interim);
    ASSERT_EQ(screens.previews.size(), 1);
    EXPECT_EQ(yaz0(fis), 3);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COALESCE(YAZCOUNT, 0) FROM ADISYON WHERE FISCOUNTER = ?"),
              {fis}),
        0);
    EXPECT_TRUE(ui.saw(checkChangedElsewhereText()));
    // The terminal has the check as it is now, with the other terminal's line.
    ASSERT_TRUE(dm->hasCheck());
    EXPECT_EQ(dm->lineCount(), 3);
}

TEST_P(CheckPrint, SwitchesThatSkipOrStopThePrint)
{
    // A final print on a terminal that does not print at payment marks the lines anyway.
    setting(QStringLiteral("Adisyon"), QStringLiteral("KASA1 Odemealda Adisyonu Yaz"), QStringLiteral("0"));
    const qint64 a = makeCheck(QStringLiteral("5"), {{1}, {2}});
    load(a);
    checks->PrintCheck(*dm, CheckPrintKind::Final);
    EXPECT_TRUE(bill().isEmpty());
    EXPECT_EQ(yaz0(a), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT YAZCOUNT FROM ADISYON WHERE FISCOUNTER = ?"), {a}), 2);
    // ... while an interim print on the same terminal prints.
    checks->PrintCheck(*dm, CheckPrintKind::Interim);
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    EXPECT_TRUE(bill().contains(QStringLiteral("KOFTE")));

    // Declining the question leaves YAZ and YAZCOUNT as they were.
    QFile::remove(filePath(QStringLiteral("bill.txt")));
    setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Yazdirmayi Sor"), QStringLiteral("1"));
    const qint64 b = makeCheck(QStringLiteral("6"), {{1}});
    load(b);
    ui.answers << false;
    checks->PrintCheck(*dm, CheckPrintKind::Interim);
    EXPECT_TRUE(ui.saw(QStringLiteral("Adisyon Yazdırılsın mı?")));
    EXPECT_TRUE(bill().isEmpty());
    EXPECT_EQ(yaz0(b), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT YAZCOUNT FROM ADISYON WHERE FISCOUNTER = ?"), {b}), 0);

    // "Adisyonu Yazdir" off for the department: nothing printed, lines marked.
    setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Yazdirmayi Sor"), QStringLiteral("0"));
    setting(QStringLiteral("RESTORANAdisyon"), QStringLiteral("Adisyonu Yazdir"), QStringLiteral("0"));
    load(b);
    checks->PrintCheck(*dm, CheckPrintKind::Interim);
    EXPECT_TRUE(bill().isEmpty());
    EXPECT_EQ(yaz0(b), 0);
}

// In print-and-leave mode only the interim bill of the send step leaves out what an
// earlier bill showed; the final bill and the "&Adisyon" bill show every line.
// The leave bill marks the lines printed and moves the check's version on, so a copy
// of the check read before it (another terminal's) loses its change of a line that is
// on paper by now, and is told.
TEST_P(CheckPrint, ACopyReadBeforeTheLeaveBillLosesItsChangeAndIsTold)
{
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {2}});
    load(fis);
    const qint64 version
        = count(QStringLiteral("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = ?"), {fis});
    checks->PrintLeaveBill(*dm);
    EXPECT_TRUE(waitUntil([&] { return allPrinted() && !bill().isEmpty(); }));
    EXPECT_EQ(yaz0(fis), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT VERSIYON FROM ADISYON WHERE FISCOUNTER = ?"), {fis}),
              version + 1);
    dm->setCurrentLine(0);
    ASSERT_TRUE(dm->IncreaseLine());
    EXPECT_FALSE(dm->SaveCheck());
    EXPECT_TRUE(ui.saw(checkChangedElsewhereText())) << ui.texts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(ADET) FROM ADSSATIR WHERE FISCOUNTER = ?"), {fis}),
              2);
}

TEST_P(CheckPrint, OnlyTheLeaveBillBlanksPrintedLines)
{
    setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyonu Yazdirip Masaya Birak"),
            QStringLiteral("1"));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1}, {2}});
    exec("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?", {fis});
    exec("UPDATE ADISYON SET YAZCOUNT = 2 WHERE FISCOUNTER = ?", {fis});
    addLine(fis, {3});
    const QString billFile = filePath(QStringLiteral("bill.txt"));
    auto printed = [&](const std::function<void()> &print) {
        QFile::remove(billFile);
        load(fis);
        print();
        EXPECT_TRUE(waitUntil([&] { return allPrinted() && !bill().isEmpty(); }));
        return bill();
    };

    const QString leave = printed([&] { checks->PrintLeaveBill(*dm); });
    EXPECT_FALSE(leave.contains(QStringLiteral("KOFTE"))) << leave.toStdString();
    EXPECT_FALSE(leave.contains(QStringLiteral("AYRAN")));
    EXPECT_TRUE(leave.contains(QStringLiteral("SALATA")));

    for (CheckPrintKind kind : {CheckPrintKind::Interim, CheckPrintKind::Final}) {
        const QString full = printed([&] { checks->PrintCheck(*dm, kind); });
        for (const char *item : {"KOFTE", "AYRAN", "SALATA"})
            EXPECT_TRUE(full.contains(QString::fromLatin1(item))) << item << "\n"
                                                                  << full.toStdString();
    }
}

// The bill's in-words field says what the check stores as FYAZIYLA; the bill printer
// takes UTF-8, so the letters arrive as the template wrote them.
TEST_P(CheckPrint, InWordsOnTheBillEqualTheStoredWords)
{
    storePrinterCodePage(*db, filePrinter(QStringLiteral("bill.txt")),
                         PrinterCodePage {QStringLiteral("UTF-8")});
    writeTemplate(QStringLiteral("ADISYON.RPF"),
                  {QStringLiteral("ADISYON [MASANO    ]"),
                   QStringLiteral("{[URUNADI    ][>ADET ]}"),
                   QStringLiteral("YAZIYLA [%TOPLAM                              ]"),
                   QStringLiteral("KAYITLI [FYAZIYLA                             ]")});
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 1, 1250.75}});
    load(fis);
    checks->PrintCheck(*dm, CheckPrintKind::Interim);
    ASSERT_TRUE(waitUntil([&] { return allPrinted() && !bill().isEmpty(); }));
    QFile f(filePath(QStringLiteral("bill.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    const QString stored
        = db->value(QStringLiteral("SELECT FYAZIYLA FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
              .toString();
    EXPECT_EQ(stored, QStringLiteral("BinİkiYüzElliTL-YetmişBeşKR"));
    QString printedWords, printedStored;
    for (const QString &l : lines) {
        if (l.startsWith(QLatin1String("YAZIYLA ")))
            printedWords = l.mid(8).trimmed();
        if (l.startsWith(QLatin1String("KAYITLI ")))
            printedStored = l.mid(8).trimmed();
    }
    EXPECT_EQ(printedWords, stored) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printedStored, stored);
}

TEST_P(CheckPrint, SubtotalNoteAndSecondTemplate)
{
    login.printAndLeave = false;
    setting(QStringLiteral("Gorunum"), QStringLiteral("Adisyon Ara Toplam Yaz Aktif"), QStringLiteral("1"));
    setting(QStringLiteral("Yazdir"), QStringLiteral("Odeme Al Icin Farkli Adisyon Dizayni Kullan"), QStringLiteral("1"));
    writeTemplate(QStringLiteral("ADISYON2.RPF"), {QStringLiteral("SON ADISYON [MASANO    ]"), QStringLiteral("URUN        ADET"),
                                                   QStringLiteral("{[URUNADI              ][>ADET ]}")});
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 1, 1234.5}});
    load(fis);
    checks->PrintCheck(*dm, CheckPrintKind::Final);
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    const QString text = bill();
    EXPECT_TRUE(text.startsWith(QStringLiteral("SON ADISYON 5"))) << text.toStdString();
    // The note line is on the bill it was written for.
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam:1.234,50"))) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = -1"), {fis}), 1);
    // Nothing unprinted is left, so the next print writes no second note.
    checks->PrintCheck(*dm, CheckPrintKind::Final);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = -1"), {fis}), 1);
}

TEST_P(CheckPrint, SummariesForPageLayouts)
{
    exec("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('Y', 'YIYECEK', 8), ('I', 'ICECEK', 18)");
    exec("UPDATE STOK SET GGRUP = 'Y' WHERE STOKID = 1");
    exec("UPDATE STOK SET GGRUP = 'I' WHERE STOKID = 4");
    // KOFTE 2 × 54 at 8 % and CAY 1 × 11.8 at 18 %; 10 % service on the check.
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 2, 54}, {4, 1, 11.8}});
    exec("UPDATE ADSSATIR SET GGRUP = 'Y' WHERE STOKID = 1");
    exec("UPDATE ADSSATIR SET GGRUP = 'I' WHERE STOKID = 4");
    exec("UPDATE ADISYON SET SERVISORAN = 10 WHERE FISCOUNTER = ?", {fis});

    Rows vat = vatBreakdown(*db, fis);
    ASSERT_EQ(vat.count(), 2);
    vat.first();
    EXPECT_DOUBLE_EQ(vat.value(QStringLiteral("KDVORAN")).toDouble(), 8);
    EXPECT_NEAR(vat.value(QStringLiteral("KDVTUTAR")).toDouble(), 1.1 * 8.0, 1e-9);
    vat.next();
    EXPECT_DOUBLE_EQ(vat.value(QStringLiteral("KDVORAN")).toDouble(), 18);
    EXPECT_NEAR(vat.value(QStringLiteral("KDVTUTAR")).toDouble(), 1.1 * 1.8, 1e-9);

    Rows groups = incomeGroupSummary(*db, fis);
    ASSERT_EQ(groups.count(), 2);
    double total = 0, base = 0, tax = 0;
    for (groups.first(); !groups.eof(); groups.next()) {
        total += groups.value(QStringLiteral("TUTAR")).toDouble();
        base += groups.value(QStringLiteral("MATRAH")).toDouble();
        tax += groups.value(QStringLiteral("KDVTUTAR")).toDouble();
        if (groups.value(QStringLiteral("GGRUPADI")).toString() == QLatin1String("ICECEK"))
            EXPECT_DOUBLE_EQ(groups.value(QStringLiteral("KDVORANI")).toDouble(), 18);
    }
    EXPECT_NEAR(base + tax, total, 1e-9);
    EXPECT_GT(tax, 0);
}

TEST_P(CheckPrint, ReprintOfAMembersLastCheck)
{
    exec("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO) VALUES (7, 'C7', 'UYE', '4455')");
    const qint64 old = makeCheck(QStringLiteral("Z5"), {{1}});
    exec("UPDATE ADISYON SET MUSTERIID = 7, FISNO = 10 WHERE FISCOUNTER = ?", {old});
    login.department = QStringLiteral("1");

    // Wrong card.
    EXPECT_EQ(checks->Reprint(*dm, QStringLiteral("999")), CheckPrinting::ReprintResult::WrongCard);
    EXPECT_TRUE(ui.saw(QStringLiteral("Kart Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz")));
    EXPECT_EQ(ui.lastPosColour, QStringLiteral("red"));

    // The last closed check prints again.
    EXPECT_EQ(checks->Reprint(*dm, QStringLiteral("4455")), CheckPrinting::ReprintResult::Printed);
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    EXPECT_TRUE(bill().startsWith(QStringLiteral("ADISYON Z5"))) << bill().toStdString();
    EXPECT_FALSE(dm->hasCheck());

    // A newer check of the member that is still open stops the reprint.
    QFile::remove(filePath(QStringLiteral("bill.txt")));
    const qint64 open = makeCheck(QStringLiteral("6"), {{1}});
    exec("UPDATE ADISYON SET MUSTERIID = 7, FISNO = 11 WHERE FISCOUNTER = ?", {open});
    EXPECT_EQ(checks->Reprint(*dm, QStringLiteral("4455")), CheckPrinting::ReprintResult::NotClosed);
    EXPECT_TRUE(ui.saw(QStringLiteral("Kapanmamış Adisyon. İşlem İptal Edildi...")));
    EXPECT_TRUE(bill().isEmpty());
}

ZADU_DB_TEST_SUITE(CheckPrint);

} // namespace
} // namespace zadu::test
