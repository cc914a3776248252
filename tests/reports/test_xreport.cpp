/*
 * Writes checks with known amounts and compares what XReport makes of them: the full text, the
 * totals under different filters, the paid sum by payment mode, the progress messages and the list
 * of missing fiscal receipts. A report is set up from an XReportRequest, and build() has to
 * succeed before text(), lines() or totals() are read. Further tests cover the steps around it:
 * the password that picks the form, the saved file, and the paging that turns size and bold
 * markers into printer commands. The paging and time tests need no database and use plain TEST.
 */
#include "dayendtest.h"

#include "reports/xreport.h"
#include "reports/xreportprint.h"

#include <QDir>
#include <QFile>

using namespace zadu;
using namespace zadu::test;

namespace {

// Most tests share fixedDay(), so a changed amount there moves the expected text, the filter table
// and the fiscal-only sums together.
class XReportTest : public DayEndTest
{
protected:
    // The fixed day: two sales (cash, card), a personnel check on account, an open
    // check, a check of the other department and a returned line.
    void fixedDay()
    {
        CheckSpec a;
        a.fc = 1000001;
        a.masano = QStringLiteral("Z1");
        // 2 x 40 + 2 x 5 = 90. No payment is given and the table name starts with Z, so the whole
        // 90 is written as cash.
        a.lines = {{1, 2, 40}, {2, 2, 5}};
        insertCheck(*db, a);
        CheckSpec b;
        b.fc = 1000002;
        b.masano = QStringLiteral("Z2");
        b.kk = 60;
        b.kkturu = QStringLiteral("VISA");
        b.kisi = 1;
        // Half an hour later than the default of 12:30, which lets a time window separate this
        // check from the others.
        b.closedAt = QTime(13, 0);
        // 40 + 30 = 70, less 25 percent of the 40, gives 60, the amount paid by card. These 10 are
        // the only discount of the day.
        b.lines = {{1, 1, 40, 0.25}, {4, 3, 10}};
        insertCheck(*db, b);
        CheckSpec c;
        c.fc = 1000003;
        c.masano = QStringLiteral("Z3");
        c.tur = QStringLiteral("PERSONEL");
        c.acik = 20;
        // The one check without a fiscal receipt: the fiscal-only form counts 170 - 20 = 150.
        c.fisli = false;
        // No guests, so the persons of department 1 come to 2 + 1 + 0 = 3, the same number as its
        // closed checks.
        c.kisi = 0;
        c.musteriId = 7;
        c.musteriKodu = QStringLiteral("P01");
        // Longer than the column of the personnel list on purpose: the expected text cuts code and
        // name to 18 characters.
        c.musteriAdi = QStringLiteral("AYSE YILMAZ KARACA");
        c.lines = {{2, 4, 5}};
        insertCheck(*db, c);
        CheckSpec open;
        open.fc = 1000004;
        open.masano = QStringLiteral("7");
        // Without a closing time the check falls outside any time window, even when open checks
        // are shown.
        open.closedAt = QTime();
        open.lines = {{1, 1, 40}};
        insertCheck(*db, open);
        CheckSpec other;
        other.fc = 2000001;
        other.dep = QStringLiteral("2");
        other.lines = {{2, 1, 5}};
        insertCheck(*db, other);
        // The return stands in a table of its own. It shows up as -40,00 in the list of returned
        // products and does not lower the total of 170.
        db->exec(QStringLiteral("INSERT INTO ADSIADE (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) VALUES (1000001, 1, -1, 40)"));
    }

