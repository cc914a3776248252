/*
 * Drives the sign-in, password and list dialogs against a test database, checking both what the
 * widgets show and what ends up in the tables or the session. The base fixture supplies the
 * database; SetUp adds two departments and one waiter whose password is 4711, and the list tests
 * build on the same fixture with groups and rights rows. A test shows a dialog, waits until it is
 * exposed, sends key and mouse events, then reads the outcome from the dialog result, the Session
 * or SQL. Answers to message boxes are queued in ui before the call that asks for them.
 */
#include "db/secrets.h"
#include "devices/cardreader.h"
#include "TFStdList.h"
#include "TFKasiyerSifre.h"
#include "TFYetkiKontrol.h"
#include "TFSifreDegistir.h"
#include "TFUserLogin.h"
#include "login/operationright.h"
#include "login/session.h"
#include "login/usersrights.h"
#include "support/dbtest.h"
#include "login/passwords.h"
#include "TFLogin.h"
#include "userscreens.h"
#include "support/shots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zadu;
using namespace zadu::test;

namespace {

// Runs fn once the modal dialog of the given class is up (for exec()-based screens).
template <typename T>
void whenShown(std::function<void(T *)> fn)
{
    // Polls every 20 ms because a modal exec() blocks its caller: whenShown must be called before
    // the call that opens the dialog, and fn then runs inside that dialog's event loop.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                // The timer stops before fn runs, since fn may spin the event loop and would
                // otherwise be entered a second time. deleteLater is used because the timer is
                // still inside its own timeout handler.
                timer->stop();
                timer->deleteLater();
                fn(d);
                // Leaves both loops at once, because fn may have closed the dialog and the list of
                // widgets is a snapshot taken before it ran.
                return;
            }
    });
    timer->start();
}
} // namespace

// The fixture is parameterised, so its tests run once for each database the suite is instantiated
// with. Each test gets its own Session, which starts logged out, and its own seeded rows.
class LoginScreenTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base set-up can leave db null; returning here keeps the inserts from dereferencing
        // it.
        if (!db)
            return;
        // Department 1 is the one the keypad test ends up in without choosing; the manual-choice
        // test relies on there being exactly two rows and on BAR being the second.
        db->exec("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('1', 'RESTORAN', 'B', 1)");
        db->exec("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('2', 'BAR', 'B', 1)");
        // The password goes in hashed, so the tests type the plain 4711 while the login has to
        // match it against the stored form. The name has a letter outside ASCII to carry it
        // through the database and back.
        db->exec("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID) VALUES (?, ?, ?, ?, ?)",
                 {"W1", QStringLiteral("AYŞE"), HashSecret(*db, "4711"), "7", 3});
    }
    void press(TFLogin &d, const QString &key)
    {
        // An unknown key fails with its name in the output. ASSERT returns from this helper only,
        // so the calling test carries on after the failure.
        QPushButton *b = d.button(key);
        ASSERT_NE(b, nullptr) << key.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    Session session;
};

TEST_P(LoginScreenTest, WaiterLogsInByKeypadAndThePresetDepartmentConfirms)
{
    // manualDepartmentChoice keeps its default here, so one press of Login both checks the
    // password and settles the department; compare the manual-choice test, where the same password
    // leaves the dialog open.
    TFLogin dlg(*db, session);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (const char *k : {"4", "7", "1", "1"})
        press(dlg, k);
    EXPECT_EQ(dlg.passwordField()->text(), "4711");
    EXPECT_EQ(dlg.passwordField()->echoMode(), QLineEdit::Password);
    zadu::test::saveShot(&dlg, "login-typed");
    // Every button can be hit with a finger.
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->isVisible())
            EXPECT_GE(b->height(), 48) << b->text().toStdString();
    press(dlg, "Login");
    // The dialog was opened with show(), not exec(), so there is no return value and result()
    // tells how it closed.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(session.waiter, "W1");
    EXPECT_EQ(session.department, "1");
    EXPECT_EQ(session.departmentName, "RESTORAN");
}

