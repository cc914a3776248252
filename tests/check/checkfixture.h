#pragma once

// A database fixture with a logged-in terminal and its current check: scripted rights
// and dialogs, a department "10" with a few products, waiters and tables.

#include "check/rates.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "support/dbtest.h"

#include <QSet>
#include <deque>

// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace zadu::test {

class ScriptedRights : public Rights
{
public:
    bool hasOperationRight(const QString &op) override
    {
        asked << op;
        return !denied.contains(op);
    }
    bool askNamedPassword(const QString &name) override
    {
        passwords << name;
        return !wrongPassword.contains(name);
    }
    QSet<QString> denied, wrongPassword;
    QStringList asked, passwords;
};

// Each dialog takes its next scripted step; a dialog with nothing scripted is cancelled.
class ScriptedDialogs : public CheckDialogs
{
public:
    struct CancelStep
    {
        LineCancelKind kind;
        double qty;
        QString reason;
    };
    std::deque<CancelStep> cancels;
    QStringList typed;                    // texts for the keypad dialogs, tried in order
    std::optional<QString> reason;        // cancelReason answer
    std::function<void(TFDM &)> extra;    // what the "Ek" dialog does
    QStringList opened;                   // dialogs opened, by name
    QStringList reasonsShown;

    bool lineCancel(const QString &name, double qty, const QStringList &reasons,
                    const std::function<bool(LineCancelKind, double, const QString &)> &apply) override
    {
        opened << QStringLiteral("Satır Sil");
        reasonsShown = reasons;
        while (!cancels.empty()) {
            CancelStep s = cancels.front();
            cancels.pop_front();
            if (apply(s.kind, s.qty, s.reason))
                return true;
        }
        return false;
    }
    bool keypad(const QString &name, const std::function<bool(const QString &)> &apply)
    {
        opened << name;
        while (!typed.isEmpty())
            if (apply(typed.takeFirst()))
                return true;
        return false;
    }
    bool returnQuantity(const QString &, double, const std::function<bool(const QString &)> &apply) override
    {
        return keypad(QStringLiteral("İade"), apply);
    }
    bool complimentaryQuantity(const QString &, int, const std::function<bool(const QString &)> &apply) override
    {
        return keypad(QStringLiteral("İkram"), apply);
    }
    bool unitPrice(const QString &, double, const std::function<bool(const QString &)> &apply) override
    {
        return keypad(QStringLiteral("Fiyat"), apply);
    }
    std::optional<QString> cancelReason(const QStringList &reasons) override
    {
        opened << QStringLiteral("İptal Sebebi");
        reasonsShown = reasons;
        return reason;
    }
    void extraRequests(TFDM &dm) override
    {
        opened << QStringLiteral("Ek");
        if (extra)
            extra(dm);
    }
    std::optional<QString> checkNameTyped; // "ANo ya Yaz" with this name, or "Vazgeç"
    bool checkName(TFDM &dm) override
    {
        opened << QStringLiteral("Adisyon No Ver");
        return checkNameTyped && dm.setCheckName(*checkNameTyped, dm.header().str(QStringLiteral("ODERSERINO")));
    }
};

class CheckTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db->SetProgramDate(QDate(2026, 12, 15));
        login.department = QStringLiteral("10");
        login.departmentName = QStringLiteral("RESTORAN");
        login.waiter = QStringLiteral("G1");
        login.cashier = QStringLiteral("K1");
        login.tableMode = true;
        dm = std::make_unique<TFDM>(*db, login, rights);
        dm->dialogs = &dialogs;
        run("INSERT INTO DEPART (KODU, ADI) VALUES ('10', 'RESTORAN')");
        run("INSERT INTO GARSON (GKODU, GADI) VALUES ('G1', 'Ali'), ('G2', 'Veli'), ('K1', 'Kasa')");
        run("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('10', '5', 1), ('10', '6', 0)");
        product(1, "Çorba", 10.00);
        product(2, "Köfte", 25.50);
        product(3, "Ayran", 5.00);
        // No confirmation on "&Vazgeç" unless a test asks for it.
        db->WriteSetting("Adisyon", "Vazgeç tuşunda onay alsın", "0");
        ui.clear();
    }

    void run(const QString &sql, const QVariantList &p = {}) { db->exec(sql, p); }
    void product(qint64 id, const QString &name, double price, const QString &currency = QString(),
                 const QString &posTuru = QStringLiteral("1"))
    {
        run("INSERT INTO STOK (STOKID, KODU, ADI, TURU, SFIYAT1, SDOVIZ, POSTURU, GGRUP, MALIYET) "
            "VALUES (?, ?, ?, 'Mamul', ?, ?, ?, 'YI', 2)",
            {id, QStringLiteral("P%1").arg(id), name, price, currency, posTuru});
    }
    qint64 count(const QString &sql, const QVariantList &p = {}) { return db->value(sql, p).toLongLong(); }
    // Opens a table check with a waiter chosen.
    void openTable(const QString &table = QStringLiteral("5"))
    {
        TFDM::OpenTableRequest r;
        r.tableNo = table;
        r.persons = QStringLiteral("2");
        r.waiterEntry = QStringLiteral("G1:Ali");
        ASSERT_EQ(dm->openTableCheck(r), TFDM::OpenResult::Opened);
    }
    void add(qint64 stokId, const QString &qty = QString())
    {
        dm->setQuantityText(qty);
        dm->AddProduct(stokId);
    }
    // Marks every line of the check sent to the kitchen, in the database and in memory.
    void sendAll()
    {
        ASSERT_TRUE(dm->SaveCheck());
        run("UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ?", {dm->fisCounter()});
        ASSERT_TRUE(dm->LoadCheck(QString(), dm->fisCounter()));
    }
    QStringList pos() const { return ui.texts("pos"); }

    Session login;
    ScriptedRights rights;
    ScriptedDialogs dialogs;
    std::unique_ptr<TFDM> dm;
};

} // namespace zadu::test
