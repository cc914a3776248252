// Check tables, reference tables and the suite's tables that the terminal uses.
#include "schema.h"

namespace zadu {

void registerPosTables(SchemaRegistry &r)
{
    using T = ColType;
    r.add({QStringLiteral("DOVIZ"),
           {{"DOVIZID", T::Identity}, {"KODU", T::Text, 10}, {"ADI", T::Text, 50}},
           {"DOVIZID"},
           {{"IX_DOVIZ_KODU", {"KODU"}}}});
}

} // namespace zadu
