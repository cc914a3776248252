/*
 * Tests who may see and use a screen, decided by rows of USERD and a numeric level. ScreenRights
 * looks for rows whose subject code and folded form name match: if there are some, their flags
 * decide, and if there are none, the level does. On the same basis it fills the button and menu
 * lists, lets the openers refuse with a message, and serves the guard for menu reports. The tests
 * write rows with add() and settings through db, then read the results and the messages collected
 * in ui. The custom refusal text must be written before ScreenRights is built, because a later
 * change is not seen.
 */
#include "db/errors.h"
#include "login/formrights.h"
#include "login/passwords.h"
#include "login/reportguard.h"
#include "support/dbtest.h"

#include <QDir>
#include <QFile>

using namespace zadu;
using namespace zadu::test;

namespace {
// One USERD row as the tests write it. The flags are ints and not bools, because the stored values
// -1 and 2 have a meaning of their own in the tests.
struct Row
{
    const char *kodu;
    QString form;
    // LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR
    std::array<int, 9> r;
};
} // namespace

class FormRightsTest : public DbTest
{
protected:
    void add(const Row &row)
    {
        // The flags are bound by position, so the order of r must stay that of the column list.
        // DETAY comes before RAPOR here, while the button and menu lists have RAPOR first.
        db->exec("INSERT INTO USERD (KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY, RAPOR) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {row.kodu, row.form, row.r[0], row.r[1], row.r[2], row.r[3], row.r[4], row.r[5], row.r[6],
                  row.r[7], row.r[8]});
    }
};

TEST(FormKey, FoldsTheTwelveTurkishLettersThenUpperCasesAToZ)
{
    // Both the dotted capital and the dotless small letter fold to a plain I, so the result does
    // not depend on the language of the system.
    EXPECT_EQ(FormKey(QStringLiteral("ÇçĞğİıÖöŞşÜü")), QStringLiteral("CCGGIIOOSSUU"));
    EXPECT_EQ(FormKey(QStringLiteral("Ödeme Tahsilat Planı")), QStringLiteral("ODEME TAHSILAT PLANI"));
    // Other letters are left alone: no locale upper-casing.
    EXPECT_EQ(FormKey(QStringLiteral("café ß-1")), QStringLiteral("CAFé ß-1"));
}

TEST_P(FormRightsTest, CaptionMatchesRowsWrittenInCapitalsOrWithoutTurkishLetters)
{
    ScreenRights rights(*db);
    const QString caption = QStringLiteral("Ödeme Tahsilat Planı");
    // The three spellings and the caption all fold to ODEME TAHSILAT PLANI, which is why each row
    // is found although none is written like the caption.
    const QString forms[] = {QStringLiteral("ÖDEME TAHSİLAT PLANI"), QStringLiteral("ODEME TAHSILAT PLANI"),
                             QStringLiteral("ödeme tahsilat planı")};
    for (const QString &form : forms) {
        // Leaves just the row under test. Matching rows add up, so a row from the previous
        // spelling could hide one that is no longer found.
        db->exec("DELETE FROM USERD");
        add({"KASA", form, {0, 1, 1, 1, 1, 1, 1, 1, 1}});
        // The row refuses the list right whatever the level.
        EXPECT_FALSE(rights.HasListRight("KASA", caption, 7)) << form.toStdString();
        // The opposite check: the row has YENILE 1, which grants the right even at level 0.
        EXPECT_TRUE(rights.HasRefreshRight("KASA", caption, 0)) << form.toStdString();
    }
    // Another screen has no row: the level decides.
    EXPECT_TRUE(rights.HasListRight("KASA", QStringLiteral("Stok Kartları"), 1));
    // Each check reports itself in the status line, so the last text names the screen asked for
    // just above.
    EXPECT_EQ(ui.texts("status").last(),
              QStringLiteral("KASA İçin Stok Kartları Formunda Listeleme Yetkisi Kontrol Edildi"));
}

// Listing starts at level 1, refreshing and selecting at level 3. Levels 2 and 3 are both in the
// table to pin that step.
TEST_P(FormRightsTest, WithoutARowTheLevelDecides)
{
    ScreenRights rights(*db);
    struct Case
    {
        int level;
        bool list, refresh, select;
    } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, false, false},
                 {3, true, true, true},    {7, true, true, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(rights.HasListRight("G1", "Ekran", c.level), c.list) << c.level;
        EXPECT_EQ(rights.HasRefreshRight("G1", "Ekran", c.level), c.refresh) << c.level;
        EXPECT_EQ(rights.HasSelectRight("G1", "Ekran", c.level), c.select) << c.level;
    }
}

