#pragma once

// Character sets of text printers. Every printer may hold its own code page in the
// printer table (YAZICITANIM, keyed by the printer name as jobs are sent to it); a
// printer without an entry uses the terminal's code page setting ("Printer", "DOS
// Çıktısı Kod Sayfası", "CP857"). A code page may come with the byte of the ESC/POS
// command ESC t n that switches the printer to it; that command then opens every job.
//
// The code pages the printer screen offers:
//   CP857   Turkish DOS, the default
//   CP1254  Turkish Windows
//   CP437   US DOS; the Turkish letters are folded to ASCII (Ç->C, ğ->g, İ->I, ı->i ...)
//           so that no letter prints as another one
//   UTF-8   for printers that take Unicode text
// Any other name is handed to iconv as it is.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zadu {

class Gateway;
class SchemaRegistry;

struct PrinterCodePage
{
    QString name = QStringLiteral("CP857");
    // n of ESC t n sent before each job; -1 = the printer is not switched.
    int escT = -1;
};

// The text in the code page, one byte per character (UTF-8: as many as it takes). A
// character the code page lacks becomes "?". Control characters (printer commands
// decoded from a template) pass unchanged. No ESC t: see codePageSelection.
QByteArray encodeForPrinter(const QString &text, const PrinterCodePage &cp);
// ESC t n for the code page, or empty when it has no selection byte.
QByteArray codePageSelection(const PrinterCodePage &cp);
// ESC @ (initialise, as every shipped template starts) puts the printer back to its
// power-on code page: the selection is repeated after each one in the encoded bytes.
QByteArray selectAfterResets(QByteArray bytes, const PrinterCodePage &cp);
// The bytes back to text (used when a stored job moves to a printer with another
// code page); the inverse of encodeForPrinter for every character it could encode.
QString decodeFromPrinter(const QByteArray &bytes, const PrinterCodePage &cp);

// A job encoded for one printer, as another printer needs it (a stored ticket moved
// to a printer with another code page): the selection of `from` at its start is
// replaced by that of `to`, and the text is decoded and encoded again. Unchanged when
// both are the same code page. Letters CP437 folded stay folded.
QByteArray reencodeForPrinter(const QByteArray &job, const PrinterCodePage &from,
                              const PrinterCodePage &to);

// The code page of a printer: its entry in YAZICITANIM, else the terminal's setting.
// A failed read is reported (ReportError) and gives the terminal's setting.
PrinterCodePage printerCodePage(Gateway &g, const QString &printer);
// The code pages of several printers in one read (one send to many printers): printer
// name -> code page, every name given present; the same fallbacks as printerCodePage.
QHash<QString, PrinterCodePage> printerCodePages(Gateway &g, const QStringList &printers);
// The terminal's code page: the setting, without a selection byte.
PrinterCodePage defaultCodePage(Gateway &g);
// Stores a printer's code page (an empty name clears it: the printer follows the
// terminal's setting again; its other properties, such as ESCPOS, stay). One statement; throws SqlFailure when it fails.
void storePrinterCodePage(Gateway &g, const QString &printer, const PrinterCodePage &cp);
// The entry of a printer; nullopt when it has none. Throws SqlFailure when the read
// fails.
std::optional<PrinterCodePage> storedPrinterCodePage(Gateway &g, const QString &printer);

// The code pages the printer screen offers, with the ESC t byte an Epson-compatible
// printer needs for each (-1: none).
QList<PrinterCodePage> knownCodePages();
// The selection byte an Epson-compatible printer needs for a code page; -1 unknown.
int standardEscT(const QString &codePage);

// Adds YAZICITANIM to a schema registry (the registry calls it once).
void registerPrinterTables(SchemaRegistry &r);
// Brings YAZICITANIM to its layout in a database made before it existed; a failure is
// reported.
void ensurePrinterTable(Gateway &g);

// The older form: the text in an iconv code page by name (unknown names fall back to
// Latin-1 so that a mistyped setting still prints something).
QByteArray toOemCodePage(const QString &text, const QString &codePage = QStringLiteral("CP857"));

// The code page setting: ("Printer", "DOS Çıktısı Kod Sayfası", "CP857").
QString oemCodePageKey();

} // namespace zadu
