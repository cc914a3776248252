// The check picker "Açık Adisyon Listesi" on the real terminal: the closed checks of the
// department as tiles, paging, the keypad search, the filters and loading the chosen one.

#include "TFAListe.h"
#include "TFMain.h"
#include "TFOpsiyon.h"
#include "TFTAdisyonL.h"
#include "check/checkpicker.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// Calls CheckPicker::find directly on three hand-made rows, without a terminal. The result is a
// row index, or the current row when nothing matches.
TEST(CheckPickerSearch, EachLabelMatchesItsColumn)
{
    const QList<PickerRow> rows = {{1000012, "Z05", 10, "", "AB12", "K-77"},
                                   {1000011, "05", 20, "", "ab1", "k-7"},
                                   {1000010, "Z15", 30, "", "", ""}};
    // current is the row selected before the search, expected the one after it.
    struct Case
    {
        const char *label, *text;
        int current, expected;
    };
    // The last case starts on row 2 and expects row 0: "05" is in both "Z05" and "05", and the
    // search takes the first match from the top, not the nearest one. "z1" skips "Z05" and finds
    // "Z15".
    const Case cases[] = {
        {"ÇekNo", "011", 0, 1}, // a part of the check number
        {"ÇekNo", "99", 2, 2}, // nothing matches: the row stays
        {"AdisyonNo", "AB1", 0, 1}, // whole, without regard to case; "AB12" is no match
        {"AdisyonNo", "A", 2, 2},   {"Kart No", "K-7", 0, 1},
        {"MasaNo", "z1", 0, 2}, // a part of the table number, any case
        {"MasaNo", "05", 2, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckPicker::find(rows, QString::fromUtf8(c.label), QString::fromUtf8(c.text),
                                    c.current),
                  c.expected)
            << c.label << " " << c.text;
}

// Starts a demo terminal in a temporary home for each test. The tests write their checks straight
// into the database after start(), queue the steps for the list dialog, and then open it through
// option() or the menu bar.
class TerminalCheckLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a valid temporary directory there is no place to build the demo home, so the
        // test stops here.
        ASSERT_TRUE(home.isValid());
        makeDemoHome(home.path(), ui);
    }
    void TearDown() override
    {
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    void start()
    {
        t = startDemoTerminal(home.path(), ui, modals, QStringLiteral("9999"));
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        // The start-up's texts go, so that the warnings and questions read later come from the
        // test itself.
        ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    // Presses one entry of the options dialog. The caller has already queued the step for the
    // dialog that entry opens.
    void option(const QString &press)
    {
        // first() and not then(): the options dialog opens before the list whose step is already
        // waiting, so its step must go in front.
        modals.first<TFOpsiyon>([press](TFOpsiyon *d) {
            // An entry that is not there closes the dialog; the list's step then stays queued and
            // allDone() fails in the test.
            if (!d->press(press))
                d->reject();
        });
        QTest::mouseClick(captionedButton(w, QStringLiteral("&Opsiyonlar")), Qt::LeftButton);
    }
    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

// Walks through the whole picker in one visit: paging, keys, search, filters, and at last the
// choice, which must arrive on the main screen.
TEST_F(TerminalCheckLists, ClosedCheckFoundByNumberAndLoaded)
{
    start();
    // 30 closed checks of the department (every third one fiscal), two open ones and a
    // closed one of another department.
    const QDate day = g().ProgramDate();
    // Check i is 1000100 + i on table Z01 to Z30 with a total of 10 x i; i = 17 gives 1000117 on
    // Z17 with 170. The Z before the table number is what makes it a closed check.
    for (int i = 1; i <= 30; ++i)
        g().exec(
            "INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM, FISLI, TARIH, VERSIYON) "
            "VALUES (?, '01', ?, ?, ?, ?, 0)",
            {1000100 + i, QStringLiteral("Z%1").arg(i, 2, 10, QLatin1Char('0')), 10.0 * i,
             i % 3 == 0 ? 1 : 0, day});
    // Tables 41 and 42 without the Z: these two are open.
    for (int i = 1; i <= 2; ++i)
        g().exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM, TARIH, VERSIYON) "
                 "VALUES (?, '01', ?, 5, ?, 0)",
                 {1000200 + i, QStringLiteral("4%1").arg(i), day});
    // Closed as well, but of department 02, so it must be missing from the 30 rows and also from
    // the 32 seen with the open checks.
    g().exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM, TARIH, VERSIYON) VALUES "
             "(2000001, '02', 'Z01', 5, ?, 0)",
             {day});
    modals.then<TFAListe>([](TFAListe *l) {
        ASSERT_EQ(l->rows().size(), 30);
        EXPECT_EQ(l->searchLabel()->text(), QStringLiteral("ÇekNo"));
        EXPECT_EQ(l->currentCheck(), 1000130); // newest first
        EXPECT_TRUE(l->tile(0)->text().startsWith(QStringLiteral("Z30\n1000130\n300,00")))
            << l->tile(0)->text().toStdString();
        // "Sonraki" moves a page of 24; the last tiles of the second page are empty.
        touchButton(l, QStringLiteral("Sonraki"));
        // Row 24 counted from the newest is 1000130 - 24 = 1000106, table Z06.
        EXPECT_EQ(l->current(), 24);
        EXPECT_TRUE(l->tile(0)->text().startsWith(QStringLiteral("Z06\n")));
        // The second page holds 30 - 24 = 6 checks in tiles 0 to 5, so tile 6 is the first empty
        // one.
        EXPECT_FALSE(l->tile(6)->isEnabled());
        touchButton(l, QStringLiteral("Önceki"));
        EXPECT_EQ(l->current(), 0);
        // End goes to the oldest check, the last row; Up then moves one row towards the newer
        // ones.
        QTest::keyClick(l, Qt::Key_End);
        EXPECT_EQ(l->currentCheck(), 1000101);
        QTest::keyClick(l, Qt::Key_Up);
        EXPECT_EQ(l->currentCheck(), 1000102);
        // The keypad's digits find a part of the check number; a text that matches
        // nothing leaves the row where it was.
        for (const char *k : {"key_1", "key_1", "key_7"})
            QTest::mouseClick(namedButton(l, QString::fromLatin1(k)), Qt::LeftButton);
        // "117" is a part of 1000117 alone.
        EXPECT_EQ(l->currentCheck(), 1000117);
        // The text is now "1179", which no number contains.
        QTest::mouseClick(namedButton(l, QStringLiteral("key_9")), Qt::LeftButton);
        EXPECT_EQ(l->currentCheck(), 1000117);
        // One touch empties the whole search text, not just its last digit, so the search further
        // down starts afresh.
        QTest::mouseClick(namedButton(l, QStringLiteral("key_SİL")), Qt::LeftButton);
        EXPECT_TRUE(l->search()->text().isEmpty());
        // The filters: fiscal ones only, then the open ones too.
        l->fiscalOnly()->setChecked(true);
        // Every third of 30 checks is fiscal.
        EXPECT_EQ(l->rows().size(), 10);
        l->fiscalOnly()->setChecked(false);
        l->onlyClosed()->setChecked(false);
        // With neither box for closed checks ticked, only tables 41 and 42 remain.
        EXPECT_EQ(l->rows().size(), 2);
        l->withClosed()->setChecked(true);
        // The 30 closed ones join the 2 open ones.
        EXPECT_EQ(l->rows().size(), 32);
        // Back to the closed checks only, then the search again, because the filters have changed
        // the rows since the check was found.
        l->withClosed()->setChecked(false);
        l->onlyClosed()->setChecked(true);
        for (const char *k : {"key_1", "key_1", "key_7"})
            QTest::mouseClick(namedButton(l, QString::fromLatin1(k)), Qt::LeftButton);
        saveShot(l, QStringLiteral("acik_adisyon_listesi"));
        QTest::mouseClick(namedButton(l, QStringLiteral("choose")), Qt::LeftButton);
    });
    option(QStringLiteral("Kap. Çek &Çağır"));
    ASSERT_TRUE(modals.allDone());
    ASSERT_TRUE(w->dm().hasCheck());
    // The check chosen in the list is the one now on the main screen, still closed.
    EXPECT_EQ(w->dm().fisCounter(), 1000117);
    EXPECT_TRUE(w->dm().isClosed());
}

