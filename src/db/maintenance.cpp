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
const QString kGuncelleme = QStringLiteral("Guncelleme");
const QString kPassKey = QStringLiteral("Tablo ve View Guncelleme Yapildi 6");

// PostgreSQL's own spelling of a registry type, as format_type() returns it.
QString pgTypeName(const Column &c)
{
    switch (c.type) {
    case ColType::Int:
    case ColType::Identity:
        return QStringLiteral("integer");
    case ColType::BigInt:
        return QStringLiteral("bigint");
    case ColType::SmallInt:
    case ColType::TinyInt:
    case ColType::Bit:
        return QStringLiteral("smallint");
    case ColType::Text:
        return QStringLiteral("character varying(%1)").arg(c.size > 0 ? c.size : 50);
    case ColType::Memo:
        return QStringLiteral("text");
    case ColType::Float:
        return QStringLiteral("double precision");
    case ColType::DateTime:
        return QStringLiteral("timestamp without time zone");
    case ColType::Blob:
        return QStringLiteral("bytea");
    }
    return QStringLiteral("text");
}

// Statements of one batch for SQLite, which runs one statement per call. A trigger
// body keeps its inner semicolons up to its END.
QStringList splitStatements(const QString &batch)
{
    QStringList out;
    QString cur;
    bool single = false, dbl = false;
    for (int i = 0; i < batch.size(); ++i) {
        const QChar c = batch.at(i);
        if (!dbl && c == QLatin1Char('\''))
            single = !single;
        else if (!single && c == QLatin1Char('"'))
            dbl = !dbl;
        if (!single && !dbl && c == QLatin1Char('-') && i + 1 < batch.size() && batch.at(i + 1) == QLatin1Char('-')) {
            while (i < batch.size() && batch.at(i) != QLatin1Char('\n'))
                ++i;
            cur += QLatin1Char('\n');
            continue;
        }
        if (!single && !dbl && c == QLatin1Char(';')) {
            const QString upper = cur.trimmed().toUpper();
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
    const QString key = name + QLatin1Char(' ') + version;
    if (done(section, key))
        return false;
    markDone(section, key);
    return true;
}

// ---- running schema statements ------------------------------------------------------------

bool SchemaMaintenance::runSchema(const QString &sql, bool index, Conn c)
{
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
        if (g_.dialect().isSqlite())
            return g_.value(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' AND UPPER(name) = UPPER(?)"),
                            {name})
                .isValid();
        return g_.value(QStringLiteral("SELECT table_name FROM information_schema.views WHERE "
                                       "table_schema = current_schema() AND UPPER(table_name) = UPPER(?)"),
                        {name})
            .isValid();
    } catch (const SqlFailure &) {
        return false;
    }
}

Column SchemaMaintenance::columnFromSuiteType(const QString &name, const QString &type)
{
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
    if (viewExists(table))
        return;
    const Column c = columnFromSuiteType(column, type);
    runSchema(QStringLiteral("ALTER TABLE ") + SchemaRegistry::ident(table) + QStringLiteral(" ADD ")
              + SchemaRegistry::columnSql(c, g_.dialect()));
}

void SchemaMaintenance::alterColumn(const QString &table, const QString &column, const QString &type)
{
    // SQLite keeps any value in any column and cannot change a declared type: no-op.
    if (g_.dialect().isSqlite())
        return;
    Column c = columnFromSuiteType(column, type);
    QVariant current;
    try {
        current = g_.value(QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                          "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = current_schema() AND UPPER(c.relname) = UPPER(?) "
                                          "AND UPPER(a.attname) = UPPER(?) AND a.attnum > 0 AND NOT a.attisdropped"),
                           {table, column});
    } catch (const SqlFailure &) {
        return;
    }
    // Missing column, or already of that type (a database created from the registry).
    if (!current.isValid() || current.toString() == pgTypeName(c))
        return;
    if (c.type == ColType::TinyInt)
        c.type = ColType::SmallInt;
    const QString pgType = SchemaRegistry::columnType(c, g_.dialect());
    const QString sql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING CAST(%2 AS %3)")
                            .arg(SchemaRegistry::ident(table), SchemaRegistry::ident(column), pgType);
    try {
        g_.exec(sql);
        return;
    } catch (const SqlFailure &) {
    }
    // PostgreSQL will not change a column that a view reads: the terminal's views are
    // set aside, the column changed, and the views made again.
    for (const ViewDef &v : SchemaRegistry::instance().views())
        if (v.db == DbKind::Main)
            runSchema(QStringLiteral("DROP VIEW IF EXISTS ") + v.name + QStringLiteral(" CASCADE"));
    runSchema(sql);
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
    const QString key = name + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
    if (done(kGuncelleme, key))
        return;
    const bool pg = g_.dialect().isPostgres();
    if (dropFirst) {
        // PostgreSQL refuses to drop a view that others read; they go with it and are
        // made again below.
        try {
            g_.exec(QStringLiteral(" DROP VIEW IF EXISTS ") + name + (pg ? QStringLiteral(" CASCADE") : QString()));
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
        }
    }
    const QString sql = QStringLiteral(" CREATE VIEW ") + name + QStringLiteral(" AS \n") + selectText
        + QStringLiteral("\n\n/* Ver No:") + version + QStringLiteral("  Created by ") + g_.userCode + QStringLiteral(" at ")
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
    if (const ViewDef *v = SchemaRegistry::instance().view(name))
        for (const QString &tr : SchemaRegistry::viewTriggerSql(*v, g_.dialect()))
            runSchema(tr);
    if (dropFirst && pg)
        recreateMissingViews();
    // A broken view is still marked done: it is repeated only after its key is cleared.
    markDone(kGuncelleme, key);
}

