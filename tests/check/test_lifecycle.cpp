// The life of the current check on both engines: opening, loading, saving, abandoning,
// closing and cancelling, and the check numbers.

#include "checkfixture.h"

#include "db/schema.h"

using namespace zadu;
using namespace zadu::test;

// Adds nothing to CheckTest. The separate name is what TEST_P and the suite macro at the end use
// to group these tests.
class Lifecycle : public CheckTest
{
};

// Follows one table check from the dialog through SaveCheck and back. The header row is compared
// column by column, so a default that changes anywhere along the way shows up here.
TEST_P(Lifecycle, NewTableCheckGetsItsDefaultsAndIsSavedWhole)
{
    db->WriteSetting("İndirim Oranları", "10 Kodlu Departman Standart İndirim Oranı", "12,5");
    db->WriteSetting("İndirim Oranları", "10 Kodlu Departman Standart Servis Oranı", "10");
    // An empty branch setting must not store an empty or zero branch: SUBEID is expected to be 1
    // further down.
    db->WriteSetting("Cari", "Default SubeId", "");
    // The clock is put one day past the program date, so that TARIH, which takes the program date,
    // and ASAATI, which takes the clock, differ. With equal days a mix-up of the two would pass
    // unnoticed.
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(19, 45)));
    // Read before the check is opened, because opening draws the number. COALESCE covers a counter
    // row that does not exist yet: MAX gives null, this turns it into 0, and the first number is
    // 1.
    const qint64 next = db->value("SELECT COALESCE(MAX(SIRANO), 0) FROM SAYACLAR WHERE TABLENAME = 'ADISYON'").toLongLong() + 1;

    TFDM::OpenTableRequest r;
    r.tableNo = "5";
    r.persons = "x";
    r.name = "Ahmet Bey";
    r.serial = "S-1";
    // The entry is code, colon, name. The part before the colon becomes the login's waiter and the
    // check's GARSONKODU, the part after it the name on the label.
    r.waiterEntry = "G2:Veli";
    ASSERT_EQ(dm->openTableCheck(r), TFDM::OpenResult::Opened);
    EXPECT_EQ(login.waiter, "G2");
    EXPECT_TRUE(dm->checkButtonsEnabled());
    EXPECT_TRUE(dm->showWaiterLabel());
    EXPECT_EQ(dm->waiterName(), "Veli");
    // Nothing reaches the database before SaveCheck.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 0);
    // Products 1 and 2 cost 10 and 25.5, which gives STOPLAM 35.5. The 10 percent service adds
    // 3.55, so TOPLAM is 39.05, with no discount taken off.
    add(1);
    add(2);
    ASSERT_TRUE(dm->SaveCheck());

    Rows h = db->query("SELECT * FROM ADISYON");
    ASSERT_EQ(h.count(), 1);
    // The check number is the department code times a million plus the counter value: department
    // 10 and counter value 7 would give 10000007.
    EXPECT_EQ(h.integer("FISCOUNTER"), 10 * 1000000 + next);
    EXPECT_EQ(h.str("DEPKODU"), "10");
    EXPECT_EQ(h.str("MASANO"), "5");
    EXPECT_EQ(h.integer("KISI"), 1); // persons not a number
    EXPECT_EQ(h.str("ADISYONNO"), "Ahmet Bey");
    EXPECT_EQ(h.str("ODERSERINO"), "S-1");
    EXPECT_EQ(h.str("GARSONKODU"), "G2");
    EXPECT_EQ(h.str("KASIYER"), "K1");
    EXPECT_EQ(h.str("YETKILIKODU"), "K1");
    EXPECT_EQ(h.str("TUR"), "SATIS");
    EXPECT_EQ(h.str("FKISINO"), "1");
    EXPECT_EQ(h.integer("FISLI"), 1);
    EXPECT_EQ(h.str("MODANO"), "T9999");
    EXPECT_EQ(h.num("INDORAN"), 0);     // "12,5" is not a whole number
    EXPECT_EQ(h.num("SERVISORAN"), 10);
    EXPECT_EQ(h.integer("SUBEID"), 1);
    EXPECT_EQ(h.dateTime("TARIH").date(), QDate(2026, 12, 15)); // the program date
    EXPECT_EQ(h.dateTime("ASAATI"), clock.now());
    EXPECT_DOUBLE_EQ(h.num("STOPLAM"), 35.5);
    EXPECT_DOUBLE_EQ(h.num("SERVISTUTAR"), 3.55);
    EXPECT_DOUBLE_EQ(h.num("TOPLAM"), 39.05);
    EXPECT_EQ(h.num("MUSTERIID"), 0); // null numbers are stored as 0 ...
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?", {h.integer("FISCOUNTER")}), 2);

    // Re-opening the table loads that check instead of opening a second one.
    dm->UnloadCheck();
    EXPECT_FALSE(dm->checkButtonsEnabled());
    // No waiter is given this time. A new check would stop at WaitingForWaiter, but loading an
    // existing one does not ask, so the result tells the two paths apart.
    r.waiterEntry.clear();
    EXPECT_EQ(dm->openTableCheck(r), TFDM::OpenResult::LoadedExisting);
    // The same check number and an unchanged row count together prove that the saved check was
    // loaded and no second one was made for the table.
    EXPECT_EQ(dm->fisCounter(), h.integer("FISCOUNTER"));
    EXPECT_EQ(dm->lineCount(), 2);
    EXPECT_EQ(dm->line(1).str("URUNADI"), "Köfte");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 1);
}

