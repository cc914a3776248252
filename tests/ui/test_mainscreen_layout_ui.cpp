// The main screen at the sizes it must serve: Full HD, every optional panel on a
// 1024 × 768 screen, a waiter page of many waiters, and the nine table pictures.

#include "mainscreenfixture.h"

#include <QPainter>

using namespace zadu;
using namespace zadu::test;

namespace {

// Walks one window through its map page and its menu page at 1920 × 1080 and measures each in
// turn. The short waits let Qt deliver pending resize and layout events first; without them the
// checks could read the geometry of the earlier size.
TEST_P(MainScreenUi, LooksRightAtFullHd)
{
    w->resize(1920, 1080);
    QTest::qWait(10);
    w->MasaGoster();
    // Table 12 has to lie below the top edge of the map, so the tables are not all strung along
    // one top row even at this width.
    EXPECT_GT(w->map()->icon("12")->place.y(), 0);
    expectGridShare(w.get(), 50);
    zadu::test::saveShot(w.get(), "mainscreen_map_1920");

    QTest::mouseClick(w->button("CASH ADİSYON"), Qt::LeftButton);
    // An ASSERT, because the checks after it would otherwise measure the wrong page.
    ASSERT_EQ(w->currentPage(), MainPage::Menu);
    QTest::qWait(10);
    expectGridShare(w.get(), 50);
    expectWholeCaptions(w->groupButtons());
    zadu::test::saveShot(w.get(), "mainscreen_menu_1920");
}

// Every optional panel on, many groups with long names and more products than the grid
// holds: the window still fits 1024 × 768, the captions stay whole, and paging reaches
// every group and product even with the default step of 30.
TEST_P(MainScreenUi, EveryPanelOnStillFits1024x768)
{
    // Settings and rows are stored first and take effect together at DepAyarlari() and
    // MasaGoster() below.
    for (const char *key :
         {"Indirim ve Servis Devrede", "Kisi Butonları Acık", "Fisli Sistem Devrede",
          "Adisyon Ekraninda Kisi Alani Elle Degistirilebilsin"})
        db->WriteSetting("Gorunum", key, "1");
    db->WriteSetting("Adisyon", "Barkod Tanimlama Aktif", "1");
    db->WriteSetting("Gorunum", "Ana Ekran Adisyon Genislik", "600");
    const QStringList names = {"ALKOLLU ICECEKLER VE SARAPLAR", "ANA YEMEKLER", "CORBALAR",
                               "SICAK ICECEKLER", "KAHVALTILIK"};
    for (int g = 0; g < 20; ++g) {
        // The five names repeat every five groups, so the padded number keeps captions distinct: g
        // = 7 gives code G07 and caption "CORBALAR 07".
        const QString code = QString("G%1").arg(g, 2, 10, QChar('0'));
        db->exec("INSERT INTO STOKGRUP (KODU, ADI, POSAKTIF) VALUES (?, ?, 1)",
                 {code, QString("%1 %2").arg(names[g % names.size()]).arg(g, 2, 10, QChar('0'))});
        // Each new group gets one product of its own. Ids 100 to 119 stay clear of the 200 to 229
        // used in the next loop.
        db->exec(
            "INSERT INTO STOK (STOKID, KODU, ADI, GRUP, SFIYAT1, POSTURU, TURU, GGRUP, HLISTE) "
            "VALUES (?, ?, 'Tost', ?, 10, '1', 'Mamul', '1', 0)",
            {100 + g, QString("T%1").arg(g), code});
    }
    // All thirty go into group 10, whose button is "Yemekler"; together with Adana Kebap it then
    // holds 31 products, more than one page shows.
    for (int i = 0; i < 30; ++i)
        db->exec(
            "INSERT INTO STOK (STOKID, KODU, ADI, GRUP, SFIYAT1, POSTURU, TURU, GGRUP, HLISTE) "
            "VALUES (?, ?, ?, '10', 99.5, '1', 'Mamul', '1', 0)",
            {200 + i, QString("U%1").arg(i),
             QString("Izgara Karisik Kebap Porsiyon %1").arg(i, 2, 10, QChar('0'))});
    // An action button is visible only once it has a handler, so empty handlers are enough to make
    // these four take up room.
    for (auto a :
         {TFMain::Action::Kapat, TFMain::Action::Adisyon, TFMain::Action::F, TFMain::Action::Paket})
        w->setActionHandler(a, [] {});
    w->DepAyarlari();
    w->MasaGoster();
    QTest::qWait(10);
    // A top-level Qt window grows when its layout needs more than it has, so an unchanged size
    // shows that the panels did not push it wider or taller.
    EXPECT_EQ(w->size(), QSize(1024, 768));
    expectFits1024x768(w.get());

    QTest::mouseClick(w->button("CASH ADİSYON"), Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), MainPage::Menu);
    QTest::qWait(10);
    EXPECT_EQ(w->size(), QSize(1024, 768));
    expectFits1024x768(w.get());
    // The figure is lower than at Full HD because the optional panels share the same small window
    // with the grid.
    expectGridShare(w.get(), 10);
    const int shown = w->groupButtons().size();
    EXPECT_EQ(shown, 15) << "three rows of five";
    expectWholeCaptions(w->groupButtons());
    zadu::test::saveShot(w.get(), "mainscreen_every_panel");