TEST_P(LoginScreenTest, WrongPasswordShowsTheRefusalAndEmptiesTheField)
{
    TFLogin dlg(*db, session);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The 00 key adds two characters with one press: 1, 2 and 00 give the four characters 1200.
    for (const char *k : {"1", "2", "00"})
        press(dlg, k);
    EXPECT_EQ(dlg.passwordField()->text(), "1200");
    press(dlg, "Login");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.messageLabel()->text(), QStringLiteral("Kart Onaylanmadı..."));
    // The field has to be empty after a refusal, or the next attempt would be appended to the
    // wrong 1200.
    EXPECT_TRUE(dlg.passwordField()->text().isEmpty());
    zadu::test::saveShot(&dlg, "login-refused");
    // A digit is typed first so that Sil has something to remove; after the refusal the field was
    // already empty and the check would prove nothing.
    press(dlg, "9");
    press(dlg, "Sil");
    EXPECT_TRUE(dlg.passwordField()->text().isEmpty());
    // The ampersand belongs to the lookup key, because button() is asked for the text with its
    // mnemonic mark.
    press(dlg, "&Vazgeç");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(session.loggedIn());
}

namespace {
// Replaces the serial hardware: read() emits the inherited cardRead signal directly, so delivery
// needs no port, and the open flag lets a test see whether close() was called.
class FakeReader : public CardReader
{
public:
    bool open = true;
    bool isOpen() const override { return open; }
    void close() override { open = false; }
    void read(const QString &n) { emit cardRead(n); }
};
} // namespace

TEST_P(LoginScreenTest, MifareCardFillsThePasswordAndTheWaiterConfirmsIt)
{
    TFLogin dlg(*db, session);
    // The test keeps this pointer and reads open through it after the login, while dlg still
    // exists; it does not delete the reader itself.
    auto *reader = new FakeReader;
    dlg.setMifareReader(reader);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    reader->read("4711");
    EXPECT_EQ(dlg.passwordField()->text(), "4711");
    EXPECT_FALSE(session.loggedIn()); // the card alone does not log in
    press(dlg, "Login");
    EXPECT_TRUE(session.loggedIn());
    EXPECT_EQ(session.waiter, "W1");
    EXPECT_FALSE(reader->open); // the reader closes with the dialog
}

TEST_P(LoginScreenTest, ManualChoiceWaitsForTheDepartmentAndRefusesAnotherOne)
{
    // Set before the dialog is built, so the dialog works in manual mode from the start.
    session.manualDepartmentChoice = true;
    TFLogin dlg(*db, session);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.passwordField(), "4711");
    // Return in the password field does the work of the Login key. The password is right, yet the
    // dialog stays open because the department is still to be chosen.
    QTest::keyClick(dlg.passwordField(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.messageLabel()->text(), QStringLiteral("Kartınız Onaylandı. Departman Seçiniz...."));
    ASSERT_EQ(dlg.departmentField()->count(), 2);
    // Closes the drop-down in case it is open, so that it neither covers the screen shot nor takes
    // the clicks that follow.
    dlg.departmentField()->hidePopup();
    zadu::test::saveShot(&dlg, "login-department");
    // The field is editable, so a code outside the list can be typed. 9 is neither 1 nor 2 and
    // must be refused without closing the dialog or losing the approved waiter.
    dlg.departmentField()->setEditText("9");
    press(dlg, "&Tamam");
    EXPECT_EQ(dlg.messageLabel()->text(), QStringLiteral("Bu terminalde geçersiz departman..."));
    EXPECT_TRUE(dlg.isVisible());
    // Index 1 is the second department, so the session must end with code 2 rather than the first
    // entry.
    dlg.departmentField()->setCurrentIndex(1);
    press(dlg, "&Tamam");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(session.department, "2");
}