void SchemaMaintenance::recreateMissingViews()
{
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
    for (QString e : events.toUpper().split(QRegularExpression(QStringLiteral(",|\\bOR\\b")), Qt::SkipEmptyParts))
        if (!e.trimmed().isEmpty())
            kinds << e.trimmed();
    const QString comment = QStringLiteral("/* Ver No:") + version + QStringLiteral("  Created by ") + g_.userCode
        + QStringLiteral(" at ") + g_.clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" */");
    bool exists = false;
    if (g_.dialect().isSqlite()) {
        // SQLite triggers fire on one event each: one trigger per event, the first
        // carrying the plain name.
        for (int i = 0; i < kinds.size(); ++i) {
            const QString n = i == 0 ? name : name + QLatin1Char('_') + kinds[i];
            runSchema(QStringLiteral("DROP TRIGGER IF EXISTS ") + n);
            runSchema(QStringLiteral(" CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END %5")
                          .arg(n, kinds[i], SchemaRegistry::ident(table), body, comment));
        }
        try {
            exists = g_.value(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND UPPER(name) = UPPER(?)"),
                              {name})
                         .isValid();
        } catch (const SqlFailure &) {
        }
    } else {
        runSchema(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, SchemaRegistry::ident(table)));
        runSchema(QStringLiteral("CREATE OR REPLACE FUNCTION %1_FN() RETURNS trigger AS $zadu$ BEGIN %2; RETURN NULL; "
                                 "END $zadu$ LANGUAGE plpgsql")
                      .arg(name, body));
        runSchema(QStringLiteral(" CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_FN() %4")
                      .arg(name, kinds.join(QStringLiteral(" OR ")), SchemaRegistry::ident(table), comment));
        try {
            exists = g_.value(QStringLiteral("SELECT tgname FROM pg_trigger WHERE UPPER(tgname) = UPPER(?)"), {name}).isValid();
        } catch (const SqlFailure &) {
        }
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
    runSchema(statement);
    markDone(kGuncelleme, key);
}

void SchemaMaintenance::AlterColumnOnce(const QString &table, const QString &column, const QString &type)
{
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
        if (const TableDef *reg = SchemaRegistry::instance().table(table)) {
            def = *reg;
        } else {
            def.name = table;
            def.columns = columns;
            if (!keyColumn.isEmpty())
                def.primaryKey = QStringList{keyColumn};
        }
        if (runSchema(SchemaRegistry::createTableSql(def, g_.dialect())))
            for (const QString &ix : SchemaRegistry::createIndexSql(def, g_.dialect()))
                runSchema(ix, true);
    }
    markDone(section, key);
}

