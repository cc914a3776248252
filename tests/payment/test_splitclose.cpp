// The close button on a check without lines: closed at nothing, after a question unless
// a split emptied it; never while it holds a prepayment, which would be lost.

#include "check/checksplit.h"
#include "payment/closebutton.h"
#include "paymentfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

class SplitClose : public PaymentTest
{
};

} // namespace

TEST_P(SplitClose, OnlyTheCheckASplitEmptiedIsClosedWithoutLines)
{
    openCheck({{1, "2"}, {3, ""}});
    const qint64 source = dm->fisCounter();
    dm->UnloadCheck();
    // Every line to the sub-check "5/1", which is then paid on its own.
    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(source));
    while (!split.sourceLines().isEmpty())
        ASSERT_TRUE(split.moveToTarget(0, true));
    const qint64 sub = split.targetFis();
    ASSERT_TRUE(split.finishSplit());
    ASSERT_TRUE(split.sourceEmpty());

    ASSERT_TRUE(dm->LoadCheck(QString(), source));
    ASSERT_EQ(dm->lineCount(), 0);
    // The plain close button asks first; "no" leaves the check as it is.
    ui.answers << false;
    EXPECT_FALSE(BtnOdemeAlClick(*dm, rights, {}).openDialog);
    EXPECT_EQ(ui.texts("confirm"),
              QStringList {"Adisyonda Ürün Yok ; Boş Adisyon Kapatılsın mı ?"});
    EXPECT_TRUE(dm->hasCheck());
    ui.clear();
    // The split's own close asks nothing.
    const CloseButtonDecision d = BtnOdemeAlClick(*dm, rights, {}, EmptyCheck::Close);
    ASSERT_TRUE(d.openDialog);
    EXPECT_TRUE(ui.texts("confirm").isEmpty());
    pay->open();
    EXPECT_DOUBLE_EQ(h().num("TOPLAM"), 0);
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {source}).toString(),
              "Z5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {source}), 0);

    // The sub-check keeps every line and is still open for its own payment.
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {sub}).toString(),
              "5/1");
    EXPECT_DOUBLE_EQ(db->value("SELECT SUM(ADET * BIRIMFIYAT) FROM ADSSATIR WHERE FISCOUNTER = ? "
                               "AND STOKID <> -1",
                               {sub})
                         .toDouble(),
                     2 * 10.0 + 5.0);
}

// A check that lost its lines but holds a prepayment is not closed, by either close,
// whatever the cashier answers: the prepayment stays and the staff are told.
TEST_P(SplitClose, ACheckWithoutLinesHoldingAPrepaymentIsNotClosed)
{
    openCheck({{1, "1"}});
    const qint64 fis = dm->fisCounter();
    dm->UnloadCheck();
    db->exec(
        "INSERT INTO ADSONODEME (FISCOUNTER, ONAKIT, OKK, OTICKET, OTICKET2, OTICKET3, OTICKET4) "
        "VALUES (?, 7.5, 2.5, 0, 0, 0, 0)",
        {fis});
    db->exec("DELETE FROM ADSSATIR WHERE FISCOUNTER = ?", {fis});
    for (const EmptyCheck mode : {EmptyCheck::Refuse, EmptyCheck::Close}) {
        ui.clear();
        ui.answers << true;
        ASSERT_TRUE(dm->LoadCheck(QString(), fis));
        ASSERT_EQ(dm->lineCount(), 0);
        EXPECT_FALSE(BtnOdemeAlClick(*dm, rights, {}, mode).openDialog);
        const QStringList errors = ui.texts("error");
        ASSERT_EQ(errors.size(), 1) << ui.texts().join(" / ").toStdString();
        EXPECT_TRUE(errors[0].contains("10,00 ara ödeme var")) << errors[0].toStdString();
        EXPECT_TRUE(ui.texts("confirm").isEmpty());
        dm->UnloadCheck();
    }
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "5");
    EXPECT_DOUBLE_EQ(
        db->value("SELECT ONAKIT + OKK FROM ADSONODEME WHERE FISCOUNTER = ?", {fis}).toDouble(),
        10);

    // Put right to nothing (the guest had the money back), the check closes.
    db->exec("UPDATE ADSONODEME SET ONAKIT = 0, OKK = 0 WHERE FISCOUNTER = ?", {fis});
    ui.clear();
    ASSERT_TRUE(dm->LoadCheck(QString(), fis));
    EXPECT_TRUE(BtnOdemeAlClick(*dm, rights, {}, EmptyCheck::Close).openDialog);
    EXPECT_TRUE(ui.texts("error").isEmpty());
}

ZADU_DB_TEST_SUITE(SplitClose);
