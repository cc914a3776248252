// Paging of text output, long checks, spool files and the code page.

#include "printing/codepage.h"
#include "printing/textprint.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_EQ(toOemCodePage(QStringLiteral("a€b\x1b")), QByteArray("a?b\x1b"));
    EXPECT_EQ(toOemCodePage(QStringLiteral("Ö"), QStringLiteral("NO-SUCH-CODEPAGE")), QByteArray("\xd6"));
    EXPECT_EQ(
        spoolBytes({QStringLiteral("Ş"), QString()}, PrinterCodePage {QStringLiteral("CP857")}),
        QByteArray("\x9e\r\n\r\n"));
}

// Every Turkish letter in each code page a printer may hold, byte by byte.
TEST(CodePage, TurkishLettersPerPrinterCodePage)
{
    const QString letters = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"CP857", QByteArray("\x80\xa6\x98\x99\x9e\x9a\x87\xa7\x8d\x94\x9f\x81")},
        {"CP1254", QByteArray("\xc7\xd0\xdd\xd6\xde\xdc\xe7\xf0\xfd\xf6\xfe\xfc")},
        {"CP437", QByteArray("CGIOSUcgiosu")},
        {"UTF-8",
         QByteArray("\xc3\x87\xc4\x9e\xc4\xb0\xc3\x96\xc5\x9e\xc3\x9c"
                    "\xc3\xa7\xc4\x9f\xc4\xb1\xc3\xb6\xc5\x9f\xc3\xbc")},
        {"utf8",
         QByteArray("\xc3\x87\xc4\x9e\xc4\xb0\xc3\x96\xc5\x9e\xc3\x9c"
                    "\xc3\xa7\xc4\x9f\xc4\xb1\xc3\xb6\xc5\x9f\xc3\xbc")},
    };
    for (const auto &c : cases) {
        const PrinterCodePage cp {QString::fromLatin1(c.name)};
        EXPECT_EQ(encodeForPrinter(letters, cp).toHex(), c.bytes.toHex()) << c.name;
        // Printer commands decoded from a template pass through unchanged.
        EXPECT_EQ(encodeForPrinter(QStringLiteral("\x1b@\x1d"), cp), QByteArray("\x1b@\x1d"))
            << c.name;
    }
    // CP437 keeps the letters it has that are not Turkish.
    EXPECT_EQ(encodeForPrinter(QStringLiteral("éâ"), PrinterCodePage {QStringLiteral("CP437")}),
              QByteArray("\x82\x83"));
    EXPECT_EQ(encodeForPrinter(QStringLiteral("a€b"), PrinterCodePage {QStringLiteral("CP857")}),
              QByteArray("a?b"));
}

TEST(CodePage, SelectionByteOpensTheJobAndMovesWithIt)
{
    const PrinterCodePage cp857 {QStringLiteral("CP857"), 13};
    const PrinterCodePage cp1254 {QStringLiteral("CP1254"), 48};
    const PrinterCodePage utf8 {QStringLiteral("UTF-8"), -1};
    EXPECT_EQ(codePageSelection(cp857), QByteArray("\x1bt\x0d"));
    EXPECT_EQ(codePageSelection(PrinterCodePage {QStringLiteral("CP437"), 0}),
              QByteArray("\x1bt\x00", 3));
    EXPECT_TRUE(codePageSelection(utf8).isEmpty());
    EXPECT_EQ(spoolBytes({QStringLiteral("Şiş")}, cp857), QByteArray("\x1bt\x0d\x9ei\x9f\r\n"));
    // The template's ESC @ resets the printer's code page: the selection follows it.
    EXPECT_EQ(spoolBytes({QStringLiteral("\x1b@Ş")}, cp857),
              QByteArray("\x1bt\x0d\x1b@\x1bt\x0d\x9e\r\n"));

    // A stored job moved to a printer with another code page: the same text, the new
    // selection.
    const QByteArray job
        = spoolBytes({QStringLiteral("Soğan Çorbası"), QStringLiteral("\x1b@İ")}, cp857);
    EXPECT_EQ(reencodeForPrinter(job, cp857, cp1254),
              spoolBytes({QStringLiteral("Soğan Çorbası"), QStringLiteral("\x1b@İ")}, cp1254));
    EXPECT_EQ(reencodeForPrinter(job, cp857, utf8),
              QStringLiteral("Soğan Çorbası\r\n\x1b@İ\r\n").toUtf8());
    EXPECT_EQ(reencodeForPrinter(job, cp857, cp857), job);
    EXPECT_EQ(decodeFromPrinter(encodeForPrinter(QStringLiteral("ÇĞİÖŞÜçğıöşü"), cp1254), cp1254),
              QStringLiteral("ÇĞİÖŞÜçğıöşü"));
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

// A Temp that cannot hold files ends the search with a reason instead of trying
// numbers for ever.
TEST(Spool, UnusableFolderFailsAtOnceWithTheReason)
{
    QTemporaryDir dir;
    const QString temp = dir.path() + QStringLiteral("/Temp");
    {
        QFile f(temp); // a file where the folder should be
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SpoolFile a(temp);
    EXPECT_FALSE(a.ok());
    EXPECT_TRUE(a.error().contains(temp)) << a.error().toStdString();
    EXPECT_FALSE(a.write("x"));
}

// A folder this user may not write into: every name is refused with EACCES, which
// must not read as "that number is taken, try the next". Run as root, the check runs in
// a child that drops to an unprivileged user (root may write anywhere); the child has
// an alarm so that the old endless search fails the test instead of hanging it.
TEST(Spool, FolderWithoutWriteRightFailsAtOnce)
{
    QTemporaryDir dir;
    const QString temp = dir.path() + QStringLiteral("/Temp");
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_TRUE(QFile::setPermissions(dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(
        temp, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    auto attempt = [&temp] {
        SpoolFile a(temp);
        return !a.ok() && !a.error().isEmpty();
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(attempt());
    } else {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(30);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            ::_exit(attempt() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status))
            << "the search did not end (signal " << WTERMSIG(status) << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
