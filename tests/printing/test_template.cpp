// The template engine on in-memory datasets: fields of plain lines, block rows with
// totals, groups, minimum rows, computed columns, query markers and bad templates.

#include "templatetestenv.h"

#include "db/amountwords.h"
#include "printing/numberformat.h"
#include "printing/templateengine.h"

#include <gtest/gtest.h>

using namespace zadu;
using zadu::test::FakeTemplateEnv;
using zadu::test::makeRows;

namespace {

// Runs fillTemplate with options that set only the template name, so every other option keeps its
// default. The name matters to the result: with "SATIS.LST" a list gets a row count footer, which
// the default "TEST.RPF" does not. Either dataset pointer may be null, as the header is in most
// block tests. A test that needs another option, such as printAndLeave, fills in its own
// FillOptions and calls fillTemplate directly.
FillResult fill(FakeTemplateEnv &env, const QStringList &lines, Rows *header, Rows *detail,
                const QString &name = QStringLiteral("TEST.RPF"))
{
    FillOptions o;
    o.templateName = name;
    return fillTemplate(env, lines, header, detail, o);
}

Rows headerRows()
{
    // The column order counts: "[.2  ]" reads position 2 counted from zero, which is KOD, so a
    // column inserted before it changes that case. KISI is an int and TUTAR a double because they
    // print differently: 1234 stays "1234" while 1234.5 becomes "1.235". BOS is a null of type
    // double, which is an empty number and not an empty text.
    return makeRows({"ADI", "TUTAR", "KOD", "UZUN", "KISI", "ASAATI", "MIL", "PARANTEZ", "BOS"},
                    {{QStringLiteral("KÖFTE"), 1234.5, QStringLiteral("ABC"), QStringLiteral("ABCDEFGHIJ"), 1234,
                      QDateTime(QDate(2026, 12, 14), QTime(12, 34, 56)), 2.5, QStringLiteral("A[B]"),
                      QVariant(QMetaType::fromType<double>())}});
}

// Both strings are UTF-8 and are decoded before use, so widths count characters and not bytes. A
// new case needs an expected text exactly as long as its line, or the length check fails too.
struct FieldCase
{
    const char *line;
    const char *expected;
};

class PlainFieldTest : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(PlainFieldTest, FillsFieldToItsWrittenWidth)
{
    FakeTemplateEnv env;
    // Only the UNVAN2 case reads this setting; the other cases ignore it.
    env.settings.insert(QStringLiteral("Rapor Tasarim|Raporda Standart Unvan2"), QStringLiteral("LOKANTA"));
    Rows header = headerRows();
    const FillResult r = fill(env, {QString::fromUtf8(GetParam().line)}, &header, nullptr);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.lines.size(), 1);
    EXPECT_EQ(r.lines[0], QString::fromUtf8(GetParam().expected));
    // A filled line keeps its length, so whatever follows a field stays in its column. This holds
    // for lines without printer commands, which add characters.
    EXPECT_EQ(r.lines[0].size(), QString::fromUtf8(GetParam().line).size());
}

