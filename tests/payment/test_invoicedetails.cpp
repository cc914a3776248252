// The invoice details of a check: the fields read from an account or a member card,
// the account card updated or added behind its password, and the tax-office rule.

#include "payment/invoicedetails.h"
#include "paymentfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// The tests work on the header of one open check: the details are read into its F fields, changed
// there, and saved from there to the account card.
class InvoiceDetailsTest : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openCheck({{2, ""}});
    }
    // A new object for every call, so nothing is carried from one step to the next except through
    // the check header and the database.
    InvoiceDetails details() { return InvoiceDetails(*db, rights, h()); }
    // The order is title, two address lines, tax number, tax office; the expected lists below rely
    // on it.
    QStringList fields()
    {
        QStringList out;
        for (const char *c : {"FUNVANI", "FADRESI1", "FADRESI2", "FVDNO", "FVD"})
            out << h().str(QString::fromLatin1(c));
        return out;
    }
};

} // namespace

TEST_P(InvoiceDetailsTest, AMemberCardFallsBackToTheNameAndHomeAddress)
{
    // Deniz has both kinds of missing value, empty text and NULL, and each must fall back: the
    // title to name and surname, the address to the home address, VDNO to VATNO. Ece has
    // everything filled, so her own invoice fields win, and '111' is taken over 'DE9'.
    run("INSERT INTO MISAFIR (AD, SOYAD, FUNVAN, FADRES1, FADRES2, ADRES1, ADRES2, VDNO, VATNO, "
        "VD) VALUES "
        "('Deniz', 'Kaya', '', NULL, '', 'Ev 1', 'Ev 2', '', 'DE123', 'Kadıköy'), "
        "('Ece', 'Ak', 'Ak Ltd', 'İş 1', 'İş 2', 'Ev 1', 'Ev 2', '111', 'DE9', 'Beşiktaş')");
    struct Case
    {
        const char *name;
        QStringList expected;
    };
    const QList<Case> cases = {{"Deniz", {"Deniz Kaya", "Ev 1", "Ev 2", "DE123", "Kadıköy"}},
                               {"Ece", {"Ak Ltd", "İş 1", "İş 2", "111", "Beşiktaş"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // count() serves here to fetch a single number, the card's key.
        h().set("MID",
                count("SELECT MID FROM MISAFIR WHERE AD = ?", {QString::fromLatin1(c.name)}));
        EXPECT_TRUE(details().memberTab());
        ASSERT_TRUE(details().readMember());
        EXPECT_EQ(fields(), c.expected);
    }
    // A key of 0 means no member is on the check.
    h().set("MID", 0);
    EXPECT_FALSE(details().memberTab());
}

TEST_P(InvoiceDetailsTest, AnAccountIsReadAndItsCardUpdatedOrAddedBehindThePassword)
{
    // The title of account 900 has 67 characters, more than the 50 the check can hold. Account 901
    // differs in its TIP, which keeps it off the list.
    run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, YETKILI, ADRES1, ADRES2, VDNO, VD, TIP) "
        "VALUES "
        "(900, 'C900', 'Bora Yapı Anonim Şirketi ve Ortakları İnşaat Taahhüt Sanayi Ticaret', "
        "'Bora', 'A1', 'A2', '77', "
        "'Şişli', 'CARI'), (901, 'K901', 'Kasa', NULL, NULL, NULL, NULL, NULL, 'KASA')");
    const QList<InvoiceAccount> list = details().accounts();
    ASSERT_EQ(list.size(), 1); // tills are not invoice accounts
    ASSERT_TRUE(details().readAccount(900));
    EXPECT_EQ(h().integer("MUSTERIID"), 900);
    EXPECT_EQ(h().str("FUNVANI").size(), 50); // cut to the column, so that the save works
    EXPECT_EQ(h().str("MUSTERIADI"), "Bora");
    // Saving for real shows that the shortened title fits the column.
    EXPECT_TRUE(dm->SaveCheck());

    // Updating needs the named password.
    h().set("FADRESI1", "Yeni Adres");
    rights.wrongPassword << "Cari Guncelle Sifresi";
    EXPECT_FALSE(details().saveToAccount());
    EXPECT_EQ(db->value("SELECT ADRES1 FROM MVX_CARI WHERE CARIID = 900").toString(), "A1");
    rights.wrongPassword.clear();
    ASSERT_TRUE(details().saveToAccount());
    EXPECT_EQ(db->value("SELECT ADRES1 FROM MVX_CARI WHERE CARIID = 900").toString(), "Yeni Adres");

    // Without an account a new one is added and goes onto the check.
    details().clear();
    // Whether the save updates or adds is decided by this key: 900 above updated the card, 0
    // inserts a new one.
    h().set("MUSTERIID", 0);
    h().set("MUSTERIKODU", "5001");
    h().set("FUNVANI", "Yeni Firma");
    h().set("FVD", "Üsküdar");
    ASSERT_TRUE(details().saveToAccount());
    // The save puts the new card's key onto the check, which is how the row is found below.
    const qint64 added = h().integer("MUSTERIID");
    EXPECT_GT(added, 0);
    const Rows r
        = db->query("SELECT KODU, UNVANI, VD, TIP, CGRUBU FROM MVX_CARI WHERE CARIID = ?", {added});
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.str("KODU"), "5001");
    EXPECT_EQ(r.str("UNVANI"), "Yeni Firma");
    // TIP and CGRUBU are not set by the test; the save supplies them. Without TIP 'CARI' the new
    // account would be missing from accounts(), as the till is.
    EXPECT_EQ(r.str("TIP"), "CARI");
    EXPECT_EQ(r.str("CGRUBU"), "DIGER");
}