    // The time window is left at the defaults of the request. The caller still has to call build()
    // on the report it gets.
    XReport report(bool general = false, bool fiscalOnly = false)
    {
        XReportRequest r;
        r.department = QStringLiteral("1");
        r.general = general;
        r.fiscalOnly = fiscalOnly;
        return XReport(*db, r);
    }
};

TEST_P(XReportTest, FixedDayText)
{
    fixedDay();
    // The total of department 1 is 90 + 60 + 20 = 170, and the shares are rounded to whole
    // percents: 90 / 170 = 52.9 gives 53, 60 gives 35, 20 gives 12. The discount of 10 is 5.9
    // percent and prints as 6. Each average is 170 / 3 = 56,67.
    XReport x = report();
    ASSERT_TRUE(x.build());
    // The product list shows amounts before discount, 120 + 30 + 30 = 180, and takes the 10 off
    // below it. The income groups have it taken off already: food 120 - 10 = 110, drinks 30 for
    // AYRAN and 30 for CAY. The ingredient cost follows the recipe: 3 KOFTE x 0.15 = 0.45 KIYMA at
    // 200 makes 90. The line of 31 blanks is put in through arg(); the other percent signs have no
    // digit after them and stay as they are.
    const QString expected = QStringLiteral(
        " ***** MAVONIX POS SISTEM *****\n"
        "\n"
        "            TARIH   :15.12.2026\n"
        "            P.TARIH :15.12.2026\n"
        "            SAAT    :23:10:05\n"
        "\n"
        "SALON\n"
        "\n"
        "  S A T I S     A N A L I Z I  \n"
        "-------------------------------\n"
        "\n"
        "TAHSILAT TOPLAMLARI       ORAN%\n"
        "------------------------- -----\n"
        "NAKIT      :         90,00   53%\n"
        "K KARTI    :         60,00   35%\n"
        "Sodexho    :          0,00    0%\n"
        "Ticket     :          0,00    0%\n"
        "Multinet   :          0,00    0%\n"
        "KREDI      :         20,00   12%\n"
        "------------------------- -----\n"
        "ALINAN     :        170,00  100%\n"
        "------------------------- -----\n"
        "TOPLAM     :        170,00\n"
        "------------------------- -----\n"
        "KALAN      :          0,00\n"
        "\n"
        "-------------------------------\n"
        "        KREDI DETAY            \n"
        "-------------------------------\n"
        "CARI PERSONEL           20,00\n"
        "-------------------------------\n"
        "-------------------------------\n"
        "CARI ODEME TOPLAMI           0,00\n"
        "\n"
        "ALINAN DÖVİZ ANALİZİ \n"
        "-------------------------------\n"
        "TL                   90,00 TL\n"
        "-------------------------------\n"
        "-------------------------------\n"
        "\n"
        "KREDİ KARTI    ANALİZİ \n"
        "-------------------------------\n"
        "VISA                    60,00\n"
        "-------------------------------\n"
        "\n"
        "\n"
        "INDIRIM VE SERVIS ANALIZI ORT.%\n"
        "------------------------- -----\n"
        "SERVIS  :          0,00    0%\n"
        "INDIRIM :         10,00    6%\n"
        "------------------------- -----\n"
        "\n"
        "\n"
        "KISI-ADISYON       ORTALAMA(TL)\n"
        "-------------------------------\n"
        "KISI    :      3        56,67\n"
        "ADISYON :      3        56,67\n"
        "-------------------------------\n"
        "\n"
        "\n"
        "      TUM ISLEMLER ANALIZI\n"
        "-------------------------------\n"
        "ISLEM TOPLAMLARI          ORAN%\n"
        "------------------------- -----\n"
        "SATIS   :        150,00   88%\n"
        "PERS/UYE:         20,00   12%\n"
        "ODENMEZ :          0,00    0%\n"
        "IKRAM   :          0,00    0%\n"
        "ZAYI    :          0,00    0%\n"
        "------------------------- -----\n"
        "TOPLAM  :        170,00  100%\n"
        "\n"
        "\n"
        "       IADE URUNLER ANALIZI\n"
        "-------------------------------\n"
        "URUN ADI       MIKT      TUTARI\n"
        "-------------- ---- -----------\n"
        "KOFTE          -1,0    -40,00\n"
        "-------------------------------\n"
        "\n"
        "       URUNLER ANALIZI\n"
        "-------------------------------\n"
        "URUN ADI       MIKT      TUTARI\n"
        "-------------- ---- -----------\n"
        "KOFTE           3,0    120,00\n"
        "AYRAN           6,0     30,00\n"
        "CAY             3,0     30,00\n"
        "-------------------------------\n"
        "SERVIS         +           0,00\n"
        "INDIRIM        -          10,00\n"
        "-------------------------------\n"
        "TUKETILEN URUN:          170,00\n"
        "\n"
        "   GELIR GRUPLARI ANALIZI    \n"
        "-------------------------------\n"
        "ICECEK                  60,00\n"
        "YIYECEK                110,00\n"
        "-------------------------------\n"
        "TOPLAM:                  170,00\n"
        "\n"
        "   HAMMADDE MALİYET ANALIZI\n"
        "-------------------------------\n"
        "STOK ADI      MIKT       TUTARI\n"
        "------------- -------- --------\n"
        "KIYMA            0,450     90,00\n"
        "-------------------------------\n"
        "TUKETILEN HAM.:           90,00\n"
        "\n"
        "PERSONEL  ODENMEZ IKRAM TOPLAMI\n"
        "-------------------------------\n"
        "PERSONEL           HARCA.TUTARI\n"
        "------------------ ------------\n"
        "P01 AYSE YILMAZ KA           20\n"
        "------------------ ------------\n"
        "PERSONEL TOPLAM         20,00\n"
        "%1\n"
        " ***** MAVONIX POS SISTEM *****").arg(QString(31, QLatin1Char(' ')));
    // Compared as std::string, so that a failure prints readable text and the lines that differ.
    EXPECT_EQ(x.text().toStdString(), expected.toStdString());
}

// Which checks the report covers, by the filter and the fiscal-only form.
TEST_P(XReportTest, FilterCases)
{
    fixedDay();
    // Every case starts from the 3 closed checks worth 170 of department 1. The general form adds
    // the 5 of department 2, showing open checks adds 40, and fiscal-only takes off 20.
    struct Case
    {
        const char *name;
        bool general, fiscalOnly, showOpen;
        // The window goes by closing time: 12:00 to 12:45 loses the 60 of the check closed at
        // 13:00 and leaves 110. The last case spans the whole day and shows open checks, yet stays
        // at 170, because the open check has no closing time.
        QString start, end;
        double checks, net;
    } cases[] = {
        {"department", false, false, false, kNoWindowStart, kNoWindowEnd, 3, 170},
        {"general adds the other department", true, false, false, kNoWindowStart, kNoWindowEnd, 4, 175},
        {"open checks when shown", false, false, true, kNoWindowStart, kNoWindowEnd, 4, 210},
        {"fiscal-only leaves out the unfiscal check", false, true, false, kNoWindowStart, kNoWindowEnd, 2, 150},
        {"window drops the check closed at 13:00", false, false, false, QStringLiteral("12:00:00"),
         QStringLiteral("12:45:00"), 2, 110},
        {"window with open checks drops those without a closing time", false, false, true, QStringLiteral("00:00:00"),
         QStringLiteral("23:59:59"), 3, 170},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written as 1 or 0 in every pass, since the database is shared by the cases and the 1 of
        // one case would otherwise carry over to the next.
        db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("X Raporunda Acik Adisyonlari Goster"),
                         c.showOpen ? QStringLiteral("1") : QStringLiteral("0"));
        XReportRequest r;
        r.department = QStringLiteral("1");
        r.general = c.general;
        r.fiscalOnly = c.fiscalOnly;
        r.start = c.start;
        r.end = c.end;
        XReport x(*db, r);
        ASSERT_TRUE(x.build());
        EXPECT_EQ(x.totals().checks, c.checks);
        EXPECT_NEAR(x.totals().net, c.net, 1e-9);
        // The heading has to appear in the general form and be absent in the others, so one
        // comparison covers both.
        EXPECT_EQ(x.lines().contains(QStringLiteral("Genel X Raporu")), c.general);
    }
}

