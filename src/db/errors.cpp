/*
 * Raises the exception that ends a user action and reads the names of the computer and its user.
 */
#include "errors.h"
#include "clock.h"

#include <QHostInfo>
#include <QSysInfo>
#include <cstdlib>

namespace zadu {

void StopOperation(const QString &message)
{
    throw OperationStopped(message.isEmpty() ? QStringLiteral("Program Akışı Durduruldu") : message);
}

Host Host::fromSystem()
{
    Host h;
    h.computerName = QSysInfo::machineHostName();
    if (h.computerName.isEmpty())
        h.computerName = QStringLiteral("ZADU");
    const char *u = std::getenv("USER");
    // An empty USER counts as missing; without LOGNAME the user name stays empty.
    if (!u || !*u)
        u = std::getenv("LOGNAME");
    h.osUser = u ? QString::fromLocal8Bit(u) : QString();
    return h;
}

} // namespace zadu
