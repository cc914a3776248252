/*
 * Gives a department a rate row for each product group it lacks, using one insert-select; a
 * repeated call with no new groups adds nothing and returns 0.
 */
#include "loyalty/raterows.h"

#include "db/dbconnection.h"
#include "db/gateway.h"

namespace zadu {

int AddAllProductGroups(Gateway &db, const QString &department)
{
    Transaction tx(db);
    const int n = db.exec(
        QStringLiteral(
            "INSERT INTO POSDEPARTMANPUAN (DEPKODU, URUNGRUP) "
            "SELECT ?, G.KODU FROM STOKGRUP G WHERE G.TURU = 'URUN' AND NOT EXISTS "
            "(SELECT 1 FROM POSDEPARTMANPUAN P WHERE P.DEPKODU = ? AND P.URUNGRUP = G.KODU)"),
        {department, department});
    tx.commit();
    return n;
}

} // namespace zadu
