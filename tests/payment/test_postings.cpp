// The postings of the room close: personnel and non-payable lines between the account
// and the personnel folio, the guest folio with its routing rules, and the remaining
// credit written at every close.

#include "db/errors.h"
#include "paymentfixture.h"

using namespace zadu;
using namespace zadu::test;

namespace {

// The tests open a check, fill its header through h(), call one method of Postings and read back
// what it wrote to CARIISL (accounts) and FOLYOISL (folios). The header is the input: TUR,
// MUSTERIID, MKNO and FKISINO decide whether and where a posting goes. The counter from
// dm->fisCounter() ties the rows to the check, and folio() and accountRows() turn them into
// strings that can be compared as lists. The last test goes through the complete close instead of
// calling a posting directly.
class PostingsTest : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so without this
        // test the inserts below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        product(5, "Personel Yemeği", 20.00, "YI", "A");
        // ODENMEZ = 1 is what makes product 5 non-payable; the product call above does not set it.
        run("UPDATE STOK SET ODENMEZ = 1 WHERE STOKID = 5");
        run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, KARTNO, KARTTURU, KLIMITI, TIP) "
            "VALUES (700, 'P700', 'Ayşe Personel', 'K700', 'PERSONEL', 500, 'CARI')");
        // Stays 5001 and 5002 are in house (I), while 5003 (R) serves as a routing target that is
        // not. The long name of 5001 is there to show where the routing note cuts it.
        run("INSERT INTO RES (KNO, DURUM, ODANO, MADI1, HLIMITI) VALUES (5001, 'I', '101', 'Müller Hans Peter Family', 300), "
            "(5002, 'I', '102', 'Schmidt', 0), (5003, 'R', '103', 'Gelecek', 0)");
    }
    // A new object for each call works with login as it stands at that moment, so a test can
    // change login.department between two postings.
    Postings post() { return Postings(*db, login); }
    // Drops the current check and every check row, so that table 5 opens anew.
    void dropChecks()
    {
        // The check is unloaded before its rows go; otherwise dm would still hold a check that the
        // tables no longer have.
        if (dm->hasCheck())
            dm->UnloadCheck();
        run("DELETE FROM ADSSATIR");
        run("DELETE FROM ADISYON");
    }
    // The personnel folio is a row of RES like any stay, found by the room name TPERSONEL.
    double personnelFolio() { return post().stayOfRoom("TPERSONEL"); }
    // A personnel check: Köfte 30 (payable) and one non-payable meal 20, all on the account.
    void personnelCheck()
    {
        // Each pair is a product and its quantity as text, where an empty text means one. The
        // total is 30 + 20 = 50.
        openCheck({{2, ""}, {5, ""}});
        h().set("TUR", "PERSONEL");
        h().set("MUSTERIID", 700);
        // Can only follow openCheck, which fills TOPLAM. The whole check is then on the open
        // account, a share of 1.0.
        h().set("OACIK", h().num("TOPLAM"));
        h().set("FISNO", 41);
    }
    // A guest check on stay 5001, person 2, all on the folio.
    void guestCheck(const QList<QPair<qint64, QString>> &lines)
    {
        openCheck(lines);
        h().set("TUR", "SATIS");
        h().set("MKNO", 5001);
        h().set("FKISINO", "2");
        h().set("MUSTERIADI", "Hans Müller");
        h().set("OACIK", h().num("TOPLAM"));
    }
    // "GELIRGRUBU|FOLYONO|BORC|IADE|KISINO|CARIID" of the check's folio rows.
    QStringList folio(qint64 fis)
    {
        // The personnel folio's number is looked up at run time, so it is written as PF to keep
        // the expected strings fixed. Rows come in the order they were written, which makes the
        // order of the income groups part of each comparison.
        QStringList out;
        // HASCARI tells a NULL account from a stored 0; a NULL one leaves the last field empty.
        const Rows r = db->query("SELECT GELIRGRUBU, FOLYONO, BORC, IADE, KISINO, CASE WHEN CARIID IS NULL THEN '' "
                                 "ELSE 'C' END AS HASCARI, CARIID FROM FOLYOISL WHERE ADISYON = ? "
                                 "ORDER BY FOLYOISLID",
                                 {fis});
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(r.value(i, "GELIRGRUBU").toString())
                       .arg(r.value(i, "FOLYONO").toDouble() == personnelFolio() ? QStringLiteral("PF")
                                                                                  : QString::number(r.value(i, "FOLYONO").toDouble()))
                       .arg(QString::number(r.value(i, "BORC").toDouble(), 'f', 2), r.value(i, "IADE").toString(),
                            r.value(i, "KISINO").toString(),
                            r.value(i, "HASCARI").toString().isEmpty() ? QString() : r.value(i, "CARIID").toString());
        return out;
    }
    // "GGRUBU|BORC|DBORC" of the account rows the check wrote.
    QStringList accountRows(qint64 fis)
    {
        QStringList out;
        // Balance rows that a test inserts without an ADISYONID do not appear here, so the list
        // holds only what the posting wrote.
        const Rows r = db->query("SELECT GGRUBU, BORC, DBORC FROM CARIISL WHERE ADISYONID = ? ORDER BY CARIISLID", {fis});
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1|%2|%3")
                       .arg(r.value(i, "GGRUBU").toString(), QString::number(r.value(i, "BORC").toDouble(), 'f', 2),
                            QString::number(r.value(i, "DBORC").toDouble(), 'f', 2));
        return out;
    }
};

} // namespace

