// Splitting, transferring, merging and renumbering checks, on both engines, with a
// second terminal where the operation touches what another terminal may hold.

#include "check/checkconflict.h"
#include "check/checksplit.h"
#include "check/tableops.h"
#include "check/tabletransfer.h"
#include "checkfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// One line for makeCheck. The tests fill it by position, as in {2, 1, 0.00, 1, 0, "İkram"}, so a
// new field belongs at the end: one put in the middle would shift the values of existing tests,
// often without a compile error.
struct LineSpec
{
    qint64 stokId;
    double adet;
    double price;
    int sip = 0; // SIP (0 = not sent)
    // Printed state, stored as given; it is separate from sip, and lines that differ in it are
    // kept apart when units move back.
    int yaz = 0;
    QString aciklama; // complimentary text
    // A fraction, not a percentage: 0.10 is ten percent.
    double indoran = 0;
    int hhour = 0;
};

} // namespace

// Fixture for three kinds of operation with different write times: CheckSplit stores each move at
// once, TableSplit collects moves and stores them on commit, and TableTransfer acts on OpenCheck
// entries read earlier from its list. Most results are read back by SQL, so the tests see what
// another terminal would see and not just what the object under test holds in memory.
class TableOps : public CheckTest
{
protected:
    // A stored open check of department 10 with the given lines.
    qint64 makeCheck(qint64 fis, const QString &table, const QList<LineSpec> &lines)
    {
        // The total is stored as 0 and not worked out from the lines, so a total read later was
        // written by the operation under test.
        run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TARIH, GARSONKODU, YETKILIKODU, "
            "TUR, KISI, TOPLAM, VERSIYON, YAZCOUNT) VALUES (?, '10', ?, ?, 'G1', 'K1', 'SATIS', 2, "
            "0, 0, 0)",
            {fis, table, QDateTime(QDate(2026, 12, 15), QTime(0, 0))});
        // Lines go in by list order, which is why tests can call the first one index 0. An empty
        // text is stored as NULL, the form of a line that is not complimentary.
        for (const LineSpec &l : lines)
            run("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, SIP, YAZ, ACIKLAMA, "
                "INDORAN, HHOUR, GGRUP, GARSONKODU, H, ZAYII) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "'YI', 'G1', 0, 0)",
                {fis, l.stokId, l.adet, l.price, l.sip, l.yaz,
                 l.aciklama.isEmpty() ? QVariant() : QVariant(l.aciklama), l.indoran, l.hhour});
        return fis;
    }
    // Quantity of a product on a check.
    double qty(qint64 fis, qint64 stokId)
    {
        // The sum runs over all lines of the product, whatever their price or state. SUM gives
        // NULL when there are none, and COALESCE turns that into 0.
        return db
            ->value("SELECT COALESCE(SUM(ADET), 0) FROM ADSSATIR WHERE FISCOUNTER = ? AND "
                    "STOKID = ?",
                    {fis, stokId})
            .toDouble();
    }
    // Quantity of a product over every check of the department (nothing lost, nothing doubled).
    double qtyEverywhere(qint64 stokId)
    {
        // The join leaves out lines whose check header is gone, so lines stranded by a deleted
        // check show up as a missing quantity.
        return db
            ->value("SELECT COALESCE(SUM(S.ADET), 0) FROM ADSSATIR S JOIN ADISYON A ON "
                    "A.FISCOUNTER = S.FISCOUNTER WHERE S.STOKID = ?",
                    {stokId})
            .toDouble();
    }
    // Rows as text, numbers compared by value.
    static QString text(const Rows &r)
    {
        // Columns are joined by commas and rows by semicolons: the two lines of the cancel test
        // read "2,3,1,1;1,1,0,0". Going through double makes 3 and 3.000 equal between engines;
        // text columns would all become 0, so it suits numeric columns.
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList row;
            for (const QVariant &v : r.row(i))
                row << (v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble()));
            out << row.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(';'));
    }
    // Notes, stored as product -1, are not counted.
    qint64 lineCount(qint64 fis)
    {
        return count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID <> -1", {fis});
    }
    QString tableOf(qint64 fis)
    {
        return db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString();
    }
    // Finds the first line that fits, or -1. A negative sip accepts any state, and a NULL SIP
    // counts as 0. A null text accepts any line, while QString("") is empty but not null and so
    // asks for a line without text; the two must not be swapped.
    int indexOf(const QList<Record> &lines, qint64 stokId, int sip = -1, const QString &text = {})
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].integer("STOKID") == stokId
                && (sip < 0 || lines[i].value("SIP").toInt() == sip)
                && (text.isNull() || lines[i].str("ACIKLAMA") == text))
                return i;
        return -1;
    }
    // Reads the list anew on each call, so the entry is a snapshot of that moment. Tests about two
    // terminals keep such an entry on purpose while the check changes. If the check is missing the
    // test is marked failed but runs on with an empty entry.
    TableTransfer::OpenCheck listed(TableTransfer &tt, qint64 fis)
    {
        for (const auto &c : tt.openChecks("10"))
            if (c.fis == fis)
                return c;
        ADD_FAILURE() << "check " << fis << " not listed";
        return {};
    }
    // A second terminal on the same database.
    struct Other
    {
        std::unique_ptr<Gateway> g;
        ScriptedUi ui;
        Session login;
        std::unique_ptr<TFDM> dm;
    };
    // The terminal lives on the heap so that the objects given to dm and the gateway keep their
    // addresses when it is returned. It has its own ui, which keeps its messages apart from this
    // terminal's, and its own copy of login, so a change of waiter on one side does not reach the
    // other.
    std::unique_ptr<Other> other()
    {
        auto o = std::make_unique<Other>();
        o->g = otherTerminal(QStringLiteral("T2"), o->ui);
        o->login = login;
        o->dm = std::make_unique<TFDM>(*o->g, o->login, rights);
        return o;
    }
};

