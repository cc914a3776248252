/*
 * Keeps the registered tables and views in memory, writes their DDL for a dialect and runs what a
 * database lacks. The registry fills itself on first use; the static builders then turn a
 * definition into SQL text without touching a database. CreateMissingTables() makes missing
 * tables, indexes and views but adds no columns, while ensureTable() also adds the columns an
 * existing table lacks. Both look at the database first through TableExists() and TableColumns(),
 * on the connection that the definition's DbKind selects. The product stamp comes last, because
 * its triggers and its row need their tables in place.
 */
#include "schema.h"
#include "gateway.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace zadu {

namespace {
bool isKeyword(const QString &n)
{
    static const QStringList kw = {QStringLiteral("USER"), QStringLiteral("TABLE"), QStringLiteral("ORDER"),
                                   QStringLiteral("GROUP"), QStringLiteral("KEY"), QStringLiteral("VALUE"),
                                   QStringLiteral("DESC"), QStringLiteral("LIMIT")};
    return kw.contains(n.toUpper());
}
} // namespace

// The pointer leads into this definition's own list and holds only as long as that list is
// unchanged; an unknown name gives nullptr.
const Column *TableDef::column(const QString &n) const
{
    for (const auto &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool TableDef::hasIdentity() const
{
    for (const auto &c : columns)
        if (c.type == ColType::Identity)
            return true;
    return false;
}

SchemaRegistry &SchemaRegistry::instance()
{
    static SchemaRegistry r;
    return r;
}

// Runs inside the initialization of the static in instance(), so the register functions must work
// on the reference they are given; calling instance() from one of them would re-enter that
// initialization, which C++ leaves undefined.
SchemaRegistry::SchemaRegistry()
{
    registerFoundationTables(*this);
    registerPosTables(*this);
    registerReferenceTables(*this);
    registerSuiteTables(*this);
    registerReservationTables(*this);
    registerHotelCodeTables(*this);
    registerPosViews(*this);
}

void SchemaRegistry::add(const TableDef &def)
{
    // Plain indexes are named as the maintenance pass names them ("IX_" + table + "_" +
    // columns), so that the pass finds them instead of making a second one.
    TableDef t = def;
    // Columns A and B of table T give IX_T_A_B, whatever name the definition carried; a unique
    // index keeps its given name.
    for (auto &ix : t.indexes)
        if (!ix.unique)
            ix.name = QStringLiteral("IX_") + t.name + QLatin1Char('_') + ix.columns.join(QLatin1Char('_'));
    // A second registration with the same name and database replaces the first in its place, so
    // the order of the list is unchanged. The same name in the other database is a separate entry.
    for (auto &old : tables_)
        if (old.name.compare(t.name, Qt::CaseInsensitive) == 0 && old.db == t.db) {
            old = t;
            return;
        }
    tables_.append(t);
    for (const auto &c : t.columns)
        if (c.type == ColType::DateTime)
            Dialect::registerDateTimeColumn(c.name);
}

// Views are matched by name alone, so unlike a table, a view cannot be registered once for each
// database.
void SchemaRegistry::addView(const ViewDef &v)
{
    for (auto &old : views_)
        if (old.name.compare(v.name, Qt::CaseInsensitive) == 0) {
            old = v;
            return;
        }
    views_.append(v);
}

// Gives the first match in registration order, whichever database it belongs to. A later add() may
// move the list's storage, so the pointer should not be kept across one.
const TableDef *SchemaRegistry::table(const QString &name) const
{
    for (const auto &t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ViewDef *SchemaRegistry::view(const QString &name) const
{
    for (const auto &v : views_)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// The definition's select function must be set, as it is called unchecked. The comment is appended
// as it stands and has to bring its own SQL comment marks.
QString SchemaRegistry::createViewSql(const ViewDef &v, const Dialect &d, const QString &comment)
{
    QString sql = QStringLiteral(" CREATE VIEW ") + v.name + QStringLiteral(" AS \n") + v.select(d);
    if (!comment.isEmpty())
        sql += QStringLiteral("\n\n") + comment;
    return sql;
}

// The triggers name each column of the underlying table through NEW, so the view has to show all
// of them under the same names. An unregistered table or one without a primary key gives no
// triggers, since the row to change could not be found.
QStringList SchemaRegistry::viewTriggerSql(const ViewDef &v, const Dialect &d)
{
    // An engine that writes through a simple one-table view by itself needs no triggers.
    if (d.writesThroughViews() || v.writableOver.isEmpty())
        return {};
    const TableDef *t = instance().table(v.writableOver);
    if (!t || t->primaryKey.isEmpty())
        return {};
    QStringList cols, news, sets, keys;
    for (const auto &c : t->columns) {
        cols << ident(c.name);
        news << QStringLiteral("NEW.") + ident(c.name);
        sets << ident(c.name) + QStringLiteral(" = NEW.") + ident(c.name);
    }
    // The row is found by its OLD key while SET writes the NEW one, so an update that changes the
    // key still reaches the right row. Two key columns K1 and K2 give "K1 = OLD.K1 AND K2 =
    // OLD.K2".
    for (const auto &k : t->primaryKey)
        keys << ident(k) + QStringLiteral(" = OLD.") + ident(k);
    const QString table = ident(t->name);
    const QString where = keys.join(QStringLiteral(" AND "));
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_INS INSTEAD OF INSERT ON %1 BEGIN INSERT INTO %2 (%3) "
                           "VALUES (%4); END")
                .arg(v.name, table, cols.join(QStringLiteral(", ")), news.join(QStringLiteral(", "))),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_UPD INSTEAD OF UPDATE ON %1 BEGIN UPDATE %2 SET %3 "
                           "WHERE %4; END")
                .arg(v.name, table, sets.join(QStringLiteral(", ")), where),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_DEL INSTEAD OF DELETE ON %1 BEGIN DELETE FROM %2 "
                           "WHERE %3; END")
                .arg(v.name, table, where)};
}

// Other names stay unquoted and follow the engine's case folding; a keyword is put in upper case
// first because quoting fixes its case.
QString SchemaRegistry::ident(const QString &name)
{
    return isKeyword(name) ? Dialect::q(name.toUpper()) : name;
}

QString SchemaRegistry::columnType(const Column &c, const Dialect &d)
{
    switch (c.type) {
    case ColType::Int:
        return QStringLiteral("INTEGER");
    case ColType::BigInt:
        return QStringLiteral("BIGINT");
    case ColType::Identity:
        return d.identityType();
    case ColType::Text:
        // Size 15 gives VARCHAR(15); a size left at 0 gives VARCHAR(50).
        return QStringLiteral("VARCHAR(%1)").arg(c.size > 0 ? c.size : 50);
    case ColType::Memo:
        return QStringLiteral("TEXT");
    case ColType::Float:
        return d.floatType();
    case ColType::DateTime:
        return d.dateTimeType();
    case ColType::Bit:
        return QStringLiteral("SMALLINT");
    case ColType::Blob:
        return d.blobType();
    case ColType::SmallInt:
        return QStringLiteral("SMALLINT");
    case ColType::TinyInt:
        // The range check travels with the type, so it is also written when the column is added by
        // ALTER TABLE.
        return QStringLiteral("SMALLINT CHECK (%1 BETWEEN 0 AND 255)").arg(ident(c.name));
    }
    return QStringLiteral("TEXT");
}

// The default is pasted in as SQL, so a text default carries its own quotes: TUR becomes "TUR
// VARCHAR(10) DEFAULT 'SATIS'".
QString SchemaRegistry::columnSql(const Column &c, const Dialect &d)
{
    QString s = ident(c.name) + QLatin1Char(' ') + columnType(c, d);
    if (!c.defaultSql.isEmpty())
        s += QStringLiteral(" DEFAULT ") + c.defaultSql;
    if (c.notNull)
        s += QStringLiteral(" NOT NULL");
    return s;
}

QString SchemaRegistry::createTableSql(const TableDef &t, const Dialect &d)
{
    QStringList parts;
    QString identity;
    for (const auto &c : t.columns) {
        QString s = columnSql(c, d);
        if (c.type == ColType::Identity) {
            identity = c.name;
            // When the dialect's identity type does not already make the column the key, the
            // clause is added here.
            if (!d.identityIsKey())
                s += QStringLiteral(" PRIMARY KEY");
        }
        parts << s;
    }
    // SQLite numbers rows only through the INTEGER PRIMARY KEY, so an identity column is
    // the primary key on both engines; a different declared key (GARSON.GKODU,
    // USER.KODU) is then kept unique instead.
    const bool keyIsIdentity = t.primaryKey.size() == 1 && t.primaryKey.first().compare(identity, Qt::CaseInsensitive) == 0;
    // ADSSATIR has its identity COUNTER as key and gets no further clause; ADISYON has no identity
    // column and gets "PRIMARY KEY (FISCOUNTER)".
    if (!t.primaryKey.isEmpty() && !keyIsIdentity) {
        QStringList k;
        for (const auto &n : t.primaryKey)
            k << ident(n);
        parts << (identity.isEmpty() ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE ("))
                + k.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Foreign keys are written into CREATE TABLE because SQLite has no ALTER TABLE form that adds
    // one.
    for (const ForeignKeyDef &fk : t.foreignKeys)
        parts << foreignKeySql(fk);
    return QStringLiteral("CREATE TABLE ") + ident(t.name) + QStringLiteral(" (") + parts.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

// Columns pair up by position, so both lists must have the same length and order.
QString SchemaRegistry::foreignKeySql(const ForeignKeyDef &fk)
{
    QStringList cols, refs;
    for (const QString &c : fk.columns)
        cols << ident(c);
    for (const QString &c : fk.refColumns)
        refs << ident(c);
    return QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
        .arg(fk.name, cols.join(QStringLiteral(", ")), ident(fk.refTable),
             refs.join(QStringLiteral(", ")));
}

// IF NOT EXISTS goes by the index name alone: an index of that name over other columns is left as
// it is.
QStringList SchemaRegistry::createIndexSql(const TableDef &t, const Dialect &)
{
    QStringList out;
    for (const auto &ix : t.indexes) {
        QStringList cols;
        for (const auto &n : ix.columns)
            cols << ident(n);
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, ident(t.name),
                        cols.join(QStringLiteral(", ")));
    }
    return out;
}

// A failed lookup also answers false, so a caller that then creates the table meets the database's
// error there. CreateMissingTables() asks it about views too.
bool TableExists(Gateway &g, const QString &table, DbKind db)
{
    const Conn c = db == DbKind::Main ? Conn::Main : Conn::Setup;
    try {
        return g.value(g.dialect().tableExistsSql(), {table}, c).isValid();
    } catch (const SqlFailure &) {
        return false;
    }
}

// Names come back in upper case, so callers compare with toUpper(). An empty list can mean a
// missing table or a failed lookup.
QStringList TableColumns(Gateway &g, const QString &table, DbKind db)
{
    const Conn c = db == DbKind::Main ? Conn::Main : Conn::Setup;
    QStringList cols;
    try {
        const Dialect d = g.dialect();
        Rows r = g.query(d.columnsSql(), {table}, c);
        // The name is tried as given first, then in upper case, for an engine whose lookup
        // distinguishes the two.
        if (d.columnLookupIsCaseSensitive() && r.isEmpty())
            r = g.query(d.columnsSql(), {table.toUpper()}, c);
        for (r.first(); !r.eof(); r.next())
            cols << r.value(0).toString().toUpper();
    } catch (const SqlFailure &) {
    }
    return cols;
}

int ensureTable(Gateway &g, const QString &table)
{
    const TableDef *t = SchemaRegistry::instance().table(table);
    if (!t)
        throw SqlFailure(QStringLiteral("Tablo tanımı yok: ") + table, QString());
    const Dialect d = g.dialect();
    const Conn c = t->db == DbKind::Main ? Conn::Main : Conn::Setup;
    int ran = 0;
    if (!TableExists(g, t->name, t->db)) {
        g.exec(SchemaRegistry::createTableSql(*t, d), {}, c);
        ++ran;
        // A new table counts one statement plus one for each index, so ADISYON with its three
        // indexes returns 4.
        for (const QString &ix : SchemaRegistry::createIndexSql(*t, d)) {
            g.exec(ix, {}, c);
            ++ran;
        }
        return ran;
    }
    const QStringList have = TableColumns(g, t->name, t->db);
    // Taken by value: the changes below fit the column to ALTER TABLE and must not reach the
    // registry.
    for (Column col : t->columns) {
        if (have.contains(col.name.toUpper()))
            continue;
        if (col.type == ColType::Identity)
            col.type = ColType::Int;
        // KODU of REZGRUP, NOT NULL without a default, would be added as nullable; VERSIYON is
        // added with its DEFAULT 0.
        if (col.defaultSql.isEmpty())
            col.notNull = false;
        g.exec(QStringLiteral("ALTER TABLE ") + SchemaRegistry::ident(t->name)
                   + QStringLiteral(" ADD ") + SchemaRegistry::columnSql(col, d),
               {}, c);
        ++ran;
    }
    return ran;
}

bool CreateMissingTables(Gateway &g, QString *error)
{
    const Dialect d = g.dialect();
    try {
        // Follows registration order, so a table that a foreign key points at must be registered
        // before the one holding the key, as ADISYON is before ADSSATIR.
        for (const auto &t : SchemaRegistry::instance().tables()) {
            const Conn c = t.db == DbKind::Main ? Conn::Main : Conn::Setup;
            if (!TableExists(g, t.name, t.db))
                g.exec(SchemaRegistry::createTableSql(t, d), {}, c);
            // An index on a column an older table lacks waits for the maintenance pass.
            const QStringList have = TableColumns(g, t.name, t.db);
            for (const auto &ix : t.indexes) {
                bool complete = true;
                for (const QString &col : ix.columns)
                    complete = complete && have.contains(col.toUpper());
                if (!complete)
                    continue;
                // A copy holding just this index lets createIndexSql() write the one statement
                // whose columns are all present.
                TableDef one = t;
                one.indexes = {ix};
                for (const QString &sql : SchemaRegistry::createIndexSql(one, d))
                    g.exec(sql, {}, c);
            }
        }
        // A view over an older table that still lacks columns cannot be made yet; the
        // maintenance pass adds the columns and makes it then.
        for (const auto &v : SchemaRegistry::instance().views()) {
            const Conn c = v.db == DbKind::Main ? Conn::Main : Conn::Setup;
            // A failure here skips only this view, while a failing table or index statement ends
            // the whole pass through the outer handler.
            try {
                if (!TableExists(g, v.name, v.db))
                    g.exec(SchemaRegistry::createViewSql(v, d), {}, c);
                // Outside the existence test, so a view that is already there still gets triggers
                // it lacks.
                for (const QString &tr : SchemaRegistry::viewTriggerSql(v, d))
                    g.exec(tr, {}, c);
            } catch (const SqlFailure &) {
            }
        }
    } catch (const SqlFailure &e) {
        if (error)
            *error = e.message() + QLatin1Char(' ') + e.statement();
        return false;
    }
    // The result is not passed on: a refused stamp shows on the status line, yet the tables are
    // there and the pass succeeds.
    EnsureProductStamp(g);
    return true;
}

namespace {
// The name is written into the trigger bodies, and existing triggers are not rewritten, so
// changing it here would leave them advancing the old row.
const char *const kProductStampRow = "STOKDEGISIM";
} // namespace

QString productStampSelect()
{
    return QStringLiteral("(SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = '%1')")
        .arg(QLatin1String(kProductStampRow));
}

bool EnsureProductStamp(Gateway &g)
{
    const Dialect d = g.dialect();
    // A NULL counter becomes 1 and 7 becomes 8. While the row is missing the update matches
    // nothing, so the triggers can exist before it.
    const QString body = QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 0) + 1 "
                                        "WHERE TABLENAME = '%1'")
                             .arg(QLatin1String(kProductStampRow));
    const QStringList events {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                              QStringLiteral("DELETE")};
    try {
        for (const char *table : {"STOK", "UFIYAT"}) {
            const QString name = QLatin1String(table) + QStringLiteral("_DEGISIM");
            // The statements make the triggers in event order: the last one made
            // stands for all of them.
            const QString last = d.oneEventPerTrigger() ? name + QStringLiteral("_DELETE") : name;
            if (g.value(d.triggerExistsSql(), {last}).isValid())
                continue;
            for (const QString &sql :
                 d.createTriggerSql(name, events, QLatin1String(table), body, QString()))
                g.exec(sql);
        }
        // An existing row keeps its number, because resetting it to 1 would bring back values the
        // stamp has already had.
        g.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('%1', 1) "
                              "ON CONFLICT (TABLENAME) DO NOTHING")
                   .arg(QLatin1String(kProductStampRow)));
    } catch (const SqlFailure &e) {
        g.ui().ShowStatus(e.message(), 0);
        return false;
    }
    return true;
}

} // namespace zadu
