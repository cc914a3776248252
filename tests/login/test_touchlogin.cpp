/*
 * Tests the login of a touch terminal against a real test database, and the rights, passwords,
 * date change and closing that build on it. A login runs from begin(), which clears the previous
 * one, through checkWaiter() to confirm(), which checks the password again and fills the session
 * and the gateway's identity. The rights tests skip that path and set the session's waiter group
 * directly. Dialogs are played by `ui`: a test queues the answers first, the code under test takes
 * them in order, and the texts shown are checked afterwards.
 */
#include "db/secrets.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/touchlogin.h"
#include "login/waiters.h"
#include "support/dbtest.h"
#include "db/ddset.h"

#include <QFile>

using namespace zadu;
using namespace zadu::test;

// Adds departments and helpers for waiters to the database fixture. Each test runs against `db`
// with its own `session`.
class LoginTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp() can return without a database, and its return does not stop this
        // function.
        if (!db)
            return;
        // A terminal without settings offers only 1, 10 and 11: the kitchen differs in TUR and
        // KAPALI in ISLEMTURU. The codes 10 and 11 contain "1" as text, which catches lookups by
        // containment.
        for (const auto &d : {std::tuple{"1", "RESTORAN", "B", 1}, std::tuple{"10", "BAR", "B", 1},
                              std::tuple{"11", "TERAS", "B", 1}, std::tuple{"2", "MUTFAK", "M", 1},
                              std::tuple{"3", "KAPALI", "B", 0}})
            db->exec("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES (?, ?, ?, ?)",
                     {std::get<0>(d), std::get<1>(d), std::get<2>(d), std::get<3>(d)});
    }
    // With `hashed` false the secret is stored as plain text, the old form of the column. An
    // invalid `pos`, the default, leaves POS empty in the row, which is not the same as 0.
    void addWaiter(const QString &code, const QString &name, const QString &secret, const QString &authority,
                   int group, const QString &deps = {}, bool hashed = true, QVariant pos = {})
    {
        db->exec("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID, DEPKODU, POS) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {code, name, hashed ? HashSecret(*db, secret) : secret, authority, group, deps, pos});
    }
    QString storedSecret(const QString &code)
    {
        return db->value("SELECT GSIFRE FROM GARSON WHERE GKODU = ?", {code}).toString();
    }
    QStringList codes(const QList<Department> &ds)
    {
        QStringList out;
        for (const auto &d : ds)
            out << d.code;
        return out;
    }
    Session session;
};

TEST_P(LoginTest, PasswordOrCardFindsTheWaiterInOneLookupAndSetsTheLoginValues)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3);
    addWaiter("W2", "MEHMET", "XY0123456789", "10", 4); // a card number
    TouchLogin login(*db, session);
    login.begin();
    EXPECT_EQ(login.terminalDepartmentList(), QStringLiteral("1,10,11"));
    // Without a setting the automatic department is 1, the first of the terminal's list.
    EXPECT_EQ(login.automaticDepartment(), QStringLiteral("1"));

    const qint64 before = db->statementCount();
    EXPECT_TRUE(login.checkWaiter("4711"));
    EXPECT_EQ(login.message(), QStringLiteral("Kartınız Onaylandı. Departman Seçiniz...."));
    EXPECT_EQ(codes(login.departments()), QStringList({"1", "10", "11"}));
    EXPECT_EQ(login.presetDepartment(), QStringLiteral("1"));
    // Holds because a department is preset and the session does not ask for a manual choice.
    EXPECT_TRUE(login.confirmsAtOnce());
    EXPECT_LT(db->statementCount() - before, 12); // no scan of all waiters

    ASSERT_EQ(login.confirm("4711", "1"), TouchLogin::Outcome::LoggedIn);
    EXPECT_EQ(session.department, "1");
    EXPECT_EQ(session.departmentName, "RESTORAN");
    EXPECT_EQ(session.waiter, "W1");
    EXPECT_EQ(session.cashier, "W1");
    EXPECT_EQ(session.waiterGroup, "3");
    EXPECT_EQ(session.userName, QStringLiteral("AYŞE"));
    // Without a USER row the level is the waiter's own authority, "7".
    EXPECT_EQ(session.rightsLevel, 7); // no USER row
    EXPECT_TRUE(session.mainMenuVisible());
    EXPECT_EQ(db->identity().auditUser, QStringLiteral("AYŞE (") + db->host().computerName + ")");

    // The card logs in the same way; authority "10" is below "5" as text.
    login.begin();
    // begin() has emptied the waiter of the first login and put the group back to "0", so nothing
    // of AYŞE is left when the card is read.
    EXPECT_TRUE(session.waiter.isEmpty());
    EXPECT_EQ(session.waiterGroup, "0");
    EXPECT_TRUE(login.checkWaiter("XY0123456789"));
    ASSERT_EQ(login.confirm("XY0123456789", "10"), TouchLogin::Outcome::LoggedIn);
    EXPECT_EQ(session.waiter, "W2");
    EXPECT_FALSE(session.mainMenuVisible());
    // Nothing stored in the clear.
    EXPECT_TRUE(storedSecret("W2").startsWith("h1$"));
}

