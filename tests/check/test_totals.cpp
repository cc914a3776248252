// Totals of a check in memory: rounding, the rate/amount coupling of the header, the
// amount in words and the quantity field.

#include "check/money.h"
#include "check/rates.h"
#include "check/totals.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zadu;

namespace {

// The discount of a line, indoran, is a fraction: 0.10 means 10 %. The header's INDORAN, set
// through setIndOran, is a percentage, where 10 means 10 %. Mixing the two shifts a result by a
// factor of 100.
Record line(double adet, double fiyat, double indoran = 0, int stokId = 1)
{
    Record r;
    r.set("STOKID", stokId);
    r.set("ADET", adet);
    r.set("BIRIMFIYAT", fiyat);
    r.set("INDORAN", indoran);
    return r;
}

// The callbacks capture this, so a test may change now, maxRate or the lines after construction
// and the engine sees the new state. For the same reason a Fixture must not be copied: the
// callbacks of the copy would still point at the first one. engine is declared last because
// members are built in declaration order and it takes header and lines.
struct Fixture
{
    Record header;
    QList<Record> lines;
    QStringList refusals;
    double maxRate = 100;
    QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(13, 30));
    TotalsEngine engine{header, lines,
                        TotalsEnv{[this] { return now; }, [this] { return maxRate; },
                                  [this](const QString &m) { refusals << m; }}};
};

} // namespace

