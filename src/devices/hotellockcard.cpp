#include "hotellockcard.h"

namespace zadu {

bool HotelLockCardBuffer::blockCheckPasses(const QString &message)
{
    if (message.size() < 3)
        return false;
    ushort x = 0;
    for (int i = 0; i < message.size() - 2; ++i)
        x ^= message.at(i).unicode();
    return x == message.at(message.size() - 2).unicode();
}

QString HotelLockCardBuffer::keyNumber(const QString &message)
{
    QString key = message.mid(1, 10);
    int i = 0;
    while (i < key.size() && key.at(i) == QLatin1Char('0'))
        ++i;
    return key.mid(i);
}

HotelLockCardBuffer::Result HotelLockCardBuffer::feed(const QString &received)
{
    buffer_ += received;
    Result r;
    if (buffer_.size() <= 24)
        return r;
    // One message is 25 characters; what came after it waits for the next call.
    const QString message = buffer_.left(25);
    buffer_.remove(0, 25);
    if (!blockCheckPasses(message)) {
        // Out of step with the reader: everything received is dropped.
        buffer_.clear();
        r.rejected = message;
        return r;
    }
    const QString number = keyNumber(message);
    if (number.isEmpty())
        r.rejected = message; // a key of all zeros opens nothing
    else
        r.number = number;
    return r;
}

std::optional<QString> hotelLockReplyValue(const QString &reply, QChar command)
{
    if (!reply.startsWith(command))
        return std::nullopt;
    return reply.mid(1, qMax(0, int(reply.size()) - 3)).trimmed();
}

int hotelLockReplyLength(int mode, int *extra)
{
    int length = 0, drop = 0;
    switch (mode) {
    case 1:
        length = 10;
        break;
    case 2:
        length = 11;
        drop = 1;
        break;
    case 3:
        length = 16;
        drop = 6;
        break;
    case 4:
    case 5:
    case 6:
        length = 25;
        drop = 15;
        break;
    default:
        break;
    }
    if (extra)
        *extra = drop;
    return length;
}

} // namespace zadu