TEST_P(FormRightsTest, RowsGrantWithOneOrMinusOneAndAnyMatchingRowGrants)
{
    ScreenRights rights(*db);
    // -1 counts as true just like 1. This row gives G1 the select right and the next one the list
    // right: the flags of matching rows are joined, so neither row's zeros take away what the
    // other grants.
    add({"G1", "Ekran", {0, 0, 0, 0, -1, 0, 0, 0, 0}});
    add({"G1", "EKRAN", {1, 0, 0, 0, 0, 0, 0, 0, 0}}); // a second terminal's duplicate
    add({"G2", "Ekran", {2, 0, 0, 0, 0, 0, 0, 0, 0}}); // 2 is not a form of true
    EXPECT_TRUE(rights.HasSelectRight("G1", "Ekran", 0));
    EXPECT_TRUE(rights.HasListRight("G1", "Ekran", 0));
    EXPECT_TRUE(rights.HasListRight("g1", "Ekran", 0)); // codes compare without case
    // Level 7 does not help G2: its row matches, so the level is not asked, and the value 2 grants
    // nothing.
    EXPECT_FALSE(rights.HasListRight("G2", "Ekran", 7));
    add({"", "Ekran", {1, 1, 1, 1, 1, 1, 1, 1, 1}});
    // Both other ways in are open here, a matching row full of ones and level 7, so the refusal
    // can come only from the empty code.
    EXPECT_FALSE(rights.HasListRight("", "Ekran", 7)); // an empty subject gets nothing
}

// The buttons have their own thresholds, which differ from the single checks: at level 2 picking
// is allowed here while HasSelectRight still refuses, and at level 1 the list button is off while
// HasListRight grants. Delete comes last, at level 4.
TEST_P(FormRightsTest, ActionsAndMenuFollowLevelWithoutRows)
{
    ScreenRights rights(*db);
    // Level 2: add, pick, copy, print, list and detail; no change, no delete; all menus.
    FormRights fr = rights.ApplyFormRights("G1", "Ekran", 2, 4);
    const std::array<bool, 8> level2 = {true, false, false, true, true, true, true, true};
    EXPECT_EQ(fr.actions, level2);
    EXPECT_EQ(fr.menu, QList<bool>({true, true, true, true}));
    EXPECT_EQ(ui.texts("status").last(), QStringLiteral("User : G1    Form : Ekran  ve  Ekran Menu "));

    struct Case
    {
        int level;
        std::array<bool, 8> actions;
        bool menu;
    } cases[] = {{1, {false, false, false, false, false, false, false, false}, false},
                 {3, {true, true, false, true, true, true, true, true}, true},
                 {4, {true, true, true, true, true, true, true, true}, true}};
    for (const auto &c : cases) {
        fr = rights.ApplyFormRights("G1", "Ekran", c.level, 1);
        EXPECT_EQ(fr.actions, c.actions) << c.level;
        EXPECT_EQ(fr.menu.value(0), c.menu) << c.level;
    }
}

TEST_P(FormRightsTest, ActionsFollowTheRowAndMenuItemsFromTheTenthFollowRapor)
{
    ScreenRights rights(*db);
    //                       LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR
    add({"G1", "Ekran", {1, 1, 0, 0, 1, 0, 1, 0, 1}});
    // The menu has a row of its own, found under the caption followed by " Menu". The buttons
    // therefore follow the row above and the menu items this one.
    add({"G1", "EKRAN MENU", {1, 0, 1, 0, 1, 0, 1, 0, 1}});
    const FormRights fr = rights.ApplyFormRights("G1", "Ekran", 0, 12);
    // &Ekle &Yenile &Sil Se&ç Ç&oğalt Ya&zdır &Listele(RAPOR) &Detay
    const std::array<bool, 8> actions = {true, false, false, true, false, true, true, false};
    EXPECT_EQ(fr.actions, actions);
    // LISTE EKLE YENILE SIL SEC COGALT YAZDIR RAPOR DETAY, then RAPOR for 10..12.
    EXPECT_EQ(fr.menu, QList<bool>({true, false, true, false, true, false, true, true, false, true, true, true}));

    db->exec("UPDATE USERD SET RAPOR = 0 WHERE FORM = ?", {"EKRAN MENU"});
    // Level 7 changes nothing while the menu row exists. mid(9) starts at the tenth item, the
    // first one that repeats RAPOR.
    const FormRights noReports = rights.ApplyFormRights("G1", "Ekran", 7, 12);
    EXPECT_EQ(noReports.menu.mid(9), QList<bool>({false, false, false}));
}

