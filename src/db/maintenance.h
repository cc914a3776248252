#pragma once

// Schema maintenance: one-time schema steps journalled in CONFIG (program "ZADU"),
// database creation, the setup database, and the terminal's own maintenance pass.
//
// A journal key reading "0" (the default on first read) means the step is still to
// do, "1" that it was done, by any terminal. Every step is written so that a second
// run, on this or another terminal, fails harmlessly or changes nothing.
//
// Both engines run every operation. What SQLite cannot do (change a column's type,
// add a key or a foreign key to an existing table) is a journalled no-op there; a
// database created by the terminal already has its final layout from the registry.

#include "gateway.h"
#include "schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace zadu {

class TDDSet;

class SchemaMaintenance
{
public:
    explicit SchemaMaintenance(Gateway &g);

    // ---- the journalled operations ---------------------------------------------------
    void CreateViewOnce(const QString &version, const QString &name, const QString &selectText,
                        bool dropFirst = false, bool quiet = false);
    // body and events are written for the engine at hand: on PostgreSQL body is the
    // PL/pgSQL of the trigger function, on SQLite the statements between BEGIN and END.
    // events: "INSERT", "UPDATE", "DELETE", joined by "," or " OR ".
    void CreateTriggerOnce(const QString &version, const QString &namePart, const QString &table,
                           const QString &body, const QString &events);
    void RunOnce(const QString &version, const QString &name, const QString &statement);
    // type in the suite's notation (INT, NVARCHAR(50), BIT, FLOAT, DATETIME, ...).
    void AlterColumnOnce(const QString &table, const QString &column, const QString &type);
    void AddColumnOnce(const QString &table, const QString &column, const QString &type);
    // Creates a registered table (key and columns from the registry) when missing.
    void CreateTableOnce(const QString &table);
    void CreateTableOnce(const QString &table, const QString &keyColumn, const QList<Column> &columns);
    void CreateIndexOnce(const QString &table, const QStringList &columns);
    // The keys of both tables, the index "IXF_" + child on the reference column and the
    // foreign key. When the foreign key cannot be made: "İlişki Yaratılamadı." + the
    // message; for the reference tables (PANTIPI, DOVIZ, ODATIP, ACENTA, DEPART,
    // REZMARKET) every reference without a parent is offered for repair (a pick list of
    // the parent's keys through the Ui; the child rows get the chosen value) and the key
    // is tried once more ("İlişki Tekrar Yaratılamadı." + the message when it fails
    // again). An engine that cannot add keys to a table gets the index only.
    void EnsureKeysAndRelation(const QString &parentTable, const QString &parentKey, const QString &childTable,
                               const QString &childKey, const QString &childRefColumn);
    // Every start: the column OTEL.GUNSONUALINIYOR (the hotel's day end runs) that the
    // opening of a check reads, added to an OTEL table that lacks it.
    void EnsureDayEndColumn();
    // Adds the foreign key to an existing table (a table made without it by an earlier
    // version). Rows that exist already and point nowhere are kept and counted on the
    // status line; every row written afterwards is checked. SQLite builds the table
    // again with the key (every column, index, trigger and the row numbering kept).
    // True when the key is there afterwards; a failure is on the status line.
    bool AddForeignKey(const QString &table, const ForeignKeyDef &fk);
    // The journalled steps every write to a shared check relies on (the check version,
    // the key from the lines to their check); run by RunPosMaintenance on every start.
    void RunSharedCheckSteps();
    // The product tables' columns and the one price per product and department; run
    // by RunPosMaintenance on every start.
    void RunProductSteps();
    // True (and the key set to "1") when the key name + " " + version read "0": the
    // caller then runs the step.
    bool StepOnce(const QString &section, const QString &version, const QString &name);
    void AddMissingColumns(TDDSet &ds);
    void CreateTableFromFields(TDDSet &ds);
    // Runs a script file batch by batch; a batch ends at a line beginning with "GO".
    // Text after the last "GO" line is not executed. False when a batch failed.
    bool RunScript(const QString &file, Conn c = Conn::Main, bool showErrors = false);
    bool RunScriptText(const QString &text, Conn c = Conn::Main, bool showErrors = false);
    // The same, telling onError of every failed batch: its text, the line of the file
    // its "GO" stands on (counted from 1) and the database's message.
    using ScriptError
        = std::function<void(const QString &batch, int goLine, const QString &message)>;
    bool RunScriptText(const QString &text, Conn c, bool showErrors, const ScriptError &onError);
    bool CreateDatabase(const QString &name = QString());
    void EnsureSetupDatabase();

    // ---- the terminal's maintenance pass -----------------------------------------------
    // Runs when the main screen opens, once per database (journal key "Tablo ve View
    // Guncelleme Yapildi 6"). waiterPasswords: code -> plain password for the starter
    // waiters; none is built in, so a waiter without one gets no password.
    void RunPosMaintenance(const QHash<QString, QString> &waiterPasswords = {});
    // The menu item "Adisyon Tablo ve View Düzelt": forgets every "Guncelleme" step and
    // runs the pass again.
    void AdisyonTabloVeViewDuzelt();
    // Makes sure the screen and menu definition tables exist (start-up).
    void EnsureScreenTables();

    // Journal keys ("section|key") whose step ran during this object's life (tests and
    // the status line read them).
    QStringList stepsRun;

    // Type of the suite's notation as a column of the registry (size for text).
    static Column columnFromSuiteType(const QString &name, const QString &type);

private:
    bool done(const QString &section, const QString &key);
    void markDone(const QString &section, const QString &key, bool ran = true);
    // Runs a schema statement; errors go to the status line, or are reported when the
    // terminal switch says so. True on success.
    bool runSchema(const QString &sql, bool index = false, Conn c = Conn::Main);
    // SQLite: the table built again with the foreign key, inside one transaction.
    void rebuildWithForeignKey(const QString &table, const ForeignKeyDef &fk);
    bool objectExists(const QString &name, Conn c = Conn::Main);
    bool addForeignKey(const QString &sql, QString *error);
    // Child references without a parent, each offered for a parent key; true when at
    // least one was changed.
    bool repairOrphans(const QString &parentTable, const QString &parentKey,
                       const QString &childTable, const QString &childRefColumn);
    bool viewExists(const QString &name);
    void addColumn(const QString &table, const QString &column, const QString &type);
    void alterColumn(const QString &table, const QString &column, const QString &type);
    void dropColumn(const QString &table, const QString &column);
    void createRegisteredView(const QString &name, bool dropFirst, bool resetKey = false);
    void recreateMissingViews();
    void starterData(const QHash<QString, QString> &waiterPasswords);
    // step(section, key): true when the pass's own step is still to do; markDone afterwards.
    bool stepTodo(const QString &section, const QString &key);

    Gateway &g_;
};

// Entry points for start-up, the main screen and its menu.
void RunPosSchemaMaintenance(Gateway &g);
void AdisyonTabloVeViewDuzelt(Gateway &g);
void EnsureSetupDatabase(Gateway &g);
void EnsureScreenTables(Gateway &g);
void EnsureDayEndColumn(Gateway &g);

} // namespace zadu
