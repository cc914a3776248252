// The arithmetic of the payment columns: sum check tolerance, full-amount and rest
// buttons, field limits, the fixed ticket value, points and the shares of a close.

#include "payment/amounttext.h"
#include "payment/paymentcolumns.h"

#include <gtest/gtest.h>

using namespace zadu;

namespace {
// Each test builds one check as an in-memory Record, lets a payment function change or judge it,
// and reads the columns back. The helper sets the total and a zero in every column of
// allPayColumns() before the listed amounts, so a test names only the columns it is about. The two
// AmountText tests leave the Record aside and pass amounts as text through parseAmount and
// formatAmount.
Record check(double total, std::initializer_list<std::pair<const char *, double>> cols = {})
{
    Record r;
    r.set("TOPLAM", total);
    for (PayColumn c : allPayColumns())
        r.set(payColumnName(c), 0.0);
    for (const auto &c : cols)
        r.set(QString::fromLatin1(c.first), c.second);
    return r;
}
} // namespace

TEST(PaymentSum, ToleranceIsFourThousandths)
{
    // The limit works in both directions: 0.003 off passes and 0.005 off fails, above and below
    // the total. 60 + 40.004 lies on the limit itself and must still pass, though doubles cannot
    // hold that difference exactly. 0.1 + 0.2 against 0.3 differs only in the last bits, which a
    // plain == would reject.
    struct Case
    {
        double total, cash, card;
        bool ok;
    } cases[] = {
        {100.00, 100.003, 0, true},  {100.00, 100.005, 0, false}, {100.00, 99.997, 0, true},
        {100.00, 99.995, 0, false},  {100.00, 60.0, 40.004, true}, {0.0, 0.0, 0.0, true},
        {10.10, 3.37, 6.73, true},   {0.1 + 0.2, 0.3, 0, true},   {50.00, 50.0, 0.01, false},
    };
    for (const Case &c : cases) {
        const Record r = check(c.total, {{"ONAKIT", c.cash}, {"OKK", c.card}});
        EXPECT_EQ(paymentSumMatches(r), c.ok) << c.total << " " << c.cash << " " << c.card;
    }
}

TEST(PaymentSum, EveryColumnCounts)
{
    for (PayColumn col : allPayColumns()) {
        // A fresh Record for each column makes that column the only payer. A column left out of
        // the sum would give 0 against 20 and fail the first expectation.
        Record r = check(20);
        r.set(payColumnName(col), 20.0);
        EXPECT_TRUE(paymentSumMatches(r)) << payColumnName(col).toStdString();
        r.set(payColumnName(col), 19.0);
        EXPECT_FALSE(paymentSumMatches(r)) << payColumnName(col).toStdString();
    }
}

TEST(PaymentButtons, FullAmountClearsTheOthers)
{
    Record r = check(45.5, {{"ONAKIT", 10}, {"OKK", 5}, {"OTICKET3", 1}, {"OACIK", 2}});
    putFullAmount(r, PayColumn::Acik);
    EXPECT_DOUBLE_EQ(r.num("OACIK"), 45.5);
    // If the other columns kept their amounts, the sum would be 45.5 + 10 + 5 + 1 = 61.5.
    EXPECT_DOUBLE_EQ(paidSum(r), 45.5);
}

TEST(PaymentButtons, RestTakesWhatIsLeftAndRefusesBelowZero)
{
    Record r = check(50, {{"OKK", 20}, {"OTICKET", 12.5}});
    EXPECT_TRUE(putRest(r, PayColumn::Nakit));
    // 50 - 20 - 12.5 = 17.5.
    EXPECT_DOUBLE_EQ(r.num("ONAKIT"), 17.5);

    Record over = check(50, {{"OKK", 40}, {"OTICKET2", 15}, {"ONAKIT", 3}});
    // The other columns already hold 55 of 50, so the rest would be -5. The target is then set to
    // 0, which also drops the 3 it held before.
    EXPECT_FALSE(putRest(over, PayColumn::Nakit));
    EXPECT_DOUBLE_EQ(over.num("ONAKIT"), 0);
    EXPECT_DOUBLE_EQ(over.num("OKK"), 40); // the others stay
}

TEST(PaymentButtons, LeavingAFieldResetsTheColumnOverTheTotal)
{
    Record r = check(30, {{"ONAKIT", 31}});
    checkFieldLimit(r, PayColumn::Nakit);
    // An amount over the total is cleared, not cut down to 30.
    EXPECT_DOUBLE_EQ(r.num("ONAKIT"), 0);
    // The ticket fields test the card column, as the dialog always did.
    Record t = check(30, {{"OKK", 35}, {"OTICKET", 40}});
    checkFieldLimit(t, PayColumn::Ticket1);
    EXPECT_DOUBLE_EQ(t.num("OKK"), 0);
    EXPECT_DOUBLE_EQ(t.num("OTICKET"), 40);
}

