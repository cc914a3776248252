// Feeds arbitrary text to the printer command decoder.

#include "printing/printercommands.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    int errors = 0;
    const QString out = zadu::DecodePrinterCommands(text, [&](const QString &) { ++errors; });
    // Every span is replaced by at most as many characters as it had.
    if (out.size() > text.size() + text.size() / 3 + 1)
        __builtin_trap();
    return 0;
}
