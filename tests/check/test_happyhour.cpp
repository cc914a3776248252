// Happy hour on both engines: the price rule's happy-hour step with a moved clock, the
// label, and the manual switch "HH" tied to the check it was switched on for.

#include "check/happyhour.h"
#include "checkfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Product 1, at a list price of 10.00, is added to checks under different clocks, HHOUR rows and
// switch states, and the resulting line price, line mark and label are compared. The price is
// settled when the product is added, so clock, row, setting and manual switch must all be in place
// before that. The switch lives in the HappyHour object and outlasts unloading a check, but it
// applies to one check only. The label arrives through a hook on the data module and is kept in
// the fixture.
QDateTime at(int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, 12, 15), QTime(h, m, s)); // a Tuesday: weekday digit 2
}

// Day zero of OLE date-times stands in for "no date". The clock runs in 2026, so a row can only
// match if the time of day alone is compared.
QVariant timeOfDay(int h, int m)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

} // namespace

// Holds the HappyHour object attached to the fixture's data module, and the last label state
// reported through the hook. Department 10 has happy hour turned on; a test that needs it off
// writes the setting itself.
class HappyHourTest : public CheckTest
{
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        hh = std::make_unique<HappyHour>(*db, rights);
        hh->attach(*dm);
        dm->hooks.happyHourLabel = [this](bool on) { label = on; };
        db->WriteSetting("Urun", "10 Nolu Departmanda Happy Hour Uygula", "1");
    }
    // Inserts a row for product 1. The share is the percentage of the list price that is still
    // paid, not the reduction: 80 on 10.00 gives 8.00.
    void row(const QVariant &fixed, const QVariant &share, const QVariant &from, const QVariant &to,
             const QVariant &days, const QString &dept = QStringLiteral("10"))
    {
        run("INSERT INTO HHOUR (STOKID, DEPART, HFIYAT, HORAN, HBASSAAT, HBITSAAT, GUNLER) "
            "VALUES (1, ?, ?, ?, ?, ?, ?)",
            {dept, fixed, share, from, to, days});
    }
    // A new check on table 5 with one "Çorba" (list price 10.00).
    void priceOnNewCheck()
    {
        dm->UnloadCheck();
        label = false;
        openTable();
        add(1);
        ASSERT_EQ(dm->lineCount(), 1);
    }
    std::unique_ptr<HappyHour> hh;
    bool label = false;
};

TEST_P(HappyHourTest, PriceByClockAndRow)
{
    const QVariant null;
    struct Case
    {
        const char *name;
        QVariant fixed, share, from, to, days;
        QDateTime now;
        bool manual;
        double price;
        bool marked, label;
        QString dept = QStringLiteral("10");
        QString setting = QStringLiteral("1");
    };
    const QVariant h17 = timeOfDay(17, 0), h19 = timeOfDay(19, 0), all = QStringLiteral("1234567");
    // The label tells that a row applies, the mark that it changed the price, so a row with
    // neither price nor share gives the first without the second. Both ends of the window count. A
    // window from 22:00 to 02:00 matches neither 23:00 nor 01:00. The manual switch overrides
    // times and weekdays, but not a setting that is off.
    const QList<Case> cases = {
        {"fixed price wins over the share", 12.5, 50, h17, h19, all, at(18, 0), false, 12.5, true,
         true},
        {"share of the list price", 0, 80, h17, h19, all, at(18, 0), false, 8, true, true},
        {"neither: price stays, label shows", 0, 0, h17, h19, all, at(18, 0), false, 10, false,
         true},
        {"null price and share", null, null, h17, h19, all, at(18, 0), false, 10, false, true},
        {"start is inclusive", 0, 80, h17, h19, all, at(17, 0), false, 8, true, true},
        {"end is inclusive", 0, 80, h17, h19, all, at(19, 0, 0), false, 8, true, true},
        {"one second after the end", 0, 80, h17, h19, all, at(19, 0, 1), false, 10, false, false},
        {"before the start", 0, 80, h17, h19, all, at(16, 59, 59), false, 10, false, false},
        {"across midnight, late", 0, 80, timeOfDay(22, 0), timeOfDay(2, 0), all, at(23, 0), false,
         10, false, false},
        {"across midnight, early", 0, 80, timeOfDay(22, 0), timeOfDay(2, 0), all, at(1, 0), false,
         10, false, false},
        {"weekday missing", 0, 80, h17, h19, QStringLiteral("134567"), at(18, 0), false, 10, false,
         false},
        {"weekday missing, manual", 0, 80, h17, h19, QStringLiteral("134567"), at(18, 0), true, 8,
         true, true},
        {"Tuesday only", 0, 80, h17, h19, QStringLiteral("2"), at(18, 0), false, 8, true, true},
        {"copied row without times", null, null, null, null, null, at(18, 0), false, 10, false,
         false},
        {"copied row, manual", null, null, null, null, null, at(18, 0), true, 10, false, true},
        {"another department's row", 0, 80, h17, h19, all, at(18, 0), false, 10, false, false,
         QStringLiteral("20")},
        {"setting off", 0, 80, h17, h19, all, at(18, 0), false, 10, false, false,
         QStringLiteral("10"), QStringLiteral("0")},
        {"setting off, manual", 0, 80, h17, h19, all, at(18, 0), true, 10, false, false,
         QStringLiteral("10"), QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM HHOUR");
        row(c.fixed, c.share, c.from, c.to, c.days, c.dept);
        db->WriteSetting("Urun", "10 Nolu Departmanda Happy Hour Uygula", c.setting);
        clock.set(c.now);
        // Drops a manual switch left by an earlier case, which would otherwise still be held by
        // the shared object.
        hh->clear();
        dm->UnloadCheck();
        openTable();
        // Has to come before the product is added, because the switch is refused on a check that
        // already has lines. It reports Started even where the department's setting is off.
        if (c.manual)
            ASSERT_EQ(hh->ManualHappyHour(*dm), HappyHour::Result::Started);
        // Reset after opening, so that the value compared below comes from adding the product.
        label = false;
        add(1);
        ASSERT_EQ(dm->lineCount(), 1);
        EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), c.price);
        EXPECT_EQ(dm->line(0).integer("HHOUR"), c.marked ? 1 : 0);
        EXPECT_EQ(label, c.label);
    }
}

