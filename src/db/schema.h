#pragma once

// The schema registry: every table the terminal creates, reads or writes, with its
// columns in logical types. DDL for each engine is generated from it, so a database
// created by the terminal has its final layout at once.

#include "dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

enum class ColType {
    Int,      // int
    BigInt,   // bigint
    Identity, // int identity (auto numbered)
    Text,     // nvarchar(size)
    Memo,     // long text
    Float,    // float / money
    DateTime, // datetime
    Bit,      // bit: SMALLINT 0/1 on both engines
    Blob,
    SmallInt, // smallint
    TinyInt,  // tinyint: SMALLINT limited to 0..255, as the original engine refuses more
};

struct Column
{
    QString name;
    ColType type = ColType::Text;
    int size = 0;
    QString defaultSql; // literal SQL default, e.g. "0"
    bool notNull = false;
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
};

enum class DbKind { Main, Setup };

// A foreign key: rows of the table point at an existing row of refTable. No cascade:
// whoever deletes the referenced row deletes the rows pointing at it first.
struct ForeignKeyDef
{
    QString name;
    QStringList columns;
    QString refTable;
    QStringList refColumns;
};

struct TableDef
{
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<IndexDef> indexes;
    DbKind db = DbKind::Main;
    QList<ForeignKeyDef> foreignKeys;

    const Column *column(const QString &name) const;
    bool hasIdentity() const;
};

struct ViewDef
{
    QString name;
    // The SELECT of the view for the given engine.
    QString (*select)(const Dialect &d) = nullptr;
    DbKind db = DbKind::Main;
    // The journal version of the view (CreateViewOnce key: name + " " + version + " Olusturuldu").
    QString version = QStringLiteral("1");
    // SQLite cannot write through a view; when set, INSTEAD OF triggers pass inserts,
    // updates and deletes on the view to this table (keyed by its primary key).
    QString writableOver;
};

class SchemaRegistry
{
public:
    static SchemaRegistry &instance();

    void add(const TableDef &t);
    void addView(const ViewDef &v);
    const TableDef *table(const QString &name) const;
    const ViewDef *view(const QString &name) const;
    const QList<TableDef> &tables() const { return tables_; }
    const QList<ViewDef> &views() const { return views_; }

    static QString columnType(const Column &c, const Dialect &d);
    static QString columnSql(const Column &c, const Dialect &d);
    static QString createTableSql(const TableDef &t, const Dialect &d);
    static QStringList createIndexSql(const TableDef &t, const Dialect &d);
    // "CONSTRAINT name FOREIGN KEY (...) REFERENCES table (...)", as written in a
    // CREATE TABLE or an ALTER TABLE ... ADD.
    static QString foreignKeySql(const ForeignKeyDef &fk);
    // CREATE VIEW for a registered view, and (SQLite, writable views) its triggers.
    static QString createViewSql(const ViewDef &v, const Dialect &d, const QString &comment = QString());
    static QStringList viewTriggerSql(const ViewDef &v, const Dialect &d);
    // Identifier as written in DDL and statements: quoted when it is a keyword.
    static QString ident(const QString &name);

private:
    SchemaRegistry();
    QList<TableDef> tables_;
    QList<ViewDef> views_;
};

// Registers the tables of the database foundation (settings, counters, program date,
// LOG). Other groups of tables register themselves from their own files; all are
// called once by the registry's constructor.
void registerFoundationTables(SchemaRegistry &r);
void registerPosTables(SchemaRegistry &r);
void registerReferenceTables(SchemaRegistry &r);
void registerSuiteTables(SchemaRegistry &r);
void registerPosViews(SchemaRegistry &r);
void registerReservationTables(SchemaRegistry &r);
void registerHotelCodeTables(SchemaRegistry &r);

// Columns of a check header (ADISYON, FISARSIV) and of a check line (ADSSATIR,
// FSSTRARV, ADSIADE): the archive and return tables are twins of the working ones.
QList<Column> checkHeaderColumns();
QList<Column> checkLineColumns();
// The key from ADSSATIR.FISCOUNTER to ADISYON (the working lines only; the archive and
// return tables keep rows whose check is gone).
ForeignKeyDef checkLineForeignKey();

// Creates every registered table, index and view that the database lacks (both databases).
// Returns false and fills error when a statement fails.
bool CreateMissingTables(Gateway &g, QString *error = nullptr);

// The product change stamp: the SAYACLAR row "STOKDEGISIM", advanced by triggers on
// STOK and UFIYAT with every insert, change and removal, whoever writes the rows (this
// program on any terminal, the suite, a script). The row is made only after the
// triggers exist, so a stamp read as NULL means "no stamp": nothing may be kept
// against it. The stamp only grows; it never returns to a value it had.
// productStampSelect() is the scalar sub-select reading it, for a caller's statement.
QString productStampSelect();
// Creates the triggers that are missing, then the row. False (the database refused;
// the cause is on the status line) leaves the stamp as it was.
bool EnsureProductStamp(Gateway &g);
bool TableExists(Gateway &g, const QString &table, DbKind db = DbKind::Main);
// Brings one registered table to its registered layout: creates it with its indexes
// when it is missing, otherwise adds the columns it lacks (written for the engine by
// its dialect; a column added later carries no NOT NULL without a default, and an
// identity column becomes a plain integer, as neither engine can add those to rows
// that exist). Returns the number of DDL statements run: 0 when the table was
// complete. Throws SqlFailure when a statement fails; an unregistered name is a
// caller's mistake and throws as well.
int ensureTable(Gateway &g, const QString &table);
QStringList TableColumns(Gateway &g, const QString &table, DbKind db = DbKind::Main);

} // namespace zadu
