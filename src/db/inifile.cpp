/*
 * Reads an ini file into an ordered list of sections and entries, answers lookups from that list
 * and writes it back whole. load() fills sections_, the lookups and setValue() reach it through
 * find(), and save() renders it in the same order. The disk is touched only in load() and save(),
 * so a value set in between lasts only once save() succeeds. What load() skips, such as comment
 * lines, is not held in the list and so is not written again.
 */
#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace zadu {

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

bool IniFile::load()
{
    // Cleared before the file is opened, so a repeated load() replaces the contents and a failed
    // open leaves an empty object, not the former values.
    sections_.clear();
    QFile f(path_);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    Section *cur = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.size() - 2);
            // A repeated header, in whatever case, continues the section first met and keeps that
            // one's spelling.
            cur = find(name);
            if (!cur) {
                sections_.append(Section{name, {}});
                cur = &sections_.last();
            }
            continue;
        }
        // Only the first '=' splits: "A = b=c" gives key "A" and value " b=c", since the key is
        // trimmed but the value keeps its blanks.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !cur)
            continue; // a line outside a section or without '=' is ignored, as in any ini
        const QString key = line.left(eq).trimmed();
        const QString val = line.mid(eq + 1);
        bool found = false;
        // For a repeated key the last value wins, in the place and spelling of the first.
        for (auto &e : cur->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                e.value = val;
                found = true;
            }
        if (!found)
            cur->entries.append(Entry{key, val});
    }
    return true;
}

bool IniFile::save(int mode) const
{
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so a failed
    // save leaves the old file whole.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Octal bits: 0600 sets 0400 and 0200, owner read and write. The rights are set before the
    // text is written.
    if (mode)
        f.setPermissions(QFileDevice::Permissions(
            ((mode & 0400) ? QFileDevice::ReadOwner | QFileDevice::ReadUser : QFileDevice::Permissions())
            | ((mode & 0200) ? QFileDevice::WriteOwner | QFileDevice::WriteUser : QFileDevice::Permissions())
            | ((mode & 0040) ? QFileDevice::ReadGroup : QFileDevice::Permissions())
            | ((mode & 0004) ? QFileDevice::ReadOther : QFileDevice::Permissions())));
    QString out;
    for (const auto &s : sections_) {
        out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const auto &e : s.entries)
            out += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    f.write(out.toUtf8());
    return f.commit();
}

IniFile::Section *IniFile::find(const QString &section)
{
    for (auto &s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    return const_cast<IniFile *>(this)->find(section);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    return def;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        sections_.append(Section{section, {}});
        // Taken after the append, which may move the list's storage.
        s = &sections_.last();
    }
    for (auto &e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    s->entries.append(Entry{key, value});
}

QStringList IniFile::sections() const
{
    QStringList r;
    for (const auto &s : sections_)
        r << s.name;
    return r;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList r;
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            r << e.key;
    return r;
}

} // namespace zadu