// "Paid" counts what the payment dialog of each check's department took: cash and card
// where the room dialog pays (hotel mode), every column but the points elsewhere. A
// general report over departments of different modes counts each by its own.
TEST_P(XReportTest, PaidFollowsThePaymentSideOfEachDepartment)
{
    CheckSpec a; // department 1: 10 cash, 20 card, 4 ticket, 30 open = 64
    a.fc = 1000001;
    a.masano = QStringLiteral("Z1");
    // Each payment has a different amount, so a column wrongly counted or left out changes the
    // sum: cash and card alone give 30, all four give 64.
    a.nakit = 10;
    a.kk = 20;
    a.ticket = 4;
    a.acik = 30;
    a.lines = {{1, 1, 64}};
    insertCheck(*db, a);
    CheckSpec b; // department 2: 1 cash, 2 card, 5 open = 8
    b.fc = 2000001;
    b.dep = QStringLiteral("2");
    b.masano = QStringLiteral("Z2");
    b.nakit = 1;
    b.kk = 2;
    b.acik = 5;
    b.lines = {{2, 1, 8}};
    insertCheck(*db, b);
    const QString section = QStringLiteral("Entegrasyon");
    struct Case
    {
        const char *name;
        // A null key is not written at all, which differs from writing 0: in the sixth case
        // department 1 has no key and takes the general value, here the hotel mode.
        const char *general, *perDepartment, *dep1Key, *dep2Key; // nullptr: key removed
        // The sum for the general report equals the two departments added up in every row, such as
        // 30 + 8 = 38 where only department 1 is in hotel mode.
        double dep1, dep2, all;
    } cases[] = {
        {"restaurant", "1", "0", nullptr, nullptr, 64, 8, 72},
        {"hotel", "0", "0", nullptr, nullptr, 30, 3, 33},
        {"members", "2", "0", nullptr, nullptr, 64, 8, 72},
        {"per department keys ignored when off", "1", "0", "0", "0", 64, 8, 72},
        {"department 1 hotel", "1", "1", "0", "1", 30, 8, 38},
        {"department 2 members, department 1 follows the general hotel", "0", "1", nullptr, "2", 30,
         8, 38},
        {"both by key", "1", "1", "0", "0", 30, 3, 33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Keys of the case before would otherwise stay in force and fill in for those that are
        // meant to be missing.
        db->exec(QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR = 'Entegrasyon'"));
        db->WriteSetting(section, QStringLiteral("Otel/Restoran/Uye (0/1/2)"),
                         QString::fromLatin1(c.general));
        db->WriteSetting(section, QStringLiteral("Entegrasyon Departmana Gore"),
                         QString::fromLatin1(c.perDepartment));
        if (c.dep1Key)
            db->WriteSetting(section, QStringLiteral("1 Nolu Departman Otel/Restoran/Uye (0/1/2)"),
                             QString::fromLatin1(c.dep1Key));
        if (c.dep2Key)
            db->WriteSetting(section, QStringLiteral("2 Nolu Departman Otel/Restoran/Uye (0/1/2)"),
                             QString::fromLatin1(c.dep2Key));
        // The DELETE above is plain SQL and goes past the settings functions, so values they still
        // hold have to be dropped before a report reads them.
        db->ClearSettingsCache();
        // Each setting is checked by three reports: either department alone, then the general one
        // asked for from department 1.
        for (const auto &[dep, general, expected] :
             {std::tuple {"1", false, c.dep1}, std::tuple {"2", false, c.dep2},
              std::tuple {"1", true, c.all}}) {
            XReportRequest r;
            r.department = QString::fromLatin1(dep);
            r.general = general;
            XReport x(*db, r);
            ASSERT_TRUE(x.build());
            EXPECT_DOUBLE_EQ(x.totals().paid, expected) << dep << (general ? " general" : "");
        }
    }
}

// Building the report over the day's checks shows how far it got, section by section.
TEST_P(XReportTest, BuildingShowsItsProgress)
{
    fixedDay();
    XReport x = report();
    ASSERT_TRUE(x.build());
    // The indexes below need at least a first step, a last step and the closing entry.
    ASSERT_GE(ui.progress.size(), 3);
    // The number of sections is taken from the recording itself, so a new section in the report
    // does not break the test. One entry is the closing "end".
    const qsizetype sections = ui.progress.size() - 1;
    // The 3 in the message counts the closed checks of department 1; the open one and the one of
    // department 2 are not in it.
    EXPECT_EQ(ui.progress.first(),
              QStringLiteral("X Raporu|X Raporu Hazırlanıyor (3 Adisyon)|0/%1").arg(sections));
    // Steps count from 0, so the last one before the end reads n-1 of n.
    EXPECT_EQ(ui.progress.at(sections - 1),
              QStringLiteral("X Raporu|X Raporu Hazırlanıyor (3 Adisyon)|%1/%2")
                  .arg(sections - 1)
                  .arg(sections));
    EXPECT_EQ(ui.progress.last(), QStringLiteral("end"));
}

// In the fiscal-only form the totals count fiscal checks only, the product lists
// still show every check of the filter, and the personnel list is left out.
TEST_P(XReportTest, FiscalOnlyKeepsProductListsWhole)
{
    fixedDay();
    XReport x = report(false, true);
    ASSERT_TRUE(x.build());
    // The 6 portions include 4 from the personnel check, which has no fiscal receipt; the 150 in
    // the next check leaves that same check out.
    EXPECT_TRUE(x.lines().contains(QStringLiteral("AYRAN           6,0     30,00")));
    EXPECT_TRUE(x.lines().contains(QStringLiteral("ALINAN     :        150,00  100%")));
    EXPECT_FALSE(x.lines().contains(QStringLiteral("PERSONEL  ODENMEZ IKRAM TOPLAMI")));
}

TEST_P(XReportTest, ChecksMissingTheirFiscalReceiptAreListedOnlyWhenThereAreAny)
{
    fixedDay();
    {
        // Built before any status is changed, to show that the heading does not appear for an
        // ordinary day.
        XReport x = report();
        ASSERT_TRUE(x.build());
        EXPECT_FALSE(x.text().contains(QStringLiteral("YAZARKASA FISI GONDERILMEYENLER")));
    }
    // The receipt number is not set by fixedDay(), so it is read back here. The pattern on MASANO
    // leaves out the open check at table 7.
    const Rows closed = db->query(QStringLiteral(
        "SELECT FISCOUNTER, FISNO FROM ADISYON WHERE DEPKODU = '1' AND MASANO LIKE 'Z%' ORDER BY FISCOUNTER"));
    ASSERT_GE(closed.count(), 1);
    const qint64 fc = closed.value(0, QStringLiteral("FISCOUNTER")).toLongLong();
    db->exec(QStringLiteral("UPDATE ADISYON SET YAZARKASADURUM = 2 WHERE FISCOUNTER = ?"), {fc});
    // A new report is needed, because the one above took its data before the update.
    XReport x = report();
    ASSERT_TRUE(x.build());
    const QStringList lines = x.lines();
    const qsizetype at = lines.indexOf(QStringLiteral("YAZARKASA FISI GONDERILMEYENLER"));
    ASSERT_GE(at, 0) << x.text().toStdString();
    // Makes sure that both offsets used below stay inside the list.
    ASSERT_LT(at + 6, lines.size());
    // Counted from the heading, the first check stands four lines down and the count line two
    // lines after it, which fits only when exactly one check is listed.
    EXPECT_TRUE(lines.at(at + 4).startsWith(QString::number(closed.value(0, QStringLiteral("FISNO")).toLongLong())))
        << lines.at(at + 4).toStdString();
    EXPECT_TRUE(lines.at(at + 6).startsWith(QStringLiteral("ADET : 1"))) << lines.at(at + 6).toStdString();
}

TEST_P(XReportTest, NoCheckGivesErrorAndNoText)
{
    XReport x = report();
    // The restaurant is seeded but no check is written, so build() reports false and leaves the
    // lines empty.
    EXPECT_FALSE(x.build());
    EXPECT_TRUE(x.lines().isEmpty());
    // Comparing the whole list also rules out a second error message.
    EXPECT_EQ(ui.texts(QStringLiteral("error")), QStringList{QStringLiteral("X Raporu Almak İçin Adisyon Yok")});
}

TEST_P(XReportTest, PasswordChoosesTheForm)
{
    struct Case
    {
        // In the first row the typed text fits both passwords, and the narrower fiscal-only form
        // wins. A text that fits neither is denied.
        QString fiscal, full, typed;
        XReportAccess expected;
    } cases[] = {
        {QString(), QString(), QString(), XReportAccess::FiscalOnly},
        {QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("11"), XReportAccess::FiscalOnly},
        {QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("22"), XReportAccess::Full},
        {QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("33"), XReportAccess::Denied},
        {QStringLiteral("11"), QStringLiteral("22"), QString(), XReportAccess::Denied},
        {QStringLiteral("11"), QString(), QString(), XReportAccess::Full},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.fiscal + QLatin1Char('/') + c.full + QLatin1Char('/') + c.typed).toStdString());
        // Both passwords are stored anew in each pass, so no case depends on the one before it.
        StorePassword(*db, QStringLiteral("ZURO"), QStringLiteral("X Raporu Sadece Fişli"), c.fiscal);
        StorePassword(*db, QStringLiteral("ZURO"), QStringLiteral("X Raporu"), c.full);
        EXPECT_EQ(XReportAccessFor(*db, c.typed), c.expected);
    }
    // The stored form is never the password itself.
    EXPECT_NE(db->ReadSetting(QStringLiteral("ZURO"), QStringLiteral("X Raporu Sadece Fişli")), QStringLiteral("11"));
    // The answer has to be queued before the prompt asks for it. It differs from the fiscal-only
    // password left by the last case, and from the full one, so access is denied and the message
    // is shown.
    ui.answers << QStringLiteral("99");
    EXPECT_EQ(AskXReportPassword(*db), XReportAccess::Denied);
    EXPECT_TRUE(ui.saw(QStringLiteral("Yetkiniz Yok")));
}