// The width of a field includes its brackets and prefix: "[>TUTAR  ]" is 10 wide, so "1.235" gets
// five blanks on its left, and "[UZUN]" is 6 wide, so six of the ten letters remain. "[~TUTAR  ]"
// gives its first T to the decimals place and then looks for UTAR, which no column has, hence
// UNDEFINED. The fake environment's program date and its today are one day apart, so a mix-up of
// BUGUN and GTARIH shows.
INSTANTIATE_TEST_SUITE_P(
    Fields, PlainFieldTest,
    ::testing::Values(
        FieldCase {"[ADI      ]", "KÖFTE      "},          // W = 11, left, padded
        FieldCase {"[>TUTAR  ]", "     1.235"},            // right, 0 decimals, rounded
        FieldCase {"[~2TUTAR ]", "  1.234,50"},            // ~ with 2 decimals
        FieldCase {"[~ TUTAR ]", "  1.234,50"},            // ~ without digit: 2 decimals
        FieldCase {"[~TUTAR  ]", " UNDEFINED"},            // the character after ~ is always taken
        FieldCase {"[~1TUTAR ]", "   1.234,5"},            // ~ with 1 decimal
        FieldCase {"[$TUTAR    ]", "    1.234,50"},        // money prefix
        FieldCase {"[:KOD    ]", "    ABC   "},            // centred, W = 10
        FieldCase {"[:KOD     ]", "     ABC   "},          // centred, W = 11: ceil(4.5) on the left
        FieldCase {"[UZUN]", "ABCDEF"},                    // cut to W
        FieldCase {"x[YOKALAN  ]y", "xUNDEFINED  y"},       // unknown field
        FieldCase {"[>MIL*M     ]", "    2.500.000"},        // *M multiplies by a million
        FieldCase {"[>TUTAR/M   ]", "            0"},        // /M divides
        FieldCase {"[>BOS*M  ]", "         0"},            // no number counts as 0
        FieldCase {"[>BOS/M  ]", "         0"},
        FieldCase {"[ASAATI]", "12:34   "},                // SAAT names: HH:MM
        FieldCase {"[>KISI ]", "    1234"},                 // integers are text in plain lines
        FieldCase {"[>BOS  ]", "        "},                 // an empty number stays empty
        FieldCase {"[PARANTEZ]", "A B       "},            // brackets in values become blanks
        FieldCase {"[BUGUN     ]", "14.12.2026  "},        // program date
        FieldCase {"[BUGUN+3   ]", "17.12.2026  "},        // program date plus days
        FieldCase {"[GTARIH    ]", "15.12.2026  "},        // today
        FieldCase {"[BUSAAT]", "13:45   "},                // now
        FieldCase {"[PYETKILI]", "ALI       "},            // logged-in user
        FieldCase {"[UNVAN2  ]", "LOKANTA   "},            // title setting
        FieldCase {"[unvan1 ]", "         "},              // empty in this module
        FieldCase {"[MAVONIX ]", "ZADUDB    "},            // report title = database name
        FieldCase {"[.2  ]", "ABC   "},                    // by position
        FieldCase {"[%TUTAR                       ]", "BinİkiYüzOtuzDörtTL-ElliKR     "},
        FieldCase {"[ADI][KOD]", "KÖFTEABC  "},            // two fields on a line
        FieldCase {"a]b[KOD", "a]b[KOD"},                  // no closed bracket: untouched
        FieldCase {"[ADI:X   ]", "KÖFTE     "}));           // ":" and the next character dropped

TEST(PlainLine, DecodesPrinterCommandsBeforeFields)
{
    FakeTemplateEnv env;
    Rows header = headerRows();
    // The two codes 027 and 015 become the characters 27 and 15, and eight blanks follow for the
    // eight characters of "<027015>". The field therefore starts two characters further right in
    // the string than in the template.
    const FillResult r = fill(env, {QStringLiteral("<027015>[KOD ]")}, &header, nullptr);
    EXPECT_EQ(r.lines[0], QStringLiteral("\x1b\x0f        ABC   "));
}

// The in-words field writes what the check stores as FYAZIYLA: the same words, the
// same rounding of the kuruş (halves to even) and empty words at 0 and below.
TEST(PlainLine, InWordsFieldIsTheChecksAmountInWords)
{
    // 2.125 and 2.375 are exact in binary, so they are true halves: 212.5 kuruş goes down to the
    // even 212 and 237.5 up to the even 238. With halves away from zero the first would read 13
    // kuruş. 0.999 rounds to 100 kuruş, which has to carry into one whole lira.
    const struct
    {
        double amount;
        const char *words;
    } cases[] = {
        {5, "BeşTL-KR"},
        {2.125, "İkiTL-OnİkiKR"},
        {2.375, "İkiTL-OtuzSekizKR"},
        {0.999, "BirTL-KR"},
        {1250.75, "BinİkiYüzElliTL-YetmişBeşKR"},
        {0, "TL-KR"},
        {-3.5, "TL-KR"},
    };
    FakeTemplateEnv env;
    for (const auto &c : cases) {
        Rows header = makeRows({"TOPLAM"}, {{c.amount}});
        const FillResult r = fill(env, {QStringLiteral("[%TOPLAM                          ]")}, &header, nullptr);
        ASSERT_EQ(r.lines.size(), 1);
        EXPECT_EQ(r.lines[0].trimmed(), QString::fromUtf8(c.words)) << c.amount;
        // The trimmed check above pins the words; this one pins the field to amountInWords itself,
        // laid left in the 35 characters of the template field. A change to the words in one place
        // only fails here.
        EXPECT_EQ(r.lines[0], fitField(amountInWords(c.amount), 35, Align::Left)) << c.amount;
    }
}

