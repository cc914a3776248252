// Account cards written by the new-card dialog and the card list's reader: a name is
// required, and a card number belongs to one card only. The card list's pages: the
// account's movements (only today's may change) and its folio rows with their debit sum.

#include "db/gateway.h"
#include "loyalty/membercards.h"
#include "support/dbtest.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// Two cards to test against: 501 holds number C-1 and has an e-mail, 502 has neither. Together
// they cover a number already taken, a number still free and a card without an e-mail.
class MemberCardsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db->exec("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, EMAIL, KARTNO, KARTTURU, TIP) VALUES "
                 "(501, '501', 'Deniz Arslan', 'deniz@example.com', 'C-1', 'UYE', 'CARI'), "
                 "(502, '502', 'Murat Kaya', NULL, NULL, 'PERSONEL', 'CARI')");
        // Tests compare the whole list of error texts, so whatever was shown during set-up must be
        // gone.
        ui.clear();
    }
    // Gives an empty string for a card without a number, and also for a card that does not exist.
    QString cardOf(qint64 id)
    {
        return db->value("SELECT KARTNO FROM MVX_CARI WHERE CARIID = ?", {id}).toString();
    }
};

// Movements of card 502: two of today (one booked by a check), one of yesterday, one of
// last month, and one of another card.
class CardMovementsTest : public MemberCardsTest
{
protected:
    void SetUp() override
    {
        MemberCardsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Today is the program date, not the computer's clock, because the rule that only today's
        // movements may change is tested against these rows.
        today = db->ProgramDate();
        // Builds a time of day a number of days away from today: at(-1, 23) is yesterday at 23:00.
        const auto at
            = [&](int days, int h) { return QDateTime(today.addDays(days), QTime(h, 0)); };
        // BORC and DBORC are equal, as on rows kept in the main currency. Row 12 carries a check
        // number in ADISYONID, and row 15 belongs to the other card.
        db->exec("INSERT INTO CARIISL (CARIISLID, CARIID, ISLTUR, ACIKLAMA, BORC, DBORC, ALACAK, "
                 "DALACAK, TARIH, "
                 "ADISYONID) VALUES "
                 "(11, 502, 'KASA', 'Avans', 100, 100, 0, 0, ?, NULL), "
                 "(12, 502, 'ADISYON', 'Restoran', 40, 40, 0, 0, ?, 900), "
                 "(13, 502, 'KASA', 'Dünkü avans', 70, 70, 0, 0, ?, NULL), "
                 "(14, 502, 'KASA', 'Eski', 5, 5, 0, 0, ?, NULL), "
                 "(15, 501, 'KASA', 'Başka kart', 9, 9, 0, 0, ?, NULL)",
                 {at(0, 9), at(0, 13), at(-1, 23), at(-40, 12), at(0, 10)});
        ui.clear();
    }
    // Takes a snapshot of a movement as a list on screen would hold it. changeMovement and
    // deleteMovement compare it with the stored row, so the moment at which a test calls this
    // matters.
    AccountMovement seen(qint64 id)
    {
        const Rows r = db->query(
            "SELECT TARIH, ADISYONID, BORC, ALACAK, ACIKLAMA FROM CARIISL WHERE CARIISLID = ?",
            {id});
        AccountMovement m;
        m.id = id;
        m.day = r.dateTime("TARIH").date();
        m.adisyonId = r.integer("ADISYONID");
        m.borc = r.num("BORC");
        m.alacak = r.num("ALACAK");
        m.aciklama = r.str("ACIKLAMA");
        return m;
    }
    // Puts amounts, currency amounts and explanation into one string, so a single comparison shows
    // that nothing else moved. A deleted row reads "gone". The explanation is filled in last, so a
    // percent sign in it cannot be taken for a placeholder.
    QString row(qint64 id)
    {
        const Rows r = db->query(
            "SELECT BORC, DBORC, ALACAK, DALACAK, ACIKLAMA FROM CARIISL WHERE CARIISLID = ?", {id});
        if (r.isEmpty())
            return "gone";
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(r.num("BORC"))
            .arg(r.num("DBORC"))
            .arg(r.num("ALACAK"))
            .arg(r.num("DALACAK"))
            .arg(r.str("ACIKLAMA"));
    }
    QDate today;
};