TEST_P(InvoiceDetailsTest, TheSecondInvoiceSetIsReadAndUpdatedOnAnExistingAccountOnly)
{
    // EK1 to EK5 hold the second set in the order of fields(). Its values differ from the first
    // set's, so a mix-up between the two shows.
    run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, YETKILI, ADRES1, VD, EK1, EK2, EK3, EK4, EK5, TIP) "
        "VALUES (900, 'C900', 'Bora Yapı', 'Bora', 'A1', 'Şişli', 'Bora Holding', 'H1', 'H2', '88', "
        "'Maslak', 'CARI')");
    // Off until the setting is written.
    EXPECT_FALSE(details().secondSetShown());
    db->WriteSetting("Fatura", "Fatura Ek Bilgileri Butonlari Aktif", "1");
    EXPECT_TRUE(details().secondSetShown());

    ASSERT_TRUE(details().readSecondSet(900));
    EXPECT_EQ(h().integer("MUSTERIID"), 900);
    // The second set lands in the same F fields as the first, so the check itself does not tell
    // which set it was filled from.
    EXPECT_EQ(fields(), QStringList({"Bora Holding", "H1", "H2", "88", "Maslak"}));
    EXPECT_EQ(h().str("MUSTERIADI"), "Bora");
    EXPECT_FALSE(details().readSecondSet(999));

    // The update writes the second set, never the first, behind the named password.
    h().set("FADRESI1", "Yeni H1");
    // FADRESI1 belongs to EK2 here, where saveToAccount() would write it to ADRES1.
    rights.wrongPassword << "Cari Guncelle Sifresi";
    EXPECT_FALSE(details().saveSecondSet());
    EXPECT_EQ(db->value("SELECT EK2 FROM MVX_CARI WHERE CARIID = 900").toString(), "H1");
    rights.wrongPassword.clear();
    ASSERT_TRUE(details().saveSecondSet());
    const Rows r = db->query("SELECT UNVANI, ADRES1, EK1, EK2 FROM MVX_CARI WHERE CARIID = 900");
    EXPECT_EQ(r.str("EK2"), "Yeni H1");
    EXPECT_EQ(r.str("EK1"), "Bora Holding");
    EXPECT_EQ(r.str("UNVANI"), "Bora Yapı");
    EXPECT_EQ(r.str("ADRES1"), "A1");

    // Without an account there is nothing to update: said, and no account is added.
    h().set("MUSTERIID", 0);
    // Counted before and after, because saveToAccount() does add an account when the key is 0 and
    // this save must not.
    const qint64 before = count("SELECT COUNT(*) FROM MVX_CARI");
    EXPECT_FALSE(details().saveSecondSet());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MVX_CARI"), before);
    EXPECT_FALSE(ui.texts("error").isEmpty());
}

TEST_P(InvoiceDetailsTest, TheTaxOfficeIsCompulsoryOnlyWhenSoSet)
{
    // Without the setting both tax fields may be empty.
    EXPECT_TRUE(details().mayIssue());
    db->WriteSetting("Fatura", "Vd ve VdNo Zorunlu", "1");
    h().set("FVD", "Şişli");
    // The office alone is not enough; the number must be there as well.
    EXPECT_FALSE(details().mayIssue());
    EXPECT_TRUE(ui.saw("Fatura Vergi Dairesi Bilgilerini Giriniz!"));
    h().set("FVDNO", "123");
    EXPECT_TRUE(details().mayIssue());
}

ZADU_DB_TEST_SUITE(InvoiceDetailsTest);
