/*
 * Prices a product by its happy-hour rows, either by the clock or, for one check, by a manual
 * switch. attach puts the pricing into the check's price hook, and ManualHappyHour sets the switch
 * that the pricing then consults. The switch is a flag plus a check number, where 0 means that no
 * check owns it yet.
 */
#include "happyhour.h"

#include "db/clock.h"
#include "db/gateway.h"
#include "db/ui.h"
#include "session.h"
#include "tfdm.h"

namespace zadu {

HappyHour::HappyHour(Gateway &db, Rights &rights)
    : db_(db)
    , rights_(rights)
{
}

void HappyHour::attach(TFDM &dm)
{
    dm_ = &dm;
    // Department and check number are read at each call, so the hook follows dm when its check
    // changes.
    dm.happyHourPrice = [this, &dm](qint64 stokId, double listPrice) {
        return HappyHourUygula(stokId, dm.login().department, listPrice, dm.fisCounter());
    };
}

bool HappyHour::manualFor(qint64 checkCounter) const
{
    return manual_ && (manualCheck_ == 0 || manualCheck_ == checkCounter);
}

void HappyHour::clear()
{
    manual_ = false;
    manualCheck_ = 0;
}

std::optional<double> HappyHour::HappyHourUygula(qint64 stokId, const QString &department,
                                                 double price, qint64 checkCounter)
{
    const bool manual = manualFor(checkCounter);
    // This happens before the rows are looked up, so the first product priced binds the switch
    // even when it has no happy-hour row.
    if (manual && manualCheck_ == 0 && checkCounter != 0)
        manualCheck_ = checkCounter; // the check opened after "HH" owns the switch
    const Rows rows
        = db_.query(QStringLiteral("SELECT HFIYAT, HORAN, HBASSAAT, HBITSAAT, GUNLER FROM HHOUR "
                                   "WHERE STOKID = ? AND DEPART = ? ORDER BY HHOURID"),
                    {stokId, department.trimmed()});
    // One reading of the clock serves both weekday and time, so they cannot fall on different
    // sides of midnight.
    const QDateTime now = db_.clock().now();
    const QString weekday = QString::number(now.date().dayOfWeek());
    const QTime t = now.time();
    int found = -1;
    for (int i = 0; i < rows.count() && found < 0; ++i) {
        if (manual) {
            found = i;
            break;
        }
        const QVariant start = rows.value(i, QStringLiteral("HBASSAAT"));
        const QVariant end = rows.value(i, QStringLiteral("HBITSAAT"));
        if (start.isNull() || end.isNull())
            continue;
        if (!rows.value(i, QStringLiteral("GUNLER")).toString().contains(weekday))
            continue;
        if (start.toDateTime().time() <= t && t <= end.toDateTime().time())
            found = i;
    }
    if (found < 0)
        return std::nullopt;
    // A fixed price wins over the rate. HORAN is the percentage that remains to be paid: 80 turns
    // a price of 50 into 40. Null reads as 0, and with both at 0 the price stays as it came.
    const double fixed = rows.value(found, QStringLiteral("HFIYAT")).toDouble();
    const double share = rows.value(found, QStringLiteral("HORAN")).toDouble();
    if (fixed != 0)
        price = fixed;
    else if (share != 0)
        price = share * price / 100.0;
    if (dm_ && dm_->hooks.happyHourLabel)
        dm_->hooks.happyHourLabel(true);
    return price;
}

HappyHour::Result HappyHour::ManualHappyHour(TFDM &dm)
{
    if (!rights_.hasOperationRight(QStringLiteral("HAPPY HOUR")))
        return Result::NoRight;
    Ui &ui = db_.ui();
    // An empty check gives Started again even when the switch is already on for it; AlreadyOn is
    // reached only with lines present.
    if (dm.lineCount() == 0) {
        manual_ = true;
        manualCheck_ = dm.hasCheck() ? dm.fisCounter() : 0;
        ui.ShowPosMessage(QStringLiteral("Bu Adisyon için Happy Hour Uygulaması Başlatıldı....."),
                          false, 20, QStringLiteral("maroon"));
        return Result::Started;
    }
    if (manualFor(dm.fisCounter())) {
        ui.ShowPosMessage(QStringLiteral("Happy Hour Uygulamasi Bu Adisyon İçin Devrede..."), false,
                          20, QStringLiteral("blue"));
        return Result::AlreadyOn;
    }
    ui.ShowPosMessage(
        QStringLiteral("Happy Hour Uygulamasını Adisyon Boş İken Başlatabilirsiniz..."), false, 20,
        QStringLiteral("black"));
    return Result::NotEmpty;
}

} // namespace zadu
