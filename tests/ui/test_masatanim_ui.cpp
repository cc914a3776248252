// "Salon Masa ve Garson Tanımları" driven offscreen on both engines: a hall, a table, a
// waiter group with its rights and a waiter are added through the real lists, and the
// table map and the waiter login then find them.

#include "check/session.h"
#include "check/tablemap.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "db/secrets.h"
#include "login/formrights.h"
#include "login/session.h"
#include "login/waiters.h"
#include "mainscreenfixture.h"
#include "support/shots.h"
#include "ui/TFMasaTanim.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zadu;
using zadu::test::RestaurantDbTest;

namespace {

class MasaTanimUi : public RestaurantDbTest
{
protected:
    void SetUp() override
    {
        RestaurantDbTest::SetUp();
        if (IsSkipped())
            return;
        // A card type row of DEPART is not a hall.
        db->exec("INSERT INTO DEPART (KODU, ADI, TUR, GRUBU) VALUES ('KK1', 'Visa', 'K', 'KK')");
        db->exec("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, XPOS, YPOS) VALUES ('01', "
                 "'1', 4, 0, 0, 0)");
        db->exec("INSERT INTO GARSONGRUP (GRUPADI) VALUES ('Kasa')");
        const qint64 kasa
            = db->LookupInteger("SELECT GGRUPID FROM GARSONGRUP WHERE GRUPADI = 'Kasa'");
        for (const char *op : {"CEK ACMA", "MASA REZERV", "KAPALI CEK IPTAL"})
            db->exec("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (?, ?, 1)",
                     {kasa, op});
        session.rightsSubject = "SEF";
        session.rightsLevel = 7;
        rights = std::make_unique<ScreenRights>(*db);
        screen = std::make_unique<TFMasaTanim>(*db, session, *rights);
        screen->resize(1024, 720);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    void TearDown() override
    {
        screen.reset();
        DbTest::TearDown();
    }

    // Ekle, the editors, then Kaydet through the record page of one list.
    bool addThrough(TableDefinitionList *list, const QList<QPair<QString, QString>> &fields,
                    const QStringList &checked = {})
    {
        QTest::mouseClick(list->actionButton(FormAction::Ekle), Qt::LeftButton);
        for (const auto &f : fields) {
            QLineEdit *e = list->editor(f.first);
            EXPECT_NE(e, nullptr) << f.first.toStdString();
            if (!e)
                return false;
            e->clear();
            // QTest types ASCII only; other letters go in as the input method would.
            bool ascii = true;
            for (QChar c : f.second)
                ascii = ascii && c.unicode() < 128;
            if (ascii)
                QTest::keyClicks(e, f.second);
            else
                e->insert(f.second);
        }
        for (const QString &c : checked)
            list->checkEditor(c)->setChecked(true);
        return list->saveRecord();
    }
    int rows(TableDefinitionList *list)
    {
        EXPECT_NE(list->grid()->model(), nullptr)
            << list->caption().toStdString() << " visible " << list->isVisible() << " open "
            << list->dataset().isOpen() << " " << ui.texts().join('|').toStdString();
        return list->grid()->model() ? list->grid()->model()->rowCount() : -1;
    }

    Session session;
    std::unique_ptr<ScreenRights> rights;
    std::unique_ptr<TFMasaTanim> screen;
};

TEST_P(MasaTanimUi, HallTableAndWaiterAddedThroughTheScreenReachTheMap)
{
    // It fits a 1024 × 768 screen.
    EXPECT_LE(screen->width(), 1024);
    EXPECT_LE(screen->height(), 768);
    // Page "Salon ve Masa": only selling outlets are halls.
    EXPECT_EQ(screen->pages()->currentIndex(), 0);
    EXPECT_EQ(rows(screen->halls()), 1);
    EXPECT_EQ(rows(screen->tables()), 1); // table 1 of hall 01
    EXPECT_FALSE(screen->groups()->dataset().isOpen());
    EXPECT_FALSE(screen->waiters()->dataset().isOpen());

    ASSERT_TRUE(addThrough(screen->halls(), {{"KODU", "02"}, {"ADI", QStringLiteral("Bahçe")}}));
    Rows hall = db->query("SELECT * FROM DEPART WHERE KODU = '02'");
    ASSERT_EQ(hall.count(), 1);
    EXPECT_EQ(hall.value(0, "ADI").toString(), QStringLiteral("Bahçe"));
    EXPECT_EQ(hall.value(0, "TUR").toString(), "B");
    EXPECT_EQ(hall.value(0, "YI").toInt(), 1);
    // The new hall is current, and its table list is empty.
    EXPECT_EQ(screen->halls()->dataset().str("KODU"), "02");
    EXPECT_EQ(rows(screen->tables()), 0);

    ASSERT_TRUE(
        addThrough(screen->tables(), {{"MASANO", "21"}, {"KISIS", "6"}, {"MASAGRUP", "Havuz"}}));
    Rows table = db->query("SELECT * FROM MASALAR WHERE MASANO = '21'");
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table.value(0, "DEPART").toString(), "02");
    EXPECT_EQ(table.value(0, "KISIS").toInt(), 6);
    EXPECT_EQ(table.value(0, "STATU").toInt(), 0);
    zadu::test::saveShot(screen.get(), "hall-definitions-tables");

