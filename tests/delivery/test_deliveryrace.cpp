// Two terminals opening delivery checks at the same moment, each on its own thread and
// connection: every check gets a table no other open check carries, the defined PAKET
// tables first and then the next free numbers, and neither terminal is refused.

#include "deliveryfixture.h"

#include "db/errors.h"

#include <QSet>
#include <latch>
#include <thread>

using namespace zadu;
using namespace zadu::test;

namespace {

class DeliveryRaceTest : public DeliveryTest
{
};

TEST_P(DeliveryRaceTest, TwoTerminalsOpeningAtOnceNeverShareATable)
{
    constexpr int perTerminal = 5;
    QStringList tables[2];
    QStringList failures[2];
    std::latch start(2);
    auto terminal = [&](int t) {
        ScriptedUi tui;
        Gateway g(home.path(), Host {QStringLiteral("KASA%1").arg(t + 2), QStringLiteral("u")},
                  clock, tui);
        g.useConfig(database->config());
        Session lv = login;
        ScriptedRights r;
        TFDM tdm(g, lv, r);
        DeliveryOrders o(g, tdm);
        // Both connections are open before either claims a table.
        (void)g.value(QStringLiteral("SELECT COUNT(*) FROM MASALAR"));
        start.arrive_and_wait();
        for (int i = 0; i < perTerminal; ++i) {
            try {
                o.openDeliveryCheck();
                tables[t] << tdm.tableNo();
                tdm.UnloadCheck();
            } catch (const OperationStopped &e) {
                failures[t] << e.message();
            } catch (const SqlFailure &e) {
                failures[t] << e.message();
            }
        }
        failures[t] << tui.texts();
        g.closeMain();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].join(" | ").toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].join(" | ").toStdString();
    ASSERT_EQ(tables[0].size(), perTerminal);
    ASSERT_EQ(tables[1].size(), perTerminal);
    const QStringList all = tables[0] + tables[1];
    const QSet<QString> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size()) << all.join(' ').toStdString();
    // PAKET01 and PAKET02 are defined; after them the next numbers no check carries.
    QSet<QString> expected;
    for (int n = 1; n <= 2 * perTerminal; ++n)
        expected << QStringLiteral("PAKET%1").arg(n, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(distinct, expected) << all.join(' ').toStdString();
    // What the terminals were told is what the database holds: one check per table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE DEPKODU = '20'"), 2 * perTerminal);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT MASANO) FROM ADISYON WHERE DEPKODU = '20'"),
              2 * perTerminal);
}

ZADU_DB_TEST_SUITE(DeliveryRaceTest);

} // namespace
