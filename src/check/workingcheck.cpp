// The helpers every collaborator of the current check shares (workingcheck.h).

#include "workingcheck.h"

#include "db/errors.h"
#include "db/gateway.h"

namespace zadu {

QString CheckPart::setting(const QString &section, const QString &key, const QString &def)
{
    return db_.ReadSetting(section, key, def);
}

bool CheckPart::settingIs1(const QString &section, const QString &key, const QString &def)
{
    // Only the exact text "1" turns a setting on; "true", "01" or an empty value count as off.
    return setting(section, key, def) == QLatin1String("1");
}

void CheckPart::refuse(const QString &text, const QString &colour)
{
    db_.ui().ShowPosMessage(text, false, 16, colour);
}

bool CheckPart::guard(const std::function<void()> &fn)
{
    // Other exception types pass through to the caller. Whatever fn changed before it threw stays
    // changed, since nothing is undone here.
    try {
        fn();
        return true;
    } catch (const OperationStopped &e) {
        refuse(e.message());
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
    }
    return false;
}

void CheckPart::afterHeaderChange()
{
    // An unset hook is skipped.
    if (hooks.checkChanged)
        hooks.checkChanged();
}

} // namespace zadu
