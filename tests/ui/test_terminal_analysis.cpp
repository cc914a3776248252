// "Pos Satis Analiz" on the real terminal: the menu item, "Hazırla" over checks of the
// month, the pivot and its chart, a layout saved and loaded, the spreadsheet.

#include "TFMain.h"
#include "TFPOSANALIZ.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// Runs the analysis dialog on a demo terminal started in a temporary home. A test calls start()
// first, since w is null and g() has no terminal to reach until then. It then writes checks with
// sold(), queues in modals what is to be done in the dialog, and only then triggers the menu item
// that opens it. Prompts take their replies from ui.answers in order and leave their texts in ui.
class TerminalAnalysis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        makeDemoHome(home.path(), ui);
        // The date fields follow this clock: the 20th of November gives 01.11.2026 to 30.11.2026,
        // the whole month and not just the days up to now.
        clock.set(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
    }
    void TearDown() override
    {
        // The terminal goes first, so that a dialog noted while it shuts down is still counted by
        // the check below.
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    void start()
    {
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"), &clock);
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        // Drops the texts of the start-up, so that ui.texts("confirm") counts from 0 in the test.
        ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    // A closed check of department 01 on the day, closed at the hour, with lines
    // (product code, quantity, price).
    void sold(qint64 fis, const QDate &day, int hour,
              const QList<std::tuple<const char *, double, double>> &lines)
    {
        // Summed before the inserts because the check's row carries the total: 2 x 220 + 3 x 40 =
        // 560 for the first check of the test.
        double total = 0;
        for (const auto &[code, qty, price] : lines)
            total += qty * price;
        // The total is bound twice, for TOPLAM and ONAKIT. Opening at hour:15 and closing at
        // hour:45 keep both times in the same hour.
        g().exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, KSAATI, TOPLAM, "
                 "ONAKIT, GARSONKODU, "
                 "VERSIYON) VALUES (?, '01', 'Z01', ?, ?, ?, ?, ?, '01', 0)",
                 {fis, day, QDateTime(day, QTime(hour, 15)), QDateTime(day, QTime(hour, 45)), total,
                  total});
        // STOKID and GGRUP come from STOK by the product code. A code missing there would insert
        // no line, while the check kept its total.
        for (const auto &[code, qty, price] : lines)
            g().exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, GGRUP, "
                     "GARSONKODU, YAZ, SIP) "
                     "SELECT ?, STOKID, ?, ?, GGRUP, '01', 1, 1 FROM STOK WHERE KODU = ?",
                     {fis, qty, price, QString::fromLatin1(code)});
    }
    QTemporaryDir home;
    ManualClock clock;
    ScriptedUi ui;
    Modals modals;
    // Declared after the home, the clock, ui and modals, so it is destroyed before them.
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

