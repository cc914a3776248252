// The main screen driven through a waiter's evening, offscreen, on both engines: log in,
// open table 5 for two, add products by group and product buttons and by barcode,
// change quantities, go back to the map and see the table occupied with its amount,
// reopen it, abandon an empty check, open a cash check.

#include "mainscreenfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// One long run on a single window and database, where each stage builds on the one before: the
// check opened on table 5 is the one later stored, reopened and finally listed among the open
// tables. Moving or dropping a stage changes the totals and row counts expected further down.
TEST_P(MainScreenUi, EveningRoad)
{
    // The map of the department, with its halls.
    EXPECT_EQ(w->currentPage(), MainPage::Tables);
    EXPECT_EQ(w->map()->icons().size(), 12);
    EXPECT_EQ(caption("5"), "5:(4)");
    EXPECT_TRUE(w->hallTabs()->isVisible());
    // Tab 2 is a hall; tab 1 is the open-tables tab used at the end of this test.
    EXPECT_EQ(w->hallTabs()->tabText(2), "Salon");
    EXPECT_GE(w->hallTabs()->height(), 44);
    EXPECT_LE(w->width(), 1024) << "the screen fits 1024 × 768";
    EXPECT_EQ(w->size(), QSize(1024, 768));
    expectFits1024x768(w.get());
    // Adisyon and Kapat have no handler in this test and so stay hidden, while Siparis is there
    // without one being set here.
    EXPECT_FALSE(w->actionButton(TFMain::Action::Adisyon)->isVisible()) << "no handler, no button";
    EXPECT_FALSE(w->actionButton(TFMain::Action::Kapat)->isVisible());
    EXPECT_TRUE(w->actionButton(TFMain::Action::Siparis)->isVisible());
    zadu::test::saveShot(w.get(), "mainscreen_map");

    // Table 5 for two.
    openWith("2", "mainscreen_table_dialog");
    // The touch opens the table dialog, so the answer for two persons has to be prepared before
    // it.
    touchTable("5");
    EXPECT_EQ(dialogTable, "5");
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_EQ(w->dm().tableNo(), "5");
    EXPECT_EQ(w->currentPage(), MainPage::Menu);
    EXPECT_EQ(w->tableLabel()->text(), "5");

    // Groups and products by touch.
    ASSERT_EQ(w->groupButtons().size(), 4);
    EXPECT_EQ(w->groupButtons()[0]->text(), "HIZLI LISTE");
    QTest::mouseClick(groupButton("Yemekler"), Qt::LeftButton);
    EXPECT_EQ(w->productTexts(), QStringList({"Adana Kebap\n120 TL"}));
    QTest::mouseClick(productButton("Adana Kebap"), Qt::LeftButton);
    // The second touch does not add a line; it raises the quantity of the first one, which is why
    // the grid later shows one Adana Kebap line with 2.
    QTest::mouseClick(productButton("Adana Kebap"), Qt::LeftButton);
    QTest::mouseClick(groupButton("Icecekler"), Qt::LeftButton);
    EXPECT_EQ(w->productTexts(), QStringList({"Ayran\n15 TL", "Kola\n25 TL"}));
    // A quantity typed on the keypad goes to the next product touched and is then cleared. Kola
    // therefore gets 3, and the Ayran added after it by barcode gets 1.
    QTest::mouseClick(w->findChild<QPushButton *>("key3"), Qt::LeftButton);
    EXPECT_EQ(w->quantityField()->text(), "3");
    QTest::mouseClick(productButton("Kola"), Qt::LeftButton);
    EXPECT_TRUE(w->quantityField()->text().isEmpty());
    // And by barcode.
    QTest::keyClicks(w->barcodeField(), "8690001");
    // Return ends the barcode, and the product is added without its group being opened.
    QTest::keyClick(w->barcodeField(), Qt::Key_Return);

    EXPECT_EQ(gridColumn(0), QStringList({"Adana Kebap", "Kola", "Ayran"}));
    EXPECT_EQ(gridColumn(1), QStringList({"2", "3", "1"}));
    // 2 × 120 + 3 × 25 + 1 × 15 = 330.
    EXPECT_EQ(w->totalLabel()->text(), "330.00 TL");
    expectFits1024x768(w.get());
    expectGridShare(w.get(), 35);
    expectWholeCaptions(w->groupButtons());
    expectWholeCaptions(w->productButtons());
    zadu::test::saveShot(w.get(), "mainscreen_menu");

    // Quantities: the Kola line up by one, then down by two.
    w->lineGrid()->selectRow(1);
    // Buttons are looked up by their full text, including the ampersand that marks the shortcut
    // letter. The button acts on the selected row, so Kola goes from 3 to 4 and the total rises by
    // 25 to 355.
    QTest::mouseClick(w->button("A&rtır"), Qt::LeftButton);
    EXPECT_EQ(gridColumn(1), QStringList({"2", "4", "1"}));
    EXPECT_EQ(w->totalLabel()->text(), "355.00 TL");
    QTest::mouseClick(w->button("A&zalt"), Qt::LeftButton);
    QTest::mouseClick(w->button("A&zalt"), Qt::LeftButton);
    EXPECT_EQ(gridColumn(1), QStringList({"2", "2", "1"}));
    // Two steps down leave 2 Kola: 240 + 50 + 15 = 305.
    EXPECT_EQ(w->totalLabel()->text(), "305.00 TL");

    // Back to the map: table 5 is occupied with its amount.
    clock.advanceSecs(12 * 60);
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    // Siparis stores the check and also lets go of it, so the next touch on the map starts with no
    // check open.
    EXPECT_FALSE(w->dm().hasCheck());
    EXPECT_EQ(w->currentPage(), MainPage::Tables);
    // An occupied table shows persons, waiter code, time open and amount. The 00:12 comes from the
    // test clock, moved on by 12 × 60 seconds, and not from real time.
    EXPECT_EQ(caption("5"), "5:(2 G1) Sure:00:12 305.00 TL");
    EXPECT_EQ(w->map()->icon("5")->picture, PicUnprinted);
    // From here the database is read directly, which shows that the check was stored and not
    // merely drawn on the map.
    EXPECT_EQ(db->value("SELECT STATU FROM MASALAR WHERE MASANO = '5'").toInt(), 1);
    EXPECT_DOUBLE_EQ(db->value("SELECT TOPLAM FROM ADISYON WHERE MASANO = '5'").toDouble(), 305);
    EXPECT_EQ(db->value("SELECT KISI FROM ADISYON WHERE MASANO = '5'").toInt(), 2);
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM ADSSATIR S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER "
                        "WHERE A.MASANO = '5'")
                  .toInt(),
              3);
    // 2 + 2 + 1 = 5. The sum covers the whole table without a join, which works only while table 5
    // has the only check.
    EXPECT_DOUBLE_EQ(db->value("SELECT SUM(ADET) FROM ADSSATIR").toDouble(), 5);

    // Reopen it: the check comes back with its lines, no dialog.
    w->runTableDialog = [](TFMasaIslem &) {
        // The hook is replaced by one that records a failure if it is called at all; returning 0
        // lets the run carry on.
        ADD_FAILURE() << "the dialog must not open for an occupied table";
        return 0;
    };
    touchTable("5");
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_EQ(w->currentPage(), MainPage::Menu);
    EXPECT_EQ(gridColumn(0), QStringList({"Adana Kebap", "Kola", "Ayran"}));
    EXPECT_EQ(w->totalLabel()->text(), "305.00 TL");
    // Leaves table 5 occupied again; the open-tables tab below relies on it.
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);

    // An empty check abandoned leaves nothing behind.
    openWith("3");
    touchTable("7");
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_EQ(w->dm().tableNo(), "7");
    // The check was opened but got no lines, so giving it up must remove its ADISYON row and turn
    // the table back to its free caption and picture.
    QTest::mouseClick(w->button("&Vazgeç"), Qt::LeftButton);
    EXPECT_FALSE(w->dm().hasCheck());
    EXPECT_EQ(w->currentPage(), MainPage::Tables);
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM ADISYON WHERE MASANO = '7'").toInt(), 0);
    EXPECT_EQ(caption("7"), "7:(4)");
    EXPECT_EQ(w->map()->icon("7")->picture, PicFree);

    // A cash check.
    QTest::mouseClick(w->button("CASH ADİSYON"), Qt::LeftButton);
    ASSERT_TRUE(w->dm().hasCheck());
    // A cash check opens without the table dialog and is kept under the fixed number P9999.
    EXPECT_EQ(w->dm().tableNo(), "P9999");
    QTest::mouseClick(groupButton("Icecekler"), Qt::LeftButton);
    QTest::mouseClick(productButton("Ayran"), Qt::LeftButton);
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    // An ASSERT, because the icon is dereferenced below and icon() has to have found it.
    ASSERT_TRUE(w->map()->icon("P9999"));
    // One person, waiter code 0 and no elapsed time, since the clock has not moved since the check
    // was opened. The amount is a single Ayran.
    EXPECT_EQ(caption("P9999"), "P9999:(1 0) Sure:00:00 15.00 TL");
    // A cash check belongs to no waiter: "0", whoever opened it.
    EXPECT_EQ(db->value("SELECT GARSONKODU FROM ADISYON WHERE MASANO = 'P9999'").toString(), "0");
    EXPECT_EQ(w->map()->icon("P9999")->masaId, 0);

    // The open-tables tab shows the two occupied places only.
    w->hallTabs()->setCurrentIndex(1);
    // Table 7 must be missing here, since its check was abandoned. The comparison also fixes the
    // order: table 5 before the cash check.
    QStringList keys;
    for (const TableIcon &i : w->map()->icons())
        keys << i.tableNo;
    EXPECT_EQ(keys, QStringList({"5", "P9999"}));
    zadu::test::saveShot(w.get(), "mainscreen_map_open");
}

