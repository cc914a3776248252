#pragma once

// The guard in front of a report of the user-defined report menu.

#include <QString>

namespace zadu {

class Gateway;
class ScreenRights;

// In this order: the list right on the report's name when ("Raporlar", "Menudeki
// Raporlar Liste Yetkisi Ile Sinirli") is "1"; the named password "Raporlama Şifresi";
// the report file folder + report. A refused right or a missing file stops the action
// (OperationStopped) with its message; a refused password returns false (the refusal
// was shown). True: the report's query screen may open.
bool GuardMenuReport(Gateway &g, ScreenRights &rights, const QString &subject, int level,
                     const QString &report, const QString &folder);

} // namespace zadu