// 0.125 is 12.5 cents and goes down to 12, while 0.135 is 13.5 and goes up to 14, the even
// neighbour in both cases. Values such as 0.005 have no exact binary form, so a half must be
// recognised despite a tiny representation error.
TEST(Round2, HalvesGoToTheEvenCent)
{
    struct Case
    {
        long double in;
        double out;
    } cases[] = {
        {0.125L, 0.12}, {0.135L, 0.14}, {1.1025L, 1.10}, {2.45L, 2.45}, {-0.125L, -0.12},
        {0.005L, 0.00}, {0.015L, 0.02}, {(long double)0.135, 0.14}, {1234.5678L, 1234.57},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(round2(c.in), c.out) << double(c.in);
}

TEST(Totals, WorkedExampleWithDiscountAndService)
{
    Fixture f;
    // Gross is 2 × 10.00 + 1 × 5.00 = 25.00. The second line gives 10 % of 5.00 = 0.50, which
    // leaves 24.50 as the base of the header discount.
    f.lines << line(2, 10.00) << line(1, 5.00, 0.10);
    f.engine.AdisyonToplamHesapla();
    EXPECT_DOUBLE_EQ(f.header.num("STOPLAM"), 25.00);
    EXPECT_DOUBLE_EQ(f.header.num("INDTOPLAM"), 0.50);
    EXPECT_DOUBLE_EQ(f.header.num("TOPLAM"), 24.50);
    EXPECT_EQ(f.header.dateTime("KSAATI"), f.now);

    EXPECT_TRUE(f.engine.setIndOran(10));
    EXPECT_DOUBLE_EQ(f.header.num("INDTUTAR"), 2.45);
    EXPECT_NEAR(f.header.num("INDORAN"), 10, 1e-9);

    f.engine.setServisOran(5);
    // 5 % of 22.05 is 1.1025, which rounds to the even cent.
    EXPECT_DOUBLE_EQ(f.header.num("SERVISTUTAR"), 1.10);
    // 24.50 − 2.45 + 1.10 = 23.15. topInd adds the discounts of both levels, 0.50 from the lines
    // and 2.45 from the header.
    EXPECT_NEAR(f.header.num("TOPLAM"), 23.15, 1e-9);
    EXPECT_DOUBLE_EQ(topInd(f.header), 2.95);

    // Running again changes nothing: the coupled values have settled.
    const double toplam = f.header.num("TOPLAM"), servisOran = f.header.num("SERVISORAN");
    f.engine.AdisyonToplamHesapla();
    EXPECT_DOUBLE_EQ(f.header.num("TOPLAM"), toplam);
    EXPECT_DOUBLE_EQ(f.header.num("SERVISORAN"), servisOran);
    EXPECT_TRUE(f.refusals.isEmpty());
}

TEST(Totals, DiscountAmountSetsTheRateAndStays)
{
    Fixture f;
    f.lines << line(4, 10.00);
    f.engine.AdisyonToplamHesapla();
    // The rate is worked back from the amount: 5 / 40 = 12.5 %. The typed amount must survive the
    // calculation that follows.
    f.engine.setIndTutar(5);
    EXPECT_DOUBLE_EQ(f.header.num("INDORAN"), 12.5);
    EXPECT_DOUBLE_EQ(f.header.num("INDTUTAR"), 5);
    EXPECT_DOUBLE_EQ(f.header.num("TOPLAM"), 35);
}

TEST(Totals, AmountWithinToleranceIsKept)
{
    Fixture f;
    // Net is 3 × 3.33 = 9.99, and 10 % of it is 0.999. The stored 0.9995 differs by 0.0005 and is
    // left alone, even though it isn't a whole cent. 1.5 is too far away, so it is replaced by the
    // rounded 1.00. Both fields are written directly to the header, so the recalculation alone
    // decides.
    f.lines << line(3, 3.33);
    f.header.set("INDORAN", 10);
    f.header.set("INDTUTAR", 0.9995); // exact value is 0.999
    f.engine.AdisyonToplamHesapla();
    EXPECT_DOUBLE_EQ(f.header.num("INDTUTAR"), 0.9995);
    f.header.set("INDTUTAR", 1.5);
    f.engine.AdisyonToplamHesapla();
    EXPECT_DOUBLE_EQ(f.header.num("INDTUTAR"), 1.00);
}

TEST(Totals, ServiceAmountWithoutBaseLeavesRate)
{
    Fixture f;
    f.lines << line(1, 20.00);
    f.header.set("SERVISORAN", 7);
    f.engine.setIndOran(100); // discount equals the net: no service base
    EXPECT_DOUBLE_EQ(f.header.num("INDTUTAR"), 20);
    // With a base of 20 − 20 = 0 the rate would be 3 / 0. The amount is accepted and the earlier
    // rate of 7 stays as it was.
    f.engine.setServisTutar(3);
    EXPECT_DOUBLE_EQ(f.header.num("SERVISORAN"), 7);
    EXPECT_DOUBLE_EQ(f.header.num("SERVISTUTAR"), 3);
}

TEST(Totals, ServiceAmountSetsTheRate)
{
    Fixture f;
    f.lines << line(1, 40.00);
    f.engine.AdisyonToplamHesapla();
    // 4 / 40 = 10 %, and the service is added on top: 40 + 4 = 44.
    f.engine.setServisTutar(4);
    EXPECT_DOUBLE_EQ(f.header.num("SERVISORAN"), 10);
    EXPECT_DOUBLE_EQ(f.header.num("TOPLAM"), 44);
}

// A false result doesn't mean that the header is unchanged: the rate is cut to the maximum and the
// amount follows it. With a maximum of 20, asking for 25 on a net of 50 gives 20 % and 10.00.
// Exactly one refusal is reported, so each case needs a fresh Fixture.
TEST(Totals, DiscountAboveMaximumEndsAtMaximum)
{
    struct Case
    {
        double max, asked, endRate, endAmount;
    } cases[] = {{100, 150, 100, 50}, {20, 25, 20, 10}};
    for (const auto &c : cases) {
        Fixture f;
        f.maxRate = c.max;
        f.lines << line(5, 10.00);
        f.engine.AdisyonToplamHesapla();
        EXPECT_FALSE(f.engine.setIndOran(c.asked));
        EXPECT_DOUBLE_EQ(f.header.num("INDORAN"), c.endRate);
        EXPECT_DOUBLE_EQ(f.header.num("INDTUTAR"), c.endAmount);
        EXPECT_EQ(f.refusals, QStringList{"Maximum İndirim Oranı Aşıldı!.."});
    }
}

TEST(Totals, NoLinesGivesZeroAndNotesCarryNothing)
{
    Fixture f;
    f.header.set("INDORAN", 10);
    f.header.set("SERVISORAN", 10);
    f.engine.AdisyonToplamHesapla();
    EXPECT_DOUBLE_EQ(f.header.num("STOPLAM"), 0);
    EXPECT_DOUBLE_EQ(f.header.num("TOPLAM"), 0);
    EXPECT_DOUBLE_EQ(f.header.num("INDORAN"), 10);

    // Quantity 0 makes the note worth 0 whatever its price of 99 says. The negative quantity of
    // the other line is counted with its sign: −1 × 12.5 = −12.5.
    Record note = line(0, 99, 0, -1);
    f.lines << note << line(-1, 12.5);
    f.engine.AdisyonToplamHesapla();
    EXPECT_DOUBLE_EQ(f.header.num("STOPLAM"), -12.5);
}

TEST(Totals, ComputedLineAndCurrencyValues)
{
    Record l = line(2, 10, 0.25);
    EXPECT_DOUBLE_EQ(lineAmount(l), 20);
    EXPECT_DOUBLE_EQ(lineDiscount(l), 5);
    EXPECT_EQ(lineDiscountText(l), "% 25");
    EXPECT_EQ(lineDiscountText(line(1, 1, 0.1)), "% 10");
    Record h;
    h.set("TOPLAM", 30.0);
    // The total is divided by the rate, 30 / 1.5 = 20. A rate of 0 skips the division.
    EXPECT_DOUBLE_EQ(currencyTotal(h, 1.5L), 20);
    EXPECT_DOUBLE_EQ(currencyTotal(h, 0), 30); // no rate read yet
}

// A hash position shows a digit only where one is needed, so 10 has no decimals and 0.25 has no
// leading zero. Rounding to two decimals comes first: 0.004 becomes 0 and gives an empty text.
TEST(Totals, CurrencyTotalShownAsHashFormat)
{
    // "###,###.##" in Turkish notation.
    const std::pair<double, const char *> cases[] = {
        {1234.5, "1.234,5"}, {24.0356, "24,04"},
        {10, "10"},          {1234567.891, "1.234.567,89"},
        {0.25, ",25"},       {0, ""},
        {0.004, ""},         {-8.5, "-8,5"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(currencyTotalText(v), QString::fromUtf8(text)) << v;
}

// One thousand is "Bin" without "Bir", also inside 1001001, but 21000 keeps its "Bir", as do
// million and trillion. The amount is rounded before it is split, so 0.999 becomes one lira and no
// kuruş. A part that is zero has no words but keeps its unit.
TEST(Words, AmountInTurkishWords)
{
    struct Case
    {
        double amount;
        const char *words;
    } cases[] = {
        {1250.75, "BinİkiYüzElliTL-YetmişBeşKR"},
        {5, "BeşTL-KR"},
        {0.5, "TL-ElliKR"},
        {1000, "BinTL-KR"},
        {2000000, "İkiMilyonTL-KR"},
        {0.999, "BirTL-KR"},
        {0, "TL-KR"},
        {111, "YüzOnBirTL-KR"},
        {1001001, "BirMilyonBinBirTL-KR"},
        {21000, "YirmiBirBinTL-KR"},
        {3000000000.0, "ÜçMilyarTL-KR"},
        {1000000000000.0, "BirTrilyonTL-KR"},
        {999.99, "DokuzYüzDoksanDokuzTL-DoksanDokuzKR"},
        {0.125, "TL-OnİkiKR"}, // 12.5 kuruş, half to even
    };
    for (const auto &c : cases)
        EXPECT_EQ(amountInWords(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

// Either mark is accepted whatever sep is. Empty or unreadable text counts as 1, and a lone minus
// as −1. A second mark makes the whole text unreadable: "1.5,2" gives 1, not 1.5.
TEST(Quantity, FieldReadsEitherDecimalMark)
{
    struct Case
    {
        const char *text;
        char sep;
        double q;
    } cases[] = {
        {"", ',', 1},      {"1,5", ',', 1.5},  {"1.5", ',', 1.5},   {"1.5", '.', 1.5},  {"1,5", '.', 1.5},
        {"0,50", '.', 0.5}, {".5", ',', 0.5},  {"-", ',', -1},      {"-2", ',', -2},    {"-1.5", ',', -1.5},
        {"abc", ',', 1},   {"0,25", ',', 0.25}, {"3", ',', 3},      {"1,5,", ',', 1},   {"1.5,2", ',', 1},
        {"1.5.2", ',', 1}, {"AB", ',', 1},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(parseQuantity(QString::fromLatin1(c.text), QChar::fromLatin1(c.sep)), c.q) << c.text;
}

TEST(Foreign, RemainingAmountText)
{
    // Fixes the output format, since the expected text has US grouping. The default locale belongs
    // to the whole process and stays set after this test. In the input the dot groups thousands:
    // 1000 × 2.5 − 100 = 2400.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(foreignRemainingText("1.000", 2.5, 100), "2,400.00");
    EXPECT_EQ(foreignRemainingText("", 2.5, 100), "");
    EXPECT_EQ(foreignRemainingText("x", 2.5, 100), "");
}

// sfiyat1 includes the tax, so 11.8 at 18 % is 10 net and a cost of 4 is 40 % of it. The target
// price goes the other way, dividing the cost by the wanted share and adding the tax. A zero price
// or target would be a divisor, so it gives 0.
TEST(ProductCost, CostPercentageAndTargetPrice)
{
    struct Case
    {
        double maliyet, sfiyat1, kdv, hedef;
        bool round;
        double gcost, target;
    } cases[] = {
        {4, 11.8, 18, 30, true, 40, 15.73},          // 4 / 0.3 × 1.18 = 15.7333...
        {4, 11.8, 18, 30, false, 40, 4 / 0.3 * 1.18},
        {4, 0, 18, 0, true, 0, 0},                   // no price, no target: both 0
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(costPercentage(c.maliyet, c.sfiyat1, c.kdv), c.gcost, 1e-9);
        EXPECT_NEAR(targetPrice(c.maliyet, c.hedef, c.kdv, c.round), c.target, 1e-9);
    }
    EXPECT_DOUBLE_EQ(recipeCost(0.25, 12), 3);
}
