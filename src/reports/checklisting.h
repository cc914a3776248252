#pragma once

// "Adisyon Listesi": the checks of the day or of the archive with their lines, and the
// deletion of an open check.
//
// Modes: DailyOpen = ADISYON rows not closed (lines from ADSSATIR); DailyAll = every
// ADISYON row; Archive = TUMADS (current and archived checks, lines from TUMADSSTR).
// Deleting is for an open check of the day only, never in the archive: lines, header
// and an audit row in one transaction, and only while the check still has the version
// the list read (another terminal's save in between refuses the delete).
//
// Caller guarantees: used from the user-interface thread; the gateway outlives it;
// the caller asked the right and the confirmation before deleteOpenCheck.

#include "db/rows.h"

#include <QString>

namespace zadu {

class Gateway;

class CheckListing
{
public:
    enum class Mode { DailyOpen, DailyAll, Archive };
    struct Filters
    {
        bool withReturns = false; // "İçinde İade Bulunanlar"
        bool openAccount = false; // "Cari Hesaplar"
        bool discounted = false; // "İndirimliler"
        qint64 onlyCheck = 0; // > 0: only this check (FISCOUNTER)
    };
    struct Totals
    {
        int checks = 0;
        double toplam = 0, nakit = 0, kk = 0, acik = 0;
    };
    struct LineTotals
    {
        int lines = 0;
        double adet = 0, tutar = 0;
    };

    explicit CheckListing(Gateway &db);

    Rows checks(Mode mode, const Filters &filters);
    // The lines of a check with TTUTAR = ADET × BIRIMFIYAT.
    Rows lines(Mode mode, qint64 fisCounter);
    static Totals totals(const Rows &checks);
    static LineTotals lineTotals(const Rows &lines);
    // Throws OperationStopped when the mode is the archive, the check is closed, gone,
    // or changed since it was read (version).
    void deleteOpenCheck(Mode mode, qint64 fisCounter, int versionRead);

private:
    Gateway &db_;
};

} // namespace zadu