TEST_P(LoginScreenTest, OverrideDialogStaysOnAWrongPassword)
{
    QStringList tried;
    // The dialog does not know the password; it hands the typed text to this callback and closes
    // only on true. Recording each call in tried shows that one click makes one check, with the
    // text as typed.
    TFKasiyerSifre dlg(QStringLiteral("Yetkiniz Yok Devam Şifresini Giriniz ..."), "URUN IKRAM",
                       [&](const QString &pw) {
                           tried << pw;
                           return pw == "9999";
                       });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.passwordField(), "1234");
    QTest::mouseClick(dlg.continueButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    // Clearing matters for the next step: without it the second try would be 12349999 and fail.
    EXPECT_TRUE(dlg.passwordField()->text().isEmpty());
    zadu::test::saveShot(&dlg, "kasiyer-sifre");
    QTest::keyClicks(dlg.passwordField(), "9999");
    QTest::mouseClick(dlg.continueButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(tried, QStringList({"1234", "9999"}));
}

TEST_P(LoginScreenTest, YetkiKontrolMakesTheIdentifiedWaiterCurrent)
{
    TFYetkiKontrol dlg(*db, session);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // ok() is called directly, so these steps cover the check itself and not a button's wiring.
    dlg.ok(); // empty: nothing
    EXPECT_TRUE(dlg.isVisible());
    // 47 is the beginning of the real code 4711, so this also shows that a partial code does not
    // identify the waiter.
    QTest::keyClicks(dlg.codeField(), "47");
    dlg.ok();
    EXPECT_EQ(dlg.label()->text(), QStringLiteral("Tanımsız Kod ! Lütfen Yeniden Deneyiniz..."));
    EXPECT_TRUE(dlg.codeField()->text().isEmpty());
    QTest::keyClicks(dlg.codeField(), "4711");
    // With the field emptied by the refusal, the full code now arrives alone as 4711 and the
    // session takes over both code and name.
    dlg.ok();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(session.waiter, "W1");
    EXPECT_EQ(session.waiterName, QStringLiteral("AYŞE"));
}

TEST_P(LoginScreenTest, PasswordChangeDialogStopsWithTheMessageAndKeepsTheValues)
{
    // USER is a reserved word in common databases, so the table name is quoted through the
    // dialect. YGRUBU 0 makes this a user, where addGroup writes 1 for a group. The old password
    // is stored in plain text, and the dialog must still accept it as the current one.
    db->exec(QString("INSERT INTO %1 (KODU, ADI, SIFRESI, YGRUBU) VALUES ('ALI', 'Ali', 'ESKI', 0)").arg(db->dialect().q("USER")));
    TFSifreDegistir dlg(*db);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.field(0), "ali");
    EXPECT_EQ(dlg.field(0)->text(), "ALI"); // typed in capitals
    // Typed in small letters, it still has to match the stored ESKI. The capital is a plain I, not
    // the Turkish dotted one, as the later check for YENI also shows.
    QTest::keyClicks(dlg.field(1), "eski");
    QTest::keyClicks(dlg.field(2), "yeni");
    QTest::keyClicks(dlg.field(3), "yenx");
    // The repeat becomes YENX against YENI, so change() stops with a message; the new password
    // stays in its field and only the repeat needs retyping.
    dlg.change();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.field(2)->text(), "YENI");
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("uyuşmamaktadır")));
    // The value is given in capitals already, so the step does not depend on the conversion done
    // while typing.
    dlg.field(3)->setText("YENI");
    // change() asks for confirmation during the call, so the yes has to be queued first.
    ui.answers = {true};
    dlg.change();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The two checks belong together: the column must not hold YENI itself, and YENI must still
    // match what it holds.
    EXPECT_NE(db->value(QString("SELECT SIFRESI FROM %1 WHERE KODU = 'ALI'").arg(db->dialect().q("USER"))).toString(), "YENI");
    EXPECT_TRUE(UserPasswordMatches(*db, "ALI", "YENI"));
}

