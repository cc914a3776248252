// Tables of the database foundation: settings, counters, program date and LOG.
#include "schema.h"

namespace zadu {

// An entry that names no database gets the TableDef default, Main. SAYACLAR is registered twice,
// once per database, and the Setup copy declares TABLENAME NOT NULL.
void registerFoundationTables(SchemaRegistry &r)
{
    using T = ColType;
    // IX_CONFIG_KEY is not unique, so one key may have several rows. A reader has to choose: the
    // secret in secrets.cpp takes the lowest CONFIGID.
    r.add({QStringLiteral("CONFIG"),
           {{"CONFIGID", T::Identity},
            {"PROGNAME", T::Text, 50},
            {"SECTIONSTR", T::Text, 200},
            {"KEYNAME", T::Text, 200},
            {"VALUESTR", T::Text, 200}},
           {"CONFIGID"},
           {{"IX_CONFIG_KEY", {"PROGNAME", "SECTIONSTR", "KEYNAME"}}}});
    r.add({QStringLiteral("SAYACLAR"), {{"TABLENAME", T::Text, 50}, {"SIRANO", T::BigInt}}, {"TABLENAME"}, {}});
    r.add({QStringLiteral("PTARIH"), {{"TARIH", T::DateTime}}, {}, {}});
    // USER and TABLE are SQL keywords, so statements have to quote them, as the LOGLISTESI view
    // does.
    r.add({QStringLiteral("LOG"),
           {{"LOGID", T::Identity},
            {"TARIH", T::DateTime},
            {"SAAT", T::Text, 11},
            {"USER", T::Text, 30},
            {"ISLEM", T::Text, 50},
            {"TABLE", T::Text, 15},
            {"KAYITNO", T::Text, 25},
            {"DEGISIKLIK", T::Text, 100},
            {"ICERIK1", T::Memo}},
           {"LOGID"},
           {{"IX_LOG_TARIH", {"TARIH"}}}});
    // Counters of the setup database (language sentences are numbered there).
    r.add({QStringLiteral("SAYACLAR"), {{"TABLENAME", T::Text, 50, {}, true}, {"SIRANO", T::BigInt}}, {"TABLENAME"}, {},
           DbKind::Setup});
    // Language tables of the setup database (translations of screens and messages).
    r.add({QStringLiteral("LANGCODE"), {{"LANGCODE", T::Text, 3, {}, true}, {"LANGNAME", T::Text, 20}}, {"LANGCODE"}, {},
           DbKind::Setup});
    // LANGSENTID is a plain Int, not an Identity: the inserter supplies the number. The unique
    // index refuses a second row with the same form, component and text.
    r.add({QStringLiteral("LANGSENT"),
           {{"LANGSENTID", T::Int, 0, {}, true},
            {"FORMNAME", T::Text, 50},
            {"COMPNAME", T::Text, 50},
            {"LANGSENT", T::Text, 255}},
           {"LANGSENTID"},
           {{"UX_LANGSENT_TEXT", {"FORMNAME", "COMPNAME", "LANGSENT"}, true}},
           DbKind::Setup});
    // One translation per sentence, language and CTYPE. A null CTYPE escapes this, since a unique
    // index treats nulls as different.
    r.add({QStringLiteral("LANGSENTD"),
           {{"LANGSENTDID", T::Identity},
            {"LANGSENTID", T::Int},
            {"LANGCODE", T::Text, 3},
            {"TRANSLATION", T::Text, 500},
            {"CTYPE", T::Int}},
           {"LANGSENTDID"},
           {{"UX_LANGSENTD_KEY", {"LANGSENTID", "LANGCODE", "CTYPE"}, true}},
           DbKind::Setup});
}

} // namespace zadu