TEST_P(FormRightsTest, OpenersCheckTheirRightAndShowTheirRefusal)
{
    add({"G1", "Ekran", {0, 0, 0, 0, 0, 0, 0, 0, 0}});
    ScreenRights rights(*db);
    // In mode 0 the list right decides, and the row refuses it in spite of level 7. The two
    // openers word their refusals differently: this one is written without Turkish letters,
    // MayOpenForm's with them.
    EXPECT_FALSE(rights.MayShowFormModal(ScreenKind::ListScreen, 0, "G1", "Ekran", 7));
    EXPECT_EQ(ui.texts("info").last(), QStringLiteral("G1 Kodlu Grup veya Kullanicinin Ekran Formunu Acma Yetkisi Yok"));
    EXPECT_FALSE(rights.MayOpenForm(ScreenKind::ListScreen, 1, "G1", "Ekran", 7));
    EXPECT_EQ(ui.texts("info").last(), QStringLiteral("G1 Kodlu Grup veya Kullanıcının Ekran Formunu Açma Yetkisi Yok"));
    // Login and OtherWindow are let through although the row is full of zeros and the level is 0.
    EXPECT_TRUE(rights.MayShowFormModal(ScreenKind::Login, 0, "G1", "Ekran", 0));
    EXPECT_TRUE(rights.MayShowFormModal(ScreenKind::OtherWindow, 0, "G1", "Ekran", 0));

    // Mode other than 0 falls back to the pick right.
    db->exec("UPDATE USERD SET SEC = 1");
    EXPECT_TRUE(rights.MayOpenForm(ScreenKind::ListScreen, 1, "G1", "Ekran", 0));
    // The same row still has LISTE 0, so mode 0 stays refused after SEC was set; the two modes
    // read different flags.
    EXPECT_FALSE(rights.MayOpenForm(ScreenKind::ListScreen, 0, "G1", "Ekran", 7));

    // Level 1 without rows: list yes, change no.
    EXPECT_TRUE(rights.MayPickFromForm(ScreenKind::ListScreen, "G2", "Ekran", 1));
    EXPECT_FALSE(rights.MayPickFromForm(ScreenKind::FormScreen, "G2", "Ekran", 1));
    EXPECT_FALSE(rights.MayOpenTableList("STOK", "G2", 0));
    EXPECT_EQ(ui.texts("info").last(), QStringLiteral("G2 Kodlu Grup veya Kullanıcının STOK Listesi Formunu Açma Yetkisi Yok"));
}

TEST_P(FormRightsTest, CustomRefusalTextIsReadOnceAndNotUsedByTheTableList)
{
    db->WriteSetting("Sistem", "Ozel Yetkiniz Yok Mesajı", "Yetkiniz yok, müdüre başvurun");
    ScreenRights rights(*db);
    // Written after rights was built but before its first refusal. The old text is still shown, so
    // it was not read at the moment of refusing.
    db->WriteSetting("Sistem", "Ozel Yetkiniz Yok Mesajı", "Değişti");
    EXPECT_FALSE(rights.MayShowFormModal(ScreenKind::FormScreen, 1, "G1", "Ekran", 0));
    EXPECT_EQ(ui.texts("info").last(), QStringLiteral("Yetkiniz yok, müdüre başvurun"));
    EXPECT_FALSE(rights.MayOpenTableList("STOK", "G1", 0));
    EXPECT_EQ(ui.texts("info").last(), QStringLiteral("G1 Kodlu Grup veya Kullanıcının STOK Listesi Formunu Açma Yetkisi Yok"));
}

TEST_P(FormRightsTest, RecordFormNameKeepsEachCaptionOnceInOrder)
{
    const QString path = db->homePath("Users.Cfg");
    {
        ScreenRights off(*db);
        // Called for its side effect only: without the setting, a check must not create the file.
        off.HasListRight("G1", "Birinci", 7);
        EXPECT_FALSE(QFile::exists(path));
    }
    db->WriteSetting("Sistem", "Form Adı Kaydet Modu", "1");
    ScreenRights rights(*db);
    for (const char *c : {"Birinci", "İkinci Ekran", "Birinci", "Üçüncü"})
        rights.HasListRight("G1", QString::fromUtf8(c), 7);
    // An opener records captions too, and one already noted by HasListRight is not written again.
    // The file keeps the order of first use, one UTF-8 caption per line.
    rights.MayShowFormModal(ScreenKind::FormScreen, 1, "G1", QStringLiteral("İkinci Ekran"), 7);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Birinci\nİkinci Ekran\nÜçüncü\n"));
}

