#include "xreportprint.h"

#include "db/gateway.h"
#include "printing/printers.h"
#include "printing/printsink.h"
#include "printing/reporttemplate.h"
#include "printing/textprint.h"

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
    return printer.isEmpty() ? checkPrinter : printer;
}

QStringList pageReportLines(const QStringList &lines, int pageLength, const QStringList &closingLines, int *badMarkers)
{
    QStringList out;
    int page = 1;
    int capacity = pageLength > 0 ? pageLength : 0;
    int onPage = 0;
    int bad = 0;
    auto footer = [&] {
        out << QStringLiteral(" ___________") << QStringLiteral(" Sayfa : ") + QString::number(page);
    };
    for (QString line : lines) {
        if (capacity > 0 && onPage >= capacity) {
            footer();
            out << QStringLiteral("\f");
            ++page;
            onPage = 0;
            if (closingLines.size() == 2) {
                out << QString() << QString() << QString() << closingLines;
                capacity = std::max(1, pageLength - 3);
            }
        }
        const int at = line.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            const QString digits = line.mid(at + 1, 3);
            bool ok = digits.size() == 3;
            for (QChar c : digits)
                ok = ok && c.isDigit();
            if (ok)
                line.replace(at, 4, QStringLiteral("    "));
            else
                ++bad;
        }
        out << line;
        ++onPage;
    }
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
    const int pageLength = g.ReadTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısında Satır Sayısı"),
                                                 QStringLiteral("75"))
                               .toInt();
    // Raw text carries no font size; the setting is read so that it exists for the site.
    g.ReadTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9"));
    int bad = 0;
    const QStringList paged = pageReportLines(lines, pageLength, {}, &bad);
    if (bad > 0)
        g.ui().ShowError(QStringLiteral("Font Size Okunamadı; @012 Seklinde olmalı "));
    const PrinterCodePage cp = printerCodePage(g, target);
    QByteArray job = spoolBytes(paged, cp);
    // The paper cut goes with the report as one job: a printer shared with other
    // terminals must not put another job between the two.
    if (g.ReadSetting(QStringLiteral("Kesme"), department + QStringLiteral(" Kesme Komutu Gonder"), QStringLiteral("1"))
        == QLatin1String("1")) {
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
