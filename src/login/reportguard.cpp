#include "reportguard.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "formrights.h"
#include "passwords.h"

#include <QFileInfo>

namespace zadu {

bool GuardMenuReport(Gateway &g, ScreenRights &rights, const QString &subject, int level,
                     const QString &report, const QString &folder)
{
    if (g.settingOn(QStringLiteral("Raporlar"),
                    QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"))
        && !rights.HasListRight(subject, report, level))
        StopOperation(report + QStringLiteral(" raporunu almaya yetkili degilsiniz."));
    if (!AskNamedPassword(g, QStringLiteral("Raporlama Şifresi")))
        return false;
    // The name comes from the menu built from the folder; a name that climbs out of
    // the folder is no report of it.
    const QString path = folder + report;
    if (report.contains(QLatin1String("..")) || report.contains(QLatin1Char('/'))
        || !QFileInfo(path).isFile())
        StopOperation(folder + report + QStringLiteral(" ") + QStringLiteral("Dosyası Bulunamadı"));
    return true;
}

} // namespace zadu
