#pragma once

#include <QString>
#include <stdexcept>

namespace zadu {

// The program's own error kind: ends the current user action with a message. The
// screen that started the action catches it once at its event boundary and shows it.
class OperationStopped : public std::runtime_error
{
public:
    explicit OperationStopped(const QString &message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString &message() const { return message_; }

private:
    QString message_;
};

// An empty message becomes "Program Akışı Durduruldu".
[[noreturn]] void StopOperation(const QString &message = QString());

} // namespace zadu
