// The named column keys of the check header and line: each names a column that a
// loaded check really carries, so that no key reads a column that is not there.

#include "checkfixture.h"

using namespace zadu;
using namespace zadu::test;

class CheckColumns : public CheckTest
{
};

TEST_P(CheckColumns, LoadedCheckCarriesEveryNamedColumn)
{
    openTable();
    add(1);
    ASSERT_TRUE(dm->SaveCheck());
    ASSERT_TRUE(dm->LoadCheck(QString(), dm->fisCounter()));
    ASSERT_EQ(dm->lineCount(), 1);
    for (const QString &c : hdr::names())
        EXPECT_TRUE(dm->header().has(c)) << "header column " << c.toStdString();
    for (const QString &c : ln::names())
        EXPECT_TRUE(dm->line(0).has(c)) << "line column " << c.toStdString();
    // The joined names read what the load joined in.
    EXPECT_EQ(dm->header().str(hdr::DEPADI), "RESTORAN");
    EXPECT_EQ(dm->header().str(hdr::GADI), "Ali");
    EXPECT_EQ(dm->line(0).str(ln::URUNADI), "Çorba");
}

ZADU_DB_TEST_SUITE(CheckColumns);
