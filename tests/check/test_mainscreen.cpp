// Department settings, menu groups and products, waiters and the department strip of
// the main screen, on both engines.

#include "check/mainscreen.h"
#include "check/session.h"
#include "db/schema.h"
#include "support/dbtest.h"

#include <gtest/gtest.h>

using namespace zadu;
using zadu::test::DbTest;

namespace {

// Each test inserts rows and writes settings in the test database, calls MainScreenLogic and
// checks what it returns or leaves in the login session. The fixture builds the logic over that
// session, and both sides use it: a test changes login.department to ask a new question, and the
// logic writes the chosen department back. Settings written mid-test show up in the next list
// call, while table mode and button visibility are checked after a new DepAyarlari call. Steps
// inside a test build on one another, because later checks keep the earlier rows and settings.
class MainScreenTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this return the
        // code below would go on to dereference db.
        if (IsSkipped())
            return;
        login.department = "01";
        logic = std::make_unique<MainScreenLogic>(*db, login);
    }
    // Passing a null QVariant stores NULL in POSAKTIF, which is a different case from 0.
    void group(const char *code, const char *name, QVariant active = 1)
    {
        db->exec("INSERT INTO STOKGRUP (KODU, ADI, POSAKTIF) VALUES (?,?,?)", {code, name, active});
    }
    void product(int id, const char *name, const char *grp, double price, const char *type = "1", int quick = 0,
                 const char *turu = "Mamul", const char *sdepart = "", const char *currency = "")
    {
        // The code is derived from the id, so product 1 becomes K1. GGRUP is always '1', so a test
        // that needs a product without an income group has to update the row afterwards.
        db->exec("INSERT INTO STOK (STOKID, KODU, ADI, GRUP, SFIYAT1, POSTURU, HLISTE, TURU, SDEPART, SDOVIZ, GGRUP) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,'1')",
                 {id, QString("K%1").arg(id), name, grp, price, type, quick, turu, sdepart, currency});
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // content.
    static QStringList names(const QList<MenuGroup> &l)
    {
        QStringList r;
        for (const auto &g : l)
            r << g.name;
        return r;
    }
    static QStringList names(const QList<MenuProduct> &l)
    {
        QStringList r;
        for (const auto &p : l)
            r << p.name;
        return r;
    }

    // Declared before logic, so it is destroyed after it.
    Session login;
    std::unique_ptr<MainScreenLogic> logic;
};

TEST_P(MainScreenTest, DepartmentCodeLosesItsSpacesAndEmptyAsksForLogin)
{
    // The space is inside the code, so trimming the ends would not be enough to get "01".
    login.department = "0 1";
    EXPECT_TRUE(logic->DepAyarlari(0));
    EXPECT_EQ(login.department, "01");
    EXPECT_EQ(logic->cashAccount(), "T9999");
    // The fallback "x" would come back if no row existed; getting T9999 shows that DepAyarlari
    // stored one.
    EXPECT_EQ(db->ReadSetting("Odeme", "01 Nakit Hesabı", "x"), "T9999") << "the default row was created";
    login.department = "  ";
    EXPECT_FALSE(logic->DepAyarlari(0));
}

TEST_P(MainScreenTest, TableModeAndButtonVisibility)
{
    // Mode 1 turns tables on and mode 2 turns them off whatever the department key says; mode 0
    // leaves the choice to that key. The siparis button follows table mode, while the adisyon
    // button also needs printAndLeave 0 and its own key 1. Row five has tables on but
    // printAndLeave 1, so only adisyon disappears.
    struct Case
    {
        const char *mode, *deptKey, *printAndLeave, *adisyonKey;
        bool table, siparis, adisyon;
    } cases[] = {
        {"1", "0", "0", "1", true, true, true},
        {"2", "1", "0", "1", false, false, false},
        {"0", "1", "0", "1", true, true, true},
        {"0", "0", "0", "1", false, false, false},
        {"1", "0", "1", "1", true, true, false},
        {"1", "0", "0", "0", true, true, false},
    };
    for (const Case &c : cases) {
        // All four keys are rewritten for every case, so nothing carries over from the previous
        // row.
        db->WriteSetting("Adisyon", "Departmanlarda Secilen(0)/ZURO(1)/ZADU(2)/ Aktif", c.mode);
        db->WriteSetting("Adisyon", "01 Nolu Departmanda ZURO Aktif", c.deptKey);
        db->WriteSetting("Adisyon", "Adisyonu Yazdirip Masaya Birak", c.printAndLeave);
        db->WriteSetting("Gorunum", "Adisyon Tusu Gorunsun", c.adisyonKey);
        ASSERT_TRUE(logic->DepAyarlari(0));
        EXPECT_EQ(login.tableMode, c.table) << c.mode << c.deptKey;
        EXPECT_EQ(logic->siparisVisible(), c.siparis) << c.mode << c.deptKey;
        EXPECT_EQ(logic->adisyonVisible(), c.adisyon) << c.mode << c.printAndLeave << c.adisyonKey;
    }
}