// New lines of one save are written together; each line must come back with the row
// that holds it, or the next save changes another line's row.
TEST_P(Lifecycle, NewLinesOfOneSaveKnowTheirOwnRows)
{
    ASSERT_TRUE(dm->openCashCheck());
    add(1);
    add(2);
    // The text goes to the current line, which is the one just added, so this must stand directly
    // after the add it belongs to.
    dm->setCurrentLineText("az pişmiş"); // a line that writes one column more
    add(3, "4");
    add(1, "2");
    ASSERT_TRUE(dm->SaveCheck());
    // Compared with the table and not with a literal: the loop below only proves something if no
    // line is missing from the database and no extra row was written.
    ASSERT_EQ(dm->lineCount(), count("SELECT COUNT(*) FROM ADSSATIR"));
    for (int i = 0; i < dm->lineCount(); ++i) {
        const Record &l = dm->line(i);
        // COUNTER is the row key a line got back from the save. Looking the row up by it and
        // comparing product, quantity and text exposes keys handed out in the wrong order, since
        // neighbouring lines differ in these values.
        Rows r = db->query("SELECT STOKID, ADET, ACIKLAMA FROM ADSSATIR WHERE COUNTER = ?", {l.integer("COUNTER")});
        ASSERT_EQ(r.count(), 1) << i;
        EXPECT_EQ(r.integer("STOKID"), l.integer("STOKID")) << i;
        EXPECT_DOUBLE_EQ(r.num("ADET"), l.num("ADET")) << i;
        EXPECT_EQ(r.str("ACIKLAMA"), l.str("ACIKLAMA")) << i;
    }
}

TEST_P(Lifecycle, DepartmentCodeThatIsNotANumberCountsAsOne)
{
    login.department = "BAR";
    ASSERT_TRUE(dm->openCashCheck());
    const qint64 first = dm->fisCounter();
    // Whole-number division by a million drops the counter part and leaves the department part.
    // "BAR" cannot be read as a number and gives 1 here.
    EXPECT_EQ(first / 1000000, 1);
    login.department = "10";
    ASSERT_TRUE(dm->openCashCheck());
    // The counter is shared by the departments: only the front part changes with the login, while
    // the last six digits go on by one. After 1000007, department 10 gets 10000008. The first
    // check was not saved, yet its number stays used up.
    EXPECT_EQ(dm->fisCounter(), 10 * 1000000 + first % 1000000 + 1);
}

TEST_P(Lifecycle, TableDialogRefusals)
{
    // No case types a waiter, so WaitingForWaiter is the sign that the table number and the
    // persons were accepted. The field existing holds the table of a check that is put into the
    // database first. A split number such as 77/2 passes where plain 77 is unknown.
    struct Case
    {
        const char *name;
        QList<QPair<QString, QString>> settings;
        QString table, persons, existing;
        TFDM::OpenResult result;
        QString message;
    } cases[] = {
        {"empty table", {}, "", "2", "", TFDM::OpenResult::NeedTableNo, ""},
        {"persons required", {}, "5", "", "", TFDM::OpenResult::NeedPersons, ""},
        {"persons optional", {{"10 Kişi Sayısı Zorunlu", "0"}}, "5", "", "", TFDM::OpenResult::WaitingForWaiter, ""},
        {"unknown table", {{"Elle MasaNo Girilebilir", "0"}}, "77", "2", "", TFDM::OpenResult::UnknownTable,
         "Masa Numarası Bu Departmanda Tanımlı Değil.Kontrol Ediniz..."},
        {"known table", {{"Elle MasaNo Girilebilir", "0"}}, "6", "2", "", TFDM::OpenResult::WaitingForWaiter, ""},
        {"split table number", {{"Elle MasaNo Girilebilir", "0"}}, "77/2", "2", "", TFDM::OpenResult::WaitingForWaiter, ""},
        {"table in use", {{"Yeni Çek Aç İşleminde Kullanımda Olan MasaNo Girilemesin", "1"}}, "5", "2", "5",
         TFDM::OpenResult::Refused, "Aynı Masa Kullanımda!\r\rFarklı Bir Masa Numarası Giriniz!"},
    };
    // The cases share one database, so rows, settings, the loaded check and the recorded messages
    // are all reset first. Otherwise a setting of one case would decide the result of the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM ADISYON");
        run("DELETE FROM CONFIG WHERE SECTIONSTR = 'Adisyon'");
        // The settings were deleted with plain SQL, behind the back of the settings cache. Without
        // this call values of the previous case could still be read from memory.
        db->ClearSettingsCache();
        for (const auto &s : c.settings)
            db->WriteSetting("Adisyon", s.first, s.second);
        if (!c.existing.isEmpty())
            run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO) VALUES (1, '10', ?)", {c.existing});
        dm->UnloadCheck();
        ui.clear();
        TFDM::OpenTableRequest r;
        r.tableNo = c.table;
        r.persons = c.persons;
        EXPECT_EQ(dm->openTableCheck(r), c.result);
        EXPECT_EQ(pos(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A refusal must leave no half-made check behind. Only the accepted cases hold one, even
        // though its waiter is still to be chosen.
        EXPECT_EQ(dm->hasCheck(), c.result == TFDM::OpenResult::WaitingForWaiter);
    }
}

