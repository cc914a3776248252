#pragma once

// The printer chooser and the printer definitions.

#include "printing.h"
#include "printsink.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zadu {

class Gateway;
class Rows;

// The printers of the chooser: the CUPS queues, then the printers named in the
// printer definitions that are not CUPS queues (socket://, file:), without repeats.
QStringList availablePrinters(Gateway &g);

// The printer chooser with an optional preselection: an item equal to the given name,
// else the last item containing it; only without a match is the chooser shown.
// nullopt = cancelled.
std::optional<QString> ChoosePrinter(Gateway &g, Printing &p, const QString &given);
// The selection rule alone: the preselected item, or empty when the chooser must show.
QString preselectPrinter(const QStringList &printers, const QString &given);

// The key prefix of the printer definitions: the department code, or in table-group
// mode the table group, a blank and the department code.
QString printerKeyPrefix(Gateway &g, const QString &department, const QString &tableGroup);
// The section of the printer definitions ("Yazici Ayarlari", or per computer).
QString printerSection(Gateway &g);

QString checkPrinterTail();      // " Nolu Departman Adisyon Yazıcısı"
QString invoicePrinterTail();    // " Nolu Departman Fatura Yazıcısı"
QString groupPrinterTail(int place); // " Nolu Departman 1.GrupYazicisi"

// The check printer of a department for a check of type checkType (ADISYON.TUR);
// tableGroup is the MASALAR.MASAGRUP of the check's table (used in table-group mode).
QString ResolveCheckPrinter(Gateway &g, const QString &department, const QString &checkType,
                            const QString &tableGroup = QString());
// The order printer of a preparation place; empty = the place has no printer.
QString ResolveGroupPrinter(Gateway &g, const QString &department, int place,
                            const QString &tableGroup = QString());

// Whether a printer speaks ESC/POS (YAZICITANIM.ESCPOS): its real-time status is then
// asked before and after every job. A failed read is reported and reads as "no".
bool printerSpeaksEscPos(Gateway &g, const QString &printer);
// One statement (two terminals saving at once both land); throws SqlFailure.
void storePrinterEscPos(Gateway &g, const QString &printer, bool on);
// The options of a printer's jobs: the terminal's time-outs and its ESC/POS flag.
SinkOptions printerSinkOptions(Gateway &g, const QString &printer);

} // namespace zadu
