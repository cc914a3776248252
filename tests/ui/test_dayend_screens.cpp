/*
 * Drives the day-end windows through simulated clicks and compares what they leave behind: window
 * state, database rows, files and the messages recorded by ui. The fixture stores two checks of
 * department 1, and a test queues the operator's replies in ui.answers before the call that asks
 * for them, because the replies are used up in order. Where a report has to reach a graphic
 * printer, a recording subclass of the page layouts keeps the filled page as text and then lets
 * the real printing go on. The progress window needs none of this and is tested on its own.
 */
#include "printing/printing.h"
#include "dayendtest.h"

#include "login/session.h"
#include "printing/templatefiles.h"
#include "reports/dayend.h"
#include "support/shots.h"
#include "ui/TFXRapor.h"
#include "ui/pagelayout.h"
#include "ui/qtui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace zadu;
using namespace zadu::test;

namespace {

// Gives each test a cashier session and two unarchived checks in department 1, so a report has an
// ordinary check and a card payment to show and the Z report has something to archive.
class DayEndScreens : public DayEndTest
{
protected:
    void SetUp() override
    {
        DayEndTest::SetUp();
        // Returning from the base SetUp does not stop this one. When it skipped or failed, db may
        // not be usable, so the inserts below must not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The same "1" goes into each XReportRequest, and the report prints the name SALON as a
        // line of its own.
        session.department = QStringLiteral("1");
        session.departmentName = QStringLiteral("SALON");
        session.userName = QStringLiteral("KASIYER");
        CheckSpec a;
        a.fc = 1000001;
        a.lines = {{1, 2, 40}, {2, 1, 5}};
        insertCheck(*db, a);
        // The card amount matches the check's one line: 3 × 10 = 30, which the report test finds
        // again as 30,00 beside VISA.
        CheckSpec b;
        b.fc = 1000002;
        b.kk = 30;
        b.kkturu = QStringLiteral("VISA");
        b.lines = {{4, 3, 10}};
        insertCheck(*db, b);
    }


    // As fixture members these two outlive the report windows, which are locals of the test
    // bodies.
    Session session;
    Printing printing;
};

// The terminal's progress window: the step and the count, above every other window,
// and the event loop keeps turning while the work goes on (a timer due now runs during
// the step, as the clock and the repaints do).
TEST(DayEndProgress, TheWindowShowsTheStepAndStaysAlive)
{
    QtUi terminal;
    bool timerRan = false;
    // A zero timer only fires when an event loop runs. Nothing else in the test turns the loop
    // before the EXPECT, so timerRan can only become true inside ShowProgress.
    QTimer::singleShot(0, [&] { timerRan = true; });
    terminal.ShowProgress(QStringLiteral("Z Raporu"),
                          QStringLiteral("Adisyonlar Siliniyor (120 Adisyon)"), 4, 6);
    EXPECT_TRUE(timerRan);
    // The window is not handed out by QtUi, so it is searched by object name among the visible
    // top-level widgets. A widget of another class under that name gives null from qobject_cast
    // and ends the test at the ASSERT.
    QProgressDialog *w = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("dayEndProgress") && t->isVisible())
            w = qobject_cast<QProgressDialog *>(t);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Z Raporu"));
    EXPECT_EQ(w->labelText(), QStringLiteral("Adisyonlar Siliniyor (120 Adisyon)\n4 / 6"));
    EXPECT_EQ(w->maximum(), 6);
    EXPECT_EQ(w->value(), 4);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    // findChild without a name searches the whole subtree, so null means there is no push button
    // at any depth.
    EXPECT_EQ(w->findChild<QPushButton *>(), nullptr)
        << "no cancel in the middle of the transaction";
    zadu::test::saveShot(*w, QStringLiteral("dayend_progress"));
    terminal.EndProgress();
    // The window may be hidden or destroyed by EndProgress; the condition accepts both.
    for (QWidget *t : QApplication::topLevelWidgets())
        EXPECT_FALSE(t->objectName() == QLatin1String("dayEndProgress") && t->isVisible());
}