TEST_P(PostingsTest, PersonnelPayableLinesGoToTheAccountWithinTheLimitElseToTheFolio)
{
    // Account balance 80 before the check; payable lines 30, non-payable 20.
    struct Case
    {
        const char *name;
        // The limit bounds the account balance plus the payable lines: 80 + 30 = 110 passes at 110
        // and 200 but is 10 over at 100. The ceiling bounds the account's rows on the personnel
        // folio: 75 + 20 = 95 is over 90, and when the payable lines go there too, 75 + 20 + 30 =
        // 125 is over 120.
        double limit, ceiling;
        // With this setting nothing goes to the folio: the 20 of non-payable lines is not posted
        // at all, and going over the limit stops the posting instead of asking.
        bool accountOnly;
        double open; // OACIK
        QVariant answer; // to the missing-limit question
        // Empty means that the posting must go through.
        QString error;
        QStringList account, folio;
    } cases[] = {
        {"within the limit", 200, 1000, false, 50, {}, {}, {"YI|30.00|30.00"}, {"YI|PF|20.00||1|700"}},
        {"limit 100: 10 missing, Yes", 100, 1000, false, 50, true, {}, {}, {"YI|PF|30.00||1|700", "YI|PF|20.00||1|700"}},
        {"limit 100: 10 missing, No", 100, 1000, false, 50, false, " Tümü Folyoya İşlenmesin İstendi", {}, {}},
        {"over the limit without open account", 100, 1000, false, 0, {}, {}, {"YI|0.00|0.00"}, {"YI|PF|0.00||1|700"}},
        {"folio ceiling", 200, 90, false, 50, {}, "Folyo Üst Sınırı Geçildi : 95>90", {}, {}},
        {"ceiling counted with the payable lines", 100, 120, false, 50, {}, "Folyo Üst Sınırı Geçildi : 125>120", {}, {}},
        {"account only, over the limit", 100, 1000, true, 50, {}, "Limit  Geçildi! Bakiye :110 Limit : 100", {}, {}},
        {"account only, within", 110, 1000, true, 50, {}, {}, {"YI|30.00|30.00"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM CARIISL");
        run("DELETE FROM FOLYOISL");
        run("INSERT INTO CARIISL (CARIID, BORC, ALACAK) VALUES (700, 100, 20)");
        // An earlier personnel folio row of this account counts towards the ceiling.
        run("INSERT INTO FOLYOISL (FOLYONO, CARIID, BORC, ADISYON) VALUES (?, 700, 75, 0)", {personnelFolio()});
        db->WriteSetting("Personel", "Personeli Sadece Cariye Isle", c.accountOnly ? "1" : "0");
        dropChecks();
        personnelCheck();
        h().set("OACIK", c.open);
        // Cleared before the answer is queued, so that the question looked for below can only come
        // from this case.
        ui.clear();
        if (c.answer.isValid())
            ui.answers << c.answer;
        const qint64 fis = dm->fisCounter();
        PersonnelPosting result;
        try {
            // A stop leaves this block before the commit, and the error cases then expect no row
            // of the check in either table.
            Transaction tx(*db);
            // The second argument is the share of the check on the open account, by which each row
            // is multiplied: 50 / 50 posts full amounts, 0 / 50 posts rows of 0.00. With a share
            // of 0 the balance stays at 80, within the limit of 100, so nothing is asked.
            EXPECT_TRUE(post().OdenmezKontrolIsle(h(), c.open / h().num("TOPLAM"), {c.limit, c.ceiling}, &result));
            tx.commit();
            // Catches a case that should have stopped but was posted.
            EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
        } catch (const OperationStopped &e) {
            EXPECT_EQ(e.message(), c.error);
        }
        EXPECT_EQ(accountRows(fis), c.account);
        EXPECT_EQ(folio(fis), c.folio);
        if (c.answer.isValid())
            EXPECT_TRUE(ui.texts("pos?").contains("Ödenmez Limiti 10 Kadar Eksik ; Hepsi Folyoya İşlensin mi ?"));
        // The result reports the full 30 and 20 even where the open share is 0, and the balance as
        // it was before the posting.
        if (c.error.isEmpty()) {
            EXPECT_DOUBLE_EQ(result.payable, 30);
            EXPECT_DOUBLE_EQ(result.nonPayable, 20);
            EXPECT_DOUBLE_EQ(result.balance, 80);
        }
    }
}

TEST_P(PostingsTest, PersonnelRowsCarryTheCheckAndAreNotReplacedByARepeat)
{
    personnelCheck();
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(post().OdenmezKontrolIsle(h(), 1.0, {200, 1000}));
    const Rows a = db->query("SELECT ISLTUR, CARIID, CARIID2, ACIKLAMA, DEPT, ALACAK, KYAPAN, EVRAKNO, GERCEKLESTI, SUBEID, "
                             "DURUM, TARIH FROM CARIISL WHERE ADISYONID = ?",
                             {fis});
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.str("ISLTUR"), "ADISYON");
    EXPECT_EQ(a.integer("CARIID"), 700);
    EXPECT_EQ(a.integer("CARIID2"), -3);
    EXPECT_EQ(a.str("ACIKLAMA"), "RESTORAN");
    EXPECT_EQ(a.str("DEPT"), "1");
    EXPECT_EQ(a.str("KYAPAN"), "G1");
    // The document number is the FISNO of 41 from the header, stored as text here and as ENO in
    // the folio row.
    EXPECT_EQ(a.str("EVRAKNO"), "41");
    EXPECT_EQ(a.integer("SUBEID"), 1);
    EXPECT_EQ(a.integer("DURUM"), 0);
    EXPECT_EQ(a.dateTime("TARIH").date(), QDate(2026, 12, 15));
    const Rows f = db->query("SELECT ENO, DEPT, ILKKNO, FOLYONO, DOVIZKODU, DOVIZTUTAR FROM FOLYOISL WHERE ADISYON = ?", {fis});
    ASSERT_EQ(f.count(), 1);
    EXPECT_EQ(f.str("ENO"), "41");
    EXPECT_EQ(f.str("DEPT"), "1");
    // A new row starts with its first folio equal to its current one; the two differ only after
    // routing has moved it.
    EXPECT_EQ(f.num("ILKKNO"), f.num("FOLYONO"));
    EXPECT_EQ(f.str("DOVIZKODU"), "TL");
    EXPECT_DOUBLE_EQ(f.num("DOVIZTUTAR"), 20);
    // Personnel rows are not deleted first: a second posting adds to them.
    ASSERT_TRUE(post().OdenmezKontrolIsle(h(), 1.0, {200, 1000}));
    EXPECT_EQ(accountRows(fis).size(), 2);
    // Without the personnel folio the non-payable lines would go to no stay at all.
    run("DELETE FROM RES WHERE ODANO = 'TPERSONEL'");
    // Without the ADD_FAILURE a posting that does not throw would pass unnoticed.
    try {
        post().OdenmezKontrolIsle(h(), 1.0, {200, 1000});
        ADD_FAILURE() << "posted without a personnel folio";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(), "Personel Folyosu Bulunamadı; İşlem İptal Edildi");
    }
    // A guest sale without an account is not a personnel check.
    h().set("TUR", "SATIS");
    h().set("MUSTERIID", 0);
    // The personnel folio is still deleted here, so returning false instead of throwing shows that
    // the kind of check is decided before the folio is looked up.
    EXPECT_FALSE(post().OdenmezKontrolIsle(h(), 1.0, {200, 1000}));
}

