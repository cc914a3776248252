// Account cards written by the new-card dialog and the card list's reader: a name is
// required, and a card number belongs to one card only.

#include "db/gateway.h"
#include "loyalty/membercards.h"
#include "support/dbtest.h"

using namespace zadu;
using namespace zadu::test;

namespace {

class MemberCardsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db->exec("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, EMAIL, KARTNO, KARTTURU, TIP) VALUES "
                 "(501, '501', 'Deniz Arslan', 'deniz@example.com', 'C-1', 'UYE', 'CARI'), "
                 "(502, '502', 'Murat Kaya', NULL, NULL, 'PERSONEL', 'CARI')");
        ui.clear();
    }
    QString cardOf(qint64 id)
    {
        return db->value("SELECT KARTNO FROM MVX_CARI WHERE CARIID = ?", {id}).toString();
    }
};

} // namespace

TEST_P(MemberCardsTest, ANewCardNeedsANameAndANumberNoOtherCardHolds)
{
    MemberCards cards(*db);
    AccountCard c = cards.newCard();
    EXPECT_FALSE(cards.save(c));
    EXPECT_EQ(ui.texts("error"), QStringList {"Adı Soyadı Doldurulmalıdır."});

    c.unvani = "Selin Ak";
    c.kartNo = "C-1";
    ui.clear();
    EXPECT_FALSE(cards.save(c));
    EXPECT_EQ(ui.texts("error"), QStringList {"Bu Kart No Başka Bir Kartta Kayıtlı!"});
    EXPECT_EQ(c.cariId, 0);

    c.kartNo = "C-9";
    ASSERT_TRUE(cards.save(c));
    ASSERT_NE(c.cariId, 0);
    const Rows r = db->query(
        "SELECT KODU, UNVANI, ADISOYADI, TIP, CGRUBU, KARTTURU FROM MVX_CARI WHERE CARIID = ?",
        {c.cariId});
    EXPECT_EQ(r.str("KODU"), QString::number(c.cariId));
    EXPECT_EQ(r.str("ADISOYADI"), "Selin Ak");
    EXPECT_EQ(r.str("TIP"), "CARI");
    EXPECT_EQ(r.str("CGRUBU"), "ALICI");
    EXPECT_EQ(r.str("KARTTURU"), "SATIS");
    // Saving the same card again keeps its own number.
    c.cepTel = "555";
    EXPECT_TRUE(cards.save(c));
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM MVX_CARI").toLongLong(), 3);
}

TEST_P(MemberCardsTest, SameNameOrEmailIsFoundWhateverTheCase)
{
    MemberCards cards(*db);
    EXPECT_EQ(cards.cardWithName("DENİZ ARSLAN", 0), 501);
    EXPECT_EQ(cards.cardWithName("deniz arslan ", 0), 501);
    EXPECT_EQ(cards.cardWithName("Deniz Arslan", 501), 0); // the card itself
    EXPECT_EQ(cards.cardWithEmail("Deniz@Example.com", 0), 501);
    EXPECT_EQ(cards.cardWithEmail("", 0), 0);
    EXPECT_EQ(cards.load(501).kartNo, "C-1");
}

TEST_P(MemberCardsTest, AReadNumberIsWrittenOnlyWhenNoOtherCardHoldsIt)
{
    MemberCards cards(*db);
    EXPECT_FALSE(cards.writeCardNumber(502, "C-1"));
    EXPECT_EQ(ui.texts("error"), QStringList {"Bu Kart No Başka Bir Kartta Kayıtlı!"});
    EXPECT_EQ(cardOf(502), "");
    EXPECT_EQ(cardOf(501), "C-1");
    EXPECT_TRUE(cards.writeCardNumber(502, "C-2"));
    EXPECT_EQ(cardOf(502), "C-2");
    EXPECT_TRUE(cards.writeCardNumber(501, "C-1")); // its own number again
    ui.clear();
    EXPECT_FALSE(cards.writeCardNumber(999, "C-3")); // the card went meanwhile
    EXPECT_EQ(ui.texts("error"), QStringList {"Kart başka bir terminalde silinmiş."});
}

ZADU_DB_TEST_SUITE(MemberCardsTest);
