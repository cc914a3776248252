#pragma once

// Printing the check (the bill of a table): interim bills while the guests are at the
// table and the final bill of a paid check, the "&Adisyon" button, the interim bill
// of print-and-leave mode, the reprint of a member's last closed check and the check
// scan of the print server.
//
// The text templates ("ADISYON.RPF", "ADISYON2.RPF") are the default output. The
// report-designer forms ("Adisyon.FR3" and friends) are served by the terminal's page
// layouts (Printing::layouts()); they get the same data: the check, its lines, the VAT
// breakdown and the income-group summary.

#include "db/rows.h"
#include "templateengine.h"

#include <QString>

namespace zadu {

class Gateway;
class Printing;
class TFDM;
class TicketQueue;

// Closed: the closing copy of a check whose close has already written, in its own
// transaction, the print-time totals, the printed flags and YAZCOUNT; the copy is
// printed from the check as stored and nothing is written after it.
enum class CheckPrintKind { Interim, Final, Closed };

// ("Adisyon", "Adisyonu Yazdirip Masaya Birak"), or, when ("Adisyon", "Adisyonu
// Yazdirip Masaya Birak Departmana Gore") is on, the department's own key instead.
bool printAndLeaveMode(Gateway &g, const QString &department);

// What a page layout of a check gets.
struct CheckPrintData
{
    Rows header;       // the ADISYON row with DEPADI, GADI, KASADI
    Rows lines;        // the lines with URUNADI, STUTAR and TUTAR (ADET × BIRIMFIYAT)
    Rows vat;          // KDVORAN, KDVTUTAR
    Rows incomeGroups; // GGRUPADI, TUTAR, BRUTTUTAR, KDVORANI, MATRAH, KDVTUTAR
};

// The VAT breakdown of a check (second general cursor) and the income-group summary
// (third general cursor), as the layouts get them.
Rows vatBreakdown(Gateway &g, qint64 fisCounter);
Rows incomeGroupSummary(Gateway &g, qint64 fisCounter);
// The lines of a check as the check templates get them (notes included, in entry
// order or by person number).
// strict: a failed statement throws SqlFailure instead of giving no lines.
Rows checkPrintLines(Gateway &g, qint64 fisCounter, bool byPerson, bool strict = false);
// The whole data of a check for a layout.
CheckPrintData checkPrintData(Gateway &g, qint64 fisCounter, bool byPerson = false);

class CheckPrinting
{
public:
    CheckPrinting(Gateway &g, TicketQueue &queue, Printing &printing);

    Printing &printing() const { return printing_; }

    // PrintCheck: prints the current check of dm. Afterwards the lines count as printed
    // and the print count moves on, in one transaction under the check's claim (a
    // terminal whose copy is stale marks nothing and is told). reload false: the caller
    // puts the check away at once, so it is not read again.
    void PrintCheck(TFDM &dm, CheckPrintKind kind, bool reload = true);
    // The interim bill of print-and-leave mode (run by the send button, which puts the
    // check away afterwards: the working check is not read again here).
    void PrintLeaveBill(TFDM &dm);

    // The reprint dialog's action for a typed or read card number.
    enum class ReprintResult { WrongCard, NoCheck, NotClosed, Printed };
    ReprintResult Reprint(TFDM &dm, const QString &cardNo);

    // The check scan of the print server: checks flagged DIRTY = 0 are printed through
    // the ticket queue. skipFisCounter is the check open on this terminal. Returns the
    // number of checks handed over.
    int ScanChecks(const QString &department, qint64 skipFisCounter);

private:
    bool designerWanted(const QString &designerName) const;

    Gateway &g_;
    TicketQueue &queue_;
    Printing &printing_;
};

} // namespace zadu