TEST_P(MainScreenUi, TableDialogReservesAndCleansAndFindsCards)
{
    // Card C-100 belongs to account 7, whose two movements give the balance 500 − 120.5 = 379.50
    // expected below.
    db->exec("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO) VALUES (7, 'C7', 'Deniz Ltd', 'C-100')");
    db->exec("INSERT INTO CARIISL (CARIID, BORC, ALACAK) VALUES (7, 500, 0)");
    db->exec("INSERT INTO CARIISL (CARIID, BORC, ALACAK) VALUES (7, 0, 120.5)");
    QStringList seen;
    w->runTableDialog = [&](TFMasaIslem &d) {
        // The hook takes the place of running the dialog, so it has to show the dialog itself
        // before focus and clicks can work.
        d.show();
        // The keyboard types into the focused field; "Sil" empties it.
        d.nameField()->setFocus();
        // "Sil" empties the whole field and not just the last letter, so A, Y, Z vanish and only
        // ALI reaches the reservation.
        for (const char *k : {"key_A", "key_Y", "key_Z", "key_Sil", "key_A", "key_L", "key_I"})
            QTest::mouseClick(d.findChild<QPushButton *>(k), Qt::LeftButton);
        d.cardField()->setText("C-100");
        QTest::mouseClick(d.findChild<QPushButton *>("findCard"), Qt::LeftButton);
        seen << d.statusLine()->text() << d.infoLine(0)->text() << d.infoLine(1)->text();
        d.cardField()->setText("nope");
        // Called directly this time; an unknown card has to replace the earlier success text in
        // the status line.
        d.findCard();
        seen << d.statusLine()->text();
        d.personsField()->setEditText("4");
        // The trailing space is part of the button's text and is needed to find it.
        QTest::mouseClick(d.button("Masa &Rezerv "), Qt::LeftButton);
        return d.result();
    };
    touchTable("9");
    EXPECT_EQ(seen, QStringList({"Cari Kart Bulundu", "Deniz Ltd", "Bakiye : 379.50", "Kart Tanımsız"}));
    // A reservation is kept as STATU 4 on the table, where an occupied table has 1. It opens no
    // check, so the map stays in front.
    EXPECT_EQ(db->value("SELECT STATU FROM MASALAR WHERE MASANO = '9'").toInt(), 4);
    EXPECT_EQ(caption("9"), "9: ( 4 Kişi -> ALI )");
    EXPECT_EQ(w->map()->icon("9")->picture, PicReserved);
    EXPECT_EQ(w->currentPage(), MainPage::Tables);

    // Unlike an occupied table, a reserved one opens the dialog again when touched, and that is
    // where the reservation is cleared.
    w->runTableDialog = [](TFMasaIslem &d) {
        QTest::mouseClick(d.button("Masa &Temizle"), Qt::LeftButton);
        return d.result();
    };
    touchTable("9");
    EXPECT_EQ(caption("9"), "9:(4)");
    EXPECT_EQ(w->map()->icon("9")->picture, PicFree);
}