TEST_P(LoginTest, WrongPasswordIsRefusedAndChangesNothing)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3);
    TouchLogin login(*db, session);
    login.begin();
    EXPECT_FALSE(login.checkWaiter("4712"));
    EXPECT_EQ(login.message(), QStringLiteral("Kart Onaylanmadı..."));
    EXPECT_TRUE(login.departments().isEmpty());
    // confirm() looks the password up itself and does not rely on an earlier checkWaiter() having
    // accepted it.
    EXPECT_EQ(login.confirm("4712", "1"), TouchLogin::Outcome::Refused);
    EXPECT_EQ(login.message(), QStringLiteral("Kart Onaylanmadı..."));
    EXPECT_FALSE(session.loggedIn());
    EXPECT_FALSE(login.checkWaiter(""));
    // The stored hash itself typed in is not the password.
    EXPECT_FALSE(login.checkWaiter(storedSecret("W1")));
}

TEST_P(LoginTest, OldPlainValueIsAcceptedOnceAndReplacedByItsHash)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3, {}, false);
    EXPECT_EQ(storedSecret("W1"), "4711");
    TouchLogin login(*db, session);
    login.begin();
    ASSERT_TRUE(login.checkWaiter("4711"));
    // The same secret gives the same hash within one database. The waiter can therefore be found
    // by comparing hashes in one lookup, and this comparison depends on it too.
    EXPECT_EQ(storedSecret("W1"), HashSecret(*db, "4711"));
    // From now on the hash is what matches.
    EXPECT_TRUE(login.checkWaiter("4711"));
    // Plain values are still accepted, so the typed text may be compared with the column as it
    // stands; a stored hash must not match in that way.
    EXPECT_FALSE(login.checkWaiter(HashSecret(*db, "4711")));
}

TEST_P(LoginTest, DepartmentsOfWaiterAndTerminalAreCodeListsNotTextContainment)
{
    struct Case
    {
        const char *name;
        // An empty text means that the setting is not written, except in the case named "empty
        // terminal setting", which writes both as empty.
        QString depKodu, terminalList, automatic;
        QStringList expected;
        QString preset;
    } cases[] = {
        {"all", "", "", "", {"1", "10", "11"}, "1"},
        // "1" must not open "10" and "11" to the waiter.
        {"waiter in 1", "1", "", "", {"1"}, "1"},
        {"waiter in 10,11", "10,11", "", "", {"10", "11"}, ""},
        {"terminal list", "", "11;2", "11", {"11", "2"}, "11"},
        {"both", "1, 11", "10,11", "10", {"11"}, ""},
        // An empty terminal list setting means every department, the kitchen included.
        {"empty terminal setting", "2", "", "", {"2"}, ""},
    };
    for (const auto &c : cases) {
        db->exec("DELETE FROM GARSON");
        // The settings are deleted behind the gateway's back, so its cache has to be cleared too,
        // or a case could see the terminal list of the one before.
        db->exec("DELETE FROM CONFIG WHERE SECTIONSTR = ?", {db->host().computerName});
        db->ClearSettingsCache();
        addWaiter("W1", "AYŞE", "4711", "7", 3, c.depKodu);
        const QString computer = db->host().computerName;
        if (!c.terminalList.isEmpty() || QString(c.name) == "empty terminal setting")
            db->WriteSetting(computer, "POS un Calısabildigi Departmanlar", c.terminalList);
        if (!c.automatic.isEmpty() || QString(c.name) == "empty terminal setting")
            db->WriteSetting(computer, "POS un Otomatik Acilan Departman Kodu", c.automatic);
        Session s;
        TouchLogin login(*db, s);
        login.begin();
        ASSERT_TRUE(login.checkWaiter("4711")) << c.name;
        // The result is what waiter and terminal have in common, in the terminal's order: "1, 11"
        // and "10,11" leave 11, and "11;2" gives 11 before 2. Commas, semicolons and spaces around
        // a code are all accepted.
        EXPECT_EQ(codes(login.departments()), c.expected) << c.name;
        // The automatic department is preset only when it is in that result. A waiter of 10 and 11
        // gets none, because the automatic one is 1, and in "both" the automatic 10 is not open to
        // the waiter.
        EXPECT_EQ(login.presetDepartment(), c.preset) << c.name;
    }
}

