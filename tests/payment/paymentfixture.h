#pragma once

// A logged-in terminal of department "1" with a check on table 5 and everything a
// close needs: income groups with fiscal barcodes, products in two groups, the cash
// and card tills, two card types and the standard folios. Printers, dialogs and the
// kitchen dispatch are scripted.

#include "check/tfdm.h"
#include "db/gateway.h"
#include "payment/paymentsession.h"
#include "payment/postings.h"
#include "support/dbtest.h"

#include <deque>

namespace zadu::test {

// Grants everything except what a test lists: an operation in denied, or a password name in
// wrongPassword, is refused while the rest still pass.
class AllowRights : public Rights
{
public:
    bool hasOperationRight(const QString &op) override { return !denied.contains(op); }
    bool askNamedPassword(const QString &name) override { return !wrongPassword.contains(name); }
    QStringList denied, wrongPassword;
};

class ScriptedPrinter : public CheckPrinter
{
public:
    // The table is recorded before the outcome is decided, so a failed attempt appears in finals
    // too. The error text is written only when fail is set and the caller passed a pointer.
    // Interim and text prints ignore fail.
    bool printFinal(TFDM &dm, QString *error) override
    {
        finals << dm.tableNo();
        if (fail && error)
            *error = QStringLiteral("yazıcı yok");
        return !fail;
    }
    bool printInterim(TFDM &dm, QString *) override
    {
        interims << dm.tableNo();
        return true;
    }
    bool printText(TFDM &, const QString &text, QString *) override
    {
        texts << text;
        return true;
    }
    bool fail = false;
    QStringList finals, interims, texts;
};

// Unless a test sets answers, the card type is empty and the receipt question returns Cancel. The
// counters add up over calls, while offered and cancelWasShown keep only the latest call.
class ScriptedPaymentDialogs : public PaymentDialogs
{
public:
    std::optional<QString> chooseCardType(const QList<CardType> &types) override
    {
        offered = types;
        ++cardTypeAsked;
        return cardType;
    }
    ReceiptChoice receiptOrInvoice(bool cancelShown) override
    {
        cancelWasShown = cancelShown;
        ++receiptAsked;
        return receipt;
    }
    bool invoiceDetails(TFDM &) override { return true; }
    std::optional<QString> cardType;
    QList<CardType> offered;
    int cardTypeAsked = 0;
    ReceiptChoice receipt = ReceiptChoice::Cancel;
    int receiptAsked = 0;
    bool cancelWasShown = false;
};

class PaymentTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        db->SetProgramDate(QDate(2026, 12, 15));
        login.department = QStringLiteral("1");
        login.departmentName = QStringLiteral("RESTORAN");
        login.waiter = QStringLiteral("G1");
        login.cashier = QStringLiteral("K1");
        login.tableMode = true;
        run("INSERT INTO DEPART (KODU, ADI) VALUES ('1', 'RESTORAN'), ('90', 'NAKIT KASA'), ('91', 'KREDI KARTI')");
        run("INSERT INTO DEPART (KODU, ADI, GRUBU) VALUES ('KK1', 'Visa', 'KK'), ('KK2', 'Amex', 'KK')");
        run("INSERT INTO GARSON (GKODU, GADI) VALUES ('G1', 'Ali'), ('K1', 'Kasa')");
        run("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('1', '5', 1), ('1', '6', 0), ('1', '7', 0)");
        run("INSERT INTO GELIRGRUP (KODU, ADI, KDV, BARKOD) VALUES ('YI', 'Yiyecek', 8, '2000001'), "
            "('IC', 'İçecek', 18, '2000002')");
        product(1, "Çorba", 10.00, "YI", "A");
        product(2, "Köfte", 30.00, "YI", "A");
        product(3, "Ayran", 5.00, "IC", "B");
        product(4, "Ek Ürün", 7.00, QString(), "B"); // no income group
        db->WriteSetting("Adisyon", "Vazgeç tuşunda onay alsın", "0");
        db->WriteSetting("Adisyon", "Pesin Folyoya da Isle", "1");
        // Postings is given the login, so the login fields are filled before this.
        Postings(*db, login).StdFolyolariAc();
        newDm();
        ui.clear();
    }

    void newDm()
    {
        dm = std::make_unique<TFDM>(*db, login, rights);
        services.printer = &printer;
        services.dialogs = &dialogs;
        pay = std::make_unique<PaymentSession>(*dm, rights, services);
    }

    void run(const QString &sql, const QVariantList &p = {}) { db->exec(sql, p); }
    qint64 count(const QString &sql, const QVariantList &p = {}) { return db->value(sql, p).toLongLong(); }
    void product(qint64 id, const QString &name, double price, const QString &incomeGroup, const QString &group)
    {
        // An empty income group is stored as NULL, not as an empty string. The code comes from the
        // id, so product 3 becomes P3.
        run("INSERT INTO STOK (STOKID, KODU, ADI, TURU, SFIYAT1, POSTURU, GGRUP, GRUP) VALUES (?, ?, ?, 'Mamul', ?, '1', ?, ?)",
            {id, QStringLiteral("P%1").arg(id), name, price, incomeGroup.isEmpty() ? QVariant() : QVariant(incomeGroup),
             group});
    }
    // Opens table `table` and adds the lines (product, quantity); the check is saved.
    void openCheck(const QList<QPair<qint64, QString>> &lines, const QString &table = QStringLiteral("5"))
    {
        TFDM::OpenTableRequest r;
        r.tableNo = table;
        r.persons = QStringLiteral("2");
        r.waiterEntry = QStringLiteral("G1:Ali");
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(dm->openTableCheck(r), TFDM::OpenResult::Opened);
        for (const auto &l : lines) {
            // The quantity is set as text ahead of each AddProduct, once per line.
            dm->setQuantityText(l.second);
            ASSERT_TRUE(dm->AddProduct(l.first));
        }
        ASSERT_TRUE(dm->SaveCheck());
        dm->AdisyonToplamHesapla();
        // The session is opened last, once the lines are saved and the totals computed.
        pay->open();
    }
    Record &h() { return dm->header(); }
    // FOLYOISL rows of the check as "GELIRGRUBU|DEPT|BORC|IADE", in insertion order.
    QStringList folioRows(qint64 fis)
    {
        QStringList out;
        const Rows r = db->query("SELECT GELIRGRUBU, DEPT, BORC, IADE FROM FOLYOISL WHERE ADISYON = ? ORDER BY FOLYOISLID",
                                 {fis});
        // BORC always has two decimals, so 30 reads "30.00". A NULL income group gives an empty
        // first field, and the row then starts with "|".
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(r.value(i, "GELIRGRUBU").toString(), r.value(i, "DEPT").toString(),
                            QString::number(r.value(i, "BORC").toDouble(), 'f', 2), r.value(i, "IADE").toString());
        return out;
    }

    Session login;
    AllowRights rights;
    ScriptedPrinter printer;
    ScriptedPaymentDialogs dialogs;
    PaymentServices services;
    std::unique_ptr<TFDM> dm;
    std::unique_ptr<PaymentSession> pay;
};

} // namespace zadu::test
