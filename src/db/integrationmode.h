#pragma once

// The one rule for the site's integration mode ("0" hotel, "1" restaurant, "2" members):
// "Entegrasyon" / "Otel/Restoran/Uye (0/1/2)" (default "1"); when "Entegrasyon
// Departmana Gore" is "1", the department's own key "<code> Nolu Departman
// Otel/Restoran/Uye (0/1/2)" overrides it, and a department without its key follows the
// general value. The payment, the X and Z reports and the start-up all read it here.

#include <QString>

namespace zadu {

class Gateway;

QString readIntegrationMode(Gateway &g, const QString &department);

} // namespace zadu
