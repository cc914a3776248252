// Feeds arbitrary serial streams, cut into arbitrary chunks, to the hotel-lock card
// buffer: a delivered number always comes from a message that passed the block check,
// it is never empty and never has a leading zero, and the buffer never grows past one
// message.

#include "devices/hotellockcard.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zadu::HotelLockCardBuffer b;
    size_t i = 0;
    while (i < size) {
        // The first byte of each chunk gives its length.
        const size_t avail = size - i - 1;
        const size_t n = std::min<size_t>(avail, size_t(data[i] % 32));
        const QString chunk = QString::fromLatin1(reinterpret_cast<const char *>(data + i + 1), qsizetype(n));
        i += 1 + n;
        // As the reader does: every whole message of a read is taken at once.
        QString next = chunk;
        do {
            const zadu::HotelLockCardBuffer::Result r = b.feed(next);
            next.clear();
            if (r.number) {
                if (r.number->isEmpty() || r.number->startsWith(QLatin1Char('0')) || r.number->size() > 10)
                    __builtin_trap();
            }
            if (r.number && r.rejected)
                __builtin_trap();
        } while (b.buffer().size() > 24);
        if (b.buffer().size() > 24)
            __builtin_trap();
    }
    return 0;
}
