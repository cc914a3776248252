/*
 * Brings database schemas up to date in steps that a settings journal keeps from running twice. A
 * journalled method builds a key from the object's name, in several cases with a version, leaves
 * if done() says so, does its work through runSchema() or a helper, and then calls markDone().
 * runSchema() reports a failed statement and returns false instead of throwing, so the steps after
 * it still run. Definitions come from SchemaRegistry and engine differences from the gateway's
 * Dialect. The later methods reuse these pieces to build tables from a dataset, run scripts and
 * create the company and setup databases.
 */
#include "maintenance.h"
#include "ddset.h"
#include "secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace zadu {

namespace {
const QString kProgram = QStringLiteral("ZADU");
// Part of the stored journal: with another section text, the steps recorded under it would look
// undone and run again.
const QString kGuncelleme = QStringLiteral("Guncelleme");
const QString kPassKey = QStringLiteral("Tablo ve View Guncelleme Yapildi 6");

// Statements of one batch for SQLite, which runs one statement per call. A trigger
// body keeps its inner semicolons up to its END.
QStringList splitStatements(const QString &batch)
{
    QStringList out;
    QString cur;
    // Tell whether the scan is inside '...' or "...". A doubled quote as in 'it''s' flips the flag
    // twice and so leaves it right.
    bool single = false, dbl = false;
    for (int i = 0; i < batch.size(); ++i) {
        const QChar c = batch.at(i);
        if (!dbl && c == QLatin1Char('\''))
            single = !single;
        else if (!single && c == QLatin1Char('"'))
            dbl = !dbl;
        // A remark is dropped up to its line end, so an apostrophe or semicolon in it has no
        // effect. The newline added keeps the words on both sides apart; the loop's own ++i steps
        // over the original one.
        if (!single && !dbl && c == QLatin1Char('-') && i + 1 < batch.size() && batch.at(i + 1) == QLatin1Char('-')) {
            while (i < batch.size() && batch.at(i) != QLatin1Char('\n'))
                ++i;
            cur += QLatin1Char('\n');
            continue;
        }
        if (!single && !dbl && c == QLatin1Char(';')) {
            const QString upper = cur.trimmed().toUpper();
            // For "CREATE TRIGGER t ... BEGIN DELETE FROM a; END;" the first semicolon finds a
            // text ending in "a" and is kept, the second finds "END" and closes the statement.
            if (upper.contains(QLatin1String("CREATE TRIGGER")) && !upper.endsWith(QLatin1String("END"))) {
                cur += c;
                continue;
            }
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}
} // namespace

SchemaMaintenance::SchemaMaintenance(Gateway &g)
    : g_(g)
{
}

// ---- journal ----------------------------------------------------------------------------

bool SchemaMaintenance::done(const QString &section, const QString &key)
{
    // A key that was never written reads as "0", and only "1" counts as done, so writing "0" opens
    // a step again.
    return g_.ReadSetting(section, key, QStringLiteral("0"), kProgram) == QLatin1String("1");
}

void SchemaMaintenance::markDone(const QString &section, const QString &key, bool ran)
{
    g_.WriteSetting(section, key, QStringLiteral("1"), kProgram);
    if (ran)
        stepsRun << section + QLatin1Char('|') + key;
}

bool SchemaMaintenance::stepTodo(const QString &section, const QString &key)
{
    return !done(section, key);
}

bool SchemaMaintenance::StepOnce(const QString &section, const QString &version, const QString &name)
{
    // The key is set before the caller does the work that a true result allows, so a step that
    // fails afterwards is not offered again under this version.
    const QString key = name + QLatin1Char(' ') + version;
    if (done(section, key))
        return false;
    markDone(section, key);
    return true;
}

// ---- running schema statements ------------------------------------------------------------

bool SchemaMaintenance::runSchema(const QString &sql, bool index, Conn c)
{
    // Turns an exception into false. A terminal setting, one for indexes and one for other
    // statements, decides whether the failure is reported together with its SQL or only shown on
    // the status line.
    try {
        g_.exec(sql, {}, c);
        return true;
    } catch (const SqlFailure &e) {
        const QString key = index ? QStringLiteral("Index Olusturma Hata Mesajlarini Uyar ")
                                  : QStringLiteral("Teknik Hata Mesajlarini Uyar");
        if (g_.ReadTerminalSetting(QStringLiteral("Database Islemleri"), key, QStringLiteral("0"))
            == QLatin1String("1"))
            g_.ReportError(e.message() + QLatin1Char(' ') + sql);
        else
            g_.ui().ShowStatus(e.message(), 0);
        return false;
    }
}

bool SchemaMaintenance::objectExists(const QString &name, Conn c)
{
    return TableExists(g_, name, c == Conn::Main ? DbKind::Main : DbKind::Setup);
}

bool SchemaMaintenance::viewExists(const QString &name)
{
    try {
        return g_.value(g_.dialect().viewExistsSql(), {name})
            .isValid();
    } catch (const SqlFailure &) {
        return false;
    }
}

Column SchemaMaintenance::columnFromSuiteType(const QString &name, const QString &type)
{
    // The second group holds the length: "NVARCHAR(40)" and "char ( 40 )" both give a text column
    // of 40.
    static const QRegularExpression sized(QStringLiteral("^\\s*N?(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    Column c;
    c.name = name.toUpper();
    const QString t = type.trimmed().toUpper();
    if (const auto m = sized.match(t); m.hasMatch()) {
        c.type = ColType::Text;
        c.size = m.captured(2).toInt();
    } else if (t == QLatin1String("INT") || t == QLatin1String("INTEGER")) {
        c.type = ColType::Int;
    } else if (t == QLatin1String("BIGINT")) {
        c.type = ColType::BigInt;
    } else if (t == QLatin1String("SMALLINT")) {
        c.type = ColType::SmallInt;
    } else if (t == QLatin1String("TINYINT")) {
        c.type = ColType::TinyInt;
    } else if (t == QLatin1String("BIT")) {
        c.type = ColType::Bit;
    } else if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL") || t == QLatin1String("MONEY")) {
        c.type = ColType::Float;
    } else if (t == QLatin1String("DATETIME") || t == QLatin1String("SMALLDATETIME")) {
        c.type = ColType::DateTime;
    } else if (t == QLatin1String("TEXT") || t == QLatin1String("NTEXT")) {
        c.type = ColType::Memo;
    } else if (t == QLatin1String("IMAGE")) {
        c.type = ColType::Blob;
    } else {
        c.type = ColType::Text;
        c.size = 50;
    }
    return c;
}

void SchemaMaintenance::addColumn(const QString &table, const QString &column, const QString &type)
{
    const QStringList cols = TableColumns(g_, table);
    // A missing table, or the column already there: nothing to add.
    if (cols.isEmpty() || cols.contains(column.toUpper()))
        return;
    // ALTER TABLE cannot add a column to a view, so a name that belongs to one is left alone.
    if (viewExists(table))
        return;
    const Column c = columnFromSuiteType(column, type);
    runSchema(QStringLiteral("ALTER TABLE ") + SchemaRegistry::ident(table) + QStringLiteral(" ADD ")
              + SchemaRegistry::columnSql(c, g_.dialect()));
}

// Compares the column's catalogue type with the wanted one, then tries a plain ALTER, and only if
// that fails takes the views out of the way and tries again.
void SchemaMaintenance::alterColumn(const QString &table, const QString &column, const QString &type)
{
    // An engine that keeps any value in any column cannot change a declared type: no-op.
    if (!g_.dialect().changesColumnTypes())
        return;
    Column c = columnFromSuiteType(column, type);
    QVariant current;
    try {
        current = g_.value(g_.dialect().columnTypeSql(), {table, column});
    } catch (const SqlFailure &) {
        return;
    }
    // Missing column, or already of that type (a database created from the registry).
    if (!current.isValid() || current.toString() == g_.dialect().catalogTypeName(c))
        return;
    // PostgreSQL has no one-byte integer, so the change asks for a SMALLINT. It follows the
    // comparison above, which uses the type as it was requested.
    if (c.type == ColType::TinyInt)
        c.type = ColType::SmallInt;
    const QString pgType = SchemaRegistry::columnType(c, g_.dialect());
    const QString sql = g_.dialect().alterColumnTypeSql(SchemaRegistry::ident(table),
                                                        SchemaRegistry::ident(column), pgType);
    // The first failure stays silent, because the second attempt below goes through runSchema()
    // and reports its own.
    try {
        g_.exec(sql);
        return;
    } catch (const SqlFailure &) {
    }
    // PostgreSQL will not change a column that a view reads: the terminal's views are
    // set aside, the column changed, and the views made again.
    for (const ViewDef &v : SchemaRegistry::instance().views())
        if (v.db == DbKind::Main)
            runSchema(QStringLiteral("DROP VIEW IF EXISTS ") + v.name
                      + g_.dialect().dropViewCascade());
    runSchema(sql);
    // Runs even when the second ALTER failed, so the registry's views dropped above are tried
    // again either way.
    recreateMissingViews();
}

void SchemaMaintenance::dropColumn(const QString &table, const QString &column)
{
    if (!TableColumns(g_, table).contains(column.toUpper()))
        return;
    runSchema(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(SchemaRegistry::ident(table), SchemaRegistry::ident(column)));
}

// ---- the journalled operations ----------------------------------------------------------------

void SchemaMaintenance::CreateViewOnce(const QString &version, const QString &name, const QString &selectText,
                                       bool dropFirst, bool quiet)
{
    // The version is part of the key: raising it from 3 to 4 gives a key not yet written, and the
    // view is built anew. createRegisteredView() spells the same key, so both must change
    // together.
    const QString key = name + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
    if (done(kGuncelleme, key))
        return;
    const QString cascade = g_.dialect().dropViewCascade();
    // Without the drop, CREATE VIEW is refused where a view of that name exists: the old one
    // stays, the error is reported and the key is still written.
    if (dropFirst) {
        // PostgreSQL refuses to drop a view that others read; they go with it and are
        // made again below.
        try {
            g_.exec(QStringLiteral(" DROP VIEW IF EXISTS ") + name + cascade);
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
        }
    }
    const QString sql = QStringLiteral(" CREATE VIEW ") + name + QStringLiteral(" AS \n") + selectText
        + QStringLiteral("\n\n/* Ver No:") + version + QStringLiteral("  Created by ") + g_.identity().userCode + QStringLiteral(" at ")
        + g_.clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" */");
    if (quiet) {
        try {
            g_.exec(sql);
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
        }
    } else {
        runSchema(sql);
    }
    // Triggers on a view vanish when it is dropped, so those the registry knows are made again
    // after the view.
    if (const ViewDef *v = SchemaRegistry::instance().view(name))
        for (const QString &tr : SchemaRegistry::viewTriggerSql(*v, g_.dialect()))
            runSchema(tr);
    // An empty cascade text means that no other view was dropped along. The view just created is
    // skipped because it exists; if its own creation failed and the registry holds it for the main
    // database, the registry's version is tried.
    if (dropFirst && !cascade.isEmpty())
        recreateMissingViews();
    // A broken view is still marked done: it is repeated only after its key is cleared.
    markDone(kGuncelleme, key);
}

void SchemaMaintenance::recreateMissingViews()
{
    // The registry's order counts here, since PostgreSQL can create a view only after the views it
    // reads.
    for (const ViewDef &v : SchemaRegistry::instance().views()) {
        if (v.db != DbKind::Main || viewExists(v.name))
            continue;
        if (runSchema(SchemaRegistry::createViewSql(v, g_.dialect())))
            for (const QString &tr : SchemaRegistry::viewTriggerSql(v, g_.dialect()))
                runSchema(tr);
    }
}

void SchemaMaintenance::createRegisteredView(const QString &name, bool dropFirst, bool resetKey)
{
    const ViewDef *v = SchemaRegistry::instance().view(name);
    if (!v)
        return;
    // CreateViewOnce() would return at once on a finished key, so it is set back to "0" first.
    if (resetKey)
        g_.WriteSetting(kGuncelleme, v->name + QLatin1Char(' ') + v->version + QStringLiteral(" Olusturuldu"),
                        QStringLiteral("0"), kProgram);
    CreateViewOnce(v->version, v->name, v->select(g_.dialect()), dropFirst);
}

void SchemaMaintenance::CreateTriggerOnce(const QString &version, const QString &namePart, const QString &table,
                                          const QString &body, const QString &events)
{
    const QString name = table + QLatin1Char('_') + namePart;
    const QString key = name + QLatin1Char(' ') + version + QStringLiteral(" Trigger Olusturuldu");
    if (done(kGuncelleme, key))
        return;
    QStringList kinds;
    // Accepts both "insert, update" and "INSERT OR UPDATE". The word boundaries keep the letters
    // OR inside a longer word from splitting it, and upper-casing first lets a small "or" match.
    for (QString e : events.toUpper().split(QRegularExpression(QStringLiteral(",|\\bOR\\b")), Qt::SkipEmptyParts))
        if (!e.trimmed().isEmpty())
            kinds << e.trimmed();
    const QString comment = QStringLiteral("/* Ver No:") + version + QStringLiteral("  Created by ") + g_.identity().userCode
        + QStringLiteral(" at ") + g_.clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" */");
    bool exists = false;
    const Dialect d = g_.dialect();
    for (const QString &statement : d.createTriggerSql(name, kinds, SchemaRegistry::ident(table), body, comment))
        runSchema(statement);
    try {
        // A failed lookup leaves exists false, so the key stays open and the next run tries again.
        exists = g_.value(d.triggerExistsSql(), {name}).isValid();
    } catch (const SqlFailure &) {
    }
    // Unlike a view, a trigger is done only when it exists.
    if (exists)
        markDone(kGuncelleme, key);
}

void SchemaMaintenance::RunOnce(const QString &version, const QString &name, const QString &statement)
{
    const QString key = name + QLatin1Char(' ') + version + QStringLiteral(".Kez Yapildi");
    if (done(kGuncelleme, key))
        return;
    // The result is not looked at: a statement that fails is reported, marked done and not
    // repeated under this version.
    runSchema(statement);
    markDone(kGuncelleme, key);
}

void SchemaMaintenance::AlterColumnOnce(const QString &table, const QString &column, const QString &type)
{
    // The type belongs to the key, so asking for another type later is a new step. AddColumnOnce()
    // leaves it out, and a second call with another type does nothing.
    const QString key = table + QLatin1Char(' ') + column + QLatin1Char(' ') + type + QStringLiteral(" Yapildi");
    if (done(kGuncelleme, key))
        return;
    alterColumn(table, column, type);
    markDone(kGuncelleme, key);
}

void SchemaMaintenance::AddColumnOnce(const QString &table, const QString &column, const QString &type)
{
    const QString section = QStringLiteral("Guncelleme YeniAlanlar");
    const QString key = table + QLatin1Char(' ') + column + QStringLiteral(" Eklendi");
    if (done(section, key))
        return;
    addColumn(table, column, type);
    markDone(section, key);
}

void SchemaMaintenance::CreateTableOnce(const QString &table)
{
    const TableDef *t = SchemaRegistry::instance().table(table);
    // A name unknown to the registry ends here without a journal key, so the step can still run
    // once the table is registered.
    if (!t)
        return;
    CreateTableOnce(t->name, t->primaryKey.value(0), t->columns);
}

void SchemaMaintenance::CreateTableOnce(const QString &table, const QString &keyColumn, const QList<Column> &columns)
{
    const QString section = QStringLiteral("Guncelleme YeniTablolar");
    const QString key = table + QStringLiteral(" Olusturuldu");
    if (done(section, key))
        return;
    if (!objectExists(table)) {
        TableDef def;
        // The registry's definition goes before the caller's columns and key, which serve only
        // tables the registry does not know.
        if (const TableDef *reg = SchemaRegistry::instance().table(table)) {
            def = *reg;
        } else {
            def.name = table;
            def.columns = columns;
            if (!keyColumn.isEmpty())
                def.primaryKey = QStringList{keyColumn};
        }
        // Indexes are made only for a table just created. The key below is written even when
        // creation failed.
        if (runSchema(SchemaRegistry::createTableSql(def, g_.dialect())))
            for (const QString &ix : SchemaRegistry::createIndexSql(def, g_.dialect()))
                runSchema(ix, true);
    }
    markDone(section, key);
}

void SchemaMaintenance::CreateIndexOnce(const QString &table, const QStringList &columns)
{
    // Table FIS with columns TARIH and NO gives IX_FIS_TARIH_NO, so another column order is
    // another index with its own key.
    const QString name = QStringLiteral("IX_") + table + QLatin1Char('_') + columns.join(QLatin1Char('_'));
    const QString section = QStringLiteral("Guncelleme Index");
    const QString key = table + QLatin1Char(' ') + name + QStringLiteral(" Index Olusturuldu");
    if (done(section, key))
        return;
    if (g_.ReadSetting(QStringLiteral("Genel"), QStringLiteral("Güncellemede Indexleri Drop Et"), QStringLiteral("0"))
        == QLatin1String("1"))
        runSchema(QStringLiteral("DROP INDEX IF EXISTS ") + name, true);
    QStringList cols;
    for (const QString &c : columns)
        cols << SchemaRegistry::ident(c) + QStringLiteral(" ASC");
    runSchema(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                  .arg(name, SchemaRegistry::ident(table), cols.join(QStringLiteral(", "))),
              true);
    markDone(section, key);
}

void SchemaMaintenance::EnsureDayEndColumn()
{
    addColumn(QStringLiteral("OTEL"), QStringLiteral("GUNSONUALINIYOR"), QStringLiteral("BIT"));
}

void SchemaMaintenance::AddMissingColumns(TDDSet &ds)
{
    const QString table = ds.TableNameFind();
    if (!objectExists(table)) {
        // The table of the dataset is missing: offer to create it from the dataset's
        // fields, which is the only way adding columns can succeed.
        if (g_.ui().AskConfirm(QStringLiteral("SELECT * FROM ") + table
                               + QStringLiteral(" : Belirtilen Table Yok Yaratılsın mı ?")))
            CreateTableFromFields(ds);
        else
            return;
    }
    // Read after the table may have been created above, so columns made from the same fields are
    // not added twice.
    const QStringList existing = TableColumns(g_, table);
    for (const Column &f : std::as_const(ds.persistentFields)) {
        if (existing.contains(f.name.toUpper()))
            continue;
        // A table that holds rows refuses a new NOT NULL column without a default, so the copy
        // drops the constraint along with the default, and an identity column is added as a plain
        // integer.
        Column c = f;
        if (c.type == ColType::Identity)
            c.type = ColType::Int;
        c.defaultSql.clear();
        c.notNull = false;
        try {
            g_.RunSql3(QStringLiteral("ALTER TABLE ") + SchemaRegistry::ident(table) + QStringLiteral(" ADD ")
                       + SchemaRegistry::columnSql(c, g_.dialect()));
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
        }
    }
    ds.close();
    ds.open();
}

void SchemaMaintenance::CreateTableFromFields(TDDSet &ds)
{
    const QString table = ds.TableNameFind();
    if (objectExists(table)) {
        g_.ui().ShowStatus(QStringLiteral("Tablo Yaratılamaz Çünkü Zaten Mevcut !"), 0);
        return;
    }
    if (ds.persistentFields.isEmpty()) {
        g_.ui().ShowStatus(QStringLiteral("Tablo Yaratılamaz Çünkü Alanları Tanımsız !"), 0);
        return;
    }
    TableDef def;
    def.name = table;
    def.columns = ds.persistentFields;
    // The key is chosen by the name of the first field: FISID becomes NOT NULL and the primary
    // key, while a first field without "ID" in it leaves the table without one.
    if (def.columns.first().name.toUpper().contains(QLatin1String("ID"))) {
        def.columns.first().notNull = true;
        def.primaryKey = QStringList{def.columns.first().name};
    }
    if (runSchema(SchemaRegistry::createTableSql(def, g_.dialect())))
        g_.ui().ShowInfo(table + QStringLiteral(" Tablosu Yaratıldı"));
}

bool SchemaMaintenance::RunScript(const QString &file, Conn c, bool showErrors)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return RunScriptText(QString::fromUtf8(f.readAll()), c, showErrors);
}

