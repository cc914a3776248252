// The maintenance steps of the product tables: the group and card columns the product
// screens edit, and one price per product and department.
#include "maintenance.h"

namespace zadu {

void SchemaMaintenance::RunProductSteps()
{
    // The stamp the terminals' product caches are checked against (schema.h); an
    // older database gets its triggers here.
    EnsureProductStamp(g_);
    for (const char *c : {"OZELKOD1", "SAKLA", "MUHNHESAPID", "MUHSHESAPID", "MUHGHESAPID"}) {
        const QString col = QString::fromLatin1(c);
        AddColumnOnce(QStringLiteral("STOKGRUP"), col,
                      col == QLatin1String("OZELKOD1")    ? QStringLiteral("NVARCHAR(50)")
                          : col == QLatin1String("SAKLA") ? QStringLiteral("BIT")
                                                          : QStringLiteral("INT"));
    }
    AddColumnOnce(QStringLiteral("STOK"), QStringLiteral("ALISKDV"), QStringLiteral("FLOAT"));
    AddColumnOnce(QStringLiteral("STOK"), QStringLiteral("KDV"), QStringLiteral("FLOAT"));
    AddColumnOnce(QStringLiteral("STOK"), QStringLiteral("EKKOD"), QStringLiteral("NVARCHAR(20)"));
    AddColumnOnce(QStringLiteral("STOK"), QStringLiteral("HEDEFCOST"), QStringLiteral("FLOAT"));
    // The account card's second invoice set.
    AddColumnOnce(QStringLiteral("MVX_CARI"), QStringLiteral("EK3"), QStringLiteral("NVARCHAR(100)"));
    AddColumnOnce(QStringLiteral("MVX_CARI"), QStringLiteral("EK4"), QStringLiteral("NVARCHAR(25)"));
    AddColumnOnce(QStringLiteral("MVX_CARI"), QStringLiteral("EK5"), QStringLiteral("NVARCHAR(50)"));
    // A product button and a new line read the department price alone: two rows for one
    // product and department would let them disagree. The duplicates an older database
    // holds are folded into the first row (the lowest key) before the key is made.
    const QString key = QStringLiteral("UFIYAT STOKID DEPART Tekil Anahtar");
    if (stepTodo(QStringLiteral("Sistem"), key)) {
        const bool folded = runSchema(
            QStringLiteral("DELETE FROM UFIYAT WHERE EXISTS (SELECT 1 FROM UFIYAT U2 WHERE "
                           "U2.STOKID = UFIYAT.STOKID "
                           "AND U2.DEPART = UFIYAT.DEPART AND U2.UFIYATID < UFIYAT.UFIYATID)"));
        if (folded
            && runSchema(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_UFIYAT_STOKID_DEPART "
                                        "ON UFIYAT (STOKID, DEPART)"),
                         true))
            markDone(QStringLiteral("Sistem"), key);
    }
}

} // namespace zadu