TEST_P(FormRightsTest, MenuReportNeedsTheListRightWhenAskedThenThePasswordThenItsFile)
{
    // The trailing slash matters, as the expected messages join folder and file name directly.
    const QString folder = home.path() + QStringLiteral("/Raporlar/");
    QDir().mkpath(folder);
    QFile f(folder + "Satis.rpt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    add({"KASA", "Satis.rpt", {0, 1, 1, 1, 1, 1, 1, 1, 1}});
    ScreenRights rights(*db);
    // Tells a stop from a quiet refusal: a thrown OperationStopped gives its message, while a
    // plain true or false gives an empty string.
    auto stopped = [&](const QString &report) {
        try {
            GuardMenuReport(*db, rights, "KASA", 7, report, folder);
        } catch (const OperationStopped &e) {
            return e.message();
        }
        return QString();
    };
    // The list right counts only while the setting asks for it.
    EXPECT_TRUE(GuardMenuReport(*db, rights, "KASA", 7, "Satis.rpt", folder));
    db->WriteSetting("Raporlar", "Menudeki Raporlar Liste Yetkisi Ile Sinirli", "1");
    // KASA's row has LISTE 0. The same call passed before the setting was written, so the row
    // alone does not block a report.
    EXPECT_EQ(stopped("Satis.rpt"), QStringLiteral("Satis.rpt raporunu almaya yetkili degilsiniz."));
    EXPECT_TRUE(GuardMenuReport(*db, rights, "BAR", 1, "Satis.rpt", folder)); // no row: level 1 may list

    // The named password is asked once it is set; a wrong one refuses quietly.
    StorePassword(*db, "Sistem", QStringLiteral("Raporlama Şifresi"), "rapor");
    ui.answers = {QStringLiteral("yanlis")};
    EXPECT_FALSE(GuardMenuReport(*db, rights, "BAR", 1, "Satis.rpt", folder));
    EXPECT_TRUE(ui.saw(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    ui.answers = {QStringLiteral("rapor")};
    EXPECT_TRUE(GuardMenuReport(*db, rights, "BAR", 1, "Satis.rpt", folder));

    // A missing file, or a name that leaves the folder, stops with the folder and name.
    db->WriteSetting("Raporlar", "Menudeki Raporlar Liste Yetkisi Ile Sinirli", "0");
    // The password is asked before the file is looked for, so even a report that does not exist
    // needs a right answer first.
    ui.answers = {QStringLiteral("rapor")};
    EXPECT_EQ(stopped("Yok.rpt"), folder + QStringLiteral("Yok.rpt Dosyası Bulunamadı"));
    ui.answers = {QStringLiteral("rapor")};
    // This path leads back to the existing Satis.rpt, so it is the form of the name that is
    // refused, not a missing file.
    EXPECT_EQ(stopped("../Raporlar/Satis.rpt"), folder + QStringLiteral("../Raporlar/Satis.rpt Dosyası Bulunamadı"));
}

// The commas at both ends make a search for a whole code possible: "0" is not found in ",01,02,"
// although the character occurs there. An empty list is an empty string without commas, and
// ItemCode takes the text up to the first space.
TEST(CodeList, CommaFramedCodes)
{
    EXPECT_EQ(MakeCodeList({"01", "02"}), QStringLiteral(",01,02,"));
    EXPECT_EQ(MakeCodeList({}), QString());
    EXPECT_EQ(CodeListCodes(",01,02,"), QStringList({"01", "02"}));
    EXPECT_TRUE(CodeListContains(",01,02,", "02"));
    EXPECT_FALSE(CodeListContains(",01,02,", "0"));
    EXPECT_FALSE(CodeListContains("", ""));
    EXPECT_EQ(ItemCode("01 MERKEZ SUBE"), QStringLiteral("01"));
    EXPECT_EQ(ItemCode("01"), QStringLiteral("01"));
}

ZADU_DB_TEST_SUITE(FormRightsTest);