// Keeps the order of the result, so comparing the lists also tests the sorting.
QList<qint64> ids(const Rows &r)
{
    QList<qint64> out;
    for (int i = 0; i < r.count(); ++i)
        out << r.value(i, "CARIISLID").toLongLong();
    return out;
}

} // namespace

TEST_P(MemberCardsTest, ANewCardNeedsANameAndANumberNoOtherCardHolds)
{
    MemberCards cards(*db);
    AccountCard c = cards.newCard();
    // A fresh card has no name yet, so the save is refused with a message and not an exception.
    EXPECT_FALSE(cards.save(c));
    EXPECT_EQ(ui.texts("error"), QStringList {"Adı Soyadı Doldurulmalıdır."});

    c.unvani = "Selin Ak";
    c.kartNo = "C-1";
    ui.clear();
    EXPECT_FALSE(cards.save(c));
    EXPECT_EQ(ui.texts("error"), QStringList {"Bu Kart No Başka Bir Kartta Kayıtlı!"});
    // A refused save must leave the id at 0; otherwise the next save would take the card for an
    // existing one.
    EXPECT_EQ(c.cariId, 0);

    c.kartNo = "C-9";
    // save() writes the new id back into c, and the second save below relies on it.
    ASSERT_TRUE(cards.save(c));
    ASSERT_NE(c.cariId, 0);
    const Rows r = db->query(
        "SELECT KODU, UNVANI, ADISOYADI, TIP, CGRUBU, KARTTURU FROM MVX_CARI WHERE CARIID = ?",
        {c.cariId});
    // The card's code is its id as text, and the name is also copied to ADISOYADI.
    EXPECT_EQ(r.str("KODU"), QString::number(c.cariId));
    EXPECT_EQ(r.str("ADISOYADI"), "Selin Ak");
    EXPECT_EQ(r.str("TIP"), "CARI");
    EXPECT_EQ(r.str("CGRUBU"), "ALICI");
    EXPECT_EQ(r.str("KARTTURU"), "SATIS");
    // Saving the same card again keeps its own number.
    c.cepTel = "555";
    EXPECT_TRUE(cards.save(c));
    // Two cards from set-up plus one new one: the second save updated the row instead of adding
    // another.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM MVX_CARI").toLongLong(), 3);
}

TEST_P(MemberCardsTest, SameNameOrEmailIsFoundWhateverTheCase)
{
    MemberCards cards(*db);
    // The capital İ must fold to a plain i, which ordinary Unicode lower-casing does not do. The
    // second argument is a card to leave out of the search, with 0 for none.
    EXPECT_EQ(cards.cardWithName("DENİZ ARSLAN", 0), 501);
    EXPECT_EQ(cards.cardWithName("deniz arslan ", 0), 501);
    EXPECT_EQ(cards.cardWithName("Deniz Arslan", 501), 0); // the card itself
    EXPECT_EQ(cards.cardWithEmail("Deniz@Example.com", 0), 501);
    // An empty e-mail finds nothing, so cards without one, such as 502, are not reported as
    // doubles of each other.
    EXPECT_EQ(cards.cardWithEmail("", 0), 0);
    EXPECT_EQ(cards.load(501).kartNo, "C-1");
}

TEST_P(MemberCardsTest, AReadNumberIsWrittenOnlyWhenNoOtherCardHoldsIt)
{
    MemberCards cards(*db);
    EXPECT_FALSE(cards.writeCardNumber(502, "C-1"));
    EXPECT_EQ(ui.texts("error"), QStringList {"Bu Kart No Başka Bir Kartta Kayıtlı!"});
    // The refusal changes neither card: the number is not taken away from its holder.
    EXPECT_EQ(cardOf(502), "");
    EXPECT_EQ(cardOf(501), "C-1");
    EXPECT_TRUE(cards.writeCardNumber(502, "C-2"));
    EXPECT_EQ(cardOf(502), "C-2");
    EXPECT_TRUE(cards.writeCardNumber(501, "C-1")); // its own number again
    ui.clear();
    // No row has this id, and the write reports that instead of passing silently.
    EXPECT_FALSE(cards.writeCardNumber(999, "C-3")); // the card went meanwhile
    EXPECT_EQ(ui.texts("error"), QStringList {"Kart başka bir terminalde silinmiş."});
}

