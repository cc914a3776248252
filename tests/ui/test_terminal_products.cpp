// The product screens on the real terminal: the demo home, the real start-up, the menu
// items, the grids of "Ürün Giriş" and the department price list, and the main screen
// selling at what was entered.

#include "TFDepFiyat.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "TFUrunGiris.h"
#include "recordgrid.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// SetUp() only prepares the home with its two price and department settings; each test calls
// start() itself to bring the terminal up on it. The product screens are modal, so a test queues a
// handler that does all the work inside the dialog, triggers the menu item and then checks the
// database or the main screen. The grid helpers find rows and columns by name, so the tests do not
// depend on their positions.
class TerminalProducts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Products come only to the departments that sell them, at the department's price.
        makeDemoHome(home.path(), ui,
                     {{"Adisyon|Urunler Satildigi Departmanlara Gore Gelsin", "1"},
                      {"Fiyat|Departmanlarda Farklı Fiyat Uygula", "1"}});
    }
    void TearDown() override
    {
        // The terminal goes first, so that a dialog opened while it shuts down is still counted by
        // the check below.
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
        // Start-up messages are dropped, because the tests count errors and read questions by
        // their index in ui.
        ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    // Looks through every top menu, one level deep, and returns the first entry with exactly this
    // caption, or null.
    QAction *menuItem(const QString &text)
    {
        for (QAction *top : w->menuBar()->actions())
            if (top->menu())
                for (QAction *a : top->menu()->actions())
                    if (a->text() == text)
                        return a;
        return nullptr;
    }
    // The grid row whose column holds value; -1 when none.
    static int rowOf(RecordGrid *grid, const QString &column, const QString &value)
    {
        const int c = grid->columnIndex(column);
        // Compares the text as the grid shows it and takes the first match from the top; a cell
        // without an item is passed over.
        for (int r = 0; r < grid->table()->rowCount(); ++r)
            if (grid->table()->item(r, c) && grid->table()->item(r, c)->text() == value)
                return r;
        return -1;
    }
    // Types a value into a cell as the user would and waits for the grid to read again.
    static void editCell(RecordGrid *grid, int row, const QString &column, const QString &value)
    {
        const int c = grid->columnIndex(column);
        ASSERT_GE(c, 0) << column.toStdString();
        // The cell is made current before its text changes, so the grid edits the record the user
        // would be on.
        grid->table()->setCurrentCell(row, c);
        grid->table()->item(row, c)->setText(value);
        // The grid may have filled its rows anew after this, so callers fetch cells and values
        // again and do not keep item pointers across an edit.
        QApplication::processEvents();
    }
    bool productButtonShown(const QString &code)
    {
        // Product buttons are named after the STOKID and not the code, so the code is first looked
        // up in the database.
        const QString name = QStringLiteral("product_") + QString::number(stokIdOf(g(), code));
        for (QPushButton *b : w->productButtons())
            if (b->objectName() == name)
                return true;
        return false;
    }

    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    // Comes after home, ui and modals so that it is destroyed before them.
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

// Follows one new card from the product screen to a sale. The card price (150) and the department
// price (135.5) differ on purpose, so the unit price at the end tells which one the sale took.
TEST_F(TerminalProducts, NewProductWithDepartmentPriceIsSoldAtThatPrice)
{
    // The terminal is already up when the card of 5001 is changed by SQL and 5010 is added, so the
    // main screen has to read its products afterwards to show the difference.
    start();
    // A card sold in department "010" only: never shown in "01".
    g().exec("UPDATE STOK SET SDEPART = '010' WHERE KODU = '5001'");
    QAction *item = menuItem(QStringLiteral("Ürün Kart ve Grupları"));
    ASSERT_NE(item, nullptr);
    // The whole visit to the screen happens in this handler, while the trigger further down is
    // still running.
    modals.then<TFUrunGiris>([this](TFUrunGiris *d) {
        RecordGrid *groups = d->groups();
        const int tatli = rowOf(groups, "KODU", "5");
        ASSERT_GE(tatli, 0);
        groups->table()->setCurrentCell(tatli, 0);
        // Nine cards stand in the group before the new one, which is why the next code is expected
        // to be 5010.
        ASSERT_EQ(d->products()->rowCount(), 9);
        // The new card takes the next code of the group and its name from the question.
        ui.answers << QStringLiteral("REVANİ");
        // The name was queued just before, because the question is asked while this click is being
        // handled.
        QTest::mouseClick(d->products()->addButton(), Qt::LeftButton);
        EXPECT_TRUE(ui.texts("text").value(0).contains(QStringLiteral("5010")))
            << ui.texts("text").join('|').toStdString();
        // The added card must be the current row; the edits that follow rely on it.
        ASSERT_EQ(d->products()->currentValue("KODU").toString(), QStringLiteral("5010"));
        EXPECT_EQ(d->products()->currentValue("TURU").toString(), QStringLiteral("Mamul"));
        editCell(d->products(), d->products()->table()->currentRow(), "SFIYAT1", "150");
        EXPECT_DOUBLE_EQ(d->products()->currentValue("SFIYAT1").toDouble(), 150);
        // F11 opens the chooser; the space bar ticks, Enter stores the ticked codes.
        QTest::keyClick(d->products()->table(), Qt::Key_F11);
        ASSERT_TRUE(d->chooser()->isVisible());
        ASSERT_GT(d->chooserList()->count(), 0);
        // The chooser lists code and name together, but only the code before the colon is stored,
        // as the check for "01" below shows.
        EXPECT_EQ(d->chooserList()->item(0)->text(), QStringLiteral("01:RESTORAN"));
        d->chooserList()->setCurrentRow(0);
        QTest::keyClick(d->chooserList(), Qt::Key_Space);
        QTest::keyClick(d->chooserList(), Qt::Key_Return);
        EXPECT_FALSE(d->chooser()->isVisible());
        EXPECT_EQ(d->salesDepartments()->text(), QStringLiteral("01"));
        // A price for every outlet, at the card price; pressed twice, still one.
        touchButton(d, QStringLiteral("Tüm Departmanları Ekle"));
        touchButton(d, QStringLiteral("Tüm Departmanları Ekle"));
        ASSERT_EQ(d->prices()->rowCount(), 1);
        EXPECT_EQ(d->prices()->currentValue("DEPARTMAN").toString(), QStringLiteral("RESTORAN"));
        // The department price starts as a copy of the 150 typed into the card above.
        EXPECT_DOUBLE_EQ(d->prices()->currentValue("FIYAT").toDouble(), 150);
        // The decimal comma is typed as a user would, and the value must be read as 135.5 and not
        // as 1355 or 135.
        editCell(d->prices(), 0, "FIYAT", "135,5");
        EXPECT_DOUBLE_EQ(d->prices()->currentValue("FIYAT").toDouble(), 135.5);
        // An extra request of the card.
        ui.answers << QStringLiteral("CEVİZLİ");
        QTest::mouseClick(d->extras()->addButton(), Qt::LeftButton);
        ASSERT_EQ(d->extras()->rowCount(), 1);
        saveShot(d, QStringLiteral("urun_giris"));
        touchButton(d, QStringLiteral("Kapat"));
    });
    // Runs the handler above; the database and main screen are looked at only after the dialog has
    // closed.
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts("error").join('|').toStdString();
    EXPECT_EQ(g().LookupString("SELECT SDEPART FROM STOK WHERE KODU = '5010'"),
              QStringLiteral("01"));

    // The main screen read its products again: the new card is sold at its department
    // price, the card of "010" is not on the page.
    modals.then<TFMasaIslem>([](TFMasaIslem *d) {
        d->personsField()->setEditText(QStringLiteral("2"));
        QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
    });
    // Touching the table opens the check dialog, whose answer (two persons, new check) is queued
    // just above.
    touchTableIcon(w, QStringLiteral("01"));
    ASSERT_TRUE(modals.allDone());
    ASSERT_TRUE(w->dm().hasCheck());
    touchProductByCode(w, g(), QStringLiteral("5010"));
    EXPECT_FALSE(productButtonShown(QStringLiteral("5001")));
    EXPECT_TRUE(productButtonShown(QStringLiteral("5010")));
    ASSERT_EQ(w->dm().lines().size(), 1);
    // 150 here would mean that the card price was used instead of the department's.
    EXPECT_DOUBLE_EQ(w->dm().line(0).num("BIRIMFIYAT"), 135.5);
}

// Two refusals on one screen: an edit based on an outdated price, and the removal of a group that
// still has products. Both must leave the database as it was and tell the user once.
TEST_F(TerminalProducts, StaleEditAndGroupWithProductsAreRefusedOnScreen)
{
    start();
    modals.then<TFUrunGiris>([this](TFUrunGiris *d) {
        RecordGrid *groups = d->groups();
        // The products grid follows the current group, so group "2" is chosen before product 2003
        // is looked for.
        groups->table()->setCurrentCell(rowOf(groups, "KODU", "2"), 0);
        const int su = rowOf(d->products(), "KODU", "2003");
        ASSERT_GE(su, 0);
        d->products()->table()->setCurrentCell(su, 0);
        // Another terminal changes the price after this screen read it.
        g().exec("UPDATE STOK SET SFIYAT1 = 25 WHERE KODU = '2003'");
        // The cell was read before the price became 25, so typing 22 is an edit of an old value;
        // it must be refused and 25 must stay.
        editCell(d->products(), su, "SFIYAT1", "22");
        EXPECT_EQ(g().LookupFloat("SELECT SFIYAT1 FROM STOK WHERE KODU = '2003'"), 25);
        ASSERT_EQ(ui.texts("error").size(), 1);
        EXPECT_TRUE(
            ui.texts("error")[0].contains(QStringLiteral("başka bir terminalde değiştirilmiş")));
        // The grid shows what the database holds now.
        EXPECT_EQ(
            d->products()
                ->table()
                ->item(rowOf(d->products(), "KODU", "2003"), d->products()->columnIndex("SFIYAT1"))
                ->text(),
            QStringLiteral("25"));
        // Clears the first error so that the next count of one belongs to the group alone.
        ui.clear();
        // Answers the removal question with yes, so it is the products in the group that stop it
        // and not the user.
        ui.answers << true;
        QTest::mouseClick(groups->removeButton(), Qt::LeftButton);
        ASSERT_EQ(ui.texts("error").size(), 1);
        EXPECT_TRUE(ui.texts("error")[0].contains(QStringLiteral("grup silinemez")));
        EXPECT_GE(rowOf(groups, "KODU", "2"), 0);
        touchButton(d, QStringLiteral("Kapat"));
    });
    menuItem(QStringLiteral("Ürün Kart ve Grupları"))->trigger();
    ASSERT_TRUE(modals.allDone());
}

// Adding all products is done three times: refused, confirmed, and confirmed again. The row count
// goes from 0 to 0, then to the number of products, and stays there, so a repeat adds no second
// row.
TEST_F(TerminalProducts, DepartmentPriceListAddsEveryProductOnce)
{
    start();
    // The expected number comes from the database, so the test holds when the demo cards change;
    // UPPER lets "Mamul" match as well.
    const qint64 products
        = g().LookupInteger("SELECT COUNT(*) FROM STOK WHERE UPPER(TURU) = 'MAMUL'");
    // With no products the row counts below would agree without anything having been added.
    ASSERT_GT(products, 0);
    QAction *item = menuItem(QStringLiteral("Departmansal Fiyat Listesi"));
    ASSERT_NE(item, nullptr);
    modals.then<TFDepFiyat>([this, products](TFDepFiyat *d) {
        EXPECT_EQ(d->currentDepartment(), QStringLiteral("01"));
        EXPECT_EQ(d->list()->rowCount(), 0);
        // The answer no must leave the list empty.
        ui.answers << false;
        d->addAllProducts();
        EXPECT_EQ(d->list()->rowCount(), 0);
        ui.answers << true;
        d->addAllProducts();
        EXPECT_EQ(d->list()->rowCount(), int(products));
        ui.answers << true;
        d->addAllProducts();
        EXPECT_EQ(d->list()->rowCount(), int(products));
        // Index 0 is the question of the first, refused attempt; the later two stand behind it.
        EXPECT_EQ(
            ui.texts("confirm").value(0),
            QStringLiteral("Tüm Ürünler Seçili Olan 01 Kodlu Departmana Listesine Eklenecektir"));
        const int ayran = rowOf(d->list(), "URUNADI", "AYRAN");
        ASSERT_GE(ayran, 0);
        // KARTFIYATI shows the price of the card itself, next to the FIYAT that is edited below.
        EXPECT_EQ(d->list()->table()->item(ayran, d->list()->columnIndex("KARTFIYATI"))->text(),
                  "40");
        editCell(d->list(), ayran, "FIYAT", "45");
        saveShot(d, QStringLiteral("departman_fiyat"));
        touchButton(d, QStringLiteral("Kapat"));
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts("error").join('|').toStdString();
    // Read from the table and not from the grid, to prove that the edit of 45 was stored for
    // department 01.
    EXPECT_EQ(g().LookupFloat("SELECT FIYAT FROM UFIYAT U JOIN STOK S ON S.STOKID = U.STOKID "
                              "WHERE S.KODU = '2002' AND U.DEPART = '01'"),
              45);
}

} // namespace
