// The integration mode is read by one rule wherever it decides something: the payment,
// the X and Z reports (their "paid" figure and the day change) and the main screen.

#include "check/mainscreen.h"
#include "db/gateway.h"
#include "payment/closebutton.h"
#include "reports/xreport.h"
#include "support/dbtest.h"

using namespace zadu;
using namespace zadu::test;

namespace {
class IntegrationModeTest : public DbTest
{
};
} // namespace

TEST_P(IntegrationModeTest, PaymentReportsAndMainScreenReadTheSameMode)
{
    struct Case
    {
        const char *name;
        const char *general;   // nullptr: not set
        const char *perDep;    // "Entegrasyon Departmana Gore"
        const char *depKey;    // the department's own key; nullptr: not set
        const char *expected;
    };
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, "1"},
        {"general hotel", "0", nullptr, nullptr, "0"},
        {"general members", "2", "0", "1", "2"},
        {"per department, key missing, general hotel", "0", "1", nullptr, "0"},
        {"per department, key missing, general members", "2", "1", nullptr, "2"},
        {"per department overrides", "0", "1", "1", "1"},
        {"per department hotel", "1", "1", "0", "0"},
    };
    const QString section = QStringLiteral("Entegrasyon");
    const QString generalKey = QStringLiteral("Otel/Restoran/Uye (0/1/2)");
    const QString perDepKey = QStringLiteral("Entegrasyon Departmana Gore");
    // A read writes its default into the table, so every case has a department of its
    // own and sets the keys it names; the cases run in an order where what an earlier
    // case left behind is what the next one means by "not set".
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dep = QStringLiteral("D%1").arg(++n);
        const QString depKey = dep + QStringLiteral(" Nolu Departman Otel/Restoran/Uye (0/1/2)");
        if (c.general)
            db->WriteSetting(section, generalKey, QString::fromLatin1(c.general));
        if (c.perDep)
            db->WriteSetting(section, perDepKey, QString::fromLatin1(c.perDep));
        if (c.depKey)
            db->WriteSetting(section, depKey, QString::fromLatin1(c.depKey));
        const QString expected = QString::fromLatin1(c.expected);
        EXPECT_EQ(IntegrationMode(*db, dep), expected);
        EXPECT_EQ(integrationMode(*db, dep), expected);
        EXPECT_EQ(readScreenSettings(*db, dep).integrationMode, expected.toInt());
    }
}

ZADU_DB_TEST_SUITE(IntegrationModeTest);
