// The discounts of the main screen on both engines: the route of "&İndirim" and
// "Satır İndirimi", the per-person calculation, the definitions offered and chosen with
// a reason, the per-customer discounts and the member lookup.

#include "check/checkdiscounts.h"
#include "checkfixture.h"

using namespace zadu;
using namespace zadu::test;

// Every discount here is measured on one open check: ten pieces of product 1 at 10.00, so the
// total is 100.00 and a rate in percent reads directly as money. The fixture builds CheckDiscounts
// over the same data module and scripted rights that the tests change. Tests call it, then look at
// the header in memory, at the stored ADISYON row, or at the messages shown. Messages pile up
// until cleared, so a test clears them before a step whose exact messages it compares.
class Discounts : public CheckTest
{
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so this one
        // has to stop by itself: dm may still be null and is dereferenced next.
        if (IsSkipped() || HasFatalFailure())
            return;
        d = std::make_unique<CheckDiscounts>(*dm, rights);
        openTable();
        add(1, QStringLiteral("10")); // 100.00
        // Replaces the 2 persons that openTable entered. The per-person results below are divided
        // by this 4.
        dm->header().set("KISI", 4);
        ui.clear();
    }
    double rate() const { return dm->header().num("INDORAN"); }
    std::unique_ptr<CheckDiscounts> d;
};

// An entry matches as a whole, ignoring case, surrounding blanks and a trailing comma. Thus "1" is
// not found in "10,100", and an empty list holds no code.
TEST_P(Discounts, CodeListsMatchWholeCodes)
{
    EXPECT_TRUE(codeListHas("01,10", "10"));
    EXPECT_TRUE(codeListHas("A,B,", "b"));
    EXPECT_TRUE(codeListHas("3 ,5 ,", "5"));
    EXPECT_FALSE(codeListHas("10,100", "1"));
    EXPECT_FALSE(codeListHas("", "1"));
}

// The check's rate is the typed rate times the typed persons over KISI: 2 of 4 persons at 50 %
// give 2 * 50 / 4 = 25 %.
TEST_P(Discounts, PerPersonCalculation)
{
    struct Case
    {
        const char *persons, *rate;
        bool ok;
        double expected;
        const char *message;
    };
    // Zero persons are accepted and give 0 %, while more persons than KISI, fractions, negatives
    // and text are refused. A rate above 100 is not refused: it is cut to 100, with a message, and
    // the call still returns true.
    const QList<Case> cases = {
        {"2", "50", true, 25, nullptr},
        {"4", "10", true, 10, nullptr},
        {"0", "50", true, 0, nullptr},
        {"5", "50", false, 0, "İndirim Yapılacak Kişi Sayısı Uygun Değil."},
        {"1,5", "50", false, 0, "İndirim Yapılacak Kişi Sayısı Uygun Değil."},
        {"-1", "50", false, 0, "İndirim Yapılacak Kişi Sayısı Uygun Değil."},
        {"x", "50", false, 0, "İndirim Yapılacak Kişi Sayısı Uygun Değil."},
        {"2", "abc", false, 0, "İndirim Oranı Uygun Değil."},
        {"2", "-5", false, 0, "İndirim Oranı Uygun Değil."},
        {"2", "", false, 0, "İndirim Oranı Uygun Değil."},
        {"4", "150", true, 100, "Maximum İndirim Oranı Aşıldı!.."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.persons) + " / " + c.rate);
        // Rate and reason stay on the header between cases. Starting from 0 and empty shows that a
        // refused call writes neither.
        dm->setIndOran(0);
        dm->header().set("INDSEBEP", QString());
        ui.clear();
        EXPECT_EQ(d->perPerson(c.persons, c.rate), c.ok);
        EXPECT_DOUBLE_EQ(rate(), c.expected);
        EXPECT_EQ(pos(), c.message ? QStringList {QString::fromUtf8(c.message)} : QStringList {});
        // The reason keeps the numbers as typed, so the capped case still records %150 although
        // the applied rate is 100.
        EXPECT_EQ(dm->header().str("INDSEBEP"),
                  c.ok ? QString::fromUtf8(c.persons) + " kişi için %" + QString::fromUtf8(c.rate)
                       : QString());
    }
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 0); // the 150 % case ended at 100 %

    // With KISI at 0 there is nothing to divide by, so even the "0" persons accepted above is
    // refused, with one message.
    dm->header().set("KISI", 0);
    dm->setIndOran(0);
    ui.clear();
    EXPECT_FALSE(d->perPerson("0", "50"));
    EXPECT_DOUBLE_EQ(rate(), 0);
    EXPECT_EQ(pos().size(), 1);
}

