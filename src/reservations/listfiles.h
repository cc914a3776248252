#pragma once

// The local list files of the record dialog next to the program (the terminal home):
// one entry per line. A missing file is created from the built-in entries; a file that
// cannot be read or written leaves the built-in entries in use.

#include <QString>
#include <QStringList>

namespace zadu {

QStringList builtInStatuses(); // "RestDurum.Txt"
QStringList builtInAgencies(); // "RestAcenta.Txt"
QStringList builtInTransports(); // "RestUlasim.Txt"

QStringList LoadListFile(const QString &path, const QStringList &builtIn);
// The free notes of "RezNot.Txt": empty when the file is missing.
QString LoadNotes(const QString &path);
// False when the file could not be written.
bool SaveNotes(const QString &path, const QString &text);

} // namespace zadu