// Covers both ways to get a waiter onto a new check: chosen on the waiters page after opening, or,
// with the setting off, not asked for at all.
TEST_P(Lifecycle, WaiterChoiceDecidesThePage)
{
    QList<MainPage> pages;
    // Collects each page change in order, so that last() is the page the user ends on.
    dm->hooks.pageChanged = [&](MainPage p) { pages << p; };
    TFDM::OpenTableRequest r;
    r.tableNo = "5";
    r.persons = "3";
    EXPECT_EQ(dm->openTableCheck(r), TFDM::OpenResult::WaitingForWaiter);
    EXPECT_EQ(pages.last(), MainPage::Waiters);
    dm->setCheckWaiter("G2");
    EXPECT_EQ(dm->header().str("GARSONKODU"), "G2");

    dm->UnloadCheck();
    // With the choice switched off, the same request without a waiter opens at once. The check
    // then carries the code 0 and the menu page follows directly.
    db->WriteSetting("Garson", "Yeni Adisyon Açarken Garson Seç", "0");
    r.tableNo = "6";
    EXPECT_EQ(dm->openTableCheck(r), TFDM::OpenResult::Opened);
    EXPECT_EQ(dm->header().str("GARSONKODU"), "0");
    EXPECT_EQ(pages.last(), MainPage::Menu);
}

TEST_P(Lifecycle, CustomerCardFillsTheCustomer)
{
    run("INSERT INTO MVX_CARI (CARIID, KODU, KARTNO) VALUES (42, 'C42', 'CARD-1')");
    TFDM::OpenTableRequest r;
    r.tableNo = "5";
    r.persons = "2";
    // The card number is looked up in KARTNO of MVX_CARI, and the CARIID found there becomes the
    // check's MUSTERIID.
    r.cardNo = "CARD-1";
    // A waiter is given so that the opening runs to its end and does not stop at the waiter
    // choice.
    r.waiterEntry = "G1:Ali";
    ASSERT_EQ(dm->openTableCheck(r), TFDM::OpenResult::Opened);
    EXPECT_EQ(dm->header().integer("MUSTERIID"), 42);
    EXPECT_EQ(dm->header().str("MUSKARTNO"), "CARD-1");
}

TEST_P(Lifecycle, CustomerAndPointsValidators)
{
    run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, ADRES1, VD, VDNO) VALUES (7, 'C7', 'Acme Ltd', 'Cad. 1', 'Kadıköy', '123')");
    // The balance is earned minus spent over both rows: 50 - 10 + 5 = 45. The null HARCAMA has to
    // count as 0, because in SQL 5 minus null is null and the second row would be lost from the
    // sum.
    run("INSERT INTO POSPARAPUAN (CARIID, PUAN, HARCAMA) VALUES (7, 50, 10), (7, 5, NULL)");
    db->WriteSetting("Adisyon", "Carinin Fatura Bilgilerini Al", "1");
    db->WriteSetting("Sistem", "Para Puan Uygulamasi Aktif", "1");
    openTable();
    // Stands for points entered for an earlier customer. Choosing a customer must bring the value
    // back to 0, since it was measured against another balance.
    dm->header().set("OTICKET4", 9.0);
    dm->setMusteriId(7);
    EXPECT_EQ(dm->header().str("FUNVANI"), "Acme Ltd");
    EXPECT_EQ(dm->header().str("FADRESI1"), "Cad. 1");
    EXPECT_EQ(dm->header().str("FVD"), "Kadıköy");
    EXPECT_EQ(dm->header().num("OTICKET4"), 0);
    // Exactly the whole balance is still allowed; one point more is refused.
    EXPECT_TRUE(dm->setOTicket4(45));
    EXPECT_FALSE(dm->setOTicket4(46));
    EXPECT_EQ(dm->header().num("OTICKET4"), 45); // over the balance: the old value stays
    dm->setMusteriId(99); // no such account: the invoice fields are emptied
    EXPECT_EQ(dm->header().str("FUNVANI"), "");
    // Set directly on the header and not through setMusteriId, so that only the customer is taken
    // away and the other fields stay as they are.
    dm->header().set("MUSTERIID", 0);
    EXPECT_FALSE(dm->setOTicket4(1));
    // Differs from the case over the balance: without a customer the call also returns false, but
    // the new value 1 is kept and the user is told to read the card.
    EXPECT_EQ(dm->header().num("OTICKET4"), 1); // the value stays
    EXPECT_EQ(pos(), (QStringList{"Bu Kadar Birikmiş Puanınız Yok!", "Lütfen Kartınızı Okutunuz!"}));
}

