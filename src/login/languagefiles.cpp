/*
 * Moves the sentence table LANGSENT and the translation table LANGSENTD between the setup
 * connection and files, and backs up the setup database. Saving queries the tables and writes a
 * script and two JSON files; loading parses both JSON files first and then merges them inside one
 * transaction. The sentence numbers in the files serve only to join the two files, as the target
 * database may number its sentences differently. The three operations report through
 * LanguageFileResult, whose ok stays false until the last step has succeeded.
 */
#include "languagefiles.h"

#include "db/gateway.h"
#include "db/langtables.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

namespace zadu {

namespace {

// Creates the folder as a side effect, including missing parents. The outcome of mkpath is not
// looked at here; a folder that could not be made shows up as an error when a file in it is
// opened.
QString langFolder(Gateway &g, QString folder)
{
    if (folder.isEmpty())
        folder = g.homePath(QStringLiteral("LANG"));
    QDir().mkpath(folder);
    return folder;
}

bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    // The data goes to a temporary file that takes the place of path only in commit, so after a
    // failure the earlier file is still whole. A short write counts as a failure too. The error
    // pointer must not be null.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

QString sqlValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    // Numbers go into the script bare and a bool as 1 or 0; other types are written as quoted
    // text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return Gateway::QuoteSql(v.toString());
    }
}

// INSERT ... SELECT ... UNION ALL ..., a new head after every 100 rows.
QString scriptOf(const QString &table, const QStringList &columns, const Rows &r)
{
    QString out;
    const QString head = QStringLiteral("INSERT INTO ") + table + QLatin1Char('(')
        + columns.join(QLatin1Char(',')) + QStringLiteral(") \n");
    // With 250 rows, heads are written at i = 0, 100 and 200, and the other rows are joined to the
    // one before by UNION ALL.
    for (int i = 0; i < r.count(); ++i) {
        if (i % 100 == 0)
            out += head;
        else
            out += QStringLiteral("UNION ALL \n");
        QStringList values;
        for (const QString &c : columns)
            values << sqlValue(r.value(i, c));
        out += QStringLiteral("SELECT ") + values.join(QLatin1Char(',')) + QLatin1Char('\n');
        // The second condition leaves the last GO to the line after the loop, so exactly 100 rows
        // end in one GO, not two. An empty table yields just that GO.
        if ((i + 1) % 100 == 0 && i + 1 < r.count())
            out += QStringLiteral("GO \n\n");
    }
    out += QStringLiteral("GO \n\n");
    return out;
}

QJsonArray jsonOf(const Rows &r, const QStringList &columns)
{
    QJsonArray a;
    for (int i = 0; i < r.count(); ++i) {
        QJsonObject o;
        for (const QString &c : columns) {
            const QVariant v = r.value(i, c);
            // NULL is written as a JSON null, which keeps the key present in each object.
            o.insert(c, v.isNull() ? QJsonValue() : QJsonValue::fromVariant(v));
        }
        a.append(o);
    }
    return a;
}

bool readArray(const QString &path, QJsonArray *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QJsonParseError pe {};
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &pe);
    // A document that parses but has something other than an array at the top is refused too. The
    // output array is set only on success.
    if (pe.error != QJsonParseError::NoError || !d.isArray()) {
        *error = path + QStringLiteral(": ") + pe.errorString();
        return false;
    }
    *out = d.array();
    return true;
}

// These names are the column list of the script and the keys of the JSON objects. They must agree
// with the SELECTs in SaveLanguageFiles and with the keys LoadLanguageFiles asks for.
const QStringList kSentColumns = {QStringLiteral("LANGSENTID"), QStringLiteral("FORMNAME"),
                                  QStringLiteral("COMPNAME"), QStringLiteral("LANGSENT")};
const QStringList kTransColumns = {QStringLiteral("LANGSENTID"), QStringLiteral("LANGCODE"),
                                   QStringLiteral("TRANSLATION"), QStringLiteral("CTYPE")};

} // namespace