    // Paging: the next page starts right after the last group shown.
    const QString lastShown = w->groupButtons().last()->text();
    QTest::mouseClick(w->findChild<QPushButton *>("groupForward"), Qt::LeftButton);
    // first() must not be called on an empty list. A step of 30 would run past the 24 groups and
    // leave the page empty, so the test stops here in that case.
    ASSERT_FALSE(w->groupButtons().isEmpty());
    EXPECT_NE(w->groupButtons().first()->text(), lastShown);
    EXPECT_EQ(w->groupButtons().size(), 24 - 15) << "quick list, all, two groups and twenty more";
    QTest::mouseClick(w->findChild<QPushButton *>("groupBack"), Qt::LeftButton);
    // Stepping back has to land on the same page boundary, so the last caption is again the one
    // seen before.
    EXPECT_EQ(w->groupButtons().last()->text(), lastShown);

    // "Yemekler" sorts after the long names, on the second page.
    QTest::mouseClick(w->findChild<QPushButton *>("groupForward"), Qt::LeftButton);
    QPushButton *yemekler = nullptr;
    for (QPushButton *b : w->groupButtons())
        if (b->text() == "Yemekler")
            yemekler = b;
    // Still null if no button on this page carries the caption; the click below needs a real
    // button.
    ASSERT_NE(yemekler, nullptr);
    QTest::mouseClick(yemekler, Qt::LeftButton);
    const QStringList first = w->productTexts();
    ASSERT_EQ(first.size(), 25);
    expectWholeCaptions(w->productButtons());
    zadu::test::saveShot(w.get(), "mainscreen_every_panel_products");
    QTest::mouseClick(w->findChild<QPushButton *>("productDown"), Qt::LeftButton);
    const QStringList second = w->productTexts();
    EXPECT_EQ(second.size(), 31 - 25) << "Adana Kebap and thirty more";
    // Six products here, none of them among the first 25, account for all 31 with nothing skipped
    // or repeated.
    for (const QString &t : second)
        EXPECT_FALSE(first.contains(t)) << t.toStdString();
}

// Thirty waiters: the waiter page still fits 1024 × 768, and paging reaches them all.
TEST_P(MainScreenUi, WaiterPageOfManyWaitersFits1024x768)
{
    // These 28 join the two waiters already in the test data, which makes the thirty expected
    // below.
    for (int i = 0; i < 28; ++i)
        db->exec("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID, DEPKODU, POS) VALUES "
                 "(?, ?, '', '', 1, '', 1)",
                 {QString("W%1").arg(i, 2, 10, QChar('0')),
                  QString("Garson Adi Uzun %1").arg(i, 2, 10, QChar('0'))});
    w->GarsonGoster();
    ASSERT_EQ(w->currentPage(), MainPage::Waiters);
    QTest::qWait(10);
    EXPECT_EQ(w->size(), QSize(1024, 768));
    expectFits1024x768(w.get());
    expectWholeCaptions(w->waiterButtons());
    QStringList seen;
    // Captions are collected before each press, so three pages are read and the result of the
    // third press is not. Duplicates are dropped afterwards, so waiters are counted and not
    // buttons.
    for (int page = 0; page < 3; ++page) {
        for (QPushButton *b : w->waiterButtons())
            seen << b->text();
        QTest::mouseClick(w->button("Sonraki"), Qt::LeftButton);
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 30) << "every waiter on some page";
    zadu::test::saveShot(w.get(), "mainscreen_waiters");
}

// The nine built-in pictures side by side, for the eye: each state must be told apart
// without its colour too (the shot is also saved in grey).
TEST(TablePictures, NineStatesDrawDifferently)
{
    QList<QImage> grey;
    for (int pic = 0; pic < kTablePictureCount; ++pic) {
        // A new QImage has undefined pixels; filling it first makes the comparison depend on the
        // drawing alone.
        QImage img(96, 72, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        drawTablePicture(p, img.rect(), pic);
        // Ends the painting before the image is read and converted.
        p.end();
        grey << img.convertToFormat(QImage::Format_Grayscale8);
    }
    // Starting b at a + 1 compares each pair once and no picture with itself: nine pictures give
    // 36 pairs.
    for (int a = 0; a < grey.size(); ++a)
        for (int b = a + 1; b < grey.size(); ++b)
            EXPECT_NE(grey[a], grey[b]) << a << " and " << b << " look the same in grey";

    TFMasaMap map;
    QList<TableIcon> icons;
    for (int pic = 0; pic < kTablePictureCount; ++pic) {
        TableIcon i;
        i.tableNo = QString::number(pic + 1);
        i.caption = i.tableNo + QStringLiteral(":(4) ") + tablePictureSuffixes()[pic];
        i.picture = pic;
        i.splitBase = pic == 1;
        // Five icons to a row: picture 7 goes to column 7 % 5 = 2 and row 7 / 5 = 1.
        i.place = QPoint((pic % 5) * map.cellSize().width(), (pic / 5) * map.cellSize().height());
        icons << i;
    }
    map.setIcons(icons);
    // The map stands alone here with no layout to size it, so it gets its size by hand before the
    // shot.
    map.resize(map.minimumSize());
    zadu::test::saveShot(&map, "mainscreen_pictures");
    QImage g = map.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // The grey shot is written only when ZADU_SHOTS names a directory.
    const QString dir = qEnvironmentVariable("ZADU_SHOTS");
    if (!dir.isEmpty())
        g.save(dir + QStringLiteral("/mainscreen_pictures_grey.png"));
}

// A TEST_P body runs only for an instantiated suite. TablePictures is a plain TEST and does not
// depend on this line.
ZADU_DB_TEST_SUITE(MainScreenUi);

} // namespace