// The hotel's day-end flag is looked at by both ways of opening, table and cash. Each gives the
// same message once, hence the list of two equal texts.
TEST_P(Lifecycle, HotelDayEndRefusesNewChecks)
{
    run("INSERT INTO OTEL (GUNSONUALINIYOR) VALUES (1)");
    TFDM::OpenTableRequest r;
    r.tableNo = "5";
    r.persons = "2";
    EXPECT_EQ(dm->openTableCheck(r), TFDM::OpenResult::Refused);
    EXPECT_FALSE(dm->openCashCheck());
    EXPECT_EQ(pos(), QStringList(2, "Günsonu Alınırken Yeni Adisyon Açılamaz. Lütfen Önburodan Bilgi Alınız!"));
    EXPECT_FALSE(dm->hasCheck());
}

TEST_P(Lifecycle, CashChecksCountDownFromP9999)
{
    // The next number is one below the lowest counted one: P991 and P990 give P989. The list holds
    // the tables of checks already in the database, and a leading Z, which closing puts there, may
    // occur among them.
    struct Case
    {
        QStringList existing;
        QString next;
    } cases[] = {
        {{}, "P9999"},
        {{"P9999", "P9998"}, "P9997"},
        {{"ZP9999", "P9998"}, "P9997"},
        {{"P991", "P990"}, "P989"},
        {{"5", "P1"}, "P9999"},      // only numbers beginning with P99 count
    };
    // Rows are inserted directly, with k as a distinct check number for each, since
    // nextCashCheckNo works from what the table holds.
    for (const auto &c : cases) {
        run("DELETE FROM ADISYON");
        int k = 1;
        for (const QString &m : c.existing)
            run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO) VALUES (?, '10', ?)", {k++, m});
        EXPECT_EQ(dm->nextCashCheckNo(), c.next) << c.existing.join(',').toStdString();
    }
    run("DELETE FROM ADISYON");
    ASSERT_TRUE(dm->openCashCheck());
    EXPECT_EQ(dm->tableNo(), "P9999");
    EXPECT_EQ(dm->header().integer("KISI"), 1);
    EXPECT_EQ(dm->header().str("GARSONKODU"), "0");
    // The check has to be saved before the second one is opened: the number is counted from the
    // rows in ADISYON, and this row is what moves it from P9999 to P9998.
    ASSERT_TRUE(dm->SaveCheck());
    dm->UnloadCheck();
    ASSERT_TRUE(dm->openCashCheck());
    EXPECT_EQ(dm->tableNo(), "P9998");
}