TEST_P(Discounts, ExplanationRequiredBySetting)
{
    EXPECT_TRUE(d->applyMenu(QString()));
    db->WriteSetting("Adisyon", "Ind Varsa Aciklama Zorunlu", "1");
    // Blanks alone count as no explanation once the setting is on. The single message also shows
    // that the first call, made before the setting was written, raised none.
    EXPECT_FALSE(d->applyMenu("  "));
    EXPECT_EQ(pos(), QStringList {"İndirim Açıklaması Giriniz !"});
    EXPECT_TRUE(d->applyMenu("Müdür onayı"));
    EXPECT_EQ(dm->header().str("INDSEBEP"), "Müdür onayı");
}

TEST_P(Discounts, RouteOfTheTwoButtons)
{
    using R = CheckDiscounts::Route;
    struct Case
    {
        const char *name;
        QList<std::pair<const char *, const char *>> terminal; // key, value in "Sistem"
        bool definitions, denied, line;
        R expected;
    };
    // Multi-customer wins over customer cards when both are on, and is reached even with the rate
    // right denied. The line button has its own "(2)" keys, so the plain customer card key leaves
    // it on the menu.
    const QList<Case> cases = {
        {"menu", {}, false, false, false, R::Menu},
        {"definitions", {}, true, false, false, R::Definitions},
        {"line button never lists definitions", {}, true, false, true, R::Menu},
        {"no right", {}, false, true, false, R::None},
        {"multi customer",
         {{"Musteri Coklu Indirim Sistemi aktif", "1"}, {"Musteri Indirim kartları aktif", "1"}},
         false,
         true,
         false,
         R::MultiCustomer},
        {"customer cards",
         {{"Musteri Indirim kartları aktif", "1"}},
         false,
         false,
         false,
         R::CustomerCard},
        {"line button reads its own keys",
         {{"Musteri Indirim kartları aktif", "1"}},
         false,
         false,
         true,
         R::Menu},
        {"line button, multi customer",
         {{"Musteri Coklu Indirim Sistemi aktif (2)", "1"}},
         false,
         false,
         true,
         R::MultiCustomer},
    };
    const QStringList keys
        = {"Musteri Coklu Indirim Sistemi aktif", "Musteri Indirim kartları aktif",
           "Musteri Coklu Indirim Sistemi aktif (2)", "Musteri Indirim kartları aktif (2)"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Terminal settings outlive a case, so all four keys are zeroed before the case turns on
        // its own.
        for (const QString &k : keys)
            db->WriteTerminalSetting("Sistem", k, "0");
        for (const auto &[k, v] : c.terminal)
            db->WriteTerminalSetting("Sistem", QString::fromUtf8(k), QString::fromUtf8(v));
        db->WriteSetting("Adisyon", "Tanimli Indirimleri Kullan", c.definitions ? "1" : "0");
        rights.denied.clear();
        if (c.denied)
            rights.denied << "Adisyonda Indirim Oranı Secme";
        EXPECT_EQ(d->route(c.line), c.expected);
    }
}

TEST_P(Discounts, ClosedCheckRefusedByTheCheckButtonOnly)
{
    dm->FisNoVer();
    ASSERT_TRUE(dm->isClosed());
    ui.clear();
    EXPECT_EQ(d->route(false), CheckDiscounts::Route::None);
    EXPECT_EQ(pos(), QStringList {"Kapanmış Adisyonda İndirim Yapılamaz"});
}