TEST_P(DayEndScreens, TimeWindowKeypad)
{
    XReportHoursDialog w(QStringLiteral("SALON"));
    w.show();
    w.startField()->setFocus();
    // "Sil" has to leave the field empty, or the four keys after it would not read exactly 9:30.
    QTest::mouseClick(w.button(QStringLiteral("Sil")), Qt::LeftButton);
    for (const char *k : {"9", ":", "3", "0"})
        QTest::mouseClick(w.button(QLatin1String(k)), Qt::LeftButton);
    EXPECT_EQ(w.startField()->text(), QStringLiteral("9:30"));
    zadu::test::saveShot(w, QStringLiteral("dayend_time_window"));
    QTest::mouseClick(w.button(QStringLiteral("&Raporu Hazırla")), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The short entry is completed on the way out: 9:30 becomes 09:30:00, with the hour padded and
    // seconds added. The end field is never touched, so 23:59:59 is what the window supplies by
    // itself.
    EXPECT_EQ(w.start(), QStringLiteral("09:30:00"));
    EXPECT_EQ(w.end(), QStringLiteral("23:59:59"));
}

// Follows one report from the screen to a saved file and then to the closed day. The text read
// from the window at the start is the reference for the row stored at the end.
TEST_P(DayEndScreens, ReportWindowSavesAndTakesTheZReport)
{
    XReportRequest r;
    r.department = QStringLiteral("1");
    TFXRapor w(*db, session, printing, r);
    ui.answers << QString(); // no X report password set: the empty entry opens it
    w.prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString text = w.textView()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\nSALON\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("VISA                    30,00")));
    zadu::test::saveShot(w, QStringLiteral("dayend_x_report"));

    QTest::mouseClick(w.button(QStringLiteral("&Dosyala")), Qt::LeftButton);
    // The name runs together 1, 15122026 and 231005: the department, the day 15.12.2026 and the
    // time 23:10:05.
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/ZRAP/115122026231005.ZRP")));

    // Moves the Z report to a later time than the file saved just above.
    clock.advanceSecs(2);
    // Two replies in the order they are asked for: the typed entry first, then yes to the
    // question. Swapped, each would reach the wrong prompt.
    ui.answers << QStringLiteral("4711") << true;
    QTest::mouseClick(w.button(QStringLiteral("Z Raporu")), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(placementOf(*db, 1000001).archived, 1);
    EXPECT_EQ(placementOf(*db, 1000002).archived, 1);
    // The stored report must equal the window's text character for character, column spacing
    // included.
    EXPECT_EQ(db->value(QStringLiteral("SELECT XRAP FROM XRAP")).toString(), text);
    EXPECT_TRUE(ui.saw(QStringLiteral("Z Raporu Tamamlandı.")));
}

// The page layouts of the terminal, keeping the page each print filled.
class RecordingLayouts : public QtPageLayouts
{
public:
    // The path is kept here as well, since print() opens the layout file itself to fill its own
    // copy of the page.
    explicit RecordingLayouts(const QString &home)
        : QtPageLayouts(home)
        , home_(home)
    {
    }
    // Fills the page once for the record and then calls the base class, which does the real print.
    // A layout that cannot be opened adds nothing to pages, while printers gets an entry on each
    // call, so the two lists need not be equally long.
    bool print(const QString &name, CheckPrintData &data, const QString &printer,
               bool preview) override
    {
        QFile f(pageLayoutPath(home_, name));
        if (f.open(QIODevice::ReadOnly))
            pages << fillPageLayout(QString::fromUtf8(f.readAll()), data);
        printers << printer;
        return QtPageLayouts::print(name, data, printer, preview);
    }
    QStringList pages, printers;

private:
    QString home_;
};