TEST_P(PostingsTest, TheGuestFolioGetsOneRowPerIncomeGroupAndReplacesTheDaysEarlierRows)
{
    guestCheck({{1, "2"}, {2, ""}, {3, "2"}, {4, ""}}); // YI 50, IC 10, one line without income group (7)
    const qint64 fis = dm->fisCounter();
    // The two rows differ only in amount and day. The 99 of 15 December is replaced, while the 11
    // of the day before stays and therefore leads each list below.
    run("INSERT INTO FOLYOISL (FOLYONO, ADISYON, BORC, TARIH) VALUES (5001, ?, 99, ?), (5001, ?, 11, ?)",
        {fis, QDateTime(QDate(2026, 12, 15), QTime(10, 0)), fis, QDateTime(QDate(2026, 12, 14), QTime(10, 0))});

    // The cashier declines because of the line without an income group: the day's
    // earlier rows are gone and nothing new is written.
    ui.answers << false;
    EXPECT_FALSE(post().MisafirFolyosunaIsle(h(), 1.0));
    EXPECT_TRUE(ui.saw("1 Adet Satır Folyoya İşlenemeyecek ; Urune Ait Gelir Grup Kodu Yok"));
    EXPECT_EQ(folio(fis), QStringList({"|5001|11.00|||"}));

    ui.answers << true;
    ASSERT_TRUE(post().MisafirFolyosunaIsle(h(), 1.0));
    // YI is 2 x 10 + 30 = 50 and IC is 2 x 5 = 10. Rows are written by group, not in the order of
    // the lines, and the line of 7 without a group is left out.
    EXPECT_EQ(folio(fis), QStringList({"|5001|11.00|||", "IC|5001|10.00||2|", "YI|5001|50.00||2|"}));
    const Rows r = db->query("SELECT NOTE, ILKKNO, RECID FROM FOLYOISL WHERE ADISYON = ? AND GELIRGRUBU = 'YI'", {fis});
    EXPECT_EQ(r.str("NOTE"), "Hans Müller");
    EXPECT_EQ(r.num("ILKKNO"), 5001);
    // No turnstile card is set on this check, so the row points to no person record.
    EXPECT_TRUE(r.value(0, "RECID").isNull());

    // Only sales go to a guest folio.
    h().set("TUR", "IKRAM");
    EXPECT_FALSE(post().MisafirFolyosunaIsle(h(), 1.0));
}