TEST(NumberFormat, TurkishSeparatorsAndHalvesAwayFromZero)
{
    EXPECT_EQ(formatNumber(1234567.891, 2), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(formatNumber(-1234.5, 0), QStringLiteral("-1.235"));
    EXPECT_EQ(formatNumber(1.005, 2), QStringLiteral("1,01"));
    EXPECT_EQ(formatNumber(-0.001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(formatNumber(999.5, 0), QStringLiteral("1.000"));
}

// ---- blocks -----------------------------------------------------------------------

Rows twoItems()
{
    // The amounts add up to 1.244,50, the total that several block tests expect, so a changed
    // amount has to be changed there too.
    return makeRows({"ADI", "TUTAR"}, {{QStringLiteral("KÖFTE"), 1234.5}, {QStringLiteral("AYRAN"), 10.0}});
}

TEST(Block, RowsSeparatorTotalsAndClosingLine)
{
    FakeTemplateEnv env;
    Rows detail = twoItems();
    // Each brace turns into one blank, which is why rows begin and end with a space. A "~" column
    // is totalled without a "+", while ADI stays blank in the totals line. The single blank line
    // after the totals closes the block, and only then does the text below it follow.
    const FillResult r = fill(env, {QStringLiteral("BASLIK"), QStringLiteral("------"),
                                    QStringLiteral("{[ADI     ][~2TUTAR ]}"), QStringLiteral("SON")},
                              nullptr, &detail);
    ASSERT_TRUE(r.ok);
    const QStringList expected = {
        QStringLiteral("BASLIK"),
        QStringLiteral("------"),
        QStringLiteral(" KÖFTE       1.234,50 "),
        QStringLiteral(" AYRAN          10,00 "),
        QStringLiteral(" ====================="),
        QStringLiteral("             1.244,50 "),
        QStringLiteral(" "),
        QStringLiteral("SON"),
    };
    EXPECT_EQ(r.lines, expected);
    // The two lines in front of the block are also handed back as page headers. They remain in the
    // normal output as well, so a caller that repeats them on later pages must not add them to the
    // first.
    EXPECT_EQ(r.pageHeader1, QStringLiteral("BASLIK"));
    EXPECT_EQ(r.pageHeader2, QStringLiteral("------"));
    // Filling walks through the detail rows and then returns to the first one, so the caller can
    // use the same dataset again. Tests below that fill twice from one dataset depend on it.
    EXPECT_EQ(detail.position(), 0);
}

// tail is the text directly after the closing brace, rows the number of detail rows, and fillers
// the empty lines expected after the totals. The minimum is read from the first two characters,
// and only if at least three stand there: "05 " with 3 rows gives 5 - 3 = 2 fillers, but "05"
// gives none.
struct MinRowsCase
{
    const char *tail;
    int rows;
    int fillers;
};

class MinRowsTest : public ::testing::TestWithParam<MinRowsCase>
{
};

TEST_P(MinRowsTest, FillerLinesAfterTotals)
{
    FakeTemplateEnv env;
    QList<QVariantList> data;
    for (int i = 0; i < GetParam().rows; ++i)
        data << QVariantList {QStringLiteral("X"), 1.0};
    Rows detail = makeRows({"ADI", "TUTAR"}, data);
    const FillResult r = fill(env, {QStringLiteral("{[ADI ][+TUTAR]}") + QString::fromLatin1(GetParam().tail)},
                              nullptr, &detail);
    ASSERT_TRUE(r.ok);
    // rows, separator, totals, fillers, closing blank
    ASSERT_EQ(r.lines.size(), GetParam().rows + 2 + GetParam().fillers + 1);
    // For "10x" with 3 rows the list has 13 lines: rows at 0 to 2, separator at 3, totals at 4,
    // fillers at 5 to 11 and the closing line at 12. Fillers are empty strings while the closing
    // line holds one blank, so the two can be told apart.
    for (int i = 0; i < GetParam().fillers; ++i)
        EXPECT_EQ(r.lines[GetParam().rows + 2 + i], QString());
    EXPECT_EQ(r.lines.last(), QStringLiteral(" "));
}

INSTANTIATE_TEST_SUITE_P(Block, MinRowsTest,
                         ::testing::Values(MinRowsCase {"10x", 3, 7},  // three rows, minimum ten
                                           MinRowsCase {"05", 3, 0},   // two characters: no minimum
                                           MinRowsCase {"05 ", 3, 2},  // one more character: 5
                                           MinRowsCase {"ab ", 3, 0},  // not a number
                                           MinRowsCase {"02 ", 3, 0},  // already enough rows
                                           MinRowsCase {"03 ", 0, 3})); // no rows at all

// A dataset without rows still counts as a detail: the separator and a zero total appear, and the
// minimum of 2 is made up of fillers alone. A null dataset, as in the next test, drops all of
// these and leaves the closing line.
TEST(Block, EmptyDetailGivesSeparatorZeroTotalsAndFillers)
{
    FakeTemplateEnv env;
    Rows detail = makeRows({"ADI", "TUTAR"}, {});
    const FillResult r = fill(env, {QStringLiteral("{[ADI ][~2TUTAR ]}02 ")}, nullptr, &detail);
    const QStringList expected = {QStringLiteral(" ================="), QStringLiteral("             0,00 "),
                                  QString(), QString(), QStringLiteral(" ")};
    EXPECT_EQ(r.lines, expected);
}

TEST(Block, WithoutDetailDatasetOnlyTheClosingLine)
{
    FakeTemplateEnv env;
    const FillResult r = fill(env, {QStringLiteral("A"), QStringLiteral("{[ADI ]}")}, nullptr, nullptr);
    EXPECT_EQ(r.lines, (QStringList {QStringLiteral("A"), QStringLiteral(" ")}));
}

TEST(Block, GroupFooterAndHeaderOnChange)
{
    FakeTemplateEnv env;
    Rows detail = makeRows({"GRUP", "TUTAR"}, {{QStringLiteral("A"), 1.0}, {QStringLiteral("A"), 2.0},
                                              {QStringLiteral("B"), 4.0}});
    // "^" makes GRUP the group column. When its value changes, the footer of the old group comes
    // before the header of the new one, and the last group gets its footer before the block
    // separator. Count and subtotal start again for each group: 2 rows with 1 + 2 = 3, then 1 row
    // with 4, while the block total goes on to 7.
    const FillResult r = fill(env, {QStringLiteral("{[^GRUP ][+TUTAR  ]}")}, nullptr, &detail);
    const QStringList expected = {
        QStringLiteral(" Grup : A"),
        QStringLiteral(" ........"),
        QStringLiteral(" A                1 "),
        QStringLiteral(" A                2 "),
        QStringLiteral(" _________________"),
        QStringLiteral(" Adet :    2      3 "),
        QString(),
        QStringLiteral(" Grup : B"),
        QStringLiteral(" ........"),
        QStringLiteral(" B                4 "),
        QStringLiteral(" _________________"),
        QStringLiteral(" Adet :    1      4 "),
        QString(),
        QStringLiteral(" ==================="),
        QStringLiteral("                  7 "),
        QStringLiteral(" "),
    };
    EXPECT_EQ(r.lines, expected);
}

TEST(Block, SubgroupsInsideGroups)
{
    FakeTemplateEnv env;
    // The third row keeps the subgroup value "y" of the second but moves from group A to B. The
    // subgroup must close and open again there, although its own value has not changed.
    Rows detail = makeRows({"G", "S", "N"}, {{QStringLiteral("A"), QStringLiteral("x"), 1.0},
                                            {QStringLiteral("A"), QStringLiteral("y"), 2.0},
                                            {QStringLiteral("B"), QStringLiteral("y"), 4.0}});
    const FillResult r = fill(env, {QStringLiteral("{[^G][_S][+N         ]}")}, nullptr, &detail);
    ASSERT_TRUE(r.ok);
    QStringList heads;
    // Only headings and footers are kept. Cutting at the first point removes a dotted rule, and
    // simplified() folds the padding, so the check is on order and figures and not on columns. It
    // works because the sums have no thousands point.
    for (const QString &l : r.lines)
        if (l.contains(QLatin1String("Grup")) || l.contains(QLatin1String("Adet")))
            heads << l.trimmed().section(QLatin1Char('.'), 0, 0).simplified();
    // "Adet:" belongs to the subgroup footer and "Adet :" to the group footer; the numbers are row
    // count and sum. The inner footer comes first: for group A, "1 2" closes "y" and then "2 3"
    // closes the group with 1 + 2.
    const QStringList expected = {
        QStringLiteral("Grup : A"),     QStringLiteral("Alt Grup : x"), QStringLiteral("Adet: 1 1"),
        QStringLiteral("Alt Grup : y"), QStringLiteral("Adet: 1 2"),    QStringLiteral("Adet : 2 3"),
        QStringLiteral("Grup : B"),     QStringLiteral("Alt Grup : y"), QStringLiteral("Adet: 1 4"),
        QStringLiteral("Adet : 1 4"),
    };
    EXPECT_EQ(heads, expected);
}

TEST(Block, RowNumbersComputedColumnsAndSignSuffix)
{
    FakeTemplateEnv env;
    Rows detail = makeRows({"A", "B"}, {{3.0, 0.0}, {1.0, 4.0}});
    // Computed columns name block columns counted from 1, and the row number counts as one: "#" is
    // 01, A is 02 and B is 03. In the first row 3 / 0 gives 0,00 instead of an error, and 3 - 0 is
    // positive, so it takes the first suffix letter, B. In the second row 1 - 4 = -3 takes the
    // second letter, A.
    const FillResult r = fill(env, {QStringLiteral("{[>#][>A ][>B ][>&02/03 ][+&02-03BA    ]}")}, nullptr, &detail);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines[0], QStringLiteral("    1    3    0      0,00       3,00 (B) "));
    EXPECT_EQ(r.lines[1], QStringLiteral("    2    1    4      0,25      -3,00 (A) "));
    // Only the "+" column is totalled; a zero "BA" total reads "(-)".
    EXPECT_EQ(r.lines[3], QStringLiteral("                                0,00 (-) "));
}

TEST(Block, RunningDifferenceAcrossRows)
{
    FakeTemplateEnv env;
    Rows detail = makeRows({"BORC", "ALACAK"}, {{10.0, 3.0}, {5.0, 1.0}});
    // "&&" carries its result from row to row, unlike a single "&": 10 - 3 = 7, then 7 + 5 - 1 =
    // 11. Without the carry the second row would show 4.
    const FillResult r = fill(env, {QStringLiteral("{[+BORC][+ALACAK][>&&01-02]}")}, nullptr, &detail);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines[0].right(10), QStringLiteral("        7 "));
    EXPECT_EQ(r.lines[1].right(10), QStringLiteral("       11 "));
}

TEST(Block, LineBreakMarkSplitsRowsAndTotals)
{
    FakeTemplateEnv env;
    Rows detail = twoItems();
    // The "é" in the template is the place of the cut and does not print itself. Each row and the
    // totals become two lines, but the separator stays one line, so two items give 4 + 1 + 2 + 1 =
    // 8 lines. The first half of the totals is blank because ADI has no total.
    const FillResult r = fill(env, {QStringLiteral("{[ADI  ]é[~2TUTAR ]}")}, nullptr, &detail);
    const QStringList expected = {
        QStringLiteral(" KÖFTE  "), QStringLiteral("  1.234,50 "), QStringLiteral(" AYRAN  "),
        QStringLiteral("     10,00 "), QStringLiteral(" ========"), QStringLiteral("        "),
        QStringLiteral("  1.244,50 "), QStringLiteral(" "),
    };
    EXPECT_EQ(r.lines, expected);
}

// An "é" in the data is a letter: the row is cut at the block line's own mark, and
// every "é" of the values prints as typed.
TEST(Block, LineBreakIsTheTemplatesColumnNotALetterOfTheData)
{
    FakeTemplateEnv env;
    // "Café" puts an "é" at index 4 of the filled row, far ahead of the block's own mark. Looking
    // for the letter in the filled text would cut the row there.
    Rows detail = makeRows({"ADI", "NOT", "TUTAR"}, {{QStringLiteral("Café Latte"), QStringLiteral("Purée ile, soğansız"), 12.5},
                                                    {QStringLiteral("Soufflé"), QString(), 30.0}});
    const FillResult r = fill(env, {QStringLiteral("{[ADI        ][NOT                 ]é[~2TUTAR ]}")}, nullptr, &detail);
    ASSERT_GE(r.lines.size(), 4);
    EXPECT_EQ(r.lines[0], QStringLiteral(" Café Latte   Purée ile, soğansız   "));
    EXPECT_EQ(r.lines[1], QStringLiteral("     12,50 "));
    EXPECT_EQ(r.lines[2], QStringLiteral(" Soufflé                            "));
    EXPECT_EQ(r.lines[3], QStringLiteral("     30,00 "));
    // The totals line is cut at the same column.
    EXPECT_EQ(r.lines[6], QStringLiteral("     42,50 "));

    // Bold rows carry two characters in front; the cut moves with them.
    env.settings.insert(QStringLiteral("T:Printer|FONT Alanina Göre Koyu Yaz"), QStringLiteral("1"));
    Rows bold = makeRows({"ADI", "Font"}, {{QStringLiteral("Café"), 1}});
    // The mark stands at index 8 of the template line; with ESC and G in front, the row has to be
    // cut at 10. The closing ESC H ends up on the second line, so bold spans both halves.
    const FillResult b = fill(env, {QStringLiteral("{[ADI  ]é[ADI  ]}")}, nullptr, &bold);
    EXPECT_EQ(b.lines[0], QStringLiteral("\x1bG Café   "));
    EXPECT_EQ(b.lines[1], QStringLiteral("Café    \x1bH"));
}

TEST(Block, ListTemplatesGetTheRowCountFooter)
{
    FakeTemplateEnv env;
    Rows detail = twoItems();
    const FillResult r = fill(env, {QStringLiteral("{[ADI ]}")}, nullptr, &detail, QStringLiteral("SATIS.LST"));
    ASSERT_GE(r.lines.size(), 4);
    // The footer follows the block's own closing line, which is the first of these four, and ends
    // with a blank line of its own. Without the setting the footer is on; the value "0" turns it
    // off.
    EXPECT_EQ(r.lines.mid(r.lines.size() - 4),
              (QStringList {QStringLiteral(" "), QStringLiteral(" _______________"),
                            QStringLiteral(" Listelenen    2"), QStringLiteral(" ")}));
    env.settings.insert(QStringLiteral("T:Rapor Ciktisi|Listelenen Kismi Yazsin"), QStringLiteral("0"));
    const FillResult off = fill(env, {QStringLiteral("{[ADI ]}")}, nullptr, &detail, QStringLiteral("SATIS.LST"));
    EXPECT_FALSE(off.lines.join(QLatin1Char('|')).contains(QLatin1String("Listelenen")));
}

TEST(Block, BoldRowsByFontField)
{
    FakeTemplateEnv env;
    env.settings.insert(QStringLiteral("T:Printer|FONT Alanina Göre Koyu Yaz"), QStringLiteral("1"));
    // Bold needs both the setting and a Font value of 1 in the row. The codes wrap the whole row,
    // braces' blanks included, and each bold row switches itself off again, so the second row
    // prints plainly.
    Rows detail = makeRows({"ADI", "Font"}, {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 0}});
    const FillResult r = fill(env, {QStringLiteral("{[ADI]}")}, nullptr, &detail);
    EXPECT_EQ(r.lines[0], QStringLiteral("\x1bG A     \x1bH"));
    EXPECT_EQ(r.lines[1], QStringLiteral(" B     "));
}