TEST_P(MainScreenUi, TableDialogKeypadTypesIntoTheFocusedFieldPersonsIncluded)
{
    QString tableText;
    w->runTableDialog = [&](TFMasaIslem &d) {
        d.show();
        // Presses a keypad button by its object name. The keys type into whichever field has the
        // focus, so the setFocus() call below decides where they go.
        auto key = [&d](const char *k) { QTest::mouseClick(d.findChild<QPushButton *>(k), Qt::LeftButton); };
        // The dialog opened on table 7 has the persons field focused: the keys go there,
        // at most four characters.
        for (const char *k : {"key_1", "key_2", "key_3", "key_4", "key_5"})
            key(k);
        // The fifth key is dropped: 1, 2, 3, 4, 5 leaves 1234.
        EXPECT_EQ(d.personsField()->currentText(), "1234");
        key("key_Sil");
        // This 3, typed after clearing, is the number of persons found in KISI at the end.
        key("key_3");
        d.tableField()->setFocus();
        // The field is cleared before typing, so the two keys give exactly 11.
        key("key_Sil");
        for (const char *k : {"key_1", "key_1"})
            key(k);
        // Read before the click on "&Yeni Çek Aç", which finishes the dialog.
        tableText = d.tableField()->text();
        // Waiters are listed as code and name joined by a colon, so the entry has to be looked up
        // by that whole text.
        d.waiterField()->setCurrentIndex(d.waiterField()->findText("G1:Ali"));
        QTest::mouseClick(d.button("&Yeni Çek Aç"), Qt::LeftButton);
        return d.result();
    };
    touchTable("7");
    EXPECT_EQ(tableText, "11");
    ASSERT_TRUE(w->dm().hasCheck());
    // The check belongs to the number typed in the dialog, 11, and not to table 7 that was
    // touched.
    EXPECT_EQ(w->dm().tableNo(), "11");
    EXPECT_EQ(w->dm().header().integer("KISI"), 3);
}

