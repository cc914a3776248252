#include "app/cli.h"
#include "app/terminal.h"
#include "reports/dayendtables.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    // The day end's own tables are created with the rest by `zadu init` and at start.
    zadu::registerDayEndTables();
    for (int i = 1; i < argc; ++i)
        if (zadu::isVerb(QString::fromLocal8Bit(argv[i]))) {
            QCoreApplication app(argc, argv);
            const int rc = zadu::runCli(argc, argv);
            return rc < 0 ? 2 : rc;
        }
    QApplication app(argc, argv);
    return zadu::runTerminal(app);
}
