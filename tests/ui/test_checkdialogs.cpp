// The dialogs of the check's line operations, driven through their real widgets.

#include "../check/checkfixture.h"
#include "ui/checkdialogs.h"
#include "ui/TFSatirSil.h"
#include "ui/TFAdetGir.h"
#include "ui/TFIptal.h"
#include "ui/TFANoVer.h"
#include "ui/TFEk.h"
#include "support/shots.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zadu;
using namespace zadu::test;

namespace {

// The widget is shrunk or grown to its size hint first, so the picture shows its whole layout
// whatever size it had before.
void shot(QWidget *w, const QString &name)
{
    w->adjustSize();
    zadu::test::saveShot(w, name);
}

// Searches the whole child tree by object name. A wrong name records a failure without ending the
// test and returns null, so callers have to check the result.
QPushButton *button(QWidget *w, const QString &name)
{
    QPushButton *b = w->findChild<QPushButton *>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b;
}

void click(QWidget *w, const QString &name)
{
    // The null check lets the test run on with the failure recorded instead of crashing on a
    // missing button.
    if (QPushButton *b = button(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Adds the real Qt dialogs to the check fixture: calls on dm open actual windows, which each test
// operates through whenShown.
class CheckDialogsUi : public CheckTest
{
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        // An ASSERT or skip inside the base SetUp only leaves that function, so it has to be
        // checked here before dm is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        openTable();
        qtDialogs = std::make_unique<QtCheckDialogs>(*dm);
        // dm gets a plain pointer; qtDialogs keeps the ownership.
        dm->dialogs = qtDialogs.get();
    }
    // Runs fn on the dialog of type T once it is shown (dialogs are modal).
    template<class T>
    void whenShown(std::function<void(T *)> fn)
    {
        // The zero timer fires only when an event loop runs, which the modal dialog itself starts.
        // So whenShown has to be called before the call that opens the dialog, as that call does
        // not return until fn closes it.
        QTimer::singleShot(0, [fn] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                    fn(d);
                    return;
                }
            ADD_FAILURE() << "dialog not shown";
        });
    }
    std::unique_ptr<QtCheckDialogs> qtDialogs;
};

TEST_P(CheckDialogsUi, LineCancelDialogCancelsAndWastes)
{
    db->WriteSetting("Adisyon", "Zayii ve Iptalde Sebep Girilebilsin", "1");
    add(1, "3");
    sendAll();
    dm->setCurrentLine(0);
    whenShown<TFSatirSil>([this](TFSatirSil *d) {
        EXPECT_EQ(d->windowTitle(), "Satır Sil");
        EXPECT_EQ(d->quantityEdit()->text(), "3");
        click(d, "key_X"); // the reason keyboard appends to the chosen reason
        EXPECT_EQ(d->reasonBox()->currentText(), "SİPARİŞ İPTALİX");
        d->reasonBox()->setCurrentIndex(1);
        // "Artır" beyond the line's quantity is refused; "Azalt" twice reaches 1.
        QTest::mouseClick(d->findChildren<QPushButton *>().at(1), Qt::LeftButton);
        shot(d, "satir_sil");
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == "Azalt") {
                QTest::mouseClick(b, Qt::LeftButton);
                QTest::mouseClick(b, Qt::LeftButton);
                // From 3, two clicks reach 1; this third one is refused and leaves the 1 in place.
                QTest::mouseClick(b, Qt::LeftButton);
            }
        EXPECT_EQ(d->quantityEdit()->text(), "1");
        click(d, "zayii");
    });
    EXPECT_TRUE(dm->DeleteLine());
    EXPECT_TRUE(ui.saw("Iade Adedi Ürün Adedinden Fazla Olamaz"));
    EXPECT_TRUE(ui.saw("Iade Adedi Eksi Olamaz"));
    // The sent line stays as it was. The cancel adds a line of -1 with the reason at index 1,
    // followed by a line flagged as waste.
    ASSERT_EQ(dm->lineCount(), 3);
    EXPECT_DOUBLE_EQ(dm->line(1).num("ADET"), -1);
    EXPECT_EQ(dm->line(1).str("ACIKLAMA"), "MÜŞTERİ KALKTI");
    EXPECT_TRUE(dm->line(2).flag("ZAYII"));

    // "&Vazgeç" adds nothing.
    dm->setCurrentLine(0);
    whenShown<TFSatirSil>([](TFSatirSil *d) { click(d, "vazgec"); });
    EXPECT_FALSE(dm->DeleteLine());
    EXPECT_EQ(dm->lineCount(), 3);
}

