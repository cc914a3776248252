// The close button on a check without lines: refused, except for the check a split
// emptied, which is closed at the nothing that remains on it.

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
    EXPECT_FALSE(BtnOdemeAlClick(*dm, rights, {}).openDialog);
    EXPECT_TRUE(dm->hasCheck());
    const CloseButtonDecision d = BtnOdemeAlClick(*dm, rights, {}, EmptyCheck::Close);
    ASSERT_TRUE(d.openDialog);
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

ZADU_DB_TEST_SUITE(SplitClose);