// A move takes one unit or, with true, the whole line. The first move creates the new check, and
// later units of the same product join the line already there.
TEST_P(TableOps, CheckSplitMovesUnitsAndWholeLinesAndBackAgain)
{
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}, {3, 0.5, 5.00}});
    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));

    // 3 -> 2 + 1, then 2 on the new check.
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 2), false));
    // The first sub-check of table 5 takes the suffix 1.
    EXPECT_EQ(tableOf(split.targetFis()), "5/1");
    EXPECT_EQ(qty(fis, 2), 2);
    EXPECT_EQ(qty(split.targetFis(), 2), 1);
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 2), false));
    EXPECT_EQ(qty(split.targetFis(), 2), 2);
    EXPECT_EQ(lineCount(split.targetFis()), 1);

    // A half moves whole and the source line goes.
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 3), false));
    // Half a portion is less than one unit, so it cannot be divided and its source line is
    // deleted, not left at 0.
    EXPECT_EQ(qty(fis, 3), 0);
    EXPECT_EQ(indexOf(split.sourceLines(), 3), -1);
    EXPECT_DOUBLE_EQ(split.targetTotal(), 2 * 25.50 + 0.5 * 5.00);
    EXPECT_DOUBLE_EQ(
        db->value("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?", {split.targetFis()})
            .toDouble(),
        53.50);
    // One Köfte is left on the source. Together with the 53.50 above this makes 79.00, the value
    // of the original check.
    EXPECT_DOUBLE_EQ(split.remainingTotal(), 25.50);

    // Back: joins the source's own line of that product.
    ASSERT_TRUE(split.moveToSource(indexOf(split.targetLines(), 2), true));
    EXPECT_EQ(qty(fis, 2), 3);
    EXPECT_EQ(lineCount(fis), 1);
    EXPECT_EQ(qtyEverywhere(2), 3);
    // The half portion was not moved back and must still exist once, on the new check.
    EXPECT_EQ(qtyEverywhere(3), 0.5);
}