TEST_P(XReportTest, SavedFileNameAndText)
{
    fixedDay();
    XReport x = report();
    ASSERT_TRUE(x.build());
    const QString path = SaveReportFile(*db, x.lines(), QStringLiteral("1"), false);
    // The name is the department 1, then the date 15122026, then the time 231005 from the fixed
    // clock. The general form puts GX where the department stands.
    EXPECT_EQ(path, home.path() + QStringLiteral("/ZRAP/115122026231005.ZRP"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the report text in UTF-8 and ends with one more line break.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), x.text() + QLatin1Char('\n'));
    EXPECT_TRUE(ui.saw(QStringLiteral("Rapor Kaydedildi : 115122026231005.ZRP")));
    EXPECT_TRUE(SaveReportFile(*db, x.lines(), QStringLiteral("1"), true).endsWith(QStringLiteral("/ZRAP/GX15122026231005.ZRP")));
}

TEST(XReportWindow, TimesAreNormalised)
{
    // A missing leading zero and missing seconds are filled in, and a complete time passes
    // unchanged.
    EXPECT_EQ(normaliseWindowTime(QStringLiteral("9:05"), false), QStringLiteral("09:05:00"));
    EXPECT_EQ(normaliseWindowTime(QStringLiteral("23:59:59"), true), QStringLiteral("23:59:59"));
    // Text that is no time, or an hour out of range, falls back to the edge of the day: 00:00 for
    // a start, and 23:59 for an end when the second argument is true. The fallback carries no
    // seconds.
    EXPECT_EQ(normaliseWindowTime(QStringLiteral("ab"), false), QStringLiteral("00:00"));
    EXPECT_EQ(normaliseWindowTime(QStringLiteral("25:00"), true), QStringLiteral("23:59"));
}

