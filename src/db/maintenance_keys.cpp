// Keys and relations between tables: the keys and foreign key of a parent and its
// child, with the repair of references that point nowhere, and a foreign key added to
// a table an older version made without it.

#include "maintenance.h"
#include "dbconnection.h"
#include "errors.h"
#include "gateway.h"
#include "ui.h"

namespace zadu {

// Gives existing tables their keys and foreign keys by two routes. EnsureKeysAndRelation takes
// plain names: it adds missing primary keys, sets the key counters, indexes the reference column
// and makes the constraint, and for a few parents lets the user repoint orphans through
// repairOrphans before a second attempt. AddForeignKey takes a ForeignKeyDef and keeps orphaned
// rows; where the engine cannot add a key, it hands over to rebuildWithForeignKey, which copies
// the table inside one transaction. SqlFailure is mostly caught here and shown to the user, so one
// relation that fails does not stop the caller.
void SchemaMaintenance::EnsureKeysAndRelation(const QString &parentTable, const QString &parentKey,
                                              const QString &childTable, const QString &childKey,
                                              const QString &childRefColumn)
{
    const bool addsKeys = g_.dialect().addsKeysToTables();
    for (const auto &[table, keyCol] : {std::pair{parentTable, parentKey}, std::pair{childTable, childKey}}) {
        // An engine that cannot add a key to an existing table made it with its key.
        if (addsKeys) {
            // Stays invalid when the lookup finds no key and also when the lookup itself fails, so
            // in both cases the key is attempted.
            QVariant hasKey;
            try {
                hasKey = g_.value(g_.dialect().primaryKeyExistsSql(), {table});
            } catch (const SqlFailure &) {
            }
            if (!hasKey.isValid())
                runSchema(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%2 PRIMARY KEY (%3)")
                              .arg(SchemaRegistry::ident(table), table, SchemaRegistry::ident(keyCol)));
        }
        // A counted key starts again after the largest key in the table.
        if (keyCol.toUpper().contains(QLatin1String("ID")) && !keyCol.contains(QLatin1Char(','))) {
            // The test is on the name alone: MASAID passes, KODU does not. A key list with a comma
            // is left out because MAX takes one column.
            try {
                const QVariant mx = g_.value(QStringLiteral("SELECT MAX(%1) FROM %2")
                                                 .arg(SchemaRegistry::ident(keyCol), SchemaRegistry::ident(table)));
                // A largest key of 41 gives 42. On an empty table MAX is NULL, which counts as 0
                // and gives 1.
                const qint64 next = (mx.isValid() && !mx.isNull() ? mx.toLongLong() : 0) + 1;
                // ON CONFLICT needs TABLENAME to be unique in SAYACLAR. An existing counter row is
                // overwritten, so a repeated run sets it again from the keys present then.
                g_.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?) ON CONFLICT (TABLENAME) "
                                       "DO UPDATE SET SIRANO = excluded.SIRANO"),
                        {table, next});
            } catch (const SqlFailure &e) {
                g_.ui().ShowStatus(e.message(), 0);
            }
        }
    }
    // Made before the return below, so an engine that cannot add foreign keys gets the index too.
    // Looking up the children of one parent row then needs no full scan.
    runSchema(QStringLiteral("CREATE INDEX IF NOT EXISTS IXF_%1 ON %2 (%3)")
                  .arg(childTable, SchemaRegistry::ident(childTable), SchemaRegistry::ident(childRefColumn)),
              true);
    if (!addsKeys)
        return; // nor a foreign key
    // For DEPART.KODU and MASALAR.DEPART this gives FKe_MASALAR_DEPART_DEPART_KODU. The name must
    // stay the same from run to run, as the drop below finds the old constraint by it.
    const QString fk = QStringLiteral("FKe_%1_%2_%3_%4").arg(childTable, childRefColumn, parentTable, parentKey);
    // Dropped first so that a repeated run replaces the constraint; adding a second one of the
    // same name would fail.
    runSchema(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(SchemaRegistry::ident(childTable), fk));
    const QString create
        = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
              .arg(SchemaRegistry::ident(childTable), fk, SchemaRegistry::ident(childRefColumn),
                   SchemaRegistry::ident(parentTable), SchemaRegistry::ident(parentKey));
    QString error;
    if (addForeignKey(create, &error))
        return;
    g_.ui().ShowInfo(QStringLiteral("İlişki Yaratılamadı.") + error);
    // Only relations to these parents are offered for repair, compared in upper case. For another
    // parent the message above is the end of it and the relation stays absent.
    static const QStringList repairable
        = {QStringLiteral("PANTIPI"), QStringLiteral("DOVIZ"),  QStringLiteral("ODATIP"),
           QStringLiteral("ACENTA"),  QStringLiteral("DEPART"), QStringLiteral("REZMARKET")};
    if (!repairable.contains(parentTable.toUpper()))
        return;
    // The second attempt is made whatever the repair returns. If orphans remain, the engine
    // refuses the constraint again, and the message carries the new error because addForeignKey
    // overwrites the old one.
    repairOrphans(parentTable, parentKey, childTable, childRefColumn);
    if (!addForeignKey(create, &error))
        g_.ui().ShowInfo(QStringLiteral("İlişki Tekrar Yaratılamadı.") + error);
}