TEST_F(TerminalAnalysis, PivotChartLayoutAndSpreadsheet)
{
    start();
    // Hour 12 gets 440 + 120 = 560 and hour 19 gets 240 + 40 = 280, together 840.
    sold(1000001, QDate(2026, 11, 3), 12, {{"5001", 2, 220}, {"2002", 3, 40}});
    sold(1000002, QDate(2026, 11, 17), 19, {{"5002", 1, 240}, {"2002", 1, 40}});
    sold(1000003, QDate(2026, 10, 30), 19, {{"5002", 5, 240}}); // last month
    // Searches the menus one level below the menu bar; item stays null when no text matches.
    QAction *item = nullptr;
    for (QAction *top : w->menuBar()->actions())
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == QStringLiteral("Tarih Aralıklı Tasarlanabilir Analizler"))
                    item = a;
    ASSERT_NE(item, nullptr);
    const QString layoutFile = home.filePath("Cross/TFPOSANALIZ/gruplar.ini");
    // Only queued here; it runs when item->trigger() opens the dialog, while the captured locals
    // are still alive.
    modals.then<TFPOSANALIZ>([&](TFPOSANALIZ *d) {
        d->openAfterExport = false;
        EXPECT_EQ(d->fromDate()->text(), QStringLiteral("01.11.2026"));
        EXPECT_EQ(d->toDate()->text(), QStringLiteral("30.11.2026"));
        touchButton(d, QStringLiteral("Hazırla"));
        // Rows: group then product; columns: the hours; the month's sales only.
        EXPECT_EQ(d->layout(), PivotLayout::standard());
        // Hours 12 and 19. The October check is also at 19, so the column count would not reveal
        // it, but the total would: 840 + 1200 = 2040.
        ASSERT_EQ(d->pivot().columnKeys.size(), 2);
        EXPECT_EQ(d->pivot().columnKeys[0], QStringList {"12"});
        EXPECT_DOUBLE_EQ(d->pivot().total, 440 + 120 + 240 + 40);
        QTableWidget *grid = d->pivotGrid();
        // Product 2002 was sold on both checks and still takes one row.
        ASSERT_EQ(grid->rowCount(), 4); // AYRAN, BAKLAVA, KÜNEFE and the totals
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Stok Gurup Adı"));
        EXPECT_EQ(grid->item(3, grid->columnCount() - 1)->text(), QStringLiteral("840,00"));
        // The chart follows the analysis: one bar per hour.
        ASSERT_NE(d->chart()->chart(), nullptr);
        EXPECT_FALSE(d->chart()->chart()->series().isEmpty());
        saveShot(d, QStringLiteral("pos_analiz_saat"));
        d->chartKind()->setCurrentIndex(2);
        saveShot(d, QStringLiteral("pos_analiz_grup"));

        // Only the food buckets as rows: saved, changed, loaded back.
        PivotLayout buckets {{"YIYIC"}, {"SAAT"}, "KDVSIZTUTAR"};
        // The pivot is rebuilt at once, without "Hazırla": the next line already sees the two
        // buckets, food and drink.
        d->setLayout(buckets);
        ASSERT_EQ(d->pivot().rowKeys.size(), 2);
        // Yes to the question, then the name; the file gets its .ini although the name is typed
        // without it.
        ui.answers << true << QStringLiteral("gruplar");
        touchButton(d, QStringLiteral("Tasarımı Kaydet"));
        EXPECT_TRUE(QFileInfo::exists(layoutFile));
        EXPECT_EQ(ui.texts("confirm").value(0),
                  QStringLiteral("Rapor Tasarımı Saklanacak ; Emin misiniz ?"));
        // Overwriting asks again; "no" keeps the old file.
        d->setLayout(PivotLayout::standard());
        // In order: yes to saving, the same name with its extension, no to overwriting.
        ui.answers << true << QStringLiteral("gruplar.ini") << false;
        touchButton(d, QStringLiteral("Tasarımı Kaydet"));
        // Index 0 is the first save's question, 1 the second save's, 2 the one about overwriting.
        EXPECT_EQ(
            ui.texts("confirm").value(2),
            QStringLiteral("gruplar.ini Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"));
        // Picks the first layout offered. Getting the buckets back, and not the standard layout
        // set before the refused save, shows that the file was left alone.
        ui.answers << 0;
        touchButton(d, QStringLiteral("Tasarımı Yukle"));
        EXPECT_EQ(d->layout(), buckets);

        // The spreadsheet's cells are the pivot's.
        const QString path = d->exportExcel();
        ASSERT_FALSE(path.isEmpty()) << ui.texts("error").join('|').toStdString();
        EXPECT_TRUE(path.endsWith(QStringLiteral("Export/Pos Satis Analiz.xlsx")));
        QProcess py;
        // An xlsx file is a zip archive, so Python's zipfile can print its texts and first sheet;
        // after -c the path is sys.argv[1].
        py.start("python3",
                 {"-c",
                  "import sys,zipfile;z=zipfile.ZipFile(sys.argv[1]);"
                  "print(z.read('xl/sharedStrings.xml').decode());"
                  "print(z.read('xl/worksheets/sheet1.xml').decode())",
                  path});
        ASSERT_TRUE(py.waitForFinished(20000));
        const QString xml = QString::fromUtf8(py.readAllStandardOutput());
        // A reference into the dialog, so it is read before "Hazırla" is touched again below.
        const Pivot &p = d->pivot();
        QList<double> numbers;
        const QRegularExpression v(
            QStringLiteral("<c [^>]*r=\"([A-Z]+)([0-9]+)\"[^>]*><v>([-0-9.eE]+)</v>"));
        QHash<QString, double> cells;
        for (auto it = v.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            cells.insert(m.captured(1) + m.captured(2), m.captured(3).toDouble());
        }
        // Sheet line 1 is the header; pivot line r is sheet line r + 2; column B the first
        // hour, the last column the line's total.
        for (int r = 0; r < p.rowKeys.size(); ++r) {
            const QString line = QString::number(r + 2);
            // A cell absent from the sheet reads as 0 here, the default of QHash::value.
            EXPECT_NEAR(cells.value(QStringLiteral("B") + line), p.cell(r, 0), 1e-9) << r;
            EXPECT_NEAR(cells.value(QStringLiteral("C") + line), p.cell(r, 1), 1e-9) << r;
            EXPECT_NEAR(cells.value(QStringLiteral("D") + line), p.rowTotals[r], 1e-9) << r;
        }
        EXPECT_NEAR(cells.value(QStringLiteral("D%1").arg(p.rowKeys.size() + 2)), p.total, 1e-9);
        EXPECT_TRUE(xml.contains(QStringLiteral("Yiyecek")));
        EXPECT_TRUE(xml.contains(QStringLiteral("İçecek")));

        // No dates: nothing at all.
        d->fromDate()->clear();
        d->toDate()->clear();
        touchButton(d, QStringLiteral("Hazırla"));
        EXPECT_TRUE(d->rows().isEmpty());
        touchButton(d, QStringLiteral("Kapat"));
    });
    item->trigger();
    // Fails if the dialog never opened, in which case none of the checks above would have run.
    ASSERT_TRUE(modals.allDone());
}

} // namespace