TEST_P(TableOps, MovedUnitsKeepTheirColumnsAndOnlyLikeLinesMerge)
{
    // A sent paying Köfte, a sent complimentary Köfte, an unsent Köfte, a happy-hour Ayran
    // with a discount.
    const qint64 fis = makeCheck(10000012, "5",
                                 {{2, 2, 25.50, 1, 0},
                                  {2, 1, 0.00, 1, 0, "İkram"},
                                  {2, 1, 25.50, 0, 0},
                                  {3, 2, 4.00, 1, 0, {}, 0.10, 1}});
    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    // The empty but non-null text asks for the paying line; SIP alone would fit the complimentary
    // one as well.
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 2, 1, QString("")), false));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 2, 1, "İkram"), false));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 2, 0), false));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 3), false));
    const qint64 t = split.targetFis();
    // Four kinds, four lines: nothing priced at 0 got paying units, nothing unsent is
    // inside a sent line.
    EXPECT_EQ(lineCount(t), 4);
    // The complimentary unit must arrive with its price 0, its text and its sent mark, and with a
    // quantity of exactly 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 2 AND "
                    "BIRIMFIYAT = 0 AND ACIKLAMA = 'İkram' AND ADET = 1 AND SIP = 1",
                    {t}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 2 AND "
                    "BIRIMFIYAT > 0 AND COALESCE(SIP, 0) = 0 AND ADET = 1",
                    {t}),
              1);
    // The discount is checked within a range because 0.10 may come back from a database column
    // slightly off.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 3 AND HHOUR = 1 "
              "AND INDORAN > 0.09 AND INDORAN < 0.11 AND GGRUP = 'YI' AND ADET = 1",
              {t}),
        1);
    // Of 4 Köfte, 3 moved and 1 stayed on the source; of 2 Ayran, one each.
    EXPECT_EQ(qtyEverywhere(2), 4);
    EXPECT_EQ(qtyEverywhere(3), 2);
}

// Before the cancel, the source holds Köfte lines of 2 and 1 and the new check holds the soup.
// Cancelling must delete the new check and rebuild the first state, including one Köfte line of 3
// that is still marked printed.
TEST_P(TableOps, CancelBeforeSplittingPutsEveryLineBackWithItsOwnFlags)
{
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50, 1, 1}, {1, 1, 10.00, 0, 0}});
    // Taken before the split opens and compared in COUNTER order, so lines that come back in
    // another order or with other flags also fail.
    const QString before = text(db->query(
        "SELECT STOKID, ADET, SIP, YAZ FROM ADSSATIR WHERE FISCOUNTER = ? ORDER BY COUNTER",
        {fis}));
    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 2), false));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 1), true));
    // A unit back makes a line of its own on the source (printed state differs).
    ASSERT_TRUE(split.moveToSource(indexOf(split.targetLines(), 2), false));
    const qint64 t = split.targetFis();
    ASSERT_TRUE(split.cancel());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ?", {t}), 0);
    EXPECT_EQ(text(db->query("SELECT STOKID, ADET, SIP, YAZ FROM ADSSATIR WHERE FISCOUNTER = ? "
                             "ORDER BY COUNTER",
                             {fis})),
              before);
    // The unsent soup is still unsent: the next send tells the kitchen.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 1 AND "
                    "COALESCE(SIP, 0) = 0",
                    {fis}),
              1);
}

// The suffix is the next one not in use by an open check: 5/1 exists, so the split gets 5/2. After
// finishSplit the next move starts a further check, 5/3, in place of adding to the finished one.
TEST_P(TableOps, SubCheckNumbersTakeTheNextFreeNumber)
{
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}});
    makeCheck(10000013, "5/1", {{1, 1, 10.00}});
    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    ASSERT_TRUE(split.moveToTarget(0, false));
    EXPECT_EQ(tableOf(split.targetFis()), "5/2");
    ASSERT_TRUE(split.finishSplit());
    EXPECT_EQ(split.splitNumber(), 2);
    // Finishing leaves the lines of the new check unprinted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) <> 0",
                    {split.targetFis()}),
              0);
    ASSERT_TRUE(split.moveToTarget(0, false));
    EXPECT_EQ(tableOf(split.targetFis()), "5/3");
    // One unit each on 5, 5/2 and 5/3.
    EXPECT_EQ(qtyEverywhere(2), 3);
}