// Turns the exception into a result so that the caller can repair and try the same statement
// again. The error text is written only on failure.
bool SchemaMaintenance::addForeignKey(const QString &sql, QString *error)
{
    try {
        g_.exec(sql);
        return true;
    } catch (const SqlFailure &e) {
        *error = e.message();
        return false;
    }
}

// Asks once for each reference value without a parent and moves all child rows holding it to the
// parent key chosen. True means at least one update ran, not that no orphan is left.
bool SchemaMaintenance::repairOrphans(const QString &parentTable, const QString &parentKey,
                                      const QString &childTable, const QString &childRefColumn)
{
    const QString child = SchemaRegistry::ident(childTable),
                  ref = SchemaRegistry::ident(childRefColumn);
    const QString parent = SchemaRegistry::ident(parentTable),
                  key = SchemaRegistry::ident(parentKey);
    QVariantList orphans, keys;
    QStringList keyTexts;
    try {
        // NULL references are left out because they do not break a foreign key. DISTINCT keeps it
        // to one question per value: three rows pointing at a lost '07' are asked about once.
        const Rows o = g_.query(
            QStringLiteral(
                "SELECT DISTINCT C.%1 AS V FROM %2 C WHERE C.%1 IS NOT NULL AND NOT EXISTS "
                "(SELECT 1 FROM %3 P WHERE P.%4 = C.%1) ORDER BY 1")
                .arg(ref, child, parent, key));
        for (int i = 0; i < o.count(); ++i)
            orphans << o.value(i, QStringLiteral("V"));
        const Rows k
            = g_.query(QStringLiteral("SELECT %1 AS V FROM %2 ORDER BY 1").arg(key, parent));
        // The two lists are filled in step, so the position chosen among the texts also finds the
        // key. The key keeps its own type for binding in the update.
        for (int i = 0; i < k.count(); ++i) {
            keys << k.value(i, QStringLiteral("V"));
            keyTexts << keys.last().toString();
        }
    } catch (const SqlFailure &e) {
        g_.ui().ShowStatus(e.message(), 0);
        return false;
    }
    // With no parent row there is nothing to point the orphans at, so no question is asked.
    if (keys.isEmpty())
        return false;
    bool changed = false;
    for (const QVariant &orphan : std::as_const(orphans)) {
        const int pick
            = g_.ui().AskChoice(QStringLiteral("Database ilişkisi bozulan kayıtları düzeltme formu")
                                    + QStringLiteral(" : ") + childTable + QLatin1Char('.')
                                    + childRefColumn + QStringLiteral(" = ") + orphan.toString(),
                                keyTexts);
        // An answer outside the list leaves the rows of this value as they are and goes on to the
        // next value.
        if (pick < 0 || pick >= keys.size())
            continue;
        try {
            // Each value is updated on its own: a failure is reported, and the updates before and
            // after it still stand.
            g_.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(child, ref),
                    {keys.at(pick), orphan});
            changed = true;
        } catch (const SqlFailure &e) {
            g_.ReportError(e.message());
        }
    }
    return changed;
}

// Returns true only when the key is found in the database, already there or just made. A missing
// table or an SQL failure gives false, so a caller that marks its step on true tries again later.
bool SchemaMaintenance::AddForeignKey(const QString &table, const ForeignKeyDef &fk)
{
    const Dialect d = g_.dialect();
    // Asks by the two table names and not by columns, so a key already joining the pair is enough
    // to leave the table alone.
    auto keyThere = [&] {
        return g_.value(d.foreignKeyCountSql(), {table, fk.refTable}).toLongLong() > 0;
    };
    try {
        if (!objectExists(table) || !objectExists(fk.refTable))
            return false;
        if (keyThere())
            return true;
        // The referenced columns must be unique for a key to point at them: a table of
        // an older database made without its primary key gets a unique index.
        if (!g_.value(d.primaryKeyExistsSql(), {fk.refTable}).isValid()) {
            QStringList cols;
            for (const QString &c : fk.refColumns)
                cols << SchemaRegistry::ident(c);
            // Columns A and B of table T give UX_T_A_B. Duplicate values in the referenced columns
            // make this fail, and the whole call then ends in the catch below with false.
            g_.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_%1_%2 ON %3 (%4)")
                        .arg(fk.refTable, fk.refColumns.join(QLatin1Char('_')),
                             SchemaRegistry::ident(fk.refTable), cols.join(QStringLiteral(", "))));
        }
        // Columns are paired by position, the first with the first, and the shorter list sets the
        // number of pairs.
        QStringList joins;
        for (int i = 0; i < fk.columns.size() && i < fk.refColumns.size(); ++i)
            joins << QStringLiteral("R.%1 = T.%2")
                         .arg(SchemaRegistry::ident(fk.refColumns[i]),
                              SchemaRegistry::ident(fk.columns[i]));
        // Counted before the key is made, because the count decides how it is added. The
        // definition must hold at least one column, as the first one is tested for NULL.
        const qint64 pointingNowhere
            = g_.value(QStringLiteral(
                           "SELECT COUNT(*) FROM %1 T WHERE T.%2 IS NOT NULL AND NOT EXISTS "
                           "(SELECT 1 FROM %3 R WHERE %4)")
                           .arg(SchemaRegistry::ident(table),
                                SchemaRegistry::ident(fk.columns.first()),
                                SchemaRegistry::ident(fk.refTable),
                                joins.join(QStringLiteral(" AND "))))
                  .toLongLong();
        // With no orphans the plain statement is enough. With orphans the dialect's clause for old
        // rows is appended, so that they do not block the new key.
        if (d.addsKeysToTables()) {
            g_.exec(QStringLiteral("ALTER TABLE %1 ADD ").arg(SchemaRegistry::ident(table))
                    + SchemaRegistry::foreignKeySql(fk)
                    + (pointingNowhere > 0 ? d.foreignKeyOverOldRows() : QString()));
        } else {
            rebuildWithForeignKey(table, fk);
        }
        if (pointingNowhere > 0)
            g_.ui().ShowStatus(
                QStringLiteral("%1: %2 satırın bağlı olduğu kayıt yok; satırlar korundu.")
                    .arg(table)
                    .arg(pointingNowhere),
                0);
        // Looks the key up again instead of taking the statements' success as proof.
        return keyThere();
    } catch (const SqlFailure &e) {
        g_.ui().ShowStatus(QStringLiteral("İlişki Yaratılamadı.") + e.message(), 0);
        return false;
    }
}

