/*
 * Exercises user administration and login against a database: rights rows in USERD, password
 * change and enciphering, suite login, the recheck after a database switch and the one-time
 * upgrade of the user table. Tests seed rows through addUser or plain SQL, call one operation,
 * then read the tables back. Operations that ask something take their replies from ui.answers in
 * order, so the replies must be queued before the call; what was shown is checked through ui.saw
 * and ui.texts. Refused operations either throw OperationStopped or return false or 0, and the
 * tests check which.
 */
#include "db/errors.h"
#include "login/passwordcipher.h"
#include "login/passwords.h"
#include "login/session.h"
#include "login/usersrights.h"
#include "support/dbtest.h"

#include <QFile>

using namespace zadu;
using namespace zadu::test;

class UsersRightsTest : public DbTest
{
protected:
    // USER is a reserved word in SQL, so the table name goes through the dialect and is spliced
    // into each statement with arg() instead of being written out.
    QString user() const { return db->dialect().q("USER"); }
    // Writes the password straight into SIFRESI and leaves SIFRESIFRELI unset, so the row looks
    // like one from the time when passwords were kept as typed. isGroup = 1 turns the row into a
    // group. POS is set to 1 so that the user or group may enter that module.
    void addUser(const QString &code, const QString &password, const QString &group = {}, int level = 7, int isGroup = 0)
    {
        db->exec(QString("INSERT INTO %1 (KODU, ADI, SIFRESI, GRUBU, YETKISI, YGRUBU, POS) VALUES (?, ?, ?, ?, ?, ?, 1)").arg(user()),
                 {code, code + " ADI", password, group, level, isGroup});
    }
    int rows(const QString &kodu)
    {
        return db->value("SELECT COUNT(*) FROM USERD WHERE KODU = ?", {kodu}).toInt();
    }
    // Gives the rights as a string of digits in kRightColumns order, where LISTE, EKLE, YENILE and
    // SIL come first. A row with only LISTE and SIL set reads "100100000". A null right reads as
    // 0, so the string cannot tell "not set" from "refused".
    QString rightsOf(const QString &kodu, const QString &form)
    {
        // Just the first row is looked at; duplicates for the same form show up only in rows().
        const Rows r = db->query("SELECT * FROM USERD WHERE KODU = ? AND FORM = ?", {kodu, form});
        QString s;
        for (const char *c : kRightColumns)
            s += QString::number(r.value(0, c).toInt());
        return s;
    }
    // The ASSERT needs a void function and leaves only this helper when it fails, not the calling
    // test. The QFile closes as it goes out of scope, so the text is on disk before the caller
    // goes on.
    void writeUsersCfg(const QStringList &lines)
    {
        QFile f(db->homePath("Users.Cfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join('\n') + '\n').toUtf8());
    }
};

TEST_P(UsersRightsTest, AddAllModulesFollowsTheGroupLevelAndAddsNothingTwice)
{
    addUser("KASA", "", {}, 2, 1);
    // Users.Cfg has not been written yet, and a missing form list stops the operation instead of
    // counting as an empty one.
    EXPECT_THROW(AddAllModules(*db, "KASA"), OperationStopped);
    writeUsersCfg({QStringLiteral("Grup Tanımları"), "Stok Kartları"});
    // Two form names give four rows: one for each form and one for its " Menu" twin.
    EXPECT_EQ(AddAllModules(*db, "KASA"), 4);
    // Level 2: LISTE, EKLE; not YENILE, SIL; SEC COGALT YAZDIR DETAY RAPOR on.
    EXPECT_EQ(rightsOf("KASA", QStringLiteral("Grup Tanımları")), "110011111");
    // The group's level does not touch the Menu row: level 2 still gets all nine rights there.
    EXPECT_EQ(rightsOf("KASA", QStringLiteral("Grup Tanımları Menu")), "111111111");
    // The four rows are found on the second run, so the count returned is of rows really added.
    EXPECT_EQ(AddAllModules(*db, "KASA"), 0);
    EXPECT_EQ(rows("KASA"), 4);

    // With this setting at 0 the new rows start with no rights, even for level 7. It has to be
    // written before BAR's rows are added, because existing rows are not revisited.
    db->WriteSetting("Yetkilendirme", "Hakların Sil haric hepsi TRUE gelsin", "0");
    addUser("BAR", "", {}, 7, 1);
    AddAllModules(*db, "BAR");
    EXPECT_EQ(rightsOf("BAR", "Stok Kartları"), "000000000");
}

TEST_P(UsersRightsTest, CopyGroupDetailsChecksTheSourceAndDuplicatesWhenRunTwice)
{
    addUser("KASA", "", {}, 2, 1);
    addUser("BAR", "", {}, 2, 1);
    addUser("ALI", "");
    // Only LISTE and SIL are given; the other rights stay at the column defaults and must arrive
    // in the copy just so.
    db->exec("INSERT INTO USERD (KODU, FORM, LISTE, SIL) VALUES ('KASA', 'Ekran', 1, 1)");
    db->exec("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('KASA', 'Ekran Menu', 0)");
    // The first answer names the source group. ALI exists but has YGRUBU 0, so the call throws
    // before it gets as far as a confirmation.
    ui.answers = {QString("ALI")};
    EXPECT_THROW(CopyGroupDetails(*db, "BAR"), OperationStopped); // a user, not a group
    // A valid source followed by a refusal returns 0 and writes nothing.
    ui.answers = {QString("KASA"), false};
    EXPECT_EQ(CopyGroupDetails(*db, "BAR"), 0);
    EXPECT_EQ(rows("BAR"), 0);
    // Two runs are queued at once, each taking a source and a consent.
    ui.answers = {QString("KASA"), true, QString("KASA"), true};
    EXPECT_EQ(CopyGroupDetails(*db, "BAR"), 2);
    EXPECT_EQ(rightsOf("BAR", "Ekran"), "100100000");
    EXPECT_TRUE(ui.saw(QStringLiteral("KASA Kodlu Grubun Detayları Kopyalandı!")));
    CopyGroupDetails(*db, "BAR");
    // The copy does not look for rows the target already has: 2 from the first run plus 2 from the
    // second make 4. This differs from AddAllModules, which skips them.
    EXPECT_EQ(rows("BAR"), 4);
}

TEST_P(UsersRightsTest, AddSubjectsForFormSkipsSubjectsWithARowUnderTheFormKey)
{
    addUser("KASA", "", {}, 2, 1);
    addUser("BAR", "", {}, 2, 1);
    addUser("ALI", "");
    // BAR's row carries the form name in capitals without Turkish letters. It must count as the
    // same form as "Ödeme Tahsilat Planı", or BAR would get a second row.
    db->exec("INSERT INTO USERD (KODU, FORM) VALUES ('BAR', ?)", {QStringLiteral("ODEME TAHSILAT PLANI")});
    ui.answers = {true, true, true};
    // With true the subjects are groups. BAR is covered by its key row, so only KASA is added.
    EXPECT_EQ(AddSubjectsForForm(*db, QStringLiteral("Ödeme Tahsilat Planı"), true), 1);
    // KASA's new row is recognised as well, so the repeat adds nothing.
    EXPECT_EQ(AddSubjectsForForm(*db, QStringLiteral("Ödeme Tahsilat Planı"), true), 0);
    // With false the subjects are users, and ALI is the one user here.
    EXPECT_EQ(AddSubjectsForForm(*db, QStringLiteral("Ödeme Tahsilat Planı"), false), 1);
    EXPECT_EQ(rightsOf("ALI", QStringLiteral("Ödeme Tahsilat Planı")), "111111111");
    EXPECT_EQ(ui.texts("confirm").first(), QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"));
}

TEST_P(UsersRightsTest, DeletingAUserTakesItsRightsWithIt)
{
    addUser("ALI", "");
    addUser("VELI", "");
    // VELI has a row for the same form, so a delete that went by form instead of by user code
    // would show.
    db->exec("INSERT INTO USERD (KODU, FORM) VALUES ('ALI', 'Ekran'), ('VELI', 'Ekran')");
    // A refused confirmation returns false and leaves the rights in place.
    ui.answers = {false};
    EXPECT_FALSE(DeleteUser(*db, "ALI"));
    EXPECT_TRUE(ui.saw(QStringLiteral("İşlem iptal Edildi")));
    EXPECT_EQ(rows("ALI"), 1);
    ui.answers = {true};
    EXPECT_TRUE(DeleteUser(*db, "ALI"));
    EXPECT_EQ(rows("ALI"), 0);
    EXPECT_EQ(rows("VELI"), 1);
    EXPECT_EQ(db->value(QString("SELECT COUNT(*) FROM %1").arg(user())).toInt(), 1);
}

TEST_P(UsersRightsTest, PasswordChangeStopsAtTheFirstFailingStep)
{
    addUser("ALI", "eski");
    // Each case breaks one check and keeps the other entries good, so the message tells which step
    // stopped the change: the repeated password, the user code or the old password.
    struct Case
    {
        const char *code, *old, *fresh, *repeat;
        QString message;
    } cases[] = {
        {"ALI", "eski", "yeni1", "yeni2",
         QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz.")},
        {"YOK", "eski", "yeni", "yeni", QStringLiteral("Kullanıcı kodu geçersiz!")},
        {"ALI", "yanlis", "yeni", "yeni", QStringLiteral("Eski şifreniz hatalı!")},
    };
    for (const auto &c : cases) {
        try {
            ChangeUserPassword(*db, c.code, c.old, c.fresh, c.repeat);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.code;
        } catch (const OperationStopped &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Valid entries with a refused confirmation return false instead of throwing, and the old
    // password must go on matching.
    ui.answers = {false};
    EXPECT_FALSE(ChangeUserPassword(*db, "ALI", "eski", "yeni", "yeni"));
    EXPECT_TRUE(UserPasswordMatches(*db, "ALI", "eski"));
    ui.answers = {true};
    EXPECT_TRUE(ChangeUserPassword(*db, "ALI", "eski", "yeni", "yeni"));
    // Never kept as typed: enciphered, with the installation's own random pass phrase.
    const Rows r = db->query(QString("SELECT SIFRESI, SIFRESIFRELI FROM %1 WHERE KODU = 'ALI'").arg(user()));
    EXPECT_NE(r.value(0, "SIFRESI").toString(), "yeni");
    EXPECT_EQ(r.value(0, "SIFRESIFRELI").toInt(), 1);
    EXPECT_FALSE(db->ReadSetting("Sistem", "Kullanici Sifre Anahtari").isEmpty());
    EXPECT_TRUE(UserPasswordMatches(*db, "ALI", "yeni"));
    EXPECT_TRUE(ui.saw(QStringLiteral("Şifreniz başarı ile değiştirildi.")));
}

TEST_P(UsersRightsTest, TwoTerminalsEncipheringFirstAgreeOnOnePassPhrase)
{
    // Declared before the gateway that uses it, so it is destroyed after it.
    ScriptedUi otherUi;
    auto other = otherTerminal("KASA2", otherUi);
    addUser("ALI", "a1");
    addUser("VELI", "v1");
    // Both read the phrase as empty before either sets one.
    EXPECT_TRUE(PasswordPassPhrase(*db).isEmpty());
    EXPECT_TRUE(PasswordPassPhrase(*other).isEmpty());
    // A match on a plain password enciphers it, and the first enciphering sets the pass phrase.
    // ALI is done by one terminal and VELI by the other, so the second must take up the phrase
    // already set; replacing it would make ALI's stored password unreadable.
    ASSERT_TRUE(UserPasswordMatches(*db, "ALI", "a1"));
    ASSERT_TRUE(UserPasswordMatches(*other, "VELI", "v1"));
    EXPECT_EQ(EnsurePassPhrase(*db), EnsurePassPhrase(*other));
    // Each terminal checks both users, so each one also reads a password that the other
    // enciphered.
    for (Gateway *g : {db.get(), other.get()}) {
        EXPECT_TRUE(UserPasswordMatches(*g, "ALI", "a1"));
        EXPECT_TRUE(UserPasswordMatches(*g, "VELI", "v1"));
    }
    EXPECT_EQ(db->value(QString("SELECT COUNT(*) FROM %1 WHERE SIFRESIFRELI = 1").arg(user())).toInt(), 2);
}

TEST_P(UsersRightsTest, PasswordsAreKeptEncipheredAndOldPlainOnesAreEncipheredOnMatch)
{
    // A fixed phrase, set before the first match would create a random one, lets the test work out
    // the expected stored text with EncipherPassword.
    db->WriteSetting("Sistem", "Kullanici Sifre Anahtari", "ZaDu2026");
    addUser("ALI", "duz"); // SIFRESIFRELI null: an old password kept as typed
    EXPECT_TRUE(UserPasswordMatches(*db, "ALI", "duz"));
    // ... enciphered once it has matched.
    EXPECT_EQ(db->value(QString("SELECT SIFRESI FROM %1 WHERE KODU = 'ALI'").arg(user())).toString(),
              EncipherPassword("duz", "ZaDu2026"));
    // The same password now goes through the enciphered path, since the match above rewrote the
    // row.
    EXPECT_TRUE(UserPasswordMatches(*db, "ALI", "duz"));
    EXPECT_FALSE(UserPasswordMatches(*db, "ALI", "duzz"));
    ui.answers = {true};
    ASSERT_TRUE(ChangeUserPassword(*db, "ALI", "duz", "1234567", "1234567"));
    const QString stored = db->value(QString("SELECT SIFRESI FROM %1 WHERE KODU = 'ALI'").arg(user())).toString();
    // Seven typed characters take twelve in SIFRESI, which is why the length of a new password has
    // a limit.
    EXPECT_EQ(stored.size(), 12);
    EXPECT_EQ(stored, EncipherPassword("1234567", "ZaDu2026"));
    EXPECT_TRUE(UserPasswordMatches(*db, "ALI", "1234567"));
    // The stored text is not accepted as a password, so reading the table is not enough to log in.
    EXPECT_FALSE(UserPasswordMatches(*db, "ALI", stored));
    // Ten characters would not fit SIFRESI enciphered: refused before anything is written.
    ui.answers = {true};
    EXPECT_THROW(ChangeUserPassword(*db, "ALI", "1234567", "1234567890", "1234567890"), OperationStopped);
    EXPECT_TRUE(UserPasswordMatches(*db, "ALI", "1234567"));
}

TEST_P(UsersRightsTest, SuiteLoginCreatesTheFirstUserAndChecksCodeAndPassword)
{
    Session s;
    // An empty user code is refused before anything else can succeed.
    EXPECT_THROW(SuiteUserLogin(*db, s, "", "", ""), OperationStopped);
    try {
        SuiteUserLogin(*db, s, "X", "", "");
        ADD_FAILURE();
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kullanıcı Kodu Hatalı !"));
    }
    // Looked for after two failed logins: a login that ends in an error can still have created the
    // first user.
    EXPECT_TRUE(ui.saw(QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")));
    try {
        SuiteUserLogin(*db, s, "GENEL", "", ""); // a group, not a user
        ADD_FAILURE();
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kullanıcı Kodu Hatalı !"));
    }
    // Written as plain text, as in an old table; the login below must accept it.
    db->exec(QString("UPDATE %1 SET SIFRESI = 'gizli' WHERE KODU = 'S'").arg(user()));
    try {
        SuiteUserLogin(*db, s, "S", "yanlis", "");
        ADD_FAILURE();
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kullanıcı Şifresi Hatalı !"));
    }
    // The language name given at login ends up in the session as "tr".
    SuiteUserLogin(*db, s, "S", "gizli", "TURKISH");
    EXPECT_EQ(s.suiteUser, "S");
    EXPECT_EQ(s.suiteGroup, "GENEL");
    // S belongs to a group, so its rights are looked up under the group's code and not under S.
    EXPECT_EQ(s.rightsSubject, "GENEL");
    EXPECT_EQ(s.rightsLevel, 7);
    EXPECT_EQ(s.language, "tr");
    // The login also changes the gateway's own identity: the audit name is the user code plus the
    // computer name.
    EXPECT_EQ(db->identity().auditUser, "S (" + db->host().computerName + ")");

    // Module entry restriction: the group must allow POS.
    db->WriteSetting("Yetkilendirme", "Modul Bazinda Giris Sinirlamasi Devrede", "1");
    // Only the group's row is changed and S keeps its own, so the refusal shows that the group's
    // flag decides.
    db->exec(QString("UPDATE %1 SET POS = 0 WHERE KODU = 'GENEL'").arg(user()));
    EXPECT_THROW(SuiteUserLogin(*db, s, "S", "gizli", ""), OperationStopped);
}

TEST_P(UsersRightsTest, SuiteLoginTellsUnreadMessagesAndForcesTheTemporaryPasswordToChange)
{
    addUser("AHMET", "gecici1", "KASA", 4);
    addUser("KASA", "", "", 3, 1);
    // Two messages count as unread for AHMET: the one with OKUNDU 0 and the one with NULL. The
    // read one and the one to BASKA are left out.
    db->exec("INSERT INTO MESAJ (GONDEREN, ALAN, MESAJ, OKUNDU) VALUES ('S', 'AHMET', 'a', 0), ('S', 'AHMET', 'b', NULL), "
             "('S', 'AHMET', 'c', 1), ('S', 'BASKA', 'd', 0)");
    Session s;
    // Both rules off by default: no balloon, no forced change.
    EXPECT_FALSE(SuiteUserLogin(*db, s, "AHMET", "gecici1", ""));
    EXPECT_TRUE(ui.texts("balloon").isEmpty());

    db->WriteSetting("Mesaj", QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), "1");
    StorePassword(*db, "Kurulum", "Gecici Kullanici Sifresi", "gecici1");
    // The setting holds a marked, transformed value and not the password as typed, so login cannot
    // simply compare the two strings.
    EXPECT_TRUE(db->ReadSetting("Kurulum", "Gecici Kullanici Sifresi").startsWith("h2$"));
    // Drops the texts of the first login, so the balloon list below comes from the second alone.
    ui.clear();
    EXPECT_TRUE(SuiteUserLogin(*db, s, "AHMET", "gecici1", ""));
    EXPECT_EQ(ui.texts("balloon"), QStringList{QStringLiteral("2 Adet Okunmamış Mesajınız Var")});
    EXPECT_TRUE(ui.saw(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız.")));

    // Another password, or an empty one while a user has none, is no temporary password.
    db->exec(QString("UPDATE %1 SET SIFRESI = 'kalici', SIFRESIFRELI = 0 WHERE KODU = 'AHMET'").arg(user()));
    EXPECT_FALSE(SuiteUserLogin(*db, s, "AHMET", "kalici", ""));
    db->exec(QString("UPDATE %1 SET SIFRESI = '', SIFRESIFRELI = 0 WHERE KODU = 'AHMET'").arg(user()));
    EXPECT_FALSE(SuiteUserLogin(*db, s, "AHMET", "", ""));
}

TEST_P(UsersRightsTest, SwitchedDatabaseKeepsTheUserOnlyWithTheSameCodeAndPassword)
{
    addUser("AHMET", "gizli", "KASA", 4);
    addUser("BERK", "", "", 0);
    Session s;
    EXPECT_FALSE(RecheckSuiteUser(*db, s)); // nobody logged in yet
    SuiteUserLogin(*db, s, "AHMET", "gizli", "");
    // Stale values are planted in the session to prove that the recheck reads group, name and
    // level from the database again.
    s.suiteGroup = s.suiteUserName = "eski";
    s.rightsLevel = 1;
    ASSERT_TRUE(RecheckSuiteUser(*db, s));
    EXPECT_EQ(s.suiteGroup, "KASA");
    EXPECT_EQ(s.rightsSubject, "KASA");
    EXPECT_EQ(s.suiteUserName, "AHMET ADI");
    EXPECT_EQ(s.rightsLevel, 4);

    // RecheckSuiteUser is given no password, so it goes by what the login left behind, and that no
    // longer fits the row.
    db->exec(QString("UPDATE %1 SET SIFRESI = 'baska' WHERE KODU = 'AHMET'").arg(user()));
    EXPECT_FALSE(RecheckSuiteUser(*db, s));
    // A user without a password passes, and without a group is its own subject.
    s.suiteUser = "BERK";
    ASSERT_TRUE(RecheckSuiteUser(*db, s));
    EXPECT_EQ(s.rightsSubject, "BERK");
    EXPECT_EQ(s.rightsLevel, 0);
    s.suiteUser = "YOK";
    EXPECT_FALSE(RecheckSuiteUser(*db, s));
}

TEST_P(UsersRightsTest, UserTableUpgradeFillsEmptyModuleFlagsOnce)
{
    // POS is empty and STOK is 0 on purpose: the upgrade must tell "not filled in" from "switched
    // off".
    db->exec(QString("INSERT INTO %1 (KODU, POS, STOK) VALUES ('A', NULL, 0)").arg(user()));
    UpgradeUserTableOnce(*db);
    EXPECT_EQ(db->value(QString("SELECT POS FROM %1 WHERE KODU = 'A'").arg(user())).toInt(), 1);
    EXPECT_EQ(db->value(QString("SELECT STOK FROM %1 WHERE KODU = 'A'").arg(user())).toInt(), 0); // set by hand: kept
    // This mark is what makes the upgrade run once.
    EXPECT_EQ(db->ReadSetting("Guncelleme", "User Tablosu 4Guncellendi"), "1");
    // B arrives after the mark is set, so its empty POS must stay empty on the second call.
    db->exec(QString("INSERT INTO %1 (KODU, POS) VALUES ('B', NULL)").arg(user()));
    UpgradeUserTableOnce(*db);
    EXPECT_TRUE(db->value(QString("SELECT POS FROM %1 WHERE KODU = 'B'").arg(user())).isNull());
}

TEST_P(UsersRightsTest, SetAllRightsTurnsTheNineOver)
{
    db->exec("INSERT INTO USERD (KODU, FORM) VALUES ('KASA', 'Ekran')");
    // The table holds a single row, so the query needs no condition.
    const qint64 id = db->value("SELECT USERDID FROM USERD").toLongLong();
    EXPECT_TRUE(SetAllRights(*db, id, true));
    EXPECT_EQ(rightsOf("KASA", "Ekran"), "111111111");
    EXPECT_TRUE(SetAllRights(*db, id, false));
    EXPECT_EQ(rightsOf("KASA", "Ekran"), "000000000");
    // An id that matches no row gives false, so a caller can notice that the row has gone.
    EXPECT_FALSE(SetAllRights(*db, id + 100, true));
}

// TEST_P bodies run only for a suite that has been instantiated; a new fixture class needs a line
// of its own.
ZADU_DB_TEST_SUITE(UsersRightsTest);