void SchemaMaintenance::CreateIndexOnce(const QString &table, const QStringList &columns)
{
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

void SchemaMaintenance::EnsureKeysAndRelation(const QString &parentTable, const QString &parentKey,
                                              const QString &childTable, const QString &childKey,
                                              const QString &childRefColumn)
{
    const bool pg = g_.dialect().isPostgres();
    for (const auto &[table, keyCol] : {std::pair{parentTable, parentKey}, std::pair{childTable, childKey}}) {
        // SQLite cannot add a key to an existing table; a registry table has its key.
        if (pg) {
            QVariant hasKey;
            try {
                hasKey = g_.value(QStringLiteral("SELECT constraint_name FROM information_schema.table_constraints "
                                                 "WHERE table_schema = current_schema() AND UPPER(table_name) = UPPER(?) "
                                                 "AND constraint_type = 'PRIMARY KEY'"),
                                  {table});
            } catch (const SqlFailure &) {
            }
            if (!hasKey.isValid())
                runSchema(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK_%2 PRIMARY KEY (%3)")
                              .arg(SchemaRegistry::ident(table), table, SchemaRegistry::ident(keyCol)));
        }
        // A counted key starts again after the largest key in the table.
        if (keyCol.toUpper().contains(QLatin1String("ID")) && !keyCol.contains(QLatin1Char(','))) {
            try {
                const QVariant mx = g_.value(QStringLiteral("SELECT MAX(%1) FROM %2")
                                                 .arg(SchemaRegistry::ident(keyCol), SchemaRegistry::ident(table)));
                const qint64 next = (mx.isValid() && !mx.isNull() ? mx.toLongLong() : 0) + 1;
                g_.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?) ON CONFLICT (TABLENAME) "
                                       "DO UPDATE SET SIRANO = excluded.SIRANO"),
                        {table, next});
            } catch (const SqlFailure &e) {
                g_.ui().ShowStatus(e.message(), 0);
            }
        }
    }
    runSchema(QStringLiteral("CREATE INDEX IF NOT EXISTS IXF_%1 ON %2 (%3)")
                  .arg(childTable, SchemaRegistry::ident(childTable), SchemaRegistry::ident(childRefColumn)),
              true);
    if (!pg)
        return; // SQLite cannot add a foreign key to an existing table
    const QString fk = QStringLiteral("FKe_%1_%2_%3_%4").arg(childTable, childRefColumn, parentTable, parentKey);
    runSchema(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(SchemaRegistry::ident(childTable), fk));
    try {
        g_.exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                    .arg(SchemaRegistry::ident(childTable), fk, SchemaRegistry::ident(childRefColumn),
                         SchemaRegistry::ident(parentTable), SchemaRegistry::ident(parentKey)));
    } catch (const SqlFailure &e) {
        g_.ui().ShowInfo(QStringLiteral("İlişki Yaratılamadı.") + e.message());
    }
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
    const QStringList existing = TableColumns(g_, table);
    for (const Column &f : std::as_const(ds.persistentFields)) {
        if (existing.contains(f.name.toUpper()))
            continue;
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
    bool ok = true;
    QString batch;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (!line.startsWith(QLatin1String("GO"), Qt::CaseInsensitive)) {
            batch += line + QLatin1Char('\n');
            continue;
        }
        // A "GO" line runs what was gathered; text after the last one never runs.
        const QStringList statements = g_.dialect().isSqlite() ? splitStatements(batch) : QStringList{batch};
        for (const QString &s : statements) {
            if (s.trimmed().isEmpty())
                continue;
            try {
                g_.exec(s, {}, c);
            } catch (const SqlFailure &e) {
                ok = false;
                if (showErrors)
                    g_.ui().ShowError(e.message());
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
    if (g_.DatabaseExists(name))
        return true;
    QString error;
    if (!g_.CreateDatabaseRaw(name, &error)) {
        g_.ui().ShowStatus(error, 0);
        return false;
    }
    // The new database gets the registry's layout, then the optional site script
    // (DB/dbscript.sql, with OTELADI and DATADIR replaced), on its own connection.
    {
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
            text.replace(QLatin1String("OTELADI"), name).replace(QLatin1String("DATADIR"), dataDir);
            SchemaMaintenance(fresh).RunScriptText(text, Conn::Main, false);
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
    g_.readConfiguration();
    return created;
}

void SchemaMaintenance::EnsureSetupDatabase()
{
    if (g_.config().serverMode && !g_.DatabaseExists(g_.config().setupDatabaseName)) {
        QString error;
        if (!g_.CreateDatabaseRaw(g_.config().setupDatabaseName, &error)) {
            g_.ui().ShowError(QStringLiteral("Can not create ZOZADOZIDA Database. ") + error);
            return;
        }
    }
    const Dialect d = g_.dialect();
    for (const TableDef &t : SchemaRegistry::instance().tables()) {
        if (t.db != DbKind::Setup || objectExists(t.name, Conn::Setup))
            continue;
        if (runSchema(SchemaRegistry::createTableSql(t, d), false, Conn::Setup))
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
    for (const char *t : {"FORMLAR", "FORMDETAY", "TDMENU", "TDCONNSTR"})
        CreateTableOnce(QString::fromLatin1(t));
}

// ---- the terminal's maintenance pass ---------------------------------------------------------------

void SchemaMaintenance::RunPosMaintenance(const QHash<QString, QString> &waiterPasswords)
{
    if (done(kGuncelleme, kPassKey))
        return;
    const QString hdr[] = {QStringLiteral("ADISYON"), QStringLiteral("FISARSIV")};
    const QString lines[] = {QStringLiteral("ADSSATIR"), QStringLiteral("FSSTRARV")};

    // 1
    if (stepTodo(kGuncelleme, QStringLiteral("ADISYON Tablo Duzenlemeleri 1"))) {
        alterColumn(QStringLiteral("ADSIADE"), QStringLiteral("FISCOUNTER"), QStringLiteral("INT"));
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("GONDERILDI"), QStringLiteral("BIT"));
        for (const QString &t : {QStringLiteral("MASALAR"), hdr[0], hdr[1]})
            addColumn(t, QStringLiteral("ACIKLAMA"), QStringLiteral("NVARCHAR(50)"));
        for (const QString &t : hdr) {
            alterColumn(t, QStringLiteral("MODAADI"), QStringLiteral("NVARCHAR(255)"));
            addColumn(t, QStringLiteral("MUSKARTNO"), QStringLiteral("NVARCHAR(20)"));
        }
        markDone(kGuncelleme, QStringLiteral("ADISYON Tablo Duzenlemeleri 1"));
    }
    // 2
    if (stepTodo(kGuncelleme, QStringLiteral("SERVIS ve MARS Alanlari Eklendi"))) {
        addColumn(QStringLiteral("STOK"), QStringLiteral("SIPYAZICI"), QStringLiteral("NVARCHAR(20)"));
        addColumn(QStringLiteral("STOK"), QStringLiteral("SERVIS"), QStringLiteral("INT"));
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("SERVIS"), QStringLiteral("INT"));
        for (const QString &t : hdr)
            addColumn(t, QStringLiteral("MARS"), QStringLiteral("INT"));
        markDone(kGuncelleme, QStringLiteral("SERVIS ve MARS Alanlari Eklendi"));
    }
    // 3
    if (stepTodo(kGuncelleme, QStringLiteral("ADISYON FISNO INT yapildi 2"))) {
        for (const QString &t : hdr)
            alterColumn(t, QStringLiteral("FISNO"), QStringLiteral("INT"));
        markDone(kGuncelleme, QStringLiteral("ADISYON FISNO INT yapildi 2"));
    }
    // 4
    if (stepTodo(kGuncelleme, QStringLiteral("ADISYON MARSSAATI Eklendi"))) {
        for (const QString &t : hdr)
            addColumn(t, QStringLiteral("MARSSAATI"), QStringLiteral("DATETIME"));
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("SAAT"), QStringLiteral("DATETIME"));
        markDone(kGuncelleme, QStringLiteral("ADISYON MARSSAATI Eklendi"));
    }
    // 5
    if (stepTodo(kGuncelleme, QStringLiteral("GELIRGRUP BARKOD Eklendi"))) {
        addColumn(QStringLiteral("GELIRGRUP"), QStringLiteral("BARKOD"), QStringLiteral("NVARCHAR(20)"));
        markDone(kGuncelleme, QStringLiteral("GELIRGRUP BARKOD Eklendi"));
    }
    // 6: the check and line datasets' fields on the working, archive and return tables.
    {
        TDDSet header(g_, QStringLiteral("ADISYON")), line(g_, QStringLiteral("ADSSATIR"));
        header.persistentFields = checkHeaderColumns();
        line.persistentFields = checkLineColumns();
        header.eFilter = QStringLiteral("1=0");
        line.eFilter = QStringLiteral("1=0");
        AddMissingColumns(header);
        AddMissingColumns(line);
        header.close();
        line.close();
        header.eTableName = QStringLiteral("FISARSIV");
        line.eTableName = QStringLiteral("FSSTRARV");
        header.AlterTable();
        line.AlterTable();
        line.close();
        line.eTableName = QStringLiteral("ADSIADE");
        AddMissingColumns(line);
    }
    // 7
    if (stepTodo(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Satir Guncellemesi"))) {
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("ZAYII"), QStringLiteral("BIT"));
        markDone(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Satir Guncellemesi"));
    }
    // 8
    if (stepTodo(kGuncelleme, QStringLiteral("Cariye GERCEKLESTI ve SUBEID Eklendi"))) {
        for (const QString &t : {QStringLiteral("CARI"), QStringLiteral("MVX_CARI")}) {
            addColumn(t, QStringLiteral("GERCEKLESTI"), QStringLiteral("INT"));
            addColumn(t, QStringLiteral("SUBEID"), QStringLiteral("INT"));
        }
        markDone(kGuncelleme, QStringLiteral("Cariye GERCEKLESTI ve SUBEID Eklendi"));
    }
    // 9
    if (stepTodo(QStringLiteral("Cari"), QStringLiteral("Cariisl Gerceklesti Fieldi Eklendi Guncellemesi"))) {
        addColumn(QStringLiteral("CARIISL"), QStringLiteral("GERCEKLESTI"), QStringLiteral("INT"));
        markDone(QStringLiteral("Cari"), QStringLiteral("Cariisl Gerceklesti Fieldi Eklendi Guncellemesi"));
    }
    // 10: in-house guests
    if (g_.ReadSetting(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"), QStringLiteral("1"))
            != QLatin1String("0")
        || !viewExists(QStringLiteral("CIN")))
        createRegisteredView(QStringLiteral("CIN"), true);
    // 11: what the terminal needs of the suite's schema list.
    for (const TableDef &t : SchemaRegistry::instance().tables()) {
        if (t.db != DbKind::Main)
            continue;
        CreateTableOnce(t.name);
        for (const IndexDef &ix : t.indexes)
            CreateIndexOnce(t.name, ix.columns);
    }
    for (const QString &t : hdr)
        AddColumnOnce(t, QStringLiteral("AKTARILDI"), QStringLiteral("BIT"));
    for (const QString &t : {QStringLiteral("GELIRGRUP"), QStringLiteral("FISARSIV")})
        AddColumnOnce(t, QStringLiteral("SUBEID"), QStringLiteral("INT"));
    AlterColumnOnce(QStringLiteral("CONFIG"), QStringLiteral("PROGNAME"), QStringLiteral("NVARCHAR(50)"));
    for (const char *c : {"SECTIONSTR", "KEYNAME", "VALUESTR"})
        AlterColumnOnce(QStringLiteral("CONFIG"), QString::fromLatin1(c), QStringLiteral("NVARCHAR(200)"));
    AlterColumnOnce(QStringLiteral("LOG"), QStringLiteral("ISLEM"), QStringLiteral("NVARCHAR(50)"));
    AlterColumnOnce(QStringLiteral("LOG"), QStringLiteral("USER"), QStringLiteral("NVARCHAR(30)"));
    AlterColumnOnce(QStringLiteral("STOK"), QStringLiteral("ADI"), QStringLiteral("NVARCHAR(100)"));
    AlterColumnOnce(QStringLiteral("STOK"), QStringLiteral("BARKOD"), QStringLiteral("NVARCHAR(30)"));
    AddColumnOnce(QStringLiteral("DEPART"), QStringLiteral("ISLEMTURU"), QStringLiteral("INT"));
    for (const char *v : {"LOGLISTESI", "QMVX_ADISYONISLEM", "QMVX_ADISYON", "TUMADSSTR", "QMVX_CARIISLEM"})
        createRegisteredView(QString::fromLatin1(v), true);
    // 12, 13: rebuilt on every pass
    createRegisteredView(QStringLiteral("CARIISLEM"), true, true);
    createRegisteredView(QStringLiteral("CARI"), true, true);
    createRegisteredView(QStringLiteral("TUMADS"), true, true);
    createRegisteredView(QStringLiteral("TUMADSSATIR"), true, true);
    // 14: every pass; harmless when already done
    addColumn(QStringLiteral("STOKGRUP"), QStringLiteral("POSAKTIF"), QStringLiteral("INT"));
    runSchema(QStringLiteral("UPDATE STOKGRUP SET POSAKTIF = 1 WHERE POSAKTIF IS NULL"));
    dropColumn(QStringLiteral("ADSIADE"), QStringLiteral("URUNKODU"));
    dropColumn(QStringLiteral("OZELLIK"), QStringLiteral("KODU"));
    try {
        ensureTable(g_, QStringLiteral("REZPUAN"));
    } catch (const SqlFailure &e) {
        g_.ui().ShowStatus(e.message(), 0);
    }
    if (const ViewDef *v = SchemaRegistry::instance().view(QStringLiteral("VWREZPUAN"))) {
        runSchema(QStringLiteral("DROP VIEW IF EXISTS VWREZPUAN"));
        runSchema(SchemaRegistry::createViewSql(*v, g_.dialect()));
    }
    // 15
    starterData(waiterPasswords);
    // 16
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("GARSONPRIM Tablosu Eklendi"))) {
        CreateTableOnce(QStringLiteral("GARSONPRIM"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("GARSONPRIM Tablosu Eklendi"));
    }
    // 17-19
    if (StepOnce(QStringLiteral("Klavuz"), QStringLiteral("3"), QStringLiteral("Klavuz Tablosu Olusturuldu")))
        CreateTableOnce(QStringLiteral("KLAVUZ"));
    if (StepOnce(QStringLiteral("POSPARAPUAN"), QStringLiteral("1"), QStringLiteral("POSPARAPUAN Tablosu Olusturuldu")))
        CreateTableOnce(QStringLiteral("POSPARAPUAN"));
    if (StepOnce(QStringLiteral("POSDEPARTMANPUAN"), QStringLiteral("1"),
                 QStringLiteral("POSDEPARTMANPUAN Tablosu Olusturuldu")))
        CreateTableOnce(QStringLiteral("POSDEPARTMANPUAN"));
    // 20
    createRegisteredView(QStringLiteral("QPOS_PARAPUAN_HESAPLA"), true);
    // 21
    AddColumnOnce(QStringLiteral("UFIYAT"), QStringLiteral("SUBEID"), QStringLiteral("NVARCHAR(20)"));
    AddColumnOnce(QStringLiteral("UFIYAT"), QStringLiteral("GGRUP"), QStringLiteral("NVARCHAR(20)"));
    // 22
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("ADSONODEME Tablosu Olusturuldu"))) {
        CreateTableOnce(QStringLiteral("ADSONODEME"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("ADSONODEME Tablosu Olusturuldu"));
    }
    // 23
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("INDTANIM a MINGECELEMES ve MAXGECELEMES Eklendi 1"))) {
        addColumn(QStringLiteral("INDTANIM"), QStringLiteral("MINGECELEMES"), QStringLiteral("INT"));
        addColumn(QStringLiteral("INDTANIM"), QStringLiteral("MAXGECELEMES"), QStringLiteral("INT"));
        addColumn(QStringLiteral("MISAFIR"), QStringLiteral("KARTGECELEMESAYISI"), QStringLiteral("INT"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("INDTANIM a MINGECELEMES ve MAXGECELEMES Eklendi 1"));
    }
    // 24
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("GARSON Tablosuna NORVA,POS Eklendi"))) {
        addColumn(QStringLiteral("GARSON"), QStringLiteral("NORVA"), QStringLiteral("BIT"));
        addColumn(QStringLiteral("GARSON"), QStringLiteral("POS"), QStringLiteral("BIT"));
        runSchema(QStringLiteral("UPDATE GARSON SET NORVA = 1, POS = 1"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("GARSON Tablosuna NORVA,POS Eklendi"));
    }
    // 25
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("ODERSERINO Alani Eklendi"))) {
        for (const QString &t : hdr)
            addColumn(t, QStringLiteral("ODERSERINO"), QStringLiteral("NVARCHAR(50)"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("ODERSERINO Alani Eklendi"));
    }
    // 26
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("SIPARAMALOG Tablosu Olusturuldu"))) {
        CreateTableOnce(QStringLiteral("SIPARAMALOG"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("SIPARAMALOG Tablosu Olusturuldu"));
    }
    // 27: the version every write to a check advances (older rows start at 0), and the
    // link from a cancelled check to the check that cancels it
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("ADISYON Tablosuna VERSIYON Eklendi"))) {
        for (const QString &t : hdr) {
            addColumn(t, QStringLiteral("VERSIYON"), QStringLiteral("INT"));
            addColumn(t, QStringLiteral("IPTALFISCOUNTER"), QStringLiteral("INT"));
            runSchema(QStringLiteral("UPDATE ") + t
                      + QStringLiteral(" SET VERSIYON = 0 WHERE VERSIYON IS NULL"));
        }
        markDone(QStringLiteral("Sistem"), QStringLiteral("ADISYON Tablosuna VERSIYON Eklendi"));
    }
    markDone(kGuncelleme, kPassKey, false);
}

