/*
 * Runs the order and check scans without a window, as a command that lasts until SIGTERM or
 * SIGINT. Settings and arguments are checked first, then the signal pipe is set up, then the
 * ticket queue and the scan timer start. Both depend on the Qt event loop entered at the end. A
 * signal travels as one byte through the pipe into that loop, which quits and lets the shutdown
 * code run.
 */
#include "checkoutput.h"
#include "checkprint.h"
#include "codepage.h"
#include "printing.h"
#include "printserver.h"
#include "templatefiles.h"
#include "ticketqueue.h"

#include "db/gateway.h"
#include "db/verbargs.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

namespace zadu {

namespace {
bool allDepartments(Gateway &g)
{
    return g.settingOn(QStringLiteral("ROZORA"),
                       QStringLiteral("Tarama Islemini Butun Departmanlarda Yap"));
}
} // namespace

// ---- the headless verb -----------------------------------------------------------

namespace {
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed but write() is, so it only passes a byte
// on.
void onSignal(int)
{
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &b, 1);
}
} // namespace

int printServerVerb(Gateway &g, QStringList args, QTextStream &, QTextStream &err)
{
    const auto say = [&err](const QString &s) { err << s << Qt::endl; };
    const QString department = TakeOption(args, QStringLiteral("--department"));
    // An empty department is accepted only when the setting covers all departments; otherwise the
    // verb ends with 2, before anything is started.
    if (department.isEmpty() && !allDepartments(g)) {
        say(QStringLiteral("kullanım: zadu print-server --department KODU  (ya da (\"ROZORA\", "
                           "\"Tarama Islemini Butun "
                           "Departmanlarda Yap\") = 1)"));
        return 2;
    }
    SeedTemplates(g.home(), shippedTemplatesDir());

    if (::pipe(g_signalPipe) != 0) {
        say(QStringLiteral("pipe açılamadı"));
        return 1;
    }
    struct sigaction sa
    {
    };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    // A signal that arrives before exec() is not lost: its byte waits in the pipe until the loop
    // reads it.
    QObject::connect(&notifier, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });

    // The server keeps references to the queue and the checks, so they are declared first and
    // destroyed after it.
    TicketQueue queue(g);
    Printing printing;
    printing.loadOutputType(g);
    CheckPrinting checks(g, queue, printing);
    PrintServer server(g, queue, checks);
    server.department = department;
    ensurePrinterTable(g);
    queue.start();
    server.start();
    // The interval is in milliseconds: 5000 is shown as 5.
    say(QStringLiteral("print-server çalışıyor (departman %1, %2 sn)")
            .arg(department.isEmpty() ? QStringLiteral("tümü") : department)
            .arg(printServerIntervalMs(g) / 1000));
    QCoreApplication::exec();
    // The scans stop before the queue, so no tick can add tickets to a stopped queue.
    server.stop();
    queue.stop();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    say(QStringLiteral("print-server durdu"));
    return 0;
}

} // namespace zadu