TEST_P(Lifecycle, PersonalCheckOfFastMode)
{
    // In fast mode no table is chosen. Adding a product without a check opens the personal check
    // by itself, whereas table mode would add nothing.
    login.tableMode = false;
    login.waiter = "GARSON1";
    add(1);
    ASSERT_TRUE(dm->hasCheck());
    EXPECT_EQ(dm->tableNo(), "GARSOteste"); // 5 of the waiter code + 5 of the OS user, in 10 characters
    EXPECT_EQ(dm->personalCheckNo(), "GARSOteste");
    ASSERT_TRUE(dm->SaveCheck());
    dm->UnloadCheck();
    // The saved personal check is found again under its number and the touch merges into its line:
    // quantity 2 on one line and still one check in the database.
    add(1);
    EXPECT_EQ(dm->lineCount(), 1);
    EXPECT_DOUBLE_EQ(dm->line(0).num("ADET"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 1);
}

TEST_P(Lifecycle, AbandoningChecks)
{
    // Never saved: the database is untouched and the row is gone.
    openTable();
    add(1);
    EXPECT_TRUE(dm->Vazgec());
    EXPECT_FALSE(dm->hasCheck());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 0);
    EXPECT_TRUE(pos().isEmpty());

    // Saved, changed, abandoned: the changes since the save are lost.
    openTable();
    add(1);
    ASSERT_TRUE(dm->SaveCheck());
    const qint64 fis = dm->fisCounter();
    add(2);
    EXPECT_TRUE(dm->Vazgec());
    // Only the line present at the save is left. The check itself stays too, because the removal
    // rule needs the order-slip setting, which is still off at this point.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?", {fis}), 1);

    // The removal rule: order slips printed, nothing sent yet -> the empty check goes.
    db->WriteSetting("Siparis", "Siparis Cıktıları Verilsin", "1");
    // Loads the check that the previous step left on table 5, now with the setting on, so that the
    // same unsent line meets the removal rule.
    ASSERT_TRUE(dm->LoadCheck("5"));
    dm->WriteCheckNote("not"); // disabled: no note line
    EXPECT_TRUE(dm->Vazgec());
    EXPECT_EQ(pos(), QStringList{"Boş Adisyon Silindi"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR"), 0);

    // A sent line keeps the check.
    ui.clear();
    openTable();
    add(1);
    // Sending locks the line. From here on the check counts as ordered, so abandoning it leaves
    // the row in ADISYON and gives no message.
    sendAll();
    EXPECT_TRUE(dm->Vazgec());
    EXPECT_TRUE(pos().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 1);
}

TEST_P(Lifecycle, AbandonAsksAndMayKeepChanges)
{
    db->WriteSetting("Adisyon", "Vazgeç tuşunda onay alsın", "1");
    openTable();
    add(1);
    // Answers are queued and used up by the next question, so they must be put in before the call
    // that asks.
    ui.answers << false;
    // A declined question returns false and leaves everything as it was, which the next step
    // relies on: it abandons the very same check.
    EXPECT_FALSE(dm->Vazgec());
    EXPECT_EQ(ui.texts("pos?"), QStringList{"Vazgeçmek  İstediğinize  \r Emin misiniz ?"});
    EXPECT_TRUE(dm->hasCheck());

    db->WriteSetting("Siparis", "Vazgecde Adisyon Satirlarini Silme", "1");
    // The check was not saved before, so the one row counted below can only come from Vazgec
    // saving it.
    ui.answers << true;
    EXPECT_TRUE(dm->Vazgec());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR"), 1); // saved instead of discarded

    rights.denied << "CEKTE VAZGEC";
    ASSERT_TRUE(dm->LoadCheck("5"));
    EXPECT_FALSE(dm->Vazgec());
    EXPECT_TRUE(dm->hasCheck());
}

// The abandoned check is on table 6, but table 5 is freed as well: Vazgec clears the state of
// tables without a check and does not stop at its own table.
TEST_P(Lifecycle, AbandonFreesTablesWithoutChecks)
{
    bool redrawn = false;
    dm->hooks.redrawTableMap = [&] { redrawn = true; };
    openTable("6");
    EXPECT_TRUE(dm->Vazgec());
    EXPECT_TRUE(redrawn);
    // Table 5 had STATU 1 and no check: it is free again.
    EXPECT_EQ(count("SELECT STATU FROM MASALAR WHERE MASANO = '5'"), 0);
}

// Makes the save fail halfway and then repeats it. Neither the header nor the lines may be stored
// alone, and a failed save must leave the changes in memory.
TEST_P(Lifecycle, SaveIsOneTransaction)
{
    openTable();
    add(1);
    add(2);
    ASSERT_TRUE(dm->SaveCheck());
    const qint64 fis = dm->fisCounter();
    // Change, add and delete lines, then make the line statements fail.
    dm->setCurrentLine(0);
    dm->IncreaseLine();
    add(3);
    // Only the line table is renamed. The header table still exists, so its update could succeed
    // by itself, and just the rollback keeps INDORAN at 0 in the database.
    run("ALTER TABLE ADSSATIR RENAME TO ADSSATIR_GONE");
    dm->setIndOran(10);
    EXPECT_FALSE(dm->SaveCheck());
    // The check must stay marked as changed, since the retry below depends on it: a check taken
    // for saved would lose the discount and the new line.
    EXPECT_TRUE(dm->isDirty());
    run("ALTER TABLE ADSSATIR_GONE RENAME TO ADSSATIR");
    // The header change did not reach the database either.
    EXPECT_EQ(db->value("SELECT INDORAN FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 0);
    // The same changes go through on the second try without being entered again: discount 10,
    // three lines, and quantity 2 for product 1.
    ASSERT_TRUE(dm->SaveCheck());
    EXPECT_FALSE(dm->isDirty());
    EXPECT_EQ(db->value("SELECT INDORAN FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toDouble(), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?", {fis}), 3);
    EXPECT_DOUBLE_EQ(db->value("SELECT ADET FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = 1", {fis}).toDouble(), 2);
    // Deleting an unsent line and saving removes it.
    dm->setCurrentLine(2);
    // The line leaves the check at once but its row only with the next save, which brings the
    // count from 3 to 2.
    ASSERT_TRUE(dm->DeleteLine());
    ASSERT_TRUE(dm->SaveCheck());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?", {fis}), 2);
}

TEST_P(Lifecycle, NotesAreStoredButNotLoaded)
{
    db->WriteSetting("Gorunum", "Adisyon Ara Toplam Yaz Aktif", "1");
    openTable();
    add(1);
    // The note is written straight to the table, with STOKID -1 and quantity 0. The test calls no
    // SaveCheck, yet LoadCheck afterwards finds the check and its product line in the database
    // too.
    dm->WriteCheckNote("Garson : Veli");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID = -1 AND ACIKLAMA = 'Garson : Veli' AND ADET = 0"), 1);
    ASSERT_TRUE(dm->LoadCheck("5"));
    // The note row is left out when loading, so code that walks over the lines does not meet a row
    // without a product, and the total stays at 10.
    EXPECT_EQ(dm->lineCount(), 1);
    EXPECT_DOUBLE_EQ(dm->header().num("STOPLAM"), 10);
}

TEST_P(Lifecycle, NothingOrderedLooksAtTheDatabaseWithKitchenScreens)
{
    openTable();
    add(1);
    // Without kitchen screens only the sent state of the lines counts, so the answer is the same
    // before and after the save.
    EXPECT_TRUE(dm->HicSiparisVerilmemis());
    ASSERT_TRUE(dm->SaveCheck());
    EXPECT_TRUE(dm->HicSiparisVerilmemis());
    db->WriteSetting("Siparis", "Mutfakta LCD ile Siparis Sistemi Kullan", "1");
    // With kitchen screens a saved line is enough to count as ordered, though it was not sent: the
    // row in the database decides.
    EXPECT_FALSE(dm->HicSiparisVerilmemis());
    sendAll();
    db->WriteSetting("Siparis", "Mutfakta LCD ile Siparis Sistemi Kullan", "0");
    // The setting is off again, so this false comes from the sent line and not from the database
    // rule.
    EXPECT_FALSE(dm->HicSiparisVerilmemis());
}

TEST_P(Lifecycle, ClosingMarksTheCheckOnce)
{
    openTable();
    add(1);
    // Cashier and time are changed between opening and closing, so that KASIYER and KSAATI show
    // whether closing wrote its own values or kept those from opening.
    login.cashier = "K9";
    clock.advanceSecs(600);
    // Closing saves the check itself; no SaveCheck goes before it. It puts a Z in front of the
    // table number, which is what frees the table.
    dm->FisNoVer();
    EXPECT_EQ(dm->tableNo(), "Z5");
    Rows h = db->query("SELECT * FROM ADISYON");
    EXPECT_EQ(h.str("MASANO"), "Z5");
    EXPECT_EQ(h.str("KASIYER"), "K9");
    EXPECT_EQ(h.integer("FISNO"), 1);
    EXPECT_EQ(h.dateTime("KSAATI"), clock.now());
    // A second close must change nothing: no second Z in front of the number and no further
    // receipt number drawn.
    dm->FisNoVer();
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON").toString(), "Z5");
    EXPECT_EQ(db->value("SELECT FISNO FROM ADISYON").toLongLong(), 1);
    EXPECT_FALSE(dm->isDirty());
    // A closed check refuses every change and is put away.
    add(2);
    EXPECT_EQ(pos(), QStringList{"Kapanmış Çekte Değişiklik Yapılamaz."});
    EXPECT_FALSE(dm->hasCheck());
    // The table is free again: opening it creates a new check.
    openTable();
    // The new check exists only in memory until it is saved, so the closed one is still the only
    // row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 1);
    ASSERT_TRUE(dm->SaveCheck());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 2);
}

TEST_P(Lifecycle, FiscalNumberAtPrintingLeavesClosingAlone)
{
    db->WriteSetting("Adisyon", "Adisyon Yazdirmada FisNo Ver", "1");
    openTable();
    add(1);
    ASSERT_TRUE(dm->SaveCheck());
    dm->PrintTimeTotals(true);
    EXPECT_EQ(dm->header().integer("FISNO"), 1);
    // Closing finds the number given at printing and keeps it. Drawing again would store 2 and
    // leave a gap in the receipt numbers.
    dm->FisNoVer();
    EXPECT_EQ(db->value("SELECT FISNO FROM ADISYON").toLongLong(), 1);
}

TEST_P(Lifecycle, InterimPrintDrawsTheReceiptNumberOfTheChecksDepartment)
{
    db->WriteSetting("Adisyon", "Adisyon Yazdirmada FisNo Ver", "1");
    openTable();
    add(1);
    ASSERT_TRUE(dm->SaveCheck());
    // Four draws move the counter of department 10 on, so its next number is 5. Department 20
    // would give 1, and the two cannot be confused.
    for (int i = 0; i < 4; ++i)
        db->NextCounter("ADISYONFISNO10");
    // The check of department 10 printed by a cashier logged into department 20.
    login.department = "20";
    dm->PrintTimeTotals(true);
    EXPECT_EQ(dm->header().integer("FISNO"), 5);
    EXPECT_EQ(db->NextCounter("ADISYONFISNO20"), 1)
        << "the login department's numbers are untouched";
}

TEST_P(Lifecycle, AReceiptNumberThatCannotBeDrawnAtPrintingIsTold)
{
    db->WriteSetting("Adisyon", "Adisyon Yazdirmada FisNo Ver", "1");
    openTable();
    add(1);
    ASSERT_TRUE(dm->SaveCheck());
    // Dropped only after the save, because opening a check draws its number from the same table.
    run("DROP TABLE SAYACLAR");
    dm->PrintTimeTotals(true);
    EXPECT_TRUE(dm->header().value("FISNO").isNull() || dm->header().integer("FISNO") == 0);
    EXPECT_TRUE(
        ui.sawContaining("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.("))
        << ui.texts().join(" / ").toStdString();
}

namespace {
qint64 closedCheckWithPayment(CheckTest &t, TFDM &dm)
{
    (void)t;
    dm.AddProduct(1);
    dm.AddProduct(2);
    dm.header().set("ONAKIT", 20.0);
    dm.header().set("OKK", 15.5);
    dm.header().set("KKTURU", "VISA");
    dm.header().set("ADISYONNO", "A7");
    dm.header().set("KISI", 3);
    dm.FisNoVer();
    return dm.fisCounter();
}
} // namespace

// Takes the place of the real payment step: it stores the check and the arguments it was called
// with. If it is not called, fis stays 0 and the comparison with the copy's number fails.
struct RecordingPayment : CancelPayment
{
    void payAndPrint(TFDM &dm, const QString &cardType, std::optional<double> limit) override
    {
        fis = dm.fisCounter();
        card = cardType;
        creditLimit = limit;
    }
    qint64 fis = 0;
    QString card;
    std::optional<double> creditLimit;
};

TEST_P(Lifecycle, CancellingAClosedCheckMakesANegatedCopy)
{
    // With this setting the source also has a note row, though the test writes none itself. That
    // lets the copy prove that notes are taken over as well.
    db->WriteSetting("Gorunum", "Adisyon Ara Toplam Yaz Aktif", "1");
    db->WriteSetting("Adisyon Iptal", "Kisi sayisini eksilesin", "1");
    RecordingPayment pay;
    dm->cancelPayment = &pay;
    openTable();
    const qint64 src = closedCheckWithPayment(*this, *dm);
    // A reservation-points row tied to the source; cancelling has to remove it, as the count of 0
    // below checks.
    run("INSERT INTO REZPUAN (ADISYONID) VALUES (?)", {src});
    // The reason list comes from the settings store.
    db->ReadSetting("ADISYONIPTAL", "Adisyon İptal Sebebi", "Misafir Itirazı");
    dialogs.reason = "Misafir Itirazı";
    ui.answers << true; // the confirmation
    ASSERT_TRUE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
    EXPECT_EQ(ui.texts("pos?"), QStringList{"Z5 Masa Nolu Kapanmış Çek İptal Edilecektir.Emin misiniz?"});
    EXPECT_EQ(dialogs.reasonsShown, QStringList{"Misafir Itirazı"});
    EXPECT_TRUE(ui.saw("Çeki Yazıcıya Takınız....."));
    // After cancelling, the loaded check is the copy and no longer the source. The payment step
    // must have been called with this one.
    const qint64 copy = dm->fisCounter();
    EXPECT_NE(copy, src);
    EXPECT_EQ(pay.fis, copy);
    EXPECT_EQ(pay.card, "VISA");
    EXPECT_FALSE(pay.creditLimit.has_value());

    Rows h = db->query("SELECT * FROM ADISYON WHERE FISCOUNTER = ?", {copy});
    EXPECT_EQ(h.str("MASANO"), "Z5");
    EXPECT_EQ(h.str("ADISYONNO"), "A7.ipt");
    EXPECT_EQ(h.integer("KISI"), -3);
    EXPECT_EQ(h.integer("YAZCOUNT"), 0);
    EXPECT_DOUBLE_EQ(h.num("ONAKIT"), -20);
    EXPECT_DOUBLE_EQ(h.num("OKK"), -15.5);
    EXPECT_DOUBLE_EQ(h.num("TOPLAM"), -35.5);
    // Lines negated, notes of the source included, none marked printed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND STOKID = -1", {src}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?", {copy}), 3);
    // Two product lines of -1 each; the note has quantity 0 and adds nothing to the sum.
    EXPECT_DOUBLE_EQ(db->value("SELECT SUM(ADET) FROM ADSSATIR WHERE FISCOUNTER = ?", {copy}).toDouble(), -2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND (YAZ <> 0 OR SIP <> 0)", {copy}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM REZPUAN"), 0);

    // The copy cannot be cancelled again.
    ui.clear();
    // Loaded by number with an empty table number, since source and copy are both called Z5 and
    // the table would not tell them apart.
    ASSERT_TRUE(dm->LoadCheck(QString(), copy));
    EXPECT_FALSE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
    EXPECT_EQ(pos(), QStringList{"Çek Önceden İptal Edilmiş...."});
    EXPECT_FALSE(dm->hasCheck());
    // The refusal put the check away, so it is loaded again to try the second dialog, which
    // refuses with a text of its own.
    ASSERT_TRUE(dm->LoadCheck(QString(), copy));
    EXPECT_FALSE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyon2));
    EXPECT_TRUE(ui.saw("Bu Çek Başka Bir Çekin İptal Edilmiş Hali"));

    // Nor is the source cancelled a second time: it names its cancelling check.
    ui.clear();
    ASSERT_TRUE(dm->LoadCheck(QString(), src));
    EXPECT_FALSE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
    EXPECT_EQ(pos(), QStringList {"Çek Önceden İptal Edilmiş...."});
    // The source keeps the number of its copy in IPTALFISCOUNTER. That link is what shows that it
    // has been cancelled.
    EXPECT_EQ(count("SELECT IPTALFISCOUNTER FROM ADISYON WHERE FISCOUNTER = ?", {src}), copy);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 2);
}

