// Feeds arbitrary modem output to the caller-ID parser, whole and split at a point the
// input chooses: both must give the same calls, each with a number no longer than a line.

#include "devices/callerid.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray all(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype cut = all.isEmpty() ? 0 : data[0] % (all.size() + 1);
    zadu::CallerIdParser whole, split;
    QList<zadu::CallerIdCall> a = whole.feed(all);
    a += whole.flush();
    QList<zadu::CallerIdCall> b = split.feed(all.left(cut));
    b += split.feed(all.mid(cut));
    b += split.flush();
    if (a.size() != b.size())
        __builtin_trap();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number || a[i].name != b[i].name)
            __builtin_trap();
        if (a[i].number.size() >= zadu::CallerIdParser::kMaxLine)
            __builtin_trap();
    }
    return 0;
}