// With the department's graphic print on, the Z report prints the day's stored
// reports through the shipped "Xrap" page layout, here to a PDF, after the day closed.
TEST_P(DayEndScreens, TheZReportPrintsTheDaysReportsThroughThePageLayout)
{
    const QString pdf = home.path() + QStringLiteral("/zrapor.pdf");
    // With the default printer switched off, the Z report's own printer setting decides, and its
    // "file:" prefix sends the output to a path. The leading 1 in the third setting's name is the
    // department number.
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Varsayilan Yazici Kullan"),
                     QStringLiteral("0"));
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Yazicisi"),
                     QStringLiteral("file:") + pdf);
    db->WriteSetting(QStringLiteral("X Raporu"),
                     QStringLiteral("1Nolu Departmanda X Raporunu Grafik Yazdir"),
                     QStringLiteral("1"));
    // Printing is given the address of layouts, so layouts is declared first and is destroyed
    // last.
    RecordingLayouts layouts(home.path());
    Printing withLayouts(nullptr, &layouts);
    XReportRequest r;
    r.department = QStringLiteral("1");
    TFXRapor w(*db, session, withLayouts, r);
    ui.answers << QString();
    w.prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // No layout in the terminal home yet: the day closes all the same and the cashier
    // is told the page did not print.
    ui.answers << QStringLiteral("4711") << true;
    QTest::mouseClick(w.button(QStringLiteral("Z Raporu")), Qt::LeftButton);
    EXPECT_EQ(placementOf(*db, 1000001).archived, 1);
    EXPECT_TRUE(ui.texts(QStringLiteral("error"))
                    .contains(QStringLiteral(
                        "Xrap Sayfa Düzeni Bulunamadı; Z Raporu Grafik Yazdırılamadı.")))
        << ui.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // With the shipped layouts seeded, a second Z report of the same day prints both
    // stored reports of the department.
    ASSERT_FALSE(shippedTemplatesDir().isEmpty());
    SeedTemplates(home.path(), shippedTemplatesDir());
    TFXRapor again(*db, session, withLayouts, r);
    // This window is never prepared, so no reply for the X report password is queued. Its text is
    // set by hand, with <, > and & in it to show that the page escapes them.
    again.textView()->setPlainText(QStringLiteral("IKINCI <RAPOR> & SON"));
    clock.advanceSecs(60);
    ui.answers << QStringLiteral("4711") << true;
    QTest::mouseClick(again.button(QStringLiteral("Z Raporu")), Qt::LeftButton);
    ASSERT_EQ(layouts.pages.size(), 1) << ui.texts().join('|').toStdString();
    const QString page = layouts.pages.first();
    EXPECT_TRUE(page.contains(QStringLiteral("<b>SALON</b> (1)")));
    EXPECT_TRUE(page.contains(QStringLiteral("Program Tarihi: 15.12.2026")));
    // The first Z report was stored although its page did not print, so this page carries two
    // reports, each in its own pre block.
    EXPECT_TRUE(page.contains(QStringLiteral("Rapor Sayısı: 2")));
    EXPECT_TRUE(page.contains(QStringLiteral("IKINCI &lt;RAPOR&gt; &amp; SON")));
    EXPECT_EQ(page.count(QStringLiteral("<pre")), 2);
    // print() notes the printer on each call, so a single entry after two Z reports shows that the
    // first one, without a layout, never got as far as print().
    EXPECT_EQ(layouts.printers, QStringList {QStringLiteral("file:") + pdf});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

