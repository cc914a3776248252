#pragma once

#include <QStringList>

class QTextStream;

namespace zadu {

class Gateway;

// zadu template render NAME [--check FISCOUNTER | --header-sql "SELECT ..."] [--sql "SELECT ..."]
// Prints the filled lines of Tsr/NAME to standard output as they would go to a text
// printer, before the code page conversion. The statements are the technician's own:
// running them is the verb's purpose.
int templateVerb(Gateway &g, QStringList args, QTextStream &out, QTextStream &err);

} // namespace zadu
