// Courier trips: one trip on the road per courier, the start kilometres of the vehicle,
// the return with its kilometres, packets handed out and taken back with the trip's
// total, and removing a trip.

#include "deliveryfixture.h"

#include "db/errors.h"
#include "delivery/couriertrips.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Adds a CourierTrips object and four checks to the delivery fixture. All four carry DEPKODU '20',
// so the dine-in check 10000004 cannot be told apart by its department, only by its number or
// table.
class CourierTripsTest : public DeliveryTest
{
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        trips = std::make_unique<CourierTrips>(*db);
        // Three delivery checks and a dine-in one.
        for (const auto &[fis, table, total] :
             {std::tuple {20000001, "PAKET01", 100.0}, std::tuple {20000002, "PAKET02", 40.5},
              std::tuple {20000003, "ZPAKET03", 12.0}, std::tuple {10000004, "5", 70.0}})
            run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM, FUNVANI, FADRESI1, "
                "FADRESI2) "
                "VALUES (?, '20', ?, ?, 'AHMET', 'Cad. 1', 'Kadıköy')",
                {fis, QString::fromLatin1(table), total});
    }
    std::unique_ptr<CourierTrips> trips;
};

TEST_P(CourierTripsTest, ACourierOnTheRoadCannotStartASecondTrip)
{
    const qint64 first = trips->startTrip("G1", "34 AB 12");
    const CourierTrip t = trips->trip(first);
    EXPECT_EQ(t.courier, QStringLiteral("G1"));
    EXPECT_EQ(t.date, QDate(2026, 12, 15));
    // Trips take their time from the fixture's clock, which allows an exact comparison.
    EXPECT_EQ(t.start, clock.now());
    EXPECT_TRUE(t.onTheRoad());
    try {
        trips->startTrip("G1", "34 AB 12");
        // Reached only if the second start did not throw.
        ADD_FAILURE() << "second open trip";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "Bu Dağıtıcı İçin Daha Dönüşü Açık Olan Siparişler Var Yenisi Eklenemez"));
    }
    // Also from another terminal.
    ScriptedUi otherUi;
    std::unique_ptr<Gateway> other = otherTerminal("KASA2", otherUi);
    CourierTrips trips2(*other);
    // The second object has its own gateway and knows nothing of the first, so the refusal must
    // rest on the stored trip.
    EXPECT_THROW(trips2.startTrip("G1", QString()), OperationStopped);
    EXPECT_NO_THROW(trips2.startTrip("G2", QString()));
    // Neither refused attempt left a row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPDAGITIM WHERE GKODU = 'G1'"), 1);
    EXPECT_EQ(trips->trips(true).size(), 2);
}

TEST_P(CourierTripsTest, TheReturnNeedsKilometresAndTheVehicleStartsFromItsLastReading)
{
    const qint64 id = trips->startTrip("G1", "34 AB 12");
    EXPECT_DOUBLE_EQ(trips->trip(id).startKm, 0);
    // Zero and negative readings are both refused, and the trip stays open after each.
    for (double km : {0.0, -5.0}) {
        try {
            trips->saveReturn(id, km);
            ADD_FAILURE() << "returned with " << km;
        } catch (const OperationStopped &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Lütfen Dönüş Km. sini Yazınız"));
        }
    }
    EXPECT_TRUE(trips->trip(id).onTheRoad());
    // Moves the clock half an hour on, so the end time cannot be mistaken for the start time.
    clock.advanceSecs(1800);
    trips->saveReturn(id, 1250);
    const CourierTrip back = trips->trip(id);
    EXPECT_FALSE(back.onTheRoad());
    EXPECT_EQ(back.end, clock.now());
    EXPECT_DOUBLE_EQ(back.endKm, 1250);
    EXPECT_TRUE(trips->trips(true).isEmpty());
    // Back: the courier may go again, the vehicle starts at 1250.
    const qint64 next = trips->startTrip("G1", "34 AB 12");
    // The reading follows the vehicle, not the courier: 34 AB 12 came back at 1250, while 06 XY 9
    // has no earlier trip and starts at 0.
    EXPECT_DOUBLE_EQ(trips->trip(next).startKm, 1250);
    EXPECT_DOUBLE_EQ(trips->trip(trips->startTrip("G2", "06 XY 9")).startKm, 0);
}