TEST_P(MainScreenUi, TableDialogClearsATableNumberTheDepartmentDoesNotHave)
{
    // With this setting at 0 a number outside the department is refused, and 77 is such a number.
    db->WriteSetting("Adisyon", "Elle MasaNo Girilebilir", "0");
    QStringList afterRefusal;
    bool stillOpen = false;
    w->runTableDialog = [&](TFMasaIslem &d) {
        d.show();
        d.tableField()->setText("77");
        d.personsField()->setEditText("2");
        QTest::mouseClick(d.button("&Yeni Çek Aç"), Qt::LeftButton);
        // The refusal empties only the table number; the persons already typed stay, so the list
        // reads "" and "2".
        afterRefusal << d.tableField()->text() << d.personsField()->currentText();
        // Visible and still without a result means that the refusal did not close the dialog. It
        // is noted here because the second attempt below does close it.
        stillOpen = d.isVisible() && d.result() == 0;
        // A known number typed into the emptied field opens the check.
        d.tableField()->setText("3");
        d.waiterField()->setCurrentIndex(d.waiterField()->findText("G1:Ali"));
        QTest::mouseClick(d.button("&Yeni Çek Aç"), Qt::LeftButton);
        return d.result();
    };
    touchTable("7");
    // The message is checked after the hook has returned, from what the test's user interface
    // recorded.
    EXPECT_TRUE(ui.saw("Masa Numarası Bu Departmanda Tanımlı Değil.Kontrol Ediniz..."));
    EXPECT_EQ(afterRefusal, QStringList({"", "2"}));
    EXPECT_TRUE(stillOpen);
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_EQ(w->dm().tableNo(), "3");
}