// The new check takes its service rate from the department setting and its waiter from the source
// check, but counts one person and not the source's two.
TEST_P(TableOps, TheNewCheckOfASplitGetsTheStandardHeaderDefaults)
{
    db->WriteSetting("İndirim Oranları", "10 Kodlu Departman Standart Servis Oranı", "10");
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}});
    // The waiter is moved off makeCheck's G1, so G2 on the new check can have come from the source
    // alone.
    run("UPDATE ADISYON SET GARSONKODU = 'G2' WHERE FISCOUNTER = ?", {fis});
    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    ASSERT_TRUE(split.moveToTarget(0, false));
    const Rows h = db->query("SELECT SERVISORAN, GARSONKODU, KISI, FISLI FROM ADISYON WHERE "
                             "FISCOUNTER = ?",
                             {split.targetFis()});
    EXPECT_EQ(h.row(0).at(0).toDouble(), 10);
    EXPECT_EQ(h.row(0).at(1).toString(), "G2");
    EXPECT_EQ(h.row(0).at(2).toInt(), 1);
    EXPECT_NE(h.row(0).at(3).toInt(), 0);
    // The split works through dm but must not leave a check loaded there.
    EXPECT_FALSE(dm->hasCheck());
}

// Both terminals read the check with 3 Köfte. Once the first has moved the line, the second still
// holds it at index 0 and tries to take a unit. That move has to fail against the stored check, or
// a unit would exist twice.
TEST_P(TableOps, TwoTerminalsSplittingOneCheckExactlyOneMoveWins)
{
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}});
    auto o = other();
    CheckSplit mine(*db, *dm), theirs(*o->g, *o->dm);
    ASSERT_TRUE(mine.open(fis));
    ASSERT_TRUE(theirs.open(fis));
    ASSERT_TRUE(mine.moveToTarget(0, true));
    EXPECT_FALSE(theirs.moveToTarget(0, false));
    EXPECT_TRUE(o->ui.texts("pos").contains(checkChangedElsewhereText()));
    // The loser reads the check again: nothing left to move, one new check in all.
    EXPECT_TRUE(theirs.sourceLines().isEmpty());
    // The losing move must not leave an empty sub-check behind, such as 5/2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE MASANO LIKE '5/%'"), 1);
    EXPECT_EQ(qtyEverywhere(2), 3);
}

// Moves change the lists in memory alone. Köfte goes 3 to 2 to 1 on the source and back to 2, so
// commit stores 2 on table 5 and 1 on table 6, while the database shows 3 until then.
TEST_P(TableOps, TableSplitWritesNothingUntilCommitThenAllAtOnce)
{
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}, {3, 1, 5.00}});
    TableSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    // Table 5 has an open check, which leaves 6 as the one free table of the department.
    EXPECT_EQ(split.freeTables("10"), QStringList {"6"});
    ASSERT_TRUE(split.moveToTarget(0, false));
    ASSERT_TRUE(split.moveToTarget(0, false));
    ASSERT_TRUE(split.moveToTarget(1, true));
    ASSERT_TRUE(split.moveToSource(0, false)); // one Köfte back
    EXPECT_EQ(qty(fis, 2), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 1);
    // A refused commit keeps the collected moves, so the same object can commit once a table is
    // set.
    EXPECT_FALSE(split.commit()); // no table chosen yet
    ASSERT_TRUE(split.setTargetTable("6"));
    ASSERT_TRUE(split.commit());
    const qint64 t = split.targetFis();
    EXPECT_EQ(tableOf(t), "6");
    EXPECT_EQ(qty(fis, 2), 2);
    EXPECT_EQ(qty(t, 2), 1);
    EXPECT_EQ(qty(t, 3), 1);
    EXPECT_EQ(qty(fis, 3), 0);
    // Both lines of the new table are marked printed, unlike the lines of a finished CheckSplit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ = 1", {t}), 2);
}