TEST_P(CheckDialogsUi, ReturnDialogValidatesOnItsKeypad)
{
    add(2, "2");
    dm->setCurrentLine(0);
    whenShown<TFAdetGir>([](TFAdetGir *d) {
        EXPECT_EQ(d->windowTitle(), "İade");
        click(d, "apply"); // empty
        click(d, "key_3");
        click(d, "apply"); // above the line's quantity
        click(d, "key_Sil");
        click(d, "key_1");
        click(d, "key_,");
        click(d, "key_5");
        EXPECT_EQ(d->edit()->text(), "1,5");
        shot(d, "iade");
        click(d, "apply");
    });
    EXPECT_TRUE(dm->ReturnLine());
    // The whole list is compared, so order counts: the empty entry is reported first, then 3
    // against a quantity of 2. The valid 1,5 adds no message and is booked as -1.5.
    EXPECT_EQ(pos(), (QStringList{"Iade Adedini Giriniz", "Iade Adedi Ürün Adedinden Fazla Olamaz"}));
    EXPECT_DOUBLE_EQ(dm->line(1).num("ADET"), -1.5);
}

TEST_P(CheckDialogsUi, PriceDialogStartsAtTheCurrentPrice)
{
    add(2);
    dm->setCurrentLine(0);
    whenShown<TFAdetGir>([](TFAdetGir *d) {
        // Returns use the same dialog class, so the title tells which of the two was opened.
        EXPECT_EQ(d->windowTitle(), "Birim Fiyat Değiştir");
        EXPECT_EQ(d->edit()->text(), "25,5");
        // "Sil" empties the field in one press: removing one character would leave "25," and the 9
        // would make 25,9 instead of 9.
        click(d, "key_Sil");
        click(d, "key_9");
        click(d, "apply");
    });
    EXPECT_TRUE(dm->ChangePrice());
    EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), 9);
}

TEST_P(CheckDialogsUi, ReasonDialogAndCheckName)
{
    whenShown<TFIptal>([](TFIptal *d) {
        EXPECT_EQ(d->list()->count(), 2);
        d->list()->setCurrentRow(1);
        shot(d, "iptal_sebebi");
        click(d, "ok");
    });
    EXPECT_EQ(qtDialogs->cancelReason({"Misafir Itirazı", "Hatalı Sipariş"}), std::optional<QString>("Hatalı Sipariş"));
    whenShown<TFIptal>([](TFIptal *d) { click(d, "vazgec"); });
    EXPECT_FALSE(qtDialogs->cancelReason({"Misafir Itirazı"}).has_value());

    // This dialog is opened with show(), which returns at once, so its buttons can be clicked
    // directly without whenShown.
    TFANoVer d(*dm);
    d.show();
    click(&d, "key_A");
    click(&d, "key_7");
    d.serialEdit()->setFocus();
    // Lets the focus change arrive before the next keys, which go to the focused field. "sil" then
    // clears "S1" there and leaves the name "A7" alone.
    QApplication::processEvents();
    click(&d, "key_S");
    click(&d, "key_1");
    click(&d, "sil");
    click(&d, "key_9");
    EXPECT_EQ(d.nameEdit()->text(), "A7");
    EXPECT_EQ(d.serialEdit()->text(), "9");
    shot(&d, "adisyon_no_ver");
    click(&d, "yaz");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(db->value("SELECT ADISYONNO FROM ADISYON").toString(), "A7");
    EXPECT_EQ(db->value("SELECT ODERSERINO FROM ADISYON").toString(), "9");
}

TEST_P(CheckDialogsUi, ExtraRequestsDialog)
{
    run("INSERT INTO OZELLIK (STOKID, ADI, FIYATI) VALUES (2, 'Peynirli', 3), (2, 'Soğansız', 0)");
    run("UPDATE STOK SET ACKZORUNLU = 1 WHERE STOKID = 2");
    whenShown<TFEk>([](TFEk *d) {
        // Mandatory: "&Kapat" does nothing while the text is empty.
        click(d, "kapat");
        EXPECT_TRUE(d->isVisible());
        d->list()->setCurrentRow(0);
        click(d, "ekle");
        EXPECT_EQ(d->textEdit()->text(), " +Peynirli");
        d->pages()->setCurrentIndex(1);
        click(d, "key_Boşluk");
        click(d, "key_A");
        click(d, "key_Z");
        click(d, "key_<-");
        EXPECT_EQ(d->textEdit()->text(), " +Peynirli A");
        shot(d, "ek");
        click(d, "kapat");
    });
    // The dialog opens inside add(), hence the handler set up before it. The extra's price goes
    // onto the unit price: 25.5 + 3 = 28.5.
    add(2);
    EXPECT_EQ(dm->line(0).str("ACIKLAMA"), " +Peynirli A");
    EXPECT_DOUBLE_EQ(dm->line(0).num("BIRIMFIYAT"), 28.5);
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 28.5);
}

ZADU_DB_TEST_SUITE(CheckDialogsUi);