bool SchemaMaintenance::RunScriptText(const QString &text, Conn c, bool showErrors)
{
    return RunScriptText(text, c, showErrors, {});
}

bool SchemaMaintenance::RunScriptText(const QString &text, Conn c, bool showErrors,
                                      const ScriptError &onError)
{
    bool ok = true;
    QString batch;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lineNo = 0;
    for (QString line : lines) {
        // Counted from 1, so onError gets the number of the GO line that ended the batch, not of
        // the failing statement.
        ++lineNo;
        line.remove(QLatin1Char('\r'));
        // Any line that starts with GO in any case ends the batch, and the rest of that line is
        // dropped. A GO behind blanks does not count and stays in the batch.
        if (!line.startsWith(QLatin1String("GO"), Qt::CaseInsensitive)) {
            batch += line + QLatin1Char('\n');
            continue;
        }
        // A "GO" line runs what was gathered; text after the last one never runs.
        const QStringList statements = g_.dialect().splitsBatches() ? splitStatements(batch) : QStringList{batch};
        for (const QString &s : statements) {
            if (s.trimmed().isEmpty())
                continue;
            // A failed statement does not stop the script: the rest of the batch and later batches
            // still run, and the result is false if any failed.
            try {
                g_.exec(s, {}, c);
            } catch (const SqlFailure &e) {
                ok = false;
                if (showErrors)
                    g_.ui().ShowError(e.message());
                if (onError)
                    onError(batch, lineNo, e.message());
            }
        }
        batch.clear();
    }
    return ok;
}

