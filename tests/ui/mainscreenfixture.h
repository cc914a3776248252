#pragma once

// The main screen after a waiter's touch login on a demo department (two waiters,
// twelve tables in two halls, three products): the window, the helpers that drive it
// and the checks that it fits a 1024 × 768 touch screen.

#include "check/tfdm.h"
#include "db/gateway.h"
#include "login/formrights.h"
#include "login/passwords.h"
#include "login/session.h"
#include "login/touchlogin.h"
#include "login/waiters.h"
#include "support/dbtest.h"
#include "support/shots.h"
#include "ui/TFMain.h"
#include "ui/TFMasaIslem.h"
#include "ui/TFMasaMap.h"
#include "ui/TFStdList.h"
#include "ui/touchwidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace zadu::test {

// The main window fits a 1024 × 768 screen: nothing in it asks for more.
inline void expectFits1024x768(QWidget *w)
{
    const QSize min = w->minimumSizeHint();
    EXPECT_LE(min.width(), 1024) << "minimum width " << min.width();
    EXPECT_LE(min.height(), 768) << "minimum height " << min.height();
}

// The line grid, where the waiter reads the check, has a fair share of the left column.
inline void expectGridShare(TFMain *w, int percent)
{
    QWidget *left = w->findChild<QWidget *>("leftSide");
    ASSERT_NE(left, nullptr);
    EXPECT_GE(w->lineGrid()->height(), left->height() * percent / 100)
        << "line grid " << w->lineGrid()->height() << " of " << left->height();
}

// The button shows its whole caption, by Qt's own word wrap in the font it is drawn
// with, and that font is still readable.
inline void expectWholeCaption(QPushButton *b)
{
    SCOPED_TRACE(b->text().toStdString());
    auto *tb = qobject_cast<TouchButton *>(b);
    ASSERT_NE(tb, nullptr);
    const CaptionFit fit = tb->captionFit();
    const QRect box = tb->captionRect();
    const QRect need = QFontMetrics(fit.font).boundingRect(
        box, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, b->text());
    EXPECT_LE(need.width(), box.width());
    EXPECT_LE(need.height(), box.height());
    EXPECT_GE(fit.font.pointSize(), kMinCaptionPt);
    EXPECT_GE(b->height(), 44) << "touch size";
}

// Each button with a caption shows it whole.
inline void expectWholeCaptions(const QList<QPushButton *> &buttons)
{
    for (QPushButton *b : buttons)
        if (!b->text().isEmpty())
            expectWholeCaption(b);
}

// A database with the restaurant department '01'.
class RestaurantDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        db->exec(
            "INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('01', 'Restoran', 'B', 1)");
    }
};

class MainScreenUi : public RestaurantDbTest
{
protected:
    void SetUp() override
    {
        RestaurantDbTest::SetUp();
        if (IsSkipped())
            return;
        db->exec("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID, DEPKODU, POS) VALUES "
                 "('G1', 'Ali', ?, '', 1, '', 1)",
                 {WaiterSecretForm(*db, "1234")});
        db->exec("INSERT INTO GARSON (GKODU, GADI, GSIFRE, GYETKI, GGRUPID, DEPKODU, POS) VALUES "
                 "('G2', 'Berk', ?, '', 1, '02', 1)",
                 {WaiterSecretForm(*db, "5678")});
        for (int i = 1; i <= 12; ++i)
            db->exec("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, XPOS, YPOS, MASAGRUP) "
                     "VALUES ('01', ?, 4, 0, 0, 0, ?)",
                     {QString::number(i), i <= 8 ? "Salon" : "Teras"});
        db->exec("INSERT INTO STOKGRUP (KODU, ADI, POSAKTIF) VALUES ('10', 'Yemekler', 1)");
        db->exec("INSERT INTO STOKGRUP (KODU, ADI, POSAKTIF) VALUES ('20', 'Icecekler', 1)");
        auto product = [&](int id, const char *name, const char *grp, double price,
                           const char *type, const char *barcode) {
            db->exec("INSERT INTO STOK (STOKID, KODU, ADI, GRUP, SFIYAT1, POSTURU, TURU, GGRUP, "
                     "BARKOD, HLISTE) "
                     "VALUES (?,?,?,?,?,?,'Mamul','1',?,0)",
                     {id, QString("K%1").arg(id), name, grp, price, type, barcode});
        };
        product(1, "Adana Kebap", "10", 120, "1", "");
        product(2, "Ayran", "20", 15, "2", "8690001");
        product(3, "Kola", "20", 25, "2", "8690002");
        db->WriteSetting("Sistem", "Cash Adisyon Paneli Aktif", "1");
        db->WriteSetting("Görünüm", "Barkod Paneli Aktif", "1");
        db->WriteSetting("Adisyon", "Vazgeç tuşunda onay alsın", "0");

        TouchLogin login(*db, session);
        login.begin();
        ASSERT_TRUE(login.checkWaiter("1234"));
        ASSERT_EQ(login.confirm("1234", "01"), TouchLogin::Outcome::LoggedIn);

        w = std::make_unique<TFMain>(*db, session);
        // The order dispatch is not part of this screen; its stand-in saves the check
        // and goes back to the map, as the dispatch does after printing.
        w->setActionHandler(TFMain::Action::Siparis, [this] {
            w->dm().SaveCheck();
            w->dm().UnloadCheck();
            w->dm().MRPageDuzenle();
        });
        ASSERT_TRUE(w->startWork());
        w->resize(1024, 768);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->MasaGoster();
    }
    void TearDown() override
    {
        w.reset();
        DbTest::TearDown();
    }

    // Touches the icon of a table on the map.
    void touchTable(const QString &key)
    {
        const QPoint at = w->map()->iconCentre(key);
        ASSERT_FALSE(at.isNull()) << key.toStdString();
        QTest::mouseClick(w->map(), Qt::LeftButton, {}, at);
    }
    // The table dialog opens a check for persons with waiter G1.
    void openWith(const QString &persons, const char *shotName = nullptr)
    {
        w->runTableDialog = [this, persons, shotName](TFMasaIslem &d) {
            d.resize(1000, 700);
            d.show();
            dialogTable = d.tableField()->text();
            d.personsField()->setEditText(persons);
            d.waiterField()->setCurrentIndex(d.waiterField()->findText("G1:Ali"));
            if (shotName)
                zadu::test::saveShot(&d, shotName);
            QTest::mouseClick(d.button("&Yeni Çek Aç"), Qt::LeftButton);
            return d.result();
        };
    }
    QPushButton *productButton(const QString &name)
    {
        for (QPushButton *b : w->productButtons())
            if (b->text().section('\n', 0, 0) == name)
                return b;
        return nullptr;
    }
    QPushButton *groupButton(const QString &name)
    {
        for (QPushButton *b : w->groupButtons())
            if (b->text() == name)
                return b;
        return nullptr;
    }
    QStringList gridColumn(int col)
    {
        QStringList r;
        auto *m = w->lineGrid()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, col).data().toString();
        return r;
    }
    QString caption(const QString &key)
    {
        const TableIcon *i = w->map()->icon(key);
        return i ? i->caption : QString();
    }

    Session session;
    std::unique_ptr<TFMain> w;
    QString dialogTable;
};

} // namespace zadu::test