TEST_P(LoginTest, ConfirmChecksTheDepartmentAndTheFocusRules)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3, "10,11");
    // Written as empty, the setting switches the automatic department off; left unwritten, it
    // would fall back to 1.
    db->WriteSetting(db->host().computerName, "POS un Otomatik Acilan Departman Kodu", "");
    TouchLogin login(*db, session);
    login.begin();
    // The department is asked for before the password, so with both empty the focus goes to the
    // department.
    EXPECT_EQ(login.confirm("", ""), TouchLogin::Outcome::FocusDepartment);
    EXPECT_EQ(login.confirm("4711", ""), TouchLogin::Outcome::FocusDepartment); // no preset
    EXPECT_EQ(login.confirm("", "10"), TouchLogin::Outcome::FocusPassword);
    // The terminal serves department 1 but the waiter is limited to 10 and 11, so a correct
    // password is not enough.
    EXPECT_EQ(login.confirm("4711", "1"), TouchLogin::Outcome::Refused);
    EXPECT_EQ(login.message(), QStringLiteral("Bu terminalde geçersiz departman..."));
    EXPECT_FALSE(session.loggedIn());
    // A refusal leaves the login usable: the next confirm() succeeds without another begin().
    EXPECT_EQ(login.confirm("4711", "11"), TouchLogin::Outcome::LoggedIn);
    EXPECT_EQ(session.departmentName, "TERAS");
}

TEST_P(LoginTest, ManualDepartmentChoiceNeverConfirmsByItself)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3);
    // Set before begin(), which clears the last login but has to leave this choice alone.
    session.manualDepartmentChoice = true;
    TouchLogin login(*db, session);
    login.begin();
    ASSERT_TRUE(login.checkWaiter("4711"));
    // The department is still proposed; just the automatic confirmation is missing.
    EXPECT_EQ(login.presetDepartment(), "1");
    EXPECT_FALSE(login.confirmsAtOnce());
}

TEST_P(LoginTest, ReaderCharactersAreRemovedAndPosFlagIsHonoured)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3, {}, true, 0);
    addWaiter("W2", "ALİ", "5000", "7", 3, {}, true, QVariant());
    db->WriteTerminalSetting("Kart Okuyucu", " 1. Temizlenecek Karakter", ";");
    db->WriteTerminalSetting("Kart Okuyucu", " 2. Temizlenecek Karakter", "?");
    TouchLogin login(*db, session);
    login.begin();
    // Both configured characters are stripped before the lookup, so ";4711?" is looked up as
    // "4711". The waiter has POS 0 and still passes, as the setting that makes POS count is not on
    // yet.
    EXPECT_TRUE(login.checkWaiter(";4711?"));
    // Takes effect on the running login, without a new begin(). From here on POS 0 refuses the
    // waiter, while an empty POS counts as allowed.
    db->WriteSetting("Sistem", "Kullanici POS NORVA Yetkisine Bagli", "1");
    EXPECT_FALSE(login.checkWaiter("4711")); // POS 0
    EXPECT_TRUE(login.checkWaiter("5000"));  // POS empty
}