TEST_P(MainScreenUi, QuantityKeysReadAsTheWaiterMeantThemWithEitherDecimalMark)
{
    openWith("2");
    touchTable("5");
    ASSERT_TRUE(w->dm().hasCheck());
    QTest::mouseClick(groupButton("Icecekler"), Qt::LeftButton);
    // One case is a decimal mark setting, the keys pressed in order, and the quantity expected on
    // the line that the next product touch adds. With no keys the quantity is 1.
    struct Case
    {
        const char *mark; // the decimal key's setting
        QStringList keys;
        double adet;
    } cases[] = {
        {".", {"key1", "keyDecimal", "key5"}, 1.5},
        {",", {"key1", "keyDecimal", "key5"}, 1.5},
        {".", {"key2", "keyDecimal", "key5", "keyDecimal", "key5"}, 2.55}, // a second mark is not taken
        {".", {"keyDecimal", "key5"}, 0.5},
        {".", {"key0.5"}, 0.5},
        {".", {"key0.25"}, 0.25},
        {".", {}, 1},
    };
    for (const Case &c : cases) {
        // Adds the mark and the keys to any failure message, since all cases share the same
        // checks.
        SCOPED_TRACE((QString::fromLatin1(c.mark) + ' ' + c.keys.join(' ')).toStdString());
        db->WriteSetting("Gorunum", "Kusurat Tusu Degeri", c.mark);
        for (const QString &k : c.keys) {
            QPushButton *b = w->findChild<QPushButton *>(k);
            ASSERT_NE(b, nullptr) << k.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // Taken before the touch so that a new line can be told from a merge. The last case, a
        // plain 1, still adds a line because the line before it holds 0.25 and is not whole.
        const int before = w->dm().lineCount();
        QTest::mouseClick(productButton("Ayran"), Qt::LeftButton);
        // Whole quantities merge into the previous whole line; the others come as new lines.
        ASSERT_GE(w->dm().lineCount(), before);
        const int row = w->dm().currentLine();
        ASSERT_GE(row, 0);
        // After a merge the current line would hold a sum and not this case's quantity, so that is
        // reported as a failure of its own.
        if (w->dm().lineCount() > before)
            EXPECT_DOUBLE_EQ(w->dm().line(row).num("ADET"), c.adet);
        else
            ADD_FAILURE() << "no new line";
    }
}

TEST_P(MainScreenUi, ANewCheckWithNobodyOnTheWaiterPageKeepsItsWaiter)
{
    db->WriteSetting("Garson", "Yeni Adisyon Açarken Garson Seç", "1");
    // With this right for every waiter the waiter page would have nobody to show. With the same
    // setting and dialog answers but without this update, another test does land on the waiter
    // page.
    db->exec("UPDATE GARSON SET GYETKI = 'SEF'");
    w->runTableDialog = [](TFMasaIslem &d) {
        d.personsField()->setEditText("2");
        // Opens the check without choosing a waiter in the dialog; the check must still carry G1.
        d.openCheck();
        return d.result();
    };
    touchTable("4");
    ASSERT_TRUE(w->dm().hasCheck());
    EXPECT_EQ(w->currentPage(), MainPage::Menu) << "not an empty waiter page";
    EXPECT_EQ(w->dm().header().str("GARSONKODU"), "G1");
}

TEST_P(MainScreenUi, PlacementModeMovesATableAfterTheQuestion)
{
    db->WriteSetting("Menu", "Masaları X Y Pos Gore Yerlestir", "1");
    w->MasaGoster();
    // The setting and the redraw come first; only then is placement switched on through its
    // checkbox.
    w->findChild<QCheckBox *>("placement")->setChecked(true);
    // A copy and not a pointer, so the old position is still known after the map has been changed.
    const TableIcon before = *w->map()->icon("3");
    const QPoint from = w->map()->iconCentre("3");
    // A touch only selects; nothing opens.
    w->runTableDialog = [](TFMasaIslem &) {
        ADD_FAILURE() << "placement mode opens nothing";
        return 0;
    };
    // Press, move and release as one gesture, starting from the centre where the table stood at
    // first. Both drags below use that same point, so the second works only because the first was
    // declined.
    auto drag = [&](QPoint to) {
        QTest::mousePress(w->map(), Qt::LeftButton, {}, from);
        // Built by hand so that it reports the left button as held down while moving; as usual for
        // a move event, the button that caused it is NoButton.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), w->map()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w->map(), &move);
        QTest::mouseRelease(w->map(), Qt::LeftButton, {}, to);
    };
    // The question comes up while the drag is carried out, so its answer has to be queued
    // beforehand.
    ui.answers << false;
    drag(from + QPoint(300, 200));
    EXPECT_EQ(ui.texts("confirm"), QStringList({"3 Nolu Masa Buraya Taşınacak ; Emin misiniz ?"}));
    EXPECT_EQ(w->map()->icon("3")->place, before.place);
    ui.answers << true;
    drag(from + QPoint(300, 200));
    EXPECT_EQ(w->map()->icon("3")->place, before.place + QPoint(300, 200));
    // The new place is stored as well as shown: XPOS is the old x plus the 300 dragged.
    EXPECT_EQ(db->value("SELECT XPOS FROM MASALAR WHERE MASANO = '3'").toInt(), before.place.x() + 300);
    EXPECT_FALSE(w->dm().hasCheck());
}

TEST_P(MainScreenUi, WaiterPageChecksThePasswordAndCompletesTheCheck)
{
    db->WriteSetting("Garson", "Yeni Adisyon Açarken Garson Seç", "1");
    w->runTableDialog = [](TFMasaIslem &d) {
        d.personsField()->setEditText("2");
        d.openCheck();
        return d.result();
    };
    touchTable("4");
    ASSERT_TRUE(w->dm().hasCheck());
    // The setting asks for a waiter on each new check, and openCheck() was called with none
    // chosen.
    EXPECT_EQ(w->currentPage(), MainPage::Waiters) << "no waiter chosen in the dialog";
    ASSERT_EQ(w->waiterButtons().size(), 2);

    // Two refusals with different reasons: 0000 is not accepted at all, 5678 is turned away
    // because of the department. Nothing clears the field between attempts, so each Return has to
    // leave it empty or the next password would be appended.
    QTest::keyClicks(w->waiterPasswordField(), "0000");
    QTest::keyClick(w->waiterPasswordField(), Qt::Key_Return);
    QTest::keyClicks(w->waiterPasswordField(), "5678");
    QTest::keyClick(w->waiterPasswordField(), Qt::Key_Return);
    EXPECT_EQ(ui.texts("pos"), QStringList({"Kart Onaylanmadı...", "Bu Departmanda Çalışma İzniniz Yok ..."}));
    EXPECT_EQ(ui.lastPosColour, "blue");

    QTest::keyClicks(w->waiterPasswordField(), "1234");
    QTest::keyClick(w->waiterPasswordField(), Qt::Key_Return);
    // Armed: touching any waiter picks the one whose password was typed.
    QTest::mouseClick(w->waiterButtons()[1], Qt::LeftButton);
    // The button touched was the second one, yet the check gets G1: the typed password decides,
    // not the button.
    EXPECT_EQ(w->dm().header().str("GARSONKODU"), "G1");
    EXPECT_EQ(w->currentPage(), MainPage::Menu);
}

// The cell editor the grid opened, if any.
QLineEdit *cellEditor(QTableView *grid)
{
    // Qt makes cell editors children of the grid's viewport and deletes closed ones later, so an
    // old editor may still be found there; only a visible one counts.
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

TEST_P(MainScreenUi, LineGridEditsInPlaceWhereTheSettingsAllow)
{
    // Reads the titles afresh on each call, because the menu bar is compared before and after
    // startWork().
    auto menuTitles = [&] {
        QStringList r;
        for (QAction *a : w->menuBar()->actions())
            r << a->text();
        return r;
    };
    EXPECT_FALSE(menuTitles().contains("Masa İşlemleri")) << "only with list entry";
    db->WriteSetting("Gorunum", "Listeden Giris Aktif", "1");
    db->WriteSetting("Adisyon", "01 Nolu Departmanda Urun Fiyati Elle Girilebilsin", "1");
    // The two settings were written after the window had started, so startWork() is run again to
    // apply them.
    ASSERT_TRUE(w->startWork());
    EXPECT_TRUE(menuTitles().contains("Masa İşlemleri"));

    openWith("2");
    touchTable("5");
    ASSERT_TRUE(w->dm().hasCheck());
    QTest::mouseClick(groupButton("Yemekler"), Qt::LeftButton);
    QTest::mouseClick(productButton("Adana Kebap"), Qt::LeftButton);
    QTableView *grid = w->lineGrid();
    QAbstractItemModel *m = grid->model();
    ASSERT_EQ(m->rowCount(), 2) << "the line and the empty row for the next one";

    // Touch the quantity, type, Enter: stored, and the price cell is next.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, 1)).center());
    // The editor is fetched anew after each Enter, since every Enter closes one cell's editor and
    // opens that of the next cell.
    QLineEdit *ed = cellEditor(grid);
    ASSERT_NE(ed, nullptr);
    // Selects the value shown so that the typed digits replace it and are not added to it.
    ed->selectAll();
    QTest::keyClicks(ed, "3");
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w->dm().line(0).num("ADET"), 3);
    // 3 × 120 = 360.
    EXPECT_EQ(w->totalLabel()->text(), "360.00 TL");
    EXPECT_EQ(grid->currentIndex(), m->index(0, 2));
    ed = cellEditor(grid);
    ASSERT_NE(ed, nullptr);
    ed->selectAll();
    QTest::keyClicks(ed, "100");
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w->dm().line(0).num("BIRIMFIYAT"), 100);
    // With the price typed in, 3 × 100 = 300. After the price, Enter moves on to the first cell of
    // the empty row.
    EXPECT_EQ(w->totalLabel()->text(), "300.00 TL");
    // The empty row takes a product code (any case) and adds that product.
    EXPECT_EQ(grid->currentIndex(), m->index(1, 0));
    ed = cellEditor(grid);
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed, "k3");
    QTest::keyClick(ed, Qt::Key_Return);
    // Gives events posted by the entry a chance to run before the grid is read.
    QTest::qWait(20);
    EXPECT_EQ(gridColumn(0), QStringList({"Adana Kebap", "Kola", ""}));
    // Code k3 finds Kola at 25, so 300 + 25 = 325, and a fresh empty row follows below it.
    EXPECT_EQ(w->totalLabel()->text(), "325.00 TL");

    // A price beyond the maximum is refused and the cell keeps its value.
    EXPECT_FALSE(m->setData(m->index(1, 2), "5000"));
    // 5000 is above the maximum of 1000 named in the message.
    EXPECT_TRUE(ui.saw("Birim Fiyat Maximum Tutarı Aştı : 1000"));
    EXPECT_DOUBLE_EQ(w->dm().line(1).num("BIRIMFIYAT"), 25);
    // Text that is no number changes nothing.
    EXPECT_FALSE(m->setData(m->index(1, 1), "iki"));
    EXPECT_DOUBLE_EQ(w->dm().line(1).num("ADET"), 1);

    // A line sent to the kitchen is not edited in place.
    w->dm().setCurrentLine(0);
    ASSERT_TRUE(w->dm().MarkLineSent());
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    // Setting a value directly is refused too, so the rule does not rest only on the cell flags
    // that keep an editor from opening.
    EXPECT_FALSE(m->setData(m->index(0, 1), "7"));
    EXPECT_DOUBLE_EQ(w->dm().line(0).num("ADET"), 3);

    // List entry alone leaves the price read-only.
    db->WriteSetting("Adisyon", "01 Nolu Departmanda Urun Fiyati Elle Girilebilsin", "0");
    w->DepAyarlari();
    EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, 2)) & Qt::ItemIsEditable);
    zadu::test::saveShot(w.get(), "mainscreen_list_entry");
}