TEST_P(LoginScreenTest, SuiteUserLoginDialogCreatesTheFirstUserAndLogsIn)
{
    TFUserLogin dlg(*db, session);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The first call has no code and must only bring up the prompt. The second, with S typed,
    // finds no user yet and creates one, so the same call ends in a login.
    dlg.ok();
    EXPECT_TRUE(ui.saw(QStringLiteral("Kullanıcı Kodunu Giriniz")));
    dlg.codeField()->setText("S");
    dlg.ok();
    EXPECT_TRUE(ui.saw(QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(session.suiteUser, "S");
    // giveUp() asks before closing; the queued no means the dialog must stay open.
    ui.answers = {false};
    TFUserLogin again(*db, session);
    again.show();
    again.giveUp();
    EXPECT_TRUE(again.isVisible());
}

// ---- list screens ---------------------------------------------------------------------

class ListScreenTest : public LoginScreenTest
{
protected:
    void addGroup(const QString &code, const QString &name, int level)
    {
        // Inserts a group row: YGRUBU 1 sets it apart from a user in the same table, and level
        // goes to YETKISI. Only the quoted table name is built into the text; the values are
        // bound.
        db->exec(QString("INSERT INTO %1 (KODU, ADI, YETKISI, YGRUBU) VALUES (?, ?, ?, 1)").arg(db->dialect().q("USER")),
                 {code, name, level});
    }
};

TEST_P(ListScreenTest, ActionsFollowTheLevelAndARecordIsAddedThroughTheRecordPage)
{
    addGroup("KASA", "Kasiyerler", 3);
    session.rightsSubject = "SEF";
    // No USERD row is added for SEF here, so the level decides: at 2, adding and listing are open
    // while changing and deleting are closed.
    session.rightsLevel = 2;
    ScreenRights rights(*db);
    UserGroupList screen(*db, session, rights);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    auto enabled = [&](FormAction a) { return screen.actionButton(a)->isEnabled(); };
    EXPECT_TRUE(enabled(FormAction::Ekle));
    EXPECT_FALSE(enabled(FormAction::Yenile));
    EXPECT_FALSE(enabled(FormAction::Sil));
    EXPECT_TRUE(enabled(FormAction::Listele));
    for (QAction *m : screen.menuBar()->actions())
        EXPECT_TRUE(m->isEnabled());
    EXPECT_EQ(screen.grid()->model()->rowCount(), 1);
    zadu::test::saveShot(&screen, "list-groups");

    // Ekle switches to the record page, index 1, whose editors are looked up by column name. Save
    // goes through the same editors, so what is set here is what the row must contain.
    QTest::mouseClick(screen.actionButton(FormAction::Ekle), Qt::LeftButton);
    EXPECT_EQ(screen.pages()->currentIndex(), 1);
    QTest::keyClicks(screen.editor("KODU"), "GARSON");
    QTest::keyClicks(screen.editor("ADI"), QStringLiteral("Garsonlar"));
    ASSERT_NE(screen.choiceEditor("YETKISI"), nullptr);
    EXPECT_EQ(screen.choiceEditor("YETKISI")->count(), 8); // levels 0 to 7
    screen.choiceEditor("YETKISI")->setCurrentText("1");
    ASSERT_NE(screen.checkEditor("POS"), nullptr);
    screen.checkEditor("POS")->setChecked(true);
    EXPECT_TRUE(screen.checkEditor("YGRUBU")->isChecked()); // a new group row
    zadu::test::saveShot(&screen, "list-groups-record");
    ASSERT_TRUE(screen.saveRecord());
    // Read back with a query of its own, so the check does not rest on what the screen holds in
    // memory.
    const Rows r = db->query(QString("SELECT * FROM %1 WHERE KODU = 'GARSON'").arg(db->dialect().q("USER")));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.value(0, "ADI").toString(), "Garsonlar");
    EXPECT_EQ(r.value(0, "YETKISI").toInt(), 1);
    EXPECT_EQ(r.value(0, "POS").toInt(), 1);
    EXPECT_EQ(r.value(0, "YGRUBU").toInt(), 1);
    // One group was seeded and one saved, so a count of 2 shows that the grid picks up the new row
    // without being reopened.
    EXPECT_EQ(screen.grid()->model()->rowCount(), 2);

    // The filter field narrows the grid.
    QTest::keyClicks(screen.filterField(), "kasiy");
    EXPECT_EQ(screen.grid()->model()->rowCount(), 1);
}

TEST_P(ListScreenTest, GridIsExportedToXlsxAsShown)
{
    addGroup("KASA", QStringLiteral("Kasiyerler Şube"), 3);
    addGroup("BAR", "Barmenler", 2);
    session.rightsSubject = "SEF";
    ScreenRights rights(*db);
    UserGroupList screen(*db, session, rights);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // Small ş against the capital Ş in the seeded name: the filter has to ignore case for Turkish
    // letters too. It leaves one of the two groups, and the export must follow it.
    screen.filterField()->setText(QStringLiteral("şube"));
    const QString path = home.filePath("gruplar.xlsx");
    QString error;
    ASSERT_TRUE(screen.exportXlsx(path, &error)) << error.toStdString();
    QProcess py;
    // Python's zipfile reads the result independently of the code that wrote it. Texts are looked
    // for in the shared strings and numbers in the sheet, so both parts are printed. With -c, the
    // path arrives as argv[1].
    py.start("python3", {"-c",
                         "import sys,zipfile;z=zipfile.ZipFile(sys.argv[1]);"
                         "print(z.read('xl/sharedStrings.xml').decode());print(z.read('xl/worksheets/sheet1.xml').decode())",
                         path});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QString xml = QString::fromUtf8(py.readAllStandardOutput());
    EXPECT_TRUE(xml.contains(QStringLiteral("Grup Kodu"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Kasiyerler Şube")));
    EXPECT_FALSE(xml.contains("Barmenler")); // filtered out
    EXPECT_TRUE(xml.contains("<v>3</v>"));   // the level as a number
    // A target directory that does not exist must give false rather than count as exported.
    EXPECT_FALSE(screen.exportXlsx(home.filePath("no/such/dir/x.xlsx"), &error));
}

TEST_P(ListScreenTest, RefusedScreenIsNotShownAndPickModeReturnsTheRow)
{
    addGroup("KASA", "Kasiyerler", 3);
    addGroup("BAR", "Barmenler", 2);
    session.rightsSubject = "SEF";
    // LISTE 0 refuses the listing right. The row holds the form name in capitals while the message
    // shows it as Grup Tanımları, so the rights lookup has to fold the name.
    db->exec("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('SEF', ?, 0)", {QStringLiteral("GRUP TANIMLARI")});
    ScreenRights rights(*db);
    {
        UserGroupList screen(*db, session, rights);
        // A refused form returns 0 without being shown, so the call does not block and needs no
        // whenShown.
        EXPECT_EQ(OpenForm(&screen, rights, session, 0, QString()), 0);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(ui.texts("info").last(),
                  QStringLiteral("SEF Kodlu Grup veya Kullanıcının Grup Tanımları Formunu Açma Yetkisi Yok"));
    }
    // The same rights object is used again below, so the change has to be noticed without building
    // a new one. SEC is the right that picking needs.
    db->exec("UPDATE USERD SET LISTE = 1, SEC = 1");
    UserGroupList screen(*db, session, rights);
    // Registered first because PickFromForm does not return until the row has been picked.
    whenShown<UserGroupList>([](UserGroupList *s) {
        s->selectDatasetRow(1); // ordered by KODU: BAR, KASA
        QTest::mouseClick(s->actionButton(FormAction::Sec), Qt::LeftButton);
    });
    EXPECT_EQ(PickFromForm(&screen, rights, session, QString()), TFStdList::kPicked);
    // The caller reads its choice from the dataset, so the picked row must still be current after
    // the screen closes: row 1 of BAR, KASA.
    EXPECT_EQ(screen.dataset().str("KODU"), "KASA");
}

TEST_P(ListScreenTest, RightsScreenAddsMissingGroupsAndGivesAndTakesRights)
{
    addGroup("KASA", "Kasiyerler", 3);
    addGroup("BAR", "Barmenler", 2);
    // BAR's existing row uses the folded name, where i becomes İ and ı becomes I. Adding groups
    // has to recognise it as the same form, or BAR would get a second row.
    db->exec("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('BAR', ?, 0)", {QStringLiteral("ÖDEME TAHSİLAT PLANI")});
    session.rightsSubject = "SEF";
    ScreenRights rights(*db);
    RightsDefinitionList screen(*db, session, rights, QStringLiteral("Ödeme Tahsilat Planı"),
                                false);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_EQ(screen.panel()->text(), QStringLiteral("Ödeme Tahsilat Planı Yetkileri"));
    ui.answers = {true};
    screen.addGroups();
    // BAR has a row under the folded form key already; only KASA is added.
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM USERD").toInt(), 2);
    // The table has two rows but the screen lists one: the row just added for KASA.
    ASSERT_EQ(screen.dataset().recordCount(), 1);
    EXPECT_EQ(screen.dataset().str("KODU"), "KASA");
    // The reopened list still hides the columns that are not listed.
    EXPECT_TRUE(screen.grid()->isColumnHidden(screen.dataset().columnIndex("USERDID")));
    EXPECT_FALSE(screen.grid()->isColumnHidden(screen.dataset().columnIndex("LISTE")));
    zadu::test::saveShot(&screen, "rights-screen");
    // Takes the rights away from the listed rows. Three of the nine columns are sampled: their sum
    // is 0 when all three are off and 3 when each is 1.
    screen.giveAll(false);
    EXPECT_EQ(db->value("SELECT LISTE + EKLE + RAPOR FROM USERD WHERE KODU = 'KASA'").toInt(), 0);
    screen.giveAll(true); // the last row stays current and is saved again
    EXPECT_EQ(db->value("SELECT LISTE + EKLE + RAPOR FROM USERD WHERE KODU = 'KASA'").toInt(), 3);
}

TEST_P(ListScreenTest, ListVariantOfTheRightsScreenFlipsTheReleasedRightInEverySelectedRow)
{
    // Three rows with nine rights each, all set: 27 in total, the starting point for the sum
    // checked further down.
    for (const char *k : {"A", "B", "C"})
        db->exec("INSERT INTO USERD (KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY, RAPOR) "
                 "VALUES (?, 'Ekran', 1, 1, 1, 1, 1, 1, 1, 1, 1)",
                 {QString::fromLatin1(k)});
    db->exec("UPDATE USERD SET YENILE = -1 WHERE KODU = 'C'"); // the other form of true
    session.rightsSubject = "SEF";
    ScreenRights rights(*db);
    // A column name cannot be a bound parameter, so it is placed in the text; the code is bound.
    auto right = [&](const char *kodu, const char *col) {
        return db->value(QString("SELECT %1 FROM USERD WHERE KODU = ?").arg(col), {QString::fromLatin1(kodu)}).toInt();
    };
    {
        RightsDefinitionList screen(*db, session, rights, QStringLiteral("Ekran"), true);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QTableView *grid = screen.grid();
        auto cell = [&](int row, const char *col) {
            const int c = screen.dataset().columnIndex(QString::fromLatin1(col));
            auto *proxy = static_cast<QSortFilterProxyModel *>(grid->model());
            // The view knows only proxy indexes, so the source row and column are mapped first. An
            // index of the source model given straight to the view would not belong to its model.
            return grid->visualRect(proxy->mapFromSource(proxy->sourceModel()->index(row, c))).center();
        };
        auto click = [&](int row, const char *col, Qt::KeyboardModifiers mods = {}) {
            // Item views take mouse events on their viewport, and visualRect is in viewport
            // coordinates. The short wait lets work queued by the release finish before the table
            // is read.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cell(row, col));
            QTest::qWait(10);
        };
        // The release on A's "Liste" selects A and turns its LISTE over.
        click(0, "LISTE");
        EXPECT_EQ(right("A", "LISTE"), 0);
        EXPECT_EQ(right("B", "LISTE"), 1);
        // Ctrl adds C to the selection; its "Yenile" turns over in A and in C (-1 is true).
        click(2, "YENILE", Qt::ControlModifier);
        EXPECT_EQ(right("A", "YENILE"), 0);
        EXPECT_EQ(right("C", "YENILE"), 0);
        EXPECT_EQ(right("B", "YENILE"), 1);
        zadu::test::saveShot(&screen, "rights-screen-list-variant");
        // A release on a cell that is not a right changes nothing.
        click(2, "KODU", Qt::ControlModifier);
        // Of the 27 rights, A lost LISTE and YENILE and C lost YENILE, which leaves 7 + 9 + 8 =
        // 24. A flip caused by this click would change the sum.
        EXPECT_EQ(db->value("SELECT SUM(LISTE + EKLE + YENILE + SIL + SEC + COGALT + YAZDIR + DETAY + RAPOR) FROM USERD").toInt(), 24);
    }
    // The other variant only selects.
    RightsDefinitionList plain(*db, session, rights, QStringLiteral("Ekran"), false);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    const int c = plain.dataset().columnIndex("SIL");
    auto *proxy = static_cast<QSortFilterProxyModel *>(plain.grid()->model());
    QTest::mouseClick(plain.grid()->viewport(), Qt::LeftButton, {},
                      plain.grid()->visualRect(proxy->mapFromSource(proxy->sourceModel()->index(1, c))).center());
    QTest::qWait(10);
    // The same kind of click on B's SIL, but on the screen built with false: the right stays 1.
    EXPECT_EQ(right("B", "SIL"), 1);
}

TEST_P(ListScreenTest, GroupLevelListsShowAndSaveOnlyWhilePerModuleLevelsAreOn)
{
    addGroup("KASA", "Kasiyerler", 3);
    session.rightsSubject = "SEF";
    ScreenRights rights(*db);
    {
        UserGroupList screen(*db, session, rights);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        ASSERT_NE(screen.choiceEditor("YETKISIPOS"), nullptr);
        // The editor exists even while the feature is off; only its row in the form is hidden, so
        // a null check alone would not tell the two states apart.
        EXPECT_FALSE(screen.recordForm()->isRowVisible(screen.choiceEditor("YETKISIPOS")));
        EXPECT_EQ(screen.entryBox()->title(), QStringLiteral("Giriş İzinleri (Şuan AKTİF DEĞİLDİR)"));
        // Saving without the per-module columns leaves them out of the statement.
        screen.editRecord();
        screen.choiceEditor("YETKISI")->setCurrentText("5");
        ASSERT_TRUE(screen.saveRecord());
        EXPECT_EQ(db->value(QString("SELECT YETKISI FROM %1 WHERE KODU = 'KASA'").arg(db->dialect().q("USER"))).toInt(), 5);
    }
    // Both switches are written after the first screen is gone and before the second is built, so
    // the second one starts with them on.
    db->WriteSetting("Yetkilendirme", "Modul Bazinda Giris Sinirlamasi Devrede", "1");
    db->WriteSetting("Yetkilendirme", "Modul Bazinda Yetki Seviyeleri Devrede", "1");
    UserGroupList screen(*db, session, rights);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_EQ(screen.entryBox()->title(), QStringLiteral("Giriş İzinleri"));
    for (const char *c : {"YETKISIOTEL", "YETKISIMVX", "YETKISIPOS", "YETKISIPERSONEL"}) {
        ASSERT_NE(screen.choiceEditor(c), nullptr) << c;
        EXPECT_TRUE(screen.recordForm()->isRowVisible(screen.choiceEditor(c))) << c;
    }
    // The one-time addition filled the new columns from YETKISI.
    EXPECT_EQ(screen.choiceEditor("YETKISIPOS")->currentText(), "5");
    // Changes one module level only. POS must become 2 while MVX keeps the 5 it was filled with,
    // which shows that the columns are saved independently.
    screen.editRecord();
    screen.choiceEditor("YETKISIPOS")->setCurrentText("2");
    screen.pages()->setCurrentIndex(1);
    zadu::test::saveShot(&screen, "list-groups-levels");
    ASSERT_TRUE(screen.saveRecord());
    const Rows r = db->query(QString("SELECT * FROM %1 WHERE KODU = 'KASA'").arg(db->dialect().q("USER")));
    EXPECT_EQ(r.value(0, "YETKISIPOS").toInt(), 2);
    EXPECT_EQ(r.value(0, "YETKISIMVX").toInt(), 5);
}

TEST_P(ListScreenTest, SettingsListShowsThisProgramAndEmptiesTheCacheOnClose)
{
    db->WriteSetting("Sistem", "Deneme", "1");
    // The blank at the start of the key is part of it; without it this would be another setting.
    db->WriteTerminalSetting("Manyetik", " Manyetik Okuyucu Aktif", "0");
    // Belongs to another program, DIGER. The narrowed list further down must come out at one row,
    // while the full list is only required to have at least two.
    db->WriteSetting("Sistem", "Baska", "x", "DIGER");
    ScreenRights rights(*db);
    session.rightsSubject = "SEF";
    ConfigurationList all(*db, session, rights, false);
    all.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&all));
    const int allRows = all.grid()->model()->rowCount();
    EXPECT_GE(allRows, 2);
    ConfigurationList mine(*db, session, rights, true);
    mine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mine));
    EXPECT_EQ(mine.grid()->model()->rowCount(), 1);
    zadu::test::saveShot(&all, "settings-list");

    // This read fills the cache. The plain UPDATE that follows goes past it, so the old 1 is still
    // returned until closing the list empties the cache and the next read finds 2.
    EXPECT_EQ(db->ReadSetting("Sistem", "Deneme"), "1");
    db->exec("UPDATE CONFIG SET VALUESTR = '2' WHERE KEYNAME = 'Deneme'");
    EXPECT_EQ(db->ReadSetting("Sistem", "Deneme"), "1"); // cached
    all.close();
    EXPECT_EQ(db->ReadSetting("Sistem", "Deneme"), "2");
}