LanguageFileResult SaveLanguageFiles(Gateway &g, const QString &code, QString folder)
{
    LanguageFileResult res;
    folder = langFolder(g, folder);
    const QString lang = LanguageCode(code);
    try {
        const Rows sent = g.query(QStringLiteral("SELECT LANGSENTID, FORMNAME, COMPNAME, LANGSENT "
                                                 "FROM LANGSENT ORDER BY LANGSENTID"),
                                  {}, Conn::Setup);
        // Two reads of the translations: this one, with the rows of every language, feeds the
        // script, and the next, limited to the chosen language, feeds the JSON file.
        const Rows all = g.query(QStringLiteral("SELECT LANGSENTID, LANGCODE, TRANSLATION, CTYPE "
                                                "FROM LANGSENTD ORDER BY LANGSENTDID"),
                                 {}, Conn::Setup);
        const Rows mine = g.query(
            QStringLiteral("SELECT LANGSENTID, LANGCODE, TRANSLATION, CTYPE FROM LANGSENTD "
                           "WHERE LANGCODE = ? ORDER BY LANGSENTDID"),
            {lang}, Conn::Setup);
        QString error;
        const QString script = scriptOf(QStringLiteral("LANGSENT"), kSentColumns, sent)
            + scriptOf(QStringLiteral("LANGSENTD"), kTransColumns, all);
        // The files are written one after the other and the first failure stops the chain, so
        // files written before it have already been replaced. Both JSON names carry the language
        // code, though the sentence file holds all sentences.
        if (!writeFile(folder + QStringLiteral("/LANGSENT.sql"), script.toUtf8(), &error)
            || !writeFile(folder + QStringLiteral("/LANGSENT_") + lang,
                          QJsonDocument(jsonOf(sent, kSentColumns)).toJson(QJsonDocument::Indented),
                          &error)
            || !writeFile(
                folder + QStringLiteral("/LANGSENTD_") + lang,
                QJsonDocument(jsonOf(mine, kTransColumns)).toJson(QJsonDocument::Indented),
                &error)) {
            res.message = error;
            return res;
        }
        res.ok = true;
        res.sentences = sent.count();
        res.translations = mine.count();
        res.message = QStringLiteral("Dosyaların Kaydetme İşlemi Tamamlandı :") + folder;
    } catch (const SqlFailure &f) {
        res.message = f.message();
    }
    return res;
}

LanguageFileResult LoadLanguageFiles(Gateway &g, const QString &code, QString folder)
{
    LanguageFileResult res;
    folder = langFolder(g, folder);
    const QString lang = LanguageCode(code);
    QJsonArray sent;
    QJsonArray trans;
    // Both files are read before the database is touched, so a missing or malformed one ends the
    // import with nothing changed.
    if (!readArray(folder + QStringLiteral("/LANGSENT_") + lang, &sent, &res.message)
        || !readArray(folder + QStringLiteral("/LANGSENTD_") + lang, &trans, &res.message))
        return res;
    // The file's translations by their old sentence number.
    QMultiHash<qint64, QJsonObject> byOld;
    // A multi-hash is needed because one sentence can have several translations that differ in
    // CTYPE. Rows of other languages are dropped, with the code passed through LanguageCode on
    // both sides.
    for (const QJsonValue &v : trans) {
        const QJsonObject o = v.toObject();
        if (LanguageCode(o.value(QStringLiteral("LANGCODE")).toString()) == lang)
            byOld.insert(qint64(o.value(QStringLiteral("LANGSENTID")).toDouble()), o);
    }
    g.ui().ShowStatus(QStringLiteral("Language Tables Are Being Loaded..."), 0);
    LanguageTables tables(g);
    try {
        Transaction tx(g, Conn::Setup);
        for (const QJsonValue &v : sent) {
            const QJsonObject o = v.toObject();
            // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53.
            const qint64 old = qint64(o.value(QStringLiteral("LANGSENTID")).toDouble());
            const QList<QJsonObject> rows = byOld.values(old);
            if (rows.isEmpty())
                continue; // a sentence without a translation of this language adds nothing
            const QString text = o.value(QStringLiteral("LANGSENT")).toString();
            // The text is part of what identifies a sentence, so one without text is passed over
            // together with its translations.
            if (text.isEmpty())
                continue;
            // From here on the number valid in this database is used; the old one has done its
            // work in finding the rows.
            const qint64 id
                = tables.sentenceId(o.value(QStringLiteral("FORMNAME")).toString(),
                                    o.value(QStringLiteral("COMPNAME")).toString(), text);
            // Counted even if none of its translations turns out to need a change.
            ++res.sentences;
            for (const QJsonObject &t : rows) {
                const int kind = t.value(QStringLiteral("CTYPE")).toInt();
                const QString translation = t.value(QStringLiteral("TRANSLATION")).toString();
                const std::optional<QString> have = tables.translation(id, lang, kind);
                // Skips a translation that is already stored as it is, and an empty one where a
                // row exists: stored "Add" against "" in the file keeps "Add". Without a stored
                // row even an empty translation is written.
                if (have && (*have == translation || translation.isEmpty()))
                    continue;
                tables.setTranslation(id, lang, kind, translation);
                ++res.translations;
            }
        }
        // Reached only when all sentences have gone through, since an exception leaves the block
        // before it.
        tx.commit();
        res.ok = true;
        // The numbers read as translations stored out of sentences handled: "3 / 10" means 3
        // translations written while 10 sentences were matched or added.
        res.message = QStringLiteral("İşlem Tamamlandı.") + QStringLiteral(" ")
            + QString::number(res.translations) + QStringLiteral(" / ")
            + QString::number(res.sentences);
    } catch (const SqlFailure &f) {
        res.message = f.message();
        // The counts had been growing during the loop; they go back to 0 because the work was not
        // committed.
        res.sentences = res.translations = 0;
    } catch (const OperationStopped &f) {
        res.message = f.message();
        res.sentences = res.translations = 0;
    }
    return res;
}