TEST_P(MainScreenTest, ScreenSettingsReadTheirKeysAndSurviveNonsense)
{
    db->WriteSetting("Menu", "Menu Kolon Sayıs", "7");
    // Text that is not a number falls back to the default, 5 rows, instead of becoming 0.
    db->WriteSetting("Menu", "Menu Satir Sayıs", "abc");
    db->WriteSetting("Gorunum", "Ana Ekran Adisyon Genislik", "320");
    db->WriteSetting("Adisyon", "01 Nolu Departmanda Urun Fiyati Elle Girilebilsin", "1");
    db->WriteSetting("Entegrasyon", "Entegrasyon Departmana Gore", "1");
    db->WriteSetting("Entegrasyon", "01 Nolu Departman Otel/Restoran/Uye (0/1/2)", "0");
    const ScreenSettings s = readScreenSettings(*db, "01");
    EXPECT_EQ(s.productColumns, 7);
    EXPECT_EQ(s.productRows, 5);
    EXPECT_EQ(s.leftWidth, 320);
    EXPECT_TRUE(s.priceEditable);
    EXPECT_EQ(s.integrationMode, 0);
    EXPECT_EQ(s.araHesapCaption, "&Sipariş");
    // The price key carries the department number, so the value written for 01 leaves 02 at its
    // default.
    EXPECT_EQ(readScreenSettings(*db, "02").priceEditable, false);
}

TEST_P(MainScreenTest, GroupsStartWithThePseudoGroupsAndHoldOnlyActiveGroupsWithProducts)
{
    group("10", "Tatlılar");
    group("20", "Içecekler");
    group("30", "Pasif", 0);
    group("40", "Boş");
    group("50", "Hammadde");
    // NULL counts as active: this group is listed below, while "Pasif" with its 0 is not.
    group("60", "Aktif Boş Değer", QVariant());
    product(1, "Baklava", "10", 50, "1");
    product(2, "Kola", "20", 20, "2");
    product(3, "X", "30", 1);
    // The group's only product is a raw material, so the group counts as empty and stays hidden.
    product(4, "Un", "50", 1, "1", 0, "Hammadde");
    product(5, "Su", "60", 5, "2");
    ASSERT_TRUE(logic->DepAyarlari(0));
    EXPECT_EQ(names(logic->groups()), QStringList({" HIZLI LISTE", " HEPSI", "Aktif Boş Değer", "Içecekler", "Tatlılar"}));
    EXPECT_EQ(logic->groups()[0].code, "-99");
    EXPECT_EQ(logic->groups()[1].code, "-98");
    // The argument filters on POSTURU: only Kola and Su have type 2, so Tatlılar drops out. With 0
    // all types count.
    EXPECT_EQ(names(logic->readGroups(2)), QStringList({" HIZLI LISTE", " HEPSI", "Aktif Boş Değer", "Içecekler"}));

    db->WriteSetting("Menu", "Urun Gruplari Koduna Gore Gelsin", "1");
    // Sorted by code the order is 10, 20, 60, the reverse of the order by name above.
    EXPECT_EQ(names(logic->readGroups(0)), QStringList({" HIZLI LISTE", " HEPSI", "Tatlılar", "Içecekler", "Aktif Boş Değer"}));

    db->WriteSetting("Adisyon", "Urunler Satildigi Departmanlara Gore Gelsin", "1");
    // SDEPART holds codes with a comma on both sides. The other products have an empty list and
    // lose their groups once the setting is on.
    db->exec("UPDATE STOK SET SDEPART = ',01,' WHERE STOKID = 2");
    EXPECT_EQ(names(logic->readGroups(0)), QStringList({" HIZLI LISTE", " HEPSI", "Içecekler"}));

    // Groups by department price: no pseudo-groups.
    db->WriteSetting("Adisyon", "Urunler Urun Fiyata Göre Gelsin", "1");
    db->WriteSetting("Adisyon", "Urunler Sadece Fiyat Tanımlanan Departmanlara Gore Gelsin", "1");
    db->exec("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT) VALUES (1, '01', 55)");
    // Product 1 has an empty SDEPART, yet its group returns: in this mode the price row for 01
    // decides.
    EXPECT_EQ(names(logic->readGroups(0)), QStringList({"Tatlılar"}));
}

