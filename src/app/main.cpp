#include "cli.h"
#include "printing/printserver.h"
#include "printing/templateverb.h"
#include "reports/dayend.h"
#include "reports/dayendtables.h"
#include "ui/terminal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstring>

namespace {
// Verbs of the other parts of the program join here.
void registerVerbs()
{
    // The day end's own tables are created with the rest by `zadu init` and at start.
    zadu::registerDayEndTables();
    zadu::extraVerbs()[QStringLiteral("template")] = zadu::templateVerb;
    zadu::extraVerbs()[QStringLiteral("print-server")] = zadu::printServerVerb;
    zadu::extraVerbs()[QStringLiteral("report")] = [](zadu::CliContext &c) {
        if (!c.open())
            return 1;
        QTextStream out(stdout), err(stderr);
        return zadu::RunReportVerb(*c.gateway, c.args, out, err);
    };
}

bool namesVerb(int argc, char **argv)
{
    static const char *const known[] = {"init", "setting", "counter", "program-date", "--help", "-h"};
    for (int i = 1; i < argc; ++i) {
        for (const char *k : known)
            if (std::strcmp(argv[i], k) == 0)
                return true;
        for (const auto &[name, fn] : zadu::extraVerbs())
            if (name == QString::fromLocal8Bit(argv[i]))
                return true;
    }
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    registerVerbs();
    if (namesVerb(argc, argv)) {
        QCoreApplication app(argc, argv);
        const int rc = zadu::runCli(argc, argv);
        return rc < 0 ? 2 : rc;
    }
    QApplication app(argc, argv);
    return zadu::runTerminal(app);
}
