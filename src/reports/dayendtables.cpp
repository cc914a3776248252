/*
 * Describes the day-end tables for the schema registry and creates them in a database. The two
 * voucher pairs share their column lists through voucherHeader and voucherLine, so a change there
 * reaches both. ensureDayEndTables registers the definitions first and then has the gateway's
 * database checked table by table.
 */
#include "dayendtables.h"

#include "db/gateway.h"
#include "db/schema.h"

namespace zadu {

namespace {
// A table that is already registered keeps its definition; the one given here is dropped without a
// comparison of columns.
void addIfMissing(SchemaRegistry &r, const TableDef &t)
{
    if (!r.table(t.name))
        r.add(t);
}

QList<Column> voucherHeader()
{
    using T = ColType;
    // The key is a plain Int and not an Identity as in voucherLine, so whoever writes a voucher
    // has to supply its number.
    return {{"DEPOFISID", T::Int, 0, {}, true},
            {"SUBEID", T::Int},
            {"TARIH", T::DateTime},
            {"ISLEM", T::Text, 15},
            {"CDEPOID", T::Text, 15},
            {"TTUTAR", T::Float},
            {"YETKILI", T::Text, 50},
            {"GSKODU", T::Text, 10},
            {"CSKODU", T::Text, 10},
            {"SDEPART", T::Text, 15}};
}

// The key name is a parameter because it differs between the two line tables; DEPOFISID ties a
// line to its voucher in both.
QList<Column> voucherLine(const QString &key)
{
    using T = ColType;
    return {{key, T::Identity},
            {"STOKID", T::Int},
            {"MIKTAR", T::Float},
            {"FMIKTAR", T::Float},
            {"FBFIYAT", T::Float},
            {"BFIYAT", T::Float},
            {"SFIYAT", T::Float},
            {"DEPOFISID", T::Int},
            {"YETKILI", T::Text, 50}};
}
} // namespace

void registerDayEndTables(SchemaRegistry &r)
{
    using T = ColType;
    addIfMissing(r, {QStringLiteral("XRAP"),
                     {{"XRAPID", T::Identity},
                      {"TARIH", T::DateTime},
                      {"DEPT", T::Text, 15},
                      {"SAAT", T::Text, 8},
                      {"XRAP", T::Memo}},
                     {"XRAPID"},
                     {{"IX_XRAP_TARIH", {"TARIH", "DEPT"}}}});
    addIfMissing(r, {QStringLiteral("DEPOFIS"), voucherHeader(), {"DEPOFISID"}, {}});
    addIfMissing(r, {QStringLiteral("DEPOFISISL"),
                     voucherLine(QStringLiteral("DEPOFISISLID")),
                     {"DEPOFISISLID"},
                     {{"IX_DEPOFISISL_DEPOFISID", {"DEPOFISID"}}}});
    // The header key is called DEPOFISID in this table too, so code that writes vouchers can use
    // the same column names for both pairs.
    addIfMissing(r, {QStringLiteral("TUKETIMFIS"), voucherHeader(), {"DEPOFISID"}, {}});
    addIfMissing(r, {QStringLiteral("TUKETIMFISISL"),
                     voucherLine(QStringLiteral("TUKETIMFISISLID")),
                     {"TUKETIMFISISLID"},
                     {{"IX_TUKETIMFISISL_DEPOFISID", {"DEPOFISID"}}}});
}

void registerDayEndTables()
{
    registerDayEndTables(SchemaRegistry::instance());
}

bool ensureDayEndTables(Gateway &g)
{
    // ensureTable gets only a name, so the definitions have to be in the registry before the loop.
    registerDayEndTables();
    static const char *const names[] = {"XRAP", "DEPOFIS", "DEPOFISISL", "TUKETIMFIS", "TUKETIMFISISL"};
    // The first failure ends the loop, and the tables after it in the list are not tried.
    try {
        for (const char *n : names)
            ensureTable(g, QLatin1String(n));
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return false;
    }
    return true;
}

} // namespace zadu