TEST_P(CardMovementsTest, MovementsAreTheCardsOwnBetweenTheDatesNewestFirst)
{
    MemberCards cards(*db);
    // Today 13:00, today 09:00, then yesterday 23:00. Row 14 is too old, and row 15 belongs to
    // card 501.
    EXPECT_EQ(ids(cards.movements(502, today.addDays(-1), today)), (QList<qint64> {12, 11, 13}));
    // Whole days at both ends: yesterday 23:00 is in a range ending yesterday.
    EXPECT_EQ(ids(cards.movements(502, today.addDays(-1), today.addDays(-1))),
              (QList<qint64> {13}));
    EXPECT_EQ(ids(cards.movements(502, today.addDays(-60), today.addDays(-2))),
              (QList<qint64> {14}));
    EXPECT_TRUE(cards.movements(502, today.addDays(1), today.addDays(5)).isEmpty());
}

TEST_P(CardMovementsTest, OnlyTodaysMovementsChangeOrGo)
{
    MemberCards cards(*db);
    // Yesterday's and older ones are refused, whatever the screen sent.
    for (qint64 id : {13, 14}) {
        ui.clear();
        // The snapshot matches the stored row here, so the age of the movement alone causes the
        // refusal.
        EXPECT_FALSE(cards.changeMovement(seen(id), 1, 0, "x")) << id;
        EXPECT_EQ(ui.texts("error"), QStringList {"Eski tarihli İşlemler değiştirilemez"});
        ui.clear();
        EXPECT_FALSE(cards.deleteMovement(seen(id))) << id;
        EXPECT_EQ(ui.texts("error"), QStringList {"Eski tarihli İşlemler Silinemez"});
    }
    EXPECT_EQ(row(13), "70/70/0/0/Dünkü avans");
    EXPECT_EQ(row(14), "5/5/0/0/Eski");

    // Today's: amount and explanation change; the currency amount of a main-currency
    // row follows.
    ui.clear();
    ASSERT_TRUE(cards.changeMovement(seen(11), 125.5, 0, "Avans düzeltildi"));
    EXPECT_EQ(row(11), "125.5/125.5/0/0/Avans düzeltildi");
    EXPECT_TRUE(ui.texts("error").isEmpty());
    // The snapshot is taken again because the amount has just changed; one from before the change
    // would be refused as out of date.
    ASSERT_TRUE(cards.deleteMovement(seen(11)));
    EXPECT_EQ(row(11), "gone");
    EXPECT_EQ(row(13), "70/70/0/0/Dünkü avans");
}

TEST_P(CardMovementsTest, ACheckOwnsItsMovementAndANegativeAmountIsRefused)
{
    MemberCards cards(*db);
    // Row 12 is from today and its snapshot is current, so only its link to a check stands in the
    // way.
    EXPECT_FALSE(cards.changeMovement(seen(12), 1, 0, "Restoran"));
    EXPECT_FALSE(cards.deleteMovement(seen(12)));
    EXPECT_EQ(row(12), "40/40/0/0/Restoran");
    EXPECT_EQ(ui.texts("error").size(), 2);
    ui.clear();
    // The amount is tested on row 11, which could otherwise be changed, and the row must keep its
    // 100.
    EXPECT_FALSE(cards.changeMovement(seen(11), -5, 0, "Avans"));
    EXPECT_EQ(row(11), "100/100/0/0/Avans");
    EXPECT_EQ(ui.texts("error"), QStringList {"Tutar Sıfırdan Küçük Olamaz"});
}