TEST(Block, AlreadyPrintedRowsAreBlankInPrintAndLeaveMode)
{
    FakeTemplateEnv env;
    // A row with YAZ 1 has been printed before and becomes an empty line instead of being left
    // out. That keeps B on the second line, where it would stand if both rows were printed.
    Rows header = makeRows({"YAZCOUNT"}, {{2}});
    Rows detail = makeRows({"ADI", "YAZ"}, {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 0}});
    FillOptions o;
    o.templateName = QStringLiteral("ADISYON.RPF");
    o.printAndLeave = true;
    FillResult r = fillTemplate(env, {QStringLiteral("{[ADI]}")}, &header, &detail, o);
    EXPECT_EQ(r.lines[0], QString());
    EXPECT_EQ(r.lines[1], QStringLiteral(" B     "));
    o.templateName = QStringLiteral("SIPARIS.RPF"); // order tickets always print every row
    r = fillTemplate(env, {QStringLiteral("{[ADI]}")}, &header, &detail, o);
    EXPECT_EQ(r.lines[0], QStringLiteral(" A     "));
}

TEST(Block, UnknownFieldAskedOnceAndNoStopsThePrint)
{
    FakeTemplateEnv env;
    Rows detail = twoItems();
    env.answers = {true};
    // The one answer has to serve both unknown fields and both rows, so the engine must remember
    // it. The digit in "[3YOK]" is not part of the name and raises no second question. In a block
    // an unknown field stays blank, while a plain line shows UNDEFINED.
    FillResult r = fill(env, {QStringLiteral("{[ADI ][YOK ][3YOK]}")}, nullptr, &detail);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(env.questions, (QStringList {QStringLiteral("YOK isimli alan hatali ; Devam Edilsin mi ?")}));
    EXPECT_EQ(r.lines[0], QStringLiteral(" KÖFTE              "));

    // The environment goes on collecting questions, so the list is emptied before the second run.
    // The answer no also discards the heading line in front of the block: the caller gets no
    // partial output. The earlier yes does not carry over to a new fill.
    env.questions.clear();
    env.answers = {false};
    r = fill(env, {QStringLiteral("BASLIK"), QStringLiteral("{[ADI ][YOK ]}")}, nullptr, &detail);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_EQ(env.questions.size(), 1);
}

