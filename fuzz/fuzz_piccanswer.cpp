// Feeds arbitrary reader answers to the contactless answer parser and its log lines: a
// card number only comes with the status 90 00 and at least one identifier byte, it is
// uppercase hex of the bytes before the status, and the received log line never holds
// it whole.

#include "devices/picccard.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const zadu::PiccAnswer a = zadu::parsePiccAnswer(answer);
    const QString line = zadu::piccReceivedLogLine(answer);
    if (a.kind == zadu::PiccAnswer::CardNumber) {
        if (size < 3 || data[size - 2] != 0x90 || data[size - 1] != 0x00)
            __builtin_trap();
        if (a.number != QString::fromLatin1(answer.left(answer.size() - 2).toHex().toUpper()))
            __builtin_trap();
        // The identifier part of the line: without "> " and the status " 90 00"; at most
        // its last four digits are readable.
        const QString shown = line.mid(2, line.size() - 2 - 6).remove(QLatin1Char(' '));
        const qsizetype open = a.number.size() > 4 ? 4 : 0;
        if (shown.size() != a.number.size() || shown.right(open) != a.number.right(open)
            || shown.left(shown.size() - open) != QString(shown.size() - open, QLatin1Char('*')))
            __builtin_trap();
    } else if (!a.number.isEmpty() || zadu::piccAnswerText(a).isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