TEST_P(CardMovementsTest, AMovementAnotherTerminalChangedOrDeletedIsNotOverwritten)
{
    MemberCards cards(*db);
    // Taken before the other terminal writes, so it still says 100 when the table says 90.
    const AccountMovement shown = seen(11);
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    ASSERT_TRUE(MemberCards(*other).changeMovement(seen(11), 90, 0, "Avans"));
    EXPECT_FALSE(cards.changeMovement(shown, 100, 0, "Avans düzeltildi"));
    EXPECT_FALSE(cards.deleteMovement(shown));
    EXPECT_EQ(row(11), "90/90/0/0/Avans");
    EXPECT_EQ(ui.texts("error"),
              QStringList({"İşlem başka bir terminalde değiştirilmiş; liste yenilendi.",
                           "İşlem başka bir terminalde değiştirilmiş; liste yenilendi."}));
    ASSERT_TRUE(MemberCards(*other).deleteMovement(seen(11)));
    ui.clear();
    AccountMovement again = shown;
    // The snapshot is brought up to the last stored amount, so the refusal can only come from the
    // row being gone.
    again.borc = 90;
    EXPECT_FALSE(cards.changeMovement(again, 95, 0, "Avans"));
    EXPECT_EQ(ui.texts("error"), QStringList {"İşlem başka bir terminalde silinmiş."});
    EXPECT_EQ(row(11), "gone");
}

TEST_P(MemberCardsTest, TheFolioPageListsTheAccountsViewRowsWithTheirCheckAndTheDebitSum)
{
    const QDate day = db->ProgramDate();
    db->exec("INSERT INTO ADISYON (FISCOUNTER, MASANO, FISNO, TOPLAM, DEPKODU) VALUES (700, 'Z12', "
             "31, 42.5, '01')");
    // Row 1 has an existing check, row 2 has none, and row 3 names check 701, which is not in
    // ADISYON. Rows 4 and 5 belong to another card and to no card, so they must stay out.
    db->exec("INSERT INTO FOLYOISL (FOLYOISLID, CARIID, TARIH, GELIRGRUBU, ADISYON, NOTE, BORC, "
             "ALACAK) VALUES "
             "(1, 502, ?, 'YEMEK', 700, 'Öğle', 42.5, 0), "
             "(2, 502, ?, 'ICECEK', NULL, 'Çay', 12.25, 0), "
             "(3, 502, ?, '', 701, 'Ödeme', -20, 0), "
             "(4, 501, ?, 'YEMEK', NULL, 'Başka kart', 99, 0), "
             "(5, NULL, ?, 'YEMEK', 700, 'Oda', 7, 0)",
             {QDateTime(day, QTime(12, 0)), QDateTime(day.addDays(-3), QTime(9, 0)),
              QDateTime(day, QTime(18, 0)), QDateTime(day, QTime(12, 0)),
              QDateTime(day, QTime(12, 0))});
    MemberCards cards(*db);
    const Rows r = cards.folioRows(502);
    QStringList got;
    for (int i = 0; i < r.count(); ++i)
        got << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(r.value(i, "FOLYOISLID").toLongLong())
                   .arg(r.value(i, "NOTE").toString())
                   .arg(r.value(i, "FISNO").isNull() ? QString() : r.value(i, "FISNO").toString())
                   .arg(r.value(i, "MASANO").toString())
                   .arg(r.value(i, "BORC").toDouble());
    // Date order; a row whose check is gone keeps its own values.
    EXPECT_EQ(got, QStringList({"2|Çay|||12.25", "1|Öğle|31|Z12|42.5", "3|Ödeme|||-20"}));
    // 12.25 + 42.5 - 20 = 34.75: the payment is stored as a negative debit and lowers the sum.
    EXPECT_DOUBLE_EQ(cards.folioDebit(502), 34.75);
    // A card without folio rows gives 0, not a null or an error.
    EXPECT_DOUBLE_EQ(cards.folioDebit(503), 0);
    EXPECT_DOUBLE_EQ(cards.cardRow(502).num("DBAKIYE"), 34.75);
}

ZADU_DB_TEST_SUITE(MemberCardsTest);
// The derived fixture has tests of its own and is not covered by the line for its base class.
ZADU_DB_TEST_SUITE(CardMovementsTest);