    // The same number again in this hall is refused; in another hall it is fine.
    EXPECT_FALSE(addThrough(screen->tables(), {{"MASANO", "21"}}));
    EXPECT_TRUE(ui.saw(QStringLiteral("21 Nolu Masa Bu Salonda Zaten Tanımlı")));
    screen->tables()->cancelRecord();
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM MASALAR WHERE MASANO = '21'"), 1);
    // Numbers that would read as a closed check or a sub-check are refused.
    for (const char *bad : {"Z5", "z5", "5/1"}) {
        EXPECT_FALSE(addThrough(screen->tables(), {{"MASANO", bad}})) << bad;
        screen->tables()->cancelRecord();
    }
    EXPECT_EQ(ui.texts("warning").count(QStringLiteral("Masa No Z ile Başlayamaz ve / İçeremez")),
              3);
    EXPECT_EQ(db->LookupInteger("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '02'"), 1);
    // A number that could not carry the closed-check "Z" is cut at the editor.
    EXPECT_EQ(screen->tables()->editor("MASANO")->maxLength(), 9);

    // Page "Garson ve Yetkileri": the hall page lets go of its rows.
    screen->pages()->setCurrentIndex(1);
    EXPECT_FALSE(screen->halls()->dataset().isOpen());
    EXPECT_FALSE(screen->tables()->dataset().isOpen());
    ASSERT_TRUE(screen->groups()->dataset().isOpen());
    EXPECT_EQ(rows(screen->groups()), 1);
    EXPECT_EQ(rows(screen->groupRights()), 3);

    ASSERT_TRUE(
        addThrough(screen->groups(), {{"GRUPADI", QStringLiteral("Şefler")}, {"SIFRE", "9999"}}));
    const qint64 chefs = db->LookupInteger(
        QStringLiteral("SELECT GGRUPID FROM GARSONGRUP WHERE GRUPADI = 'Şefler'"));
    ASSERT_GT(chefs, 0);
    const QString groupPassword
        = db->LookupString("SELECT SIFRE FROM GARSONGRUP WHERE GGRUPID = ?", {chefs});
    EXPECT_TRUE(IsHashedSecret(groupPassword)) << groupPassword.toStdString();
    EXPECT_EQ(rows(screen->groupRights()), 0);