TEST_P(HappyHourTest, ManualSwitchBelongsToItsCheck)
{
    row(0, 50, timeOfDay(17, 0), timeOfDay(19, 0), QStringLiteral("1234567"));
    // At noon the row does not apply by itself, so a price of 5.00 can only come from the switch.
    clock.set(at(12, 0)); // outside the window
    openTable();

    rights.denied << "HAPPY HOUR";
    // A missing right is answered by the result alone, without a message.
    EXPECT_EQ(hh->ManualHappyHour(*dm), HappyHour::Result::NoRight);
    EXPECT_TRUE(pos().isEmpty());
    rights.denied.clear();

    EXPECT_EQ(hh->ManualHappyHour(*dm), HappyHour::Result::Started);
    EXPECT_EQ(pos(), QStringList {"Bu Adisyon için Happy Hour Uygulaması Başlatıldı....."});
    add(1);
    add(2);
    EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), 5.0);
    ui.clear();
    // The check has two lines by now, yet the answer is AlreadyOn and not NotEmpty: an active
    // switch is tested first.
    EXPECT_EQ(hh->ManualHappyHour(*dm), HappyHour::Result::AlreadyOn);
    EXPECT_EQ(pos(), QStringList {"Happy Hour Uygulamasi Bu Adisyon İçin Devrede..."});
    ASSERT_TRUE(dm->SaveCheck());
    const qint64 first = dm->fisCounter();

    // The next guest's check, opened without any clearing in between, is at list price.
    dm->UnloadCheck();
    openTable(QStringLiteral("6"));
    ASSERT_NE(dm->fisCounter(), first);
    add(1);
    EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), 10.0);
    EXPECT_EQ(dm->line(0).integer("HHOUR"), 0);
    ui.clear();
    // NotEmpty rather than AlreadyOn shows that the first check's switch does not count for this
    // one.
    EXPECT_EQ(hh->ManualHappyHour(*dm), HappyHour::Result::NotEmpty);
    EXPECT_EQ(pos(), QStringList {"Happy Hour Uygulamasını Adisyon Boş İken Başlatabilirsiniz..."});
    add(3);
    EXPECT_DOUBLE_EQ(dm->line(1).num("BIRIMFIYAT"), 5.0); // product 3 has no row at all
}

TEST_P(HappyHourTest, SwitchWithoutCheckGoesToTheNextOneOnly)
{
    row(0, 50, timeOfDay(17, 0), timeOfDay(19, 0), QStringLiteral("1234567"));
    clock.set(at(12, 0));
    // Without a check there is nothing to tie the switch to, so it waits and binds to the next
    // check opened.
    ASSERT_FALSE(dm->hasCheck());
    EXPECT_EQ(hh->ManualHappyHour(*dm), HappyHour::Result::Started);
    openTable();
    add(1);
    EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), 5.0);
    ASSERT_TRUE(dm->SaveCheck());
    dm->UnloadCheck();
    openTable(QStringLiteral("6"));
    add(1);
    // The switch was used up by the first check; at noon the second one pays the list price again.
    EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), 10.0);
}

ZADU_DB_TEST_SUITE(HappyHourTest);
