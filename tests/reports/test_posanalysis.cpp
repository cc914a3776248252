// The sales analysis on both engines: the date rule, the food/drink/other buckets, the
// tax split, the cashier's departments, the pivot, its saved layout and its export.

#include "dayendtest.h"
#include "printing/xlsxexport.h"
#include "reports/posanalysis.h"

#include <QProcess>
#include <QRegularExpression>

using namespace zadu;
using namespace zadu::test;

namespace {

// Writes three checks on three dates in two departments, worth 225 together, and follows them
// through the sales analysis. PosAnalysis::prepare turns a date range and a cashier code into flat
// rows; the first two tests add those up by date and by bucket, and the third passes them on to
// buildPivot and from there to the spreadsheet export. The layout that shapes the pivot is also
// saved and loaded again. The expected sums all go back to the lines written in SetUp: 110 for
// REVANI, 80 for KOFTE, 5 for CAY and 30 for AYRAN.
class PosAnalysisTest : public DayEndTest
{
protected:
    void SetUp() override
    {
        DayEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db->exec("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES ('T', 'TATLI', 10)");
        db->exec("INSERT INTO STOK (STOKID, KODU, ADI, POSTURU, GGRUP) VALUES (5, '500', 'REVANI', "
                 "'3', 'T')");
        CheckSpec a;
        a.fc = 1000001;
        a.tarih = d1;
        a.lines = {{5, 1, 110}};
        insertCheck(*db, a);
        // The line carries its own GGRUP, which is set here to the group taxed at 10. The update
        // reaches only rows that exist, so it has to follow insertCheck.
        db->exec("UPDATE ADSSATIR SET GGRUP = 'T' WHERE STOKID = 5");
        CheckSpec b;
        b.fc = 1000002;
        b.tarih = d2;
        b.lines = {{1, 2, 40}, {4, 1, 5}};
        insertCheck(*db, b);
        CheckSpec c;
        c.fc = 2000001;
        c.dep = "2";
        c.tarih = d3;
        c.lines = {{2, 3, 10}};
        insertCheck(*db, c);
    }
    // TUTAR per date of the analysis.
    QMap<QDate, double> perDate(const Rows &r)
    {
        QMap<QDate, double> m;
        for (int i = 0; i < r.count(); ++i)
            m[r.value(i, QStringLiteral("TARIH")).toDate()]
                += r.value(i, QStringLiteral("TUTAR")).toDouble();
        return m;
    }
    // d3 lies after the program date of 15.12.2026, so a range without an end must reach beyond
    // that day too.
    const QDate d1 {2026, 12, 5}, d2 {2026, 12, 10}, d3 {2026, 12, 20};
};

TEST_P(PosAnalysisTest, DateRule)
{
    PosAnalysis a(*db);
    struct Case
    {
        QDate from, to;
        QList<QDate> dates;
    };
    // One missing end leaves that side open, equal ends select the single day, and two missing
    // ends select nothing.
    const Case cases[] = {{d1, d3, {d1, d2, d3}},
                          {QDate(), d2, {d1, d2}},
                          {d2, QDate(), {d2, d3}},
                          {d2, d2, {d2}},
                          {QDate(), QDate(), {}}};
    for (const Case &c : cases)
        EXPECT_EQ(perDate(a.prepare(c.from, c.to, "01")).keys(), c.dates)
            << c.from.toString().toStdString() << " - " << c.to.toString().toStdString();
}

TEST_P(PosAnalysisTest, BucketsTaxSplitAndCashierDepartments)
{
    PosAnalysis a(*db);
    const Rows r = a.prepare(d1, d3, "01");
    QMap<QString, double> bucket;
    for (int i = 0; i < r.count(); ++i)
        bucket[r.value(i, QStringLiteral("YIYIC")).toString()]
            += r.value(i, QStringLiteral("TUTAR")).toDouble();
    // KOFTE is food, AYRAN drink; REVANI (type 3) and CAY (no type) are "Diğer".
    EXPECT_DOUBLE_EQ(bucket.value(QStringLiteral("Yiyecek")), 80);
    // Three AYRAN at 10 from department 2. The last bucket is REVANI 110 plus CAY 5.
    EXPECT_DOUBLE_EQ(bucket.value(QStringLiteral("İçecek")), 30);
    EXPECT_DOUBLE_EQ(bucket.value(QStringLiteral("Diğer")), 115);
    for (int i = 0; i < r.count(); ++i)
        if (r.value(i, QStringLiteral("STOKADI")).toString() == QLatin1String("REVANI")) {
            // 110 at 10 %: 10 tax, 100 without.
            EXPECT_NEAR(r.value(i, QStringLiteral("KDVTUTAR")).toDouble(), 10, 1e-9);
            // The price includes the tax: 110 / 1.10 = 100, and the remaining 10 is the tax.
            EXPECT_NEAR(r.value(i, QStringLiteral("KDVSIZTUTAR")).toDouble(), 100, 1e-9);
            EXPECT_DOUBLE_EQ(r.value(i, QStringLiteral("MIKTAR")).toDouble(), 1);
        }
    // The cashier sees only the departments of his list, as whole codes.
    db->WriteSetting("POS Analiz", "Kasiyer Sadece Kendi Departmanlarini Gorsun", "1");
    // Department 2 is contained in the text "12" but is not in the list, so the check of d3 has to
    // drop out.
    db->exec("UPDATE GARSON SET DEPKODU = '1,12' WHERE GKODU = '01'");
    EXPECT_EQ(perDate(a.prepare(d1, d3, "01")).keys(), (QList<QDate> {d1, d2}));
    // With 12 alone neither department 1 nor 2 matches, although both digits occur in it.
    db->exec("UPDATE GARSON SET DEPKODU = '12' WHERE GKODU = '01'");
    EXPECT_TRUE(a.prepare(d1, d3, "01").isEmpty());
}

TEST_P(PosAnalysisTest, PivotLayoutFileAndExport)
{
    PosAnalysis a(*db);
    const Rows r = a.prepare(d1, d3, "01");
    // Rows by bucket, columns by department, and TUTAR as the measure that is summed.
    PivotLayout layout {{"YIYIC"}, {"DEPTKODU"}, "TUTAR"};
    const Pivot p = buildPivot(r, layout);
    ASSERT_EQ(p.rowKeys.size(), 3);
    ASSERT_EQ(p.columnKeys.size(), 2);
    // The row keys come sorted: Diğer, İçecek, Yiyecek. Cell takes the row first and then the
    // column, so cell(1, 1) is drinks in department 2.
    EXPECT_EQ(p.rowKeys[0], QStringList {"Diğer"});
    EXPECT_DOUBLE_EQ(p.cell(0, 0), 115);
    EXPECT_DOUBLE_EQ(p.cell(1, 1), 30);
    // No drink was sold in department 1; a pair without rows reads as 0.
    EXPECT_DOUBLE_EQ(p.cell(1, 0), 0);
    EXPECT_DOUBLE_EQ(p.total, 225);
    // Department 1 holds 115 + 80 = 195; the 30 of department 2 makes up the total of 225.
    EXPECT_DOUBLE_EQ(p.columnTotals[0], 195);

    // The layout survives its file; a file naming no measure is refused.
    const QString path = home.filePath("Cross/TFPOSANALIZ/yiyecek.ini");
    QDir().mkpath(home.filePath("Cross/TFPOSANALIZ"));
    ASSERT_TRUE(savePivotLayout(layout, path));
    PivotLayout back = PivotLayout::standard();
    ASSERT_TRUE(loadPivotLayout(&back, path));
    EXPECT_EQ(back, layout);
    // STOKADI is a text column and cannot be summed. Saving still succeeds; the load refuses it
    // and leaves the layout passed in as it was.
    ASSERT_TRUE(savePivotLayout({{"YIYIC"}, {}, "STOKADI"}, path));
    EXPECT_FALSE(loadPivotLayout(&back, path));
    EXPECT_EQ(back, layout);

    // The spreadsheet holds the pivot's numbers in its cells.
    const QString xlsx = home.filePath("analiz.xlsx");
    QString error;
    ASSERT_TRUE(exportRowsXlsx(pivotTable(p, layout), xlsx, &error)) << error.toStdString();
    QProcess py;
    // An xlsx file is a zip archive, so Python prints its raw XML and the test does not rely on
    // the program's own code to read it back.
    py.start("python3",
             {"-c",
              "import sys,zipfile;z=zipfile.ZipFile(sys.argv[1]);"
              "print(z.read('xl/sharedStrings.xml').decode());print(z.read('xl/worksheets/"
              "sheet1.xml').decode())",
              xlsx});
    // Also false when python3 cannot be started, so the test fails here instead of searching empty
    // output.
    ASSERT_TRUE(py.waitForFinished(20000));
    const QString xml = QString::fromUtf8(py.readAllStandardOutput());
    QStringList numbers;
    const QRegularExpression v(QStringLiteral("<v>([0-9.]+)</v>"));
    // The shared strings are printed first; cutting at the worksheet tag keeps only cell values in
    // the search.
    for (auto it = v.globalMatch(xml.section(QStringLiteral("<worksheet"), 1)); it.hasNext();)
        numbers << it.next().captured(1);
    // Shared-string indexes and values interleave; the sums of the pivot are all there.
    for (const char *n : {"115", "30", "80", "195", "225"})
        EXPECT_TRUE(numbers.contains(QString::fromLatin1(n)))
            << n << " in " << numbers.join(' ').toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Yiyecek"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Toplam")));
}

} // namespace

ZADU_DB_TEST_SUITE(PosAnalysisTest);