TEST(XReportPrint, PagesWithFooterAndNothingRepeatedAfterABreak)
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("L%1").arg(i);
    // The fourth line, which starts like a size marker but has no valid number. It is counted in
    // bad and printed as it stands.
    lines[3] = QStringLiteral("@1x2 bad");
    int bad = 0;
    // Eight text lines to a page and a base size of 9. The two footer lines come on top of the
    // eight.
    const QStringList out = pageReportLines(lines, 8, 9, &bad);
    EXPECT_EQ(bad, 1);
    QStringList expected
        = {QStringLiteral("L1"),         QStringLiteral("L2"), QStringLiteral("L3"),
           QStringLiteral("@1x2 bad"),   QStringLiteral("L5"), QStringLiteral("L6"),
           QStringLiteral("L7"),         QStringLiteral("L8"), QStringLiteral(" ___________"),
           QStringLiteral(" Sayfa : 1"), QStringLiteral("\f"), QStringLiteral("L9"),
           QStringLiteral("L10")};
    // Page 2 has only L9 and L10, and 8 - 2 = 6 empty lines bring its footer to the same height as
    // on page 1. No form feed follows the last page.
    for (int i = 0; i < 6; ++i) // the last page is six lines short: filled up
        expected << QString();
    expected << QStringLiteral(" ___________") << QStringLiteral(" Sayfa : 2");
    EXPECT_EQ(out, expected);
}

