#include "TFDatabase.h"
#include "db/schema.h"
#include "login/databasechoice.h"
#include "support/dbtest.h"
#include <QTimer>
#include <QCheckBox>
#include <QApplication>
#include "login/passwords.h"
#include "support/shots.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace zadu;
using namespace zadu::test;

namespace {

// The texts keep the list's order, so comparing with a fixed list checks the sorting too.
QStringList items(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The key is written as section/name, so "Database/SQL Server 2000" is the entry "SQL Server 2000"
// under [Database]. A missing entry gives an empty string.
QString iniValue(const QString &home, const QString &key)
{
    QSettings ini(home + QStringLiteral("/Database.Ini"), QSettings::IniFormat);
    return ini.value(key).toString();
}

// Drops a server database made by a test, whatever the test's outcome.
struct DropServerDatabase
{
    QString name;
    ~DropServerDatabase()
    {
        // With no name there is nothing to drop, and no connection is opened.
        if (name.isEmpty())
            return;
        const PgServer &s = PgServer::fromEnv();
        {
            // The inner block makes the connection object go away before removeDatabase, which Qt
            // requires: removing a connection still in use brings a warning and leaves its queries
            // unusable.
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("dropper"));
            db.setHostName(s.host);
            db.setPort(s.port);
            db.setUserName(s.user);
            db.setPassword(s.password);
            // PostgreSQL cannot drop the database a session is connected to, so the drop is sent
            // from the maintenance database.
            db.setDatabaseName(QStringLiteral("postgres"));
            // FORCE ends sessions still open on the database. That matters when a failed ASSERT
            // leaves the test early, because the terminal is then still connected to it. The
            // quotes keep the name's case.
            if (db.open())
                QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS \"") + name
                                   + QStringLiteral("\" WITH (FORCE)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("dropper"));
    }
};
} // namespace

TEST(DatabaseDialogLanguage, TurkishCaptionsFollowTheSystemLanguageName)
{
    EXPECT_TRUE(IsTurkishSystemLanguage(QLocale(QLocale::Turkish, QLocale::Turkey)));
    // The language decides, not the country: Turkish in Cyprus counts as well.
    EXPECT_TRUE(IsTurkishSystemLanguage(QLocale(QLocale::Turkish, QLocale::Cyprus)));
    EXPECT_FALSE(IsTurkishSystemLanguage(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_FALSE(IsTurkishSystemLanguage(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_FALSE(IsTurkishSystemLanguage(QLocale::c()));
}

TEST(DatabaseDialogNames, OnlyLettersAndDigitsMakeANewDatabaseName)
{
    for (const char *ok : {"Sube2", "ZADU", "a1"})
        EXPECT_TRUE(IsValidNewDatabaseName(QString::fromLatin1(ok))) << ok;
    // Letters here means plain ASCII letters, so "şube" is refused, and so is the underscore in
    // "ab_c". Spaces, quotes, semicolons and path characters fail the same rule, and so does an
    // empty name.
    for (const char *bad : {"", "x y", "a;DROP", "a\"b", "ab_c", "şube", "../db"})
        EXPECT_FALSE(IsValidNewDatabaseName(QString::fromUtf8(bad))) << bad;
}

// Gives each test a terminal separate from the fixture's gateway, so switching databases does not
// move the fixture's own connection.
class DatabaseDialogTest : public DbTest
{
protected:
    // A terminal that reads Database.Ini, as the real one does (the fixture's gateway
    // keeps a fixed configuration).
    std::unique_ptr<Gateway> terminal()
    {
        // The terminal shares the fixture's clock and ui, so its messages turn up in ui.saw() and
        // its questions take their replies from ui.answers.
        auto g = std::make_unique<Gateway>(
            terminalHome.path(), Host {QStringLiteral("KASA1"), QStringLiteral("u")}, clock, ui);
        return g;
    }
    // Holds Database.Ini and, on the file page, the DB folder. It is a temporary directory, so
    // each test starts without a configuration.
    QTemporaryDir terminalHome;
};

TEST_P(DatabaseDialogTest, FileDatabasesAreListedCreatedAndSelected)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "the file page works on files of the terminal home";
    auto g = terminal();
    // The order matters: the configuration names the database, connecting opens it and only then
    // can tables be made. With no Database.Ini written by the test, this leaves zadu.db, the
    // single entry the dialog lists below.
    ASSERT_TRUE(g->readConfiguration());
    ASSERT_TRUE(g->connect());
    ASSERT_TRUE(CreateMissingTables(*g));

    // The second argument picks the captions: true gives "&Seç" and "Göster", false gives "Show
    // &DBs " on the server page. The messages do not follow it, as this dialog still reports in
    // English.
    TFDatabase d(*g, true);
    EXPECT_EQ(d.typeField()->currentIndex(), 0);
    EXPECT_EQ(d.selectButton()->text(), QStringLiteral("&Seç"));
    EXPECT_EQ(d.showButton()->text(), QStringLiteral("Göster"));
    EXPECT_EQ(items(d.fileList()), QStringList {QStringLiteral("zadu.db")});
    ASSERT_NE(d.fileList()->currentItem(), nullptr);

    // An empty name is refused; what the validator lets through is letters and digits.
    QTest::mouseClick(d.createButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Please Enter New Database Name")));
    // The field's validator drops each refused key by itself and keeps taking the rest, so the
    // underscore, quote, semicolon and space vanish and "Sube2x" remains.
    QTest::keyClicks(d.newNameField(), QStringLiteral("Sube_2'; x"));
    EXPECT_EQ(d.newNameField()->text(), QStringLiteral("Sube2x"));
    d.newNameField()->clear();
    QTest::keyClicks(d.newNameField(), QStringLiteral("Sube2"));
    d.show();
    zadu::test::saveShot(&d, QStringLiteral("database_dialog_file"));
    // One click does the whole switch: it creates the file with its tables, writes the choice to
    // Database.Ini, reconnects the terminal and accepts the dialog.
    QTest::mouseClick(d.createButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    // Database.Ini holds the path relative to the home, while the running configuration is only
    // checked by its ending.
    EXPECT_EQ(iniValue(terminalHome.path(), QStringLiteral("Hotel/Veri Tabanı Dosyası")),
              QStringLiteral("DB/Sube2.db"));
    EXPECT_TRUE(g->config().filePath.endsWith(QStringLiteral("/DB/Sube2.db")));
    EXPECT_TRUE(g->isConnected());
    // The new file holds the tables: a query on one of them runs without an error.
    EXPECT_EQ(g->LookupInteger(QStringLiteral("SELECT COUNT(*) FROM GARSON")), 0);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty())
        << ui.texts(QStringLiteral("error")).join('|').toStdString();

    // A second dialog lists both; a name that differs only in case is taken.
    ui.clear();
    TFDatabase d2(*g, false);
    EXPECT_EQ(items(d2.fileList()),
              (QStringList {QStringLiteral("Sube2.db"), QStringLiteral("zadu.db")}));
    // The database in use is preselected, not the first one ever made.
    EXPECT_EQ(d2.fileList()->currentItem()->text(), QStringLiteral("Sube2.db"));
    QTest::keyClicks(d2.newNameField(), QStringLiteral("SUBE2"));
    QTest::mouseClick(d2.createButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Please Enter A Different Database Name")));
    EXPECT_NE(d2.result(), QDialog::Accepted);

    // "&Select" asks first; "no" leaves everything as it was.
    d2.fileList()->setCurrentItem(
        d2.fileList()->findItems(QStringLiteral("zadu.db"), Qt::MatchExactly).first());
    // The reply has to be waiting before the click. After a "no" the dialog stays open, so the
    // same button is pressed again below with a "yes".
    ui.answers = {false};
    QTest::mouseClick(d2.selectButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral(
        "Açılıştaki Varsayılan Olarak Seçilen Şirket : zadu.db\n"
        "Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?")));
    EXPECT_TRUE(g->config().filePath.endsWith(QStringLiteral("/DB/Sube2.db")));
    ui.answers = {true};
    QTest::mouseClick(d2.selectButton(), Qt::LeftButton);
    EXPECT_EQ(d2.result(), QDialog::Accepted);
    EXPECT_EQ(iniValue(terminalHome.path(), QStringLiteral("Hotel/Veri Tabanı Dosyası")),
              QStringLiteral("DB/zadu.db"));
    EXPECT_TRUE(g->config().filePath.endsWith(QStringLiteral("/DB/zadu.db")));
    EXPECT_TRUE(g->isConnected());
}

TEST_P(DatabaseDialogTest, ServerDatabasesAreListedCreatedAndSelected)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "the server page needs the server";
    const DbConfig test = database->config();
    {
        // The terminal starts on the fixture's database, configured in Database.Ini.
        QFile f(terminalHome.path() + QStringLiteral("/Database.Ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // The password goes in scrambled because the terminal unscrambles this entry on reading.
        // The block around the file closes it, and so writes it out, before readConfiguration
        // opens it.
        f.write(QStringLiteral("[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer "
                               "Name=%1\nDatabase Name=%2\n"
                               "Login Name=%3\nPswd Encrypted=%4\nSetup Database Name=%5\n")
                    .arg(test.serverName, test.databaseName, test.loginName,
                         ScramblePassword(test.password), test.setupDatabaseName)
                    .toUtf8());
    }
    auto g = terminal();
    ASSERT_TRUE(g->readConfiguration());
    ASSERT_TRUE(g->connect());

    TFDatabase d(*g, false);
    // The server entry in Database.Ini makes the dialog open on its second page.
    EXPECT_EQ(d.typeField()->currentIndex(), 1);
    EXPECT_EQ(d.showButton()->text(), QStringLiteral("Show &DBs "));
    EXPECT_EQ(d.serverField()->text(), test.serverName);
    EXPECT_EQ(d.userField()->text(), test.loginName);

    // Listing needs a server and a user.
    d.serverField()->clear();
    // Show and Select each check the empty server field themselves and report it in different
    // words.
    QTest::mouseClick(d.showButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Please Enter Server Name or IP Address")));
    QTest::mouseClick(d.selectButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Önce Server Adını Yazınız")));
    d.serverField()->setText(test.serverName);
    d.userField()->clear();
    QTest::mouseClick(d.showButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Please Enter SQL User Name and Password")));
    d.userField()->setText(test.loginName);

    // Enter in the server field lists the server's databases.
    d.databaseList()->clear();
    // The list was emptied just before, so whatever it holds now came from the Enter key.
    QTest::keyClick(d.serverField(), Qt::Key_Return);
    const QStringList listed = items(d.databaseList());
    EXPECT_TRUE(listed.contains(test.databaseName)) << listed.join(',').toStdString();
    // The server's own maintenance and template databases are kept out of the list.
    EXPECT_FALSE(listed.contains(QStringLiteral("postgres")));
    EXPECT_FALSE(listed.contains(QStringLiteral("template1")));

    // A new database: created on the server with the tables, and the terminal on it.
    const QString name = QStringLiteral("zadudlg%1x%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->bounded(100000));
    // Set up before the database exists, so a failing ASSERT further down still drops it. The
    // process number and a random number keep parallel runs from choosing the same name.
    DropServerDatabase dropLater {name};
    QTest::keyClicks(d.newNameField(), name);
    d.show();
    zadu::test::saveShot(&d, QStringLiteral("database_dialog_server"));
    QTest::mouseClick(d.createButton(), Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(iniValue(terminalHome.path(), QStringLiteral("SQL Server Params/Database Name")),
              name);
    EXPECT_EQ(g->config().databaseName, name);
    // Asks the server itself, so the test does not rest on the configuration alone.
    EXPECT_EQ(g->LookupString(QStringLiteral("SELECT current_database()")), name);
    EXPECT_EQ(g->LookupInteger(QStringLiteral("SELECT COUNT(*) FROM GARSON")), 0);
    // The entry is stored scrambled, so it is turned back before it is compared.
    EXPECT_EQ(UnscramblePassword(iniValue(terminalHome.path(),
                                          QStringLiteral("SQL Server Params/Pswd Encrypted"))),
              test.password);

    // The same name again is refused; then back to the fixture's database by "&Select".
    ui.clear();
    TFDatabase d2(*g, true);
    // Upper case is used on purpose: the name exists in lower case, and a difference in case alone
    // does not make it free.
    QTest::keyClicks(d2.newNameField(), name.toUpper());
    QTest::mouseClick(d2.createButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Please Enter A Different Database Name")));
    EXPECT_TRUE(items(d2.databaseList()).contains(name));
    d2.databaseList()->setCurrentItem(
        d2.databaseList()->findItems(test.databaseName, Qt::MatchExactly).first());
    ui.answers = {true};
    QTest::mouseClick(d2.selectButton(), Qt::LeftButton);
    EXPECT_EQ(d2.result(), QDialog::Accepted);
    EXPECT_EQ(g->LookupString(QStringLiteral("SELECT current_database()")), test.databaseName);
    // Closes the terminal's connection before dropLater removes the database and before the
    // fixture is torn down.
    g.reset();
}

TEST_P(DatabaseDialogTest, UnreachableServerIsReportedAndNothingIsWritten)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "needs no server";
    auto g = terminal();
    ASSERT_TRUE(g->readConfiguration());
    TFDatabase d(*g, true);
    d.typeField()->setCurrentIndex(1);
    d.serverField()->setText(QStringLiteral("127.0.0.1:1"));
    d.userField()->setText(QStringLiteral("zadu"));
    QTest::mouseClick(d.showButton(), Qt::LeftButton);
    EXPECT_EQ(ui.texts(QStringLiteral("error")).size(), 1);
    EXPECT_EQ(d.databaseList()->count(), 0);
    QTest::mouseClick(d.selectButton(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Önce Databaseleri Seçiniz")));
    EXPECT_EQ(iniValue(terminalHome.path(), QStringLiteral("Database/SQL Server 2000")),
              QStringLiteral("0"));

}

TEST_P(DatabaseDialogTest, DecodingAPasswordNeedsTheSystemPasswordAndShowsItMasked)
{
    StorePassword(*db, QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("sys9"));
    TFDatabase d(*db, true);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // A wrong system password: refused, the scrambled text is never asked for.
    ui.answers = {QStringLiteral("yanlis")};
    QTest::mouseClick(d.nameLabel(), Qt::LeftButton);
    EXPECT_TRUE(ui.saw(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    EXPECT_FALSE(ui.texts(QStringLiteral("text")).contains(QStringLiteral("Decode Edilecek / Sifre")));

    ui.clear();
    ui.answers = {QStringLiteral("sys9"), ScramblePassword(QStringLiteral("gizli1"))};
    QString shownMasked, shownPlain;
    bool masked = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto *field = box->findChild<QLineEdit *>(QStringLiteral("decodedPassword"));
        ASSERT_NE(field, nullptr);
        masked = field->echoMode() == QLineEdit::Password;
        shownMasked = field->displayText();
        box->findChild<QCheckBox *>(QStringLiteral("showDecoded"))->setChecked(true);
        shownPlain = field->displayText();
        zadu::test::saveShot(box, "database-decode");
        box->accept();
    });
    QTest::mouseClick(d.nameLabel(), Qt::LeftButton);
    EXPECT_TRUE(masked);
    EXPECT_FALSE(shownMasked.contains(QStringLiteral("gizli1")));
    EXPECT_EQ(shownPlain, QStringLiteral("gizli1"));
    EXPECT_FALSE(ui.texts(QStringLiteral("info")).contains(QStringLiteral("gizli1")));
}

ZADU_DB_TEST_SUITE(DatabaseDialogTest);