TEST(PaymentButtons, FixedTicketValueOnlyWhenSmallerThanTheAmount)
{
    Record big = check(20);
    putFullAmount(big, PayColumn::Ticket1);
    // Expects the full amount in the ticket column first. Of the 20, the ticket keeps 3.25 and the
    // remaining 16.75 moves to cash, so the check stays fully paid.
    applyFixedTicketValue(big, 3.25);
    EXPECT_DOUBLE_EQ(big.num("OTICKET"), 3.25);
    EXPECT_DOUBLE_EQ(big.num("ONAKIT"), 16.75);

    Record small = check(2.00);
    putFullAmount(small, PayColumn::Ticket1);
    applyFixedTicketValue(small, 3.25);
    EXPECT_DOUBLE_EQ(small.num("OTICKET"), 2.00);
    EXPECT_DOUBLE_EQ(small.num("ONAKIT"), 0);
}

TEST(PaymentButtons, PointsTakeTheBalanceUpToTheTotal)
{
    struct Case
    {
        double balance, points;
    } cases[] = {{30, 30}, {80, 50}, {50, 50}, {0, 0}};
    for (const Case &c : cases) {
        // Cash starts with the whole total to show that taking points clears it even when the
        // balance is 0. With a balance of 30, 20 of the check is left unpaid for another column.
        Record r = check(50, {{"ONAKIT", 50}});
        putPointsInto(r, c.balance);
        EXPECT_DOUBLE_EQ(r.num("OTICKET4"), c.points) << c.balance;
        EXPECT_DOUBLE_EQ(r.num("ONAKIT"), 0);
    }
}

TEST(PaymentShares, SharesOfTheTotalAndZeroForAZeroTotal)
{
    const PaymentShares s = paymentShares(check(80, {{"ONAKIT", 20}, {"OKK", 40}, {"OACIK", 20}}));
    EXPECT_DOUBLE_EQ(s.cash, 0.25);
    EXPECT_DOUBLE_EQ(s.card, 0.5);
    EXPECT_DOUBLE_EQ(s.account, 0.25);
    EXPECT_DOUBLE_EQ(s.cashAmount, 20);
    // Dividing by a zero total would give NaN, which is unequal to 0 and would fail the three
    // expectations below.
    const PaymentShares z = paymentShares(check(0));
    EXPECT_EQ(z.cash, 0);
    EXPECT_EQ(z.card, 0);
    EXPECT_EQ(z.account, 0);
}

// The amounts the payment fields show and what cashiers type read back exactly.
TEST(AmountText, ReadsWhatTheFieldsShowAndWhatIsTyped)
{
    // When both separators occur, the last one is the decimal sign. A lone dot before three digits
    // groups thousands (1.270 is 1270), but after a leading 0 it is decimal, and 0.125 keeps two
    // places as 0.12. Groups must have three digits, so 12.34,5 is refused. An empty text reads as
    // 0, while a lone minus is no amount.
    struct Case
    {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"1.270,00", 1270.0},   {"1270,00", 1270.0},     {"1270", 1270.0},          {"1.270", 1270.0},
        {"1.234,50", 1234.5},   {"1234,5", 1234.5},      {"1.000.000,01", 1000000.01}, {"1,234.50", 1234.5},
        {"150", 150.0},         {"0,01", 0.01},          {"12,5", 12.5},            {"12.5", 12.5},
        {"0.75", 0.75},         {"0.125", 0.12},         {",50", 0.5},              {"12,", 12.0},
        {" 1 270,00 ", 1270.0}, {"-5,00", -5.0},         {"", 0.0},                 {"0,00150", 0.0},
        {"12a", std::nullopt},  {"1,2,3", std::nullopt}, {"1.23.4", std::nullopt}, {"12.34,5", std::nullopt},
        {"--5", std::nullopt},  {"-", std::nullopt},     {"1,2.3", std::nullopt},   {"A", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> v = parseAmount(QString::fromUtf8(c.text));
        // This must be an ASSERT: it leaves the test before *c.value could be read from an empty
        // optional.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v)
            EXPECT_DOUBLE_EQ(*v, *c.value);
    }
}

TEST(AmountText, EveryShownAmountReadsBackAsItself)
{
    EXPECT_EQ(formatAmount(1270), "1.270,00");
    // A small negative that rounds to zero must not show a minus sign.
    EXPECT_EQ(formatAmount(-0.001), "0,00");
    for (double v : {0.0, 0.01, 0.5, 9.99, 150.0, 999.99, 1000.0, 1234.5, 1270.0, 99999.99, 1234567.89, -42.1})
        EXPECT_EQ(parseAmount(formatAmount(v)), std::optional<double>(v)) << formatAmount(v).toStdString();
}