TEST_P(CourierTripsTest, PacketsOnATripMakeItsTotalAndAreNeverOnTwoTrips)
{
    const qint64 a = trips->startTrip("G1", QString());
    const qint64 b = trips->startTrip("G2", QString());
    QList<qint64> unsent;
    for (const DeliveryCheck &c : trips->unsentChecks())
        unsent << c.fisCounter;
    // The list is in check number order and leaves out the dine-in check.
    EXPECT_EQ(unsent, QList<qint64>({20000001, 20000002, 20000003}));
    EXPECT_EQ(trips->unsentChecks().first().caption(),
              QStringLiteral("PAKET01/AHMET/Cad. 1 Kadıköy"));

    trips->assign(20000001, a);
    trips->assign(20000002, a);
    // 100 + 40.5 for the two packets.
    EXPECT_DOUBLE_EQ(trips->trip(a).total, 140.5);
    // A packet must be taken back before it can go to another trip. The refusal changes nothing:
    // the check still points to trip a, and b's total stays 0.
    EXPECT_THROW(trips->assign(20000001, b), OperationStopped);
    EXPECT_EQ(count("SELECT SIPDAGITIMID FROM ADISYON WHERE FISCOUNTER = 20000001"), a);
    EXPECT_DOUBLE_EQ(trips->trip(b).total, 0);
    EXPECT_EQ(trips->unsentChecks().size(), 1);

    trips->unassign(20000001);
    // Taking the packet back lowers the total at once: 140.5 - 100.
    EXPECT_DOUBLE_EQ(trips->trip(a).total, 40.5);
    trips->assign(20000001, b);
    EXPECT_DOUBLE_EQ(trips->trip(b).total, 100);
    EXPECT_EQ(trips->checksOf(a).size(), 1);

    // Removing a trip gives its packets back first.
    trips->removeTrip(a);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPDAGITIM WHERE SIPDAGITIMID = ?", {a}), 0);
    // 0 in SIPDAGITIMID marks a check that is on no trip.
    EXPECT_EQ(count("SELECT SIPDAGITIMID FROM ADISYON WHERE FISCOUNTER = 20000002"), 0);
    // The returned 20000002 and the never assigned 20000003; 20000001 is still on trip b.
    EXPECT_EQ(trips->unsentChecks().size(), 2);
    EXPECT_THROW(trips->assign(20000002, a), OperationStopped);
}

TEST_P(CourierTripsTest, ReportsSumTheTripsOfTheDaysAndOfEachCourier)
{
    const qint64 a = trips->startTrip("G1", "34 AB 12");
    trips->assign(20000001, a);
    // The vehicle started at 0, so this trip is 40 km. The next one runs from 40 to 55, which is
    // 15 km.
    trips->saveReturn(a, 40);
    const qint64 b = trips->startTrip("G1", "34 AB 12"); // starts at 40
    trips->assign(20000002, b);
    clock.advanceSecs(3600);
    trips->saveReturn(b, 55);
    // The next day, so that the third trip falls outside the daily report but inside the two-day
    // one.
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    const qint64 c = trips->startTrip("G2", QString());
    trips->assign(20000003, c);

    const QStringList daily
        = trips->report(CourierTrips::Report::Daily, QDate(2026, 12, 15), QDate(2026, 12, 15));
    EXPECT_EQ(daily.first(), QStringLiteral("Günlük Dağıtım Raporu"));
    // Two trips, 40 + 15 = 55 km and 100 + 40.5 = 140.5, printed with a decimal comma.
    EXPECT_EQ(daily.last(), QStringLiteral("Toplam : 2 sefer 55 km 140,50"));
    const QStringList totals
        = trips->report(CourierTrips::Report::Totals, QDate(2026, 12, 15), QDate(2026, 12, 16));
    EXPECT_TRUE(totals.contains(QStringLiteral("G1      2 sefer     55 km     140,50")))
        << totals.join('|').toStdString();
    // This trip is still on the road with no return reading, so it counts as a trip with 0 km.
    EXPECT_TRUE(totals.contains(QStringLiteral("G2      1 sefer      0 km      12,00")))
        << totals.join('|').toStdString();
    // The last day of the range is included: 140.5 + 12 = 152.5 over three trips.
    EXPECT_EQ(totals.last(), QStringLiteral("Toplam : 3 sefer 55 km 152,50"));
}

ZADU_DB_TEST_SUITE(CourierTripsTest);

} // namespace