TEST_P(MainScreenTest, ProductsOfQuickListAllAndGroupWithTheirButtonPrice)
{
    group("10", "Tatlılar");
    group("20", "İçecekler");
    product(1, "Sütlaç", "10", 12.5, "1", 1);
    product(2, "Baklava", "10", 50, "1");
    product(3, "Kola", "20", 3, "2", 1, "Mamul", "", "USD");
    // Marked for the quick list, but as a raw material it must not appear in any of the lists
    // below.
    product(4, "Un", "10", 1, "1", 1, "Hammadde");
    EXPECT_EQ(names(logic->products("-99", 0)), QStringList({"Kola", "Sütlaç"}));
    EXPECT_EQ(names(logic->products("-98", 0)), QStringList({"Baklava", "Kola", "Sütlaç"}));
    EXPECT_EQ(names(logic->products("10", 0)), QStringList({"Baklava", "Sütlaç"}));
    EXPECT_EQ(names(logic->products("-98", 2)), QStringList({"Kola"}));
    const QList<MenuProduct> all = logic->products("-98", 0);
    // Sorted by name, index 2 is Sütlaç. Its 12.5 is shown with a decimal comma and no padding
    // zero, and an empty currency reads as TL.
    EXPECT_EQ(all[2].priceText, "12,5 TL");
    EXPECT_EQ(all[1].priceText, "3 USD");

    // Department prices replace the list price and currency where they exist.
    db->WriteSetting("Fiyat", "Departmanlarda Farklı Fiyat Uygula", "1");
    db->exec("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT, DOVIZK) VALUES (2, '01', 55.75, '')");
    // A price for department 02 must not affect 01, so Sütlaç keeps its list price of 12,5 TL
    // below.
    db->exec("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT, DOVIZK) VALUES (1, '02', 99, 'EUR')");
    const QList<MenuProduct> priced = logic->products("10", 0);
    EXPECT_EQ(priced[0].priceText, "55,75 TL");
    EXPECT_DOUBLE_EQ(priced[0].price, 55.75);
    EXPECT_EQ(priced[1].priceText, "12,5 TL");

    db->WriteSetting("Adisyon", "Urunler Sadece Fiyat Tanımlanalan Departmanlara Gore Gelsin", "1");
    EXPECT_EQ(names(logic->products("-98", 0)), QStringList({"Baklava"}));

    // Searches the list read earlier, where Kola is at index 1, and ignores case; -1 means no
    // match.
    EXPECT_EQ(MainScreenLogic::findByPrefix(all, "kO"), 1);
    EXPECT_EQ(MainScreenLogic::findByPrefix(all, "z"), -1);
}

