// The stored reports of the "Raporlar" menu on the real terminal: the menu item, the
// query "Sorgu", the report in the preview, and a missing definition told as missing.

#include "TFCikti.h"
#include "TFMain.h"
#include "TFSorgu.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include "printing/templatefiles.h"
#include "reports/menureports.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// Each test runs on its own temporary home with a freshly started terminal, so definitions removed
// or settings written in one test do not reach the next. Dialogs are answered by handlers queued
// in modals before the action that opens them, while messages collect in ui. reportItem() finds a
// menu entry and run() drives one report from the query to the preview and returns its lines.
// TearDown() then fails the test if modals met a dialog nobody had queued.
class TerminalMenuReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        makeDemoHome(home.path(), ui);
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"));
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        // As "zadu init --demo" leaves the home.
        ASSERT_EQ(SeedReportDefinitions(g(), shippedTemplatesDir() + QStringLiteral("/RPR")).size(),
                  6);
        // An open check of table 77 on the program date.
        g().exec(
            QStringLiteral("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, GARSONKODU, "
                           "TOPLAM, KISI) VALUES (1999001, '01', '77', ?, '01', 42.5, 2)"),
            {g().ProgramDate()});
        QApplication::processEvents();
        // What start-up reported is dropped here, after the pending events have run, so later
        // checks on ui see only what the test itself caused.
        ui.clear();
    }
    void TearDown() override
    {
        // t is still null when SetUp() stopped at a failed assertion, because gtest calls
        // TearDown() even then.
        if (t)
            t->window()->hide();
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    Gateway &g() { return t->gateway(); }
    // Only direct entries of the "Raporlar" menu are compared, by their exact caption; the result
    // is null when none matches, which run() turns into a failure.
    QAction *reportItem(const QString &text)
    {
        for (QAction *top : w->menuBar()->actions())
            if (top->menu() && top->text() == QLatin1String("Raporlar"))
                for (QAction *a : top->menu()->actions())
                    if (a->text() == text)
                        return a;
        return nullptr;
    }
    // Runs the item, answering "Sorgu" (dates ticked or not) and keeping the preview.
    QStringList run(const QString &item, bool withDates)
    {
        QStringList shown;
        // Both handlers are queued before the trigger, in the order the dialogs come: the query
        // first, then the preview. With withDates the two boxes stay as the dialog offers them.
        modals.then<TFSorgu>([withDates](TFSorgu *q) {
            if (!withDates) {
                q->fromOn()->setChecked(false);
                q->toOn()->setChecked(false);
            }
            QTest::mouseClick(captionedButton(q, QStringLiteral("&Tamam")), Qt::LeftButton);
        });
        modals.then<TFCikti>([&shown](TFCikti *c) {
            shown = c->lines();
            saveShot(c, QStringLiteral("menureport_preview"));
            // The lines and the shot are taken before the preview is closed, as the dialog may not
            // be used after that.
            c->reject();
        });
        QAction *a = reportItem(item);
        if (!a) {
            ADD_FAILURE() << "no menu item " << item.toStdString();
            return shown;
        }
        a->trigger();
        // Fails when one of the two queued dialogs did not open, for instance when the report
        // ended before its preview.
        EXPECT_TRUE(modals.allDone()) << item.toStdString();
        return shown;
    }
    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    // Declared after home, ui and modals and therefore destroyed before them, since the terminal
    // was started with all three.
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

} // namespace

TEST_F(TerminalMenuReports, DatedReportListsTheChecksOfItsSpanOnly)
{
    const QStringList shown = run(QStringLiteral("Tarih Aralıklı Adisyon Listesi"), true);
    const QString text = shown.join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("TARİH ARALIKLI ADİSYON LİSTESİ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("77"))) << text.toStdString();
    // The stored 42.5 is printed with a decimal comma and two places.
    EXPECT_TRUE(text.contains(QStringLiteral("42,50"))) << text.toStdString();

    // No date at all: no rows.
    const QString none = run(QStringLiteral("Tarih Aralıklı Adisyon Listesi"), false).join('\n');
    // The title must still be there, so that the missing 42,50 below means a report without rows
    // and not a report that never ran.
    EXPECT_TRUE(none.contains(QStringLiteral("TARİH ARALIKLI ADİSYON LİSTESİ")))
        << none.toStdString();
    EXPECT_FALSE(none.contains(QStringLiteral("42,50"))) << none.toStdString();
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
}

TEST_F(TerminalMenuReports, MissingDefinitionIsToldAndNothingRuns)
{
    // remove() fails on a file that is not there, so this also proves that SetUp() had put the
    // definition in place.
    ASSERT_TRUE(QFile::remove(ReportDefinitionFolder(g()) + QStringLiteral("TPGPA.RPR")));
    // No handler is queued, so a query or preview opening here would count as unexpected.
    reportItem(QStringLiteral("Garson Prim Analizi"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(
        ui.saw(ReportDefinitionFolder(g()) + QStringLiteral("TPGPA.RPR Dosyası Bulunamadı")))
        << ui.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(ReportDefinitionFolder(g()) + QStringLiteral("TPGPA.RPR")))
        << "nothing fetched it back";

    // A named report password guards the others.
    g().WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Raporlama Şifresi"),
                     QStringLiteral("77"));
    int asked = 0;
    modals.then<QDialog>([&asked](QDialog *d) {
        ++asked;
        // Refusing the password must end the matter: no handler waits for the report's query or
        // preview, and asked shows that the question came once.
        d->reject();
    });
    reportItem(QStringLiteral("Açık Adisyonlar"))->trigger();
    EXPECT_TRUE(modals.allDone());
    EXPECT_EQ(asked, 1);
}