// The second dialog negates the payments but leaves the rest to the user: the copy stays open on
// table 5, with the name and persons of the source, to be printed and saved by hand.
TEST_P(Lifecycle, SecondOptionsDialogLeavesAnOpenCopy)
{
    openTable();
    const qint64 src = closedCheckWithPayment(*this, *dm);
    ui.answers << true;
    dialogs.reason = "Misafir Itirazı";
    ASSERT_TRUE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyon2));
    EXPECT_EQ(pos().last(), "İptal Çek Oluşturuldu ; Yazdırıp Kaydedeniz !");
    Rows h = db->query("SELECT * FROM ADISYON WHERE FISCOUNTER <> ?", {src});
    EXPECT_EQ(h.str("MASANO"), "5");
    EXPECT_EQ(h.str("ADISYONNO"), "A7");
    EXPECT_EQ(h.integer("KISI"), 3);
    EXPECT_DOUBLE_EQ(h.num("ONAKIT"), -20);
}

TEST_P(Lifecycle, CancelRefusalsAndFractionalQuantities)
{
    openTable();
    dm->setQuantityText("0,5");
    dm->AddProduct(1);
    dm->FisNoVer();
    const qint64 src = dm->fisCounter();
    dialogs.reason = "Misafir Itirazı";
    // Declined confirmation: nothing is made, the check is put away.
    ui.answers << false;
    EXPECT_FALSE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
    EXPECT_FALSE(dm->hasCheck());
    // A copy of fractional quantities sums to 0 in whole numbers: not seen as cancelled.
    ASSERT_TRUE(dm->LoadCheck(QString(), src));
    ui.answers << true;
    ASSERT_TRUE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
    const qint64 copy = dm->fisCounter();
    ASSERT_TRUE(dm->LoadCheck(QString(), copy));
    ui.clear();
    ui.answers << false;
    dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar);
    EXPECT_FALSE(ui.saw("Çek Önceden İptal Edilmiş...."));
    EXPECT_TRUE(ui.saw("Z5 Masa Nolu Kapanmış Çek İptal Edilecektir.Emin misiniz?"));
    // Cancelling the reason dialog stops the whole operation.
    ASSERT_TRUE(dm->LoadCheck(QString(), src));
    dialogs.reason.reset();
    ui.answers << true;
    const qint64 before = count("SELECT COUNT(*) FROM ADISYON");
    EXPECT_FALSE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), before);
    // Without the right nothing happens; an open check is not cancelled.
    rights.denied << "KAPALI CEK IPTAL";
    ASSERT_TRUE(dm->LoadCheck(QString(), src));
    EXPECT_FALSE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
    rights.denied.clear();
    openTable("6");
    EXPECT_FALSE(dm->CancelClosedCheck(TFDM::CancelVariant::Opsiyonlar));
}

