// The kitchen tickets printed from the shipped templates show a portion exactly as it
// was ordered: half and quarter portions are never rounded to a whole one.
#include "dispatchfixture.h"

#include "printing/templatefiles.h"

#include <QRegularExpression>

namespace zadu::test {
namespace {

class TicketQuantities : public DispatchTest
{
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The shipped templates in place of the fixture's small ones.
        for (const char *name : {"SIPARIS.RPF", "SIPARISMARS.RPF"})
            QFile::remove(home.path() + QStringLiteral("/Tsr/") + QString::fromLatin1(name));
        const QString shipped = shippedTemplatesDir();
        ASSERT_FALSE(shipped.isEmpty());
        SeedTemplates(home.path(), shipped);
        placePrinter(2, filePrinter(QStringLiteral("grill.txt")));
    }
    // The printed lines of the grill's tickets.
    QStringList grillLines()
    {
        return fileText(filePath(QStringLiteral("grill.txt")))
            .split(QRegularExpression(QStringLiteral("[\r\n]+")));
    }
};

// Every quantity lines up under "Adet", two decimals, so 0,5 and 0,25 read as such.
TEST_P(TicketQuantities, OrderTicketShowsFractionalPortions)
{
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 0.5}, {3, 0.25}, {1, 2}});
    EXPECT_EQ(dispatch->SendOrders(fis).tickets, 1);
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    const QStringList lines = grillLines();
    auto rowOf = [&](const QString &start) {
        for (const QString &l : lines)
            if (l.startsWith(start))
                return l;
        return QString();
    };
    EXPECT_FALSE(rowOf(QStringLiteral("     0,50 KOFTE")).isEmpty())
        << lines.join('|').toStdString();
    EXPECT_FALSE(rowOf(QStringLiteral("     0,25 SALATA")).isEmpty())
        << lines.join('|').toStdString();
    EXPECT_FALSE(rowOf(QStringLiteral("     2,00 KOFTE")).isEmpty())
        << lines.join('|').toStdString();
    // The quantity column ends where the "Adet" caption ends.
    const QString caption = rowOf(QStringLiteral("     Adet"));
    ASSERT_FALSE(caption.isEmpty()) << lines.join('|').toStdString();
    EXPECT_EQ(caption.indexOf(QStringLiteral("Adet")) + 4,
              rowOf(QStringLiteral("     0,50")).indexOf(QStringLiteral("0,50")) + 4);
}

TEST_P(TicketQuantities, FireTicketShowsFractionalPortions)
{
    setting(QStringLiteral("Gorunum"), QStringLiteral("Mars Komutu Devrede"), QStringLiteral("1"));
    const qint64 fis = makeCheck(QStringLiteral("5"), {{1, 0.5}, {3, 0.25}});
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    dispatch->FireOrPackage(*dm);
    ASSERT_TRUE(waitUntil([&] { return allPrinted(); }));
    const QString text = grillLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("\n     0,50 KOFTE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n     0,25 SALATA"))) << text.toStdString();
}

ZADU_DB_TEST_SUITE(TicketQuantities);

} // namespace
} // namespace zadu::test
