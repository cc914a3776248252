#pragma once

#include "templateengine.h"

#include <QString>

namespace zadu {

class Gateway;
class Printing;
class Rows;

// Fills the template "Tsr/" + name of the terminal home from the header and detail
// datasets and sends the lines where the current output type says (preview, text
// printer, file, spreadsheet). printer preselects the printer of text output.
// True when the template was processed (also when printing failed or was cancelled,
// which has been shown to the user), false when it was only opened for editing.
bool PrintReportTemplate(Gateway &g, Printing &p, const QString &name, Rows *header, Rows *detail,
                         const QString &printer = QString(), const FillOptions &extra = {});

// The fill step alone, as PrintReportTemplate does it (missing file, settings); the
// lines go nowhere. Used by the technicians' render verb and by tests.
FillResult fillTemplateFile(Gateway &g, const QString &name, Rows *header, Rows *detail,
                            const FillOptions &extra = {});

// The message of a template that cannot be read.
QString missingTemplateMessage(Gateway &g, const QString &name);

} // namespace zadu