TEST_P(Lifecycle, NamingATableCheck)
{
    EXPECT_FALSE(dm->nameTableCheck("6"));
    EXPECT_EQ(pos(), QStringList{"Dolu Bir Masayı Seçiniz"});
    openTable();
    // Naming works on the check stored for the table, so one that is only in memory would not be
    // enough.
    ASSERT_TRUE(dm->SaveCheck());
    ui.answers << QString("Doğum Günü");
    EXPECT_TRUE(dm->nameTableCheck("5"));
    EXPECT_EQ(db->value("SELECT ADISYONNO FROM ADISYON").toString(), "Doğum Günü");
    // The name is cut to 15 characters, so the 20 digits end at the second 5. The second argument
    // goes to ODERSERINO, and both are in the database without a separate save.
    EXPECT_TRUE(dm->setCheckName("12345678901234567890", "SER"));
    EXPECT_EQ(db->value("SELECT ADISYONNO FROM ADISYON").toString(), "123456789012345");
    EXPECT_EQ(db->value("SELECT ODERSERINO FROM ADISYON").toString(), "SER");
}

// The menu is shown when a check is loaded or when the program runs in fast mode; only table mode
// without a check leads to the table map.
TEST_P(Lifecycle, PagesFollowTheState)
{
    EXPECT_EQ(dm->MRPageDuzenle(), MainPage::Tables);
    openTable();
    EXPECT_EQ(dm->MRPageDuzenle(), MainPage::Menu);
    login.tableMode = false;
    dm->UnloadCheck();
    EXPECT_EQ(dm->MRPageDuzenle(), MainPage::Menu);
}

