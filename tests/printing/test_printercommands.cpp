// The printer command notation: "<027015>" and friends.

#include "printing/printercommands.h"
#include "qtprint.h"

#include <gtest/gtest.h>

using namespace zadu;

namespace {

struct CommandCase
{
    QString in;
    QString out;
    int errors;
};

class DecodeTest : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(DecodeTest, Decodes)
{
    int errors = 0;
    QString message;
    // The callback may run more than once for one input; errors counts the calls and message keeps
    // the last text.
    const QString out = DecodePrinterCommands(GetParam().in, [&](const QString &m) {
        ++errors;
        message = m;
    });
    EXPECT_EQ(out, GetParam().out) << GetParam().in.toStdString();
    EXPECT_EQ(errors, GetParam().errors);
    if (errors) {
        EXPECT_EQ(message, QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı"));
    }
}

const QString esc = QStringLiteral("\x1b");

// A span is blanked to its full length, brackets included, and its codes go in front of the
// blanks. <0270A5> has eight characters: 027 gives ESC, 0A5 is reported and gives no code, so ESC
// and eight blanks remain. <060062> first turns into <> and eight blanks, then the new pair
// becomes two blanks, which makes ten.
INSTANTIATE_TEST_SUITE_P(
    Notation, DecodeTest,
    ::testing::Values(
        // Two codes, the span's eight characters stay as blanks behind them.
        CommandCase {QStringLiteral("<027015>ABC"), esc + QStringLiteral("\x0f        ABC"), 0},
        CommandCase {QStringLiteral("<027 015>ABC"), esc + QStringLiteral("\x0f         ABC"), 0},
        CommandCase {QStringLiteral("<27>"), esc + QStringLiteral("    "), 0},  // short group
        CommandCase {QStringLiteral("<0A>X"), QStringLiteral("    X"), 1},     // not a number
        CommandCase {QStringLiteral("<0270A5>"), esc + QStringLiteral("        "), 1},
        CommandCase {QStringLiteral("ABC <027"), QStringLiteral("ABC <027"), 0}, // no ">"
        CommandCase {QStringLiteral("a > b"), QStringLiteral("a > b"), 0},       // no "<"
        CommandCase {QStringLiteral("a > b <065>"), QStringLiteral("a > b A     "), 0},
        CommandCase {QStringLiteral("<065><066>"), QStringLiteral("A     B     "), 0},
        CommandCase {QStringLiteral("<>"), QStringLiteral("  "), 0},
        // Decoded "<" and ">" form a span of their own in the next pass.
        CommandCase {QStringLiteral("<060062>"), QString(10, QLatin1Char(' ')), 0},
        CommandCase {QStringLiteral("X<065x>Y<066>"), QStringLiteral("XA      YB     "), 1}));

// Codes 60 and 62 are the brackets themselves, so decoding can keep producing new spans; what
// matters here is that the repeated passes come to an end.
TEST(Decode, HugeInputEnds)
{
    QString s;
    for (int i = 0; i < 2000; ++i)
        s += QStringLiteral("<060<062>");
    const QString out = DecodePrinterCommands(s);
    EXPECT_FALSE(out.isEmpty());
}

} // namespace