TEST_P(MainScreenTest, MenuListsOfAnOlderStokTableRepairItAndOpen)
{
    // A STOK and STOKGRUP of an older database lack columns the menu reads: the lists
    // add them and open, without an error for the staff.
    group("10", "Tatlılar");
    product(1, "Sütlaç", "10", 12.5);
    db->exec("ALTER TABLE STOK DROP COLUMN ACKZORUNLU");
    db->exec("ALTER TABLE STOKGRUP DROP COLUMN POSAKTIF");
    // The group was saved before the column was dropped and must still count as active after the
    // column is added back.
    EXPECT_EQ(names(logic->readGroups(0)), QStringList({" HIZLI LISTE", " HEPSI", "Tatlılar"}));
    EXPECT_EQ(names(logic->products("10", 0)), QStringList({"Sütlaç"}));
    EXPECT_TRUE(TableColumns(*db, "STOK").contains("ACKZORUNLU"));
    EXPECT_TRUE(TableColumns(*db, "STOKGRUP").contains("POSAKTIF"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(" | ").toStdString();
    // A list that still cannot open is reported, once the repair did not help.
    db->exec(engine() == Engine::PostgreSQL ? "DROP TABLE STOKGRUP CASCADE"
                                            : "DROP TABLE STOKGRUP");
    // The two pseudo-groups do not come from the table, so they remain even when the query fails.
    EXPECT_EQ(logic->readGroups(0).size(), 2);
    EXPECT_FALSE(ui.texts("error").isEmpty());
}

TEST_P(MainScreenTest, ProductCodeTypedIntoTheGridFindsSoldProductsOnly)
{
    product(1, "Kola", "20", 25);
    product(2, "Un", "20", 3, "1", 0, "Hammadde");
    // No STOKGRUP row exists here, so the lookup works from STOK alone; case and outer spaces are
    // ignored.
    EXPECT_EQ(logic->productIdByCode("k1"), std::optional<qint64>(1));
    EXPECT_EQ(logic->productIdByCode(" K1 "), std::optional<qint64>(1));
    EXPECT_EQ(logic->productIdByCode("K2"), std::nullopt) << "not a product that is sold";
    EXPECT_EQ(logic->productIdByCode("K9"), std::nullopt);
    EXPECT_EQ(logic->productIdByCode(""), std::nullopt);
}

TEST_P(MainScreenTest, WaiterPageListsPlainWaitersAndTheirDepartments)
{
    db->exec("INSERT INTO GARSON (GKODU, GADI, GYETKI, DEPKODU) VALUES ('G1', 'Ali', '', '01,02')");
    // A NULL GYETKI means a plain waiter just as an empty one does; only S1, with SEF, is left
    // out.
    db->exec("INSERT INTO GARSON (GKODU, GADI, GYETKI, DEPKODU) VALUES ('G2', 'Berk', NULL, '03')");
    db->exec("INSERT INTO GARSON (GKODU, GADI, GYETKI, DEPKODU) VALUES ('S1', 'Şef', 'SEF', '')");
    QString msg;
    QList<WaiterEntry> w = logic->waiters(&msg);
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0].name, "Ali");
    EXPECT_TRUE(msg.isEmpty());

    db->WriteSetting("Garson", "Garsonları Sadece Çalıştıkları Deparmanda Göster", "1");
    w = logic->waiters(&msg);
    ASSERT_EQ(w.size(), 1);
    // DEPKODU is a comma-separated list, so G1 with '01,02' works in 01 and G2 with '03' does not.
    EXPECT_EQ(w[0].code, "G1");
    login.department = "09";
    EXPECT_TRUE(logic->waiters(&msg).isEmpty());
    // The message is filled when the department filter leaves nobody to show.
    EXPECT_EQ(msg, "SEF olanlar Görünmüyor ; Sadece Çalıştıkları Departmanda Görünüyor");

    // Still in department 09: an empty list allows every department, while "01,02" does not
    // contain 09.
    EXPECT_TRUE(logic->mayWorkHere(""));
    EXPECT_FALSE(logic->mayWorkHere("01,02"));
}

TEST_P(MainScreenTest, DepartmentStripFromTheTerminalListOrBarDepartments)
{
    db->exec("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('01', 'Restoran', 'B')");
    db->exec("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('02', 'Bar', 'B')");
    db->exec("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('03', 'Depo', 'D')");
    QList<DepartmentEntry> d = logic->departmentStrip();
    ASSERT_EQ(d.size(), 2);
    // Without a terminal list the TUR 'B' departments are shown by name, so Bar comes before
    // Restoran despite its higher code.
    EXPECT_EQ(d[0].name, "Bar");
    // The section is the computer name, so each terminal has its own list, separated by
    // semicolons. It replaces the TUR filter: Depo appears although its type is 'D'.
    db->WriteSetting(db->host().computerName, "POS un Calısabildigi Departmanlar", "01;03");
    d = logic->departmentStrip();
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].name, "Depo");
    // Choosing a department strips spaces from the code, as DepAyarlari does, and updates the
    // shared session.
    logic->chooseDepartment({" 0 3", "Depo"});
    EXPECT_EQ(login.department, "03");
    EXPECT_EQ(login.departmentName, "Depo");
}

TEST_P(MainScreenTest, UndefinedIncomeGroupWarningNamesTheProducts)
{
    product(1, "Çay", "10", 5);
    EXPECT_TRUE(logic->undefinedIncomeGroupWarning().isEmpty());
    db->exec("UPDATE STOK SET GGRUP = NULL WHERE STOKID = 1");
    product(2, "Ayran", "10", 5);
    db->exec("UPDATE STOK SET GGRUP = '' WHERE STOKID = 2");
    // NULL and an empty string both count as undefined. The names follow the count in alphabetical
    // order, so Ayran precedes Çay despite its higher id.
    EXPECT_EQ(logic->undefinedIncomeGroupWarning(), "Gelir Grubu Tanımsız Urunler Var Adet :2 Ayran Çay");
}

// TEST_P only defines test patterns; they run once the suite is instantiated with its parameters.
ZADU_DB_TEST_SUITE(MainScreenTest);

} // namespace
