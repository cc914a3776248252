#pragma once

#include <QString>

namespace zadu {

class Gateway;

struct InitOptions
{
    bool demo = false;
    bool hotel = false; // with demo: the terminal works in hotel mode
    // Waiter passwords for the starter data, "CODE=PASSWORD,CODE=PASSWORD"; none is
    // built in.
    QString waiterPasswords;
    QString systemPassword;
};

// Creates or upgrades the configured database: tables, views, indexes, the journal of
// maintenance steps, starter data and, with demo, the demo restaurant. Safe to run
// again on a database that is already complete.
bool InitializeDatabase(Gateway &g, const InitOptions &options, QString *error);

} // namespace zadu
