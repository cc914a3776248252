#pragma once

// Printing the X report text on a receipt printer as raw text: the text is paged with
// a footer, its font markers become the printer's size and bold commands, and it is
// converted to the printer's code page and sent as one job through the printing
// library's sinks.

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
// (" ___________", " Sayfa : n", a form feed); the last page is filled with empty lines
// when more than three are missing, then gets the footer. No other lines are repeated
// after a break: the page header lines a text template left behind belong to that
// template's print, not to this report.
// Markers become printer commands (ESC/POS): "@" + three digits sets the font size of
// that line and the following ones (the four characters become blanks), printed as the
// nearest whole magnification of baseFontSize (GS ! n); a line holding "Õ" is printed
// bold (ESC E). Commands are written only where the size or the weight changes, and the
// footer is printed in the base size. A bad marker is counted in *badMarkers and the
// line keeps the previous size.
QStringList pageReportLines(const QStringList &lines, int pageLength, int baseFontSize = 9,
                            int *badMarkers = nullptr);

// Prints the lines on printer (empty: XReportPrinter) followed, when the site says so,
// by the cut template "SayfaKes.RPF", both in one job. True when the job went out; a
// failure is reported.
bool PrintReportText(Gateway &g, const QStringList &lines, const QString &department,
                     const QString &printer = QString());

} // namespace zadu
