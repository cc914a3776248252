#include "db/gateway.h"
#include "support/dbtest.h"

using namespace zadu;
using namespace zadu::test;

class GatewayTest : public DbTest
{
};

TEST_P(GatewayTest, SelectDetectionFollowsTheLeadingBlanksRule)
{
    struct Case
    {
        const char *sql;
        bool rows;
    } cases[] = {{"SELECT 7 AS N", true}, {" SELECT 7 AS N", true}, {"  SELECT 7 AS N", true},
                 {"   SELECT 7 AS N", false}, {"select 7 AS N", false}};
    for (const auto &c : cases) {
        db->RunSql(QString::fromLatin1(c.sql));
        EXPECT_EQ(db->general().count(), c.rows ? 1 : 0) << c.sql;
        if (c.rows)
            EXPECT_EQ(db->general().integer("N"), 7) << c.sql;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

ZADU_DB_TEST_SUITE(GatewayTest);
