#pragma once

// Printing the X report text on a page or receipt printer as raw text: font markers
// are taken out, the text is paged with a footer, converted to the printer's code
// page and sent as one job through the printing library's sinks.

#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

// The printer of the report: the system default printer, unless ("X Raporu",
// "Varsayilan Yazici Kullan") is not "1"; then ("X Raporu", "Z Raporu Yazicisi"),
// default the department's check printer. The check printer is also the fallback when
// the system has no default printer.
QString XReportPrinter(Gateway &g, const QString &department);

// The lines as they go to the printer. After every pageLength lines a footer
// (" ___________", " Sayfa : n", a form feed); closingLines, when there are two, are
// repeated after each break (three empty lines first) and such pages hold three lines
// less. The last page is filled with empty lines when more than three are missing,
// then gets the footer. "@" + three digits sets the font size (the four characters
// become blanks); a bad marker is reported through badMarker and the line kept.
QStringList pageReportLines(const QStringList &lines, int pageLength, const QStringList &closingLines = {},
                            int *badMarkers = nullptr);

// Prints the lines on printer (empty: XReportPrinter) followed, when the site says so,
// by the cut template "SayfaKes.RPF", both in one job. True when the job went out; a
// failure is reported.
bool PrintReportText(Gateway &g, const QStringList &lines, const QString &department,
                     const QString &printer = QString());

} // namespace zadu
