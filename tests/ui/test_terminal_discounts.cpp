// Happy hour and discounts on the real terminal: the demo home, the real start-up with a
// clock the test moves, touches on the main window and on the dialogs it opens.

#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "support/shots.h"
#include "terminaldriver.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

class TerminalDiscounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        makeDemoHome(home.path(), ui);
    }
    void TearDown() override
    {
        t.reset();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    }
    void start(const QString &password = QStringLiteral("9999"))
    {
        t = startDemoTerminal(home.path(), ui, modals, password, &clock);
        ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
        w = qobject_cast<TFMain *>(t->window());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        ui.clear();
    }
    Gateway &g() { return t->gateway(); }
    TFDM &dm() { return w->dm(); }
    void touchTable(const QString &key)
    {
        w->MasaGoster();
        const QPoint at = w->map()->iconCentre(key);
        ASSERT_FALSE(at.isNull()) << key.toStdString();
        QTest::mouseClick(w->map(), Qt::LeftButton, {}, at);
    }
    void openTable(const QString &table, const QString &persons = QStringLiteral("2"))
    {
        modals.then<TFMasaIslem>([persons](TFMasaIslem *d) {
            d->personsField()->setEditText(persons);
            d->waiterField()->setCurrentIndex(
                d->waiterField()->findText(QStringLiteral("02:OSMAN")));
            QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
        });
        touchTable(table);
        ASSERT_TRUE(modals.allDone());
        ASSERT_TRUE(dm().hasCheck());
    }
    qint64 stokId(const QString &code)
    {
        return g().LookupInteger(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = ?"), {code});
    }
    void addProduct(const QString &code)
    {
        const QString group
            = g().LookupString(QStringLiteral("SELECT GRUP FROM STOK WHERE KODU = ?"), {code});
        touchNamed(w, QStringLiteral("group_") + group);
        for (QPushButton *b : w->productButtons())
            if (b->objectName() == QStringLiteral("product_") + QString::number(stokId(code)))
                return QTest::mouseClick(b, Qt::LeftButton);
        FAIL() << code.toStdString();
    }
    double lastPrice() { return dm().line(dm().lineCount() - 1).num("BIRIMFIYAT"); }
    bool happyHourLabel()
    {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->text() == QStringLiteral("Happy Hour Devrede"))
                return l->isVisible();
        ADD_FAILURE() << "no happy-hour label";
        return false;
    }

    ManualClock clock {QDateTime(QDate::currentDate(), QTime(12, 0))};
    QTemporaryDir home;
    ScriptedUi ui;
    Modals modals;
    std::unique_ptr<Terminal> t;
    TFMain *w = nullptr;
};

TEST_F(TerminalDiscounts, HappyHourByClockAndByHand)
{
    start();
    // In the window the small beer costs 75 % of its 140.
    clock.set(QDateTime(QDate::currentDate(), QTime(18, 0)));
    openTable(QStringLiteral("01"));
    addProduct(QStringLiteral("6002"));
    EXPECT_DOUBLE_EQ(lastPrice(), 105.0);
    EXPECT_TRUE(happyHourLabel());
    saveShot(w, QStringLiteral("discounts_happyhour_label"));
    ASSERT_TRUE(dm().SaveCheck());

    // At noon only by hand, and only on an empty check.
    clock.set(QDateTime(QDate::currentDate(), QTime(12, 0)));
    openTable(QStringLiteral("02"));
    EXPECT_FALSE(happyHourLabel());
    touchNamed(w, QStringLiteral("keyHH"));
    EXPECT_EQ(ui.texts("pos"),
              QStringList {"Bu Adisyon için Happy Hour Uygulaması Başlatıldı....."});
    addProduct(QStringLiteral("6001"));
    EXPECT_DOUBLE_EQ(lastPrice(), 120.0);
    EXPECT_TRUE(happyHourLabel());
    ASSERT_TRUE(dm().SaveCheck());

    // The next table's guest pays the list price; "HH" there with a line only informs.
    openTable(QStringLiteral("04"));
    EXPECT_FALSE(happyHourLabel());
    addProduct(QStringLiteral("6001"));
    EXPECT_DOUBLE_EQ(lastPrice(), 180.0);
    ui.clear();
    touchNamed(w, QStringLiteral("keyHH"));
    EXPECT_EQ(ui.texts("pos"),
              QStringList {"Happy Hour Uygulamasını Adisyon Boş İken Başlatabilirsiniz..."});
    addProduct(QStringLiteral("6002"));
    EXPECT_DOUBLE_EQ(lastPrice(), 140.0);
}

} // namespace