// The prepayment stays with the check that keeps lines: with the source when part of
// the table moves, with the new table when every line does.
TEST_P(TableOps, TableSplitTakingEveryLineTakesThePrepaymentAlong)
{
    struct Case
    {
        const char *name;
        bool everyLine;
    };
    for (const Case c : {Case {"part", false}, Case {"all", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases use check number 10000012, so the rows of the first have to go before the
        // second starts.
        run("DELETE FROM ADSONODEME");
        run("DELETE FROM ADSSATIR");
        run("DELETE FROM ADISYON");
        const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}, {3, 1, 5.00}});
        run("INSERT INTO ADSONODEME (FISCOUNTER, ONAKIT) VALUES (?, 20)", {fis});
        TableSplit split(*db, *dm);
        ASSERT_TRUE(split.open(fis));
        // Moving the whole first line takes it out of the source list and the Ayran becomes index
        // 0, which is why the second move uses 0 again.
        ASSERT_TRUE(split.moveToTarget(0, true));
        if (c.everyLine)
            ASSERT_TRUE(split.moveToTarget(0, true));
        ASSERT_TRUE(split.setTargetTable("6"));
        ASSERT_TRUE(split.commit());
        const qint64 holder = c.everyLine ? split.targetFis() : fis;
        // The prepayment moves as one row; it is neither copied nor shared out between the two
        // checks.
        EXPECT_EQ(count("SELECT COUNT(*) FROM ADSONODEME"), 1);
        EXPECT_DOUBLE_EQ(
            db->value("SELECT ONAKIT FROM ADSONODEME WHERE FISCOUNTER = ?", {holder}).toDouble(),
            20);
    }
}

// The table was free when it was chosen, so commit has to test it again. On refusal the source
// keeps all 3 units and no header is added: the two checks are the source and the other
// terminal's.
TEST_P(TableOps, TableSplitToATableTakenMeanwhileWritesNothing)
{
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}});
    TableSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    ASSERT_TRUE(split.moveToTarget(0, false));
    ASSERT_TRUE(split.setTargetTable("6"));
    makeCheck(10000099, "6", {{1, 1, 10.00}}); // another terminal opened table 6
    EXPECT_FALSE(split.commit());
    EXPECT_TRUE(pos().contains("Lütfen Boş Bir Masa Seçiniz"));
    EXPECT_EQ(qty(fis, 2), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 2);
}

// transferRefusal gives the reason without changing anything, and transferTable applies the same
// rule itself. A transfer changes the table number on the same check, so its number and lines stay
// as they are.
TEST_P(TableOps, TransferRefusesItsOwnTableAndMovesTheCheck)
{
    const qint64 fis = makeCheck(10000012, "5", {{2, 3, 25.50}});
    TableTransfer tt(*db, login);
    const auto c = listed(tt, fis);
    EXPECT_EQ(tt.transferRefusal(c, "10", "5"), "Lütfen Farklı Masalar Seçiniz.");
    EXPECT_FALSE(tt.transferTable(c, "10", "5"));
    EXPECT_EQ(tableOf(fis), "5");
    ASSERT_TRUE(tt.transferTable(c, "10", "6"));
    EXPECT_EQ(tableOf(fis), "6");
    EXPECT_EQ(qty(fis, 2), 3);
}

