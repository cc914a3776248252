/*
 * Resolves the mode with at most three setting reads; the general value is fetched first because
 * it serves both as the early answer and as the department read's default.
 */
#include "integrationmode.h"

#include "gateway.h"

namespace zadu {

QString readIntegrationMode(Gateway &g, const QString &department)
{
    const QString section = QStringLiteral("Entegrasyon");
    const QString general = g.ReadSetting(section, QStringLiteral("Otel/Restoran/Uye (0/1/2)"), QStringLiteral("1"));
    if (g.ReadSetting(section, QStringLiteral("Entegrasyon Departmana Gore"), QStringLiteral("0")) != QLatin1String("1"))
        return general;
    return g.ReadSetting(section, department + QStringLiteral(" Nolu Departman Otel/Restoran/Uye (0/1/2)"), general);
}

} // namespace zadu
