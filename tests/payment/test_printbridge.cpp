// The closing copy through the real check printing: a printer that fails after the
// commit leaves the check closed and is reported once, with the advice to reprint.

#include "printing/printing.h"
#include "orders/orderdispatch.h"
#include "payment/printingbridge.h"
#include "paymentfixture.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/ticketqueue.h"

#include <QDir>
#include <QFile>

using namespace zadu;
using namespace zadu::test;

namespace {

// Puts the real printing chain behind the payment session, with a file as the printer, so the
// tests can read what was printed.
class PrintBridge : public PaymentTest
{
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(home.path() + "/Tsr");
        QFile f(home.path() + "/Tsr/ADISYON.RPF");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A minimal layout; the tests look for its first field, which prints the table name.
        f.write("ADISYON [MASANO    ] NO [>FISNO  ]\r\n{[URUNADI    ][>ADET ]}\r\n");
        f.close();
        db->WriteTerminalSetting("Printer", "Sayfa Sonu Komutu Gonder", "0");
        db->WriteSetting("Yazdir", "Adisyon Cıktısında FR3 Kullan", "0");
        // Built in order of dependence: printing needs the queue, dispatch needs both, and the
        // bridge wraps printing. The payment session is made anew last, when services already
        // names the bridge.
        queue = std::make_unique<TicketQueue>(*db);
        printing = std::make_unique<CheckPrinting>(*db, *queue, printState);
        dispatch = std::make_unique<OrderDispatch>(*db, *queue, *printing, printState);
        bridge = std::make_unique<PrintingCheckPrinter>(*printing);
        services.printer = bridge.get();
        pay = std::make_unique<PaymentSession>(*dm, rights, services);
    }
    // A name starting with "file:" sends the print to that path.
    void checkPrinter(const QString &name) { db->WriteSetting("Yazici Ayarlari", "1" + checkPrinterTail(), name); }

    // Declared first, so it is destroyed after the objects below that were built on it.
    Printing printState;
    std::unique_ptr<TicketQueue> queue;
    std::unique_ptr<OrderDispatch> dispatch;
    std::unique_ptr<CheckPrinting> printing;
    std::unique_ptr<PrintingCheckPrinter> bridge;
};

} // namespace

TEST_P(PrintBridge, APrinterThatFailsAfterTheCommitIsReportedOnceAndTheCheckStaysClosed)
{
    // The folder does not exist, so the copy cannot be written, while nothing before the commit is
    // disturbed.
    checkPrinter("file:/nonexistent-dir/x/check.txt");
    openCheck({{2, ""}});
    const qint64 fis = dm->fisCounter();
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose());
    // A closed check keeps its table number behind a Z: table 5 becomes Z5.
    EXPECT_EQ(db->value("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?", {fis}).toString(), "Z5");
    // The one failure must appear once in the session's list and once on screen, not once for each
    // layer it passes through.
    ASSERT_EQ(pay->afterCloseProblems().size(), 1);
    EXPECT_TRUE(pay->afterCloseProblems().first().contains("nonexistent-dir")) << pay->afterCloseProblems().first().toStdString();
    const QStringList errors = ui.texts("error");
    ASSERT_EQ(errors.size(), 1) << errors.join(" / ").toStdString();
    EXPECT_TRUE(errors.first().startsWith("Çek Kapandı Fakat Yazdırılamadı; Kapalı Çeklerden Tekrar Yazdırınız."));
    EXPECT_EQ(&db->ui(), &ui) << "the terminal's Ui is back in place";
}

TEST_P(PrintBridge, ACopyThatPrintsReportsNothing)
{
    const QString out = home.path() + "/check.txt";
    checkPrinter("file:" + out);
    openCheck({{2, ""}});
    pay->fullAmount(PayColumn::Nakit);
    ASSERT_TRUE(pay->printAndClose());
    EXPECT_TRUE(pay->afterCloseProblems().isEmpty());
    EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts("error").join(" / ").toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Z5 and not 5: the copy is printed after the close has renamed the check.
    EXPECT_TRUE(f.readAll().contains("ADISYON Z5"));
}

// The closing copy prints the check as its close stored it: the close itself writes
// the print-time totals, the printed flags and the printed count, all or nothing.
TEST_P(PrintBridge, TheCloseWritesWhatTheClosingCopyShowsInItsOwnTransaction)
{
    const QString out = home.path() + "/check.txt";
    checkPrinter("file:" + out);
    // Net amount, VAT, total and print count as stored in the row, joined into one text so that
    // one comparison covers all four.
    const auto printTimeValues = [&](qint64 fis) {
        const Rows r = db->query("SELECT MATRAH, KDV, YTOPLAM, YAZCOUNT FROM ADISYON WHERE FISCOUNTER = ?", {fis});
        return QStringLiteral("%1|%2|%3|%4")
            .arg(r.num("MATRAH"), 0, 'f', 2)
            .arg(r.num("KDV"), 0, 'f', 2)
            .arg(r.num("YTOPLAM"), 0, 'f', 2)
            .arg(r.value(0, "YAZCOUNT").toLongLong());
    };

    // A close that fails writes none of them.
    run("DELETE FROM RES");
    openCheck({{2, "2"}, {3, ""}}); // 2 × Köfte 30 (VAT 8) + Ayran 5 (VAT 18): 65.00
    const qint64 fis = dm->fisCounter();
    pay->fullAmount(PayColumn::Nakit);
    // Emptying RES took away the standard folios the payment is posted to, so the close fails
    // after it has begun and has to take everything back.
    EXPECT_FALSE(pay->printAndClose());
    EXPECT_EQ(printTimeValues(fis), "0.00|0.00|0.00|0");
    EXPECT_FALSE(QFile::exists(out));

    // Opens the standard folios again; the same check in the same session can then be closed.
    Postings(*db, login).StdFolyolariAc();
    ui.clear();
    // Rounding comes after the sum: 55.5556 + 4.2373 = 59.7929, stored as 59.79, where the rounded
    // parts would give 59.80. VAT is the rest of 65.00, 5.21.
    ASSERT_TRUE(pay->printAndClose()) << ui.texts().join(" / ").toStdString();
    // 60 / 1.08 + 5 / 1.18 = 55.56 + 4.24
    EXPECT_EQ(printTimeValues(fis), "59.79|5.21|65.00|2");
    // NULL counts as not printed, so every line must carry the flag.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0", {fis}), 0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("ADISYON Z5"));
}

ZADU_DB_TEST_SUITE(PrintBridge);