// The second terminal's list dates from before the first transfer. The target must be tested when
// writing, or two checks would end up on table 6.
TEST_P(TableOps, TwoTerminalsTransferringToOneFreeTableOnlyOneGetsIt)
{
    const qint64 a = makeCheck(10000012, "5", {{2, 1, 25.50}});
    // Gives the second check a table of its own to start from, so that table 6 is still free for
    // both.
    run("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('10', '7', 0)");
    const qint64 b = makeCheck(10000013, "7", {{1, 1, 10.00}});
    auto o = other();
    TableTransfer mine(*db, login), theirs(*o->g, o->login);
    const auto ca = listed(mine, a);
    const auto cb = listed(theirs, b);
    // Both saw table 6 free.
    ASSERT_TRUE(mine.transferTable(ca, "10", "6"));
    EXPECT_FALSE(theirs.transferTable(cb, "10", "6"));
    EXPECT_TRUE(o->ui.texts("pos").contains("Lütfen Boş Bir Masa Seçiniz"));
    EXPECT_EQ(tableOf(a), "6");
    EXPECT_EQ(tableOf(b), "7");
}

// The first check goes into the second: lines, prepayment and discount row change to the second
// check's number, then the first header is deleted.
TEST_P(TableOps, MergeMovesLinesPrepaymentsAndDiscountsAndDeletesTheFirst)
{
    const qint64 c12 = makeCheck(10000012, "12", {{2, 2, 25.50, 1}, {1, 1, 10.00}});
    const qint64 c15 = makeCheck(10000015, "15", {{2, 1, 25.50, 0}});
    run("INSERT INTO ADSONODEME (FISCOUNTER, ONAKIT) VALUES (?, 20)", {c12});
    run("INSERT INTO ADSINDIRIM (FISCOUNTER, MUSTERIID, INDORAN) VALUES (?, 7, 10)", {c12});
    TableTransfer tt(*db, login);
    ASSERT_TRUE(tt.mergeChecks(listed(tt, c12), listed(tt, c15)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ?", {c12}), 0);
    // Two sent and one unsent Köfte make 3 units, in two lines; with the soup the check has 3
    // lines.
    EXPECT_EQ(qty(c15, 2), 3);
    EXPECT_EQ(qty(c15, 1), 1);
    // The sent and the unsent Köfte stay two lines.
    EXPECT_EQ(lineCount(c15), 3);
    EXPECT_EQ(
        db->value("SELECT SUM(ONAKIT) FROM ADSONODEME WHERE FISCOUNTER = ?", {c15}).toDouble(), 20);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSINDIRIM WHERE FISCOUNTER = ?", {c15}), 1);
    // Merging a check into itself would end by deleting it, so the same entry on both sides is
    // refused.
    EXPECT_EQ(tt.mergeRefusal(listed(tt, c15), listed(tt, c15)), "Lütfen Farklı Masalar Seçiniz.");
}

// One terminal merges 12 into 15, the other 15 into 12, from lists read before either acted. If
// both went through, each check would be deleted as the source of the other. The second must
// notice that check 12 is gone and leave 15 with all its lines.
TEST_P(TableOps, CrosswiseMergesOnTwoTerminalsOnlyOneHappens)
{
    const qint64 c12 = makeCheck(10000012, "12", {{2, 2, 25.50}});
    const qint64 c15 = makeCheck(10000015, "15", {{1, 1, 10.00}});
    auto o = other();
    TableTransfer mine(*db, login), theirs(*o->g, o->login);
    const auto m12 = listed(mine, c12), m15 = listed(mine, c15);
    const auto t12 = listed(theirs, c12), t15 = listed(theirs, c15);
    ASSERT_TRUE(mine.mergeChecks(m12, m15));
    EXPECT_FALSE(theirs.mergeChecks(t15, t12));
    EXPECT_TRUE(o->ui.texts("pos").contains(checkChangedElsewhereText()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 1);
    EXPECT_EQ(qty(c15, 2), 2);
    EXPECT_EQ(qty(c15, 1), 1);
}

// The entry for check 15 still says open, while its row now carries the Z of a closed check. The
// merge must look at the row and stop before the first line moves.
TEST_P(TableOps, MergeRefusesACheckClosedMeanwhile)
{
    const qint64 c12 = makeCheck(10000012, "12", {{2, 2, 25.50}});
    const qint64 c15 = makeCheck(10000015, "15", {{1, 1, 10.00}});
    TableTransfer tt(*db, login);
    const auto a = listed(tt, c12), b = listed(tt, c15);
    run("UPDATE ADISYON SET MASANO = 'Z15' WHERE FISCOUNTER = ?", {c15});
    EXPECT_FALSE(tt.mergeChecks(a, b));
    EXPECT_EQ(qty(c12, 2), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 2);
}

// Each bad number must be refused with its own message and leave both the stored check and the one
// loaded in dm as they were. The third number has 10 characters, one over the limit.
TEST_P(TableOps, RenumberingRefusesBadTableNumbers)
{
    makeCheck(10000013, "6", {{1, 1, 10.00}});
    openTable("5");
    add(2);
    ASSERT_TRUE(dm->SaveCheck());
    TableTransfer tt(*db, login);
    const struct
    {
        const char *no;
        const char *message;
    } cases[] = {
        {"", "MasaNo Boş Bırakılamaz!"},
        {"Z5", "MasaNo Kapatılamaz!"},
        {"1234567890", "MasaNo En Fazla 9 Karakter Olabilir!"},
        {"6", "Bu MasaNo Başka Bir Açık Adisyonda Kullanılıyor!"},
    };
    for (const auto &c : cases) {
        // Messages pile up in ui, so a message from an earlier case could otherwise satisfy the
        // check below.
        ui.clear();
        EXPECT_FALSE(tt.renameCheck(*dm, c.no, 3, "Ahmet")) << c.no;
        EXPECT_TRUE(pos().contains(c.message)) << c.no;
        EXPECT_EQ(dm->tableNo(), "5");
        // A refusal that left the check dirty would let a later save write half of the change.
        EXPECT_FALSE(dm->isDirty()) << c.no;
    }
    EXPECT_EQ(tableOf(dm->fisCounter()), "5");
    ASSERT_TRUE(tt.renameCheck(*dm, "8", 3, "Ahmet"));
    // Joins three columns into one value, so table, persons and name are checked as written
    // together.
    EXPECT_EQ(db->value("SELECT MASANO || '|' || KISI || '|' || ADISYONNO FROM ADISYON WHERE "
                        "FISCOUNTER = ?",
                        {dm->fisCounter()})
                  .toString(),
              "8|3|Ahmet");
}

// The request holds persons, waiter and table. Zero persons is refused at once. An occupied table
// calls the question function, and its answer decides between no change at all and an extra check
// on that table.
TEST_P(TableOps, PersonsWaiterTableChange)
{
    makeCheck(10000013, "6", {{1, 1, 10.00}});
    makeCheck(10000014, "6/1", {{1, 1, 10.00}});
    openTable("5");
    add(2);
    ASSERT_TRUE(dm->SaveCheck());
    TableTransfer tt(*db, login);
    EXPECT_FALSE(tt.changePersonsWaiterTable(*dm, {"0", {}, {}}, {}));
    EXPECT_TRUE(pos().contains("Kişi Sayısını Kontrol Ediniz..."));

    bool asked = false;
    // Occupied table, cancelled: nothing changes.
    EXPECT_FALSE(tt.changePersonsWaiterTable(*dm, {"4", "G2", "6"}, [&] {
        asked = true;
        return false;
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(tableOf(dm->fisCounter()), "5");

    const auto text = tt.changePersonsWaiterTable(*dm, {"4", "G2", "6"}, [] { return true; });
    ASSERT_TRUE(text);
    // Tables 6 and 6/1 are in use, so the check becomes 6/2. The text shows the waiter by name
    // although the request gave the code G2.
    EXPECT_EQ(*text, "Kişi:4/Grs:Veli/Masa:6/2");
    EXPECT_EQ(tableOf(dm->fisCounter()), "6/2");
    EXPECT_EQ(dm->tableNo(), "6/2");
    EXPECT_EQ(db->value("SELECT GARSONKODU FROM ADISYON WHERE FISCOUNTER = ?", {dm->fisCounter()})
                  .toString(),
              "G2");
    // The query selects STATU itself, not a number of rows, so 0 means that the table left behind
    // is free again.
    EXPECT_EQ(count("SELECT STATU FROM MASALAR WHERE MASANO = '5'"), 0);
}

// transferCheck moves a check to an occupied table as an extra check if the caller allows it, and
// returns the new number or nothing. mergeByTransfer then joins it to another check and deletes
// it.
TEST_P(TableOps, CheckTransferExtraCheckAndMerge)
{
    const qint64 a = makeCheck(10000012, "5", {{2, 1, 25.50, 1, 1}});
    const qint64 b = makeCheck(10000013, "6", {{1, 1, 10.00}});
    makeCheck(10000014, "6/1", {{1, 1, 10.00}});
    TableTransfer tt(*db, login);
    // Onto a table that eats without asking for an extra check: refused.
    EXPECT_FALSE(tt.transferCheck(listed(tt, a), "G2", "6", false));
    EXPECT_EQ(tableOf(a), "5");
    const auto no = tt.transferCheck(listed(tt, a), "G2", "6", true);
    ASSERT_TRUE(no);
    EXPECT_EQ(*no, "6/2");
    EXPECT_EQ(tableOf(a), "6/2");
    // The line was stored as printed; after the move it counts as unprinted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ = 0", {a}), 1);

    run("INSERT INTO ADSONODEME (FISCOUNTER, ONAKIT) VALUES (?, 5)", {a});
    // Both checks are listed again because the first is now on 6/2, and its earlier entry would
    // still say 5.
    ASSERT_TRUE(tt.mergeByTransfer(listed(tt, a), listed(tt, b)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE FISCOUNTER = ?", {a}), 0);
    EXPECT_EQ(qty(b, 2), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSONODEME WHERE FISCOUNTER = ?", {b}), 1);
}

TEST_P(TableOps, TransferDepartmentsAreTheListedCodesComparedWhole)
{
    // Gives the terminal's own department the same type as the ones added below.
    run("UPDATE DEPART SET TUR = 'B', ISLEMTURU = 1 WHERE KODU = '10'");
    run("INSERT INTO DEPART (KODU, ADI, TUR, ISLEMTURU) VALUES ('1', 'BAR', 'B', 1), ('12', "
        "'TERAS', "
        "'B', 2), ('2', 'KAFE', 'B', 1), ('13', 'KASA', 'K', 1), ('14', 'KAPALI', 'B', 0)");
    // The setting is kept under the computer's name, so each terminal has its own list. Department
    // 10 is left out of it on purpose.
    db->WriteSetting(db->host().computerName, "POS un Calısabildigi Departmanlar", "12;13;14");
    TableTransfer tt(*db, login);
    QStringList codes;
    for (const auto &d : tt.transferDepartments())
        codes << d.code;
    // "1" and "2" are parts of "12", not listed codes; 13 is no sales department, 14 not
    // working; the terminal's own department is always offered.
    EXPECT_EQ(codes, QStringList({"10", "12"}));
}

// A move without whole takes at most one unit and keeps the sign: 1.5 gives 1 and leaves 0.5, -2
// gives -1, and a part below one unit goes entirely. The values are exact in binary, so comparing
// doubles with EXPECT_EQ works.
TEST(TableOpsPure, MovedQuantity)
{
    const struct
    {
        double adet;
        bool whole;
        double moved;
    } cases[] = {{3, false, 1},   {3, true, 3},    {0.5, false, 0.5},
                 {-2, false, -1}, {1.5, false, 1}, {0, false, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(tableops::moveQuantity(c.adet, c.whole), c.moved) << c.adet << " " << c.whole;
}

// Runs the TEST_P cases on both engines; the pure test above does not depend on it.
ZADU_DB_TEST_SUITE(TableOps);
