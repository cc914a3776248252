/*
 * Picks the report printer, turns marked report text into ESC/POS lines and sends them as one job.
 * PrintReportText() reads page length and font size from the terminal settings, lets
 * pageReportLines() page the text and count bad markers, encodes the result for the target's code
 * page, appends the cut and waits for the sink's result. pageReportLines() reads no setting and
 * reaches no printer, so its result depends on its arguments alone.
 */
#include "xreportprint.h"

#include "db/gateway.h"
#include "printing/printers.h"
#include "printing/printsink.h"
#include "printing/reporttemplate.h"
#include "printing/textprint.h"

#include <algorithm>
#include <cmath>

namespace zadu {

QString XReportPrinter(Gateway &g, const QString &department)
{
    const QString section = QStringLiteral("X Raporu");
    const QString checkPrinter = ResolveCheckPrinter(g, department, QStringLiteral("SATIS"));
    QString printer;
    if (g.ReadSetting(section, QStringLiteral("Varsayilan Yazici Kullan"), QStringLiteral("1")) == QLatin1String("1"))
        printer = cupsDefaultPrinter();
    else
        printer = g.ReadSetting(section, QStringLiteral("Z Raporu Yazicisi"), checkPrinter);
    // An empty name from either branch, such as a setting stored empty, falls back to the check
    // printer.
    return printer.isEmpty() ? checkPrinter : printer;
}

namespace {
// ESC/POS character size (GS ! n) for a font size against the base size: the nearest
// whole magnification, 1 to 8, in width and height.
QString sizeCommand(int size, int base)
{
    // Width and height share one byte, each as magnification minus one: size 18 on base 9 gives 2
    // and the byte 0x11, size 12 gives 1 and 0x00. base must not be zero.
    const int m = std::clamp(int(std::lround(double(size) / double(base))), 1, 8);
    return QString(QChar(0x1D)) + QLatin1Char('!') + QChar(((m - 1) << 4) | (m - 1));
}
QString boldCommand(bool on)
{
    return QString(QChar(0x1B)) + QLatin1Char('E') + QChar(on ? 1 : 0);
}
} // namespace

QStringList pageReportLines(const QStringList &lines, int pageLength, int baseFontSize,
                            int *badMarkers)
{
    const int base = baseFontSize > 0 ? baseFontSize : 9;
    QStringList out;
    int page = 1;
    // A length of zero or less switches paging off: no breaks and no filling, just the footer at
    // the end.
    const int capacity = pageLength > 0 ? pageLength : 0;
    int onPage = 0;
    int bad = 0;
    int size = base; // the size of the lines from here on
    int printedSize = base;
    bool printedBold = false;
    // The commands that bring the printer from what it prints now to (sz, bold).
    auto switchTo = [&](int sz, bool bold) {
        QString c;
        if (sz != printedSize)
            c += sizeCommand(sz, base);
        if (bold != printedBold)
            c += boldCommand(bold);
        printedSize = sz;
        printedBold = bold;
        return c;
    };
    auto footer = [&] {
        // Resets what the printer prints but leaves size alone, so the first line after a break
        // gets its size command again.
        out << switchTo(base, false) + QStringLiteral(" ___________")
            << QStringLiteral(" Sayfa : ") + QString::number(page);
    };
    for (QString line : lines) {
        // The break comes before the line that no longer fits, so 75 lines at length 75 make one
        // page and not a second, empty one.
        if (capacity > 0 && onPage >= capacity) {
            footer();
            out << QStringLiteral("\f");
            ++page;
            onPage = 0;
        }
        const int at = line.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            const QString digits = line.mid(at + 1, 3);
            bool ok = digits.size() == 3;
            for (QChar c : digits)
                ok = ok && c.isDigit();
            if (ok) {
                size = digits.toInt();
                // Blanks hold the marker's place, so the columns behind it do not shift.
                line.replace(at, 4, QStringLiteral("    "));
            } else {
                ++bad;
            }
        }
        out << switchTo(size, line.contains(QChar(0x00D5))) + line;
        ++onPage;
    }
    // At length 75, a last page of 70 lines gets five empty ones, one of 72 none.
    if (capacity > 0 && capacity - onPage > 3)
        for (int i = onPage; i < capacity; ++i)
            out << QString();
    footer();
    if (badMarkers)
        *badMarkers = bad;
    return out;
}

bool PrintReportText(Gateway &g, const QStringList &lines, const QString &department, const QString &printer)
{
    const QString target = printer.isEmpty() ? XReportPrinter(g, department) : printer;
    // Text that is no number becomes 0 here, which means no paging.
    const int pageLength = g.ReadTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısında Satır Sayısı"),
                                                 QStringLiteral("75"))
                               .toInt();
    const int fontSize
        = g.ReadTerminalSetting(QStringLiteral("Printer"),
                                QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"),
                                QStringLiteral("9"))
              .toInt();
    int bad = 0;
    const QStringList paged = pageReportLines(lines, pageLength, fontSize, &bad);
    if (bad > 0)
        g.ui().ShowError(QStringLiteral("Font Size Okunamadı; @012 Seklinde olmalı "));
    const PrinterCodePage cp = printerCodePage(g, target);
    QByteArray job = spoolBytes(paged, cp);
    // The paper cut goes with the report as one job: a printer shared with other
    // terminals must not put another job between the two.
    if (g.ReadSetting(QStringLiteral("Kesme"), department + QStringLiteral(" Kesme Komutu Gonder"), QStringLiteral("1"))
        == QLatin1String("1")) {
        // A cut template that fails or is empty leaves out the cut; the report still goes to the
        // printer.
        FillResult cut = fillTemplateFile(g, QStringLiteral("SayfaKes.RPF"), nullptr, nullptr);
        if (cut.ok && !cut.lines.isEmpty())
            job += spoolBytes(cut.lines, cp);
    }
    auto sink = makePrintSink(target);
    const PrintResult r = sink->sendAndWait(job, QStringLiteral("X RAPORU"));
    if (!r.ok()) {
        g.ReportError(printErrorText(r.error) + QLatin1Char(' ') + target);
        return false;
    }
    return true;
}

} // namespace zadu