TEST_P(LoginTest, EmptyWaiterTableGetsTheStandardWaiterWithTheInstallationPassword)
{
    db->WriteSetting("Kurulum", "Ilk Garson Sifresi", "9876");
    TouchLogin login(*db, session);
    login.begin();
    ASSERT_TRUE(login.checkWaiter("9876"));
    EXPECT_EQ(login.waiter()->code, "GRS");
    EXPECT_EQ(login.waiter()->name, "STANDART GARSON");
    EXPECT_EQ(login.waiter()->authority, "7");
    EXPECT_NE(storedSecret("GRS"), "9876");
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM GARSON").toInt(), 1);
    // With a waiter in the table the check must not create another one, which the count below
    // shows.
    login.checkWaiter("9876");
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM GARSON").toInt(), 1);
    // The plain text is not kept once the waiter exists.
    EXPECT_EQ(db->ReadSetting("Kurulum", "Ilk Garson Sifresi", "x"), "");
}

TEST_P(LoginTest, WithoutAnInstallationPasswordAPersonChoosesTheFirstOne)
{
    struct Case
    {
        // The new password and its repetition, in the order they are asked for. An invalid
        // QVariant is a cancelled dialog, and an empty text is an answer that is not accepted as a
        // password.
        QVariantList answers;
        bool created;
    } cases[] = {
        {{QStringLiteral("2468"), QStringLiteral("2468")}, true},
        {{QStringLiteral("2468"), QStringLiteral("2469")}, false},
        {{QVariant()}, false},
        {{QStringLiteral("")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.value(0).toString().toStdString() + "/" + c.answers.value(1).toString().toStdString());
        db->exec("DELETE FROM GARSON");
        // Queued before the login starts, because the empty waiter table is what makes it ask.
        ui.answers = c.answers;
        TouchLogin login(*db, session);
        login.begin();
        // No built-in password: the one a person would guess never opens the terminal.
        EXPECT_EQ(login.checkWaiter("2468"), c.created);
        EXPECT_EQ(db->value("SELECT COUNT(*) FROM GARSON").toInt(), c.created ? 1 : 0);
        if (c.created)
            EXPECT_NE(storedSecret("GRS"), "2468");
        // In the refused cases the table is still empty and the next check may ask again; it must
        // find no answer left over.
        ui.answers.clear();
        EXPECT_FALSE(login.checkWaiter("1234"));
    }
    const QVariant kept = db->value("SELECT VALUESTR FROM CONFIG WHERE KEYNAME = 'Ilk Garson Sifresi'");
    EXPECT_TRUE(kept.toString().isEmpty());
}

TEST_P(LoginTest, RightsLevelAndAuditUserFollowTheirSettings)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3);
    // USER is a reserved word in SQL, so the dialect quotes it. The level 3 in this row takes
    // precedence over the waiter's authority 7.
    db->exec(QString("INSERT INTO %1 (KODU, ADI, YETKISI) VALUES (?, ?, ?)").arg(db->dialect().q("USER")), {"W1", "AYŞE", 3});
    db->WriteSetting("Log", "Database LogTut Aktif", "0");
    TouchLogin login(*db, session);
    login.begin();
    ASSERT_EQ(login.confirm("4711", "1"), TouchLogin::Outcome::LoggedIn);
    EXPECT_EQ(session.rightsLevel, 3);
    // With the database log switched off the login leaves the audit user empty instead of setting
    // name and computer.
    EXPECT_TRUE(db->identity().auditUser.isEmpty());
    // The login's identity reaches the gateway: the level for the trace, the branch
    // for the rows it stamps.
    EXPECT_EQ(db->identity().authorityLevel, 3);
    EXPECT_EQ(db->identity().branchId, "1");
    db->WriteSetting("Cari", "Default SubeId", "4");
    // The branch is taken from the settings at login, so the changed value needs a new login to
    // reach the gateway. Before the setting existed it was "1".
    TouchLogin again(*db, session);
    again.begin();
    ASSERT_EQ(again.confirm("4711", "1"), TouchLogin::Outcome::LoggedIn);
    EXPECT_EQ(db->identity().branchId, "4");
    TDDSet ds(*db, QStringLiteral("ADISYON"));
    ds.eSubeZorunlu = true;
    ASSERT_TRUE(ds.open());
    ds.insert();
    ds.setValue(QStringLiteral("FISCOUNTER"), 77);
    // A branch of 0 counts as not given, so post() replaces it with the login's branch 4.
    ds.setValue(QStringLiteral("SUBEID"), 0);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(db->value("SELECT SUBEID FROM ADISYON WHERE FISCOUNTER = 77").toInt(), 4);
    db->exec(QString("UPDATE %1 SET YETKISI = 0").arg(db->dialect().q("USER")));
    // A level of 0 in the USER row is treated like a missing row, and the waiter's authority 7
    // applies again.
    EXPECT_EQ(RightsLevelFor(*db, "W1"), 7);
}