TEST_P(Lifecycle, TwoTerminalsNeverShareACheckNumber)
{
    ScriptedUi otherUi;
    std::unique_ptr<Gateway> other = otherTerminal("KASA2", otherUi);
    Session otherLogin = login;
    ScriptedRights otherRights;
    // Declared last on purpose of lifetime: locals are destroyed in reverse order, so this object
    // goes before the gateway, session and rights it was built with.
    TFDM dm2(*other, otherLogin, otherRights);
    QSet<qint64> seen;
    for (int i = 0; i < 20; ++i) {
        // Both terminals open before either saves. A number worked out from the saved checks would
        // come out the same twice here; drawing it from the counter keeps them apart.
        ASSERT_TRUE(dm->openCashCheck());
        ASSERT_TRUE(dm2.openCashCheck());
        EXPECT_FALSE(seen.contains(dm->fisCounter()));
        seen.insert(dm->fisCounter());
        EXPECT_FALSE(seen.contains(dm2.fisCounter()));
        seen.insert(dm2.fisCounter());
        ASSERT_TRUE(dm->SaveCheck());
        ASSERT_TRUE(dm2.SaveCheck());
    }
    // Twenty rounds of two checks. Fewer than 40 distinct numbers would mean that one terminal
    // wrote over a check of the other.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT FISCOUNTER) FROM ADISYON"), 40);
}

// TEST_P only defines test patterns; GoogleTest runs them once the suite is instantiated, which
// happens here.
ZADU_DB_TEST_SUITE(Lifecycle);
