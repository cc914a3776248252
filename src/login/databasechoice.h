#pragma once

// Choosing the database of the terminal ("Database Operations"): listing the file
// databases of the terminal home and the databases of a PostgreSQL server, creating a
// new one, and switching the running terminal over to the chosen one.
//
// A switch happens in this order: the connection is closed, Database.Ini receives the
// new place, the settings cache is emptied, the configuration is read again and the
// connection opened on the new database. The caller then confirms the logged-in user.

#include <QString>
#include <QStringList>

class QLocale;

namespace zadu {

class Gateway;

struct DatabaseChoice
{
    bool serverMode = false;
    QString file; // file mode: the file name inside DB/ (for example "zadu.db")
    QString serverName; // host or host:port
    QString loginName;
    QString password; // plain; stored scrambled
    QString databaseName; // server mode
};

// True when the name of the system's default language (or its country, in English or
// in its own language) is one of the Turkish names the dialog looks for.
bool IsTurkishSystemLanguage(const QLocale &locale);

// A database name a person typed: only Latin letters and digits, at most 60 of them.
// Such a name cannot change a statement and needs no escaping beyond quoting.
bool IsValidNewDatabaseName(const QString &name);

// The file databases under the terminal home's DB/ folder ("*.db", "*.sqlite"),
// without the setup database that lives beside each main file; sorted by name.
QStringList ListFileDatabases(const QString &home);

// The databases on a PostgreSQL server (templates and the server's own maintenance
// databases left out), at most 1000, sorted by name. False with the driver's message
// when the server cannot be reached with the login.
bool ListServerDatabases(const QString &serverName, const QString &login, const QString &password,
                         QStringList *names, QString *error);

// Writes the choice into Database.Ini (server, login, database and scrambled password,
// or the file under DB/) and reconnects the gateway to it. False with the connection's
// message when the new database cannot be opened; Database.Ini then already names it.
bool SwitchDatabase(Gateway &g, const DatabaseChoice &choice, QString *error);

// Creates the database of the choice (an empty file or a server database) with the
// registered tables, after switching the terminal to it. False with a message when
// the name is not valid or the database cannot be created.
bool CreateAndSwitchDatabase(Gateway &g, const DatabaseChoice &choice, QString *error);

} // namespace zadu