TEST_P(MainScreenUi, HeaderTapsOpenTheConnectedDialogsOnly)
{
    openWith("2");
    touchTable("5");
    ASSERT_TRUE(w->dm().hasCheck());
    // Nothing connected: the taps do nothing and ask nothing.
    QTest::mouseClick(w->tableLabel(), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>("account"), Qt::LeftButton);
    EXPECT_TRUE(ui.texts("pos").isEmpty());

    int renames = 0;
    QList<TFMain::RoomDialog> rooms;
    w->renameTable = [&] { ++renames; };
    w->roomDialog = [&](TFMain::RoomDialog d) { rooms << d; };
    // The hooks were connected after the check was opened, so the header is refreshed before it is
    // tapped again.
    w->refreshCheck();
    QTest::mouseClick(w->tableLabel(), Qt::LeftButton);
    EXPECT_EQ(renames, 1);
    QTest::mouseClick(w->findChild<QPushButton *>("account"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>("customerCode"), Qt::LeftButton);
    // Without hotel integration the account and the customer code both lead to the same room
    // query.
    EXPECT_EQ(rooms, QList<TFMain::RoomDialog>({TFMain::RoomDialog::RoomQuery, TFMain::RoomDialog::RoomQuery}));

    // With hotel integration "Hesap" asks the room number.
    db->WriteSetting("Entegrasyon", "Otel/Restoran/Uye (0/1/2)", "0");
    w->DepAyarlari();
    // Emptied so that the list compared below holds only the tap made under the new setting.
    rooms.clear();
    QTest::mouseClick(w->findChild<QPushButton *>("account"), Qt::LeftButton);
    EXPECT_EQ(rooms, QList<TFMain::RoomDialog>({TFMain::RoomDialog::RoomNumber}));

    // The rights are those of the waiter group: refused, nothing opens.
    // (The first tap listed the operation for the group, granted.)
    ASSERT_EQ(db->exec("UPDATE GARSONGRUPYETKI SET YETKIVAR = 0 WHERE GGRUPID = 1 AND ISLEMADI = 'MASA ADI DEGISTIR'"), 1);
    ui.answers << QVariant(); // the override password is not given
    QTest::mouseClick(w->tableLabel(), Qt::LeftButton);
    // Still 1 from the earlier tap: a refused right must not reach the hook.
    EXPECT_EQ(renames, 1);
}

TEST_P(MainScreenUi, SystemMenuOpensTheDefinitionsAndTheStatementLog)
{
    // Finds an entry by its exact text and returns null when there is none, so callers check
    // before using it.
    auto action = [&](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    QMenu *system = nullptr;
    for (QAction *a : w->menuBar()->actions())
        if (a->text() == "Sistem")
            system = a->menu();
    ASSERT_NE(system, nullptr);

    // "Salon Masa ve Garson" asks its named password before the screen opens.
    StorePassword(*db, "Sistem", "Salon Masa Garson", "4455");
    int opened = 0;
    // Counts openings in place of showing the definitions screen.
    w->openHallDefinitions = [&] { ++opened; };
    QAction *halls = action(system, "Salon Masa ve Garson");
    ASSERT_NE(halls, nullptr);
    ui.answers << QString("1111");
    halls->trigger();
    // A wrong password leaves the count at 0; the same entry opens once the stored 4455 is given.
    EXPECT_EQ(opened, 0);
    ui.answers << QString("4455");
    halls->trigger();
    EXPECT_EQ(opened, 1);

    // "SQL Loga Yaz" switches the statement log; "Log Listesi" shows what it wrote.
    QMenu *settings = action(system, "Ayarlar") ? action(system, "Ayarlar")->menu() : nullptr;
    ASSERT_NE(settings, nullptr);
    QAction *sqlLog = action(settings, "SQL Loga Yaz");
    ASSERT_NE(sqlLog, nullptr);
    // The log starts switched off, and the same menu entry turns it on and off again. Only the
    // UPDATE is run in between, so that is the statement to look for.
    EXPECT_FALSE(db->sqlLog());
    sqlLog->trigger();
    EXPECT_TRUE(db->sqlLog());
    db->RunSql("UPDATE MASALAR SET KISIS = 6 WHERE MASANO = '2'");
    sqlLog->trigger();
    EXPECT_FALSE(db->sqlLog());
    session.rightsLevel = 7;
    const int shown = w->openLogList([&](TFStdList &list) {
        QAbstractItemModel *m = list.grid()->model();
        // Inside this lambda an ASSERT leaves only the lambda and not the whole test; GoogleTest
        // allows it here because the lambda returns nothing.
        ASSERT_NE(m, nullptr);
        QStringList texts;
        // Every cell is gathered, so the check does not depend on which column holds the
        // statement.
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                texts << m->index(r, c).data().toString();
        // The logged text has double quotes where the statement had single ones: '2' appears as
        // "2".
        EXPECT_TRUE(texts.contains("UPDATE MASALAR SET KISIS = 6 WHERE MASANO = \"2\"")) << texts.join('|').toStdString();
        // The log can be listed but not added to or deleted from, even with the rights level set
        // to 7.
        EXPECT_FALSE(list.actionButton(FormAction::Ekle)->isEnabled());
        EXPECT_FALSE(list.actionButton(FormAction::Sil)->isEnabled());
        EXPECT_TRUE(list.actionButton(FormAction::Listele)->isEnabled());
    });
    EXPECT_EQ(shown, 1);
}

TEST_P(MainScreenUi, TillSummaryButtonFollowsItsOption)
{
    // The button exists from the start and is only hidden, so the same pointer serves before and
    // after the option is added.
    auto *till = w->findChild<QPushButton *>("tillSummary");
    ASSERT_NE(till, nullptr);
    EXPECT_FALSE(till->isVisible()) << "no till summary connected, no button";
    int shown = 0;
    // Adding this option makes the button appear and gives it its action. The third argument names
    // the right that is withdrawn below.
    w->addOption("Kasa Rap&oru", "Kasa Rap&oru", "KASA TOPLAM", [&] { ++shown; });
    EXPECT_TRUE(till->isVisible());
    QTest::mouseClick(till, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    // Behind the right of the waiter's group: refused, and the override is not given.
    db->exec("UPDATE GARSONGRUPYETKI SET YETKIVAR = 0 WHERE GGRUPID = 1 AND ISLEMADI = 'KASA TOPLAM'");
    ui.answers << QVariant();
    QTest::mouseClick(till, Qt::LeftButton);
    // Still 1: without the right and without the override password the action does not run.
    EXPECT_EQ(shown, 1);
}

// Supplies the parameters that the TEST_P cases above need in order to run.
ZADU_DB_TEST_SUITE(MainScreenUi);

} // namespace
