#pragma once

// The hotel-lock card encoder-reader: every card read arrives as one message of 25
// characters whose second-to-last character is the exclusive-or of the characters
// before it (the block check); characters 2 to 11 hold the key number, zero-padded.
//
//   Collecting --feed(buffer of 24 characters or fewer)--> Collecting
//   Collecting --feed(more than 24)--> block check of the first 25 characters
//       passed, key not all zeros --> number delivered; the characters after the
//                                     message stay (call feed({}) while more than 24)
//       failed (or a key of all zeros) --> Rejected: the message is handed back for the
//                                           error message and the buffer emptied
//
// HotelLockCardBuffer is a pure parser: bytes in, a result out, no port and no clock.

#include <QString>
#include <optional>

namespace zadu {

class HotelLockCardBuffer
{
public:
    struct Result
    {
        std::optional<QString> number; // a card number read
        std::optional<QString> rejected; // a message that failed the check (the buffer)
    };

    Result feed(const QString &received);
    const QString &buffer() const { return buffer_; }
    void clear() { buffer_.clear(); }

    // The block check: at least 3 characters, and the exclusive-or of all but the last
    // two equals the second-to-last.
    static bool blockCheckPasses(const QString &message);
    // The key number of a checked message: characters 2 to 11 with leading zeros
    // removed; empty when they are all zeros (no key: refused).
    static QString keyNumber(const QString &message);

private:
    QString buffer_;
};

// The maintenance replies of the encoder: a reply starts with the command letter; its
// value is the reply without its first and last two characters, trimmed. nullopt when
// the reply does not start with the letter.
std::optional<QString> hotelLockReplyValue(const QString &reply, QChar command);
// The length of the further replies after the mode reply: mode 1 → 10, 2 → 11, 3 → 16,
// 4 to 6 → 25, other modes 0. extra = characters of the mode reply still to be dropped.
int hotelLockReplyLength(int mode, int *extra = nullptr);

} // namespace zadu
