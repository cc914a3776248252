/*
 * Keeps an ini file in memory as blocks of physical lines and finds keys through a hash index.
 * load() opens a block at each header and addLine() records where each key line lies; value(),
 * contains() and setValue() go from the folded section name to its SectionIndex and on to a block
 * and line number. save() ignores the index and walks blocks_ alone. Because positions are plain
 * numbers, an insert inside a block must shift the recorded ones behind it.
 */
#include "inifile.h"

#include <QFile>
#include <QSaveFile>

namespace zadu {

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
    clear();
}

void IniFile::clear()
{
    // Block 0 has to exist before anything else, because load() and setValue() call
    // blocks_.last(), which must not run on an empty list.
    blocks_.clear();
    blocks_.append(Block{});
    sectionIndex_.clear();
    sections_.clear();
    error_.clear();
}

void IniFile::addLine(Block &b, int blockNo, Line line)
{
    if (line.isKey) {
        SectionIndex &s = sections_[sectionIndex_.value(fold(b.name))];
        const QString k = fold(line.key);
        // The first spelling goes into order, while the position is overwritten each time: after
        // "a=1" and "A=2" the section lists "a" and its value is 2.
        if (!s.keys.contains(k))
            s.order << line.key;
        s.keys.insert(k, Where{blockNo, int(b.lines.size())});
    }
    b.lines.append(std::move(line));
}

bool IniFile::load()
{
    clear();
    QFile f(path_);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error_ = f.errorString();
        return false;
    }
    QString text = QString::fromUtf8(bytes);
    // save() ends each line with a newline, so the last one is taken off here; otherwise split()
    // would yield an extra empty line and the file would grow at each load and save.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return true;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // The raw line (with a Windows line end) is what is written back.
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.size() - 2);
            const QString folded = fold(name);
            const int blockNo = int(blocks_.size());
            auto it = sectionIndex_.constFind(folded);
            // A repeated header opens a new block but shares the section entry: [A], [B], [a] give
            // blocks 1, 2 and 3, two sections, and lastBlock 3 for A.
            if (it == sectionIndex_.constEnd()) {
                sectionIndex_.insert(folded, int(sections_.size()));
                sections_.append(SectionIndex{name, blockNo, {}, {}});
            } else {
                sections_[*it].lastBlock = blockNo;
            }
            Block b;
            b.name = name;
            b.lines.append(Line{raw, {}, {}, false, false});
            blocks_.append(std::move(b));
            continue;
        }
        Line l{raw, {}, {}, false, false};
        // Only the first '=' divides the line, and only the key is trimmed: "a = b=c" gives key
        // "a" and value " b=c".
        const int eq = line.indexOf(QLatin1Char('='));
        const bool comment = t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
        // A line outside a section, a comment or a line without '=' is kept as it is.
        if (eq >= 0 && !comment && blocks_.size() > 1) {
            l.isKey = true;
            l.key = line.left(eq).trimmed();
            l.value = line.mid(eq + 1);
        }
        addLine(blocks_.last(), int(blocks_.size()) - 1, std::move(l));
    }
    return true;
}

bool IniFile::save(int mode) const
{
    // QSaveFile writes beside the target and replaces it in commit(), so a failed write leaves the
    // old file; commit() also returns false after a failed write().
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (mode)
        f.setPermissions(QFileDevice::Permissions(
            ((mode & 0400) ? QFileDevice::ReadOwner | QFileDevice::ReadUser : QFileDevice::Permissions())
            | ((mode & 0200) ? QFileDevice::WriteOwner | QFileDevice::WriteUser : QFileDevice::Permissions())
            | ((mode & 0040) ? QFileDevice::ReadGroup : QFileDevice::Permissions())
            | ((mode & 0004) ? QFileDevice::ReadOther : QFileDevice::Permissions())));
    QString out;
    for (const Block &b : blocks_)
        for (const Line &l : b.lines) {
            out += l.changed ? l.key + QLatin1Char('=') + l.value : l.text;
            out += QLatin1Char('\n');
        }
    f.write(out.toUtf8());
    return f.commit();
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    auto s = sectionIndex_.constFind(fold(section));
    return s != sectionIndex_.constEnd() && sections_[*s].keys.contains(fold(key));
}

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    auto s = sectionIndex_.constFind(fold(section));
    if (s == sectionIndex_.constEnd())
        return def;
    auto k = sections_[*s].keys.constFind(fold(key));
    if (k == sections_[*s].keys.constEnd())
        return def;
    return blocks_[k->block].lines[k->line].value;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString folded = fold(section);
    auto s = sectionIndex_.constFind(folded);
    if (s == sectionIndex_.constEnd()) {
        // A new section starts after a blank line.
        Block &last = blocks_.last();
        // A key line added by setValue() has an empty text, so isKey is tested before a blank text
        // is taken as the separator.
        if (!last.lines.isEmpty() && (last.lines.last().isKey || !last.lines.last().text.trimmed().isEmpty()))
            last.lines.append(Line{QString(), {}, {}, false, false});
        const int blockNo = int(blocks_.size());
        sectionIndex_.insert(folded, int(sections_.size()));
        sections_.append(SectionIndex{section, blockNo, {}, {}});
        Block b;
        b.name = section;
        b.lines.append(Line{QLatin1Char('[') + section + QLatin1Char(']'), {}, {}, false, false});
        blocks_.append(std::move(b));
        s = sectionIndex_.constFind(folded);
    }
    SectionIndex &si = sections_[*s];
    auto k = si.keys.constFind(fold(key));
    if (k != si.keys.constEnd()) {
        Line &l = blocks_[k->block].lines[k->line];
        if (l.value != value) {
            l.value = value;
            l.changed = true;
        }
        return;
    }
    // New keys go after the last key line of the section's last block, before the blank
    // lines and comments that separate it from the next section.
    Block &b = blocks_[si.lastBlock];
    // Stops at index 1 at the lowest, behind the header. With a header, one key and a blank line,
    // at goes from 3 to 2 and the new key lands before the blank.
    int at = int(b.lines.size());
    while (at > 1 && !b.lines[at - 1].isKey && b.lines[at - 1].text.trimmed().isEmpty())
        --at;
    b.lines.insert(at, Line{QString(), key, value, true, true});
    // the lines after it moved by one
    for (auto &idx : si.keys)
        if (idx.block == si.lastBlock && idx.line >= at)
            ++idx.line;
    // Recorded after the shift; recorded before it, the new key would be moved along to at + 1.
    si.keys.insert(fold(key), Where{si.lastBlock, at});
    si.order << key;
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
    auto s = sectionIndex_.constFind(fold(section));
    return s == sectionIndex_.constEnd() ? QStringList() : sections_[*s].order;
}

} // namespace zadu