TEST(XReportPrint, FontAndBoldMarkersBecomePrinterCommands)
{
    // The command prefixes: GS ! sets the character size and ESC E switches bold; the byte that
    // follows carries the value.
    const QString gs = QString(QChar(0x1D)) + QLatin1Char('!'),
                  esc = QString(QChar(0x1B)) + QLatin1Char('E');
    // The high half of the byte holds the width and the low half the height, both counted from 0:
    // 0x00 is normal, 0x11 double and 0x22 triple.
    auto size = [&](int n) { return gs + QChar(n); };
    auto bold = [&](bool on) { return esc + QChar(on ? 1 : 0); };
    // A marker is @ with three digits. Its four characters become four blanks, so the text behind
    // it keeps its column. The letter Õ makes its line bold and stays in the text.
    const QStringList lines
        = {QStringLiteral("L1"),         QStringLiteral("@018BIG"),  QStringLiteral("STILL BIG"),
           QStringLiteral("@0x9 bad"),   QStringLiteral("@009back"), QStringLiteral("TOPLAM Õ"),
           QStringLiteral("@027HUGE Õ"), QStringLiteral("L8")};
    int bad = 0;
    // A page length of 0 means one endless page: no filling up and no form feed, just a single
    // footer at the end.
    const QStringList out = pageReportLines(lines, 0, 9, &bad);
    EXPECT_EQ(bad, 1);
    // Commands appear only where something changes: the line after BIG carries none, and HUGE gets
    // no second bold command because the line before it was bold already.
    EXPECT_EQ(out,
              (QStringList {
                  QStringLiteral("L1"),
                  size(0x11) + QStringLiteral("    BIG"), // 18 on a base of 9: double
                  QStringLiteral("STILL BIG"), // the size holds
                  QStringLiteral("@0x9 bad"), // bad marker: the previous size
                  size(0x00) + QStringLiteral("    back"), bold(true) + QStringLiteral("TOPLAM Õ"),
                  size(0x22) + QStringLiteral("    HUGE Õ"), // 27: triple, still bold
                  bold(false) + QStringLiteral("L8"),
                  // the footer in the base size and weight
                  size(0x00) + QStringLiteral(" ___________"), QStringLiteral(" Sayfa : 1")}));
}