// ---- operation rights --------------------------------------------------------------

class OperationRightTest : public LoginTest
{
protected:
    void TearDown() override
    {
        // The handler a test installs captures that test's local variables by reference. They are
        // gone by now, so it must not be reachable while the base class cleans up.
        ui.onOverride = {};
        LoginTest::TearDown();
    }
    // A missing row also reads as 0, so a test that must tell it from a refused right has to count
    // the rows.
    int right(int group, const QString &op)
    {
        return db->value("SELECT YETKIVAR FROM GARSONGRUPYETKI WHERE GGRUPID = ? AND ISLEMADI = ?", {group, op}).toInt();
    }
};

TEST_P(OperationRightTest, NewNameRegistersItselfAsAllowed)
{
    session.waiterGroup = "3";
    // The first question about an unknown operation inserts a row for the group with the right
    // granted. The second call finds that row and adds no other.
    EXPECT_TRUE(HasOperationRight(*db, session, "URUN IKRAM"));
    EXPECT_EQ(right(3, "URUN IKRAM"), 1);
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM GARSONGRUPYETKI").toInt(), 1);
    EXPECT_TRUE(HasOperationRight(*db, session, "URUN IKRAM"));
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM GARSONGRUPYETKI").toInt(), 1);
}

TEST_P(OperationRightTest, RefusedRightAsksForTheOverrideAndWritesTheAuditRow)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3);
    addWaiter("M1", "MÜDÜR", "9999", "9", 1);
    addWaiter("M2", "ŞEF", "9999", "9", 2); // same password, higher group decides
    db->exec("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (3, 'URUN IKRAM', 0)");
    db->exec("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (1, 'URUN IKRAM', 1)");
    db->exec("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (2, 'URUN IKRAM', 1)");
    session.waiterGroup = "3";
    session.userName = QStringLiteral("AYŞE");
    // Supplies the key of the current check, which ends up in the KAYITNO column of the audit row.
    session.currentCheckKey = [] { return QStringLiteral("1000042"); };

    QStringList shown;
    // 4711 is the waiter's own password, whose group 3 lacks the right; 1234 belongs to nobody;
    // 9999 is accepted.
    QStringList typed = {"4711", "1234", "9999"};
    // Plays the override dialog: it passes each typed password to `tryPw`, stays open while that
    // returns false, and reports false when it is given up.
    ui.onOverride = [&](const QString &text, const QString &op, const std::function<bool(const QString &)> &tryPw) {
        shown << text << op;
        while (!typed.isEmpty())
            if (tryPw(typed.takeFirst()))
                return true;
        return false;
    };
    EXPECT_TRUE(HasOperationRight(*db, session, "URUN IKRAM"));
    EXPECT_EQ(shown, QStringList({"Yetkiniz Yok Devam Şifresini Giriniz ...", "URUN IKRAM"}));
    EXPECT_TRUE(typed.isEmpty()); // the waiter's own and a wrong password kept it open
    const Rows log = db->query("SELECT * FROM LOG WHERE ISLEM = 'KASIYERSIFRE'");
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.value(0, "KAYITNO").toString(), "1000042");
    EXPECT_EQ(log.value(0, "TABLE").toString(), "ADISYON");
    // Both owners of 9999 hold the right. ŞEF of group 2 is named and not MÜDÜR of group 1, since
    // the higher group wins.
    EXPECT_EQ(log.value(0, "DEGISIKLIK").toString(), QStringLiteral("URUN IKRAM AYŞE İçin ŞEF Şifresini Kullandı"));

    // Cancelled: not allowed, no further row.
    typed = {"1234"};
    EXPECT_FALSE(HasOperationRight(*db, session, "URUN IKRAM"));
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM LOG WHERE ISLEM = 'KASIYERSIFRE'").toInt(), 1);
}