// One closed check is there to be picked, so that an empty screen afterwards comes from leaving
// the list and not from having nothing to load.
TEST_F(TerminalCheckLists, ClosingTheListPicksNothing)
{
    start();
    g().exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM, TARIH, VERSIYON) VALUES "
             "(1000001, '01', 'Z01', 5, ?, 0)",
             {g().ProgramDate()});
    modals.then<TFAListe>([](TFAListe *l) {
        ASSERT_EQ(l->rows().size(), 1);
        touchButton(l, QStringLiteral("Kapa&t"));
    });
    option(QStringLiteral("Kap. Çek &Çağır"));
    ASSERT_TRUE(modals.allDone());
    EXPECT_FALSE(w->dm().hasCheck());
}

TEST_F(TerminalCheckLists, CheckListFromTheMenuDeletesAnOpenCheckOnly)
{
    start();
    const QDate day = g().ProgramDate();
    // The first check is open on table 05 with 30 still in OACIK; the second is closed, with the Z
    // and nothing open.
    g().exec("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM, OACIK, TARIH, VERSIYON) "
             "VALUES (1000001, '01', '05', 30, 30, ?, 0), (1000002, '01', 'Z06', 12, 0, ?, 0)",
             {day, day});
    // The lines add up to the checks' totals: 3 x 10 = 30 and 1 x 12 = 12.
    g().exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) VALUES (1000001, 1, 3, "
             "10), (1000002, 1, 1, 12)");
    QAction *item = nullptr;
    for (QAction *top : w->menuBar()->actions())
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == QStringLiteral("Adisyon Arşivi"))
                    item = a;
    // Stops before the trigger below would use a null action.
    ASSERT_NE(item, nullptr);
    modals.then<TFTAdisyonL>([this](TFTAdisyonL *d) {
        ASSERT_EQ(d->checkGrid()->rowCount(), 1); // "Günlük Açık"
        EXPECT_TRUE(d->checkFooter()->text().startsWith(QStringLiteral("1 Adisyon   Toplam 30,00")))
            << d->checkFooter()->text().toStdString();
        // The lines shown belong to the current check, here the only one listed.
        EXPECT_EQ(d->lineGrid()->rowCount(), 1);
        EXPECT_TRUE(d->lineFooter()->text().contains(QStringLiteral("Tutar 30,00")));
        // The second mode lists the closed check too.
        d->mode()->setCurrentIndex(1);
        ASSERT_EQ(d->checkGrid()->rowCount(), 2);
        // The closed check is refused before anything is asked.
        d->checkGrid()->setCurrentCell(1, 0);
        // Makes sure that the closed check is the selected one, or the refusal below would prove
        // nothing.
        ASSERT_EQ(d->currentCheck(), 1000002);
        touchButton(d, QStringLiteral("Sil"));
        EXPECT_TRUE(ui.texts("warning").contains(QStringLiteral("Kapalı adisyon silinemez.")));
        EXPECT_TRUE(ui.texts("confirm").isEmpty());
        d->checkGrid()->setCurrentCell(0, 0);
        saveShot(d, QStringLiteral("adisyon_listesi"));
        // Queued only after the refusal, so this yes can answer nothing but the question about the
        // open check.
        ui.answers << true;
        touchButton(d, QStringLiteral("Sil"));
        EXPECT_EQ(ui.texts("confirm").value(0),
                  QStringLiteral("1000001 Nolu Adisyon Silinecek ; Emin misiniz ?"));
        EXPECT_EQ(d->checkGrid()->rowCount(), 1);
        touchButton(d, QStringLiteral("Kapat"));
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    // Deleting a check takes its lines along, while the refused one is still in the database.
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = 1000001"), 0);
    EXPECT_EQ(g().LookupInteger("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = 1000002"), 1);
}

} // namespace