TEST_P(PostingsTest, AGuestFolioMarksOnlyANegativeGroupAsARefund)
{
    guestCheck({{2, ""}, {3, "2"}});
    const qint64 fis = dm->fisCounter();
    // Ayran: 2 sold and 2 returned (gross 0); Çorba: 1 returned (gross -10).
    run("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, INDORAN, SIP, YAZ, HHOUR) VALUES "
        "(?, 3, -2, 5, 0, 1, 0, 0), (?, 1, -1, 10, 0, 1, 0, 0)",
        {fis, fis});
    ASSERT_TRUE(post().MisafirFolyosunaIsle(h(), 1.0));
    // The sign is judged on the group's sum, not on single lines: YI is 30 - 10 = 20 and IC is 10
    // - 10 = 0, and a sum of exactly 0 gets no mark.
    EXPECT_EQ(folio(fis), QStringList({"IC|5001|0.00||2|", "YI|5001|20.00||2|"}));
    // Without the Köfte only the returned Çorba is left in YI, so its sum turns to -10 and the row
    // is marked E. The second posting replaces the first one's rows, which is why there are still
    // two.
    run("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 2", {fis});
    ASSERT_TRUE(post().MisafirFolyosunaIsle(h(), 1.0));
    EXPECT_EQ(folio(fis), QStringList({"IC|5001|0.00||2|", "YI|5001|-10.00|E|2|"}));
}

