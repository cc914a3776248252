#pragma once

// The demo restaurant that `zadu init --demo` loads, so that a new terminal home shows
// something real: two halls with twenty tables, six product groups with sixty
// products (two priced in foreign currency, with exchange rates), income groups with
// VAT rates, four waiters and a cashier with rights groups, department settings, the
// passwords of the system menu and the day-end reports, order printing on, and printers
// that write into files of the terminal home.

#include <QHash>
#include <QString>

namespace zadu {

class Gateway;

// The logins of the demo (waiter code -> password). They are data of the demo
// restaurant, listed in the README; the program itself has no built-in password.
QHash<QString, QString> DemoLogins();

// The other passwords of the demo ("SECTION|KEY" -> password): the system password, the
// Z report password and the two X report passwords. Listed in the README; stored as
// keyed hashes.
QHash<QString, QString> DemoPasswordSettings();

// Loads the demo into a database that has its tables and starter data. Rows that
// exist already are left alone, so loading twice changes nothing. waiterPasswords are
// stored in the keyed-hash form for waiters that have no password yet.
bool LoadDemoData(Gateway &g, const QHash<QString, QString> &waiterPasswords, QString *error);
// The demo's translations (setup database) and the terminals "BAR1" (English) and
// "LOBI1" (Arabic) that log in in them.
bool LoadDemoTranslations(Gateway &g, QString *error);

// The loyalty part of the demo (money points, member cards, member points, prepaid
// credit); inside LoadDemoData's transaction. Rows that exist already are left alone.
void LoadLoyaltyDemo(Gateway &g);

} // namespace zadu
