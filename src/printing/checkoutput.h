#pragma once

// What the check printing, the order tickets and the print server share: the check
// header as the templates get it, a text template rendered to the bytes a printer
// gets, and the printer a definition stands for.

#include "db/rows.h"
#include "templateengine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

// A text template filled and turned into the bytes the text printer `printer` gets
// (paging, that printer's code page), exactly as PrintTextLines would send them.
struct RenderedText
{
    bool ok = false;
    QString error;
    QByteArray data;
    QStringList lines;
};
// codePage, when given, is the printer's code page read already by the caller (one read
// for the printers of a whole send); otherwise it is read here.
struct PrinterCodePage;
RenderedText renderTextTemplate(Gateway &g, const QString &templateName, const QString &printer,
                                Rows *header, Rows *detail, const FillOptions &extra = {},
                                const PrinterCodePage *codePage = nullptr);

// The check header as the templates get it: the ADISYON row with DEPADI, GADI, KASADI
// and the group of its table (MASAGRUP, empty for a table not in MASALAR).
Rows readCheckHeader(Gateway &g, qint64 fisCounter);
// The same inside a caller's transaction: throws SqlFailure instead of reporting.
Rows queryCheckHeader(Gateway &g, qint64 fisCounter);

// The printer name a definition stands for: direct printers (socket://, file:) as
// they are, others matched against the printers of the chooser.
QString resolvePrinterName(Gateway &g, const QString &defined);

} // namespace zadu