TEST_P(PostingsTest, ATurnstileCardNamesThePersonOfTheTurnstileStay)
{
    db->WriteSetting("Sistem", "Turnike Sistemi Aktif", "1");
    run("INSERT INTO RES (KNO, DURUM, ODANO, MADI1) VALUES (6001, 'I', 'TURNIKE', 'Turnike')");
    // Four rows carry the same card. The one wanted is SIRA 2 of the turnstile stay, with CO NULL;
    // its neighbours with CO 0 and 1 must not be taken, nor the row of 5001, although the check is
    // charged to that stay.
    run("INSERT INTO REZKISI (KNO, SIRA, MKARTNO, CO) VALUES (6001, 1, 'T-77', 0), (6001, 2, 'T-77', NULL), "
        "(6001, 3, 'T-77', 1), (5001, 1, 'T-77', 0)");
    const qint64 expected = db->value("SELECT REZKISIID FROM REZKISI WHERE KNO = 6001 AND SIRA = 2").toLongLong();
    guestCheck({{2, ""}});
    h().set("MUSKARTNO", "T-77");
    ASSERT_TRUE(post().MisafirFolyosunaIsle(h(), 1.0));
    // count() returns the single integer of the query, which here is a record key and not a number
    // of rows.
    EXPECT_EQ(count("SELECT RECID FROM FOLYOISL WHERE ADISYON = ?", {dm->fisCounter()}), expected);
    EXPECT_TRUE(post().turnstilePerson("T-78").isNull());
}

