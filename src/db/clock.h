#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

namespace zadu {

// Time as the program sees it. Injected so that happy hour, the program date and
// the long-statement log can be tested without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Monotonic milliseconds, used to measure how long a statement ran.
    virtual qint64 monotonicMs() const = 0;
};

class SystemClock : public Clock
{
public:
    SystemClock() { timer_.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// A clock that stands still until told to move. stepMsPerRead lets a test make every
// statement appear to take a given time.
class ManualClock : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(12, 0)))
        : now_(start)
    {
    }
    QDateTime now() const override { return now_; }
    qint64 monotonicMs() const override
    {
        mono_ += stepMsPerRead;
        return mono_;
    }
    void set(const QDateTime &t) { now_ = t; }
    void advanceSecs(qint64 s) { now_ = now_.addSecs(s); }

    qint64 stepMsPerRead = 0;

private:
    QDateTime now_;
    mutable qint64 mono_ = 0;
};

// Who and where this terminal is: overridable so that tests can play several terminals.
struct Host
{
    QString computerName;
    QString osUser;

    static Host fromSystem();
};

} // namespace zadu