TEST_P(ListScreenTest, APasswordTypedIntoTheSettingsListIsNeverStoredLoggedOrShownInTheClear)
{
    // Despite its name this setting is handled as a password, as the masked editor and the hashed
    // value below show.
    db->WriteSetting("Sistem", "Happy Hour Fiyat Listesi", "");
    db->WriteSetting("Sistem", "Kullanici Sifre Anahtari", "gizli-anahtar");
    db->WriteSetting("Sistem", "Deneme", "görünür");
    // Turns on the change log, so that saving leaves LOG rows to search for the secret.
    db->WriteSetting("Log", "Database LogTut Aktif", "1");
    db->setAuditUser("SEF");
    ScreenRights rights(*db);
    session.rightsSubject = "SEF";
    ConfigurationList screen(*db, session, rights, false);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QAbstractItemModel *m = screen.grid()->model();
    // Finds a row by the text the grid displays, or gives -1. It is called again after the save,
    // because reloading may move the rows.
    const auto rowOf = [&](const QString &key) {
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == key)
                    return r;
        return -1;
    };
    const auto shown = [&](int row) {
        QStringList texts;
        for (int c = 0; c < m->columnCount(); ++c)
            texts << m->index(row, c).data().toString();
        return texts.join('|');
    };
    const int row = rowOf("Happy Hour Fiyat Listesi");
    ASSERT_GE(row, 0);
    // The row is made current first, since editRecord() takes no argument and opens the current
    // record.
    screen.grid()->setCurrentIndex(m->index(row, 0));
    screen.editRecord();
    QLineEdit *value = screen.editor("VALUESTR");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->echoMode(), QLineEdit::Password);
    value->clear();
    QTest::keyClicks(value, "4321");
    ASSERT_TRUE(screen.saveRecord());

    const QString stored = db->value("SELECT VALUESTR FROM CONFIG WHERE KEYNAME = 'Happy Hour Fiyat Listesi'").toString();
    EXPECT_NE(stored, "4321");
    EXPECT_TRUE(stored.startsWith("h2$")) << stored.toStdString();
    // The hash cannot be compared as text, so the typed password is checked through the matching
    // function.
    EXPECT_TRUE(MatchStoredPassword(*db, "Sistem", "Happy Hour Fiyat Listesi", "4321"));
    // Without this the loop below would pass on an empty log and prove nothing.
    EXPECT_GT(db->value("SELECT COUNT(*) FROM LOG").toInt(), 0);
    const Rows logs = db->query("SELECT DEGISIKLIK, ICERIK1 FROM LOG");
    for (int i = 0; i < logs.count(); ++i) {
        EXPECT_FALSE(logs.value(i, "DEGISIKLIK").toString().contains("4321"));
        EXPECT_FALSE(logs.value(i, "ICERIK1").toString().contains("4321"));
        // The hash must stay out of the log as well, not only the typed text.
        EXPECT_FALSE(logs.value(i, "ICERIK1").toString().contains(stored));
    }
    // The grid shows no secret; an ordinary setting is shown as it is.
    EXPECT_FALSE(shown(rowOf("Happy Hour Fiyat Listesi")).contains("h2$"));
    EXPECT_TRUE(shown(rowOf("Happy Hour Fiyat Listesi")).contains("••••••"));
    EXPECT_FALSE(shown(rowOf("Kullanici Sifre Anahtari")).contains("gizli-anahtar"));
    EXPECT_TRUE(shown(rowOf("Deneme")).contains("görünür"));
    EXPECT_FALSE(m->flags(m->index(rowOf("Kullanici Sifre Anahtari"), 2)).testFlag(Qt::ItemIsEditable));
    zadu::test::saveShot(&screen, "settings-list-secrets");
    // The pass phrase keeps its value (it is needed as it is), masked.
    EXPECT_EQ(db->ReadSetting("Sistem", "Kullanici Sifre Anahtari"), "gizli-anahtar");
}

// TEST_P bodies run only for instantiated suites. The derived fixture is a suite of its own and
// needs its own line.
ZADU_DB_TEST_SUITE(LoginScreenTest);
ZADU_DB_TEST_SUITE(ListScreenTest);