TEST_P(PostingsTest, RoutingMovesTheRowsThatARuleFits)
{
    db->WriteSetting("Adisyon", "Folyo Routing Aktif", "1");
    struct Case
    {
        const char *name;
        QString department; // of the terminal, written into the rows
        // NULL leaves the rule open for any department or income group. A list is compared with
        // the commas around each entry, so department 5 does not match inside ,01,05,.
        QVariant ruleDept, ruleGroup;
        double target;
        // Both days belong to the rule: with the working day at 15 December, an end of 15 December
        // 00:00 still applies, while a start on the 16th does not.
        QVariant from, to;
        QStringList moved; // income groups that reached stay 5002
    } cases[] = {
        {"department 05 is in ,01,05,", "05", ",01,05,", {}, 5002, {}, {}, {"IC", "YI"}},
        {"department 5 is not", "5", ",01,05,", {}, 5002, {}, {}, {}},
        {"only the listed income group", "05", {}, ",IC,", 5002, {}, {}, {"IC"}},
        {"target not in house", "05", {}, {}, 5003, {}, {}, {}},
        {"rule not yet started", "05", {}, {}, 5002, QDateTime(QDate(2026, 12, 16), QTime()), {}, {}},
        {"rule within its dates", "05", {}, {}, 5002, QDateTime(QDate(2026, 12, 1), QTime()),
         QDateTime(QDate(2026, 12, 15), QTime()), {"IC", "YI"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves exactly one rule in force for each case.
        run("DELETE FROM FOLYOROUTE");
        run("INSERT INTO FOLYOROUTE (KNO, HEDEFKNO, DEPT, GGRUP, BASLA, BITIR, KISINO) VALUES (5001, ?, ?, ?, ?, ?, '3')",
            {c.target, c.ruleDept, c.ruleGroup, c.from, c.to});
        dropChecks();
        guestCheck({{2, ""}, {3, "2"}});
        const qint64 fis = dm->fisCounter();
        // Must be set before the posting, since the rule is compared with the department stored in
        // the rows.
        login.department = c.department;
        ASSERT_TRUE(post().MisafirFolyosunaIsle(h(), 1.0));
        login.department = QStringLiteral("1");
        QStringList moved;
        const Rows r = db->query("SELECT GELIRGRUBU FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = 5002 ORDER BY GELIRGRUBU",
                                 {fis});
        for (int i = 0; i < r.count(); ++i)
            moved << r.value(i, "GELIRGRUBU").toString();
        EXPECT_EQ(moved, c.moved);
        // Routing moves rows and does not copy them, so both rows still exist whatever the rule
        // did.
        EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ?", {fis}), 2);
    }
}

TEST_P(PostingsTest, ARoutedRowKeepsItsOriginAndLeavesInvoicedRowsAlone)
{
    db->WriteSetting("Adisyon", "Folyo Routing Aktif", "1");
    // The time of the move is taken from this clock and checked below in TTARIH and TSAAT.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(21, 30, 5)));
    run("UPDATE RES SET TKNO = 77 WHERE KNO = 5001");
    // The rule belongs to the stay through its group key TKNO, not its own key.
    run("INSERT INTO FOLYOROUTE (KNO, TKNO, HEDEFKNO, KISINO) VALUES (9999, 77, 5002, 'X')");
    guestCheck({{2, ""}, {3, "2"}});
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(post().MisafirFolyosunaIsle(h(), 1.0));
    const Rows r = db->query("SELECT FOLYONO, ILKKNO, NOTE, TTARIH, TSAAT, TBILGI, KISINO FROM FOLYOISL "
                             "WHERE ADISYON = ? AND GELIRGRUBU = 'YI'",
                             {fis});
    EXPECT_EQ(r.num("FOLYONO"), 5002);
    // The first folio stays at 5001, which is how a moved row can be traced back.
    EXPECT_EQ(r.num("ILKKNO"), 5001);
    // The note gains the room and the first 15 characters of the guest's name, in front of the
    // text it had before.
    EXPECT_EQ(r.str("NOTE"), "(Routed:101/Müller Hans Pet)Hans Müller");
    EXPECT_EQ(r.dateTime("TTARIH").date(), QDate(2026, 12, 15));
    EXPECT_EQ(r.str("TSAAT"), "21:30:05");
    EXPECT_EQ(r.str("TBILGI"), "Routing");
    EXPECT_EQ(r.str("KISINO"), "2") << "a person key outside 1-5 and A is not taken";

    // Rows the hotel has invoiced stay where they are; a row without a first folio
    // gets its folio as the first one.
    run("UPDATE FOLYOISL SET FOLYONO = 5001, ILKKNO = NULL, FATID = CASE WHEN GELIRGRUBU = 'IC' THEN 12 ELSE 0 END "
        "WHERE ADISYON = ?",
        {fis});
    // Routing can also run alone on rows already posted, which is why the update above only has to
    // put them back on 5001. The IC row is held by FATID 12, while a FATID of 0 counts as not
    // invoiced.
    post().routeFolioRows(h());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE ADISYON = ? AND FOLYONO = 5001 AND GELIRGRUBU = 'IC'", {fis}), 1);
    // The empty first folio has to be filled with 5001 before the row moves; afterwards only 5002
    // would be known.
    EXPECT_EQ(count("SELECT ILKKNO FROM FOLYOISL WHERE ADISYON = ? AND GELIRGRUBU = 'YI' AND FOLYONO = 5002", {fis}), 5001);
}

TEST_P(PostingsTest, ARoutingFailureIsShownAndThePostingStays)
{
    db->WriteSetting("Adisyon", "Folyo Routing Aktif", "1");
    // Makes the rule query itself fail, which is different from finding no rule.
    run("DROP TABLE FOLYOROUTE");
    guestCheck({{2, ""}, {3, "2"}});
    const qint64 fis = dm->fisCounter();
    {
        // The routing error happens inside this open transaction. It may neither escape as an
        // exception nor undo the rows written before it, or the commit would have nothing to keep.
        Transaction tx(*db);
        ASSERT_TRUE(post().MisafirFolyosunaIsle(h(), 1.0));
        tx.commit();
    }
    // Only the start is compared, because the reason that follows is the text of the error itself.
    EXPECT_TRUE(ui.sawContaining("Folyoya İşlenen Adisyon Routing Yapılamadı. Nedeni : "));
    EXPECT_EQ(folio(fis), QStringList({"IC|5001|10.00||2|", "YI|5001|30.00||2|"}));
}

TEST_P(PostingsTest, RemainingCreditOfAnAccountOrARoom)
{
    personnelCheck();
    run("INSERT INTO CARIISL (CARIID, BORC, ALACAK) VALUES (700, 150, 30)");
    post().fillRemainingCredit(h(), false);
    // 500 - (150 - 30) = 380. The 50 on the open check is not posted yet and so does not reduce
    // the credit.
    EXPECT_DOUBLE_EQ(h().num("KALANKREDI"), 380);
    EXPECT_DOUBLE_EQ(h().num("ODENMEZTOPLAM"), 20);
    dropChecks();

    // A guest's sale in hotel mode: the room limit less what the room spent, the
    // whole-room rows ("A") left out; or the person's limit and spending.
    guestCheck({{2, ""}});
    run("INSERT INTO FOLYOISL (FOLYONO, BORC, KISINO) VALUES (5001, 40, '1'), (5001, 25, 'A'), (5001, 15, '2')");
    run("INSERT INTO REZKISI (KNO, SIRA, KLIMITI) VALUES (5001, 2, 100)");
    post().fillRemainingCredit(h(), true);
    // 300 - 40 - 15 = 245; the 25 of the whole-room row is not counted.
    EXPECT_DOUBLE_EQ(h().num("KALANKREDI"), 245);
    EXPECT_TRUE(h().isNull("ODENMEZTOPLAM") || h().num("ODENMEZTOPLAM") == 0);
    db->WriteSetting("Adisyon", "Hesap Limiti Oda Yerine Kisi Limitine Gore Olsun", "1");
    post().fillRemainingCredit(h(), true);
    // Now only person 2, named by FKISINO, counts: a limit of 100 less the 15 that person spent.
    EXPECT_DOUBLE_EQ(h().num("KALANKREDI"), 85);
}

TEST_P(PostingsTest, TheCloseStoresTheRemainingCreditAfterTheAccountPosting)
{
    // With this card type the check stays a sale, so the non-payable meal is charged like any
    // other line.
    run("UPDATE MVX_CARI SET KARTTURU = 'UYE' WHERE CARIID = 700");
    run("INSERT INTO CARIISL (CARIID, BORC, ALACAK) VALUES (700, 100, 0)");
    openCheck({{2, ""}, {5, ""}});
    ASSERT_TRUE(pay->readCard("K700"));
    // Reading the card puts the whole total on the account, 30 + 20.
    ASSERT_DOUBLE_EQ(h().num("OACIK"), 50);
    const qint64 fis = dm->fisCounter();
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    // 500 - 100 - 50 = 350. Worked out before the account posting, it would be 400.
    EXPECT_DOUBLE_EQ(db->value("SELECT KALANKREDI FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 350);
    EXPECT_DOUBLE_EQ(db->value("SELECT COALESCE(ODENMEZTOPLAM, 0) FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 0)
        << "a sale has no non-payable total";
}

ZADU_DB_TEST_SUITE(PostingsTest);