bool SchemaMaintenance::CreateDatabase(const QString &givenName)
{
    QString name = givenName;
    if (name.isEmpty()) {
        const auto typed = g_.ui().AskText(QStringLiteral("Şirket Kodunu Giriniz"),
                                           QStringLiteral("Boşluk veya Noktalama İşareti Olmamalıdır"));
        if (!typed)
            return false;
        name = *typed;
    }
    name = name.trimmed();
    if (name.isEmpty())
        return false;
    // An existing database counts as success and is left untouched: no tables, no script, no
    // question.
    if (g_.DatabaseExists(name))
        return true;
    // An error in the first lines of the creation (the database itself, its files)
    // is shown with its command; every error also goes to the status line.
    auto scriptError = [this](const QString &command, int goLine, const QString &message) {
        if (goLine <= 20)
            g_.ui().ShowInfo(QStringLiteral("Error. Command : ") + command + QLatin1Char('\n')
                             + QStringLiteral(" Message : ") + message);
        g_.ui().ShowStatus(message, 0);
    };
    QString error;
    if (!g_.CreateDatabaseRaw(name, &error)) {
        scriptError(QStringLiteral("CREATE DATABASE ") + name, 1, error);
        return false;
    }
    // The new database gets the registry's layout, then the optional site script
    // (DB/dbscript.sql, with OTELADI and DATADIR replaced), on its own connection.
    {
        // A copy of the configuration is pointed at the new database, so g_ stays on the one it
        // uses. fresh is gone at the end of this block, before the existence check and
        // readConfiguration().
        DbConfig cfg = g_.config();
        if (cfg.serverMode)
            cfg.databaseName = name;
        else
            cfg.filePath = g_.homePath(QStringLiteral("DB/") + name + QStringLiteral(".db"));
        Gateway fresh(g_.home(), g_.host(), g_.clock(), g_.ui());
        fresh.useConfig(cfg);
        QString err;
        if (!CreateMissingTables(fresh, &err))
            g_.ui().ShowStatus(err, 0);
        const QString script = g_.homePath(QStringLiteral("DB/dbscript.sql"));
        QFile f(script);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QString dataDir = g_.homePath(QStringLiteral("DBSQL"));
            QDir().mkpath(dataDir);
            QString text = QString::fromUtf8(f.readAll());
            // Plain text replacement over the whole script, so neither word may appear in it with
            // another meaning.
            text.replace(QLatin1String("OTELADI"), name).replace(QLatin1String("DATADIR"), dataDir);
            SchemaMaintenance(fresh).RunScriptText(text, Conn::Main, false, scriptError);
        }
    }
    const bool created = g_.DatabaseExists(name);
    const bool demo = name.compare(QLatin1String("DUZEVUDOD"), Qt::CaseInsensitive) == 0
        || name.contains(QLatin1String("DEMO"), Qt::CaseInsensitive);
    if (created && !demo) {
        if (g_.ui().AskConfirm(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?"))) {
            if (g_.config().serverMode)
                g_.WriteLocalSetting(QStringLiteral("Database"), QStringLiteral("SQL Server Params"),
                                     QStringLiteral("Database Name"), name);
            else
                g_.WriteLocalSetting(QStringLiteral("Database"), QStringLiteral("Hotel"),
                                     QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/") + name + QStringLiteral(".db"));
        }
        g_.ui().ShowInfo(name + QStringLiteral(" isimli veritabanı başarı ile yaratıldı."));
    }
    // Read again because the answer above may have changed the local settings; it runs for demo
    // names too.
    g_.readConfiguration();
    return created;
}

void SchemaMaintenance::EnsureSetupDatabase()
{
    // Only server mode creates the database itself. Without it nothing below could run, hence the
    // return after a failure.
    if (g_.config().serverMode && !g_.DatabaseExists(g_.config().setupDatabaseName)) {
        QString error;
        if (!g_.CreateDatabaseRaw(g_.config().setupDatabaseName, &error)) {
            g_.ui().ShowError(QStringLiteral("Can not create ZOZADOZIDA Database. ") + error);
            return;
        }
    }
    const Dialect d = g_.dialect();
    // No journal key guards this loop: each call runs the index statements again, and a refused
    // one is only reported.
    for (const TableDef &t : SchemaRegistry::instance().tables()) {
        if (t.db != DbKind::Setup)
            continue;
        // The unique keys also on a setup database made before them: the language
        // tables rely on them to keep one row when two terminals insert the same text.
        if (objectExists(t.name, Conn::Setup)
            || runSchema(SchemaRegistry::createTableSql(t, d), false, Conn::Setup))
            for (const QString &ix : SchemaRegistry::createIndexSql(t, d))
                runSchema(ix, true, Conn::Setup);
    }
    qint64 languages = 0;
    try {
        languages = g_.value(QStringLiteral("SELECT COUNT(*) FROM LANGCODE"), {}, Conn::Setup).toLongLong();
    } catch (const SqlFailure &e) {
        g_.ui().ShowStatus(e.message(), 0);
        return;
    }
    // Any language row marks the setup as filled, which keeps the shipped sentences from being
    // loaded a second time.
    if (languages > 0)
        return;
    // First time: the languages, the shipped sentences and the sentence counter.
    const QList<std::pair<const char *, const char *>> codes = {{"TR", "TURKCE"},   {"EN", "ENGLISH"}, {"DE", "DEUTSCH"},
                                                                {"NL", "DUTCH"},    {"FR", "FRENCH"},  {"RU", "RUSSIAN"},
                                                                {"IT", "ITALIAN"}, {"AR", "ARABIC"}};
    try {
        for (const auto &[code, name] : codes)
            g_.exec(QStringLiteral("INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES (?, ?)"),
                    {QString::fromLatin1(code), QString::fromLatin1(name)}, Conn::Setup);
    } catch (const SqlFailure &e) {
        g_.ui().ShowStatus(e.message(), 0);
    }
    const QString sentences = g_.homePath(QStringLiteral("LANG/LANGSENT.sql"));
    if (QFileInfo::exists(sentences))
        RunScript(sentences, Conn::Setup, false);
    try {
        // Must follow the script, so that the rows it inserted count. A highest LANGSENTID of 4200
        // gives a counter of 4210, and an empty table, where MAX is NULL, gives 10.
        const QVariant mx = g_.value(QStringLiteral("SELECT MAX(LANGSENTID) FROM LANGSENT"), {}, Conn::Setup);
        const qint64 next = (mx.isValid() && !mx.isNull() ? mx.toLongLong() : 0) + 10;
        g_.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('LANGSENT', ?) ON CONFLICT (TABLENAME) "
                               "DO UPDATE SET SIRANO = excluded.SIRANO"),
                {next}, Conn::Setup);
    } catch (const SqlFailure &e) {
        g_.ui().ShowStatus(e.message(), 0);
    }
}

void SchemaMaintenance::EnsureScreenTables()
{
    // A finished table costs little more than one journal read, so repeated calls are cheap.
    for (const char *t : {"FORMLAR", "FORMDETAY", "TDMENU", "TDCONNSTR"})
        CreateTableOnce(QString::fromLatin1(t));
}

} // namespace zadu