TEST(QueryMarker, StatementRunsWithProgramDateBoundAndFeedsTheBlock)
{
    FakeTemplateEnv env;
    env.queryResult = makeRows({"ADI", "TUTAR"}, {{QStringLiteral("ÇAY"), 5.0}});
    // This dataset is passed in to be replaced: the block must show ÇAY from the statement, and
    // r.detail must count 1 row and not these 2.
    Rows other = twoItems();
    const FillResult r = fill(env,
                              {QStringLiteral("X >>>>>>>>>>>>>>> X"),
                               QStringLiteral("SELECT ADI, TUTAR FROM SATIS WHERE TARIH = BUGUN AND NOT = 'BUGUN'"),
                               QStringLiteral("{[ADI ][>TUTAR]}")},
                              nullptr, &other);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(env.queries.size(), 1);
    // A bare BUGUN becomes a placeholder with midnight of the program date bound to it. Inside
    // quotes a placeholder would be mere text, so there the date is written in as 2026-12-14. The
    // marker line and the statement leave no output, which is why the first line is already the
    // ÇAY row.
    EXPECT_EQ(env.queries[0], QStringLiteral("SELECT ADI, TUTAR FROM SATIS WHERE TARIH = ? AND NOT = '2026-12-14'"));
    EXPECT_EQ(env.queryParams[0], (QVariantList {QDateTime(QDate(2026, 12, 14), QTime(0, 0))}));
    EXPECT_EQ(r.lines[0], QStringLiteral(" ÇAY          5 "));
    EXPECT_EQ(r.detail->count(), 1);
}

