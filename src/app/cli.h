#pragma once

#include "db/clock.h"
#include "consoleui.h"
#include "db/gateway.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace zadu {

// What every command-line verb gets: the parsed global options and a gateway on the
// configured database, with messages going to standard error.
struct CliContext
{
    QString home;
    Host host;
    QStringList dbArgs; // positional database arguments
    QStringList args; // the verb's own arguments (options included)
    SystemClock clock;
    ConsoleUi ui;
    std::unique_ptr<Gateway> gateway;

    // Opens the gateway; prints the reason and returns false when it cannot connect.
    bool open();
    // The value after --name, or def; removes both from args.
    QString takeOption(const QString &name, const QString &def = QString());
    bool takeFlag(const QString &name);
};

using VerbFn = std::function<int(CliContext &)>;

// Prints usage text to stderr.
void printUsage();

// The default terminal home: $ZADU_HOME, else ~/.local/share/zadu.
QString defaultHome();

// Runs a verb; returns its exit code, or -1 when the arguments name no verb.
int runCli(int argc, char **argv);

// True when the word names a verb (or asks for help): the program then runs without a
// window.
bool isVerb(const QString &word);

} // namespace zadu