void SchemaMaintenance::starterData(const QHash<QString, QString> &waiterPasswords)
{
    auto count = [this](const QString &sql, const QVariantList &p) -> qint64 {
        try {
            return g_.value(sql, p).toLongLong();
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
            return -1;
        }
    };
    auto run = [this](const QString &sql, const QVariantList &p) {
        try {
            g_.exec(sql, p);
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
        }
    };
    if (count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE CARIID = -3"), {}) == 0)
        run(QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI) VALUES (-3, 'GENELGELIR', 'GENEL GELIR')"), {});
    for (const auto &[kodu, adi] : {std::pair{"1", "YIYECEK"}, std::pair{"2", "ICECEK"}})
        if (count(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
            run(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) VALUES (?, ?, 'URUN', 1)"),
                {QString::fromLatin1(kodu), QString::fromLatin1(adi)});
    struct Product
    {
        const char *grup, *kodu, *adi;
        double price;
    };
    for (const Product &p : {Product{"1", "1001", "HAMBURGER", 5}, Product{"2", "2001", "COLA", 3}}) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE KODU = ?"), {QString::fromLatin1(p.kodu)}) != 0)
            continue;
        // The key comes from the counter "STOK", started after the largest key.
        TDDSet stok(g_, QStringLiteral("STOK"));
        stok.eFilter = QStringLiteral("1=0");
        if (!stok.open() || !stok.insert())
            continue;
        stok.setValue(QStringLiteral("GRUP"), QString::fromLatin1(p.grup));
        stok.setValue(QStringLiteral("KODU"), QString::fromLatin1(p.kodu));
        stok.setValue(QStringLiteral("ADI"), QString::fromLatin1(p.adi));
        stok.setValue(QStringLiteral("TURU"), QStringLiteral("Mamul"));
        stok.setValue(QStringLiteral("SFIYAT1"), p.price);
        stok.post();
    }
    if (count(QStringLiteral("SELECT COUNT(*) FROM DEPART WHERE KODU = '01'"), {}) == 0)
        run(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('01', 'RESTORAN', 'B')"), {});
    if (count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '01' AND MASANO = '01'"), {}) == 0)
        run(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU) VALUES ('01', '01', 2, 0)"), {});
    // Waiters only into an empty table; their passwords are the installation's.
    if (count(QStringLiteral("SELECT COUNT(*) FROM GARSON"), {}) == 0) {
        struct Waiter
        {
            const char *kodu, *adi, *yetki;
        };
        for (const Waiter &w : {Waiter{"01", "ALI", "7"}, Waiter{"02", "OSMAN", nullptr}, Waiter{"03", "AYSE", nullptr}}) {
            const QString code = QString::fromLatin1(w.kodu);
            QVariant secret;
            const QString plain = waiterPasswords.value(code);
            if (!plain.isEmpty()) {
                try {
                    secret = HashSecret(g_, plain);
                } catch (const SqlFailure &e) {
                    g_.ui().ShowStatus(e.message(), 0);
                }
            }
            run(QStringLiteral("INSERT INTO GARSON (GKODU, GADI, GYETKI, GSIFRE, NORVA, POS) VALUES (?, ?, ?, ?, 1, 1)"),
                {code, QString::fromLatin1(w.adi), w.yetki ? QVariant(QString::fromLatin1(w.yetki)) : QVariant(), secret});
        }
    }
}

void SchemaMaintenance::AdisyonTabloVeViewDuzelt()
{
    try {
        g_.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ?"), {kProgram, kGuncelleme});
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        return;
    }
    g_.ClearSettingsCache();
    RunPosMaintenance();
}

void RunPosSchemaMaintenance(Gateway &g)
{
    SchemaMaintenance(g).RunPosMaintenance();
}

void AdisyonTabloVeViewDuzelt(Gateway &g)
{
    SchemaMaintenance(g).AdisyonTabloVeViewDuzelt();
}

void EnsureSetupDatabase(Gateway &g)
{
    SchemaMaintenance(g).EnsureSetupDatabase();
}

void EnsureScreenTables(Gateway &g)
{
    SchemaMaintenance(g).EnsureScreenTables();
}

} // namespace zadu
