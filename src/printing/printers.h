#pragma once

// Run-wide printing state (the current output type, the page header lines, the
// current check printer), the printer chooser and the printer definitions.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zadu {

class Gateway;
class Rows;

// Where list and template output goes for the rest of the run.
enum OutputType {
    OutputPreview = 0,      // the report preview window
    OutputPreview2 = 1,     // the report designer's preview (no designer: the preview window)
    OutputSpreadsheet = 2,  // .xlsx export of the detail dataset
    OutputFile = 3,         // save as a text file
    OutputEdit = 4,         // open the template for editing
    OutputXml = 5,
    OutputPrinter = 9,      // straight to a text printer
};

struct PrintState
{
    int outputType = OutputPreview;
    QString pageHeader1, pageHeader2;
    QString currentCheckPrinter;
};
PrintState &printState();

// Reads the start value of the output type from the terminal setting.
void loadOutputType(Gateway &g);

// What the screens lend to the printing logic. Each hook may be empty; the logic then
// falls back to the Ui interface or to doing nothing (command line, tests).
struct PrintScreens
{
    // The report preview window with its caption and lines.
    std::function<void(const QString &caption, const QStringList &lines)> preview;
    // A save dialog in folder (created by the caller); the chosen path or empty.
    std::function<QString(const QString &folder, const QString &filter, const QString &suffix)> askSavePath;
    // The printer chooser: the chosen printer, or nullopt for "&Vazgeç".
    std::function<std::optional<QString>(const QStringList &printers, const QString &preselect)> choosePrinter;
    // Opens a file in the system's text editor.
    std::function<void(const QString &path)> editFile;
    // Operation rights ("Liste Çıktı Tasarımı"); without it no right is held.
    std::function<bool(const QString &right)> hasRight;
};
PrintScreens &printScreens();

// The printers of the chooser: the CUPS queues, then the printers named in the
// printer definitions that are not CUPS queues (socket://, file:), without repeats.
QStringList availablePrinters(Gateway &g);

// The printer chooser with an optional preselection: an item equal to the given name,
// else the last item containing it; only without a match is the chooser shown.
// nullopt = cancelled.
std::optional<QString> ChoosePrinter(Gateway &g, const QString &given);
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

} // namespace zadu
