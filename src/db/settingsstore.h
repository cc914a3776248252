#pragma once

// The settings of the terminal: the CONFIG rows of the database and the local ini
// files in the terminal home, each with its cache.
//
// Invariants:
//  - A value read once is kept while the cache is on ("Parametreleri Hafızada Tut");
//    a write by this terminal drops its own cached copy. A local value carries its file
//    name in the cache key so it never shadows a CONFIG row.
//  - A local ini file is rewritten only from what was read from it: comments and lines
//    the reader does not understand stay. A file that cannot be read is left alone and
//    the failure is told.
//  - readSettingStrict() throws SqlFailure when the database cannot be read; the other
//    reads show the error and answer the default.

#include "dbconnection.h"

#include <QHash>
#include <QString>

namespace zadu {

class LocalSettings
{
public:
    LocalSettings(QString home, Ui &ui);

    QString read(const QString &file, const QString &section, const QString &key, const QString &def = {});
    // False when the file could not be read or written (the user was told).
    bool write(const QString &file, const QString &section, const QString &key, const QString &value);
    void setCacheOn(bool on);
    bool cacheOn() const { return cacheOn_; }
    void clearCache() { cache_.clear(); }
    void setUi(Ui &ui) { ui_ = ui; }

private:
    QString path(const QString &file) const;

    QString home_;
    std::reference_wrapper<Ui> ui_;
    bool cacheOn_ = true;
    QHash<QString, QString> cache_;
};

class SettingsStore
{
public:
    SettingsStore(DbConnection &db, LocalSettings &local);

    QString read(const QString &section, const QString &key, const QString &def = {},
                 const QString &program = QStringLiteral("ZADU"));
    QString readStrict(const QString &section, const QString &key, const QString &def = {},
                       const QString &program = QStringLiteral("ZADU"));
    void write(const QString &section, const QString &key, const QString &value,
               const QString &program = QStringLiteral("ZADU"));
    QString terminalSection(const QString &section) const;
    void clearCache();
    // While a message is being reported, a failed read shows nothing more.
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    static QString cacheKey(const QString &section, const QString &key) { return section + QLatin1Char(' ') + key; }

    DbConnection &db_;
    LocalSettings &local_;
    QHash<QString, QString> cache_;
    bool quiet_ = false;
};

} // namespace zadu
