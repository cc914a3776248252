/*
 * Decides whether to offer the end-of-day report at start-up, and runs the X report from the
 * command line. RunReportVerb reads the options into one request, lets XReport build it and prints
 * the lines only when the build succeeded.
 */
#include "dayend.h"

#include "xreport.h"

#include "db/gateway.h"

#include <QTextStream>

namespace zadu {

bool OfferDayEnd(Gateway &g, const QString &department)
{
    if (IntegrationMode(g, department) == QLatin1String("0"))
        return false;
    const QDate programDate = g.ProgramDate();
    if (programDate == g.clock().today())
        return false;
    return g.ui().AskYesNoCancel(QStringLiteral("Program tarihi ") + programDate.toString(QStringLiteral("dd.MM.yyyy"))
                                 + QStringLiteral(" Yenilemek İçin Z Raporu Almak İster misiniz ?"));
}

int RunReportVerb(Gateway &g, QStringList args, QTextStream &out, QTextStream &err)
{
    const QString usage = QStringLiteral("usage: zadu report x [--dep CODE] [--all] [--fiscal]");
    // takeFirst removes the report name, so the loop below sees options only. The empty test must
    // come first, since takeFirst needs an element.
    if (args.isEmpty() || args.takeFirst().compare(QLatin1String("x"), Qt::CaseInsensitive) != 0) {
        err << usage << Qt::endl;
        return 2;
    }
    XReportRequest r;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--all"))
            r.general = true;
        else if (a == QLatin1String("--fiscal"))
            r.fiscalOnly = true;
        else if (a == QLatin1String("--dep") && i + 1 < args.size())
            r.department = args.at(++i);
        else {
            // A "--dep" without a value after it also ends here, because its branch asks for one
            // more argument.
            err << usage << Qt::endl;
            return 2;
        }
    }
    // With --all no department is needed.
    if (r.department.isEmpty() && !r.general) {
        err << usage << Qt::endl;
        return 2;
    }
    XReport x(g, r);
    if (!x.build())
        return 1;
    for (const QString &line : x.lines())
        out << line << '\n';
    out.flush();
    return 0;
}

} // namespace zadu