    ASSERT_TRUE(addThrough(screen->groupRights(), {{"ISLEMADI", "MASA KAPATMA"}}, {"YETKIVAR"}));
    EXPECT_EQ(screen->transferAllRights(), 3);
    Rows granted = db->query(
        "SELECT ISLEMADI, YETKIVAR FROM GARSONGRUPYETKI WHERE GGRUPID = ? ORDER BY ISLEMADI",
        {chefs});
    ASSERT_EQ(granted.count(), 4);
    QStringList seen;
    for (int i = 0; i < granted.count(); ++i)
        seen << granted.value(i, "ISLEMADI").toString() + "="
                + QString::number(granted.value(i, "YETKIVAR").toInt());
    EXPECT_EQ(seen,
              QStringList({"CEK ACMA=0", "KAPALI CEK IPTAL=0", "MASA KAPATMA=1", "MASA REZERV=0"}));
    EXPECT_EQ(rows(screen->groupRights()), 4);
    // Touching the box of a right gives it at once.
    QTableView *grid = screen->groupRights()->grid();
    int flagColumn = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Yetki")
            flagColumn = c;
    ASSERT_GE(flagColumn, 0);
    const QModelIndex cekAcma = grid->model()->index(0, flagColumn);
    ASSERT_EQ(grid->model()->index(0, grid->model()->columnCount() > 2 ? 2 : 0).data().toString(),
              "CEK ACMA");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cekAcma).center());
    EXPECT_EQ(
        db->LookupInteger(
            "SELECT YETKIVAR FROM GARSONGRUPYETKI WHERE GGRUPID = ? AND ISLEMADI = 'CEK ACMA'",
            {chefs}),
        1);
    // Nothing is left to bring over the second time.
    EXPECT_EQ(screen->transferAllRights(), 0);

    ASSERT_TRUE(addThrough(screen->waiters(),
                           {{"GKODU", "G9"},
                            {"GADI", "Cem"},
                            {"GSIFRE", "4321"},
                            {"DEPKODU", "02"},
                            {"GYETKI", "7"},
                            {"GGRUPID", QString::number(chefs)}}));
    Rows waiter = db->query("SELECT * FROM GARSON WHERE GKODU = 'G9'");
    ASSERT_EQ(waiter.count(), 1);
    EXPECT_NE(waiter.value(0, "GSIFRE").toString(), "4321"); // never kept as typed
    EXPECT_EQ(waiter.value(0, "POS").toInt(), 1);
    const std::optional<Waiter> found = FindWaiterBySecret(*db, "4321");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->code, "G9");
    EXPECT_EQ(found->group, chefs);
    zadu::test::saveShot(screen.get(), "hall-definitions-waiters");

    // Editing the waiter without touching the password keeps it.
    screen->waiters()->editRecord();
    screen->waiters()->editor("GADI")->setText("Cem Kaya");
    ASSERT_TRUE(screen->waiters()->saveRecord());
    EXPECT_EQ(FindWaiterBySecret(*db, "4321").value_or(Waiter {}).name, "Cem Kaya");

    // Back on the first page the rows are read again.
    screen->pages()->setCurrentIndex(0);
    EXPECT_FALSE(screen->groups()->dataset().isOpen());
    EXPECT_EQ(rows(screen->halls()), 2);

    // The map of hall 02 shows the new table with its hall tab.
    Session login;
    login.department = "02";
    TableMap map(*db, login);
    EXPECT_EQ(map.hallTabs(), QStringList({"HEPSİ", "AÇIK", "Havuz"}));
    const QList<TableIcon> icons = map.MasaGoster(QString(), MapGeometry {});
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(icons[0].tableNo, "21");
    EXPECT_EQ(icons[0].picture, PicFree);
}

TEST_P(MasaTanimUi, ActionsFollowTheScreenRightsOfEachList)
{
    session.rightsLevel = 2; // list and add
    TFMasaTanim limited(*db, session, *rights);
    limited.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&limited));
    for (TableDefinitionList *l : {limited.halls(), limited.tables()}) {
        SCOPED_TRACE(l->caption().toStdString());
        EXPECT_TRUE(l->actionButton(FormAction::Ekle)->isEnabled());
        EXPECT_FALSE(l->actionButton(FormAction::Yenile)->isEnabled());
        EXPECT_FALSE(l->actionButton(FormAction::Sil)->isEnabled());
        EXPECT_TRUE(l->actionButton(FormAction::Listele)->isEnabled());
        EXPECT_FALSE(l->actionButton(FormAction::Sec)->isVisible());
    }
}

TEST_P(MasaTanimUi, MissingColumnIsAddedBeforeTheListOpens)
{
    screen.reset();
    db->exec("DROP TABLE GARSONGRUPYETKI");
    db->exec(
        "CREATE TABLE GARSONGRUPYETKI (GYETKIID INTEGER, GGRUPID INTEGER, ISLEMADI VARCHAR(50))");
    TFMasaTanim::repairTable(*db, "GARSONGRUPYETKI");
    const QStringList cols = TableColumns(*db, "GARSONGRUPYETKI");
    EXPECT_TRUE(cols.contains("YETKIVAR")) << cols.join(',').toStdString();
    db->exec("DROP TABLE MASALAR");
    TFMasaTanim::repairTable(*db, "MASALAR");
    EXPECT_TRUE(TableExists(*db, "MASALAR"));
}

ZADU_DB_TEST_SUITE(MasaTanimUi);

} // namespace
