// Delivery orders: the caller's account, the call log, the delivery check on a free PAKET
// table (also against a second terminal), the address book and the order history.

#include "deliveryfixture.h"

#include "db/errors.h"

using namespace zadu;
using namespace zadu::test;

namespace {

class DeliveryOrdersTest : public DeliveryTest
{
};

// Accounts 501 to 503 come from the fixture; the ones added here compete with them, so a wrong
// search order or a loose match returns another id.
TEST_P(DeliveryOrdersTest, CallerIsFoundByCodeTelephonesAndExtraFieldsInThatOrder)
{
    // Accounts that match every number a careless search would give: empty code,
    // empty telephones, and one that is not a customer account.
    account(504, "", "BOŞ KAYIT", "", "");
    // Carries the same number as 501 but with the last argument KASA, so finding 505 would mean
    // that the kind of account was ignored.
    account(505, "05321234567", "KASA HESABI", "", "", QString(), QStringLiteral("KASA"));
    account(506, "C506", "EK ALANLI", "", "", QStringLiteral("0532 777 88 99"));
    account(507, "C507", "İKİNCİ AHMET", "05321234567", "");
    struct Case
    {
        const char *number;
        qint64 id; // 0 = nobody
    } cases[] = {
        {"05321234567", 501}, // KODU first, before 507's TEL1
        {"0 (532) 123 45 67", 501}, // digits only
        {"02163334455", 502}, // TEL1
        {"05429876543", 503}, // contained in TEL2
        {"05327778899", 506}, // EK1 while the setting is "0"
        {"", 0}, // no number
        {"P", 0}, // private
        {"O", 0}, // unavailable
        {"12", 0}, // too short to search
    };
    for (const Case &c : cases) {
        // A caller who is not found becomes 0, so one comparison covers both the right account and
        // the expected absence of one.
        const auto a = orders->findCaller(QString::fromLatin1(c.number));
        EXPECT_EQ(a ? a->id : 0, c.id) << c.number;
    }
    // The number is the one that just led to 506 through its extra field. With the setting at "1"
    // the extra fields are left out of the search, and no other account has this number.
    db->WriteSetting("Musteri", "Ek Alanlari Telefon Numarasi Olarak Kullan", "1");
    EXPECT_FALSE(orders->findCaller("05327778899"));
}

// Logs two calls almost three minutes apart on a clock the test sets, then reads them back. The
// list joins the caller's name and address to the number where an account matches.
TEST_P(DeliveryOrdersTest, EveryCallIsLoggedBoundAndCutAndListedNewestFirst)
{
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(12, 0, 5)));
    orders->logCall("05321234567");
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(12, 3, 0)));
    // The quote and the statement after it must arrive as plain text. Joined into the SQL they
    // would end the string literal early; bound as a value they are only characters to store.
    orders->logCall("0532'; DROP TABLE ADISYON; --xxxxxxxxxxxxxx");
    const QList<CallLogRow> calls = orders->calls();
    ASSERT_EQ(calls.size(), 2);
    // Twenty characters are kept of the longer text, and the later call comes first in the list.
    EXPECT_EQ(calls[0].number, QStringLiteral("0532'; DROP TABLE AD")); // cut to the column
    EXPECT_EQ(calls[0].name, QString());
    EXPECT_EQ(calls[1].number, QStringLiteral("05321234567"));
    EXPECT_EQ(calls[1].name, QStringLiteral("AHMET YILMAZ"));
    EXPECT_EQ(calls[1].address, QStringLiteral("AHMET YILMAZ SOK."));
    EXPECT_EQ(calls[1].at.time(), QTime(12, 0, 5));
    // ADISYON still answers a query and is empty: the text was not run as SQL, and logging a call
    // opens no check.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 0);
}