TEST_P(Discounts, DefinitionsOfferedChosenAndRemoved)
{
    // Each row probes one condition: 1 lists department 10 as a whole code, 2 only contains it
    // inside 100, 3 has POSIND 0. Rows 4 and 1 remain, and come out alphabetically rather than by
    // id.
    run("INSERT INTO INDTANIM (INDID, INDADI, DEPART, POSIND, INDORAN) VALUES "
        "(1, 'Personel', '01,10', 1, 20), (2, 'Yanlış departman', '1,100', 1, 20), "
        "(3, 'Elle seçilmez', '10', 0, 20), (4, 'Açılış', '10', 1, 10)");
    const QList<CheckDiscounts::Definition> offered = d->offeredDefinitions();
    QStringList names;
    for (const auto &o : offered)
        names << o.name;
    EXPECT_EQ(names, (QStringList {"Açılış", "Personel"}));

    dm->header().set("INDSEBEP", "eski");
    // Five letters are one too few. The refusal must leave no definition selected on the header.
    EXPECT_FALSE(d->chooseDefinition(offered[1], "ABCDE"));
    EXPECT_EQ(pos(), QStringList {"İndirim Sebebini Yazınız \nLütfen En Az 6 Harf Giriniz"});
    EXPECT_EQ(dm->header().integer("SECINDID"), 0);
    ui.clear();
    ASSERT_TRUE(d->chooseDefinition(offered[1], "ABCDEF"));
    EXPECT_EQ(pos(), QStringList {"Personel Seçilmiştir "});
    // count() returns the first value of the query, so this 1 is the id of "Personel", not a
    // number of rows. It is read from the table without a SaveCheck in between: choosing a
    // definition stores it at once.
    EXPECT_EQ(count("SELECT SECINDID FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}), 1);
    EXPECT_EQ(db->value("SELECT INDSEBEP FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()})
                  .toString(),
              "ABCDEF");
    ASSERT_TRUE(d->removeDefinition());
    EXPECT_EQ(count("SELECT SECINDID FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}), 0);
    // Removing the definition resets its id but keeps the reason text.
    EXPECT_EQ(dm->header().str("INDSEBEP"), "ABCDEF");
}

TEST_P(Discounts, CustomersShareTheirRatesWithoutCompounding)
{
    // Each customer carries an equal share of the check, so a rate counts as rate / KISI: 10 % and
    // 20 % over 2 persons make 5 + 10 = 15 %.
    dm->header().set("KISI", 2);
    run("INSERT INTO MUSTERI (UNVAN, INDORAN) VALUES ('Ahmet', 10), ('Burcu', 20), ('Cem', 30)");
    const auto id = [&](const char *n) {
        return count("SELECT MUSTERIID FROM MUSTERI WHERE UNVAN = ?", {n});
    };
    ASSERT_TRUE(d->addCustomer(id("Ahmet")));
    ASSERT_TRUE(d->addCustomer(id("Burcu")));
    const QList<CheckDiscounts::CustomerRow> rows = d->customerRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].amount, 5);
    EXPECT_DOUBLE_EQ(rows[1].amount, 10);
    EXPECT_EQ(rows[1].name, "Burcu");
    EXPECT_EQ(rows[1].persons, 2);
    ASSERT_TRUE(d->applyCustomers());
    EXPECT_DOUBLE_EQ(rate(), 15);
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 85);
    // Applying again must start from the undiscounted 100, not from 85, or the rate would drift
    // with each save.
    ASSERT_TRUE(d->applyCustomers()); // "&Kaydet" again
    EXPECT_DOUBLE_EQ(rate(), 15);
    ui.clear();
    // Both persons already have a customer, so a third is refused until a row is removed.
    EXPECT_FALSE(d->addCustomer(id("Cem")));
    EXPECT_EQ(pos(), QStringList {"Kuver Sayısı Dolduruldu."});
    d->removeCustomerRow(rows[0].id);
    ASSERT_TRUE(d->addCustomer(id("Cem"))); // after the discount: still a share of the 100
    // 30 / 2 = 15 % of 100 is 15; taken from the discounted 85 it would be 12.75.
    EXPECT_DOUBLE_EQ(d->customerRows().last().amount, 15);
}

TEST_P(Discounts, MemberGoesToTheGuestIdNotTheAccount)
{
    run("INSERT INTO MISAFIR (ADI, KARTNO, INDORAN) VALUES ('Deniz Kaya', '555', 12)");
    const qint64 mid = count("SELECT MID FROM MISAFIR WHERE KARTNO = '555'");
    // Account and ticket kind are preset so that the test can tell whether applying a member
    // overwrites them.
    dm->header().set("MUSTERIID", 77);
    dm->header().set("TICKETTURU", "T");
    ASSERT_TRUE(d->applyMember(mid));
    EXPECT_DOUBLE_EQ(rate(), 12);
    EXPECT_EQ(dm->header().str("MUSTERIADI"), "Deniz Kaya");
    EXPECT_EQ(dm->header().integer("MID"), mid);
    EXPECT_EQ(dm->header().integer("MUSTERIID"), 77);
    EXPECT_EQ(dm->header().str("TICKETTURU"), "T");
    ASSERT_TRUE(dm->SaveCheck());
    EXPECT_EQ(count("SELECT MID FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()}), mid);
}

TEST_P(Discounts, MemberSearchMatchesLiterally)
{
    // The names contain % and _, which are wildcards in SQL LIKE, and card 10 is a prefix of card
    // 100. Unescaped, a search for "%" would return all three members.
    run("INSERT INTO MISAFIR (ADI, KARTNO, INDORAN) VALUES ('ALI VELI', '100', 5), ('AYSE_KAYA', "
        "'10', 10), "
        "('100% MUSTERI', '7', 15)");
    const auto names = [&](const QString &name, const QString &card) {
        QStringList out;
        for (const auto &m : d->findMembers(name, card))
            out << m.name;
        return out;
    };
    // Card 10 belongs to AYSE_KAYA, yet only the name is used when both are given.
    EXPECT_EQ(names("VEL", "10"), QStringList {"ALI VELI"}); // the name wins
    EXPECT_EQ(names("E_K", ""), QStringList {"AYSE_KAYA"});
    EXPECT_EQ(names("%", ""), QStringList {"100% MUSTERI"});
    EXPECT_EQ(names("_", ""), QStringList {"AYSE_KAYA"});
    EXPECT_EQ(names("", "10"), QStringList {"AYSE_KAYA"}); // the whole card number
    // With neither name nor card the result is empty, not the whole member list.
    EXPECT_TRUE(names("", "").isEmpty());
}

ZADU_DB_TEST_SUITE(Discounts);
