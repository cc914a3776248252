// Paging of text output, long checks, spool files and the code page.

#include "printing/codepage.h"
#include "printing/textprint.h"
#include "qtprint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zadu;

namespace {

// The texts run from L0 to L(n-1), so a text names its input index; in the output, text and
// position drift apart by the number of header lines inserted before it.
QStringList numbered(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("L%1").arg(i);
    return l;
}

// With finalFormFeed on, the last line is the page end command, so skipLast leaves it out of the
// page breaks. Cases that turn it off pass false, or a break in the last line would go unseen.
QList<int> formFeedLines(const QStringList &lines, bool skipLast = true)
{
    QList<int> r;
    for (int i = 0; i < lines.size() - (skipLast ? 1 : 0); ++i)
        if (lines[i].contains(QChar(12)))
            r << i;
    return r;
}

TEST(Paging, FormFeedsEveryPageWithHeaderLines)
{
    TextPaging p;
    p.condensed = false;
    const QStringList out = pageTextLines(numbered(120), QStringLiteral("H1"), QStringLiteral("H2"), p);
    // Breaks after indexes 54 and 108 of the growing list; each followed by the headers.
    EXPECT_EQ(formFeedLines(out), (QList<int> {54, 108}));
    EXPECT_EQ(out[54], QStringLiteral("L54") + QChar(12));
    EXPECT_EQ(out.mid(55, 3), (QStringList {QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("L55")}));
    EXPECT_EQ(out[108], QStringLiteral("L106") + QChar(12)); // indexes count the inserted headers
    EXPECT_EQ(out.last(), QString(QChar(12))); // the page end command
    // 120 items, two headers after each of the two breaks, and one line for the page end: 125.
    EXPECT_EQ(out.size(), 120 + 4 + 1);
}

TEST(Paging, HeaderFoundFromColumnUnderline)
{
    TextPaging p;
    p.pageLength = 10;
    p.finalFormFeed = false;
    p.condensed = false;
    QStringList in = numbered(30);
    in[5] = QStringLiteral("Ürün   Tutar");
    in[6] = QStringLiteral("------ -- --");
    const QStringList out = pageTextLines(in, QString(), QString(), p);
    // The pair stood at 5 and 6 in the input. Finding it at 10 and 11, the places of L10 and L11,
    // shows it repeated as page header although both header arguments are empty.
    EXPECT_EQ(out[10], QStringLiteral("Ürün   Tutar"));
    EXPECT_EQ(out[11], QStringLiteral("------ -- --"));
}

TEST(Paging, WithoutHeaderNoLinesInserted)
{
    TextPaging p;
    p.finalFormFeed = false;
    p.condensed = true;
    const QStringList out = pageTextLines(numbered(120), QString(), QString(), p);
    EXPECT_EQ(out.size(), 120);
    EXPECT_EQ(formFeedLines(out, false), (QList<int> {54, 108}));
    EXPECT_EQ(out[0], QStringLiteral("L0") + QChar(15)); // condensed print after the first line
}

struct DegenerateCase
{
    int pageLength;
};
class DegeneratePaging : public ::testing::TestWithParam<int>
{
};
TEST_P(DegeneratePaging, NoPaging)
{
    TextPaging p;
    p.pageLength = GetParam();
    p.finalFormFeed = false;
    p.condensed = false;
    const QStringList out = pageTextLines(numbered(200), QStringLiteral("H1"), QStringLiteral("H2"), p);
    EXPECT_EQ(out, numbered(200));
}
INSTANTIATE_TEST_SUITE_P(Paging, DegeneratePaging, ::testing::Values(0, 1, -5));

TEST(Paging, EmptyListStaysEmpty)
{
    EXPECT_TRUE(pageTextLines({}, QString(), QString(), TextPaging {}).isEmpty());
}

TEST(LongCheck, BreaksAfter40Then60_85_110)
{
    TextPaging p;
    p.condensed = false;
    p.finalFormFeed = false;
    // The first page runs to index 40, the next break comes 20 lines later, and from there one
    // every 25.
    const QStringList out = pageLongCheckLines(numbered(130), QString(), QString(), p, 40);
    EXPECT_EQ(formFeedLines(out, false), (QList<int> {40, 60, 85, 110}));
    // The literal is split after the escape byte because a hex escape takes in all hex digits that
    // follow, and c and 0 would join it.
    EXPECT_EQ(out[40], QStringLiteral("L40") + QChar(12) + QStringLiteral("\x1b" "c0\x04"));
    // 15 items or less on the first page would divide by zero or less: no paging.
    EXPECT_TRUE(formFeedLines(pageLongCheckLines(numbered(130), QString(), QString(), p, 15), false).isEmpty());
}

TEST(LongCheck, PiecesAfterFormFeedsGetElevenEmptyLines)
{
    const QByteArray text = "A\r\nB\f\x1b" "c0\x04\r\nC\r\nD\f\r\nE\r\n";
    const QList<QByteArray> pieces = splitLongCheckJobs(text);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0], QByteArray("A\r\nB\f"));
    // The cut falls right after the form feed, so the rest of that line opens the next piece, and
    // the eleven empty lines go in behind it, not before the printer command.
    EXPECT_EQ(pieces[1], QByteArray("\x1b" "c0\x04\r\n") + QByteArray("\r\n").repeated(11) + "C\r\nD\f");
    EXPECT_EQ(pieces[2], QByteArray("\r\n") + QByteArray("\r\n").repeated(11) + "E\r\n");
}

TEST(CodePage, TurkishLettersInCp857AndUnknownAsQuestionMark)
{
    EXPECT_EQ(toOemCodePage(QStringLiteral("ÇĞİÖŞÜçğıöşü")),
              QByteArray("\x80\xa6\x98\x99\x9e\x9a\x87\xa7\x8d\x94\x9f\x81"));
    // The escape byte passes unchanged, so printer commands inside a text survive the conversion.
    EXPECT_EQ(toOemCodePage(QStringLiteral("a€b\x1b")), QByteArray("a?b\x1b"));
    // An unknown code page name gives no error: Ö comes out as its Latin-1 byte.
    EXPECT_EQ(toOemCodePage(QStringLiteral("Ö"), QStringLiteral("NO-SUCH-CODEPAGE")), QByteArray("\xd6"));
    EXPECT_EQ(spoolBytes({QStringLiteral("Ş"), QString()}, QStringLiteral("CP857")), QByteArray("\x9e\r\n\r\n"));
}

TEST(Spool, HeldFileIsSkippedFreeOneReused)
{
    QTemporaryDir dir;
    {
        SpoolFile a(dir.path() + QStringLiteral("/Temp"));
        ASSERT_TRUE(a.ok());
        EXPECT_TRUE(a.path().endsWith(QLatin1String("/Temp/Dokum0.Txt")));
        // The first object still holds Dokum0 here, so the second moves on to the next number. The
        // inner block ends both holds before the third is made.
        SpoolFile b(dir.path() + QStringLiteral("/Temp"));
        EXPECT_TRUE(b.path().endsWith(QLatin1String("/Dokum1.Txt")));
        ASSERT_TRUE(b.write("xyz"));
    }
    SpoolFile c(dir.path() + QStringLiteral("/Temp"));
    EXPECT_TRUE(c.path().endsWith(QLatin1String("/Dokum0.Txt")));
    // Temporary files are never deleted.
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/Temp/Dokum1.Txt")));
}

} // namespace