TEST_P(DayEndScreens, PrintedReportsEachArriveWithTheirCut)
{
    // The report printer is a file; the cut template is the shipped one.
    const QString out = home.path() + QStringLiteral("/rapor.txt");
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Varsayilan Yazici Kullan"),
                     QStringLiteral("0"));
    db->WriteSetting(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Yazicisi"),
                     QStringLiteral("file:") + out);
    db->WriteTerminalSetting(QStringLiteral("Printer"),
                             QStringLiteral("Windows Çıktısında Satır Sayısı"),
                             QStringLiteral("0"));
    QDir().mkpath(home.path() + QStringLiteral("/Tsr"));
    {
        // The inner block closes the file before the report is printed, so the template is on disk
        // when it is read. Each group of three digits is one byte in decimal: 027 100 004 comes
        // out as 1b 64 04.
        QFile cut(home.path() + QStringLiteral("/Tsr/SayfaKes.RPF"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write("<027100004><029086066000>\n");
    }
    XReportRequest r;
    r.department = QStringLiteral("1");
    TFXRapor w(*db, session, printing, r);
    ui.answers << QString();
    w.prepare();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QStringList lines = w.lines();
    ASSERT_FALSE(lines.isEmpty());

    // Two prints go to the same file, so the second must be added behind the first and not replace
    // it.
    QTest::mouseClick(w.button(QStringLiteral("&Yazdır")), Qt::LeftButton);
    QTest::mouseClick(w.button(QStringLiteral("&Yazdır")), Qt::LeftButton);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty())
        << ui.texts(QStringLiteral("error")).join('|').toStdString();

    // Both prints are in the file, each the whole report (no paging: its lines, then the
    // footer) with the cut line, ESC d 4 and GS V 66 0, right behind it.
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // An even size and two equal halves show that the prints are identical, so the checks below
    // need to look at one half only.
    ASSERT_EQ(all.size() % 2, 0);
    const QByteArray one = all.left(all.size() / 2);
    EXPECT_EQ(all.mid(all.size() / 2), one);
    EXPECT_TRUE(one.startsWith(lines.first().toLatin1() + "\r\n")) << one.left(80).toStdString();
    // The three extra line ends are the two footer lines and the cut line.
    EXPECT_EQ(one.count("\r\n"), lines.size() + 3);
    const qsizetype footer = one.lastIndexOf(" ___________\r\n Sayfa : 1\r\n");
    ASSERT_GT(footer, 0);
    // The footer is 26 bytes long: 14 for the rule with its line end and 12 for the page line with
    // its own.
    const QByteArray cutLine = one.mid(footer + 26);
    EXPECT_TRUE(cutLine.startsWith("\x1b\x64\x04")) << cutLine.toHex().toStdString();
    // The length is given because the sequence ends in a zero byte, which a plain C string would
    // lose.
    EXPECT_TRUE(cutLine.contains(QByteArray("\x1d\x56\x42\x00", 4)))
        << cutLine.toHex().toStdString();
    EXPECT_TRUE(cutLine.endsWith("\r\n"));
}

// The entry 5 matches neither stored password, so prepare() must leave the report empty and its
// four buttons off, with only "&Kapat" still there to leave the window.
TEST_P(DayEndScreens, WrongPasswordDisablesTheButtons)
{
    StorePassword(*db, QStringLiteral("ZURO"), QStringLiteral("X Raporu"), QStringLiteral("22"));
    StorePassword(*db, QStringLiteral("ZURO"), QStringLiteral("X Raporu Sadece Fişli"), QStringLiteral("11"));
    XReportRequest r;
    r.department = QStringLiteral("1");
    TFXRapor w(*db, session, printing, r);
    ui.answers << QStringLiteral("5");
    w.prepare();
    EXPECT_TRUE(ui.saw(QStringLiteral("Yetkiniz Yok")));
    EXPECT_TRUE(w.textView()->toPlainText().isEmpty());
    for (const char *b : {"&X Raporu", "&Yazdır", "&Dosyala", "Z Raporu"})
        EXPECT_FALSE(w.button(QString::fromUtf8(b))->isEnabled()) << b;
    EXPECT_TRUE(w.button(QStringLiteral("&Kapat"))->isEnabled());
}

TEST_P(DayEndScreens, StartUpQuestion)
{
    // Same day: no question.
    EXPECT_FALSE(OfferDayEnd(*db, QStringLiteral("1")));
    EXPECT_TRUE(ui.texts(QStringLiteral("yesno")).isEmpty());
    // The clock moves to 08:00 of the next day while the program date stays at 15.12.2026; that
    // difference brings up the question.
    clock.set(QDateTime(day.addDays(1), QTime(8, 0)));
    ui.answers << true;
    EXPECT_TRUE(OfferDayEnd(*db, QStringLiteral("1")));
    EXPECT_EQ(ui.texts(QStringLiteral("yesno")),
              QStringList{QStringLiteral("Program tarihi 15.12.2026 Yenilemek İçin Z Raporu Almak İster misiniz ?")});
    // Hotel mode: the hotel closes the day.
    db->WriteSetting(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"), QStringLiteral("0"));
    // No reply is queued for this call, and the count staying at 1 shows that nothing was asked
    // although the day is still behind.
    EXPECT_FALSE(OfferDayEnd(*db, QStringLiteral("1")));
    EXPECT_EQ(ui.texts(QStringLiteral("yesno")).size(), 1);
}

} // namespace

// TEST_P bodies run only through an instantiation of their suite, which this line supplies.
// DayEndProgress is a plain TEST and does not depend on it.
ZADU_DB_TEST_SUITE(DayEndScreens);