// Follows one call through its steps in order: callArrives picks the route, openDeliveryCheck
// takes a table, takeCall puts the customer on the check and continueOrder stores it.
TEST_P(DeliveryOrdersTest, KnownCallerOpensAStoredCheckOnTheFirstFreePaketTable)
{
    EXPECT_EQ(orders->callArrives("05321234567", false), DeliveryOrders::CallRoute::OpenScreen);
    orders->openDeliveryCheck();
    ASSERT_TRUE(dm->hasCheck());
    // Opening the delivery check also moves the login to the delivery department, here "20".
    EXPECT_EQ(login.department, QStringLiteral("20"));
    EXPECT_EQ(login.departmentName, QStringLiteral("PAKET SERVIS"));
    EXPECT_EQ(dm->tableNo(), QStringLiteral("PAKET01"));
    EXPECT_EQ(dm->header().integer("KISI"), 1);
    // The table is taken in the database at once, before anything is ordered.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE MASANO = 'PAKET01' AND DEPKODU = '20'"), 1);
    // The number of the check starts with its department: anything from 20000000 to 20999999
    // divided by 1000000 gives 20.
    EXPECT_EQ(dm->fisCounter() / 1000000, 20);
    EXPECT_EQ(orders->takeCall("1", "05321234567"), QStringLiteral("1 : 05321234567 AHMET YILMAZ"));
    EXPECT_EQ(dm->header().integer("MUSTERIID"), 501);
    ASSERT_TRUE(orders->continueOrder());
    // The query returns an account id rather than a number of rows: takeCall had set it in the
    // header, and after continueOrder the stored row has it as well.
    EXPECT_EQ(count("SELECT MUSTERIID FROM ADISYON WHERE MASANO = 'PAKET01'"), 501);
}

// Runs two sets of objects against one database, each with its own gateway and session, so the
// rows in ADISYON are what tells one terminal which tables the other has taken.
TEST_P(DeliveryOrdersTest, TwoTerminalsNeverGetTheSameTableAndTheFallbackTakesTheNextFreeNumber)
{
    ScriptedUi otherUi;
    std::unique_ptr<Gateway> other = otherTerminal("KASA2", otherUi);
    // A copy, because opening a delivery check changes the department of the session it works
    // with; sharing one would let each terminal alter the other's login.
    Session otherLogin = login;
    ScriptedRights otherRights;
    TFDM dm2(*other, otherLogin, otherRights);
    DeliveryOrders orders2(*other, dm2);

    orders->openDeliveryCheck();
    orders2.openDeliveryCheck();
    EXPECT_EQ(dm->tableNo(), QStringLiteral("PAKET01"));
    EXPECT_EQ(dm2.tableNo(), QStringLiteral("PAKET02"));
    // Every defined table is used: the next number that no check carries, not PAKET01.
    run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, TOPLAM) VALUES (99, '20', 'PAKET03', "
        "0)");
    // Unloading drops the check from memory but leaves its row, so PAKET01 stays taken. With 01
    // and 02 held by the terminals and 03 by the inserted row, the next number is 04, and 05 after
    // that.
    dm->UnloadCheck();
    orders->openDeliveryCheck();
    EXPECT_EQ(dm->tableNo(), QStringLiteral("PAKET04"));
    dm2.UnloadCheck();
    orders2.openDeliveryCheck();
    EXPECT_EQ(dm2.tableNo(), QStringLiteral("PAKET05"));
    // The highest number of checks on any one PAKET table; 1 means that no table was given out
    // twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE MASANO LIKE 'PAKET%' GROUP BY MASANO "
                    "ORDER BY COUNT(*) DESC LIMIT 1"),
              1);
}

TEST_P(DeliveryOrdersTest, WithoutADeliveryDepartmentTheScreenStopsWithItsMessage)
{
    // Without a setting the department is found by its name, so renaming it leaves none to find.
    run("UPDATE DEPART SET ADI = 'SERVIS' WHERE KODU = '20'");
    EXPECT_EQ(orders->deliveryDepartment(), QString());
    try {
        orders->openDeliveryCheck();
        ADD_FAILURE() << "opened without a delivery department";
    } catch (const OperationStopped &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Paket Departman Kodu  Tanımsız ; Lütfen Tanımlayınız"));
    }
    // The stop comes before anything is changed: no check is loaded and the login is still in
    // department 10.
    EXPECT_FALSE(dm->hasCheck());
    EXPECT_EQ(login.department, QStringLiteral("10"));
    // The setting names the department whatever it is called.
    db->WriteSetting("Paket", "Paket Departman Kodu", "20");
    EXPECT_EQ(orders->deliveryDepartment(), QStringLiteral("20"));
}

