/*
 * Looks after the template files in the Tsr folder under the program's home: finds the shipped
 * ones, copies those that are missing, and looks up and lists what is there. The folder on disk is
 * the only state, read afresh on each call. shippedTemplatesDir supplies the source folder for
 * SeedTemplates, which asks templatePath whether a file already exists under any spelling of its
 * case. WriteFieldListTemplate adds a starting template made from the columns of a dataset.
 */
#include "templatefiles.h"

#include "printers.h"

#include "db/gateway.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace zadu {

QStringList shippedTemplateNames()
{
    return {QStringLiteral("ADISYON.RPF"),       QStringLiteral("ADISYON2.RPF"),
            QStringLiteral("SIPARIS.RPF"),       QStringLiteral("SIPARISMARS.RPF"),
            QStringLiteral("SayfaKes.RPF"),      QStringLiteral("RestRez.Rpf"),
            QStringLiteral("TPFatura.RPF"),      QStringLiteral("RestRezList.LST"),
            QStringLiteral("RestRezRapor.LST"),  QStringLiteral("GnlkRestTop.LST"),
            QStringLiteral("RestVerAnalizi.LST"), QStringLiteral("Perscari.LST"),
            QStringLiteral("PersFolyo.LST")};
}

QString shippedTemplatesDir()
{
    // The variable counts only when ADISYON.RPF is really there; that file marks a folder as the
    // templates folder. Otherwise the search below goes on.
    const QString env = qEnvironmentVariable("ZADU_SOURCE_DIR");
    if (!env.isEmpty() && QFileInfo::exists(env + QStringLiteral("/templates/ADISYON.RPF")))
        return env + QStringLiteral("/templates");
    // The executable's folder is known only once an application object exists; without one the
    // search starts in the current folder.
    QDir d(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    // Looks in the starting folder and up to five above it, stopping early at the root.
    for (int up = 0; up < 6; ++up) {
        if (QFileInfo::exists(d.filePath(QStringLiteral("templates/ADISYON.RPF"))))
            return d.filePath(QStringLiteral("templates"));
        if (!d.cdUp())
            break;
    }
    return {};
}

QStringList SeedTemplates(const QString &home, const QString &sourceDir)
{
    QStringList copied;
    // An empty path would make QDir read the current folder, and its files would be copied as
    // templates.
    if (sourceDir.isEmpty())
        return copied;
    const QString target = home + QStringLiteral("/Tsr");
    QDir().mkpath(target);
    const QFileInfoList files = QDir(sourceDir).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files) {
        const QString to = target + QLatin1Char('/') + f.fileName();
        // templatePath returns the exact path when nothing matches, so this test fails only when
        // no spelling exists: an existing "Siparis.rpf" keeps "SIPARIS.RPF" from being copied.
        if (QFileInfo::exists(templatePath(home, f.fileName())))
            continue;
        // A file that can't be copied is left out of the returned names without a message, and the
        // next call tries it again.
        if (QFile::copy(f.absoluteFilePath(), to)) {
            // QFile::copy takes over the source's permissions; a read-only source would leave a
            // template that technicians can't edit.
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            copied << f.fileName();
        }
    }
    // The page layouts that have no text template beside them go to Layouts/. A layout of
    // the check or the invoice would take their printing away from the text templates,
    // so those stay a technician's choice.
    const QFileInfoList layouts = QDir(sourceDir + QStringLiteral("/layouts"))
                                      .entryInfoList({QStringLiteral("Xrap.html")}, QDir::Files);
    if (!layouts.isEmpty())
        QDir().mkpath(home + QStringLiteral("/Layouts"));
    for (const QFileInfo &f : layouts) {
        const QString to = home + QStringLiteral("/Layouts/") + f.fileName();
        if (QFileInfo::exists(to))
            continue;
        if (QFile::copy(f.absoluteFilePath(), to)) {
            QFile::setPermissions(
                to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            copied << QStringLiteral("Layouts/") + f.fileName();
        }
    }
    return copied;
}

QString WriteFieldListTemplate(Gateway &g, const Rows &rows, const QString &name)
{
    const QString folder = g.homePath(QStringLiteral("Tsr"));
    // Only the name part counts: no folders from the caller's text.
    const QString base = QFileInfo(name).fileName().left(8);
    const QString path = folder + QLatin1Char('/') + base + QStringLiteral(".Rpf");
    if (QFileInfo::exists(path))
        return path;
    if (!QDir().mkpath(folder)) {
        g.ui().ShowError(QStringLiteral("Klasör oluşturulamadı: ") + folder);
        return {};
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        g.ui().ShowError(f.errorString());
        return {};
    }
    // The text is built in full first, so one comparison of the byte count covers the whole write.
    // It is UTF-8, which readTemplateFile tries first.
    QByteArray text;
    for (const QString &c : rows.columns())
        text += (c + QStringLiteral("       :        [") + c + QStringLiteral("]\n")).toUtf8();
    if (f.write(text) != text.size()) {
        g.ui().ShowError(f.errorString());
        return {};
    }
    return path;
}

QString templatePath(const QString &home, const QString &name)
{
    const QString folder = home + QStringLiteral("/Tsr");
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QString upper = name.toUpper();
    // Sorted by name, so when several spellings match, the same one is chosen each time.
    const QStringList entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &e : entries)
        if (e.toUpper() == upper)
            return folder + QLatin1Char('/') + e;
    return exact;
}

QStringList templateNames(const QString &home)
{
    QStringList names;
    const QFileInfoList files = QDir(home + QStringLiteral("/Tsr")).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files) {
        // Upper-cased for the comparison only: "RestRez.Rpf" is accepted and listed as it is
        // spelled on disk.
        const QString u = f.fileName().toUpper();
        if (u.endsWith(QLatin1String(".RPF")) || u.endsWith(QLatin1String(".LST")) || u.endsWith(QLatin1String(".RPR")))
            names << f.fileName();
    }
    return names;
}

} // namespace zadu