// The printed job carries the commands byte for byte through the code page.
TEST_P(XReportTest, ThePrintedJobAppliesTheMarkers)
{
    db->WriteSetting(QStringLiteral("Kesme"), QStringLiteral("1 Kesme Komutu Gonder"),
                     QStringLiteral("0"));
    const QString path = home.path() + QStringLiteral("/xrapor.prn");
    // The file: target sends the job to a file, so the test can read the same bytes a printer
    // would get.
    ASSERT_TRUE(PrintReportText(
        *db, {QStringLiteral("@018TOPLAM"), QStringLiteral("NET Õ"), QStringLiteral("SON")},
        QStringLiteral("1"), QStringLiteral("file:") + path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray job = f.readAll();
    EXPECT_TRUE(job.contains(QByteArray("\x1d!\x11    TOPLAM\r\n"))) << job.toHex().toStdString();
    // The literal is split after \x1b because E is a hex digit and would be read as part of the
    // escape. The text stops before Õ, whose byte depends on the code page.
    EXPECT_TRUE(job.contains(QByteArray("\x1b"
                                        "E\x01"
                                        "NET ",
                                        7)));
    // The length is given because the command contains a zero byte, where a plain C string would
    // end: ESC, E, 0, three letters, CR and LF make 8.
    EXPECT_TRUE(job.contains(QByteArray("\x1b"
                                        "E\x00"
                                        "SON\r\n",
                                        8)));
    // The footer returns to normal size after the enlarged line: three command bytes, one blank
    // and eleven underscores make 15.
    EXPECT_TRUE(job.contains(QByteArray("\x1d!\x00 ___________", 15)));
    EXPECT_FALSE(job.contains("@018"));
}

} // namespace

ZADU_DB_TEST_SUITE(XReportTest);
