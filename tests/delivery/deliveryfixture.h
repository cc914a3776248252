/*
 * Extends the check fixture so that a delivery test starts with its rows in place and a
 * DeliveryOrders object, on the same gateway, whose ensureTables has already run.
 */
#pragma once

// The check fixture with a delivery department "20" ("PAKET SERVIS") and its tables
// PAKET01 and PAKET02, and a few telephone customers.

#include "check/checkfixture.h"
#include "delivery/deliveryorders.h"

namespace zadu::test {

class DeliveryTest : public CheckTest
{
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it must be tested
        // here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        run("INSERT INTO DEPART (KODU, ADI) VALUES ('20', 'PAKET SERVIS')");
        run("INSERT INTO MASALAR (DEPART, MASANO, STATU) VALUES ('20', 'PAKET01', 0), ('20', "
            "'PAKET02', 0)");
        account(501, "05321234567", "AHMET YILMAZ", "", "");
        account(502, "C502", "ELİF DEMİR", "02163334455", "");
        // This customer has no TEL1 or TEL2; both numbers sit in EK1, split by a slash.
        account(503, "C503", "MEHMET KAYA", "", "0216 / 05429876543");
        orders = std::make_unique<DeliveryOrders>(*db, *dm);
        orders->ensureTables();
    }
    void account(qint64 id, const QString &code, const QString &name, const QString &tel1,
                 const QString &tel2, const QString &ek1 = QString(),
                 const QString &tip = QStringLiteral("CARI"))
    {
        run("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, ADRES1, TEL1, TEL2, EK1, TIP) VALUES (?, "
            "?, ?, ?, ?, ?, ?, ?)",
            {id, code, name, name + QStringLiteral(" SOK."), tel1, tel2, ek1, tip});
    }
    // Made anew for each test, and null if SetUp returned early.
    std::unique_ptr<DeliveryOrders> orders;
};

} // namespace zadu::test
