// The room and account search: names, rooms and titles matched from their start, case
// aside, with what is typed taken literally ("%" and "_" match only themselves).

#include "payment/roomsearch.h"
#include "paymentfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Fills three tables with a few stays, persons and accounts, then runs a table of typed texts
// through the search and compares the hits. SetUp inserts the rows afresh for a test, names()
// turns the hits into short "name/person" strings, and the cases compare those as ordered lists. A
// last search by room number looks at the fields that names() leaves out.
class RoomSearchTest : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        run("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, KISI, COCUK, COCUK2) VALUES (5001, 'I', "
            "'101', 'Müller', 2, 1, 0), "
            "(5002, 'I', '102', 'Yüz%de', 1, 0, 0), (5003, 'O', '103', 'Gitti', 1, 0, 0)");
        // Anna has CO 1 in a stay that is still 'I', Hasan has CO 0 in a stay that is 'O': a
        // search checking only one of the two would list one of them.
        run("INSERT INTO REZKISI (KNO, SIRA, AD, SOYAD, MKARTNO, CO) VALUES (5001, 1, 'Hans', "
            "'Müller', 'C1', 0), "
            "(5001, 2, 'Anna', 'Müller', 'C2', 1), (5002, 1, 'Y%z_x', 'Kaya', 'C3', 0), (5003, 1, "
            "'Hasan', 'Gitti', 'C4', 0)");
        // All three card numbers start with K70, so only the NULL KARTTURU keeps 702 out.
        run("INSERT INTO MVX_CARI (CARIID, UNVANI, KARTNO, KARTTURU, TEL1, TIP) VALUES "
            "(700, 'Ayşe Personel', 'K700', 'PERSONEL', '0532', 'CARI'), (701, 'Ali Üye', 'K701', "
            "'UYE', NULL, 'CARI'), "
            "(702, 'Kartsız', 'K702', NULL, NULL, 'CARI')");
    }
    QStringList names(RoomSearch::Tab tab, const QString &typed, SearchBoxes boxes = {})
    {
        QStringList out;
        for (const SearchHit &h : RoomSearch(*db).search(tab, typed, boxes))
            out << h.name + QLatin1Char('/') + h.person;
        return out;
    }
};

} // namespace

TEST_P(RoomSearchTest, WhatIsTypedMatchesFromTheStartAndLiterally)
{
    using T = RoomSearch::Tab;
    struct Case
    {
        T tab;
        QString typed;
        QStringList expected;
        SearchBoxes boxes;
    };
    // Order counts: Ali (701) is expected before Ayşe (700), against the order of insertion.
    const QList<Case> cases = {
        // Checked-out persons and stays that left are not offered.
        {T::Guest, "h", {"Hans Müller/1"}, {}},
        {T::Guest, "", {"Hans Müller/1", "Y%z_x Kaya/1"}, {}},
        {T::Guest, "Y%", {"Y%z_x Kaya/1"}, {}},
        {T::Guest, "%", {}, {}},
        {T::Guest, "_", {}, {}},
        {T::Guest, "Y%z_", {"Y%z_x Kaya/1"}, {}},
        {T::Room, "10", {"Hans Müller/1", "Y%z_x Kaya/1"}, {}},
        {T::Room, "102", {"Y%z_x Kaya/1"}, {}},
        // Accounts need a card kind; the boxes widen the match.
        {T::Account, "a", {"Ali Üye/1", "Ayşe Personel/1"}, {}},
        {T::Account, "K70", {}, {}},
        {T::Account, "K70", {"Ali Üye/1", "Ayşe Personel/1"}, {true, false, false}},
        {T::Account, "053", {"Ayşe Personel/1"}, {false, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::number(int(c.tab)) + " " + c.typed).toStdString());
        EXPECT_EQ(names(c.tab, c.typed, c.boxes), c.expected);
    }
    const QList<SearchHit> hits = RoomSearch(*db).search(T::Room, "101");
    // Stops here on an empty list, as first() needs an element.
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits.first().kno, 5001);
    EXPECT_EQ(hits.first().pax, "2+1+0");
    EXPECT_EQ(hits.first().cardNo, "C1");
}

ZADU_DB_TEST_SUITE(RoomSearchTest);
