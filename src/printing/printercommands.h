#pragma once

#include <QString>
#include <functional>

namespace zadu {

// The message shown when a command span holds something other than digits.
QString printerCommandFormatMessage();

// Replaces every printer command ("<027015>": decimal byte codes, three digits each,
// blanks ignored) by its characters. The span keeps its width as blanks behind the
// inserted characters, so the columns of a template line stay where they were drawn.
// onError is called with the format message for each span that holds a non-number;
// that span then contributes only the characters decoded before the bad group.
QString DecodePrinterCommands(const QString &text,
                              const std::function<void(const QString &)> &onError = {});

} // namespace zadu
