// The real start-up on a database that no technician prepared: the terminal brings it
// to its level before reading anything, a person chooses the first waiter's password,
// and the waiter reaches the main window without one error on the way.
#include "TFLogin.h"
#include "TFSifreGiris.h"
#include "app/terminal.h"
#include "db/schema.h"
#include "login/passwords.h"
#include "login/session.h"
#include "support/dbtest.h"
#include "support/shots.h"
#include "touchwidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zadu;
using namespace zadu::test;

namespace {

class FreshDatabaseStart : public DbTest
{
protected:
    void SetUp() override
    {
        createTables = false;
        DbTest::SetUp();
        db->closeMain();
    }
    void writeIni()
    {
        const DbConfig c = database->config();
        QFile ini(home.path() + QStringLiteral("/Database.Ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        QString text;
        if (c.serverMode)
            text = QStringLiteral("[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer Name=%1\n"
                                  "Database Name=%2\nSetup Database Name=%3\nLogin Name=%4\n"
                                  "Numeric Pswd Encrypted=%5\n")
                       .arg(c.serverName, c.databaseName, c.setupDatabaseName, c.loginName, c.password);
        else
            text = QStringLiteral("[Database]\nSQL Server 2000=0\n[Hotel]\nVeri Tabanı Dosyası=%1\n").arg(c.filePath);
        ini.write(text.toUtf8());
    }
};

// Answers the modal windows of the first start: the first waiter's password (twice),
// then the keypad of the login. Anything else is recorded and closed.
struct FirstStart
{
    QString password;
    int passwordPrompts = 0;
    bool typed = false;
    int idle = 0;
    QString systemPassword = QStringLiteral("13579");
    QStringList promptTitles;
    QStringList unexpected;
    QTimer timer;
    explicit FirstStart(const QString &pw)
        : password(pw)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start();
    }
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *prompt = qobject_cast<TFSifreGiris *>(modal)) {
            ++passwordPrompts;
            promptTitles << prompt->windowTitle();
            // The system password is chosen first, then the first waiter's.
            prompt->passwordField()->setText(prompt->windowTitle() == QStringLiteral("Sistem Şifresi Belirle")
                                                 ? systemPassword
                                                 : password);
            prompt->accept();
            return;
        }
        auto *login = qobject_cast<TFLogin *>(modal);
        if (!login) {
            unexpected << modal->metaObject()->className() + QStringLiteral(" ") + modal->windowTitle();
            modal->close();
            return;
        }
        if (typed) {
            // The waiter is known: the department the new database starts with.
            if (++idle == 10) {
                zadu::test::saveShot(login, QStringLiteral("terminal_fresh_login"));
                if (QComboBox *dep = login->departmentField())
                    dep->setEditText(QStringLiteral("01"));
                QTimer::singleShot(0, login, [login] { QTest::mouseClick(login->button(QStringLiteral("&Tamam")), Qt::LeftButton); });
            }
            return;
        }
        typed = true;
        for (const QChar c : password)
            QTest::mouseClick(login->button(QString(c)), Qt::LeftButton);
        // Touched later: the password prompts it opens need this handler free again.
        QTimer::singleShot(0, login, [login] { QTest::mouseClick(login->button(QStringLiteral("Login")), Qt::LeftButton); });
    }
};

TEST_P(FreshDatabaseStart, AnUntouchedDatabaseStartsCleanAndAPersonSetsTheFirstPassword)
{
    writeIni();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(TableExists(*db, QStringLiteral("CONFIG")));
    FirstStart first(QStringLiteral("2468"));
    int exitCode = -1;
    auto t = startTerminal({QStringLiteral("--home"), home.path(), QStringLiteral("--computer-name"),
                            QStringLiteral("KASA1")},
                           &ui, &exitCode);
    first.timer.stop();
    ASSERT_TRUE(t) << "exit code " << exitCode << ": " << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts(QStringLiteral("error")).join('|').toStdString();
    EXPECT_TRUE(first.unexpected.isEmpty()) << first.unexpected.join('|').toStdString();
    EXPECT_EQ(first.promptTitles,
              QStringList({QStringLiteral("Sistem Şifresi Belirle"), QStringLiteral("Sistem Şifresi Belirle"),
                           QStringLiteral("İlk Garson Şifresi"), QStringLiteral("İlk Garson Şifresi")}));
    EXPECT_TRUE(t->session().loggedIn());
    EXPECT_EQ(t->session().waiter, QStringLiteral("GRS"));
    ASSERT_NE(t->window(), nullptr);
    EXPECT_TRUE(t->window()->isVisible());
    zadu::test::saveShot(t->window(), QStringLiteral("terminal_fresh_main"));
    // The database is at the program's level: its tables, views and maintenance journal.
    for (const char *table : {"ADISYON", "ADSSATIR", "GARSON", "CONFIG", "LOG"})
        EXPECT_TRUE(TableExists(*db, QString::fromLatin1(table))) << table;
    EXPECT_GT(db->value(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR = 'Guncelleme'")).toInt(), 0);
    // The password a person chose is stored only as its hash.
    EXPECT_NE(db->value(QStringLiteral("SELECT GSIFRE FROM GARSON WHERE GKODU = 'GRS'")).toString(), QStringLiteral("2468"));
    // So is the system password: an empty entry no longer opens the protected screens.
    const QString stored = db->value(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'Sistem' "
                                                    "AND KEYNAME = 'Sistem Şifresi'")).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(first.systemPassword));
    Gateway &g = t->gateway();
    const QString sys = QStringLiteral("Sistem"), key = QStringLiteral("Sistem Şifresi");
    EXPECT_FALSE(MatchStoredPassword(g, sys, key, QString()));
    EXPECT_TRUE(MatchStoredPassword(g, sys, key, first.systemPassword));
}

} // namespace

ZADU_DB_TEST_SUITE(FreshDatabaseStart);