TEST_P(OperationRightTest, OverrideNeedsTheOwnersGroupToHoldTheRight)
{
    addWaiter("W1", "AYŞE", "4711", "7", 3);
    addWaiter("W9", "BAŞKA", "5555", "7", 5);
    db->exec("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (3, 'PROGRAM KAPATMA', 0)");
    session.waiterGroup = "3";
    // Group 5 has no row at all for the operation: that is not a grant.
    EXPECT_FALSE(AcceptOverridePassword(*db, session, "PROGRAM KAPATMA", "5555"));
    db->exec("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (5, 'PROGRAM KAPATMA', 0)");
    EXPECT_FALSE(AcceptOverridePassword(*db, session, "PROGRAM KAPATMA", "5555"));
    db->exec("UPDATE GARSONGRUPYETKI SET YETKIVAR = 1 WHERE GGRUPID = 5");
    EXPECT_TRUE(AcceptOverridePassword(*db, session, "PROGRAM KAPATMA", "5555"));
    // A long text is cut to 100 characters.
    session.userName = QString(120, QLatin1Char('A'));
    // The name alone has 120 characters. The override must still succeed and leave a shortened
    // audit text rather than fail on the column's width.
    EXPECT_TRUE(AcceptOverridePassword(*db, session, "PROGRAM KAPATMA", "5555"));
    EXPECT_EQ(db->value("SELECT MAX(LENGTH(DEGISIKLIK)) FROM LOG").toInt(), 100);
    // Without a dialog a refused right stays refused.
    EXPECT_FALSE(HasOperationRight(*db, session, "PROGRAM KAPATMA"));
}

// ---- passwords, program date, closing -------------------------------------------------

TEST_P(LoginTest, SystemPasswordEmptyStoredMatchesEmptyAndCancelRefuses)
{
    // An empty answer is a given answer and matches the password that was never set. The invalid
    // QVariant below stands for a closed dialog and is refused even so.
    ui.answers = {QString()};
    EXPECT_TRUE(AskSystemPassword(*db));
    ui.answers = {QVariant()}; // closed without "&Tamam"
    EXPECT_FALSE(AskSystemPassword(*db));
    EXPECT_EQ(ui.texts("info"), QStringList({"Bu İşlemi Yapmak İçin Yetkiniz Yok !"}));
    EXPECT_EQ(ui.texts("text").first(), QStringLiteral("Please Enter System Password / Sistem Şifrenizi Giriniz."));
}

TEST_P(LoginTest, SystemPasswordPlainValueIsReplacedByItsHash)
{
    db->WriteSetting("Sistem", "Sistem Şifresi", "gizli");
    ui.answers = {QString("yanlış"), QString("gizli"), QString("gizli")};
    // The wrong attempt comes first, so the plain value must still be in place for the correct
    // one, which then replaces it.
    EXPECT_FALSE(AskSystemPassword(*db));
    EXPECT_TRUE(AskSystemPassword(*db));
    EXPECT_TRUE(db->ReadSetting("Sistem", "Sistem Şifresi").startsWith("h2$"));
    // This time the answer is checked against the stored hash, which proves that the replacement
    // can still be verified.
    EXPECT_TRUE(AskSystemPassword(*db));
}

TEST_P(LoginTest, NamedPasswordAsksOnlyWhenSet)
{
    // Without a stored password the function agrees and opens no dialog.
    EXPECT_TRUE(AskNamedPassword(*db, "Genel Tablolar"));
    EXPECT_TRUE(ui.texts("text").isEmpty());
    StorePassword(*db, "Sistem", "Genel Tablolar", "123");
    EXPECT_NE(db->ReadSetting("Sistem", "Genel Tablolar"), "123");
    ui.answers = {QString("123"), QString("12")};
    EXPECT_TRUE(AskNamedPassword(*db, "Genel Tablolar"));
    EXPECT_FALSE(AskNamedPassword(*db, "Genel Tablolar"));
    EXPECT_EQ(ui.texts("text").first(), QStringLiteral("Genel Tablolar Giriniz / Sistem Şifrenizi Giriniz."));
}

