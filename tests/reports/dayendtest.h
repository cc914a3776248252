#pragma once

#include "dayendfixture.h"
#include "support/dbtest.h"

#include "login/passwords.h"
#include "reports/dayendtables.h"

namespace zadu::test {

// A database with the restaurant of dayendfixture.h, the program date 15.12.2026, the
// clock at 23:10:05 of that day and the Z password "4711".
class DayEndTest : public DbTest
{
protected:
    void SetUp() override
    {
        registerDayEndTables();
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seedRestaurant(*db);
        db->SetProgramDate(day);
        clock.set(QDateTime(day, QTime(23, 10, 5)));
        StorePassword(*db, QStringLiteral("Sistem"), QStringLiteral("Z Raporu Şifresi"), QStringLiteral("4711"));
    }

    qint64 count(const QString &sql, const QVariantList &p = {})
    {
        return db->value(sql, p).toLongLong();
    }

    const QDate day{2026, 12, 15};
};

} // namespace zadu::test
