// The prepaid-credit ledger and the department rate rows on both engines.

#include "db/gateway.h"
#include "loyalty/prepaidcredit.h"
#include "loyalty/raterows.h"
#include "support/dbtest.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Checks the prepaid-credit ledger KONTURTAKIP and the bulk insert of rate rows against a small
// hotel set up in SetUp. A ledger entry first finds its stay by room or card, then gets a service
// and amounts, and save() writes it with the balance before and after. entry() takes the first of
// these steps for the ledger test, which saves its steps in sequence because each balance builds
// on the rows before it.
class PrepaidCreditTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDateTime in(QDate(2026, 12, 10), QTime(0, 0)), out(QDate(2026, 12, 20), QTime(0, 0));
        // Stays 901 and 902 share room 101, but 902 has the state 'O' of a guest who left, so a
        // lookup by room number alone could pick the wrong one.
        db->exec("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, CITARIHI, COUTTARIHI) VALUES "
                 "(901, 'I', '101', 'ALİ VELİ', ?, ?), (902, 'O', '101', 'ESKİ MİSAFİR', ?, ?), "
                 "(903, 'I', '102', 'AYŞE KAR', ?, ?)",
                 {in, out, in, out, in, out});
        // Both stays hold the same card, and 903 is entered first although its number is higher.
        // This tells the first person row apart from the lowest stay number.
        db->exec("INSERT INTO REZKISI (KNO, MKARTNO) VALUES (903, 'K-77'), (901, 'K-77')");
        // Two products have KONTURLU set and one has not; services() must list just the two.
        db->exec("INSERT INTO STOK (STOKID, KODU, ADI, KONTURLU) VALUES (71, 'SPA', 'SPA', 1), (72, 'FIT', 'FITNESS', 1), "
                 "(73, 'X', 'SATIS', 0)");
        ui.clear();
    }
    // The lookup fills the stay from the room number, so that must be set before it. For a room
    // without a stay, such as 999, the entry goes on without an account and save() has to refuse
    // it.
    CreditEntry entry(const QString &room, qint64 stok, double loaded, double used)
    {
        CreditEntry e;
        e.roomNo = room;
        PrepaidCredit(*db).findStayOfRoom(e);
        e.stokId = stok;
        e.loaded = loaded;
        e.used = used;
        return e;
    }
};

} // namespace

TEST_P(PrepaidCreditTest, TheStayIsFoundByRoomOrByTheFirstPersonHoldingTheCard)
{
    PrepaidCredit credit(*db);
    CreditEntry e;
    e.roomNo = "101";
    credit.findStayOfRoom(e);
    EXPECT_EQ(e.kno, 901); // the stay in house, not the one that left
    EXPECT_EQ(e.name, QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(e.extra, "10.12.2026 20.12.2026");
    CreditEntry c;
    c.cardNo = "K-77";
    credit.findStayOfCard(c);
    EXPECT_EQ(c.kno, 903); // the first person row with the card
    EXPECT_EQ(c.roomNo, "102");
    // The same entry is used again on purpose: a card nobody holds must clear the stay 903 and the
    // name left from the lookup before.
    c.cardNo = "yok";
    credit.findStayOfCard(c);
    EXPECT_EQ(c.kno, 0);
    EXPECT_TRUE(c.name.isEmpty());
    const QList<PrepaidCredit::Service> services = credit.services();
    ASSERT_EQ(services.size(), 2);
}

// For room 101 and service 71 the balance runs 50, then 50 - 20 = 30, then 30 - 5 = 25. The rows
// for service 72 and for room 102 come in between and start from 0 without disturbing it. Among
// the refused amounts are 0.4 with 0.3, and a negative load even though 10 is used beside it.
TEST_P(PrepaidCreditTest, EachRowCarriesTheBalanceOfTheEarlierRowsOfItsStayAndService)
{
    PrepaidCredit credit(*db);
    struct Step
    {
        const char *room;
        qint64 stok;
        double loaded, used;
        bool ok;
        const char *message;
        double previous, remaining;
    } steps[] = {
        {"101", 71, 50, 0, true, "", 0, 50},
        {"101", 71, 0, 20, true, "", 50, 30},
        {"101", 72, 10, 0, true, "", 0, 10},  // another service of the stay
        {"102", 71, 5, 0, true, "", 0, 5},    // another stay
        {"101", 71, 0, 5, true, "", 30, 25},
        {"999", 71, 5, 0, false, "Lütfen Önce Bir Hesap Seçiniz !", 0, 0},
        {"101", 71, 0, 0, false, "Lütfen Yükleme veya Harcama Miktarını Giriniz!", 0, 0},
        {"101", 71, 0.4, 0.3, false, "Lütfen Yükleme veya Harcama Miktarını Giriniz!", 0, 0},
        {"101", 71, -5, 10, false, "Lütfen Yükleme veya Harcama Miktarını Giriniz!", 0, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.room) + " " + std::to_string(s.loaded) + " " + std::to_string(s.used));
        CreditEntry e = entry(QString::fromLatin1(s.room), s.stok, s.loaded, s.used);
        // Leaves the error list empty before each save, so a refusal must show exactly one
        // message, its own.
        ui.clear();
        ASSERT_EQ(credit.save(e, "09"), s.ok);
        if (!s.ok) {
            EXPECT_EQ(ui.texts("error"), QStringList {QString::fromUtf8(s.message)});
            continue;
        }
        const Rows r = db->query("SELECT ONCEKI, KALAN, YETKILI FROM KONTURTAKIP WHERE KONTURID = ?", {e.id});
        EXPECT_DOUBLE_EQ(r.num("ONCEKI"), s.previous);
        EXPECT_DOUBLE_EQ(r.num("KALAN"), s.remaining);
        EXPECT_EQ(r.str("YETKILI"), "09");
    }
    // Five of the nine steps were accepted; the refused ones wrote no row.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM KONTURTAKIP").toLongLong(), 5);
}

TEST_P(PrepaidCreditTest, AllProductGroupsJoinTheDepartmentOnce)
{
    db->exec("INSERT INTO STOKGRUP (KODU, ADI, TURU) VALUES ('A', 'A', 'URUN'), ('B', 'B', 'URUN'), "
             "('H', 'H', 'HIZMET')");
    db->exec("INSERT INTO POSDEPARTMANPUAN (DEPKODU, URUNGRUP, ORAN) VALUES ('01', 'A', 5), ('02', 'B', 1)");
    // Counted from the table instead of assumed to be 2, so product groups already in the database
    // do not upset the sums.
    const qint64 before = db->value("SELECT COUNT(*) FROM STOKGRUP WHERE TURU = 'URUN'").toLongLong();
    // Group A already has its rate in department 01, hence one row fewer than there are groups.
    // The row of group B belongs to department 02 and does not count for 01. A second call finds
    // every pair present and adds 0.
    EXPECT_EQ(AddAllProductGroups(*db, "01"), before - 1);
    EXPECT_EQ(AddAllProductGroups(*db, "01"), 0);
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM POSDEPARTMANPUAN WHERE DEPKODU = '01'").toLongLong(), before);
    // The rate of 5 entered by hand must survive the bulk insert.
    EXPECT_DOUBLE_EQ(db->value("SELECT ORAN FROM POSDEPARTMANPUAN WHERE DEPKODU = '01' AND URUNGRUP = 'A'").toDouble(),
                     5.0);
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM POSDEPARTMANPUAN WHERE URUNGRUP = 'H'").toLongLong(), 0);
}

ZADU_DB_TEST_SUITE(PrepaidCreditTest);