TEST_P(LoginTest, ProgramDateChangesOnlyAfterYesThenNo)
{
    const QDate old = db->ProgramDate();
    const QDate next = old.addDays(1);
    struct Case
    {
        QVariantList answers;
        // Yes must be followed by no: a no to the first question ends it, and a second yes leaves
        // the date as it was.
        bool changed;
    } cases[] = {{{false}, false}, {{true, true}, false}, {{true, false}, true}};
    for (const auto &c : cases) {
        // Clears the recorded messages too, so the check after the loop sees those of the last
        // case. That case has to stay last, since it moves the date the earlier ones compare with.
        ui.clear();
        ui.answers = c.answers;
        EXPECT_EQ(ChangeProgramDate(*db, "W1", next), c.changed);
        EXPECT_EQ(db->ProgramDate(), c.changed ? next : old);
    }
    EXPECT_TRUE(ui.saw(QStringLiteral("Program tarihi ") + next.toString("dd.MM.yyyy") + " olarak değiştirildi"));
    QFile act(db->homePath("Actions/TARIH.ACT"));
    ASSERT_TRUE(act.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(act.readAll())
                    .contains("W1 KODLU KULLANICI PROGRAM TARIHINI " + old.toString("dd.MM.yyyy") + " DEN "
                              + next.toString("dd.MM.yyyy") + QStringLiteral(" GüNüNE DEĞİŞTİRDİ")));
    // The same date asks nothing.
    ui.clear();
    // `next` is the program date by now, so the function returns false before it asks anything.
    EXPECT_FALSE(ChangeProgramDate(*db, "W1", next));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_P(LoginTest, ClosingNeedsTheRightAndTheConfirmationAndDropsEmptyChecksInFastMode)
{
    // Inserts one open check; `withLine` adds an item line, without which the check counts as
    // empty.
    auto addCheck = [&](int fis, const QString &masa, const QString &dep, const QString &waiter, bool withLine) {
        db->exec("INSERT INTO ADISYON (FISCOUNTER, MASANO, DEPKODU, GARSONKODU) VALUES (?, ?, ?, ?)", {fis, masa, dep, waiter});
        if (withLine)
            db->exec("INSERT INTO ADSSATIR (FISCOUNTER, STOKID) VALUES (?, 1)", {fis});
    };
    addCheck(1, "P1", "1", "W1", false); // deleted
    addCheck(2, "P2", "1", "W1", true);  // has a line
    addCheck(3, "Z5", "1", "W1", false); // closed
    addCheck(4, "P3", "1", "W2", false); // another waiter
    addCheck(5, "P4", "10", "W1", false); // another department
    addCheck(6, "P5", "1", "W1", false); // holds a prepayment
    // Check 6 has no lines, but its prepayment must protect it from the deletion.
    db->exec("INSERT INTO ADSONODEME (FISCOUNTER, ONAKIT) VALUES (6, 15)");
    session.department = "1";
    session.waiter = "W1";
    session.waiterGroup = "3";
    // Together with the setting below this enables the deletion; the department and waiter above
    // limit it to the session's own checks.
    session.tableMode = false;
    db->WriteSetting("Adisyon", "Cikarken Bos Adisyonlari Sil", "1");

    db->exec("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (3, 'PROGRAM KAPATMA', 0)");
    EXPECT_FALSE(MayCloseProgram(*db, session));
    // The right is checked before the question, so a refused waiter is not asked for confirmation.
    EXPECT_TRUE(ui.texts("pos").isEmpty());
    db->exec("UPDATE GARSONGRUPYETKI SET YETKIVAR = 1");

    ui.answers = {false};
    EXPECT_FALSE(MayCloseProgram(*db, session));
    EXPECT_EQ(ui.texts("pos"), QStringList({QStringLiteral("Programdan Çıkmak İstediğinize Emin misiniz?")}));
    // Answering no keeps all six checks; the deletion comes after the confirmation.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM ADISYON").toInt(), 6);

    ui.answers = {true};
    EXPECT_TRUE(MayCloseProgram(*db, session));
    const Rows left = db->query("SELECT FISCOUNTER FROM ADISYON ORDER BY FISCOUNTER");
    // Check 1 alone is gone. With five rows left in order, the first being 2 and the last 6, the
    // remaining ones are 2 to 6.
    ASSERT_EQ(left.count(), 5);
    EXPECT_EQ(left.value(0, "FISCOUNTER").toInt(), 2);
    EXPECT_EQ(left.value(4, "FISCOUNTER").toInt(), 6);
}

ZADU_DB_TEST_SUITE(LoginTest);
// A derived fixture does not take over the instantiation of its base, so its TEST_P cases need a
// line of their own.
ZADU_DB_TEST_SUITE(OperationRightTest);
