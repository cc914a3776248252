#pragma once

#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;
class Rows;

// The templates shipped with the terminal.
QStringList shippedTemplateNames();

// Where the shipped templates are: $ZADU_SOURCE_DIR/templates, else a "templates"
// folder found beside the executable or above it (the source tree during
// development). Empty when none is found.
QString shippedTemplatesDir();

// Copies every template of sourceDir into home/Tsr/ that is not there yet; an existing
// file, whatever the case of its name, is never overwritten nor doubled (technicians
// edit them); likewise the Z report's page layout sourceDir/layouts/Xrap.html into
// home/Layouts/ (named "Layouts/Xrap.html" among the names; the check and invoice
// layouts are not seeded, as they would replace the text templates). Returns the names
// copied.
QStringList SeedTemplates(const QString &home, const QString &sourceDir);

// Writes "Tsr/" + the first 8 characters of name + ".Rpf" with one line per column of
// the dataset ("NAME       :        [NAME]"), unless that file exists. Errors go to the
// Ui. Returns the path (also when it existed) or empty on error.
QString WriteFieldListTemplate(Gateway &g, const Rows &rows, const QString &name);

// The file of template name in Tsr/. Names are compared in upper case, as on the
// system the templates come from: "SIPARIS.RPF" finds a "Siparis.rpf" copied from an
// older installation. An exact match wins; without any match the exact path is
// returned (it does not exist). name must be a plain file name.
QString templatePath(const QString &home, const QString &name);

// The template names of Tsr/ for the template chooser (".RPF", ".LST", ".RPR" files).
QStringList templateNames(const QString &home);


} // namespace zadu
