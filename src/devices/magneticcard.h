#pragma once

// The text buffer of a magnetic card reader that sends a card number framed only by
// start characters: it collects received characters until a whole number is there.
//
//   Collecting --feed(no start text, or too few after it)--> Collecting
//   Collecting --feed(start text at position p, length - p >= N)--> number delivered,
//                                                                    buffer emptied
// Positions count from 1, so the read completes only when one more character than
// the number has arrived after the first start character (the reader's trailer).

#include <QString>
#include <optional>

namespace zadu {

class MagneticCardBuffer
{
public:
    MagneticCardBuffer(QString startText = QStringLiteral("XY"), int length = 12)
        : start_(std::move(startText))
        , length_(length)
    {
    }

    // Appends received text; returns the card number once it is complete.
    std::optional<QString> feed(const QString &received);
    const QString &buffer() const { return buffer_; }
    void clear() { buffer_.clear(); }

private:
    QString start_;
    int length_;
    QString buffer_;
};

} // namespace zadu