// Makes a copy of the table whose definition carries the key, fills it, and puts it in the place
// of the old one. Failures are thrown to AddForeignKey, which shows them.
void SchemaMaintenance::rebuildWithForeignKey(const QString &table, const ForeignKeyDef &fk)
{
    const Dialect d = g_.dialect();
    const QString create = g_.value(d.tableDefinitionSql(), {table}).toString();
    // The last closing bracket ends the column list, and the key goes in just before it. When no
    // definition is found the text is empty, both positions are -1, and the call stops before
    // anything is changed.
    const int close = create.lastIndexOf(QLatin1Char(')'));
    const int open = create.indexOf(QLatin1Char('('));
    if (close < 0 || open < 0)
        throw SqlFailure(QStringLiteral("Tablo tanımı okunamadı: ") + table, QString());
    // The table as it is, with every column it has, under a new name and with the key.
    const QString building = table + QStringLiteral("_YENI");
    // From "CREATE TABLE A (X INT, Y INT)" the part "(X INT, Y INT" is taken; a comma, the key
    // clause and a new closing bracket complete it.
    const QString createNew = QStringLiteral("CREATE TABLE ") + SchemaRegistry::ident(building)
        + QLatin1Char(' ') + create.mid(open, close - open) + QStringLiteral(", ")
        + SchemaRegistry::foreignKeySql(fk) + QLatin1Char(')');
    // Read now because dropping the table takes its indexes and triggers with it, and their SQL
    // could not be read afterwards.
    QStringList dependents;
    const Rows dep = g_.query(d.tableDependentsSql(), {table});
    for (int i = 0; i < dep.count(); ++i)
        dependents << dep.value(i, QStringLiteral("sql")).toString();
    QVariant sequence;
    try {
        sequence = g_.value(d.tableSequenceSql(), {table});
    } catch (const SqlFailure &) {
        // no table numbers its rows yet
    }
    // The pragmas take effect only outside a transaction; they are put back whatever
    // happens below.
    for (const QString &p : d.rebuildBegin())
        g_.exec(p);
    // Declared before tx and therefore destroyed after it: on leaving the method, by return or by
    // exception, the transaction object goes first and these statements run after it.
    struct Restore
    {
        Gateway &g;
        QStringList statements;
        ~Restore()
        {
            for (const QString &p : statements) {
                // An exception leaving a destructor would end the program, so each failure stops
                // here and the remaining statements still run.
                try {
                    g.exec(p);
                } catch (const SqlFailure &) {
                }
            }
        }
    } restore {g_, d.rebuildEnd()};
    Transaction tx(g_);
    // A leftover table of this name would make the CREATE below fail.
    g_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + SchemaRegistry::ident(building));
    g_.exec(createNew);
    // No column list is needed, as the new table was made from the old definition and has the same
    // columns in the same order.
    g_.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                .arg(SchemaRegistry::ident(building), SchemaRegistry::ident(table)));
    // The old table has to go before the rename, since its name must be free.
    g_.exec(QStringLiteral("DROP TABLE ") + SchemaRegistry::ident(table));
    g_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                .arg(SchemaRegistry::ident(building), SchemaRegistry::ident(table)));
    // These statements name the original table, so they can run only once the copy bears that
    // name.
    for (const QString &sql : dependents)
        g_.exec(sql);
    // Row numbers once given are not given again (tickets name the lines they carry).
    if (sequence.isValid() && !sequence.isNull())
        g_.exec(d.restoreSequenceSql(), {sequence, table, sequence});
    // Reached only when all the statements above succeeded; until then the old table is not given
    // up for good.
    tx.commit();
}

} // namespace zadu
