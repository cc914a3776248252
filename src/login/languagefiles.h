#pragma once

// Export and import of one language's tables through the folder "LANG" of the terminal
// home, and the backup of the setup database.
//
// Files: "LANGSENT_" + code and "LANGSENTD_" + code hold the rows as JSON (an array of
// objects with the column names as keys); "LANGSENT.sql" is a script of both tables
// for other tools. Import reads the two JSON files only: it matches each sentence to an
// existing row by (form, component, text) or inserts it, and stores its translations
// over the existing ones (a non-empty translation never gives way to an empty one),
// all in one transaction, so an import that fails leaves nothing half done and an
// import run twice changes nothing the second time.

#include <QString>

namespace zadu {

class Gateway;

struct LanguageFileResult
{
    bool ok = false;
    int sentences = 0; // rows written or matched
    int translations = 0; // translation rows inserted or changed
    QString message; // the one summary the caller shows
};

// "Seçili Dile Ait Dosyalari Kaydet". folder defaults to LANG/ of the home.
LanguageFileResult SaveLanguageFiles(Gateway &g, const QString &code, QString folder = QString());
// "Seçili Dili Dosyadan Yükle".
LanguageFileResult LoadLanguageFiles(Gateway &g, const QString &code, QString folder = QString());
// "Dil Dosyası Backup Al": the setup database into path with the engine's own tool
// (VACUUM INTO for SQLite, pg_dump for PostgreSQL), replacing an earlier file.
LanguageFileResult BackupSetupDatabase(Gateway &g, const QString &path);
// LANG/ZOZADOZIDA.BCK of the home.
QString DefaultBackupPath(Gateway &g);

} // namespace zadu