QString DefaultBackupPath(Gateway &g)
{
    // Asking for the path also creates the LANG folder if it is not there.
    return langFolder(g, QString()) + QStringLiteral("/ZOZADOZIDA.BCK");
}

LanguageFileResult BackupSetupDatabase(Gateway &g, const QString &path)
{
    LanguageFileResult res;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The new backup is built under a second name, so the earlier one survives until the new one
    // is complete. A leftover from an interrupted run is removed first, because VACUUM INTO
    // refuses a target that already has content.
    const QString tmp = path + QStringLiteral(".new");
    QFile::remove(tmp);
    if (g.engine() == Engine::SQLite) {
        try {
            // SQLite rejects VACUUM inside a transaction, so none may be open on the setup
            // connection when this runs.
            g.exec(QStringLiteral("VACUUM INTO ?"), {tmp}, Conn::Setup);
        } catch (const SqlFailure &f) {
            res.message = f.message();
            return res;
        }
    } else {
        const DbConfig &c = g.config();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // pg_dump takes the password from this variable of its own environment, which keeps it off
        // the command line.
        if (!c.password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), c.password);
        p.setProcessEnvironment(env);
        // The format "c" is PostgreSQL's custom archive, to be restored with pg_restore rather
        // than run as a script.
        p.start(QStringLiteral("pg_dump"),
                {QStringLiteral("-h"), c.host(), QStringLiteral("-p"), QString::number(c.port()),
                 QStringLiteral("-U"), c.loginName, QStringLiteral("-F"), QStringLiteral("c"),
                 QStringLiteral("-f"), tmp, c.setupDatabaseName});
        // waitForFinished gives false both when pg_dump cannot be started and when it takes longer
        // than two minutes; a crash or a non-zero exit code fails the backup as well.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit
            || p.exitCode() != 0) {
            res.message = QStringLiteral("pg_dump: ")
                + QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString();
            // What pg_dump wrote before failing is no usable backup, so it goes, while the earlier
            // file at path stays untouched.
            QFile::remove(tmp);
            return res;
        }
    }
    // QFile::rename does not overwrite an existing file, so the earlier backup has to be removed
    // first, and only now that the new one is finished.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        res.message = path;
        return res;
    }
    res.ok = true;
    res.message = QStringLiteral("İşlem Tamamlandı.");
    return res;
}

} // namespace zadu
