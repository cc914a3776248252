// The prices the main screen charges when another terminal changes a product while a
// check is open here: the product page shown again and the line a touch adds agree.

#include "mainscreenfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

TEST_P(MainScreenUi, APageShownAgainChargesThePriceItShows)
{
    ScriptedUi otherUi;
    std::unique_ptr<Gateway> other = otherTerminal(QStringLiteral("KASA2"), otherUi);
    ASSERT_TRUE(other);
    openWith("2");
    touchTable("5");
    ASSERT_TRUE(w->dm().hasCheck());
    QTest::mouseClick(groupButton("Yemekler"), Qt::LeftButton);
    QTest::mouseClick(productButton("Adana Kebap"), Qt::LeftButton);
    ASSERT_EQ(w->dm().lineCount(), 1);
    EXPECT_EQ(w->dm().line(0).num("BIRIMFIYAT"), 120);
    // The line goes again, so that the next touch makes a new one.
    ASSERT_TRUE(w->dm().DeleteLine());
    ASSERT_EQ(w->dm().lineCount(), 0);

    other->exec("UPDATE STOK SET SFIYAT1 = 130 WHERE STOKID = 1");
    QTest::mouseClick(groupButton("Icecekler"), Qt::LeftButton);
    QTest::mouseClick(groupButton("Yemekler"), Qt::LeftButton);
    EXPECT_EQ(w->productTexts(), QStringList({"Adana Kebap\n130 TL"}));
    QTest::mouseClick(productButton("Adana Kebap"), Qt::LeftButton);
    ASSERT_EQ(w->dm().lineCount(), 1);
    EXPECT_EQ(w->dm().line(0).num("BIRIMFIYAT"), 130);
    EXPECT_EQ(gridColumn(0), QStringList({"Adana Kebap"}));
}

} // namespace

ZADU_DB_TEST_SUITE(MainScreenUi);
