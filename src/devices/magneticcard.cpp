/*
 * Cuts a card number out of text that arrives in pieces: feed keeps appending until the start text
 * and enough characters are there, then empties the buffer.
 */
#include "magneticcard.h"

namespace zadu {

std::optional<QString> MagneticCardBuffer::feed(const QString &received)
{
    buffer_ += received;
    if (start_.isEmpty() || length_ <= 0)
        return std::nullopt;
    const qsizetype index = buffer_.indexOf(start_);
    if (index < 0)
        return std::nullopt;
    const qsizetype position = index + 1;
    if (buffer_.size() - position < length_)
        return std::nullopt;
    const QString number = buffer_.mid(index, length_);
    buffer_.clear();
    return number;
}

} // namespace zadu
