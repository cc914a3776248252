// Feeds arbitrary printer answers to the ESC/POS status parser.

#include "printing/escposstatus.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<zadu::EscPosStatus> s = zadu::parseEscPosStatus(answer);
    if (!s)
        return 0;
    // Only three status bytes make an answer, and what the staff read agrees with it.
    if (size < 3 || !zadu::isEscPosStatusByte(answer[0]) || !zadu::isEscPosStatusByte(answer[2]))
        __builtin_trap();
    const QString text = s->text();
    const bool readyWord = text == QStringLiteral("Hazır") || text == QStringLiteral("Kağıt Azaldı");
    if (readyWord != s->ready())
        __builtin_trap();
    return 0;
}
