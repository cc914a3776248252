#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

// A plain ini file (sections in brackets, key=value lines), UTF-8, keys kept exactly as
// written so that technicians can read and edit them (no percent-escaping of blanks or
// Turkish letters, unlike QSettings). Section and key names compare case-insensitively.
//
// Saving writes the file back line for line as it was read: comments, blank lines and
// lines it does not understand stay where they were; only changed values are rewritten
// and new keys are added at the end of their section. A section that appears twice is
// read as one (the later value of a key wins, as before). Finding a section or key
// takes constant time, so a file with very many sections loads in linear time.
class IniFile
{
public:
    explicit IniFile(QString path);

    // False when the file exists but cannot be read (error() tells why); such a file
    // must not be saved, or its contents would be lost.
    bool load();
    bool save(int mode = 0) const; // mode: permission bits (e.g. 0600), 0 = default
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &def = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    const QString &path() const { return path_; }
    const QString &error() const { return error_; }

private:
    // One physical line. A key line has a key; every other line keeps its text.
    struct Line
    {
        QString text;
        QString key;
        QString value;
        bool isKey = false;
        bool changed = false;
    };
    struct Block // the lines under one [section] header (block 0: before any header)
    {
        QString name;
        QList<Line> lines;
    };
    struct Where
    {
        int block = -1;
        int line = -1;
    };
    struct SectionIndex
    {
        QString name;                 // as first written
        int lastBlock = -1;           // new keys go to the last block of the section
        QHash<QString, Where> keys;   // folded key -> its last line
        QStringList order;            // keys in first-seen order
    };
    static QString fold(const QString &s) { return s.toCaseFolded(); }
    void clear();
    void addLine(Block &b, int blockNo, Line line);

    QString path_;
    QString error_;
    QList<Block> blocks_;
    QHash<QString, int> sectionIndex_; // folded name -> index in sections_
    QList<SectionIndex> sections_;
};

} // namespace zadu