TEST(QueryMarker, FailingStatementStopsWithItsReason)
{
    FakeTemplateEnv env;
    // With both datasets null the block has nothing but the statement to feed it, so its failure
    // ends the fill instead of giving an empty block.
    const FillResult r = fill(env, {QStringLiteral(">>>>>>>>>>>>>>>"), QStringLiteral("SELECT * FROM YOK"),
                                    QStringLiteral("{[ADI]}")},
                              nullptr, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("no such table")));
}

TEST(BadTemplates, EndInSensibleOutput)
{
    FakeTemplateEnv env;
    Rows header = headerRows();
    Rows detail = twoItems();
    const QStringList bad = {
        QStringLiteral("[ADI"),                   // unbalanced
        QStringLiteral("ADI]"),
        QStringLiteral("a } b { [ADI]"),          // braces the wrong way round
        QStringLiteral("{}"),                     // a block without fields
        QStringLiteral("{[]}"),                   // an empty field
        QStringLiteral("{[&99*99][&&00/00]}"),    // columns beyond the row
        QStringLiteral("<027 0A5>[KOD]"),         // bad command
        QStringLiteral("x < y [KOD]"),            // a stray "<"
        QStringLiteral(">>>>>>>>>>>>>>>"),        // marker on the last line
    };
    for (const QString &line : bad) {
        // A new environment for each template keeps answers and messages from passing from one to
        // the next. The three prepared answers let a template with unknown fields go on. The check
        // is only that the fill ends with ok, not what it prints.
        FakeTemplateEnv e;
        e.answers = {true, true, true};
        const FillResult r = fill(e, {line}, &header, &detail);
        EXPECT_TRUE(r.ok) << line.toStdString();
    }
    // Each three-digit code is judged by itself: 027 still becomes ESC, while 0A5 is dropped and
    // reported. The outer environment was not used in the loop, so the list can be compared with
    // exactly one message.
    const FillResult cmd = fill(env, {QStringLiteral("<0270A5>[KOD]")}, &header, nullptr);
    EXPECT_EQ(env.messages, (QStringList {QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı")}));
    EXPECT_EQ(cmd.lines[0], QStringLiteral("\x1b        ABC  "));
}

TEST(BadTemplates, TenThousandDetailRowsWithGroups)
{
    FakeTemplateEnv env;
    QList<QVariantList> data;
    // i / 100 is an integer division, so the rows come in 100 unbroken groups, G0 to G99, of 100
    // rows each. Rows that were not kept together by group would make more headers and footers and
    // upset the line count.
    for (int i = 0; i < 10000; ++i)
        data << QVariantList {QStringLiteral("G%1").arg(i / 100), double(i % 7)};
    Rows detail = makeRows({"G", "N"}, data);
    const FillResult r = fill(env, {QStringLiteral("{[^G  ][+N       ]}")}, nullptr, &detail);
    ASSERT_TRUE(r.ok);
    // 10000 rows, 100 groups of (header 2 + footer 3), separator, totals, closing.
    EXPECT_EQ(r.lines.size(), 10000 + 100 * 5 + 3);
    double sum = 0;
    // The values repeat 0 to 6: 1428 full rounds of 21 and a rest of 0 + 1 + 2 + 3 make 29994, so
    // the total reads "29.994". Whole numbers this small add up exactly in a double. The totals
    // are the last line but one, just before the closing line.
    for (int i = 0; i < 10000; ++i)
        sum += i % 7;
    EXPECT_EQ(r.lines[r.lines.size() - 2].trimmed(), formatNumber(sum, 0));
}

} // namespace
