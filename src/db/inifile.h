#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace zadu {

// A plain ini file (sections in brackets, key=value lines), UTF-8, keys kept exactly as
// written so that technicians can read and edit them (no percent-escaping of blanks or
// Turkish letters, unlike QSettings). Section and key names compare case-insensitively.
class IniFile
{
public:
    explicit IniFile(QString path);

    bool load();                  // false when the file exists but cannot be read
    bool save(int mode = 0) const; // mode: permission bits (e.g. 0600), 0 = default
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    const QString &path() const { return path_; }

private:
    struct Entry
    {
        QString key, value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };
    Section *find(const QString &section);
    const Section *find(const QString &section) const;

    QString path_;
    QList<Section> sections_;
};

} // namespace zadu
