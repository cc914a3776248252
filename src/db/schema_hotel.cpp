// The hotel suite's code tables that the discount definitions pick from: reservation
// sources, guest groups, reservation groups and account groups.
#include "schema.h"

namespace zadu {

void registerHotelCodeTables(SchemaRegistry &r)
{
    using T = ColType;
    for (const char *name : {"REZKAYNAK", "MISGRUP", "REZGRUP"})
        r.add({QString::fromLatin1(name),
               {{"KODU", T::Text, 15, {}, true}, {"ADI", T::Text, 50}},
               {"KODU"},
               {}});
    r.add({QStringLiteral("MVX_CARIGRUP"),
           {{"GRUPID", T::Int, 0, {}, true}, {"GRUPADI", T::Text, 50}},
           {"GRUPID"},
           {}});
}

} // namespace zadu
