/*
 * Checks how INI files are read, changed and written back, using real files in temporary
 * directories. Most tests write known bytes, load them into an IniFile, set values, save, and then
 * compare either the raw bytes on disk or what a second IniFile reads from them. The last one goes
 * through Gateway instead and looks at what reaches the user when the settings file can't be
 * opened.
 */
#include "db/gateway.h"
#include "db/inifile.h"
#include "support/dbtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zadu;
using namespace zadu::test;

namespace {
// Opened without the Text flag, so "\n" and "\r\n" reach the disk exactly as given. A failed
// ASSERT here returns from this helper only; the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that can't be opened gives the same empty array as an empty one, so compare the result
// with non-empty content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(IniFile, SavingKeepsCommentsUnknownLinesAndLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Database.Ini");
    const QByteArray original = "; written by the installer\n"
                                "stray line before any section\n"
                                "[Database]\n"
                                "SQL Server 2000=1\n"
                                "# the technician's note\n"
                                "a line without an equals sign\n"
                                "\n"
                                "[SQL Server Params]\n"
                                "Server Name=db.local:6543\r\n"
                                "Login Name = zadu\n"
                                "\n";
    writeFile(path, original);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    // Names match without regard to case and without the blank before the equals sign, but the
    // blank after it belongs to the value.
    EXPECT_EQ(ini.value("sql server params", "LOGIN NAME"), " zadu");
    // saving what was read leaves the file as it was, byte for byte
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), original);

    // Only the touched line is rewritten, and it loses its "\r". A new key goes in before the
    // blank line that ends its section, and a new section goes at the end of the file.
    ini.setValue("SQL Server Params", "Server Name", "db2.local");
    ini.setValue("Database", "Hotel", "0");
    ini.setValue("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(QString::fromUtf8(readFile(path)),
              QString::fromUtf8("; written by the installer\n"
                                "stray line before any section\n"
                                "[Database]\n"
                                "SQL Server 2000=1\n"
                                "# the technician's note\n"
                                "a line without an equals sign\n"
                                "Hotel=0\n"
                                "\n"
                                "[SQL Server Params]\n"
                                "Server Name=db2.local\n"
                                "Login Name = zadu\n"
                                "\n"
                                "[Otel]\n"
                                "Program Tarihi Gece Raporu Alınca Değişsin=1\n"));
    // A fresh instance proves the result comes from disk. Comments and lines without an equals
    // sign don't count as keys.
    IniFile again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.keys("database"), (QStringList{"SQL Server 2000", "Hotel"}));
    EXPECT_EQ(again.sections(), (QStringList{"Database", "SQL Server Params", "Otel"}));
}

TEST(IniFile, RepeatedSectionsAndKeysReadAsOneWithTheLaterValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.Ini");
    writeFile(path, "[A]\nk=1\n[B]\nx=2\n[a]\nK=3\nm=4\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    // [A] and [a] are one section, and names keep the spelling and position of their first
    // appearance.
    EXPECT_EQ(ini.value("A", "k"), "3");
    EXPECT_EQ(ini.keys("A"), (QStringList{"k", "m"}));
    EXPECT_EQ(ini.sections(), (QStringList{"A", "B"}));
    // The later line, K=3, must be the one changed: had k=1 become k=5, the next load would still
    // read 3. The new key n joins the last block of the section.
    ini.setValue("A", "k", "5");
    ini.setValue("A", "n", "6");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), QByteArray("[A]\nk=1\n[B]\nx=2\n[a]\nK=5\nm=4\nn=6\n"));
}

TEST(IniFile, ManySectionsAreAllFoundAndWrittenBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.Ini");
    constexpr int sections = 100000;
    QByteArray text;
    for (int i = 0; i < sections; ++i)
        text += "[S" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
    writeFile(path, text);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.sections().size(), sections);
    // Each value equals its section's number, so a lookup that lands in the wrong section shows up
    // at once.
    for (int i : {0, 1, 4711, sections - 1})
        EXPECT_EQ(ini.value(QStringLiteral("s%1").arg(i), "K"), QString::number(i));
    ini.setValue("S4711", "k", "changed");
    ini.setValue("S4711", "new", "1");
    ASSERT_TRUE(ini.save());
    IniFile again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.sections().size(), sections);
    EXPECT_EQ(again.value("S4711", "k"), "changed");
    EXPECT_EQ(again.value("S4711", "new"), "1");
    // The neighbour must be unaffected by the line inserted just before it.
    EXPECT_EQ(again.value("S4712", "k"), "4712");
}

TEST(LocalSettings, AFileThatCannotBeReadIsNeitherRewrittenNorPassedOverSilently)
{
    QTemporaryDir home;
    // a path that exists but cannot be read as a file
    ASSERT_TRUE(QDir(home.path()).mkpath("Terminal.Ini"));
    // The file inside keeps the directory from being empty and later shows that nothing replaced
    // it.
    writeFile(home.filePath("Terminal.Ini/keep"), "x");
    ManualClock clock;
    ScriptedUi ui;
    Gateway g(home.path(), Host{"KASA1", "u"}, clock, ui);
    // The caller still gets its default, 1024, when the read fails.
    EXPECT_EQ(g.ReadLocalSetting("Terminal", "Ekran", "Genislik", "1024"), "1024");
    g.WriteLocalSetting("Terminal", "Ekran", "Genislik", "800");
    EXPECT_TRUE(QFileInfo(home.filePath("Terminal.Ini")).isDir());
    EXPECT_EQ(readFile(home.filePath("Terminal.Ini/keep")), QByteArray("x"));
    // The read and the write together report one error, not two. ASSERT stops the test here
    // because first() needs a non-empty list.
    ASSERT_EQ(ui.texts("error").size(), 1);
    EXPECT_TRUE(ui.texts("error").first().startsWith("Dosya okunamadı, değiştirilmedi: "))
        << ui.texts("error").first().toStdString();
}