// Goes through the situations in which a call must not replace what is on the screen. The call is
// logged in each of them; only the route returned by callArrives differs.
TEST_P(DeliveryOrdersTest, ACallDuringADineInCheckIsLoggedAndAnnouncedOnly)
{
    openTable();
    // A customer other than the caller, so that an overwritten MUSTERIID would show below.
    dm->setMusteriId(502);
    ASSERT_TRUE(dm->SaveCheck());
    EXPECT_EQ(orders->callArrives("05321234567", false), DeliveryOrders::CallRoute::Announce);
    EXPECT_EQ(orders->announcement("05321234567"),
              QStringLiteral(
                  "Açık Masa üzerinde işlem yapıldığından masa açılamadı! Gelen Arama : 05321234567"
                  "\n Müşteri Adı : AHMET YILMAZ"));
    // Opening the delivery check directly is refused as well while the dine-in check is loaded,
    // and table, customer and department stay as they were.
    EXPECT_THROW(orders->openDeliveryCheck(), OperationStopped);
    EXPECT_EQ(dm->tableNo(), QStringLiteral("5"));
    EXPECT_EQ(dm->header().integer("MUSTERIID"), 502);
    EXPECT_EQ(login.department, QStringLiteral("10"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPARAMALOG WHERE ARANANNO = '05321234567'"), 1);
    // The screen already open: announced as well.
    dm->UnloadCheck();
    // The second argument says that the delivery screen is open already. No check is loaded at
    // this point, so that flag alone leads to the announcement.
    EXPECT_EQ(orders->callArrives("02163334455", true), DeliveryOrders::CallRoute::Announce);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SIPARAMALOG"), 2);
    // A delivery check of another caller is not taken over; an empty one takes the call.
    orders->openDeliveryCheck();
    // The new check has no customer yet and can take the call. takeCall then ties it to 502, which
    // is why the next caller, 503, is only announced.
    EXPECT_EQ(orders->callArrives("02163334455", false), DeliveryOrders::CallRoute::OpenScreen);
    orders->takeCall("1", "02163334455");
    EXPECT_EQ(orders->callArrives("05429876543", false), DeliveryOrders::CallRoute::Announce);
    EXPECT_EQ(dm->header().integer("MUSTERIID"), 502);
}

// Saves an unknown caller twice, to insert and then to update, with an account without a code
// standing by that must not change.
TEST_P(DeliveryOrdersTest, UnknownCallerSavedWithTheAddressIsFoundOnTheNextCall)
{
    account(504, "", "KODSUZ", "", "");
    orders->openDeliveryCheck();
    // The text shows the number as it was dialled; the blank at the end stands before a name that
    // is missing.
    EXPECT_EQ(orders->takeCall("1", "0555 444 33 22"), QStringLiteral("1 : 0555 444 33 22 "));
    // With no account to refer to, the id stays null and the digits of the number become the
    // customer code, which saveAddress uses as the key of the new account.
    EXPECT_TRUE(dm->header().value("MUSTERIID").isNull());
    EXPECT_EQ(dm->header().str("MUSTERIKODU"), QStringLiteral("05554443322"));
    dm->header().set("FUNVANI", "YENİ MÜŞTERİ");
    dm->header().set("FADRESI1", "Çiçek Sok. 3");
    EXPECT_EQ(orders->saveAddress(), QStringLiteral("05554443322 Listeye Eklendi"));
    const auto found = orders->findCaller("05554443322");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, QStringLiteral("YENİ MÜŞTERİ"));
    EXPECT_EQ(found->address1, QStringLiteral("Çiçek Sok. 3"));
    // Saved again: the one account of that code is updated, nobody else.
    dm->header().set("FADRESI1", "Gül Sok. 8");
    // The code matches the account made by the first save, so the address is updated in place and
    // the message says so; a second row would make the count below 2.
    EXPECT_EQ(orders->saveAddress(), QStringLiteral("05554443322 Listede Vardı Güncelleştirildi"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MVX_CARI WHERE KODU = '05554443322'"), 1);
    EXPECT_EQ(db->value("SELECT ADRES1 FROM MVX_CARI WHERE KODU = '05554443322'").toString(),
              QStringLiteral("Gül Sok. 8"));
    EXPECT_EQ(db->value("SELECT ADRES1 FROM MVX_CARI WHERE CARIID = 504").toString(),
              QStringLiteral("KODSUZ SOK."));
    // "&Oku" on the found account copies it into the check.
    dm->header().set("FUNVANI", "");
    // The name was blanked first, so it can only come back from the account. chooseAccount selects
    // it and readAccount does the copying, in that order.
    orders->chooseAccount(found->id);
    orders->readAccount();
    EXPECT_EQ(dm->header().str("FUNVANI"), QStringLiteral("YENİ MÜŞTERİ"));
    EXPECT_EQ(dm->header().str("MUSTERIKODU"), QStringLiteral("05554443322"));
}

// Saving looks up the account by its code. With an empty code the lookup would fit each account
// that has none, so saveAddress has to stop before writing.
TEST_P(DeliveryOrdersTest, AnEmptyCustomerCodeIsNotSavedOverTheAccountsWithoutCode)
{
    account(504, "", "KODSUZ", "", "");
    orders->openDeliveryCheck();
    orders->takeCall("1", "P"); // a withheld number leaves no code
    EXPECT_EQ(dm->header().str("MUSTERIKODU"), QString());
    dm->header().set("FADRESI1", "Bir Adres");
    EXPECT_THROW(orders->saveAddress(), OperationStopped);
    // The address of 504 is unchanged and the table holds the three accounts of the fixture plus
    // 504, so nothing was updated or inserted.
    EXPECT_EQ(db->value("SELECT ADRES1 FROM MVX_CARI WHERE CARIID = 504").toString(),
              QStringLiteral("KODSUZ SOK."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MVX_CARI"), 4);
}

// Builds one archived and one open check for customer 501 and one for 502, so the history has to
// join both pairs of tables and still filter by customer.
TEST_P(DeliveryOrdersTest, HistoryOfTheCustomerFromOpenAndArchivedChecksWithoutNotes)
{
    // An archived check of the customer (two lines and a note) and an open one.
    run("INSERT INTO FISARSIV (FISCOUNTER, DEPKODU, MASANO, MUSTERIID, TARIH, GARSONKODU, KASIYER) "
        "VALUES (20900001, '20', 'ZPAKET01', 501, ?, 'G1', 'K1')",
        {QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
    // The line with STOKID -1 is the note; it must not turn up among the products.
    run("INSERT INTO FSSTRARV (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) VALUES "
        "(20900001, 2, 2, 25.5), (20900001, 3, 1, 4), (20900001, -1, 1, 0)");
    run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, MUSTERIID, TARIH, GARSONKODU) "
        "VALUES (20900002, '20', 'ZPAKET02', 501, ?, 'G2')",
        {QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
    run("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) VALUES (20900002, 3, 3, 5)");
    // Another customer's check does not show.
    run("INSERT INTO ADISYON (FISCOUNTER, DEPKODU, MASANO, MUSTERIID, TARIH) VALUES (20900003, "
        "'20', 'ZPAKET03', 502, ?)",
        {QDateTime(QDate(2026, 12, 11), QTime(0, 0))});
    run("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ADET, BIRIMFIYAT) VALUES (20900003, 1, 9, 10)");

    orders->openDeliveryCheck();
    orders->takeCall("1", "05321234567");
    const QList<HistoryLine> lines = orders->lastOrders();
    // Two product lines from the archive and one from the open check, newest first; the note and
    // the line of customer 502 are left out.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].date.date(), QDate(2026, 12, 10));
    EXPECT_EQ(lines[0].waiter, QStringLiteral("G2"));
    EXPECT_EQ(lines[0].product, QStringLiteral("Ayran"));
    for (const HistoryLine &l : lines)
        EXPECT_GT(l.stokId, 0);
    const QList<HistoryProduct> top = orders->mostOrdered();
    ASSERT_EQ(top.size(), 2);
    // Product 3 was ordered once at 4 and three times at 5: the quantity is 1 + 3 = 4, the lowest
    // price 4, and the last date that of the open check. Product 2 follows with a quantity of 2.
    EXPECT_EQ(top[0].stokId, 3);
    EXPECT_DOUBLE_EQ(top[0].quantity, 4);
    EXPECT_DOUBLE_EQ(top[0].lowestPrice, 4);
    EXPECT_EQ(top[0].lastDate.date(), QDate(2026, 12, 10));
    EXPECT_EQ(top[1].stokId, 2);
    // The archived check and the open one with lines; the check just opened for this call is not
    // counted.
    EXPECT_EQ(orders->customerCheckCount(), 2);
}

// Adding a product again raises the quantity of its line only while that line is unsent, since a
// sent line must not grow unnoticed.
TEST_P(DeliveryOrdersTest, TheSameHistoryProductTwiceIsOneLineOfTwoUntilItIsSent)
{
    orders->openDeliveryCheck();
    ASSERT_TRUE(orders->addHistoryProduct(2));
    ASSERT_TRUE(orders->addHistoryProduct(2));
    ASSERT_EQ(dm->lineCount(), 1);
    EXPECT_DOUBLE_EQ(dm->line(0).num("ADET"), 2);
    // Two pieces at 25.5 make 51.
    EXPECT_DOUBLE_EQ(dm->header().num("TOPLAM"), 51);
    ASSERT_TRUE(dm->SaveCheck());
    // Sets the sent mark directly in the database; the check has to be loaded again for the lines
    // in memory to carry it.
    run("UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ?", {dm->fisCounter()});
    ASSERT_TRUE(dm->LoadCheck(QString(), dm->fisCounter()));
    ASSERT_TRUE(orders->addHistoryProduct(2));
    // The sent line keeps its quantity of 2 and the new piece starts a line of its own with 1.
    ASSERT_EQ(dm->lineCount(), 2);
    EXPECT_DOUBLE_EQ(dm->line(1).num("ADET"), 1);
}

// Covers both outcomes of cancel: an empty check gives up its row, and with it the table, while a
// check with lines stays stored.
TEST_P(DeliveryOrdersTest, CancelGivesTheEmptyTableBackAndKeepsACheckWithLines)
{
    orders->openDeliveryCheck();
    orders->cancel();
    EXPECT_FALSE(dm->hasCheck());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON"), 0);
    orders->openDeliveryCheck();
    EXPECT_EQ(dm->tableNo(), QStringLiteral("PAKET01"));
    ASSERT_TRUE(orders->addHistoryProduct(1));
    ASSERT_TRUE(orders->continueOrder());
    // The next opening of the screen is on that check, and leaving it keeps it.
    orders->openDeliveryCheck();
    EXPECT_EQ(dm->tableNo(), QStringLiteral("PAKET01"));
    orders->cancel();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADISYON WHERE MASANO = 'PAKET01'"), 1);
}

TEST_P(DeliveryOrdersTest, NoteChoicesComeFromTheNotesFileMadeWhenMissing)
{
    const QString path = orders->notesFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral("OPT/cbNotlar.txt")));
    // A missing file counts as an empty list and is no error.
    EXPECT_TRUE(orders->noteChoices().isEmpty());
    QFile f(path);
    // QFile creates the file but not its directory, so this succeeds only if OPT exists by now.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Zili çalmayın\n\nBozuk para getirin\n");
    f.close();
    // The empty line in the middle of the file gives no choice, and the Turkish letters come
    // through as UTF-8.
    EXPECT_EQ(orders->noteChoices(),
              QStringList({QStringLiteral("Zili çalmayın"), QStringLiteral("Bozuk para getirin")}));
}

ZADU_DB_TEST_SUITE(DeliveryOrdersTest);

} // namespace
