#include "dbsetup.h"
#include "gateway.h"
#include "schema.h"

namespace zadu {

bool InitializeDatabase(Gateway &g, const InitOptions &options, QString *error)
{
    if (!CreateMissingTables(g, error))
        return false;
    g.readStartSettings();
    return true;
}

} // namespace zadu
